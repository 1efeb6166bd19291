#pragma once
// The base of the five screen shapes: free-standing partitions placed in (or, for natural
// lighting, outside) the premises. A screen keeps the defining points from which its shape
// builds the vertex list, the included surfaces and profiles that stand on it, and a highlight
// per face; it draws itself on the screen layers ("L_ECRAN", or "L_ECRAN_NC" in red when it does
// not count in the calculation).
//
// The vertex list is always derived: each shape rebuilds it from the defining points after
// construction, after reading its record and after a transformation. Face 0 (front) looks along
// (V1 - V0) x (VL - V0), VL the last vertex; face 1 (back) the other way.
//
// The lists of surfaces and profiles do not own what they point to: the project does. The face
// highlights are kit entities the screen owns while shown. User-interface thread only.
#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPoint.h"

class CGroupeProfile;
class CPlanSurface;
class CIndexPlansCalcul;

// The UI text of a screen face: "LIB_FaceEcranAvant" for 0, "LIB_FaceEcranArriere" for 1,
// "????" for any other value.
void LibelleFaceEcran(int face, std::string& libelle);

class CPlanEcran : public CPlan {
public:
    // Layers of the screens and the base of their label layers.
    static constexpr const char* kCalqueEcran = "L_ECRAN";
    static constexpr const char* kCalqueEcranNonCalcule = "L_ECRAN_NC";
    static constexpr const char* kBaseLabelEcran = "L_LABEL_ECRAN";

    // Three defining points and 3 vertices at the origin, empty lists, no highlight.
    CPlanEcran();
    // As the default, with the three points stored in that order; the shape builds the vertices.
    CPlanEcran(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The plane copy (vertices, property links) and the defining points; empty lists, no
    // highlight, number 0. The shapes' Cloner re-attaches copies of what stands on the screen.
    CPlanEcran(const CPlanEcran& autre);
    // Deletes the face highlights still in the drawing; what the lists point to is left alone.
    ~CPlanEcran() override;

    // --- Defining points. The setters store only: the vertices are not rebuilt.
    void SetPoint1(CPoint3D p) { p1 = p; }
    void SetPoint2(CPoint3D p) { p2 = p; }
    void SetPoint3(CPoint3D p) { p3 = p; }
    CPoint3D GetPoint1(CPoint3D& p) const { return p = p1; }
    CPoint3D GetPoint2(CPoint3D& p) const { return p = p2; }
    CPoint3D GetPoint3(CPoint3D& p) const { return p = p3; }

    // --- Included surfaces standing on the screen, in the order they were attached.
    void AjouterSurface(CPlanSurface* surface);
    // Stores the pointer at that index; an index outside the list changes nothing.
    void RemplacerSurface(int indice, CPlanSurface* surface);
    // Removes a non-null entry and moves the following ones down; a null entry, or an index
    // outside the list, stays. The surface is not deleted.
    void RetirerSurface(int indice);
    // Null for an index outside the list.
    CPlanSurface* GetSurface(int indice) const;
    std::vector<CPlanSurface*>& GetSurfaces() { return m_Surfaces; }
    const std::vector<CPlanSurface*>& GetSurfaces() const { return m_Surfaces; }

    // --- Profiles standing on the screen; the same five operations.
    void AjouterProfile(CGroupeProfile* profile);
    void RemplacerProfile(int indice, CGroupeProfile* profile);
    void RetirerProfile(int indice);
    CGroupeProfile* GetProfile(int indice) const;
    std::vector<CGroupeProfile*>& GetProfiles() { return m_Profiles; }
    const std::vector<CGroupeProfile*>& GetProfiles() const { return m_Profiles; }

    // Something stands on the screen.
    bool ASurfacesOuProfiles() const { return !m_Surfaces.empty() || !m_Profiles.empty(); }
    // Deletes every attached surface and empties the list: for temporary clones, whose copies
    // belong to no project, and for user groups that delete their entities.
    void SupprimerSurfacesEtProfiles();

    // The area the engine input receives: the polygon's area less that of the included
    // surfaces standing on the screen. m^2. With an index of the project, only what it names is
    // looked at.
    double CalculerSurfaceNette(const CIndexPlansCalcul* index = nullptr) const;

    // Faces of the shape: 2 for the flat ones, 1 for the cylinder.
    virtual int GetNbFaces() const = 0;

    // --- Drawing (the flat shapes; the cylinder draws itself)
    // The closed outline on "L_ECRAN" with the name as a label in the four views when the
    // screen counts, on "L_ECRAN_NC" without a label otherwise. Nothing without a database. 1.
    int Dessiner() override;
    // The outline in black, or in red when the screen does not count. 1.
    int Dessiner3D() const override;
    // The outline in black, width 2. 1.
    int Dessiner3DSelection() const override;
    // The outline into the line series, black or red as in Dessiner3D. 1.
    int DessinerSerie2D() const override;
    // The drawable base's forgetting, then the face highlights are forgotten too.
    void OublierDessin() override;
    // -1 selects the whole screen (drawable base). Face 0 or 1: the outline moved EchelleVue / 50
    // along that face's normal, on "L_SELECTION". 1 when done; 0 when the face already has its
    // highlight, the face is none of these, there is no database or the outline has no normal.
    int Selectionner(int face) override;
    // -1 deselects the whole screen and deletes both highlights (the base's result); face 0 or
    // 1 deletes that highlight: 1, or 0 when there was none.
    int Deselectionner(int face) override;
    // The highlight of face 0 or 1; kCadAucun when not shown.
    CadHandle GetSurbrillance(int face) const;

    // The box of the vertices. 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;
    // Only the shapes make copies: null.
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }

protected:
    // --- Record helpers of the shapes. A screen record: name, p1, p2, p3 (the shape's further
    // points after them), the plane part, the exterior flag; the shape adds its own fields and
    // the line end.
    void EcrireDebutEcran(FILE* fichier, std::span<const CPoint3D> autresPoints = {});
    // Reads what EcrireDebutEcran writes after the name into the screen (the points, the plane
    // part, the exterior flag). The points are taken only when the whole record start is sound.
    // 1, or -1 for a malformed field.
    int LireDebutEcran(FILE* fichier, std::span<CPoint3D> autresPoints = {});
    // A trailing flag: absent (older record, line end or end of file) reads false, a number
    // true when not 0. False for a field that is no number.
    static bool LireDrapeauEcran(FILE* fichier, bool& drapeau);

    // --- Shared steps of the flat shapes' Transformer and Cloner.
    // Each defining point through CPoint3D::Transformer.
    void TransformerPoints(const double M[9], const double T[3], const CPoint3D& pivot);
    // The same transformation on every attached surface, then every attached profile.
    void TransformerSurfacesEtProfiles(const double M[9], const double T[3], const CPoint3D& pivot);
    // Appends to the copy a clone of every attached surface (then profile), supported by the
    // copy. The clones belong to no project: the caller adds them.
    void ClonerSurfacesEtProfiles(CPlanEcran& copie) const;

    // The defining points (the trapezoid adds a fourth of its own). Their meaning is the
    // shape's: corner and its two neighbours, centre and two rim points, or vertices.
    CPoint3D p1, p2, p3;

private:
    void SupprimerSurbrillance(int face);

    std::vector<CPlanSurface*> m_Surfaces;
    std::vector<CGroupeProfile*> m_Profiles;
    std::array<CadHandle, kNbFaces> m_Surbrillances = {kCadAucun, kCadAucun};
};
