#pragma once
// The calculation paths Halvane may ask the calculation manager to run. The queue files
// themselves, their lines and the manager's state are written and read in
// core/FileGestionCalculs.h.
#include <string>

#include "core/FileGestionCalculs.h"

// Whether a calculation may be queued under the base path `base`: false when the path would not
// survive its queue line (a tab or a line end), is not an absolute path to a file name, or is
// longer than the engine accepts for its longest run: the base itself, or for a calculation split
// into nombreParties > 0 parts, its last part base + "_" + nombreParties; the base of a split
// calculation must also be short enough for the consolidation, which is given the base.
bool CheminCalculAccepte(const std::string& base, int nombreParties);
