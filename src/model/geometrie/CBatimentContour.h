#pragma once
// A building of any polygonal plan: a contour of n points in the XY plane, extruded from z = 0 to
// a height h. Its room planes, in order: one wall per contour edge (wall i along Pi -> Pi+1, the
// last one closing Pn-1 -> P0, each constrained in the engine input), the floor (index n) and the
// flat ceiling (index n + 1, the roof). Every plane is turned so that face 0 looks into the
// building, whichever way the contour turns.
//
// Containment is answered with the floor's polygon in the XY projection and the height.
//
// Record: name, h, n, the n points (x, y), the number of room planes (n + 2), their plane parts,
// the floor area.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPoint.h"

class CBatimentContour : public CBatiment {
public:
    // Most contour points a building may have (and a record may hold): far more than any plan,
    // yet a damaged count cannot make the reader allocate without end.
    static constexpr int kNbPointsMax = 10000;

    // Empty contour, h = 0; the room-plane list keeps the base's single empty entry.
    CBatimentContour();
    // Sets h and the contour, then builds the planes (check GetPlanDuLocal(0) for a refused plan).
    CBatimentContour(double hauteur, const std::vector<CPoint2D>& contour);
    // Copies h, the contour and the floor area and builds new planes; the property links of the
    // source's room planes are not carried over.
    CBatimentContour(const CBatimentContour& autre);

    int Ecrire(FILE* fichier) override;
    // Reads h, n and the points, builds the planes, then the room-plane parts and the floor area.
    // -1 when a field is missing, n is beyond kNbPointsMax, the plan cannot be built, or the plane
    // count or a plane part is refused.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_BATIMENT_CONTOUR; }

    // EchelleVue becomes the largest of 0 and every contour coordinate, then the base draws; 1.
    int Dessiner() override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // Floor area x h.
    double CalculerVolume() const override;
    // Area of the closed contour polygon.
    double CalculerSurfaceAuSol() const override;
    // 1, or -1 (every entry empty) for h < 0 (or not a number), fewer than 3 points or more than
    // kNbPointsMax.
    int ConstruirePlansDuLocal() override;
    // Each zone's footprint overlap with the floor times the part of its height between the floor
    // and the ceiling.
    int CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const override;
    // |m| <= z <= h - |m| and the floor polygon holds the point (with the ring test of radius m
    // when m > 1e-5). False while the planes are not built.
    bool ContientPoint(const CPoint3D& point, double marge) const override;
    // Every vertex within 0 <= z <= h, and twenty points along each edge inside the floor polygon.
    bool ContientPolygone(const std::vector<CPoint3D>& sommets) const override;
    // No vertex inside (ContientPoint with no margin).
    bool ExclutPolygone(const std::vector<CPoint3D>& sommets) const override;
    double GetDimensionZ() const override { return m_Hauteur; }
    // The ceiling, the last room plane.
    bool EstPlanDeToiture(const CPlanDuLocal* plan) const override;

    // Also sets the building's Z extent; the planes are not rebuilt.
    void SetHauteur(double hauteur);
    double GetHauteur() const { return m_Hauteur; }
    // The contour becomes these points. When their number differs from the current one the
    // room-plane list is resized to that number + 2 entries (new entries empty). The X extent
    // becomes the largest of 0 and every x, the Y extent likewise. The planes are not rebuilt.
    void SetContour(const std::vector<CPoint2D>& points);
    // A copy of the contour.
    void GetContour(std::vector<CPoint2D>& points) const { points = m_Contour; }

private:
    // The floor plane (index n), or null while the planes are not built.
    const CPlanDuLocal* Plancher() const;

    double m_Hauteur = 0;
    std::vector<CPoint2D> m_Contour;
};
