// The plane-property window per octave band driven offscreen with the services scripted: its
// start-up by mode, the values and their checks, Appliquer and OK in each mode, the database of
// materials and the copy of losses.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <filesystem>
#include <fstream>

#include "model/acoustique/CBdd.h"
#include "platform/Nombres.h"
#include "support/FichiersTest.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ProprietesPlans.h"

namespace {

// Drives a real window against the project that the base fixture holds in m_Projet. A test sets up
// planes and properties first, builds the window with Dialogue, then selects rows, types texts and
// clicks buttons by name. It then compares three things: what the widgets show, what the project's
// objects hold and which messages Montres() reports. Answers to questions must be queued with
// Script().AjouterReponse before the click that asks them. The messages checked after one click do
// not come back in the next check, so the lists compared hold just the messages since the last
// look.
class ProprietesOctaveTest : public ProprietesPlansTest {
protected:
    // The window in that mode, shown (offscreen) so that its show step has run.
    TDefinitionProprietesOctave& Dialogue(int type, bool geometrie = false,
                                          const std::vector<std::string>& lignes = {}) {
        // The new window is built before the one it replaces is destroyed. A reference returned by
        // an earlier call is dead after this line, so a test that opens several windows must take
        // the new reference.
        m_Dialogue = std::make_unique<TDefinitionProprietesOctave>(m_Hote);
        // Mode, origin and rows have to be in place before show(), because the start-up step reads
        // them to fill the lists and to enable the buttons.
        m_Dialogue->SetTypeDePlanEdite(type);
        m_Dialogue->DepuisGeometrie = geometrie;
        for (const std::string& l : lignes) m_Dialogue->ListePlans->addItem(VersQ(l));
        m_Dialogue->show();
        // The harness is given the current window, since later Cliquer calls pass only a button's
        // name.
        m_Harnais.Piloter(*m_Dialogue);
        return *m_Dialogue;
    }
    // Selects the lines, as a click and control-clicks would.
    static void Selectionner(TDefinitionProprietesOctave& d, std::initializer_list<int> lignes) {
        // Starting from an empty selection makes the result exactly the given rows. They are added
        // one at a time, so the window may see intermediate selections. Each row must exist,
        // because item() returns null outside the list.
        d.ListePlans->clearSelection();
        for (int l : lignes) d.ListePlans->item(l)->setSelected(true);
    }
    // setText emits textChanged but not textEdited, and emits nothing when the text is already the
    // same.
    static void Saisir(QLineEdit* edit, const std::string& texte) { edit->setText(VersQ(texte)); }
    static void SaisirBandes(TDefinitionProprietesOctave& d, const std::string& alpha, const std::string& perte = {}) {
        for (int b = 0; b < TDefinitionProprietesOctave::kNbBandes; ++b) {
            Saisir(d.EditAbs(b), alpha);
            // An empty loss means the loss edits are left as they are, not cleared. This also
            // keeps alpha-only tests from touching edits that are hidden.
            if (!perte.empty()) Saisir(d.EditTrans(b), perte);
        }
    }
    static std::string T(const QLineEdit* edit) { return DepuisQ(edit->text()); }
    // Edits draw with the Text role of the palette; a label uses WindowText, so it needs a
    // separate check.
    static bool Rouge(const QWidget* w) { return w->palette().color(QPalette::Text) == QColor(Qt::red); }
    // isHidden() reports the widget's own hidden flag. isVisible() would also be false whenever a
    // parent is not shown.
    static bool Visible(const QWidget* w) { return !w->isHidden(); }

    // Gives the row of a text by its position in LignesAttendues(), which must therefore keep the
    // order of the window's list. A text that is not found gives the size of that list, one past
    // the last row.
    int Ligne(const std::string& texte) const {
        const std::vector<std::string> lignes = LignesAttendues();
        return static_cast<int>(std::find(lignes.begin(), lignes.end(), texte) - lignes.begin());
    }
    // The front face is index 0 on m_Ecran and the back face is index 1.
    std::string Avant() const { return "pler1 : " + Texte("LIB_FaceAvant"); }
    std::string Arriere() const { return "pler1 : " + Texte("LIB_FaceArriere"); }

    std::unique_ptr<TDefinitionProprietesOctave> m_Dialogue;
};

// The first plane, chosen as the window opens from the main menu, shows its values at once.
TEST_F(ProprietesOctaveTest, LePremierPlanMontreSesValeursDesLOuverture) {
    CProprieteAcoustique* laine = AjouterPropriete("laine", 0.5);
    // The property has to be on the plane before the window is built, as nothing is selected by
    // the test afterwards.
    m_Projet->GetBatiment()->GetPlanDuLocal(0)->SetProprieteAcoustique(laine, 0);
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    ASSERT_GT(d.ListePlans->count(), 0);
    EXPECT_EQ(DepuisQ(d.ListePlans->item(0)->text()), "ploc1");
    EXPECT_TRUE(d.ListePlans->item(0)->isSelected());
    EXPECT_EQ(T(d.EditLabel), "laine");
    // Numbers are shown with the separator in force, so 0.5 reads "0.5" or "0,5"; the expected
    // text is built to match either.
    EXPECT_EQ(T(d.EditAbs125), "0" + std::string(1, SeparateurDecimal()) + "5");
}

// Opens the window once per mode and compares its first state. Both properties exist but neither
// is assigned to a plane, so in the main menu mode the chosen first plane still shows empty values
// and the entry for a new property.
TEST_F(ProprietesOctaveTest, LeDemarrageSuitLeMode) {
    CProprieteAcoustique* p = AjouterPropriete("laine", 0.5);
    AjouterPropriete("beton", 0.02);
    const std::string nouveau = Texte("LIB_Nouveau");
    struct Cas {
        const char* nom;
        // Either one of the kChoix or kCreation constants, or the zero-based index of the property
        // to edit.
        int type;
        size_t lignes;
        std::vector<std::string> combo;
        std::string libelle, alpha;
        bool appliquer;
    };
    // The type box lists numbers from 1: index 0 is edited as "1". With a choice of planes, the
    // entry for a new property comes first, so property i stands at position i + 1. Appliquer is
    // enabled only in the mode that lists planes.
    const Cas cas[] = {
        {"menu principal", kChoixPropriete, LignesAttendues().size(), {nouveau, "1", "2"}, "", "", true},
        {"creation", kCreationPropriete, 0, {nouveau}, "", "", false},
        {"edition de la premiere", 0, 0, {"1"}, "laine", "0" + std::string(1, SeparateurDecimal()) + "5", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionProprietesOctave& d = Dialogue(c.type);
        EXPECT_EQ(d.HelpContext(), kAideDefinitionProprietesOctave);
        EXPECT_EQ(static_cast<size_t>(d.ListePlans->count()), c.lignes);
        // From the main menu the first plane starts chosen; no line otherwise.
        EXPECT_EQ(d.ListePlans->selectedItems().size(), c.type == kChoixPropriete ? 1 : 0);
        if (c.type == kChoixPropriete) {
            EXPECT_TRUE(d.ListePlans->item(0)->isSelected());
        }
        std::vector<std::string> combo;
        for (int i = 0; i < d.ComboType->count(); ++i) combo.push_back(DepuisQ(d.ComboType->itemText(i)));
        EXPECT_EQ(combo, c.combo);
        EXPECT_EQ(d.ComboType->currentIndex(), 0);
        EXPECT_EQ(T(d.EditLabel), c.libelle);
        EXPECT_EQ(T(d.EditAbs125), c.alpha);
        EXPECT_EQ(T(d.EditTrans125), "");
        EXPECT_EQ(d.ButtonAppliquer->isEnabled(), c.appliquer);
        EXPECT_TRUE(d.ButtonOK->isEnabled());
        // The transmission controls stay hidden in the three cases: either no plane is selected,
        // or the one selected is a room plane, which cannot transmit.
        EXPECT_FALSE(Visible(d.CheckBoxTransmission));
        EXPECT_FALSE(Visible(d.EditTrans125) || Visible(d.EditAffaib8000) || Visible(d.ButtonCopier));
        EXPECT_EQ(DepuisQ(d.GroupBoxAbsorptionAffaiblissement->title()), Texte("LIB_GroupBoxAbsorption"));
        EXPECT_EQ(d.ListeMateriau->count(), CBdd::Instance()->GetNbMateriaux());
        EXPECT_GT(d.ListeMateriau->count(), 0);
        EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), std::vector<std::string>{});
        d.close();
    }
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(Montres().empty());
}

// Follows the fields as the selection changes. A value common to the selected faces is shown; one
// that differs is emptied or unchecked. The set-up gives both screen faces the same property but
// different switches, and gives the first room plane another property.
TEST_F(ProprietesOctaveTest, LaSelectionMontreLaProprieteEtLaTransmissionCommunes) {
    CProprieteAcoustique* laine = AjouterPropriete("laine", 0.5, 0.001);
    CProprieteAcoustique* beton = AjouterPropriete("beton", 0.02);
    m_Ecran->SetProprieteAcoustique(laine, 0);
    m_Ecran->SetTransmissionFace(0, true);
    m_Ecran->SetProprieteAcoustique(laine, 1);
    m_Projet->GetBatiment()->GetPlanDuLocal(0)->SetProprieteAcoustique(beton, 0);
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    const int avant = Ligne(Avant()), arriere = Ligne(Arriere());

    // The front face: its property, with transmission on and its losses.
    Selectionner(d, {avant});
    // Selecting a row also marks its face in the drawing, and only that face: index 0 is lit while
    // index 1 stays at kCadAucun.
    EXPECT_NE(m_Ecran->GetSurbrillance(0), kCadAucun);
    EXPECT_EQ(m_Ecran->GetSurbrillance(1), kCadAucun);
    EXPECT_EQ(T(d.EditLabel), "laine");
    EXPECT_EQ(d.ComboType->currentIndex(), 1);
    EXPECT_TRUE(Visible(d.CheckBoxTransmission) && d.CheckBoxTransmission->isChecked());
    EXPECT_TRUE(Visible(d.EditTrans125) && Visible(d.ButtonCopier));
    // The loss is -10 log10(tau): the stored 0.001 gives 30 dB, and the edit beside it shows the
    // coefficient itself as 1e-3.
    EXPECT_EQ(T(d.EditTrans125), "30");
    EXPECT_EQ(T(d.EditAffaib125), "1e-3");
    EXPECT_EQ(DepuisQ(d.GroupBoxAbsorptionAffaiblissement->title()), Texte("LIB_GroupBoxAbsorptionAffaiblissement"));
    // Both faces: same property, switches that differ: the box shows, unchecked.
    Selectionner(d, {avant, arriere});
    EXPECT_TRUE(Visible(d.CheckBoxTransmission));
    EXPECT_FALSE(d.CheckBoxTransmission->isChecked());
    EXPECT_FALSE(Visible(d.EditTrans125));
    EXPECT_EQ(T(d.EditLabel), "laine");
    // A room plane beside: different properties and a face that cannot transmit.
    Selectionner(d, {0, avant});
    EXPECT_FALSE(Visible(d.CheckBoxTransmission));
    EXPECT_EQ(T(d.EditLabel), "");
    EXPECT_EQ(T(d.EditAbs125), "");
    // With no common property the type box falls back to position 0, the entry for a new one.
    EXPECT_EQ(d.ComboType->currentIndex(), 0);
    // The count is kept before closing, so that the last check can prove that closing refreshes
    // the views exactly once more.
    const int vues = m_Hote.Compte("RafraichirVues");
    EXPECT_GT(vues, 0);   // the host showed each selection in the views
    d.close();
    EXPECT_EQ(m_Ecran->GetSurbrillance(0), kCadAucun);   // closing clears the highlighting
    EXPECT_EQ(m_Hote.Compte("RafraichirVues"), vues + 1);
}

// Follows a loss from the typed text to the displayed coefficient, to the stored one and back to a
// loss. The coefficient is tau = 10^(-loss / 10).
TEST_F(ProprietesOctaveTest, LesPertesDonnentLesCoefficientsStockes) {
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    Selectionner(d, {Ligne(Avant())});
    ASSERT_TRUE(Visible(d.CheckBoxTransmission));
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    ASSERT_TRUE(Visible(d.EditTrans125));
    SaisirBandes(d, "0.1");
    struct Cas {
        const char* perte;
        const char* affiche;
        double stocke;
    };
    // 25 dB gives 0.0031623, kept to three significant digits as 0.00316. Losses of 999 and above
    // count as no transmission at all, tau 0, and 0 dB gives tau 1.
    const Cas cas[] = {{"30", "1e-3", 0.001}, {"25", "3.16e-3", 0.00316}, {"999", "0", 0},
                       {"1200", "0", 0},      {"0", "1e0", 1}};
    for (int b = 0; b < 5; ++b) Saisir(d.EditTrans(b), cas[b].perte);
    // The two bands outside the table also need a readable loss, or Appliquer would refuse the
    // whole entry.
    Saisir(d.EditTrans(5), "30");
    Saisir(d.EditTrans(6), "30");
    // Band 4 carries the 0 dB case, whose tau of 1 leaves no room for the 0.1 typed in the other
    // bands.
    Saisir(d.EditAbs(4), "0");   // alpha + tau <= 1 with tau = 1
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(cas[b].perte);
        std::string affiche = cas[b].affiche;
        std::replace(affiche.begin(), affiche.end(), '.', SeparateurDecimal());
        EXPECT_EQ(T(d.EditAffaib(b)), affiche);
    }
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 1);
    CProprieteAcoustique* p = m_Projet->ChercherProprieteAcoustique(0);
    // The stored value is the rounded one that was displayed: 0.00316 for 25 dB, not 0.0031623.
    for (int b = 0; b < 5; ++b) EXPECT_DOUBLE_EQ(p->GetTransmission(b), cas[b].stocke) << cas[b].perte;
    EXPECT_EQ(m_Ecran->GetProprieteAcoustique(0), p);
    EXPECT_TRUE(m_Ecran->GetTransmissionFace(0));
    EXPECT_TRUE(Montres().empty());

    // Shown again: 0.00316 reads back as 25 dB, tau 0 as 999.
    Selectionner(d, {Ligne(Arriere())});
    Selectionner(d, {Ligne(Avant())});
    EXPECT_EQ(T(d.EditTrans(1)), "25");
    EXPECT_EQ(T(d.EditTrans(2)), "999");
}

// Checks the limit alpha + tau <= 1 while typing. At 500 Hz, 0.6 + 0.5 = 1.1 breaks it, and
// lowering alpha to 0.4 brings the sum to 0.9. The colour follows at once, but the list of planes
// stays locked until Appliquer has accepted the values.
TEST_F(ProprietesOctaveTest, UneBandeFausseRougitEtBloqueLaListe) {
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    Selectionner(d, {Ligne(Avant())});
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    SaisirBandes(d, "0.1", "30");
    Saisir(d.EditAbs500, "0.6");
    Saisir(d.EditTrans500, "3.0103");   // tau 0.5
    EXPECT_TRUE(Rouge(d.EditAbs500) && Rouge(d.EditTrans500));
    EXPECT_EQ(d.LabelFreq500->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The neighbouring band, at 0.1 + 0.001, must keep its normal colour: the mark belongs to one
    // band, not to the group.
    EXPECT_FALSE(Rouge(d.EditAbs250));
    EXPECT_FALSE(d.ListePlans->isEnabled());
    CHarnaisFenetre::Capturer(d, "TDefinitionProprietesOctave");

    Saisir(d.EditAbs500, "0.4");
    EXPECT_FALSE(Rouge(d.EditAbs500));
    EXPECT_FALSE(d.ListePlans->isEnabled());   // until the values are accepted
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_TRUE(d.ListePlans->isEnabled());
}

// Every refusal leaves the project as it was and the window open.
TEST_F(ProprietesOctaveTest, LesRefusLaissentLeProjetInchange) {
    // This property is not assigned to a plane, so the two faces selected below start alike and
    // empty. It serves the last case, where its number is changed.
    CProprieteAcoustique* p = AjouterPropriete("laine", 0.5);
    const std::string premier = Texte("MSG_ERR_196");
    struct Cas {
        std::string nom;
        int bande;             // the band given a text that is not a number, -1 none
        const char* alpha;     // every band's alpha
        const char* perte;     // with transmission on; null: off
        std::string libelle;
        std::string message;
    };
    std::vector<Cas> cas;
    // An unreadable absorption has one message per band: band 0 gives MSG_ERR_196 and band 6 gives
    // MSG_ERR_202.
    for (int b = 0; b < 7; ++b)
        cas.push_back({"absorption illisible " + std::to_string(b), b, "0.1", nullptr, "a", Texte("MSG_ERR_" + std::to_string(196 + b))});
    // The value -2 puts the unreadable text in the loss of the first band instead of an
    // absorption. The message is the same as for that band's absorption.
    cas.push_back({"perte illisible", -2, "0.1", "30", "a", premier});
    cas.push_back({"alpha hors de [0, 1]", -1, "1.5", nullptr, "a", Texte("MSG_ERR_603")});
    // A loss of 3 dB gives tau of about 0.501, so the sum with 0.9 is about 1.4. Each number is
    // valid alone; only the pair is refused.
    cas.push_back({"alpha + tau > 1", -1, "0.9", "3", "a", Texte("MSG_ERR_603")});
    cas.push_back({"libelle a tabulation", -1, "0.1", nullptr, "a\tb", Texte("MSG_LIBELLE_REFUSE")});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
        Selectionner(d, {Ligne(Avant()), Ligne(Arriere())});   // both faces alike: OK asks nothing more
        if (c.perte) {
            ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
        }
        // The null that stands for "transmission off" is turned into an empty text, as a
        // std::string cannot be built from a null pointer.
        SaisirBandes(d, c.alpha, c.perte ? c.perte : "");
        if (c.bande >= 0) Saisir(d.EditAbs(c.bande), "x");
        if (c.bande == -2) Saisir(d.EditTrans125, "x");
        Saisir(d.EditLabel, c.libelle);
        // The reference state is taken after the typing and just before the click, so what is
        // compared is the effect of OK alone.
        CProjetInchange inchange(*m_Projet);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{c.message});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(T(d.EditLabel), c.libelle);   // what was typed stays
        EXPECT_TRUE(inchange.Inchange());
        d.close();
    }
    // A new property whose number the project already holds.
    p->SetNumero(2);
    TDefinitionProprietesOctave& d = Dialogue(kCreationPropriete);
    SaisirBandes(d, "0.1");
    CProjetInchange inchange(*m_Projet);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_205")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(inchange.Inchange());
}

// Takes Appliquer through creation, re-application, modification in place and assignment over
// another property. The steps build on each other: "plaque", created first, is the property reused
// to the end, and "beton" on ploc2 is there to cause the conflict.
TEST_F(ProprietesOctaveTest, AppliquerCreeModifieEtAffecte) {
    CProprieteAcoustique* beton = AjouterPropriete("beton", 0.02);
    m_Projet->GetBatiment()->GetPlanDuLocal(1)->SetProprieteAcoustique(beton, 0);
    // The set-up may already have marked the project as modified; clearing the mark lets the later
    // check prove that Appliquer sets it.
    m_Projet->SetModifie(false);
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    // The row text is the volume's number followed by the name of its face 5, which
    // LibelleFaceVolume writes into its second argument.
    const int grv = Ligne("grv" + std::to_string(m_Volume->GetNumeroEntite()) + " : " + [] {
        std::string l;
        LibelleFaceVolume(5, l);
        return l;
    }());

    // A new property on a room plane, the volume's top and the profile.
    Selectionner(d, {0, grv, static_cast<int>(LignesAttendues().size()) - 1});
    SaisirBandes(d, "0.3");
    Saisir(d.EditLabel, "plaque");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 2);
    CProprieteAcoustique* plaque = m_Projet->ChercherProprieteAcoustique(1);
    EXPECT_EQ(plaque->GetLibelle(), "plaque");
    EXPECT_EQ(d.ComboType->count(), 3);
    // Position 0 is the entry for a new property, so the one just created, index 1 in the project,
    // is at position 2.
    EXPECT_EQ(d.ComboType->currentIndex(), 2);
    EXPECT_EQ(m_Projet->GetBatiment()->GetPlanDuLocal(0)->GetProprieteAcoustique(0), plaque);
    EXPECT_EQ(m_Volume->Face(5)->GetProprieteAcoustique(0), plaque);
    for (int i = 0; i < m_Profile->NombreEntites(); ++i) EXPECT_EQ(m_Profile->Facette(i)->GetProprieteAcoustique(0), plaque);
    EXPECT_TRUE(m_Projet->EstModifie());
    EXPECT_TRUE(Montres().empty());

    // Unchanged: applied again without a question and without a new property.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), 2);
    EXPECT_TRUE(Montres().empty());

    // Changed: No writes nothing, Yes updates in place.
    Saisir(d.EditAbs125, "0.35");
    // No comes first: the stored 0.3 stays while 0.35 remains typed, so the second click finds the
    // same difference and asks again. Yes then writes into the same object, which is why the
    // pointer taken earlier sees 0.35.
    for (const int reponse : {IDNO, IDYES}) {
        Script().AjouterReponse(reponse);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_015")});
        EXPECT_DOUBLE_EQ(plaque->GetAbsorption(0), reponse == IDYES ? 0.35 : 0.3);
    }
    EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), 2);

    // Lines 0 and 1, then ploc2 that holds beton: No keeps ploc2's and writes the first two.
    Selectionner(d, {0, 1, 2});
    d.ComboType->setCurrentIndex(2);
    // The handler is called explicitly so that the edits take the values of the chosen property,
    // whether or not a position set by code triggers it.
    d.ComboTypeChange();
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
    CBatiment* batiment = m_Projet->GetBatiment();
    // After No, ploc2 keeps beton and the window's own list agrees. The row after it had no
    // property and still has none, so the refusal also leaves the rest of the selection unwritten.
    EXPECT_EQ(batiment->GetPlanDuLocal(1)->GetProprieteAcoustique(0), beton);
    EXPECT_EQ(d.ProprietesPlans[1], beton);
    EXPECT_EQ(batiment->GetPlanDuLocal(2)->GetProprieteAcoustique(0), nullptr);
    Selectionner(d, {1, 2, 3});
    d.ComboType->setCurrentIndex(2);
    d.ComboTypeChange();
    // One answer is enough for three rows: only ploc2 holds a different property, the two others
    // being empty.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetProprieteAcoustique(0), plaque) << i;
    // An answer left in the script would mean that an expected question was not asked.
    Script().VerifierScriptEpuise();
}

// The faces keep their own switches: a hidden box changes none, and a surface on a screen keeps
// its transmission.
TEST_F(ProprietesOctaveTest, AppliquerGardeLaTransmissionDeChaqueFace) {
    m_Ecran->SetTransmissionFace(0, true);
    m_Surface->SetTransmission(true);
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    // The room plane in the selection cannot transmit, which hides the box for the whole selection
    // even though the two other rows have transmission on.
    Selectionner(d, {0, Ligne(Avant()), Ligne("plsr1")});
    EXPECT_FALSE(Visible(d.CheckBoxTransmission));
    SaisirBandes(d, "0.2");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    CProprieteAcoustique* p = m_Projet->ChercherProprieteAcoustique(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(m_Ecran->GetProprieteAcoustique(0), p);
    // Only the property may be written here. Copying the state of the hidden box to the faces
    // would switch this one off.
    EXPECT_TRUE(m_Ecran->GetTransmissionFace(0));
    EXPECT_EQ(m_Surface->GetProprieteAcoustique(0), p);
    EXPECT_TRUE(m_Surface->GetTransmission());
}

// OK first applies the entry, then compares the two faces of the screen. Here the front transmits
// and the back does not, which raises a question: Yes keeps the window open to correct the other
// face, No accepts the difference and closes with mrOk.
TEST_F(ProprietesOctaveTest, OKDemandeSiLesFacesDUnEcranDifferent) {
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    Selectionner(d, {Ligne(Avant())});
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    SaisirBandes(d, "0.1", "30");
    // The back face has no property yet: only the switches are compared.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_055", "pler1")});
    EXPECT_TRUE(d.isVisible());
    // The first OK has already written the values, so the second has nothing to update and asks
    // only about the faces.
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_055", "pler1")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrOk);
}

// In geometry mode the window works on the lists it was handed and leaves the result there for its
// caller; the project itself must stay unchanged.
TEST_F(ProprietesOctaveTest, UnDialogueDeGeometrieRecoitSesListes) {
    CProprieteAcoustique* a = AjouterPropriete("a", 0.1);
    const std::vector<std::string> lignes = {Avant(), Arriere()};
    // Taken after the property is added, since that addition is itself a change to the project.
    CProjetInchange inchange(*m_Projet);
    {
        // Lists handed in are kept; OK with a face left without property stays open.
        m_Dialogue = std::make_unique<TDefinitionProprietesOctave>(m_Hote);
        TDefinitionProprietesOctave& d = *m_Dialogue;
        d.SetTypeDePlanEdite(kChoixPropriete);
        d.DepuisGeometrie = true;
        for (const std::string& l : lignes) d.ListePlans->addItem(VersQ(l));
        // The three vectors run parallel to the rows of ListePlans: entry 0 is the front face and
        // entry 1 the back, so their sizes must match the number of rows.
        d.ProprietesPlans = {a, nullptr};
        d.TransmissionPossible = {true, true};
        d.TransmissionActive = {true, true};
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteAcoustique*>{a, nullptr}));
        // Nothing typed: Appliquer refuses, then the face without property is named.
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_ERR_196"), Texte("MSG_ERR_206")}));
        EXPECT_TRUE(d.isVisible());
        // Both faces take a; the screen itself is not written.
        Selectionner(d, {0, 1});
        // Position 1 is property a, after the entry for a new one. With both faces on it and both
        // switches on, OK has neither an error nor a difference to report.
        d.ComboType->setCurrentIndex(1);
        d.ComboTypeChange();
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(Montres().empty());
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), mrOk);
        EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteAcoustique*>{a, a}));
        EXPECT_EQ(d.TransmissionActive, (std::vector<bool>{true, true}));
    }
    EXPECT_TRUE(inchange.Inchange());
}

// One button serves both ways: the first click keeps the losses and turns its text to paste, the
// second writes them back and restores the text. A different loss at 8000 Hz shows that bands are
// kept separately and not filled from the first.
TEST_F(ProprietesOctaveTest, CopierPuisCollerLesPertes) {
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    Selectionner(d, {Ligne(Avant())});
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    SaisirBandes(d, "0.1", "20");
    Saisir(d.EditTrans8000, "35");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonCopier"));
    EXPECT_EQ(DepuisQ(d.ButtonCopier->text()), Texte("LIB_ButtonColler"));
    SaisirBandes(d, "0.1", "");
    // SaisirBandes skips an empty loss, so the edits have to be emptied here for the paste to be
    // seen.
    for (int b = 0; b < 7; ++b) d.EditTrans(b)->clear();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonCopier"));
    EXPECT_EQ(DepuisQ(d.ButtonCopier->text()), Texte("LIB_ButtonCopier"));
    EXPECT_EQ(T(d.EditTrans125), "20");
    EXPECT_EQ(T(d.EditTrans8000), "35");
    // Pasting must also recompute the coefficient: 20 dB gives 10^-2.
    EXPECT_EQ(T(d.EditAffaib125), "1e-2");
}

// Adds materials to the text file behind the list, first with a readable file, then with a damaged
// one. The file belongs to the harness's own root, and the project takes no part in it.
TEST_F(ProprietesOctaveTest, LaBaseDesMateriaux) {
    const std::string fichier = m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt";
    {
        TDefinitionProprietesOctave& d = Dialogue(kCreationPropriete);
        const int n = d.ListeMateriau->count();
        // A material copies its label and absorptions.
        d.ListeMateriau->setCurrentRow(0);
        EXPECT_EQ(T(d.EditLabel), CBdd::Instance()->GetMateriau(0)->GetLibelle());
        // An existing label is refused; a new one is written last.
        SaisirBandes(d, "0.4");
        Script().AjouterReponse(IDYES);
        CProjetInchange inchange(*m_Projet);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
        // The confirmation comes before the check for a label already in use, so an answer is
        // needed even for this refusal. An empty label, by contrast, is refused before the
        // question.
        EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_017"), Texte("MSG_ERR_204")}));
        Saisir(d.EditLabel, "");
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_203")});
        Saisir(d.EditLabel, "Mousse neuve");
        // No leaves the list at n rows. The two questions, this one and the next, are read
        // together after the second click.
        Script().AjouterReponse(IDNO);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
        EXPECT_EQ(d.ListeMateriau->count(), n);
        Script().AjouterReponse(IDYES);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
        EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_017"), Texte("MSG_QUES_017")}));
        ASSERT_EQ(d.ListeMateriau->count(), n + 1);
        // The added material becomes the current row, at the end of the list.
        EXPECT_EQ(d.ListeMateriau->currentRow(), n);
        EXPECT_EQ(DepuisQ(d.ListeMateriau->item(n)->text()), "Mousse neuve");
        // The file holds one material per line with tabs between the label and the absorptions.
        EXPECT_NE(LireFichierTest(fichier).find("Mousse neuve\t0.4\t"), std::string::npos);
        EXPECT_TRUE(inchange.Inchange());
        d.close();
    }
    // A second line that cannot be read: the show says so, and the add is reported unsaved.
    const std::string premiere = LireFichierTest(fichier).substr(0, LireFichierTest(fichier).find('\n') + 1);
    // The stream is a temporary, destroyed at the end of this statement; the file is therefore
    // flushed and closed before it is read again. Binary mode keeps the line feeds as written.
    std::ofstream(fichier, std::ios::binary) << premiere << "ligne courte\t0.1\n";
    const std::string octets = LireFichierTest(fichier);
    TDefinitionProprietesOctave& d = Dialogue(kCreationPropriete);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_195")});
    EXPECT_EQ(d.ListeMateriau->count(), 1);
    SaisirBandes(d, "0.4");
    Saisir(d.EditLabel, "Autre");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 2u);
    // The first message is the confirmation; the second names the file that could not be read in
    // full.
    EXPECT_EQ(montres[1], Texte("MSG_ERR_BDD_INCOMPLET", fichier));
    // The bytes must be identical: writing back only the one material that was read would lose the
    // unreadable line.
    EXPECT_EQ(LireFichierTest(fichier), octets);
    EXPECT_EQ(d.ListeMateriau->count(), 1);
}

// The office sample's screen transmits through its front face: chosen, its line shows the loss
// columns and the window grows by them. It stays on its screen, Annuler in sight, no text cut.
TEST_F(ProprietesOctaveTest, LesColonnesDeLEcranDuBureauRestentDansLEcran_Lisible) {
    OuvrirFichier(std::string(HALVANE_SOURCES) + "/samples/bureau.hvn");
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    // Pending events must run before the geometry is measured, as the layout and the window's size
    // settle through them.
    CHarnaisFenetre::LaisserAgir();
    const QRect zone = d.screen()->availableGeometry();
    // Without a window that fits at the start, the later check would say nothing about the growth
    // caused by the loss columns.
    ASSERT_TRUE(zone.contains(d.frameGeometry()));
    // The row is looked up in the list itself, because the project opened here is not the one the
    // fixture built.
    const QList<QListWidgetItem*> avant = d.ListePlans->findItems(VersQ(Avant()), Qt::MatchExactly);
    ASSERT_EQ(avant.size(), 1);
    Selectionner(d, {d.ListePlans->row(avant.front())});
    ASSERT_TRUE(Visible(d.EditTrans125));
    CHarnaisFenetre::LaisserAgir();
    EXPECT_TRUE(zone.contains(d.frameGeometry())) << d.width() << " x " << d.height() << " at " << d.x() << ", " << d.y();
    // The visible region equals the full rectangle only if no part of the button is clipped or
    // covered.
    EXPECT_EQ(d.ButtonAnnuler->visibleRegion(), QRegion(d.ButtonAnnuler->rect()));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    CHarnaisFenetre::Capturer(d, "DefinitionProprietesOctave_bureau");
}

}  // namespace

// The workshop's long material names: the name edit, once narrow beside the values, takes the
// window's width and shows each name from its start, as the window opens on a property and as
// another plane is picked.
TEST_F(ProprietesOctaveTest, LesLibellesDeLAtelierSeLisentDepuisLeDebut_Lisible) {
    OuvrirFichier(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn");
    // DebutCache adds to a vector when the start of the text is out of sight; returning that
    // vector lets the checks compare it with an empty one.
    auto debutCache = [](const QLineEdit& edit) {
        std::vector<std::string> cache;
        CHarnaisFenetre::DebutCache(edit, cache);
        return cache;
    };
    const std::string perfore = "Bardage acier double peau, parement intérieur perforé";
    {
        SCOPED_TRACE("opened on the property");
        // Edits the property at index 2, the third of the project, with no choice of planes.
        TDefinitionProprietesOctave& d = Dialogue(2);
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(d.EditLabel->text().toStdString(), perfore);   // both in UTF-8
        EXPECT_EQ(debutCache(*d.EditLabel), std::vector<std::string>{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
        d.close();
    }
    TDefinitionProprietesOctave& d = Dialogue(kChoixPropriete);
    CHarnaisFenetre::LaisserAgir();
    // The first line of each of the two long names, picked in turn.
    auto ligneDe = [&d](const std::string& libelle) {
        for (int l = 0; l < d.ListePlans->count(); ++l) {
            Selectionner(d, {l});
            if (d.EditLabel->text().toStdString() == libelle) return l;
        }
        return -1;
    };
    const int lignes[] = {ligneDe(perfore), ligneDe("Couverture bac acier perforé, laine minérale et étanchéité")};
    ASSERT_GE(lignes[0], 0);
    ASSERT_GE(lignes[1], 0);
    d.ListePlans->setFocus();   // the user clicks the lines
    // The search ended on the second name, so going back to the first makes both passes real
    // changes of the name shown.
    for (const int l : lignes) {
        Selectionner(d, {l});
        CHarnaisFenetre::LaisserAgir();
        EXPECT_EQ(debutCache(*d.EditLabel), std::vector<std::string>{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    }
    CHarnaisFenetre::Capturer(d, "DefinitionProprietesOctave_atelier");
}
