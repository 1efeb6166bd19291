// The project definition window on the test host, over a temporary installation with scripted
// services: what it shows of the project, its enabling rules, its checks and questions, and what
// OK writes into the project (band count, absorption, type).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/principal/TDefinitionDuProjet.h"
#include "VerificationsDefinitionProjet.h"

namespace {

// Each test opens a project, sets it up, shows the window over it with Montrer, drives the widgets
// through the harness and then compares the project with what was entered. Nearly all controls are
// reached by object name, so the harness must be given the window before the first click. Message
// texts are emptied by each reading, so a test sees just what came after the last one. Where a
// refusal must leave no trace, a CProjetInchange is built after the setup and before the window.
class DefinitionProjetTest : public DialogueSurHoteTest, protected CVerificationsDefinitionProjet {
protected:
    DefinitionProjetTest() { m_Hote.AJour = false; }   // nothing computed

    // The workshop sample: acoustic, octave analysis, Propagation, with a building, sources and
    // cells, a decay zone and a Tr case.
    CProjet& OuvrirAtelier() {
        CProjet& projet = OuvrirFichier(kAtelierEssai);
        // Drops whatever opening the file showed, so that later expectations hold the window's own
        // messages alone.
        Montres();
        return projet;
    }
    // The workshop in case analysis: `n` cases, each of that absorption.
    CProjet& AtelierEnCas(int n, double absorption) {
        CProjet& projet = OuvrirAtelier();
        projet.SetTypeAnalyse(ANALYSE_CAS);
        // The count comes before the absorptions so that the indices 0 to n - 1 of the loop exist
        // when they are set.
        projet.SetNbCas(n);
        for (int cas = 0; cas < n; ++cas) projet.SetAbsorptionAtmospherique(cas, absorption);
        return projet;
    }
    // A project as File > New makes it: no domain yet.
    CProjet& NouveauProjet() { return Ouvrir(ProjetEssai(DOMAINE_AUCUN)); }

    // The window shown over the open project, as its opener shows it.
    std::unique_ptr<TDefinitionDuProjet> Montrer() {
        auto fenetre = std::make_unique<TDefinitionDuProjet>(m_Hote);
        fenetre->show();
        // From here Cliquer and Saisir find their controls in this window by name. The caller owns
        // the window and must keep the pointer for as long as it drives it.
        m_Harnais.Piloter(*fenetre);
        return fenetre;
    }
    // The texts shown, with a check that each question is a Yes/No warning.
    std::vector<std::string> Questions() {
        // The kinds of the messages are checked before Montres collects their texts, because that
        // call moves past them and leaves nothing to check.
        VerifierQuestions(Messages(), m_Harnais.DepartMontres());
        return Montres();
    }
    // OK asks the question twice: "No" keeps the window with its entries and the project as it
    // was, "Yes" closes it with OK.
    void NonPuisOui(TDefinitionDuProjet& f, const char* question, const CProjetInchange& inchange) {
        const QString nombre = f.NombreDeCas->text();
        // The answer is queued before the click, since the question is asked and answered inside
        // it.
        Script().AjouterReponse(IDNO);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), Textes({question}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.NombreDeCas->text(), nombre);
        EXPECT_TRUE(inchange.Inchange());

        // Nothing is typed again between the two clicks: the second one relies on the entries that
        // "No" left in the window.
        Script().AjouterReponse(IDYES);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), Textes({question}));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), mrOk);
    }
};

TEST_F(DefinitionProjetTest, DesBandesAuxCasApresConfirmation) {
    CProjet& projet = OuvrirAtelier();
    projet.SetTypeCalculAcoustique(CALCUL_DL2);
    // Taken after the type is set to DL2, so that this preparation does not count as a change made
    // by the window.
    const CProjetInchange inchange(projet);
    auto f = Montrer();
    EXPECT_EQ(f->ComboBoxTypeCalcul->currentData().toInt(), CALCUL_DL2);
    m_Harnais.Cliquer("PlusieursCas");
    m_Harnais.Saisir("NombreDeCas", "5");
    f->Abso->setCurrentIndex(2);

    NonPuisOui(*f, "MSG_QUES_006", inchange);
    EXPECT_EQ(projet.GetTypeAnalyse(), ANALYSE_CAS);
    // Entry 2 of the absorption list is 0.00276, and each of the five cases takes it.
    EXPECT_EQ(Absorptions(projet), std::vector<double>(5, 0.00276));
    VerifierSpectres(projet, 5);
}

TEST_F(DefinitionProjetTest, LesCasGardentLeurNombreOuLeChangentApresConfirmation) {
    CProjet& projet = AtelierEnCas(3, 0.00138);
    MarquerACalculer(projet);
    {
        // Same count, another absorption: no question, every case takes it.
        auto f = Montrer();
        EXPECT_TRUE(f->PlusieursCas->isChecked());
        EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), "3");
        // The expected text goes through FloatToStr instead of a literal, so the test does not
        // depend on the decimal separator in force.
        EXPECT_EQ(DepuisQ(f->Abso->currentText()), FloatToStr(0.00138));
        f->Abso->setCurrentIndex(3);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), std::vector<std::string>{});
        EXPECT_EQ(f->result(), mrOk);
        EXPECT_EQ(Absorptions(projet), std::vector<double>(3, 0.00576));
        VerifierRienACalculer(projet);
    }
    // Read after the first OK and before the second window opens: these are the values that going
    // from three cases to four must keep.
    const std::vector<double> premiere = projet.GetProprieteAcoustique(0)->GetAbsorptions();
    const CProjetInchange inchange(projet);
    auto f = Montrer();
    m_Harnais.Saisir("NombreDeCas", "4");
    NonPuisOui(*f, "MSG_QUES_007", inchange);
    EXPECT_EQ(Absorptions(projet), std::vector<double>(4, 0.00576));
    VerifierSpectres(projet, 4);
    std::vector<double> attendu = premiere;
    // The added case has no absorption yet, so the old values are followed by a single 0.0.
    attendu.push_back(0.0);
    EXPECT_EQ(projet.GetProprieteAcoustique(0)->GetAbsorptions(), attendu) << "the first cases are kept";
}

TEST_F(DefinitionProjetTest, LeNombreDeCasEtLAbsorptionSontVerifies) {
    struct Cas {
        const char* nom;
        const char* nombre;
        const char* absorption;   // typed: "." becomes the program's separator
        const char* message;      // null: accepted
    };
    // The accepted range is 1 to 100, both ends included. Text that is no whole number gives 077,
    // even "2,5", which is a valid decimal with the comma set below; 0 and -3 give 078, and 101
    // gives 079.
    const Cas cas[] = {
        {"lettres", "abc", "0.002", "MSG_ERR_077"},
        {"vide", "", "0.002", "MSG_ERR_077"},
        {"decimal", "2,5", "0.002", "MSG_ERR_077"},
        {"zero", "0", "0.002", "MSG_ERR_078"},
        {"negatif", "-3", "0.002", "MSG_ERR_078"},
        {"au-dela de cent", "101", "0.002", "MSG_ERR_079"},
        {"absorption illisible", "10", "a", "MSG_ERR_080"},
        {"cent", "100", "0.002", nullptr},
        {"un", "1", "0.002", nullptr},
    };
    // The separator is shared by the whole program, so it is saved here and put back after the
    // loop. The checks of the loop are EXPECTs, which carry on after a failure; an ASSERT added
    // there would return early and leave the comma to the tests that follow.
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new project for each row, so that the cases written by an accepted row cannot reach
        // the next one.
        CProjet& projet = NouveauProjet();
        const CProjetInchange inchange(projet);
        auto f = Montrer();
        m_Harnais.Cliquer("PlusieursCas");
        // setText bypasses any validator of the field, so even "abc" gets as far as the check made
        // by OK.
        f->NombreDeCas->setText(QString::fromUtf8(c.nombre));
        // The absorption is typed key by key into the combo box's edit.
        f->Abso->lineEdit()->selectAll();
        // Setting the text at once would skip the key handling that turns "." into the separator.
        // The selection made above lets the first key replace the text already there.
        for (const QChar k : QString::fromUtf8(c.absorption)) {
            QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QCoreApplication::sendEvent(f->Abso->lineEdit(), &appui);
        }
        if (std::string(c.absorption) == "0.002") {
            EXPECT_EQ(DepuisQ(f->Abso->currentText()), "0,002");
        }
        m_Harnais.Cliquer("ButtonOK");

        if (c.message) {
            EXPECT_EQ(Questions(), Textes({c.message}));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(projet.GetDomaine(), DOMAINE_AUCUN);
            EXPECT_TRUE(inchange.Inchange());
            // An unreadable absorption is erased, so "a" leaves an empty field, whereas a refused
            // count such as "101" stays as typed for its user to correct.
            if (std::string(c.message) == "MSG_ERR_080") {
                EXPECT_TRUE(f->Abso->currentText().isEmpty());
            } else {
                EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), c.nombre);
            }
        } else {
            EXPECT_EQ(Questions(), std::vector<std::string>{});
            EXPECT_FALSE(f->isVisible());
            // The accepted count gives the number of values: "100" must yield a hundred
            // absorptions of 0.002.
            EXPECT_EQ(Absorptions(projet), std::vector<double>(size_t(atoi(c.nombre)), 0.002));
        }
    }
    DefinirSeparateurDecimal(separateur);
}

TEST_F(DefinitionProjetTest, TrD2SEtDNImposentLesBandesDOctave) {
    AtelierEnCas(3, 0.00138);
    struct Cas {
        TypeCalcul type;
        bool casPossibles;
    };
    const Cas cas[] = {{CALCUL_TR, false}, {CALCUL_D2S, false}, {CALCUL_DN, false}, {CALCUL_PROPAGATION, true},
                       {CALCUL_DL2, true}};
    // One window serves all the rows, so each row starts from the state the previous one left.
    auto f = Montrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        m_Harnais.Cliquer("PlusieursCas");   // enabled again by the previous row's Propagation or DL2
        ChoisirType(*f, c.type);
        EXPECT_EQ(f->PlusieursCas->isEnabled(), c.casPossibles);
        EXPECT_EQ(f->PlusieursBandes->isChecked(), !c.casPossibles);
        EXPECT_EQ(f->NombreDeCas->isEnabled(), c.casPossibles);
        EXPECT_EQ(f->Abso->isEnabled(), c.casPossibles);
        // Back to a type that allows cases. Without it the D2S row would start with the case
        // button still disabled and the bands already chosen by Tr, and would not show that D2S
        // imposes them itself.
        if (!c.casPossibles) ChoisirType(*f, CALCUL_PROPAGATION);
    }
}

TEST_F(DefinitionProjetTest, DefautRemontreLesCasDuProjetEtPropagation) {
    CProjet& projet = AtelierEnCas(3, 0.00576);
    // Differs from Propagation on purpose: the default button takes the analysis, count and
    // absorption from the project, but sets the type to Propagation whatever the project holds.
    projet.SetTypeCalculAcoustique(CALCUL_DL2);
    auto f = Montrer();
    ChoisirType(*f, CALCUL_TR);
    EXPECT_TRUE(f->PlusieursBandes->isChecked());
    // Tr has disabled both fields, so they are changed through their setters, which work on a
    // disabled widget. The 7 and the 1 must give way to the project's 3 and 0.00576.
    f->NombreDeCas->setText(QStringLiteral("7"));
    f->Abso->setEditText(QStringLiteral("1"));

    m_Harnais.Cliquer("ButtonDefaut");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->PlusieursCas->isChecked());
    EXPECT_TRUE(f->PlusieursCas->isEnabled());
    EXPECT_TRUE(f->NombreDeCas->isEnabled());
    EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), "3");
    EXPECT_EQ(DepuisQ(f->Abso->currentText()), FloatToStr(0.00576));
    EXPECT_EQ(f->ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
}

TEST_F(DefinitionProjetTest, UnProjetDEclairageGardeSonDomaine) {
    CProjet& projet = NouveauProjet();
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetTypeEclairage(ECLAIRAGE_NATUREL);
    auto f = Montrer();
    EXPECT_TRUE(f->RadioEclairage->isChecked());
    EXPECT_TRUE(f->RadioButtonNaturel->isChecked());
    // The acoustic choices are closed to a lighting project, so OK has no count or absorption to
    // ask about.
    EXPECT_FALSE(f->ComboBoxTypeCalcul->isEnabled());
    EXPECT_FALSE(f->PlusieursCas->isEnabled());
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(projet.GetDomaine(), DOMAINE_ECLAIRAGE);
    EXPECT_EQ(projet.GetTypeEclairage(), ECLAIRAGE_NATUREL);
}

TEST_F(DefinitionProjetTest, ToutEst_Lisible) {
    AtelierEnCas(3, 0.00138);
    auto f = Montrer();
    // Pending events and the layout are settled first, because cut texts are judged on the final
    // sizes of the widgets.
    QCoreApplication::sendPostedEvents();
    f->layout()->activate();
    EXPECT_EQ(DepuisQ(f->windowTitle()), Texte("LIB_DefinitionDuProjet"));
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(*f), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*f, "TDefinitionProjet").empty());
}

}  // namespace
