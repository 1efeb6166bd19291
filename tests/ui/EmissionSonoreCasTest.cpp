// The source-type window of a project analysed by treatment cases, shown offscreen: one row per
// case, a database band taken into the selected rows, the checks, applying a new or a changed
// type, the linking to sources and the number handed back to the source window.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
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
#include "model/acoustique/CBdd.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionEmissionSonoreCas.h"
#include "ui/acoustique/TSelectionElementOctave.h"
#include "ProjetEmission.h"

namespace {

using DialogueEmissionCas = TDefinitionEmissionSonoreCas;

// Drives the source-type window through its real widgets, on a project analysed by four treatment
// cases. A test creates its types and sources first, builds the window with Montrer, sets any
// hand-over values, and only then shows it with Afficher. Typing and selecting go through the grid
// helpers, and answers to questions are queued before the click that raises them, because the
// click returns only once they are answered. Results are read from the widgets, the project and
// the messages shown.
class EmissionSonoreCasTest : public ProjetEmissionTest {
protected:
    EmissionSonoreCasTest() { AnalyseParCas(4); }
    // Builds the window without showing it, so that a test can still set DepuisSource and the type
    // number. The reference returned dies at the next call, which destroys the previous window.
    DialogueEmissionCas& Montrer(int mode, QWidget* proprietaire = nullptr) {
        // Destroys the old window before the new one is built; the assignment alone would
        // construct the second while the first still existed.
        m_Dialogue.reset();
        m_Dialogue = std::make_unique<DialogueEmissionCas>(m_Hote, proprietaire);
        m_Dialogue->SetIndiceEdition(mode);
        m_Harnais.Piloter(*m_Dialogue);
        return *m_Dialogue;
    }
    void Afficher() { m_Dialogue->show(); }
    // Column 0 holds the case name and column 1 the level. The cell must exist, as its item is
    // used unchecked.
    std::string Cellule(int r, int c) const { return DepuisQ(m_Dialogue->TableauNiv->item(r, c)->text()); }
    std::vector<std::string> Niveaux() const {
        std::vector<std::string> n;
        for (int r = 0; r < m_Dialogue->TableauNiv->rowCount(); ++r) n.push_back(Cellule(r, 1));
        return n;
    }
    // Writes the cell's text directly, without opening an editor; the keyboard path has its own
    // test with Tab.
    void Saisir(int r, const std::string& texte) { m_Dialogue->TableauNiv->item(r, 1)->setText(VersQ(texte)); }
    // Both rows are counted from 0 and included: (0, 1) selects two sources. The old selection is
    // cleared first, so the call replaces it.
    void SelectionnerSources(int premiere, int derniere) {
        QTableWidget* liste = m_Dialogue->ListeSourceAcoustique;
        liste->clearSelection();
        liste->setRangeSelected(QTableWidgetSelectionRange(premiere, 0, derniere, 0), true);
    }

    // A test that passes a local widget as owner must reset this before that widget goes out of
    // scope, since fixture members outlive the test body.
    std::unique_ptr<DialogueEmissionCas> m_Dialogue;
};

TEST_F(EmissionSonoreCasTest, UneLigneParCasEtLeType) {
    CTypeSourceAcoustique* a = Type("A", 75);
    DialogueEmissionCas& d = Montrer(0);
    Afficher();
    EXPECT_EQ(d.HelpContext(), 16);
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    ASSERT_EQ(d.TableauNiv->rowCount(), 4);
    EXPECT_EQ(Cellule(3, 0), Texte("LIB_Cas") + "4");
    EXPECT_FALSE(d.TableauNiv->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(Niveaux(), std::vector<std::string>(4, "75"));
    EXPECT_EQ(DepuisQ(d.EditLabel->text()), "A");
    // In mode 0 the box holds just the type's number. Under kChoixTypeSource an entry for a new
    // type comes first, so the first type is at index 1.
    EXPECT_EQ(d.ComboType->count(), 1);
    EXPECT_EQ(DepuisQ(d.ComboType->itemText(0)), "1");
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());

    // A level that is not a number: the message, its row made current, nothing written.
    Saisir(2, "7x");
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_127")});
    EXPECT_EQ(d.TableauNiv->currentRow(), 2);
    EXPECT_TRUE(d.isVisible());

    // Changed within 1e-5: no question; changed: No keeps it (OK still closes), Yes writes.
    Saisir(2, "75.0000001");
    // The difference is 0.0000001, a hundredth of the tolerance, so the level counts as unchanged.
    d.ButtonAppliquerClick();
    EXPECT_TRUE(Montres().empty());
    Saisir(2, "60");
    Script().AjouterReponse(IDNO);
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_010")});
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(a->GetNiveau(2), 75);

    // From here `d` refers to a destroyed window; the second half works on `e`.
    DialogueEmissionCas& e = Montrer(0);
    Afficher();
    Saisir(2, "60");
    // Cleared so that the flag checked below can come only from this write.
    m_Projet->SetModifie(false);
    Script().AjouterReponse(IDYES);
    e.ButtonOK->click();
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_EQ(a->GetNiveau(2), 60);
    EXPECT_TRUE(m_Projet->EstModifie());
    Montres();
}

// Levels typed with Tab go from one case to the next: the case names, which Tab reached and
// where the digits were lost, are the grid's row titles.
TEST_F(EmissionSonoreCasTest, NiveauxTapesAvecTabDUnCasAuSuivant_Lisible) {
    DialogueEmissionCas& d = Montrer(kChoixTypeSource);
    Afficher();
    QTableWidget* g = d.TableauNiv;
    EXPECT_EQ(LignesFixes(*g), 0);
    EXPECT_EQ(ColonnesFixes(*g), 1);
    EXPECT_EQ(DepuisQ(g->model()->headerData(3, Qt::Vertical).toString()), Texte("LIB_Cas") + "4");
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    // The typing starts from the current cell, so it must already be the first level for four
    // values to fill rows 0 to 3.
    ASSERT_EQ(g->currentRow(), 0);
    ASSERT_EQ(g->currentColumn(), 1);
    CHarnaisFenetre::TaperAvecTab(*g, {"70", "71", "72", "73"});
    EXPECT_EQ(Niveaux(), (std::vector<std::string>{"70", "71", "72", "73"}));
    EXPECT_EQ(Cellule(0, 0), Texte("LIB_Cas") + "1");
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(g->currentColumn(), 1);

    d.EditLabel->setText("Pompe");
    d.ButtonAppliquerClick();
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbTypesSource(), 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(m_Projet->GetTypeSource(0)->GetNiveau(r), 70 + r) << r;
}

TEST_F(EmissionSonoreCasTest, NouveauTypeEtNumeroPris) {
    DialogueEmissionCas& d = Montrer(kChoixTypeSource);
    Afficher();
    EXPECT_EQ(DepuisQ(d.ListeSourceAcoustique->item(0, 0)->text()), Texte("LIB_SourcesNonDefinies"));
    EXPECT_EQ(Niveaux(), std::vector<std::string>(4, ""));
    for (int r = 0; r < 4; ++r) Saisir(r, std::to_string(70 + r));
    d.EditLabel->setText("Pompe");
    d.ButtonAppliquerClick();
    ASSERT_EQ(m_Projet->GetNbTypesSource(), 1);
    EXPECT_EQ(m_Projet->GetTypeSource(0)->GetNiveau(3), 73);
    // Index 0 stands for a new type. The window moves to the type just created, which is why the
    // next Appliquer finds it.
    EXPECT_EQ(d.ComboType->currentIndex(), 1);
    // A second Appliquer updates that type instead of creating another.
    d.ButtonAppliquerClick();
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);

    // A number already taken: refused, the dialog stays open.
    m_Projet->GetTypeSource(0)->SetNumero(2);
    d.ComboType->setCurrentIndex(0);
    d.ComboTypeChange();
    for (int r = 0; r < 4; ++r) Saisir(r, "50");
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_128")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);

    d.EditLabel->setText("X\nY");
    // Number 2 is free again, so the label with its line break is the one reason left for a
    // refusal.
    m_Projet->GetTypeSource(0)->SetNumero(1);
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_LIBELLE_REFUSE")});
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);
}

TEST_F(EmissionSonoreCasTest, BandeDeLaBaseDansLesLignesChoisies) {
    DialogueEmissionCas& d = Montrer(kNouveauTypeSource);
    Afficher();
    for (int r = 0; r < 4; ++r) Saisir(r, "10");
    d.ListeSourceSonore->setCurrentRow(1);
    d.TableauNiv->clearSelection();
    // Selects rows 1 and 2 of the level column; rows 0 and 3 must keep their 10.
    d.TableauNiv->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
    // Cancel is played first, then OK, on the same selection of rows.
    for (bool ok : {false, true}) {
        Script().AjouterModal([ok](QDialog& fenetre) {
            auto& s = dynamic_cast<TSelectionElementOctave&>(fenetre);
            EXPECT_EQ(s.Mode, TSelectionElementOctave::MODE_TYPE_SOURCE);
            EXPECT_EQ(s.IndiceElement, 1);
            s.show();
            s.StringGridTableau->setCurrentCell(3, 1);   // 1000 Hz
            (ok ? s.ButtonOK : s.ButtonAnnuler)->click();
            return s.result();
        });
        d.SelectionSourceSonore();
    }
    // Index 3 is the band picked in column 3. The expected text is read from the database, so the
    // test holds no level of its own.
    const std::string niveau = FloatToStr(CBdd::Instance()->GetTypeSource(1)->GetNiveau(3));
    EXPECT_EQ(Niveaux(), (std::vector<std::string>{"10", niveau, niveau, "10"}));
    EXPECT_EQ(DepuisQ(d.EditLabel->text()), "");
}

TEST_F(EmissionSonoreCasTest, LienAuxSourcesEtRetourALaFenetreDesSources) {
    CTypeSourceAcoustique* a = Type("A", 80);
    CTypeSourceAcoustique* b = Type("B", 70);
    CSourceAcoustique* s1 = Source("S1", nullptr);
    CSourceAcoustique* s2 = Source("S2", b);
    DialogueEmissionCas& d = Montrer(kChoixTypeSource);
    Afficher();
    EXPECT_EQ(d.ComboType->currentIndex(), 0);   // the first source has no type
    SelectionnerSources(0, 1);
    d.ComboType->setCurrentIndex(1);
    d.ComboTypeChange();
    m_Projet->SetModifie(false);
    // One answer is enough: S1 has no type and is linked without a question, while S2 already has
    // B and asks. The No leaves S1 linked, hence the modified project.
    Script().AjouterReponse(IDNO);
    d.ButtonAppliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_011")});
    EXPECT_EQ(s1->GetTypeSource(), a);
    EXPECT_EQ(s2->GetTypeSource(), b);
    EXPECT_TRUE(m_Projet->EstModifie());
    Script().AjouterReponse(IDYES);
    d.ButtonAppliquerClick();
    EXPECT_EQ(s2->GetTypeSource(), a);
    Montres();

    // From the source window: its label listed, the type of the number shown, the applied
    // number handed back; a number naming no type opens a new type.
    QDialog source;
    auto* libelle = new QLineEdit(&source);
    // The owner is passed as a plain widget, so its label edit is recognised by this object name.
    libelle->setObjectName("EditLibelle");
    libelle->setText("S9");
    // Number 2 is type B, at index 2 behind the new-type entry; 7 matches none of the two types
    // and falls back to index 0.
    for (int numero : {2, 7}) {
        DialogueEmissionCas& e = Montrer(kChoixTypeSource, &source);
        e.DepuisSource = true;
        e.SetNumeroTypeSource(numero);
        Afficher();
        EXPECT_EQ(DepuisQ(e.ListeSourceAcoustique->item(0, 0)->text()), "S9");
        EXPECT_EQ(e.ComboType->currentIndex(), numero == 2 ? 2 : 0);
        EXPECT_EQ(DepuisQ(e.EditLabel->text()), numero == 2 ? "B" : "");
    }
    for (int r = 0; r < 4; ++r) Saisir(r, "66");
    m_Dialogue->ButtonOK->click();
    EXPECT_EQ(m_Dialogue->result(), mrOk);
    // The window still open is the one given 7, but the new type follows the two existing ones and
    // gets 3.
    EXPECT_EQ(m_Dialogue->GetNumeroTypeSource(), 3);
    EXPECT_EQ(m_Projet->ChercherTypeSource(3)->GetNiveau(0), 66);
    EXPECT_EQ(s1->GetTypeSource(), a);   // nothing linked from the source window
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*m_Dialogue, "DefinitionEmissionSonoreCas").empty());
    m_Dialogue.reset();   // before its owner
}

TEST_F(EmissionSonoreCasTest, BaseIllisible) {
    // The first record has a single level for four cases or seven bands, so nothing before it can
    // be listed.
    ASSERT_TRUE(EcrireFichierTest(Base(), "Court\t80\n"));
    DialogueEmissionCas& d = Montrer(kNouveauTypeSource);
    Afficher();
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    // A search limited to position 0 tests the start of the message; the text after the line break
    // is left free.
    EXPECT_EQ(montres[0].rfind(Texte("MSG_ERR_126") + "\n", 0), 0u);
    EXPECT_EQ(d.ListeSourceSonore->count(), 0);
    EXPECT_EQ(TexteBase(), "Court\t80\n");
}

}  // namespace
