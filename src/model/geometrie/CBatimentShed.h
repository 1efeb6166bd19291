#pragma once
// A hall with a saw-tooth ("shed") roof: a rectangular floor a x b from the origin, vertical walls
// of height c, and n identical sheds side by side along X, each rising by h above the walls to a
// ridge and falling back to the wall height. The factor l (0 <= l <= 1) places each ridge within
// its shed: shed k spans x from k w to (k + 1) w (w = a / n), its ridge is at x = (k + l) w.
//
// Room planes, in order (2n + 5): the gable wall y = 0 with the saw-tooth outline, the wall
// x = a, the gable wall y = b, the wall x = 0, the floor, then the roof panes from x = 0 to
// x = a, rising and falling in turn (the inner ones constrained in the engine input). Face 0 of
// every plane looks into the hall.
//
// Containment is answered with the rectangle of the floor and the outline of the gable wall
// y = 0 in the XZ projection.
//
// Record: name, a, b, c, h, l, n, the number of room planes (2n + 5), their plane parts, the
// floor area.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/geometrie/CBatiment.h"

class CBatimentShed : public CBatiment {
public:
    // Most sheds a hall may have (and a record may hold).
    static constexpr int kNbShedsMax = 1000;

    // Every dimension 0 and n = 0; the room-plane list keeps the base's single empty entry.
    CBatimentShed();
    // Sets the six values, then builds the planes (check GetPlanDuLocal(0) for a refused hall).
    CBatimentShed(double longueur, double largeur, double hauteur, double hauteurShed, double facteurL, int nbSheds);
    // Copies the six values and the floor area and builds new planes; the property links of the
    // source's room planes are not carried over.
    CBatimentShed(const CBatimentShed& autre);

    int Ecrire(FILE* fichier) override;
    // Reads a, b, c, h, l, n, builds the planes, then the room-plane parts and the floor area.
    // -1 when a field is missing, n is outside 0 .. kNbShedsMax, "%lf" writes a, b or c as 0,
    // the hall cannot be built, or the plane count or a plane part is refused.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_BATIMENT_SHED; }

    // EchelleVue becomes the largest of a, b and c + h, then the base draws; 1.
    int Dessiner() override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // (c + h / 2) x a x b.
    double CalculerVolume() const override { return (m_Hauteur + m_HauteurShed / 2) * m_Longueur * m_Largeur; }
    double CalculerSurfaceAuSol() const override { return m_Longueur * m_Largeur; }
    // 1, or -1 (every entry empty) unless a > 0, b > 0, c > 0, h >= 0, 0 <= l <= 1 and
    // 1 <= n <= kNbShedsMax.
    int ConstruirePlansDuLocal() override;
    // The part of each zone inside the hall: below the walls the box within the floor, above
    // them the zone's XZ section under the saw-tooth outline times its depth within the floor.
    int CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const override;
    // |m| <= x <= a - |m|, |m| <= y <= b - |m|, and the gable outline holds the point in XZ (with
    // the ring test of radius m when m > 1e-5). False while the planes are not built.
    bool ContientPoint(const CPoint3D& point, double marge) const override;
    // Every vertex over the floor, and twenty points along each edge inside the gable outline.
    bool ContientPolygone(const std::vector<CPoint3D>& sommets) const override;
    // No vertex inside (ContientPoint with no margin).
    bool ExclutPolygone(const std::vector<CPoint3D>& sommets) const override;
    double GetDimensionZ() const override { return m_Hauteur + m_HauteurShed; }
    // The roof panes: the room planes after the floor.
    bool EstPlanDeToiture(const CPlanDuLocal* plan) const override;

    double GetLongueur() const { return m_Longueur; }
    double GetLargeur() const { return m_Largeur; }
    double GetHauteur() const { return m_Hauteur; }
    double GetHauteurShed() const { return m_HauteurShed; }
    double GetFacteurL() const { return m_FacteurL; }
    int GetNbSheds() const { return m_NbSheds; }
    // Set a and b with the X and Y extents, c and h with the Z extent (c + h). The planes are not
    // rebuilt.
    void SetLongueur(double a);
    void SetLargeur(double b);
    void SetHauteur(double c);
    void SetHauteurShed(double h);
    void SetFacteurL(double l) { m_FacteurL = l; }
    // When n changes, the room-plane list is resized to 2n + 5 entries (n taken within
    // 0 .. kNbShedsMax for the size).
    void SetNbSheds(int n);

private:
    // Index of the first roof pane: the planes after it are roof panes too.
    static constexpr int kPremierPan = 5;

    // The gable wall y = 0 (index 0), or null while the planes are not built.
    const CPlanDuLocal* Pignon() const;

    double m_Longueur = 0, m_Largeur = 0, m_Hauteur = 0, m_HauteurShed = 0, m_FacteurL = 0;
    int m_NbSheds = 0;
};
