#pragma once
// The trapezoidal included surface: a long base B from (X, Y) along the local X direction of its
// support's frame, and a short base b parallel to it at height H, starting A further along X.
// It never counts in an acoustic project.
#include "model/geometrie/CPlanSurface.h"

class CPlanSurfaceTrapezoidale : public CPlanSurface {
public:
    // Four vertices at the origin, every dimension 0.
    CPlanSurfaceTrapezoidale();
    // The surface copy, then the four dimensions; the vertices rebuilt.
    CPlanSurfaceTrapezoidale(const CPlanSurfaceTrapezoidale& autre);

    // The record: name, surface part, B, b, H, A, plane part.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name and rebuilds the vertices. 1, or -1 for a
    // malformed record or an unknown support.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_SURFACE_TRAPEZOIDALE; }
    // False in an acoustic project (domain 1), true otherwise.
    bool EstCalculable() const override;

    // Direct: (X, Y), (X + B, Y), (X + A + b, Y + H), (X + A, Y + H); inverse swaps vertices 1
    // and 3. 1.
    int CalculerSommets() override;
    // Keeps the proportions: A and b stay the same fractions of B, H follows from the moved side
    // from the start of the long base to the start of the short base.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The rectangle enclosing the trapezoid with two sides along the long base, its corners
    // turning the same way as the vertices (first side along the long base when direct, along
    // the local Y direction when inverse); -1 without four vertices or with a long base of 0.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    double GetGrandeLargeur() const { return m_GrandeLargeur; }
    double GetPetiteLargeur() const { return m_PetiteLargeur; }
    double GetHauteur() const { return m_Hauteur; }
    double GetDecalage() const { return m_Decalage; }
    // None of the setters rebuilds the vertices.
    void SetGrandeLargeur(double largeur) { m_GrandeLargeur = largeur; }
    void SetPetiteLargeur(double largeur) { m_PetiteLargeur = largeur; }
    void SetHauteur(double hauteur) { m_Hauteur = hauteur; }
    void SetDecalage(double decalage) { m_Decalage = decalage; }

private:
    double m_GrandeLargeur = 0, m_PetiteLargeur = 0, m_Hauteur = 0, m_Decalage = 0;
};
