#pragma once
// The fitting (clutter) grid of the premises: limit planes perpendicular to the three axes cut
// the building's box into nx x ny x nz zones, each with the parameters of its fitting
// (CProprietesZone). A project holds at most one; the engine input receives its interior
// limit planes, the zone volumes and the zone parameters. The grid does not move with the
// entities: Transformer keeps the base behaviour and does nothing.
//
// Limits along an axis: zone 0 spans 0 .. limite[0], zone i spans limite[i - 1] .. limite[i];
// the last limit closes the grid, the others are the interior planes that are drawn. Each limit
// list has as many entries as there are zones along its axis: the counts are the list sizes.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/acoustique/CProprietesZone.h"

class CEncombrementAcoustique : public CEntiteGraphique {
public:
    // At most this many zones in a grid (the fitting-zone dialog keeps to it; a record holding
    // more is refused).
    static constexpr int kNbZonesMax = 125;

    // No zone, empty limit lists and matrix: the project reader's Lire builds the rest.
    CEncombrementAcoustique() = default;
    // One zone along each axis, its limits 0 until set, and a 1 x 1 x 1 matrix whose zone has
    // n values (the fitting-zone dialog then sizes and sets the limits).
    explicit CEncombrementAcoustique(int n);
    // Limits and matrix copied; number 0, no drawing (CEntiteGraphique).
    CEncombrementAcoustique(const CEncombrementAcoustique& autre) = default;

    // One record: name, nx, ny, nz, the x, y and z limits, then per zone, x outermost and z
    // innermost, its frequency, its reserved real and its values; 1. -1, writing nothing, when
    // the matrix does not have the grid's counts, or the grid has no zone or more than
    // kNbZonesMax.
    int Ecrire(FILE* fichier) override;
    // The rest of the record after its name. Every zone read is defined and has the open
    // project's band or case count of values (7 without a project). -1 when a field is missing
    // or not a number, a count is below 1 or the zones would exceed kNbZonesMax, or the line
    // holds more than the record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_ENCOMBREMENT_ACOUSTIQUE; }

    // A block named after the grid with a closed outline per interior limit plane, inserted
    // once on "L_ENCOMBREMENT"; the name labelled at the first interior z plane, when there is
    // one. Nothing without a drawing database; 1.
    int Dessiner() override;
    // The interior limit planes as dotted black polygons; 1.
    int Dessiner3D() const override;
    // The interior limit planes as silver outlines of the map; 1.
    int DessinerSerie2D() const override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The grid gives no box: both points are left as they are; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    int GetNbZonesX() const { return static_cast<int>(m_LimitesX.size()); }
    int GetNbZonesY() const { return static_cast<int>(m_LimitesY.size()); }
    int GetNbZonesZ() const { return static_cast<int>(m_LimitesZ.size()); }
    // Set the count of an axis by resizing its limit list to n (kept entries, new ones 0; n < 0
    // is taken as 0); the matrix is not touched. Return n.
    int SetNbZonesX(int n);
    int SetNbZonesY(int n);
    int SetNbZonesZ(int n);
    // Limit i of an axis, in metres; i is not tested.
    void SetLimiteX(int i, double limite) { m_LimitesX[i] = limite; }
    void SetLimiteY(int i, double limite) { m_LimitesY[i] = limite; }
    void SetLimiteZ(int i, double limite) { m_LimitesZ[i] = limite; }
    std::vector<double>& GetLimitesX() { return m_LimitesX; }
    std::vector<double>& GetLimitesY() { return m_LimitesY; }
    std::vector<double>& GetLimitesZ() { return m_LimitesZ; }
    const std::vector<double>& GetLimitesX() const { return m_LimitesX; }
    const std::vector<double>& GetLimitesY() const { return m_LimitesY; }
    const std::vector<double>& GetLimitesZ() const { return m_LimitesZ; }

    CMatrice3DProprietesZones& GetMatrice() { return m_Matrice; }
    const CMatrice3DProprietesZones& GetMatrice() const { return m_Matrice; }

    // The project changed its band or case count: every zone gets n values, its first ones kept
    // and new ones 0.0.
    void SetNbBandes(int n) { m_Matrice.SetNbValeurs(n); }

    // The same counts, every limit equal within CProprietesZone::kTolerance (relative) and equal
    // matrices: the fitting-zone dialog keeps the project's grid when its copy is still equal.
    bool EstEgal(const CEncombrementAcoustique& autre) const;

private:
    // The four corners of every interior limit plane, x planes first, then y, then z.
    std::vector<std::vector<CPoint3D>> RectanglesLimites() const;

    std::vector<double> m_LimitesX, m_LimitesY, m_LimitesZ;
    CMatrice3DProprietesZones m_Matrice;
};
