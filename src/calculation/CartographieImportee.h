#pragma once
// An acoustic map brought in from a result file in the layout of the engine's per-source levels
// (".sou"), and its combination with the map the receiver cells hold. Both steps work on copies:
// the cells take the combined map only once the whole combination has succeeded.
#include <string>
#include <vector>

#include "model/projet/TypesProjet.h"

class CProjet;

// Per receiver cell, in project order, sources x rows values: value (s, j) is element s x J + j,
// J being the band or case count, plus the dB(A) row in octave analysis.
using CartographieImportee = std::vector<std::vector<float>>;

// What the imported map does to the current one, in the order the choice is tested.
enum class OperationCartographie { Ajouter, Soustraire, EcartRelatif, Remplacer };

// Rows per source of the project's map: the bands or cases, and the dB(A) row in octave analysis.
int NbLignesCartographie(const CProjet& projet);

// Reads the file for the project's sources, cells and bands or cases. The title line is skipped;
// the four header words must give the source, cell and band or case counts and the analysis
// ("oct" or "octave" in octave analysis, "non" or a word beginning with "cas" in case analysis);
// then per source and row a header line and one line per cell beginning with its level. Lines and
// words are at most 511 characters, and every value line must begin with a finite number. Lines
// after the last value are ignored. 1, or -1 (the map is left empty).
int LireCartographie(const CProjet& projet, const std::string& chemin, CartographieImportee& carte);

// The combined map: per cell its new per-source table and its new totals (one per row).
struct SCartographieCombinee {
    std::vector<std::vector<float>> Niveaux;
    std::vector<std::vector<float>> Totaux;
};

// Combines the cells' levels with the imported ones. Values are computed in double; one that is
// not a finite number a cell can hold fails the combination. 1; or -1 with `cleMessage` the key
// of the failing step's message (null when the step has none, as for a relative difference to an
// imported 0). The cells are not changed.
int CombinerCartographies(const CProjet& projet, const CartographieImportee& carte, OperationCartographie operation,
                          SCartographieCombinee& resultat, const char*& cleMessage);

// The nature the project's map takes after the operation (sum, difference, relative difference,
// imported).
NatureCartographie NatureApresOperation(OperationCartographie operation);
