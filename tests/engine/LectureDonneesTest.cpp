#include "engine/LectureDonnees.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"
#include "platform/Cp1252.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& nom) { return LireFichierTest(fs::path(HALVANE_FIXTURES) / "moteur" / nom); }

// The same input as written on Windows.
std::string EnCrLf(const std::string& texte) {
    std::string resultat;
    for (char c : texte) {
        if (c == '\n') resultat += '\r';
        resultat += c;
    }
    return resultat;
}

std::string Remplacer(std::string texte, const std::string& avant, const std::string& apres) {
    const size_t position = texte.find(avant);
    EXPECT_NE(position, std::string::npos) << avant;
    if (position != std::string::npos) texte.replace(position, avant.size(), apres);
    return texte;
}

// Engine texts are code page 1252; the expectations are written in UTF-8.
std::string Cp(const char* utf8) { return Utf8VersCp1252(utf8); }

bool Contient(const std::string& texte, const std::string& morceau) { return texte.find(morceau) != std::string::npos; }

// Reads an input through the run's files, in a temporary folder, as the frame would.
class LectureDonneesTest : public ::testing::Test {
protected:
    void TearDown() override { Fermer(); }

    void Lire(const std::string& texte) {
        Ouvrir(texte);
        LireFichierDonneesAcoustique();
        Fermer();
    }

    std::string Sortie(const std::string& extension) const { return LireFichierTest(Chemin(extension)); }

private:
    fs::path Chemin(const std::string& extension) const { return m_Dossier.Chemin() / ("calcul" + extension); }

    void Ouvrir(const std::string& texte) {
        std::ofstream(Chemin(".dat"), std::ios::binary) << texte;
        CFichiersMoteur& f = FichiersMoteur();
        f = CFichiersMoteur{};
        f.CheminCalcul = Chemin("").string();
        f.CheminErreurs = Chemin(".err").string();
        f.Donnees = std::fopen(Chemin(".dat").c_str(), "r");
        f.Resultats = std::fopen(Chemin(".res").c_str(), "w");
        f.Erreurs = std::fopen(Chemin(".err").c_str(), "w");
        f.Contributions = std::fopen(Chemin(".sou").c_str(), "w");
        f.Coherent = std::fopen(Chemin(".coh").c_str(), "w");
        nberreurs = 0;  // the model is left as the previous read made it: the reader empties it
    }

    void Fermer() {
        CFichiersMoteur& f = FichiersMoteur();
        for (FILE** flux : {&f.Donnees, &f.Resultats, &f.Erreurs, &f.Contributions, &f.Coherent}) {
            if (*flux) std::fclose(*flux);
            *flux = nullptr;
        }
    }

    CDossierTemporaire m_Dossier{"lecture-donnees"};
};

TEST_F(LectureDonneesTest, BoiteEnOctavesLueDansLeModele) {
    Lire(Fixture("boite.dat"));
    const CModeleCalcul& m = ModeleMoteur();
    EXPECT_EQ(m.titre, "Boite/essai");
    EXPECT_EQ(m.nbplans, 6);
    EXPECT_EQ(m.nbconts, 0);
    EXPECT_TRUE(m.CONT.empty());
    EXPECT_EQ(m.ntraj, 3);
    EXPECT_EQ(m.ncas, 7);
    EXPECT_EQ(m.modecalcul, 'O');
    EXPECT_EQ(m.nbfrequences, 7);
    EXPECT_EQ(m.nbtypes, 2);
    EXPECT_EQ(m.nbzones, 1);
    EXPECT_EQ(m.nbsources, 2);
    EXPECT_EQ(m.nbrayonstotal, 1500);
    EXPECT_EQ(m.maxrayonssortis, 3);
    EXPECT_EQ(m.nbrecepteurs, 2);
    EXPECT_EQ(m.typecalcul, tcPropagation);

    // The ceiling was written 0 0 2 6: normalised, it is z = 3. The floor has type 2, stored 0-based.
    EXPECT_DOUBLE_EQ(m.PLAN[5].coef[2], 1.0);
    EXPECT_DOUBLE_EQ(m.PLAN[5].coef[3], 3.0);
    EXPECT_EQ(m.PLAN[4].type, 1);
    EXPECT_DOUBLE_EQ(m.REFLEX[m.IndexPropriete(1, 3)], 0.7);
    EXPECT_DOUBLE_EQ(m.HUMID[6], 0.01);
    EXPECT_DOUBLE_EQ(m.SpecBdF[6], 28.0);

    // Cells of 1 m: radius 0.5, and every per-ray energy divided by the cell volume.
    EXPECT_DOUBLE_EQ(m.rayoncellule, 0.5);
    EXPECT_NEAR(m.volumecellule, 0.5235987833, 1e-9);
    EXPECT_NEAR(m.SOURCE[0].puissance[0], 1909859.2889, 1e-3);  // 90 dB, 1000 rays
    EXPECT_NEAR(m.SOURCE[1].puissance[6], 381971.8578, 1e-3);   // 80 dB, 500 rays

    // The first source's line ends after a blank and its flag 0; the second is directional with
    // one lobe of 10 dB and 180° per band, whose gain is 5 (1 + cos ψ): its mean over the sphere is 5.
    EXPECT_EQ(m.SOURCE[0].directivite, 0);
    EXPECT_EQ(m.SOURCE[1].directivite, 1);
    EXPECT_EQ(m.SOURCE[1].nblobes, std::vector<int>(7, 1));
    EXPECT_NEAR(m.SOURCE[1].normedirectivite[3], 5.0, 2e-3);

    // Dimensions and the receiver box, completed when reading ends.
    EXPECT_DOUBLE_EQ(m.dimx, 10 + 1e-6);
    EXPECT_DOUBLE_EQ(m.xminrec, 4.5);
    EXPECT_DOUBLE_EQ(m.xmaxrec, 8.5);

    // Diffuse-field factor 4 (1 − ᾱ) / A of the 125 Hz band: A = 34.8 m², S = 268 m².
    EXPECT_NEAR(m.CORR[0], 0.1000171556, 1e-9);
    const std::string res = Sortie(".res");
    EXPECT_TRUE(Contient(res, "Oct. 125 Hz : coeff. Sabine moyen = 0.130  T.R. Eyring = 1.028 s  Sabine = 1.100 s\n"));
    EXPECT_TRUE(Contient(res, "Oct. 1K  Hz : coeff. Sabine moyen = 0.160  T.R. Eyring = 0.807 s  Sabine = 0.878 s\n"));
    EXPECT_FALSE(Contient(res, "AVEC ENCOMBREMENT"));

    EXPECT_EQ(Sortie(".sou"), "Boite/essai\n2 2 7 oct\n");
    EXPECT_EQ(Sortie(".coh"), "Boite/essai\n2 2 7 oct\n");
    EXPECT_EQ(Sortie(".err"), "");
    EXPECT_EQ(nberreurs, 0);
}

TEST_F(LectureDonneesTest, EcranEtContraintesEnCas) {
    Lire(Fixture("ecran.dat"));
    const CModeleCalcul& m = ModeleMoteur();
    EXPECT_EQ(m.nbplans, 8);
    ASSERT_EQ(m.CONT.size(), 2u);
    EXPECT_DOUBLE_EQ(m.CONT[0].xmin, 4.51);
    EXPECT_DOUBLE_EQ(m.CONT[1].xmax, 5.49);

    // The front face of the diffracting screen: its edges give its vertices.
    const CPlanCalcul& face = m.PLAN[0];
    EXPECT_EQ(face.nature, npEcranDiffractant);
    EXPECT_EQ(face.transparence, 1);
    EXPECT_EQ(face.diffraction, 1);
    EXPECT_EQ(std::vector<int>(face.arete, face.arete + 4), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(face.sommetx[0], 5.01);
    EXPECT_DOUBLE_EQ(face.sommety[2], 6.0);
    EXPECT_DOUBLE_EQ(face.sommetz[3], 2.0);
    EXPECT_DOUBLE_EQ(m.REFLEXTRANS[m.IndexPropriete(0, 1)], 0.8);  // 1 − 0.1 − 0.1

    // Cases with one diffraction frequency: no band-mode line in the listing.
    EXPECT_EQ(m.modecalcul, 'F');
    EXPECT_EQ(m.ncas, 3);
    EXPECT_EQ(m.FREQUENCES, std::vector<double>{500.0});
    const std::string res = Sortie(".res");
    EXPECT_FALSE(Contient(res, "calcul pour"));
    EXPECT_FALSE(Contient(res, Cp("Nombre de cas à calculer")));
    EXPECT_TRUE(Contient(res, "\nContraintes :\n\nPlan  #   1       4.51 < x <   5.51     1.99 < y <   6.01    -0.01 < z <   2.01\n"));
    EXPECT_TRUE(Contient(res, "Cas 2 : coeff. Sabine moyen = "));

    // The source lies in the plane of the screen's front face, but outside its box.
    EXPECT_EQ(Sortie(".err"), "");
    EXPECT_EQ(Sortie(".sou"), "Ecran/\n1 2 3 cas\n");
}

TEST_F(LectureDonneesTest, ZonesDEncombrement) {
    Lire(Fixture("zones.dat"));
    const CModeleCalcul& m = ModeleMoteur();
    EXPECT_EQ(m.nbpzonx, 2);
    EXPECT_EQ(m.nbpzony, 1);
    EXPECT_EQ(m.nbpzonz, 0);
    EXPECT_EQ(m.nbzones, 6);
    EXPECT_EQ(m.nbzonesdiffusantes, 4);
    EXPECT_EQ(m.POSZONES, (std::vector<double>{3, 6, 4}));
    ASSERT_EQ(m.PLAN.size(), 9u);
    EXPECT_DOUBLE_EQ(m.PLAN[8].coef[1], 1.0);
    EXPECT_DOUBLE_EQ(m.PLAN[8].coef[3], 4.0);
    EXPECT_DOUBLE_EQ(m.ZONES[1].reflexion[1], 0.7);
    EXPECT_DOUBLE_EQ(m.ZONES[5].volume, 48.0);
    // Cases with the frequency 0: the diffraction uses the seven octaves.
    EXPECT_EQ(m.nbfrequences, 7);

    // The fittings replace the diffuse-field factor.
    EXPECT_NEAR(m.CORR[1], 0.0472426834, 1e-9);
    EXPECT_TRUE(Contient(Sortie(".res"), "AVEC ENCOMBREMENT\n\nCas 1 : coeff. Sabine moyen = 0.114  "
                                         "T.R. Eyring = 0.995 s  Sabine = 1.055 s\n"));
    EXPECT_EQ(Sortie(".err"), "");
}

TEST_F(LectureDonneesTest, PositionDeZoneNonPositive) {
    Lire(Remplacer(Fixture("zones.dat"), "1 4.000000 ", "1 0.000000 "));
    const CModeleCalcul& m = ModeleMoteur();
    // Echoed as read, stored as 50000, and no plane record: the source check meets no empty record.
    EXPECT_TRUE(Contient(Sortie(".res"), "\nSelon l'axe y :    0.000\n"));
    EXPECT_EQ(m.POSZONES, (std::vector<double>{3, 6, 50000}));
    EXPECT_EQ(m.PLAN.size(), 8u);
    EXPECT_EQ(Sortie(".err"), "");
}

TEST_F(LectureDonneesTest, UnTypeDeCalculParEntree) {
    struct Cas {
        const char* fixture;
        int typecalcul;
        size_t histogrammes;
    };
    const Cas cas[] = {
        {"boite.dat", tcPropagation, 0},
        {"dl2.dat", tcDL2, 0},
        {"tr.dat", tcTr, 2 * 3 * 7 * 2000},
        {"d2s.dat", tcD2S, 0},
        {"dn.dat", tcDN, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fixture);
        Lire(Fixture(c.fixture));
        const CModeleCalcul& m = ModeleMoteur();
        EXPECT_EQ(m.typecalcul, c.typecalcul);
        EXPECT_EQ(m.Etps.size(), c.histogrammes);
        EXPECT_EQ(m.ELeq.size(), c.histogrammes);
        EXPECT_EQ(Sortie(".err"), "");
        if (c.typecalcul == tcPropagation) continue;
        // Only a propagation calculation has a background noise and directivity flags.
        EXPECT_EQ(m.SpecBdF, std::vector<double>(7, -999.0));
        for (const CSourceCalcul& s : m.SOURCE) EXPECT_EQ(s.directivite, 0);
    }
}

TEST_F(LectureDonneesTest, EntreeWindowsLueCommeEntreeUnix) {
    for (const char* fixture : {"boite.dat", "ecran.dat", "zones.dat", "dl2.dat", "tr.dat", "d2s.dat", "dn.dat"}) {
        SCOPED_TRACE(fixture);
        Lire(Fixture(fixture));
        const CModeleCalcul unix = ModeleMoteur();
        const std::string res = Sortie(".res"), sou = Sortie(".sou");

        Lire(EnCrLf(Fixture(fixture)));
        const CModeleCalcul& windows = ModeleMoteur();
        EXPECT_EQ(Sortie(".err"), "");
        EXPECT_EQ(Sortie(".res"), res);
        EXPECT_EQ(Sortie(".sou"), sou);
        EXPECT_EQ(windows.titre, unix.titre);
        EXPECT_EQ(windows.typecalcul, unix.typecalcul);
        EXPECT_EQ(windows.PLAN, unix.PLAN);
        EXPECT_EQ(windows.SOURCE, unix.SOURCE);  // directivity flags included
        EXPECT_EQ(windows.POSREC, unix.POSREC);
        EXPECT_EQ(windows.SpecBdF, unix.SpecBdF);
    }
}

TEST_F(LectureDonneesTest, EntreeFinissantAvantLeBruitDeFond) {
    const std::string boite = Fixture("boite.dat");
    Lire(boite.substr(0, boite.find("40.000000 38.000000")));
    EXPECT_EQ(ModeleMoteur().SpecBdF, std::vector<double>(7, -999.0));
    EXPECT_EQ(ModeleMoteur().typecalcul, tcPropagation);
    EXPECT_EQ(Sortie(".err"), "");
}

TEST_F(LectureDonneesTest, CentMilleTrajetsAuPlus) {
    Lire(Remplacer(Fixture("boite.dat"), "6 0 0 3", "6 0 0 100000"));
    EXPECT_EQ(ModeleMoteur().ntraj, 100000);
    EXPECT_EQ(Sortie(".err"), "");
}

// An input refused ends the run with its code and leaves its message in ".err".
using LectureDonneesDeathTest = LectureDonneesTest;

TEST_F(LectureDonneesDeathTest, EntreesRefusees) {
    struct Cas {
        const char* fixture;
        const char* erreurs;      // UTF-8
        int code;
        const char* listing;      // what ".res" holds when the run stops, or nullptr
    };
    const Cas cas[] = {
        {"mauvais_valeur.dat", "ERREUR DE LECTURE ligne # type et surface d'un plan\n", SORTIE_LECTURE, nullptr},
        {"mauvais_mode.dat", "ERREUR DE LECTURE ligne # ncas\n", SORTIE_LECTURE, nullptr},
        {"mauvais_comptes.dat", "ERREUR DE LECTURE ligne # nbplans nbconts nbpzon ntraj\n", SORTIE_LECTURE, nullptr},
        {"mauvais_contraintes.dat", "Nombre de contraintes > Nombre de plans !\n", SORTIE_ERREURS, nullptr},
        {"mauvais_octaves.dat", "ncas = 5;  doit être égal à 7\n", SORTIE_ERREURS, nullptr},
        {"mauvais_energie.dat",
         "Problème de conservation d'énergie : la somme des énergies absorbée et transmise \n"
         "est supérieure à l'énergie incidente.  \n"
         "Vérifiez vos coefficients d'énergie transmise et absorbée pour chaque plan.  \n",
         SORTIE_ERREURS, nullptr},
        {"mauvais_zones_x.dat",
         "Nombre de plans limite de zones selon X\n> Nombre total de plans limite de zones\n", SORTIE_ERREURS, nullptr},
        {"mauvais_zones_xy.dat",
         "Nombre de plans limite de zones selon X et Y\n> Nombre total de plans limite de zones\n", SORTIE_ERREURS,
         nullptr},
        {"mauvais_zones_xyz.dat",
         "Nombre de plans limite de zones selon X Y et Z\n> Nombre total de plans limite de zones\n", SORTIE_ERREURS,
         nullptr},
        {"mauvais_zones_total.dat",
         "Nombre total de plans limite de zones = 3 : different de la somme des nombres de planspar axe !\n",
         SORTIE_ERREURS, nullptr},
        {"mauvais_directivite.dat", "Valeur du flag directivité erronée\n", SORTIE_ERREURS, nullptr},
        // The source findings stop the run only once the whole input is read.
        {"mauvais_sources.dat",
         "Position négative pour la source # 1 !\nSource # 1 sous le plan # 3\nSource # 2sous le plan de zone # 1\n",
         SORTIE_ERREURS, "\nSPECTRE BRUIT DE FOND \n  30.0    25.0  "},
        {"mauvais_taille_plans.dat", "Structure PLAN : taille > 16777215\n", SORTIE_MEMOIRE, nullptr},
        {"mauvais_taille_sources.dat", "Variable SOURCE : taille > 16777215\n", SORTIE_MEMOIRE, nullptr},
        // 100 million receivers: refused before anything is allocated.
        {"mauvais_memoire.dat", "Position des récepteurs : mémoire insuffisante\n", SORTIE_ERREURS, nullptr},
        // Decay in 3 cases: seven background values, then the type.
        {"mauvais_type_bandes.dat", "Type de calcul erroné ou incompatible avec le nombre de cas (3)\n",
         SORTIE_ERREURS, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fixture);
        const std::string donnees = Fixture(c.fixture);
        ASSERT_FALSE(donnees.empty());
        EXPECT_EXIT(Lire(donnees), ::testing::ExitedWithCode(c.code & 0xff), "");
        EXPECT_EQ(Sortie(".err"), Cp(c.erreurs));
        EXPECT_EQ(Sortie(".sou"), "");  // no header after a refusal
        if (c.listing) {
            EXPECT_TRUE(Contient(Sortie(".res"), c.listing));
        }
    }
}

// Caps the data a death test's child may add: an input refused before its tables are allocated
// stays far below it, one whose tables are allocated first fails on memory instead. The address
// sanitizer maps its shadow as data, so under it the allocator's own limits stand in.
// GCC says so by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUS_ASAN 1
#endif
#endif
void LimiterMemoire() {
#ifndef SOUS_ASAN
    const rlimit limite{rlim_t(256) << 20, rlim_t(256) << 20};
    setrlimit(RLIMIT_DATA, &limite);
#endif
}

// Counts that the rest of the input cannot back are refused before any table is sized from them,
// and a cell diameter outside what the engine works with is a check error.
TEST_F(LectureDonneesDeathTest, EntreesEndommagees) {
    const std::string boite = Fixture("boite.dat");
    const std::string fuzz = std::string(HALVANE_FIXTURES) + "/fuzz/entree_moteur/";
    // 900 zone-limit positions, 300 per axis, announce 301³ zones.
    std::string positions;
    for (int axe = 0; axe < 3; ++axe) {
        positions += "300";
        for (int k = 0; k < 300; ++k) positions += " 1";
        positions += "\n";
    }
    const std::string zones = Remplacer(Remplacer(boite, "6 0 0 3", "6 0 900 3"), "\n0 \n0 \n0 \n", "\n" + positions);
    struct Cas {
        const char* nom;
        std::string donnees;
        const char* erreurs;  // UTF-8
        int code;
    };
    const Cas cas[] = {
        {"plane type 20000000", LireFichierTest(fuzz + "type_plan_enorme.dat"),
         "ERREUR DE LECTURE ligne # type et surface d'un plan\n", SORTIE_LECTURE},
        {"planes", Remplacer(boite, "6 0 0 3", "80000 0 0 3"), "ERREUR DE LECTURE ligne # nbplans nbconts nbpzon ntraj\n",
         SORTIE_LECTURE},
        // Each ray loops once per path: 20971524 paths in a room that absorbs nothing never end.
        {"paths", LireFichierTest(std::string(HALVANE_FIXTURES) + "/fuzz/moteur/delai.dat"),
         "ERREUR DE LECTURE ligne # nbplans nbconts nbpzon ntraj\n", SORTIE_LECTURE},
        {"paths past 100000", Remplacer(boite, "6 0 0 3", "6 0 0 100001"),
         "ERREUR DE LECTURE ligne # nbplans nbconts nbpzon ntraj\n", SORTIE_LECTURE},
        {"zones", zones, "ERREUR DE LECTURE ligne # Fréq. spatiale de diffusion\n", SORTIE_LECTURE},
        {"sources", Remplacer(boite, "\n2\n", "\n200000\n"), "ERREUR DE LECTURE ligne # Nb. de sources\n", SORTIE_LECTURE},
        {"receivers", Remplacer(boite, "2 1.000000", "50000000 1.000000"),
         "ERREUR DE LECTURE ligne # Nombre de recepteurs et rayon des cellules\n", SORTIE_LECTURE},
        {"cell of 1e200 m", LireFichierTest(fuzz + "cellule_1e200.dat"),
         "Diamètre des cellules erroné (1e+200 m) : il doit être compris entre 0.001 et 1000 m\n", SORTIE_ERREURS},
        {"cell below a millimetre", Remplacer(boite, "2 1.000000", "2 0.0009"),
         "Diamètre des cellules erroné (0.0009 m) : il doit être compris entre 0.001 et 1000 m\n", SORTIE_ERREURS},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_FALSE(c.donnees.empty());
        EXPECT_EXIT((LimiterMemoire(), Lire(c.donnees)), ::testing::ExitedWithCode(c.code & 0xff), "");
        EXPECT_EQ(Sortie(".err"), Cp(c.erreurs));
    }
}

}  // namespace
