// The acoustic calculation command, the calculation manager started or woken from the main
// window, and the result items that open no window of their own.
#include <QAction>
#include <QStatusBar>
#include <functional>
#include <memory>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CBruit.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "ui/acoustique/TDefinitionBruitDeFond.h"
#include "FauxGestionnaire.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

// Drives the main window's menu actions and checks what the user would see: messages, the
// calculation window, the state of the project. Most tests open a workshop project copied into the
// test folder, queue the answers, file choices and modal windows they expect, then trigger the
// action. The queueing has to come first, because the dialogs are answered while the action runs.
// Afterwards the tests compare the drained messages, the count of calculation windows and the
// project's values. Looped cases share the project file, the window and the counter, so each case
// sets up again what it relies on.
class CalculTest : public FenetreAvecProjetsTest {
protected:
    CalculTest() : FenetreAvecProjetsTest({.Parametres = true}) {}

    std::string CopieAtelier() {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        // Without an overwrite option copy_file throws when the target exists, so a second call in
        // the same folder would fail. OuvrirAtelier keeps the path in m_Atelier for this reason.
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin);
        return chemin;
    }

    // Opens a copy of the workshop, lets `regler` change its project, and leaves it unmodified
    // with its background noise defined and its 1000 Hz absorption given unless `regler` changes
    // them.
    CProjet& OuvrirAtelier(const std::function<void(CProjet&)>& regler) {
        // Later cases reopen the same file, including what an earlier case saved into it. `regler`
        // must therefore set each value its case depends on, not count on the sample's original
        // content.
        if (m_Atelier.empty()) m_Atelier = CopieAtelier();
        Ouvrir(m_Atelier);
        CProjet& projet = *Fenetre().Projet();
        // Sized for the case count of the project as opened, and set before `regler` runs so that
        // `regler` can override it. A `regler` that changes the number of cases has to supply a
        // new one.
        projet.SetBruitDeFond(std::make_unique<CBruitDeFond>(projet.GetNbCas()));
        regler(projet);
        // Comes after `regler`, whose changes could leave the project modified: the calculation
        // command would then ask for a file to save to before opening its window.
        projet.SetModifie(false);
        // Drains the messages of the opening, so that the next Montres() holds just those of the
        // command under test.
        Montres();
        return projet;
    }
    // The calculation window's modal show, cancelled; counted in m_FenetresCalcul.
    void AttendreFenetreCalcul() {
        Script().AjouterModal([this](QDialog& fenetre) {
            EXPECT_NE(dynamic_cast<TCalculAcoustique*>(&fenetre), nullptr);
            ++m_FenetresCalcul;
            return static_cast<int>(mrCancel);
        });
    }
    // Reads the project the window holds now, one value per case, so the result can be compared as
    // a whole with an expected list.
    std::vector<double> Absorptions() const {
        std::vector<double> valeurs;
        const CProjet& projet = *m_Fenetre->Projet();
        for (int i = 0; i < projet.GetNbCas(); ++i) valeurs.push_back(projet.GetAbsorptionAtmospherique(i));
        return valeurs;
    }

    std::string m_Atelier;
    // Adds up over a whole test. Loops put it back to 0 before each trigger, otherwise the second
    // case would see 2 instead of 1.
    int m_FenetresCalcul = 0;
};

// The marker for an absorption that was not given. Lists are compared exactly, so an entry left
// incomplete must still hold this very value.
constexpr double kNonDonnee = -9999.0;

TEST_F(CalculTest, LeGestionnaireEstLanceOuPrevenu) {
    // Nothing beside the test program is called HalvaneCalcul: the start fails and says so.
    if (NombreProcessus("HalvaneCalcul") == 0) {
        Fenetre().MenuGestionCalculAcoustiqueClick(Fenetre().MenuGestionCalculAcoustique);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_426")});
    }
    // A running manager is only told, through the empty signal file.
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    ASSERT_GT(NombreProcessus("HalvaneCalcul"), 0);
    // The file must be absent beforehand, or finding it after the click would not prove that the
    // click wrote it.
    ASSERT_FALSE(fs::exists(CheminSignalAffiche()));
    Fenetre().MenuGestionCalculAcoustique->trigger();
    ASSERT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_EQ(fs::file_size(CheminSignalAffiche()), 0u);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculTest, LAbsorptionAtmospheriqueEstCompleteeSurDemande) {
    using V = std::vector<double>;
    // Index 3 is 1000 Hz. Yes replaces the whole table, not just the gaps: from {0.1, 0.2, 0.3,
    // not given, 0.009, ...} the first three become not given and 0.009 at 2000 Hz becomes
    // 0.00276.
    const V parDefaut = {kNonDonnee, kNonDonnee, kNonDonnee, 0.00138, 0.00276, 0.00576, 0.01036};
    struct Cas {
        const char* nom;
        V avant;
        std::vector<int> reponses;   // to MSG_QUES_042
        V apres;
        bool fenetre;
    };
    // Only the 1000 Hz entry decides whether the question is asked: the first case lacks six of
    // seven bands and still goes straight to the window. A refusal stops the command before the
    // window.
    const Cas cas[] = {
        {"1000 Hz donne, 500 Hz non: rien n'est demande",
         {kNonDonnee, kNonDonnee, kNonDonnee, 0.002, kNonDonnee, kNonDonnee, kNonDonnee}, {},
         {kNonDonnee, kNonDonnee, kNonDonnee, 0.002, kNonDonnee, kNonDonnee, kNonDonnee}, true},
        {"1000 Hz absent, Oui: toute la table, meme sur 2000 Hz",
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, {IDYES}, parDefaut, true},
        {"1000 Hz absent, Non: rien ne change et pas de fenetre",
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, {IDNO},
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier([&](CProjet& projet) {
            // All seven bands are written, since the file may carry the table completed and saved
            // by the previous case.
            for (int bande = 0; bande < 7; ++bande) projet.SetAbsorptionAtmospherique(bande, c.avant[bande]);
        });
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);
        // Completed, the project is modified: it is saved where it was before the window opens.
        if (c.apres != c.avant) Script().AjouterFichier(m_Atelier);
        if (c.fenetre) AttendreFenetreCalcul();
        m_FenetresCalcul = 0;
        // A disabled action may ignore trigger(), which would look like a command that did
        // nothing.
        ASSERT_TRUE(Fenetre().MenuCalculAcoustique->isEnabled());
        Fenetre().MenuCalculAcoustique->trigger();

        // Copies the last messages, as many as there were answers, before Montres() drains them.
        // With no answer scripted the range is empty and the size check below proves that nothing
        // was asked.
        const std::vector<CServicesScriptes::SMessage> questions(Messages().end() - c.reponses.size(), Messages().end());
        const std::vector<std::string> montres = Montres();
        EXPECT_EQ(montres.size(), c.reponses.size());
        for (const CServicesScriptes::SMessage& question : questions) {
            EXPECT_EQ(question.Texte, Texte("MSG_QUES_042"));
            EXPECT_EQ(question.Titre, Texte("MSG_CONFIRMATION"));
            EXPECT_EQ(question.Type, TypeMessage::Question);
            EXPECT_EQ(question.Boutons, MB_YESNO);
        }
        EXPECT_EQ(Absorptions(), c.apres);
        EXPECT_EQ(m_FenetresCalcul, c.fenetre ? 1 : 0);
        // Holds for each case by a different route: an unchanged table leaves the project
        // unmodified, a completed one is saved to m_Atelier on the way.
        EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    }
}

TEST_F(CalculTest, EnAnalyseParCasSeulsLesCasNonDonnesSontCompletes) {
    OuvrirAtelier([](CProjet& projet) {
        projet.SetTypeAnalyse(ANALYSE_CAS);
        projet.SetNbCas(3);
        // OuvrirAtelier sized the background noise for the earlier case count, so it is rebuilt
        // for the 3 cases set just above.
        projet.SetBruitDeFond(std::make_unique<CBruitDeFond>(3));
        projet.SetAbsorptionAtmospherique(0, kNonDonnee);
        projet.SetAbsorptionAtmospherique(1, 0.004);
        projet.SetAbsorptionAtmospherique(2, kNonDonnee);
    });
    Script().AjouterReponse(IDYES);
    Script().AjouterFichier(m_Atelier);
    AttendreFenetreCalcul();
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    // Two cases lack a value, yet the question is asked once for both.
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_042")});
    // Cases 0 and 2 receive 0.00138, the same value the default table gives at 1000 Hz. Case 1
    // keeps its own 0.004, unlike the band analysis, where Yes overwrites given values too.
    EXPECT_EQ(Absorptions(), (std::vector<double>{0.00138, 0.004, 0.00138}));
    EXPECT_EQ(m_FenetresCalcul, 1);
}

TEST_F(CalculTest, LeBruitDeFondEstProposeAuCalculDePropagation) {
    struct Cas {
        const char* nom;
        TypeCalcul type;
        enum { Aucun, Indefini, Defini } bruit;
        std::vector<int> reponses;   // to MSG_QUES_068
    };
    // The question needs both a propagation calculation and an undefined level. DL2 with all
    // levels undefined asks nothing, and neither does propagation with a complete noise.
    const Cas cas[] = {
        {"propagation sans bruit de fond, Non", CALCUL_PROPAGATION, Cas::Aucun, {IDNO}},
        {"propagation, un niveau indefini, Oui", CALCUL_PROPAGATION, Cas::Indefini, {IDYES}},
        {"propagation, bruit de fond defini", CALCUL_PROPAGATION, Cas::Defini, {}},
        {"DL2 sans bruit de fond", CALCUL_DL2, Cas::Aucun, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier([&](CProjet& projet) {
            projet.SetTypeCalculAcoustique(c.type);
            // A project without a background noise keeps every level undefined.
            if (c.bruit == Cas::Aucun)
                projet.GetBruitDeFond()->SetNiveaux(std::vector<double>(projet.GetNbCas(), CBruit::kNiveauIndefini));
            // A single undefined level among otherwise defined ones is enough to bring up the
            // question.
            if (c.bruit == Cas::Indefini) projet.GetBruitDeFond()->SetNiveau(2, CBruit::kNiveauIndefini);
        });
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);
        // Yes opens the background-noise window first.
        bool bruitDeFond = false;
        // Queued ahead of the calculation window because the noise window opens first. It is
        // cancelled here, which does not keep the calculation window from following.
        if (c.reponses == std::vector<int>{IDYES})
            Script().AjouterModal([&bruitDeFond](QDialog& fenetre) {
                bruitDeFond = dynamic_cast<TDefinitionBruitDeFondOctave*>(&fenetre) != nullptr;
                return static_cast<int>(mrCancel);
            });
        AttendreFenetreCalcul();
        m_FenetresCalcul = 0;
        Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
        EXPECT_EQ(bruitDeFond, c.reponses == std::vector<int>{IDYES});
        std::vector<std::string> attendus;
        if (!c.reponses.empty()) attendus.push_back(Texte("MSG_QUES_068"));
        EXPECT_EQ(Montres(), attendus);
        // Whatever the answer, the calculation window follows.
        EXPECT_EQ(m_FenetresCalcul, 1);
    }
}

TEST_F(CalculTest, UnProjetModifieEstEnregistreAvantLaFenetre) {
    CProjet& projet = OuvrirAtelier([](CProjet&) {});
    projet.SetTitre("Atelier renomme");
    ASSERT_TRUE(projet.EstModifie());

    // The save is cancelled: no window opens.
    const size_t demandes = Script().DemandesFichier().size();
    // An empty choice stands for the user cancelling the file dialog.
    Script().AjouterFichier(std::nullopt);
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    // Exactly one more request than before: the command asked for a file once and did not ask
    // again after the cancel.
    ASSERT_EQ(Script().DemandesFichier().size(), demandes + 1);
    EXPECT_TRUE(Script().DemandesFichier().back().Enregistrer);
    EXPECT_EQ(m_FenetresCalcul, 0);
    EXPECT_TRUE(Fenetre().Projet()->EstModifie());

    // Saved: the window opens on the saved project.
    Script().AjouterFichier(m_Atelier);
    AttendreFenetreCalcul();
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    EXPECT_EQ(m_FenetresCalcul, 1);
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    // Covers both clicks, as nothing drained the messages in between: neither the cancelled save
    // nor the completed one shows a message.
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculTest, DesResultatsPerimesNeSontPasMontres) {
    Ouvrir(CopieAtelier());
    ASSERT_NE(Fenetre().Projet(), nullptr);
    Montres();
    for (QAction* element : {Fenetre().MenuResultatTableauxNiveaux, Fenetre().MenuResultatVisualiser,
                             Fenetre().MenuResultatSaisie, Fenetre().MenuResultatImporter}) {
        SCOPED_TRACE(element->objectName().toStdString());
        element->setEnabled(true);   // the menu state would keep them out of reach
        element->trigger();
        // Montres() drains on each pass, so each item must show the error itself, exactly once.
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_561")});
        EXPECT_FALSE(Fenetre().ResultatsCharges);
    }
}

TEST_F(CalculTest, EnEclairageVisualiserEtSaisieChoisissentLesCartes) {
    const std::string chemin = m_Dossier + "/lumiere.hvn";
    {
        // The block ends the local project and its guard before the window opens the saved file.
        // The guard is declared second and so is destroyed first, while the project still exists.
        CProjet lumiere(0);
        CProjetCourantGarde garde(&lumiere);
        lumiere.SetDomaine(DOMAINE_ECLAIRAGE);
        ASSERT_EQ(lumiere.Sauver(chemin), 1);
    }
    Ouvrir(chemin);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    struct Cas {
        QAction* TMainFenetre::*Element;
        bool Calculees;
        const char* Statut;
    };
    // Visualiser comes twice on purpose: triggering a checkable action can toggle its mark off,
    // and a second click must leave it checked with the maps still in view mode.
    for (const Cas& c : {Cas{&TMainFenetre::MenuResultatSaisie, false, "MSG_INFO_002"},
                         Cas{&TMainFenetre::MenuResultatVisualiser, true, "MSG_INFO_001"},
                         Cas{&TMainFenetre::MenuResultatVisualiser, true, "MSG_INFO_001"}}) {
        SCOPED_TRACE(c.Statut);
        QAction* element = Fenetre().*c.Element;
        element->setEnabled(true);
        element->trigger();
        EXPECT_EQ(Fenetre().CartesCalculees, c.Calculees);
        // The two marks exclude each other and follow CartesCalculees: viewing checks Visualiser,
        // entry checks Saisie.
        EXPECT_EQ(Fenetre().MenuResultatVisualiser->isChecked(), c.Calculees);
        EXPECT_EQ(Fenetre().MenuResultatSaisie->isChecked(), !c.Calculees);
        EXPECT_EQ(Fenetre().StatusLine->currentMessage(), VersQ(Texte(c.Statut)));
    }
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
