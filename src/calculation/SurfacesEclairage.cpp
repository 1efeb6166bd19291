/*
 * Writes the text records that a lighting engine reads for the surfaces of a project, working from
 * an ordered walk of places, each tied to a section. A whole-file call counts the walk's records
 * for the header, then hands the same walk to EcrirePlacesEclairage. That function cuts it into
 * runs of one entity and section, and EcrireEntite picks the writer for the run. Volumes, profiles
 * and screens are written from a copy lifted off the room planes, so the project itself stays
 * unmoved. A result other than 1 stops the work at once, with the earlier records already in the
 * file.
 */
#include "calculation/SurfacesEclairage.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "calculation/DecalagePlansDuLocal.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

// Role codes.
constexpr int kRoleSurfaceDeCalculLumiere = 0;
constexpr int kRoleSurfaceLumiere = 1;
constexpr int kRoleSourceNaturelleLumiere = 3;
// Closing codes.
constexpr int kFermeturePlanDuLocalLumiere = 2;
// Shared by volumes, profiles, rectangular and triangular screens; the remaining screen shapes
// take one of the two codes below.
constexpr int kFermetureObstacleLumiere = 1;
constexpr int kFermeturePuitsLumiere = 0;
constexpr int kFermetureEcranOuvertLumiere = 0;   // trapezoidal and cylindrical screens
constexpr int kFermetureDisqueLumiere = 4;
constexpr int kFermetureSurfaceLumiere = 1;
// Each side of a thin obstacle stands this far off its plane, and so do surfaces on a room
// plane and windows; surfaces on a screen stand beyond the screen's own sides, m.
constexpr double kEcartCoteLumiere = 0.002;
// Twice the side offset: with a screen side at 0.002, a surface at 0.004 on the same side keeps
// 0.002 between the two. Equal values would lay them in one plane.
constexpr double kEcartSurfaceSurEcranLumiere = 0.004;

// The zero line, the grid size, the optical line and the closing code, then an empty line
// unless the record goes on.
void FinirEnregistrement(FILE* f, int nx, int ny, const CProprieteEclairage& materiau, int fermeture,
                         bool suite = false) {
    std::fprintf(f, "%d\n", 0);
    std::fprintf(f, "%d %d\n", nx, ny);
    EcrireLigneOptique(f, materiau);
    std::fprintf(f, suite ? "%d\n" : "%d\n\n", fermeture);
}

// A rectangle without extent gives back the point as constructed, since CalculerNormaleRectangle
// then leaves its output untouched; offsets built on it move nothing.
CPoint3D NormaleRectangle(const CCoinsPlan& c) {
    CPoint3D n;
    CalculerNormaleRectangle(c, n);
    return n;
}

// The azimuth as the engine takes it, within [0, 360) once printed with six decimals.
double AzimutEcrit(double azimut) {
    // fmod of an infinity or a NaN gives NaN, which would be printed as text instead of a number.
    if (!std::isfinite(azimut)) return 0.0;
    // fmod keeps the sign of its argument, hence the correction that follows: 725 gives 5, while
    // -90 stays -90 and becomes 270.
    double a = std::fmod(azimut, 360.0);
    if (a < 0) a += 360.0;
    // With six decimals 359.9999996 would be printed as 360.000000, outside the range; the limit
    // is half of the last printed digit below 360. It also catches a tiny negative angle that
    // adding 360 has rounded up to 360.
    return a >= 359.9999995 ? 0.0 : a;
}

// A natural-light opening: its three points as they stand, the grid of its face-0 material, its
// optical line, the closing 0, its azimuth and the number of sources along each edge.
int EcrireOuverture(FILE* f, const CPlan& plan, std::initializer_list<int> ordre, double azimut, int nbSourcesX,
                    int nbSourcesY) {
    const CProprieteEclairage* materiau = plan.GetProprieteEclairage(0);
    // Tested before the first line is written, so a refused opening leaves no partial record. Four
    // vertices are needed because the orders passed in reach index 3.
    if (!materiau || plan.GetNbSommets() < 4) return -1;
    std::fprintf(f, "%d %d\n", kRoleSourceNaturelleLumiere, kFormeParallelogrammeLumiere);
    for (const CPoint3D& p : PointsDecales(plan.GetSommets(), ordre, CPoint3D())) EcrirePointSurface(f, p);
    // The last argument holds back the empty line: the azimuth and the source counts still belong
    // to this record, and the line after them closes it.
    FinirEnregistrement(f, materiau->GetNX(), materiau->GetNY(), *materiau, 0, true);
    std::fprintf(f, "%lf\n", AzimutEcrit(azimut));
    std::fprintf(f, "%d %d\n\n", nbSourcesX, nbSourcesY);
    return 1;
}

// A window from its vertices 0, 1, 3; a glazed face of a skylight from its vertices 0, 3, 1.
int EcrireSourceNaturelle(const CProjet& projet, FILE* f, const PlaceEclairage& place) {
    // For a window the entity is itself the plane to write. For a glazed face the entity is the
    // whole skylight, and place.Plan gives the face.
    if (const auto* fenetre = dynamic_cast<const CPlanSurfaceRectangulaireFenetre*>(place.Entite))
        return EcrireOuverture(f, *fenetre, {0, 1, 3}, CalculerAzimutFenetre(*fenetre, &projet), fenetre->GetNbSourcesX(),
                               fenetre->GetNbSourcesY());
    const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(place.Entite);
    if (!puits) return -1;
    // Members are numbered with the walls first, so the glazed faces start at kNbParois: member
    // kNbParois is face 0, the next one face 1. EcrireFacePuits relies on the same limit.
    const int g = place.Membre - CGroupePuitsDeLumiere::kNbParois;
    // Taking 0, 3, 1 instead of 0, 1, 3 swaps the two edges leaving vertex 0, which reverses the
    // normal the three points define.
    return EcrireOuverture(f, *place.Plan, {0, 3, 1}, CalculerAzimutFaceVitree(*puits, g),
                           puits->GetNbSourcesXFaceVitree(g), puits->GetNbSourcesYFaceVitree(g));
}

// --- Work planes and room planes

int EcrireSurfaceDeCalcul(FILE* f, const PlaceEclairage& place) {
    // A work plane is described by its cell, not by a plane with a material, so places of this
    // section must carry a Cellule. With no material there is no optical line or closing code, and
    // the record ends after the grid size.
    const CCelluleEclairage& cellule = *place.Cellule;
    std::fprintf(f, "%d %d\n", kRoleSurfaceDeCalculLumiere, kFormeParallelogrammeLumiere);
    EcrirePointSurface(f, cellule.GetPoint1());
    EcrirePointSurface(f, cellule.GetPoint2());
    EcrirePointSurface(f, cellule.GetPoint3());
    std::fprintf(f, "%d %d\n\n", static_cast<int>(cellule.GetNbX()), static_cast<int>(cellule.GetNbY()));
    return 1;
}

int EcrirePlanDuLocal(FILE* f, const PlaceEclairage& place) {
    const CProprieteEclairage* materiau = place.Plan->GetProprieteEclairage(0);
    // A missing material matters only if there is a piece to write: a plane without pieces
    // succeeds with no record at all.
    if (!materiau && !place.Pieces.empty()) return -1;
    for (const Rectangle3D& piece : place.Pieces) {
        std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, kFormeParallelogrammeLumiere);
        // Corner 0 and its neighbours 1 and 3 fix the parallelogram. No offset is added: room
        // planes stay where they are, and the other surfaces are moved relative to them.
        for (int k : {0, 1, 3}) EcrirePointSurface(f, piece.Coins[k]);
        // The grid size is that of the piece, not of the material, because a plane cut around its
        // openings gives pieces of different sizes.
        FinirEnregistrement(f, piece.NbCellulesU, piece.NbCellulesV, *materiau, kFermeturePlanDuLocalLumiere);
    }
    return 1;
}

// --- Volumes and profiles

// The faces of a volume or the facets of a profile, from a copy lifted off the room planes
// that any of their vertices touches.
int EcrireGroupeObstacle(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> places) {
    // The cast relies on EcrireEntite, which calls this for volumes and profiles with places that
    // all share one entity.
    const auto& groupe = static_cast<const CGroupe&>(*places.front().Entite);
    std::vector<CPoint3D> pointsTest;
    // The vertices of all plane members are gathered, even of faces without a place in this run,
    // so that the lift suits the whole body and its faces stay joined.
    for (int i = 0; i < groupe.NombreEntites(); ++i)
        if (const auto* plan = dynamic_cast<const CPlan*>(groupe.Entite(i)))
            pointsTest.insert(pointsTest.end(), plan->GetSommets().begin(), plan->GetSommets().end());
    CopieObstacle copie;
    if (DecalerDesPlansDuLocal(projet, groupe, pointsTest, DeplacerMembres, copie) != 1) return -1;
    const auto& groupeCopie = static_cast<const CGroupe&>(*copie);
    for (const PlaceEclairage& place : places) {
        const CProprieteEclairage* materiau = place.Plan->GetProprieteEclairage(0);
        // Membre indexes the copy just as it does the original, so the copy must keep the order of
        // the members. The range and type tests turn a mismatch into a failure instead of a bad
        // access.
        const auto* faceCopie =
            place.Membre < groupeCopie.NombreEntites() ? dynamic_cast<const CPlan*>(groupeCopie.Entite(place.Membre)) : nullptr;
        if (!materiau || !faceCopie) return -1;
        std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, kFormeParallelogrammeLumiere);
        // With four vertices, skipping number 2 leaves 0, 1 and 3, the corner and two neighbours
        // of the parallelogram shape. The points come from the copy and receive no 0.002 offset:
        // the lift is their only movement.
        for (int k = 0; k < place.Plan->GetNbSommets() && k < faceCopie->GetNbSommets(); ++k)
            if (k != 2) EcrirePointSurface(f, faceCopie->GetSommets()[k]);
        FinirEnregistrement(f, materiau->GetNX(), materiau->GetNY(), *materiau, kFermetureObstacleLumiere);
    }
    return 1;
}

// --- Screens

const CPlanEcran& EcranDe(std::span<const PlaceEclairage> faces) { return static_cast<const CPlanEcran&>(*faces.front().Entite); }

// First step of the rectangular, trapezoidal, circular and cylindrical writers, which differ in
// the points they submit to the room-plane test. On 1, `copie` holds the lifted screen. The
// triangle does not pass here because its corners move separately.
int LeverEcran(const CProjet& projet, std::span<const PlaceEclairage> faces, std::span<const CPoint3D> pointsTest,
               CopieObstacle& copie) {
    return DecalerDesPlansDuLocal(projet, EcranDe(faces), pointsTest, DeplacerEcran, copie);
}

// The side of face 0 stands 0.002 along n, that of face 1 0.002 against it.
CPoint3D EcartFace(int face, const CPoint3D& n) { return Fois(face == 0 ? kEcartCoteLumiere : -kEcartCoteLumiere, n); }

// One record per piece of each face (one piece for the shapes that are not cut), with the
// points the shape gives for the face and piece; the grid size is the face material's unless
// the shape sets the piece's.
template <class PointsDeFace>
int EcrireFacesEcran(FILE* f, std::span<const PlaceEclairage> faces, int forme, int fermeture, bool blanc,
                     const PointsDeFace& pointsDeFace) {
    for (const PlaceEclairage& place : faces) {
        const CProprieteEclairage* materiau = place.Plan->GetProprieteEclairage(place.Face);
        // Checked before the pieces, so the loop below can use the material freely; a face with no
        // pieces needs none.
        if (!materiau && !place.Pieces.empty()) return -1;
        for (const Rectangle3D& piece : place.Pieces) {
            // Passed by reference to the shape's function, which may replace them. The rectangular
            // screen does so with the cell counts of the piece; the other shapes leave the
            // material's values.
            int nx = materiau->GetNX(), ny = materiau->GetNY();
            const std::vector<CPoint3D> points = pointsDeFace(place, piece, nx, ny);
            std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, forme);
            // `blanc` chooses the line format with a blank before the line end; among the screens
            // the trapezoidal one asks for it.
            for (const CPoint3D& p : points) blanc ? EcrirePointSurfaceBlanc(f, p) : EcrirePointSurface(f, p);
            FinirEnregistrement(f, nx, ny, *materiau, fermeture);
        }
    }
    return 1;
}

}  // namespace

// Unlike the other screens, the rectangle may be cut into several pieces. The lift is found on the
// whole outline, then applied to the pieces as a single displacement, so they stay joined.
int EcrireEcranRectangulaireEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> faces) {
    const CPlanEcran& ecran = EcranDe(faces);
    const PointsEcran p = LirePointsEcran(ecran);
    // The fourth corner is P1 + P2 - P0: from (0,0,0), (2,0,0) and (0,0,1) it is (2,0,1). Without
    // it, a screen touching a room plane by that corner alone would not be noticed.
    const CPoint3D pointsTest[] = {p.P[0], p.P[1], p.P[2], Moins(Plus(p.P[1], p.P[2]), p.P[0])};
    CopieObstacle copie;
    if (LeverEcran(projet, faces, pointsTest, copie) != 1) return -1;
    // The copy moved as a whole: its pieces are the screen's own, moved with it.
    const CPoint3D deplacement = Moins(LirePointsEcran(static_cast<const CPlanEcran&>(*copie)).P[0], p.P[0]);
    // Taken from the screen before the lift; a displacement of the whole does not turn it.
    const CPoint3D n = NormaleDeReference(ecran);
    return EcrireFacesEcran(f, faces, kFormeParallelogrammeLumiere, kFermetureObstacleLumiere, false,
                            [&](const PlaceEclairage& place, const Rectangle3D& piece, int& nx, int& ny) {
                                nx = piece.NbCellulesU;
                                ny = piece.NbCellulesV;
                                const CPoint3D decalage = Plus(deplacement, EcartFace(place.Face, n));
                                // The point order turns each face towards its own side. For a unit
                                // square in x and y, corners 0, 1, 3 give a normal along +z and
                                // corners 1, 0, 2 along -z, matching the sign of the offset.
                                // Changing one without the other would make a face look into the
                                // screen.
                                return place.Face == 0 ? PointsDecales(piece.Coins, {0, 1, 3}, decalage)
                                                       : PointsDecales(piece.Coins, {1, 0, 2}, decalage);
                            });
}

int EcrireEcranTrapezoidalEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> faces) {
    const CPlanEcran& ecran = EcranDe(faces);
    const PointsEcran p = LirePointsEcran(ecran);
    CopieObstacle copie;
    if (LeverEcran(projet, faces, p.P, copie) != 1) return -1;
    // The points are read back from the copy, so they already contain the lift and only the side
    // offset remains to be added.
    const PointsEcran q = LirePointsEcran(static_cast<const CPlanEcran&>(*copie));
    const CPoint3D n = NormaleDeReference(ecran);
    return EcrireFacesEcran(f, faces, kFormeQuadrilatereLumiere, kFermetureEcranOuvertLumiere, true,
                            [&](const PlaceEclairage& place, const Rectangle3D&, int&, int&) {
                                // All four corners are written, since a trapezoid's last one
                                // cannot be deduced from the other three. Face 1 runs through them
                                // in the opposite direction, 1, 0, 3, 2, so that it faces the
                                // other way.
                                return place.Face == 0 ? PointsDecales(q.P, {0, 1, 2, 3}, EcartFace(0, n))
                                                       : PointsDecales(q.P, {1, 0, 3, 2}, EcartFace(1, n));
                            });
}

// The corners may move by different amounts, so the lifted triangle can differ in shape from the
// original. The records are written from the points in `p`; the clone serves to test that shape
// against the building.
int EcrireEcranTriangulaireEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> faces) {
    const CPlanEcran& ecran = EcranDe(faces);
    // Each corner is lifted on its own, and the copy is always tested.
    PointsEcran p = LirePointsEcran(ecran);
    for (int i = 0; i < 3; ++i) p.P[static_cast<std::size_t>(i)] = DecalerPointDesPlansDuLocal(projet, p.P[static_cast<std::size_t>(i)]);
    // release() gives up the clone, and `copie` takes it over for the rest of the function.
    CopieObstacle copie(ecran.Cloner().release());
    if (!copie) return -1;
    // The lifted corners must be set before the building test, which would otherwise judge the
    // screen at its old position.
    PlacerPointsEcran(static_cast<CPlanEcran&>(*copie), p);
    if (!copie->EstDansBatiment()) return -1;
    const CPoint3D n = NormaleDeReference(ecran);
    return EcrireFacesEcran(f, faces, kFormeTriangleLumiere, kFermetureObstacleLumiere, false,
                            [&](const PlaceEclairage& place, const Rectangle3D&, int&, int&) {
                                // Swapping the first two corners reverses the turn of the
                                // triangle, and with it the side it faces.
                                return place.Face == 0 ? PointsDecales(p.P, {0, 1, 2}, EcartFace(0, n))
                                                       : PointsDecales(p.P, {1, 0, 2}, EcartFace(1, n));
                            });
}

int EcrireEcranCirculaireEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> faces) {
    const CPlanEcran& ecran = EcranDe(faces);
    CCoinsPlan coins;
    // The four corners of the reference rectangle stand in for the circle in the room-plane test.
    // They lie outside the disc, so the lift may answer to a corner where the disc itself touches
    // nothing.
    if (ecran.GetRectangleRepere(coins) != 1) return -1;
    CopieObstacle copie;
    if (LeverEcran(projet, faces, coins, copie) != 1) return -1;
    // The square around the lifted disc.
    CCoinsPlan c;
    if (static_cast<const CPlan&>(*copie).GetRectangleRepere(c) != 1) return -1;
    const CPoint3D n = NormaleRectangle(c);
    return EcrireFacesEcran(f, faces, kFormeDisqueLumiere, kFermetureDisqueLumiere, false,
                            [&](const PlaceEclairage& place, const Rectangle3D&, int&, int&) {
                                // The disc is given by a corner of its square and the two
                                // neighbours, in the same orders as a rectangle: 0, 1, 3 for face
                                // 0 and the reversed 1, 0, 2 for face 1.
                                return place.Face == 0 ? PointsDecales(c, {0, 1, 3}, EcartFace(0, n))
                                                       : PointsDecales(c, {1, 0, 2}, EcartFace(1, n));
                            });
}

int EcrireEcranCylindriqueEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> faces) {
    const CPlanEcran& ecran = EcranDe(faces);
    // A tube without extent has no box to test, and the engine no shape to take.
    const std::vector<CPoint3D> pointsTest = PointsTestCylindre(LirePointsEcran(ecran));
    if (pointsTest.empty()) return -1;
    CopieObstacle copie;
    if (LeverEcran(projet, faces, pointsTest, copie) != 1) return -1;
    const PointsEcran q = LirePointsEcran(static_cast<const CPlanEcran&>(*copie));
    return EcrireFacesEcran(f, faces, kFormeCylindreLumiere, kFermetureEcranOuvertLumiere, false,
                            [&](const PlaceEclairage&, const Rectangle3D&, int&, int&) {
                                // The place is ignored and no side offset is added: whichever face
                                // is written, the points are the same, and the records differ by
                                // their material alone.
                                return PointsDecales(q.P, {0, 2, 1}, CPoint3D());
                            });
}

namespace {

// --- Skylights

// A wall side: side 0 from c1, c0, c2 0.002 inside, any other from c0, c1, c3 0.002 outside;
// a glazed face from its vertices 0, 3, 1 as they are.
int EcrireFacePuits(FILE* f, const PlaceEclairage& place) {
    const CProprieteEclairage* materiau = place.Plan->GetProprieteEclairage(place.Face);
    if (!materiau) return -1;
    std::vector<CPoint3D> points;
    // Walls come before glazed faces in the member numbering. A wall has two sides to move apart,
    // while a glazed face is written unmoved.
    if (place.Membre < CGroupePuitsDeLumiere::kNbParois) {
        CCoinsPlan c;
        if (place.Plan->GetRectangleRepere(c) != 1) return -1;
        // 2 * Face - 1 gives -1 for side 0 and +1 for side 1, hence -0.002 or +0.002 along the
        // normal. This is the reverse of EcartFace, where face 0 of a screen goes along the
        // normal.
        const CPoint3D decalage = Fois((2 * place.Face - 1) * kEcartCoteLumiere, NormaleRectangle(c));
        // The order follows the offset: side 0, moved against the normal, takes the reversed order
        // 1, 0, 2, and side 1 the direct order 0, 1, 3.
        points = place.Face == 0 ? PointsDecales(c, {1, 0, 2}, decalage) : PointsDecales(c, {0, 1, 3}, decalage);
    } else {
        if (place.Plan->GetNbSommets() < 4) return -1;
        points = PointsDecales(place.Plan->GetSommets(), {0, 3, 1}, CPoint3D());
    }
    std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, kFormeParallelogrammeLumiere);
    for (const CPoint3D& p : points) EcrirePointSurface(f, p);
    FinirEnregistrement(f, materiau->GetNX(), materiau->GetNY(), *materiau, kFermeturePuitsLumiere);
    return 1;
}

// --- Included surfaces and windows

// The record of a surface moved by the vector: the shape's points, each line ending with a blank.
int EcrireSurfaceDecalee(FILE* f, const CPlanSurface& surface, const CPoint3D& d) {
    const CProprieteEclairage* materiau = surface.GetProprieteEclairage(0);
    int forme = 0;
    std::vector<CPoint3D> points;
    // Both the material and the shape are settled before the first line is written, so a failure
    // here leaves no partial record.
    if (!materiau || !PointsSurfaceIncluse(surface, d, forme, points)) return -1;
    std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, forme);
    for (const CPoint3D& p : points) EcrirePointSurfaceBlanc(f, p);
    FinirEnregistrement(f, materiau->GetNX(), materiau->GetNY(), *materiau, kFermetureSurfaceLumiere);
    return 1;
}

// Compares addresses, not geometry: a plane equal to a room plane but stored elsewhere does not
// count. Without a building the loop does not run and the answer is false.
bool EstPlanDuLocalDe(const CProjet& projet, const CPlan* plan) {
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
        if (batiment->GetPlanDuLocal(i) == plan) return true;
    return false;
}

int EcrireSurfaceIncluse(const CProjet& projet, FILE* f, const PlaceEclairage& place) {
    // The place holds a pointer while the public writers take an index, so the list is searched
    // for the position of the surface; -1 if it is not there.
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        if (projet.GetSurface(i) != place.Entite) continue;
        // The support decides the offset: 0.002 along the room plane's normal, or 0.004 along the
        // surface's own. Whatever does not rest on a room plane takes the second way, which never
        // reads the support.
        return EstPlanDuLocalDe(projet, projet.GetSurface(i)->GetPlanSupport())
                   ? EcrireSurfaceSurPlanDuLocalEclairage(projet, f, i)
                   : EcrireSurfaceSurEcranEclairage(projet, f, i);
    }
    return -1;
}

int EcrireFenetreDeLaPlace(const CProjet& projet, FILE* f, const PlaceEclairage& place) {
    for (int i = 0; i < projet.GetNbFenetres(); ++i)
        if (projet.GetFenetre(i) == place.Entite) return EcrireFenetreEclairage(projet, f, i);
    return -1;
}

// The records of the places that all belong to one entity.
int EcrireEntite(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> places) {
    const PlaceEclairage& premiere = places.front();
    const CEntiteGraphique* entite = premiere.Entite;
    // Volumes, profiles and screens need the whole run at once, because their faces must come from
    // one lifted copy. The other sections are written place by place further down.
    switch (premiere.Section) {
        case SectionEclairage::Volumes:
        case SectionEclairage::Profiles:
            return EcrireGroupeObstacle(projet, f, places);
        case SectionEclairage::Ecrans:
            if (dynamic_cast<const CPlanEcranRectangulaire*>(entite)) return EcrireEcranRectangulaireEclairage(projet, f, places);
            if (dynamic_cast<const CPlanEcranTrapezoidal*>(entite)) return EcrireEcranTrapezoidalEclairage(projet, f, places);
            if (dynamic_cast<const CPlanEcranTriangulaire*>(entite)) return EcrireEcranTriangulaireEclairage(projet, f, places);
            if (dynamic_cast<const CPlanEcranCirculaire*>(entite)) return EcrireEcranCirculaireEclairage(projet, f, places);
            if (dynamic_cast<const CPlanEcranCylindrique*>(entite)) return EcrireEcranCylindriqueEclairage(projet, f, places);
            return -1;
        default:
            break;
    }
    for (const PlaceEclairage& place : places) {
        // Starting from -1 makes a section without a writer a failure instead of a record silently
        // missing from the count.
        int resultat = -1;
        switch (place.Section) {
            case SectionEclairage::SurfacesDeCalcul: resultat = EcrireSurfaceDeCalcul(f, place); break;
            case SectionEclairage::PlansDuLocal: resultat = EcrirePlanDuLocal(f, place); break;
            case SectionEclairage::Puits: resultat = EcrireFacePuits(f, place); break;
            case SectionEclairage::SurfacesIncluses: resultat = EcrireSurfaceIncluse(projet, f, place); break;
            case SectionEclairage::Fenetres: resultat = EcrireFenetreDeLaPlace(projet, f, place); break;
            case SectionEclairage::SourcesNaturelles: resultat = EcrireSourceNaturelle(projet, f, place); break;
            default: break;
        }
        if (resultat != 1) return resultat;
    }
    return 1;
}

// "N R 0": the records of the walk, those of the room planes, then an empty line; the natural
// file adds S, the openings, after the 0.
void EcrireEnteteDuParcours(FILE* f, const ParcoursEclairage& parcours, bool naturel) {
    // N includes the room planes and the openings, which R and S count again. With 1 work-plane
    // record, 6 for room planes and 2 for openings, the natural header reads "9 6 0 2".
    // NbEnregistrements must agree with what the writers produce, or the header no longer matches
    // the records.
    int n = 0, r = 0, sources = 0;
    for (const PlaceEclairage& place : parcours) {
        n += place.NbEnregistrements();
        if (place.Section == SectionEclairage::PlansDuLocal) r += place.NbEnregistrements();
        if (place.Section == SectionEclairage::SourcesNaturelles) sources += place.NbEnregistrements();
    }
    if (naturel)
        std::fprintf(f, "%d %d %d %d\n\n", n, r, 0, sources);
    else
        std::fprintf(f, "%d %d %d\n\n", n, r, 0);
}

// Opens the path, writes the header and every record of the walk, closes the file.
int EcrireFichierDuParcours(const CProjet& projet, const std::string& chemin, const ParcoursEclairage& parcours,
                            bool naturel) {
    FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) return -1;
    // The header and the records from one walk, so that N counts exactly what follows.
    EcrireEnteteDuParcours(f, parcours, naturel);
    int resultat = EcrirePlacesEclairage(projet, f, parcours);
    // The writers ignore what fprintf returns; the stream's error flag gathers those failures and
    // must be read before the stream is closed.
    if (std::ferror(f)) resultat = -1;
    // Closing writes out what is still buffered and can fail by itself, on a full disk for
    // instance. It runs after a failed section too, so the stream is always released.
    if (std::fclose(f) != 0) resultat = -1;
    return resultat;
}

// The places of the walk that belong to the sections from `premiere` to `derniere`.
int EcrireSections(const CProjet& projet, FILE* f, const ParcoursEclairage& parcours, SectionEclairage premiere,
                   SectionEclairage derniere) {
    // The range compares enumerators, so it depends on the order in which SectionEclairage
    // declares them. The copy keeps the order of the walk, which leaves the places of one entity
    // side by side.
    std::vector<PlaceEclairage> places;
    for (const PlaceEclairage& place : parcours)
        if (place.Section >= premiere && place.Section <= derniere) places.push_back(place);
    return EcrirePlacesEclairage(projet, f, places);
}

}  // namespace

// Only neighbouring places are grouped: A, A, B gives a run of two and a run of one, but A, B, A
// gives three runs, and A would be lifted twice. An empty list writes nothing and answers 1.
int EcrirePlacesEclairage(const CProjet& projet, FILE* f, std::span<const PlaceEclairage> places) {
    for (std::size_t debut = 0; debut < places.size();) {
        std::size_t fin = debut + 1;
        // The section is compared as well as the entity, since one skylight can supply both walls
        // and openings, and these need different writers.
        while (fin < places.size() && places[fin].Entite == places[debut].Entite &&
               places[fin].Section == places[debut].Section)
            ++fin;
        const int resultat = EcrireEntite(projet, f, places.subspan(debut, fin - debut));
        if (resultat != 1) return resultat;
        debut = fin;
    }
    return 1;
}

// `forme` and `points` are set only when the answer is true. The tests on four vertices protect
// index 3; a circle needs just three.
bool PointsSurfaceIncluse(const CPlanSurface& surface, const CPoint3D& d, int& forme, std::vector<CPoint3D>& points) {
    const std::vector<CPoint3D>& v = surface.GetSommets();
    if (v.size() < 3) return false;
    if (dynamic_cast<const CPlanSurfaceRectangulaire*>(&surface) && v.size() >= 4) {
        forme = kFormeParallelogrammeLumiere;
        points = PointsDecales(v, {0, 1, 3}, d);
    } else if (dynamic_cast<const CPlanSurfaceTrapezoidale*>(&surface) && v.size() >= 4) {
        forme = kFormeQuadrilatereLumiere;
        points = PointsDecales(v, {0, 1, 3, 2}, d);
    } else if (dynamic_cast<const CPlanSurfaceCirculaire*>(&surface)) {
        // The square around the circle: a corner and its two neighbours.
        forme = kFormeDisqueLumiere;
        // With V0 = (0,0), V1 = (1,0) and V2 = (0,1), the points are (-1,-1), (1,-1) and (-1,1): a
        // square of side 2 around the unit circle. This supposes V0 at the centre and V1, V2 at
        // the ends of two perpendicular radii.
        points = {Plus(Moins(Moins(Fois(3, v[0]), v[1]), v[2]), d), Plus(Moins(Plus(v[0], v[1]), v[2]), d),
                  Plus(Moins(Plus(v[0], v[2]), v[1]), d)};
    } else {
        return false;
    }
    return true;
}

CPoint3D DecalageSurfaceSurEcran(const CPlanSurface& surface) {
    const std::vector<CPoint3D>& v = surface.GetSommets();
    if (v.size() < 3) return {};
    // The last vertex is used instead of number 3, so the formula also serves a surface with three
    // vertices.
    const CPoint3D n = Vectoriel(Moins(v[1], v[0]), Moins(v.back(), v[0]));
    const double longueur = Norme(n);
    // One factor both normalises and scales: edges of 2 and 1 at right angles give a length of 2,
    // a factor of 0.002 and an offset of 0.004. A zero length gives no offset instead of a
    // division by zero.
    return longueur > 0 ? Fois(kEcartSurfaceSurEcranLumiere / longueur, n) : CPoint3D();
}

// The index must be valid, as the surface is dereferenced unchecked; EcrireSurfaceIncluse passes
// one it has just found.
int EcrireSurfaceSurEcranEclairage(const CProjet& projet, FILE* f, int indice) {
    return EcrireSurfaceDecalee(f, *projet.GetSurface(indice), DecalageSurfaceSurEcran(*projet.GetSurface(indice)));
}

int EcrireSurfaceSurPlanDuLocalEclairage(const CProjet& projet, FILE* f, int indice) {
    const CPlanSurface& surface = *projet.GetSurface(indice);
    if (!surface.GetPlanSupport()) return -1;
    // The direction comes from the support, not from the surface, so the order of the surface's
    // own vertices has no effect on the side it moves to.
    return EcrireSurfaceDecalee(f, surface, Fois(kEcartCoteLumiere, NormaleDeReference(*surface.GetPlanSupport())));
}

// Writes the window as an ordinary surface moved off its support, whereas EcrireSourceNaturelle
// writes it unmoved, as an opening with an azimuth.
int EcrireFenetreEclairage(const CProjet& projet, FILE* f, int indice) {
    const CPlanSurfaceRectangulaireFenetre& fenetre = *projet.GetFenetre(indice);
    const CProprieteEclairage* materiau = fenetre.GetProprieteEclairage(0);
    if (!materiau || !fenetre.GetPlanSupport() || fenetre.GetNbSommets() < 4) return -1;
    const CPoint3D d = Fois(kEcartCoteLumiere, NormaleDeReference(*fenetre.GetPlanSupport()));
    std::fprintf(f, "%d %d\n", kRoleSurfaceLumiere, kFormeParallelogrammeLumiere);
    for (const CPoint3D& p : PointsDecales(fenetre.GetSommets(), {0, 1, 3}, d)) EcrirePointSurfaceBlanc(f, p);
    FinirEnregistrement(f, materiau->GetNX(), materiau->GetNY(), *materiau, kFermetureSurfaceLumiere);
    return 1;
}

namespace {

// Each call walks the project again. A file put together from the header and section functions is
// consistent only if the project does not change between the calls.
int EcrireSectionsArtificielles(const CProjet& projet, FILE* f, SectionEclairage premiere, SectionEclairage derniere) {
    return EcrireSections(projet, f, ParcourirEclairageArtificiel(projet), premiere, derniere);
}

}  // namespace

int EcrireEnteteSurfacesEclairage(const CProjet& projet, FILE* f) {
    EcrireEnteteDuParcours(f, ParcourirEclairageArtificiel(projet), false);
    return 1;
}

int EcrireSurfacesDeCalculEclairage(const CProjet& projet, FILE* f) {
    return EcrireSectionsArtificielles(projet, f, SectionEclairage::SurfacesDeCalcul, SectionEclairage::SurfacesDeCalcul);
}

int EcrirePlansDuLocalEclairage(const CProjet& projet, FILE* f) {
    return EcrireSectionsArtificielles(projet, f, SectionEclairage::PlansDuLocal, SectionEclairage::PlansDuLocal);
}

// One range from Volumes to Puits also takes in the profiles and screens, as long as
// SectionEclairage declares them in between.
int EcrireObstaclesEclairage(const CProjet& projet, FILE* f) {
    return EcrireSectionsArtificielles(projet, f, SectionEclairage::Volumes, SectionEclairage::Puits);
}

int EcrireSurfacesInclusesEclairage(const CProjet& projet, FILE* f) {
    return EcrireSectionsArtificielles(projet, f, SectionEclairage::SurfacesIncluses, SectionEclairage::Fenetres);
}

int EcrireSurfacesEclairage(const CProjet& projet, const std::string& chemin) {
    return EcrireFichierDuParcours(projet, chemin, ParcourirEclairageArtificiel(projet), false);
}

int EcrireSurfacesNaturel(const CProjet& projet, const std::string& chemin) {
    return EcrireFichierDuParcours(projet, chemin, ParcourirEclairageNaturel(projet), true);
}

int EcrireEnteteSurfacesNaturel(const CProjet& projet, FILE* f) {
    EcrireEnteteDuParcours(f, ParcourirEclairageNaturel(projet), true);
    return 1;
}

// Goes through the artificial walk, whereas EcrireSurfacesNaturel takes the room planes from the
// natural one; both walks must give the same places for this section.
int EcrirePlansDuLocalNaturel(const CProjet& projet, FILE* f) { return EcrirePlansDuLocalEclairage(projet, f); }

int EcrireParoisPuitsNaturel(const CProjet& projet, FILE* f) {
    return EcrireSections(projet, f, ParcourirEclairageNaturel(projet), SectionEclairage::Puits, SectionEclairage::Puits);
}

int EcrireSourcesNaturelles(const CProjet& projet, FILE* f) {
    return EcrireSections(projet, f, ParcourirEclairageNaturel(projet), SectionEclairage::SourcesNaturelles,
                          SectionEclairage::SourcesNaturelles);
}

void CalculerNormaleRectangle(const CCoinsPlan& c, CPoint3D& normale) {
    // With c0 = (0,0,0), c1 = (2,0,0) and c3 = (0,3,0), the product is (0,0,6), its length 6 and
    // the normal (0,0,1). Exchanging c1 and c3 would reverse it.
    const CPoint3D u = Moins(c[1], c[0]), v = Moins(c[3], c[0]);
    const CPoint3D w = Vectoriel(u, v);
    const double longueur = Norme(w);
    if (longueur == 0) return;
    normale = Fois(1 / longueur, w);
}

CPoint3D NormaleDeReference(const CPlan& plan) {
    CCoinsPlan c;
    CPoint3D n;
    // Without a reference rectangle `n` keeps its initial value, and the offsets computed from it
    // leave the surface in place.
    if (plan.GetRectangleRepere(c) == 1) CalculerNormaleRectangle(c, n);
    return n;
}

// "%lf" keeps six decimals, so the 0.002 and 0.004 offsets survive in the file.
void EcrirePointSurface(FILE* f, const CPoint3D& p) { std::fprintf(f, "%lf %lf %lf\n", p.x, p.y, p.z); }
// The format used for trapezoidal screens, included surfaces and windows written as surfaces.
void EcrirePointSurfaceBlanc(FILE* f, const CPoint3D& p) { std::fprintf(f, "%lf %lf %lf \n", p.x, p.y, p.z); }

void EcrireLigneOptique(FILE* f, const CProprieteEclairage& materiau) {
    std::fprintf(f, "%lf ", materiau.GetReflexion());
    // The stored type 0 is written as 1, and any other value as 2.
    std::fprintf(f, "%d ", materiau.GetTypeReflexion() == 0 ? 1 : 2);
    std::fprintf(f, "%lf\n", materiau.GetTransmission());
}
