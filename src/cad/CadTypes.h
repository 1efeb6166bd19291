#pragma once
// Plain values of the CAD kit: entity handles, 2-D and 3-D points, 2-D rectangles.
// The kit does not see the model's point classes; adapters convert at the boundary.
#include <cmath>
#include <cstdint>

// A drawing entity's handle: a stable integer, never reused within one database. 0 is "none".
using CadHandle = std::int32_t;
inline constexpr CadHandle kCadAucun = 0;

// Names of layers, linetypes, viewports and blocks are at most this long.
inline constexpr int kCadLongueurNomMax = 31;

struct CadPoint2D {
    double x = 0, y = 0;
    bool operator==(const CadPoint2D&) const = default;
};

struct CadPoint3D {
    double x = 0, y = 0, z = 0;
    bool operator==(const CadPoint3D&) const = default;
};

// An axis-aligned rectangle, in whatever 2-D space its user says (view coordinates, pixels).
struct CadRect2D {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool operator==(const CadRect2D&) const = default;
    double Largeur() const { return xmax - xmin; }
    double Hauteur() const { return ymax - ymin; }
};

inline CadPoint2D operator+(CadPoint2D a, CadPoint2D b) { return {a.x + b.x, a.y + b.y}; }
inline CadPoint2D operator-(CadPoint2D a, CadPoint2D b) { return {a.x - b.x, a.y - b.y}; }
inline CadPoint2D operator*(double k, CadPoint2D a) { return {k * a.x, k * a.y}; }
inline double Vectoriel(CadPoint2D a, CadPoint2D b) { return a.x * b.y - a.y * b.x; }
inline double Scalaire(CadPoint2D a, CadPoint2D b) { return a.x * b.x + a.y * b.y; }

inline CadPoint3D operator+(CadPoint3D a, CadPoint3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline CadPoint3D operator-(CadPoint3D a, CadPoint3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline CadPoint3D operator*(double k, CadPoint3D a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Scalaire(CadPoint3D a, CadPoint3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline CadPoint3D Vectoriel(CadPoint3D a, CadPoint3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norme(CadPoint3D a) { return std::sqrt(Scalaire(a, a)); }
inline bool EstFini(CadPoint3D a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
