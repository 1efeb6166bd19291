/*
 * Formats text as printf does, but takes its arguments from a typed list and checks each one
 * against its conversion before snprintf sees it. FormaterTexte walks the format once: it copies
 * the literal text, reads each conversion into a CConversion, sorts its type letter into a TGenre
 * and, once the argument is accepted, has Formater print that single conversion. A format that
 * disagrees with its arguments is refused with an empty result. Output stops at tailleMax bytes,
 * yet the rest of the format is still checked.
 */
#include "platform/FormatTexte.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/Caracteres.h"

namespace {

enum class TGenre { Entier, Naturel, Caractere, Reel, Texte };

// One conversion as written in the format, "*" already replaced by its argument.
struct CConversion {
    // As written, repeats included; a negative "*" width adds a "-".
    std::string Drapeaux;
    int Largeur = -1;     // none when negative
    int Precision = -1;   // none when negative
    // Views a literal of the list in FormaterTexte, so it outlives the conversion. It narrows the
    // value and is never copied into the printf pattern.
    std::string_view Longueur;
    char Type = 0;
};

// Moves `i` past the digits. The value sticks at INT_MAX, so the next n * 10 + 9 still fits a long
// long. No digit at all gives 0, which is what "%.f" means by its precision.
int LireNombre(std::string_view format, size_t& i) {
    long long n = 0;
    while (i < format.size() && EstChiffreDecimal(format[i])) {
        n = std::min<long long>(n * 10 + (format[i] - '0'), INT_MAX);
        ++i;
    }
    return static_cast<int>(n);
}

bool GenreDe(char type, TGenre& genre) {
    switch (type) {
    case 'd': case 'i': genre = TGenre::Entier; return true;
    case 'u': case 'o': case 'x': case 'X': genre = TGenre::Naturel; return true;
    case 'c': genre = TGenre::Caractere; return true;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        genre = TGenre::Reel;
        return true;
    case 's': genre = TGenre::Texte; return true;
    default: return false;  // %n above all, and %p, %m, %S, %C...
    }
}

// An integer may carry any length but "L"; those other than "hh" and "h" leave the 64-bit value
// whole.
bool LongueurAdmise(TGenre genre, std::string_view longueur) {
    switch (genre) {
    case TGenre::Entier:
    case TGenre::Naturel:
    case TGenre::Caractere:  // %lc prints the byte, as %c does
        return longueur != "L";
    case TGenre::Reel:
        return longueur.empty() || longueur == "l" || longueur == "L";
    case TGenre::Texte:
        return longueur.empty();  // %ls would read a wide string
    }
    return false;
}

// The integer as printf would see it after the conversion its length modifier implies.
long long EntierConverti(long long v, std::string_view longueur) {
    // No length means int, as in printf: 4294967297 prints as 1, and 300 under "%hhd" as 44.
    if (longueur.empty()) return static_cast<int>(v);
    if (longueur == "hh") return static_cast<signed char>(v);
    if (longueur == "h") return static_cast<short>(v);
    return v;
}

unsigned long long NaturelConverti(long long v, std::string_view longueur) {
    // -1 prints as 4294967295 under "%u" and as ff under "%hhx".
    if (longueur.empty()) return static_cast<unsigned>(v);
    if (longueur == "hh") return static_cast<unsigned char>(v);
    if (longueur == "h") return static_cast<unsigned short>(v);
    return static_cast<unsigned long long>(v);
}

// Clamped, not cast: a width of 4294967296 cast to int would become 0.
int EntierEtoile(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The pattern up to its type letter, which Formater adds. Without the width it serves to measure
// the bare content.
std::string MotifConversion(const CConversion& c, bool avecLargeur) {
    std::string spec = "%" + c.Drapeaux;
    if (avecLargeur && c.Largeur >= 0) spec += std::to_string(c.Largeur);
    if (c.Precision >= 0) {
        spec += '.';
        spec += std::to_string(c.Precision);
    }
    return spec;
}

// printf of one conversion with its one argument, its type already checked.
std::string Formater(const std::string& spec, TGenre genre, char type, const CArgumentTexte& argument,
                     std::string_view longueur) {
    // Integers are passed as long long whatever the format said, so "ll" is always the matching
    // length; the narrowing is done on the value beforehand. A real is passed as a double, so its
    // "L" is dropped.
    const std::string complet = spec + (genre == TGenre::Entier || genre == TGenre::Naturel ? "ll" : "") + type;
    auto imprimer = [&](auto valeur) {
        // A first call measures, the second writes. Zero is a normal answer ("%s" of an empty
        // text) and gives an empty string, as a failure does.
        const int n = std::snprintf(nullptr, 0, complet.c_str(), valeur);
        if (n <= 0) return std::string();
        std::string texte(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(texte.data(), texte.size(), complet.c_str(), valeur);
        texte.resize(static_cast<size_t>(n));
        return texte;
    };
    const auto& v = argument.Valeur();
    switch (genre) {
    case TGenre::Entier: return imprimer(EntierConverti(std::get<long long>(v), longueur));
    case TGenre::Naturel: return imprimer(NaturelConverti(std::get<long long>(v), longueur));
    case TGenre::Caractere: return imprimer(static_cast<int>(static_cast<unsigned char>(std::get<long long>(v))));
    case TGenre::Reel: return imprimer(std::get<double>(v));
    case TGenre::Texte: return imprimer(std::get<std::string>(v).c_str());
    }
    return {};
}

// The held type must match exactly: an integer given to "%f" is refused, not converted. Formater's
// std::get relies on this check having passed.
bool GenreAccepte(TGenre genre, const CArgumentTexte& argument) {
    const auto& v = argument.Valeur();
    switch (genre) {
    case TGenre::Entier:
    case TGenre::Naturel:
    case TGenre::Caractere:
        return std::holds_alternative<long long>(v);
    case TGenre::Reel: return std::holds_alternative<double>(v);
    case TGenre::Texte: return std::holds_alternative<std::string>(v);
    }
    return false;
}

}  // namespace

// False only for a refused format; a text cut at tailleMax still answers true, and arguments left
// over are ignored. `format` must not view `resultat`, which is emptied first.
bool FormaterTexte(std::string_view format, std::span<const CArgumentTexte> arguments,
                   std::string& resultat, size_t tailleMax) {
    resultat.clear();
    size_t suivant = 0;  // next argument to take
    auto ajouter = [&](std::string_view morceau) {
        if (resultat.size() < tailleMax) resultat += morceau.substr(0, tailleMax - resultat.size());
    };
    auto refuser = [&]() {
        resultat.clear();
        return false;
    };
    auto prendreEntier = [&](int& valeur) {
        // A "*" draws from the same list, ahead of the value: "%*d" with 5 then 42 gives 42 padded
        // to five characters.
        if (suivant >= arguments.size() || !std::holds_alternative<long long>(arguments[suivant].Valeur()))
            return false;
        valeur = EntierEtoile(std::get<long long>(arguments[suivant++].Valeur()));
        return true;
    };

    size_t i = 0;
    while (i < format.size()) {
        const size_t pourcent = format.find('%', i);
        if (pourcent == std::string_view::npos) {
            ajouter(format.substr(i));
            break;
        }
        ajouter(format.substr(i, pourcent - i));
        i = pourcent + 1;
        if (i < format.size() && format[i] == '%') {
            ajouter("%");
            ++i;
            continue;
        }

        // Read the conversion: flags, width, precision, length, type.
        CConversion c;
        // A leading 0 is taken here as a flag, so "%05d" has the flag 0 and the width 5.
        while (i < format.size() && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos)
            c.Drapeaux += format[i++];
        if (i < format.size() && format[i] == '*') {
            ++i;
            if (!prendreEntier(c.Largeur)) return refuser();
            if (c.Largeur < 0) {  // a negative width means left-justified
                c.Drapeaux += '-';
                // -INT_MIN would overflow an int.
                c.Largeur = c.Largeur == INT_MIN ? INT_MAX : -c.Largeur;
            }
        } else if (i < format.size() && EstChiffreDecimal(format[i])) {
            c.Largeur = LireNombre(format, i);
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*') {
                ++i;
                if (!prendreEntier(c.Precision)) return refuser();
                if (c.Precision < 0) c.Precision = -1;  // as if none was given
            } else {
                c.Precision = LireNombre(format, i);
            }
        }
        // The longer lengths come first: were "l" tried before "ll", "%lld" would leave "l" as its
        // type and be refused.
        for (std::string_view longueur : {"hh", "h", "ll", "l", "L", "j", "z", "t", "q"}) {
            if (format.substr(i).starts_with(longueur)) {
                c.Longueur = longueur;
                i += c.Longueur.size();
                break;
            }
        }
        // A format ending inside a conversion, such as "50%", is refused.
        if (i >= format.size()) return refuser();
        c.Type = format[i++];

        // Check it against its argument.
        TGenre genre;
        if (!GenreDe(c.Type, genre) || !LongueurAdmise(genre, c.Longueur)) return refuser();
        if (suivant >= arguments.size() || !GenreAccepte(genre, arguments[suivant])) return refuser();
        const CArgumentTexte& argument = arguments[suivant++];
        // The argument has been taken by now, so the conversions that follow still meet their own.
        if (resultat.size() >= tailleMax) continue;  // full: the rest is only checked

        // Huge widths and precisions only add padding or exact digits past the cut, so they are
        // bounded to what can still show; an integer's precision pads with zeros, a real's
        // digits are exact beyond about 1075 decimals.
        const int reste = static_cast<int>(std::min<size_t>(tailleMax - resultat.size(), INT_MAX / 4));
        // An absent precision (-1) stays absent through the min.
        if (genre == TGenre::Entier || genre == TGenre::Naturel) c.Precision = std::min(c.Precision, reste + 32);
        if (genre == TGenre::Reel) c.Precision = std::min(c.Precision, reste + 1100);
        if (c.Largeur > reste) {
            const size_t contenu = Formater(MotifConversion(c, false), genre, c.Type, argument, c.Longueur).size();
            // With 10 bytes left, "%50d" of 42 has a content of 2 and gets width 12: ten spaces
            // lead, so the cut text is the same as with 50. Left-justified, the content and its
            // padding also fill the 10 bytes.
            c.Largeur = static_cast<int>(std::min<size_t>(c.Largeur, contenu + static_cast<size_t>(reste)));
        }
        ajouter(Formater(MotifConversion(c, true), genre, c.Type, argument, c.Longueur));
    }
    return true;
}
