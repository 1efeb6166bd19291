#pragma once
// "Eclairmt.dat", the artificial-lighting engine's answer: one illuminance per cell of every
// record of the surface file, as bare reals separated by any white space, in the order of the
// walk (ParcoursEclairage.h). The same layout carries the maps the user imports, enters by
// hand or averages, so the reader combines the values with the map already held, by map kind:
//
//   0 sum          v + e            3 imported   v
//   1 difference   e - v            4 computed   v
//   2 relative     (e - v) 100 / e  5 entered    v, into the entered layer
//
// (v the value read, e the cell's computed value; kind 2 gives 0 where e is 0, and kinds 0 to 2
// keep a v of -9999, the mark of a missing level). Grids are held as floats.
//
// The project must be ProjetCourant.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "calculation/ParcoursEclairage.h"

class CNiveauxEclairage;
class CProjet;

// The map kind of a hand-entered map: the readers write it into the entered layer.
inline constexpr int kNatureEclairementSaisi = 5;

// Stores the value of one cell after the kind (table above); a cell outside the grid is left
// alone. 1; -1, storing nothing, for a kind outside 0 to 5 or a level beyond the range of a float.
// The project is not used.
int StockerEclairement(const CProjet& projet, CNiveauxEclairage& grille, int ligne, int nature, double valeur,
                       double courant, int colonne);

// The cells of a face read through its pieces that no piece cell falls in (those under its
// openings), as grid indices row x NY + column, in that order; none for a place read whole.
std::vector<std::size_t> CellulesHorsPieces(const PlaceEclairage& place);

// Stores the values of a face read through its pieces: each grid cell takes the mean of the
// positive values of the piece cells that fall in it, 0 when none does (for an entered map,
// the mark of a missing level), face 1 running along the rows the other way. `valeurs` holds
// place.NbValeurs() values, or those followed by one value for each cell of CellulesHorsPieces,
// which that cell takes alike. 1; -1 for a kind outside 0 to 5, another count of values, or a
// level the grid cannot hold (the cells before it are stored).
int LireEclairementsPlan(const CProjet& projet, const PlaceEclairage& place, std::span<const double> valeurs, int nature,
                         CNiveauxEclairage& grille);

// Reads the file into the grids of the walk: a grid already held combines by the kind; an
// entity without one gets a new grid, filled plainly (its entered layer for kind 5). The file
// holds the walk's values, or those with, after each face read through pieces, the values of its
// cells no piece covers (CellulesHorsPieces), for every such face. The whole file is read and
// combined before any grid changes: 1 when it held either count of values, each a finite real
// within the range of a float, blanks allowed after them, and every combined level is one too;
// -1 otherwise (file missing, another count of values, a word, a kind outside 0 to 5, a level no
// grid can hold), and then no grid and no map kind of the project has changed. On success,
// unless the kind is 5, the project's map kind becomes the kind read.
int LireEclairements(CProjet& projet, const std::string& chemin, int nature);

// Writes the entered layer of every grid of the walk so that LireEclairements with kind 5 puts
// it back cell for cell, the cells under openings included: "%lf\t" per value, a line per row,
// after a face's pieces a line of its cells no piece covers (when it has any), an empty line
// after each grid (a profile's after its last facet, and a volume one more after its last face).
// A cell an entity's grid does not hold is written as the mark of a missing level. Written to a
// temporary file renamed over the path: 1; -1 when it cannot be written (an older file stays
// whole).
int EcrireEclairements(const CProjet& projet, const std::string& chemin);

// --- Natural light. The engine answers the exterior horizontal illuminance from the sky
// ("EclExt_H_ciel.dat") and one file per daylight component, sky ("EclairCiel.dat"), direct sun
// ("EclairSoleil.dat") and indirect sun ("EclairSoleil_ind.dat"), each in the layout above over
// the natural walk (ParcourirEclairageNaturel: the openings last, windows then glazed faces).

// The first word of the file as the project's exterior illuminance from the sky: 1 when it is a
// positive number (what follows it is not looked at); -1 otherwise, the project's value unchanged.
int LireEclairementExterieurCiel(CProjet& projet, const std::string& chemin);

// LireEclairements for one component (0 sky, 1 direct sun, 2 indirect sun) of the natural grids:
// the same kinds, the same all-or-nothing read (a refused file changes no grid of any component).
// -1 too for a component outside 0 to 2.
int LireEclairementsNaturels(CProjet& projet, const std::string& chemin, int composante, int nature);

// The daylight factor, percent, of every horizontal work plane: its sky level x 100 / the exterior
// illuminance, into its component 3 (made NbX x NbY when absent). With `saisi` from the entered
// sky layer into the entered layer; otherwise into the computed layer, added to it with `ajouter`.
// A cell without a sky level gets none. -1, changing nothing, without a positive exterior
// illuminance or when a horizontal work plane has no sky grid; else 1.
int CalculerFacteurLumiereDuJour(CProjet& projet, bool saisi, bool ajouter);

// EcrireEclairements for a natural component (0 to 3) over the natural walk, so that
// LireEclairementsNaturels with kind 5 puts it back cell for cell.
int EcrireEclairementsNaturels(const CProjet& projet, const std::string& chemin, int composante);
