/*
 * Turns the points of a record into grid cells and does the polygon arithmetic used for exchanging
 * light: clipping, area, form factor. Cellule works from the record alone, with one formula per
 * family of shapes. The polygon functions pass SPolygone by value or const reference, and an empty
 * polygon is simply one whose nombre is 0. Nothing here keeps state between calls.
 */
#include "lighting/Geometrie.h"

#include <cmath>
#include <numbers>

namespace lumex {

SVecteur NormaleEnregistrement(const SEnregistrement& e) {
    return Unitaire(Vectoriel(e.points[1] - e.points[0], e.points[2] - e.points[0]));
}

SCellule Cellule(const SEnregistrement& e, int r, int c) {
    // Cell centres, so s and t stay strictly inside 0 to 1: with nx = 4, s runs from 0.125 to
    // 0.875. nx and ny must not be 0.
    const double s = (r + 0.5) / e.nx, t = (c + 0.5) / e.ny;
    const SVecteur o = e.points[0], a = e.points[1], b = e.points[2];
    SCellule cellule;
    switch (e.forme) {
        case EForme::Parallelogramme:
        case EForme::Disque:
        case EForme::Triangle: {
            const SVecteur u = a - o, v = b - o;
            cellule.centre = o + s * u + t * v;
            const SVecteur n = Vectoriel(u, v);
            cellule.normale = Unitaire(n);
            cellule.aire = Norme(n) / (static_cast<double>(e.nx) * e.ny);
            // The area is all or nothing, by the centre. On a 10 x 10 grid, cell (0, 0) gives 0.81
            // + 0.81 = 1.62 and is dropped; cell (0, 4) gives 0.81 + 0.01 and is kept.
            if (e.forme == EForme::Disque && (2 * s - 1) * (2 * s - 1) + (2 * t - 1) * (2 * t - 1) > 1)
                cellule.aire = 0;
            if (e.forme == EForme::Triangle && s + t > 1) cellule.aire = 0;
            break;
        }
        case EForme::Quadrilatere: {
            const SVecteur q = e.points[3];
            cellule.centre = (1 - s) * (1 - t) * o + s * (1 - t) * a + (1 - s) * t * b + s * t * q;
            // ds and dt are the derivatives of the bilinear centre, so the area and normal vary
            // from cell to cell.
            const SVecteur ds = (1 - t) * (a - o) + t * (q - b);
            const SVecteur dt = (1 - s) * (b - o) + s * (q - a);
            const SVecteur n = Vectoriel(ds, dt);
            cellule.normale = Unitaire(n);
            cellule.aire = Norme(n) / (static_cast<double>(e.nx) * e.ny);
            break;
        }
        case EForme::Cylindre: {
            const SVecteur axe = a - o;
            const SVecteur ua = Unitaire(axe);
            // Dropping the part along the axis lets the rim point sit at any height; rayon90 then
            // has the same length as rayon0.
            const SVecteur rayon0 = (b - o) - Scalaire(b - o, ua) * ua;
            const SVecteur rayon90 = Vectoriel(ua, rayon0);
            const double phi = 2 * std::numbers::pi * s;
            const SVecteur radial = std::cos(phi) * rayon0 + std::sin(phi) * rayon90;
            cellule.centre = o + t * axe + radial;
            cellule.normale = Unitaire(radial);
            cellule.aire = 2 * std::numbers::pi * Norme(rayon0) * Norme(axe) / (static_cast<double>(e.nx) * e.ny);
            break;
        }
    }
    return cellule;
}

SPolygone Parallelogramme(SVecteur o, SVecteur u, SVecteur v) {
    SPolygone p;
    p.Ajouter(o);
    p.Ajouter(o + u);
    p.Ajouter(o + u + v);
    p.Ajouter(o + v);
    return p;
}

SPolygone CouperPolygone(const SPolygone& polygone, SVecteur point, SVecteur normale) {
    SPolygone r;
    for (int k = 0; k < polygone.nombre; ++k) {
        const SVecteur a = polygone.sommets[k], b = polygone.sommets[(k + 1) % polygone.nombre];
        const double da = Scalaire(a - point, normale), db = Scalaire(b - point, normale);
        if (da >= 0 && r.nombre < kSommetsPolygoneMax) r.Ajouter(a);
        // The signs differ, so da - db is never 0: da = 3 and db = -1 cut the edge at 0.75 of its
        // length.
        if ((da >= 0) != (db >= 0) && r.nombre < kSommetsPolygoneMax) r.Ajouter(a + (da / (da - db)) * (b - a));
    }
    if (r.nombre < 3) r.nombre = 0;
    return r;
}

double AirePolygone(const SPolygone& p, SVecteur& centre, SVecteur& normale) {
    // Fan of triangles from the first vertex: their cross products sum to twice the vector area.
    SVecteur somme{}, moment{};
    for (int k = 1; k + 1 < p.nombre; ++k) {
        const SVecteur a = Vectoriel(p.sommets[k] - p.sommets[0], p.sommets[k + 1] - p.sommets[0]);
        somme = somme + a;
        // Each centroid is weighted by twice its triangle's area, as is poids, so the factor
        // cancels. The weights are unsigned, which suits convex polygons only.
        moment = moment + Norme(a) * ((1.0 / 3) * (p.sommets[0] + p.sommets[k] + p.sommets[k + 1]));
    }
    const double aire = Norme(somme) / 2;
    normale = Unitaire(somme);
    double poids = 0;
    for (int k = 1; k + 1 < p.nombre; ++k)
        poids += Norme(Vectoriel(p.sommets[k] - p.sommets[0], p.sommets[k + 1] - p.sommets[0]));
    centre = poids > 0 ? (1.0 / poids) * moment : p.sommets[0];
    return aire;
}

double FacteurPointPolygone(SVecteur point, SVecteur normale, const SPolygone& polygone) {
    // Keep what lies in front of the point's plane (one clipping plane: at most one vertex more).
    constexpr double kDevant = 1e-9;
    SVecteur r[kSommetsPolygoneMax + 1];
    int n = 0;
    for (int k = 0; k < polygone.nombre; ++k) {
        const SVecteur a = polygone.sommets[k] - point, b = polygone.sommets[(k + 1) % polygone.nombre] - point;
        // The small offset leaves out a polygon lying in the point's own plane, which gives 0.
        const double da = Scalaire(a, normale) - kDevant, db = Scalaire(b, normale) - kDevant;
        if (da >= 0 && n <= kSommetsPolygoneMax) r[n++] = a;
        if ((da >= 0) != (db >= 0) && n <= kSommetsPolygoneMax) r[n++] = a + (da / (da - db)) * (b - a);
    }
    if (n < 3) return 0;
    // Lambert's contour integral: (1 / 2 pi) sum of the angle each edge subtends times the
    // cosine between the normal and the edge's plane.
    double somme = 0;
    for (int k = 0; k < n; ++k) {
        const SVecteur a = r[k], b = r[(k + 1) % n];
        const SVecteur c = Vectoriel(a, b);
        const double nc = Norme(c);
        // An edge in line with the point, or a repeated vertex, spans no plane and would divide by
        // 0.
        if (nc <= 0) continue;
        const double angle = std::atan2(nc, Scalaire(a, b));
        somme += angle * Scalaire(normale, c) / nc;
    }
    // The sign only tells the turn of the vertices. A polygon filling the whole hemisphere sums to
    // 2 pi, hence a factor of 1.
    return std::fabs(somme) / (2 * std::numbers::pi);
}

}  // namespace lumex
