#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "core/DessinSerie.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "support/SeriesTest.h"

namespace {

// A 2 x 3 m rectangle in the XZ plane (y = 0), both faces with a 2 x 3 grid, and a map drawn
// in projection 1 (x, z) on a colour grid whose cells match the plane's cells (or, with
// smoothing, its fine cells). No project: a level counts when it is above 0.
class CPlanEclairement : public SeriesCarteTest {
protected:
    void SetUp() override {
        SeriesCarteTest::SetUp();
        SetPlanProjection(1);

        m_Propriete.SetNX(2);
        m_Propriete.SetNY(3);
        m_Plan.SetSommets(std::vector<CPoint3D>{{0, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 0, 3}});
        for (int face = 0; face < 2; ++face) m_Plan.SetProprieteEclairage(&m_Propriete, face);
    }

    // A 2 x 3 grid with level 1 + 10 i + j in cell (i, j).
    static std::unique_ptr<CNiveauxEclairage> Grille(int nx = 2, int ny = 3) {
        auto grille = std::make_unique<CNiveauxEclairage>(nx, ny);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) grille->SetEclairement(i, j, 1 + 10 * i + j);
        return grille;
    }

    // An empty colour grid of nx x nz cells over the 2 x 3 m rectangle.
    void GrilleCarte(int nx, int nz) { CarteVide(nx, nz, 2, 3); }

    CProprieteEclairage m_Propriete;
    CPlan m_Plan;
};

TEST_F(CPlanEclairement, LaFaceArriereVoitLaCarteEnMiroir) {
    for (int face = 0; face < 2; ++face) m_Plan.SetNiveauxEclairage(Grille(), face);
    m_Plan.GetNiveauxEclairage(0)->SetEclairement(1, 2, 0);   // no level: not coloured
    m_Plan.GetNiveauxEclairage(1)->SetEclairement(1, 2, 0);

    GrilleCarte(2, 3);
    ASSERT_EQ(m_Plan.DessinerCartographie(0, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(CellulesColoriees(), 5);
    // Row i of the plane's grid runs along corner 0 -> corner 1 (x), column j along 0 -> 3 (z).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 2) {
                EXPECT_EQ(ValeurCarte(i, j), 1 + 10 * i + j) << i << ", " << j;
            }

    GrilleCarte(2, 3);
    ASSERT_EQ(m_Plan.DessinerCartographie(1, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(CellulesColoriees(), 5);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 2) {
                EXPECT_EQ(ValeurCarte(1 - i, j), 1 + 10 * i + j) << i << ", " << j;
            }
}

TEST_F(CPlanEclairement, CarteLisseeDUnRectangle) {
    // NX = 2 and NY = 3 give 10 x 15 fine cells, all on the plane, all coloured.
    m_Plan.SetNiveauxEclairage(Grille(), 0);
    GrilleCarte(10, 15);
    ASSERT_EQ(m_Plan.DessinerCartographie(0, true, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(CellulesColoriees(), 150);
    EXPECT_TRUE(m_Plan.GetNiveauxEclairage(0)->GetCoucheLissee().empty());   // emptied afterwards
}

TEST_F(CPlanEclairement, CarteLisseeSArreteAuContourDUnTriangle) {
    CPlan triangle;
    triangle.SetSommets(std::vector<CPoint3D>{{0, 0, 0}, {2, 0, 0}, {0, 0, 3}});
    triangle.SetProprieteEclairage(&m_Propriete, 0);
    triangle.SetNiveauxEclairage(Grille(), 0);
    GrilleCarte(10, 15);
    ASSERT_EQ(triangle.DessinerCartographie(0, true, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_NE(ValeurCarte(0, 0), 0);     // by the right angle
    EXPECT_EQ(ValeurCarte(9, 14), 0);    // the far corner of the rectangle, off the triangle
    EXPECT_LT(CellulesColoriees(), 100);
    EXPECT_GT(CellulesColoriees(), 50);

    // A rectangular plane takes every cell, even one off it.
    const CCoinsPlan loin = {CPoint3D{50, 0, 50}, {51, 0, 50}, {51, 0, 51}, {50, 0, 51}};
    EXPECT_TRUE(m_Plan.ContientCellule(loin));
    EXPECT_FALSE(triangle.ContientCellule(loin));
}

TEST_F(CPlanEclairement, CarteRefuseeSansLaGrilleDemandee) {
    GrilleCarte(2, 3);
    EXPECT_EQ(m_Plan.DessinerCartographie(0, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(m_Plan.DessinerCartographie(0, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    m_Plan.SetNiveauxEclairageNaturel(0, Grille(), 0);
    EXPECT_EQ(m_Plan.DessinerCartographie(0, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_FACTEUR_LUMIERE_JOUR), -1);
    EXPECT_EQ(m_Plan.DessinerCartographie(1, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(CellulesColoriees(), 0);

    double min = 5, max = 5;
    EXPECT_EQ(m_Plan.ChercherMinMax(0, min, max, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(m_Plan.ChercherMinMax(0, min, max, false, ECLAIRAGE_NATUREL, AFFICHAGE_FACTEUR_LUMIERE_JOUR), -1);
}

TEST_F(CPlanEclairement, MinMaxDesCellulesValides) {
    m_Plan.SetNiveauxEclairage(Grille(), 0);
    m_Plan.GetNiveauxEclairage(0)->SetEclairement(1, 2, ECLAIREMENT_NON_DEFINI);
    m_Plan.GetNiveauxEclairage(0)->SetEclairement(0, 0, 0);
    double min = 0, max = 0;
    ASSERT_EQ(m_Plan.ChercherMinMax(0, min, max, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 12);

    // The entered layer holds no level yet: an empty range, still 1.
    min = max = 7;
    ASSERT_EQ(m_Plan.ChercherMinMax(0, min, max, true, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    m_Plan.GetNiveauxEclairage(0)->SetEclairementSaisi(1, 1, 300);
    ASSERT_EQ(m_Plan.ChercherMinMax(0, min, max, true, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(min, 300);
    EXPECT_EQ(max, 300);
}

TEST_F(CPlanEclairement, NiveauxNaturelsParComposante) {
    // Components 0 and 2 only; component 2 covers cell (0, 0) alone.
    m_Plan.SetNiveauxEclairageNaturel(0, Grille(), 1);
    auto soleil = std::make_unique<CNiveauxEclairage>(1, 1);
    soleil->SetEclairement(0, 0, 100);
    m_Plan.SetNiveauxEclairageNaturel(2, std::move(soleil), 1);

    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_TOTAL, 0, 0, 1), 101);
    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_TOTAL, 1, 2, 1), 13);   // outside component 2
    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_CIEL, 0, 0, 1), 1);
    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_FACTEUR_LUMIERE_JOUR, 0, 0, 1), 0);
    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_TOTAL, 0, 0, 0), 0);    // no grid on face 0
    EXPECT_EQ(m_Plan.GetValeurCellule(0, 0, 1, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), 101);
    EXPECT_EQ(m_Plan.GetValeurCellule(0, 0, 1, false, false, ECLAIRAGE_AUCUN, AFFICHAGE_ECLAIREMENT_TOTAL), 0);

    double min = 0, max = 0;
    ASSERT_EQ(m_Plan.ChercherMinMax(1, min, max, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 101);

    // Reset: computed levels back to 0, entered ones to "no level".
    m_Plan.GetNiveauxEclairageNaturel(0, 1)->SetEclairementSaisi(0, 1, 5);
    EXPECT_EQ(m_Plan.GetEclairementNaturelSaisi(AFFICHAGE_ECLAIREMENT_CIEL, 0, 1, 1), 5);
    m_Plan.ReinitialiserEclairementNaturel(false);
    EXPECT_EQ(m_Plan.GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_TOTAL, 0, 0, 1), 0);
    EXPECT_EQ(m_Plan.GetEclairementNaturelSaisi(AFFICHAGE_ECLAIREMENT_CIEL, 0, 1, 1), 5);
    m_Plan.ReinitialiserEclairementNaturel(true);
    EXPECT_EQ(m_Plan.GetEclairementNaturelSaisi(AFFICHAGE_ECLAIREMENT_CIEL, 0, 1, 1), ECLAIREMENT_NON_DEFINI);

    m_Plan.SupprimerNiveauxEclairageNaturel();
    EXPECT_EQ(m_Plan.GetNiveauxEclairageNaturel(0, 1), nullptr);
    EXPECT_EQ(m_Plan.GetNiveauxEclairageNaturel(2, 1), nullptr);
}

TEST_F(CPlanEclairement, LignesDeLaGrilleSurLeRectangle) {
    ASSERT_EQ(m_Plan.DessinerGrilleEclairement(0), 1);
    // NX + 1 lines along corner 0 -> 3, then NY + 1 along 0 -> 1; each two points and a break.
    const std::vector<CPointLigne>& points = m_Lignes->Points();
    ASSERT_EQ(points.size(), 3u * (3 + 4));
    EXPECT_EQ(points[0].Couleur, 8558777);
    EXPECT_DOUBLE_EQ(points[3].X, 1);    // second line, x = 1, from z = 0 to 3
    EXPECT_DOUBLE_EQ(points[3].Y, 0);
    EXPECT_DOUBLE_EQ(points[4].Y, 3);
    EXPECT_DOUBLE_EQ(points[12].Y, 1);   // first line across, at z = 1
    EXPECT_DOUBLE_EQ(points[13].X, 2);

    CPlan sansPropriete;
    sansPropriete.SetSommets(m_Plan.GetSommets());
    EXPECT_EQ(sansPropriete.DessinerGrilleEclairement(0), -1);
}

}  // namespace
