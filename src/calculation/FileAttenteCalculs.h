#pragma once
// The calculation paths Halvane may ask the calculation manager to run. The queue files
// themselves, their lines and the manager's state are written and read in
// core/FileGestionCalculs.h.
#include <cstddef>
#include <string>

#include "core/FileGestionCalculs.h"

// Why a calculation may not be queued under the base path `base`, or CHEMIN_ACCEPTE: a tab or a
// line end would not survive its queue line; the manager starts only an absolute path to a file
// name; and the engine refuses a path longer than it accepts for its longest run: the base
// itself, or for a calculation split into nombreParties > 0 parts, its last part base + "_" +
// nombreParties; the base of a split calculation must also be short enough for the
// consolidation, which is given the base.
// Lengths count bytes: a path is the system's bytes (UTF-8), where an accented letter takes two
// and a Chinese or Japanese character three.
enum RefusChemin : int { CHEMIN_ACCEPTE, CHEMIN_CARACTERE_INTERDIT, CHEMIN_NON_ABSOLU, CHEMIN_TROP_LONG };
RefusChemin RefusCheminCalcul(const std::string& base, int nombreParties);
// The longest base path, in bytes, RefusCheminCalcul accepts for that number of parts.
size_t LongueurBaseCalculMax(int nombreParties);
