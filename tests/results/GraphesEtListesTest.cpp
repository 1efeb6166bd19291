// The texts drawn inside the result charts and the lists of the result windows, on samples the
// built engine computed with few rays: an imported or combined acoustic map and the D2S-STI window
// of the office, each read whole through the window harness.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <qcustomplot.h>
#include <string>

#include "calculation/NomsCalcul.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatSTI.h"
#include "support/ResultatsEchantillon.h"

namespace {

class GraphesEtListes : public CResultatsEchantillonTest {};

// The workshop's map combined with its own calculation: the subtitle that names the combination
// ("…de deux cartographies", "Écart relatif entre deux cartographies") was cut at the chart's
// right edge.
TEST_F(GraphesEtListes, CarteImporteeOuCombinee_Lisible) {
    const struct {
        const char* nom;
        QRadioButton* TResultatImporterCartographieAcoustique::*bouton;
    } cas[] = {
        {"Remplacer", &TResultatImporterCartographieAcoustique::RadioButtonRemplacer},
        {"Ajouter", &TResultatImporterCartographieAcoustique::RadioButtonAjouter},
        {"Soustraire", &TResultatImporterCartographieAcoustique::RadioButtonSoustraire},
        {"Ecart relatif", &TResultatImporterCartographieAcoustique::RadioButtonEcartRelatif},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvrir("atelier.hvn", CALCUL_PROPAGATION);
        const std::string base = GetBaseCalcul(m_Hote.Base + ".hvn", CALCUL_PROPAGATION);
        {
            TResultatImporterCartographieAcoustique import(*m_Projet);
            (import.*c.bouton)->setChecked(true);
            import.EditFichier->setText(VersQ(base + ".sou"));
            import.ButtonOKClick();
            ASSERT_EQ(import.ModalResult(), mrOk);
        }
        TResultatCartographieAcoustique carte;
        m_Harnais.Piloter(carte);
        carte.show();
        QCoreApplication::processEvents();
        ASSERT_FALSE(carte.LigneSousTitre(0).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(carte), Noms{});
        CHarnaisFenetre::Capturer(carte, std::string("carte_importee_") + c.nom);
    }
}

// The office's D2S-STI window: its list of speech spectra showed "Voix normale (ISO 338" over a
// sideways scroll bar, and its STI chart, while it had no series to draw (a level missing), was
// drawn in a strip at the top of its frame, the tick labels of its STI axis over each other.
TEST_F(GraphesEtListes, FenetreSTIDuBureau_Lisible) {
    Ouvrir("bureau.hvn", CALCUL_D2S);
    TResultatSTI fenetre;
    m_Harnais.Piloter(fenetre);
    fenetre.show();
    QCoreApplication::processEvents();
    ASSERT_GT(fenetre.ListeBruitsDeParole->count(), 0);
    ASSERT_GT(fenetre.ChartSTI->graphCount(), 0) << DepuisQ(fenetre.StaticTextMessage->text());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), Noms{});
    CHarnaisFenetre::Capturer(fenetre, "sti_bureau");

    // A speech level erased: the chart is empty and says why below it, in the same room.
    fenetre.EditsNiveauParole[0]->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre.ChartSTI->graphCount(), 0);
    EXPECT_FALSE(fenetre.StaticTextMessage->text().isEmpty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), Noms{}) << "without a series";
    CHarnaisFenetre::Capturer(fenetre, "sti_bureau_vide");
}

}  // namespace
