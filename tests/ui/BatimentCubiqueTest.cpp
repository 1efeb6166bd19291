// The box-shaped building dialog and the frame it shares with the other architecture dialogs,
// driven offscreen on the test host with the services scripted: the exchange of plane types with
// the plane-type window, the views laid out afresh on each new building, the field checks, the
// close-time question and the typing of decimals.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/architecture/TDefinitionArchitectureBatiment.h"
#include "ui/architecture/TDefinitionBatimentCubique.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "DialoguesBatiment.h"

namespace {

// Drives the box-shaped building dialog offscreen and reads the results back from the dialog, the
// project and the recorded host calls. A test opens the dialog, types the three dimensions and
// presses buttons. Modal windows and question boxes are answered from a script, so an answer has
// to be queued before the click that needs it. Pressing "ButtonTypeDePlan" checks the fields,
// builds the box in the project and then opens the plane-type window. The chosen types stay in the
// dialog until OK links them to the planes. Tests that queue answers end by checking that the
// script was used up.
class BatimentCubiqueTest : public DialogueBatimentTest {
protected:
    // The qualified call is needed because this method hides the base template of the same name.
    TDefinitionBatimentCubique& Dialogue() { return DialogueBatimentTest::Dialogue<TDefinitionBatimentCubique>(); }
    // Takes the labels from the dialog's own table of face keys, so the order of the faces is part
    // of what is compared. Index 0 gives "ploc1" followed by the text of the first key, with no
    // separator.
    static std::vector<std::string> LignesAttendues() {
        std::vector<std::string> lignes;
        for (int i = 0; i < 6; ++i)
            lignes.push_back("ploc" + std::to_string(i + 1) + Texte(TDefinitionBatimentCubique::kClesFaces[i]));
        return lignes;
    }
};

TEST_F(BatimentCubiqueTest, TypeDePlansEchangeLesListesAvecLaFenetreDesTypes) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    TDefinitionBatimentCubique& d = Dialogue();
    for (QLineEdit* champ : {d.A, d.B, d.C}) EXPECT_TRUE(champ->text().isEmpty());
    Dimensions("10", "5", "4");
    EXPECT_FALSE(d.ButtonOK->isEnabled()) << "valid fields alone do not enable OK";

    // Closed without OK: nothing is taken back and OK stays disabled; the box stands in the project.
    SRecu recu;
    // The scripted window offers q for all six planes but closes with mrCancel. A dialog that took
    // the list without looking at the result would show q in the last check of this block.
    TypesDePlans(recu, std::vector<CProprieteAcoustique*>(6, q), mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(recu.Octave);
    EXPECT_TRUE(recu.DepuisGeometrie);
    EXPECT_EQ(recu.Mode, kChoixPropriete);
    EXPECT_EQ(recu.Lignes, LignesAttendues());
    // A null entry stands for a plane whose type has not been chosen yet.
    EXPECT_EQ(recu.Proprietes, std::vector<CProprieteAcoustique*>(6, nullptr));
    EXPECT_EQ(recu.TransmissionPossible, std::vector<bool>(6, false));
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    // The box is built before the window opens, so cancelling the window does not take it away.
    ASSERT_NE(m_Projet->GetBatiment(), nullptr);
    EXPECT_EQ(d.ProprietesAcoustiques(), std::vector<CProprieteAcoustique*>(6, nullptr));

    // Closed with OK: the list comes back and OK is enabled.
    TypesDePlans(recu, {p, p, p, q, q, q});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(d.ButtonOK->isEnabled());

    // Pressed again with new dimensions: a new box, and the types chosen before are handed in.
    Dimensions("12", "6", "3");
    TypesDePlans(recu, recu.Proprietes, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(recu.Proprietes, (std::vector<CProprieteAcoustique*>{p, p, p, q, q, q}));
    // The new box starts with untyped planes. The list kept by the dialog is linked to them only
    // by OK, which is why the two lists differ here.
    EXPECT_EQ(ProprietesDesPlans(), std::vector<CProprieteAcoustique*>(6, nullptr)) << "types wait for OK";

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(d.Accepte());
    // Each of the four builds lays the views out afresh on the new building, zoomed to the whole.
    EXPECT_EQ(m_Hote.Compte("InitialiserVues"), 4);
    EXPECT_EQ(m_Hote.Compte("RafraichirVuesZoomTout"), 4);
    auto* boite = dynamic_cast<CBatimentCubique*>(m_Projet->GetBatiment());
    ASSERT_NE(boite, nullptr);
    // Three different values that also differ from the first 10, 5 and 4 show both that the last
    // typed dimensions win and that A, B and C go to length, width and height in that order.
    EXPECT_DOUBLE_EQ(boite->GetLongueur(), 12);
    EXPECT_DOUBLE_EQ(boite->GetLargeur(), 6);
    EXPECT_DOUBLE_EQ(boite->GetHauteur(), 3);
    EXPECT_EQ(ProprietesDesPlans(), (std::vector<CProprieteAcoustique*>{p, p, p, q, q, q}));
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, UneAnalyseParCasOuvreLaFenetreDesCas) {
    // The analysis type of the project decides which window opens: the default project of the test
    // above gets the octave window, this one the window per case.
    NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
    Dialogue();
    Dimensions("10", "5", "4");
    bool cas = false;
    Script().AjouterModal([&cas](QDialog& dialogue) {
        // The cast gives null for any other window class, so a wrong window leaves the flag false
        // and fails the check after the click.
        cas = qobject_cast<TDefinitionProprietesCas*>(&dialogue) != nullptr;
        return int(mrCancel);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(cas);
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, LesChampsSontRefusesDansLeurOrdre) {
    struct Cas {
        const char* nom;
        const char *a, *b, *c;
        const char* cle;
        const char* champ;   // the field that takes the focus or is emptied
        bool vide;           // the field is emptied
    };
    // All three texts are converted before any sign is looked at. With "1", "-1", "abc" the
    // message is therefore the one for c, although b is already negative. Zero is refused with the
    // same message as a negative value.
    const Cas cas[] = {
        {"champs vides", "", "", "", "MSG_ERR_044", "A", false},
        {"b pas un nombre", "1", "x", "1", "MSG_ERR_045", "B", false},
        {"conversion de c avant le signe de b", "1", "-1", "abc", "MSG_ERR_046", "C", false},
        {"a negatif", "-2", "1", "1", "MSG_ERR_047", "A", true},
        {"b negatif", "1", "-1", "1", "MSG_ERR_048", "B", true},
        {"a nul", "0", "1", "1", "MSG_ERR_047", "A", true},
        {"b nul", "1", "0", "1", "MSG_ERR_048", "B", true},
        {"c nul", "1", "1", "0", "MSG_ERR_049", "C", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The dialog is opened again for each row, so a focus or an emptied field left by the
        // previous row cannot satisfy the checks.
        TDefinitionBatimentCubique& d = Dialogue();
        Dimensions(c.a, c.b, c.c);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        // Montres() hands over the texts shown since its last call, while Messages() still holds
        // the full entries afterwards, with their type and buttons.
        const auto& message = Messages().back();
        EXPECT_EQ(message.Type, TypeMessage::Simple);
        EXPECT_EQ(message.Boutons, MB_OK);
        auto* champ = m_Harnais.Controle<QLineEdit>(c.champ);
        // A text that is not a number stays in its field, which takes the focus for correction. A
        // number out of range is wiped instead.
        if (c.vide) EXPECT_TRUE(champ->text().isEmpty());
        else EXPECT_EQ(d.focusWidget(), champ) << "the field takes the focus";
        // The project is shared by all the rows, so this also shows that no earlier refusal left a
        // building behind.
        EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
        EXPECT_FALSE(d.ButtonOK->isEnabled());
    }

    // A plane without a type at OK builds nothing.
    TDefinitionBatimentCubique& d = Dialogue();
    Dimensions("10", "5", "4");
    // The handler is called directly because the button is still disabled, and Qt ignores a click
    // on a disabled button.
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_043")});
    EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
    EXPECT_FALSE(d.Accepte());
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, AnnulerDemandeSiUnBatimentEstConstruit) {
    // One property exists beforehand, so the counts below can tell it from the one created while
    // the dialog is open.
    AjouterPropriete("deja la");
    // Before any build: no question, the window closes.
    TDefinitionBatimentCubique& avant = Dialogue();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(avant.isVisible());
    EXPECT_EQ(avant.result(), mrCancel);

    TDefinitionBatimentCubique& d = Dialogue();
    Dimensions("10", "5", "4");
    // The plane-type window creates a property and gives it to every plane.
    Script().AjouterModal([this](QDialog& dialogue) {
        auto* plans = dynamic_cast<CPlansProprietes*>(&dialogue);
        if (!plans) return int(mrCancel);
        // AjouterPropriete runs once and its pointer is copied into the six entries. The project
        // thus goes from one property to two, not to seven.
        plans->ProprietesPlans.assign(6, AjouterPropriete("creee"));
        return int(mrOk);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 2);

    // No: the window and the building stay.
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    ASSERT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_004")});
    const auto& question = Messages().back();
    EXPECT_EQ(question.Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(question.Type, TypeMessage::Question);
    EXPECT_EQ(question.Boutons, MB_YESNO);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(m_Projet->GetBatiment(), nullptr);

    // The close box asks the same; Yes removes the building, the property stays.
    Script().AjouterReponse(IDYES);
    // close() goes through the close event like the box in the title bar, a different way in from
    // the button pressed above.
    d.close();
    // Exactly one text again, since the question answered No was already taken out by the earlier
    // call.
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_004")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
    EXPECT_EQ(m_Hote.Appels.back(), "RafraichirVues") << "the views redrawn without it";
    EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), 2) << "the properties stay the project's";
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, UnPointTapeDevientLeSeparateurDuLieu) {
    // The separator is shared by the whole program, so the current one is kept here and put back
    // before the test ends.
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    TDefinitionBatimentCubique& d = Dialogue();
    Dimensions("1.5", "2,25", "3");
    EXPECT_EQ(d.A->text(), QStringLiteral("1,5"));
    SRecu recu;
    TypesDePlans(recu, std::vector<CProprieteAcoustique*>(6, nullptr), mrCancel);
    // The result is not asserted here: a failing ASSERT leaves the function at once, and the comma
    // would then stay in force for the tests that follow.
    m_Harnais.Cliquer("ButtonTypeDePlan");
    DefinirSeparateurDecimal(separateur);
    auto* boite = dynamic_cast<CBatimentCubique*>(m_Projet->GetBatiment());
    ASSERT_NE(boite, nullptr);
    // With the comma in force, the typed "1.5" has become "1,5" and reads as 1.5, while "2,25" is
    // read as it was typed.
    EXPECT_DOUBLE_EQ(boite->GetLongueur(), 1.5);
    EXPECT_DOUBLE_EQ(boite->GetLargeur(), 2.25);
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, EclairageNaturelDouzeLignesDonneesALaFenetreOptique) {
    NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_AUCUNE, ECLAIRAGE_NATUREL);
    std::vector<CProprieteEclairage*> materiaux;
    for (int i = 0; i < 12; ++i) {
        auto materiau = std::make_unique<CProprieteEclairage>();
        materiau->SetNumero(i + 1);
        // The raw pointer is taken before the move, which hands ownership to the project. The list
        // stays usable as long as the project keeps the materials.
        materiaux.push_back(materiau.get());
        ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::move(materiau)), 1);
    }
    TDefinitionBatimentCubique& d = Dialogue();
    // Natural lighting counts two sides for each of the six planes. The list already has its full
    // size on opening, before any dimension is typed.
    EXPECT_EQ(d.ProprietesOptiques().size(), 12u);
    Dimensions("10", "5", "4");
    // The optical window is handed the twelve lines, inner sides first, and twelve empty entries.
    std::vector<std::string> lignes;
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* optique = qobject_cast<TDefinitionProprietesOptique*>(&dialogue);
        if (!optique) return int(mrCancel);
        EXPECT_TRUE(optique->OuvertParDialogue);
        EXPECT_EQ(optique->GetTypeDePlanEdite(), TDefinitionProprietesOptique::kChoix);
        for (int i = 0; i < optique->ListePlans->count(); ++i) lignes.push_back(DepuisQ(optique->ListePlans->item(i)->text()));
        EXPECT_EQ(optique->ProprietesPlans, std::vector<CProprieteEclairage*>(12, nullptr));
        // Twelve different materials, so that two swapped entries would show up in the links
        // checked after OK.
        optique->ProprietesPlans = materiaux;
        return int(mrOk);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_EQ(lignes.size(), 12u);
    EXPECT_EQ(lignes, d.LignesPlans(*m_Projet));
    EXPECT_EQ(lignes[0], "ploc1" + Texte("LIB_Avant") + "-" + Texte("LIB_Interieur"));
    EXPECT_EQ(lignes[6 + 5], "ploc6" + Texte("LIB_Plafond") + "-" + Texte("LIB_Exterieur"));
    EXPECT_EQ(d.ProprietesOptiques(), materiaux);
    EXPECT_TRUE(d.ButtonOK->isEnabled());

    // OK links entry i to face 0 of room plane i and entry i + 6 to its face 1.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    const CBatiment* batiment = m_Projet->GetBatiment();
    ASSERT_NE(batiment, nullptr);
    for (int i = 0; i < 6; ++i) {
        // For i = 2, entry 2 must be on face 0 of the third plane and entry 8 on its face 1.
        EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetProprieteEclairage(0), materiaux[i]);
        EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetProprieteEclairage(1), materiaux[i + 6]);
    }
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, LaFenetreOptiqueEnSelecteur_Lisible) {
    NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_AUCUNE, ECLAIRAGE_ARTIFICIEL);
    TDefinitionBatimentCubique& d = Dialogue();
    Dimensions("10", "5", "4");
    Script().AjouterModal([](QDialog& dialogue) {
        auto* optique = qobject_cast<TDefinitionProprietesOptique*>(&dialogue);
        if (!optique) return int(mrCancel);
        // The script stands in for the modal run, so the window has to be shown here before its
        // texts are measured and its picture taken.
        optique->show();
        optique->ListePlans->item(0)->setSelected(true);
        optique->ListePlans->item(2)->setSelected(true);
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(*optique).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*optique), Noms{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(*optique, "TDefinitionProprietesOptique_selecteur").empty());
        // Leaves by the window's own button and returns the result that it set, so the cancel path
        // of the window itself is exercised too.
        optique->ButtonAnnuler->click();
        return optique->result();
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_FALSE(d.ButtonOK->isEnabled()) << "cancelled";
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentCubiqueTest, Capture_Lisible) {
    TDefinitionBatimentCubique& d = Dialogue();
    Dimensions("10", "5", "4");
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionBatimentCubique").empty());
    // This window is built directly on the host, beside the dialog that the harness is driving,
    // and goes away with the test.
    TDefinitionArchitectureBatiment choix(m_Hote);
    choix.show();
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(choix).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(choix, "TDefinitionArchitectureBatiment").empty());
}

}  // namespace
