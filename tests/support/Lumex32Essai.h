#pragma once
// The built lighting engine run as the lighting calculation runs it: without arguments, in its
// working folder. Files of a test are written there first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Processus.h"

// Writes a file of the working folder (parent folders made).
inline void EcrireFichierLumex32(const std::filesystem::path& dossier, const std::string& nom, std::string_view texte) {
    const std::filesystem::path chemin = dossier / nom;
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary) << texte;
}

// Runs Lumex32 with dossier as its current folder, its output in the file sortie when one is
// given; its exit code, -1 when it could not be started or did not exit normally.
inline int ExecuterLumex32Essai(const std::filesystem::path& dossier, const std::filesystem::path& sortie = {}) {
#ifdef HALVANE_LUMEX32
    std::fflush(nullptr);
    const auto pid = DemarrerProcessus({HALVANE_LUMEX32}, {.DossierTravail = dossier.string(), .Sortie = sortie.string()});
    return pid ? AttendreProcessus(*pid) : -1;
#else
    (void)dossier;
    (void)sortie;
    return -1;
#endif
}
