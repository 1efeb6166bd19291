#pragma once
// The box-shaped building: a rectangular floor a x b at z = 0 and a flat ceiling at height c,
// from the origin along positive X, Y and Z. Its six room planes, in order: the walls y = 0,
// x = a, y = b, x = 0, the floor and the ceiling (the roof), each with face 0 into the box.
// Its containment tests are plain box tests.
//
// Record: name, a, b, c, the number of room planes (6), their plane parts, the floor area.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/geometrie/CBatiment.h"

class CBatimentCubique : public CBatiment {
public:
    // 1 x 1 x 1 with six empty room-plane entries; the planes are built by the record reader.
    CBatimentCubique();
    // Sets the dimensions and builds the planes (check GetPlanDuLocal(0) for a refused box).
    CBatimentCubique(double longueur, double largeur, double hauteur);
    // Copies the dimensions and the floor area and builds new planes; the property links of
    // the source's room planes are not carried over.
    CBatimentCubique(const CBatimentCubique& autre);

    int Ecrire(FILE* fichier) override;
    // Reads a, b, c, builds the planes, then the room-plane parts and the floor area.
    // -1 when a field is missing, a dimension is not positive or "%lf" writes it as 0, or the
    // plane count or a plane part is refused.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_BATIMENT_CUBIQUE; }

    // EchelleVue becomes the largest of a, b and c, then the base draws; 1.
    int Dessiner() override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    double CalculerVolume() const override { return m_Longueur * m_Largeur * m_Hauteur; }
    double CalculerSurfaceAuSol() const override { return m_Longueur * m_Largeur; }
    int ConstruirePlansDuLocal() override;
    // The part of each zone inside the box: a zone reaching beyond a wall counts only up to it.
    int CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const override;
    // |m| <= x <= a - |m|, and likewise along Y and Z.
    bool ContientPoint(const CPoint3D& point, double marge) const override;
    // Every vertex in the closed box.
    bool ContientPolygone(const std::vector<CPoint3D>& sommets) const override;
    // No vertex in the closed box.
    bool ExclutPolygone(const std::vector<CPoint3D>& sommets) const override;
    // The ceiling, the last room plane.
    bool EstPlanDeToiture(const CPlanDuLocal* plan) const override;

    double GetLongueur() const { return m_Longueur; }
    double GetLargeur() const { return m_Largeur; }
    double GetHauteur() const { return m_Hauteur; }
    // Each also sets the building's extent along its axis; the planes are not rebuilt.
    void SetLongueur(double a);
    void SetLargeur(double b);
    void SetHauteur(double c);

private:
    static constexpr int kNbPlans = 6;

    // The closed box [0, a] x [0, b] x [0, c].
    bool DansBoite(const CPoint3D& p) const;

    double m_Longueur = 1.0, m_Largeur = 1.0, m_Hauteur = 1.0;
};
