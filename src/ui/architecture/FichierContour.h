#pragma once
// The contour file of a building of general shape (".bar"), read and written by the building
// dialog and fuzzed alone.
#include <string>
#include <vector>

#include "model/geometrie/CPoint.h"

// A contour file: the point count, then x and y of each point, in the "C" locale. The points
// only when the count is one the dialog takes and every point it announces reads as a coordinate
// the grid takes (finite, not negative); false otherwise, `points` untouched.
bool LireFichierContour(const std::string& chemin, std::vector<CPoint2D>& points);

// "%d\n", then "%f %f\n" a point, in the "C" locale whatever the process's.
std::string TexteFichierContour(const std::vector<CPoint2D>& points);
