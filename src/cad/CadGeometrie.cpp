/*
 * Plane geometry for the drawing kit: distances, planes and frames built from points or a normal,
 * and polygon area, triangulation, reordering and hit testing. The functions share no state;
 * results come back by value or through an output argument. The polygon code rests on the signed
 * area, whose sign tells the direction of travel, and on the 2-D cross product, whose sign tells a
 * left turn from a right one. Points closer than one common tolerance on each axis count as the
 * same point, which is how closing points are recognised.
 */
#include "cad/CadGeometrie.h"

#include <algorithm>
#include <cmath>

namespace {

bool PointsConfondus(const CadPoint3D& a, const CadPoint3D& b) {
    return std::abs(a.x - b.x) <= kCadToleranceGeometrie && std::abs(a.y - b.y) <= kCadToleranceGeometrie &&
           std::abs(a.z - b.z) <= kCadToleranceGeometrie;
}

bool PointsConfondus(const CadPoint2D& a, const CadPoint2D& b) {
    return std::abs(a.x - b.x) <= kCadToleranceGeometrie && std::abs(a.y - b.y) <= kCadToleranceGeometrie;
}

// Twice the signed area: positive for a counter-clockwise polygon. The closing edge is implied.
double DoubleAireSignee(std::span<const CadPoint2D> p) {
    double somme = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CadPoint2D& a = p[i];
        const CadPoint2D& b = p[(i + 1) % p.size()];
        somme += a.x * b.y - b.x * a.y;
    }
    return somme;
}

// The polygon without its closing point and without consecutive repeated points.
std::vector<CadPoint2D> SommetsDistincts(std::span<const CadPoint2D> points) {
    std::vector<CadPoint2D> s;
    s.reserve(points.size());
    for (const CadPoint2D& p : points)
        if (s.empty() || !PointsConfondus(s.back(), p)) s.push_back(p);
    while (s.size() > 1 && PointsConfondus(s.front(), s.back())) s.pop_back();
    return s;
}

// p inside or on the counter-clockwise triangle abc; `tol` is an area tolerance.
bool DansTriangle(const CadPoint2D& p, const CadPoint2D& a, const CadPoint2D& b, const CadPoint2D& c,
                  double tol) {
    // p must lie left of each edge, or at most `tol` to its right. This holds only for a
    // counter-clockwise abc, so callers orient the polygon first.
    return Vectoriel(b - a, p - a) >= -tol && Vectoriel(c - b, p - b) >= -tol && Vectoriel(a - c, p - c) >= -tol;
}

}  // namespace

double DistancePointSegment(const CadPoint2D& p, const CadPoint2D& a, const CadPoint2D& b) {
    const CadPoint2D ab = b - a;
    const double l2 = Scalaire(ab, ab);
    // A segment of zero length has no direction: t stays 0 and the distance is taken to a.
    // Otherwise, for a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the
    // distance to b is 5.
    double t = l2 > 0 ? Scalaire(p - a, ab) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const CadPoint2D d = p - (a + t * ab);
    return std::sqrt(Scalaire(d, d));
}

int PlanTroisPoints(const CadPoint3D& p1, const CadPoint3D& p2, const CadPoint3D& p3, CadPlan& plan) {
    CadPoint3D n;
    const int code = NormaleTroisPoints(p1, p2, p3, n);
    if (code != kCadPlanFait) return code;
    // d is chosen so that p1 satisfies the equation. On a failure code `plan` keeps its former
    // value.
    plan = {n.x, n.y, n.z, -Scalaire(n, p1)};
    return kCadPlanFait;
}

int NormaleTroisPoints(const CadPoint3D& p1, const CadPoint3D& p2, const CadPoint3D& p3, CadPoint3D& normale) {
    if (PointsConfondus(p1, p2) || PointsConfondus(p1, p3) || PointsConfondus(p2, p3)) return kCadPointsConfondus;
    const CadPoint3D n = Vectoriel(p2 - p1, p3 - p1);
    // Distinct points in line give a null product, which could not be scaled to length 1.
    // Otherwise the normal points to the side from which p1, p2, p3 turn counter-clockwise.
    if (std::abs(n.x) <= kCadToleranceGeometrie && std::abs(n.y) <= kCadToleranceGeometrie &&
        std::abs(n.z) <= kCadToleranceGeometrie)
        return kCadNormaleNulle;
    normale = (1.0 / Norme(n)) * n;
    return kCadPlanFait;
}

CadRepere RepereArbitraire(const CadPoint3D& normale) {
    const double longueur = Norme(normale);
    // Written as a negation so that a NaN length is refused along with a null one.
    if (!(longueur > 0)) return {};
    CadRepere r;
    r.Z = (1.0 / longueur) * normale;
    // Near the Z axis the X axis comes from world Y, elsewhere from world Z: the usual CAD rule,
    // which gives the plan, front and side views their familiar axes.
    const double seuil = 1.0 / 64;
    // Crossing world Z with a normal almost parallel to it would give a vector near zero, hence
    // the switch to world Y. The normal (0, 0, 1) gives X = (1, 0, 0) and Y = (0, 1, 0).
    const CadPoint3D x = (std::abs(r.Z.x) < seuil && std::abs(r.Z.y) < seuil) ? Vectoriel({0, 1, 0}, r.Z)
                                                                            : Vectoriel({0, 0, 1}, r.Z);
    r.X = (1.0 / Norme(x)) * x;
    r.Y = Vectoriel(r.Z, r.X);
    return r;
}

// `angleZ` is measured down from the +Z axis and `azimut` from X towards Y, both in radians.
CadPoint3D SpherVersRect(double rayon, double azimut, double angleZ) {
    return {rayon * std::sin(angleZ) * std::cos(azimut), rayon * std::sin(angleZ) * std::sin(azimut),
            rayon * std::cos(angleZ)};
}

double DistancePointPlan(const CadPoint3D& p, const CadPlan& plan) {
    const double longueur = std::sqrt(plan.a * plan.a + plan.b * plan.b + plan.c * plan.c);
    if (longueur == 0) return 0;
    // Signed: positive on the side the plane's normal points to. The division lets the
    // coefficients have any scale.
    return (plan.a * p.x + plan.b * p.y + plan.c * p.z + plan.d) / longueur;
}

double AirePolygone(std::span<const CadPoint2D> points) {
    // Only an outline that repeats its first point at the end has an area here; an open one gives
    // 0.
    if (points.size() < 3 || !PointsConfondus(points.front(), points.back())) return 0;
    return std::abs(DoubleAireSignee(points.first(points.size() - 1))) / 2;
}

int DecomposerPolygone(std::span<const CadPoint2D> points, double borne, std::vector<CadTriangle2D>& triangles) {
    triangles.clear();
    for (const CadPoint2D& p : points)
        if (!(std::abs(p.x) <= borne && std::abs(p.y) <= borne)) return 0;   // NaN refused too
    std::vector<CadPoint2D> s = SommetsDistincts(points);
    if (s.size() < 3) return 0;
    const double aire = DoubleAireSignee(s);
    if (std::abs(aire) <= kCadToleranceGeometrie) return 0;
    // From here on the vertices run counter-clockwise, so a convex corner has a positive cross
    // product.
    if (aire < 0) std::reverse(s.begin(), s.end());

    // Area tolerance scaled to the polygon, so that turns of 1e-7 relative count as straight.
    const double tol = kCadToleranceGeometrie * std::abs(aire);
    // Vertices still to be cut, as indices into `s`. Only this list shrinks, so the references a,
    // b and c stay valid after an erase.
    std::vector<int> reste(s.size());
    for (size_t i = 0; i < s.size(); ++i) reste[i] = static_cast<int>(i);

    while (reste.size() > 3) {
        const size_t n = reste.size();
        bool coupe = false;
        // Find an ear: a convex corner whose triangle holds no other vertex.
        for (size_t i = 0; i < n && !coupe; ++i) {
            const CadPoint2D& a = s[reste[(i + n - 1) % n]];
            const CadPoint2D& b = s[reste[i]];
            const CadPoint2D& c = s[reste[(i + 1) % n]];
            if (Vectoriel(b - a, c - b) <= tol) continue;
            bool oreille = true;
            for (size_t j = 0; j < n && oreille; ++j) {
                const CadPoint2D& q = s[reste[j]];
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                // A vertex lying on a corner of the triangle, as where an outline touches itself,
                // would count as inside and block the ear.
                if (PointsConfondus(q, a) || PointsConfondus(q, b) || PointsConfondus(q, c)) continue;
                if (DansTriangle(q, a, b, c, tol)) oreille = false;
            }
            if (!oreille) continue;
            triangles.push_back({a, b, c});
            reste.erase(reste.begin() + static_cast<std::ptrdiff_t>(i));
            coupe = true;
        }
        // Each pass removes one vertex or gives up, so the loop ends. A simple polygon of 6
        // vertices with none dropped gives 4 triangles.
        if (coupe) continue;
        // No ear: drop a vertex that lies in line with its neighbours, or give up.
        for (size_t i = 0; i < n && !coupe; ++i) {
            const CadPoint2D& a = s[reste[(i + n - 1) % n]];
            const CadPoint2D& b = s[reste[i]];
            const CadPoint2D& c = s[reste[(i + 1) % n]];
            if (std::abs(Vectoriel(b - a, c - b)) <= tol) {
                reste.erase(reste.begin() + static_cast<std::ptrdiff_t>(i));
                coupe = true;
            }
        }
        if (!coupe) {
            // Triangles already cut are discarded, so a return of 0 goes with an empty list.
            triangles.clear();
            return 0;
        }
    }
    const CadPoint2D &a = s[reste[0]], &b = s[reste[1]], &c = s[reste[2]];
    // The last three vertices may be in line; they then add no triangle.
    if (Vectoriel(b - a, c - b) > tol) triangles.push_back({a, b, c});
    if (triangles.empty()) return 0;
    return static_cast<int>(triangles.size());
}

void ReordonnerPolygone(std::vector<CadPoint2D>& points, int mode) {
    const bool ferme = points.size() > 1 && PointsConfondus(points.front(), points.back());
    // The closing point is taken off before the rotation, which would otherwise leave it in the
    // middle, and is put back as a copy of the new first point.
    if (ferme) points.pop_back();
    if (points.empty()) return;
    if (mode == kCadModeAntiHoraire && DoubleAireSignee(points) < 0) std::reverse(points.begin(), points.end());
    size_t bas = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const CadPoint2D& p = points[i];
        const CadPoint2D& q = points[bas];
        // Lowest point first, the leftmost among those level with it: (4, 0), (4, 3), (0, 3), (0,
        // 0) becomes (0, 0), (4, 0), (4, 3), (0, 3).
        if (p.y < q.y - kCadToleranceGeometrie || (std::abs(p.y - q.y) <= kCadToleranceGeometrie && p.x < q.x))
            bas = i;
    }
    std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(bas), points.end());
    if (ferme) points.push_back(points.front());
}

bool PointDansPolygone(const CadPoint2D& p, std::span<const CadPoint2D> polygone) {
    const size_t n = polygone.size();
    if (n == 0) return false;
    // On the outline: inside.
    for (size_t i = 0; i < n; ++i)
        if (DistancePointSegment(p, polygone[i], polygone[(i + 1) % n]) <= kCadToleranceGeometrie) return true;
    // Winding number: count the edges crossing the horizontal ray to the right, signed by direction.
    int enroulement = 0;
    for (size_t i = 0; i < n; ++i) {
        const CadPoint2D& a = polygone[i];
        const CadPoint2D& b = polygone[(i + 1) % n];
        // An edge counts its lower end but not its upper one, so a vertex level with p is not
        // counted twice, and horizontal edges count for nothing.
        if (a.y <= p.y) {
            if (b.y > p.y && Vectoriel(b - a, p - a) > 0) ++enroulement;
        } else if (b.y <= p.y && Vectoriel(b - a, p - a) < 0) {
            --enroulement;
        }
    }
    // Either direction of travel will do, and a zone the outline circles twice is still inside.
    return enroulement != 0;
}
