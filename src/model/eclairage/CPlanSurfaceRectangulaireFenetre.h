#pragma once
// A window: a rectangular surface on a room plane through which daylight enters. For the
// natural-light engine it is split into NbSourcesX x NbSourcesY sources, and it may carry a fixed
// sun shade, a flat plane of a given depth along its top edge (vertices 2 and 3) with its own
// optical property on face 0. The project's list of windows owns it; it owns its sun shade.
//
// Faces for selection: 0 and 1 the window's faces, 2 the sun shade.
#include <array>
#include <memory>

#include "cad/CadBase.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"

class CPlanDuLocal;
class CProjet;

class CPlanSurfaceRectangulaireFenetre : public CPlanSurfaceRectangulaire {
public:
    static constexpr int kFaceCasquette = 2;
    // Magenta, the colour of natural-light sources on the canvas and in map series.
    static constexpr int kCouleurSources = 16711935;

    // No sources, no sun shade, direct frame, four vertices.
    CPlanSurfaceRectangulaireFenetre();
    // The rectangle's copy, the source counts and the depth; the vertices and the sun shade
    // rebuilt, the sun shade keeping the source's property. No highlights, number 0.
    CPlanSurfaceRectangulaireFenetre(const CPlanSurfaceRectangulaireFenetre& autre);
    ~CPlanSurfaceRectangulaireFenetre() override;

    // The record: name, surface part, L, H, the two source counts, plane part, sun-shade depth,
    // and the sun shade's plane part when the depth is not 0.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name. 1, or -1 (window untouched) for a malformed
    // record, an unknown support, a negative source count or a sun-shade depth other than 0 that
    // "%lf" writes as 0.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE; }

    // The source grid (the outline alone in an acoustic project, and the sun shade's edges in a
    // lighting project) as lines of a block inserted on "L_SOURCE_NAT", labelled at vertex 0.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    void OublierDessin() override;
    // -1 the whole window; 0 and 1 a face highlight, 2 the sun shade's. 0 for a highlight.
    int Selectionner(int face) override;
    // -1 the whole window and every highlight; 0, 1 or 2 that highlight alone. 1.
    int Deselectionner(int face) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The surface's move, then the sun shade rebuilt.
    int Translater2D(double dx, double dy) override;
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;

    int GetNbSourcesX() const { return m_NbSourcesX; }
    int GetNbSourcesY() const { return m_NbSourcesY; }
    void SetNbSourcesX(int n) { m_NbSourcesX = n; }
    void SetNbSourcesY(int n) { m_NbSourcesY = n; }
    double GetLongueurCasquette() const { return m_LongueurCasquette; }
    // Stores the depth only; MettreAJour builds the sun shade.
    void SetLongueurCasquette(double longueur) { m_LongueurCasquette = longueur; }

    // The vertices, then the sun shade, from the position, dimensions and depth.
    void MettreAJour();
    // Depth 0: no sun shade. Otherwise the plane W2, W2 + D n, W3 + D n, W3 with n the unit
    // (W3 - W0) x (W1 - W0); its property links stay.
    void ConstruireCasquette();
    CPlan* GetCasquette() const { return m_Casquette.get(); }
    // Face 0's optical property of the sun shade; null without sun shade.
    CProprieteEclairage* GetProprieteCasquette() const;
    // Does nothing without sun shade.
    void SetProprieteCasquette(CProprieteEclairage* propriete);
    // The support when it is a room plane, else null.
    CPlanDuLocal* GetPlanDuLocal() const;
    // The source grid on the 3-D canvas (black when asked, else magenta) or into the map series. 1.
    int DessinerGrilleSources(bool canvas, bool noir) const;
    CadHandle GetSurbrillance(int face) const;

private:
    // The grid's segments in drawing order: the NX + 1 lines across the length, the NY + 1
    // lines across the height (outline only in an acoustic project, or with a count of 0), then
    // the sun shade's three free edges in a lighting project.
    std::vector<std::array<CPoint3D, 2>> SegmentsGrille() const;
    void SupprimerSurbrillance(int face);

    int m_NbSourcesX = 0, m_NbSourcesY = 0;
    double m_LongueurCasquette = 0;
    std::unique_ptr<CPlan> m_Casquette;
    std::array<CadHandle, 3> m_Surbrillances = {kCadAucun, kCadAucun, kCadAucun};
};

// The window's azimuth in degrees for the natural-light engine: the building orientation of the
// project's site location (0 without one) + 180 - the direction of the window's outward normal,
// brought once into [0, 360). 0 for a horizontal window.
double CalculerAzimutFenetre(const CPlanSurfaceRectangulaireFenetre& fenetre, const CProjet* projet);
