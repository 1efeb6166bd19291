/*
 * Gives the value points their text form in records, their tolerant comparison, their movement and
 * their distance. Writing and reading take the coordinates in the same order, which must stay
 * matched.
 */
#include "model/geometrie/CPoint.h"

#include <cmath>

#include "core/Appli.h"

namespace {

constexpr double kToleranceEgalitePoints = 1e-5;

// A failed scan must leave the coordinate as it was, so scan into a temporary.
void LireReel(FILE* fichier, double& valeur) {
    double lu;
    // Text such as "abc" stays in the stream, so the coordinates after it fail on it too and keep
    // their values.
    if (std::fscanf(fichier, "%lf", &lu) == 1) valeur = lu;
}

}  // namespace

int CPoint2D::Ecrire(FILE* fichier) const {
    // Six decimals are kept: 0.0000004 is written as 0.000000 and reads back as 0.
    std::fprintf(fichier, "%lf\t", x);
    std::fprintf(fichier, "%lf\t", y);
    return 1;
}

int CPoint2D::Lire(FILE* fichier) {
    LireReel(fichier, x);
    LireReel(fichier, y);
    return 1;
}

bool CPoint3D::operator==(const CPoint3D& autre) const {
    // Being tolerant, equality does not chain: a == b and b == c can hold without a == c.
    return EgaliteReels(x, autre.x, kToleranceEgalitePoints) &&
           EgaliteReels(y, autre.y, kToleranceEgalitePoints) &&
           EgaliteReels(z, autre.z, kToleranceEgalitePoints);
}

int CPoint3D::Ecrire(FILE* fichier) const {
    std::fprintf(fichier, "%lf\t", x);
    std::fprintf(fichier, "%lf\t", y);
    std::fprintf(fichier, "%lf\t", z);
    return 1;
}

int CPoint3D::Lire(FILE* fichier) {
    LireReel(fichier, x);
    LireReel(fichier, y);
    LireReel(fichier, z);
    return 1;
}

void CPoint3D::Transformer(const double M[9], const double T[3], CPoint3D Q) {
    // Translation first, then the turn about Q; all three coordinates from the same offset.
    const double dx = x + T[0] - Q.x;
    const double dy = y + T[1] - Q.y;
    const double dz = z + T[2] - Q.z;
    // Q is a copy, so a point can be its own pivot. A quarter turn about Z with Q = (1, 0, 0) and
    // no translation takes (2, 0, 0) to (1, 1, 0).
    x = Q.x + M[0] * dx + M[1] * dy + M[2] * dz;
    y = Q.y + M[3] * dx + M[4] * dy + M[5] * dz;
    z = Q.z + M[6] * dx + M[7] * dy + M[8] * dz;
}

double CPoint3D::Distance(const CPoint3D& autre) const {
    const double dx = autre.x - x, dy = autre.y - y, dz = autre.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
