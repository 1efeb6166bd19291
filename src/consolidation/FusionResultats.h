#pragma once
// Merge of the result listings (".res") and of the per-source contribution files (".sou") of a
// calculation split by source into the files of the whole calculation.
#include <string>

// Reads "<base>_1.sou", "<base>_2.sou", ... and writes "<base>.sou": every part's source blocks
// renumbered from 1 across the parts, then the decay records. The temporary files "<base>.tmp"
// and "<base>_EDT.tmp" are removed. Returns 1 with the number of bands or cases in nbBandes and
// the analysis word ("oct" or "cas") in analyse, or -1 with the fatal message in erreur.
int ConsoliderSou(const std::string& base, int& nbBandes, std::string& analyse, std::string& erreur);

// Reads "<base>_1.res", "<base>_2.res", ... and writes "<base>.res": part 1's listing with every
// part's source lines, the residues and level tables added as energies. nbBandes and analyse come
// from ConsoliderSou. The parts are read one after the other (the last one twice, for where its
// blocks end); the level tables are summed in sums the size of one part's. Returns 1 with the
// number of source lines found in nbSources and the number of parts in nbParties, or -1 with the
// fatal message in erreur and no "<base>.res" left.
int ConsoliderRes(const std::string& base, int nbBandes, const std::string& analyse, int& nbSources,
                  int& nbParties, std::string& erreur);
