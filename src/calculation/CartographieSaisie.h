#pragma once
// The ".car" file of the manual acoustic map: the levels entered by hand in the map cells.
// Line 1: the band or case count and the cell count, tab-separated; then one line per cell, in
// the project's order, of that many levels each followed by a tab (-9999 for a level not
// entered). The dB(A) place of octave analysis is neither written nor read.
#include <string>

class CProjet;

// Writes the file through a temporary file renamed over it: 1, or -1 when it cannot be written
// (an older file stays whole).
int EcrireCartographieSaisie(const CProjet& projet, const std::string& chemin);

// Reads the file into the entered levels of the map cells. 1; -1 when the file cannot be
// opened, its counts are not the project's, or it holds fewer values than they announce: then
// no cell is changed.
int LireCartographieSaisie(CProjet& projet, const std::string& chemin);
