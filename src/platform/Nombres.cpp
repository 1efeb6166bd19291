#include "platform/Nombres.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string_view>
#include <vector>

#include "platform/Cp1252.h"

namespace {

std::atomic<char> g_Separateur{'.'};

// A real as decimal digits: 0.Chiffres x 10^Exposant. Chiffres holds no trailing zero; it is
// empty for zero.
struct CDecimal {
    bool Negatif = false;
    std::string Chiffres;
    int Exposant = 0;
    bool Nul() const { return Chiffres.empty(); }
    // The digit at a position counted from the decimal point: 0 is the first after it,
    // -1 the units.
    char ChiffreApresVirgule(int rang) const {
        const int i = Exposant + rang;
        return i >= 0 && i < static_cast<int>(Chiffres.size()) ? Chiffres[i] : '0';
    }
};

constexpr int kPrecisionDouble = 15;  // the digits a double holds, and the digits shown
constexpr int kPrecisionMax = 18;
constexpr int kDecimalesIllimitees = 9999;

char SeparateurMilliers() { return SeparateurDecimal() == ',' ? ' ' : ','; }

// 10^0 to 10^19, all a 64-bit integer holds.
constexpr uint64_t kPuissances10[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

// The 15 significant digits of a positive finite real as printf's "%.14e" writes them, correctly
// rounded (ties to even) from its exact binary value m x 2^q in integer arithmetic, as the integer
// `chiffres` (10^14 to 10^15 excluded): the real is about chiffres x 10^(exposant - 15). The digits
// are round(m x 2^q x 10^k) for the k that gives 15 of them. False out of the range this covers
// (below about 1e-13 or from 1e15), where the caller asks to_chars.
bool Chiffres15(double valeur, uint64_t& chiffres, int& exposant) {
    static constexpr uint64_t kPuissances5[] = {
        1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull, 9765625ull,
        48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull, 152587890625ull,
        762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull, 476837158203125ull,
        2384185791015625ull, 11920928955078125ull, 59604644775390625ull, 298023223876953125ull,
        1490116119384765625ull, 7450580596923828125ull};
    constexpr int kPuissanceMax = 27;   // 2^53 x 5^27 stays below 2^116
    if (!(valeur > 0) || !std::isfinite(valeur)) return false;
    int q = 0;
    const uint64_t m = static_cast<uint64_t>(std::ldexp(std::frexp(valeur, &q), 53));
    // The decimal exponent from the binary one (valeur lies in [2^(q-1), 2^q)): log10(2) is
    // 0.30103 to better than 1e-6, so the estimate may be one off either way, never more, and
    // the count of digits says so.
    int e10 = static_cast<int>(std::floor((q - 1) * 0.30102999566398120));
    q -= 53;
    for (int essai = 0; essai < 3; ++essai) {
        const int k = 14 - e10;
        if (k < 0 || k > kPuissanceMax) return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPuissances5[k];
        const int decalage = -(q + k);   // the digits are n / 2^decalage, rounded
        if (decalage <= 0 || decalage >= 127) return false;
        const unsigned __int128 un = 1;
        unsigned __int128 entier = n >> decalage;
        const unsigned __int128 reste = n & ((un << decalage) - 1), moitie = un << (decalage - 1);
        if (reste > moitie || (reste == moitie && (entier & 1) != 0)) ++entier;
        if (entier >= kPuissances10[15]) {
            ++e10;
        } else if (entier < kPuissances10[14]) {
            --e10;
        } else {
            chiffres = static_cast<uint64_t>(entier);
            exposant = e10 + 1;
            return true;
        }
    }
    return false;
}

// The value rounded to at most "precision" significant digits and at most "decimales" digits
// after the point. The double is first written with 15 significant digits (as FloatToStr shows
// it); that decimal text is then rounded half away from zero, so 1.005 gives 1.01 with two
// decimals, as the user reading "1.005" expects, where the binary value would give 1.00.
CDecimal Decomposer(double valeur, int precision, int decimales) {
    CDecimal d;
    precision = std::clamp(precision, 1, kPrecisionMax);
    if (valeur == 0) return d;
    // The digits printf's "%.*e" gives, in a fixed buffer (a table writes millions of numbers):
    // 15 of them in integer arithmetic where it can, else from to_chars, which is bound to give
    // the same.
    const int base = std::max(precision, kPrecisionDouble);
    char chiffres[kPrecisionMax + 2];
    size_t taille = 0;
    int exposant = 1;
    uint64_t entier = 0;
    if (base == kPrecisionDouble && Chiffres15(std::fabs(valeur), entier, exposant)) {
        for (int i = kPrecisionDouble - 1; i >= 0; --i, entier /= 10) chiffres[i] = static_cast<char>('0' + entier % 10);
        taille = kPrecisionDouble;
    } else {
        char tampon[64];
        const auto [fin, erreur] =
            std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific, base - 1);
        const char* const bout = erreur == std::errc() ? fin : tampon;
        const char* p = tampon;
        for (; p != bout && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9' && taille < sizeof chiffres) chiffres[taille++] = *p;
        if (p != bout) {
            int e = 0;
            std::from_chars(p + (p[1] == '+' ? 2 : 1), bout, e);
            exposant += e;
        }
    }

    const long long garde = std::min<long long>(precision, static_cast<long long>(exposant) + decimales);
    if (garde < 0) return d;
    const size_t n = static_cast<size_t>(garde);
    if (n < taille) {
        const bool monter = chiffres[n] >= '5';
        taille = n;
        if (monter) {
            size_t i = n;
            while (i > 0 && chiffres[i - 1] == '9') chiffres[--i] = '0';
            if (i == 0) {
                // All nines: one more integer digit, a 1 and zeros.
                taille = std::max<size_t>(n, 1);
                chiffres[0] = '1';
                std::fill(chiffres + 1, chiffres + taille, '0');
                ++exposant;
            } else {
                ++chiffres[i - 1];
            }
        }
    }
    while (taille > 0 && chiffres[taille - 1] == '0') --taille;
    if (taille == 0) return d;
    d.Negatif = std::signbit(valeur);
    d.Chiffres.assign(chiffres, taille);
    d.Exposant = exposant;
    return d;
}

std::string TexteNonFini(double valeur) {
    if (std::isnan(valeur)) return "NAN";
    return valeur < 0 ? "-INF" : "INF";
}

std::string Entier(long long valeur, int chiffresMin) {
    std::string texte = std::to_string(valeur < 0 ? -valeur : valeur);
    if (static_cast<int>(texte.size()) < chiffresMin)
        texte.insert(0, static_cast<size_t>(chiffresMin) - texte.size(), '0');
    return texte;
}

std::string Grouper(const std::string& entiers) {
    std::string groupe;
    for (size_t i = 0; i < entiers.size(); ++i) {
        if (i > 0 && (entiers.size() - i) % 3 == 0) groupe += SeparateurMilliers();
        groupe += entiers[i];
    }
    return groupe;
}

// The integer digits of d: "" when below 1.
std::string PartieEntiere(const CDecimal& d) {
    if (d.Exposant <= 0) return {};
    const size_t n = static_cast<size_t>(d.Exposant);
    std::string entiers = d.Chiffres.substr(0, n);
    entiers.resize(n, '0');
    return entiers;
}

std::string FormatGeneral(double valeur, int precision, int chiffresExposant) {
    precision = std::clamp(precision, 1, kPrecisionMax);
    const CDecimal d = Decomposer(valeur, precision, kDecimalesIllimitees);
    if (d.Nul()) return "0";
    std::string texte = d.Negatif ? "-" : "";
    if (d.Exposant >= -4 && d.Exposant <= precision) {
        const std::string entiers = PartieEntiere(d);
        texte += entiers.empty() ? "0" : entiers;
        if (static_cast<int>(d.Chiffres.size()) > d.Exposant) {
            texte += SeparateurDecimal();
            for (int rang = 0; d.Exposant + rang < static_cast<int>(d.Chiffres.size()); ++rang)
                texte += d.ChiffreApresVirgule(rang);
        }
        return texte;
    }
    texte += d.Chiffres[0];
    if (d.Chiffres.size() > 1) texte += SeparateurDecimal() + d.Chiffres.substr(1);
    const int exposant = d.Exposant - 1;
    texte += 'E';
    if (exposant < 0) texte += '-';
    return texte + Entier(exposant, std::clamp(chiffresExposant, 0, 4));
}

std::string FormatExposant(double valeur, int precision, int chiffresExposant) {
    precision = std::clamp(precision, 1, kPrecisionMax);
    const CDecimal d = Decomposer(valeur, precision, kDecimalesIllimitees);
    std::string texte = d.Negatif ? "-" : "";
    texte += d.Nul() ? '0' : d.Chiffres[0];
    if (precision > 1) {
        texte += SeparateurDecimal();
        for (int i = 1; i < precision; ++i)
            texte += i < static_cast<int>(d.Chiffres.size()) ? d.Chiffres[i] : '0';
    }
    const int exposant = d.Nul() ? 0 : d.Exposant - 1;
    texte += 'E';
    texte += exposant < 0 ? '-' : '+';
    return texte + Entier(exposant, std::clamp(chiffresExposant, 0, 4));
}

// FormatFixe without thousands for up to 15 digits and 4 decimals, the form of the result tables,
// in integer arithmetic: the same text, rounded the same way. False when it does not apply, or
// when the form is the exponent one.
bool FormatFixeEntier(double valeur, int precision, int decimales, std::string& texte) {
    uint64_t chiffres = 0;
    int exposant = 0;
    if (precision > kPrecisionDouble || decimales > 4 || !Chiffres15(std::fabs(valeur), chiffres, exposant)) return false;
    // Kept: `garde` significant digits, rounded half away from zero from the digit after them;
    // the value is then q x 10^(exposant - garde).
    const int garde = std::min(precision, exposant + decimales);
    uint64_t q = 0;
    if (garde >= 0) {
        const uint64_t diviseur = kPuissances10[kPrecisionDouble - garde];
        q = chiffres / diviseur;
        if (diviseur > 1 && chiffres % diviseur >= diviseur / 2) ++q;
    }
    // More integer digits than the precision, maybe from rounding up: the exponent form.
    if (q > 0 && exposant + (q == kPuissances10[garde] ? 1 : 0) > precision) return false;
    // The value with its decimals as one integer: below 10^(15 + 4), which 64 bits hold.
    const uint64_t valeurEntiere = q * kPuissances10[exposant - garde + decimales];
    // Written from the last digit back: the decimals, the separator, the integer digits (a 0 at
    // least), the sign.
    char tampon[32];
    char* debut = tampon + sizeof tampon;
    uint64_t v = valeurEntiere;
    for (int i = 0; i < decimales; ++i, v /= 10) *--debut = static_cast<char>('0' + v % 10);
    if (decimales > 0) *--debut = SeparateurDecimal();
    do {
        *--debut = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (q > 0 && std::signbit(valeur)) *--debut = '-';
    texte.assign(debut, tampon + sizeof tampon);
    return true;
}

std::string FormatFixe(double valeur, int precision, int decimales, bool milliers) {
    precision = std::clamp(precision, 1, kPrecisionMax);
    decimales = std::clamp(decimales, 0, kPrecisionMax);
    std::string rapide;
    if (!milliers && FormatFixeEntier(valeur, precision, decimales, rapide)) return rapide;
    const CDecimal d = Decomposer(valeur, precision, decimales);
    if (d.Exposant > precision) return FormatExposant(valeur, precision, decimales);
    std::string entiers = PartieEntiere(d);
    if (entiers.empty()) entiers.push_back('0');
    std::string texte;
    texte.reserve(entiers.size() + static_cast<size_t>(decimales) + 2);
    if (d.Negatif) texte += '-';
    texte += milliers ? Grouper(entiers) : entiers;
    if (decimales > 0) {
        texte += SeparateurDecimal();
        for (int rang = 0; rang < decimales; ++rang) texte += d.ChiffreApresVirgule(rang);
    }
    return texte;
}

// ---- Picture formats ----

// What one section of a picture format asks for.
struct CSectionImage {
    int ChiffresEntiers = 0;      // "0" and "#" before the point
    int EntiersMin = 0;           // from the first "0" before the point to the point
    int ChiffresDecimaux = 0;     // "0" and "#" after the point
    int DecimalesMin = 0;         // up to the last "0" after the point
    bool Milliers = false;
    bool Scientifique = false;
    int ChiffresExposant = 0;
};

// Splits the format into its sections, quotes respected.
std::vector<std::string> Sections(const std::string& format) {
    std::vector<std::string> sections(1);
    char guillemet = 0;
    for (char c : format) {
        if (guillemet) {
            if (c == guillemet) guillemet = 0;
        } else if (c == '"' || c == '\'') {
            guillemet = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Index just past an exponent mark "E+" "E-" "e+" "e-" at i and its "0"s, or i when none.
size_t FinExposant(const std::string& section, size_t i, int& zeros) {
    zeros = 0;
    if (i + 1 >= section.size() || (section[i] != 'E' && section[i] != 'e') ||
        (section[i + 1] != '+' && section[i + 1] != '-'))
        return i;
    size_t j = i + 2;
    while (j < section.size() && section[j] == '0') ++j, ++zeros;
    return j;
}

CSectionImage AnalyserSection(const std::string& section) {
    CSectionImage s;
    bool apresVirgule = false;
    int premierZero = -1;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"' || c == '\'') {
            const size_t fin = section.find(c, i + 1);
            if (fin == std::string::npos) break;
            i = fin;
        } else if (c == '0' || c == '#') {
            if (apresVirgule) {
                ++s.ChiffresDecimaux;
                if (c == '0') s.DecimalesMin = s.ChiffresDecimaux;
            } else {
                if (c == '0' && premierZero < 0) premierZero = s.ChiffresEntiers;
                ++s.ChiffresEntiers;
            }
        } else if (c == '.') {
            apresVirgule = true;
        } else if (c == ',') {
            if (!apresVirgule) s.Milliers = true;
        } else {
            int zeros = 0;
            const size_t fin = FinExposant(section, i, zeros);
            if (fin != i) {
                s.Scientifique = true;
                s.ChiffresExposant = zeros;
                break;  // what follows the exponent is copied as it stands
            }
        }
    }
    if (premierZero >= 0) s.EntiersMin = s.ChiffresEntiers - premierZero;
    return s;
}

std::string AppliquerSection(const std::string& section, const CSectionImage& s, const CDecimal& d,
                             bool moins) {
    // The digits to place: integer digits, decimals, and for a scientific format the exponent.
    std::string entiers;
    std::string decimales;
    int exposant = 0;
    if (s.Scientifique) {
        for (int i = 0; i < s.ChiffresEntiers; ++i)
            entiers += i < static_cast<int>(d.Chiffres.size()) ? d.Chiffres[i] : '0';
        if (!d.Nul()) exposant = d.Exposant - s.ChiffresEntiers;
        if (d.Nul()) entiers = std::string(static_cast<size_t>(s.EntiersMin), '0');
        const int significatifs = std::max(0, static_cast<int>(d.Chiffres.size()) - s.ChiffresEntiers);
        const int n = std::min(s.ChiffresDecimaux, std::max(s.DecimalesMin, significatifs));
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(s.ChiffresEntiers + i);
            decimales += k < d.Chiffres.size() ? d.Chiffres[k] : '0';
        }
    } else {
        entiers = PartieEntiere(d);
        if (static_cast<int>(entiers.size()) < s.EntiersMin)
            entiers.insert(0, static_cast<size_t>(s.EntiersMin) - entiers.size(), '0');
        if (s.Milliers) entiers = Grouper(entiers);
        const int significatifs = std::max(0, static_cast<int>(d.Chiffres.size()) - d.Exposant);
        const int n = std::min(s.ChiffresDecimaux, std::max(s.DecimalesMin, significatifs));
        for (int rang = 0; rang < n; ++rang) decimales += d.ChiffreApresVirgule(rang);
    }

    // Walk the section: literals where they stand, all integer digits at the first integer
    // placeholder, one decimal per decimal placeholder.
    std::string texte = moins ? "-" : "";
    bool apresVirgule = false;
    bool entiersPlaces = false;
    size_t decimalesPlacees = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"' || c == '\'') {
            const size_t fin = section.find(c, i + 1);
            if (fin == std::string::npos) break;
            texte += section.substr(i + 1, fin - i - 1);
            i = fin;
        } else if (c == '0' || c == '#') {
            if (!apresVirgule) {
                if (!entiersPlaces) texte += entiers;
                entiersPlaces = true;
            } else if (decimalesPlacees < decimales.size()) {
                texte += decimales[decimalesPlacees++];
            }
        } else if (c == '.' && !apresVirgule) {
            apresVirgule = true;
            if (!entiersPlaces) texte += entiers;
            entiersPlaces = true;
            if (!decimales.empty()) texte += SeparateurDecimal();
        } else if (c == '.' || c == ',') {
            // a second point, and the thousands mark, place nothing themselves
        } else {
            int zeros = 0;
            const size_t fin = FinExposant(section, i, zeros);
            if (fin != i && s.Scientifique) {
                texte += c;
                if (section[i + 1] == '+' || exposant < 0) texte += exposant < 0 ? '-' : '+';
                texte += Entier(exposant, std::max(zeros, 1));
                texte += section.substr(fin);  // after the exponent, literal text only
                break;
            }
            texte += c;
        }
    }
    return texte;
}

// Strict reading of an optionally signed decimal integer: digits only.
bool LireEntier(std::string_view texte, long long& valeur) {
    bool negatif = false;
    size_t i = 0;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
    if (i == texte.size()) return false;
    long long v = 0;
    for (; i < texte.size(); ++i) {
        if (texte[i] < '0' || texte[i] > '9') return false;
        if (v > (LLONG_MAX - 9) / 10) return false;  // far beyond any range asked for
        v = v * 10 + (texte[i] - '0');
    }
    valeur = negatif ? -v : v;
    return true;
}

std::string_view SansBlancs(const std::string& texte) {
    const char* blancs = " \t\r\n\v\f";
    const size_t debut = texte.find_first_not_of(blancs);
    if (debut == std::string::npos) return {};
    const size_t fin = texte.find_last_not_of(blancs);
    return std::string_view(texte).substr(debut, fin - debut + 1);
}

}  // namespace

char SeparateurDecimal() { return g_Separateur.load(std::memory_order_relaxed); }

void DefinirSeparateurDecimal(char separateur) {
    g_Separateur.store(separateur, std::memory_order_relaxed);
}

std::string FloatToStr(double valeur) { return FloatToStrF(valeur, ffGeneral, kPrecisionDouble, 0); }

std::string FloatToStrF(double valeur, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(valeur)) return TexteNonFini(valeur);
    switch (format) {
    case ffExponent: return FormatExposant(valeur, precision, digits);
    case ffFixed: return FormatFixe(valeur, precision, digits, false);
    case ffNumber: return FormatFixe(valeur, precision, digits, true);
    case ffGeneral: break;
    }
    return FormatGeneral(valeur, precision, digits);
}

std::string FormatFloat(const std::string& format, double valeur) {
    if (!std::isfinite(valeur)) return TexteNonFini(valeur);
    if (format.empty()) return FloatToStr(valeur);
    const std::vector<std::string> sections = Sections(format);
    auto section = [&](size_t i) -> const std::string* {
        return i < sections.size() && i < 3 && !sections[i].empty() ? &sections[i] : nullptr;
    };

    // The positive section serves where the negative or zero one is missing; a negative value
    // formatted by it takes a minus sign, one formatted by the negative section does not.
    const std::string* choisie = &sections[0];
    bool moins = false;
    if (valeur == 0 && section(2)) choisie = section(2);
    else if (valeur < 0 && section(1)) choisie = section(1);
    else moins = valeur < 0;

    CSectionImage s = AnalyserSection(*choisie);
    auto arrondir = [&](const CSectionImage& sec) {
        return sec.Scientifique
                   ? Decomposer(valeur, std::max(1, sec.ChiffresEntiers + sec.ChiffresDecimaux), kDecimalesIllimitees)
                   : Decomposer(valeur, kPrecisionDouble, sec.ChiffresDecimaux);
    };
    CDecimal d = arrondir(s);
    if (d.Nul() && valeur != 0) {
        // Rounded to nothing: shown as zero, by the zero section when there is one, unsigned.
        moins = false;
        if (section(2)) choisie = section(2);
        else choisie = &sections[0];
        s = AnalyserSection(*choisie);
        d = arrondir(s);
    }
    return AppliquerSection(*choisie, s, d, moins);
}

std::string IntToStr(long long valeur) { return std::to_string(valeur); }

bool TryStrToFloat(const std::string& texte, double& valeur) {
    const std::string_view nombre = SansBlancs(texte);
    const char separateur = SeparateurDecimal();
    // Check the shape: sign, digits, one decimal separator, digits, exponent.
    std::string copie;
    size_t i = 0;
    auto chiffres = [&]() {
        size_t n = 0;
        while (i < nombre.size() && nombre[i] >= '0' && nombre[i] <= '9') copie += nombre[i++], ++n;
        return n;
    };
    if (i < nombre.size() && (nombre[i] == '+' || nombre[i] == '-')) copie += nombre[i++];
    size_t mantisse = chiffres();
    if (i < nombre.size() && (nombre[i] == '.' || nombre[i] == separateur)) {
        copie += '.';
        ++i;
        mantisse += chiffres();
    }
    if (mantisse == 0) return false;
    if (i < nombre.size() && (nombre[i] == 'e' || nombre[i] == 'E')) {
        copie += 'e';
        ++i;
        if (i < nombre.size() && (nombre[i] == '+' || nombre[i] == '-')) copie += nombre[i++];
        if (chiffres() == 0) return false;
    }
    if (i != nombre.size()) return false;

    // Convert in the "C" locale whatever the process locale is.
    static const locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double v = localeC ? strtod_l(copie.c_str(), nullptr, localeC) : std::strtod(copie.c_str(), nullptr);
    if (!std::isfinite(v)) return false;  // beyond the range of a double
    valeur = v;
    return true;
}

double StrToFloat(const std::string& texte) {
    double valeur = 0;
    if (!TryStrToFloat(texte, valeur))
        throw EConvertError("'" + texte + "' n'est pas une valeur en virgule flottante correcte");
    return valeur;
}

bool TryStrToInt(const std::string& texte, int& valeur) {
    long long v = 0;
    if (!LireEntier(SansBlancs(texte), v) || v < INT_MIN || v > INT_MAX) return false;
    valeur = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& texte) {
    int valeur = 0;
    if (!TryStrToInt(texte, valeur))
        throw EConvertError("'" + texte + Utf8VersCp1252("' n'est pas une valeur entière correcte"));
    return valeur;
}
