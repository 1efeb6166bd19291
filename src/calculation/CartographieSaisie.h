#pragma once
// The ".car" file of the manual acoustic map: the levels entered by hand in the map cells.
// Line 1: the band or case count and the cell count, tab-separated; then one line per cell, in
// the project's order, of that many levels each followed by a tab (-9999 for a level not
// entered). The dB(A) place of octave analysis is neither written nor read. Values may be
// separated by any blanks, lines may end in "\r\n", and blank lines may end the file.
#include <string>

class CProjet;

// Writes the file through a temporary file renamed over it: 1, or -1 when it cannot be written
// (an older file stays whole).
int EcrireCartographieSaisie(const CProjet& projet, const std::string& chemin);

// Reads the file into the entered levels of the map cells. 1; -1 when the file cannot be
// opened, its counts are not the project's, it has fewer lines than cells, or a line holds
// another count of values or a value that is no level: then no cell is changed, and
// *ligneErreur (when given) is the number of the line at fault, 0 when the fault is no line's.
int LireCartographieSaisie(CProjet& projet, const std::string& chemin, int* ligneErreur = nullptr);
