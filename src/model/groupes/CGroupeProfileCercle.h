#pragma once
// A profile around a whole circle: a closed ring of facets, the base points evenly spaced from
// the local X direction counter-clockwise. The centre is in the local frame of the profile.
#include <memory>

#include "model/groupes/CGroupeProfile.h"
#include "model/geometrie/CPoint.h"

class CGroupeProfileCercle : public CGroupeProfile {
public:
    // Radius 0, centre (0, 0).
    CGroupeProfileCercle() = default;
    CGroupeProfileCercle(const CGroupeProfileCercle& autre) = default;
    ~CGroupeProfileCercle() override = default;

    // Name, profile part, centre, radius, facet properties, line end. 1.
    int Ecrire(FILE* fichier) override;
    // The rest of that record; the facets are built, then their properties read. 1, or -1 for a
    // malformed record or a profile that cannot be built (the profile is then in no list).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PROFILE_CERCLE; }
    // A radius of at least 0.25 m and the base's test.
    bool EstCalculable() const override;
    // The centre scaled by the transformation's factors along X and Y, the radius by the smaller
    // one, the profile part moved, then the facets rebuilt keeping their properties.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // Facet j from base point j to j + 1, the last one back to point 0; order A for the direct
    // orientation, B otherwise. 1, -1 without a support normal; no facet below 1 facet.
    int ConstruireFacettes() override;
    // The half of the ring on the requested side of the map's projection (every facet in the
    // XY projection), side 0 of each facet. 1.
    int DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                             TypeAffichageEclairage affichage) override;
    int Translater2D(double dx, double dy) override;
    // (cx - r, cy - r).
    void CoinMin2D(double& x, double& y) const override;

    void SetRayon(double rayon) { m_Rayon = rayon; }
    double GetRayon() const { return m_Rayon; }
    void SetCentre(CPoint2D centre) { m_Centre = centre; }
    void SetCentre(double x, double y) { m_Centre = {x, y}; }
    CPoint2D GetCentre() const { return m_Centre; }

private:
    static constexpr double kRayonMin = 0.25;   // m: the smallest ring the engine takes

    double m_Rayon = 0;
    CPoint2D m_Centre;
};
