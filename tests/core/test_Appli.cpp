/*
 * Checks the application's general functions: comparing reals, the A-weighted total of seven
 * bands, linear regression, reading text lines, finding the root folder, starting a program and
 * the version text. Many tests run a table of named cases, and SCOPED_TRACE puts the case's name
 * in a failure. The line-reading tests share a fixture that owns the open file. The root folder is
 * state kept for the whole process, so the test that sets it puts the default back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/Appli.h"
#include "platform/Processus.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

// The gap is divided by the smaller magnitude, or taken as it is when one value is zero. For 1000
// and 1000.005 that is 0.005 / 1000 = 0.000005, under 1e-5, hence equal. Tolerances of 0, -0.5, 1
// and 3 give way to 1e-5: with 1 kept as given, 1.0 and 1.5 would pass as equal.
TEST(EgaliteReels, RelativeAuLoinDeZeroAbsolueContreZero) {
    struct Cas { const char* nom; double a, b, tolerance; bool egaux; };
    const Cas cas[] = {
        {"0 et 0.000005, absolu", 0.0, 0.000005, 1e-5, true},
        {"0 et 0.00002, absolu", 0.0, 0.00002, 1e-5, false},
        {"0.00002 et 0, ordre inverse", 0.00002, 0.0, 1e-5, false},
        {"1000 et 1000.005, relatif", 1000.0, 1000.005, 1e-5, true},
        {"1000 et 1000.02, relatif", 1000.0, 1000.02, 1e-5, false},
        {"relatif a la plus petite valeur", 1.0, 1.105, 0.1, false},  // 0.105 / 1, not 0.105 / 1.105
        {"negatifs", -2.0, -2.00001, 1e-5, true},
        {"signes opposes", -1.0, 1.0, 1e-5, false},
        {"tolerance 0 prise pour 1e-5", 0.0, 0.000005, 0.0, true},
        {"tolerance 0 prise pour 1e-5, ecart trop grand", 0.0, 0.00002, 0.0, false},
        {"tolerance negative prise pour 1e-5", 1000.0, 1000.005, -0.5, true},
        {"tolerance 1 prise pour 1e-5", 1.0, 1.5, 1.0, false},
        {"tolerance 3 prise pour 1e-5", 0.0, 0.00002, 3.0, false},
        {"tolerance 0.1 acceptee", 1.0, 1.05, 0.1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EgaliteReels(c.a, c.b, c.tolerance), c.egaux);
    }
}

// Index 0 is the 125 Hz octave and index 3 the 1000 Hz one. A-weighting takes 16.1 dB off at 125
// Hz, so 94 gives 77.9, and nothing at 1000 Hz, so 94 stays 94. The bands at -100 are too low to
// show in the total.
TEST(NiveauGlobalDBA, SommePondereeA) {
    double total = 0;
    const double zero[7] = {0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(NiveauGlobalDBA(zero, total), 1);
    EXPECT_NEAR(total, 7.0, 0.05);

    const double a1000[7] = {-100, -100, -100, 94, -100, -100, -100};
    ASSERT_EQ(NiveauGlobalDBA(a1000, total), 1);
    EXPECT_NEAR(total, 94.0, 0.01);

    const double a125[7] = {94, -100, -100, -100, -100, -100, -100};
    ASSERT_EQ(NiveauGlobalDBA(a125, total), 1);
    EXPECT_NEAR(total, 77.9, 0.01);
}

// Levels of minus infinity add up to zero energy, which has no logarithm, and one NaN spoils the
// whole sum. On failure the output is still written, with -999, unlike the regression below, which
// leaves its outputs alone.
TEST(NiveauGlobalDBA, CalculImpossibleDonneMoins999) {
    const double infini = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sansEnergie[7] = {-infini, -infini, -infini, -infini, -infini, -infini, -infini};
    const double avecNaN[7] = {0, 0, nan, 0, 0, 0, 0};
    for (const double* niveaux : {sansEnergie, avecNaN}) {
        double total = 0;
        EXPECT_EQ(NiveauGlobalDBA(niveaux, total), -1);
        EXPECT_EQ(total, -999.0);
    }
}

TEST(RegressionLineaire, DeuxPointsDonnentLaDroiteQuiLesJoint) {
    // The deviation starts at 9 to prove that 0 is really written. Two points leave no degree of
    // freedom, so dividing by n - 2 would give 0 / 0.
    double pente = 0, ordonnee = 0, correlation = 0, ecart = 9;
    ASSERT_EQ(RegressionLineaire({1, 3}, {5, 1}, pente, ordonnee, correlation, ecart), 1);
    // From (1, 5) to (3, 1) the slope is -4 / 2 = -2, and the intercept 5 + 2 * 1 = 7. The
    // correlation takes the sign of the slope.
    EXPECT_DOUBLE_EQ(pente, -2.0);
    EXPECT_DOUBLE_EQ(ordonnee, 7.0);
    EXPECT_DOUBLE_EQ(correlation, -1.0);
    EXPECT_EQ(ecart, 0.0);

    ASSERT_EQ(RegressionLineaire({0, 2}, {1, 5}, pente, ordonnee, correlation, ecart), 1);
    EXPECT_DOUBLE_EQ(correlation, 1.0);
}

TEST(RegressionLineaire, NuageDePoints) {
    // Slope 0.95, intercept 0.55 / 3, residuals -1/12, 1/6, -1/12 over one degree of freedom.
    double pente = 0, ordonnee = 0, correlation = 0, ecart = 0;
    ASSERT_EQ(RegressionLineaire({0, 1, 2}, {0.1, 1.3, 2.0}, pente, ordonnee, correlation, ecart), 1);
    EXPECT_NEAR(pente, 0.95, 1e-12);
    EXPECT_NEAR(ordonnee, 0.55 / 3, 1e-12);
    // The squared residuals add up to 1/144 + 4/144 + 1/144 = 1/24, divided by 3 - 2 = 1.
    EXPECT_NEAR(ecart, std::sqrt(1.0 / 24), 1e-12);
    // Sxy = 5.3 - 3 * 3.4 / 3 = 1.9 and Sxx = 5 - 9 / 3 = 2, which also gives the slope 1.9 / 2 =
    // 0.95.
    EXPECT_NEAR(correlation, 1.9 / std::sqrt(2.0 * (5.7 - 11.56 / 3)), 1e-12);  // Sxy / sqrt(Sxx Syy)

    // All y equal: a flat line and a correlation of 0, not a division by zero.
    ASSERT_EQ(RegressionLineaire({0, 1, 2}, {4, 4, 4}, pente, ordonnee, correlation, ecart), 1);
    EXPECT_EQ(pente, 0.0);
    EXPECT_EQ(ordonnee, 4.0);
    EXPECT_EQ(correlation, 0.0);
}

TEST(RegressionLineaire, RefusSansToucherLesSorties) {
    struct Cas { const char* nom; std::vector<double> x, y; };
    // In the last case the x are 0.1 because it has no exact binary form: sums of it are rounded,
    // and a spread worked out from them may miss zero by a hair.
    const Cas cas[] = {
        {"tailles differentes", {1, 2, 3}, {1, 2}},
        {"un point", {1}, {2}},
        {"aucun point", {}, {}},
        {"tous les x egaux", {0.1, 0.1, 0.1}, {1, 2, 3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Four distinct values, so that an output written or swapped before the refusal is
        // noticed.
        double pente = 11, ordonnee = 12, correlation = 13, ecart = 14;
        EXPECT_EQ(RegressionLineaire(c.x, c.y, pente, ordonnee, correlation, ecart), -1);
        EXPECT_EQ(pente, 11);
        EXPECT_EQ(ordonnee, 12);
        EXPECT_EQ(correlation, 13);
        EXPECT_EQ(ecart, 14);
    }
}

class LireLigneTest : public ::testing::Test {
protected:
    // Call it once in a test: TearDown closes just the file held in m_Fichier. The content is
    // written in binary so that the line ends under test reach the disk unchanged.
    FILE* Ouvrir(const std::string& contenu) {
        const std::string chemin = m_Dossier / "resultat.txt";
        std::ofstream(chemin, std::ios::binary) << contenu;
        m_Fichier = std::fopen(chemin.c_str(), "r");
        return m_Fichier;
    }
    // Runs even when an ASSERT has ended the test early, and before m_Dossier is destroyed.
    void TearDown() override {
        if (m_Fichier) std::fclose(m_Fichier);
    }
    CDossierTemporaire m_Dossier{"appli"};
    FILE* m_Fichier = nullptr;
};

TEST_F(LireLigneTest, FinsDeLigneDeuxOuUnCaractere) {
    // Moving two bytes on after every line would eat the "c" after a "\n" line end.
    const std::string contenu = "a\r\nb\nc";
    FILE* f = Ouvrir(contenu);
    ASSERT_NE(f, nullptr);
    // Starts with old text, which each read must replace and the end of the file must clear.
    std::string ligne = "reste";
    std::vector<std::string> lues;
    while (LireLigne(ligne, f, static_cast<long long>(contenu.size())) == 1) lues.push_back(ligne);
    EXPECT_EQ(lues, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ligne, "");
    // Asking again after the end gives -1 again. Before that, "c" was returned although no line
    // end follows it.
    EXPECT_EQ(LireLigne(ligne, f, static_cast<long long>(contenu.size())), -1);
}

// An empty line returns 1 with an empty text, so only the return value tells it from the end of
// the file. A carriage return not followed by a line feed is part of the text.
TEST_F(LireLigneTest, LigneVideEtRetourChariotIsole) {
    const std::string contenu = "\r\nx\ry\r\n";
    FILE* f = Ouvrir(contenu);
    ASSERT_NE(f, nullptr);
    std::string ligne;
    ASSERT_EQ(LireLigne(ligne, f, 8), 1);
    EXPECT_EQ(ligne, "");
    ASSERT_EQ(LireLigne(ligne, f, 8), 1);
    EXPECT_EQ(ligne, "x\ry");
    EXPECT_EQ(LireLigne(ligne, f, 8), -1);
}

TEST_F(LireLigneTest, LigneTropLongueCoupee) {
    const std::string longue(kTailleLigneMax + 100, 'x');
    const std::string contenu = longue + "\r\nsuite\r\n";
    FILE* f = Ouvrir(contenu);
    ASSERT_NE(f, nullptr);
    const long long fin = static_cast<long long>(contenu.size());
    std::string ligne;
    ASSERT_EQ(LireLigne(ligne, f, fin), 1);
    // The 100 characters past the limit are dropped, not handed out as another line: the next read
    // gives "suite".
    EXPECT_EQ(ligne, std::string(kTailleLigneMax, 'x'));
    ASSERT_EQ(LireLigne(ligne, f, fin), 1);
    EXPECT_EQ(ligne, "suite");

    std::rewind(f);
    // The fourth argument replaces the default limit. With 65536 the same line comes back whole,
    // which requires kTailleLigneMax + 100 to fit in it.
    ASSERT_EQ(LireLigne(ligne, f, fin, 1 << 16), 1);
    EXPECT_EQ(ligne, longue);
}

TEST_F(LireLigneTest, FichierPlusCourtQueAnnonceSArrete) {
    // A caller looping until -1 must stop even when the size it measured is larger than the file.
    FILE* f = Ouvrir("a\n");
    ASSERT_NE(f, nullptr);
    std::string ligne;
    ASSERT_EQ(LireLigne(ligne, f, 100), 1);
    EXPECT_EQ(LireLigne(ligne, f, 100), -1);
}

TEST(RepertoireRacine, ParentDuDossierDuProgramme) {
    struct Cas { const char* nom; std::string chemin, racine; };
    // The last two components are removed: "/opt/halvane/bin/Halvane" loses "/Halvane", then
    // "/bin". With fewer than two separators the path comes back unchanged.
    const Cas cas[] = {
        {"installation", "/opt/halvane/bin/Halvane", "/opt/halvane"},
        {"deux niveaux", "/bin/Halvane", ""},
        {"un seul separateur", "/Halvane", "/Halvane"},
        {"aucun separateur", "Halvane", "Halvane"},
        {"relatif", "dist/bin/Halvane", "dist"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RacineDuChemin(c.chemin), c.racine);
    }

    // Until a folder is set, the root is derived from the path of the running program. Setting an
    // empty one returns to that, which later tests in this process rely on.
    EXPECT_EQ(RepertoireRacine(), RacineDuChemin(CheminExecutable()));
    DefinirRepertoireRacine("/tmp/installation");
    EXPECT_EQ(RepertoireRacine(), "/tmp/installation");
    DefinirRepertoireRacine("");
    EXPECT_EQ(RepertoireRacine(), RacineDuChemin(CheminExecutable()));
}

TEST(LancerProgramme, ArgumentsTransmisIntactsEtAttente) {
    CDossierTemporaire dossier("appli");
    const std::string sortie = dossier / "sortie avec blanc.txt";
    // Blanks and quotes would be split or eaten by any command line or shell on the way.
    const std::string argument = "a b\"c 'd' $HOME";
    // After the script, "sh" becomes $0, the argument $1 and the output path $2. The pause makes a
    // call that doesn't wait return before the file is written, and printf %s adds no line end.
    ASSERT_TRUE(LancerProgramme({"/bin/sh", "-c", "sleep 0.2; printf %s \"$1\" > \"$2\"", "sh", argument, sortie},
                                true));
    // Waited for: the file is complete as soon as the call returns.
    EXPECT_EQ(LireFichierTest(sortie), argument);
}

TEST(LancerProgramme, ProgrammeAbsentOuVide) {
    EXPECT_FALSE(LancerProgramme({"/chemin/inexistant/programme"}, true));
    // An empty list has no program to start and must give false even when no wait is asked.
    EXPECT_FALSE(LancerProgramme({}, false));
}

TEST(VersionLogiciel, Texte) {
    // The std::string makes this a comparison of text, whatever string type the function returns.
    // The value must be changed along with the version.
    EXPECT_EQ(VersionLogiciel(), std::string("8.1.1"));
}

}  // namespace
