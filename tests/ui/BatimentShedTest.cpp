// The saw-tooth hall dialog driven offscreen with the services scripted: its field checks in
// order, the ridge kept off the shed walls, the plane list by domain, and the plane types kept
// across a change of the shed count.
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentShed.h"
#include "ui/architecture/TDefinitionBatimentShed.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "DialoguesBatiment.h"

namespace {

// Drives the saw-tooth hall dialog offscreen, with the windows it opens answered from a script
// queued beforehand. A test fills the six fields, presses "ButtonTypeDePlan" to check them, build
// the hall and open the type window, then looks at the hall in the project and the messages shown.
// The number of room planes follows the shed count, 2n + 5, and the list of plane types has to
// match it before OK accepts. Lighting with two sides per plane doubles the list.
class BatimentShedTest : public DialogueBatimentTest {
protected:
    TDefinitionBatimentShed& Dialogue() { return DialogueBatimentTest::Dialogue<TDefinitionBatimentShed>(); }
    void Champs(const char* a, const char* b, const char* c, const char* h, const char* l, const char* n) {
        // The value named l goes into the control named "I"; the other five go to the control of
        // the same letter.
        const std::pair<const char*, const char*> champs[] = {{"A", a}, {"B", b}, {"C", c},
                                                              {"H", h}, {"I", l}, {"N", n}};
        for (const auto& [nom, texte] : champs) m_Harnais.Saisir(nom, texte);
    }
    // Gives null when the project has no building or one of another shape, so it has to be checked
    // before use.
    const CBatimentShed* Hall() const { return dynamic_cast<const CBatimentShed*>(m_Projet->GetBatiment()); }
};

TEST_F(BatimentShedTest, LesChampsSontRefusesDansLeurOrdre) {
    struct Cas {
        const char* nom;
        const char *a, *b, *c, *h, *l, *n;
        const char* cle;
    };
    // All six texts are converted first, then the dimensions are checked, then l, then n. With h
    // at -1 and l at 1.2 the message is therefore 074 and not 075. The dimensions share one
    // message, and "2,5" fails as a whole number before any range is looked at.
    const Cas cas[] = {
        {"champs vides", "", "", "", "", "", "", "MSG_ERR_068"},
        {"h pas un nombre", "20", "30", "4", "x", "0.5", "2", "MSG_ERR_071"},
        {"l pas un nombre", "20", "30", "4", "2", "?", "2", "MSG_ERR_072"},
        {"n pas entier", "20", "30", "4", "2", "0.5", "2,5", "MSG_ERR_073"},
        {"h negatif avant l hors bornes", "20", "30", "4", "-1", "1.2", "2", "MSG_ERR_074"},
        {"a nul", "0", "30", "4", "2", "0.5", "2", "MSG_ERR_074"},
        {"c nul", "20", "30", "0", "2", "0.5", "2", "MSG_ERR_074"},
        {"l au-dessus de 1", "20", "30", "4", "2", "1.2", "2", "MSG_ERR_075"},
        {"l negatif", "20", "30", "4", "2", "-0.1", "2", "MSG_ERR_075"},
        {"aucun shed", "20", "30", "4", "2", "0.5", "0", "MSG_ERR_076"},
        {"trop de sheds", "20", "30", "4", "2", "0.5", "1001", "MSG_ERR_076"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Dialogue();
        Champs(c.a, c.b, c.c, c.h, c.l, c.n);
        RefuseParTypeDePlans(Texte(c.cle));
    }
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentShedTest, LeFaitageResteDansSonShed) {
    struct Cas {
        const char* l;
        double attendu;
    };
    // Both ends of the range are accepted but moved inwards by 0.00001, since a ridge at exactly 0
    // or 1 would stand on a wall of the shed. A value in between, such as 0.25, is kept as typed.
    const Cas cas[] = {{"0", 0.00001}, {"1", 0.99999}, {"0.25", 0.25}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.l);
        Dialogue();
        // A height h of 0 is accepted here, whereas the table of refusals has -1 turned down.
        Champs("20", "30", "4", "0", c.l, "2");
        SRecu recu;
        TypesDePlans(recu, {}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        ASSERT_NE(Hall(), nullptr);
        EXPECT_DOUBLE_EQ(Hall()->GetFacteurL(), c.attendu);
        EXPECT_EQ(recu.Lignes.size(), 9u) << "2n + 5 room planes";
        EXPECT_TRUE(Montres().empty());
    }
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentShedTest, LesTypesSurviventAuChangementDuNombreDeSheds) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    TDefinitionBatimentShed& d = Dialogue();
    Champs("20", "30", "4", "2", "0.5", "2");
    SRecu recu;
    // Nine entries for two sheds, 2 x 2 + 5. The different last one shows later that the entries
    // keep their positions.
    std::vector<CProprieteAcoustique*> choix(9, p);
    choix[8] = q;
    TypesDePlans(recu, choix);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    std::vector<std::string> noms;
    for (int i = 1; i <= 9; ++i) noms.push_back("ploc" + std::to_string(i));
    EXPECT_EQ(recu.Lignes, noms);

    // Three sheds: OK refuses the list made for two until "Type de plans" again.
    m_Harnais.Saisir("N", "3");
    // Three sheds need 2 x 3 + 5 = 11 types and the dialog still holds nine, so the length alone
    // is enough for a refusal.
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_065")});
    // The refusal comes before any build, so the hall of two sheds is still the one in the
    // project.
    EXPECT_EQ(Hall()->GetNbSheds(), 2);
    TypesDePlans(recu, {}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    std::vector<CProprieteAcoustique*> attendu = choix;
    // The first nine entries stay where they were, q at index 8 included, and two null ones are
    // added behind them.
    attendu.resize(11, nullptr);
    EXPECT_EQ(recu.Proprietes, attendu) << "leading types kept, new planes untyped";
    // The length is now right but the last two planes have no type, which gives a different
    // message from the one for a wrong length.
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_067")});
    EXPECT_FALSE(d.Accepte());
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentShedTest, EclairageNaturelDixHuitLignes) {
    NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_AUCUNE, ECLAIRAGE_NATUREL);
    TDefinitionBatimentShed& d = Dialogue();
    Champs("20", "30", "4", "2", "0.5", "2");
    // The optical window is handed the lines, one empty entry each, and is cancelled.
    int lignesRecues = 0;
    Script().AjouterModal([&lignesRecues](QDialog& dialogue) {
        auto* optique = qobject_cast<TDefinitionProprietesOptique*>(&dialogue);
        if (!optique) return int(mrCancel);
        lignesRecues = optique->ListePlans->count();
        // Two sheds make nine room planes, and two sides for each make 18 entries.
        EXPECT_EQ(optique->ProprietesPlans, std::vector<CProprieteEclairage*>(18, nullptr));
        return int(mrCancel);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(lignesRecues, 18);
    EXPECT_EQ(d.ProprietesOptiques().size(), 18u);
    const std::vector<std::string> lignes = d.LignesPlans(*m_Projet);
    // Stops the test on a wrong size, before the last line is read by its index.
    ASSERT_EQ(lignes.size(), 18u);
    EXPECT_EQ(lignes[0], "ploc1 : " + Texte("LIB_Interieur"));
    // The nine inner sides come first, so index 17 = 9 + 8 is the outer side of the ninth plane.
    EXPECT_EQ(lignes[17], "ploc9 : " + Texte("LIB_Exterieur"));
    // The cancelled window left the 18 entries null: the length fits, and OK refuses for the
    // missing types.
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_067")});
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentShedTest, Capture_Lisible) {
    TDefinitionBatimentShed& d = Dialogue();
    // Valid values in all the fields, so that the check for cut texts and the picture cover a
    // filled dialog.
    Champs("20", "30", "4", "2", "0.5", "2");
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionBatimentShed").empty());
}

}  // namespace
