#pragma once
// An obstacle volume: a rectangular box standing in the premises (a machine, a cupboard, a stack
// of goods). It is a group whose six members are its faces, plain planes (kind 18) that it
// creates, owns and keeps up to date from its three extents a, b, c, the group's origin and the
// group's three rotation angles. Each face is a full plane: a property on each side, and
// included surfaces may stand on it.
//
// In its own frame the box spans [0, a] x [0, b] x [0, c]; a corner P is placed at O + R P, O the
// origin and R = Rx(rx) Ry(ry) Rz(rz) (the turn about Z acts first). Corners before rotation:
//   P0 (0,0,0)  P1 (a,0,0)  P2 (a,0,c)  P3 (0,0,c)  P4 (0,b,0)  P5 (a,b,0)  P6 (a,b,c)  P7 (0,b,c)
// Faces, side 0 looking out of the box:
//   0 front  y = 0  P0 P1 P2 P3      3 left   x = 0  P0 P3 P7 P4
//   1 right  x = a  P1 P5 P6 P2      4 bottom z = 0  P0 P4 P5 P1
//   2 back   y = b  P4 P7 P6 P5      5 top    z = c  P3 P2 P6 P7
// Face i of the volume numbered N is the plane numbered N x 10 + i + 1 ("pl52" is face 1 of
// volume 5): included surfaces name their support so.
//
// For the acoustic engine the volume keeps a transmission flag per face, a diffraction switch
// and a flag per edge (edges numbered 0 to 11, shown to the user as 1 to 12). In an acoustic
// project it counts only when turned by whole quarter turns.
//
// The volume owns its faces and the kit entities it draws (face highlights, edge marks); the
// included surfaces in its list belong to the project. User-interface thread only.
#include <array>
#include <climits>
#include <map>
#include <utility>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "model/groupes/CGroupe.h"
#include "model/geometrie/CPoint.h"

class CPlan;
class CPlanSurface;
class CIndexPlansCalcul;
class CProjet;

// Faces of a volume, in member order.
enum FaceVolume : int {
    FACE_VOLUME_AVANT = 0,     // y = 0
    FACE_VOLUME_DROITE = 1,    // x = a
    FACE_VOLUME_ARRIERE = 2,   // y = b
    FACE_VOLUME_GAUCHE = 3,    // x = 0
    FACE_VOLUME_DESSOUS = 4,   // z = 0
    FACE_VOLUME_DESSUS = 5,    // z = c
};

// Edges of a volume: ends, and the two faces they join (in the order their marks use them).
//    0 P0-P1 faces 0,4    3 P3-P0 faces 0,3    6 P6-P2 faces 1,5    9 P5-P4 faces 2,4
//    1 P1-P2 faces 0,1    4 P1-P5 faces 1,4    7 P7-P6 faces 2,5   10 P3-P7 faces 3,5
//    2 P2-P3 faces 0,5    5 P5-P6 faces 1,2    8 P7-P4 faces 2,3   11 P4-P0 faces 3,4
using AreteVolume = int;

inline constexpr int kNbFacesVolume = 6;
inline constexpr int kNbAretesVolume = 12;
inline constexpr int kNbAretesParFaceVolume = 4;
// The highest volume number whose faces can still be numbered N x 10 + i + 1 in an int: the
// readers refuse a volume numbered above it.
inline constexpr int kNumeroVolumeMax = (INT_MAX - kNbFacesVolume) / 10;

// 6: the plane-property dialogs and face pickers size their lists with it.
int NombreFacesVolume();
// The four edges of the face, in the order the engine input lists them; for another face the
// outputs are left as they were.
void AretesFaceVolume(int face, int aretes[kNbAretesParFaceVolume]);
// The UI text of the face's label ("LIB_FaceVolumeAvant" ... "LIB_FaceVolumeDessus"); "????"
// for any other index.
void LibelleFaceVolume(int face, std::string& libelle);

class CGroupeVolume : public CGroupe {
public:
    // Layers of the volumes and of their diffracting edges, and the base of their label layers.
    static constexpr const char* kCalqueVolume = "L_VOLUME";
    static constexpr const char* kCalqueVolumeNonCalcule = "L_VOLUME_NC";
    static constexpr const char* kCalqueAretes = "L_VOLUME_ARETE";
    static constexpr const char* kBaseLabelVolume = "L_LABEL_VOLUME";
    // Targets of the edge marks.
    static constexpr int kCibleCAO = 0;     // the drawing database
    static constexpr int kCible3D = 1;      // the 3-D canvas
    static constexpr int kCibleSerie = 2;   // the map's line series
    // Gap by which the engine's working copy is moved off the room planes and screens, m.
    static constexpr double kEcartCalcul = 0.01;

    using DrapeauxAretes = std::array<bool, kNbAretesVolume>;

    // a = b = c = 0, no face yet (ConstruireFaces makes them), every flag false, no drawing,
    // no surface.
    CGroupeVolume();
    // Number 0, the group copy (the faces cloned with their property links), the extents and the
    // 19 flags. No highlight, no edge mark, an empty surface list (Cloner fills it).
    CGroupeVolume(const CGroupeVolume& autre);
    CGroupeVolume& operator=(const CGroupeVolume&) = delete;
    // Deletes the faces and the highlights and edge marks still drawn; the surfaces are left alone.
    ~CGroupeVolume() override;

    // --- Record: name, group part, a, b, c, the face count, each face's plane part, the exterior
    // flag, six transmission flags, the diffraction switch, twelve edge flags. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name and builds the faces. Flags missing at the end of
    // an older record read as false. -1 for a malformed field, an extent that is not positive
    // or that "%lf" writes as 0, a face count outside 0..6 or a record that runs out early.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_VOLUME; }
    // Always in a lighting project (or without project); in an acoustic one, only when each of
    // the three angles is a whole number of quarter turns.
    bool EstCalculable() const override;

    // --- Drawing
    // The faces gathered in a block named after the volume, inserted on "L_VOLUME" with the name
    // as a label at vertex 0 of face 0 when the volume counts, on "L_VOLUME_NC" without a label
    // otherwise; then, in an acoustic project, the diffracting edges. Nothing without a database. 1.
    int Dessiner() override;
    // The faces in green (red when the volume does not count), then the edges in acoustics. 1.
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    // The drawable base's, each face's, the highlights' and the edge marks' handles are dropped.
    void OublierDessin() override;
    // -1 selects the whole volume (drawable base). Face 0..5: that face's outline lifted
    // EchelleVue / 50 out of the box, on "L_SELECTION". 1 when drawn; 0 when already shown, for
    // another index, without a database or without that face.
    int Selectionner(int face) override;
    // -1 deselects the volume and deletes every highlight (the base's result); face 0..5 deletes
    // that highlight: 1, or 0 when it was not shown.
    int Deselectionner(int face) override;
    CadHandle GetSurbrillance(int face) const;
    // The mark of an edge beside its first (cote 0) or second (cote 1) face; kCadAucun when none.
    CadHandle GetMarqueArete(int arete, int cote) const;

    // The volume's own exterior flag (not its faces' answers).
    bool EstExterieur() const override { return CEntiteGraphique::EstExterieur(); }
    bool EstInterieur() const override { return !CEntiteGraphique::EstExterieur(); }
    // The building holds the four side faces (the bottom may stand on the floor, the top reach
    // the roof).
    bool EstDansBatiment() const override;
    // Every face lies wholly outside the building.
    bool EstHorsBatiment() const override;
    // Moves the eight corners, recovers the extents, angles and origin from them, rebuilds the
    // faces and moves the included surfaces alike.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with a clone of each included surface, set on the matching face of the copy. The
    // clones belong to no project: whoever adds the copy adds them.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // --- Extents, m (the faces are rebuilt by ConstruireFaces only)
    double GetDimensionA() const { return m_A; }
    double GetDimensionB() const { return m_B; }
    double GetDimensionC() const { return m_C; }
    void SetDimensionA(double a) { m_A = a; }
    void SetDimensionB(double b) { m_B = b; }
    void SetDimensionC(double c) { m_C = c; }
    void SetDimensions(double a, double b, double c);

    // --- Acoustic flags; an index out of range reads false and sets nothing.
    void SetTransmissionFace(int face, bool transmission);
    bool GetTransmissionFace(int face) const;
    void SetDiffraction(bool diffraction) { m_Diffraction = diffraction; }
    bool GetDiffraction() const { return m_Diffraction; }
    void SetAreteDiffractante(AreteVolume arete, bool diffractante);
    bool GetAreteDiffractante(AreteVolume arete) const;
    const DrapeauxAretes& GetAretesDiffractantes() const { return m_Aretes; }
    // How many of the face's four edges diffract (0 to 4).
    int NombreAretesDiffractantesFace(int face) const;

    // --- Geometry
    // Places the eight corners and gives each face its four vertices and the exterior flag. The
    // first call creates the six faces; later calls reuse them, so their numbers, property links
    // and the surfaces standing on them stay. 1, or -1 (nothing changed) when an extent is not
    // positive.
    int ConstruireFaces();
    // Face i, or null outside the members or when member i is no plane.
    CPlan* Face(int i) const;
    // The faces, which the volume owns.
    const ListeEntites& Entites() const override { return m_Faces.Liste(); }
    // The ends of the edge, from the face vertices of the edge table; unchanged without faces.
    void ExtremitesArete(AreteVolume arete, CPoint3D& debut, CPoint3D& fin) const;
    // Face i takes the number N x 10 + i + 1, N the volume's; the open project's counter of
    // planes is raised to it when lower. Numbers an int cannot hold are left at 0.
    void NumeroterFaces();
    // The area of the face lying in `plan` (which must be perpendicular to an axis): the face's
    // own area for a room plane, otherwise the part it shares with the plane. With a positive gap
    // and a positive area, every face steps `ecart` off the plane, towards the side the box
    // stands on; the extents, angles and origin stay, so ConstruireFaces puts the faces back.
    // 0 (nothing moved) for an oblique plane or when no face lies in it.
    double EcarterFacesDuPlan(const CPlan* plan, double ecart);
    // The working copy the acoustic engine input takes: faces and flags, moved kEcartCalcul off
    // every room plane of the current building and then every calculable screen, so that no face
    // it writes lies in such a plane. No included surface is copied.
    std::unique_ptr<CGroupeVolume> CopiePourCalcul() const;
    // The same moves on this working copy, the planes found through the index: only those that
    // may hold one of its faces are tried, in the order CopiePourCalcul takes them.
    void EcarterPourCalcul(const CIndexPlansCalcul& index);

    // --- Included surfaces standing on the faces (not owned, in the order of attachment)
    bool AUneSurface() const { return !m_Surfaces.empty(); }
    std::vector<CPlanSurface*>& Surfaces() { return m_Surfaces; }
    const std::vector<CPlanSurface*>& Surfaces() const { return m_Surfaces; }
    // Entry i; null outside the list.
    CPlanSurface* Surface(int i) const;
    void AjouterSurface(CPlanSurface* surface) { m_Surfaces.push_back(surface); }
    // Replaces entry i; an index outside the list changes nothing.
    void SetSurface(int i, CPlanSurface* surface);
    // Removes a non-null entry i and closes the gap; a null entry or an index outside stays.
    void RetirerSurface(int i);
    // Deletes every surface of the list and empties it (when a group is dissolved with them).
    void DetruireSurfaces();

    // --- Diffracting edges. The volume passes its own switch and flags; the edge picker passes
    // those it edits, to preview them. Target kCibleCAO first deletes the marks drawn before.
    // Nothing more is drawn when the switch is off or no flag is set; each flagged edge is then
    // drawn twice, EchelleVue / 700 off each of its two faces, in magenta.
    void DessinerAretes(int cible, bool diffraction, const DrapeauxAretes& aretes);
    // One edge, as the segment of its ends moved by n1, then by n2.
    void DessinerArete(int cible, AreteVolume arete, const CPoint3D& n1, const CPoint3D& n2);

private:
    using MarqueArete = std::array<CadHandle, 2>;

    // The eight corners placed in the world.
    std::array<CPoint3D, 8> Coins() const;
    // The face's unit normal out of the box, (V1 - V0) x (V3 - V0) normalised; (0, 0, 0) when
    // degenerate or when the face is missing.
    CPoint3D NormaleFace(int face) const;
    // The edge marks on the target; for kCibleCAO the handles go to `marques`.
    void TracerAretes(int cible, bool diffraction, const DrapeauxAretes& aretes,
                      std::array<MarqueArete, kNbAretesVolume>* marques) const;
    void TracerArete(int cible, AreteVolume arete, const CPoint3D& n1, const CPoint3D& n2, MarqueArete* marque) const;
    void SupprimerMarquesAretes();
    void SupprimerSurbrillance(int face);

    double m_A = 0, m_B = 0, m_C = 0;
    std::array<bool, kNbFacesVolume> m_Transmission = {};
    bool m_Diffraction = false;
    DrapeauxAretes m_Aretes = {};
    std::vector<CPlanSurface*> m_Surfaces;
    CEntitesPossedees m_Faces;
    std::array<CadHandle, kNbFacesVolume> m_Surbrillances = {};
    std::array<MarqueArete, kNbAretesVolume> m_MarquesAretes = {};
};

// The part of a map cell rectangle [coinMin, coinMax] that the volume covers in a cut: 0 is the
// plane x = niveau with map coordinates (y, z), 1 the plane y = niveau with (x, z), 2 the plane
// z = niveau with (x, y). False when the cell's slab (niveau +- half the current cell size) is
// not wholly within the volume's extent on the cut's axis, or when the rectangle misses the
// volume's box; otherwise min and max get the rectangle clipped to the box. Another cut code
// answers true with the rectangle unchanged.
bool EmpriseVolumeDansCoupe(const CGroupeVolume& volume, int coupe, CPoint2D& min, const CPoint2D& coinMin,
                            const CPoint2D& coinMax, double niveau, CPoint2D& max);



// Where the planes of a project lie, for its engine input: volume faces, room planes and
// calculable screens by axis and position, included surfaces and windows by the plane they stand
// on. Built once per listing, it lets a plane find the volume faces and surfaces lying in it, and
// a volume the planes it stands against, without a scan of the whole project. It points into the
// project, which must not change while it is used.
class CIndexPlansCalcul {
public:
    explicit CIndexPlansCalcul(const CProjet& projet);
    // Group indices, ascending, of the volumes that may have a face in `plan` (a superset: the
    // volume's own test decides) and of every light well.
    std::vector<int> GroupesDuPlan(const CPlan& plan) const;
    // Indices, ascending, of the project's surfaces and windows standing on `plan`.
    const std::vector<int>& SurfacesSur(const CPlan* plan) const;
    const std::vector<int>& FenetresSur(const CPlan* plan) const;
    // The room planes, then the calculable screens, that may hold a face lying at `position` on
    // `axe` (1 X, 2 Y, 3 Z): (order, plane) pairs, order counting room planes first.
    void PlansEcartants(int axe, double position, std::vector<std::pair<int, const CPlan*>>& plans) const;

private:
    struct SPosition {
        double Position;
        int Indice;
        const CPlan* Plan;
        bool operator<(const SPosition& autre) const { return Position < autre.Position; }
    };
    // Entries of `liste` (sorted) within the tolerance of a face position around `position`.
    static std::pair<std::vector<SPosition>::const_iterator, std::vector<SPosition>::const_iterator>
    Autour(const std::vector<SPosition>& liste, double position);

    std::array<std::vector<SPosition>, 3> m_Faces;       // per axis: volume faces, Indice the group
    std::array<std::vector<SPosition>, 3> m_Ecartants;   // per axis: room planes and screens, Indice the order
    std::vector<int> m_Puits;
    std::map<const CPlan*, std::vector<int>> m_Surfaces, m_Fenetres;
};
