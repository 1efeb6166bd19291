#pragma once
// Rectangles of the lighting model: a plane's reference rectangle with its grid of lighting
// cells, the openings that pierce it, and the cutting of the rectangle into hole-free pieces
// that the lighting engine input needs, each piece with a grid close to the whole one.
#include <optional>
#include <vector>

#include "model/geometrie/CPoint.h"

// A rectangle in space with an optional grid of cells. Corner 0 to corner 1 is the U side,
// corner 0 to corner 3 the V side. As an input rectangle only the corners and the two cell
// counts matter; as a hole only corners 0 and 2.
struct Rectangle3D {
    CPoint3D Coins[4];
    int NbCellulesU = 0;               // 0: no grid
    int NbCellulesV = 0;
    double LongueurCelluleU = 0;       // metres
    double LongueurCelluleV = 0;
    double DecalageU = 0;              // frame coordinates of corner 0 in the rectangle it was cut from
    double DecalageV = 0;
};

// A rectangle of a plane frame, from its lower corner to its upper corner.
struct Rectangle2D {
    CPoint2D Inf;                      // x0, y0
    CPoint2D Sup;                      // x1, y1
};

// The frame of a rectangle: origin at corner 0, U and V the unit directions of its two sides,
// W = U x V. Coordinates are found through the inverse of the basis, so a quadrilateral that is
// not quite a rectangle still gets consistent (u, v).
struct RepereRectangle {
    CPoint3D Origine, U, V, W;
    double Inverse[9] = {};            // row order: inverse of the matrix whose columns are U, V, W

    // Nothing when a side has no length or the two sides are parallel.
    static std::optional<RepereRectangle> De(const Rectangle3D& rectangle);
    CPoint2D Coordonnees(const CPoint3D& p) const;            // (u, v) of p
    CPoint3D Point(double u, double v) const;                 // Origine + u U + v V
};

// Whether a cell lies in the hole, with a margin of 1 mm on each side.
struct PredicatEstDansTrou {
    Rectangle2D Trou;
    bool operator()(const Rectangle2D& cellule) const;
};

// The frame coordinates of corners 0 and 2 of the rectangle, in that order (not sorted).
void ProjeterRectangle3D(const Rectangle3D& rectangle, const RepereRectangle& repere,
                         Rectangle2D& resultat);

// Replaces pieces with the rectangle cut into vertical strips of its own frame that avoid the
// holes, column by column from the lowest U, each column from the lowest V. With a grid on the
// rectangle, each strip gets cells no longer than the rectangle's and its offsets in the
// rectangle's frame; otherwise the six grid fields are 0. Empty when the holes cover the
// rectangle or when the rectangle is degenerate.
void DecouperRectangleHorsTrous(const Rectangle3D& rectangle, const std::vector<Rectangle3D>& trous,
                                std::vector<Rectangle3D>& pieces);
