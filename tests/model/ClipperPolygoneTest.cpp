/*
 * Checks the clipping of a polygon by a convex one, here a triangle, and the sign test with
 * tolerance. Small helpers build numbered polygons from coordinate pairs, compare points and
 * compute an area. The limit cases compare the result point by point, order and numbering
 * included, whereas the cut square is checked by area and by corners in any order, because its
 * crossing points are computed. The clipping polygon must run counter-clockwise, and a return of 0
 * goes with an empty result.
 */
#include "model/geometrie/ClipperPolygone.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// GoogleTest finds this through the argument's type, so it stands beside SPointClip, outside the
// unnamed namespace, and failures show readable points.
static void PrintTo(const SPointClip& p, std::ostream* os) {
    *os << "#" << p.Indice << " (" << p.x << ", " << p.y << ")";
}

namespace {

using ::testing::ElementsAreArray;

// Each point's number is the size of the list before it is added: 0, 1, 2 and so on.
std::vector<SPointClip> Polygone(std::initializer_list<std::pair<double, double>> points) {
    std::vector<SPointClip> polygone;
    for (const auto& [x, y] : points) polygone.push_back({static_cast<int>(polygone.size()), x, y});
    return polygone;
}

// Exact comparison of doubles is right here: the expected points are input points, which clipping
// passes on unchanged.
MATCHER_P(MemePoint, attendu, "") {
    return arg.Indice == attendu.Indice && arg.x == attendu.x && arg.y == attendu.y;
}

std::vector<::testing::Matcher<SPointClip>> MemesPoints(const std::vector<SPointClip>& points) {
    std::vector<::testing::Matcher<SPointClip>> matchers;
    for (const SPointClip& p : points) matchers.push_back(MemePoint(p));
    return matchers;
}

// Signed area by the shoelace formula, positive when counter-clockwise; j trails i by one point
// and starts at the last. For an empty list the loop never runs and the area is 0.
double Aire(const std::vector<SPointClip>& p) {
    double somme = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) somme += p[j].x * p[i].y - p[i].x * p[j].y;
    return somme / 2;
}

// The tolerance includes its bound: exactly 1e-7 on either side still counts as zero.
TEST(SigneTolerance, ZeroAMoinsDeUnDixMillioniemePres) {
    struct Cas { double valeur; int signe; };
    const Cas cas[] = {{-2e-7, -1}, {-1e-7, 0}, {0, 0}, {1e-7, 0}, {2e-7, 1}, {-5, -1}, {5, 1}};
    for (const Cas& c : cas) EXPECT_EQ(SigneTolerance(c.valeur), c.signe) << c.valeur;
}

TEST(ClipperPolygone, CasLimites) {
    const std::vector<SPointClip> direct = Polygone({{0, 0}, {10, 0}, {0, 10}});
    const std::vector<SPointClip> horaire = Polygone({{0, 0}, {0, 10}, {10, 0}});
    struct Cas {
        const char* nom;
        // A reference, yet the last case may pass a temporary: brace initialization keeps it alive
        // as long as the array.
        const std::vector<SPointClip>& decoupe;
        std::vector<SPointClip> sujet;
        int code;
        std::vector<SPointClip> attendu;  // numbered 0, 1, 2 ... by Polygone
    };
    const Cas cas[] = {
        // Each edge starts its output with its input's last point: after three edges the
        // subject's third-last point comes first.
        {"entierement dedans, tourne d'une position par arete", direct,
         Polygone({{1, 1}, {2, 1}, {2, 2}, {1, 2}}), 1,
         Polygone({{2, 1}, {2, 2}, {1, 2}, {1, 1}})},
        {"touche un cote par l'interieur, garde les points du cote", direct,
         Polygone({{1, 0}, {2, 0}, {2, 1}, {1, 1}}), 1,
         Polygone({{2, 0}, {2, 1}, {1, 1}, {1, 0}})},
        {"touche un cote par l'exterieur, aire nulle", direct,
         Polygone({{1, 0}, {2, 0}, {2, -1}, {1, -1}}), 0, {}},
        {"entierement dehors", direct, Polygone({{20, 20}, {21, 20}, {21, 21}}), 0, {}},
        {"triangle de decoupe horaire", horaire, Polygone({{1, 1}, {2, 1}, {2, 2}, {1, 2}}), 0,
         {}},
        {"sujet de deux points", direct, Polygone({{1, 1}, {2, 1}}), 0, {}},
        {"decoupe de deux points", Polygone({{0, 0}, {10, 0}}),
         Polygone({{1, 1}, {2, 1}, {2, 2}}), 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<SPointClip> resultat = Polygone({{99, 99}});  // must be replaced
        EXPECT_EQ(ClipperPolygone(c.decoupe, c.sujet, resultat), c.code);
        EXPECT_THAT(resultat, ElementsAreArray(MemesPoints(c.attendu)));
    }
}

// The square [0, 2] x [0, 2] loses its corner beyond x + y = 3: two crossing points are made
// on the hypotenuse and an area of 4 - 0.5 remains.
TEST(ClipperPolygone, CarreCoupeParUnTriangle) {
    const std::vector<SPointClip> triangle = Polygone({{-1, -1}, {4, -1}, {-1, 4}});
    const std::vector<SPointClip> carre = Polygone({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    std::vector<SPointClip> resultat;
    ASSERT_EQ(ClipperPolygone(triangle, carre, resultat), 1);

    // The positive sign also shows that the result still runs counter-clockwise.
    EXPECT_NEAR(Aire(resultat), 3.5, 1e-12);
    ASSERT_EQ(resultat.size(), 5u);
    // Numbers are given afresh along the result, crossing points included.
    for (size_t j = 0; j < resultat.size(); ++j) EXPECT_EQ(resultat[j].Indice, static_cast<int>(j));
    // The corner (2, 2) gives way to the crossings (2, 1) and (1, 2), hence 4 - 1 + 2 = 5 points.
    const std::vector<std::pair<double, double>> sommets = {{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 2}};
    for (const auto& [x, y] : sommets) {
        // Copied into the lambda: clang 14 refuses one capturing a structured binding.
        EXPECT_TRUE(std::any_of(resultat.begin(), resultat.end(), [x = x, y = y](const SPointClip& p) {
            return std::abs(p.x - x) < 1e-12 && std::abs(p.y - y) < 1e-12;
        })) << "(" << x << ", " << y << ")";
    }
}

}  // namespace
