#pragma once
// Merge of the impact counts of a calculation split by source: per plane (".pln") and per
// receiver cell (".cel"). The parts are read one after the other, their counts added to sums the
// size of one part's table; a refused merge leaves no merged file.
#include <string>

// Reads the nbParties files "<base>_k.pln" and writes "<base>.pln". Returns 1, or -1 with the
// fatal message in erreur.
int ConsoliderPln(const std::string& base, int nbParties, std::string& erreur);

// Reads the nbParties files "<base>_k.cel" and writes "<base>.cel". Returns 1, or -1 with the
// fatal message in erreur.
int ConsoliderCel(const std::string& base, int nbParties, std::string& erreur);
