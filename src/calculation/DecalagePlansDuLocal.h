#pragma once
// Obstacles handed to the lighting engine never coincide with a room plane: an obstacle that
// touches one (a volume on the floor, a screen against a wall) is written from a copy moved a
// little off every room plane it touches. The project's own entities are never moved.
//
// The project must be ProjetCourant: the copies answer whether they lie in its building.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/geometrie/CPoint.h"

class CEntiteGraphique;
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
