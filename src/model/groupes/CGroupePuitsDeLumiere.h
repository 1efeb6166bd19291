#pragma once
// A skylight: daylight enters the premises through a rectangular opening in a room plane. The
// skylight is a group whose members are the planes of its walls and glazing, which it creates and
// owns, all built from the opening and a few heights of its kind (chimney or two-slope).
//
// The opening is an included rectangular surface that the skylight owns: its support is the room
// plane, its local frame (always direct) places the vertices V0 (X, Y), V1 (X + L, Y),
// V2 (X + L, Y + H), V3 (X, Y + H). n, the unit vector along (V3 - V0) x (V1 - V0), points to the
// side the glazing stands on.
//
// Walls come first (members 0 to 3), glazed face j is member j + 4. A kind always builds the same
// number of faces, so face i names the same wall or glazing after every rebuild, in the record and
// in the property dialogs. Every face is ordered so that (P1 - P0) x (Pk-1 - P0) points out of the
// skylight's inside: side 0 is the inner side, side 1 the outer one.
//
// No setter rebuilds the faces: whoever changes the placement calls ConstruireGeometrie, which
// makes new faces and hands each one the property links and artificial grid of the old face with
// the same index.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/CadTypes.h"
#include "model/groupes/CGroupe.h"

class CPlan;
class CPlanDuLocal;
class CPlanSurfaceRectangulaire;

class CGroupePuitsDeLumiere : public CGroupe {
public:
    static constexpr int kNbParois = 4;
    static constexpr const char* kCalque = "L_SOURCE_NAT";
    static constexpr const char* kCalqueNonCalcule = "L_SOURCE_NAT_NC";
    static constexpr const char* kBaseLabel = "L_LABEL_SOURCE_NAT";

    ~CGroupePuitsDeLumiere() override;

    // The part both kinds share, after the entity name the kind writes: room-plane name, frame
    // origin, X and Y directions, X, Y, L, H; each field followed by a tab. 1.
    int Ecrire(FILE* fichier) override;
    // Reads that part and places the opening. -1 for a malformed field, or when the named plane
    // is not a room plane of the open project (a skylight without support has no faces).
    int Lire(FILE* fichier) override;

    bool EstExterieur() const override { return false; }
    bool EstInterieur() const override { return true; }
    // Moves the opening (translation, then rotation about the pivot) and rebuilds the faces. A
    // scale that differs along the axes would shear a frame not aligned with them: the opening
    // stays a rectangle of the same area, its X side and vertex 0 where M puts them.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    const ListeEntites& Entites() const override { return m_Faces.Liste(); }
    // The skylight stands on its room plane.
    bool DependDe(const CEntiteGraphique* autre, int* position) const override;
    // The base's, each face's and the highlights' handles are dropped (the database is rebuilt).
    void OublierDessin() override;
    // -1 the whole skylight; i below the face count one side of face i (outline moved by -m, m
    // the face's normal scaled to a hundredth of the view scale), above it the other side of face
    // i - count (moved by +m), on the selection layer. 1 drawn; 0 already shown or out of range.
    int Selectionner(int i) override;
    // -1 the whole skylight and every highlight; otherwise highlight i (0 when not shown).
    int Deselectionner(int i) override;
    CadHandle GetSurbrillance(int i) const;
    // The kind's face count (always built).
    int NombreFaces() const { return m_NbFaces; }

    // --- What each kind tells
    virtual void LibelleFace(int face, std::string& libelle) const = 0;
    void LibelleFaceExterieure(int face, std::string& libelle) const;
    void LibelleFaceInterieure(int face, std::string& libelle) const;
    void LibelleFaceVitree(int j, std::string& libelle) const { LibelleFace(j + kNbParois, libelle); }
    void LibelleFaceVitreeExterieure(int j, std::string& libelle) const { LibelleFaceExterieure(j + kNbParois, libelle); }
    void LibelleFaceVitreeInterieure(int j, std::string& libelle) const { LibelleFaceInterieure(j + kNbParois, libelle); }
    // Builds or rebuilds the faces from the opening and the kind's heights. 1, or -1 (faces
    // untouched) when the opening has no room plane.
    int ConstruireGeometrie();
    int NombreParois() const { return kNbParois; }
    virtual int NombreFacesVitrees() const = 0;
    CPlan* GetFaceVitree(int j) const { return GetFace(j + kNbParois); }
    virtual int GetNbSourcesXFaceVitree(int j) const = 0;
    virtual int GetNbSourcesYFaceVitree(int j) const = 0;
    // Pieces handed to the lighting engine's surface files: the target takes the face's
    // geometry and links, then the piece's vertices. An index outside leaves it as it was.
    virtual int NombreSurfacesParois() const = 0;
    virtual void CopierSurfaceParoi(int i, CPlan* cible) const = 0;
    virtual int NombreCotesParoi() const = 0;
    virtual int NombreSurfacesVitrees() const = 0;
    virtual void CopierSurfaceVitree(int i, CPlan* cible) const = 0;
    int NombreCotesVitre() const { return 1; }

    // --- Faces and placement
    // Member i when it is a plane; null otherwise.
    CPlan* GetFace(int i) const;
    // Moves the opening by (dx, dy) in its frame and rebuilds the faces.
    int Translater2D(double dx, double dy);
    // The opening lies in its room plane, inside its outline.
    bool EstSurPlanSupport() const;
    // The opening's frame lies in its room plane: its origin on the plane and its X and Y
    // directions along it, to the rounding of the six decimals the file keeps. A frame that has
    // left the plane stands the skylight off its roof, or turns its opening under the floor.
    // False without a room plane.
    bool RepereDansPlanDuLocal() const;

    // --- The opening (none of these rebuilds the faces)
    CPlanSurfaceRectangulaire* GetOuverture() const { return m_Ouverture.get(); }
    double GetLongueur() const;
    void SetLongueur(double longueur);
    double GetHauteur() const;
    void SetHauteur(double hauteur);
    double GetX() const;
    void SetX(double x);
    double GetY() const;
    void SetY(double y);
    void GetPositionXY(double& x, double& y) const;
    void GetDirectionX(double& x, double& y, double& z) const;
    void GetDirectionY(double& x, double& y, double& z) const;
    void SetDirectionX(double x, double y, double z);
    void SetDirectionY(double x, double y, double z);
    void GetOrigineRepere(CPoint3D& origine) const;
    void SetOrigineRepere(CPoint3D origine);
    void SetPlanDuLocal(CPlanDuLocal* plan);
    CPlanDuLocal* GetPlanDuLocal() const;

    // The label of one side (0 inner, 1 outer) of a face of `puits` found by identity; "?????"
    // when the entity is no face of it or the side is neither.
    static void LibelleFaceDeGroupe(const CGroupePuitsDeLumiere& puits, const CEntite* face, int cote,
                                    std::string& libelle);

protected:
    explicit CGroupePuitsDeLumiere(int nbFaces);
    // The faces as they are (clones with their links, no grid) and a clone of the opening.
    CGroupePuitsDeLumiere(const CGroupePuitsDeLumiere& autre);

    // The opening's vertices V0..V3 (recomputed) and n; false without a room plane.
    bool SommetsOuverture(CPoint3D v[4], CPoint3D& n) const;
    // The kind's new faces, in face order.
    virtual std::vector<std::unique_ptr<CPlan>> CreerFaces() = 0;
    // A new plain face through the vertices, in their order.
    static std::unique_ptr<CPlan> NouvelleFace(const std::vector<CPoint3D>& sommets);

    // Draws the first nbFaces faces, and with `grille` every source grid line, into a block on
    // the skylight's layer, with its label when it counts.
    int DessinerBloc(int nbFaces, bool grille);
    // The source grid lines of the glazed faces: all of them (bords), or the inner ones only.
    virtual void SegmentsGrilles(bool bords, std::vector<std::pair<CPoint3D, CPoint3D>>& segments) const = 0;
    // The inner grid lines on the 3-D canvas (black or magenta pen) or into the series.
    int DessinerGrilleSources(bool canvas, bool noir) const;
    // Pen or series colour (magenta when it counts, red otherwise), the first nbFaces faces,
    // then, with `grille`, the inner grid lines.
    int DessinerContours(bool canvas, int nbFaces, bool grille) const;

    // Segments of one face's source grid: family A at i / a along R0-R1, family B at i / b along
    // R0-R3; borders included or not.
    static void SegmentsGrille(const CPlan& face, int a, int b, bool bords,
                               std::vector<std::pair<CPoint3D, CPoint3D>>& segments);

private:
    void SupprimerSurbrillances();
    // Squares the opening's frame again after a transformation that sheared it (Y made
    // perpendicular to X), from the corners the transformation gave (V0 to V3).
    void EquerrerOuverture(const std::vector<CPoint3D>& coins);

    int m_NbFaces;
    std::vector<CadHandle> m_Surbrillances;
    std::unique_ptr<CPlanSurfaceRectangulaire> m_Ouverture;
    CEntitesPossedees m_Faces;
};

// Appends "-" and the text of the inner or outer side to a face label.
void AjouterCoteLibelle(std::string& libelle, bool exterieur);
// The text of cles[face]; "????" outside 0..nombre - 1.
void LibelleFaceSelonCles(const char* const* cles, int nombre, int face, std::string& libelle);

// The azimuth, degrees, of glazed face j for the natural-light engine: building orientation +
// 180 - the direction of the face's outer normal in the horizontal plane; 0 for a horizontal face.
// Without a site location the orientation is 0.
double CalculerAzimutFaceVitree(const CGroupePuitsDeLumiere& puits, int j);
