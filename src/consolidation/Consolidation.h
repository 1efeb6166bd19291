#pragma once
// The run frame of Joinwell: merges the part files of a calculation split by source into the
// base's files, then removes the parts. One run per process, in one thread; every failure is
// fatal and ends the process through ErreurFatale (message in the base ".log", beep, exit 1).
// The part files are removed only at the very end, so a failed run can be repeated.
#include <string>

#include "platform/Cp1252.h"
#include "platform/LimitesChemins.h"

// Exit codes of Joinwell.
enum CodeSortieConsolidation : int {
    CONSOLIDATION_REUSSIE = 0,
    CONSOLIDATION_ECHOUEE = 1,
};

// Frame messages (code page 1252, written to the base ".log" unchanged).
inline constexpr const char* kMessageArguments = "Nombre d'arguments envoyés incorrect !\n"_cp1252;
inline constexpr const char* kMessageNomTropLong = "Nom de fichier trop long !\n";
inline constexpr const char* kMessageSourcesDifferentes =
    "Erreur : le nombre de sources trouvées dans le fichier .dat n'est pas le même que dans le fichier .res"_cp1252;

// The program's entry: runs the whole consolidation of the base named by arguments[1] and
// returns 0; every failure leaves the process through ErreurFatale with exit code 1.
int ExecuterConsolidation(int nombreArguments, char** arguments);

// The base path of the run (empty until the command line was accepted).
const std::string& CheminBase();
// "<base><extension>" and "<base>_<k><extension>" (k in decimal, no leading zeros).
std::string CheminFichierBase(const std::string& base, const char* extension);
std::string CheminFichierPartie(const std::string& base, int partie, const char* extension);

// Writes the message unchanged into the base ".log" (when the base is known and the log can be
// opened), beeps, and ends the process with exit code 1. No file is removed.
[[noreturn]] void ErreurFatale(const std::string& message);
