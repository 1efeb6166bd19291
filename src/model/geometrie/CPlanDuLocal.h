#pragma once
// A wall, floor, ceiling or roof pane of the building. Only the building shells make room
// planes, from their dimensions, ordering the vertices so that face 0 looks into the room; the
// building owns them and numbers them 1 to m. A room plane has no record of its own: its plane
// part is written inside the building's record.
//
// Besides the plane's own drawing it keeps a highlight per face (a copy of its outline floating
// just off the plane on that face's side) and the marker of its local frame, each a kit entity
// on "L_SELECTION" that it owns while shown.
#include "cad/CadTypes.h"
#include "model/geometrie/CPlan.h"

class CIndexPlansCalcul;

class CPlanDuLocal : public CPlan {
public:
    // Empty, not constrained, no highlight, no marker.
    CPlanDuLocal() = default;
    // The plane copy plus PlanContraint; no highlight, no marker.
    CPlanDuLocal(const CPlanDuLocal& autre);
    // Deletes the highlights and the marker that are still in the drawing database.
    ~CPlanDuLocal() override;

    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_DU_LOCAL; }
    bool EstCalculable() const override { return true; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // The drawable base's forgetting, then the highlights and the marker are forgotten too.
    void OublierDessin() override;
    // Highlights face 0 or 1 by its outline moved EchelleVue / 50 along that face's normal, or
    // outlines the plane itself for -1 (which shares face 0's slot). 1 when drawn, 0 when the
    // slot already holds a highlight or there is no drawing database.
    int Selectionner(int face) override;
    // Deletes the highlight of that face, or of both for -1. 1.
    int Deselectionner(int face) override;

    // A rectangle gives its own vertices; a floor, a ceiling or a plane facing along Y is
    // framed from the building's extents. -1 (corners untouched) for any other plane, or when
    // the project has no building.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    // Shows the local-frame marker: the reference rectangle shrunk to a fifteenth around its
    // origin corner. Nothing when it is already shown or the plane cannot be framed.
    void AfficherRepere();
    void EffacerRepere();

    // The area the engine input receives: the plane's area less what the openings, surfaces and
    // volume faces standing on it cover. With an index of the project, only what it names is
    // looked at.
    double CalculerSurfaceNette(const CIndexPlansCalcul* index = nullptr) const;

    // The highlight of face 0 or 1, and the local-frame marker; kCadAucun when not shown.
    CadHandle GetSurbrillance(int face) const;
    CadHandle GetEntiteRepere() const { return m_Repere; }

    // Set by the shells that constrain the plane in the engine input (walls of a contour
    // building, inner roof panes of a shed); not saved.
    bool PlanContraint = false;

private:
    void SupprimerHandle(CadHandle& handle);

    std::array<CadHandle, kNbFaces> m_Surbrillances = {kCadAucun, kCadAucun};
    CadHandle m_Repere = kCadAucun;
};
