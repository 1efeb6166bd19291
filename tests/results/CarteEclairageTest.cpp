// The lighting map window: its plane and framing, the raster and the read-out, the openings,
// the levels and their edits, the subtitle and the result kind.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "charts/CSerieLignes.h"
#include "charts/CSeriePoints.h"
#include "core/CLangue.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeVolume.h"
#include "results/CarteEclairageTest.h"
#include "results/CDefilementSaisies.h"
#include "results/ResultatEnVue.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/ProjetEssai.h"

namespace {

// The plane follows the first face: a horizontal work plane and a tilted one give XY, a wall
// parallel to y-z gives YZ; the axes cover the plane's full extent padded by 1 % of the larger.
TEST_F(CarteEclairageTest, PlanChoisiParLaPremiereFaceEtAxesCadres) {
    ProjetEssai essai(*m_Projet);
    essai.CelluleEclairage({1, 1, 0.5}, {3, 1, 0.5}, {1, 3, 2.5}, 2, 2);
    CCelluleEclairage* tilted = essai.DerniereCellule();
    struct Cas {
        const char* nom;
        CEntite* premiere;
        int plan;
        const char *titreH, *titreV;
        double h, v;   // the full extent
    };
    const Cas cas[] = {
        {"plan de travail horizontal", PlanDeTravail(), 2, "X", "Y", 10, 8},
        {"paroi parallele a y-z", Paroi(0, 0), 0, "Y", "Z", 8, 3},
        {"plan de travail incline", tilted, 2, "X", "Y", 10, 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Choisir({Face(c.premiere), Face(Paroi(0, 0))});
        auto& f = OuvrirCarte();
        EXPECT_EQ(f.PlanCarte(), c.plan);
        EXPECT_EQ(f.Cartographie->xAxis->label().toStdString(), c.titreH);
        EXPECT_EQ(f.Cartographie->yAxis->label().toStdString(), c.titreV);
        const double pad = 0.01 * std::max(c.h, c.v);
        EXPECT_NEAR(f.Cartographie->xAxis->range().lower, -pad, 1e-9);
        EXPECT_NEAR(f.Cartographie->xAxis->range().upper, c.h + pad, 1e-9);
        EXPECT_NEAR(f.Cartographie->yAxis->range().upper, c.v + pad, 1e-9);
        EXPECT_EQ(f.EditHorizMax->text().toStdString(), FloatToStrF(c.h, ffFixed, 7, 2));
        EXPECT_FALSE(f.ButtonAppliquerAxesEclair->isEnabled());
    }
}

// Margins: a framing twice as wide as high leaves the right quarter to the legend at 450 pixels
// and 55 % above; a flat framing (nothing framed in XY: no building) takes the square's margins
// without dividing by zero, with a visible range.
TEST_F(CarteEclairageTest, MargesDuCadrage) {
    RemplirPlanDeTravail();
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    f.EditHorizMin->setText("0");
    f.EditHorizMax->setText("10");
    f.EditVertMin->setText("0");
    f.EditVertMax->setText("5");
    f.ButtonAppliquerAxesEclairClick();
    EXPECT_EQ(f.MargeDroite(), 25);
    EXPECT_EQ(f.MargeHaute(), 55);
    EXPECT_EQ(f.GaucheLegende(), 450);
    // Taller than wide: the legend follows the plot's right edge.
    f.EditHorizMax->setText("4");
    f.EditVertMax->setText("8");
    f.ButtonAppliquerAxesEclairClick();
    EXPECT_EQ(f.MargeHaute(), 1);
    EXPECT_EQ(f.MargeDroite(), static_cast<int>(100 - 75 * 0.5 - 7));
    EXPECT_EQ(f.GaucheLegende(), static_cast<int>((1 - f.MargeDroite() * 0.01) * f.Cartographie->width() + 30));

    Ouvrir(ProjetEssai().Eclairage(ECLAIRAGE_ARTIFICIEL));
    Choisir({});
    auto& g = OuvrirCarte();
    EXPECT_EQ(g.MargeDroite(), 25);
    EXPECT_EQ(g.MargeHaute(), 18);
    EXPECT_GT(g.Cartographie->xAxis->range().size(), 0);
    EXPECT_EQ(CellulesColoriees(g), 0);
}

// Axis edits: a horizontal minimum equal to the maximum is refused, the stored bounds put back,
// and the vertical edits are not examined; a text that is not a number is refused on leaving.
TEST_F(CarteEclairageTest, AxesRefuses) {
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    f.EditHorizMin->setText("4");
    f.EditHorizMax->setText("4");
    f.EditVertMax->setText("abc");
    f.ButtonAppliquerAxesEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_464")});
    EXPECT_EQ(f.EditHorizMin->text().toStdString(), "0,00");
    EXPECT_EQ(f.EditHorizMax->text().toStdString(), "10,00");
    EXPECT_EQ(f.EditVertMax->text().toStdString(), "abc");
    f.EditVertMaxExit();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_469")});
    EXPECT_EQ(f.EditVertMax->text().toStdString(), "8");
}

// The read-out at the middle of a lighting cell is that cell's value; outside every surface it
// is empty, but 0 on a difference map, whose raster's empty cells hold a valid 0.
TEST_F(CarteEclairageTest, LectureDuNiveauSousLaSouris) {
    RemplirPlanDeTravail();
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    EXPECT_GT(CellulesColoriees(f), 0);
    // Cell (2, 3) spans x 2.5..3.5 and y 3.5..4.5.
    EXPECT_EQ(Lecture(f, 3.0, 4.0), "123");
    EXPECT_EQ(Lecture(f, 9.0, 7.0), "186");
    EXPECT_EQ(Lecture(f, 0.2, 0.2), "");
    EXPECT_EQ(Lecture(f, -5, 4), "");

    m_Projet->SetNatureCartographie(CARTO_DIFFERENCE);
    auto& g = OuvrirCarte();
    EXPECT_EQ(Lecture(g, 0.2, 0.2), "0");
}

// The later face wins where two overlap; a plane change deletes the labels and rebuilds the
// raster, a zoom keeps both.
TEST_F(CarteEclairageTest, RecouvrementLabelsEtZoom) {
    RemplirPlanDeTravail();
    CPlanDuLocal* sol = Paroi(2, 0);
    ASSERT_NE(sol, nullptr);
    RemplirFace(sol, 0, 42);
    Choisir({Face(PlanDeTravail()), Face(sol)});
    auto& f = OuvrirCarte();
    EXPECT_EQ(Lecture(f, 3.0, 4.0), "42");
    Choisir({Face(sol), Face(PlanDeTravail())});
    auto& g = OuvrirCarte();
    EXPECT_EQ(Lecture(g, 3.0, 4.0), "123");

    Lecture(g, 3.0, 4.0);
    g.CartographieMouseDown(false, true, QPoint(200, 200));
    ASSERT_EQ(g._NiveauxSerie->NombrePoints(), 1);
    EXPECT_EQ(g._NiveauxSerie->Points()[0].Libelle, "123");
    const int colorees = CellulesColoriees(g);
    g.Cartographie->xAxis->setRange(2, 6);
    g.Cartographie->yAxis->setRange(2, 5);
    g.CartographieZoom();
    EXPECT_EQ(g._NiveauxSerie->NombrePoints(), 1);
    EXPECT_EQ(CellulesColoriees(g), colorees);
    EXPECT_EQ(g.HorizMin, 2);
    g._NiveauxSerieClick(0, false);
    EXPECT_EQ(g._NiveauxSerie->NombrePoints(), 1);

    g.RadioButtonZXEclair->setChecked(true);
    g.RadioButtonZXEclairClick();
    EXPECT_EQ(g._NiveauxSerie->NombrePoints(), 0);
    EXPECT_EQ(g.HorizMin, 0);
    EXPECT_EQ(g._CellulesSerie->NombrePoints(), 200 * 200);
    EXPECT_NEAR(g._CellulesSerie->HauteurCellule(), 3.0 / 200, 1e-12);
}

// A room plane's openings: filled fuchsia rectangles, outlined once "Afficher Projet" is ticked.
// Two windows on a wall and a skylight on the ceiling make three.
TEST_F(CarteEclairageTest, OuverturesDesParois) {
    CPlanSurfaceRectangulaireFenetre* fenetre = m_Projet->GetFenetre(0);
    ASSERT_NE(fenetre, nullptr);
    std::unique_ptr<CEntiteGraphique> copie = fenetre->Cloner();
    const double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, T[3] = {-5, 0, 0};
    copie->Transformer(M, T, CPoint3D());
    m_Projet->AjouterFenetre(std::unique_ptr<CPlanSurfaceRectangulaireFenetre>(
        dynamic_cast<CPlanSurfaceRectangulaireFenetre*>(copie.release())));
    CPlanDuLocal* mur = Paroi(1, 0);
    CPlanDuLocal* plafond = Paroi(2, 3);
    ASSERT_TRUE(mur && plafond);
    Choisir({Face(mur), Face(plafond), Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    ASSERT_EQ(f.Trous().size(), 3u);
    for (QCPItemRect* r : f.Trous()) {
        EXPECT_EQ(r->brush().style(), Qt::SolidPattern);
        EXPECT_EQ(r->brush().color(), QColor(255, 0, 255));
    }
    f.AfficherProjetEclair->setChecked(true);
    f.AfficherProjetEclairClick();
    for (QCPItemRect* r : f.Trous()) EXPECT_EQ(r->brush().style(), Qt::NoBrush);
    EXPECT_EQ(f.PlanCarte(), 1);   // the wall y = 0 picked first
    EXPECT_TRUE(f._ProjetSerieZX->visible());
    EXPECT_FALSE(f._TrouSerie->visible());
}

// A volume's face is shown by its side 0, whatever its face number; a screen by the side picked.
TEST_F(CarteEclairageTest, CoteMontre) {
    CGroupeVolume* volume = nullptr;
    for (int i = 0; i < m_Projet->GetNbGroupes() && !volume; ++i) volume = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(i));
    ASSERT_NE(volume, nullptr);
    CPlan* dessus = volume->Face(5);
    RemplirFace(dessus, 0, 300);
    RemplirFace(dessus, 1, 700);
    m_Hote.SelectionsCartes = {{volume, dessus, 5}};
    auto& f = OuvrirCarte();
    EXPECT_EQ(f.NiveauMax, 300);
    CPlan* ecran = m_Projet->GetEcran(0);
    RemplirFace(ecran, 0, 300);
    RemplirFace(ecran, 1, 700);
    Choisir({Face(ecran, 1)});
    auto& g = OuvrirCarte();
    EXPECT_EQ(g.NiveauMax, 700);
}

// Levels at showing: one decimal and a 0.001 margin; at full scale two decimals, a 0.01 margin
// and whole numbers kept.
TEST_F(CarteEclairageTest, NiveauxALOuvertureEtPleineEchelle) {
    CCelluleEclairage* c = PlanDeTravail();
    c->SetNiveauxEclairage(Grille(c->GetNbX(), c->GetNbY(), [](int i, int j) {
        return i == 0 && j == 0 ? 120.4 : i == 1 && j == 0 ? 980.0 : 500.0;
    }));
    Choisir({Face(c)});
    auto& f = OuvrirCarte();
    EXPECT_EQ(f.EditMax->text().toStdString(), "980,0");
    EXPECT_EQ(f.EditMin->text().toStdString(), "120,4");
    EXPECT_EQ(f.EditNbNiv->text().toStdString(), "15");
    EXPECT_FALSE(f.ButtonPleineEchelleNivEclair->isEnabled());
    f.ButtonPleineEchelleNivEclairClick();
    EXPECT_EQ(f.EditMax->text().toStdString(), "980,00");
    EXPECT_EQ(f.EditMin->text().toStdString(), "120,39");

    // A second face without results pulls the minimum to 0.
    Choisir({Face(c), Face(Paroi(2, 0))});
    auto& g = OuvrirCarte();
    EXPECT_EQ(g.NiveauMin, 0);
    EXPECT_EQ(g.EditMin->text().toStdString(), "0,0");

    // Nothing valid: "0" and "0", then 0.02 and 0.00.
    c->SetNiveauxEclairage(Grille(c->GetNbX(), c->GetNbY(), [](int, int) { return 0.0; }));
    Choisir({Face(c)});
    auto& h = OuvrirCarte();
    EXPECT_EQ(h.EditMax->text().toStdString(), "0");
    EXPECT_EQ(h.EditMin->text().toStdString(), "0");
    h.ButtonPleineEchelleNivEclairClick();
    EXPECT_EQ(h.EditMax->text().toStdString(), "0,02");
    EXPECT_EQ(h.EditMin->text().toStdString(), "0,00");
}

// Levels and lengths read the French way whatever the system's locale: in the C locale the legend
// read "1,990" lx, which a French reader takes for 1.99, and the axes "0.5" m.
TEST_F(CarteEclairageTest, LegendeEtAxesEnFrancais) {
    const CConventionsFrancaisesEssai francais;
    CCelluleEclairage* c = PlanDeTravail();
    const int nx = c->GetNbX(), ny = c->GetNbY();
    // 1000 lx up to 2000 lx, cell by cell.
    c->SetNiveauxEclairage(Grille(nx, ny, [=](int i, int j) { return 1000.0 * (1 + (i * ny + j) / (nx * ny - 1.0)); }));
    Choisir({Face(c)});
    auto& f = OuvrirCarte();
    std::vector<std::string> legende;
    for (const CLigneLegende& l : f.Legende->Lignes()) legende.push_back(l.Texte);
    ASSERT_EQ(legende.size(), 15u);
    EXPECT_EQ(legende.front(), "2 000");
    EXPECT_EQ(legende[1], "1 933");
    EXPECT_EQ(legende.back(), "1 067");
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_en_francais").empty());

    f.EditVertMin->setText("0");
    f.EditVertMax->setText("1");
    f.ButtonAppliquerAxesEclairClick();
    f.Cartographie->replot();
    const QVector<QString> graduations = f.Cartographie->yAxis->tickVectorLabels();
    EXPECT_TRUE(graduations.contains("0,5")) << graduations.join(' ').toStdString();
}

// "Visualisation carto. saisie" was inert, so the entered map could only be drawn after editing a
// level; and a new number of levels offered a full scale it does not need.
TEST_F(CarteEclairageTest, LaCarteSaisieSeMontreParLesBoutonsDesNiveaux) {
    RemplirPlanDeTravail();
    CCelluleEclairage* c = PlanDeTravail();
    CNiveauxEclairage* grille = c->GetNiveauxEclairage();
    for (int i = 0; i < grille->GetNbX(); ++i)
        for (int j = 0; j < grille->GetNbY(); ++j) grille->SetEclairementSaisi(i, j, 2000.0 + 100 * i + 10 * j);
    Choisir({Face(c)});
    auto& f = OuvrirCarte();
    const double calculeMax = f.NiveauMax;

    f.EditNbNiv->setText("10");
    f.EditNbNivChange();
    EXPECT_TRUE(f.ButtonAppliquerNivEclair->isEnabled());
    EXPECT_FALSE(f.ButtonPleineEchelleNivEclair->isEnabled());
    f.ButtonAppliquerNivEclairClick();
    EXPECT_FALSE(f.ButtonAppliquerNivEclair->isEnabled());

    // Ticking enables both buttons and redraws nothing by itself.
    f.CheckBoxManuelEclair->click();
    ASSERT_TRUE(f.CheckBoxManuelEclair->isChecked());
    EXPECT_TRUE(f.ButtonPleineEchelleNivEclair->isEnabled());
    EXPECT_TRUE(f.ButtonAppliquerNivEclair->isEnabled());
    EXPECT_EQ(f.NiveauMax, calculeMax);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_saisie_cochee").empty());
    f.ButtonPleineEchelleNivEclairClick();
    EXPECT_EQ(f.NiveauMin, 2000);
    EXPECT_EQ(f.NiveauMax, 2000 + 100 * (grille->GetNbX() - 1) + 10 * (grille->GetNbY() - 1));
    EXPECT_EQ(Lecture(f, 3.0, 4.0), "2230");   // cell (2, 3)
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_saisie").empty());

    // Unticking offers the computed map again.
    f.CheckBoxManuelEclair->click();
    EXPECT_TRUE(f.ButtonPleineEchelleNivEclair->isEnabled());
    EXPECT_TRUE(f.ButtonAppliquerNivEclair->isEnabled());
    f.ButtonPleineEchelleNivEclairClick();
    EXPECT_EQ(f.NiveauMax, calculeMax);
}

// The level edits: a number of levels of 1, 40 or not an integer; a reversed range refused; an
// equal one accepted and applied with its number of levels.
TEST_F(CarteEclairageTest, EditsDesNiveaux) {
    RemplirPlanDeTravail();
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    struct Cas {
        const char* saisi;
        std::string message;
        const char* resultat;
    };
    const Cas cas[] = {
        {"1", Texte("MSG_ERR_461"), "15"},
        {"40", Texte("MSG_ERR_462", 25), "25"},
        {"7,5", Texte("MSG_ERR_460"), "7,5"},
        {"", "", "15"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisi);
        f.EditNbNiv->setText(c.saisi);
        f.EditNbNivExit();
        EXPECT_EQ(Montres(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(f.EditNbNiv->text().toStdString(), c.resultat);
    }
    f.EditMax->setText("abc");
    f.EditMaxExit();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_458")});
    f.EditMin->setText("200");
    f.EditMax->setText("150");
    f.ButtonAppliquerNivEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_463")});
    f.EditMax->setText("200");
    f.EditNbNiv->setText("5");
    f.ButtonAppliquerNivEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(f.NbNiveaux, 5);
    EXPECT_EQ(f._CellulesSerie->PasPalette(), 5);
    EXPECT_FALSE(f.ButtonAppliquerNivEclair->isEnabled());
}

// The subtitle by map kind and result kind.
TEST_F(CarteEclairageTest, SousTitre) {
    RemplirPlanDeTravail();
    Choisir({Face(PlanDeTravail())});
    struct Cas {
        NatureCartographie nature;
        TypeEclairage type;
        int resultat;
        std::vector<std::string> lignes;
    };
    const Cas cas[] = {
        {CARTO_SOMME, ECLAIRAGE_ARTIFICIEL, -1, {Texte("LIB_SommeEclair"), Texte("LIB_EnLux")}},
        {CARTO_DIFFERENCE, ECLAIRAGE_ARTIFICIEL, -1, {Texte("LIB_EcartEclair"), Texte("LIB_EnLux")}},
        {CARTO_DIFFERENCE_RELATIVE, ECLAIRAGE_ARTIFICIEL, -1,
         {Texte("LIB_EcartRelatifEclair"), Texte("LIB_EnPourcentEclair")}},
        {CARTO_CALCULEE, ECLAIRAGE_ARTIFICIEL, -1, {Texte("LIB_Eclairement"), Texte("LIB_EnLux")}},
        {CARTO_IMPORTEE, ECLAIRAGE_NATUREL, 2, {Texte("LIB_FJ_1"), Texte("LIB_FJ_2")}},
        {CARTO_CALCULEE, ECLAIRAGE_NATUREL, 1, {Texte("LIB_Eclairement"), Texte("LIB_EnLux")}},
        {CARTO_MOYENNE, ECLAIRAGE_NATUREL, 0, {Texte("LIB_Moyenne"), Texte("LIB_EnLux")}},
        {CARTO_MOYENNE, ECLAIRAGE_NATUREL, 2, {Texte("LIB_MoyenneFJ_1"), Texte("LIB_MoyenneFJ_2")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.nature) + " " + std::to_string(c.resultat));
        m_Projet->SetNatureCartographie(c.nature);
        m_Projet->SetTypeEclairage(c.type);
        auto& f = OuvrirCarte();
        if (c.resultat > 0) {
            f.ItemsResultats[c.resultat]->setChecked(true);
            f.GroupBoxResultatsClick(c.resultat);
            Montres();
        }
        EXPECT_EQ(f.GroupBoxResultats->isHidden(), c.type != ECLAIRAGE_NATUREL);
        EXPECT_EQ(f.TypeResultat(), c.resultat < 0 ? -1 : c.resultat);
        EXPECT_EQ(f.LignesSousTitre(), c.lignes);
    }
}

// The daylight factor over a vertical work plane: said once; the horizontal one still drawn.
TEST_F(CarteEclairageTest, FacteurDeLumiereDuJour) {
    m_Projet->SetTypeEclairage(ECLAIRAGE_NATUREL);
    CCelluleEclairage* c = PlanDeTravail();
    const int nx = c->GetNbX(), ny = c->GetNbY();
    c->SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille(nx, ny, [](int, int) { return 400.0; }));
    c->SetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR, Grille(nx, ny, [](int i, int) { return 1.0 + i; }));
    ProjetEssai essai(*m_Projet);
    essai.CelluleEclairage({0, 1, 0.5}, {0, 3, 0.5}, {0, 1, 2.5}, 2, 2);
    CCelluleEclairage* v = essai.DerniereCellule();
    Choisir({Face(c), Face(v), Face(Paroi(2, 0))});
    auto& f = OuvrirCarte();
    EXPECT_EQ(Lecture(f, 3.0, 4.0), "400");
    f.ItemsResultats[2]->setChecked(true);
    f.GroupBoxResultatsClick(2);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_588")});
    EXPECT_EQ(f.TypeResultat(), 2);
    EXPECT_EQ(Lecture(f, 3.0, 4.0), "3");
    EXPECT_EQ(f.EditMax->text().toStdString(), "9,0");
}

// Faces that answer nothing: a first face of another kind frames in XY over the building and
// leaves the range at 0 and 0.
TEST_F(CarteEclairageTest, FacesDUnAutreGenre) {
    CEntite* source = m_Projet->GetNbSourcesEclairage() > 0 ? m_Projet->GetSourceEclairage(0) : nullptr;
    ASSERT_NE(source, nullptr);
    Choisir({Face(source)});
    auto& f = OuvrirCarte();
    EXPECT_EQ(f.PlanCarte(), 2);
    EXPECT_EQ(f.HorizMax, 10);
    EXPECT_EQ(f.NiveauMin, 0);
    EXPECT_EQ(f.NiveauMax, 0);
    EXPECT_EQ(f.EditMin->text().toStdString(), "0");
}

// A work plane whose grid is smaller than its counts (resized after the results were read)
// draws the cells its grid holds and nothing else, even on a difference map where 0 counts.
TEST_F(CarteEclairageTest, GrillePlusPetiteQueLesComptes) {
    m_Projet->SetNatureCartographie(CARTO_DIFFERENCE);
    CCelluleEclairage* c = PlanDeTravail();
    c->SetNiveauxEclairage(Grille(3, 2, [](int, int) { return 50.0; }));
    Choisir({Face(c)});
    auto& f = OuvrirCarte();
    EXPECT_EQ(Lecture(f, 1.0, 1.0), "50");
    EXPECT_EQ(f.NiveauMin, 50);
    EXPECT_EQ(f.NiveauMax, 50);
    // Cell (5, 5) lies outside the grid: uncoloured (its raster cell holds the empty 0).
    f.ChartToolNiveauChange(6.0, 6.0);
    const int i = IndiceCellulePoint(6.0, 6.0);
    EXPECT_EQ(f._CellulesSerie->Cellules()[i].Couleur, kSerieCouleurAucune);
}

// The map shown offscreen, computed, smoothed, then with the project and the outlined openings,
// for a developer to look at; every caption comes from the text table and shows whole.
TEST_F(CarteEclairageTest, Captures_Lisible) {
    RemplirPlanDeTravail();
    CPlanDuLocal* plafond = Paroi(2, 3);
    RemplirFace(plafond, 0, 60);
    Choisir({Face(plafond), Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(f), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    // The chart, its plot, axes and every level of its legend, in sight as the window opens:
    // where the window lacks height, the side column scrolls instead, and only once the window
    // takes the screen's height. The report group fits its controls.
    const QRect ecran = f.screen()->availableGeometry();
    const QRect legende = f.Legende->Rectangle().toAlignedRect();
    ASSERT_FALSE(legende.isEmpty());
    EXPECT_TRUE(EnVue(*f.Cartographie, f.Cartographie->rect(), ecran));
    EXPECT_TRUE(EnVue(*f.Cartographie, legende, ecran));
    ResultatNonDefile(f, *f.Cartographie);
    ColonneEntiereOuEcranPlein(f, *f.DefilementColonne);
    RapportAJuste(*f.GroupBoxRapportEclair, *f.LabelCommentairesEclair, *f.MemoCommentaires);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage").empty());
    f.LissageEclair->setChecked(true);
    f.LissageEclairClick();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_lissee").empty());
    f.AfficherProjetEclair->setChecked(true);
    f.AfficherProjetEclairClick();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_eclairage_projet").empty());

    // A natural project adds the choice of result to the side column.
    Choisir({});
    Ouvrir(ProjetEssai().Eclairage(ECLAIRAGE_NATUREL));
    auto& naturel = OuvrirCarte();
    EXPECT_TRUE(naturel.GroupBoxResultats->isVisibleTo(&naturel));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(naturel), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(naturel, "carte_eclairage_naturelle").empty());
}

// "Tableau résultats" opens the lighting tables on the first face's name.
TEST_F(CarteEclairageTest, TableauResultatsSurLaPremiereFace) {
    RemplirPlanDeTravail();
    Choisir({Face(PlanDeTravail())});
    auto& f = OuvrirCarte();
    std::string cherche;
    Script().AjouterModal([&cherche](QDialog& dialogue) {
        if (auto* tableau = qobject_cast<TResultatTableauEclairage*>(&dialogue)) cherche = tableau->TexteATrouver;
        return int(QDialog::Rejected);
    });
    f.ButtonTableauEclairClick();
    EXPECT_EQ(cherche, PlanDeTravail()->GetNom());
    Script().VerifierScriptEpuise();
}

}  // namespace
