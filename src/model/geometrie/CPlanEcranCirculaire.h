#pragma once
// The disc-shaped screen, a polygon of 20 vertices, for lighting projects: in an acoustic
// project it never counts in the calculation.
//
// p1 is the centre, p2 the rim point of vertex 0 and p3 the rim point a quarter turn further
// (vertex 5): vertex i is p1 + cos(2 pi i / 20) (p2 - p1) + sin(2 pi i / 20) (p3 - p1), a regular
// 20-gon when both directions are perpendicular and of equal length.
#include "model/geometrie/CPlanEcran.h"

class CPlanEcranCirculaire : public CPlanEcran {
public:
    static constexpr int kNbSommetsCercle = 20;

    // The screen base's 3 vertices at the origin; reading the record builds the 20.
    CPlanEcranCirculaire();
    // Centre p1, rim points p2 and p3; the 20 vertices built.
    CPlanEcranCirculaire(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The screen copy with its 20 vertices rebuilt; nothing attached.
    CPlanEcranCirculaire(const CPlanEcranCirculaire& autre);

    // Record: name, p1, p2, p3, the plane part, the exterior flag. 1.
    int Ecrire(FILE* fichier) override;
    // 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_CIRCULAIRE; }
    // False in an acoustic project, true otherwise.
    bool EstCalculable() const override;
    int GetNbFaces() const override { return 2; }

    // The 20 vertices from the defining points. 1. A rim point on the centre gives 20 vertices
    // on the centre rather than points that are not numbers.
    int ConstruireSommets();

    // Whether a lighting cell's middle (of its corners 0 and 2) lies strictly inside the circle
    // of radius |p2 - p1| about p1.
    bool ContientCellule(const CCoinsPlan& coins) const override;
    // The square circumscribing the disc: p1 - U - W, p1 + U - W, p1 + U + W, p1 - U + W, with
    // U = p2 - p1 and W = p3 - p1. 1.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    // Points moved by CPoint3D::Transformer, vertices rebuilt, the same on what stands on it.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with clones of the attached surfaces and profiles, supported by it.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
};
