// Physics of the engine on generated inputs: the program runs in a temporary installation and its
// results are read back from the files it writes. The tolerances are those a correct tracer meets
// with the ray counts used here and a wrong one does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "EntreesGenerees.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;
using entrees::CEntreeGeneree;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr const char* kTableTotale = "TABLE DES NIVEAUX (dB) CAS # 1";
constexpr const char* kTableSansDiffraction = "TABLE DES NIVEAUX SANS DIFFRACTION (dB) CAS # 1";

struct CResultats {
    int code = -100;  // exit code, -100 when the process did not exit
    std::map<std::string, std::string> fichiers;
    const std::string& Res() { return fichiers[".res"]; }
    std::vector<double> Niveaux(const char* table = kTableTotale) { return entrees::NiveauxTable(Res(), table); }
};

class PhysiqueMoteur : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef HALVANE_QUAVIX2
        GTEST_SKIP() << "the engine program is not built";
#else
        m_Programme = m_Dossier / "Quavix2";
        fs::copy_file(HALVANE_QUAVIX2, m_Programme);
        std::ofstream(m_Dossier / "Parametres.ini") << "SEUIL_CALCUL_TR=25.0\nTEMPS_AFFICHAGE=100.0\n";
#endif
    }

    // Writes the input as "<nom>.dat", runs the program on it and collects the result files.
    CResultats Executer(const CEntreeGeneree& entree, const std::string& nom = "calcul") {
        const std::string calcul = m_Dossier / nom;
        std::ofstream(calcul + ".dat", std::ios::binary) << entree.Texte();
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen((m_Dossier / "console.txt").c_str(), "w", stdout)) _exit(127);
            std::string argument = calcul;
            char* argv[] = {m_Programme.data(), argument.data(), nullptr};
            execv(m_Programme.c_str(), argv);
            _exit(127);
        }
        CResultats r;
        int statut = 0;
        if (waitpid(pid, &statut, 0) == pid && WIFEXITED(statut)) r.code = static_cast<signed char>(WEXITSTATUS(statut));
        for (const char* ext : {".res", ".sou", ".coh", ".cel", ".pln", ".err"})
            r.fichiers[ext] = LireFichierTest(calcul + ext);
        return r;
    }

    CDossierTemporaire m_Dossier{"physique"};
    std::string m_Programme;
};

// A large room whose walls absorb everything, source in the middle, one band at 500 Hz.
CEntreeGeneree ChampLibre(int rayons) {
    CEntreeGeneree e;
    e.Boite(40, 40, 40, 1);
    e.absorptions = {1.0};
    e.transmissions = {0.0};
    e.sources = {{20, 20, 20, 100, rayons}};
    e.ntraj = 3;
    return e;
}

// The closed box 10 × 8 × 4 m, walls and fittings absorbing the same fraction, fittings filling it.
constexpr double kAbsorption = 0.15, kFrequenceDiffusion = 0.05, kHumidite = 0.002;
CEntreeGeneree BoiteMeublee(int rayons, int typeCalcul) {
    CEntreeGeneree e;
    e.Boite(10, 8, 4, 1);
    e.absorptions = {kAbsorption};
    e.transmissions = {0.0};
    e.zones = {{kFrequenceDiffusion, 320, kAbsorption}};
    e.humidite = kHumidite;
    e.sources = {{2.5, 2.5, 1.5, 120, rayons}};
    e.ntraj = 120;
    e.typeCalcul = typeCalcul;
    e.bruitFond = 0;
    // Far from the source: 5 to 6.5 m away, away from the walls.
    e.recepteurs = {{7.5, 5.5, 2}, {7.5, 5.5, 1.2}, {8, 4.5, 2.5}, {6.5, 6, 1.5}};
    return e;
}

// The empty hall 20 × 15 × 6 m, every wall absorbing 20 %, source 1.5 m high, receivers 1 m and
// 8 m away from it.
CEntreeGeneree HalleVide(int rayons, int typeCalcul, int panneaux = 0) {
    CEntreeGeneree e;
    if (panneaux > 0)
        e.BoitePanneaux(20, 15, 6, 1, panneaux, 0.01);
    else
        e.Boite(20, 15, 6, 1);
    e.absorptions = {0.2};
    e.transmissions = {0.0};
    e.sources = {{5, 7.5, 1.5, 110, rayons}};
    e.ntraj = 200;
    e.typeCalcul = typeCalcul;
    e.recepteurs = {{6, 7.5, 1.5}, {13, 7.5, 1.5}};
    return e;
}

}  // namespace

TEST_F(PhysiqueMoteur, ChampLibreDecroitComme4PiR2) {
    CEntreeGeneree e = ChampLibre(40000);
    const double distances[] = {2, 4, 6};
    // Six cells per distance, along the axes, averaged as energies to smooth the ray noise.
    for (double r : distances)
        for (int axe = 0; axe < 3; ++axe)
            for (double signe : {-1.0, 1.0}) {
                std::vector<double> p = {20, 20, 20};
                p[axe] += signe * r;
                e.recepteurs.push_back(p);
            }
    CResultats r = Executer(e);
    ASSERT_EQ(r.code, 0) << r.fichiers[".err"];
    const std::vector<double> niveaux = r.Niveaux();
    ASSERT_EQ(niveaux.size(), 18u);
    for (int i = 0; i < 3; ++i) {
        const double attendu = 100 - 10 * std::log10(4 * kPi * distances[i] * distances[i]);
        const double mesure = entrees::MoyenneEnergetique({niveaux.begin() + 6 * i, niveaux.begin() + 6 * i + 6});
        EXPECT_NEAR(mesure, attendu, 1.0) << "r = " << distances[i];
    }
}

TEST_F(PhysiqueMoteur, BoiteDiffuseNiveauReverbere) {
    CResultats r = Executer(BoiteMeublee(2000, 1));
    ASSERT_EQ(r.code, 0) << r.fichiers[".err"];
    // Equivalent absorption area: walls, fittings (4 f V of surface) and air (4 m V).
    const double surface = 2 * (80 + 40 + 32), volume = 320;
    const double aire = kAbsorption * (surface + 4 * kFrequenceDiffusion * volume) + 4 * kHumidite * volume;
    const double attendu = 120 + 10 * std::log10(4 / aire);
    const std::vector<double> niveaux = r.Niveaux();
    ASSERT_EQ(niveaux.size(), 4u);
    for (size_t i = 0; i < niveaux.size(); ++i) EXPECT_NEAR(niveaux[i], attendu, 2.0) << "cell " << i + 1;
}

TEST_F(PhysiqueMoteur, TempsReverberationProcheDEyring) {
    CEntreeGeneree e = BoiteMeublee(10000, 3);
    e.recepteurs.resize(2);
    CResultats r = Executer(e);
    ASSERT_EQ(r.code, 0) << r.fichiers[".err"];
    const double eyring = entrees::TempsEyring(r.Res(), "AVEC ENCOMBREMENT");
    ASSERT_GT(eyring, 0.2);
    const std::vector<double> temps = entrees::TempsReverberationSou(r.fichiers[".sou"]);
    ASSERT_EQ(temps.size(), 2u);
    for (double t : temps) EXPECT_NEAR(t, eyring, 0.15 * eyring);
}

// A room's reverberation time does not depend on how loud its source is. A decay measured from a
// fixed level started a louder source later in its decay (1 m away: 1.10, 1.57 and 1.24 s).
TEST_F(PhysiqueMoteur, TempsReverberationIndependantDeLaPuissance) {
    std::vector<double> reference;
    for (const double lw : {110.0, 125.0, 140.0}) {
        SCOPED_TRACE(lw);
        CEntreeGeneree e = HalleVide(10000, 3);
        e.sources[0].lw = lw;
        CResultats r = Executer(e);
        ASSERT_EQ(r.code, 0) << r.fichiers[".err"];
        const std::vector<double> temps = entrees::TempsReverberationSou(r.fichiers[".sou"]);
        ASSERT_EQ(temps.size(), 2u);
        if (reference.empty()) reference = temps;
        // The exact decay of this box gives T20 1.66 s at 1 m and 1.90 s at 8 m (measured on the
        // smoothed curve, the fall of the direct sound's peak gave 0.5 s at 1 m).
        EXPECT_GT(temps[0], 1.2);
        EXPECT_NEAR(temps[1], 1.90, 0.1);
        for (size_t c = 0; c < temps.size(); ++c) {
            EXPECT_NEAR(temps[c], reference[c], 0.02 * reference[c]) << "cell " << c + 1;
        }
    }
}

// Walls made of coplanar panels whose boxes overlap reflect like plain walls: a ray reflected in
// an overlap strip must not meet the neighbouring panel at its own start (which turned it out of
// the room, where it ended uncounted: 2.6 % of the impacts were missing).
TEST_F(PhysiqueMoteur, PanneauxCoplanairesNePerdentAucunRayon) {
    CResultats plein = Executer(HalleVide(2000, 1), "plein");
    CResultats panneaux = Executer(HalleVide(2000, 1, 10), "panneaux");
    ASSERT_EQ(plein.code, 0) << plein.fichiers[".err"];
    ASSERT_EQ(panneaux.code, 0) << panneaux.fichiers[".err"];
    const long long attendu = entrees::SommeImpacts(plein.fichiers[".pln"]);
    ASSERT_GT(attendu, 100000);
    EXPECT_NEAR(static_cast<double>(entrees::SommeImpacts(panneaux.fichiers[".pln"])), static_cast<double>(attendu),
                0.01 * static_cast<double>(attendu));
    EXPECT_EQ(panneaux.Res().find("sortis"), std::string::npos);
}

TEST_F(PhysiqueMoteur, EcranAttenueEtDiffractionRemonteLeNiveau) {
    // Free field; source and receiver 4 m either side of a 6 m high screen, both 2 m high.
    auto entree = [](bool ecran, bool diffractant) {
        CEntreeGeneree e = ChampLibre(40000);
        e.recepteurs = {{24, 20, 2}, {24, 19, 2}, {24, 21, 2}};
        e.sources[0].x = 16;
        e.sources[0].z = 2;
        if (ecran) e.Ecran(20, 5, 35, 0, 6, 1, diffractant);
        e.ntraj = 4;
        return e;
    };
    CResultats libre = Executer(entree(false, false), "libre");
    CResultats diffracte = Executer(entree(true, true), "diffracte");
    CResultats masque = Executer(entree(true, false), "masque");
    ASSERT_EQ(libre.code, 0) << libre.fichiers[".err"];
    ASSERT_EQ(diffracte.code, 0) << diffracte.fichiers[".err"];
    ASSERT_EQ(masque.code, 0) << masque.fichiers[".err"];
    const double lLibre = entrees::MoyenneEnergetique(libre.Niveaux());
    const double lDiffracte = entrees::MoyenneEnergetique(diffracte.Niveaux());
    const double lMasque = entrees::MoyenneEnergetique(masque.Niveaux());
    // No wall reflects and the screen transmits nothing: without diffraction nothing gets there.
    EXPECT_LT(lMasque, 0.0);
    EXPECT_GT(lDiffracte, lMasque + 10);
    EXPECT_LT(lDiffracte, lLibre - 5);
    // Thin-screen estimate at 500 Hz: insertion loss 10 log10(3 + 20 N), N = 2 δ / λ.
    const double delta = 2 * std::sqrt(16.0 + 16.0) - 8, fresnel = 2 * delta / (340.0 / 500);
    EXPECT_NEAR(lLibre - lDiffracte, 10 * std::log10(3 + 20 * fresnel), 5.0);
    // The run with diffraction keeps the same field apart: its non-diffracted table is empty behind.
    for (double l : diffracte.Niveaux(kTableSansDiffraction)) EXPECT_LT(l, 0.0);
}

TEST_F(PhysiqueMoteur, EncombrementAbsorbantAccelereLaDecroissance) {
    // A long hall, receivers 3 and 15 m from the source, empty then fitted with absorbing fittings.
    auto entree = [](bool meuble) {
        CEntreeGeneree e;
        e.Boite(30, 10, 4, 1);
        e.absorptions = {0.1};
        e.transmissions = {0.0};
        if (meuble) e.zones = {{0.1, 1200, 0.3}};
        e.sources = {{3, 5, 1.5, 100, 3000}};
        e.ntraj = 60;
        e.recepteurs = {{6, 5, 1.5}, {6, 4, 2}, {18, 5, 1.5}, {18, 4, 2}};
        return e;
    };
    CResultats vide = Executer(entree(false), "vide");
    CResultats meuble = Executer(entree(true), "meuble");
    ASSERT_EQ(vide.code, 0) << vide.fichiers[".err"];
    ASSERT_EQ(meuble.code, 0) << meuble.fichiers[".err"];
    auto decroissance = [](CResultats& r) {
        const std::vector<double> n = r.Niveaux();
        return n.size() != 4 ? 0.0
                             : entrees::MoyenneEnergetique({n[0], n[1]}) - entrees::MoyenneEnergetique({n[2], n[3]});
    };
    EXPECT_GT(decroissance(meuble), decroissance(vide) + 3) << "empty " << decroissance(vide);
}

TEST_F(PhysiqueMoteur, DeuxExecutionsIdentiques) {
    CEntreeGeneree e = BoiteMeublee(300, 3);
    e.Ecran(5, 1, 7, 0, 2.5, 1, true);
    e.recepteurs.resize(2);
    CResultats premiere = Executer(e);
    CResultats seconde = Executer(e);
    ASSERT_EQ(premiere.code, 0) << premiere.fichiers[".err"];
    ASSERT_EQ(seconde.code, 0);
    // The listing differs only by its duration line.
    auto sansDuree = [](const std::string& res) { return res.substr(0, res.find("\nTemps \xe9" "coul\xe9")); };
    EXPECT_EQ(sansDuree(premiere.Res()), sansDuree(seconde.Res()));
    for (const char* ext : {".sou", ".coh", ".cel", ".pln"}) EXPECT_EQ(premiere.fichiers[ext], seconde.fichiers[ext]) << ext;
    EXPECT_NE(premiere.fichiers[".sou"].find("1 1 1\n"), std::string::npos);
}
