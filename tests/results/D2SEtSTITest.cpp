// The D2S window and the STI-against-distance window of a D2S calculation: what their charts
// hold for one entry or several, one cell or many, the distances read on the STI line, the
// ambient floor, and the checks before the table.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "results/ParoleDistance.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatSTI.h"

using namespace parole;

namespace {

constexpr double kPente = -6.34;
// 70 dB at 1 m, 6.34 dB less per doubling, in every band.
double NiveauD2S(double d) { return 70 + kPente * std::log2(d); }

// The A-weighted total of seven equal bands, less that level.
double DecalageDBA() {
    double niveaux[7] = {50, 50, 50, 50, 50, 50, 50}, total = 0;
    NiveauGlobalDBA(niveaux, total);
    return total - 50;
}

using D2S = ParoleDistanceTest;
using STI = ParoleDistanceTest;

// On show the A-weighted entry alone: its points, the regression with D2,S = 6.3 and the level at
// 4 m read on the line, the threshold of the A-weighted reference plus the D2S threshold.
TEST_F(D2S, ApresOuvertureLeNiveauPondereASeul) {
    AjouterCasD2S({1, 2, 4, 8, 16}, NiveauD2S);
    TResultatD2S f;
    Montrer(f);
    ASSERT_EQ(f.ListeCas->count(), 8);
    EXPECT_EQ(f.ListeCas->selectedItems().size(), 1);
    EXPECT_TRUE(f.ListeCas->item(TResultatD2S::kEntreeDBA)->isSelected());
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");

    const double lp4m = NiveauD2S(4) + DecalageDBA();
    const std::vector<std::string> attendu = {
        Texte("LIB_LegendeSource", std::string("1")), " ", Texte("LIB_Calcule"), Texte("LIB_Regression"),
        Texte("LIB_ValeurD2S", std::string("6,3"), Texte("LIB_dB")), Texte("LIB_ValeurLpA4m", FormatFloat("0.0", lp4m), Texte("LIB_dB")),
        " ", " ", Texte("LIB_Seuil")};
    EXPECT_EQ(Titres(*f.ChartD2S), attendu);
    const QCPGraph* points = Serie(*f.ChartD2S, Texte("LIB_Calcule"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->dataCount(), 5);
    EXPECT_NEAR(points->data()->at(2)->key, 4.0, 1e-9);
    EXPECT_NEAR(points->data()->at(2)->value, lp4m, 1e-3);
    const QCPGraph* seuil = Serie(*f.ChartD2S, Texte("LIB_Seuil"));
    ASSERT_NE(seuil, nullptr);
    EXPECT_NEAR(seuil->data()->at(0)->value, 50 + DecalageDBA() - 20, 1e-6);
    EXPECT_EQ(seuil->pen().color(), QColor(Qt::black));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "TResultatD2S").empty());
}

// Two bands together: two joined lines titled with their frequencies, nothing more; the lower
// "Calme" spectrum (10 dB under the reference) lowers every level by 10 dB.
TEST_F(D2S, DeuxBandesEtSpectreChoisi) {
    AjouterCasD2S({1, 2, 4}, NiveauD2S);
    TResultatD2S f;
    Montrer(f);
    f.ListeCas->clearSelection();
    f.ListeCas->item(2)->setSelected(true);
    f.ListeCas->item(3)->setSelected(true);
    EXPECT_EQ(Titres(*f.ChartD2S), (std::vector<std::string>{Texte("LIB_LegendeSource", std::string("1")), " ",
                                                              "500" + Texte("LIB_Hz"), "1000" + Texte("LIB_Hz")}));
    const QCPGraph* ligne = Serie(*f.ChartD2S, "500" + Texte("LIB_Hz"));
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->lineStyle(), QCPGraph::lsLine);
    EXPECT_EQ(ligne->pen().color(), TResultatD2S::PaletteSeriesD2S(2));
    EXPECT_NEAR(ligne->data()->at(1)->value, NiveauD2S(2), 1e-3);

    f.ListeBruitsDeParole->setCurrentRow(1);   // Calme, 40 dB
    f.ListeBruitsDeParoleClick();
    ligne = Serie(*f.ChartD2S, "500" + Texte("LIB_Hz"));
    ASSERT_NE(ligne, nullptr);
    EXPECT_NEAR(ligne->data()->at(1)->value, NiveauD2S(2) - 10, 1e-3);
}

// A case of one cell: one circled point per entry chosen, whatever their number; a case without
// cells draws nothing but the two heading lines.
TEST_F(D2S, UneCelluleEtAucune) {
    AjouterCasD2S({3}, NiveauD2S);
    AjouterCasD2S({}, NiveauD2S);
    TResultatD2S f;
    Montrer(f);
    EXPECT_EQ(Titres(*f.ChartD2S), (std::vector<std::string>{Texte("LIB_LegendeSource", std::string("1")), " ", Texte("LIB_CalculedBA")}));
    f.ListeCas->item(0)->setSelected(true);
    f.ListeCas->item(6)->setSelected(true);
    EXPECT_EQ(Titres(*f.ChartD2S),
              (std::vector<std::string>{Texte("LIB_LegendeSource", std::string("1")), " ", Texte("LIB_CalculeFreq", 125, Texte("LIB_Hz")),
                                        Texte("LIB_CalculeFreq", 8000, Texte("LIB_Hz")), Texte("LIB_CalculedBA")}));
    const QCPGraph* point = Serie(*f.ChartD2S, Texte("LIB_CalculeFreq", 125, Texte("LIB_Hz")));
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->dataCount(), 1);
    EXPECT_EQ(point->lineStyle(), QCPGraph::lsNone);
    EXPECT_NEAR(point->data()->at(0)->key, 3.0, 1e-9);

    f.ComboSource->setCurrentIndex(1);
    f.ComboSourceChange();
    EXPECT_EQ(Titres(*f.ChartD2S), (std::vector<std::string>{Texte("LIB_LegendeSource", std::string("2")), " "}));
}

// A field that does not read: the message line says it and the chart is empty; the table and the
// report view are not opened, the message goes to a box.
TEST_F(D2S, ChampInvalide) {
    AjouterCasD2S({1, 2, 4}, NiveauD2S);
    OuvrirRapport();
    TResultatD2S f;
    Montrer(f);
    f.EditsNiveauParole[3]->setText("abc");
    EXPECT_NE(DepuisQ(f.StaticTextMessage->text()), "");
    EXPECT_EQ(f.ChartD2S->graphCount(), 0);
    f.ButtonTableauClick();
    f.ButtonAjouterDansRapportClick();   // no modal scripted: none may open
    ASSERT_EQ(Boites().size(), 2u);
    EXPECT_EQ(Boites()[0], DepuisQ(f.StaticTextMessage->text()));
    EXPECT_EQ(Boites()[1], Boites()[0]);
}

// The distances read on the STI line, as the legend shows them.
TEST(STIDistances, TexteDesDistances) {
    struct Cas {
        double cible, ordonnee, pente;
        const char* attendu;
    };
    const Cas cas[] = {{0.50, 0.45, -0.10, "0.00"},   // the line starts below the target
                       {0.50, 0.70, -0.10, "4.00"},
                       {0.20, 0.70, -0.10, "32.00"},
                       {0.20, 0.70, -0.03, "*****"}};   // 2^16.7 m
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(TResultatSTI::TexteDistance(DistanceCibleSTI(c.cible, c.ordonnee, c.pente)), c.attendu);
    }
}

// Several cells: the points, the line and both distances in the legend's order; one cell: a
// circled point alone.
TEST_F(STI, PointsRegressionEtDistances) {
    AjouterCasD2S({1, 2, 4, 8}, [](double d) { return 60 - 6 * std::log2(d); });
    AjouterCasD2S({2}, [](double) { return 55.0; });
    TResultatSTI f;
    Montrer(f);
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");
    const std::vector<std::string> titres = Titres(*f.ChartSTI);
    ASSERT_EQ(titres.size(), 6u);
    EXPECT_EQ(titres[2], Texte("LIB_Calcule"));
    EXPECT_EQ(titres[3], Texte("LIB_Regression"));
    EXPECT_EQ(titres[4].substr(0, 10), Texte("LIB_DistanceDistraction", std::string()).substr(0, 10));
    EXPECT_EQ(titres[5].substr(0, 10), Texte("LIB_DistanceConfidentialite", std::string()).substr(0, 10));
    const QCPGraph* points = Serie(*f.ChartSTI, Texte("LIB_Calcule"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->dataCount(), 4);
    // The STI falls with distance.
    EXPECT_GT(points->data()->at(0)->value, points->data()->at(3)->value);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "TResultatSTI").empty());

    f.ComboSource->setCurrentIndex(1);
    f.ComboSourceChange();
    EXPECT_EQ(Titres(*f.ChartSTI), (std::vector<std::string>{Texte("LIB_LegendeSource", std::string("2")), " ", Texte("LIB_Calcule")}));
    const QCPGraph* point = Serie(*f.ChartSTI, Texte("LIB_Calcule"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->dataCount(), 1);
    EXPECT_EQ(point->scatterStyle().shape(), QCPScatterStyle::ssCircle);
}

// An ambient level 1 dB below its floor (reference 50 dB - 20) at 8000 Hz: an empty chart and the
// floor message of band 7; the table opens nothing.
TEST_F(STI, BruitAmbiantSousLePlancher) {
    AjouterCasD2S({1, 2, 4}, [](double d) { return 60 - 6 * std::log2(d); });
    TResultatSTI f;
    Montrer(f);
    f.EditsNiveauAmbiant[6]->setText("29");
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), Texte("MSG_ERR_610", 7, std::string("30,0")));
    EXPECT_EQ(f.ChartSTI->graphCount(), 0);
    f.ButtonTableauClick();
    ASSERT_EQ(Boites().size(), 1u);
    EXPECT_EQ(Boites()[0], Texte("MSG_ERR_610", 7, std::string("30,0")));
}

}  // namespace
