#pragma once
// The building shell: the premises' walls, floor and ceiling or roof. A project holds at most
// one. The shell owns the room planes (CPlanDuLocal) that its subclass generates from a few
// dimensions, numbers them 1, 2, ... in construction order, keeps its extents along X, Y and Z
// and its floor area, draws its planes with an axes frame, and answers the containment
// questions the other entities ask about the premises.
//
// Every shell has its floor at z = 0. The subclasses build the room planes so that face 0 of
// each looks into the room.
//
// Building record (each shell writes it): name, the shell's own parameters, "%d\t" the number
// of room planes, the plane part of each room plane, then the base's tail, the floor area
// "%lf\t", then "\n". The subclasses write and read their parameters and call the protected
// helpers below for the rest.
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/DessinCAO.h"
#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

class CPlanDuLocal;
class CEncombrementAcoustique;
class CTableau3dim;

class CBatiment : public CEntiteGraphique {
public:
    // Deletes every room plane and the frame labels from the drawing database.
    ~CBatiment() override;

    // The tail of every building record: "%lf\t" with the floor area; 1.
    int Ecrire(FILE* fichier) override;
    // Reads the floor area; a stored 0 is replaced by CalculerSurfaceAuSol. 1, or -1 when the
    // field is missing or holds an area other than 0 that "%lf" writes as 0.
    int Lire(FILE* fichier) override;

    // The room planes on "L_BATIMENT" with their names, then the axes frame. The shells set
    // EchelleVue to their largest extent first. Nothing without a drawing database; 1.
    int Dessiner() override;
    // The room planes in blue and the axes of the extents on the 3-D canvas; 1.
    int Dessiner3D() const override;
    // The outlines of the room planes in blue on the map; 1.
    int DessinerSerie2D() const override;
    // The drawable base's, then every room plane's; the frame label handles are cleared.
    void OublierDessin() override;
    // Deselects both faces of every room plane. 1.
    int Deselectionner(int face) override;
    // The building does not give a box: both points are left as they are; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    // Inner volume, m3.
    virtual double CalculerVolume() const = 0;
    // Floor area, m2, computed from the dimensions.
    virtual double CalculerSurfaceAuSol() const = 0;
    // Builds the room planes from the dimensions; 1, or -1 (every entry empty) when the
    // dimensions cannot make a building.
    virtual int ConstruirePlansDuLocal() = 0;
    // The volume of every zone of the fitting grid lying inside the building, into
    // volumes(i, j, k) (a table the caller sized with the grid's zone counts); 1.
    virtual int CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const = 0;
    // The point lies inside the premises, at least |marge| from their boundary.
    virtual bool ContientPoint(const CPoint3D& point, double marge) const = 0;
    // Every vertex of the polygon lies inside the premises (boundary included).
    virtual bool ContientPolygone(const std::vector<CPoint3D>& sommets) const = 0;
    // No vertex of the polygon lies inside the premises.
    virtual bool ExclutPolygone(const std::vector<CPoint3D>& sommets) const = 0;
    // The extents along X, Y and Z, m.
    virtual double GetDimensionX() const { return m_DimensionX; }
    virtual double GetDimensionY() const { return m_DimensionY; }
    virtual double GetDimensionZ() const { return m_DimensionZ; }
    // The room plane is part of the roof.
    virtual bool EstPlanDeToiture(const CPlanDuLocal* plan) const = 0;

    // Entries of the room-plane list; an entry is null while the planes are not built.
    int GetNbPlansDuLocal() const { return static_cast<int>(m_PlansDuLocal.size()); }
    // Room plane i (walls, floor, ceiling or roof panes in construction order); null when i is
    // outside the list or the entry is empty.
    CPlanDuLocal* GetPlanDuLocal(int i) const;
    // The room plane whose entity number is `numero`; null when none.
    CPlanDuLocal* ChercherPlanDuLocal(int numero) const;
    // The room plane whose main drawing entity or local-frame marker is `entite`; null when none.
    CPlanDuLocal* ChercherPlanDuLocalParEntiteCAO(CadHandle entite) const;

    // The floor area; a stored 0 is first computed by CalculerSurfaceAuSol and kept.
    double GetSurfaceAuSol();
    // The floor area the user chose; saved with the building.
    void SetSurfaceAuSol(double surface) { m_SurfaceAuSol = surface; }

    // Show or remove the local-frame marker of every room plane.
    void AfficherReperesLocaux();
    void EffacerReperesLocaux();

    // The two parts of Dessiner: room plane i with its name label, and the axes frame. 1.
    int DessinerPlanDuLocal(int i);
    int DessinerRepere();

    // The six frame labels ("X", X extent, "Y", Y extent, "Z", Z extent), four views each.
    const std::array<CHandlesVues, 6>& GetLabelsRepere() const { return m_LabelsRepere; }
    // The name label of room plane i, four views; all kCadAucun when not drawn. The building
    // keeps them: they are part of its drawing of the plane.
    CHandlesVues GetLabelsPlanDuLocal(int i) const;

protected:
    // No room plane built yet: the list holds one empty entry; extents and floor area 0.
    CBatiment();
    // Copies the extents and the floor area; the subclass builds its own room planes.
    CBatiment(const CBatiment& autre);
    CBatiment& operator=(const CBatiment&) = delete;

    void SetDimensionX(double x) { m_DimensionX = x; }
    void SetDimensionY(double y) { m_DimensionY = y; }
    void SetDimensionZ(double z) { m_DimensionZ = z; }

    // The first steps of every ConstruirePlansDuLocal: a building numbered 0 takes the next
    // number of its kind, and every entry of the room-plane list becomes empty.
    void PreparerConstruction();
    // Sizes the room-plane list to n entries (surplus planes deleted, new entries empty).
    void RedimensionnerPlansDuLocal(int n);
    // Deletes every room plane; the entries stay, empty.
    void ViderPlansDuLocal();
    // Makes room plane i (0 <= i < GetNbPlansDuLocal()) from its vertices, numbered i + 1; the
    // project's counter of room planes is raised to i + 1 when lower.
    CPlanDuLocal* CreerPlanDuLocal(int i, const std::vector<CPoint3D>& sommets, bool planContraint);

    // "%d\t" with the number of entries, then the plane part of every room plane; 1, or -1
    // when an entry is empty (a building without planes is not written).
    int EcrirePlansDuLocal(FILE* fichier);
    // Reads the count and that many plane parts into room planes 0 .. count - 1. -1 when the
    // count is missing, negative or beyond the planes built, or when a plane part is refused.
    int LirePlansDuLocal(FILE* fichier);

    // Index of a room plane in the list; -1 when it is not there.
    int IndicePlanDuLocal(const CPlanDuLocal* plan) const;

private:
    // Deletes the labels from the drawing database (when there is one) and clears the handles.
    static void SupprimerLabels(CHandlesVues& labels);

    std::vector<std::unique_ptr<CPlanDuLocal>> m_PlansDuLocal;
    // One name label per room-plane entry, kept the size of m_PlansDuLocal.
    std::vector<CHandlesVues> m_LabelsPlans;
    double m_DimensionX = 0, m_DimensionY = 0, m_DimensionZ = 0;
    std::array<CHandlesVues, 6> m_LabelsRepere = {};
    double m_SurfaceAuSol = 0;
};
