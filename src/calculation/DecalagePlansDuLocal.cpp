/*
 * Finds the room planes that an obstacle's test points touch and moves a copy of the obstacle off
 * them by a small offset, either into the room or out of the building. AjouterContacts gathers one
 * direction per distinct normal, and DeplacerCopieObstacle clones the obstacle, shifts the clone
 * by their sum through the caller's function and checks on which side it stands. The obstacle
 * itself is never changed. The remaining functions supply the moves for groups and screens, and
 * the test points.
 */
#include "calculation/DecalagePlansDuLocal.h"

#include <cmath>
#include <optional>

#include "core/Appli.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

// Applies to each component of unit normals, so it does not depend on the size of the planes.
constexpr double kToleranceNormales = 1e-5;

// The plane's unit normal when the point lies within kDecalagePlansDuLocal of it.
std::optional<CPoint3D> NormaleSiContact(const CPlan& plan, const CPoint3D& p) {
    double a = 0, b = 0, c = 0, d = 0;
    // Fewer than three vertices define no plane. The negated test on the norm below also turns
    // away a NaN.
    if (plan.GetNbSommets() < 3) return {};
    plan.CalculerEquation(a, b, c, d);
    const double norme = std::sqrt(a * a + b * b + c * c);
    if (!(norme > 0)) return {};
    // The equation is a*x + b*y + c*z = d, and dividing by the norm makes it a distance: (0, 0, 2,
    // 6) is the plane z = 3. The distance is to the unbounded plane, so a point beyond the outline
    // of the wall counts as touching too.
    if (std::fabs(a * p.x + b * p.y + c * p.z - d) / norme > kDecalagePlansDuLocal) return {};
    return CPoint3D(a / norme, b / norme, c / norme);
}

// Opposite normals are different here, so two facing walls each keep their direction.
bool MemeNormale(const CPoint3D& u, const CPoint3D& v) {
    return EgaliteReels(u.x, v.x, kToleranceNormales) && EgaliteReels(u.y, v.y, kToleranceNormales) &&
           EgaliteReels(u.z, v.z, kToleranceNormales);
}

// The building's floor: the horizontal room plane at the height 0 every shell puts its floor at
// (wherever the shell places it in its list); -1 when none.
int IndicePlancher(const CBatiment& batiment) {
    for (int i = 0; i < batiment.GetNbPlansDuLocal(); ++i) {
        const CPlanDuLocal* plan = batiment.GetPlanDuLocal(i);
        if (!plan || plan->GetNbSommets() < 3) continue;
        bool auSol = true;
        // All vertices must be at height 0; a wall that merely stands on the floor has others
        // above it.
        for (const CPoint3D& s : plan->GetSommets()) auSol = auSol && std::fabs(s.z) < 1e-9;
        if (auSol) return i;
    }
    return -1;
}

// Adds, point by point and plane by plane, the unit normal of each room plane a point touches
// (turned by `sens` of the plane's index) unless the list holds it already. True when one was added.
template <class Sens>
bool AjouterContacts(const CProjet& projet, std::span<const CPoint3D> pointsTest, std::vector<CPoint3D>& normales,
                     const Sens& sens) {
    // `normales` is read as well as filled: directions already in it are not added again.
    const CBatiment* batiment = projet.GetBatiment();
    bool ajoute = false;
    for (const CPoint3D& p : pointsTest) {
        for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i) {
            const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
            const std::optional<CPoint3D> u = plan ? NormaleSiContact(*plan, p) : std::nullopt;
            if (!u) continue;
            const CPoint3D direction = Fois(sens(i), *u);
            bool dejaVue = false;
            // Without this test a wall touched by four points would push the copy four times as
            // far. The comparison is made on the turned direction, the form the list holds.
            for (const CPoint3D& v : normales) dejaVue = dejaVue || MemeNormale(direction, v);
            if (dejaVue) continue;
            normales.push_back(direction);
            ajoute = true;
        }
    }
    return ajoute;
}

// The copy of the obstacle moved by kDecalagePlansDuLocal times the sum of the directions, and
// kept when it then stands where it must.
int DeplacerCopieObstacle(const CEntiteGraphique& obstacle, const std::vector<CPoint3D>& directions,
                          const DeplacerCopie& deplacer, bool dedans, CopieObstacle& copie) {
    // The clone changes owner so that it is freed by LibererCopieObstacle rather than by a plain
    // delete.
    copie = CopieObstacle(obstacle.Cloner().release());
    if (!copie) return -1;
    // Without contact the copy is returned where the obstacle stands, and its side of the building
    // is not checked.
    if (directions.empty()) return 1;
    CPoint3D deplacement;
    // In a corner the offsets add up: normals (1, 0, 0) and (0, 1, 0) move the copy by one offset
    // along x and one along y.
    for (const CPoint3D& u : directions) deplacement = Plus(deplacement, Fois(kDecalagePlansDuLocal, u));
    deplacer(*copie, deplacement);
    if (dedans ? !copie->EstDansBatiment() : !copie->EstHorsBatiment()) {
        // On failure the caller receives an empty copy, never one on the wrong side.
        copie.reset();
        return -1;
    }
    return 1;
}

}  // namespace

// The surfaces of a screen or volume are removed while the object still exists, then it is
// deleted. A null pointer passes through: both casts give null and deleting null does nothing.
void LibererCopieObstacle::operator()(CEntiteGraphique* copie) const {
    if (auto* ecran = dynamic_cast<CPlanEcran*>(copie)) ecran->SupprimerSurfacesEtProfiles();
    if (auto* volume = dynamic_cast<CGroupeVolume*>(copie)) volume->DetruireSurfaces();
    delete copie;
}

std::vector<CPoint3D> NormalesDeContact(const CProjet& projet, std::span<const CPoint3D> pointsTest) {
    std::vector<CPoint3D> normales;
    AjouterContacts(projet, pointsTest, normales, [](int) { return 1.0; });
    return normales;
}

bool ChercherContactsPlansDuLocal(const CProjet& projet, std::span<const CPoint3D> pointsTest,
                                  std::vector<CPoint3D>& directions) {
    const int plancher = projet.GetBatiment() ? IndicePlancher(*projet.GetBatiment()) : -1;
    // Outside, the normals are reversed to lead away from the room, except the floor's, which
    // keeps its direction as it does inside. Without a floor the index is -1, which matches no
    // plane, and all are reversed. `directions` is not emptied, so successive calls can accumulate
    // contacts.
    return AjouterContacts(projet, pointsTest, directions, [plancher](int i) { return i == plancher ? 1.0 : -1.0; });
}

int DecalerDesPlansDuLocal(const CProjet& projet, const CEntiteGraphique& obstacle, std::span<const CPoint3D> pointsTest,
                           const DeplacerCopie& deplacer, CopieObstacle& copie) {
    return DeplacerCopieObstacle(obstacle, NormalesDeContact(projet, pointsTest), deplacer, true, copie);
}

int DecalerHorsDuBatiment(const CProjet& projet, const CEntiteGraphique& obstacle, std::span<const CPoint3D> pointsTest,
                          const DeplacerCopie& deplacer, CopieObstacle& copie) {
    std::vector<CPoint3D> directions;
    ChercherContactsPlansDuLocal(projet, pointsTest, directions);
    return DeplacerCopieObstacle(obstacle, directions, deplacer, false, copie);
}

CPoint3D DecalerPointDesPlansDuLocal(const CProjet& projet, CPoint3D point) {
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i) {
        // Each plane is tested against the point as the preceding ones left it, so the order of
        // the planes matters; nothing is summed or compared for duplicates as it is for obstacles.
        if (const std::optional<CPoint3D> u = NormaleSiContact(*batiment->GetPlanDuLocal(i), point)) {
            point.x += kDecalagePlansDuLocal * u->x;
            point.y += kDecalagePlansDuLocal * u->y;
            point.z += kDecalagePlansDuLocal * u->z;
        }
    }
    return point;
}

void DeplacerMembres(CEntiteGraphique& copie, const CPoint3D& deplacement) {
    // The cast is unchecked: the copy must be a CGroupe. Members that are not planes stay where
    // they are.
    auto& groupe = static_cast<CGroupe&>(copie);
    for (int i = 0; i < groupe.NombreEntites(); ++i) {
        auto* plan = dynamic_cast<CPlan*>(groupe.Entite(i));
        if (!plan) continue;
        for (int k = 0; k < plan->GetNbSommets(); ++k) {
            CPoint3D s;
            plan->GetSommet(k, s);
            plan->SetSommet(k, Plus(s, deplacement));
        }
    }
}

PointsEcran LirePointsEcran(const CPlanEcran& ecran) {
    PointsEcran p;
    ecran.GetPoint1(p.P[0]);
    ecran.GetPoint2(p.P[1]);
    ecran.GetPoint3(p.P[2]);
    // Only a trapezoidal screen fills the fourth point; for the others P[3] keeps its initial
    // value.
    if (const auto* trapeze = dynamic_cast<const CPlanEcranTrapezoidal*>(&ecran)) trapeze->GetPoint4(p.P[3]);
    return p;
}

// The points must all be set before ConstruireSommets, the trapezoid's fourth included, since the
// vertices are rebuilt from them.
void PlacerPointsEcran(CPlanEcran& ecran, const PointsEcran& p) {
    ecran.SetPoint1(p.P[0]);
    ecran.SetPoint2(p.P[1]);
    ecran.SetPoint3(p.P[2]);
    if (auto* e = dynamic_cast<CPlanEcranRectangulaire*>(&ecran)) e->ConstruireSommets();
    if (auto* e = dynamic_cast<CPlanEcranTrapezoidal*>(&ecran)) {
        e->SetPoint4(p.P[3]);
        e->ConstruireSommets();
    }
    if (auto* e = dynamic_cast<CPlanEcranTriangulaire*>(&ecran)) e->ConstruireSommets();
    if (auto* e = dynamic_cast<CPlanEcranCirculaire*>(&ecran)) e->ConstruireSommets();
    if (auto* e = dynamic_cast<CPlanEcranCylindrique*>(&ecran)) e->ConstruireSommets();
}

void DeplacerEcran(CEntiteGraphique& copie, const CPoint3D& deplacement) {
    auto& ecran = static_cast<CPlanEcran&>(copie);
    PointsEcran p = LirePointsEcran(ecran);
    // The fourth point is shifted for every screen, but PlacerPointsEcran writes it back to
    // trapezoids only.
    for (CPoint3D& point : p.P) point = Plus(point, deplacement);
    PlacerPointsEcran(ecran, p);
}

std::vector<CPoint3D> PointsTestCylindre(const PointsEcran& p) {
    const CPoint3D r = Moins(p.P[1], p.P[0]), a = Moins(p.P[2], p.P[0]);
    const CPoint3D axr = Vectoriel(a, r);
    const double longueur = Norme(axr);
    // |a x r| is |a||r| times the sine of their angle, so this refuses a zero radius, a zero axis
    // and a radius lying along the axis; the answer is then an empty list.
    if (!(longueur > 1e-12 * Norme(a) * Norme(r)) || !(Norme(a) > 0)) return {};
    // w is perpendicular to axis and radius and as long as the radius. With r = (1, 0, 0) and a =
    // (0, 0, 3), a x r = (0, 3, 0) and w = (0, 1, 0); the corners at the first end are (-1, -1),
    // (1, -1), (1, 1) and (-1, 1), repeated at z = 3.
    const CPoint3D w = Fois(Norme(r) / longueur, axr);
    std::vector<CPoint3D> points;
    for (const CPoint3D& base : {p.P[0], Plus(p.P[0], a)}) {
        points.push_back(Moins(Moins(base, r), w));
        points.push_back(Moins(Plus(base, r), w));
        points.push_back(Plus(Plus(base, r), w));
        points.push_back(Plus(Moins(base, r), w));
    }
    return points;
}

std::vector<CPoint3D> PointsDecales(std::span<const CPoint3D> points, std::initializer_list<int> ordre,
                                    const CPoint3D& decalage) {
    std::vector<CPoint3D> resultat;
    // The indices are not checked and must lie within `points`. They set the order of the result:
    // {2, 0} gives the third point, then the first, each shifted.
    for (int i : ordre) resultat.push_back(Plus(points[static_cast<std::size_t>(i)], decalage));
    return resultat;
}
