#pragma once
// Plane and polygon geometry of the CAD kit: pure functions on values. The model computes plane
// equations, areas, overlaps and containment with them, so their tolerance (1e-7) and their
// refusal codes are part of the contract.
#include <array>
#include <span>
#include <vector>

#include "cad/CadTypes.h"

inline constexpr double kCadToleranceGeometrie = 1e-7;

// Codes of PlanTroisPoints and NormaleTroisPoints.
inline constexpr int kCadPlanFait = 0;
inline constexpr int kCadPointsConfondus = 24;   // two of the points agree within 1e-7 in every coordinate
inline constexpr int kCadNormaleNulle = 25;      // every component of (p2 - p1) x (p3 - p1) is within 1e-7 of 0

// Mode of ReordonnerPolygone that also turns the polygon counter-clockwise.
inline constexpr int kCadModeAntiHoraire = 2;

// a x + b y + c z + d = 0. The planes made here have a unit normal (a, b, c).
struct CadPlan {
    double a = 0, b = 0, c = 0, d = 0;
    bool operator==(const CadPlan&) const = default;
};

using CadTriangle2D = std::array<CadPoint2D, 3>;

// The plane through three points, its normal the unit vector along (p2 - p1) x (p3 - p1).
// Returns kCadPlanFait, kCadPointsConfondus or kCadNormaleNulle; on refusal `plan` is untouched.
int PlanTroisPoints(const CadPoint3D& p1, const CadPoint3D& p2, const CadPoint3D& p3, CadPlan& plan);

// The same normal as PlanTroisPoints, with the same codes; `normale` untouched on refusal.
int NormaleTroisPoints(const CadPoint3D& p1, const CadPoint3D& p2, const CadPoint3D& p3, CadPoint3D& normale);

// The arbitrary-axis frame of a plane with normal n: the X and Y axes in which the points of a
// planar entity (a text) and a view's 2-D coordinates are given. |n| need not be 1; a null n
// gives the world frame.
struct CadRepere {
    CadPoint3D X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
};
CadRepere RepereArbitraire(const CadPoint3D& normale);

// The point at `rayon` from the origin, at `azimut` radians from +X in the XY plane and
// `angleZ` radians from +Z: a viewport's view direction from spherical angles.
CadPoint3D SpherVersRect(double rayon, double azimut, double angleZ);

// Signed distance from p to the plane, positive on the side (a, b, c) points to. Any length of
// (a, b, c) is accepted; a null normal gives 0.
double DistancePointPlan(const CadPoint3D& p, const CadPlan& plan);

// Area (>= 0, either orientation) of a closed polygon whose last point repeats the first within
// 1e-7. 0 when the polygon is not closed or has fewer than 3 points.
double AirePolygone(std::span<const CadPoint2D> points);

// Cuts a simple polygon (either orientation; a repeated closing point is ignored) into
// triangles by ear clipping. Each triangle is counter-clockwise; vertices in line with their
// neighbours give no triangle. Returns the number of triangles, 0 when the polygon is
// degenerate (fewer than 3 points, no area), has a coordinate beyond +-borne, or is not
// simple enough to be cut; `triangles` is then empty.
int DecomposerPolygone(std::span<const CadPoint2D> points, double borne, std::vector<CadTriangle2D>& triangles);

// Rotates the polygon in place so that it starts at its lowest vertex (least y within 1e-7,
// then least x). In mode kCadModeAntiHoraire a clockwise polygon is reversed first; other modes
// keep the direction. A closed polygon (last point repeating the first) stays closed.
void ReordonnerPolygone(std::vector<CadPoint2D>& points, int mode);

// True when p lies inside the polygon by the non-zero winding rule, or on its outline within
// 1e-7. The polygon may be given open or closed; either orientation.
bool PointDansPolygone(const CadPoint2D& p, std::span<const CadPoint2D> polygone);

// Distance from p to the segment ab (to a when the segment has no length).
double DistancePointSegment(const CadPoint2D& p, const CadPoint2D& a, const CadPoint2D& b);
