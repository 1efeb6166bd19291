#pragma once
// The engine parameters, read from "Parametres.ini" beside the program. The file is read with the
// rules of the main program's key = value reader, so that the engine and the main program always
// see the same values: a key starts its line (after blanks), "!" and "#" begin comment lines,
// blanks are allowed around "=", and reading stops at the first malformed line or repeated key,
// the lines before it still counting.
#include <string>

struct CParametresMoteur {
    unsigned char fichierparametres = 0;  // 1 when the file could be opened
    double seuildl2 = 25.0;               // SEUIL_CALCUL_DL2 (dB), calculation type 2
    double seuiltr = 25.0;                // SEUIL_CALCUL_TR (dB), type 3
    double seuild2s = 25.0;               // SEUIL_CALCUL_D2S (dB), type 4
    double seuildn = 25.0;                // SEUIL_CALCUL_DN (dB), type 5
    int profondeurdiffraction = 1;        // PROFONDEUR_DIFFRACTION: successive diffractions, 0 none
    double tempsaffichage = 2.0;          // TEMPS_AFFICHAGE (s): least interval between progress lines
    double criterearret = 20.0;           // CRITERE_ARRET_SOUS_SEUIL (dB), added to the thresholds
    double nbrayonsdiffractes = 0;        // not in the file: set by the tracer for each source

    // The parameters of the file; every key absent, or whose value is not a number, keeps its
    // default. A file that cannot be opened gives the defaults and fichierparametres 0.
    static CParametresMoteur Lire(const std::string& chemin);
};
