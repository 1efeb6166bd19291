#pragma once
// Geometry records of the engine's calculation model: the planes of the premises (input planes
// then zone-limit planes) and the boxes of the constrained planes. Plain data indexed from 0;
// records refer to one another by index. Pure helpers, no I/O.
#include <vector>

// `NaturePlan`: what a plane record stands for.
enum NaturePlan : int {
    npMurLocal = 1,           // room wall
    npSurfaceMur = 2,         // surface included in a room wall
    npSurfaceEcran = 3,       // surface included in a screen
    npEcran = 4,              // screen face, not diffracting
    npVolume = 5,             // volume face, not diffracting
    npProfile = 6,            // profile facet
    npEcranDiffractant = 7,   // diffracting screen face
    npVolumeDiffractant = 8,  // diffracting volume face
    npPuitLumiere = 9,        // light-well face
};

// One `PLAN` record. The equation is a·x + b·y + c·z = d: as read while reading, then divided by
// the length of (a, b, c) so that (a, b, c) is the unit normal.
struct CPlanCalcul {
    double coef[4] = {0, 0, 0, 0};
    int type = 0;             // acoustic property type, 0-based; indexes REFLEX, REFLEXTRANS, TRANSMISS
    double surface = 0;       // m²
    int transparence = 0;     // 1: rays are transmitted through the plane
    int diffraction = 0;      // 1: the plane's edges diffract
    int nature = 0;           // NaturePlan code (0 for a zone-limit plane)
    int nbaretes = 0;         // the input's count of diffracting edges; kept, never used
    double sommetx[4] = {0, 0, 0, 0}, sommety[4] = {0, 0, 0, 0}, sommetz[4] = {0, 0, 0, 0};
    int arete[4] = {0, 0, 0, 0};  // edge k runs from vertex k to vertex (k + 1) % 4; 1 = diffracting
    int jumeau = 0;               // screen face: index of the other face; otherwise its own index
    double ecartjumeau[3] = {0, 0, 0};  // screen face: sum of the twin's vertices minus its own
    bool operator==(const CPlanCalcul&) const = default;
};

// One `CONT` record: the box outside which the constrained plane of the same index does not exist.
struct CContrainteCalcul {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    // Bounds included (the source check and the report of a ray that left the room).
    bool Contient(double x, double y, double z) const;
    // Bounds excluded (the tracer: a hit on the box's edge misses the plane).
    bool ContientStrictement(double x, double y, double z) const;
    bool operator==(const CContrainteCalcul&) const = default;
};

// Natures 4, 5, 7 and 8 carry four vertices and edge flags; the others leave them at 0.
bool NatureAvecSommets(int nature);
// Natures 4 and 7: the two faces of a screen, written as two consecutive records.
bool NatureFaceEcran(int nature);
// The text echoed for a nature (code page 1252), "non reconnu !" outside 1 to 9.
const char* TexteNaturePlan(int nature);

// Stores input edge k (0 to 3): its flag in arete[k], its start as vertex k and its end as vertex
// (k + 1) % 4, the last edge's end thus being vertex 0 (a vertex given twice keeps the later
// value). False, plane untouched, for k outside 0 to 3.
bool DefinirArete(CPlanCalcul& plan, int k, int drapeau, const double debut[3], const double fin[3]);
// A diffracting volume face transmits nothing and does not diffract; a face without any
// diffracting edge does not diffract.
void AppliquerReglesNature(CPlanCalcul& plan);

// Divides a, b, c and d by the length of (a, b, c). False, equation untouched, when that length is
// 0 or not finite (no normal can be made of it).
bool NormaliserEquation(CPlanCalcul& plan);
// a·x + b·y + c·z − d: 0 on the plane; with a normalised equation, the signed distance.
double EcartEquation(const CPlanCalcul& plan, double x, double y, double z);
// The zone-limit plane x = p (axe 0), y = p (1) or z = p (2); every other field 0.
CPlanCalcul PlanLimiteZone(int axe, double position);

// Completes `jumeau` and `ecartjumeau` of every record: a screen face met while no face is open is
// a first face, twinned with the next record; the following screen face closes the pair. Every
// other record is its own twin. A first face with no record after it stays its own twin.
void LierFacesEcrans(std::vector<CPlanCalcul>& plans);
