#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "lighting/Geometrie.h"
#include "lighting/Lumex32.h"
#include "support/DossierTemporaire.h"
#include "support/Lumex32Essai.h"

namespace {

namespace fs = std::filesystem;
using namespace lumex;

std::string LireL32(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The fixture folder tests/fixtures/eclairage/<nom> copied into the temporary folder.
void CopierL32(const std::string& nom, const CDossierTemporaire& dossier) {
    fs::copy(fs::path(HALVANE_FIXTURES) / "eclairage" / nom, dossier.Chemin(), fs::copy_options::recursive);
}

std::vector<std::string> ContenuL32(const fs::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : fs::recursive_directory_iterator(dossier)) noms.push_back(e.path().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The reals of a result file, in order.
std::vector<double> ValeursL32(const fs::path& chemin) {
    std::istringstream texte(LireL32(chemin));
    std::vector<double> valeurs;
    for (double v; texte >> v;) valeurs.push_back(v);
    return valeurs;
}

// Each record, whatever its role and shape, gives its NX x NY values in file order; cells of a
// disc or a triangle whose centre lies outside the shape are 0; Vautoecl.dat holds one line per
// record. The same run again, and the library on 1 or 4 threads, give the same bytes.
TEST(Lumex32, ArtificielChaqueEnregistrement) {
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    const SEntrees entrees = LireEntrees(dossier.Texte());
    const auto& enregistrements = entrees.surfaces.enregistrements;
    const std::vector<double> valeurs = ValeursL32(dossier / "Eclairmt.dat");
    ASSERT_EQ(valeurs.size(), DebutsCellules(enregistrements).back());
    EXPECT_EQ(ValeursL32(dossier / "Vautoecl.dat").size(), 3 * enregistrements.size());
    for (const EForme forme : {EForme::Parallelogramme, EForme::Disque, EForme::Triangle, EForme::Quadrilatere,
                               EForme::Cylindre})
        EXPECT_EQ(std::count_if(enregistrements.begin(), enregistrements.end(),
                                [&](const SEnregistrement& e) { return e.forme == forme; }),
                  forme == EForme::Parallelogramme ? 5 : 1);
    size_t i = 0;
    int horsForme = 0, eclaires = 0;
    for (const SEnregistrement& e : enregistrements)
        for (int r = 0; r < e.nx; ++r)
            for (int c = 0; c < e.ny; ++c, ++i) {
                if (Cellule(e, r, c).aire == 0) {
                    EXPECT_EQ(valeurs[i], 0);
                    ++horsForme;
                }
                eclaires += valeurs[i] > 0;
            }
    EXPECT_GT(horsForme, 0);
    EXPECT_GT(eclaires, static_cast<int>(valeurs.size()) / 2);
    const std::vector<double> calcul = CalculerArtificiel(entrees, 1);
    EXPECT_EQ(calcul, CalculerArtificiel(entrees, 4));
    for (size_t k = 0; k < calcul.size(); ++k) EXPECT_NEAR(valeurs[k], calcul[k], 1e-6);

    const std::string premier = LireL32(dossier / "Eclairmt.dat"), synthese = LireL32(dossier / "Vautoecl.dat");
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    EXPECT_EQ(LireL32(dossier / "Eclairmt.dat"), premier);
    EXPECT_EQ(LireL32(dossier / "Vautoecl.dat"), synthese);
    for (const auto& e : fs::directory_iterator(dossier.Chemin())) {
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(e.path().extension(), ".dat") << "left behind: " << e.path();
    }
}

// The result set is all or nothing: a directory where Vautoecl.dat goes fails the run, and
// Eclairmt.dat, renamed first, must still hold the last run's values, with no scratch file left.
TEST(Lumex32, SortieImpossibleLaisseLesAnciensResultats) {
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    const std::string ancien = LireL32(dossier / "Eclairmt.dat");
    std::string sources = LireL32(dossier / "Source.dat");
    sources.replace(sources.find("2000.000000"), 11, "4000.000000");
    EcrireFichierLumex32(dossier.Chemin(), "Source.dat", sources);
    fs::remove(dossier / "Vautoecl.dat");
    fs::create_directory(dossier / "Vautoecl.dat");
    const std::vector<std::string> avant = ContenuL32(dossier.Chemin());

    EXPECT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 1);
    EXPECT_EQ(LireL32(dossier / "Eclairmt.dat"), ancien);
    EXPECT_EQ(ContenuL32(dossier.Chemin()), avant);

    fs::remove(dossier / "Vautoecl.dat");
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    EXPECT_NE(LireL32(dossier / "Eclairmt.dat"), ancien);
}

// A link at a scratch name, to a file outside the working folder or to no file, is not followed:
// the results are written in the folder as usual, what lies outside stays as it was (nothing is
// created there), and no link is left at a scratch name or a result's name.
TEST(Lumex32, LienAUnNomTemporaireNonSuivi) {
    CDossierTemporaire dossier("lumex32"), dehors("lumex32-dehors");
    CopierL32("artificiel", dossier);
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    const std::string grille = LireL32(dossier / "Eclairmt.dat"), synthese = LireL32(dossier / "Vautoecl.dat");
    EcrireFichierLumex32(dehors.Chemin(), "garde.txt", "hors du dossier\n");
    const std::string liens[][2] = {{"tmp_Eclairmt.dat.$$$", "garde.txt"},
                                    {"tmp_Eclairmt.dat.old.$$$", "garde.txt"},
                                    {"tmp_Vautoecl.dat.$$$", "absent.txt"},
                                    {"tmp_Vautoecl.dat.old.$$$", "absent.old.txt"}};
    for (const auto& [nom, cible] : liens) fs::create_symlink(dehors.Chemin() / cible, dossier.Chemin() / nom);

    EXPECT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    EXPECT_EQ(ContenuL32(dehors.Chemin()), std::vector<std::string>{dehors / "garde.txt"});
    EXPECT_EQ(LireL32(dehors / "garde.txt"), "hors du dossier\n");
    for (const auto& [nom, cible] : liens) EXPECT_FALSE(fs::exists(fs::symlink_status(dossier / nom))) << nom;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dossier / "Eclairmt.dat")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dossier / "Vautoecl.dat")));
    EXPECT_EQ(LireL32(dossier / "Eclairmt.dat"), grille);
    EXPECT_EQ(LireL32(dossier / "Vautoecl.dat"), synthese);
}

// Lowers the file-size limit, which a process started meanwhile inherits, until it goes. This
// process writes nothing meanwhile: its buffers are flushed first and SIGXFSZ is ignored (a
// started process gets every signal's default back).
class CLimiteTailleFichiers {
public:
    explicit CLimiteTailleFichiers(rlim_t octets) {
        std::fflush(nullptr);
        m_Signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Ancienne);
        rlimit limite = m_Ancienne;
        limite.rlim_cur = std::min(octets, m_Ancienne.rlim_max);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    ~CLimiteTailleFichiers() {
        setrlimit(RLIMIT_FSIZE, &m_Ancienne);
        std::signal(SIGXFSZ, m_Signal);
    }
    CLimiteTailleFichiers(const CLimiteTailleFichiers&) = delete;
    CLimiteTailleFichiers& operator=(const CLimiteTailleFichiers&) = delete;

private:
    rlimit m_Ancienne{};
    void (*m_Signal)(int) = SIG_DFL;
};

// A write stopped by the file-size limit fails the run like any other write: exit 1 with the
// message, the last run's results kept and no scratch file left. The limit's signal once killed
// the engine without a word, leaving 2,048 bytes of grid under a scratch name.
TEST(Lumex32, LimiteDeTailleLaisseLesAnciensResultats) {
    constexpr rlim_t kLimite = 2048;
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    const std::string ancien = LireL32(dossier / "Eclairmt.dat");
    ASSERT_GT(ancien.size(), kLimite);
    std::string sources = LireL32(dossier / "Source.dat");
    sources.replace(sources.find("2000.000000"), 11, "4000.000000");
    EcrireFichierLumex32(dossier.Chemin(), "Source.dat", sources);
    const std::vector<std::string> avant = ContenuL32(dossier.Chemin());
    const fs::path journal = dossier.Chemin().parent_path() / (dossier.Chemin().filename().string() + ".log");

    int code = -1;
    {
        const CLimiteTailleFichiers limite(kLimite);
        code = ExecuterLumex32Essai(dossier.Chemin(), journal);
    }
    const std::string texte = LireL32(journal);
    fs::remove(journal);
    EXPECT_EQ(code, 1);
    EXPECT_NE(texte.find("Lumex32: the result files cannot be written in"), std::string::npos) << texte;
    EXPECT_EQ(LireL32(dossier / "Eclairmt.dat"), ancien);
    EXPECT_EQ(ContenuL32(dossier.Chemin()), avant);
}

// A value beyond the float range would be refused by the program that reads the results: a curve
// of 3e38 cd per 1000 lm on a luminaire of 1e9 lm (both accepted) fails the run, naming the
// record and the cell that would receive it, and writes nothing.
TEST(Lumex32, LumiereHorsDesFlottantsRefusee) {
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    std::string sources = LireL32(dossier / "Source.dat");
    sources.replace(sources.find("2000.000000"), 11, "1e9");
    EcrireFichierLumex32(dossier.Chemin(), "Source.dat", sources);
    EcrireFichierLumex32(dossier.Chemin(), "tmp/c1.cg",
                         "0 360 90\n0 180 90\n1000\n3e38 3e38 3e38 3e38 3e38\n3e38 3e38 3e38 3e38 3e38\n0 0 0 0 0\n");
    const std::vector<std::string> avant = ContenuL32(dossier.Chemin());
    const fs::path journal = dossier.Chemin().parent_path() / (dossier.Chemin().filename().string() + ".log");
    EXPECT_EQ(ExecuterLumex32Essai(dossier.Chemin(), journal), 1);
    EXPECT_EQ(ContenuL32(dossier.Chemin()), avant);
    const std::string texte = LireL32(journal);
    fs::remove(journal);
    EXPECT_NE(texte.find("Lumex32: Surface.dat, line 3: the light of cell (1, 1) of this record would be written"),
              std::string::npos)
        << texte;
}

// A long run says where it stands on standard output ("cells n of total"), and a run whose work
// would take many minutes is refused before anything is computed: one luminaire too many over
// 1,000,000 cells, or 1,000,000 natural cells.
TEST(Lumex32, ProgressionEtTravailBorne) {
    {
        CDossierTemporaire dossier("lumex32");
        CopierL32("artificiel", dossier);
        const size_t cellules = DebutsCellules(LireEntrees(dossier.Texte()).surfaces.enregistrements).back();
        testing::internal::CaptureStdout();
        EXPECT_EQ(ExecuterLumex32(dossier.Texte(), 1, std::chrono::milliseconds(0)), 0);
        const std::string sortie = testing::internal::GetCapturedStdout();
        for (const std::string& ligne : {"Lumex32: progress: cells 0 of " + std::to_string(cellules) + " (0%)\n",
                                        "Lumex32: progress: cells " + std::to_string(cellules) + " of " +
                                            std::to_string(cellules) + " (100%)\n"})
            EXPECT_NE(sortie.find(ligne), std::string::npos) << sortie;
    }

    CDossierTemporaire artificiel("lumex32");
    CopierL32("artificiel", artificiel);
    EcrireFichierLumex32(artificiel.Chemin(), "Surface.dat",
                         "1 0 0\n0 1\n0 0 0.85\n10 0 0.85\n0 10 0.85\n1000 1000\n");
    const int luminaires = static_cast<int>(kTravailMax / 1e6) + 1;
    std::string sources = std::to_string(luminaires) + " 0\n";
    for (int k = 0; k < luminaires; ++k) sources += "5 5 2.9\n5 5 1.9\n5 6 2.9\n0.1\n0\n1000\n0\n";
    EcrireFichierLumex32(artificiel.Chemin(), "Source.dat", sources);
    CDossierTemporaire naturel("lumex32");
    CopierL32("naturel", naturel);
    std::string surface = LireL32(naturel / "Surface.dat");
    surface.replace(surface.find("\n4 3\n"), 5, "\n1000 1000\n");
    EcrireFichierLumex32(naturel.Chemin(), "Surface.dat", surface);
    for (const CDossierTemporaire* dossier : {&artificiel, &naturel}) {
        SCOPED_TRACE(dossier->Texte());
        EXPECT_GT(TravailDuCalcul(LireEntrees(dossier->Texte())), kTravailMax);
        const std::vector<std::string> avant = ContenuL32(dossier->Chemin());
        const fs::path journal = dossier->Chemin().parent_path() / (dossier->Chemin().filename().string() + ".log");
        EXPECT_EQ(ExecuterLumex32Essai(dossier->Chemin(), journal), 1);
        EXPECT_EQ(ContenuL32(dossier->Chemin()), avant);
        const std::string texte = LireL32(journal);
        fs::remove(journal);
        EXPECT_NE(texte.find("Lumex32: the run is refused: its work is "), std::string::npos) << texte;
        EXPECT_EQ(texte.find("progress"), std::string::npos) << texte;
    }
}

// A natural run (Naturel.dat present, names in any case) writes the six files; twice the same.
TEST(Lumex32, NaturelSixFichiers) {
    CDossierTemporaire dossier("lumex32");
    CopierL32("naturel", dossier);
    fs::rename(dossier / "Surface_exterieur.dat", dossier / "surface_exterieur.dat");
    fs::rename(dossier / "Naturel.dat", dossier / "naturel.dat");
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    const SEntrees entrees = LireEntrees(dossier.Texte());
    ASSERT_TRUE(entrees.naturel);
    const size_t cellules = DebutsCellules(entrees.surfaces.enregistrements).back();
    for (const char* nom : {"EclairCiel.dat", "EclairSoleil.dat", "EclairSoleil_ind.dat"})
        EXPECT_EQ(ValeursL32(dossier / nom).size(), cellules) << nom;
    const std::vector<double> exterieur = ValeursL32(dossier / "EclExt_H_ciel.dat");
    ASSERT_EQ(exterieur.size(), 1u);
    EXPECT_GT(exterieur[0], 0);
    EXPECT_EQ(ValeursL32(dossier / "Vautoeclciel.dat").size(), 3 * entrees.surfaces.enregistrements.size());
    EXPECT_EQ(ValeursL32(dossier / "Vautoeclsol.dat").size(), 3 * entrees.surfaces.enregistrements.size());
    const SResultatsNaturels un = CalculerNaturel(entrees, 1), quatre = CalculerNaturel(entrees, 4);
    EXPECT_EQ(un.ciel, quatre.ciel);
    EXPECT_EQ(un.soleil, quatre.soleil);
    EXPECT_EQ(un.soleilIndirect, quatre.soleilIndirect);
    EXPECT_EQ(un.orientation, 90);
    const std::string ciel = LireL32(dossier / "EclairCiel.dat");
    ASSERT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 0);
    EXPECT_EQ(LireL32(dossier / "EclairCiel.dat"), ciel);
}

// Every bad input refuses the run with its file and line, writing nothing. ligne 0: the line
// where the changed text begins, plus decalage; -1: just past the end of the file (a record is
// missing).
TEST(Lumex32, EntreesRefusees) {
    struct Cas {
        const char* dossier;
        const char* fichier;
        const char* avant;
        const char* apres;
        int ligne;
        int decalage = 0;
    };
    const Cas cas[] = {
        {"artificiel", "Surface.dat", "9 3 0", "10 3 0", -1},                       // record count
        {"artificiel", "Surface.dat", "9 3 0", "9 4 0", 1},                         // room-plane count
        {"artificiel", "Surface.dat", "8 6\n0.300000", "1001 6\n0.300000", 0},      // grid size
        {"artificiel", "Surface.dat", "8 6\n0.300000", "0 6\n0.300000", 0},
        {"artificiel", "Surface.dat", "4.000000 0.000000 0.850000", "4.000000 nan 0.850000", 0},  // number
        {"artificiel", "Surface.dat", "4.000000 0.000000 0.850000", "4.000000 0.0.0 0.850000", 0},
        {"artificiel", "Surface.dat", "4.000000 0.000000 0.850000", "4.000000 0.000000", 0},
        {"artificiel", "Surface.dat", "0.300000 2 0.000000", "0.800000 2 0.300000", 0},  // rho + tau
        {"artificiel", "Surface.dat", "0.300000 2 0.000000", "-0.100000 2 0.000000", 0},
        {"artificiel", "Surface.dat", "0.300000 2 0.000000", "0.300000 2 -0.100000", 0},
        {"artificiel", "Surface.dat", "4.000000 0.000000 0.850000", "1e160 0.000000 0.850000", 0},  // beyond 1e6 m
        {"artificiel", "Surface.dat", "0.300000 2 0.000000", "0.300000 3 0.000000", 0},   // reflection type
        {"artificiel", "Surface.dat", "0.000000 3.000000 0.850000", "8.000000 0.000000 0.850000", 0},  // degenerate
        {"artificiel", "Surface.dat", "3.700000 2.500000 0.000000", "3.500000 2.500000 0.500000", 0},  // rim on axis
        {"artificiel", "Surface.dat", "0.500000 2 0.000000\n0", "0.500000 2 0.000000\n3", 0, 1},          // closing code
        {"artificiel", "Surface.dat", "1 5\n", "1 6\n", 0},                                             // shape
        {"artificiel", "Surface.dat", "0 1\n", "2 1\n", 0},                                             // role
        {"artificiel", "Source.dat", "1 1\n", "2 1\n", -1},                                           // source count
        {"artificiel", "Source.dat", "1.000000 1.500000 1.700000", "1.000000 1.500000 2.700000", 0},  // aim = position
        {"artificiel", "Source.dat", "0.600000 0.300000", "0.600000 0.300000 1", 0},                  // shape line
        {"artificiel", "Source.dat", "\n1\n1 1\n", "\n2\n1 1\n", 0, 1},                                 // volume number
        {"artificiel", "Source.dat", "\n1\n1 1\n", "\n1\n1 3\n", 0, 2},                                 // interpolation code
        {"artificiel", "Source.dat", "2000.000000", "1e300", 0},                                      // flux
        {"artificiel", "Source.dat", "1000.000000", "1.7e308", 0},
        {"artificiel", "Courbe.dat", ".\\tmp\\c1.cg", "..\\c1.cg", 0},                                // curve path
        {"artificiel", "Courbe.dat", ".\\tmp\\c1.cg", "/etc/passwd", 0},
        {"artificiel", "Courbe.dat", ".\\tmp\\c1.cg", ".\\tmp\\c2.cg", 0},
        {"artificiel", "Courbe.dat", "1\n", "2\n", -1},
        {"artificiel", "Divers.dat", "0.00005 -0.00002 0.00190", "0.00005 -0.00002", 0},  // table line
        {"artificiel", "Divers.dat", "0.00001 0.00000 0.00000\n", "", -1},
        {"artificiel", "Divers.dat", "0.00001 0.00000 0.00000\n", "0.00001 0.00000 0.00000\n1 2 3\n", 0, 1},
        {"artificiel", "Divers.dat", "960 720", "960 0", 0},                                // intervals
        {"artificiel", "Divers.dat", "2\n960", "0\n960", 0},                                // passes
        {"naturel", "Naturel.dat", "21\n6\n", "31\n6\n", 3},                                // date
        {"naturel", "Naturel.dat", "12.700000", "24.000000", 0},                            // hour
        {"naturel", "Naturel.dat", "\n1\n0.2", "\n4\n0.2", 0, 1},                              // sky
        {"naturel", "Naturel.dat", "0.200000", "1.200000", 0},                              // ground
        {"naturel", "Divers.dat", "960 720 960 720", "960 720", 0},                         // two pairs
        {"naturel", "Surface.dat", "0\n0.000000\n3 2", "0\n360.000000\n3 2", 0, 1},           // azimuth
        {"naturel", "Surface.dat", "4 2 0 1", "4 2 0 0", 1},                                // opening count
        {"naturel", "Surface_exterieur.dat", "0.300000 2 0.000000\n0", "0.300000 2 0.000000\n1", 0, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.fichier) + ": " + c.apres);
        CDossierTemporaire dossier("lumex32");
        CopierL32(c.dossier, dossier);
        std::string texte = LireL32(dossier / c.fichier);
        const size_t position = texte.find(c.avant);
        ASSERT_NE(position, std::string::npos);
        texte.replace(position, std::string(c.avant).size(), c.apres);
        EcrireFichierLumex32(dossier.Chemin(), c.fichier, texte);
        const int attendue =
            c.ligne > 0    ? c.ligne
            : c.ligne == 0 ? 1 + c.decalage + static_cast<int>(std::count(texte.begin(), texte.begin() + position, '\n'))
                           : 1 + static_cast<int>(std::count(texte.begin(), texte.end(), '\n'));
        try {
            LireEntrees(dossier.Texte());
            ADD_FAILURE() << "accepted";
        } catch (const EEntreeInvalide& e) {
            EXPECT_EQ(e.Fichier(), c.fichier) << e.what();
            EXPECT_EQ(e.Ligne(), attendue) << e.what();
        }
    }
    // The program says so and writes nothing.
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    EcrireFichierLumex32(dossier.Chemin(), "Courbe.dat", "1\n..\\..\\c1.cg\n");
    const std::vector<std::string> avant = ContenuL32(dossier.Chemin());
    EXPECT_EQ(ExecuterLumex32Essai(dossier.Chemin()), 1);
    EXPECT_EQ(ContenuL32(dossier.Chemin()), avant);
}

// A refusal quotes a long curve path by its first 200 bytes; the cut once fell inside a
// character of several bytes and left the message with half of it.
TEST(Lumex32, CheminDeCourbeLongCiteSansCouperUnCaractere) {
    CDossierTemporaire dossier("lumex32");
    CopierL32("artificiel", dossier);
    std::string nom = ".\\tmp\\";
    for (int i = 0; i < 40; ++i) nom += "é日";
    nom += ".cg";
    EcrireFichierLumex32(dossier.Chemin(), "Courbe.dat", "1\n" + nom + "\n");
    std::replace(nom.begin(), nom.end(), '\\', '/');   // as the engine reads it
    try {
        LireEntrees(dossier.Texte());
        ADD_FAILURE() << "accepted";
    } catch (const EEntreeInvalide& e) {
        const std::string message = e.what();
        const size_t debut = message.find("./tmp/");
        ASSERT_NE(debut, std::string::npos) << message;
        const std::string cite = message.substr(debut);
        EXPECT_GE(cite.size(), 197u);
        EXPECT_LE(cite.size(), 200u);
        EXPECT_EQ(cite, nom.substr(0, cite.size()));
        EXPECT_NE(static_cast<unsigned char>(nom[cite.size()]) & 0xC0, 0x80) << "cut inside a character";
    }
}

}  // namespace
