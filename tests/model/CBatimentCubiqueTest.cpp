// The box building: its six room planes, sizes, containment tests, fitting-zone volumes,
// refusal of impossible dimensions and copies.
#include "model/geometrie/CBatimentCubique.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "GeometrieTestOutils.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "photometry/CTableau3dim.h"
#include "support/ModeleTest.h"

namespace {

class BatimentCubique : public EtatPropreTest {};

// Returns u x v, right-handed, so the order of the arguments decides which side the result points
// to. Swapping them would turn every inward normal below into an outward one.
CPoint3D Vectoriel(const CPoint3D& u, const CPoint3D& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

TEST_F(BatimentCubique, PlansDuLocalRegardentDansLaBoite) {
    const CBatimentCubique boite(10, 5, 4);
    ASSERT_EQ(boite.GetNbPlansDuLocal(), 6);
    EXPECT_EQ(boite.GetNumeroEntite(), 1);
    EXPECT_GE(CompteurEntites(0, TYPE_PLAN_DU_LOCAL), 6);

    // Unit normal of face 0 and the plane's offset along it (n . p = d on the plane).
    struct Cas {
        const char* nom;
        CPoint3D sommet0;
        CPoint3D normale;
        double d;
        double aire;
    };
    // The rows follow the plane indices of the box: walls 0 to 3, floor 4, ceiling 5. Each d is
    // the normal dotted with the row's vertex: for x = a, (-1, 0, 0) . (10, 5, 0) = -10, and for
    // the ceiling, (0, 0, -1) . (0, 5, 4) = -4. Areas come from the sides, 10 * 4 = 40 for a long
    // wall and 5 * 4 = 20 for a short one.
    const Cas cas[] = {
        {"mur y = 0", {10, 0, 0}, {0, 1, 0}, 0, 40},   {"mur x = a", {10, 5, 0}, {-1, 0, 0}, -10, 20},
        {"mur y = b", {0, 5, 0}, {0, -1, 0}, -5, 40},  {"mur x = 0", {0, 0, 0}, {1, 0, 0}, 0, 20},
        {"sol", {0, 0, 0}, {0, 0, 1}, 0, 50},          {"plafond", {0, 5, 4}, {0, 0, -1}, -4, 50},
    };
    for (int i = 0; i < 6; ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.nom);
        const CPlanDuLocal* plan = boite.GetPlanDuLocal(i);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->GetNumeroEntite(), i + 1);
        EXPECT_FALSE(plan->PlanContraint);
        ASSERT_EQ(plan->GetNbSommets(), 4);
        EXPECT_EQ(plan->GetSommets()[0], c.sommet0);
        EXPECT_TRUE(plan->EstRectangle());

        // Face 0 as the planes define it: (V1 - V0) x (Vn-1 - V0).
        const std::vector<CPoint3D>& v = plan->GetSommets();
        // v[3] is the last vertex because the count was asserted to be 4. The cross product's
        // length is the rectangle's area, 40 for the wall y = 0, hence the division before
        // comparing with a unit normal.
        const CPoint3D n = Vectoriel(Moins(v[1], v[0]), Moins(v[3], v[0]));
        const double norme = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        EXPECT_EQ(CPoint3D(n.x / norme, n.y / norme, n.z / norme), c.normale);

        double a = 0, b = 0, cc = 0, d = 0;
        ASSERT_EQ(plan->CalculerEquation(a, b, cc, d), 1);
        // The equation's coefficients need not form a unit vector, so d is divided by the same
        // length as a, b and cc. Only then is it the offset along the normal that the table holds.
        const double k = std::sqrt(a * a + b * b + cc * cc);
        EXPECT_EQ(CPoint3D(a / k, b / k, cc / k), c.normale);
        EXPECT_NEAR(d / k, c.d, 1e-9);
        EXPECT_NEAR(plan->CalculerSurface(), c.aire, 1e-9);
    }
    EXPECT_DOUBLE_EQ(boite.CalculerVolume(), 200);
    EXPECT_DOUBLE_EQ(boite.CalculerSurfaceAuSol(), 50);
}

TEST_F(BatimentCubique, DimensionsNonPositivesRefusees) {
    // One dimension is bad in each row, so each of the three is shown to be checked by itself, for
    // zero as well as for a negative value.
    const struct {
        const char* nom;
        double a, b, c;
    } cas[] = {{"longueur nulle", 0, 5, 4}, {"largeur negative", 10, -1, 4}, {"hauteur nulle", 10, 5, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentCubique boite(c.a, c.b, c.c);
        EXPECT_EQ(boite.ConstruirePlansDuLocal(), -1);
        // The count stays at 6 even when nothing was built, and each slot then reads as null. Code
        // that loops up to GetNbPlansDuLocal must therefore test every pointer.
        ASSERT_EQ(boite.GetNbPlansDuLocal(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(boite.GetPlanDuLocal(i), nullptr);
    }

    // Rebuilding a good box with a bad height drops the planes it had.
    CBatimentCubique boite(10, 5, 4);
    boite.SetHauteur(-2);
    EXPECT_EQ(boite.ConstruirePlansDuLocal(), -1);
    EXPECT_EQ(boite.GetPlanDuLocal(0), nullptr);
}

TEST_F(BatimentCubique, ContientPointSelonLaMarge) {
    const CBatimentCubique boite(10, 5, 4);
    // The walls belong to the box, and a point exactly at the margin's distance still counts as
    // inside. A negative margin does not widen the box: -0.1 refuses the point on the wall just as
    // 0.1 does. With a margin of 3 the range in y would run from 3 to 5 - 3 = 2, which is empty,
    // so even the centre is refused.
    const struct {
        const char* nom;
        CPoint3D point;
        double marge;
        bool dedans;
    } cas[] = {
        {"centre", {5, 2.5, 2}, 0, true},
        {"sur un mur, sans marge", {0, 2, 2}, 0, true},
        {"sur un mur, marge 0.1", {0, 2, 2}, 0.1, false},
        {"sur un mur, marge -0.1", {0, 2, 2}, -0.1, false},
        {"a 0.1 du mur, marge 0.1", {0.1, 2, 2}, 0.1, true},
        {"sur le plafond", {5, 2.5, 4}, 0, true},
        {"juste au-dela de x = a", {10.001, 2, 2}, 0, false},
        {"sous le sol", {5, 2.5, -0.001}, 0, false},
        {"marge plus grande que la demi-largeur", {5, 2.5, 2}, 3, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(boite.ContientPoint(c.point, c.marge), c.dedans);
    }
}

TEST_F(BatimentCubique, ContientEtExclutPolygones) {
    const CBatimentCubique boite(10, 5, 4);
    // The two answers are not opposites. A polygon that straddles a wall is neither contained nor
    // excluded, so a caller has three outcomes to handle. Lying in the floor's plane counts as
    // contained, while a single vertex 0.001 below it is enough to lose that.
    const struct {
        const char* nom;
        std::vector<CPoint3D> sommets;
        bool contenu, exclu;
    } cas[] = {
        {"dans le plan du sol", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, true, false},
        {"un sommet a z = -0.001", {{1, 1, 0}, {2, 1, 0}, {2, 2, -0.001}}, false, false},
        {"a cheval sur le mur x = a", {{9, 1, 1}, {11, 1, 1}, {11, 2, 1}}, false, false},
        {"tout sous le sol", {{1, 1, -2}, {2, 1, -2}, {2, 2, -1}}, false, true},
        {"tout au-dela de y = b", {{1, 6, 1}, {2, 6, 1}, {2, 7, 2}}, false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(boite.ContientPolygone(c.sommets), c.contenu);
        EXPECT_EQ(boite.ExclutPolygone(c.sommets), c.exclu);
    }
}

// A fitting zone that reaches beyond a wall used to be given its whole volume, as if the
// premises extended to the zone's limit; only the part inside the box counts.
TEST_F(BatimentCubique, VolumesDesZonesLimitesALaBoite) {
    const CBatimentCubique boite(10, 5, 4);
    CEncombrementAcoustique grille;
    grille.SetNbZonesX(3);
    // Each limit is the far end of its zone and the near end of the next one; the first zone
    // starts at 0.
    grille.SetLimiteX(0, 4);
    grille.SetLimiteX(1, 12);   // 4 .. 12: 6 m inside
    grille.SetLimiteX(2, 15);   // 12 .. 15: wholly outside
    grille.SetNbZonesY(1);
    grille.SetLimiteY(0, 5);
    grille.SetNbZonesZ(2);
    grille.SetLimiteZ(0, 2.5);
    grille.SetLimiteZ(1, 6);   // 2.5 .. 6: 1.5 m under the ceiling

    // The table has one cell per zone, indexed in the order x, y, z, so its sizes must match the
    // zone counts set on the grid.
    CTableau3dim volumes(3, 1, 2);
    ASSERT_EQ(boite.CalculerVolumesZones(&grille, &volumes), 1);
    // Each side is cut to the box before multiplying. The zone past both wall and ceiling is 8 x 5
    // x 3.5 in the grid but counts as 6 * 5 * 1.5 = 45. The zone starting at x = 12 must give 0,
    // not a negative length from 10 - 12.
    const struct {
        const char* nom;
        unsigned i, k;
        double volume;
    } cas[] = {
        {"zone entiere", 0, 0, 4 * 5 * 2.5},      {"depasse le plafond", 0, 1, 4 * 5 * 1.5},
        {"depasse le mur x = a", 1, 0, 6 * 5 * 2.5}, {"depasse mur et plafond", 1, 1, 6 * 5 * 1.5},
        {"hors de la boite", 2, 0, 0},             {"hors de la boite, en haut", 2, 1, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(volumes.GetValeur(c.i, 0u, c.k), c.volume, 1e-4);
    }
    EXPECT_EQ(boite.CalculerVolumesZones(nullptr, &volumes), -1);
    EXPECT_EQ(boite.CalculerVolumesZones(&grille, nullptr), -1);
}

TEST_F(BatimentCubique, ToitureEtCopie) {
    CBatimentCubique boite(10, 5, 4);
    // Among the box's own planes, the ceiling at index 5 is roof and the floor at index 4 is not.
    // Null and a plane that belongs to no building are answered with false rather than treated as
    // errors.
    EXPECT_TRUE(boite.EstPlanDeToiture(boite.GetPlanDuLocal(5)));
    EXPECT_FALSE(boite.EstPlanDeToiture(boite.GetPlanDuLocal(4)));
    EXPECT_FALSE(boite.EstPlanDeToiture(nullptr));
    CPlanDuLocal etranger;
    EXPECT_FALSE(boite.EstPlanDeToiture(&etranger));

    CProprieteAcoustique propriete;
    // The property is set on the original before cloning, so that its absence from the clone
    // further down means something.
    boite.GetPlanDuLocal(0)->SetProprieteAcoustique(&propriete, 0);
    const std::unique_ptr<CEntiteGraphique> clone = boite.Cloner();
    // Cloner returns the base entity type, hence the cast. The clone pointer keeps ownership, and
    // copie is valid only as long as it lives.
    const auto* copie = dynamic_cast<const CBatimentCubique*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_DOUBLE_EQ(copie->GetLongueur(), 10);
    EXPECT_DOUBLE_EQ(copie->GetLargeur(), 5);
    EXPECT_DOUBLE_EQ(copie->GetHauteur(), 4);
    ASSERT_NE(copie->GetPlanDuLocal(0), nullptr);
    EXPECT_NE(copie->GetPlanDuLocal(0), boite.GetPlanDuLocal(0));
    EXPECT_EQ(copie->GetPlanDuLocal(5)->GetSommets(), boite.GetPlanDuLocal(5)->GetSommets());
    EXPECT_EQ(copie->GetPlanDuLocal(0)->GetProprieteAcoustique(0), nullptr);
    EXPECT_TRUE(copie->EstPlanDeToiture(copie->GetPlanDuLocal(5)));
    // Roof membership goes by which building owns the plane, not by shape: the original's ceiling
    // has the same vertices as the copy's and is still refused.
    EXPECT_FALSE(copie->EstPlanDeToiture(boite.GetPlanDuLocal(5)));
}

}  // namespace
