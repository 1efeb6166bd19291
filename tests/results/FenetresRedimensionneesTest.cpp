// The result windows with a chart or a table grow: each can be maximised, its chart or table
// takes the room of a large screen (1600 x 1000 at the usual text size, as much larger as the text
// is), no text is cut at the default size nor once grown, and back at the default size the chart
// or table is as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <qcustomplot.h>

#include "core/KitControles.h"
#include "results/FenetresIndicateurs.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatSTI.h"
#include "results/acoustique/TResultatSaisieCartographieAcoustique.h"
#include "results/acoustique/TResultatSaisieDecroissance.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/acoustique/TResultatTr.h"

namespace {

class FenetresRedimensionnees : public FenetreIndicateurTest {};

int Aire(QSize taille) { return taille.width() * taille.height(); }

TEST_F(FenetresRedimensionnees, LeGrapheOuLeTableauPrendLaPlaceEtToutReste_Lisible) {
    using Creer = std::function<std::unique_ptr<QWidget>(CProjet&)>;
    const struct {
        const char* nom;
        Creer creer;
        const char* principal;   // the control that takes the room; none for a row of fixed cells
    } cas[] = {
        {"acoustic map", [](CProjet&) { return std::make_unique<TResultatCartographieAcoustique>(); }, "Cartographie"},
        {"decay", [](CProjet&) { return std::make_unique<TResultatDecroissance>(); }, "ChartDecroissance"},
        {"D2S", [](CProjet&) { return std::make_unique<TResultatD2S>(); }, "ChartD2S"},
        {"STI", [](CProjet&) { return std::make_unique<TResultatSTI>(); }, "ChartSTI"},
        {"DN", [](CProjet&) { return std::make_unique<TResultatDN>(); }, "StringGridCellules"},
        {"Tr", [](CProjet&) { return std::make_unique<TResultatTr>(); }, "Resultat"},
        {"result table", [](CProjet&) { return std::make_unique<TResultatTableauAcoustique>(); }, "Resultat"},
        {"map entry", [](CProjet& p) { return std::make_unique<TResultatSaisieCartographieAcoustique>(p); },
         "CartographieSaisie"},
        {"decay entry", [](CProjet& p) { return std::make_unique<TResultatSaisieDecroissance>(p); }, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<QWidget> fenetre = c.creer(*m_Projet);
        fenetre->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fenetre->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(fenetre->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QWidget* principal = c.principal ? fenetre->findChild<QWidget*>(c.principal) : nullptr;
        ASSERT_TRUE(principal || !c.principal);
        const QSize defaut = fenetre->size();
        const QSize avant = principal ? principal->size() : QSize();
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*fenetre), Noms{}) << "at the default size";

        // A large screen's room, as much larger as the text is, given by the user: larger text takes
        // its share of it.
        const QSize grande = PixelsSelonTexte(*fenetre, QSize(1600, 1000));
        CHarnaisFenetre::RedimensionnerCommeLUtilisateur(*fenetre, grande);
        EXPECT_EQ(fenetre->size(), grande);
        if (principal) {
            // It at least doubles, or, opened larger than doubling leaves room for (the map, as
            // high as its side column), takes half the room the window gains.
            EXPECT_TRUE(Aire(principal->size()) >= 2 * Aire(avant) ||
                        Aire(principal->size()) - Aire(avant) >= (Aire(grande) - Aire(defaut)) / 2)
                << principal->width() << " x " << principal->height() << " from " << avant.width() << " x " << avant.height()
                << " in " << grande.width() << " x " << grande.height() << " from " << defaut.width() << " x " << defaut.height();
        }
        if (auto* graphe = qobject_cast<QCustomPlot*>(principal); graphe && graphe->legend->visible()) {
            // The legend stays whole beside the plot.
            graphe->replot();
            EXPECT_TRUE(graphe->rect().contains(graphe->legend->outerRect()));
            EXPECT_GE(graphe->legend->outerRect().left(), graphe->axisRect()->outerRect().right());
        }
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*fenetre, CHarnaisFenetre::ETaille::DonneeParLeTest), Noms{}) << "grown";

        fenetre->resize(defaut);
        QCoreApplication::processEvents();
        EXPECT_EQ(fenetre->size(), defaut);
        if (principal) {
            EXPECT_EQ(principal->size(), avant);
        }
    }
}

}  // namespace

namespace {

// Fonts are asked by their role: a face name ("Courier New", "MS Sans Serif") is missing on this
// system or replaced by a wider family that cut the map's side column.
TEST_F(FenetresRedimensionnees, LesPolicesSontDemandeesParLeurRole) {
    TResultatCartographieAcoustique carte;
    EXPECT_EQ(carte.ComboBoxZXY->font().family().toStdString(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString());
    TResultatTr tr;
    tr.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tr.Resultat->font().family().toStdString(), QApplication::font().family().toStdString());
    EXPECT_EQ(tr.Resultat->font().pointSize(), 8);
}

}  // namespace
