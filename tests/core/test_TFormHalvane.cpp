// The window base: captions at show, the OK button's modal result, the reading of a typed real,
// the hourglass put back before a message, and the help of the window's context.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/CSystemeAide.h"
#include "core/TFormHalvane.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"

namespace {

// A dialog as the system's are built: a labelled real field, OK and Cancel, an OK handler that
// refuses what it cannot read.
class TFormEssai : public TFormHalvane {
public:
    TFormEssai() {
        setObjectName("FormGestionCalculs");   // a form name the UI texts know
        setWindowTitle("Essai");
        LabelHauteur = new QLabel("Hauteur (m) :", this);
        EditHauteur = new QLineEdit(this);
        EditHauteur->setObjectName("EditHauteur");
        LabelHauteur->setBuddy(EditHauteur);
        ButtonOK = new QPushButton("OK", this);
        ButtonOK->setObjectName("ButtonOK");
        ButtonAnnuler = new QPushButton("Annuler", this);
        ButtonAnnuler->setObjectName("ButtonAnnuler");
        ButtonAide = new QPushButton("Aide", this);
        ButtonAide->setObjectName("ButtonAide");
        auto* disposition = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(LabelHauteur), static_cast<QWidget*>(EditHauteur),
                           static_cast<QWidget*>(ButtonOK), static_cast<QWidget*>(ButtonAnnuler),
                           static_cast<QWidget*>(ButtonAide)})
            disposition->addWidget(w);
        SaisieReelle(EditHauteur);
        LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
        LierBouton(ButtonAnnuler, mrCancel);
        SetBoutonAnnuler(ButtonAnnuler);
        connect(ButtonAide, &QPushButton::clicked, this, [this] { ButtonAideClick(); });
        SetHelpContext(67);
    }

    void ButtonOKClick() {
        if (!LireReelSaisi(EditHauteur, Hauteur)) {
            SetModalResult(mrNone);
            return;
        }
        VisibleALaFinDuGestionnaire = isVisible();
    }

    QLabel* LabelHauteur;
    QLineEdit* EditHauteur;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonAide;
    double Hauteur = 0;
    bool VisibleALaFinDuGestionnaire = false;
};

class FormHalvane : public ::testing::Test {
protected:
    void SetUp() override {
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
    }
    void TearDown() override { DefinirSeparateurDecimal(m_Separateur); }

    CHarnaisFenetre m_Harnais;
    char m_Separateur = '.';
};

TEST_F(FormHalvane, LibellesAuMomentDeMontrer) {
    // A table that knows the title and "Aide" but not "OK".
    ASSERT_TRUE(m_Harnais.Etat().TextesDeTest("LIB_FormGestionCalculs=\"Gestion des calculs\"\n"
                                              "LIB_ButtonAide=\"Aide\"\n"));
    TFormEssai f;
    EXPECT_EQ(f.windowTitle(), "Essai");
    f.show();
    EXPECT_EQ(DepuisQ(f.windowTitle()), "Gestion des calculs");
    EXPECT_EQ(DepuisQ(f.ButtonAide->text()), "Aide");
    EXPECT_EQ(f.ButtonOK->text(), "?LIB_ButtonOK?");   // no text for it: what the user would see
    f.ButtonAnnuler->click();
}

TEST_F(FormHalvane, OKNeFermeQuALaFinDuGestionnaireEtUnRefusGardeLaSaisie) {
    TFormEssai f;
    f.show();
    m_Harnais.Piloter(f);

    // Refused: the field is named, the window stays open with what was typed.
    ASSERT_TRUE(m_Harnais.Saisir("EditHauteur", "2,5 m"));
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(f.EditHauteur->text(), "2,5 m");
    ASSERT_EQ(m_Harnais.Messages().size(), 1u);
    EXPECT_EQ(m_Harnais.Messages()[0].Texte,
              "Le champ \xAB Hauteur (m) \xBB attend un nombre : \xAB 2,5 m \xBB n'en est pas un.");

    // A typed "." becomes a comma; OK closes once its handler is done.
    ASSERT_TRUE(m_Harnais.Saisir("EditHauteur", "1.5"));
    EXPECT_EQ(f.EditHauteur->text(), "1,5");
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_DOUBLE_EQ(f.Hauteur, 1.5);
    EXPECT_TRUE(f.VisibleALaFinDuGestionnaire);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrOk);
}

TEST_F(FormHalvane, AnnulerEchapEtFermetureParLaBarreDeTitre) {
    struct Cas { const char* nom; std::function<void(TFormEssai&)> fermer; int resultat; };
    const Cas cas[] = {
        {"bouton Annuler", [](TFormEssai& f) { f.ButtonAnnuler->click(); }, mrCancel},
        {"touche Echap", [](TFormEssai& f) {
             QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&f, &echap);
         }, mrCancel},
        {"barre de titre", [](TFormEssai& f) { f.close(); }, mrCancel},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TFormEssai f;
        f.show();
        c.fermer(f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), c.resultat);
    }
}

TEST_F(FormHalvane, SablierRemisAvantLeMessage) {
    TFormEssai f;
    f.show();
    f.EditHauteur->setText("x");
    {
        CSablier sablier;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        double valeur = 0;
        EXPECT_FALSE(f.LireReelSaisi(f.EditHauteur, valeur));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(CSablier::NombreActifs(), 0);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the object's end does not pop another's cursor
    EXPECT_EQ(m_Harnais.Messages().size(), 1u);
    f.ButtonAnnuler->click();
}

TEST_F(FormHalvane, AideMontreLaPageDuContexte) {
    namespace fs = std::filesystem;
    fs::create_directories(m_Harnais.Racine() + "/help");
    for (const char* page : {"index.html", "67.html"})
        std::ofstream(m_Harnais.Racine() + "/help/" + page) << "<html><body>" << page << "</body></html>\n";
    ASSERT_EQ(InitialiserAide(), 1);

    TFormEssai f;
    f.show();
    m_Harnais.Piloter(f);
    m_Harnais.Cliquer("ButtonAide");
    ASSERT_NE(SystemeAide()->Fenetre(), nullptr);
    EXPECT_TRUE(SystemeAide()->Fenetre()->source().toLocalFile().endsWith("/help/67.html"));
    f.ButtonAnnuler->click();
    DefinirRepertoireRacine("");
    InitialiserAide();   // forgets the viewer of the temporary installation
}

}  // namespace
