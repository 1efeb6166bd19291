#pragma once
// The triangular screen, for lighting projects (in an acoustic project it never counts in the
// calculation): vertices V0 = p1, V1 = p2, V2 = p3, two faces.
#include "model/geometrie/CPlanEcran.h"

// The reference rectangle of the screens given point by point: a rectangle built on the side
// V0-V1 that encloses the shape. `a` is the vertex next to V0 on the far side (the triangle's
// V2, the trapezoid's V3) and `v2` the vertex after V1. Corners 0 and 1 lie on the line V0-V1,
// far enough apart to cover the projections of a and v2 onto it; corner 3 stands square above
// corner 0 at the offset of a, corner 2 square above corner 1 at the offset of v2. 1, or -1
// (corners untouched) when V0 and V1 coincide.
int RectangleRepereSurCote(const CPoint3D& v0, const CPoint3D& v1, const CPoint3D& v2, const CPoint3D& a,
                           CCoinsPlan& coins);

class CPlanEcranTriangulaire : public CPlanEcran {
public:
    // The screen base's 3 vertices at the origin.
    CPlanEcranTriangulaire();
    // The three vertices, in order.
    CPlanEcranTriangulaire(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The screen copy with its vertices rebuilt; nothing attached.
    CPlanEcranTriangulaire(const CPlanEcranTriangulaire& autre);

    // Record: name, p1, p2, p3, the plane part, the exterior flag. 1.
    int Ecrire(FILE* fichier) override;
    // 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_TRIANGULAIRE; }
    // False in an acoustic project, true otherwise.
    bool EstCalculable() const override;
    int GetNbFaces() const override { return 2; }

    // Vertices 0 to 2 become p1, p2, p3. 1.
    int ConstruireSommets();
    // RectangleRepereSurCote with a = V2.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    // Points moved by CPoint3D::Transformer, vertices rebuilt, the same on what stands on it.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with clones of the attached surfaces and profiles, supported by it.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
};
