#pragma once
// Obstacles handed to the lighting engine never coincide with a room plane: an obstacle that
// touches one (a volume on the floor, a screen against a wall) is written from a copy moved a
// little off every room plane it touches, into the building for the obstacles inside it, away
// from it for those outside. The project's own entities are never moved.
//
// The project must be ProjetCourant: the copies answer whether they lie in its building.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "model/geometrie/CPoint.h"

class CEntiteGraphique;
class CPlanEcran;
class CProjet;

// How close a point must be to a room plane to touch it, and how far a touching obstacle is
// moved off it along the plane's unit normal: one and the same value, m.
inline constexpr double kDecalagePlansDuLocal = 0.004;

// Frees a temporary copy with the copies of the surfaces and profiles its Cloner attached.
struct LibererCopieObstacle {
    void operator()(CEntiteGraphique* copie) const;
};
using CopieObstacle = std::unique_ptr<CEntiteGraphique, LibererCopieObstacle>;

// The unit normals (a, b, c) / |(a, b, c)| of the room planes, in building order, that lie
// within kDecalagePlansDuLocal of a test point, taken point by point; a normal equal to one
// already kept (each component within 1e-5, EgaliteReels) is kept once.
std::vector<CPoint3D> NormalesDeContact(const CProjet& projet, std::span<const CPoint3D> pointsTest);

// Moves the copy's geometry by the vector, and rebuilds what derives from it.
using DeplacerCopie = std::function<void(CEntiteGraphique& copie, const CPoint3D& deplacement)>;

// A copy of the obstacle (Cloner) moved by kDecalagePlansDuLocal times the sum of the contact
// normals of the test points. Without a contact the copy keeps the obstacle's geometry and is
// not tested; a moved copy must still lie inside the building (EstDansBatiment of the copy).
// 1 with `copie` set; -1 with `copie` empty when the moved copy leaves the building or the
// obstacle cannot be copied.
int DecalerDesPlansDuLocal(const CProjet& projet, const CEntiteGraphique& obstacle, std::span<const CPoint3D> pointsTest,
                           const DeplacerCopie& deplacer, CopieObstacle& copie);

// A point moved off each room plane, in building order, that it lies within
// kDecalagePlansDuLocal of, at once (the later planes are tested against the moved point).
CPoint3D DecalerPointDesPlansDuLocal(const CProjet& projet, CPoint3D point);

// The directions that move an obstacle outside the building off the room planes its test points
// lie within kDecalagePlansDuLocal of, point by point and plane by plane in building order: the
// floor's unit equation normal (up, off the ground), minus that of any other room plane (away
// from the building). A direction equal to one already in the list (each component within 1e-5)
// is not added again. True when this call added one.
bool ChercherContactsPlansDuLocal(const CProjet& projet, std::span<const CPoint3D> pointsTest,
                                  std::vector<CPoint3D>& directions);

// DecalerDesPlansDuLocal for an obstacle outside the building: the copy moves by
// kDecalagePlansDuLocal times the sum of the directions of ChercherContactsPlansDuLocal and must
// then lie wholly outside the building (EstHorsBatiment of the copy).
int DecalerHorsDuBatiment(const CProjet& projet, const CEntiteGraphique& obstacle, std::span<const CPoint3D> pointsTest,
                          const DeplacerCopie& deplacer, CopieObstacle& copie);

// --- Moving copies

// Every vertex of every member plane of a group (a volume's faces, a profile's facets) moved.
void DeplacerMembres(CEntiteGraphique& copie, const CPoint3D& deplacement);

// The defining points of a screen: P1, P2, P3, and P4 of a trapezoid.
struct PointsEcran {
    std::array<CPoint3D, 4> P;
};
PointsEcran LirePointsEcran(const CPlanEcran& ecran);
// Sets the defining points and rebuilds the vertices by the screen's shape.
void PlacerPointsEcran(CPlanEcran& ecran, const PointsEcran& points);
// Every defining point of a screen moved.
void DeplacerEcran(CEntiteGraphique& copie, const CPoint3D& deplacement);
// The eight corners of a box around a cylinder of points P1 (an end of the axis), P2 (a rim point
// at that end) and P3 (the other end of the axis): P1 - r - w, P1 + r - w, P1 + r + w, P1 - r + w
// and the same four plus the axis, with r = P2 - P1 and w square to the axis and r, as long as r.
// Empty when the rim point lies on the axis line or the axis has no length.
std::vector<CPoint3D> PointsTestCylindre(const PointsEcran& points);

// The points taken in that order, each moved by the vector.
std::vector<CPoint3D> PointsDecales(std::span<const CPoint3D> points, std::initializer_list<int> ordre,
                                    const CPoint3D& decalage);
