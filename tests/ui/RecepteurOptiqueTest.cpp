// The work-plane window on the test host, driven offscreen with the services scripted: the checks
// of the points and the cell counts in their order, a surface outside the building, and the edit
// of a surface that had results.
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/TDefinitionRecepteurOptique.h"

namespace {

using TDRO = TDefinitionRecepteurOptique;

// Drives the window that defines a rectangular calculation surface by three points and two cell
// counts, and checks what reaches the project and the scripted host. The constructor opens an
// artificial lighting project in a 10 x 5 x 4 building; a test then builds a dialog through
// Dialogue, with -1 for a new surface or the index of one to edit, and usually fills it and
// presses OK through Valider. The fixture owns the dialog and the next call to Dialogue destroys
// it, so a returned reference is good only until then.
class RecepteurOptiqueTest : public DialogueSurHoteTest {
protected:
    RecepteurOptiqueTest() {
        Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL).Boite(10, 5, 4));
        // Drops any message of the opening, so that a test's first check sees only what the dialog
        // showed.
        Montres();
    }

    TDRO& Dialogue(int indice) {
        m_Dialogue = std::make_unique<TDRO>(m_Hote);
        // The index is given before the window is shown, since the tests read the prefilled fields
        // straight after this call.
        m_Dialogue->SetIndiceEdition(indice);
        m_Dialogue->show();
        return *m_Dialogue;
    }
    // Types the nine coordinates (x1 y1 z1 x2 ... z3) and the two counts, then OK.
    std::vector<std::string> Valider(TDRO& d, const std::vector<const char*>& coordonnees, const char* nx,
                                     const char* ny) {
        // Same order as the coordinate list. The loop reads nine entries without looking at the
        // list's size, so a shorter list would be read past its end.
        QLineEdit* const champs[] = {d.X1, d.Y1, d.Z1, d.X2, d.Y2, d.Z2, d.X3, d.Y3, d.Z3};
        for (size_t i = 0; i < 9; ++i) champs[i]->setText(QString::fromUtf8(coordonnees[i]));
        d.NbX->setText(QString::fromUtf8(nx));
        d.NbY->setText(QString::fromUtf8(ny));
        // Calls the handler directly, so a disabled OK button would not stop it; the last test
        // looks at the button itself.
        d.ButtonOKClick();
        return Montres();
    }

    std::unique_ptr<TDRO> m_Dialogue;
};

TEST_F(RecepteurOptiqueTest, VerificationsDansLeurOrdre) {
    struct Cas {
        const char* nom;
        std::vector<const char*> points;
        const char* nx;
        const char* ny;
        const char* cle;   // null: accepted
    };
    // The sides from point 1 are (5, 0, 0) and (0, 4, 0): their scalar product is 0 and they stay
    // inside the building, so cases that reuse this plane vary the counts alone.
    const std::vector<const char*> plan = {"0", "0", "0.8", "5", "0", "0.8", "0", "4", "0.8"};
    // With point 3 at (1, 4) the scalar product of the sides is 5, so they are not perpendicular.
    // With point 3 on point 2 it is 25, so two checks could refuse the input and the key shows
    // which comes first. In the last case x = 12 passes the 10 m wall while the sides stay
    // perpendicular.
    const Cas cas[] = {
        {"plan de travail admis", plan, "10", "8", nullptr},
        {"mille cellules admises", plan, "1000", "1", nullptr},
        {"cotes non perpendiculaires", {"0", "0", "0.8", "5", "0", "0.8", "1", "4", "0.8"}, "10", "8", "MSG_ERR_239"},
        {"point 3 egal au point 2, avant la perpendicularite",
         {"0", "0", "0.8", "5", "0", "0.8", "5", "0", "0.8"}, "10", "8", "MSG_ERR_238"},
        {"aucune cellule en x", plan, "0", "8", "MSG_ERR_237"},
        {"nombre negatif", plan, "10", "-2", "MSG_ERR_237"},
        {"plus de cellules que le fichier n'en prend", plan, "1001", "8", "MSG_ERR_237"},
        {"nombre non entier", plan, "2.5", "8", "MSG_ERR_236"},
        {"coordonnee vide", {"0", "", "0.8", "5", "0", "0.8", "0", "4", "0.8"}, "10", "8", "MSG_ERR_236"},
        {"en partie hors du batiment", {"0", "0", "0.8", "12", "0", "0.8", "0", "4", "0.8"}, "10", "8", "MSG_ERR_240"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Read anew for each case, because accepted surfaces stay in the project: 0 at first, 1
        // for the second case, then 2 for the refused ones.
        const int avant = m_Projet->GetNbCellulesEclairage();
        TDRO& d = Dialogue(-1);
        const std::vector<std::string> montres = Valider(d, c.points, c.nx, c.ny);
        if (!c.cle) {
            EXPECT_TRUE(montres.empty());
            ASSERT_EQ(m_Projet->GetNbCellulesEclairage(), avant + 1);
            EXPECT_EQ(m_Hote.Appels.back(), "SetModeVues 0");
        } else {
            EXPECT_EQ(montres, std::vector<std::string>{Texte(c.cle)});
            EXPECT_EQ(d.ModalResult(), mrNone);
            EXPECT_EQ(m_Projet->GetNbCellulesEclairage(), avant);
        }
    }
    // Index 0 is the surface of the first case, which the second accepted one and the refusals
    // after it must have left alone.
    const CCelluleEclairage* surface = m_Projet->GetCelluleEclairage(0);
    EXPECT_EQ(surface->GetNbX(), 10u);
    EXPECT_EQ(surface->GetNbY(), 8u);
    EXPECT_DOUBLE_EQ(surface->GetPoint2().x, 5);
    EXPECT_DOUBLE_EQ(surface->GetPoint3().z, 0.8);
}

// A new surface starts at the picked point; an edited one shows its values, keeps its number and
// loses its results, and a refused edit keeps the previous surface whole.
TEST_F(RecepteurOptiqueTest, EditionGardeLeNumeroEtPerdLesResultats) {
    // The picked point has to be in the host before the dialog is built, as the fields are read
    // right after it opens.
    m_Hote.Point = {1.5, 2, 0.75};
    TDRO& nouveau = Dialogue(-1);
    EXPECT_EQ(nouveau.X1->text(), VersQ(FloatToStr(1.5)));
    EXPECT_EQ(nouveau.Z1->text(), VersQ(FloatToStr(0.75)));
    EXPECT_TRUE(nouveau.X2->text().isEmpty());
    EXPECT_TRUE(nouveau.NbX->text().isEmpty());
    EXPECT_EQ(m_Hote.Compte("AnnulerSelection"), 1);
    EXPECT_EQ(m_Hote.Compte("ViderPressePapier"), 1);

    // Two surfaces with results sized to their 6 x 4 cells; the second is edited, so that a change
    // made at the wrong index would show.
    for (int i = 0; i < 2; ++i) {
        ProjetEssai essai(*m_Projet);
        essai.CelluleEclairage({1, 1, 0.8}, {4, 1, 0.8}, {1, 3, 0.8}, 6, 4);
        essai.DerniereCellule()->SetNiveauxEclairage(std::make_unique<CNiveauxEclairage>(6, 4));
    }
    const int numero = m_Projet->GetCelluleEclairage(1)->GetNumeroEntite();

    TDRO& refus = Dialogue(1);
    EXPECT_EQ(refus.Y3->text(), QStringLiteral("3"));
    EXPECT_EQ(refus.NbX->text(), QStringLiteral("6"));
    // x = 40 lies outside the building, so the edit is refused after the fields were read; point 2
    // must stay at x = 4 and the results must remain.
    EXPECT_EQ(Valider(refus, {"1", "1", "0.8", "40", "1", "0.8", "1", "3", "0.8"}, "6", "4"),
              std::vector<std::string>{Texte("MSG_ERR_240")});
    EXPECT_DOUBLE_EQ(m_Projet->GetCelluleEclairage(1)->GetPoint2().x, 4);
    EXPECT_NE(m_Projet->GetCelluleEclairage(1)->GetNiveauxEclairage(), nullptr);

    TDRO& edition = Dialogue(1);
    EXPECT_TRUE(Valider(edition, {"1", "1", "0.8", "5", "1", "0.8", "1", "3", "0.8"}, "8", "4").empty());
    // Still two: the edit takes the place of the surface at its index instead of adding a third.
    ASSERT_EQ(m_Projet->GetNbCellulesEclairage(), 2);
    // Fetched again by index, since the edit may put another object there; the number noted
    // earlier ties it to the old surface.
    const CCelluleEclairage* remplacee = m_Projet->GetCelluleEclairage(1);
    EXPECT_EQ(remplacee->GetNumeroEntite(), numero);
    EXPECT_EQ(remplacee->GetNiveauxEclairage(), nullptr);
    EXPECT_EQ(remplacee->GetNbX(), 8u);
    EXPECT_DOUBLE_EQ(remplacee->GetPoint2().x, 5);
}

// OK is refused while results are loaded: they are browsed, never changed.
TEST_F(RecepteurOptiqueTest, ResultatsChargesDesactiventOK_Lisible) {
    // The flag is set before each dialog is built, so this covers the button's state at opening
    // and not a change under an open window.
    m_Hote.Resultats = true;
    EXPECT_FALSE(Dialogue(-1).ButtonOK->isEnabled());
    m_Hote.Resultats = false;
    TDRO& d = Dialogue(-1);
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), Noms{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionRecepteurOptique").empty());
}

}  // namespace
