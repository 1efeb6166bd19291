// The main window opens the source, receiver, case and decay-zone windows on their index from its
// menu, its views' Enter, an entity picked in a view and the summary editor; and a launch from the
// calculation window on the main window runs through the manager to the results.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "manager/CGestionnaireCalculs.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"
#include "ui/acoustique/TDefinitionTypeCalculAcoustique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TGraphique.h"
#include "FauxGestionnaire.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureH3Test : public FenetreAvecProjetsTest {
protected:
    ~OuvertureH3Test() override {
        // The views' entered point and marker are the process's.
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    // The built project, of that calculation type, saved and opened in the main window.
    CProjet& OuvrirProjet(ProjetEssai& essai, TypeCalcul type = CALCUL_PROPAGATION) {
        essai.Projet().SetTypeCalculAcoustique(type);
        const std::string chemin = m_Dossier + "/essai" + std::to_string(++m_Numero) + ".hvn";
        EXPECT_TRUE(EcrireFichierTest(chemin, OctetsProjet(essai.Projet())));
        Ouvrir(chemin);
        Montres();
        return *Fenetre().Projet();
    }

    int m_Numero = 0;

    // What the next modal show was given: the window's class, its index and its owner.
    struct SOuverture {
        std::string Classe;
        int Indice = -99;
        QWidget* Proprietaire = nullptr;
    };
    void Attendre(SOuverture& ouverture) {
        ouverture = {};
        Script().AjouterModal([&ouverture](QDialog& d) {
            ouverture.Proprietaire = d.parentWidget();
            ouverture.Classe = d.metaObject()->className();
            if (auto* s = qobject_cast<TDefinitionSourceAcoustique*>(&d)) ouverture.Indice = s->GetIndiceEdition();
            if (auto* r = qobject_cast<TDefinitionRecepteurAcoustique*>(&d)) ouverture.Indice = r->GetIndiceEdition();
            if (auto* c = qobject_cast<TDefinitionTypeCalculAcoustique*>(&d)) ouverture.Indice = c->GetIndiceEdition();
            return int(mrCancel);
        });
    }
};

// The views' Enter in the source and receiver modes, and the edit of a source or a cell from the
// summary or the views, open the windows with their index.
TEST_F(OuvertureH3Test, LesOuvreursDesSourcesEtRecepteursDonnentLeurIndice) {
    ProjetEssai essai;
    essai.Octaves().Boite().TypesSource(2).Source(1, {4, 1, 1}, "pompe").Source(1, {5, 1, 1}, "moteur");
    auto cellule = std::make_unique<CCelluleAcoustique>();
    cellule->SetCentre(2, 2, 1);
    ASSERT_EQ(essai.Projet().AjouterCelluleAcoustique(std::move(cellule)), 1);
    CProjet& projet = OuvrirProjet(essai);
    ASSERT_EQ(projet.GetNbSourcesAcoustiques(), 2);

    SOuverture o;
    Attendre(o);
    Fenetre().MenuDefinitionSourcesClick(nullptr);
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);
    EXPECT_EQ(o.Classe, "TDefinitionSourceAcoustique");
    EXPECT_EQ(o.Indice, -2);
    EXPECT_EQ(o.Proprietaire, Fenetre().VueDessus);
    EXPECT_EQ(Fenetre().VueDessus->Mode, MODE_SOURCE);   // cancelled: the mode stays for another try

    Attendre(o);
    Fenetre().MenuDefinitionRecepteursClick(nullptr);
    Fenetre().VueFace->FormKeyDown(kToucheEntree);
    EXPECT_EQ(o.Classe, "TDefinitionRecepteurAcoustique");
    EXPECT_EQ(o.Indice, -1);

    projet.GetSourceAcoustique(1)->Selectionner(-1);
    Attendre(o);
    Fenetre().EditerEntite(projet.GetSourceAcoustique(1));
    EXPECT_EQ(o.Classe, "TDefinitionSourceAcoustique");
    EXPECT_EQ(o.Indice, 1);
    EXPECT_EQ(o.Proprietaire, &Fenetre());

    Attendre(o);
    EXPECT_TRUE(EditerEntiteParType(*projet.GetCelluleAcoustique(0), 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(o.Classe, "TDefinitionRecepteurAcoustique");
    EXPECT_EQ(o.Indice, 0);
    Attendre(o);
    EXPECT_TRUE(EditerEntiteParType(*projet.GetSourceAcoustique(0), 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(o.Indice, 0);
    EXPECT_TRUE(Montres().empty());
}

// The menu opens the window of the current type (none for Propagation); a case picked in a view
// opens its window on its index, and a Cancel leaves it deselected.
TEST_F(OuvertureH3Test, LeMenuEtLEditionOuvrentLaFenetreDuType) {
    SOuverture o;
    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_TR);
    Attendre(o);
    Fenetre().MenuDefinitionTypeCalculClick();
    EXPECT_EQ(o.Classe, "TDefinitionTypeCalculAcoustique");
    EXPECT_EQ(o.Indice, -2);

    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_DL2);
    Attendre(o);
    Fenetre().MenuDefinitionTypeCalculClick();
    EXPECT_EQ(o.Classe, "TDefinitionZoneDeDecroissance");

    // An unscripted show would fail the test.
    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_PROPAGATION);
    Fenetre().MenuDefinitionTypeCalculClick();

    ProjetEssai essai;
    essai.Octaves().Boite();
    for (double x : {3.0, 4.0}) {
        auto cas = std::make_unique<CTypeCalculAcoustiqueDN>();
        cas->SetPosition(2, 2, 1.5);
        CCellulesAcoustiques cellules;
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(x, 2, 1.2);
        cas->SetCellules(std::move(cellules));
        ASSERT_EQ(essai.Projet().AjouterCalculDN(std::move(cas)), 1);
    }
    CProjet& projet = OuvrirProjet(essai, CALCUL_DN);
    ASSERT_EQ(projet.GetNbCalculsDN(), 2);
    CTypeCalculAcoustiqueDN* second = projet.GetCalculDN(1);
    second->Selectionner(-1);
    Attendre(o);
    Fenetre().EditerEntite(second);
    EXPECT_EQ(o.Classe, "TDefinitionTypeCalculAcoustique");
    EXPECT_EQ(o.Indice, 1);
    EXPECT_FALSE(second->EstSelectionne());
    Script().VerifierScriptEpuise();
}

// From the window to the results: the launch queued, the manager's scan starting the built engine,
// the type label telling the run, and the result menus open once it ends.
class OuvertureH3LancementTest : public FenetreAvecProjetsTest {
protected:
    OuvertureH3LancementTest() : FenetreAvecProjetsTest({.Moteurs = true, .Parametres = true}) {}
};

TEST_F(OuvertureH3LancementTest, LeCalculLanceTourneEtOuvreSesResultats) {
    namespace fs = std::filesystem;
    const std::string chemin = m_Dossier + "/atelier.hvn";
    fs::copy_file(kAtelier, chemin);
    Ouvrir(chemin);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    Montres();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    TCalculAcoustique dialogue(Fenetre(), &Fenetre());
    dialogue.FormShow();
    // A short run: few rays and reflections for every source.
    dialogue.ListeSourceAcoustique->selectAll();
    dialogue.EditNbRayons->Edit->setText("200");
    dialogue.ButtonAppliquerClick();
    dialogue.EditNbReflexions->Edit->setText("10");
    // The changed settings are saved under the project's own name.
    if (dialogue.ParametresModifies()) Script().AjouterFichier(Fenetre().NomFichier);
    dialogue.ButtonOKClick();
    ASSERT_EQ(dialogue.ModalResult(), mrOk);
    ASSERT_EQ(Montres(), std::vector<std::string>{});

    const std::string base = Fenetre().GetBaseCalcul(CALCUL_PROPAGATION);
    const std::string libelle = Texte("LIB_Propagation");
    const std::string enCours = libelle + " / " + Texte("LIB_CalculEnCours");
    CGestionnaireCalculs calculs;
    EXPECT_TRUE(calculs.Scruter(1)) << "the window's signal";
    ASSERT_EQ(calculs.Lignes().size(), 1u);
    EXPECT_EQ(calculs.Lignes()[0].Chemin, base);
    EXPECT_FALSE(fs::exists(m_Harnais.Solveur() + "/liste_calculs_0.txt")) << "imported and deleted";

    bool vuEnCours = false;
    for (int essai = 0; essai < 60000; ++essai) {
        const CodeEtatCalcul etat = EtatCalcul(base);
        if (etat != ETAT_EN_ATTENTE && etat != ETAT_EN_COURS) break;
        Fenetre().TimerMenuResultatsAcoustiqueTimer();
        vuEnCours = vuEnCours || DepuisQ(Fenetre().LabelTypeCalcul->text()) == enCours;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    calculs.Scruter(1);
    ASSERT_EQ(EtatCalcul(base), ETAT_TERMINE) << LireFichierTest(base + ".err");
    EXPECT_EQ(calculs.Lignes()[0].Etat, kEtatOK);
    EXPECT_TRUE(vuEnCours);

    Fenetre().TimerMenuResultatsAcoustiqueTimer();
    EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle);
    EXPECT_TRUE(Fenetre().MenuResultatTableauxNiveaux->isEnabled());
    EXPECT_TRUE(Fenetre().MenuResultatVisualiser->isEnabled());
    ASSERT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    const CProjet& projet = *Fenetre().Projet();
    ASSERT_GT(projet.GetNbCellulesAcoustiques(), 0);
    EXPECT_FALSE(projet.GetCelluleAcoustique(0)->GetNiveaux().empty());
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace
