#pragma once
// A profile along a polyline: a folded strip of one facet per segment, in the order of the
// points. The points are in the local frame of the profile; the facet count is the point count
// minus 1.
#include <memory>
#include <vector>

#include "model/groupes/CGroupeProfile.h"
#include "model/geometrie/CPoint.h"

class CGroupeProfileCourbe : public CGroupeProfile {
public:
    // Most points a record may give: one more than the most facets.
    static constexpr int kNbPointsMax = kNbFacettesMax + 1;

    // No point.
    CGroupeProfileCourbe() = default;
    CGroupeProfileCourbe(const CGroupeProfileCourbe& autre) = default;
    ~CGroupeProfileCourbe() override = default;

    // Name, profile part, point count, the points, facet properties, line end. 1.
    int Ecrire(FILE* fichier) override;
    // The rest of that record; the facets are built, then their properties read. 1, or -1 for a
    // malformed record, a point count outside 2..kNbPointsMax or a profile that cannot be built
    // (the profile is then in no list).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PROFILE_COURBE; }
    // The points scaled by the transformation's factors along X and Y, the profile part moved,
    // then the facets rebuilt keeping their properties.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // Facet j from point j to point j + 1; order A for the direct orientation, B otherwise.
    // 1, -1 without a support normal; no facet with fewer than 2 points.
    int ConstruireFacettes() override;
    int Translater2D(double dx, double dy) override;
    // The smallest x and y of the points (2147483647 twice without points).
    void CoinMin2D(double& x, double& y) const override;

    // Cuts the list to its first n points or extends it with (0, 0); the facet count becomes
    // n - 1. A negative n empties the list.
    void SetNombrePoints(int n);
    int GetNombrePoints() const { return static_cast<int>(m_Points.size()); }
    // The index is the caller's to keep within 0 .. GetNombrePoints() - 1.
    void SetPoint(int i, CPoint2D p) { m_Points[static_cast<std::size_t>(i)] = p; }
    void SetPoint(int i, double x, double y) { m_Points[static_cast<std::size_t>(i)] = {x, y}; }
    CPoint2D GetPoint(int i) const { return m_Points[static_cast<std::size_t>(i)]; }

private:
    std::vector<CPoint2D> m_Points;
};
