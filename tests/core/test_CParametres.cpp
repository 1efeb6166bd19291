#include "core/CParametres.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <regex>
#include <string>

#include "core/Services.h"
#include "platform/FichierTexte.h"
#include "support/EtatProcessusTest.h"

namespace {

class Parametres : public ::testing::Test {
protected:
    std::string Ecrire(const std::string& contenu) {
        const std::string chemin = m_Dossier.path().toStdString() + "/Parametres.ini";
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Etat.Messages(); }

    CEtatProcessusTest m_Etat;   // no parameters loaded, before and after
    QTemporaryDir m_Dossier;
};

const char* const kFichierLivre = HALVANE_SOURCES "/dist/solveur/acoustique/Parametres.ini";

TEST_F(Parametres, FichierLivreDonneChaqueValeur) {
    EXPECT_TRUE(CParametres::Instance()->Charger(kFichierLivre));
    EXPECT_TRUE(Messages().empty());
    const std::pair<const char*, double> valeurs[] = {
        {"SEUIL_CALCUL_DL2", 25.0}, {"SEUIL_CALCUL_TR", 25.0}, {"SEUIL_CALCUL_D2S", 30.0},
        {"SEUIL_CALCUL_DN", 30.0}, {"CRITERE_ARRET_SOUS_SEUIL", 20.0}, {"TEMPS_REVERB_SEUIL", 1.5},
        {"TEMPS_AFFICHAGE", 2.0}, {"PROFONDEUR_DIFFRACTION", 1.0},
    };
    for (const auto& [cle, valeur] : valeurs) EXPECT_DOUBLE_EQ(CParametres::Instance()->LireReel(cle), valeur) << cle;
}

// The engine finds a value right after "key=" at the start of a line: no blanks, no comments.
TEST(ParametresLivres, FormeStricteLisibleParLeMoteur) {
    FILE* f = std::fopen(kFichierLivre, "r");
    ASSERT_NE(f, nullptr);
    const std::regex forme("[A-Z0-9_]+=[-+0-9.]+");
    std::string ligne;
    int lignes = 0;
    while (LireLigneTexte(f, ligne)) {
        ++lignes;
        EXPECT_TRUE(std::regex_match(ligne, forme)) << "ligne " << lignes << " : " << ligne;
    }
    std::fclose(f);
    EXPECT_EQ(lignes, 8);
}

TEST_F(Parametres, ValeursAbsentesOuNonNumeriques) {
    CParametres* parametres = CParametres::Instance();
    EXPECT_EQ(parametres->LireReel("SEUIL_CALCUL_DL2"), -9999.0);  // before any load
    ASSERT_TRUE(parametres->Charger(Ecrire("ENTIER=3\nTEXTE=\"25.0\"\nBOOLEEN=VRAI\n")));
    EXPECT_EQ(parametres->LireReel("ENTIER"), 3.0);
    EXPECT_EQ(parametres->LireReel("TEXTE"), -9999.0);
    EXPECT_EQ(parametres->LireReel("BOOLEEN"), -9999.0);
    EXPECT_EQ(parametres->LireReel("ABSENTE"), -9999.0);
}

TEST_F(Parametres, EchecsSignalesAvecCheminErreurEtLigne) {
    const std::string absent = m_Dossier.path().toStdString() + "/absent.ini";
    EXPECT_FALSE(CParametres::Instance()->Charger(absent));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, absent + " :\nLe fichier " + absent + " est inaccessible - Ligne 0");

    const std::string chemin = Ecrire("A=1.5\nB=2\nA=3\nC=4\n");
    EXPECT_FALSE(CParametres::Instance()->Charger(chemin));
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].Texte, chemin + " :\nLa cle A est dupliquee - Ligne 3");
    EXPECT_EQ(CParametres::Instance()->LireReel("A"), 1.5);
    EXPECT_EQ(CParametres::Instance()->LireReel("B"), 2.0);
    EXPECT_EQ(CParametres::Instance()->LireReel("C"), -9999.0);
}

}  // namespace
