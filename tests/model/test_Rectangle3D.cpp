/*
 * Checks how DecouperRectangleHorsTrous cuts a rectangle with holes into smaller rectangles and
 * shares its cell grid among them. Each case is written in plane coordinates (u, v), and a Repere
 * turns both the input and the expected pieces into points in space, so one table serves an
 * axis-aligned and a tilted plane. Pieces are compared by index, which makes their order part of
 * the expected result. A second test feeds degenerate input straight to the function.
 */
#include "model/geometrie/Rectangle3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "GeometrieTestOutils.h"

// Must stay in the namespace of Rectangle3D: GoogleTest finds it by argument-dependent lookup,
// which would not see it inside the unnamed namespace below.
void PrintTo(const Rectangle3D& r, std::ostream* os) {
    *os << "{";
    for (const CPoint3D& c : r.Coins) *os << "(" << c.x << ", " << c.y << ", " << c.z << ") ";
    *os << r.NbCellulesU << "x" << r.NbCellulesV << " de " << r.LongueurCelluleU << "x"
        << r.LongueurCelluleV << " en (" << r.DecalageU << ", " << r.DecalageV << ")}";
}

namespace {

// A frame in space in which the cases are written as (u, v) coordinates.
struct Repere {
    const char* nom;
    CPoint3D o, u, v;
    // Gives o + a u + b v. Both frames have perpendicular u and v of length 1, for instance 0.6² +
    // 0.8² = 1, so lengths written in (u, v) remain the same in space and the expected cell sizes
    // hold in either frame.
    CPoint3D P(double a, double b) const {
        return {o.x + a * u.x + b * v.x, o.y + a * u.y + b * v.y, o.z + a * u.z + b * v.z};
    }
    // Corner 1 lies along u from corner 0 and corner 3 along v. The bounds are not sorted, which
    // lets a case give a hole by its corners in reverse. With the default counts of 0 the
    // rectangle carries no grid, as for holes.
    Rectangle3D Rectangle(double u0, double v0, double u1, double v1, int nu = 0, int nv = 0) const {
        Rectangle3D r;
        r.Coins[0] = P(u0, v0);
        r.Coins[1] = P(u1, v0);
        r.Coins[2] = P(u1, v1);
        r.Coins[3] = P(u0, v1);
        r.NbCellulesU = nu;
        r.NbCellulesV = nv;
        return r;
    }
};

const Repere kReperes[] = {
    {"axes", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"incline", {1, -2, 0.5}, {0.6, 0.8, 0}, {-0.48, 0.36, 0.8}},
};

struct Trou { double u0, v0, u1, v1; };
// The bounds of an expected piece, then its cell counts and its cell lengths along u and v.
struct Piece { double u0, v0, u1, v1; int nu, nv; double lu, lv; };

struct Cas {
    const char* nom;
    double largeur, hauteur;
    int nu, nv;
    std::vector<Trou> trous;
    std::vector<Piece> pieces;
};

const Cas kCas[] = {
    {"sans trou", 10, 6, 10, 6, {}, {{0, 0, 10, 6, 10, 6, 1, 1}}},
    {"trou au milieu", 10, 6, 10, 6, {{4, 2, 6, 3}},
     {{0, 0, 4, 6, 4, 6, 1, 1}, {4, 0, 6, 2, 2, 2, 1, 1}, {4, 3, 6, 6, 2, 3, 1, 1}, {6, 0, 10, 6, 4, 6, 1, 1}}},
    {"trou donne par ses coins dans l'autre sens", 10, 6, 10, 6, {{6, 3, 4, 2}},
     {{0, 0, 4, 6, 4, 6, 1, 1}, {4, 0, 6, 2, 2, 2, 1, 1}, {4, 3, 6, 6, 2, 3, 1, 1}, {6, 0, 10, 6, 4, 6, 1, 1}}},
    {"cellules plus longues que les bandes", 10, 6, 3, 6, {{4, 2, 6, 3}},
     {{0, 0, 4, 6, 2, 6, 2, 1}, {4, 0, 6, 2, 1, 2, 2, 1}, {4, 3, 6, 6, 1, 3, 2, 1}, {6, 0, 10, 6, 2, 6, 2, 1}}},
    {"trou touchant le bord", 10, 6, 10, 6, {{0, 2, 3, 4}},
     {{0, 0, 3, 2, 3, 2, 1, 1}, {0, 4, 3, 6, 3, 2, 1, 1}, {3, 0, 10, 6, 7, 6, 1, 1}}},
    {"trou debordant du rectangle", 10, 6, 10, 6, {{-2, 2, 3, 4}},
     {{0, 0, 3, 2, 3, 2, 1, 1}, {0, 4, 3, 6, 3, 2, 1, 1}, {3, 0, 10, 6, 7, 6, 1, 1}}},
    // An edge a hair below the rectangle's edge used to replace that edge as a breakpoint and
    // then be dropped as outside: the first column vanished with the cells beside the hole.
    {"bord du trou juste sous le bord du rectangle", 10, 6, 10, 6, {{-1e-7, 2, 3, 4}},
     {{0, 0, 3, 2, 3, 2, 1, 1}, {0, 4, 3, 6, 3, 2, 1, 1}, {3, 0, 10, 6, 7, 6, 1, 1}}},
    {"trou hors du rectangle", 10, 6, 10, 6, {{12, 2, 14, 4}}, {{0, 0, 10, 6, 10, 6, 1, 1}}},
    {"bord a moins de la tolerance d'une autre coupure", 10, 6, 10, 6, {{4, 2, 6, 3}, {4.00002, 4, 6, 5}},
     {{0, 0, 4, 6, 4, 6, 1, 1}, {4, 0, 6, 2, 2, 2, 1, 1}, {4, 3, 6, 4, 2, 1, 1, 1},
      {4, 5, 6, 6, 2, 1, 1, 1}, {6, 0, 10, 6, 4, 6, 1, 1}}},
    {"trous couvrant tout le rectangle", 10, 6, 10, 6, {{-1, -1, 5, 7}, {5, -1, 11, 7}}, {}},
    {"sans grille", 10, 6, 0, 6, {{4, 2, 6, 3}},
     {{0, 0, 4, 6, 0, 0, 0, 0}, {4, 0, 6, 2, 0, 0, 0, 0}, {4, 3, 6, 6, 0, 0, 0, 0}, {6, 0, 10, 6, 0, 0, 0, 0}}},
    // 0.3 / 0.1 is 3.0000000000000004 in reals: the strips must still get the whole grid's cells.
    {"grille des bandes egale a celle du rectangle", 1, 1, 10, 10, {{0.3, 0.3, 0.7, 0.7}},
     {{0, 0, 0.3, 1, 3, 10, 0.1, 0.1}, {0.3, 0, 0.7, 0.3, 4, 3, 0.1, 0.1},
      {0.3, 0.7, 0.7, 1, 4, 3, 0.1, 0.1}, {0.7, 0, 1, 1, 3, 10, 0.1, 0.1}}},
};

TEST(DecouperRectangleHorsTrous, BandesEtGrillesDesCas) {
    for (const Repere& repere : kReperes) {
        for (const Cas& c : kCas) {
            SCOPED_TRACE(std::string(repere.nom) + " / " + c.nom);
            const Rectangle3D rectangle = repere.Rectangle(0, 0, c.largeur, c.hauteur, c.nu, c.nv);
            std::vector<Rectangle3D> trous;
            for (const Trou& t : c.trous) trous.push_back(repere.Rectangle(t.u0, t.v0, t.u1, t.v1));
            std::vector<Rectangle3D> pieces(2);   // stale content must go
            DecouperRectangleHorsTrous(rectangle, trous, pieces);

            EXPECT_EQ(pieces.size(), c.pieces.size());
            // A wrong count has already failed above; going on would index past the end of the
            // shorter list.
            if (pieces.size() != c.pieces.size()) continue;
            for (size_t i = 0; i < pieces.size(); ++i) {
                SCOPED_TRACE(testing::PrintToString(pieces[i]));
                const Piece& p = c.pieces[i];
                const Rectangle3D attendu = repere.Rectangle(p.u0, p.v0, p.u1, p.v1);
                for (int k = 0; k < 4; ++k) ExpectPoint(pieces[i].Coins[k], attendu.Coins[k]);
                EXPECT_EQ(pieces[i].NbCellulesU, p.nu);
                EXPECT_EQ(pieces[i].NbCellulesV, p.nv);
                EXPECT_NEAR(pieces[i].LongueurCelluleU, p.lu, 1e-9);
                EXPECT_NEAR(pieces[i].LongueurCelluleV, p.lv, 1e-9);
                // The offset is where the piece starts, measured from corner 0 of the whole
                // rectangle: 6 for the strip from 6 to 10. Without a grid it is 0, even for a
                // piece that starts elsewhere.
                EXPECT_NEAR(pieces[i].DecalageU, p.nu ? p.u0 : 0, 1e-9);
                EXPECT_NEAR(pieces[i].DecalageV, p.nv ? p.v0 : 0, 1e-9);
            }
        }
    }
}

// A rectangle with a side of no length, or a hole at an unreadable place, must not reach the
// sort of breakpoints with values that are not numbers.
TEST(DecouperRectangleHorsTrous, EntreesDegenerees) {
    const Repere& axes = kReperes[0];
    std::vector<Rectangle3D> pieces(1);

    Rectangle3D plat = axes.Rectangle(0, 0, 10, 6, 10, 6);
    // Corners 0 and 1 coincide, so the side along u has no length and gives no direction to
    // measure along. The next call does the same to the side along v.
    plat.Coins[1] = plat.Coins[0];
    DecouperRectangleHorsTrous(plat, {}, pieces);
    EXPECT_TRUE(pieces.empty());

    DecouperRectangleHorsTrous(axes.Rectangle(0, 0, 10, 0, 10, 6), {}, pieces);
    EXPECT_TRUE(pieces.empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN times 0 is still NaN, so corners 0 and 3 of this hole have no usable coordinate at all.
    // The hole is ignored and the rectangle comes back in one piece with its whole grid.
    DecouperRectangleHorsTrous(axes.Rectangle(0, 0, 10, 6, 10, 6), {axes.Rectangle(nan, 2, 6, 3)}, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].NbCellulesU, 10);
    EXPECT_EQ(pieces[0].NbCellulesV, 6);
}

}  // namespace
