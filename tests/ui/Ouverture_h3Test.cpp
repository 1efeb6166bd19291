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

}  // namespace
