// The interpolated acoustic map over a regular grid of cells set by the test: the readout
// against the cells, where it is empty, the cuts that cannot be interpolated, black volumes,
// silver below the background and difference maps.
#include <QCheckBox>
#include <QLineEdit>

#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "results/CartographieTest.h"

namespace {

// 5 cells along x (4 m apart) by 3 along y (3 m apart) at z = 1.2, listed out of grid order; one
// source whose level rises by 1 dB a metre along x and does not change along y.
class CartographieInterpolee : public Cartographie {
protected:
    static constexpr double kXs[] = {2, 6, 10, 14, 18};
    static constexpr double kYs[] = {2, 5, 8};
    static double NiveauEn(double x) { return 40 + x; }

    void Grille(bool sauf = false) {
        Sources(1);
        for (double y : {8.0, 2.0, 5.0})
            for (double x : {14.0, 2.0, 18.0, 10.0, 6.0})
                if (!(sauf && x == 10 && y == 5)) Cellule(x, y, 1.2, {NiveauEn(x)});
    }
    // Opens the window with the interpolated map on.
    TResultatCartographieAcoustique& OuvrirInterpolee() {
        auto& f = Ouvrir();
        f.Interpoler->setChecked(true);
        f.InterpolerClick();
        return f;
    }
    // The readout at (h, v): false when it is empty.
    static bool Lecture(TResultatCartographieAcoustique& f, double h, double v, double& niveau) {
        f._InterpolationToolChange(h, v);
        return TryStrToFloat(f.EditInterpolation->text().toStdString(), niveau);
    }
    // The colour of the grid point under (h, v) on the 20 x 10 m building's 200 x 200 grid.
    static int CouleurEn(const TResultatCartographieAcoustique& f, double h, double v) {
        const auto colonne = static_cast<size_t>((h + 0.05) / 0.1), ligne = static_cast<size_t>((v + 0.025) / 0.05);
        return f._InterpolationSerie->Cellules().at(colonne + ligne * 200).Couleur;
    }
};

// At every cell centre the readout is the cell's level, give or take the change over a raster
// step and half a sub-step (1 dB a metre here): a grid read with rows and columns swapped puts
// other cells' levels there.
TEST_F(CartographieInterpolee, LectureAuCentreDesCellules) {
    Grille();
    auto& f = OuvrirInterpolee();
    ASSERT_EQ(f.NbH, 5);
    ASSERT_EQ(f.NbV, 3);
    ASSERT_TRUE(f.InterpolationActive());
    EXPECT_TRUE(f._InterpolationSerie->visible());
    EXPECT_FALSE(f._CellulesSerie->visible());
    EXPECT_FALSE(f.EditInterpolation->isHidden());
    for (double x : kXs)
        for (double y : kYs) {
            double l = 0;
            ASSERT_TRUE(Lecture(f, x, y, l)) << x << " " << y;
            EXPECT_NEAR(l, NiveauEn(x), 0.95) << x << " " << y;
        }
}

// Empty outside the grid of the plane, past its last column or row, and where no interpolated
// point reached (left of the first cells).
TEST_F(CartographieInterpolee, LectureVideHorsDeLaGrille) {
    Grille();
    auto& f = OuvrirInterpolee();
    const struct {
        double h, v;
    } points[] = {{-0.5, 5}, {10, -0.1}, {19.97, 5}, {20.5, 5}, {10, 9.99}, {10, 11}, {0.5, 5}};
    for (const auto& p : points) {
        double l = 0;
        f.EditInterpolation->setText("x");
        EXPECT_FALSE(Lecture(f, p.h, p.v, l)) << p.h << " " << p.v;
        EXPECT_TRUE(f.EditInterpolation->text().isEmpty());
    }
}

// A cut the service cannot interpolate keeps the bubbles, though the box is ticked.
void VerifierBulles(TResultatCartographieAcoustique& f) {
    EXPECT_FALSE(f.Interpoler->isEnabled());
    EXPECT_FALSE(f.InterpolationActive());
    EXPECT_TRUE(f._CellulesSerie->visible());
    EXPECT_FALSE(f._InterpolationSerie->visible());
    EXPECT_TRUE(f.EditInterpolation->isHidden());
}

TEST_F(CartographieInterpolee, GrilleIncompleteGardeLesBulles) {
    Grille(true);
    VerifierBulles(OuvrirInterpolee());
}

// A volume crossing the cut is black on the map; the readout still gives the level under it.
TEST_F(CartographieInterpolee, VolumeNoirEtLectureDessous) {
    Grille();
    m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(VolumeBoite(CPoint3D(8, 3.5, 0), 4, 3, 4)));
    auto& f = OuvrirInterpolee();
    EXPECT_EQ(CouleurEn(f, 10, 5), 0x000000);
    EXPECT_EQ(CouleurEn(f, 9, 4), 0x000000);
    EXPECT_NE(CouleurEn(f, 14, 5), 0x000000);
    EXPECT_NE(CouleurEn(f, 10, 2), 0x000000);
    double l = 0;
    ASSERT_TRUE(Lecture(f, 10, 5, l));
    EXPECT_NEAR(l, NiveauEn(10), 0.95);
}

// Silver at or below background less the global attenuation, on a computed map with a source
// ticked only.
TEST_F(CartographieInterpolee, ArgentSousLeBruitDeFond) {
    const struct {
        const char* nom;
        NatureCartographie nature;
        bool coche;
        bool argent;
    } cas[] = {{"computed", CARTO_CALCULEE, true, true},
               {"imported", CARTO_IMPORTEE, true, false},
               {"no source ticked", CARTO_CALCULEE, false, false}};
    Grille();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetNatureCartographie(c.nature);
        auto& f = OuvrirInterpolee();
        // Levels 40 + x - 2 against 50 - 2: x = 2 and 6 below, 14 and 18 above.
        for (double& b : f.BruitDeFond) b = 50;
        f.EditAttenuation->setText("2");
        Cocher(f, 1, c.coche);
        f.RecalculerCartographie();
        const int argent = f._CellulesGrisesSerie->Couleur();
        EXPECT_EQ(CouleurEn(f, 2, 5) == argent, c.argent);
        EXPECT_EQ(CouleurEn(f, 6, 2) == argent, c.argent);
        EXPECT_NE(CouleurEn(f, 14, 5), argent);
        EXPECT_NE(CouleurEn(f, 18, 8), argent);
    }
}

// A difference map reads out values at or below 0.001, negative ones included.
TEST_F(CartographieInterpolee, DifferenceLitLesValeursNegatives) {
    Grille();
    for (int i = 0; i < m_Projet->GetNbCellulesAcoustiques(); ++i) {
        CCelluleAcoustique* c = m_Projet->GetCelluleAcoustique(i);
        for (int b = 0; b < kBandes; ++b) c->SetNiveauTotal(b, static_cast<float>(c->GetX() - 10));
    }
    m_Projet->SetNatureCartographie(CARTO_DIFFERENCE);
    auto& f = OuvrirInterpolee();
    for (double x : {2.0, 6.0, 10.0}) {
        double l = 0;
        ASSERT_TRUE(Lecture(f, x, 5, l)) << x;
        EXPECT_NEAR(l, x - 10, 0.95) << x;
    }
}

}  // namespace
