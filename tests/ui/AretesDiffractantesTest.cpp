// The diffracting-edge pickers of a volume and of a rectangular screen, shown offscreen on the
// test host on an entity of the project: the lines and ticks handed in, the frequency of a case
// analysis and its checks, the marks in the views that follow the ticks and come back on Cancel,
// and the flags given back on OK.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "core/CLangue.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TSelectionAreteEcran.h"
#include "ui/architecture/TSelectionAreteVolume.h"
#include "DialoguesVolume.h"

namespace {

class AretesDiffractantesTest : public DialogueVolumeTest {
protected:
    AretesDiffractantesTest() { m_Cube = AjouterVolume({2, 1, 0}); }

    // The volume picker on the cube with these flags, shown.
    TSelectionAreteVolume& SelectionVolume(bool diffraction, std::vector<int> aretes = {}) {
        m_Selection = std::make_unique<TSelectionAreteVolume>(m_Hote);
        Preparer(diffraction, aretes, 0);
        return static_cast<TSelectionAreteVolume&>(*m_Selection);
    }
    void Preparer(bool diffraction, const std::vector<int>& aretes, int indice) {
        m_Selection->SetIndiceEntite(indice);
        m_Selection->SetDiffraction(diffraction);
        for (int arete : aretes) m_Selection->SetAreteDiffractante(arete, true);
        m_Selection->show();
        m_Harnais.Piloter(*m_Selection);
    }
    void Cocher(int ligne, bool coche) {
        m_Selection->CheckListBoxAretes->item(ligne)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
    std::vector<bool> Coches() const {
        std::vector<bool> coches;
        for (int i = 0; i < m_Selection->CheckListBoxAretes->count(); ++i)
            coches.push_back(m_Selection->CheckListBoxAretes->item(i)->checkState() == Qt::Checked);
        return coches;
    }
    // Which edges of the cube carry a mark in the views.
    std::vector<bool> Marques() const {
        std::vector<bool> marques;
        for (int i = 0; i < kNbAretesVolume; ++i) marques.push_back(m_Cube->GetMarqueArete(i, 0) != kCadAucun);
        return marques;
    }
    static std::vector<bool> Drapeaux(int n, std::vector<int> vrais) {
        std::vector<bool> d(static_cast<size_t>(n), false);
        for (int i : vrais) d[static_cast<size_t>(i)] = true;
        return d;
    }
    bool FrequencesVisibles() const {
        return m_Selection->GroupBoxFrequencesConcernees->isVisibleTo(m_Selection.get());
    }

    CGroupeVolume* m_Cube = nullptr;
    std::unique_ptr<TSelectionArete> m_Selection;
};

TEST_F(AretesDiffractantesTest, LignesEtCochesDuVolume_Lisible) {
    TSelectionAreteVolume& s = SelectionVolume(true, {0, 6});
    EXPECT_EQ(s.HelpContext(), kAideSelectionAreteVolume);
    ASSERT_EQ(s.CheckListBoxAretes->count(), 12);
    EXPECT_EQ(DepuisQ(s.CheckListBoxAretes->item(11)->text()), Texte("LIB_Arete") + " 12");
    EXPECT_EQ(Coches(), Drapeaux(12, {0, 6}));
    EXPECT_TRUE(s.CheckBoxDiffraction->isChecked());
    EXPECT_TRUE(s.CheckListBoxAretes->isEnabled());
    EXPECT_EQ(Marques(), Drapeaux(12, {0, 6}));
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(s).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(s), std::vector<std::string>{});
    CHarnaisFenetre::Capturer(s, "SelectionAreteVolume");

    // Octave analysis: no frequency group, and OK stores none.
    EXPECT_FALSE(FrequencesVisibles());
    const uint64_t modifications = m_Projet->GetNombreModifications();
    const int rafraichissements = m_Hote.Compte("RafraichirVues");
    Cocher(3, true);
    EXPECT_EQ(Marques(), Drapeaux(12, {0, 3, 6}));
    EXPECT_EQ(m_Hote.Compte("RafraichirVues"), rafraichissements + 1) << "the views show the new mark";
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(s.GetDiffraction(), true);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.GetAreteDiffractante(i), i == 0 || i == 3 || i == 6) << i;
    EXPECT_EQ(m_Projet->GetNombreModifications(), modifications);
    EXPECT_FALSE(m_Cube->GetAreteDiffractante(3)) << "the flags reach the volume at its dialog's next build";
}

// Switching diffraction off greys the list but keeps the ticks; no mark is drawn then.
TEST_F(AretesDiffractantesTest, SansDiffractionLesCochesRestent) {
    TSelectionAreteVolume& s = SelectionVolume(true, {4});
    s.CheckBoxDiffraction->click();
    EXPECT_FALSE(s.CheckListBoxAretes->isEnabled());
    EXPECT_EQ(Coches(), Drapeaux(12, {4}));
    EXPECT_EQ(Marques(), Drapeaux(12, {}));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_FALSE(s.GetDiffraction());
    EXPECT_TRUE(s.GetAreteDiffractante(4));
    s.close();
    EXPECT_EQ(Marques(), Drapeaux(12, {})) << "closing draws the flags given back";
}

// Cancel stores nothing and puts back the marks of the flags handed in.
TEST_F(AretesDiffractantesTest, AnnulerRemetLesMarques) {
    NouveauProjetBoite(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
    m_Cube = AjouterVolume({2, 1, 0});
    m_Projet->SetFrequenceDiffractante(250);
    TSelectionAreteVolume& s = SelectionVolume(true, {1});
    Cocher(1, false);
    Cocher(2, true);
    EXPECT_EQ(Marques(), Drapeaux(12, {2}));
    s.RadioButtonGlobale->click();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(Marques(), Drapeaux(12, {1}));
    EXPECT_TRUE(s.GetAreteDiffractante(1));
    EXPECT_FALSE(s.GetAreteDiffractante(2));
    EXPECT_EQ(m_Projet->GetFrequenceDiffractante(), 250);
}

// Case analysis: the frequency typed is an integer from 125 to 8000 Hz; a refusal stores
// nothing and keeps the window open.
TEST_F(AretesDiffractantesTest, FrequenceDiffractanteEnAnalyseParCas) {
    NouveauProjetBoite(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
    m_Cube = AjouterVolume({2, 1, 0});
    const struct {
        const char* texte;
        int stockee;        // the project's frequency afterwards
        const char* cle;    // null: accepted
    } cas[] = {
        {"500", 500, nullptr}, {"125", 125, nullptr},       {"8000", 8000, nullptr},
        {"124", 1000, "MSG_ERR_594"}, {"8001", 1000, "MSG_ERR_594"}, {"500,5", 1000, "MSG_ERR_593"},
        {"", 1000, "MSG_ERR_593"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        m_Projet->SetFrequenceDiffractante(1000);
        TSelectionAreteVolume& s = SelectionVolume(true);
        EXPECT_TRUE(FrequencesVisibles());
        EXPECT_TRUE(s.RadioButtonUneFrequence->isChecked());
        EXPECT_EQ(s.EditFrequenceDiffractante->text(), "1000");
        EXPECT_TRUE(s.EditFrequenceDiffractante->isEnabled());
        s.EditFrequenceDiffractante->setText(QString::fromUtf8(c.texte));
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(m_Projet->GetFrequenceDiffractante(), c.stockee);
        EXPECT_EQ(s.ModalResult(), c.cle ? mrNone : mrOk);
        EXPECT_EQ(s.isVisible(), c.cle != nullptr);
    }
}

// "Toute la bande" stores 0 whatever the edit holds, and the next showing chooses it.
TEST_F(AretesDiffractantesTest, TouteLaBandeEtDiffractionActiveeEnCours_Lisible) {
    NouveauProjetBoite(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
    m_Cube = AjouterVolume({2, 1, 0});
    m_Projet->SetFrequenceDiffractante(500);
    TSelectionAreteVolume& s = SelectionVolume(false);
    EXPECT_FALSE(FrequencesVisibles());
    s.CheckBoxDiffraction->click();
    EXPECT_TRUE(FrequencesVisibles()) << "ticking diffraction shows the frequencies at once";
    s.adjustSize();
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(s), std::vector<std::string>{});
    CHarnaisFenetre::Capturer(s, "SelectionAreteVolumeFrequence");
    s.RadioButtonGlobale->click();
    EXPECT_FALSE(s.EditFrequenceDiffractante->isEnabled());
    EXPECT_EQ(s.EditFrequenceDiffractante->text(), "500");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(m_Projet->GetFrequenceDiffractante(), 0);
    EXPECT_TRUE(s.GetDiffraction());

    TSelectionAreteVolume& t = SelectionVolume(true);
    EXPECT_TRUE(t.RadioButtonGlobale->isChecked());
    EXPECT_TRUE(t.EditFrequenceDiffractante->text().isEmpty());
}

// The screen's picker: four edges, its own help page, marks on the screen.
TEST_F(AretesDiffractantesTest, EcranRectangulaire_Lisible) {
    auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
    m_Selection = std::make_unique<TSelectionAreteEcran>(m_Hote);
    Preparer(true, {2}, 0);
    auto& s = static_cast<TSelectionAreteEcran&>(*m_Selection);
    EXPECT_EQ(s.HelpContext(), kAideSelectionAreteEcran);
    EXPECT_EQ(s.CheckListBoxAretes->count(), 4);
    EXPECT_EQ(Coches(), Drapeaux(4, {2}));
    EXPECT_NE(ecran->GetMarqueArete(2, 0), kCadAucun);
    Cocher(0, true);
    EXPECT_NE(ecran->GetMarqueArete(0, 1), kCadAucun);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(s).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(s), std::vector<std::string>{});
    CHarnaisFenetre::Capturer(s, "SelectionAreteEcran");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(s.GetAreteDiffractante(0));
    EXPECT_TRUE(s.GetAreteDiffractante(2));
    EXPECT_FALSE(s.GetAreteDiffractante(3));
    EXPECT_FALSE(s.GetAreteDiffractante(4));
    EXPECT_FALSE(ecran->GetAreteDiffractante(0)) << "the screen's own flags wait for its dialog";
}

}  // namespace
