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

// A flat polygon of a few vertices in order: a patch of the inter-reflections, a part of an
// opening.
inline constexpr int kSommetsPolygoneMax = 8;
struct SPolygone {
    SVecteur sommets[kSommetsPolygoneMax];
    int nombre = 0;
    void Ajouter(SVecteur p) { sommets[nombre++] = p; }
};

// The parallelogram o, o + u, o + u + v, o + v.
SPolygone Parallelogramme(SVecteur o, SVecteur u, SVecteur v);
// The part of a polygon of at most kSommetsPolygoneMax - 1 vertices on the side of the plane
// through point that the normal points to (empty when none of it is).
SPolygone CouperPolygone(const SPolygone& polygone, SVecteur point, SVecteur normale);
// Area, centroid and unit normal (along the turn of its vertices) of a polygon.
double AirePolygone(const SPolygone& p, SVecteur& centre, SVecteur& normale);

// Form factor from a small surface at point, facing the unit normal, to the polygon: the share
// of the light it would receive from the polygon glowing uniformly over its hemisphere, so that
// the illuminance from a polygon of luminance L is pi L times it. Exact for any size and distance
// (the contour integral over its edges, after the part behind the point's plane is cut off); it
// does not depend on which way the polygon faces.
double FacteurPointPolygone(SVecteur point, SVecteur normale, const SPolygone& polygone);

}  // namespace lumex
