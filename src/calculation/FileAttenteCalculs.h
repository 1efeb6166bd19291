#pragma once
// The queue files through which Halvane asks the calculation manager for engine runs: up to ten
// files liste_calculs_0.txt to liste_calculs_9.txt in the engine folder, one line per run. The
// manager imports every one it finds and deletes it, so a file is written whole under another
// name and only then given a free number, never over a file the manager has not read yet.
// What a manager has taken from them is in its state file (core/FileGestionCalculs.h).
#include <string>

#include "core/FileGestionCalculs.h"

// One line of a queue file: the calculation path (no extension), a tab, "O" for a part of a
// calculation split by source or "N", a tab, the start ("0" at once, else the date, a blank and
// the time), "\n".
std::string LigneFileAttente(const std::string& chemin, bool partie, const std::string& depart);

// The first number 0 to 9 whose queue file does not exist in the folder; -1 when all ten do.
int NumeroFileLibre(const std::string& dossier);

// Writes `contenu` as a new queue file of the folder, under the first free number, without ever
// replacing an existing queue file (two launches at once each get their own number), and so that
// the manager never reads it half written. Answers:
//    1  written; chemin is the queue file's path;
//   -1  the file could not be written (nothing queued, nothing left behind);
//   -2  all ten numbers are taken (nothing queued, no queue file changed).
int EcrireFileAttente(const std::string& dossier, const std::string& contenu, std::string& chemin);

// Why a calculation may not be queued under the base path `base`, or CHEMIN_ACCEPTE: a tab or a
// line end would not survive its queue line; the manager starts only an absolute path to a file
// name; and the engine refuses a path longer than it accepts for its longest run: the base
// itself, or for a calculation split into nombreParties > 0 parts, its last part base + "_" +
// nombreParties; the base of a split calculation must also be short enough for the
// consolidation, which is given the base.
enum RefusChemin : int { CHEMIN_ACCEPTE, CHEMIN_CARACTERE_INTERDIT, CHEMIN_NON_ABSOLU, CHEMIN_TROP_LONG };
RefusChemin RefusCheminCalcul(const std::string& base, int nombreParties);
