// The ".car" file of the manual acoustic map: the entered levels of the map cells written and
// read back, and the files refused without changing any cell.
#include "calculation/CartographieSaisie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

namespace fs = std::filesystem;

namespace {

// An octave project with two map cells: the first holds entered levels, the second never did.
class CartographieSaisie : public ProjetAcoustiqueTest {
protected:
    void SetUp() override {
        ProjetAcoustiqueTest::SetUp();
        for (int i = 0; i < 2; ++i) ASSERT_EQ(m_Projet->AjouterCelluleAcoustique(std::make_unique<CCelluleAcoustique>()), 1);
        Cellule(0).DimensionnerNiveauxSaisis(8);
        for (int j = 0; j < 8; ++j) Cellule(0).SetNiveauSaisi(j, 60.5f + j);
    }
    void Configurer(CProjet& projet) override {
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    }

    CCelluleAcoustique& Cellule(int i) const { return *m_Projet->GetCelluleAcoustique(i); }
    std::vector<float> Saisis(int i) const {
        std::vector<float> v;
        for (int j = 0; j < Cellule(i).GetNbNiveauxSaisis(); ++j) v.push_back(Cellule(i).GetNiveauSaisi(j));
        return v;
    }
    std::string Chemin(const std::string& nom) const { return m_Dossier / nom; }

    CDossierTemporaire m_Dossier{"car"};
};

TEST_F(CartographieSaisie, EcritureEtRelecture) {
    const std::string chemin = Chemin("atelier.car");
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien"));
    ASSERT_EQ(EcrireCartographieSaisie(*m_Projet, chemin), 1);
    // Seven octave values per cell (not the dB(A) place); a cell never entered writes -9999.
    EXPECT_EQ(LireFichierTest(chemin),
              "7\t2\n"
              "60.500000\t61.500000\t62.500000\t63.500000\t64.500000\t65.500000\t66.500000\t\n"
              "-9999.000000\t-9999.000000\t-9999.000000\t-9999.000000\t-9999.000000\t-9999.000000\t-9999.000000\t\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dossier.Chemin()), fs::directory_iterator{}), 1);   // no temporary left

    Cellule(0).SetNiveauSaisi(3, 0);
    Cellule(0).SetNiveauSaisi(7, 99);
    ASSERT_EQ(LireCartographieSaisie(*m_Projet, chemin), 1);
    EXPECT_EQ(Saisis(0), (std::vector<float>{60.5f, 61.5f, 62.5f, 63.5f, 64.5f, 65.5f, 66.5f, 99}));
    // The cell without entered places gets those of the result readers, dB(A) included.
    EXPECT_EQ(Saisis(1), std::vector<float>(8, CCelluleAcoustique::kNiveauNonSaisi));
}

TEST_F(CartographieSaisie, LignesEcritesAutrement) {
    // Blanks of any kind between the values, "\r\n" line ends, no tab after the last value, blank
    // lines at the end.
    const std::string chemin = Chemin("libre.car");
    ASSERT_TRUE(EcrireFichierTest(chemin, "  7 \t2\r\n40 41\t\t42 43 44\t45 46\r\n\t47 48 49 50 51 52 53  \n\r\n \n"));
    ASSERT_EQ(LireCartographieSaisie(*m_Projet, chemin), 1);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(Cellule(0).GetNiveauSaisi(j), 40 + j);
        EXPECT_EQ(Cellule(1).GetNiveauSaisi(j), 47 + j);
    }
}

TEST_F(CartographieSaisie, FichiersRefusesSansToucherAuxCellules) {
    ASSERT_EQ(EcrireCartographieSaisie(*m_Projet, Chemin("octaves.car")), 1);
    const std::string octaves = LireFichierTest(Chemin("octaves.car"));
    const std::string cellule = "1\t2\t3\t4\t5\t6\t7\t\n";
    const struct {
        const char* nom;
        std::string contenu;
        int ligne;   // the line at fault, 0 when the fault is no line's
    } cas[] = {
        // Eight values a line: read by words, cell 2 would start with the eighth value of line 2.
        {"une colonne de trop", LireFichierTest(HALVANE_FIXTURES "/calcul/colonne_de_trop.car"), 2},
        {"une valeur de moins", "7\t2\n" + cellule + "1 2 3 4 5 6\n", 3},
        {"les valeurs sur d'autres lignes", "7\t2\n1 2 3 4 5 6 7 8 9 10\n11 12 13 14\n", 2},
        {"une ligne vide avant la derniere cellule", "7\t2\n" + cellule + "\n" + cellule, 3},
        {"une ligne apres la derniere cellule", octaves + "\n" + cellule, 5},
        {"une valeur qui n'est pas un nombre", "7\t2\n" + cellule + "1 2 3 4 douze 6 7\n", 3},
        {"une valeur hors des reels simples", "7\t2\n1 2 3 4 5 1e39 7\n" + cellule, 2},
        {"une cellule de plus", "7\t3\n" + octaves.substr(4) + cellule, 0},
        {"moins de lignes qu'annonce", octaves.substr(0, octaves.find('\n', 4) + 1), 0},
        {"vide", "", 0},
        {"comptes illisibles", "sept deux\n", 0},
        {"comptes sur deux lignes", "7\n2\n" + cellule + cellule, 0},
    };
    const std::vector<float> avant0 = Saisis(0), avant1 = Saisis(1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = Chemin("refuse.car");
        ASSERT_TRUE(EcrireFichierTest(chemin, c.contenu));
        int ligne = -1;
        EXPECT_EQ(LireCartographieSaisie(*m_Projet, chemin, &ligne), -1);
        EXPECT_EQ(ligne, c.ligne);
        EXPECT_EQ(Saisis(0), avant0);
        EXPECT_EQ(Saisis(1), avant1);
    }
    EXPECT_EQ(LireCartographieSaisie(*m_Projet, Chemin("absent.car")), -1);

    // A file saved in octave analysis does not fit a project switched to 3 cases.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    EXPECT_EQ(LireCartographieSaisie(*m_Projet, Chemin("octaves.car")), -1);
    EXPECT_EQ(Saisis(0), avant0);
}

TEST_F(CartographieSaisie, EcritureImpossible) {
    // The folder does not exist: nothing can be created there.
    EXPECT_EQ(EcrireCartographieSaisie(*m_Projet, Chemin("absent/atelier.car")), -1);
    EXPECT_FALSE(fs::exists(Chemin("absent")));
}

}  // namespace
