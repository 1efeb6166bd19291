// The speech tables read under the program's decimal comma: on the office's computed speech cases,
// every number of the STI and DN tables carries the comma. The STI, the distraction and privacy
// distances and the DN values were printed with a point beside distances written with the comma.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "platform/Nombres.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "support/ResultatsEchantillon.h"

namespace {

class SeparateurTableauxParole : public CResultatsEchantillonTest {
protected:
    void SetUp() override {
        CResultatsEchantillonTest::SetUp();
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeFond(HALVANE_SOURCES "/data/acoustique/bdd_bdf.txt"), 1);
    }
};

std::vector<std::string> LignesTableau(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

std::vector<std::string> Colonnes(const std::string& ligne) {
    std::vector<std::string> colonnes;
    std::istringstream flux(ligne);
    for (std::string colonne; std::getline(flux, colonne, '\t');) colonnes.push_back(colonne);
    return colonnes;
}

TEST_F(SeparateurTableauxParole, AucunNombreDesTableauxSTIEtDNNePorteDePoint) {
    struct Cas {
        const char* nom;
        TypeCalcul type;
        const char* entete;
        int colonnesNombres;   // the numbers of a case's first row, its case number included
        std::function<int(TResultatTableauAcoustique&)> construire;
    };
    const std::vector<double> tr = {1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.6};
    auto sti = [&](TResultatTableauAcoustique& f) {
        return f.ConstruireTableauSTI(CBdd::Instance()->GetBruitDeParoleReference(), true,
                                      CBdd::Instance()->GetBruitDeFond(0), tr, 2);
    };
    const Cas cas[] = {
        // case, rD, rP, distance to the source, STI
        {"STI d'un cas D2S", CALCUL_D2S, "LIB_SourceRdRpSTI", 5, sti},
        // case, receiver, x, y, z, STI
        {"STI d'un cas DN", CALCUL_DN, "LIB_SourceSTI", 6, sti},
        // case, receiver, x, y, z, value
        {"valeurs DN", CALCUL_DN, "LIB_SourceDN", 6,
         [](TResultatTableauAcoustique& f) {
             return f.ConstruireTableauDN(CBdd::Instance()->GetBruitDeParoleReference(), true, nullptr, {}, 0);
         }},
    };
    const std::regex reelAPoint("[0-9]\\.[0-9]");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvrir("bureau.hvn", c.type);
        ASSERT_GE(m_Projet->GetCalculDuType(0)->GetNbCellules(), 2);
        TResultatTableauAcoustique fenetre;
        ASSERT_EQ(c.construire(fenetre), 1);
        const std::vector<std::string> lignes = LignesTableau(fenetre.ContenuResultat());

        // Nowhere a real with a point: rows, spectra, times, threshold.
        for (const std::string& ligne : lignes) EXPECT_FALSE(std::regex_search(ligne, reelAPoint)) << ligne;

        // The rows under the heading: every cell a number the program reads back as shown.
        const auto entete = std::find(lignes.begin(), lignes.end(), Texte(c.entete));
        ASSERT_NE(entete, lignes.end());
        ASSERT_LT(entete + 1, lignes.end());
        const std::vector<std::string> premiere = Colonnes(entete[1]);
        ASSERT_EQ(static_cast<int>(premiere.size()), c.colonnesNombres) << entete[1];
        int avecVirgule = 0;
        for (const std::string& cellule : premiere) {
            if (cellule == "*******") continue;
            double valeur = 0;
            EXPECT_TRUE(TryStrToFloat(cellule, valeur)) << "[" << cellule << "]";
            avecVirgule += cellule.find(',') != std::string::npos;
        }
        EXPECT_GE(avecVirgule, 2) << entete[1];
        // The last column, STI or DN value, is a real with its decimals.
        EXPECT_NE(premiere.back().find(','), std::string::npos) << entete[1];
    }
}

}  // namespace
