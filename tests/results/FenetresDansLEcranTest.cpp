// The result windows whose chart or grid made them taller than a laptop's screen, opened on the
// computed samples: each opens inside the screen's available area with the buttons that end it
// (Fermer, "Ajouter dans rapport") in sight and no text cut. The DN window's grid and the map's
// plot, axes and legend are in sight as the window opens, unscrolled: where the window lacks
// height, the controls the user sets scroll instead; the report group beneath them is as high as
// its controls, its label at its comment's top. The speech windows' panels open whole where the
// screen holds the size the window asks (D2S opened at its design size on a desktop's screen, its
// panels scrolling in a frame 120 px high); on a laptop the D2S chart and speech panel share the
// height, the first level rows whole (they once had none or one in sight). The map widens as it
// opens until its plot fills the chart's height (it once left a blank band of 29 % of the chart
// above the plot, 500 px of the screen free beside the window). CTest runs these tests again on a
// 1366 x 768 screen, on a 1280 x 720 one and, with text half as large again, on a 1600 x 1000
// one, each less a 40 px desktop panel, and in other interface families with text a quarter
// larger.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>

#include <qcustomplot.h>

#include "calculation/NomsCalcul.h"
#include "charts/CLegendePalette.h"
#include "core/TFormHalvane.h"
#include "results/CDefilementSaisies.h"
#include "results/ResultatEnVue.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatSTI.h"
#include "support/ResultatsEchantillon.h"

namespace {

class FenetresDansLEcran : public CResultatsEchantillonTest {};

std::string Taille(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ", " +
           std::to_string(r.y());
}

// The rows of the grid (below its header) that the grid's viewport shows whole.
int LignesEntieres(const QTableWidget& grille) {
    int entieres = 0;
    for (int r = 0; r < grille.rowCount(); ++r) {
        if (grille.isRowHidden(r)) continue;
        const int haut = grille.rowViewportPosition(r), bas = haut + grille.rowHeight(r);
        if (haut >= 0 && bas <= grille.viewport()->height()) ++entieres;
    }
    return entieres;
}

// The rows of the grid (below its header) in sight as the window opens.
int LignesEnVue(const QTableWidget& grille, const QRect& ecran) {
    int enVue = 0;
    for (int r = 0; r < grille.rowCount(); ++r) {
        if (grille.isRowHidden(r)) continue;
        const QRect ligne(0, grille.rowViewportPosition(r), grille.viewport()->width(), grille.rowHeight(r));
        enVue += EnVue(*grille.viewport(), ligne, ecran);
    }
    return enVue;
}

// The fields whose row shows whole in the frame's view, unscrolled.
template <typename Champs>
int RangsEntiers(const QScrollArea& cadre, const Champs& champs) {
    int entiers = 0;
    for (const QWidget* champ : champs)
        entiers += cadre.viewport()->rect().contains(QRect(champ->mapTo(cadre.viewport(), QPoint()), champ->size()));
    return entiers;
}

// What scrolls holds only the controls the user sets; the report group fits its controls.
void ResultatEnVue(const QWidget& fenetre, const QWidget& resultat) {
    ResultatNonDefile(fenetre, resultat);
    const auto* groupe = fenetre.findChild<const QGroupBox*>(QStringLiteral("GroupBoxRapport"));
    ASSERT_NE(groupe, nullptr);
    const auto* label = groupe->findChild<const QLabel*>(QStringLiteral("LabelCommentaires"));
    const auto* commentaire = groupe->findChild<const QPlainTextEdit*>(QStringLiteral("MemoCommentaires"));
    ASSERT_TRUE(label && commentaire);
    RapportAJuste(*groupe, *label, *commentaire);
}

TEST_F(FenetresDansLEcran, OuvertesDansLEcranBoutonsEnVue_Lisible) {
    const struct {
        const char* nom;
        const char* echantillon;
        TypeCalcul type;
        std::function<std::unique_ptr<QWidget>()> creer;
    } cas[] = {
        {"computed map", "atelier.hvn", CALCUL_PROPAGATION, [] { return std::make_unique<TResultatCartographieAcoustique>(); }},
        {"D2S", "bureau.hvn", CALCUL_D2S, [] { return std::make_unique<TResultatD2S>(); }},
        {"D2S-STI", "bureau.hvn", CALCUL_D2S, [] { return std::make_unique<TResultatSTI>(); }},
        {"DN", "bureau.hvn", CALCUL_DN, [] { return std::make_unique<TResultatDN>(); }},
    };
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + " on a screen of " + Taille(ecran));
        Ouvrir(c.echantillon, c.type);
        std::unique_ptr<QWidget> fenetre = c.creer();
        Montrer(*fenetre);
        QCoreApplication::processEvents();

        EXPECT_TRUE(ecran.contains(fenetre->frameGeometry())) << "the window lies at " << Taille(fenetre->frameGeometry());
        int boutons = 0;
        for (const QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
            // The others may lie in contents that scroll.
            if (!bouton->isVisibleTo(fenetre.get()) || !TFormHalvane::TermineLaTache(*bouton)) continue;
            ++boutons;
            // Clipped by neither the window's edge nor a scrolled frame, and on the screen.
            const QRect ici(bouton->mapToGlobal(QPoint(0, 0)), bouton->size());
            EXPECT_TRUE(bouton->visibleRegion() == QRegion(bouton->rect()) && ecran.contains(ici))
                << DepuisQ(bouton->objectName()) << " is not all in sight: " << Taille(ici);
        }
        EXPECT_GT(boutons, 0);
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*fenetre), Noms{});
        if (auto* dn = dynamic_cast<TResultatDN*>(fenetre.get())) {
            const QTableWidget& grille = *dn->StringGridCellules;
            ASSERT_GT(grille.rowCount(), 4);
            EXPECT_GE(LignesEntieres(grille), 3) << "the grid is " << grille.height() << " high";
            EXPECT_GE(LignesEnVue(grille, ecran), 3)
                << "the grid lies at " << Taille(QRect(grille.mapToGlobal(QPoint()), grille.size()));
            ResultatEnVue(*dn, grille);
        }
        if (auto* carte = dynamic_cast<TResultatCartographieAcoustique*>(fenetre.get())) {
            const QCustomPlot& graphe = *carte->Cartographie;
            const QRect legende = carte->Legende->Rectangle().toAlignedRect();
            ASSERT_FALSE(legende.isEmpty());
            // The whole chart: the plot, both axes with their labels and every level of the legend.
            EXPECT_TRUE(EnVue(graphe, graphe.rect(), ecran))
                << "the chart lies at " << Taille(QRect(graphe.mapToGlobal(QPoint()), graphe.size()));
            EXPECT_TRUE(EnVue(graphe, legende, ecran)) << "the legend is " << Taille(legende) << " in a chart of "
                                                      << Taille(graphe.rect());
            ResultatEnVue(*carte, graphe);
            // The plot, in the building's proportions, fills the chart's height: the blank band
            // above it is at most an eighth of the chart, unless the window takes the screen's
            // whole width.
            carte->Cartographie->replot();
            const QRect trace = graphe.axisRect()->rect();
            if (CHarnaisFenetre::AvecCadre(*carte).width() < ecran.width()) {
                EXPECT_LE(8 * trace.top(), graphe.height())
                    << "the plot starts " << trace.top() << " px down a chart " << Taille(graphe.rect());
            }
        }
        if (auto* parole = dynamic_cast<TFenetreParole*>(fenetre.get())) {
            // The panels open whole where the screen has the room (on a desktop's screen at the
            // usual text size); else the window takes the screen's height before they scroll.
            ColonneEntiereOuEcranPlein(*parole, *parole->DefilementPanneaux);
        }
        if (auto* d2s = dynamic_cast<TResultatD2S*>(fenetre.get())) {
            ResultatEnVue(*d2s, *d2s->ChartD2S);
            // Short of height, the chart and the speech panel share it: the first level rows show
            // whole in the panel's frame, and the chart keeps a readable height.
            EXPECT_GE(RangsEntiers(*d2s->DefilementPanneaux, d2s->EditsNiveauParole), 3)
                << "in a frame " << d2s->DefilementPanneaux->viewport()->height() << " px high";
            EXPECT_GE(d2s->ChartD2S->height(), 200);
        }
        if (auto* sti = dynamic_cast<TResultatSTI*>(fenetre.get())) ResultatEnVue(*sti, *sti->ChartSTI);
        const QString suffixe = QString::number(ecran.width()) + "x" + QString::number(ecran.height()) + "_" +
                                QString::number(fenetre->logicalDpiY());
        CHarnaisFenetre::Capturer(*fenetre, DepuisQ(fenetre->objectName() + "_" + suffixe));
    }
}

}  // namespace
