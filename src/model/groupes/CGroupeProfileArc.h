#pragma once
// A profile along an arc of a circle: a fan of facets from point 2 around point 1 (the centre),
// sweeping the angle between the directions of point 2 and point 3 seen from point 1, the way the
// user drew it (counter-clockwise in the local frame when positive). The sweep is at most a half
// turn. All points are in the local frame of the profile.
#include <memory>
#include <vector>

#include "model/groupes/CGroupeProfile.h"
#include "model/geometrie/CPoint.h"

class CGroupeProfileArc : public CGroupeProfile {
public:
    // The three points at (0, 0).
    CGroupeProfileArc() = default;
    CGroupeProfileArc(const CGroupeProfileArc& autre) = default;
    ~CGroupeProfileArc() override = default;

    // Name, profile part, points 1, 2, 3, facet properties, line end. 1.
    int Ecrire(FILE* fichier) override;
    // The rest of that record; the facets are built, then their properties read. 1, or -1 for a
    // malformed record or a profile that cannot be built (the profile is then in no list).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PROFILE_ARC; }
    // A radius of at least 0.25 m and the base's test.
    bool EstCalculable() const override;
    // The points scaled by the transformation's factors along X and Y, the profile part moved,
    // then the facets rebuilt keeping their properties.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // The facet count's facets along the arc, order A when it turns the way of the frame's
    // orientation, B otherwise. 1, -1 without a support normal; no facet below 1 facet.
    int ConstruireFacettes() override;
    int Translater2D(double dx, double dy) override;
    // The smallest x and y of the base points (2147483647 twice without facets).
    void CoinMin2D(double& x, double& y) const override;

    void SetPoint1(CPoint2D p) { m_Point1 = p; }
    void SetPoint1(double x, double y) { m_Point1 = {x, y}; }
    CPoint2D GetPoint1() const { return m_Point1; }
    void SetPoint2(CPoint2D p) { m_Point2 = p; }
    void SetPoint2(double x, double y) { m_Point2 = {x, y}; }
    CPoint2D GetPoint2() const { return m_Point2; }
    void SetPoint3(CPoint2D p) { m_Point3 = p; }
    void SetPoint3(double x, double y) { m_Point3 = {x, y}; }
    CPoint2D GetPoint3() const { return m_Point3; }

private:
    static constexpr double kRayonMin = 0.25;   // m: the smallest arc the engine takes

    // The signed sweep in radians: positive counter-clockwise from point 2 to point 3; 0 when
    // point 2 or point 3 lies on point 1.
    double Balayage() const;
    // The n + 1 base points of the arc in the local frame (none below 1 facet).
    std::vector<CPoint2D> PointsDeBase() const;

    CPoint2D m_Point1, m_Point2, m_Point3;
};
