// The acoustic map over the workshop sample as the program computes it once: the map shown
// offscreen, its cells checked against the stored levels, and pictures to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/OutilsGraphe.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/CDefilementSaisies.h"
#include "results/ResultatEnVue.h"
#include "results/NiveauxCelluleParCellule.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "support/HarnaisFenetre.h"
#include "support/ResultatsEchantillon.h"

namespace {

class CartographieAtelier : public CResultatsEchantillonTest {
protected:
    void SetUp() override {
        CResultatsEchantillonTest::SetUp();
        Ouvrir("atelier.hvn", CALCUL_PROPAGATION);
        m_Projet->SetNatureCartographie(CARTO_CALCULEE);
    }
};

TEST_F(CartographieAtelier, NiveauxCapturesEtCoupes) {
    TResultatCartographieAcoustique f;
    m_Harnais.Piloter(f);
    f.show();
    ASSERT_FALSE(f.CellulesCoupe.empty());
    const int sources = m_Projet->GetNbSourcesAcoustiques();
    ASSERT_GT(sources, 1);
    // Each cell's energetic level is the sum of its ticked sources' stored levels.
    auto verifier = [&](const std::vector<int>& cochees) {
        for (size_t i = 0; i < f.CellulesCoupe.size(); ++i) {
            double s = 0;
            for (int k : cochees) s += std::pow(10.0, static_cast<double>(f.CellulesCoupe[i]->GetNiveau(k, f.IndiceBande)) / 10);
            const double e = 10 * std::log10(s);
            EXPECT_NEAR(f.NiveauxBruts[i], e, 1e-6) << i;
            if (!f.CellulesGrises[i]) {
                EXPECT_NEAR(f.NiveauxAffiches[i], std::max(e, f.BruitDeFondCourant()), 1e-6) << i;
            }
        }
    };
    std::vector<int> toutes;
    for (int k = 0; k < sources; ++k) toutes.push_back(k);
    verifier(toutes);
    const std::vector<double> avant = f.NiveauxAffiches;
    f.LigneSource(1)->setCheckState(0, Qt::Unchecked);
    f.ListViewSourcesClick();
    toutes.erase(toutes.begin());
    verifier(toutes);
    EXPECT_NE(f.NiveauxAffiches, avant);
    f.ButtonToutesClick();

    f.AfficherProjet->setChecked(true);
    f.AfficherProjetClick();
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_bulles") << "\n";

    // The interpolated map: at each cell centre the readout is the cell's energetic level, give
    // or take the change over a raster step and half a sub-step; volumes crossing the cut black.
    f.Interpoler->setChecked(true);
    f.InterpolerClick();
    ASSERT_TRUE(f.InterpolationActive());
    double dimH = 0, dimV = 0;
    f.DimensionsPlan(dimH, dimV);
    for (int i = 0; i < static_cast<int>(f.CellulesCoupe.size()); ++i) {
        const int t = i / f.NbV, u = i % f.NbV;
        double gh = 0, gv = 0;
        for (int d : {-1, 1}) {
            if (t + d >= 0 && t + d < f.NbH) gh = std::max(gh, std::abs(f.NiveauxBruts[i] - f.NiveauxBruts[i + d * f.NbV]) / f.PasH);
            if (u + d >= 0 && u + d < f.NbV) gv = std::max(gv, std::abs(f.NiveauxBruts[i] - f.NiveauxBruts[i + d]) / f.PasV);
        }
        const double tolerance = gh * (f.PasH / 5 + dimH / 200) + gv * (f.PasV / 5 + dimV / 200) + 0.05;
        // A far-side centre half-way between two grid points reads the outer one, which no
        // interpolated point reaches: read a quarter step inside.
        const double h = f.OrigineH + t * f.PasH - (t == f.NbH - 1 ? dimH / 800 : 0);
        const double v = f.OrigineV + u * f.PasV - (u == f.NbV - 1 ? dimV / 800 : 0);
        f._InterpolationToolChange(h, v);
        double l = 0;
        ASSERT_TRUE(TryStrToFloat(f.EditInterpolation->text().toStdString(), l))
            << i << " at " << h << ", " << v;
        EXPECT_NEAR(l, f.NiveauxBruts[i], tolerance) << i;
    }
    const auto& grille = f._InterpolationSerie->Cellules();
    EXPECT_GT(std::count_if(grille.begin(), grille.end(), [](const CCelluleGrille& c) { return c.Couleur == 0; }), 0);
    f._InterpolationToolChange(-1, 1);
    EXPECT_TRUE(f.EditInterpolation->text().isEmpty());
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_interpolee") << "\n";
    f.Interpoler->setChecked(false);
    f.InterpolerClick();

    f.RadioButtonZX->setChecked(true);
    f.RadioButtonZXClick();
    EXPECT_FALSE(f.CellulesCoupe.empty());
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_zx") << "\n";
}

// The computed sample's levels, read into the shared per-source table: the window's sum is, to
// the bit, the walk cell by cell over the ticked sources, attenuated or not, on two cuts.
TEST_F(CartographieAtelier, SommeDesSourcesCommeCelluleParCellule) {
    TResultatCartographieAcoustique f;
    m_Harnais.Piloter(f);
    f.show();
    const int sources = m_Projet->GetNbSourcesAcoustiques();
    ASSERT_GT(sources, 2);
    for (int plan = 0; plan < 2; ++plan) {
        SCOPED_TRACE(plan == 0 ? "first cut" : "ZX");
        ASSERT_FALSE(f.CellulesCoupe.empty());
        f.ButtonToutesClick();
        VerifierNiveauxCelluleParCellule(f, CARTO_CALCULEE);
        f.LigneSource(2)->setCheckState(0, Qt::Unchecked);
        f.LigneSource(1)->setText(3, "6,5");
        f.LigneSource(sources)->setText(3, "0,25");
        f.EditAttenuation->setText("2");
        f.CalculerNiveaux();
        VerifierNiveauxCelluleParCellule(f, CARTO_CALCULEE);
        f.ButtonAucuneClick();
        VerifierNiveauxCelluleParCellule(f, CARTO_CALCULEE);
        f.EditAttenuation->setText("0");
        f.RadioButtonZX->setChecked(true);
        f.RadioButtonZXClick();
    }
}

// The map used to be fixed at its default size, the chart a third of a large screen. Grown to a
// large screen's room (1600 x 1000 at the usual text size, as much larger as the text is) the
// chart takes the room: the plot grows, keeps the building's proportions, and the legend (every
// level) and subtitle stay whole beside it; back at the default size every place is as before.
// The default size is never smaller than the design's and grows where the fonts need it (a side
// column of fixed width once cut its buttons' texts with a wider font), the chart taking the height
// that the side column adds and the width that the framing then asks, within its bound; on a
// screen without that room the window fits the screen instead. No text is cut there, grown, nor
// once the interpolated level's row shows.
TEST_F(CartographieAtelier, AgrandieSurUnGrandEcran_Lisible) {
    TResultatCartographieAcoustique f;
    m_Harnais.Piloter(f);
    const QSize tailleVoulue = f.size();
    f.show();
    ASSERT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize tailleDefaut = f.size();
    // Where the screen has room the window opens at its height, widened for the plot.
    const bool place = tailleDefaut.height() == tailleVoulue.height() && tailleDefaut.width() >= tailleVoulue.width();
    const QSize graphe = TResultatCartographieAcoustique::kTailleGraphe;
    const bool usuel = AgrandissementTexte(*f.Cartographie) == 1;
    if (place) {
        EXPECT_GE(tailleDefaut.width(), f.minimumSize().width());
        EXPECT_GE(tailleDefaut.height(), f.minimumSize().height());
        EXPECT_EQ(tailleDefaut.expandedTo(TResultatCartographieAcoustique::kTailleFenetre), tailleDefaut);
        // The chart at least at the design's size, as much wider as its text is larger (its
        // legend and subtitle stand beside the plot), and larger by the height that the side
        // column asks of the window, with width in the design's proportions.
        EXPECT_EQ(f.TailleGraphe(), QSize(PixelsSelonTexte(*f.Cartographie, graphe.width()), graphe.height()));
        ASSERT_GE(f.Cartographie->width(), f.TailleGraphe().width());
        ASSERT_GE(f.Cartographie->height(), f.TailleGraphe().height());
    } else {
        // A screen without room for the design's size: the window opens within it.
        EXPECT_TRUE(f.screen()->availableGeometry().contains(f.geometry())) << f.geometry().x() << ", " << f.geometry().y()
                                                                             << " " << tailleDefaut.width() << " x "
                                                                             << tailleDefaut.height();
    }
    f.AfficherProjet->setChecked(true);
    f.AfficherProjetClick();

    struct Etat {
        QSize graphe;             // the chart's size
        QRect trace;              // the plot's rectangle
        CPlacementCarte placement;
    };
    auto mesurer = [&] {
        QCoreApplication::processEvents();
        f.Cartographie->replot();
        const QRect trace = f.Cartographie->axisRect()->rect();
        return Etat{f.Cartographie->size(), trace, {f.MargeDroite(), f.MargeHaute(), f.GaucheLegende()}};
    };
    // Whatever the chart draws outside the chart's rectangle is cut.
    auto entier = [&](const QRectF& r, const char* quoi) {
        EXPECT_TRUE(QRectF(f.Cartographie->rect()).contains(r)) << quoi;
    };
    auto textesEntiers = [&](const Etat& e) {
        // Every level of the scale has its row.
        EXPECT_EQ(f.Legende->Lignes().size(), static_cast<size_t>(f.NombreClasses()));
        const QRectF legende = f.Legende->Rectangle();
        entier(legende, "legend");
        entier(QRectF(f.SousTitre->topLeft->pixelPosition(), f.SousTitre->bottomRight->pixelPosition()), "subtitle");
        // Beside the plot: from its right edge on, not over its cells.
        EXPECT_GE(legende.left(), e.trace.right() - 5);
    };

    const Etat defaut = mesurer();
    // The chart's width stays within its bound, the window within the screen.
    EXPECT_LE(defaut.graphe.width(), TResultatCartographieAcoustique::kElargissementMax * f.TailleGraphe().width());
    EXPECT_LE(CHarnaisFenetre::AvecCadre(f).width(), f.screen()->availableGeometry().width());
    if (usuel) {
        // The workshop's framing is wider than the design chart's proportions, which leave a band
        // of 30 % above its plot; the window widened until the plot fills the chart's height, and
        // the placement in effect is the one the chart's size gives.
        double dimH = 0, dimV = 0;
        f.DimensionsPlan(dimH, dimV);
        EXPECT_EQ(TResultatCartographieAcoustique::Placement(dimH, dimV, graphe), (CPlacementCarte{26, 30, 450}));
        EXPECT_EQ(defaut.placement, TResultatCartographieAcoustique::Placement(dimH, dimV, defaut.graphe));
        const int plancher = CPlacementCarte{}.MargeHaute;
        EXPECT_EQ(defaut.placement.MargeHaute, plancher);
        // At the least width that does so, where the window widened for it.
        if (tailleDefaut.width() > tailleVoulue.width()) {
            const QSize moinsUn = defaut.graphe - QSize(1, 0);
            EXPECT_GT(TResultatCartographieAcoustique::Placement(dimH, dimV, moinsUn).MargeHaute, plancher);
        }
    }
    textesEntiers(defaut);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), Noms{}) << "at the default size";
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_defaut") << "\n";

    // A large screen's room, as much larger as the text is, given by the user (a resize of the
    // program's own is fitted to the screen): the chart and its plot grow.
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, PixelsSelonTexte(*f.Cartographie, QSize(1600, 1000)));
    const Etat grande = mesurer();
    EXPECT_GT(grande.graphe.width(), defaut.graphe.width());
    EXPECT_GT(grande.graphe.height(), defaut.graphe.height());
    EXPECT_GT(grande.trace.width(), defaut.trace.width());
    EXPECT_GT(grande.trace.height(), defaut.trace.height());
    textesEntiers(grande);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f, CHarnaisFenetre::ETaille::DonneeParLeTest), Noms{}) << "grown";
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_agrandie") << "\n";

    f.resize(tailleDefaut);
    const Etat retour = mesurer();
    EXPECT_EQ(retour.graphe, defaut.graphe);
    EXPECT_EQ(retour.trace, defaut.trace);
    EXPECT_EQ(retour.placement, defaut.placement);

    // The interpolated level's row grows the window: it stays on its screen, Fermer and "Ajouter
    // dans rapport" in sight.
    f.Interpoler->setChecked(true);
    f.InterpolerClick();
    ASSERT_TRUE(f.EditInterpolation->isVisibleTo(&f));
    CHarnaisFenetre::LaisserAgir();
    EXPECT_TRUE(f.screen()->availableGeometry().contains(CHarnaisFenetre::AvecCadre(f)))
        << f.width() << " x " << f.height() << " at " << f.x() << ", " << f.y();
    for (const QWidget* bouton : {f.findChild<QWidget*>("ButtonFermer"), f.findChild<QWidget*>("ButtonAjouterDansRapport")}) {
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->visibleRegion(), QRegion(bouton->rect())) << DepuisQ(bouton->objectName());
    }
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), Noms{}) << "with the interpolated level's row";
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_interpoler") << "\n";
}

// The side column (analysis, plane, levels, axes, options) once opened hiding its Axes buttons
// and its Options group, with room to spare below the window. The window is as high as the
// column where the screen has that room; on a smaller screen it takes the screen's height before
// the column scrolls. The level's row that "Interpoler" adds comes into view.
TEST_F(CartographieAtelier, ColonneEntiereOuAHauteurDEcran_Lisible) {
    TResultatCartographieAcoustique f;
    m_Harnais.Piloter(f);
    f.show();
    CHarnaisFenetre::LaisserAgir();
    const QScrollArea& colonne = *f.DefilementColonne;
    ColonneEntiereOuEcranPlein(f, colonne);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), Noms{});

    f.Interpoler->setChecked(true);
    f.InterpolerClick();
    CHarnaisFenetre::LaisserAgir();
    ASSERT_TRUE(f.EditInterpolation->isVisibleTo(&f));
    for (const QWidget* champ : {static_cast<const QWidget*>(f.NiveauInterpole), static_cast<const QWidget*>(f.EditInterpolation)}) {
        const QRect place(champ->mapTo(colonne.viewport(), QPoint()), champ->size());
        EXPECT_TRUE(colonne.viewport()->rect().contains(place))
            << DepuisQ(champ->objectName()) << " at " << place.y() << " in a column " << colonne.viewport()->height() << " high";
    }
}

// A desktop with larger text (twice the usual) on a screen that cannot hold the map at its
// default size: the window gives the chart less room, never less than its legend's every level.
TEST_F(CartographieAtelier, LegendeEntiereSousUnTexteAgrandi_Lisible) {
    const QFont habituelle = QApplication::font();
    QFont grande = habituelle;
    grande.setPointSizeF(habituelle.pointSizeF() * 2);
    QApplication::setFont(grande);
    {
        TResultatCartographieAcoustique f;
        m_Harnais.Piloter(f);
        f.show();
        QCoreApplication::processEvents();
        f.Cartographie->replot();
        EXPECT_EQ(f.Legende->Lignes().size(), 15u);
        EXPECT_TRUE(QRectF(f.Cartographie->rect()).contains(f.Legende->Rectangle()))
            << f.Cartographie->height() << " high for a legend down to " << f.Legende->Rectangle().bottom();
        // No screen holds every level of the legend at twice the text beside the sources and the
        // report: the chart scrolls with the window, whole in it, and that alone may be cut.
        Noms coupes = CHarnaisFenetre::TextesCoupes(f);
        std::erase_if(coupes, [](const std::string& c) { return c.starts_with("Cartographie shows "); });
        EXPECT_EQ(coupes, Noms{});
        std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_texte_agrandi") << "\n";
    }
    QApplication::setFont(habituelle);
}

}  // namespace
