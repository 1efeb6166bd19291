#pragma once
// Plain value points of the geometry, in metres: vertices, positions, box corners, origins.
// They are copied by value in great numbers, so they stay plain: no virtuals, no allocation.
// Their text form inside file records is each coordinate as "%lf" followed by a tab.
#include <cstdio>

class CPoint2D {
public:
    constexpr CPoint2D() = default;
    constexpr CPoint2D(double x_, double y_) : x(x_), y(y_) {}

    // Prints x then y, each "%lf\t"; 1.
    int Ecrire(FILE* fichier) const;
    // Scans x then y with "%lf". A field that cannot be read leaves its coordinate as it was and
    // the result is still 1: the record readers judge from their own fields whether it was whole.
    int Lire(FILE* fichier);

    double x = 0, y = 0;
};

class CPoint3D {
public:
    constexpr CPoint3D() = default;
    constexpr CPoint3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Each coordinate equal by EgaliteReels at 1e-5 (relative; absolute against 0).
    bool operator==(const CPoint3D& autre) const;

    // Prints x, y, z, each "%lf\t"; 1.
    int Ecrire(FILE* fichier) const;
    // Scans x, y, z with "%lf"; an unreadable field leaves its coordinate; 1 (as CPoint2D::Lire).
    int Lire(FILE* fichier);

    // Moves the point by T, then turns it about Q: p = Q + M (p + T - Q). M is 3 x 3 in row
    // order. Every drawable entity moves its points through this one operation.
    void Transformer(const double M[9], const double T[3], CPoint3D Q);

    double Distance(const CPoint3D& autre) const;

    double x = 0, y = 0, z = 0;
};
