/*
 * Google Test cases that check a building made by raising a plan contour to a height: one wall per
 * contour edge, then a floor and a ceiling. Most tests use the same L-shaped contour, because its
 * notch tells a true polygon test from a bounding box test. Geometry is checked through the
 * planes' equations, areas and vertices, then through point, polygon and zone-volume queries. The
 * later tests write the building as a tab-separated record, read it back, clone it and draw it.
 * Numbering and drawing rely on global state, so counters are reset and the drawing base is
 * created before they are checked.
 */
#include "model/geometrie/CBatimentContour.h"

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

// An L-shaped plan: a 10 x 10 square with its corner x > 5, y > 5 (the notch) cut away.
const std::vector<CPoint2D> kL = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
// With the L's area of 100 - 25 = 75, this height gives the volume of 225 expected below.
constexpr double kHauteurL = 3;

// Takes the contour by value, so the shared constant stays untouched. The reversed list starts at
// (0, 10), so the start point changes along with the direction.
std::vector<CPoint2D> Inverse(std::vector<CPoint2D> contour) { return {contour.rbegin(), contour.rend()}; }

// The unit normal of the plane's equation, and whether face 0 (from V0, V1 and the last vertex)
// looks the same way.
CPoint3D NormaleEquation(const CPlan& plan, bool& face0MemeSens) {
    // The zeros matter if CalculerEquation fails: EXPECT_EQ does not stop the helper, the length
    // is then 0 and the returned components are NaN, which also fail the comparisons made by the
    // callers.
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(plan.CalculerEquation(a, b, c, d), 1);
    const double l = std::sqrt(a * a + b * b + c * c);
    const std::vector<CPoint3D>& v = plan.GetSommets();
    // The cross product of the two edges leaving vertex 0 gives the side face 0 looks to. For the
    // floor of the L, (10, 0, 0) x (0, 10, 0) = (0, 0, 100), so it looks up. This matches the
    // whole polygon only when vertex 0 is a convex corner; at the notch corner the sign would
    // flip.
    const CPoint3D u(v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z);
    const CPoint3D w(v.back().x - v[0].x, v.back().y - v[0].y, v.back().z - v[0].z);
    const CPoint3D face0(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
    // Only the sign of the dot product counts, so neither vector needs to be normalised. Collinear
    // edges give 0 and therefore false.
    face0MemeSens = face0.x * a + face0.y * b + face0.z * c > 0;
    return {a / l, b / l, c / l};
}

class BatimentContour : public EtatPropreTest {};

TEST_F(BatimentContour, PlansDuLocalDuContourEnLFace0VersLeLocal) {
    // A clockwise contour used to give planes looking outwards: every property then sat on the
    // outer side. Both directions must give the same inward faces.
    struct Cas { const char* nom; std::vector<CPoint2D> contour; };
    const Cas cas[] = {{"anti-horaire", kL}, {"horaire", Inverse(kL)}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Both passes expect number 1 for the building and 1 to 8 for its planes, so numbering has
        // to restart for each contour.
        RemettreCompteursAZero(0);
        CBatimentContour b(kHauteurL, c.contour);
        ASSERT_EQ(b.GetNbPlansDuLocal(), 8);
        EXPECT_EQ(b.GetNumeroEntite(), 1);
        EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_DU_LOCAL), 8);

        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const CPlanDuLocal* plan = b.GetPlanDuLocal(i);
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(plan->GetNumeroEntite(), i + 1);
            // Indices 0 to 5 are the walls, 6 is the floor and 7 the ceiling. Only the walls are
            // constrained, and only the ceiling counts as roof.
            EXPECT_EQ(plan->PlanContraint, i < 6);
            EXPECT_EQ(b.EstPlanDeToiture(plan), i == 7);

            bool face0MemeSens = false;
            const CPoint3D n = NormaleEquation(*plan, face0MemeSens);
            EXPECT_TRUE(face0MemeSens);
            // Just off the plane on face 0's side is inside the building, on the other side not.
            const CPoint3D m = Milieu(*plan);
            // The margin is 0, so the 0.1 offset alone decides. For the wall on y = 0 the inward
            // normal is (0, 1, 0), and the two probes lie at y = 0.1 and y = -0.1.
            EXPECT_TRUE(b.ContientPoint({m.x + 0.1 * n.x, m.y + 0.1 * n.y, m.z + 0.1 * n.z}, 0));
            EXPECT_FALSE(b.ContientPoint({m.x - 0.1 * n.x, m.y - 0.1 * n.y, m.z - 0.1 * n.z}, 0));
        }
        // Wall i stands on the edge from point i to point i + 1, the last one closing the plan.
        for (int i = 0; i < 6; ++i) {
            // Edges follow the contour as the caller gave it, so a clockwise plan must keep its
            // wall indices even though its faces are turned inwards. For the counter-clockwise L
            // the areas are 30, 15, 15, 15, 15 and 30; the modulo joins point 5 to point 0.
            const CPoint2D& p = c.contour[i];
            const CPoint2D& q = c.contour[(i + 1) % 6];
            EXPECT_NEAR(b.GetPlanDuLocal(i)->CalculerSurface(), std::hypot(q.x - p.x, q.y - p.y) * kHauteurL, 1e-9);
            for (const CPoint3D& s : b.GetPlanDuLocal(i)->GetSommets())
                EXPECT_TRUE((s.x == p.x && s.y == p.y) || (s.x == q.x && s.y == q.y));
        }
        bool sens = false;
        EXPECT_NEAR(NormaleEquation(*b.GetPlanDuLocal(6), sens).z, 1, 1e-12);    // floor looks up
        EXPECT_NEAR(NormaleEquation(*b.GetPlanDuLocal(7), sens).z, -1, 1e-12);   // ceiling looks down
        EXPECT_NEAR(b.GetPlanDuLocal(6)->CalculerSurface(), 75, 1e-9);
        EXPECT_NEAR(b.GetPlanDuLocal(7)->CalculerSurface(), 75, 1e-9);
        EXPECT_DOUBLE_EQ(b.CalculerSurfaceAuSol(), 75);
        EXPECT_DOUBLE_EQ(b.CalculerVolume(), 225);
        // 9 is past both the indices 0 to 7 and the numbers 1 to 8, so the search has to come back
        // with null.
        EXPECT_EQ(b.ChercherPlanDuLocal(9), nullptr);
    }
    // The counter-clockwise plan keeps the vertex order of the plan: floor from P0, ceiling reversed.
    CBatimentContour b(kHauteurL, kL);
    EXPECT_EQ(b.GetPlanDuLocal(6)->GetSommets()[1], CPoint3D(10, 0, 0));
    EXPECT_EQ(b.GetPlanDuLocal(7)->GetSommets()[0], CPoint3D(0, 10, 3));
    // Wall 0 starts at the far end of its edge, (10, 0), not at P0. Running the base backwards is
    // what turns its face 0 towards the inside.
    EXPECT_EQ(b.GetPlanDuLocal(0)->GetSommets()[0], CPoint3D(10, 0, 0));
}

TEST_F(BatimentContour, DimensionsEtPlansRefuses) {
    struct Cas {
        const char* nom;
        double h;
        std::vector<CPoint2D> contour;
        int resultat, nbPlans;
        double x, y;
    };
    // The plane count is the number of points plus 2, even when construction is refused. X and Y
    // dimensions are the largest coordinate, never below 0: the triangle from x = -4 to -1 gives
    // 0, not its width of 3. A zero height is accepted, while a negative one or fewer than three
    // points returns -1.
    const Cas cas[] = {
        {"carre", 5, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 6, 10, 10},
        {"hauteur nulle: murs plats", 0, kL, 1, 8, 10, 10},
        {"coordonnees negatives", 2, {{-4, -3}, {-1, -3}, {-1, -2}}, 1, 5, 0, 0},
        {"hauteur negative", -1, kL, -1, 8, 10, 10},
        {"deux points", 2, {{0, 0}, {3, 4}}, -1, 4, 3, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentContour b;
        b.SetHauteur(c.h);
        b.SetContour(c.contour);
        EXPECT_EQ(b.ConstruirePlansDuLocal(), c.resultat);
        ASSERT_EQ(b.GetNbPlansDuLocal(), c.nbPlans);
        // After a refusal the slots are still counted but hold null, so a count above zero does
        // not mean the planes exist.
        for (int i = 0; i < c.nbPlans; ++i) EXPECT_EQ(b.GetPlanDuLocal(i) != nullptr, c.resultat == 1);
        EXPECT_EQ(b.GetDimensionX(), c.x);
        EXPECT_EQ(b.GetDimensionY(), c.y);
        EXPECT_EQ(b.GetDimensionZ(), c.h);
    }
    CBatimentContour carre(5, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_DOUBLE_EQ(carre.GetSurfaceAuSol(), 100);
    EXPECT_DOUBLE_EQ(carre.CalculerVolume(), 500);
}

TEST_F(BatimentContour, PointsEtPolygonesDansLeLocalEnL) {
    const CBatimentContour b(kHauteurL, kL);
    struct CasPoint { const char* nom; CPoint3D p; double marge; bool dedans; };
    // With no margin the boundary belongs to the inside. A margin shrinks the accepted volume from
    // every surface, including the notch walls: y = 4.95 is 0.05 from the wall at y = 5 and is
    // refused at 0.1, while y = 4.8 is accepted. Taken with its sign, -0.1 would let the last
    // point through.
    const CasPoint points[] = {
        {"dans le pied du L", {2, 2, 1}, 0, true},
        {"dans le bras du L", {8, 2, 1}, 0, true},
        {"dans l'encoche", {7, 7, 1}, 0, false},
        {"hors du plan", {12, 2, 1}, 0, false},
        {"au-dessus du plafond", {2, 2, 3.5}, 0, false},
        {"sous le plancher", {2, 2, -0.5}, 0, false},
        {"sur un mur, sans marge", {0, 2, 1}, 0, true},
        {"sur un mur, marge 0.1", {0, 2, 1}, 0.1, false},
        {"a 0.05 du mur rentrant, marge 0.1", {7, 4.95, 1}, 0.1, false},
        {"a 0.2 du mur rentrant, marge 0.1", {7, 4.8, 1}, 0.1, true},
        {"pres du plancher, marge 0.1", {2, 2, 0.05}, 0.1, false},
        {"marge negative prise en valeur absolue", {2, 2, 0.05}, -0.1, false},
    };
    for (const CasPoint& c : points) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(b.ContientPoint(c.p, c.marge), c.dedans);
    }

    struct CasPolygone { const char* nom; std::vector<CPoint3D> sommets; bool contenu, exclu; };
    // Contained and excluded are not opposites: a polygon that straddles the boundary is neither.
    // In the third case every vertex is inside, but the edge from (8, 4) to (4, 8) passes through
    // (6, 6) in the notch, so testing vertices alone would not be enough.
    const CasPolygone polygones[] = {
        {"carre dans le pied", {{1, 1, 1}, {4, 1, 1}, {4, 4, 1}, {1, 4, 1}}, true, false},
        {"dans le plancher", {{1, 1, 0}, {4, 1, 0}, {4, 4, 0}}, true, false},
        {"sommets dedans, arete a travers l'encoche", {{8, 4, 1}, {4, 8, 1}, {2, 2, 1}}, false, false},
        {"entierement dans l'encoche", {{6, 6, 1}, {9, 6, 1}, {9, 9, 1}, {6, 9, 1}}, false, true},
        {"un sommet sous le plancher", {{1, 1, -0.001}, {4, 1, 1}, {4, 4, 1}}, false, false},
        {"au-dessus du plafond", {{1, 1, 4}, {4, 1, 4}, {4, 4, 4}}, false, true},
    };
    for (const CasPolygone& c : polygones) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(b.ContientPolygone(c.sommets), c.contenu);
        EXPECT_EQ(b.ExclutPolygone(c.sommets), c.exclu);
    }
}

TEST_F(BatimentContour, VolumesDesZonesEnPartieHorsDuLocal) {
    // Zones of 5 x 5 over the L, the second column running 5 m past the walls and the upper
    // layer 1 m above the ceiling: only what lies inside counts.
    const CBatimentContour b(kHauteurL, kL);
    CEncombrementAcoustique grille;
    grille.SetNbZonesX(2);
    grille.SetNbZonesY(2);
    grille.SetNbZonesZ(2);
    grille.SetLimiteX(0, 5);
    grille.SetLimiteX(1, 15);
    grille.SetLimiteY(0, 5);
    grille.SetLimiteY(1, 10);
    grille.SetLimiteZ(0, 2);
    grille.SetLimiteZ(1, 4);
    CTableau3dim volumes(2, 2, 2);
    ASSERT_EQ(b.CalculerVolumesZones(&grille, &volumes), 1);

    // Indexed by x, y, then z. The lower layer is 2 m high, 25 x 2 = 50; the upper one runs from 2
    // to 4 but is cut at the ceiling, 25 x 1 = 25. The sum is 225, the volume of the whole
    // building.
    const double attendus[2][2][2] = {
        {{50, 25}, {50, 25}},   // the foot and the stem of the L
        {{50, 25}, {0, 0}},     // half of a 10 x 5 footprint; the notch
    };
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 2; ++j)
            for (unsigned k = 0; k < 2; ++k) {
                SCOPED_TRACE(testing::Message() << i << j << k);
                EXPECT_NEAR(volumes.GetValeur(i, j, k), attendus[i][j][k], 1e-4);
            }
}

TEST_F(BatimentContour, EnregistrementReluOctetPourOctet) {
    CBatimentContour b(kHauteurL, kL);
    const std::string texte = TexteEcrit(b);
    // Field order is tag, height, point count, x and y of each point, plane count, two fields per
    // plane, then floor area. Every field ends with a tab, the last one included, and reals carry
    // six decimals.
    std::string attendu = "bar1\t3.000000\t6\t0.000000\t0.000000\t10.000000\t0.000000\t10.000000\t5.000000\t"
                          "5.000000\t5.000000\t5.000000\t10.000000\t0.000000\t10.000000\t8\t";
    for (int i = 0; i < 8; ++i) attendu += "0\t0\t";
    EXPECT_EQ(texte, attendu + "75.000000\t\n");
    EXPECT_EQ(RelireEtReecrire<CBatimentContour>(texte, 1), texte);

    // The floor area the user set is kept; a 0 comes back computed.
    b.SetSurfaceAuSol(80);
    const std::string choisie = TexteEcrit(b);
    EXPECT_EQ(RelireEtReecrire<CBatimentContour>(choisie, 1), choisie);
    CBatimentContour relu;
    ASSERT_EQ(LireTexte(relu, attendu + "0.000000\t\n"), 1);
    EXPECT_DOUBLE_EQ(relu.GetSurfaceAuSol(), 75);
    std::vector<CPoint2D> contour;
    relu.GetContour(contour);
    ASSERT_EQ(contour.size(), kL.size());
    EXPECT_EQ(contour[3].x, 5);
    // Reading alone must rebuild the planes; no separate construction call is made here.
    ASSERT_NE(relu.GetPlanDuLocal(7), nullptr);

    // A copy builds planes of its own from the same plan.
    const auto copie = b.Cloner();
    // The pointer is only borrowed from copie, which has to outlive it.
    auto* c = dynamic_cast<CBatimentContour*>(copie.get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetNbPlansDuLocal(), 8);
    EXPECT_NE(c->GetPlanDuLocal(0), b.GetPlanDuLocal(0));
    EXPECT_EQ(c->GetPlanDuLocal(0)->GetSommets(), b.GetPlanDuLocal(0)->GetSommets());
    EXPECT_DOUBLE_EQ(c->GetSurfaceAuSol(), 80);
}

TEST_F(BatimentContour, EnregistrementMalFormeRefuse) {
    // Five planes, three walls plus floor and ceiling, with two zero fields each. It fits the 4 by
    // 3 right triangle below, whose area is 6.
    const std::string plans = "5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t";
    const std::string triangle = "bar1\t2.0\t3\t0\t0\t4\t0\t0\t3\t";
    struct Cas { const char* nom; std::string texte; };
    const Cas cas[] = {
        {"nombre de points negatif", "bar1\t2.0\t-3\t" + plans + "12.0\t\n"},
        {"nombre de points demesure", "bar1\t2.0\t2000000000\t0\t0\t\n"},
        {"point manquant", "bar1\t2.0\t3\t0\t0\t4\t0\t0\t"},
        {"coordonnee illisible", "bar1\t2.0\t3\t0\t0\t4\tnord\t0\t3\t" + plans + "6.0\t\n"},
        {"deux points: pas de batiment", "bar1\t2.0\t2\t0\t0\t4\t0\t4\t0\t0\t0\t0\t0\t6.0\t\n"},
        {"hauteur negative", "bar1\t-2.0\t3\t0\t0\t4\t0\t0\t3\t" + plans + "6.0\t\n"},
        {"plus de plans que construits", triangle + "6\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t6.0\t\n"},
        {"surface manquante", triangle + plans + "\n"},
        {"champ de trop", triangle + plans + "6.0\t7\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentContour b;
        EXPECT_EQ(LireTexte(b, c.texte), -1);
    }
    // The same pieces without any alteration are accepted, which ties the refusals above to the
    // altered fields. A carriage return before the newline is tolerated.
    CBatimentContour b;
    EXPECT_EQ(LireTexte(b, triangle + plans + "6.0\t\r\n"), 1);
}

TEST_F(BatimentContour, DessinDansLaBase) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    // Negative coordinates and the height do not count in the scale.
    CBatimentContour b(30, {{-20, 0}, {10, 0}, {10, 12}, {5, 12}, {5, 20}, {-20, 20}});
    EXPECT_EQ(b.Dessiner(), 1);
    EXPECT_EQ(EchelleVue, 20);

    const std::vector<CadHandle> murs = BaseDessin->EntitesDuCalque("L_BATIMENT");
    ASSERT_EQ(murs.size(), 8u);
    // The layer lists the planes in index order and holds nothing else; the building's own entity
    // goes on the L_REPERE layer.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(murs[i], b.GetPlanDuLocal(i)->GetEntiteDessin());
    EXPECT_EQ(BaseDessin->CalqueEntite(b.GetEntiteDessin()), "L_REPERE");
    EXPECT_NE(BaseDessin->Bloc("Repere"), nullptr);
    for (const CHandlesVues& label : b.GetLabelsRepere())
        for (CadHandle h : label) EXPECT_NE(BaseDessin->Entite(h), nullptr);

    // Drawn again, it replaces its drawing instead of adding to it.
    EXPECT_EQ(b.Dessiner(), 1);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_BATIMENT").size(), 8u);
}

}  // namespace
