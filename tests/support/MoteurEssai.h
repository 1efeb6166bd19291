#pragma once
// The built engine in a temporary installation, run as the calculation manager runs it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Processus.h"

// The engine and its parameter file copied into <dossier>/solveur/acoustique (once); its path.
// Thresholds of its own, deeper than the shipped ones for Tr and the speech types; progress lines
// are rare.
inline std::string InstallerMoteurEssai(const std::string& dossier) {
    namespace fs = std::filesystem;
    const fs::path solveur = fs::path(dossier) / "solveur" / "acoustique";
    fs::create_directories(solveur);
    const std::string programme = (solveur / "Quavix2").string();
#ifdef HALVANE_QUAVIX2
    if (!fs::exists(programme)) {
        fs::copy_file(HALVANE_QUAVIX2, programme);
        std::ofstream(solveur / "Parametres.ini") << "SEUIL_CALCUL_DL2=25.0\nSEUIL_CALCUL_TR=60.0\n"
                                                      "SEUIL_CALCUL_D2S=40.0\nSEUIL_CALCUL_DN=40.0\n"
                                                      "CRITERE_ARRET_SOUS_SEUIL=20.0\nTEMPS_AFFICHAGE=100.0\n";
    }
#endif
    return programme;
}

// Runs the engine on the calculation whose input is base + ".dat": its exit code, -1 when it
// could not be started or did not exit normally.
inline int ExecuterMoteurEssai(const std::string& programme, const std::string& base) {
    std::fflush(nullptr);
    const auto pid = DemarrerProcessus({programme, base});
    return pid ? AttendreProcessus(*pid) : -1;
}
