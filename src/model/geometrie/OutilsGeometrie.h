#pragma once
// Small helpers of the model's geometry: vector arithmetic on CPoint3D, the conversion to and
// from the CAD kit's points, the model's tolerances and angle unit, and a 1-D overlap length.
// Included by the model's sources only, never by a header, so that code which includes the
// entity headers keeps these short names free for its own use.
#include <algorithm>
#include <cmath>

#include "cad/CadTypes.h"
#include "core/Appli.h"
#include "model/geometrie/CPoint.h"

// Equality of reals and points in the model's geometry.
inline constexpr double kToleranceGeometrie = 1e-5;
// Whether an included surface or profile lies on its support plane.
inline constexpr double kToleranceSupport = 1e-5;
// Box and corner searches start from + and - this (the largest int, as a real).
inline constexpr double kBorneBoite = 2147483647.0;
inline constexpr double kRadiansEnDegres = 57.29577951308232;

inline bool EstNul(double valeur) { return EgaliteReels(valeur, 0.0, kToleranceGeometrie); }

inline CPoint3D Plus(const CPoint3D& a, const CPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline CPoint3D Moins(const CPoint3D& a, const CPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline CPoint3D Fois(double k, const CPoint3D& a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Scalaire(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline CPoint3D Vectoriel(const CPoint3D& a, const CPoint3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norme(const CPoint3D& a) { return std::sqrt(Scalaire(a, a)); }
// The vector divided by its length; (0, 0, 0) for a zero or non-finite vector. A vector whose
// squares would overflow or vanish is scaled by its largest component first.
inline CPoint3D VecteurUnitaire(const CPoint3D& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return {};
    const double longueur = Norme(a);
    if (longueur > 1e-150 && longueur < 1e150) return {a.x / longueur, a.y / longueur, a.z / longueur};
    const double m = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    if (m == 0.0) return {};
    const CPoint3D b(a.x / m, a.y / m, a.z / m);
    const double n = Norme(b);
    return {b.x / n, b.y / n, b.z / n};
}
// a + t (b - a)
inline CPoint3D Interpoler(const CPoint3D& a, const CPoint3D& b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

inline CadPoint3D Cad(const CPoint3D& p) { return {p.x, p.y, p.z}; }
inline CPoint3D Point(const CadPoint3D& p) { return {p.x, p.y, p.z}; }

// Length of the overlap of [debut, fin] with [0, limite]; 0 when they do not meet.
inline double LongueurDans(double debut, double fin, double limite) {
    return std::max(0.0, std::min(fin, limite) - std::max(debut, 0.0));
}
