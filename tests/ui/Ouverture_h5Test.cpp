// The main window's own handlers that open the dialogs of the project definition, the optical
// properties, the groups and the summary: the menu entries, the paste from a view and the edit of
// an entity from the summary editor, driven through a main window that is never shown.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TDefinitionDuProjet.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TEditionResume.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TPositionGroupe.h"
#include "FenetreAvecProjets.h"
#include "TypesOptiques.h"

namespace {

// The optical properties window of a lighting project, from the Définition menu (every face,
// listed by the window) and from the summary editor's edit of a material (on that material).
class OuvertureH5Optique : public FenetreAvecProjetsTest {};

TEST_F(OuvertureH5Optique, LeMenuEtLEditionDUnMateriauOuvrentLaFenetreOptique) {
    Fenetre().FileNew(Fenetre().MenuFichierNouveau);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    CProjet& projet = *Fenetre().Projet();
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetTypeEclairage(ECLAIRAGE_ARTIFICIEL);
    projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    Fenetre().ProjetDefini = true;
    Fenetre().MettreAJourMenus();
    CProprieteEclairage* materiau = AjouterMateriauOptique(projet);

    SRecuOptique recu;
    TypesOptiques(Script(), recu, {}, mrCancel);
    Fenetre().MenuDefinitionProprietes->trigger();
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, TDefinitionProprietesOptique::kChoix);
    EXPECT_EQ(recu.Lignes.size(), 6u) << "the six room planes";

    TypesOptiques(Script(), recu, {}, mrCancel);
    EXPECT_TRUE(EditerEntiteParType(*materiau, 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, 0);
    EXPECT_TRUE(recu.Lignes.empty());
    Script().VerifierScriptEpuise();
}

}  // namespace
