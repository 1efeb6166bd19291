// The grid window, driven offscreen with the services scripted: what an empty window gives, the
// checks of the four fields in their order, and the question asked before a large grid.
#include <QLineEdit>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/Services.h"
#include "support/HarnaisFenetre.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"

namespace {

// Fills the four fields of a window that asks for a step and a count in x and in y, presses OK,
// and checks the values stored, the messages shown and whether the window stays open. Input goes
// through the harness, which acts on the window last given to Piloter: the fixture's own one
// through Dialogue, or a local one in tests where OK closes the window for each case. Messages
// pile up in the harness for the whole test, and Montres hands out only those not yet seen.
class ReseauTest : public ::testing::Test {
protected:
    TDefinitionReseauEcransSurfaces& Dialogue() {
        m_Dialogue.show();
        m_Harnais.Piloter(m_Dialogue);
        return m_Dialogue;
    }
    // Types the four fields: step x, count x, step y, count y.
    void Saisir(const char* dx, const char* nx, const char* dy, const char* ny) {
        for (const auto& [nom, texte] : {std::pair{"EditDeltaX", dx}, {"EditNombreX", nx}, {"EditDeltaY", dy},
                                         {"EditNombreY", ny}}) {
            // Emptied first, so that text left by the previous case cannot mix with the new one;
            // an empty argument thus leaves the field empty.
            if (auto* champ = m_Harnais.Controle<QLineEdit>(nom)) champ->clear();
            m_Harnais.Saisir(nom, texte);
        }
    }
    std::vector<std::string> Montres() {
        std::vector<std::string> textes;
        // Starts where the last call stopped: with 3 messages and m_Vus at 2, only the third is
        // returned, and a second call returns nothing. Each call therefore consumes what it
        // reports.
        for (size_t i = m_Vus; i < m_Harnais.Messages().size(); ++i) textes.push_back(m_Harnais.Messages()[i].Texte);
        m_Vus = m_Harnais.Messages().size();
        return textes;
    }

    // Declared before the dialog, so the harness is built first and destroyed after it.
    CHarnaisFenetre m_Harnais;
    TDefinitionReseauEcransSurfaces m_Dialogue;
    size_t m_Vus = 0;
};

TEST_F(ReseauTest, ChampsVidesUnElementSansPas) {
    TDefinitionReseauEcransSurfaces& d = Dialogue();
    EXPECT_EQ(d.HelpContext(), kAideDefinitionReseauEcransSurfaces);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(d.result(), mrOk);
    // An empty step and count together are no error: they stand for one element, with a step of 0.
    EXPECT_EQ(d.NombreX, 1);
    EXPECT_EQ(d.NombreY, 1);
    EXPECT_EQ(d.DeltaX, 0);
    EXPECT_EQ(d.DeltaY, 0);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(ReseauTest, LesChampsSontRefusesDansLeurOrdre) {
    struct Cas {
        const char* nom;
        const char *dx, *nx, *dy, *ny;
        const char* cle;
    };
    // Where two faults are present, the key tells which check wins: with both steps missing, x is
    // reported and not y, and with both counts at -1, again x. A step without its count is
    // reported against the count, and a count without its step against the step.
    const Cas cas[] = {
        {"pas x sans nombre", "2", "", "", "", "MSG_ERR_544"},
        {"nombre x sans pas", "", "3", "", "", "MSG_ERR_543"},
        {"pas x qui n'est pas un nombre", "a", "3", "", "", "MSG_ERR_543"},
        {"nombre x decimal", "2", "2.5", "", "", "MSG_ERR_544"},
        {"pas y sans nombre", "2", "3", "1", "", "MSG_ERR_546"},
        {"nombre y sans pas", "2", "3", "", "4", "MSG_ERR_545"},
        {"x avant y", "", "3", "", "4", "MSG_ERR_543"},
        {"nombre x negatif", "2", "-1", "1", "-1", "MSG_ERR_547"},
        {"nombre y negatif", "2", "1", "1", "-1", "MSG_ERR_548"},
    };
    // One window serves all the cases, since a refused OK must leave it open for the next.
    TDefinitionReseauEcransSurfaces& d = Dialogue();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Saisir(c.dx, c.nx, c.dy, c.ny);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        EXPECT_TRUE(d.isVisible());
        // Still 0 after every case, so a value stored by an earlier refusal would show here too.
        EXPECT_EQ(d.NombreX, 0) << "nothing stored";
        EXPECT_EQ(d.DeltaX, 0);
    }
}

TEST_F(ReseauTest, ValeursRetenues) {
    struct Cas {
        const char* nom;
        const char *dx, *nx, *dy, *ny;
        int nombreX, nombreY;
        double deltaX, deltaY;
    };
    // An empty pair gives 1 and 0, but a typed count of 0 is kept as 0 and not raised to 1.
    // Negative steps are accepted, unlike negative counts.
    const Cas cas[] = {
        {"trois suivant x", "2", "3", "", "", 3, 1, 2, 0},
        {"pas negatifs", "-1.5", "2", "-2", "4", 2, 4, -1.5, -2},
        {"un nombre nul", "1", "0", "1", "5", 0, 5, 1, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionReseauEcransSurfaces d;
        d.show();
        // The harness must be pointed at this window before typing, because the one of the
        // previous case is already destroyed.
        m_Harnais.Piloter(d);
        Saisir(c.dx, c.nx, c.dy, c.ny);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(d.result(), mrOk);
        EXPECT_EQ(d.NombreX, c.nombreX);
        EXPECT_EQ(d.NombreY, c.nombreY);
        EXPECT_DOUBLE_EQ(d.DeltaX, c.deltaX);
        EXPECT_DOUBLE_EQ(d.DeltaY, c.deltaY);
        EXPECT_TRUE(Montres().empty());
    }
}

// More than 2000 elements, in all or along one direction, are confirmed; No keeps the window
// open with the values stored. The count of elements is computed without overflow: the product
// of two large counts does not fit in 32 bits.
TEST_F(ReseauTest, UnGrandReseauEstConfirme) {
    struct Cas {
        const char* nom;
        const char *nx, *ny;
        bool question;
    };
    // 50 x 40 is exactly 2000 and passes, 50 x 41 is 2050 and asks. 2001 x 0 has a product of 0
    // and asks for its single direction. 65536 x 65536 is 2^32, whose low 32 bits are all 0, and
    // 50000 x 50000 is 2,500,000,000, above the signed limit of 2,147,483,647.
    const Cas cas[] = {
        {"50 x 40", "50", "40", false},
        {"50 x 41", "50", "41", true},
        {"2001 x 0", "2001", "0", true},
        {"0 x 2001", "0", "2001", true},
        {"produit hors des 32 bits", "65536", "65536", true},
        {"produit negatif en 32 bits", "50000", "50000", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TDefinitionReseauEcransSurfaces::ReseauImportant(std::stoi(c.nx), std::stoi(c.ny)), c.question);
        TDefinitionReseauEcransSurfaces d;
        d.show();
        m_Harnais.Piloter(d);
        // Both steps are given, since a count without a step would be refused before the question.
        Saisir("1", c.nx, "1", c.ny);
        // Queued before the click, because the question is asked and answered while the click is
        // being handled.
        if (c.question) m_Harnais.Script().AjouterReponse(IDNO);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        // Taken once for both branches, as a second call would return an empty list.
        const std::vector<std::string> montres = Montres();
        if (!c.question) {
            EXPECT_TRUE(montres.empty());
            EXPECT_EQ(d.result(), mrOk);
            continue;
        }
        EXPECT_EQ(montres, std::vector<std::string>{Texte("MSG_QUES_050")});
        ASSERT_FALSE(m_Harnais.Messages().empty());
        EXPECT_EQ(m_Harnais.Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(m_Harnais.Messages().back().Boutons, MB_YESNO);
        EXPECT_TRUE(d.isVisible()) << "No keeps the window open";
        EXPECT_EQ(d.NombreX, std::stoi(c.nx)) << "the values stay stored";
        // Yes closes with OK.
        m_Harnais.Script().AjouterReponse(IDYES);
        // Pressing OK again asks the question again, even though the values have not changed since
        // the No.
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_050")});
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), mrOk);
    }
    // Five cases ask and each queues a No and a Yes; an answer left over would mean that a
    // question was not asked.
    m_Harnais.Script().VerifierScriptEpuise();
}

}  // namespace
