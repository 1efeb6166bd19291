#pragma once
// Merge of the engine inputs of a calculation split by source into the input of the whole.
#include <string>

// Reads "<base>_1.dat", "<base>_2.dat", ... (at least two parts) and writes "<base>.dat": the
// lines common to the parts, the total source count, every part's source records in part order
// with their directivity data, then the lines after the sources. Returns 1 with the total
// source count in nbSources, or -1 with the fatal message in erreur (no file is removed; a
// partly written base file may remain).
int ConsoliderDat(const std::string& base, int& nbSources, std::string& erreur);

#include <cstdio>

// Longest line a merge reads, line end included; a longer line is refused, never cut.
constexpr size_t TailleMaxLigneConsolidation = 24999;

// Reads the next line with its line end (if any). Returns 1 when a line was read, 0 at the end of
// the file, -1 when the line is longer than TailleMaxLigneConsolidation (the rest is not read).
int LireLigneConsolidation(FILE* fichier, std::string& ligne);
