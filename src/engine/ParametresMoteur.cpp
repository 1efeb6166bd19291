#include "engine/ParametresMoteur.h"

CParametresMoteur CParametresMoteur::Depuis(const CParametresCalcul& lus) {
    CParametresMoteur parametres;
    parametres.seuildl2 = lus.Valeur(PARAMETRE_SEUIL_DL2);
    parametres.seuiltr = lus.Valeur(PARAMETRE_SEUIL_TR);
    parametres.seuild2s = lus.Valeur(PARAMETRE_SEUIL_D2S);
    parametres.seuildn = lus.Valeur(PARAMETRE_SEUIL_DN);
    // A whole number within a few levels: the bounds were checked by the reader.
    parametres.profondeurdiffraction = static_cast<int>(lus.Valeur(PARAMETRE_PROFONDEUR_DIFFRACTION));
    parametres.tempsaffichage = lus.Valeur(PARAMETRE_TEMPS_AFFICHAGE);
    parametres.criterearret = lus.Valeur(PARAMETRE_CRITERE_ARRET);
    return parametres;
}
