#pragma once
// The dense point set of the continuous acoustic map: the levels of a regular grid of map cells
// interpolated bilinearly, quad by quad, on a sub-grid whose fineness follows the cell pitch
// relative to the cell diameter of the current calculation type.
#include <vector>

class CProjet;

// nbLignes x nbColonnes cells (at least 1 each), levels in row-major order (row t, column u at
// t * nbColonnes + u). y0 / pasY: origin and pitch along the rows; x0 / pasX: along the
// columns. sousPasX and sousPasY get the sub-steps. Every generated point is appended to
// valeurs, ordonnees (row coordinate) and abscisses (column coordinate), in the same order; the
// lists are not emptied first. 1; -1, nothing appended, for a grid the levels do not fill or a
// pitch that gives no sub-grid.
int InterpolerCartographieAcoustique(const CProjet& projet, int nbLignes, int nbColonnes, double y0, double x0,
                                     double pasY, double pasX, const std::vector<double>& niveaux,
                                     double& sousPasX, double& sousPasY, std::vector<double>& ordonnees,
                                     std::vector<double>& abscisses, std::vector<double>& valeurs);
