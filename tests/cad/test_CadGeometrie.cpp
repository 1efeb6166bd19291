/*
 * Checks the geometry functions, from planes and view axes to polygon area, triangulation,
 * reordering and the inside test. Most tests walk a table of named cases, and SCOPED_TRACE puts
 * the name of the row in any failure. The two concave shapes are stored open and
 * counter-clockwise; Ferme and Inverse derive the closed and clockwise forms, so that one shape
 * covers the forms a caller may pass. The triangulation test also relies on AirePolygone and
 * PointDansPolygone, so look at their own tests first when several fail together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CadTestOutils.h"
#include "cad/CadGeometrie.h"

namespace {

// Signed area, half the cross product of two sides: positive when the corners turn
// counter-clockwise. (0, 0), (1, 0), (0, 1) gives 0.5, and swapping two corners gives -0.5.
double AireTriangle(const CadTriangle2D& t) {
    return ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
}

// Repeats the first point at the end, on a copy. The list must not be empty, since front() needs
// an element.
std::vector<CadPoint2D> Ferme(std::vector<CadPoint2D> p) {
    p.push_back(p.front());
    return p;
}

std::vector<CadPoint2D> Inverse(std::vector<CadPoint2D> p) { return {p.rbegin(), p.rend()}; }

// An L of area 3: the unit square at (1, 1) is cut out of a 2 x 2 square.
const std::vector<CadPoint2D> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A U of area 7: a 3 x 3 square with the notch x in [1, 2], y in [1, 3] cut from the top.
const std::vector<CadPoint2D> kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

}  // namespace

TEST(PlanTroisPoints, CodesEtEquation) {
    struct Cas {
        const char* nom;
        CadPoint3D p1, p2, p3;
        int code;
        CadPlan plan;   // expected when the code is 0
    };
    // The order of the points sets the side of the normal: swapping p2 and p3 turns {0, 0, 1, -2}
    // into {0, 0, -1, 2}. The last term is minus the normal times a point, here -(1 * 2) = -2.
    // Points 5e-8 apart on each axis count as one, while 2e-7 is enough to tell them apart, so
    // that row goes on to fail on its zero cross product instead.
    const Cas cas[] = {
        {"plan z = 2, normale +Z", {0, 0, 2}, {1, 0, 2}, {0, 1, 2}, kCadPlanFait, {0, 0, 1, -2}},
        {"meme plan parcouru a l'envers", {0, 0, 2}, {0, 1, 2}, {1, 0, 2}, kCadPlanFait, {0, 0, -1, 2}},
        {"plan oblique x + y = 1", {1, 0, 0}, {0, 1, 0}, {1, 0, 5}, kCadPlanFait,
         {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0, -1 / std::sqrt(2.0)}},
        {"p1 et p2 a moins de 1e-7", {0, 0, 0}, {5e-8, 0, -5e-8}, {1, 1, 0}, kCadPointsConfondus, {}},
        {"p2 et p3 confondus", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, kCadPointsConfondus, {}},
        {"p1 et p3 a 2e-7: distincts mais alignes", {0, 0, 0}, {1, 0, 0}, {2e-7, 0, 0}, kCadNormaleNulle, {}},
        {"points alignes", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, kCadNormaleNulle, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // On a refusal the outputs must keep what the caller had in them; these values would show
        // any write.
        const CadPlan sentinelle{7, 7, 7, 7};
        CadPlan plan = sentinelle;
        CadPoint3D normale{9, 9, 9};
        EXPECT_EQ(PlanTroisPoints(c.p1, c.p2, c.p3, plan), c.code);
        EXPECT_EQ(NormaleTroisPoints(c.p1, c.p2, c.p3, normale), c.code);
        if (c.code != kCadPlanFait) {
            EXPECT_EQ(plan, sentinelle);
            EXPECT_EQ(normale, (CadPoint3D{9, 9, 9}));
            continue;
        }
        EXPECT_NEAR(plan.a, c.plan.a, 1e-12);
        EXPECT_NEAR(plan.b, c.plan.b, 1e-12);
        EXPECT_NEAR(plan.c, c.plan.c, 1e-12);
        EXPECT_NEAR(plan.d, c.plan.d, 1e-12);
        EXPECT_TRUE(PointsProches(normale, {plan.a, plan.b, plan.c}));
        // The equation must hold at all three points, not just at the one used to find d.
        for (const CadPoint3D& p : {c.p1, c.p2, c.p3}) EXPECT_NEAR(DistancePointPlan(p, plan), 0, 1e-12);
    }
}

TEST(DistancePointPlan, SigneeEtNormaleQuelconque) {
    struct Cas {
        const char* nom;
        CadPlan plan;
        CadPoint3D p;
        double distance;
    };
    // The distance is divided by the length of the normal: for {0, 0, 2, -4} and z = 5, (2 * 5 -
    // 4) / 2 = 3. A zero normal gives 0 instead of a division by zero.
    const Cas cas[] = {
        {"au-dessus de z = 2", {0, 0, 1, -2}, {4, -3, 5}, 3},
        {"au-dessous", {0, 0, 1, -2}, {0, 0, -1}, -3},
        {"sur le plan", {0, 0, 1, -2}, {8, 8, 2}, 0},
        {"normale non unitaire", {0, 0, 2, -4}, {0, 0, 5}, 3},
        {"normale nulle", {0, 0, 0, 5}, {1, 2, 3}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(DistancePointPlan(c.p, c.plan), c.distance, 1e-12);
    }
}

TEST(SpherVersRect, DirectionDeLaVue3D) {
    // Radius 1, azimuth 300 degrees, 45 degrees from the Z axis.
    EXPECT_TRUE(PointsProches(SpherVersRect(1, 5.235987756, 0.7853981634), {0.3535534, -0.6123724, 0.7071068}, 1e-7));
    // With no angle from the Z axis the point is on that axis, at a height equal to the radius.
    EXPECT_TRUE(PointsProches(SpherVersRect(2, 0, 0), {0, 0, 2}));
}

TEST(RepereArbitraire, AxesDesVuesEtDesTextes) {
    struct Cas {
        const char* nom;
        CadPoint3D normale, x, y;
    };
    // The expected X is world Z cross the normal: for the front view, (0, 0, 1) x (0, -1, 0) = (1,
    // 0, 0). That product is zero for a vertical normal, so world Y takes the place of Z there. Y
    // is then the normal cross X. The length of 3 in the last row must not show in the axes.
    const Cas cas[] = {
        {"dessus", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"face", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"droite", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"dessous", {0, 0, -3}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CadRepere r = RepereArbitraire(c.normale);
        EXPECT_TRUE(PointsProches(r.X, c.x));
        EXPECT_TRUE(PointsProches(r.Y, c.y));
    }
}

TEST(AirePolygone, OrientationEtCasDegeneres) {
    struct Cas {
        const char* nom;
        std::vector<CadPoint2D> points;
        double aire;
    };
    // The area has no sign, so both directions give 1. An open list gives 0 rather than being
    // closed for the caller. In the row closed to within 1e-7, using the last point as it stands
    // would give 4 - 5e-8, too far off for the 1e-12 allowed, so it must count as the first point.
    const Cas cas[] = {
        {"carre unite ferme, sens direct", Ferme({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1},
        {"meme carre, sens horaire", Ferme({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1},
        {"L concave", Ferme(kL), 3},
        {"fermeture a moins de 1e-7", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {5e-8, 0}}, 4},
        {"premier et dernier points differents", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
        {"moins de trois points", {{0, 0}, {0, 0}}, 0},
        {"points alignes", Ferme({{0, 0}, {1, 0}, {2, 0}}), 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(AirePolygone(c.points), c.aire, 1e-12);
    }
}

TEST(DecomposerPolygone, ConvexeEtConcaveDansLesDeuxSens) {
    struct Cas {
        const char* nom;
        std::vector<CadPoint2D> points;
        int triangles;
        double aire;
    };
    const std::vector<CadPoint2D> pentagone = {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};
    // A simple polygon of n corners splits into n - 2 triangles: 5 give 3, 6 give 4 and 8 give 6.
    // The closed U has nine points but still gives 6, as the repeated one is no corner.
    const Cas cas[] = {
        {"pentagone convexe, sens direct", pentagone, 3, AirePolygone(Ferme(pentagone))},
        {"pentagone convexe, sens horaire", Inverse(pentagone), 3, AirePolygone(Ferme(pentagone))},
        {"L, sens direct", kL, 4, 3},
        {"L, sens horaire", Inverse(kL), 4, 3},
        {"U a encoche, point de fermeture repete", Ferme(kU), 6, 7},
        {"U, sens horaire", Inverse(kU), 6, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<CadTriangle2D> t;
        ASSERT_EQ(DecomposerPolygone(c.points, 1000000.0, t), c.triangles);
        ASSERT_EQ(t.size(), static_cast<size_t>(c.triangles));
        double somme = 0;
        for (const CadTriangle2D& tri : t) {
            // This holds for the clockwise inputs too: the triangles don't follow the direction of
            // the polygon.
            EXPECT_GT(AireTriangle(tri), 0) << "each triangle counter-clockwise";
            somme += AireTriangle(tri);
            // A triangle of a concave polygon must not spill into the notch.
            const CadPoint2D centre{(tri[0].x + tri[1].x + tri[2].x) / 3, (tri[0].y + tri[1].y + tri[2].y) / 3};
            EXPECT_TRUE(PointDansPolygone(centre, c.points));
        }
        // The sum alone would miss a triangle outside the shape that makes up for a gap inside;
        // the centre check above is there for that.
        EXPECT_NEAR(somme, c.aire, 1e-12);
    }
}

TEST(DecomposerPolygone, RefusDesPolygonesSansSurfaceOuHorsBorne) {
    struct Cas {
        const char* nom;
        std::vector<CadPoint2D> points;
    };
    const Cas cas[] = {
        {"deux points", {{0, 0}, {1, 0}}},
        {"points alignes", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"un seul sommet repete", {{0, 0}, {0, 0}, {0, 0}}},
        {"coordonnee au-dela de la borne", {{0, 0}, {2000000, 0}, {0, 1}}},
        {"coordonnee non finie", {{0, 0}, {NAN, 0}, {0, 1}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts with one triangle in the list, so that finding it empty proves a refusal clears
        // old results.
        std::vector<CadTriangle2D> t = {CadTriangle2D{}};
        EXPECT_EQ(DecomposerPolygone(c.points, 1000000.0, t), 0);
        EXPECT_TRUE(t.empty());
    }
}

TEST(ReordonnerPolygone, DepuisLeSommetLePlusBas) {
    struct Cas {
        const char* nom;
        std::vector<CadPoint2D> points;
        int mode;
        std::vector<CadPoint2D> attendu;
    };
    // In the tie row, (2, 0) is strictly lower than (1, 1e-8), but the gap is under 1e-7, so the
    // smaller x wins. For a closed polygon the closing point is the new start, not the old one.
    // With the other mode the list is only rotated to its lowest corner.
    const Cas cas[] = {
        {"horaire devient direct, depuis le bas a gauche", {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, kCadModeAntiHoraire,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"direct reste direct", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, kCadModeAntiHoraire,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"egalite en y a 1e-7 pres: le plus petit x", {{3, 2}, {2, 0}, {1, 1e-8}, {2, 5}}, kCadModeAntiHoraire,
         {{1, 1e-8}, {2, 0}, {3, 2}, {2, 5}}},
        {"polygone ferme reste ferme", {{1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}}, kCadModeAntiHoraire,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"autre mode: le sens est garde", {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, 0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<CadPoint2D> p = c.points;
        ReordonnerPolygone(p, c.mode);
        // Exact comparison works because points are moved in the list, not computed.
        EXPECT_EQ(p, c.attendu);
    }
}

TEST(PointDansPolygone, DedansDehorsEncocheEtContour) {
    struct Cas {
        const char* nom;
        CadPoint2D p;
        bool dedans;
    };
    // The contour counts as inside, corners and notch included. A point 1e-6 beyond the edge is
    // already outside, so any tolerance must be smaller than that.
    const Cas cas[] = {
        {"dans une branche du U", {0.5, 2}, true},
        {"dans la base du U", {1.5, 0.5}, true},
        {"dans l'encoche", {1.5, 2}, false},
        {"au-dessus de l'encoche", {1.5, 3.5}, false},
        {"hors du U a droite", {4, 1}, false},
        {"sur un bord droit", {3, 1.5}, true},
        {"sur le fond de l'encoche", {1.5, 1}, true},
        {"sur un sommet", {0, 0}, true},
        {"juste hors du bord", {3 + 1e-6, 1.5}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Direction and a repeated closing point must not change the answer, so each point is
        // tried on three forms of the same U.
        EXPECT_EQ(PointDansPolygone(c.p, kU), c.dedans);
        EXPECT_EQ(PointDansPolygone(c.p, Inverse(kU)), c.dedans) << "clockwise";
        EXPECT_EQ(PointDansPolygone(c.p, Ferme(kU)), c.dedans) << "closed";
    }
}
