#include "platform/ParametresCalcul.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/CFichierCleValeur.h"
#include "platform/Cp1252.h"

using namespace std::string_literals;

namespace {

// A bound as the message shows it: shortest form, "." as decimal point.
std::string TexteBorne(double valeur) {
    char tampon[32];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    return erreur == std::errc() ? std::string(tampon, fin) : std::string();
}

// Whether the whole text is a decimal number ("." as decimal point, optional sign and exponent),
// and its value. The reader's own conversion takes only a leading part ("1e300" gives the integer
// 1); a parameter is read whole or not at all. Out of the range of a double counts as infinite.
bool TexteEstUnNombre(const std::string& texte, double& valeur) {
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    bool negatif = false;
    if (debut != fin && (*debut == '+' || *debut == '-')) negatif = *debut++ == '-';
    if (debut == fin || *debut == '+' || *debut == '-') return false;
    double lu = 0;
    const auto [suite, erreur] = std::from_chars(debut, fin, lu, std::chars_format::general);
    if (suite != fin) return false;
    if (erreur == std::errc::result_out_of_range) {
        lu = std::strtod(std::string(debut, fin).c_str(), nullptr);  // infinity, or 0 for a tiny value
    } else if (erreur != std::errc()) {
        return false;
    }
    valeur = negatif ? -lu : lu;
    return true;
}

bool EstCleParametre(const std::string& cle) {
    for (const SDefinitionParametre& definition : kDefinitionsParametres)
        if (cle == definition.Cle) return true;
    return false;
}

}  // namespace

CParametresCalcul::CParametresCalcul() {
    for (int p = 0; p < kNbParametresCalcul; ++p) m_Valeurs[p] = kDefinitionsParametres[p].Defaut;
}

void CParametresCalcul::Signaler(const std::string& chemin, const std::string& erreur, int ligne,
                                 const std::string& cle) {
    // The reason first, on a line of its own: the calculation manager shows the first line of
    // the engine's error file in the calculation's row.
    m_Message = erreur;
    if (ligne > 0) m_Message += " - Ligne " + std::to_string(ligne);
    if (!cle.empty()) m_Message += " - Cle " + cle;
    m_Message += "\n"s + "Fichier des paramètres de calcul : "_cp1252 + TexteDeChemin(chemin) + "\n" +
                 "Corrigez ce fichier, ou supprimez-le pour calculer avec les valeurs par défaut, puis relancez "
                 "le calcul."_cp1252;
}

CParametresCalcul CParametresCalcul::Lire(const std::string& chemin) {
    CParametresCalcul lus;
    // Only a file that is not there leaves the defaults. One that is there but cannot be read (no
    // permission, a folder at its name) is refused: running on the defaults would hide the values
    // its user meant.
    struct stat etat {};
    if (stat(chemin.c_str(), &etat) != 0 && errno == ENOENT) {
        lus.m_Message = "Fichier des paramètres de calcul absent : "_cp1252 + TexteDeChemin(chemin) + "\n" +
                        "Les calculs utilisent les valeurs par défaut."_cp1252;
        return lus;
    }
    lus.m_FichierOuvert = true;
    CFichierCleValeur fichier;
    if (S_ISDIR(etat.st_mode) || !fichier.Charger(chemin)) {
        const std::string& cle = fichier.CleEnErreur();
        std::string erreur = fichier.DerniereErreur();
        if (S_ISDIR(etat.st_mode)) {
            erreur = "Le fichier " + TexteDeChemin(chemin) + " est un dossier";
        } else if (!fichier.ValeurSansType().empty()) {
            // A word where a value was expected is what the user typed, not a fault of the reader.
            const std::string valeurDe = "La valeur " + fichier.ValeurSansType() + " de la cle " + cle;
            erreur = EstCleParametre(cle) ? valeurDe + " n'est pas un nombre"
                                          : valeurDe + " n'est ni un nombre, ni VRAI ou FAUX, ni un texte entre guillemets";
        }
        lus.Signaler(chemin, erreur, fichier.NumeroLigne(), cle);
        lus.m_Refuse = true;
        return lus;
    }

    std::array<double, kNbParametresCalcul> valeurs = lus.m_Valeurs;
    for (int p = 0; p < kNbParametresCalcul; ++p) {
        const SDefinitionParametre& definition = kDefinitionsParametres[p];
        CFichierCleValeur::SValeurEcrite ecrite;
        if (!fichier.LireValeurEcrite(definition.Cle, ecrite)) continue;
        const std::string ecrit = ecrite.Type == VALEUR_CHAINE ? '"' + ecrite.Texte + '"' : ecrite.Texte;
        const std::string valeurDe = "La valeur " + ecrit + " de la cle " + definition.Cle;
        double valeur = 0;
        std::string erreur;
        const bool nombre = (ecrite.Type == VALEUR_ENTIER || ecrite.Type == VALEUR_REEL) &&
                            TexteEstUnNombre(ecrite.Texte, valeur) && !std::isnan(valeur);
        if (!nombre) {
            erreur = valeurDe + " n'est pas un nombre";
        } else if (!(valeur >= definition.Minimum && valeur <= definition.Maximum)) {
            erreur = valeurDe + " n'est pas entre " + TexteBorne(definition.Minimum) + " et " +
                     TexteBorne(definition.Maximum);
        } else if (definition.Entier && valeur != std::floor(valeur)) {
            erreur = valeurDe + " n'est pas un entier";
        }
        if (!erreur.empty()) {
            lus.Signaler(chemin, erreur, ecrite.Ligne, definition.Cle);
            lus.m_Refuse = true;
            return lus;
        }
        valeurs[p] = valeur;
    }
    lus.m_Valeurs = valeurs;
    return lus;
}
