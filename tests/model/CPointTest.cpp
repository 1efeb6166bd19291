/*
 * Checks the point types through their text form, their comparison, their rigid motion and their
 * distance. The two stream tests work on a temporary file whose single position is shared by
 * writing and reading, so it must be rewound between the two. The geometry tests run tables of
 * cases, and the motion test judges its results with the tolerant equality checked just before it.
 */
#include "model/geometrie/CPoint.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/ModeleTest.h"

namespace {

using Fichier = std::unique_ptr<FILE, decltype(&std::fclose)>;

// tmpfile may return null, so callers assert the handle first; unique_ptr does not call fclose on
// null.
Fichier FichierTemporaire() { return Fichier(std::tmpfile(), &std::fclose); }

// The first rewind is also what allows reading after writing on the same stream; the last leaves
// the file ready for Lire.
std::string ContenuDepuisLeDebut(FILE* f) {
    std::rewind(f);
    std::string texte;
    for (int c; (c = std::fgetc(f)) != EOF;) texte += static_cast<char>(c);
    std::rewind(f);
    return texte;
}

TEST(CPoint, EcritureEtLectureGardentSixDecimales) {
    Fichier f = FichierTemporaire();
    ASSERT_TRUE(f);
    const CPoint3D p3(1.23456789, -2.5, 0);
    const CPoint2D p2(1e6, 0.0000004);
    EXPECT_EQ(p3.Ecrire(f.get()), 1);
    EXPECT_EQ(p2.Ecrire(f.get()), 1);
    EXPECT_EQ(ContenuDepuisLeDebut(f.get()),
              "1.234568\t-2.500000\t0.000000\t1000000.000000\t0.000000\t");

    // Starting from 9 shows that the zeros found below were really read.
    CPoint3D lu3(9, 9, 9);
    CPoint2D lu2(9, 9);
    EXPECT_EQ(lu3.Lire(f.get()), 1);
    EXPECT_EQ(lu2.Lire(f.get()), 1);
    EXPECT_DOUBLE_EQ(lu3.x, 1.234568);
    EXPECT_DOUBLE_EQ(lu3.y, -2.5);
    EXPECT_DOUBLE_EQ(lu3.z, 0);
    EXPECT_DOUBLE_EQ(lu2.x, 1e6);
    EXPECT_DOUBLE_EQ(lu2.y, 0);
}

// The record readers decide from their own fields whether a record was whole, so a point that
// cannot be read keeps what it held and still answers 1.
TEST(CPoint, UnChampIlLisibleLaisseLaCoordonnee) {
    Fichier f = FichierTemporaire();
    ASSERT_TRUE(f);
    std::fputs("  \t7.5\tabc\t", f.get());
    std::rewind(f.get());
    CPoint3D p(1, 2, 3);
    EXPECT_EQ(p.Lire(f.get()), 1);
    EXPECT_DOUBLE_EQ(p.x, 7.5);
    EXPECT_DOUBLE_EQ(p.y, 2);
    EXPECT_DOUBLE_EQ(p.z, 3);

    CPoint2D q(4, 5);
    EXPECT_EQ(q.Lire(f.get()), 1);  // at "abc", then the end of the file
    EXPECT_DOUBLE_EQ(q.x, 4);
    EXPECT_DOUBLE_EQ(q.y, 5);
}

TEST(CPoint3D, EgaliteAToleranceRelativeOuAbsolueContreZero) {
    struct Cas { const char* nom; CPoint3D a, b; bool egaux; };
    const Cas cas[] = {
        {"absolue pres de zero", {0, 0, 0}, {0, 0, 0.000001}, true},
        {"relative", {1000, 0, 0}, {1000.005, 0, 0}, true},
        {"ecart trop grand en x", {1, 0, 0}, {1.0001, 0, 0}, false},
        {"ecart trop grand en y", {0, 1, 0}, {0, 1.0001, 0}, false},
        {"ecart trop grand en z", {0, 0, 1}, {0, 0, 1.0001}, false},
        {"signes opposes", {0, 0, 2}, {0, 0, -2}, false},
    };
    // Both orders are tried because a relative tolerance could depend on which operand sets the
    // scale. A gap of 0.005 passes at 1000, while 0.0001 fails at 1.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.a == c.b, c.egaux);
        EXPECT_EQ(c.b == c.a, c.egaux);
        EXPECT_EQ(c.a != c.b, !c.egaux);
    }
}

constexpr double kIdentite[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Stored row by row: (x, y) becomes (-y, x). About the pivot (1, 1, 0), the point (2, 1, 5) has
// offset (1, 0, 5), turned to (0, 1, 5), giving (1, 2, 5).
constexpr double kQuartDeTourZ[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

TEST(CPoint3D, TransformerTranslateDAbordPuisTourneAutourDuPivot) {
    struct Cas {
        const char* nom;
        const double* M;
        CPoint3D T, Q, depart, arrivee;
    };
    const Cas cas[] = {
        {"identite, pivot a l'origine", kIdentite, {1, 2, 3}, {0, 0, 0}, {4, 5, 6}, {5, 7, 9}},
        {"identite, pivot quelconque", kIdentite, {1, 2, 3}, {-7, 3, 11}, {4, 5, 6}, {5, 7, 9}},
        {"quart de tour autour de (1, 1, 0)", kQuartDeTourZ, {0, 0, 0}, {1, 1, 0}, {2, 1, 5},
         {1, 2, 5}},
        // Turning first would leave (1, 1, 0) on the pivot and end at (2, 1, 0).
        {"la translation precede le tour", kQuartDeTourZ, {1, 0, 0}, {1, 1, 0}, {1, 1, 0},
         {1, 2, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const double T[3] = {c.T.x, c.T.y, c.T.z};
        // Transformer changes the point in place, hence the copy.
        CPoint3D p = c.depart;
        p.Transformer(c.M, T, c.Q);
        EXPECT_EQ(p, c.arrivee);
    }
}

TEST(CPoint3D, Distance) {
    EXPECT_DOUBLE_EQ(CPoint3D(0, 0, 0).Distance(CPoint3D(3, 4, 12)), 13);
    EXPECT_DOUBLE_EQ(CPoint3D(3, 4, 12).Distance(CPoint3D(0, 0, 0)), 13);
    EXPECT_DOUBLE_EQ(CPoint3D(1, -1, 2).Distance(CPoint3D(1, -1, 2)), 0);
}

}  // namespace
