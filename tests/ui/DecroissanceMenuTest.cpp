// The main window's results view entry opens the indicator window of the current calculation
// type. The workshop sample holds a decay zone and a Tr case; the files of a finished
// calculation are laid out by hand and its results taken as read.
#include <gtest/gtest.h>

#include <string>

#include "FenetreAvecProjets.h"
#include "model/projet/CProjet.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatTr.h"
#include "support/CalculsTest.h"
#include "support/FichiersTest.h"
#include "ui/principal/TMainFenetre.h"

namespace {

class VisualiserResultats : public FenetreAvecProjetsTest {
protected:
    VisualiserResultats() : FenetreAvecProjetsTest({.Parametres = true}) {}
    ~VisualiserResultats() override {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
    }
    // The workshop open, of that type, with the results of a finished calculation in the model.
    void Preparer(TypeCalcul type) {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
        const std::string chemin = m_Dossier + "/atelier.hvn";
        ASSERT_TRUE(EcrireFichierTest(chemin, LireFichierTest(HALVANE_SOURCES "/samples/atelier.hvn")));
        Ouvrir(chemin);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Fenetre().Projet()->SetTypeCalculAcoustique(type);
        const std::string base = Fenetre().GetBaseCalcul(type);
        m_Calculs.Preparer(base, ETAT_TERMINE);
        ASSERT_TRUE(EcrireFichierTest(base + ".err", ""));
        Fenetre().ResultatsCharges = true;
    }
    // The window the entry shows, by its form name.
    std::string FenetreMontree() {
        std::string nom;
        Script().AjouterModal([&nom](QDialog& fenetre) {
            nom = fenetre.objectName().toStdString();
            return static_cast<int>(mrOk);
        });
        Fenetre().MenuResultatVisualiserClick(nullptr);
        Script().VerifierScriptEpuise();
        return nom;
    }

    CCalculsTest m_Calculs;
};

TEST_F(VisualiserResultats, OuvreLaFenetreDuTypeCourant) {
    Preparer(CALCUL_DL2);
    EXPECT_EQ(FenetreMontree(), "ResultatDecroissance");
    // The decay window stays with the main window; a second look shows the same one.
    TResultatDecroissance* decroissance = Fenetre().ResultatDecroissance;
    ASSERT_NE(decroissance, nullptr);
    EXPECT_EQ(FenetreMontree(), "ResultatDecroissance");
    EXPECT_EQ(Fenetre().ResultatDecroissance, decroissance);

    Preparer(CALCUL_TR);
    EXPECT_EQ(FenetreMontree(), "ResultatTr");
    EXPECT_EQ(Fenetre().ResultatTr, nullptr);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace
