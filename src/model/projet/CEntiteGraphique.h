#pragma once
// The base of every entity shown in the views: the project, the building, planes, groups,
// volumes, profiles, sources, cells, zones and calculation cases. It gives the project one set
// of operations to draw, select, test, move and copy its entities without knowing their kinds,
// and it keeps the handles of the kit entities the object has put into the drawing database
// (BaseDessin), so that the object can find, highlight and erase its own drawing.
//
// The object owns the kit entities behind its handles and deletes them when it is destroyed;
// a copy never shares them. While there is no drawing database, whatever would touch the kit
// is skipped.
#include <memory>
#include <string>

#include "cad/CadTypes.h"
#include "core/DessinCAO.h"
#include "model/projet/CEntite.h"
#include "model/geometrie/CPoint.h"

class CEntiteGraphique : public CEntite {
public:
    // Layer a selected object's main drawing entity is moved to.
    static constexpr const char* kCalqueSelection = "L_SELECTION";

    // Undrawn, unselected, interior, number 0.
    CEntiteGraphique() = default;
    // Deletes the object's kit entities (EffacerDessin).
    ~CEntiteGraphique() override;

    // Builds the object's drawing in BaseDessin on its layers and keeps the handles; 1.
    virtual int Dessiner() = 0;
    // Draws the object on the current 3-D canvas (Dessin3D.h).
    virtual int Dessiner3D() const = 0;
    // Adds the object's outline to the map's line series (DessinSerie.h); the base adds nothing. 1.
    virtual int DessinerSerie2D() const { return 1; }
    // The kit entity that stands for the object: the one a view picks and selection moves.
    virtual CadHandle GetEntiteDessin() const { return m_EntiteDessin; }
    // Drops every handle without touching the database, for when the database itself was
    // replaced. Selection state and remembered layer stay as they are.
    virtual void OublierDessin();
    // Whether the object belongs to the exterior architecture (natural lighting only).
    virtual bool EstExterieur() const { return m_Exterieur; }
    virtual bool EstInterieur() const { return !m_Exterieur; }
    // Shows the object selected by moving its main drawing entity to kCalqueSelection, after
    // remembering the layer it was on. An object without a drawing is only flagged. The face
    // index (-1 for the whole object) is for the classes with faces; the base ignores it.
    // 1 when done, 0 when the object was already selected (nothing changes).
    virtual int Selectionner(int face);
    // Moves the main drawing entity back to the remembered layer and clears the flag.
    // 1 when done, 0 when the object was not selected (nothing changes).
    virtual int Deselectionner(int face);
    // The object lies inside the building.
    virtual bool EstDansBatiment() const { return true; }
    // The object lies wholly outside the building.
    virtual bool EstHorsBatiment() const { return false; }
    // This object depends on `autre` (stands on it, or holds it as a member). When it is a
    // member and `position` is given, *position gets its index among the members.
    virtual bool DependDe(const CEntiteGraphique* autre, int* position) const;
    // Moves every point of the object by CPoint3D::Transformer(M, T, pivot); the base has none.
    virtual void Transformer(const double M[9], const double T[3], CPoint3D pivot);
    // A new copy made by the copy constructor: number 0, no drawing.
    virtual std::unique_ptr<CEntiteGraphique> Cloner() const = 0;
    // The axis-aligned bounding box; 1.
    virtual int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const = 0;

    // Deletes the block, the main drawing entity and the labels from BaseDessin and clears
    // their handles. The classes call it before drawing themselves again.
    void EffacerDessin();
    // Remembers the current layer of the main drawing entity; without one, keeps what it had.
    void MemoriserCalque();
    // Puts the main drawing entity back on the remembered layer.
    void RestaurerCalque();

    CadHandle GetBloc() const { return m_Bloc; }
    // Label of each view, indexed kVueDroite .. kVue3D.
    const CHandlesVues& GetLabels() const { return m_Labels; }
    // Layer the main drawing entity was on when the object was selected; empty when none.
    const std::string& GetCalqueMemorise() const { return m_CalqueMemorise; }
    bool EstSelectionne() const { return m_Selectionne; }
    // Set by the code that creates exterior architecture and by the record readers.
    void SetExterieur(bool exterieur) { m_Exterieur = exterieur; }

protected:
    // A copy is a new object: number 0, no drawing, not selected, nothing remembered; only the
    // exterior flag is copied.
    CEntiteGraphique(const CEntiteGraphique& autre) : CEntite(autre), m_Exterieur(autre.m_Exterieur) {}
    // Assigning contents takes the exterior flag only: the target keeps its own number,
    // drawing and selection, so two objects never own the same kit entities.
    CEntiteGraphique& operator=(const CEntiteGraphique& autre);

    // Handles set by each class's Dessiner. The object then owns the entities behind them.
    void SetEntiteDessin(CadHandle entite) { m_EntiteDessin = entite; }
    void SetBloc(CadHandle bloc) { m_Bloc = bloc; }
    void SetLabels(const CHandlesVues& labels) { m_Labels = labels; }
    // For the classes whose selection is that of their parts (groups, cases, zones).
    void SetSelectionne(bool selectionne) { m_Selectionne = selectionne; }

private:
    CadHandle m_EntiteDessin = kCadAucun;
    CadHandle m_Bloc = kCadAucun;
    std::string m_CalqueMemorise;
    bool m_Selectionne = false;
    CHandlesVues m_Labels = {};
    bool m_Exterieur = false;
};
