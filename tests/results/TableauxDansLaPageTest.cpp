// Every line of a saved result table fits between the page's margins, measured in the faces'
// character widths: a line one character too wide wraps in a word processor and leaves its last
// letters alone on the next line. Over the samples computed by the built engines, every table of
// the acoustic tables window and the lighting table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "support/CalculEclairageEssai.h"
#include "support/DialogueEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/LectureRapport.h"
#include "support/ResultatsEchantillon.h"

namespace {

size_t LigneLaPlusLongue(const std::string& texte) {
    std::istringstream flux(texte);
    size_t plusLongue = 0;
    for (std::string ligne; std::getline(flux, ligne);) plusLongue = std::max(plusLongue, ligne.size());
    return plusLongue;
}

class TableauxDansLaPage : public CResultatsEchantillonTest {};

// The engine's extracts hold lines of 82 characters (absorptions) and more (the impact table's
// note on useful rays), too many for Courier New 10 points across the page.
TEST_F(TableauxDansLaPage, ToutesLesLignesDesTableauxAcoustiques) {
    struct Cas {
        const char* echantillon;
        TypeCalcul type;
        std::vector<const char*> titres;
    };
    const Cas cas[] = {
        {"atelier.hvn", CALCUL_PROPAGATION,
         {"LIB_ResultatsNiveaux", "LIB_ResultatsImpactsPlans", "LIB_ResultatsImpactsCellules",
          "LIB_ResultatsAbsorptionSans", "LIB_ResultatsAbsorptionAvec"}},
        {"atelier.hvn", CALCUL_TR, {"LIB_Tr", "LIB_ResultatsResidus", "LIB_ResultatsAbsorptionSans"}},
        {"atelier.hvn", CALCUL_DL2, {"LIB_DL2"}},
        {"bureau.hvn", CALCUL_D2S, {"LIB_D2S", "LIB_STI"}},
        {"bureau.hvn", CALCUL_DN, {"LIB_DN"}},
    };
    size_t plusLongue = 0;
    for (const Cas& c : cas) {
        Ouvrir(c.echantillon, c.type);
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeFond(HALVANE_SOURCES "/data/acoustique/bdd_bdf.txt"), 1);
        for (const char* titre : c.titres) {
            SCOPED_TRACE(std::string(c.echantillon) + " " + titre);
            TResultatTableauAcoustique fenetre;
            fenetre.setWindowTitle(VersQ(Texte(titre)));
            Montrer(fenetre);
            ASSERT_TRUE(fenetre.isVisible());
            plusLongue = std::max(plusLongue, LigneLaPlusLongue(fenetre.ContenuResultat()));

            const std::string chemin = m_Harnais.Racine() + "/tableau.txt";
            std::filesystem::remove(chemin);
            m_Harnais.Script().AjouterFichier(chemin);
            fenetre.SpeedButtonSaveAsClick();
            const std::string rtf = LireFichierTest(chemin);
            ASSERT_TRUE(rtf.starts_with("{\\rtf1"));
            EXPECT_EQ(LignesHorsPage(rtf), std::vector<std::string>{});
        }
    }
    EXPECT_GT(plusLongue, 90u) << "the long extract lines were shown";
}

class TableauEclairageDansLaPage : public DialogueSurHoteTest {};

// The sample's 9 x 7 work plane: nine values, each followed by two tabs, ran past the page on the
// default stops.
TEST_F(TableauEclairageDansLaPage, GrillesDeLEchantillon) {
    for (const char* echantillon : {"eclairage_artificiel.hvn"}) {
        CProjet& projet = OuvrirFichier(std::string(HALVANE_SOURCES) + "/samples/" + echantillon);
        const CDossierTemporaire dossier("lumex");
        ASSERT_EQ(CalculerEclairageEssai(projet, dossier.Chemin()), 1);
        m_Hote.Base = m_Harnais.Racine() + "/etude";
        TResultatTableauEclairage fenetre(m_Hote);
        fenetre.show();
        m_Harnais.Piloter(fenetre);
        const std::string chemin = m_Harnais.Racine() + "/eclairements.txt";
        std::filesystem::remove(chemin);
        Script().AjouterFichier(chemin);
        fenetre.BoutonEnregistrerClick();
        const std::string rtf = LireFichierTest(chemin);
        ASSERT_TRUE(rtf.starts_with("{\\rtf1"));
        EXPECT_EQ(LignesHorsPage(rtf), std::vector<std::string>{});
    }
}

}  // namespace
