// The database element picker, shown offscreen over a temporary installation: the band table of
// a material and of a source type, the values OK hands back from the selected row, Cancel, and the
// refusal when the opener has no element selected.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "ui/acoustique/TSelectionElementOctave.h"

namespace {

// Each test gets a new fixture, so both database files are read again before its body runs. A test
// calls Montrer first, then acts on the picker through m_Harnais or its own widgets.
class SelectionElementOctaveTest : public DialogueSurHoteTest {
protected:
    SelectionElementOctaveTest() {
        // Two materials: one with its transmission coefficients, one without.
        const std::string materiaux = m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt";
        // A line holds a name, seven absorption values and, optionally, seven transmission values,
        // one per octave band. Plaque has index 0 and all fourteen; Mousse has index 1 and stops
        // after seven. The last value of Plaque, 1e-07, is there to exercise the exponent form.
        EXPECT_TRUE(EcrireFichierTest(materiaux,
                                      "Plaque\t0.1\t0.2\t0.3\t0.4\t0.5\t0.6\t0.7\t"
                                      "0.01\t0.02\t0.03\t0.04\t0.05\t0.06\t1e-07\t\n"
                                      "Mousse\t0.15\t0.25\t0.35\t0.45\t0.55\t0.65\t0.75\t\n"));
        // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a
        // constructor does not allow. A failed read is therefore reported, but the test body still
        // runs.
        EXPECT_EQ(CBdd::Instance()->LireMateriaux(materiaux), 1);
        EXPECT_EQ(CBdd::Instance()->LireTypesSource(m_Harnais.Racine() + "/data/acoustique/bdd_sour.txt"), 1);
    }
    // The picker shown offscreen on that element.
    TSelectionElementOctave& Montrer(int mode, int indice) {
        // The assignment destroys the picker of an earlier call, so a reference returned before
        // must not be used after the next call.
        m_Selection = std::make_unique<TSelectionElementOctave>();
        // Mode and index go in before show(), since the tests read the filled labels and table as
        // soon as this method returns.
        m_Selection->Mode = mode;
        m_Selection->IndiceElement = indice;
        m_Harnais.Piloter(*m_Selection);
        m_Selection->show();
        return *m_Selection;
    }
    // Reads one column from top to bottom, one string per row. A cell without an item gives an
    // empty string, so it cannot be told here from a cell whose text is empty. Montrer must have
    // been called, as m_Selection is null until then.
    std::vector<std::string> Colonne(int colonne) const {
        std::vector<std::string> textes;
        for (int r = 0; r < m_Selection->StringGridTableau->rowCount(); ++r) {
            const QTableWidgetItem* cellule = m_Selection->StringGridTableau->item(r, colonne);
            textes.push_back(cellule ? DepuisQ(cellule->text()) : std::string());
        }
        return textes;
    }
    // Owned by the fixture, so the result and the two values can still be read once the dialog has
    // closed.
    std::unique_ptr<TSelectionElementOctave> m_Selection;
};

TEST_F(SelectionElementOctaveTest, UnMateriauMontreSesSeptBandesEtOkRendLaLigneChoisie_Lisible) {
    const char separateur = SeparateurDecimal();
    // The comma must be in place before the picker is shown, because the cells are expected with
    // it: 0.1 in the data file reads "0,1" in the table.
    DefinirSeparateurDecimal(',');
    TSelectionElementOctave& s = Montrer(TSelectionElementOctave::MODE_MATERIAU, 0);
    EXPECT_EQ(s.HelpContext(), 47);
    EXPECT_EQ(s.StringGridTableau->columnCount(), 3);
    EXPECT_EQ(DepuisQ(s.EditLabel->text()), "Plaque");
    EXPECT_EQ(DepuisQ(s.LabelEntite->text()), Texte("LIB_EntiteMateriau"));
    EXPECT_EQ(DepuisQ(s.LabelElement1->text()), Texte("LIB_ElementCoefficientAbsorption"));
    EXPECT_EQ(DepuisQ(s.LabelElement2->text()), Texte("LIB_ElementCoefficientAffaiblissement"));
    const std::string hz = std::string(" ") + Texte("LIB_Hz");
    EXPECT_EQ(Colonne(0), (std::vector<std::string>{"125" + hz, "250" + hz, "500" + hz, "1000" + hz, "2000" + hz,
                                                    "4000" + hz, "8000" + hz}));
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{"0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7"}));
    // The file's 1e-07 is expected as "1E-7", with a capital E and no padding zero in the
    // exponent.
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"0,01", "0,02", "0,03", "0,04", "0,05", "0,06", "1E-7"}));
    // The bands are the fixed column, shown as the row titles: the arrows never reach them.
    EXPECT_EQ(LignesFixes(*s.StringGridTableau), 0);
    EXPECT_EQ(ColonnesFixes(*s.StringGridTableau), 1);
    // Header sections count from 0, so section 6 is the seventh band.
    EXPECT_EQ(DepuisQ(s.StringGridTableau->model()->headerData(6, Qt::Vertical).toString()), "8000" + hz);
    CHarnaisFenetre::ToucheGrille(*s.StringGridTableau, Qt::Key_Left);
    EXPECT_EQ(s.StringGridTableau->currentColumn(), 1);
    EXPECT_TRUE(s.ButtonOK->isEnabled());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(s).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(s), std::vector<std::string>{});
    // The grid has no scroll bar: the seven bands are all in view, whatever the text size.
    const QTableWidget* g = s.StringGridTableau;
    // The top of the last row plus its height gives its bottom edge in viewport coordinates, which
    // must not pass the viewport's height.
    EXPECT_LE(g->rowViewportPosition(6) + g->rowHeight(6), g->viewport()->height());
    CHarnaisFenetre::Capturer(s, "SelectionElementOctave_materiau");

    // Row 6 chosen: both values read back from the shown texts.
    s.StringGridTableau->setCurrentCell(6, 2);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(s.ModalResult(), mrOk);
    EXPECT_FALSE(s.isVisible());
    EXPECT_DOUBLE_EQ(s.Valeur1, 0.7);
    EXPECT_DOUBLE_EQ(s.Valeur2, 1e-7);
    EXPECT_TRUE(Montres().empty());
    DefinirSeparateurDecimal(separateur);
}

TEST_F(SelectionElementOctaveTest, ValeursRenduesParOkEtParAnnuler) {
    struct Cas {
        const char* nom;
        int mode, indice;
        const char* bouton;
        double valeur1, valeur2;
    };
    const CTypeSourceAcoustique* type = CBdd::Instance()->GetTypeSource(1);
    // The case table below calls type->GetNiveau(0) while it is being built, so a null type has to
    // stop the test here.
    ASSERT_NE(type, nullptr);
    // No case picks a cell, so OK returns the first row: 0.1 and 0.01 for Plaque, 0.15 and 0 for
    // Mousse. Annuler gives 0 and 0 on Plaque, although the same row holds 0.1 and 0.01.
    const Cas cas[] = {
        {"materiau, OK sans clic: la bande de 125 Hz", TSelectionElementOctave::MODE_MATERIAU, 0, "ButtonOK", 0.1, 0.01},
        {"materiau sans transmission", TSelectionElementOctave::MODE_MATERIAU, 1, "ButtonOK", 0.15, 0},
        {"type de source: un seul niveau", TSelectionElementOctave::MODE_TYPE_SOURCE, 1, "ButtonOK",
         type->GetNiveau(0), 0},
        {"annuler rend 0", TSelectionElementOctave::MODE_MATERIAU, 0, "ButtonAnnuler", 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TSelectionElementOctave& s = Montrer(c.mode, c.indice);
        ASSERT_TRUE(m_Harnais.Cliquer(c.bouton));
        EXPECT_FALSE(s.isVisible());
        // The expected result follows from the button's name: mrOk for ButtonOK, mrCancel
        // otherwise.
        EXPECT_EQ(s.result(), std::string(c.bouton) == "ButtonOK" ? mrOk : mrCancel);
        EXPECT_DOUBLE_EQ(s.Valeur1, c.valeur1);
        EXPECT_DOUBLE_EQ(s.Valeur2, c.valeur2);
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(SelectionElementOctaveTest, UnTypeDeSourceAUneSeuleColonneDeValeurs) {
    TSelectionElementOctave& s = Montrer(TSelectionElementOctave::MODE_TYPE_SOURCE, 0);
    EXPECT_EQ(s.HelpContext(), 48);
    EXPECT_EQ(s.StringGridTableau->columnCount(), 2);
    EXPECT_EQ(DepuisQ(s.EditLabel->text()), CBdd::Instance()->GetTypeSource(0)->GetLibelle());
    EXPECT_EQ(DepuisQ(s.LabelEntite->text()), Texte("LIB_EntiteSource"));
    EXPECT_EQ(DepuisQ(s.LabelElement1->text()), Texte("LIB_ElementNiveau"));
    EXPECT_TRUE(s.LabelElement2->text().isEmpty());
    // Rows and levels share the same index from 0, so row 3 must show GetNiveau(3). The expected
    // text goes through FloatToStr instead of being written out, which keeps the file's figures
    // out of the test.
    EXPECT_EQ(Colonne(1)[3], FloatToStr(CBdd::Instance()->GetTypeSource(0)->GetNiveau(3)));
}

// With nothing selected in the opener's list there is no band to hand back: the picker says so,
// OK stays disabled and Annuler (or Escape) closes it with both values at 0.
TEST_F(SelectionElementOctaveTest, SansElementChoisiOkEstRefuse) {
    struct Cas {
        const char* nom;
        int mode, indice;
        const char* cle;
    };
    // Index -1 stands for no selection. Index 2 is the first one past the end, as the fixture
    // loads two materials, 0 and 1.
    const Cas cas[] = {
        {"materiau", TSelectionElementOctave::MODE_MATERIAU, -1, "MSG_ERR_497"},
        {"materiau hors de la liste", TSelectionElementOctave::MODE_MATERIAU, 2, "MSG_ERR_497"},
        {"type de source", TSelectionElementOctave::MODE_TYPE_SOURCE, -1, "MSG_ERR_496"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Messages pile up from one case to the next, so each case checks for exactly one more
        // than before.
        const size_t avant = m_Harnais.Messages().size();
        TSelectionElementOctave& s = Montrer(c.mode, c.indice);
        // Fatal, because the next line calls back() on the list, which must not be empty.
        ASSERT_EQ(m_Harnais.Messages().size(), avant + 1);
        EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte(c.cle));
        EXPECT_TRUE(s.EditLabel->text().isEmpty());
        // Tests the item itself: no cell was created, which Colonne would report as an empty text.
        EXPECT_EQ(s.StringGridTableau->item(0, 1), nullptr);
        EXPECT_FALSE(s.ButtonOK->isEnabled());
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack and the picker's state can be checked on the next line.
        QCoreApplication::sendEvent(&s, &echap);
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.result(), mrCancel);
        EXPECT_EQ(s.Valeur1, 0);
        EXPECT_EQ(s.Valeur2, 0);
    }
}

}  // namespace
