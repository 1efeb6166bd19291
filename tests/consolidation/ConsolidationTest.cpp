// Joinwell as the manager runs it: the program on the part files of a calculation split by source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "consolidation/Consolidation.h"
#include "platform/Cp1252.h"
#include "platform/VerrouJournal.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtensionsPartie[] = {".res", ".pln", ".dat", ".cel", ".sou", ".err", ".coh", ".log"};

std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << f.rdbuf();
    return contenu.str();
}

void Ecrire(const std::string& chemin, const std::string& texte) { std::ofstream(chemin, std::ios::binary) << texte; }

std::vector<std::string> Lignes(const std::string& chemin) {
    std::vector<std::string> lignes;
    std::istringstream texte(Lire(chemin));
    for (std::string ligne; std::getline(texte, ligne);) lignes.push_back(ligne);
    return lignes;
}

std::string Joindre(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const std::string& l : lignes) texte += l + "\n";
    return texte;
}

// Runs the program with its console sent to /dev/null, and at most fichiersMax files open when
// given (both limits, so that the program cannot raise its own); its exit code, or -1 when it did
// not exit.
int Executer(const std::string& programme, const std::vector<std::string>& arguments, rlim_t fichiersMax = 0) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit limite{};
        if (fichiersMax > 0 && getrlimit(RLIMIT_NOFILE, &limite) == 0) {
            limite.rlim_cur = limite.rlim_max = fichiersMax;
            if (setrlimit(RLIMIT_NOFILE, &limite) != 0) _exit(126);
        }
        const int nul = open("/dev/null", O_WRONLY);
        dup2(nul, STDOUT_FILENO);
        dup2(nul, STDERR_FILENO);
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{const_cast<char*>(programme.c_str())};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(programme.c_str(), argv.data());
        _exit(127);
    }
    int statut = 0;
    if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return -1;
    return WEXITSTATUS(statut);
}

std::set<std::string> Contenu(const std::string& dossier) {
    std::set<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier)) noms.insert(entree.path().filename().string());
    return noms;
}

// The blank-separated words of a file.
std::vector<std::string> Mots(const std::string& chemin) {
    std::vector<std::string> mots;
    std::istringstream texte(Lire(chemin));
    for (std::string mot; texte >> mot;) mots.push_back(mot);
    return mots;
}

// The numbers of a line when it holds numbers only.
std::vector<double> Nombres(const std::string& ligne) {
    std::vector<double> nombres;
    std::istringstream flux(ligne);
    for (std::string mot; flux >> mot;) {
        char* fin = nullptr;
        const double v = std::strtod(mot.c_str(), &fin);
        if (fin == mot.c_str() || *fin != '\0') return {};
        nombres.push_back(v);
    }
    return nombres;
}

// The level of a residue line ("  RESIDU 125  Hz =  78.6dB").
double NiveauResidu(const std::string& ligne) { return std::atof(ligne.substr(ligne.find(" = ") + 3).c_str()); }

// A temporary installation of the engine, and the box fixture split by source as the set-up writes
// the parts: each part is the whole input with its own sources only (count line, source records and
// their directivity lobes), named "<base>_<k>.dat".
class Joinwell : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path solveur = m_Dossier.Chemin() / "solveur";
        fs::create_directories(solveur);
        m_Quavix2 = (solveur / "Quavix2").string();
        fs::copy_file(HALVANE_QUAVIX2, m_Quavix2);
        Ecrire((solveur / "Parametres.ini").string(), "SEUIL_CALCUL_DL2=25.0\nTEMPS_AFFICHAGE=2.0\n");
        // A calculation named as its user may name a project: its paths are the system's bytes.
        m_Base = m_Dossier / "essai été d'日本";
        m_Entier = m_Dossier / "entier";

        // boite.dat: lines 1-19 common, 20 the count (2), 21 and 22 the sources, 23-30 the lobes of
        // source 2 (its directivity flag is 1), then the lines after the sources.
        const std::vector<std::string> boite = Lignes(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat");
        ASSERT_EQ(boite.size(), 38u);
        ASSERT_EQ(boite[19], "2");
        const auto tranche = [&](size_t debut, size_t fin) {  // lines debut..fin, 1-based, inclusive
            return std::vector<std::string>(boite.begin() + debut - 1, boite.begin() + fin);
        };
        const std::vector<std::string> tete = tranche(1, 19), suite = tranche(31, 38);
        std::vector<std::string> partie1 = tete, partie2 = tete;
        partie1.push_back("1");
        partie1.push_back(boite[20]);
        partie2.push_back("1");
        for (const std::string& l : tranche(22, 30)) partie2.push_back(l);
        for (const std::string& l : suite) {
            partie1.push_back(l);
            partie2.push_back(l);
        }
        m_Entree = Joindre(boite);
        Ecrire(m_Base + "_1.dat", Joindre(partie1));
        Ecrire(m_Base + "_2.dat", Joindre(partie2));
    }
    void CalculerParties() {
        for (int k = 1; k <= 2; ++k) ASSERT_EQ(Executer(m_Quavix2, {m_Base + "_" + std::to_string(k)}), 0) << k;
    }
    int Consolider(const std::vector<std::string>& arguments) { return Executer(HALVANE_JOINWELL, arguments); }

    // Every file of both parts, with its content.
    std::map<std::string, std::string> FichiersParties() const {
        std::map<std::string, std::string> fichiers;
        for (int k = 1; k <= 2; ++k)
            for (const char* extension : kExtensionsPartie) {
                const std::string chemin = m_Base + "_" + std::to_string(k) + extension;
                if (fs::exists(chemin)) fichiers[chemin] = Lire(chemin);
            }
        return fichiers;
    }

    CDossierTemporaire m_Dossier{"joinwell"};
    std::string m_Quavix2, m_Base, m_Entier, m_Entree;
};

TEST_F(Joinwell, LigneDeCommandeRefuseeSansToucherAuxParties) {
    CalculerParties();
    const std::string chemin149 = m_Dossier / std::string(149 - m_Dossier.Texte().size() - 1, 'b');
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        const char* journalEcrit;  // the base ".log" the run writes, or null when it writes none
    };
    const Cas cas[] = {
        {"sans argument", {}, nullptr},
        {"deux arguments", {m_Base, m_Base}, nullptr},
        {"150 caracteres", {chemin149 + "b"}, nullptr},
        // Accepted: the run goes on to the merges, which find no part under that name.
        {"149 caracteres", {chemin149}, "149"},
    };
    const auto parties = FichiersParties();
    ASSERT_EQ(parties.size(), 16u);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::set<std::string> avant = Contenu(m_Dossier.Texte());
        EXPECT_EQ(Consolider(c.arguments), CONSOLIDATION_ECHOUEE);
        std::set<std::string> attendu = avant;
        if (c.journalEcrit) {
            attendu.insert(fs::path(chemin149 + ".log").filename().string());
            EXPECT_FALSE(Lire(chemin149 + ".log").empty());
        }
        EXPECT_EQ(Contenu(m_Dossier.Texte()), attendu);
        EXPECT_EQ(FichiersParties(), parties);
    }
}

TEST_F(Joinwell, NombreDeSourcesDifferentEntreDatEtResGardeLesParties) {
    CalculerParties();
    // Part 2's input now lists a second source, without directivity: 3 sources in the inputs,
    // 2 in the listings.
    std::vector<std::string> partie2 = Lignes(m_Base + "_2.dat");
    partie2[19] = "2";
    std::string seconde = partie2[20];
    ASSERT_EQ(seconde.substr(seconde.size() - 2), " 1");
    seconde.back() = '0';
    partie2.insert(partie2.begin() + 21, seconde);
    Ecrire(m_Base + "_2.dat", Joindre(partie2));
    const auto parties = FichiersParties();

    EXPECT_EQ(Consolider({m_Base}), CONSOLIDATION_ECHOUEE);
    EXPECT_EQ(Lire(m_Base + ".log"), kMessageSourcesDifferentes);
    EXPECT_EQ(FichiersParties(), parties);
    EXPECT_FALSE(fs::exists(m_Base + ".err"));
}

// A part whose engine still runs holds its ".log" locked: merging its half-written files would
// give wrong results, and removing them would lose that engine's output. Nothing is merged and
// every part file stays.
TEST_F(Joinwell, PartieEncoreEnCalculRefuseeEtGardee) {
    CalculerParties();
    const auto parties = FichiersParties();
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    std::fflush(nullptr);
    const pid_t moteur = fork();
    if (moteur == 0) {
        close(tube[1]);
        FILE* journal = OuvrirJournalVerrouille(m_Base + "_2.log");
        char octet = 0;
        (void)!read(tube[0], &octet, 1);  // holds the lock until the test closes its end
        _exit(journal ? 0 : 1);
    }
    close(tube[0]);
    for (int i = 0; i < 500 && !EstVerrouilleEnEcriture(m_Base + "_2.log"); ++i) usleep(10000);
    ASSERT_TRUE(EstVerrouilleEnEcriture(m_Base + "_2.log"));

    EXPECT_EQ(Consolider({m_Base}), CONSOLIDATION_ECHOUEE);
    // The log is code page 1252 text: the part's path is named in program text, as every path
    // written into it.
    EXPECT_NE(Lire(m_Base + ".log").find(TexteDeChemin(m_Base + "_2.log")), std::string::npos);
    EXPECT_FALSE(fs::exists(m_Base + ".res"));
    auto attendu = parties;
    attendu[m_Base + "_2.log"] = "";  // the running engine emptied its log when it took the lock
    EXPECT_EQ(FichiersParties(), attendu);

    close(tube[1]);
    int statut = 0;
    ASSERT_EQ(waitpid(moteur, &statut, 0), moteur);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

// The merges read the parts one after the other: more parts than the process may hold open still
// merge. Here 24 parts under a limit of 16 files (parts 3 to 24 are copies of the first two, in
// turn).
TEST_F(Joinwell, PlusDePartiesQueDeFichiersOuvertsPermis) {
    CalculerParties();
    constexpr int kParties = 24;
    for (int k = 3; k <= kParties; ++k)
        for (const char* extension : kExtensionsPartie) {
            const std::string modele = m_Base + "_" + std::to_string(2 - k % 2) + extension;
            if (fs::exists(modele)) fs::copy_file(modele, m_Base + "_" + std::to_string(k) + extension);
        }
    ASSERT_EQ(Executer(HALVANE_JOINWELL, {m_Base}, 16), CONSOLIDATION_REUSSIE) << Lire(m_Base + ".log");
    EXPECT_FALSE(fs::exists(m_Base + "_" + std::to_string(kParties) + ".res"));
    // The input holds every part's source: the count line says so.
    EXPECT_EQ(Lignes(m_Base + ".dat")[19], std::to_string(kParties));
}

// Each source draws its own random stream, so the calculation split by source is the whole
// calculation: the merged residues and level tables equal the whole's within the files' rounding
// (each level is written to 0.1 dB: the parts, the merge and the whole each round by up to 0.05).
TEST_F(Joinwell, CalculDecoupeEgalAuCalculEntier) {
    Ecrire(m_Entier + ".dat", m_Entree);
    ASSERT_EQ(Executer(m_Quavix2, {m_Entier}), 0);
    CalculerParties();

    ASSERT_EQ(Consolider({m_Base}), CONSOLIDATION_REUSSIE) << Lire(m_Base + ".log");
    ASSERT_TRUE(fs::exists(m_Base + ".err"));
    EXPECT_EQ(fs::file_size(m_Base + ".err"), 0u);
    EXPECT_FALSE(fs::exists(m_Base + ".log"));
    EXPECT_TRUE(FichiersParties().empty());
    for (const char* extension : {".sou", ".res", ".dat", ".pln", ".cel"}) EXPECT_TRUE(fs::exists(m_Base + extension));
    // The input rebuilt is the whole one byte for byte: what tells whether the results are those
    // of the project as it stands.
    EXPECT_EQ(Lire(m_Base + ".dat"), m_Entree);

    const std::vector<std::string> fusion = Lignes(m_Base + ".res"), entier = Lignes(m_Entier + ".res");
    ASSERT_EQ(fusion.size(), entier.size());
    constexpr double kEcartArrondi = 0.15 + 1e-9;
    int residus = 0, niveaux = 0;
    bool tables = false;
    for (size_t i = 0; i < fusion.size(); ++i) {
        SCOPED_TRACE("ligne " + std::to_string(i + 1) + " : " + fusion[i] + " | " + entier[i]);
        tables = tables || fusion[i].find("TABLE DES NIVEAUX") != std::string::npos;
        if (fusion[i].find("  RESIDU") != std::string::npos) {
            ++residus;
            EXPECT_NEAR(NiveauResidu(fusion[i]), NiveauResidu(entier[i]), kEcartArrondi);
            continue;
        }
        if (!tables) continue;
        const std::vector<double> a = Nombres(fusion[i]), b = Nombres(entier[i]);
        if (a.empty()) {
            EXPECT_EQ(fusion[i], entier[i]);
            continue;
        }
        ASSERT_EQ(a.size(), b.size());
        for (size_t j = 0; j < a.size(); ++j, ++niveaux) EXPECT_NEAR(a[j], b[j], kEcartArrondi);
    }
    EXPECT_EQ(residus, 7);
    EXPECT_GT(niveaux, 20);

    // The parts' inputs rebuild the whole's input, the second source's lobes included.
    EXPECT_EQ(Lire(m_Base + ".dat"), m_Entree);

    // Impact counts are integers and the parts' rays are the whole's rays: the same words, the
    // summed rows being laid out by the merge.
    for (const char* extension : {".cel", ".pln"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(Mots(m_Base + extension), Mots(m_Entier + extension));
    }
}

}  // namespace
