#pragma once
// The cells of a record: where its illuminances are computed, which way they face and how much
// surface they stand for (what the inter-reflections will exchange between).
#include "lighting/Entrees.h"

namespace lumex {

struct SCellule {
    SVecteur centre;
    SVecteur normale;  // unit, on the side the record's values are for
    double aire = 0;   // m2; 0 for a cell of a disc or triangle whose centre lies outside it
};

// Unit normal (A - O) x (B - O) of a flat record.
SVecteur NormaleEnregistrement(const SEnregistrement& e);

// Cell (r, c) of a record with a grid, r from 0 to NX - 1 along the first edge (round the
// cylinder), c from 0 to NY - 1 along the second (along the cylinder's axis):
// parallelogram, disc inscribed in it and triangle on the parameters (r + 0.5) / NX and
// (c + 0.5) / NY of the edges from O; the quadrilateral bilinear between its four corners; the
// cylinder's outer side.
SCellule Cellule(const SEnregistrement& e, int r, int c);

}  // namespace lumex
