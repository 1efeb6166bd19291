/*
 * Turns a project's building, windows, skylights, outdoor obstacles and the surfaces lying on
 * those obstacles into text records for the lighting engine. The work has two stages: section
 * functions append to a shared list type, then a writer prints the finished list, so a failing
 * section leaves no half-written records behind. Obstacles take a detour through a displaced copy:
 * positions come from the copy, while materials come from the project's own object. The public
 * functions wrap the same internal sections, so a file assembled from the separate calls (header
 * first, then the four sections in table order) matches the one written in a single pass.
 */
#include "calculation/SurfacesExterieures.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "calculation/DecalagePlansDuLocal.h"
#include "calculation/SurfacesEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

// Each side of a flat screen and the outer side of a window stand this far off their plane, and
// so does a surface on a volume face, m.
constexpr double kEcartCoteExt = 0.002;

// One record: its shape, its points, whether their lines end with a blank, the material of the
// face written.
struct EnregistrementExterieur {
    int Forme = kFormeParallelogrammeLumiere;
    std::vector<CPoint3D> Points;
    bool Blanc = false;
    // Borrowed, not owned. It is read when the records are printed, after the sections have run,
    // so the material must outlive the list.
    const CProprieteEclairage* Materiau = nullptr;
};
using ListeExterieure = std::vector<EnregistrementExterieur>;

// Adds a record; -1 when the face written has no material.
int Ajouter(ListeExterieure& liste, int forme, std::vector<CPoint3D> points, const CProprieteEclairage* materiau,
            bool blanc = false) {
    // Refusing here is what lets EcrireEnregistrement dereference the material without a test.
    // Callers compare with 1 and pass the failure up.
    if (!materiau) return -1;
    // The braces fill the fields by position, so this order must follow the declaration order of
    // EnregistrementExterieur.
    liste.push_back({forme, std::move(points), blanc, materiau});
    return 1;
}

void EcrireEnregistrement(FILE* f, const EnregistrementExterieur& e) {
    std::fprintf(f, "%d %d\n", 1, e.Forme);
    // The choice between the two point writers is made per record, so all points of one record end
    // the same way.
    for (const CPoint3D& p : e.Points) e.Blanc ? EcrirePointSurfaceBlanc(f, p) : EcrirePointSurface(f, p);
    EcrireLigneOptique(f, *e.Materiau);
    std::fprintf(f, "%d\n\n", 0);
}

// --- Sections

int PlansDuLocal(const CProjet& projet, ListeExterieure& liste) {
    // A null building makes the loop condition false at once: the section then succeeds with no
    // record instead of failing.
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i) {
        const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
        CCoinsPlan c;
        if (!plan || plan->GetRectangleRepere(c) != 1) return -1;
        // The inner side's order reversed: the record faces out of the building.
        if (Ajouter(liste, kFormeParallelogrammeLumiere, PointsDecales(c, {0, 3, 1}, CPoint3D()),
                    plan->GetProprieteEclairage(1)) != 1)
            return -1;
    }
    return 1;
}

// The record of a skylight piece by its shape; -1 for one of neither 3 nor 4 vertices.
int AjouterPiecePuits(ListeExterieure& liste, const CPlan& piece) {
    // Works on any plane, using face 1 for the material. The order of the tests matters: a
    // rectangle also has 4 vertices, so it must be caught first to get the three-point
    // parallelogram form; the remaining quadrilaterals need all four points written.
    const std::vector<CPoint3D>& v = piece.GetSommets();
    const CProprieteEclairage* materiau = piece.GetProprieteEclairage(1);
    if (v.size() == 4 && piece.EstRectangle())
        return Ajouter(liste, kFormeParallelogrammeLumiere, PointsDecales(v, {0, 1, 3}, CPoint3D()), materiau);
    if (v.size() == 4) return Ajouter(liste, kFormeQuadrilatereLumiere, PointsDecales(v, {0, 1, 3, 2}, CPoint3D()), materiau);
    if (v.size() == 3) return Ajouter(liste, kFormeTriangleLumiere, PointsDecales(v, {0, 2, 1}, CPoint3D()), materiau);
    return -1;
}

// Appends each window directly followed by its shade, if it has one, and puts all the skylight
// pieces after the last window. One window with fewer than 4 vertices fails the whole section,
// because the points written include vertex 3.
int FenetresEtVitrages(const CProjet& projet, ListeExterieure& liste) {
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre& fenetre = *projet.GetFenetre(i);
        if (fenetre.GetNbSommets() < 4) return -1;
        // A window without a support gets a zero normal, hence no offset: its record stays in the
        // window's own plane.
        const CPoint3D n = fenetre.GetPlanSupport() ? NormaleDeReference(*fenetre.GetPlanSupport()) : CPoint3D();
        if (Ajouter(liste, kFormeParallelogrammeLumiere,
                    PointsDecales(fenetre.GetSommets(), {0, 3, 1}, Fois(-kEcartCoteExt, n)),
                    fenetre.GetProprieteEclairage(1), true) != 1)
            return -1;
        // The shade is one record that must stop the sun on its upper side, where its face 0
        // lies: vertices 0, 1, 3 make the record's front side face up (0, 3, 1 would face it
        // down, and the engine passes light reaching a back side).
        if (const CPlan* casquette = fenetre.GetCasquette()) {
            // The count is tested first and || stops there when it is too low, so vertex 3 is not
            // read from a shorter shade.
            if (casquette->GetNbSommets() < 4 ||
                Ajouter(liste, kFormeParallelogrammeLumiere, PointsDecales(casquette->GetSommets(), {0, 1, 3}, CPoint3D()),
                        casquette->GetProprieteEclairage(0)) != 1)
                return -1;
        }
    }
    // One plane serves as scratch space for all the skylight pieces; the points are copied into
    // the list before the next piece overwrites it.
    CPlan piece;
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(projet.GetGroupe(i));
        // Groups of another kind and skylights that are not calculable are passed over without
        // failing the section.
        if (!puits || !puits->EstCalculable()) continue;
        for (int k = 0; k < puits->NombreSurfacesVitrees(); ++k) {
            // Emptied first so that a piece for which no vertices are copied ends with a count of
            // 0, which AjouterPiecePuits rejects, rather than repeating the previous piece.
            piece.SetSommets({});
            puits->CopierSurfaceVitree(k, &piece);
            if (AjouterPiecePuits(liste, piece) != 1) return -1;
        }
    }
    return 1;
}

// --- Obstacles

// The records of a flat screen's faces, from the points each face gives.
int AjouterFacesEcran(ListeExterieure& liste, const CPlanEcran& ecran, int forme, bool blanc,
                      const std::function<std::vector<CPoint3D>(int face)>& pointsDeFace) {
    // Records follow the face numbers. The callbacks give the point order of face 0 for 0 and that
    // of face 1 for any other number. Materials are read from the screen passed in, which is the
    // project's screen and not its moved copy.
    for (int face = 0; face < ecran.GetNbFaces(); ++face)
        if (Ajouter(liste, forme, pointsDeFace(face), ecran.GetProprieteEclairage(face), blanc) != 1) return -1;
    return 1;
}

// The side of face 0 stands 0.002 along n, that of face 1 0.002 against it.
CPoint3D EcartFaceExt(int face, const CPoint3D& n) { return Fois(face == 0 ? kEcartCoteExt : -kEcartCoteExt, n); }

// The cast is unchecked: it holds only for a copy made from a CPlanEcran, as in the screen
// functions here.
const CPlanEcran& EcranCopie(const CopieObstacle& copie) { return static_cast<const CPlanEcran&>(*copie); }

// The pattern shared by the flat screens: collect test points, let DecalerHorsDuBatiment fill the
// copy, read the points back from the copy, then write one record per face.
int EcranRectangulaire(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    const PointsEcran p = LirePointsEcran(ecran);
    // The fourth corner is derived from the other three as P1 + P2 - P0. With P0 = (0,0,0), P1 =
    // (2,0,0) and P2 = (0,0,3) it is (2,0,3).
    const CPoint3D pointsTest[] = {p.P[0], p.P[1], p.P[2], Moins(Plus(p.P[1], p.P[2]), p.P[0])};
    CopieObstacle copie;
    if (DecalerHorsDuBatiment(projet, ecran, pointsTest, DeplacerEcran, copie) != 1) return -1;
    PointsEcran q = LirePointsEcran(EcranCopie(copie));
    // Recomputed from the moved corners, because the record of face 1 uses point 3; the value
    // tested earlier belongs to the unmoved screen.
    q.P[3] = Moins(Plus(q.P[1], q.P[2]), q.P[0]);
    // Taken from the unmoved screen, so it suits the copy only as long as DeplacerEcran shifts a
    // screen without turning it.
    const CPoint3D n = NormaleDeReference(ecran);
    return AjouterFacesEcran(liste, ecran, kFormeParallelogrammeLumiere, false, [&](int face) {
        // Starting from corner 1 with neighbours 0 and 3 describes the same rectangle with one
        // edge reversed, so the second record faces the opposite way.
        return face == 0 ? PointsDecales(q.P, {0, 1, 2}, EcartFaceExt(0, n)) : PointsDecales(q.P, {1, 0, 3}, EcartFaceExt(1, n));
    });
}

// Unlike the rectangle, all four points are read from the screen, since the last corner of a
// trapezoid cannot be derived from the others.
int EcranTrapezoidal(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    const PointsEcran p = LirePointsEcran(ecran);
    CopieObstacle copie;
    if (DecalerHorsDuBatiment(projet, ecran, p.P, DeplacerEcran, copie) != 1) return -1;
    const PointsEcran q = LirePointsEcran(EcranCopie(copie));
    const CPoint3D n = NormaleDeReference(ecran);
    return AjouterFacesEcran(liste, ecran, kFormeQuadrilatereLumiere, true, [&](int face) {
        // Face 1 swaps the points within each pair, 0 with 1 and 2 with 3, which reverses the
        // direction of travel around the same outline.
        return face == 0 ? PointsDecales(q.P, {0, 1, 2, 3}, EcartFaceExt(0, n))
                         : PointsDecales(q.P, {1, 0, 3, 2}, EcartFaceExt(1, n));
    });
}

int EcranTriangulaire(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    const PointsEcran p = LirePointsEcran(ecran);
    CopieObstacle copie;
    // The span stops after three points: the fourth slot of P is no corner of a triangle and must
    // not influence the contact test.
    if (DecalerHorsDuBatiment(projet, ecran, std::span<const CPoint3D>(p.P.data(), 3), DeplacerEcran, copie) != 1)
        return -1;
    const PointsEcran q = LirePointsEcran(EcranCopie(copie));
    const CPoint3D n = NormaleDeReference(ecran);
    return AjouterFacesEcran(liste, ecran, kFormeTriangleLumiere, false, [&](int face) {
        return face == 0 ? PointsDecales(q.P, {0, 1, 2}, EcartFaceExt(0, n)) : PointsDecales(q.P, {1, 0, 2}, EcartFaceExt(1, n));
    });
}

// The disc is tested through the corners of its surrounding square, not through points of its
// circle, so a corner can count even where the disc itself does not reach.
int EcranCirculaire(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    CCoinsPlan coins;
    if (ecran.GetRectangleRepere(coins) != 1) return -1;
    CopieObstacle copie;
    if (DecalerHorsDuBatiment(projet, ecran, coins, DeplacerEcran, copie) != 1) return -1;
    // The square around the moved disc.
    CCoinsPlan c;
    if (EcranCopie(copie).GetRectangleRepere(c) != 1) return -1;
    CPoint3D n;
    // The normal is computed from the moved square, the same corners that are written, so the
    // offsets agree with the point order of the records.
    CalculerNormaleRectangle(c, n);
    return AjouterFacesEcran(liste, ecran, kFormeDisqueLumiere, false, [&](int face) {
        // Here the corners run around the square, so the neighbours of corner 0 are 1 and 3 and
        // those of corner 1 are 0 and 2. The rectangular screen numbers its points differently, so
        // the index lists are not interchangeable.
        return face == 0 ? PointsDecales(c, {0, 1, 3}, EcartFaceExt(0, n)) : PointsDecales(c, {1, 0, 2}, EcartFaceExt(1, n));
    });
}

int EcranCylindrique(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    // A tube without extent has no box to test, and the engine no shape to take.
    const std::vector<CPoint3D> pointsTest = PointsTestCylindre(LirePointsEcran(ecran));
    if (pointsTest.empty()) return -1;
    CopieObstacle copie;
    if (DecalerHorsDuBatiment(projet, ecran, pointsTest, DeplacerEcran, copie) != 1) return -1;
    const PointsEcran q = LirePointsEcran(EcranCopie(copie));
    // A single record with the material of face 0 and no offset; the number of faces is not
    // consulted.
    return Ajouter(liste, kFormeCylindreLumiere, PointsDecales(q.P, {0, 2, 1}, CPoint3D()), ecran.GetProprieteEclairage(0));
}

int Volume(const CProjet& projet, const CGroupeVolume& volume, ListeExterieure& liste) {
    // The vertices of all the faces are gathered into one test so that the volume is displaced as
    // a whole, not face by face, which could pull its faces apart.
    std::vector<CPoint3D> pointsTest;
    for (int f = 0; f < volume.NombreEntites(); ++f)
        if (const CPlan* face = volume.Face(f)) pointsTest.insert(pointsTest.end(), face->GetSommets().begin(), face->GetSommets().end());
    CopieObstacle copie;
    if (DecalerHorsDuBatiment(projet, volume, pointsTest, DeplacerMembres, copie) != 1) return -1;
    const auto& volumeCopie = static_cast<const CGroupeVolume&>(*copie);
    for (int f = 0; f < volume.NombreEntites(); ++f) {
        const CPlan* face = volume.Face(f);
        // Original and copy are walked in parallel by face number; a face lacking a counterpart
        // fails the volume, since its position or its material would be unknown.
        const CPlan* faceCopie = f < volumeCopie.NombreEntites() ? volumeCopie.Face(f) : nullptr;
        if (!face || !faceCopie) return -1;
        std::vector<CPoint3D> points;
        // Leaving out vertex 2 turns a face of four vertices into points 0, 1 and 3, and the
        // parallelogram implies the last corner. Both counts bound the loop so that the copy is
        // not read past its end.
        for (int k = 0; k < face->GetNbSommets() && k < faceCopie->GetNbSommets(); ++k)
            if (k != 2) points.push_back(faceCopie->GetSommets()[static_cast<std::size_t>(k)]);
        if (Ajouter(liste, kFormeParallelogrammeLumiere, std::move(points), face->GetProprieteEclairage(0)) != 1) return -1;
    }
    return 1;
}

// The common filter for volumes, screens and included surfaces. Objects it rejects are skipped,
// not reported as failures.
bool Exterieur(const CEntiteGraphique& entite) { return entite.EstCalculable() && entite.EstExterieur(); }

int Ecran(const CProjet& projet, const CPlanEcran& ecran, ListeExterieure& liste) {
    if (dynamic_cast<const CPlanEcranRectangulaire*>(&ecran)) return EcranRectangulaire(projet, ecran, liste);
    if (dynamic_cast<const CPlanEcranTrapezoidal*>(&ecran)) return EcranTrapezoidal(projet, ecran, liste);
    if (dynamic_cast<const CPlanEcranTriangulaire*>(&ecran)) return EcranTriangulaire(projet, ecran, liste);
    if (dynamic_cast<const CPlanEcranCirculaire*>(&ecran)) return EcranCirculaire(projet, ecran, liste);
    if (dynamic_cast<const CPlanEcranCylindrique*>(&ecran)) return EcranCylindrique(projet, ecran, liste);
    return 1;   // a shape the engine does not know is left out
}

// Volumes come before screens whatever their order in the project. In each condition the last term
// does the adding, so it runs only for an object that passed the filter.
int Obstacles(const CProjet& projet, ListeExterieure& liste) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(projet.GetGroupe(i));
        if (volume && Exterieur(*volume) && Volume(projet, *volume, liste) != 1) return -1;
    }
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcran& ecran = *projet.GetEcran(i);
        if (Exterieur(ecran) && Ecran(projet, ecran, liste) != 1) return -1;
    }
    return 1;
}

// --- Included surfaces

enum class SupportExterieur { Aucun, Ecran, Volume };

// Finds the support by comparing addresses with the project's own screens and volume faces, so an
// equal but distinct plane does not match. A support that is itself indoors or not calculable
// gives Aucun, which keeps a surface from being written without the obstacle beneath it.
SupportExterieur SupportDe(const CProjet& projet, const CPlanSurface& surface) {
    if (!Exterieur(surface) || !surface.GetPlanSupport()) return SupportExterieur::Aucun;
    const CPlan* support = surface.GetPlanSupport();
    for (int i = 0; i < projet.GetNbEcrans(); ++i)
        if (projet.GetEcran(i) == support && Exterieur(*projet.GetEcran(i))) return SupportExterieur::Ecran;
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(projet.GetGroupe(i));
        if (!volume || !Exterieur(*volume)) continue;
        for (int f = 0; f < volume->NombreEntites(); ++f)
            if (volume->Face(f) == support) return SupportExterieur::Volume;
    }
    return SupportExterieur::Aucun;
}

// The shape and the points are both determined by PointsSurfaceIncluse, which gets the offset d;
// its refusal becomes a failure of the section.
int AjouterSurface(ListeExterieure& liste, const CPlanSurface& surface, const CPoint3D& d) {
    EnregistrementExterieur e;
    if (!PointsSurfaceIncluse(surface, d, e.Forme, e.Points)) return -1;
    return Ajouter(liste, e.Forme, std::move(e.Points), surface.GetProprieteEclairage(0), true);
}

int SurfaceSurEcran(const CPlanSurface& surface, ListeExterieure& liste) {
    return AjouterSurface(liste, surface, DecalageSurfaceSurEcran(surface));
}

int SurfaceSurVolume(const CPlanSurface& surface, ListeExterieure& liste) {
    // The test for a null support matters when this is reached by index, since SurfacesIncluses
    // calls it only for surfaces whose support was found.
    const CPoint3D n = surface.GetPlanSupport() ? NormaleDeReference(*surface.GetPlanSupport()) : CPoint3D();
    return AjouterSurface(liste, surface, Fois(kEcartCoteExt, n));
}

// A surface classed as Aucun matches neither condition and is left out without failing the
// section.
int SurfacesIncluses(const CProjet& projet, ListeExterieure& liste) {
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface& surface = *projet.GetSurface(i);
        const SupportExterieur support = SupportDe(projet, surface);
        if (support == SupportExterieur::Ecran && SurfaceSurEcran(surface, liste) != 1) return -1;
        if (support == SupportExterieur::Volume && SurfaceSurVolume(surface, liste) != 1) return -1;
    }
    return 1;
}

using Section = int (*)(const CProjet&, ListeExterieure&);
// The table order is the record order of the complete file. A new section needs this signature and
// an entry here to be counted and written.
constexpr Section kSectionsExterieures[] = {PlansDuLocal, FenetresEtVitrages, Obstacles, SurfacesIncluses};

// Every record of the file, in order; -1 at the first section that fails.
int ToutesLesSections(const CProjet& projet, ListeExterieure& liste) {
    for (Section section : kSectionsExterieures)
        if (section(projet, liste) != 1) return -1;
    return 1;
}

// Builds the records with `remplir` and writes them if it succeeded.
int EcrireListe(FILE* f, const std::function<int(ListeExterieure&)>& remplir) {
    ListeExterieure liste;
    // Testing the result before the first print means a failed section adds nothing to the stream,
    // even if it had already collected some records.
    if (remplir(liste) != 1) return -1;
    for (const EnregistrementExterieur& e : liste) EcrireEnregistrement(f, e);
    return 1;
}

}  // namespace

// Uses the same classification as SurfacesIncluses, so the answer cannot drift from what that
// section selects.
bool SurfaceIncluseExterieureEcrite(const CProjet& projet, const CPlanSurface& surface) {
    return SupportDe(projet, surface) != SupportExterieur::Aucun;
}

int EcrireEnteteSurfacesExterieures(const CProjet& projet, FILE* f) {
    ListeExterieure liste;
    // The sections are run in full merely to count their records; the list is then dropped. The
    // project must not change between this call and the writing of the sections, or the count
    // would no longer fit.
    if (ToutesLesSections(projet, liste) != 1) return -1;
    std::fprintf(f, "%d\n\n", static_cast<int>(liste.size()));
    return 1;
}

int EcrirePlansDuLocalExterieurs(const CProjet& projet, FILE* f) {
    return EcrireListe(f, [&](ListeExterieure& l) { return PlansDuLocal(projet, l); });
}

int EcrireFenetresEtVitragesExterieurs(const CProjet& projet, FILE* f) {
    return EcrireListe(f, [&](ListeExterieure& l) { return FenetresEtVitrages(projet, l); });
}

int EcrireObstaclesExterieurs(const CProjet& projet, FILE* f) {
    return EcrireListe(f, [&](ListeExterieure& l) { return Obstacles(projet, l); });
}

int EcrireSurfacesInclusesExterieures(const CProjet& projet, FILE* f) {
    return EcrireListe(f, [&](ListeExterieure& l) { return SurfacesIncluses(projet, l); });
}

// Neither the kind of support nor the exterior filter is checked here: the caller must choose a
// valid index and the function that suits the surface.
int EcrireSurfaceSurEcranExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return SurfaceSurEcran(*projet.GetSurface(indice), l); });
}

int EcrireSurfaceSurVolumeExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return SurfaceSurVolume(*projet.GetSurface(indice), l); });
}

// Bypasses the shape dispatch of Ecran and the exterior filter, as do the four functions after it,
// so the index must designate a screen of the matching shape.
int EcrireEcranRectangulaireExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return EcranRectangulaire(projet, *projet.GetEcran(indice), l); });
}

int EcrireEcranTrapezoidalExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return EcranTrapezoidal(projet, *projet.GetEcran(indice), l); });
}

int EcrireEcranTriangulaireExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return EcranTriangulaire(projet, *projet.GetEcran(indice), l); });
}

int EcrireEcranCirculaireExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return EcranCirculaire(projet, *projet.GetEcran(indice), l); });
}

int EcrireEcranCylindriqueExterieur(const CProjet& projet, FILE* f, int indice) {
    return EcrireListe(f, [&](ListeExterieure& l) { return EcranCylindrique(projet, *projet.GetEcran(indice), l); });
}

int EcrireSurfacesExterieures(const CProjet& projet, const std::string& chemin) {
    FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) return -1;
    // The header and the records from one list, so that the count is exactly what follows.
    ListeExterieure liste;
    // The sections run after the file is opened, so a failure here leaves an emptied file; the
    // stream must still reach the closing below.
    int resultat = ToutesLesSections(projet, liste);
    if (resultat == 1) {
        std::fprintf(f, "%d\n\n", static_cast<int>(liste.size()));
        for (const EnregistrementExterieur& e : liste) EcrireEnregistrement(f, e);
    }
    // Checked before closing, because the stream may not be used afterwards. The result of fclose
    // counts too, since buffered text may reach the disk only then.
    if (std::ferror(f)) resultat = -1;
    if (std::fclose(f) != 0) resultat = -1;
    return resultat;
}
