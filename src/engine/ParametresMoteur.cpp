#include "engine/ParametresMoteur.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/CFichierCleValeur.h"

// The file is read by the very reader the main program uses: a threshold the engine stops its
// rays on must be the one the main program checks the residues against.

namespace {

void LireReel(CFichierCleValeur& fichier, const char* cle, double& champ) {
    double valeur = 0;
    if (fichier.LireReel(cle, valeur)) champ = valeur;
}

// An integer parameter given as a real is cut to its integer part, when it has one that fits.
void LireEntier(CFichierCleValeur& fichier, const char* cle, int& champ) {
    double valeur = 0;
    if (fichier.LireReel(cle, valeur) && std::isfinite(valeur) &&
        std::abs(valeur) < static_cast<double>(std::numeric_limits<int>::max()))
        champ = static_cast<int>(valeur);
}

}  // namespace

CParametresMoteur CParametresMoteur::Lire(const std::string& chemin) {
    CParametresMoteur parametres;
    if (FILE* essai = std::fopen(chemin.c_str(), "r")) {
        parametres.fichierparametres = 1;
        std::fclose(essai);
    } else {
        return parametres;
    }

    // A failed load keeps the entries of the lines before the error, as in the main program.
    CFichierCleValeur fichier;
    fichier.Charger(chemin);
    LireReel(fichier, "SEUIL_CALCUL_DL2", parametres.seuildl2);
    LireReel(fichier, "SEUIL_CALCUL_TR", parametres.seuiltr);
    LireReel(fichier, "SEUIL_CALCUL_D2S", parametres.seuild2s);
    LireReel(fichier, "SEUIL_CALCUL_DN", parametres.seuildn);
    LireEntier(fichier, "PROFONDEUR_DIFFRACTION", parametres.profondeurdiffraction);
    LireReel(fichier, "TEMPS_AFFICHAGE", parametres.tempsaffichage);
    LireReel(fichier, "CRITERE_ARRET_SOUS_SEUIL", parametres.criterearret);
    return parametres;
}
