// The main window's own entries that open the acoustic property, emission, background-noise,
// atmospheric-absorption and fitting-zone dialogs, and the editing openers of the views and the
// summary editor: each opens the window of the project's analysis, in the mode of its entry, and
// a fitting grid reaches the project only when it changed.
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/ProjetEssai.h"
#include "ui/acoustique/ListePlansProprietes.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/principal/EditionEntites.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureH4Test : public FenetreAvecProjetsTest {
protected:
    // The project built by `projet`, saved and opened through the menu as the user would.
    CProjet& Projet(ProjetEssai& projet) {
        const std::string chemin = m_Dossier + "/projet" + std::to_string(++m_Projets) + ".hvn";
        {
            const std::unique_ptr<CProjet> construit = projet.Construire();
            const CProjetCourantGarde garde(construit.get());
            EXPECT_EQ(construit->Sauver(chemin), 1);
        }
        Ouvrir(chemin);
        CProjet* ouvert = Fenetre().Projet();
        EXPECT_NE(ouvert, nullptr) << chemin;
        Montres();
        return *ouvert;
    }
    CProjet& Projet(ProjetEssai&& projet) { return Projet(projet); }

    // Scripts the next modal show: the window's class name goes to `ouverte`, closed with Cancel.
    void NoterOuverture(std::string& ouverte) {
        Script().AjouterModal([&ouverte](QDialog& dialogue) {
            ouverte = dialogue.metaObject()->className();
            return int(mrCancel);
        });
    }

    int m_Projets = 0;
};

// The Definition menu's entries open the window of the project's analysis.
TEST_F(OuvertureH4Test, LesEntreesDuMenuOuvrentLesFenetresDuBruitEtDeLAbsorption) {
    struct Cas {
        int nbCas;
        QAction* TMainFenetre::*entree;
        const char* classe;
    };
    const Cas cas[] = {
        {0, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondOctave"},
        {3, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondCas"},
        {0, &TMainFenetre::MenuDefinitionAbsorptionAtmospherique, "TDefinitionAbsorptionAtmospherique"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        ProjetEssai projet;
        if (c.nbCas > 0)
            projet.Cas(c.nbCas);
        else
            projet.Octaves();
        Projet(projet.Boite());
        std::string ouverte;
        NoterOuverture(ouverte);
        QAction* action = Fenetre().*c.entree;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(ouverte, c.classe);
        Script().VerifierScriptEpuise();
    }
}

}  // namespace
