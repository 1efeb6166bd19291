// The lighting map on results the built engine computed for the two samples: the read-out at the
// middle of a cell is that cell's value, and the computed, smoothed and daylight-factor maps are
// grabbed for a look.
#include <QCheckBox>
#include <QRadioButton>
#include <cmath>
#include <regex>

#include "charts/CLegendePalette.h"
#include "core/Appli.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "results/CarteEclairageTest.h"
#include "support/CalculEclairageEssai.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DossierTemporaire.h"

namespace {

class CarteEclairageCalculeeTest : public CarteEclairageTest {
protected:
    // Opens the sample and computes it; false when the engine is not built.
    bool Calculer(const std::string& echantillon) {
        OuvrirFichier(echantillon);
#ifndef HALVANE_LUMEX32
        return false;
#else
        return CalculerEclairageEssai(*m_Projet, m_Calcul.Chemin()) == 1;
#endif
    }
    // The work plane's cell (i, j) centre, in the XY plane of the map: P1 + (i + 1/2) dx + (j + 1/2) dy.
    static std::pair<double, double> Centre(const CCelluleEclairage& c, int i, int j) {
        const double fx = (i + 0.5) / static_cast<int>(c.GetNbX()), fy = (j + 0.5) / static_cast<int>(c.GetNbY());
        const CPoint3D p1 = c.GetPoint1(), p2 = c.GetPoint2(), p3 = c.GetPoint3();
        return {p1.x + fx * (p2.x - p1.x) + fy * (p3.x - p1.x), p1.y + fx * (p2.y - p1.y) + fy * (p3.y - p1.y)};
    }
    static void LecturesEgalesALaGrille(TResultatCartographieEclairage& f, const CCelluleEclairage& c,
                                        const CNiveauxEclairage& grille) {
        const int nx = static_cast<int>(c.GetNbX()), ny = static_cast<int>(c.GetNbY());
        int lues = 0;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const auto [h, v] = Centre(c, i, j);
                // A cell without a valid level (0 under an obstacle) leaves the read-out empty.
                const double niveau = grille.GetEclairement(i, j);
                const std::string attendu =
                    EstEclairementValide(niveau) ? std::to_string(static_cast<long>(std::lround(niveau))) : "";
                EXPECT_EQ(Lecture(f, h, v), attendu) << "cell " << i << ", " << j;
                lues += !attendu.empty();
            }
        EXPECT_GT(lues, nx * ny / 2);
    }

    CDossierTemporaire m_Calcul;
};

TEST_F(CarteEclairageCalculeeTest, Artificiel) {
    if (!Calculer(kEclairageArtificielEssai)) GTEST_SKIP() << "the lighting engine is not built";
    const CNiveauxEclairage* grille = PlanDeTravail()->GetNiveauxEclairage();
    ASSERT_NE(grille, nullptr);
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    EXPECT_GT(CellulesColoriees(f), 0);
    LecturesEgalesALaGrille(f, *PlanDeTravail(), *grille);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_calculee").empty());
    f.LissageEclair->setChecked(true);
    f.LissageEclairClick();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_calculee_lissee").empty());
}

// The daylight factor's legend, a 0,9 to 9,6 % map, read "10, 9, 8, 8, 7, 7, ..." in the whole lux of
// an illuminance: it takes the one decimal that writes every class limit apart.
TEST_F(CarteEclairageCalculeeTest, FacteurDeLumiereDuJour) {
    const CConventionsFrancaisesEssai francais;
    const std::string naturel = std::string(HALVANE_SOURCES) + "/samples/eclairage_naturel.hvn";
    if (!Calculer(naturel)) GTEST_SKIP() << "the lighting engine is not built";
    const CNiveauxEclairage* facteur = PlanDeTravail()->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
    ASSERT_NE(facteur, nullptr);
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    ASSERT_EQ(f.ItemsResultats.size(), 3u);
    f.ItemsResultats[2]->setChecked(true);
    f.GroupBoxResultatsClick(2);
    EXPECT_EQ(f.TypeResultat(), 2);
    EXPECT_GT(CellulesColoriees(f), 0);
    LecturesEgalesALaGrille(f, *PlanDeTravail(), *facteur);
    const std::vector<CLigneLegende> legende = f.Legende->Lignes();
    ASSERT_EQ(legende.size(), 15u);
    for (size_t i = 0; i < legende.size(); ++i) {
        SCOPED_TRACE(legende[i].Texte);
        EXPECT_TRUE(std::regex_match(legende[i].Texte, std::regex("[0-9]+,[0-9]")));
        if (i > 0) {
            EXPECT_NE(legende[i].Texte, legende[i - 1].Texte);
        }
    }
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_facteur_lumiere_jour").empty());
}

}  // namespace
