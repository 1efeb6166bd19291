/*
 * Checks the line, bubble and colour grid series of a chart by what they paint and by which point
 * they report under a click. The painting tests fill a series, render the chart to a PNG file,
 * read it back and compare single pixels with the expected colours. The axes that place the
 * drawing also turn chart coordinates into pixels, so a layout must have been made before a
 * position is looked up. The remaining tests query ranges, hit tests and palette classes directly,
 * without an image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "RenduGraphe.h"
#include "support/ApplicationTest.h"

namespace {

// A chart rendered without antialiasing to a PNG file of a temporary folder, read back, so that
// the pixel under a chart coordinate has exactly the colour drawn there.
class RenduSeries : public ::testing::Test {
protected:
    void SetUp() override {
        AssurerApplication();
        ASSERT_TRUE(m_Dossier.isValid());
        m_Graphe = std::make_unique<QCustomPlot>();
        m_Graphe->setViewport(QRect(0, 0, kLargeur, kHauteur));
        // Antialiasing would blend edge pixels with the background, and the exact colour
        // comparisons would fail.
        m_Graphe->setNotAntialiasedElements(QCP::aeAll);
        m_Graphe->xAxis->setRange(0, 10);
        m_Graphe->yAxis->setRange(0, 10);
        // Several probes expected to be white have whole coordinates, such as (5, 4), where a grid
        // line could pass.
        m_Graphe->xAxis->grid()->setVisible(false);
        m_Graphe->yAxis->grid()->setVisible(false);
    }

    // The size must equal the viewport's: Couleur converts with the live axes, so an image of
    // another size would be read at the wrong pixels. A failed save is only recorded here, since
    // ASSERT_TRUE cannot be used in a function returning a value; callers check for a null image
    // before reading pixels.
    QImage Rendre(const QString& nom) {
        const QString chemin = m_Dossier.filePath(nom);
        EXPECT_TRUE(m_Graphe->savePng(chemin, kLargeur, kHauteur));
        m_Graphe->replot();    // the same layout, for the coordinates below
        return QImage(chemin);
    }

    // The colour (Windows value) of the pixel under the chart point (x, y).
    int Couleur(const QImage& image, double x, double y) const {
        const int px = static_cast<int>(std::lround(m_Graphe->xAxis->coordToPixel(x)));
        const int py = static_cast<int>(std::lround(m_Graphe->yAxis->coordToPixel(y)));
        return Windows(image.pixel(px, py));
    }

    // Declared before the chart, so the folder is destroyed after it.
    QTemporaryDir m_Dossier;
    std::unique_ptr<QCustomPlot> m_Graphe;
};

// The chart's background, read wherever nothing is painted.
constexpr int kBlanc = 0xFFFFFF;

TEST_F(RenduSeries, LignesCoupeesAuPointNul) {
    // The chart owns the plottables built on its axes, so the tests never delete a series.
    auto* serie = new CSerieLignes(m_Graphe->xAxis, m_Graphe->yAxis);
    // Three pixels of width leave room for the rounding in Couleur. Black is expected nowhere: the
    // colours of the points replace that of the pen.
    serie->setPen(QPen(Qt::black, 3));
    serie->AjouterXY(1, 2, {}, kRouge);
    serie->AjouterXY(9, 2, {}, kRouge);
    serie->AjouterXY(0, 0, {}, kSerieCouleurAucune);
    serie->AjouterXY(1, 6, {}, kBleu);
    serie->AjouterXY(9, 6, {}, kBleu);
    serie->AjouterXY(0, 0, {}, kSerieCouleurAucune);
    serie->DefinirCouleur(kVert);
    serie->AjouterXY(2, 8);
    serie->AjouterXY(8, 8);

    const QImage image = Rendre("lignes.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Couleur(image, 5, 2), kRouge);
    EXPECT_EQ(Couleur(image, 5, 6), kBleu);
    EXPECT_EQ(Couleur(image, 5, 8), kVert) << "a point of the default colour takes the series' colour";
    // Across a null point nothing is joined: (9, 2) to (1, 6) passes through (5, 4); the null
    // point itself stands at (0, 0), and no segment leads to it or from it.
    EXPECT_EQ(Couleur(image, 5, 4), kBlanc);
    // Both probes lie on the segments a joined null point would add: (9, 2) to (0, 0) passes
    // through (4.5, 1), and (0, 0) to (1, 6) through (0.5, 3).
    EXPECT_EQ(Couleur(image, 4.5, 1), kBlanc);
    EXPECT_EQ(Couleur(image, 0.5, 3), kBlanc);
}

TEST_F(RenduSeries, PointNulHorsEtendueDesAxes) {
    auto* serie = new CSerieLignes(m_Graphe->xAxis, m_Graphe->yAxis);
    serie->AjouterXY(2, 3);
    serie->AjouterXY(4, 5);
    serie->AjouterXY(0, 0, {}, kSerieCouleurAucune);
    bool trouve = false;
    const QCPRange x = serie->getKeyRange(trouve);
    ASSERT_TRUE(trouve);
    // Had the null point counted, the ranges would start at 0 instead of 2 and 3.
    EXPECT_EQ(x, QCPRange(2, 4));
    EXPECT_EQ(serie->getValueRange(trouve), QCPRange(3, 5));
}

TEST_F(RenduSeries, BullesAuRayonEnUnitesDesAxes) {
    // Two units of Y take half the pixels of two units of X here: the bubble is an ellipse.
    m_Graphe->yAxis->setRange(0, 20);
    auto* serie = new CSerieBulles(m_Graphe->xAxis, m_Graphe->yAxis);
    // Radius 2 covers X from 3 to 7 and Y from 8 to 12, so 6.7 and 11.7 fall inside, 7.4 and 12.4
    // outside. A circle as wide as the X radius would reach Y = 14 and paint (5, 12.4).
    serie->AjouterBulle(5, 10, 2, "cellule", kVert);
    serie->AjouterBulle(2, 4, 1, {}, kSerieCouleurAucune);
    serie->DefinirCouleur(kMagenta);
    serie->AjouterBulle(8, 16, 1);

    const QImage image = Rendre("bulles.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Couleur(image, 5, 10), kVert);
    EXPECT_EQ(Couleur(image, 6.7, 10), kVert);
    EXPECT_EQ(Couleur(image, 5, 11.7), kVert);
    EXPECT_EQ(Couleur(image, 7.4, 10), kBlanc);
    EXPECT_EQ(Couleur(image, 5, 12.4), kBlanc);
    EXPECT_EQ(Couleur(image, 2, 4), kBlanc) << "a bubble of no colour is not drawn";
    EXPECT_EQ(Couleur(image, 8, 16), kMagenta);
}

TEST_F(RenduSeries, GrilleCouleurParCellule) {
    m_Graphe->xAxis->setRange(0, 4);
    m_Graphe->yAxis->setRange(0, 4);
    auto* grille = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
    grille->DefinirTailleCellule(1, 1);
    // Row 0 in explicit colours; row 1 in the colours of the values' classes.
    grille->AjouterXYZ(0, 0, 0, {}, kRouge);
    grille->AjouterXYZ(1, 0, 0, {}, kSerieCouleurAucune);
    grille->AjouterXYZ(2, 0, 0, {}, kBleu);
    // The second argument is the value and the third the row: value 10 belongs to the cell from
    // (0, 1) to (1, 2).
    grille->AjouterXYZ(0, 10, 1);
    grille->AjouterXYZ(1, 15, 1);
    grille->AjouterXYZ(2, 25, 1);
    // An entry gives the upper limit of its class, included: 10 takes magenta, 15 yellow. The
    // palette comes after the cells, so their colours cannot be fixed when they are added.
    grille->AjouterPalette(20, kJaune);
    grille->AjouterPalette(10, kMagenta);

    const QImage image = Rendre("grille.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Couleur(image, 0.5, 0.5), kRouge);
    EXPECT_EQ(Couleur(image, 1.5, 0.5), kBlanc) << "a cell of no colour is not painted";
    EXPECT_EQ(Couleur(image, 2.5, 0.5), kBleu);
    EXPECT_EQ(Couleur(image, 2.9, 0.1), kBleu) << "the cell covers [X, X + width]";
    EXPECT_EQ(Couleur(image, 0.5, 1.5), kMagenta);
    EXPECT_EQ(Couleur(image, 1.5, 1.5), kJaune);
    EXPECT_EQ(Couleur(image, 2.5, 1.5), kJaune) << "above every class: the highest one";
    EXPECT_EQ(Couleur(image, 3.5, 0.5), kBlanc);
    EXPECT_EQ(Couleur(image, 0.5, 2.5), kBlanc);
}

TEST_F(RenduSeries, UnClicNommeLePointTouche) {
    auto* lignes = new CSerieLignes(m_Graphe->xAxis, m_Graphe->yAxis);
    lignes->AjouterXY(1, 1);
    lignes->AjouterXY(3, 1);
    lignes->AjouterXY(0, 0, {}, kSerieCouleurAucune);
    lignes->AjouterXY(1, 8);
    lignes->AjouterXY(3, 8);
    auto* bulles = new CSerieBulles(m_Graphe->xAxis, m_Graphe->yAxis);
    bulles->AjouterBulle(6, 6, 0.5);
    bulles->AjouterBulle(8, 8, 0.5);
    auto* grille = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
    grille->DefinirTailleCellule(1, 1);
    grille->AjouterXYZ(5, 0, 2, {}, kRouge);
    grille->AjouterXYZ(6, 0, 2, {}, kSerieCouleurAucune);
    // No image is rendered in this test, so this call makes the layout that pixel() relies on.
    m_Graphe->replot();

    auto pixel = [&](double x, double y) {
        return QPointF(m_Graphe->xAxis->coordToPixel(x), m_Graphe->yAxis->coordToPixel(y));
    };
    auto indice = [](const QVariant& details) { return details.value<QCPDataSelection>().dataRange().begin(); };
    QVariant details;
    EXPECT_NEAR(lignes->selectTest(pixel(2, 8), false, &details), 0, 1e-6);
    // The null point keeps its place in the numbering: (1, 8) is 3 and (3, 8) is 4. The click
    // falls halfway between them, and the segment's end point is the one reported.
    EXPECT_EQ(indice(details), 4);
    // A click anywhere inside a bubble is at distance 0, here 0.1 from the centre for a radius of
    // 0.5.
    EXPECT_EQ(bulles->selectTest(pixel(8.1, 8), false, &details), 0);
    EXPECT_EQ(indice(details), 1);
    EXPECT_EQ(grille->selectTest(pixel(5.5, 2.5), false, &details), 0);
    EXPECT_EQ(indice(details), 0);
    EXPECT_EQ(grille->selectTest(pixel(6.5, 2.5), false, &details), -1) << "an unpainted cell does not answer";
}

TEST(PaletteSerieGrille, ClasseDUneValeur) {
    AssurerApplication();
    QCustomPlot graphe;
    auto* serie = new CSerieGrilleCouleur(graphe.xAxis, graphe.yAxis);
    EXPECT_EQ(serie->CouleurPalette(5), kSerieCouleurAucune) << "no palette, no colour";
    // Five classes of 2 from 10 down, coloured 1 to 5.
    for (int i = 0; i < 5; ++i) serie->AjouterPalette(10 - 2 * i, i + 1);
    const struct {
        const char* nom;
        double valeur;
        int couleur;
    } cas[] = {
        {"le maximum", 10, 1},          {"dans la plus haute classe", 9, 1},
        {"sur une limite", 8, 2},       {"juste sous une limite", 7.99, 2},
        {"le minimum", 0, 5},           {"sous le minimum", -5, 5},
        {"au-dessus du maximum", 12, 1}, {"pas un nombre", std::nan(""), kSerieCouleurAucune},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(serie->CouleurPalette(c.valeur), c.couleur);
    }

    // The inverted grey scale is built from the cells' range: black at the top.
    serie->DefinirStylePalette(CSerieGrilleCouleur::StylePalette::GrisInverse);
    // Two steps over the values 0 to 10 give classes ending at 10 and 5, which replace the five
    // entries added above. The cells are added after the style is chosen and still set the range.
    serie->DefinirPasPalette(2);
    serie->AjouterXYZ(-1, 0, 0);
    serie->AjouterXYZ(-1, 10, 0);
    const std::vector<CEntreePalette> attendu = {{10, 0x000000}, {5, 0x7F7F7F}};
    EXPECT_EQ(serie->Palette(), attendu);
    EXPECT_EQ(serie->CouleurPalette(9), 0x000000);
    EXPECT_EQ(serie->CouleurPalette(1), 0x7F7F7F);
}

}  // namespace
