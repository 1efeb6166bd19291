// The decay result window over a small zone whose x+ line holds the seven cells 3 to 24 m and
// whose y+ line one cell at 3 m. Every level falls by 3 dB per doubling of distance, so the fit
// is exact; numbers are shown with a decimal comma.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <qcustomplot.h>
#include <string>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "results/FenetresIndicateurs.h"
#include "results/LectureGraphique.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TResultatDecroissance.h"

namespace {

// Drives the decay result window in-process and checks its chart, legend, fields and messages. The
// fixture puts a zone with levels from a known formula into the project, shows the window, then
// lets each test select rows, a direction or bounds and compare the redrawn chart with figures
// worked out from that formula. A zone has to be in the project before the window is shown. The
// constant here is the A-weighted index, the last of the eight results a cell gets by default.
constexpr int kDBA = 7;

// The level of a cell at a result index: 90 dB at 1 m, 3 dB less per doubling, 1 dB more per index.
double Niveau(double distance, int indice) { return 90 - 3 * std::log2(distance) + indice; }

class Decroissance : public FenetreIndicateurTest {
protected:
    // The window member is already constructed when this body runs, so the calculation type takes
    // effect only because the window reads the project later, once it is shown.
    Decroissance() { m_Projet->SetTypeCalculAcoustique(CALCUL_DL2); }
    // The zone, with `nbIndices` results per cell and entered levels at the A-weighted index on
    // the first three x+ cells, the third being "none".
    CZoneDeDecroissance& AjouterZone(int nbIndices = 8, bool saisies = true) {
        auto zone = std::make_unique<CZoneDeDecroissance>();
        zone->SetPosition(5, 5, 1);
        zone->SetDirections(true, false, true, false);
        // Only the lengths of the open directions matter: 24 m gives x+ its seven cells and 3 m
        // gives y+ a single one. The tests rely on these counts.
        zone->SetLongueurs(24, 24, 3, 24);
        zone->GenererCellules();
        // Seven equal band levels of 80 dB. The threshold check in the first test repeats these
        // figures, so both have to change together.
        zone->GetTypeSource()->SetNiveaux(std::vector<double>(7, 80.0));
        for (int d = 0; d < kNbDirectionsDecroissance; ++d)
            for (int j = 0; j < zone->GetNbCellules(d); ++j) {
                CCelluleAcoustique* cellule = zone->GetCellule(d, j);
                std::vector<float> niveaux;
                // The levels are narrowed to float here, which is why values read back from the
                // chart are compared within 1e-4 and not exactly.
                for (int b = 0; b < nbIndices; ++b) niveaux.push_back(Niveau(CZoneDeDecroissance::DistanceCellule(j), b));
                cellule->SetNiveaux(niveaux);
                // The entered levels get as many slots as there are results, so index 7 exists
                // when the A-weighted levels are set below. This is also why the entered levels
                // need at least eight results per cell.
                cellule->DimensionnerNiveauxSaisis(nbIndices);
            }
        if (saisies) {
            zone->GetCellule(DIRECTION_X_PLUS, 0)->SetNiveauSaisi(kDBA, 86);
            zone->GetCellule(DIRECTION_X_PLUS, 1)->SetNiveauSaisi(kDBA, 85);
            zone->GetCellule(DIRECTION_X_PLUS, 2)->SetNiveauSaisi(kDBA, CCelluleAcoustique::kNiveauNonSaisi);
        }
        // Taken before the move, since the local pointer may no longer own the zone afterwards;
        // the object itself does not move.
        CZoneDeDecroissance& ref = *zone;
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(m_Projet->AjouterZoneDeDecroissance(std::move(zone)), 1);
        return ref;
    }
    void Montrer() {
        m_Fenetre.show();
        m_Harnais.Piloter(m_Fenetre);
    }
    // Selects these lines of the list alone and redraws.
    void Choisir(std::initializer_list<int> lignes) {
        // Clears the rows selected on opening, so that only the requested ones count. Each row
        // number must exist, as the list returns null for a row out of range. The handler is
        // called once the selection is complete.
        m_Fenetre.ListeCas->clearSelection();
        for (int l : lignes) m_Fenetre.ListeCas->item(l)->setSelected(true);
        m_Fenetre.ListeCasClick();
    }
    const QCustomPlot& Graphique() const { return *m_Fenetre.ChartDecroissance; }
    // The three heading lines of the legend.
    static std::vector<std::string> Entete(const char* direction) {
        return {Texte("LIB_LegendeSource", "1"), Texte("LIB_LegendeAxe", direction), " "};
    }

    TResultatDecroissance m_Fenetre;
};

TEST_F(Decroissance, LigneDBASeuleALOuverture) {
    AjouterZone();
    Montrer();

    // One selected row, and the last one: together these two checks rule out any other selection.
    ASSERT_EQ(m_Fenetre.ListeCas->selectedItems().size(), 1);
    EXPECT_TRUE(m_Fenetre.ListeCas->item(m_Fenetre.ListeCas->count() - 1)->isSelected());
    EXPECT_EQ(DepuisQ(m_Fenetre.ListeCas->item(0)->text()), "250 Hz");
    // Eight results per cell but six rows, so a row number is not a result index: row 5 shows
    // index 7.
    EXPECT_EQ(m_Fenetre.ListeCas->count(), 6);

    // Floor area 800 m2: empty room 1.5 log10 800 - 1.5, fitted room 1.5 log10 800 - 0.5.
    std::vector<std::string> attendu = Entete("x+");
    // The whole legend is compared in order, blank separators included. Each element has to be a
    // std::string, because the loop deduces a single element type from the braces.
    for (const std::string& t :
         {Texte("LIB_Calcule"), Texte("LIB_Regression"), std::string("DL2 : 3,0 dB"), Texte("LIB_Correlation", "1,000"),
          Texte("LIB_Sigma", "0,0", "dB"), std::string(" "), Texte("LIB_SaisiedBA"), std::string(" "),
          Texte("LIB_ArretesLocaux"), Texte("LIB_Vide", "2,9", "dB"), Texte("LIB_Encombre", "3,9", "dB"),
          std::string(" "), std::string(" "), Texte("LIB_Seuil")})
        attendu.push_back(t);
    EXPECT_EQ(Titres(Graphique()), attendu);

    const QCPGraph* calcule = Serie(Graphique(), Texte("LIB_Calcule"));
    ASSERT_NE(calcule, nullptr);
    ASSERT_EQ(calcule->dataCount(), 7);
    EXPECT_DOUBLE_EQ(calcule->data()->at(6)->key, 24);
    // At 24 m the expected level is 90 - 3 * log2(24) + 7, about 83.245 dB.
    EXPECT_NEAR(calcule->data()->at(6)->value, Niveau(24, kDBA), 1e-4);
    EXPECT_EQ(calcule->scatterStyle().shape(), QCPScatterStyle::ssCross);
    EXPECT_EQ(calcule->lineStyle(), QCPGraph::lsNone);
    EXPECT_EQ(calcule->pen().color(), QColor(255, 0, 255));

    // Both reference lines start at the regression's level at 3 m.
    const double y0 = Niveau(3, kDBA);
    // With log10 800 = 2.903, the two decays are 2.855 and 3.855 dB per doubling, which the legend
    // rounds to 2,9 and 3,9.
    const double vide = 1.5 * std::log10(800.0) - 1.5, encombre = 1.5 * std::log10(800.0) - 0.5;
    const QCPGraph* serieVide = Serie(Graphique(), Texte("LIB_Vide", "2,9", "dB"));
    const QCPGraph* serieEncombre = Serie(Graphique(), Texte("LIB_Encombre", "3,9", "dB"));
    ASSERT_TRUE(serieVide && serieEncombre);
    EXPECT_NEAR(serieVide->data()->at(0)->value, y0, 1e-4);
    EXPECT_NEAR(serieEncombre->data()->at(0)->value, y0, 1e-4);
    // From 3 to 24 m there are three doublings, hence the factor 3: the empty room line falls from
    // 92.245 to about 83.681 dB and the fitted room line to about 80.681.
    EXPECT_NEAR(serieVide->data()->at(1)->value, y0 - 3 * vide, 1e-4);
    EXPECT_NEAR(serieEncombre->data()->at(1)->value, y0 - 3 * encombre, 1e-4);
    EXPECT_EQ(serieVide->pen().color(), QColor(0, 255, 0));
    EXPECT_EQ(serieEncombre->pen().color(), QColor(0, 255, 255));

    // Threshold: the DL2 threshold (25 dB) under the source's A-weighted power - 11, at every cell.
    double niveaux[7] = {80, 80, 80, 80, 80, 80, 80}, total = 0;
    NiveauGlobalDBA(niveaux, total);
    const QCPGraph* seuil = Serie(Graphique(), Texte("LIB_Seuil"));
    ASSERT_NE(seuil, nullptr);
    EXPECT_EQ(seuil->dataCount(), 7);
    // The threshold does not depend on distance, so any of the seven points would do. Nothing here
    // passes through float, which allows the tighter tolerance.
    EXPECT_NEAR(seuil->data()->at(3)->value, total - 11 - 25, 1e-9);

    // Entered levels: the "none" one is left out. The 21 m span gives the step 5.
    const QCPGraph* saisie = Serie(Graphique(), Texte("LIB_SaisiedBA"));
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(saisie->dataCount(), 2);
    EXPECT_EQ(saisie->scatterStyle().shape(), QCPScatterStyle::ssSquare);
    EXPECT_DOUBLE_EQ(IncrementDistancesGraphique(Graphique()), 5);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(m_Fenetre).empty());
    CHarnaisFenetre::Capturer(m_Fenetre, "ResultatDecroissance");
}

// A band alone keeps the fit and the threshold but loses the entered levels and the whole block of
// local reference lines. Three blank entries remain before the threshold, against four in the
// A-weighted legend.
TEST_F(Decroissance, UneBandeSeuleSansDroitesDeReference) {
    AjouterZone();
    Montrer();
    Choisir({0});
    std::vector<std::string> attendu = Entete("x+");
    for (const std::string& t : {Texte("LIB_Calcule"), Texte("LIB_Regression"), std::string("DL2 : 3,0 dB"),
                                 Texte("LIB_Correlation", "1,000"), Texte("LIB_Sigma", "0,0", "dB"), std::string(" "),
                                 std::string(" "), std::string(" "), Texte("LIB_Seuil")})
        attendu.push_back(t);
    // No entered level at 250 Hz: no entered-level series either.
    EXPECT_EQ(Titres(Graphique()), attendu);
}

TEST_F(Decroissance, DeuxLignesUneCourbeChacuneEtLesSaisies) {
    AjouterZone();
    Montrer();
    // Two rows switch the chart to a comparison: one joined curve per row, without regression,
    // threshold or reference lines. Only the A-weighted row brings entered levels.
    Choisir({0, 5});
    std::vector<std::string> attendu = Entete("x+");
    for (const std::string& t : {std::string("250Hz"), Texte("LIB_dBA"), Texte("LIB_SaisiedBA")}) attendu.push_back(t);
    EXPECT_EQ(Titres(Graphique()), attendu);
    // The series title has no space, unlike the "250 Hz" shown in the list, so the two texts are
    // not interchangeable.
    const QCPGraph* bande = Serie(Graphique(), "250Hz");
    ASSERT_NE(bande, nullptr);
    EXPECT_EQ(bande->lineStyle(), QCPGraph::lsLine);
    EXPECT_EQ(bande->dataCount(), 7);
}

TEST_F(Decroissance, DirectionDUneCelluleUnCercleParLigne) {
    AjouterZone();
    Montrer();
    // The combo lists only directions that are open, two out of four here, so index 1 means y+ and
    // is not a direction number.
    ASSERT_EQ(m_Fenetre.ComboDirection->count(), 2);
    m_Fenetre.ComboDirection->setCurrentIndex(1);
    m_Fenetre.ComboDirectionChange();
    Choisir({0, 5});
    std::vector<std::string> attendu = Entete("y+");
    for (const std::string& t : {Texte("LIB_CalculeFreq", 250, "Hz"), Texte("LIB_CalculedBA"), Texte("LIB_SaisiedBA")})
        attendu.push_back(t);
    EXPECT_EQ(Titres(Graphique()), attendu);
    const QCPGraph* cercle = Serie(Graphique(), Texte("LIB_CalculedBA"));
    ASSERT_NE(cercle, nullptr);
    // With one cell there is no line to draw or fit, so each selected row becomes a single hollow
    // circle.
    EXPECT_EQ(cercle->dataCount(), 1);
    EXPECT_EQ(cercle->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    EXPECT_EQ(cercle->scatterStyle().brush().style(), Qt::NoBrush);
    // The y+ cell holds no entered level: the series is there, empty.
    EXPECT_EQ(Serie(Graphique(), Texte("LIB_SaisiedBA"))->dataCount(), 0);
}

TEST_F(Decroissance, AnalyseParCasLeCas16EstBleu) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(16);
    // Sixteen results per cell, one per case, so that the last case has a level to show.
    AjouterZone(16, false);
    Montrer();
    ASSERT_EQ(m_Fenetre.ListeCas->count(), 16);
    // By case the window opens on the first row, whereas the band list opens on its last.
    EXPECT_TRUE(m_Fenetre.ListeCas->item(0)->isSelected());
    Choisir({15});
    const QCPGraph* calcule = Serie(Graphique(), Texte("LIB_Calcule"));
    ASSERT_NE(calcule, nullptr);
    EXPECT_EQ(calcule->pen().color(), QColor(0, 0, 255));
    // Here the row is the result index: row 15 at 3 m gives 90 - 4.755 + 15, about 100.245 dB.
    EXPECT_NEAR(calcule->data()->at(0)->value, Niveau(3, 15), 1e-4);
    // A case adds the reference lines.
    EXPECT_NE(Serie(Graphique(), Texte("LIB_ArretesLocaux")), nullptr);
}

TEST_F(Decroissance, SansZoneOuSansCelluleGrapheVide) {
    Montrer();
    EXPECT_EQ(m_Fenetre.ComboSource->count(), 0);
    EXPECT_EQ(Graphique().graphCount(), 0);

    // Built by hand because AjouterZone opens x+ and y+. With the four directions closed, the zone
    // exists but has no cell.
    auto zone = std::make_unique<CZoneDeDecroissance>();
    zone->SetDirections(false, false, false, false);
    zone->GenererCellules();
    ASSERT_EQ(m_Projet->AjouterZoneDeDecroissance(std::move(zone)), 1);
    // Showing a window that is already visible does not trigger a new show event, so it is closed
    // first to make it take in the added zone.
    m_Fenetre.close();
    Montrer();
    EXPECT_EQ(m_Fenetre.ComboDirection->count(), 0);
    // Redrawing with no direction to choose from has to leave the chart empty and not fail.
    m_Fenetre.ListeCasClick();
    EXPECT_EQ(Graphique().graphCount(), 0);
}

TEST_F(Decroissance, BornesDesAxes) {
    AjouterZone();
    Montrer();
    // Automatic: edits and zoom off.
    EXPECT_FALSE(m_Fenetre.EditHorizMin->isEnabled());
    EXPECT_FALSE(Graphique().interactions().testFlag(QCP::iRangeZoom));
    m_Harnais.Cliquer("CheckBoxAuto");
    ASSERT_FALSE(m_Fenetre.CheckBoxAuto->isChecked());
    EXPECT_TRUE(m_Fenetre.EditHorizMin->isEnabled());
    EXPECT_TRUE(Graphique().interactions().testFlag(QCP::iRangeZoom));
    // Counted after leaving automatic mode; new bounds may change the view but must not add or
    // remove a series.
    const int series = Graphique().graphCount();

    struct Cas {
        const char* nom;
        const char *hMin, *hMax, *vMin, *vMax;
        const char* message;   // null: accepted
    };
    // MSG_ERR_470 concerns the distances and MSG_ERR_471 the levels. The ordered bounds come last
    // on purpose, since the checks after the loop read the ranges and fields they leave behind.
    const Cas cas[] = {
        {"distances inversees", "30", "10", "40", "90", "MSG_ERR_470"},
        {"niveaux inverses", "2", "30", "90", "40", "MSG_ERR_471"},
        {"borne vide", "", "30", "40", "90", "MSG_ERR_470"},
        {"borne qui n'est pas un nombre", "2", "30", "40", "x", "MSG_ERR_471"},
        {"bornes egales", "10", "10", "40", "40", nullptr},
        {"bornes ordonnees", "2", "30", "40", "90", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QCPRange avant = Graphique().xAxis->range();
        const size_t messages = m_Harnais.Messages().size();
        m_Fenetre.EditHorizMin->setText(QString::fromUtf8(c.hMin));
        m_Fenetre.EditHorizMax->setText(QString::fromUtf8(c.hMax));
        m_Fenetre.EditVertMin->setText(QString::fromUtf8(c.vMin));
        m_Fenetre.EditVertMax->setText(QString::fromUtf8(c.vMax));
        m_Fenetre.ButtonAppliquerAxesClick();
        EXPECT_EQ(Graphique().graphCount(), series);
        if (c.message) {
            ASSERT_EQ(m_Harnais.Messages().size(), messages + 1);
            EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte(c.message));
            // When only the levels are wrong, the distances 2 to 30 are valid, yet the x axis must
            // not move: both pairs have to pass before either is applied.
            EXPECT_EQ(Graphique().xAxis->range(), avant);
        } else {
            EXPECT_EQ(m_Harnais.Messages().size(), messages);
        }
    }
    EXPECT_NEAR(Graphique().xAxis->range().lower, 2, 1e-9);
    EXPECT_NEAR(Graphique().yAxis->range().upper, 90, 1e-9);
    // Accepted bounds are rewritten in the fields with a decimal comma, two decimals for distances
    // and one for levels.
    EXPECT_EQ(DepuisQ(m_Fenetre.EditHorizMax->text()), "30,00");
    EXPECT_EQ(DepuisQ(m_Fenetre.EditVertMin->text()), "40,0");
    // Span 28 m: step 5.
    EXPECT_DOUBLE_EQ(IncrementDistancesGraphique(Graphique()), 5);

    // A rebuild whose bounds do not read keeps the automatic step and its series.
    m_Fenetre.EditHorizMin->setText("");
    m_Fenetre.RedessinerGraphe();
    EXPECT_EQ(Graphique().graphCount(), series);
    EXPECT_DOUBLE_EQ(IncrementDistancesGraphique(Graphique()), 5);
    m_Fenetre.EditHorizMin->setText("10");
    m_Fenetre.EditHorizMax->setText("12");
    m_Fenetre.RedessinerGraphe();
    // The rebuild reads the fields itself, without the apply button: 12 - 10 is a span of 2 m,
    // which gives the step 1.
    EXPECT_DOUBLE_EQ(IncrementDistancesGraphique(Graphique()), 1);
}

// The pairs pin which side a limit falls on: 50 still gives 5 and 51 gives 10, 100 gives 10 and
// 101 gives 20. The change from 1 to 5 is only placed between 16 and 21.
TEST(IncrementDistances, ParEtendue) {
    const std::pair<double, double> cas[] = {{0.5, 0.1}, {1, 0.1}, {1.5, 1}, {16, 1}, {21, 5}, {50, 5},
                                             {51, 10},   {100, 10}, {101, 20}};
    for (auto [etendue, pas] : cas) EXPECT_DOUBLE_EQ(IncrementDistances(etendue), pas) << etendue;
}

TEST_F(Decroissance, SurfaceAuSol) {
    AjouterZone();
    Montrer();
    EXPECT_EQ(DepuisQ(m_Fenetre.EditSurface->text()), "800");
    const uint32_t date = m_Projet->GetDateModeleAcoustique();
    // Cleared so that the modified flag found set below can only come from the typed area.
    m_Projet->SetDrapeauModifie(false);

    // A typed area feeds the reference lines and marks the project, without a model stamp.
    m_Harnais.Saisir("EditSurface", "5000");
    EXPECT_DOUBLE_EQ(m_Projet->GetBatiment()->GetSurfaceAuSol(), 5000);
    // 1.5 * log10(5000) - 1.5 is 4.048, so finding the title with 4,0 shows that the chart was
    // redrawn with the new area.
    EXPECT_NE(Serie(Graphique(), Texte("LIB_Vide", "4,0", "dB")), nullptr);
    EXPECT_TRUE(m_Projet->EstModifie());
    EXPECT_EQ(m_Projet->GetDateModeleAcoustique(), date);

    // Not a number: the stored area comes back.
    m_Fenetre.EditSurface->setText("1x");
    // No handler is called between the edit and this read, so the field has to correct itself on
    // the text change.
    EXPECT_EQ(DepuisQ(m_Fenetre.EditSurface->text()), "5000");
    EXPECT_DOUBLE_EQ(m_Projet->GetBatiment()->GetSurfaceAuSol(), 5000);

    // "Défaut" shows the computed area after another was typed.
    m_Harnais.Cliquer("ButtonDefaut");
    EXPECT_EQ(DepuisQ(m_Fenetre.EditSurface->text()), "800");
    EXPECT_DOUBLE_EQ(m_Projet->GetBatiment()->GetSurfaceAuSol(), 800);

    // Empty: 0 is stored, and the building computes its area again.
    m_Harnais.Saisir("EditSurface", "12");
    // The 12 typed just before makes the test meaningful: the 800 read next cannot be a leftover
    // and must be computed again.
    m_Fenetre.EditSurface->clear();
    EXPECT_DOUBLE_EQ(m_Projet->GetBatiment()->GetSurfaceAuSol(), 800);
    EXPECT_EQ(m_Projet->GetDateModeleAcoustique(), date);
}

}  // namespace
