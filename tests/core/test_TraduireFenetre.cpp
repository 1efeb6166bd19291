/*
 * Builds a dialog by hand, loads a small text table in place of the program's, and checks which
 * captions TraduireFenetre replaces and which it leaves. Object names are the link: a control's
 * name after "LIB_" gives its key, so the window and the table must agree on them. The fixture
 * loads the table before each test; FenetreEssai then supplies fresh controls. Further tests pass
 * code page 1252 texts to and from controls, and follow the selection and Click signal of a radio
 * group.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "support/ApplicationTest.h"
#include "support/EtatProcessusTest.h"

namespace {

// Expected texts are UTF-8, while the table and SetTexteControle hold code page 1252: é is the two
// bytes C3 A9 here and the single byte E9 there.
QString Utf8(const char* texte) { return QString::fromUtf8(texte); }

// A window laid out as the dialogs are: named controls with their design texts.
struct FenetreEssai {
    // Must stay the first member: the initialisers below take its address as parent. It also
    // deletes those children when destroyed, hence plain pointers with no delete.
    QDialog fenetre;
    QLabel* label = new QLabel(Utf8("Libell\u00e9"), &fenetre);
    // Blank but not empty. The table has an entry under its name, so only its blank text can
    // account for its staying unchanged.
    QLabel* labelBlanc = new QLabel("   ", &fenetre);
    QPushButton* boutonOK = new QPushButton("OK", &fenetre);
    // The one captioned control whose key is left out of the table, to show what a missing text
    // looks like.
    QPushButton* boutonSansTexte = new QPushButton("Annuler", &fenetre);
    QToolButton* boutonOutil = new QToolButton(&fenetre);
    TRadioGroup* radio = new TRadioGroup(&fenetre);
    TLabeledEdit* saisieLibellee = new TLabeledEdit(&fenetre);
    QLineEdit* saisie = new QLineEdit("12.5", &fenetre);
    QComboBox* combo = new QComboBox(&fenetre);
    QTextEdit* memo = new QTextEdit("Remarques", &fenetre);
    QGroupBox* groupe = new QGroupBox(Utf8("Groupe"), &fenetre);
    // Child of the group box, not of the dialog: it is reached only if the search goes below the
    // first level.
    QRadioButton* radioSeul = new QRadioButton("Seul", groupe);
    QLabel* sansNom = new QLabel("Sans nom", &fenetre);
    QMenuBar* barre = new QMenuBar(&fenetre);
    QMenu* menuFichier = barre->addMenu("Fichier");
    QAction* actionOuvrir = new QAction(&fenetre);           // empty design caption
    QAction* separateur = new QAction(&fenetre);
    QLabel* interne = new QLabel("Interne", &fenetre);

    FenetreEssai() {
        fenetre.setObjectName("TFormTest_2");
        fenetre.setWindowTitle("Essai");
        label->setObjectName("LabelNom");
        labelBlanc->setObjectName("LabelBlanc");
        boutonOK->setObjectName("ButtonOK");
        boutonSansTexte->setObjectName("ButtonAnnuler");
        boutonOutil->setObjectName("SpeedButtonZoom");
        boutonOutil->setText("Zoom");
        radio->setObjectName("RadioX");
        // Items take their keys from the group's name and their rank: RadioX_0, then RadioX_1.
        radio->AjouterItem("Premier");
        radio->AjouterItem("Second");
        saisieLibellee->setObjectName("EditHauteur");
        saisieLibellee->EditLabel->setText("Hauteur");
        saisieLibellee->setText("3.5");
        saisie->setObjectName("EditLongueur");
        combo->setObjectName("ComboChoix");
        combo->addItems({"un", "deux"});
        memo->setObjectName("MemoRemarques");
        groupe->setObjectName("GroupBoxOptions");
        radioSeul->setObjectName("RadioSeul");
        menuFichier->setObjectName("MenuFichier");
        actionOuvrir->setObjectName("MenuOuvrir");
        separateur->setObjectName("MenuSeparateur");
        separateur->setSeparator(true);
        menuFichier->addAction(actionOuvrir);
        menuFichier->addAction(separateur);
        // Qt gives its own internal widgets names starting with "qt_"; this label stands for one
        // of them.
        interne->setObjectName("qt_libelle_interne");
    }
};

class TraduireFenetreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AssurerApplication(); }

    // A text table of its own, in place of the program's until the test ends.
    void SetUp() override {
        // "Jamais" is the text of entries that match a control which must not take it: seeing it
        // in a window means a caption was wrongly replaced. A failure here is fatal, so googletest
        // skips the test body.
        ASSERT_TRUE(m_Etat.TextesDeTest(
            "LIB_TFormTest = \"Fen\xEAtre d'essai\"\n"
               "LIB_LabelNom = \"Nom de l'entit\xE9\"\n"
               "LIB_LabelBlanc = \"Jamais\"\n"
               "LIB_ButtonOK = \"Valider\"\n"
               "LIB_SpeedButtonZoom = \"Jamais\"\n"
               "LIB_RadioX = \"Jamais\"\n"
               "LIB_RadioX_0 = \"Par octave\"\n"
               "LIB_RadioX_1 = \"Par cas\"\n"
               "LIB_EditHauteur = \"Hauteur (m)\"\n"
               "LIB_EditLongueur = \"Jamais\"\n"
               "LIB_ComboChoix = \"Jamais\"\n"
               "LIB_MemoRemarques = \"Jamais\"\n"
               "LIB_GroupBoxOptions = \"Options de 100 %%\"\n"
               "LIB_RadioSeul = \"Unique\"\n"
               "LIB_MenuFichier = \"&Fichier\"\n"
               "LIB_MenuOuvrir = \"&Ouvrir...\"\n"
               "LIB_MenuSeparateur = \"Jamais\"\n"
               "LIB_qt_libelle_interne = \"Jamais\"\n"))
            << "the text file did not load";
    }

    // googletest builds a new fixture for each test, so no table is carried from one to the next.
    CEtatProcessusTest m_Etat;
};

TEST_F(TraduireFenetreTest, LibellesDeLaFenetreEtDeSesControles) {
    FenetreEssai f;
    TraduireFenetre(&f.fenetre);

    // The form's key drops the "_2" of a second copy; texts arrive from code page 1252.
    EXPECT_EQ(f.fenetre.windowTitle(), Utf8("Fen\u00eatre d'essai"));
    EXPECT_EQ(f.label->text(), Utf8("Nom de l'entit\u00e9"));
    EXPECT_EQ(f.boutonOK->text(), "Valider");
    EXPECT_EQ(f.boutonSansTexte->text(), "?LIB_ButtonAnnuler?");
    // The table holds "100 %%": texts go through printf formatting, which turns the pair into one
    // sign.
    EXPECT_EQ(f.groupe->title(), "Options de 100 %");
    EXPECT_EQ(f.radioSeul->text(), "Unique");
    EXPECT_EQ(f.menuFichier->title(), "&Fichier");
    // Unlike an empty window or group title, an empty action caption is filled in.
    EXPECT_EQ(f.actionOuvrir->text(), "&Ouvrir...");

    // An empty radio group title stays empty; its items are captioned all the same.
    EXPECT_EQ(f.radio->title(), "");
    // Fatal, because the next lines dereference both items.
    ASSERT_EQ(f.radio->Count(), 2);
    EXPECT_EQ(f.radio->Item(0)->text(), "Par octave");
    EXPECT_EQ(f.radio->Item(1)->text(), "Par cas");

    // A labelled edit: the label is captioned, the content is not.
    EXPECT_EQ(f.saisieLibellee->EditLabel->text(), "Hauteur (m)");
    EXPECT_EQ(f.saisieLibellee->text(), "3.5");

    // Left as designed.
    EXPECT_EQ(f.labelBlanc->text(), "   ");
    EXPECT_EQ(f.saisie->text(), "12.5");
    EXPECT_EQ(f.combo->currentText(), "un");
    EXPECT_EQ(f.memo->toPlainText(), "Remarques");
    EXPECT_EQ(f.boutonOutil->text(), "Zoom");
    EXPECT_TRUE(f.separateur->text().isEmpty());
    EXPECT_EQ(f.sansNom->text(), "Sans nom");
    EXPECT_EQ(f.interne->text(), "Interne");
}

TEST_F(TraduireFenetreTest, TitreVideOuFenetreSansTiret) {
    QDialog fenetre;
    fenetre.setObjectName("TFormTest");
    TraduireFenetre(&fenetre);
    EXPECT_EQ(fenetre.windowTitle(), "");  // an empty title is left empty

    // Same window, second call: having been passed over while its title was empty does not keep it
    // from being translated later.
    fenetre.setWindowTitle("Essai");
    TraduireFenetre(&fenetre);
    EXPECT_EQ(fenetre.windowTitle(), Utf8("Fen\u00eatre d'essai"));
}

TEST_F(TraduireFenetreTest, TexteDesControlesEnCp1252) {
    FenetreEssai f;
    // The literal is cut in two because a hex escape takes every hex digit that follows: without
    // the cut, the "c" of "coul" would be read as part of \xE9.
    const std::string accentue = "Temps \xE9" "coul\xE9";
    SetTexteControle(f.saisie, accentue);
    EXPECT_EQ(f.saisie->text(), Utf8("Temps \u00e9coul\u00e9"));
    EXPECT_EQ(GetTexteControle(f.saisie), accentue);

    // On a labelled edit the text read and written is the content; the label keeps its design
    // caption, as TraduireFenetre is not called here.
    SetTexteControle(f.saisieLibellee, "7.25");
    EXPECT_EQ(GetTexteControle(f.saisieLibellee), "7.25");
    EXPECT_EQ(f.saisieLibellee->EditLabel->text(), "Hauteur");

    SetTexteControle(f.radio, "Type");
    EXPECT_EQ(f.radio->title(), "Type");
    // For a combo box the text picks the matching item: "deux" is the second, index 1.
    SetTexteControle(f.combo, "deux");
    EXPECT_EQ(f.combo->currentIndex(), 1);
    SetTexteControle(&f.fenetre, "Titre");
    EXPECT_EQ(GetTexteControle(&f.fenetre), "Titre");
    EXPECT_EQ(GetTexteControle(f.actionOuvrir), "");
    EXPECT_EQ(GetTexteControle(nullptr), "");
}

TEST(TRadioGroup, ChoixDUnItem) {
    AssurerApplication();
    TRadioGroup groupe;
    for (const char* item : {"A", "B", "C"}) groupe.AjouterItem(item);
    int clics = 0;
    QObject::connect(&groupe, &TRadioGroup::Click, [&clics] { ++clics; });
    EXPECT_EQ(groupe.ItemIndex(), -1);

    // A choice made by the program emits Click just as the user's does, so the count goes from 0
    // to 1.
    groupe.SetItemIndex(2);
    EXPECT_EQ(groupe.ItemIndex(), 2);
    EXPECT_EQ(clics, 1);
    groupe.SetItemIndex(2);  // no change, no click
    EXPECT_EQ(clics, 1);

    // Two buttons change state, item 2 off and item 0 on, yet the count rises by one only, from 1
    // to 2.
    groupe.Item(0)->click();  // as the user does
    EXPECT_EQ(groupe.ItemIndex(), 0);
    EXPECT_FALSE(groupe.Item(2)->isChecked());
    EXPECT_EQ(clics, 2);

    // Back to no choice at all, which the user cannot reach: clicking a checked radio button
    // leaves it checked.
    groupe.SetItemIndex(-1);
    EXPECT_EQ(groupe.ItemIndex(), -1);
    EXPECT_FALSE(groupe.Item(0)->isChecked());
    // Valid ranks are 0 to 2; one past the last gives null, so callers must test the result.
    EXPECT_EQ(groupe.Item(3), nullptr);
}

}  // namespace
