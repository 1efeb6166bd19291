#pragma once
// Clipping of a 2-D polygon by a convex polygon (Sutherland and Hodgman): the subject is cut by
// the line of each clipping edge in turn. The planes use it to measure the overlap of two
// projected polygons, triangle by triangle.
#include <span>
#include <vector>

struct SPointClip {
    int Indice = 0;  // position in the result; ignored on input
    double x = 0, y = 0;
};

// -1 below -1e-7, 1 above 1e-7, 0 in between: the side of a point, with points within the
// tolerance of the line counted as on it.
int SigneTolerance(double valeur);

// Keeps the part of sujet that lies inside decoupe. Inside is the left of each clipping edge, so
// decoupe must run counter-clockwise; a clockwise one keeps nothing. Points on a clipping line
// stay and never make a crossing; each edge's output starts with its input's last point when
// that point is inside, so a subject wholly inside comes back rotated.
// 1: resultat holds the polygon, numbered 0, 1, 2 ... in order. 0, resultat empty: fewer than
// 3 points remain after some edge, or either polygon has fewer than 3 points.
int ClipperPolygone(std::span<const SPointClip> decoupe, std::span<const SPointClip> sujet,
                    std::vector<SPointClip>& resultat);
