#pragma once
// The flat polygon every plane of the model is made of: room planes, screens, included surfaces,
// faces of obstacle volumes, facets of profiles and faces of skylights. It keeps the ordered
// vertices (the polygon closes from the last one back to the first), the links of its two faces
// to an acoustic and an optical property, the illuminance grids a lighting result leaves on
// each face, and answers the geometry the rest of the system asks of a polygon.
//
// Faces: face 0 (front) is the side towards which (V1 - V0) x (Vn-1 - V0) points, face 1 the
// other. Projection codes: 0 the YZ plane, 1 the XZ plane, 2 the XY plane.
//
// Property links are not owned: the project owns its properties, which must outlive the planes
// pointing to them. The illuminance grids are owned by the plane and never saved.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"

class CNiveauxEclairage;
class CProprieteAcoustique;
class CProprieteEclairage;

// What a natural-lighting map shows.
enum TypeAffichageEclairage : std::uint8_t {
    AFFICHAGE_ECLAIREMENT_TOTAL = 0,     // components 0, 1 and 2: sky and sun
    AFFICHAGE_ECLAIREMENT_CIEL = 1,      // component 0 alone
    AFFICHAGE_FACTEUR_LUMIERE_JOUR = 2,  // never shown on planes
};

// Four corners of a rectangle or cell; corners 0 and 2 are opposite.
using CCoinsPlan = std::array<CPoint3D, 4>;

class CPlan : public CEntiteGraphique {
public:
    static constexpr int kNbFaces = 2;
    static constexpr int kNbComposantesNaturelles = 4;
    // Most vertices a plane record or a caller may give a plane; larger counts are refused.
    static constexpr int kNbSommetsMax = 100000;

    // No vertex, no property link, no grid.
    CPlan();
    // Copies the vertices and the property links of both faces; no grid, no drawing, number 0.
    CPlan(const CPlan& autre);
    CPlan& operator=(const CPlan&) = delete;
    ~CPlan() override;

    // --- Record: the plane part, written inside the records of the classes that own planes.
    // The counts of linked acoustic then optical faces, each followed by the names of the
    // linked properties of faces 0 .. count - 1. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes. A name that the current project does not hold, or that names an
    // entity of another kind, leaves a null link. 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN; }
    bool EstCalculable() const override { return true; }

    // Takes the vertices and the property links of both faces of `source`.
    void CopierGeometrie(const CPlan& source);

    // --- Vertices
    int GetNbSommets() const { return static_cast<int>(m_Sommets.size()); }
    // Resizes the list: new vertices at the origin, surplus vertices dropped; n <= 0 empties it.
    void SetNbSommets(int n);
    // The vertices become exactly these points.
    void SetSommets(std::span<const CPoint3D> sommets);
    // The first n of these points (n is clamped to the size of the span).
    void SetSommets(std::span<const CPoint3D> sommets, int n);
    const std::vector<CPoint3D>& GetSommets() const { return m_Sommets; }
    // Vertex i; the index must be valid.
    void GetSommet(int i, CPoint3D& sommet) const;
    void SetSommet(int i, const CPoint3D& sommet);

    // --- Face links (face 0 or 1). The setters mark the project modified.
    void SetProprieteAcoustique(CProprieteAcoustique* propriete, int face);
    void SetProprieteEclairage(CProprieteEclairage* propriete, int face);
    // The links a rebuilt or freshly read face takes over from the face it replaces or from its
    // record: the model does not change, so no project is marked (a trial copy belongs to none).
    void ReprendreLiens(CProprieteAcoustique* acoustique, CProprieteEclairage* eclairage, int face);
    CProprieteAcoustique* GetProprieteAcoustique(int face) const;
    CProprieteEclairage* GetProprieteEclairage(int face) const;

    // --- Geometry
    // a x + b y + c z = d through the first usable vertex triple, (a, b, c) not normalised.
    // 1 when every vertex lies on that plane (1e-5); -1 for fewer than 3 vertices (outputs
    // untouched), no usable triple (outputs untouched), or a polygon that is not flat (the
    // outputs hold the plane found).
    int CalculerEquation(double& a, double& b, double& c, double& d) const;
    // Area in m^2; 0 for a polygon without three usable points.
    double CalculerSurface() const;
    // Area in m^2 of the overlap of both polygons projected on the plane of `projection`.
    double CalculerSurfaceCommune(const CPlan& autre, int projection) const;
    // The box the engine input gives a constrained plane, from vertices 0 and 2. -1 for a plane
    // that does not count in the calculation or has fewer than 3 vertices (outputs untouched).
    int CalculerContraintes(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                            double& zmax) const;
    // Four vertices with right angles at vertices 0, 3 and 2.
    bool EstRectangle() const;
    // Every vertex at the z of vertex 0.
    bool EstHorizontal() const;
    // The polygon projected on that plane has an area.
    bool EstProjectionValide(int projection) const;
    // The point, projected, lies inside the projected polygon. With a tolerance above 1e-5, at
    // least 31 of 36 points on a ring of that radius must be inside; otherwise a point outside
    // still counts when at least 6 points of a 1 mm ring are inside.
    bool ContientPoint(const CPoint3D& point, int projection, double tolerance) const;
    // Twenty points along each edge of the polygon pass ContientPoint with no tolerance.
    bool ContientPolygone(const std::vector<CPoint3D>& sommets, int projection) const;
    // The corners of the reference rectangle over which illuminance grids are laid and from
    // which local frames are taken. 1, or -1 when the plane cannot be framed.
    virtual int GetRectangleRepere(CCoinsPlan& coins) const;
    // Per coordinate the smallest and largest vertex value; without vertices min stays at
    // 2147483647 and max at -2147483647. 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The project's building contains, or wholly excludes, the vertices. Without a project or a
    // building: inside, not outside.
    bool EstDansBatiment() const override;
    bool EstHorsBatiment() const override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // --- Drawing
    // Makes a closed 3-D polyline through the vertices and keeps it as the main drawing entity;
    // the caller puts it on its layer and adds it to the database. Nothing without a database
    // or with fewer than 2 vertices. 1.
    int Dessiner() override;
    // The outline with the current pen of the 3-D canvas. 1.
    int Dessiner3D() const override;
    // Black pen of width 2, then the outline. 1.
    virtual int Dessiner3DSelection() const;
    // The outline lifted EchelleVue / 50 off the plane on the side face 0 (or face 1) looks to,
    // on the plane itself for -1, added on the selection layer: a face highlight. kCadAucun
    // without a database or with fewer than 2 vertices.
    CadHandle AjouterSurbrillanceFace(int face) const;
    // The outline into the map's line series. 1.
    int DessinerSerie2D() const override;

    // --- Illuminance grids (CPlanEclairement.cpp). Faces outside 0..1 and components outside
    // 0..3 have no grid: getters give null, setters drop the grid.
    // The artificial grid of a face; the plane owns it from here on (a previous one is deleted).
    void SetNiveauxEclairage(std::unique_ptr<CNiveauxEclairage> niveaux, int face);
    CNiveauxEclairage* GetNiveauxEclairage(int face) const;
    // Gives the face's artificial grid away (null when none); the face is left without one.
    std::unique_ptr<CNiveauxEclairage> PrendreNiveauxEclairage(int face);
    void SetNiveauxEclairageNaturel(int composante, std::unique_ptr<CNiveauxEclairage> niveaux, int face);
    CNiveauxEclairage* GetNiveauxEclairageNaturel(int composante, int face) const;
    void SupprimerNiveauxEclairage();
    void SupprimerNiveauxEclairageNaturel();
    // For every grid of the kind: entered layer back to "no level" (saisi), or computed layer
    // back to 0.
    void ReinitialiserEclairementArtificiel(bool saisi);
    void ReinitialiserEclairementNaturel(bool saisi);
    // The natural level of a cell from the computed, smoothed or entered layers: total (sum of
    // components 0 to 2) or sky alone (component 0); any other display 0. A component that is
    // missing, or whose grid does not hold the cell, contributes 0.
    double GetEclairementNaturel(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const;
    double GetEclairementNaturelLisse(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const;
    double GetEclairementNaturelSaisi(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const;
    // The value of one cell from the smoothed layer (lisse), else the entered one (saisi), else
    // the computed one; 0 for another lighting kind or a missing grid.
    double GetValeurCellule(int ligne, int colonne, int face, bool lisse, bool saisi, TypeEclairage type,
                            TypeAffichageEclairage affichage) const;
    // The cell lines of the face's grid over the reference rectangle, into the line series.
    // 1; -1 (nothing drawn) when the face has no optical property or the plane cannot be framed.
    virtual int DessinerGrilleEclairement(int face) const;
    // Colours the valid cells of the face's map into the colour grid. -1 (nothing drawn) when
    // the grid of that lighting is missing, the daylight factor is asked, or the plane cannot
    // be framed.
    virtual int DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                                     TypeAffichageEclairage affichage);
    // Whether a smoothed cell of the map lies on the plane (its middle, in the map's projection).
    virtual bool ContientCellule(const CCoinsPlan& coins) const;
    // The smallest and largest valid value of the face's map (0 and 0 when none); 1. -1 with
    // 0 and 0 under the conditions of DessinerCartographie.
    virtual int ChercherMinMax(int face, double& min, double& max, bool saisi, TypeEclairage type,
                               TypeAffichageEclairage affichage) const;

private:
    // Whether the grids a map of that kind needs are there.
    bool GrilleDisponible(int face, TypeEclairage type, TypeAffichageEclairage affichage) const;
    // Row and column counts of the face's grid from its optical property; false without one.
    bool TailleGrille(int face, int& nx, int& ny) const;

    std::vector<CPoint3D> m_Sommets;
    std::array<CProprieteAcoustique*, kNbFaces> m_ProprietesAcoustiques = {};
    std::array<CProprieteEclairage*, kNbFaces> m_ProprietesEclairage = {};
    std::array<std::unique_ptr<CNiveauxEclairage>, kNbFaces> m_NiveauxEclairage;
    // Component k of face f at 2k + f.
    std::array<std::unique_ptr<CNiveauxEclairage>, 2 * kNbComposantesNaturelles> m_NiveauxEclairageNaturel;
};
