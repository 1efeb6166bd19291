#pragma once
// The engine's 3-D vector: points and directions in metres, x and y horizontal, z up.
#include <cmath>

namespace lumex {

struct SVecteur {
    double x = 0, y = 0, z = 0;
};

inline SVecteur operator+(SVecteur a, SVecteur b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SVecteur operator-(SVecteur a, SVecteur b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SVecteur operator-(SVecteur a) { return {-a.x, -a.y, -a.z}; }
inline SVecteur operator*(double k, SVecteur a) { return {k * a.x, k * a.y, k * a.z}; }
inline SVecteur operator*(SVecteur a, double k) { return k * a; }
inline double Scalaire(SVecteur a, SVecteur b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline SVecteur Vectoriel(SVecteur a, SVecteur b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norme(SVecteur a) { return std::sqrt(Scalaire(a, a)); }
// The unit vector along a; a null vector stays null.
inline SVecteur Unitaire(SVecteur a) {
    const double n = Norme(a);
    return n > 0 ? (1.0 / n) * a : SVecteur{};
}

}  // namespace lumex
