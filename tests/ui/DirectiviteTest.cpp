// The directivity lobes window, shown offscreen: the pattern of a band's lobes, the checks that
// refuse a lobe and keep the band's lobes whole, the row operations and keys, the change of band,
// OK, the copy to every band, and what the opener takes back.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionDirectivite.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ProjetEmission.h"

namespace {

using Lobes = std::vector<std::vector<s_Lobe>>;

TEST(DiagrammeDirectivite, UnLobe) {
    const auto r = DiagrammeDirectivite({{0, 90, 30}});
    ASSERT_TRUE(r);
    EXPECT_NEAR((*r)[0], 90, 1e-9);
    EXPECT_NEAR((*r)[15], 86.99, 0.01);
    EXPECT_NEAR((*r)[345], 86.99, 0.01);
    for (int a = 30; a <= 330; ++a) EXPECT_EQ((*r)[a], 0) << a << " degrees";
}

TEST(DiagrammeDirectivite, EnveloppeEtNiveauxNegatifs) {
    const s_Lobe avant{0, 90, 30}, cote{90, 80, 60}, negatif{120, -10, 40};
    const auto deux = DiagrammeDirectivite({avant, cote, negatif});
    const auto seulAvant = DiagrammeDirectivite({avant});
    const auto seulCote = DiagrammeDirectivite({cote});
    const auto seulNegatif = DiagrammeDirectivite({negatif});
    ASSERT_TRUE(deux && seulAvant && seulCote && seulNegatif);
    for (int a = 0; a < 360; ++a) {
        EXPECT_DOUBLE_EQ((*deux)[a], std::max((*seulAvant)[a], (*seulCote)[a])) << a << " degrees";
        EXPECT_EQ((*seulNegatif)[a], 0) << a << " degrees";
    }
    EXPECT_NEAR((*deux)[90], 80, 1e-9);
    EXPECT_NEAR((*deux)[270], 80, 1e-9);   // symmetric about the 0-180 axis
    // A level too high for a power gives no pattern.
    EXPECT_FALSE(DiagrammeDirectivite({{0, 1e6, 30}}));
}

class DirectiviteTest : public ProjetEmissionTest {
protected:
    TDefinitionDirectivite& Montrer(const Lobes& lobes) {
        m_Dialogue = std::make_unique<TDefinitionDirectivite>();
        m_Dialogue->SetLobes(lobes);
        m_Harnais.Piloter(*m_Dialogue);
        m_Dialogue->show();
        return *m_Dialogue;
    }
    std::string Cellule(int r, int c) const {
        const QTableWidgetItem* cellule = m_Dialogue->StringGridLobes->item(r, c);
        return cellule ? DepuisQ(cellule->text()) : std::string("<none>");
    }
    void Ligne(int r, const std::string& phi, const std::string& l, const std::string& delta) {
        m_Dialogue->StringGridLobes->item(r, 1)->setText(VersQ(phi));
        m_Dialogue->StringGridLobes->item(r, 2)->setText(VersQ(l));
        m_Dialogue->StringGridLobes->item(r, 3)->setText(VersQ(delta));
    }
    std::vector<std::string> Phis() const {
        std::vector<std::string> phis;
        for (int r = 1; r < m_Dialogue->StringGridLobes->rowCount(); ++r) phis.push_back(Cellule(r, 1));
        return phis;
    }
    void ChoisirBande(int bande) {
        m_Dialogue->ComboBoxFrequence->setCurrentIndex(bande);
        m_Dialogue->ComboBoxFrequenceChange();
    }
    // Seven bands, band b holding one lobe of direction 10 b.
    static Lobes Completes() {
        Lobes lobes(7);
        for (int b = 0; b < 7; ++b) lobes[b] = {{10.0 * b, 80, 40}};
        return lobes;
    }

    std::unique_ptr<TDefinitionDirectivite> m_Dialogue;
};

TEST_F(DirectiviteTest, MontreLaPremiereBandeEtSonDiagramme) {
    TDefinitionDirectivite& d = Montrer({{{0, 90, 30}}, {}, {}, {}, {}, {}, {}});
    EXPECT_EQ(d.HelpContext(), 56);
    EXPECT_EQ(d.StringGridLobes->rowCount(), 2);
    EXPECT_EQ(Cellule(0, 0), Texte("LIB_Lobe"));
    EXPECT_EQ(Cellule(0, 3), Texte("LIB_DeltaPhi"));
    EXPECT_EQ(Cellule(1, 0), "1");
    EXPECT_EQ(Cellule(1, 2), "90");
    EXPECT_FALSE(d.StringGridLobes->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(d.StringGridLobes->item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(d.StringGridLobes->item(1, 1)->flags() & Qt::ItemIsEditable);
    const std::vector<double> rayons = d.RayonsTraces();
    ASSERT_EQ(rayons.size(), 360u);
    EXPECT_NEAR(rayons[15], 86.99, 0.01);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty()) << ::testing::PrintToString(CHarnaisFenetre::TextesManquants(d));

    // A band without lobes: one empty row and no pattern.
    ChoisirBande(1);
    EXPECT_EQ(d.StringGridLobes->rowCount(), 2);
    EXPECT_EQ(Cellule(1, 1), "");
    EXPECT_TRUE(d.RayonsTraces().empty());
    // A cell that is not a number keeps the pattern drawn.
    Ligne(1, "0", "90", "30");
    EXPECT_EQ(d.RayonsTraces().size(), 360u);
    d.StringGridLobes->item(1, 2)->setText("9x");
    d.StringGridLobesKeyUp(Qt::Key_X);
    ASSERT_EQ(d.RayonsTraces().size(), 360u);
    EXPECT_NEAR(d.RayonsTraces()[0], 90, 1e-9);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(DirectiviteTest, BornesDesLobes) {
    struct Cas {
        const char* nom;
        const char* phi;
        const char* l;
        const char* delta;
        const char* erreur;   // null: stored
    };
    const Cas cas[] = {
        {"Phi 180", "180", "80", "30", nullptr},
        {"Phi 180.5", "180.5", "80", "30", "MSG_ERR_518"},
        {"Phi -0.1", "-0.1", "80", "30", "MSG_ERR_518"},
        {"DeltaPhi 1", "20", "80", "1", nullptr},
        {"DeltaPhi 0.99", "20", "80", "0.99", "MSG_ERR_521"},
        {"L negatif", "20", "-12", "30", nullptr},
        {"cellule vide", "20", "", "30", "MSG_ERR_517"},
        {"lettre", "2x", "80", "30", "MSG_ERR_517"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionDirectivite& d = Montrer({{{5, 70, 20}}, {}, {}, {}, {}, {}, {}});
        // A good first row, then the row under test: a refusal names row 2.
        d.ButtonInsererClick();
        Ligne(2, c.phi, c.l, c.delta);
        const int resultat = d.EnregistrerLobes(0);
        if (!c.erreur) {
            EXPECT_EQ(resultat, 1);
            ASSERT_EQ(d.GetLobes()[0].size(), 2u);
            EXPECT_EQ(d.GetLobes()[0][1].Phi, StrToFloat(c.phi));
            EXPECT_TRUE(Montres().empty());
        } else {
            EXPECT_EQ(resultat, -1);
            EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.erreur, 2)});
            // The band keeps its earlier lobe, whole.
            EXPECT_EQ(d.GetLobes()[0], (std::vector<s_Lobe>{{5, 70, 20}}));
        }
    }
}

TEST_F(DirectiviteTest, OperationsDeLignesAuxBouts) {
    TDefinitionDirectivite& d = Montrer({{{1, 80, 10}, {2, 80, 10}, {3, 80, 10}}, {}, {}, {}, {}, {}, {}});
    QTableWidget* g = d.StringGridLobes;

    g->setCurrentCell(1, 1);
    d.ButtonMonterClick();   // row 1: nothing
    EXPECT_EQ(Phis(), (std::vector<std::string>{"1", "2", "3"}));
    g->setCurrentCell(3, 1);
    d.ButtonDescendreClick();   // last row: nothing
    EXPECT_EQ(Phis(), (std::vector<std::string>{"1", "2", "3"}));
    d.ButtonMonterClick();
    EXPECT_EQ(Phis(), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(g->currentRow(), 2);
    g->setCurrentCell(1, 1);
    d.ButtonDescendreClick();
    EXPECT_EQ(Phis(), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(g->currentRow(), 2);

    // Dupliquer copies the current row below it; Inserer opens an empty row below; both renumber.
    d.ButtonDupliquerClick();
    EXPECT_EQ(Phis(), (std::vector<std::string>{"3", "1", "1", "2"}));
    EXPECT_EQ(g->currentRow(), 3);
    d.StringGridLobesKeyUp(Qt::Key_Insert);
    EXPECT_EQ(Phis(), (std::vector<std::string>{"3", "1", "1", "", "2"}));
    EXPECT_EQ(Cellule(5, 0), "5");
    EXPECT_EQ(g->currentRow(), 4);

    // Delete removes the current row and keeps the row number; the last one is never removed.
    d.StringGridLobesKeyUp(Qt::Key_Delete);
    EXPECT_EQ(Phis(), (std::vector<std::string>{"3", "1", "1", "2"}));
    EXPECT_EQ(g->currentRow(), 4);
    for (int i = 0; i < 5; ++i) d.ButtonSupprimerClick();
    EXPECT_EQ(g->rowCount(), 2);

    // Enter on a complete last row adds one; on an incomplete one, nothing.
    g->setCurrentCell(1, 1);
    d.StringGridLobesKeyUp(Qt::Key_Return);
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(Cellule(2, 0), "2");
    d.StringGridLobesKeyUp(Qt::Key_Enter);
    EXPECT_EQ(g->rowCount(), 3);
    Ligne(2, "4", "80", "");
    d.StringGridLobesKeyUp(Qt::Key_Return);
    EXPECT_EQ(g->rowCount(), 3);
    // Typing "." enters the program's decimal separator (here a comma).
    DefinirSeparateurDecimal(',');
    g->setCurrentCell(2, 3);
    g->editItem(g->item(2, 3));
    auto* editeur = g->findChild<QLineEdit*>();
    ASSERT_NE(editeur, nullptr);
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    editeur->setFocus();
    QCoreApplication::sendEvent(editeur, &point);
    EXPECT_EQ(editeur->text().right(1), QStringLiteral(","));
    DefinirSeparateurDecimal('.');
}

TEST_F(DirectiviteTest, ChangementDeBande) {
    TDefinitionDirectivite& d = Montrer(Completes());

    // Every value cell blanked: the band keeps its lobes.
    Ligne(1, " ", "", "");
    ChoisirBande(2);
    EXPECT_EQ(d.GetOctaveAffichee(), 2);
    EXPECT_EQ(d.GetLobes()[0], (std::vector<s_Lobe>{{0, 80, 40}}));
    EXPECT_EQ(Phis(), std::vector<std::string>{"20"});

    // A change stored on leaving the band.
    Ligne(1, "25", "70", "15");
    ChoisirBande(3);
    EXPECT_EQ(d.GetLobes()[2], (std::vector<s_Lobe>{{25, 70, 15}}));

    // A refused change: the message, the selector back on the band the grid holds, whose lobes
    // stay whole; OK then stores into that band, never into the band asked for.
    Ligne(1, "31", "70", "15");
    d.ButtonInsererClick();
    Ligne(2, "200", "70", "15");
    ChoisirBande(5);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_518", 2)});
    EXPECT_EQ(d.ComboBoxFrequence->currentIndex(), 3);
    EXPECT_EQ(d.GetOctaveAffichee(), 3);
    EXPECT_EQ(d.GetLobes()[3], (std::vector<s_Lobe>{{30, 80, 40}}));
    Ligne(2, "100", "70", "15");
    d.ButtonOK->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.GetLobes()[3].size(), 2u);
    EXPECT_EQ(d.GetLobes()[5], (std::vector<s_Lobe>{{50, 80, 40}}));
}

// Lobes typed with Tab, row after row: the lobe numbers, where Tab used to stop between two
// rows and lose the digits, and the titles are the grid's headers.
TEST_F(DirectiviteTest, LobesTapesAvecTabLigneApresLigne) {
    Lobes lobes = Completes();
    lobes[0] = {{0, 90, 30}, {90, 80, 60}};
    TDefinitionDirectivite& d = Montrer(lobes);
    QTableWidget* g = d.StringGridLobes;
    EXPECT_EQ(LignesFixes(*g), 1);
    EXPECT_EQ(ColonnesFixes(*g), 1);
    EXPECT_EQ(DepuisQ(g->model()->headerData(TDefinitionDirectivite::COL_DELTA_PHI, Qt::Horizontal).toString()), Texte("LIB_DeltaPhi"));
    EXPECT_EQ(DepuisQ(g->model()->headerData(2, Qt::Vertical).toString()), "2");
    ASSERT_EQ(g->currentRow(), 1);
    ASSERT_EQ(g->currentColumn(), TDefinitionDirectivite::COL_PHI);
    CHarnaisFenetre::TaperAvecTab(*g, {"20", "85", "30", "120", "75", "50"});
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), TDefinitionDirectivite::COL_DELTA_PHI);
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(d.ModalResult(), mrOk);
    lobes[0] = {{20, 85, 30}, {120, 75, 50}};
    EXPECT_EQ(d.GetLobes(), lobes);
}

TEST_F(DirectiviteTest, OKVerifieChaqueBande) {
    Lobes lobes = Completes();
    lobes[4].clear();
    lobes[6].clear();
    TDefinitionDirectivite& d = Montrer(lobes);
    ChoisirBande(4);
    d.ButtonOK->click();   // the band shown has one empty row
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_517", 1)});
    EXPECT_TRUE(d.isVisible());
    Ligne(1, "40", "80", "40");
    d.ButtonOK->click();   // the first band without lobes is named
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_519", "8000 Hz")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.ModalResult(), mrNone);
}

TEST_F(DirectiviteTest, DupliquerAToutesLesOctaves) {
    // No other band holds lobes: no question, every band takes the grid.
    TDefinitionDirectivite& d = Montrer({{{0, 90, 30}}, {}, {}, {}, {}, {}, {}});
    d.ButtonDupliquerToutesOctavesClick();
    for (int b = 0; b < 7; ++b) EXPECT_EQ(d.GetLobes()[b], (std::vector<s_Lobe>{{0, 90, 30}})) << b;
    EXPECT_TRUE(Montres().empty());

    // Bands holding lobes are asked one by one: OK replaces, Cancel keeps.
    Montrer(Completes());
    Ligne(1, "90", "85", "20");
    for (int reponse : {IDOK, IDCANCEL, IDOK, IDOK, IDCANCEL, IDOK}) Script().AjouterReponse(reponse);
    m_Dialogue->ButtonDupliquerToutesOctavesClick();
    std::vector<std::string> questions;
    for (int f : {250, 500, 1000, 2000, 4000, 8000}) questions.push_back(Texte("MSG_QUES_067", f));
    EXPECT_EQ(Montres(), questions);
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    const std::vector<s_Lobe> copie{{90, 85, 20}};
    EXPECT_EQ(m_Dialogue->GetLobes()[0], copie);
    EXPECT_EQ(m_Dialogue->GetLobes()[1], copie);
    EXPECT_EQ(m_Dialogue->GetLobes()[2], (std::vector<s_Lobe>{{20, 80, 40}}));
    EXPECT_EQ(m_Dialogue->GetLobes()[5], (std::vector<s_Lobe>{{50, 80, 40}}));
    EXPECT_EQ(m_Dialogue->GetLobes()[6], copie);

    // A refused grid copies nothing.
    Ligne(1, "90", "85", "0.5");
    m_Dialogue->ButtonDupliquerToutesOctavesClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_521", 1)});
    EXPECT_EQ(m_Dialogue->GetLobes()[1], copie);
}

TEST_F(DirectiviteTest, LOuvreurNeReprendLesLobesQuApresOK) {
    TDefinitionEmissionSonoreOctave emission(m_Hote);
    m_Harnais.Piloter(emission);
    emission.show();
    emission.CheckBoxSourceDirective->setChecked(true);
    emission.CheckBoxSourceDirectiveClick();

    // The first time, seven empty lists go to the lobes window; Annuler brings nothing back.
    Script().AjouterModal([](QDialog& fenetre) {
        auto& d = dynamic_cast<TDefinitionDirectivite&>(fenetre);
        EXPECT_EQ(d.GetLobes(), Lobes(7));
        d.show();
        d.StringGridLobes->item(1, 1)->setText("10");
        d.StringGridLobes->item(1, 2)->setText("80");
        d.StringGridLobes->item(1, 3)->setText("20");
        d.ButtonDupliquerToutesOctavesClick();
        d.ButtonAnnuler->click();
        return d.result();
    });
    emission.ButtonDefinitionLobesClick();
    EXPECT_EQ(emission.GetLobesEdites(), Lobes(7));

    // OK hands the lists back.
    Script().AjouterModal([](QDialog& fenetre) {
        auto& d = dynamic_cast<TDefinitionDirectivite&>(fenetre);
        d.show();
        d.StringGridLobes->item(1, 1)->setText("10");
        d.StringGridLobes->item(1, 2)->setText("80");
        d.StringGridLobes->item(1, 3)->setText("20");
        d.ButtonDupliquerToutesOctavesClick();
        d.ButtonOK->click();
        return d.result();
    });
    emission.ButtonDefinitionLobesClick();
    EXPECT_EQ(emission.GetLobesEdites(), Lobes(7, {{10, 80, 20}}));
}

TEST_F(DirectiviteTest, CaptureDeuxLobes_Lisible) {
    TDefinitionDirectivite& d = Montrer({{{0, 90, 30}, {90, 80, 60}}, {}, {}, {}, {}, {}, {}});
    d.TracerDirectivite();
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty()) << ::testing::PrintToString(CHarnaisFenetre::TextesCoupes(d));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionDirectivite_deux_lobes").empty());
}

}  // namespace
