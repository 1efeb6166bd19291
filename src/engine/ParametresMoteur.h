#pragma once
// The engine parameters, read from "Parametres.ini" beside the program by the reader the main
// program uses (CParametresCalcul): the same keys, defaults and bounds in both programs.
#include "platform/ParametresCalcul.h"

struct CParametresMoteur {
    double seuildl2 = Defaut(PARAMETRE_SEUIL_DL2);            // dB, calculation type 2
    double seuiltr = Defaut(PARAMETRE_SEUIL_TR);              // dB, type 3
    double seuild2s = Defaut(PARAMETRE_SEUIL_D2S);            // dB, type 4
    double seuildn = Defaut(PARAMETRE_SEUIL_DN);              // dB, type 5
    int profondeurdiffraction = static_cast<int>(Defaut(PARAMETRE_PROFONDEUR_DIFFRACTION));  // 0: none
    double tempsaffichage = Defaut(PARAMETRE_TEMPS_AFFICHAGE);  // s: least interval between progress lines
    double criterearret = Defaut(PARAMETRE_CRITERE_ARRET);      // dB, added to the thresholds
    double nbrayonsdiffractes = 0;        // not in the file: set by the tracer for each source

    // The engine's fields of parameters read and accepted (a refused file is the caller's to report).
    static CParametresMoteur Depuis(const CParametresCalcul& lus);

private:
    static constexpr double Defaut(ParametreCalcul p) { return kDefinitionsParametres[p].Defaut; }
};
