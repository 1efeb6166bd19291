#include "platform/ParametresCalcul.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/CFichierCleValeur.h"

namespace {

// A bound as the message shows it: shortest form, "." as decimal point.
std::string TexteBorne(double valeur) {
    char tampon[32];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    return erreur == std::errc() ? std::string(tampon, fin) : std::string();
}

// The whole text read as a decimal number ("." as decimal point, optional sign and exponent).
// The reader's own conversion takes only a leading part ("1e300" gives the integer 1); a
// parameter is read whole or not at all. Out of the range of a double counts as infinite.
bool NombreEntier(const std::string& texte, double& valeur) {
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

}  // namespace

CParametresCalcul::CParametresCalcul() {
    for (int p = 0; p < kNbParametresCalcul; ++p) m_Valeurs[p] = kDefinitionsParametres[p].Defaut;
}

void CParametresCalcul::Signaler(const std::string& chemin, const std::string& erreur, int ligne,
                                 const std::string& cle) {
    m_Message = chemin + " :\n" + erreur + " - Ligne " + std::to_string(ligne);
    if (!cle.empty()) m_Message += " - Cle " + cle;
}

CParametresCalcul CParametresCalcul::Lire(const std::string& chemin) {
    CParametresCalcul lus;
    CFichierCleValeur fichier;
    if (!fichier.Charger(chemin)) {
        lus.Signaler(chemin, fichier.DerniereErreur(), fichier.NumeroLigne(), fichier.CleEnErreur());
        // A file that cannot be opened (no line read) leaves the defaults; any other failure
        // refuses the file.
        lus.m_FichierOuvert = lus.m_Refuse = fichier.NumeroLigne() > 0;
        return lus;
    }
    lus.m_FichierOuvert = true;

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
                            NombreEntier(ecrite.Texte, valeur) && !std::isnan(valeur);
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
