#include "platform/CFichierCleValeur.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <variant>

#include "platform/Caracteres.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/LigneCleValeur.h"

struct CFichierCleValeur::SCleValeur {
    std::string Cle;
    TypeValeur Type;
    std::variant<bool, std::string, std::int32_t, double> Valeur;
    std::unique_ptr<SCleValeur> Suivant;
};

namespace {

// The file was read through a buffer of 5000 characters: at most 4999 characters of a line,
// its line feed counting as one.
constexpr size_t kCaracteresParLecture = 4999;

// The leading decimal integer: optional sign, then digits; "12abc" gives 12, "1e5" gives 1, a
// lone sign gives 0. Beyond 32 bits the value stays at the nearest bound.
std::int32_t EntierEnTete(std::string_view texte) {
    size_t i = 0;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
    const long long borne = negatif ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                    : std::numeric_limits<std::int32_t>::max();
    long long valeur = 0;
    for (; i < texte.size() && EstChiffreDecimal(texte[i]); ++i) {
        valeur = valeur * 10 + (texte[i] - '0');
        if (valeur > borne) {
            valeur = borne;
            break;
        }
    }
    return static_cast<std::int32_t>(negatif ? -valeur : valeur);
}

// The leading real in decimal notation ("." as decimal point, optional exponent), whatever the
// locale; no hexadecimal, infinity or NaN. 0 when the text holds no number.
double ReelEnTete(std::string_view texte) {
    size_t i = 0;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
    const std::string_view reste = texte.substr(i);
    const bool chiffreEnTete = !reste.empty() && EstChiffreDecimal(reste[0]);
    const bool pointPuisChiffre = reste.size() > 1 && reste[0] == '.' && EstChiffreDecimal(reste[1]);
    if (!chiffreEnTete && !pointPuisChiffre) return 0.0;
    double valeur = 0.0;
    const auto resultat =
        std::from_chars(reste.data(), reste.data() + reste.size(), valeur, std::chars_format::general);
    if (resultat.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: let strtod give infinity or 0 as it would.
        valeur = std::strtod(std::string(reste).c_str(), nullptr);
    }
    return negatif ? -valeur : valeur;
}

}  // namespace

CFichierCleValeur::CFichierCleValeur() = default;

CFichierCleValeur::~CFichierCleValeur() {
    // Unlink the chains one entry at a time: a chain freed by recursion could be deep enough to
    // exhaust the stack.
    for (auto& seau : m_Seaux) {
        while (seau) seau = std::move(seau->Suivant);
    }
}

bool CFichierCleValeur::Erreur(std::string texte) {
    m_DerniereErreur = std::move(texte);
    return false;
}

bool CFichierCleValeur::Charger(const std::string& chemin) {
    m_NumeroLigne = 0;
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return Erreur("Le fichier " + TexteDeChemin(chemin) + " est inaccessible");
    auto echec = [&](std::string texte) {
        std::fclose(fichier);
        return Erreur(std::move(texte));
    };

    // A line longer than the read buffer comes in pieces of 4999 characters, as the buffer read
    // it: each piece counts as a line and is parsed as one, every scan stopping at its end. So a
    // text too long for one line is cut and what follows counts as the next line. The line
    // reader itself cuts lines past a mebibyte.
    std::string ligne, cle, valeur;
    TypeValeur type = VALEUR_CHAINE;
    bool commentaire = false;
    while (LireLigneTexte(fichier, ligne)) {
        // Many editors write a UTF-8 byte-order mark before the first line: it is no part of
        // the first key.
        if (m_NumeroLigne == 0 && ligne.starts_with("\xEF\xBB\xBF")) ligne.erase(0, 3);
        const size_t avecFinDeLigne = ligne.size() + 1;
        for (size_t debut = 0; debut < avecFinDeLigne; debut += kCaracteresParLecture) {
            const std::string_view morceau = std::string_view(ligne).substr(debut, kCaracteresParLecture);
            ++m_NumeroLigne;
            cle.clear();
            if (!AnalyserLigne(morceau, cle, type, valeur, commentaire)) {
                std::fclose(fichier);
                return false;
            }
            if (commentaire) continue;
            if (Chercher(cle)) {
                return echec("La clé "_cp1252 + cle + " est dupliquée"_cp1252);
            }
            try {
                Ajouter(cle, type, valeur);
            } catch (const std::bad_alloc&) {
                return echec("Erreur interne (new)");
            }
        }
    }
    // A read error (the path names a folder, a disk fault) is not the end of the file: the file
    // could not be read, and a table silently cut short would hide it.
    if (std::ferror(fichier)) return echec("Le fichier " + TexteDeChemin(chemin) + " est inaccessible");

    if (std::fclose(fichier) != 0) return Erreur("Le fichier " + TexteDeChemin(chemin) + " ne peut pas se fermer");
    return true;
}

bool CFichierCleValeur::AnalyserLigne(std::string_view ligne, std::string& cle, TypeValeur& type,
                                      std::string& valeur, bool& commentaire) {
    // The key may be empty; a value must follow "=".
    const SLigneCleValeur lue = DecouperLigneCleValeur(ligne);
    commentaire = lue.Commentaire;
    if (commentaire) return true;
    cle.assign(lue.Cle);
    const std::string_view texte = lue.Valeur;
    if (!lue.Egal || texte.empty()) return Erreur("Erreur de syntaxe");

    // The first character of the value gives its type.
    const char premier = texte[0];
    if (premier == '"') {
        // Up to the closing quote or the line end; what follows the quote is ignored.
        type = VALEUR_CHAINE;
        valeur.clear();
        const size_t n = texte.size();
        for (size_t i = 1; i < n && texte[i] != '"'; ++i) {
            if (texte[i] == '\\' && i + 1 < n) {
                const char suivant = texte[i + 1];
                const char resolu = suivant == '"' ? '"' : suivant == '\\' ? '\\' : suivant == 'n' ? '\n'
                                  : suivant == 't' ? '\t' : '\0';
                if (resolu != '\0') {
                    valeur += resolu;
                    ++i;
                    continue;
                }
            }
            valeur += texte[i];  // a backslash before anything else stays
        }
        return true;
    }
    if (premier == '+' || premier == '-' || premier == '.' || EstChiffreDecimal(premier)) {
        valeur.assign(MotEnTete(texte));
        type = valeur.find('.') != std::string::npos ? VALEUR_REEL : VALEUR_ENTIER;
        return true;
    }
    if (premier == 'V' || premier == 'F') {
        valeur.assign(MotEnTete(texte));
        if (valeur != "VRAI" && valeur != "FAUX") return Erreur("Erreur de syntaxe d'un booleen");
        type = VALEUR_BOOLEEN;
        return true;
    }
    return Erreur("Erreur interne");
}

int CFichierCleValeur::Hacher(std::string_view cle) {
    // Bytes are taken unsigned, so that those of 0x80 and above keep h within 0..996 too.
    unsigned h = 1;
    for (const char c : cle) h = (h * static_cast<unsigned char>(c)) % kNombreSeaux;
    return static_cast<int>(h);
}

const CFichierCleValeur::SCleValeur* CFichierCleValeur::Chercher(std::string_view cle) const {
    for (const SCleValeur* entree = m_Seaux[Hacher(cle)].get(); entree; entree = entree->Suivant.get()) {
        if (entree->Cle == cle) return entree;
    }
    return nullptr;
}

void CFichierCleValeur::Ajouter(std::string cle, TypeValeur type, std::string_view valeur) {
    auto entree = std::make_unique<SCleValeur>();
    entree->Cle = std::move(cle);
    entree->Type = type;
    switch (type) {
        case VALEUR_BOOLEEN: entree->Valeur = valeur == "VRAI"; break;
        case VALEUR_CHAINE: entree->Valeur = std::string(valeur); break;
        case VALEUR_ENTIER: entree->Valeur = EntierEnTete(valeur); break;
        case VALEUR_REEL: entree->Valeur = ReelEnTete(valeur); break;
    }
    std::unique_ptr<SCleValeur>& seau = m_Seaux[Hacher(entree->Cle)];
    entree->Suivant = std::move(seau);
    seau = std::move(entree);
}

const std::string* CFichierCleValeur::Chaine(const std::string& cle) const {
    const SCleValeur* entree = Chercher(cle);
    return entree && entree->Type == VALEUR_CHAINE ? &std::get<std::string>(entree->Valeur) : nullptr;
}

bool CFichierCleValeur::LireChaine(const std::string& cle, std::string& texte) {
    const SCleValeur* entree = Chercher(cle);
    if (!entree) return Erreur("La clé ["_cp1252 + cle + "] est inconnue");
    if (entree->Type != VALEUR_CHAINE) return Erreur("Le type de la valeur [" + cle + "] n'est pas une chaîne"_cp1252);
    texte = std::get<std::string>(entree->Valeur);
    return true;
}

bool CFichierCleValeur::LireReel(const std::string& cle, double& valeur) {
    const SCleValeur* entree = Chercher(cle);
    if (!entree) return Erreur("La clé ["_cp1252 + cle + "] est inconnue");
    if (entree->Type == VALEUR_REEL) {
        valeur = std::get<double>(entree->Valeur);
    } else if (entree->Type == VALEUR_ENTIER) {
        valeur = std::get<std::int32_t>(entree->Valeur);
    } else {
        return Erreur("Le type de la valeur [" + cle + "] n'est pas un réel"_cp1252);
    }
    return true;
}
