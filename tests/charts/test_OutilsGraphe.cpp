/*
 * Tests the pieces added to a QCustomPlot chart: point series with marks, the colour legend, the
 * tip shown over bubbles, the cursor and text placed in pixels. The fixture sets a plot of fixed
 * size with both axes from 0 to 10, so a place given in axis units can be turned into a pixel.
 * Tests question the objects directly, or save the plot as an image and read single pixels back.
 * The series are created with new and belong to the plot, so no test deletes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QTemporaryDir>

#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "platform/Nombres.h"
#include "RenduGraphe.h"
#include "support/ApplicationTest.h"

namespace {

// Holds a plot that is never shown on screen; its size and layout are therefore set by hand.
class OutilsGraphe : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before the plot, because Qt does not allow a widget
        // without it.
        AssurerApplication();
        m_Graphe = std::make_unique<QCustomPlot>();
        m_Graphe->setViewport(QRect(0, 0, kLargeur, kHauteur));
        // Without antialiasing the pixels keep the exact colours that the tests compare.
        m_Graphe->setNotAntialiasedElements(QCP::aeAll);
        m_Graphe->xAxis->setRange(0, 10);
        m_Graphe->yAxis->setRange(0, 10);
        // Lays out the axes, so that Pixel() is valid from the first line of a test.
        m_Graphe->replot();
    }
    QPointF Pixel(double x, double y) const {
        return {m_Graphe->xAxis->coordToPixel(x), m_Graphe->yAxis->coordToPixel(y)};
    }
    // Goes through a PNG file, which is lossless, so colours come back exact. The replot after
    // saving lays the plot out for its own viewport again, so that positions asked for later agree
    // with it.
    QImage Rendre() {
        EXPECT_TRUE(m_Dossier.isValid());
        const QString chemin = m_Dossier.filePath("rendu.png");
        EXPECT_TRUE(m_Graphe->savePng(chemin, kLargeur, kHauteur));
        m_Graphe->replot();
        return QImage(chemin);
    }

    QTemporaryDir m_Dossier;
    std::unique_ptr<QCustomPlot> m_Graphe;
};

TEST_F(OutilsGraphe, MarqueBlancheAuDessusDuPointSansPointeur) {
    auto* serie = new CSeriePoints(m_Graphe->xAxis, m_Graphe->yAxis);
    serie->DefinirPointeur(0, 0);
    serie->DefinirMarquesArrondies(true);
    serie->AjouterXY(5, 5, "65.5", 0x0000FF);
    const QRectF marque = serie->RectangleMarque(0);
    ASSERT_FALSE(marque.isEmpty());
    EXPECT_LT(marque.bottom(), Pixel(5, 5).y()) << "the mark stands above its point";
    EXPECT_NEAR(marque.center().x(), Pixel(5, 5).x(), 1);

    const QImage image = Rendre();
    // Inside the box, away from the text: white. The hidden pointer leaves the point itself blank.
    EXPECT_EQ(Windows(image.pixel(int(marque.left()) + 2, int(marque.center().y()))), 0xFFFFFF);
    const QPointF p = Pixel(5, 5);
    EXPECT_EQ(Windows(image.pixel(int(p.x()), int(p.y()))), 0xFFFFFF);

    // The mark counts as part of its point: a hit on the box gives the point's index, and -1 means
    // that nothing was hit.
    EXPECT_EQ(serie->PointSous(marque.center()), 0);
    EXPECT_EQ(serie->PointSous(Pixel(1, 1)), -1);
}

TEST_F(OutilsGraphe, PointeurRectangleCliquable) {
    auto* serie = new CSeriePoints(m_Graphe->xAxis, m_Graphe->yAxis);
    serie->DefinirMarquesVisibles(false);
    serie->AjouterXY(2, 2, "a", 0xFF0000);
    serie->AjouterXY(8, 8, "b", 0x00FF00);
    // A hidden mark has an empty rectangle, so only the pointer itself can be hit here.
    EXPECT_TRUE(serie->RectangleMarque(0).isEmpty());
    const QImage image = Rendre();
    const QPointF p = Pixel(8, 8);
    EXPECT_EQ(Windows(image.pixel(int(p.x()), int(p.y()))), 0x00FF00);
    EXPECT_EQ(serie->PointSous(p), 1);
    // QCustomPlot expects a negative distance from selectTest when the position misses the series.
    EXPECT_EQ(serie->selectTest(Pixel(5, 5), false), -1);
}

TEST_F(OutilsGraphe, LegendeDesClassesDeLaPlusHaute) {
    // The separator is a setting outside the fixture, so it is put back to a point before the test
    // ends.
    DefinirSeparateurDecimal(',');
    auto* echelle = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
    echelle->AjouterPalette(50, 0xFF0000);
    echelle->AjouterPalette(65.44, 0x0000FF);
    echelle->AjouterPalette(57.25, 0x00FFFF);
    auto* legende = new CLegendePalette(m_Graphe.get(), echelle);
    legende->DefinirPosition(300, 40);
    // The classes were added as 50, 65.44, 57.25 and come out from the highest down. 57.25 is
    // exactly halfway between two tenths and is rounded up to 57,3.
    const std::vector<CLigneLegende> attendu{{0x0000FF, "65,4"}, {0x00FFFF, "57,3"}, {0xFF0000, "50,0"}};
    EXPECT_EQ(legende->Lignes(), attendu);
    DefinirSeparateurDecimal('.');

    const QRectF cadre = legende->Rectangle();
    EXPECT_EQ(cadre.topLeft(), QPointF(300, 40));
    const QImage image = Rendre();
    // The first colour box holds the highest class's colour.
    EXPECT_EQ(Windows(image.pixel(int(cadre.left()) + 10, int(cadre.top()) + 4 + int(cadre.height() / 6) - 4)), 0x0000FF);

    // A legend without a scale is allowed and simply has no lines.
    legende->DefinirEchelle(nullptr);
    EXPECT_TRUE(legende->Lignes().empty());
}

// A legend in whole lux wrote the limits of a 0,9 to 9,6 % map "10, 9, 8, 8, 7, 7, ...": each
// limit takes the decimals that set it apart from its neighbours, beyond those of the format.
TEST_F(OutilsGraphe, LegendeAvecLesDecimalesQuiDistinguentLesClasses) {
    struct Cas {
        const char* nom;
        const char* format;
        std::vector<double> limites;  // highest first
        std::vector<std::string> textes;
    };
    // All limits of a legend share one number of decimals. In whole numbers 8.44 and 7.86 would
    // both read 8, so that row moves to one decimal. When limits are equal, or differ by only
    // 1e-9, the format is kept unchanged.
    const Cas cas[] = {
        {"lux: whole numbers", "#,##0", {2000, 1933.33, 1866.67}, {"2 000", "1 933", "1 867"}},
        {"daylight factor: one decimal", "#,##0", {9.6, 9.02, 8.44, 7.86, 7.28}, {"9,6", "9,0", "8,4", "7,9", "7,3"}},
        {"grouped with decimals", "#,##0", {1000.4, 1000.2, 1000}, {"1 000,4", "1 000,2", "1 000,0"}},
        {"decibels: the format's decimal", "0.0", {65.44, 57.25, 50}, {"65,4", "57,3", "50,0"}},
        {"decibels: a narrow range", "0.0", {60.1, 60.08, 60.06, 60.04}, {"60,10", "60,08", "60,06", "60,04"}},
        {"equal limits: the format as it is", "0.0", {60, 60, 60}, {"60,0", "60,0", "60,0"}},
        {"closer than any decimals tell", "#,##0", {1 + 1e-9, 1}, {"1", "1"}},
    };
    DefinirSeparateurDecimal(',');
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto* echelle = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
        // The limits are listed highest first, so this adds them lowest first. Testing i before
        // decrementing it ends the loop at zero without wrapping the unsigned index.
        for (size_t i = c.limites.size(); i-- > 0;) echelle->AjouterPalette(c.limites[i], static_cast<int>(i));
        CLegendePalette legende(m_Graphe.get(), echelle);
        legende.DefinirFormat(c.format);
        std::vector<std::string> textes;
        for (const CLigneLegende& l : legende.Lignes()) textes.push_back(l.Texte);
        EXPECT_EQ(textes, c.textes);
    }
    DefinirSeparateurDecimal('.');
}

TEST_F(OutilsGraphe, InfoMarquesApresLeDelai) {
    auto* bulles = new CSerieBulles(m_Graphe->xAxis, m_Graphe->yAxis);
    bulles->AjouterBulle(5, 5, 1, "62.3");
    COutilInfoMarques outil(m_Graphe.get(), bulles);
    EXPECT_EQ(outil.Delai(), 1000);

    outil.Deplacer(Pixel(5, 5));
    EXPECT_TRUE(outil.EnAttente());
    EXPECT_EQ(outil.TexteAffiche(), "") << "nothing before the delay";
    // Fires the tip by hand, so the test does not have to wait for the delay.
    outil.Declencher();
    EXPECT_EQ(outil.TexteAffiche(), "62.3");

    outil.Deplacer(Pixel(9, 1));
    EXPECT_EQ(outil.TexteAffiche(), "") << "moving hides the tip";
    // No bubble lies under (9, 1), so the end of the delay shows nothing.
    outil.Declencher();
    EXPECT_EQ(outil.TexteAffiche(), "");

    outil.DefinirActif(false);
    outil.Deplacer(Pixel(5, 5));
    EXPECT_FALSE(outil.EnAttente());
    // Even a direct trigger shows nothing once the tool is inactive.
    outil.Declencher();
    EXPECT_EQ(outil.TexteAffiche(), "");
}

TEST_F(OutilsGraphe, CurseurDonneLesValeursDesAxes) {
    // A range other than the fixture's shows that the cursor converts with the current axes. One
    // pixel is worth at least 20 / 400 = 0.05 units across.
    m_Graphe->xAxis->setRange(-2, 18);
    m_Graphe->replot();
    std::vector<std::pair<double, double>> recus;
    // The callback holds a reference to recus, which must therefore be declared before the cursor
    // and outlive it.
    COutilCurseur curseur(m_Graphe.get(), m_Graphe->xAxis, m_Graphe->yAxis,
                          [&](double h, double v) { recus.emplace_back(h, v); });
    curseur.Deplacer(Pixel(12.5, 3.25));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_NEAR(recus[0].first, 12.5, 0.05);
    EXPECT_NEAR(recus[0].second, 3.25, 0.05);
    curseur.DefinirActif(false);
    curseur.Deplacer(Pixel(1, 1));
    EXPECT_EQ(recus.size(), 1u);
}

TEST_F(OutilsGraphe, TexteAUnePlaceEnPixels) {
    // 420 lies beyond the 400 pixel width: the place is kept as given, not brought back inside.
    auto* texte = new CTexteGraphe(m_Graphe.get(), 420, 5);
    // A carriage return separates lines, and two in a row leave an empty line between them.
    texte->DefinirTexteMultiligne("Les cellules grises\rcorrespondent\r\raux calculs");
    EXPECT_EQ(texte->Lignes(), (std::vector<std::string>{"Les cellules grises", "correspondent", "", "aux calculs"}));
    texte->ViderLignes();
    texte->DefinirLigne(2, "Att\xE9nuation");
    EXPECT_EQ(texte->Lignes(), (std::vector<std::string>{"", "", "Att\xE9nuation"}));
    EXPECT_EQ(texte->text(), QString::fromUtf8("\n\nAtténuation"));
    // The place does not follow the axes.
    m_Graphe->xAxis->setRange(100, 200);
    m_Graphe->replot();
    EXPECT_EQ(texte->position->pixelPosition(), QPointF(420, 5));
}

}  // namespace
