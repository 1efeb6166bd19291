#include "consolidation/FusionDonnees.h"
#include "consolidation/FusionImpacts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

class FusionTest : public ::testing::Test {
protected:
    void Ecrire(const std::string& chemin, const std::string& texte)
    {
        std::ofstream(chemin, std::ios::binary) << texte;
    }
    std::string Lire(const std::string& chemin)
    {
        std::ifstream f(chemin, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string Partie(int k, const char* extension) { return m_Base + "_" + std::to_string(k) + extension; }

    CDossierTemporaire m_Dossier{"fusion"};
    const std::string m_Base = m_Dossier / "calcul";
};

// The fixture box input cut into its common head (up to the source count), its sources and
// the lines after the directivity data.
struct CBoite {
    std::string tete, suite;
};

CBoite LireBoite()
{
    std::ifstream f(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat");
    std::vector<std::string> lignes;
    for (std::string l; std::getline(f, l);)
        lignes.push_back(l + "\n");
    CBoite boite;
    size_t i = 0;
    for (; lignes[i] != "2\n"; ++i)
        boite.tete += lignes[i];
    for (i += 3 + 8; i < lignes.size(); ++i)  // count, two sources, axis and 7 bands of lobes
        boite.suite += lignes[i];
    return boite;
}

std::string Directivite(const char* axe, const char* lobes)
{
    std::string texte = std::string(axe) + "\n";
    for (int b = 0; b < 7; ++b)
        texte += std::string(lobes) + "\n";
    return texte;
}

const char* const kSourceA =
    "2.000000 3.000000 1.500000 90.000000 90.000000 90.000000 90.000000 90.000000 90.000000 90.000000 1000 1\n";
const char* const kSourceB =
    "7.000000 5.000000 1.000000 80.000000 80.000000 80.000000 80.000000 80.000000 80.000000 80.000000 500 2\n";
const char* const kSourceSansDirectivite =
    "2.000000 3.000000 1.500000 90.000000 90.000000 90.000000 90.000000 90.000000 90.000000 90.000000 1000\n";

TEST_F(FusionTest, DatMergesSourcesWithEveryPartsDirectivity)
{
    const CBoite boite = LireBoite();
    const std::string dirA = Directivite("0.000000 0.000000 1.000000", "1 0.000000 10.000000 180.000000 ");
    const std::string dirB = Directivite("1.000000 0.000000 0.000000", "2 0.000000 6.000000 90.000000 180.000000 3.000000 90.000000 ");
    struct CCas {
        std::string source1, directivite1, source2, directivite2;
    };
    // Both sources directional; only the second one (whose data the part-1 tail never held).
    const CCas cas[] = {{kSourceA, dirA, kSourceB, dirB}, {kSourceSansDirectivite, "", kSourceB, dirB}};
    for (const CCas& c : cas) {
        Ecrire(Partie(1, ".dat"), boite.tete + "1\n" + c.source1 + c.directivite1 + boite.suite);
        Ecrire(Partie(2, ".dat"), boite.tete + "1\n" + c.source2 + c.directivite2 + boite.suite);
        int nbSources = 0;
        std::string erreur;
        ASSERT_EQ(ConsoliderDat(m_Base, nbSources, erreur), 1) << erreur;
        EXPECT_EQ(nbSources, 2);
        EXPECT_EQ(Lire(m_Base + ".dat"),
                  boite.tete + "2\n" + c.source1 + c.source2 + c.directivite1 + c.directivite2 + boite.suite);
    }
}

TEST_F(FusionTest, DatSumsDifferingCountsOverThreeParts)
{
    const CBoite boite = LireBoite();
    Ecrire(Partie(1, ".dat"), boite.tete + "2\n" + kSourceSansDirectivite + kSourceSansDirectivite + boite.suite);
    Ecrire(Partie(2, ".dat"), boite.tete + "1\n" + kSourceB + Directivite("0 0 1", "1 0 10 180") + boite.suite);
    Ecrire(Partie(3, ".dat"), boite.tete + "1\n" + kSourceSansDirectivite + boite.suite);
    int nbSources = 0;
    std::string erreur;
    ASSERT_EQ(ConsoliderDat(m_Base, nbSources, erreur), 1) << erreur;
    EXPECT_EQ(nbSources, 4);
    EXPECT_EQ(Lire(m_Base + ".dat"), boite.tete + "4\n" + kSourceSansDirectivite + kSourceSansDirectivite + kSourceB
                                         + kSourceSansDirectivite + Directivite("0 0 1", "1 0 10 180") + boite.suite);
}

TEST_F(FusionTest, DatRefusals)
{
    const CBoite boite = LireBoite();
    const std::string partie = boite.tete + "1\n" + kSourceSansDirectivite + boite.suite;
    int nbSources = 0;
    std::string erreur;

    Ecrire(Partie(1, ".dat"), partie);
    EXPECT_EQ(ConsoliderDat(m_Base, nbSources, erreur), -1);
    EXPECT_EQ(erreur, "Impossible de consolider les fichier .dat : moins de 2 fichiers disponibles");

    // Same count and same first source: the first difference lies after a source record.
    std::string autre = partie;
    autre.replace(autre.find("8.000000\t2.000000"), 8, "9.000000");
    Ecrire(Partie(2, ".dat"), autre);
    EXPECT_EQ(ConsoliderDat(m_Base, nbSources, erreur), -1);
    EXPECT_EQ(erreur, "Erreur de lecture d'un fichier xxx_xx.dat. Il se peut que deux sources soit identiques "
                      "dans deux fichiers diff\xe9rents");

    // A line longer than the read buffer is refused rather than cut into two lines.
    Ecrire(Partie(2, ".dat"), boite.tete + "1\n" + kSourceB + std::string(30000, '1') + "\n" + boite.suite);
    EXPECT_EQ(ConsoliderDat(m_Base, nbSources, erreur), -1);
    EXPECT_EQ(erreur, "Erreur de lecture d'un fichier .dat : ligne trop longue");
    EXPECT_FALSE(fs::exists(m_Base + ".dat"));

    // The parts are read one after the other, yet every one is read before a fault is told: a
    // line too long in a later part comes before parts that disagree earlier on.
    Ecrire(Partie(2, ".dat"), partie);
    Ecrire(Partie(3, ".dat"), boite.tete + "1\n" + kSourceB + boite.suite);
    Ecrire(Partie(4, ".dat"), boite.tete + "1\n" + kSourceB + std::string(30000, '1') + "\n" + boite.suite);
    EXPECT_EQ(ConsoliderDat(m_Base, nbSources, erreur), -1);
    EXPECT_EQ(erreur, "Erreur de lecture d'un fichier .dat : ligne trop longue");
    EXPECT_FALSE(fs::exists(m_Base + ".dat"));
}

// A ".pln" as the engine writes it: two planes, the obstacles, two transmission rows; the second
// plane numbered `second`.
std::string Pln(long long a, long long b, long long c, long long d, long long transmis, int second = 2)
{
    const std::string egal51(51, '='), egal18(18, '=');
    char ligne[200];
    std::string t = "\fTitre\n\n\t\tTABLE D'IMPACTS SUR LES PLANS\n\n     " + egal51;
    t += "\n     |  PLAN   |   1\xe8re  |   2\xe8me  |  3\xe8me   |  toutes |\n     |    #    |";
    t += " reflec. | reflec. | reflec. | reflec. |\n     " + egal51 + "\n";
    std::snprintf(ligne, sizeof ligne, "     |  %3d    |%8lld |%8lld |%8lld |%8lld |\n", 1, 1LL, 1LL, 1LL, 3LL);
    t += ligne;
    std::snprintf(ligne, sizeof ligne, "     |  %3d    |%8lld |%8lld |%8lld |%8lld |\n", second, a, b, c, d);
    t += ligne;
    t += "     |Obstacles|       3 |       2 |       1 |       6 |";
    t += "\n     " + egal51 + "\n\n\tNOMBRE DE RAYONS TRANSMIS A TRAVERS PLAN\n\t(Rayons utiles)\n     " + egal18 + "\n";
    std::snprintf(ligne, sizeof ligne, "     |  %3d |%8lld |\n", 1, 0LL);
    t += ligne;
    std::snprintf(ligne, sizeof ligne, "     |  %3d |%8lld |\n", second, transmis);
    t += ligne;
    t += "     " + egal18 + "\n\n";
    return t;
}

TEST_F(FusionTest, PlnAddsCountsFieldByField)
{
    Ecrire(Partie(1, ".pln"), Pln(10, 5, 1, 16, 12));
    Ecrire(Partie(2, ".pln"), Pln(1234567890, 4, 0, 1234567894, 8));  // wider than the 8-character field
    std::string erreur;
    ASSERT_EQ(ConsoliderPln(m_Base, 2, erreur), 1) << erreur;
    const std::string pln = Lire(m_Base + ".pln");
    EXPECT_NE(pln.find("     |    2    |1234567900 |       9 |       1 |1234567910 | \n"), std::string::npos) << pln;
    EXPECT_NE(pln.find("     |Obstacles|       6 |       4 |       2 |      12 | \n"), std::string::npos) << pln;
    EXPECT_NE(pln.find("     |    2 |      20 |\n     ==================\n"), std::string::npos) << pln;

    EXPECT_EQ(ConsoliderPln(m_Base, 3, erreur), -1);
    EXPECT_EQ(erreur.rfind("Erreur lors de l'ouverture des fichiers pln.", 0), 0u);
}

// From plane 1000 on, the engine's "%3d" widens the label by a column: such a calculation (a large
// hall) could not be consolidated, its counts read from inside the label.
TEST_F(FusionTest, PlnLabelWiderFromPlane1000)
{
    Ecrire(Partie(1, ".pln"), Pln(10, 5, 1, 16, 12, 1000));
    Ecrire(Partie(2, ".pln"), Pln(1, 4, 0, 5, 8, 1000));
    std::string erreur;
    ASSERT_EQ(ConsoliderPln(m_Base, 2, erreur), 1) << erreur;
    const std::string pln = Lire(m_Base + ".pln");
    EXPECT_NE(pln.find("\n     |  1000    |      11 |       9 |       1 |      21 | \n"), std::string::npos) << pln;
    EXPECT_NE(pln.find("     |Obstacles|       6 |       4 |       2 |      12 | \n"), std::string::npos) << pln;
}

TEST_F(FusionTest, CelAddsRowsAndRefusesOverlongLines)
{
    const std::string tete = "Titre\n\n\n\tNOMBRE D'IMPACTS PAR CELLULE :\n\n";
    std::string cel1 = tete, cel2 = tete, attendu = tete;
    char valeur[32];
    for (int i = 0; i < 25; ++i) {
        const long long v2 = i == 12 ? 12345678 : 2 * i;  // a count wider than its 6-character column
        std::snprintf(valeur, sizeof valeur, "%6d|", i);
        cel1 += valeur;
        std::snprintf(valeur, sizeof valeur, "%6lld|", v2);
        cel2 += valeur;
        std::snprintf(valeur, sizeof valeur, "%6lld|", i + v2);
        attendu += valeur;
        if (i % 10 == 9 || i == 24) {
            cel1 += "\n";
            cel2 += "\n";
            attendu += "\n";
        }
    }
    Ecrire(Partie(1, ".cel"), cel1);
    Ecrire(Partie(2, ".cel"), cel2);
    std::string erreur;
    ASSERT_EQ(ConsoliderCel(m_Base, 2, erreur), 1) << erreur;
    EXPECT_EQ(Lire(m_Base + ".cel"), attendu);

    Ecrire(Partie(2, ".cel"), tete + std::string(25000, ' ') + "1|\n");
    EXPECT_EQ(ConsoliderCel(m_Base, 2, erreur), -1);
    EXPECT_EQ(erreur, "Erreur de lecture des fichiers cel : ligne trop longue");
}

// Damaged part files: a negative count, and counts whose sum would not fit. The merge fails with
// its read error and leaves the parts in place, so the run can be repeated once they are mended.
TEST_F(FusionTest, ImpactCountsNegativeOrOverflowingRefused)
{
    struct CCas {
        const char* nom;
        const char* extension;
        int (*consolider)(const std::string&, int, std::string&);
        const char* erreur;
    };
    const CCas cas[] = {
        {"negatif", ".pln", ConsoliderPln, "Erreur de lecture des fichiers pln"},
        {"depassement", ".pln", ConsoliderPln, "Erreur de lecture des fichiers pln"},
        {"negatif", ".cel", ConsoliderCel, "Erreur de lecture des fichiers cel"},
        {"depassement", ".cel", ConsoliderCel, "Erreur de lecture des fichiers cel"},
    };
    const fs::path dossier = fs::path(HALVANE_FIXTURES) / "fuzz" / "fusion" / "parties";
    for (const CCas& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + c.extension);
        for (int k = 1; k <= 2; ++k)
            fs::copy_file(dossier / (c.nom + ("_" + std::to_string(k)) + c.extension), Partie(k, c.extension),
                          fs::copy_options::overwrite_existing);
        std::string erreur;
        EXPECT_EQ(c.consolider(m_Base, 2, erreur), -1);
        EXPECT_EQ(erreur, c.erreur);
        EXPECT_TRUE(fs::exists(Partie(1, c.extension)) && fs::exists(Partie(2, c.extension)));
    }
}

}  // namespace
