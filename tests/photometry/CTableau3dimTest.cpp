/*
 * Checks a three-dimensional table of floats through its flat and its (i, j, k) accessors, which
 * address the same cells. Writes answer 1 when stored and -1 when refused, while a read out of
 * range gives 0.0, so refusals are confirmed by reading the cells again.
 */
#include "photometry/CTableau3dim.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

TEST(CTableau3dim, BornesDesIndices) {
    CTableau3dim t(3, 4, 1);
    ASSERT_EQ(t.GetTaille(), 12u);
    EXPECT_EQ(t.SetValeur(2, 3, 0, 5.0), 1);
    EXPECT_EQ(t.GetValeur(11), 5.0);   // (2, 3, 0) is flat index 11: the last index runs fastest

    struct Cas { const char* nom; int i, j, k; };
    // Each case breaks one bound only. (0, 4, 0) would fall on flat index 4, inside the 12 cells,
    // so checking the flat index alone would let it through.
    const Cas dehors[] = {
        {"i = Dim1", 3, 0, 0}, {"j = Dim2", 0, 4, 0}, {"k = Dim3", 0, 0, 1},
        {"i negatif", -1, 0, 0}, {"j negatif", 0, -1, 0}, {"k negatif", 0, 0, -1},
    };
    for (const Cas& c : dehors) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(t.SetValeur(c.i, c.j, c.k, 7.0), -1);
        EXPECT_EQ(t.GetValeur(c.i, c.j, c.k), 0.0);
    }
    EXPECT_EQ(t.SetValeur(12, 7.0), -1);
    EXPECT_EQ(t.SetValeur(-1, 7.0), -1);
    EXPECT_EQ(t.GetValeur(12), 0.0);
    // Stops before cell 11, which holds the 5.0 stored above.
    for (size_t n = 0; n < 11; ++n) EXPECT_EQ(t.GetValeur(n), 0.0) << n;   // nothing stored out of range

    CTableau3dim vide;
    EXPECT_EQ(vide.SetValeur(0, 0, 0, 1.0), -1);
    EXPECT_EQ(vide.GetValeur(0), 0.0);
    // One zero dimension leaves no cells, so even (0, 0, 0) is refused.
    CTableau3dim plat(3, 0, 2);
    EXPECT_EQ(plat.SetValeur(0, 0, 0, 1.0), -1);
}

TEST(CTableau3dim, FlottantsEtCopiesProfondes) {
    CTableau3dim t(2, 2, 2);
    t.SetValeur(1, 1, 1, 0.1);
    EXPECT_EQ(t.GetValeur(1, 1, 1), 0.10000000149011612);   // stored as a float

    const CTableau3dim copie = t;
    t.Redimensionner(1, 1, 1);
    EXPECT_EQ(t.GetTaille(), 1u);
    // Reads 0.0 because (1, 1, 1) is now out of range.
    EXPECT_EQ(t.GetValeur(1, 1, 1), 0.0);
    EXPECT_EQ(copie.GetTaille(), 8u);
    EXPECT_EQ(copie.GetValeur(1, 1, 1), 0.10000000149011612);
}

// Narrowing a double beyond the largest float is undefined: such a value is not stored, and the
// readers ask ValeurAdmise before they store.
TEST(CTableau3dim, ValeursQuUnFloatTient) {
    // The next double above FLT_MAX: the limit is exact, even for a value that rounding to nearest
    // would bring back to FLT_MAX.
    const double auDela = std::nextafter(static_cast<double>(FLT_MAX), INFINITY);
    struct Cas { const char* nom; double valeur; bool admise; int stockee; };
    const Cas cas[] = {
        {"plus grand float", FLT_MAX, true, 1},
        {"plus petit float", -FLT_MAX, true, 1},
        {"sous-normal arrondi a 0", 1e-300, true, 1},
        {"juste au-dela", auDela, false, -1},
        {"au-dela, negatif", -auDela, false, -1},
        {"1e300", 1e300, false, -1},
        {"infini", INFINITY, false, 1},   // converts exactly; readers refuse it all the same
        {"nan", NAN, false, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CTableau3dim::ValeurAdmise(c.valeur), c.admise);
        CTableau3dim t(1, 1, 2);
        t.SetValeur(0, 7.0);
        EXPECT_EQ(t.SetValeur(0, c.valeur), c.stockee);
        EXPECT_EQ(t.SetValeur(0, 0, 1, c.valeur), c.stockee);
        // Stored values are not compared: NAN never equals itself and 1e-300 becomes 0.
        if (c.stockee != 1) {
            EXPECT_EQ(t.GetValeur(0), 7.0);
        }
    }
}

}  // namespace
