/*
 * Checks the helpers that turn model geometry and values into chart series by calling them and
 * reading the resulting points, bubbles, cells and palette entries back. The helpers take no
 * series or plane as argument: they work on a current state (series, projection plane, colour,
 * grid, palette) that the fixture or the test sets first. The first fixture covers projection,
 * lines, bubbles and grid colouring. The second builds on it, adding a temporary root directory
 * and a palette, to check how a range and a class count become limits and colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>

#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "core/Appli.h"
#include "core/DessinSerie.h"
#include "core/Palette.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

// A model point of another type than the adapters': what the model passes is converted.
struct PointModele {
    double x, y, z;
};

// A line point as the tests compare it: the colour is reduced to one flag, true for the break
// point that follows a finished segment or polygon.
struct UV {
    double u, v;
    bool nul;
};

// A chart with one series of each kind, set as the adapters' current series.
class DessinSerie : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before a widget such as QCustomPlot is constructed.
        AssurerApplication();
        m_Graphe = std::make_unique<QCustomPlot>();
        m_Lignes = new CSerieLignes(m_Graphe->xAxis, m_Graphe->yAxis);
        m_Bulles = new CSerieBulles(m_Graphe->xAxis, m_Graphe->yAxis);
        m_Grille = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
        // Deliberately not made current here: it serves as the palette scale, and only once
        // InitialiserPalette receives it.
        m_Echelle = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
        SetSerieLignes(m_Lignes);
        SetSerieBulles(m_Bulles);
        SetSerieGrille(m_Grille);
        SetPlanProjection(2);
        // A recognisable colour that SegmentsEtBulles looks for on the line points.
        SetCouleurSerie(0x123456);
    }

    std::vector<UV> PointsLignes() const {
        std::vector<UV> points;
        for (const CPointLigne& p : m_Lignes->Points()) points.push_back({p.X, p.Y, p.Couleur == 0x1FFFFFFF});
        return points;
    }

    // A grid of nx x ny cells of 1 x 1, created without colour.
    void GrilleVide(int nx, int ny) {
        // Cell counts come first, then the total extents; giving the same numbers for both makes
        // each cell 1 x 1.
        SetGrille(nx, ny, nx, ny);
        // On a series without cells this call creates them; on a filled one it only recolours, so
        // tests that want new cells call Vider first.
        ColorierGrille(kCouleurPaletteAucune);
    }

    // Gives cell indices counted row by row: with 4 columns, column 2 of row 1 is 1 * 4 + 2 = 6.
    std::set<int> CellulesColoriees(int couleur) const {
        std::set<int> cellules;
        for (int k = 0; k < m_Grille->NombrePoints(); ++k)
            if (m_Grille->Cellules()[k].Couleur == couleur) cellules.insert(k);
        return cellules;
    }

    std::unique_ptr<QCustomPlot> m_Graphe;
    CSerieLignes* m_Lignes = nullptr;
    CSerieBulles* m_Bulles = nullptr;
    CSerieGrilleCouleur* m_Grille = nullptr;
    CSerieGrilleCouleur* m_Echelle = nullptr;
};

// Lets EXPECT_EQ compare vectors of UV; like PrintTo below, it is found because it shares the
// namespace of UV.
bool operator==(const UV& a, const UV& b) { return a.u == b.u && a.v == b.v && a.nul == b.nul; }
// GoogleTest calls this to show readable points in a failed comparison.
void PrintTo(const UV& p, std::ostream* os) { *os << (p.nul ? "nul" : "") << "(" << p.u << ", " << p.v << ")"; }

TEST_F(DessinSerie, ProjectionSelonLePlan) {
    const struct {
        const char* nom;
        int plan;
        double u, v;
    } cas[] = {
        {"plan YZ", 0, 2, 3}, {"plan XZ", 1, 1, 3}, {"plan XY", 2, 1, 2}, {"autre plan: rien ne change", 7, -1, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        SetPlanProjection(c.plan);
        EXPECT_EQ(GetPlanProjection(), c.plan);
        // The start value -1 is what the unknown plane 7 must leave in place, although that plane
        // number itself is stored.
        double u = -1, v = -1;
        ProjeterPoint(PointModele{1, 2, 3}, u, v);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(v, c.v);
    }
}

TEST_F(DessinSerie, SegmentsEtBulles) {
    // Plane 1 drops y, so (1, 2, 3) is drawn at (1, 3).
    SetPlanProjection(1);
    AjouterSegmentSerie(PointModele{1, 2, 3}, PointModele{4, 5, 6});
    EXPECT_EQ(PointsLignes(), (std::vector<UV>{{1, 3, false}, {4, 6, false}, {0, 0, true}}));
    EXPECT_EQ(m_Lignes->Points()[0].Couleur, 0x123456);

    AjouterBulleSerie(PointModele{1, 2, 3}, 0.5);
    ASSERT_EQ(m_Bulles->NombreBulles(), 1);
    // The bubble carries the default series colour, not the 0x123456 that the segment's points
    // take.
    EXPECT_EQ(m_Bulles->Bulles()[0], (CBulle{1, 3, 0.25, kSerieCouleurDefaut, ""}));
}

// A point within 1e-5 of the one before is dropped, and the comparison is made after projection:
// (1.000001, 0, 7) merges with (1, 0, 0) despite its z. The first point is then repeated to close
// the outline, and a break point keeps the next figure apart. Coinciding points still give one
// point and its closing copy, whereas an input of fewer than two points adds nothing.
TEST_F(DessinSerie, PolygoneSansPointsRepetesFermeEtCoupe) {
    const struct {
        const char* nom;
        std::vector<PointModele> points;
        std::vector<UV> attendus;
    } cas[] = {
        {"points repetes a 1e-5 pres",
         {{0, 0, 0}, {1, 0, 0}, {1.000001, 0, 7}, {1, 1, 0}, {1, 1, 0}},
         {{0, 0, false}, {1, 0, false}, {1, 1, false}, {0, 0, false}, {0, 0, true}}},
        {"tous sur un meme point", {{2, 3, 0}, {2, 3, 1}, {2, 3, 2}}, {{2, 3, false}, {2, 3, false}, {0, 0, true}}},
        {"un seul point", {{2, 3, 0}}, {}},
        {"aucun point", {}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Figures accumulate in the series, so each case must start from an empty one.
        m_Lignes->Vider();
        AjouterPolygoneSerie(c.points);
        EXPECT_EQ(PointsLignes(), c.attendus);
    }
}

// Coordinates go to the nearest index, halves upwards: 0.49 gives column 0 and 0.5 gives column 1.
// For (3.2, 1.2) that is column 3, row 1, hence cell 1 * 4 + 3 = 7. IndiceColonne also accepts the
// column count itself, 4 here, so that it can serve as an exclusive end; no cell lies there, so
// IndiceCellulePoint answers -1.
TEST_F(DessinSerie, IndicesDeCellule) {
    SetGrille(4, 2, 4, 2);
    const struct {
        const char* nom;
        double x, z;
        int colonne, cellule;
    } cas[] = {
        {"origine", 0, 0, 0, 0},
        {"juste avant le milieu de la colonne 1", 0.49, 0.2, 0, 0},
        {"milieu de la colonne 1", 0.5, 0.2, 1, 1},
        {"derniere cellule", 3.2, 1.2, 3, 7},
        {"bord lointain: fin exclusive", 3.6, 0.2, 4, -1},
        {"une demi-cellule au-dela", 4.5, 0.2, -1, -1},
        {"un peu avant l'origine", -0.4, 0.2, 0, 0},
        {"bien avant l'origine", -1.6, 0.2, -1, -1},
        {"ligne hors de la grille", 1.2, 2.6, 1, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(IndiceColonne(c.x), c.colonne);
        EXPECT_EQ(IndiceCellulePoint(c.x, c.z), c.cellule);
    }
    EXPECT_EQ(IndiceCellule(3, 1), 7);
    // Without a check on the column, 0 * 4 + 4 would name cell 4, the first one of the next row.
    EXPECT_EQ(IndiceCellule(4, 0), -1);
    EXPECT_EQ(IndiceCellule(0, -1), -1);

    // A grid without columns or without width has no cells, rather than dividing by zero.
    SetGrille(0, 2, 4, 2);
    EXPECT_EQ(IndiceCellulePoint(1, 1), -1);
    SetGrille(4, 2, 0, 2);
    EXPECT_EQ(IndiceCellulePoint(0, 1), -1);
}

TEST_F(DessinSerie, ColorierGrilleCreeLesCellulesLigneParLigne) {
    // 3 columns over 6 and 2 rows over 1 give cells of 2 x 0.5, so index 4 (column 1, row 1)
    // stands at 2 and 0.5.
    SetGrille(3, 2, 6, 1);
    ColorierGrille(0xAA);
    ASSERT_EQ(m_Grille->NombrePoints(), 6);
    EXPECT_EQ(m_Grille->Cellules()[4], (CCelluleGrille{2, 0, 0.5, 0xAA, ""})) << "column 1, row 1";
    EXPECT_EQ(m_Grille->LargeurCellule(), 2);
    EXPECT_EQ(m_Grille->HauteurCellule(), 0.5);

    // A second call must recolour the six cells in place, not append six more.
    ColorierGrille(0xBB);
    EXPECT_EQ(m_Grille->NombrePoints(), 6);
    EXPECT_EQ(CellulesColoriees(0xBB).size(), 6u);
}

// The end corner is exclusive: from 2 to 4 covers columns 2 and 3. An end at 4.5 falls beyond the
// last accepted column index and nothing is coloured, while a start at -1.2 still colours the part
// inside the grid. Corners given in reverse order cover the same cells.
TEST_F(DessinSerie, ColorierRectangleEntreSesCoins) {
    // Plane XY, a grid of 4 x 2 cells of 1 x 1.
    const struct {
        const char* nom;
        double x0, y0, x2, y2;
        std::set<int> cellules;
    } cas[] = {
        {"finit sur le bord lointain", 2, 0, 4, 2, {2, 3, 6, 7}},
        {"bord lointain une demi-cellule au-dela", 2, 0, 4.5, 2, {}},
        {"commence avant le bord proche", -1.2, 0, 1, 1, {0}},
        {"coins dans l'autre sens", 1, 1, 0, 0, {0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // New cells for each case, so that no colour or value of the previous one remains.
        m_Grille->Vider();
        GrilleVide(4, 2);
        ColorierRectangle({{{c.x0, c.y0, 0}, {c.x2, c.y0, 0}, {c.x2, c.y2, 0}, {c.x0, c.y2, 0}}}, 42, 0xCC);
        EXPECT_EQ(CellulesColoriees(0xCC), c.cellules);
        for (int k : c.cellules) EXPECT_EQ(m_Grille->Cellules()[k].Valeur, 42);
    }

    m_Grille->Vider();
    GrilleVide(4, 2);
    ColorierRectangleSansValeur({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, 0xDD);
    EXPECT_EQ(CellulesColoriees(0xDD), (std::set<int>{0}));
    // The colour changes but the cell keeps the value 0 it was created with.
    EXPECT_EQ(m_Grille->Cellules()[0].Valeur, 0);
}

TEST_F(DessinSerie, ColorierQuadrilatereSelonLeMilieuDesCellules) {
    // A parallelogram leaning right, x from y / 2 to y / 2 + 2 on a grid of 4 x 4 cells of 1 x 1:
    // row by row, the cells whose middle (j + 0.5, i + 0.5) lies inside.
    GrilleVide(4, 4);
    ColorierQuadrilatere({{{0, 0, 0}, {2, 0, 0}, {4, 4, 0}, {2, 4, 0}}}, 7, 0xEE);
    // In row 0 the middles are at y = 0.5, where the figure spans x from 0.25 to 2.25: 0.5 and 1.5
    // are inside, hence cells 0 and 1. In row 3, at y = 3.5, it spans 1.75 to 3.75, hence columns
    // 2 and 3, cells 14 and 15.
    EXPECT_EQ(CellulesColoriees(0xEE), (std::set<int>{0, 1, 5, 6, 9, 10, 14, 15}));
    for (int k : CellulesColoriees(0xEE)) EXPECT_EQ(m_Grille->Cellules()[k].Valeur, 7);
    EXPECT_EQ(m_Grille->Cellules()[2].Valeur, 0);

    // Projected on plane YZ, the same figure, given by 3-D points.
    m_Grille->Vider();
    GrilleVide(4, 4);
    SetPlanProjection(0);
    // Plane 0 drops the constant x of 9 and leaves (0, 0), (2, 0), (4, 4), (2, 4), the corners
    // used above.
    ColorierQuadrilatere({{{9, 0, 0}, {9, 2, 0}, {9, 4, 4}, {9, 2, 4}}}, 7, 0xEE);
    EXPECT_EQ(CellulesColoriees(0xEE), (std::set<int>{0, 1, 5, 6, 9, 10, 14, 15}));
}

// Palette series configured from the palette: a palette file of the test's own in a temporary
// installation root.
class PaletteSerie : public DessinSerie {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so it must be called for the chart and current
        // series to exist.
        DessinSerie::SetUp();
        ASSERT_FALSE(m_Dossier.Chemin().empty());
        m_Racine = m_Dossier.Texte();
        fs::create_directories(m_Racine + "/data");
        DefinirRepertoireRacine(m_Racine);
    }
    // The root directory is set outside the fixture and would outlast it, so it is changed back
    // before m_Dossier is destroyed.
    void TearDown() override {
        DefinirRepertoireRacine("");
    }
    // Writes the palette of that kind (default colours otherwise) and loads it into the scale.
    void Initialiser(int type) {
        // Reading a file that does not exist brings back the default colours, which keeps one
        // call's palette from leaking into the next.
        LirePalettes(m_Racine + "/absent");
        SetTypePalette(type);
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // without an initialised scale.
        ASSERT_EQ(EcrirePalettes(""), 1);
        InitialiserPalette(m_Echelle);
    }
    std::vector<double> Limites() const {
        std::vector<double> limites;
        for (const CEntreePalette& e : m_Echelle->Palette()) limites.push_back(e.JusquA);
        return limites;
    }
    std::vector<int> CouleursPalette() const {
        std::vector<int> couleurs;
        for (const CEntreePalette& e : m_Echelle->Palette()) couleurs.push_back(e.Couleur);
        return couleurs;
    }

    CDossierTemporaire m_Dossier{"dessinserie"};
    std::string m_Racine;
};

TEST_F(PaletteSerie, SansSerieDePaletteAucuneCouleur) {
    // Null is a valid argument meaning no scale: configuring then has no effect, and even a value
    // within the range gets no colour.
    InitialiserPalette(nullptr);
    ConfigurerPalette(0, 10, 5);
    EXPECT_EQ(CouleurValeur(5), kSerieCouleurAucune);
}

TEST_F(PaletteSerie, InitialiserDonneLesCouleursClesALaSerie) {
    // Marker colours, to tell whether initialising overwrites them.
    m_Echelle->DefinirCouleursPlage(1, 2, 3);
    Initialiser(kPalettePersonnalisee);
    EXPECT_EQ(m_Echelle->CouleurDebut(), 1) << "only a graded palette sets the series' colours";

    Initialiser(kPaletteDegradee);
    EXPECT_EQ(m_Echelle->CouleurDebut(), GetCouleurCle(0));
    EXPECT_EQ(m_Echelle->CouleurMilieu(), GetCouleurCle(1));
    EXPECT_EQ(m_Echelle->CouleurFin(), GetCouleurCle(2));
}

TEST_F(PaletteSerie, PaletteDegradeeDuMaximumVersLeBas) {
    Initialiser(kPaletteDegradee);
    // Limits step down from the maximum by 100 / 4 = 25, and class k takes the colour at fraction
    // k / 4, which puts the middle key colour at class 2.
    ConfigurerPalette(0, 100, 4);
    ASSERT_EQ(m_Echelle->NombrePoints(), 2);
    EXPECT_EQ(m_Echelle->Cellules()[0], (CCelluleGrille{-1, 0, 0, kSerieCouleurDefaut, ""}));
    EXPECT_EQ(m_Echelle->Cellules()[1].Valeur, 100);
    EXPECT_EQ(m_Echelle->PasPalette(), 4);
    EXPECT_EQ(Limites(), (std::vector<double>{100, 75, 50, 25}));
    const int milieu = GetCouleurCle(1);
    EXPECT_EQ(CouleursPalette(), (std::vector<int>{GetCouleurCle(0), CouleurInterpolee(0.25, milieu),
                                                   milieu, CouleurInterpolee(0.75, milieu)}));
    EXPECT_EQ(CouleurValeur(100), GetCouleurCle(0));
    // A value takes the class with the lowest limit not below it: 60 exceeds 50 but not 75, so the
    // second class. Values under the range, such as -3, fall into the last one.
    EXPECT_EQ(CouleurValeur(60), CouleurInterpolee(0.25, milieu));
    EXPECT_EQ(CouleurValeur(40), milieu);
    EXPECT_EQ(CouleurValeur(-3), CouleurInterpolee(0.75, milieu));

    ConfigurerPalette(5, 5, 3);
    EXPECT_EQ(Limites(), (std::vector<double>{5, 5, 5})) << "minimum = maximum: every entry at the maximum";
    // With no range to divide, the three classes share the colour at fraction 1.
    EXPECT_EQ(CouleursPalette(), (std::vector<int>(3, CouleurInterpolee(1, milieu))));
}

// The 25 custom colours are sampled with the integer step 24 / (classes - 1): 5 classes step by 6
// and reach colour 24, while 8 classes step by 3 and end at 21.
TEST_F(PaletteSerie, PalettePersonnaliseeSelonLeNombreDeClasses) {
    Initialiser(kPalettePersonnalisee);
    auto indices = [](std::initializer_list<int> liste) {
        std::vector<int> couleurs;
        for (int i : liste) couleurs.push_back(GetCouleurPersonnalisee(i));
        return couleurs;
    };
    std::vector<int> toutes;
    for (int i = 0; i < 25; ++i) toutes.push_back(GetCouleurPersonnalisee(i));

    ConfigurerPalette(0, 10, 5);
    EXPECT_EQ(Limites(), (std::vector<double>{10, 8, 6, 4, 2}));
    EXPECT_EQ(CouleursPalette(), indices({0, 6, 12, 18, 24}));
    ConfigurerPalette(0, 10, 25);
    EXPECT_EQ(CouleursPalette(), toutes);
    ConfigurerPalette(0, 10, 8);
    EXPECT_EQ(CouleursPalette(), indices({0, 3, 6, 9, 12, 15, 18, 21})) << "every 24 / 7 = 3rd colour";
    ConfigurerPalette(3, 3, 4);
    // Unlike the graded palette, an empty range gives the first colour throughout.
    EXPECT_EQ(CouleursPalette(), indices({0, 0, 0, 0}));
}

// Counts the map windows do not ask for still give a palette that colours: one class for 1 or
// fewer (no division by steps - 1), the custom colours spread over more than 25 classes
// (integer 24 / (steps - 1) would be 0 and colour every class alike).
TEST_F(PaletteSerie, NombreDeClassesHorsLimites) {
    const struct {
        const char* nom;
        int type, pas;
        size_t entrees;
    } cas[] = {
        {"personnalisee, 1 classe", kPalettePersonnalisee, 1, 1},
        {"personnalisee, 0 classe", kPalettePersonnalisee, 0, 1},
        {"personnalisee, 30 classes", kPalettePersonnalisee, 30, 30},
        {"degradee, 0 classe", kPaletteDegradee, 0, 1},
        {"degradee, -4 classes", kPaletteDegradee, -4, 1},
        {"degradee, 40 classes", kPaletteDegradee, 40, 40},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Initialiser(c.type);
        ConfigurerPalette(0, 10, c.pas);
        ASSERT_EQ(m_Echelle->Palette().size(), c.entrees);
        // Whatever the count, the maximum belongs to the first class and so takes the palette's
        // first colour.
        EXPECT_EQ(CouleurValeur(10), c.type == kPaletteDegradee ? GetCouleurCle(0) : GetCouleurPersonnalisee(0));
        if (c.entrees > 25) {
            EXPECT_EQ(CouleurValeur(0), c.type == kPaletteDegradee ? CouleurInterpolee(39.0 / 40, GetCouleurCle(1))
                                                                    : GetCouleurPersonnalisee(24));
            const std::vector<int> couleurs = CouleursPalette();
            // Thirty classes drawn from 25 colours must repeat some, so the check asks for clearly
            // varied colours rather than distinct ones.
            EXPECT_GT(std::set<int>(couleurs.begin(), couleurs.end()).size(), 20u);
        }
    }
}

TEST_F(PaletteSerie, NoirEtBlanc) {
    Initialiser(kPaletteNoirEtBlanc);
    ConfigurerPalette(0, 10, 5);
    EXPECT_EQ(m_Echelle->Style(), CSerieGrilleCouleur::StylePalette::GrisInverse);
    EXPECT_EQ(Limites(), (std::vector<double>{10, 8, 6, 4, 2}));
    // Greys run from black at the maximum to 0xCCCCCC at the minimum.
    EXPECT_EQ(CouleurValeur(10), 0x000000);
    EXPECT_EQ(CouleurValeur(0), 0xCCCCCC);

    // Back to the custom colours, the built scale gives way to the explicit entries.
    SetTypePalette(kPalettePersonnalisee);
    // Configuring again is enough to apply the new type; the scale need not be initialised a
    // second time.
    ConfigurerPalette(0, 10, 5);
    EXPECT_EQ(CouleurValeur(10), GetCouleurPersonnalisee(0));
}

}  // namespace
