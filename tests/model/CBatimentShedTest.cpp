/*
 * Checks a hall whose roof is a row of equal sawteeth, from its geometry through its saved record
 * to its drawing. The constructor takes length, width, wall height, tooth height, the ridge's
 * position as a fraction of the tooth's width, and the number of teeth; the room planes are built
 * from these. Plane order is the thread through the tests: four walls, the floor, then two roof
 * panes per tooth from index 5. Containment and zone volumes are checked against the toothed
 * profile rather than the bounding box. Reading a record rebuilds the planes, so the limits on
 * dimensions apply there too.
 */
#include "model/geometrie/CBatimentShed.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "photometry/CTableau3dim.h"
#include "support/ModeleTest.h"

namespace {

// Three sheds 3 m wide over a 9 x 6 hall with 4 m walls: ridges at x = 1.5, 4.5, 7.5, z = 6,
// valleys at x = 3 and 6, z = 4.
CBatimentShed TroisSheds() { return CBatimentShed(9, 6, 4, 2, 0.5, 3); }

class BatimentShed : public EtatPropreTest {};

TEST_F(BatimentShed, PlansDuLocalFace0VersLeLocal) {
    struct Cas { const char* nom; double a, b, c, h, l; int n; };
    // The fraction l puts the ridge at l times the tooth's width: with five teeth over 6 m and l =
    // 0.3, the first ridge is at 0.3 * 1.2 = 0.36. The ends 0 and 1 are legal, and there one pane
    // of each tooth stands upright.
    const Cas cas[] = {
        {"un shed", 10, 20, 5, 2, 0.5, 1},
        {"trois sheds", 9, 6, 4, 2, 0.5, 3},
        {"l = 0: pans montants verticaux", 9, 6, 4, 2, 0, 3},
        {"l = 1: pans descendants verticaux", 9, 6, 4, 2, 1, 3},
        {"sheds de 1.2 m decales", 6, 6, 3, 1.5, 0.3, 5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CBatimentShed b(c.a, c.b, c.c, c.h, c.l, c.n);
        // Four walls, one floor and two panes per tooth make 2n + 5. A gable has two floor
        // corners, two wall tops, n ridges and n - 1 valleys, which is 2n + 3; three teeth give 11
        // planes and gables of 9 vertices.
        ASSERT_EQ(b.GetNbPlansDuLocal(), 2 * c.n + 5);
        EXPECT_EQ(b.GetPlanDuLocal(0)->GetNbSommets(), 2 * c.n + 3);
        EXPECT_EQ(b.GetPlanDuLocal(2)->GetNbSommets(), 2 * c.n + 3);
        EXPECT_EQ(b.GetDimensionZ(), c.c + c.h);
        for (int i = 0; i < 2 * c.n + 5; ++i) {
            SCOPED_TRACE(i);
            const CPlanDuLocal* plan = b.GetPlanDuLocal(i);
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(plan->GetNumeroEntite(), i + 1);
            // Every pane counts as roof, even an upright one when l is 0 or 1, because the index
            // decides and not the slope.
            EXPECT_EQ(b.EstPlanDeToiture(plan), i >= 5);
            // The first pane, 5, and the last, 2n + 4, are left out of the constrained range. With
            // three teeth it covers 6 to 9; with a single tooth it runs from 6 to 5 and is empty.
            EXPECT_EQ(plan->PlanContraint, i >= 6 && i <= 2 * c.n + 3);

            // Vertical panes (l = 0 or 1) are upright walls of the teeth; the others lean.
            double a = 0, bb = 0, cc = 0, d = 0;
            ASSERT_EQ(plan->CalculerEquation(a, bb, cc, d), 1);
            const double l = std::sqrt(a * a + bb * bb + cc * cc);
            const CPoint3D n(a / l, bb / l, cc / l);
            // Face 0, from V0, V1 and the last vertex, looks the way of the equation...
            const std::vector<CPoint3D>& v = plan->GetSommets();
            const CPoint3D u(v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z);
            const CPoint3D w(v.back().x - v[0].x, v.back().y - v[0].y, v.back().z - v[0].z);
            // This is the cross product of the two edges at V0 dotted with the equation's normal.
            // Only its sign matters, so neither vector has to be scaled.
            EXPECT_GT((u.y * w.z - u.z * w.y) * a + (u.z * w.x - u.x * w.z) * bb + (u.x * w.y - u.y * w.x) * cc, 0);
            // ... and into the hall.
            const CPoint3D m = Milieu(*plan);
            // A step of 0.05 to each side of the plane's middle is small against the narrowest
            // tooth, 1.2 m, so it crosses this plane without reaching another one. One side must
            // be in the hall and the other out.
            EXPECT_TRUE(b.ContientPoint({m.x + 0.05 * n.x, m.y + 0.05 * n.y, m.z + 0.05 * n.z}, 0));
            EXPECT_FALSE(b.ContientPoint({m.x - 0.05 * n.x, m.y - 0.05 * n.y, m.z - 0.05 * n.z}, 0));
        }
    }

    const CBatimentShed un(10, 20, 5, 2, 0.5, 1);
    EXPECT_EQ(un.GetPlanDuLocal(0)->GetSommets()[3], CPoint3D(5, 0, 7));   // the ridge
    // The walls enclose 10 * 20 * 5 = 1000 and the single tooth adds 10 * 2 / 2 * 20 = 200.
    EXPECT_DOUBLE_EQ(un.CalculerVolume(), 1200);
    EXPECT_DOUBLE_EQ(un.CalculerSurfaceAuSol(), 200);

    // The gable y = b is the gable y = 0 walked back: (a, b, c), the ridges from the last, (0, b, c).
    const CBatimentShed trois = TroisSheds();
    const std::vector<CPoint3D> attendu = {{0, 6, 0}, {9, 6, 0}, {9, 6, 4}, {7.5, 6, 6}, {6, 6, 4},
                                           {4.5, 6, 6}, {3, 6, 4}, {1.5, 6, 6}, {0, 6, 4}};
    EXPECT_EQ(trois.GetPlanDuLocal(2)->GetSommets(), attendu);
    // Plane 6 is the first tooth's falling pane: 1.5 across and 2 down give a slope length of 2.5,
    // times the width of 6, so 15.
    EXPECT_NEAR(trois.GetPlanDuLocal(6)->CalculerSurface(), std::hypot(1.5, 2) * 6, 1e-9);
}

TEST_F(BatimentShed, DimensionsHorsLimitesRefusees) {
    struct Cas { const char* nom; double a, b, c, h, l; int n; int resultat; };
    // Zero is accepted for the tooth height but not for the wall height. The NAN row matters
    // because every ordered comparison with NaN is false, so a test of the form "b <= 0" alone
    // would let it through.
    const Cas cas[] = {
        {"toit plat: h = 0", 9, 6, 4, 0, 0.5, 3, 1},
        {"l = 1.5", 9, 6, 4, 2, 1.5, 3, -1},
        {"l negatif", 9, 6, 4, 2, -0.1, 3, -1},
        {"h = -1", 9, 6, 4, -1, 0.5, 3, -1},
        {"aucun shed", 9, 6, 4, 2, 0.5, 0, -1},
        {"trop de sheds", 9, 6, 4, 2, 0.5, CBatimentShed::kNbShedsMax + 1, -1},
        {"longueur nulle", 0, 6, 4, 2, 0.5, 3, -1},
        {"murs de hauteur nulle", 9, 6, 0, 2, 0.5, 3, -1},
        {"largeur pas un nombre", 9, NAN, 4, 2, 0.5, 3, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentShed b(c.a, c.b, c.c, c.h, c.l, c.n);
        EXPECT_EQ(b.ConstruirePlansDuLocal(), c.resultat);
        const bool construit = c.resultat == 1;
        // Building is all or nothing: after a refusal no slot may hold a plane.
        for (int i = 0; i < b.GetNbPlansDuLocal(); ++i) EXPECT_EQ(b.GetPlanDuLocal(i) != nullptr, construit);
    }
    // A flat roof: 2n panes at the wall height.
    const CBatimentShed plat(9, 6, 4, 0, 0.5, 3);
    for (int i = 5; i < plat.GetNbPlansDuLocal(); ++i)
        for (const CPoint3D& p : plat.GetPlanDuLocal(i)->GetSommets()) EXPECT_EQ(p.z, 4);
    EXPECT_DOUBLE_EQ(plat.CalculerVolume(), 216);
}

TEST_F(BatimentShed, PointsEtPolygonesSousLesDents) {
    const CBatimentShed b = TroisSheds();
    struct CasPoint { const char* nom; CPoint3D p; double marge; bool dedans; };
    // The height limit depends on x: 4.5 is too high over the valley at x = 3, yet 5.9 fits under
    // the ridge at x = 1.5. The margin is measured from the panes as well: 0.05 under a ridge, the
    // sloping panes are only 0.05 * 1.5 / 2.5 = 0.03 away, less than 0.1.
    const CasPoint points[] = {
        {"sous un faitage", {1.5, 3, 5.9}, 0, true},
        {"au-dessus d'une noue", {3, 3, 4.5}, 0, false},
        {"juste sous une noue", {3, 3, 3.9}, 0, true},
        {"au-dessus du faitage", {4.5, 3, 6.1}, 0, false},
        {"hors du sol en x", {9.5, 3, 1}, 0, false},
        {"hors du sol en y", {4.5, -0.1, 1}, 0, false},
        {"sous le sol", {4.5, 3, -0.1}, 0, false},
        {"sur le pignon y = 0, sans marge", {4.5, 0, 1}, 0, true},
        {"pres du mur x = 0, marge 0.1", {0.05, 3, 1}, 0.1, false},
        {"pres du faitage, marge 0.1", {4.5, 3, 5.95}, 0.1, false},
        {"loin des parois, marge 0.1", {4.5, 3, 2}, 0.1, true},
    };
    for (const CasPoint& c : points) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(b.ContientPoint(c.p, c.marge), c.dedans);
    }

    struct CasPolygone { const char* nom; std::vector<CPoint3D> sommets; bool contenu, exclu; };
    // Testing vertices is not enough under a toothed roof. At x = 2 and x = 4 the roof is at 5.33,
    // above 4.8, but the edge between them passes x = 3 where it is down at 4, so the polygon is
    // not contained. The last row is excluded although it lies within the hall's overall height,
    // since the roof between 2.8 and 3.2 stays below 4.5.
    const CasPolygone polygones[] = {
        {"triangle sous une dent", {{1, 3, 4}, {2, 3, 4}, {1.5, 3, 5.5}}, true, false},
        {"sur le sol", {{1, 1, 0}, {8, 1, 0}, {8, 5, 0}}, true, false},
        {"sommets dedans, arete par-dessus une noue", {{2, 3, 4.8}, {4, 3, 4.8}, {4, 3.5, 4.8}, {2, 3.5, 4.8}},
         false, false},
        {"un sommet hors du sol", {{1, 1, 1}, {9.01, 1, 1}, {5, 5, 1}}, false, false},
        {"entre deux dents, au-dessus du toit", {{2.8, 2, 4.5}, {3.2, 2, 4.5}, {3, 4, 4.5}}, false, true},
    };
    for (const CasPolygone& c : polygones) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(b.ContientPolygone(c.sommets), c.contenu);
        EXPECT_EQ(b.ExclutPolygone(c.sommets), c.exclu);
    }
}

TEST_F(BatimentShed, VolumesDesZonesEnPartieHorsDuLocal) {
    // Two zones along X, the second running 3 m past the wall x = a; two along Y, the second
    // wholly beyond y = b; three layers: below the walls, across the valleys, up past the ridges.
    const CBatimentShed b = TroisSheds();
    CEncombrementAcoustique grille;
    grille.SetNbZonesX(2);
    grille.SetNbZonesY(2);
    grille.SetNbZonesZ(3);
    grille.SetLimiteX(0, 3);
    grille.SetLimiteX(1, 12);
    grille.SetLimiteY(0, 6);
    grille.SetLimiteY(1, 8);
    grille.SetLimiteZ(0, 3);
    grille.SetLimiteZ(1, 5);
    grille.SetLimiteZ(2, 7);
    CTableau3dim volumes(2, 2, 3);
    ASSERT_EQ(b.CalculerVolumesZones(&grille, &volumes), 1);

    // A tooth is a triangle of base 3 and height 2: 2.25 m2 of it below z = 5, 0.75 above.
    const double attendus[2][3] = {
        {3 * 6 * 3, (3 * 1 + 2.25) * 6, 0.75 * 6},            // over the first tooth
        {6 * 6 * 3, (6 * 1 + 2 * 2.25) * 6, 2 * 0.75 * 6},    // the rest of the hall, not beyond x = 9
    };
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << i << k);
            EXPECT_NEAR(volumes.GetValeur(i, 0u, k), attendus[i][k], 1e-4);
            EXPECT_EQ(volumes.GetValeur(i, 1u, k), 0);
        }
}

TEST_F(BatimentShed, EnregistrementReluOctetPourOctet) {
    CBatimentShed b(10, 20, 5, 2, 0.5, 2);
    const std::string texte = TexteEcrit(b);
    // After the dimensions come the number of sheds and the number of planes, 2 * 2 + 5 = 9. Each
    // plane without a property then takes two zero fields, and the floor area closes the line.
    // Every field ends with a tab, the last one included.
    std::string attendu = "bas1\t10.000000\t20.000000\t5.000000\t2.000000\t0.500000\t2\t9\t";
    for (int i = 0; i < 9; ++i) attendu += "0\t0\t";
    EXPECT_EQ(texte, attendu + "200.000000\t\n");
    EXPECT_EQ(RelireEtReecrire<CBatimentShed>(texte, 1), texte);

    CBatimentShed relu;
    // A stored floor area of 0 is replaced on reading by the computed one, 10 * 20 = 200.
    ASSERT_EQ(LireTexte(relu, attendu + "0.000000\t\n"), 1);
    EXPECT_DOUBLE_EQ(relu.GetSurfaceAuSol(), 200);
    EXPECT_EQ(relu.GetDimensionZ(), 7);
    EXPECT_EQ(relu.GetNbSheds(), 2);
    ASSERT_EQ(relu.GetNbPlansDuLocal(), 9);
    // Two teeth of 5 m have ridges at 2.5 and 7.5; plane 8 is the last falling pane and starts at
    // the second ridge.
    EXPECT_EQ(relu.GetPlanDuLocal(8)->GetSommets()[0], CPoint3D(7.5, 0, 7));

    // A copy builds planes of its own.
    b.SetSurfaceAuSol(150);
    const auto copie = b.Cloner();
    auto* c = dynamic_cast<CBatimentShed*>(copie.get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetNbPlansDuLocal(), 9);
    EXPECT_NE(c->GetPlanDuLocal(0), b.GetPlanDuLocal(0));
    EXPECT_EQ(c->GetPlanDuLocal(0)->GetSommets(), b.GetPlanDuLocal(0)->GetSommets());
    EXPECT_DOUBLE_EQ(c->GetSurfaceAuSol(), 150);
}

TEST_F(BatimentShed, EnregistrementMalFormeRefuse) {
    // One shed means 2 * 1 + 5 = 7 planes, each with two zero fields. The row with 8 planes drops
    // this leading count by substr(2) and adds an eighth pair, so its fields agree with its count
    // and only the excess over the built planes can be at fault.
    std::string plans = "7\t";
    for (int i = 0; i < 7; ++i) plans += "0\t0\t";
    const std::string debut = "bas1\t10.0\t20.0\t5.0\t";
    struct Cas { const char* nom; std::string texte; };
    // The count of 2000000000 has to be refused before it is used: 2n + 5 would not fit in a
    // 32-bit int.
    const Cas cas[] = {
        {"nombre de sheds negatif", debut + "2.0\t0.5\t-1\t" + plans + "200.0\t\n"},
        {"nombre de sheds demesure", debut + "2.0\t0.5\t2000000000\t" + plans + "200.0\t\n"},
        {"facteur l illisible", debut + "2.0\tmoitie\t1\t" + plans + "200.0\t\n"},
        {"l hors de 0 a 1", debut + "2.0\t1.5\t1\t" + plans + "200.0\t\n"},
        {"hauteur du shed negative", debut + "-2.0\t0.5\t1\t" + plans + "200.0\t\n"},
        {"plus de plans que construits", debut + "2.0\t0.5\t1\t8\t" + plans.substr(2) + "0\t0\t200.0\t\n"},
        {"ligne coupee", debut + "2.0\t0.5\t1\t7\t0\t0\t\n"},
        {"champ de trop", debut + "2.0\t0.5\t1\t" + plans + "200.0\tx\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentShed b;
        EXPECT_EQ(LireTexte(b, c.texte), -1);
    }
    // The same record with nothing altered is accepted, which shows that the refusals above come
    // from the changed field and not from the common parts.
    CBatimentShed b;
    EXPECT_EQ(LireTexte(b, debut + "2.0\t0.5\t1\t" + plans + "200.0\t\n"), 1);
}

TEST_F(BatimentShed, DessinDansLaBase) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    CBatimentShed b(10, 20, 5, 2, 0.5, 3);
    EXPECT_EQ(b.Dessiner(), 1);
    // The scale is the largest of length, width and full height: here max(10, 20, 5 + 2) = 20.
    EXPECT_EQ(EchelleVue, 20);
    const std::vector<CadHandle> plans = BaseDessin->EntitesDuCalque("L_BATIMENT");
    ASSERT_EQ(plans.size(), 11u);
    // The layer lists its entities in plane order, 2 * 3 + 5 = 11 of them, each being the handle
    // its plane keeps.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(plans[i], b.GetPlanDuLocal(i)->GetEntiteDessin());
    EXPECT_EQ(BaseDessin->CalqueEntite(b.GetEntiteDessin()), "L_REPERE");

    // The scale follows the highest extent, here the ridges.
    CBatimentShed haut(6, 4, 5, 3, 0.5, 2);
    EXPECT_EQ(haut.Dessiner(), 1);
    // 5 + 3 = 8 exceeds both 6 and 4. The shared scale falls from 20 to 8 although the first hall
    // is still drawn, so it follows the last building drawn, not the largest.
    EXPECT_EQ(EchelleVue, 8);
}

}  // namespace
