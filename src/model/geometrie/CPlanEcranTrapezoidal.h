#pragma once
// The trapezoidal screen, for lighting projects (in an acoustic project it never counts in the
// calculation). p1-p2 is one of the parallel sides and p3-p4 the other, p3 on the side of p1
// and p4 on the side of p2, so the vertices run V0 = p1, V1 = p2, V2 = p4, V3 = p3. Two faces.
#include "model/geometrie/CPlanEcranTriangulaire.h"

class CPlanEcranTrapezoidal : public CPlanEcran {
public:
    // The screen base's points at the origin, p4 too; 4 vertices at the origin.
    CPlanEcranTrapezoidal();
    // The four defining points in this order; the vertices built.
    CPlanEcranTrapezoidal(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3, const CPoint3D& p4);
    // The screen copy and p4, vertices rebuilt; nothing attached.
    CPlanEcranTrapezoidal(const CPlanEcranTrapezoidal& autre);

    // Record: name, p1, p2, p3, p4, the plane part, the exterior flag. 1.
    int Ecrire(FILE* fichier) override;
    // 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_TRAPEZOIDAL; }
    // False in an acoustic project, true otherwise.
    bool EstCalculable() const override;
    int GetNbFaces() const override { return 2; }

    // Stores only: the vertices are not rebuilt.
    void SetPoint4(CPoint3D p) { p4 = p; }
    CPoint3D GetPoint4(CPoint3D& p) const { return p = p4; }

    // Vertices 0 to 3 become p1, p2, p4, p3. 1.
    int ConstruireSommets();
    // RectangleRepereSurCote with a = V3.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    // The four points moved by CPoint3D::Transformer, vertices rebuilt, the same on what stands
    // on it.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with clones of the attached surfaces and profiles, supported by it.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

private:
    CPoint3D p4;
};
