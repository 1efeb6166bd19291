// The manager program itself, run from installations laid out as the shipped one: one manager per
// installation, however many run on the machine under the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "core/CalculsDelaisses.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "core/TextesLancement.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

// Waits, polling, until the condition holds; false after the time limit.
bool AttendreQue(const std::function<bool()>& condition, int secondes = 60) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// True while the child runs (not ended, or ended and not collected yet: then false).
bool EnVie(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// An installation in a temporary folder: the built manager in bin/, the UI texts, the help, the
// engine, Joinwell and the engine parameters; the managers started from it are killed at the end.
class CInstallation {
public:
    explicit CInstallation(const std::string& nom) : m_Racine(nom) {
        fs::create_directories(m_Racine / "bin");
        fs::create_directories(Solveur());
        fs::create_directories(m_Racine / "calculs");
#ifdef HALVANE_GESTIONNAIRE
        fs::copy_file(HALVANE_GESTIONNAIRE, m_Racine / "bin/HalvaneCalcul");
#endif
        fs::copy(std::string(HALVANE_SOURCES) + "/data", m_Racine / "data", fs::copy_options::recursive);
        fs::copy(std::string(HALVANE_SOURCES) + "/help", m_Racine / "help", fs::copy_options::recursive);
        fs::copy_file(std::string(HALVANE_SOURCES) + "/dist/solveur/acoustique/Parametres.ini",
                      Solveur() + "/Parametres.ini");
        fs::copy_file(HALVANE_QUAVIX2, Solveur() + "/Quavix2");
        fs::copy_file(HALVANE_JOINWELL, Solveur() + "/Joinwell");
    }
    ~CInstallation() {
        for (pid_t pid : m_Gestionnaires) Tuer(pid);
    }
    CInstallation(const CInstallation&) = delete;
    CInstallation& operator=(const CInstallation&) = delete;

    std::string Solveur() const { return m_Racine / "solveur/acoustique"; }
    std::string Calculs() const { return m_Racine / "calculs"; }
    std::string Verrou() const { return Solveur() + "/GestionCalculs.verrou"; }
    std::string Calcul(const std::string& nom) const { return m_Racine / ("calculs/" + nom); }

    // Starts the manager program of this installation, as the user does; its pid.
    pid_t Lancer() {
        // What it and its engines print goes to a file of the installation.
        const std::optional<pid_t> pid =
            DemarrerProcessus({m_Racine / "bin/HalvaneCalcul"}, {.Sortie = m_Racine / "sortie.txt"});
        EXPECT_TRUE(pid);
        if (!pid) return -1;
        m_Gestionnaires.push_back(*pid);
        return *pid;
    }
    // Kills a manager as a crash would, and collects it; nothing when it was collected already
    // (its pid may belong to another process by now).
    static void Tuer(pid_t pid) {
        siginfo_t info{};
        if (pid <= 0 || waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    // Queues the box calculation under that name, immediate, as the calculation window does.
    void MettreEnFile(const std::string& nom) const { MettreEnFile({{nom, 0}}); }
    // Queues several box calculations in one queue file, in that order; a number of rays other
    // than 0 replaces the sources' own (a longer run).
    void MettreEnFile(const std::vector<std::pair<std::string, int>>& calculs) const {
        std::string file;
        for (const auto& [nom, rayons] : calculs) {
            std::string entree = LireFichierTest(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat");
            if (rayons > 0) {
                for (const char* fin : {" 1000 0\n", " 500 1\n"}) {
                    const size_t p = entree.find(fin);
                    ASSERT_NE(p, std::string::npos);
                    entree.replace(p, std::string(fin).find(' ', 1), " " + std::to_string(rayons));
                }
            }
            ASSERT_TRUE(EcrireFichierTest(Calcul(nom) + ".dat", entree));
            file += Calcul(nom) + "\tN\t0\n";
        }
        // Written aside and renamed, so that the scan never reads half of it.
        const std::string chemin = Solveur() + "/liste_calculs_0.txt";
        ASSERT_TRUE(EcrireFichierTest(chemin + ".tmp", file));
        fs::rename(chemin + ".tmp", chemin);
    }
    // The box calculation split by source, as a launch writes it: part 1 the first source with
    // that number of rays (a longer run), part 2 the second.
    static std::vector<std::string> EntreesDecoupees(int rayons) {
        std::vector<std::string> lignes;
        std::istringstream boite(LireFichierTest(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat"));
        for (std::string ligne; std::getline(boite, ligne);) lignes.push_back(ligne + "\n");
        EXPECT_EQ(lignes.size(), 38u);
        if (lignes.size() != 38) return {};
        const auto tranche = [&](size_t debut, size_t fin) {
            std::string texte;
            for (size_t i = debut; i <= fin; ++i) texte += lignes[i - 1];
            return texte;
        };
        std::string source1 = lignes[20];
        source1.replace(source1.rfind(" 1000 0"), 7, " " + std::to_string(rayons) + " 0");
        return {tranche(1, 19) + "1\n" + source1 + tranche(31, 38), tranche(1, 19) + "1\n" + tranche(22, 38)};
    }
    // The state a manager left with an empty queue and this parallel count.
    void FixerNombreParallele(int nombre) const {
        ASSERT_TRUE(EcrireFichierTest(Solveur() + "/GestionCalculs.ini", TexteEtatGestion({}, std::to_string(nombre))));
    }
    // The engine has run the calculation to its end: its log, released, ends with the elapsed time.
    bool Calcule(const std::string& nom) const {
        const std::string journal = Calcul(nom) + ".log";
        return fs::exists(journal) && !EstVerrouilleEnEcriture(journal) &&
               LireFichierTest(journal).find("Temps \xE9" "coul\xE9") != std::string::npos;
    }

private:
    CDossierTemporaire m_Racine;
    std::vector<pid_t> m_Gestionnaires;
};

class Installations : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef HALVANE_GESTIONNAIRE
        GTEST_SKIP() << "the manager program is not built here";
#endif
    }
};

}  // namespace

// A manager of one installation kept the manager of another from starting: it counted the
// processes of its name on the machine. Each installation now has its own, each computing its
// own queue, and a second manager of one installation only brings the first to the front.
TEST_F(Installations, DeuxInstallationsCoteACoteCalculentChacuneSaFile) {
    CInstallation a("installation-a"), b("installation-b");
    const pid_t gestionnaireA = a.Lancer();
    a.MettreEnFile("calculA");
    ASSERT_TRUE(AttendreQue([&] { return a.Calcule("calculA"); }));

    // The first installation's manager runs: the second's starts all the same, and computes.
    const pid_t gestionnaireB = b.Lancer();
    b.MettreEnFile("calculB");
    EXPECT_TRUE(AttendreQue([&] { return b.Calcule("calculB") || !EnVie(gestionnaireB); }));
    ASSERT_TRUE(EnVie(gestionnaireB)) << "the second installation's manager ended";
    EXPECT_TRUE(b.Calcule("calculB"));
    EXPECT_FALSE(fs::exists(b.Solveur() + "/liste_calculs_0.txt"));
    EXPECT_FALSE(fs::exists(a.Calcul("calculB") + ".log"));
    EXPECT_FALSE(fs::exists(b.Calcul("calculA") + ".log"));

    // Each holds its own installation's lock.
    EXPECT_TRUE(EstVerrouilleEnEcriture(a.Verrou()));
    EXPECT_TRUE(EstVerrouilleEnEcriture(b.Verrou()));

    // A second manager of the first installation tells it to come to the front and ends; the
    // first consumes the signal at its next scan, and goes on computing its queue.
    const pid_t seconde = a.Lancer();
    ASSERT_TRUE(AttendreQue([&] { return !EnVie(seconde); }));
    EXPECT_EQ(AttendreProcessus(seconde), 0);
    EXPECT_TRUE(AttendreQue([&] { return !fs::exists(a.Solveur() + "/affiche"); }));
    EXPECT_FALSE(fs::exists(b.Solveur() + "/affiche"));
    a.MettreEnFile("calculA2");
    EXPECT_TRUE(AttendreQue([&] { return a.Calcule("calculA2"); }));
    EXPECT_TRUE(EnVie(gestionnaireA));
    EXPECT_TRUE(EnVie(gestionnaireB));
}

// The lock file stays when its manager is killed; it does not stop the next manager, which
// computes the queue.
TEST_F(Installations, VerrouPerimeNeBloquePasLeGestionnaireSuivant) {
    CInstallation a("installation-a");
    const pid_t tue = a.Lancer();
    a.MettreEnFile("calcul1");
    ASSERT_TRUE(AttendreQue([&] { return a.Calcule("calcul1"); }));
    CInstallation::Tuer(tue);
    ASSERT_TRUE(fs::exists(a.Verrou()));
    ASSERT_FALSE(EstVerrouilleEnEcriture(a.Verrou()));

    const pid_t suivant = a.Lancer();
    a.MettreEnFile("calcul2");
    EXPECT_TRUE(AttendreQue([&] { return a.Calcule("calcul2") || !EnVie(suivant); }));
    ASSERT_TRUE(EnVie(suivant)) << "the next manager ended";
    EXPECT_TRUE(a.Calcule("calcul2"));
    EXPECT_TRUE(EstVerrouilleEnEcriture(a.Verrou()));
}

// A manager killed, or ended by a plain kill as a logout does, lost its whole queue: it deleted
// each queue file as it imported it and wrote its state only when its window closed. The next
// manager of the installation now shows every row that had not finished and computes them; the
// engine the dead manager left running is waited for, not run a second time beside it.
TEST_F(Installations, LaFileSurvitAuGestionnaireTueOuArrete) {
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        CInstallation a("installation");
        a.FixerNombreParallele(1);
        const pid_t premier = a.Lancer();
        a.MettreEnFile({{"long", 1200000}, {"court", 0}});
        ASSERT_TRUE(AttendreQue([&] { return EtatFichiersCalcul(a.Calcul("long")) == ETAT_EN_COURS; }));
        ASSERT_TRUE(AttendreQue([&] { return !fs::exists(a.Solveur() + "/liste_calculs_0.txt"); }));

        kill(premier, signal);
        const int code = AttendreProcessus(premier);
        if (signal == SIGTERM) {
            EXPECT_EQ(code, 0) << "ended as its window's close does";
        }
        ASSERT_FALSE(a.Calcule("long")) << "the long run ended before its manager: nothing was shown";
        EXPECT_FALSE(a.Calcule("court"));

        const pid_t suivant = a.Lancer();
        EXPECT_TRUE(AttendreQue([&] { return a.Calcule("court") || !EnVie(suivant); }));
        ASSERT_TRUE(EnVie(suivant));
        // One run at a time: the short one started only once the long one had ended.
        EXPECT_TRUE(a.Calcule("long"));
    }
}

// Two rows for one calculation. A half-done calculation launched again after its manager and its
// engine were killed showed two "En cours..." rows for its one run; a manager killed between
// writing its state and deleting the queue file showed every calculation of that file twice.
// The manager started on such a state shows one row per calculation, and runs each once.
TEST_F(Installations, UneRangeeParCalculApresUnGestionnaireTue) {
    CInstallation a("installation");
    // The relaunch deleted the half-done run's files, wrote its input again and queued it; the
    // other calculation is still in the queue file the killed manager had imported.
    a.MettreEnFile({{"relance", 0}, {"double", 0}});
    const std::vector<LigneCalcul> laissees = {
        {a.Calcul("relance"), "N", kDepartImmediat, kEtatEnCours, "Temps restant estim\xE9 : 0 heure(s) 1 minute(s) 5 sec(s)"},
        {a.Calcul("double"), "N", kDepartImmediat, kEtatEnAttente, ""},
    };
    const std::string etat = a.Solveur() + "/GestionCalculs.ini";
    ASSERT_TRUE(EcrireFichierTest(etat, TexteEtatGestion(laissees, "1")));

    const pid_t gestionnaire = a.Lancer();
    std::vector<LigneCalcul> lignes;
    const auto finies = [&] {
        std::string nombre;
        lignes.clear();
        return LireEtatGestion(etat, lignes, nombre) == 1 && !fs::exists(a.Solveur() + "/liste_calculs_0.txt") &&
               std::all_of(lignes.begin(), lignes.end(), [](const LigneCalcul& l) { return EtatFinal(l.Etat); });
    };
    EXPECT_TRUE(AttendreQue([&] { return finies() || !EnVie(gestionnaire); }));
    ASSERT_TRUE(EnVie(gestionnaire));
    ASSERT_EQ(lignes.size(), 2u);
    for (size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lignes[i].Chemin, laissees[i].Chemin);
        EXPECT_EQ(lignes[i].Etat, kEtatOK);
    }
    EXPECT_TRUE(a.Calcule("relance"));
    EXPECT_TRUE(a.Calcule("double"));
}

// A split calculation whose manager was closed (as its window's close ends it) while its first
// part ran and its second waited: launched again, it went ahead, deleted the finished part and
// the waiting input, and the next manager showed rows of unknown state beside the new run. The
// launch is now refused, every file as it was, and the manager started again runs the part left
// and consolidates the calculation.
TEST_F(Installations, UnCalculDecoupeLaisseParSonGestionnaireFermeNEstPasRemplace) {
    CInstallation a("installation");
    a.FixerNombreParallele(1);
    const std::string base = a.Calcul("decoupe");
    // Part 1 runs for a second or more: still running when its manager is closed.
    const std::vector<std::string> entrees = CInstallation::EntreesDecoupees(3000000);
    ASSERT_EQ(entrees.size(), 2u);
    const auto ecrire = [&](size_t, size_t partie, const std::string& fichier) {
        return EcrireFichierTest(fichier, entrees[partie]) ? 1 : -1;
    };
    const std::vector<SCalculALancer> calculs = {{base, {base + "_1", base + "_2"}, true}};
    SRefusLancement refus;
    std::string file;

    const pid_t premier = a.Lancer();
    ASSERT_EQ(LancerCalculs(calculs, ecrire, a.Solveur(), "0", false, refus, file), 1) << TexteRefusLancement(refus);
    ASSERT_TRUE(AttendreQue([&] { return EtatFichiersCalcul(base + "_1") == ETAT_EN_COURS; }));
    ASSERT_TRUE(AttendreQue([&] { return !fs::exists(file); }));
    kill(premier, SIGTERM);
    EXPECT_EQ(AttendreProcessus(premier), 0);
    ASSERT_EQ(EtatFichiersCalcul(base + "_2"), ETAT_EN_ATTENTE) << "the second part started before its manager closed";
    // The engine the manager started runs on to its end; nothing starts the second part.
    ASSERT_TRUE(AttendreQue([&] { return a.Calcule("decoupe_1"); }, 120));
    ASSERT_EQ(EtatCalcul(base), ETAT_MIXTE);
    EXPECT_TRUE(AttendSansGestionnaire(base, a.Solveur()));

    const std::map<std::string, std::string> fichiers = ContenusDossier(a.Calculs());
    const std::map<std::string, std::string> solveur = ContenusDossier(a.Solveur());
    EXPECT_EQ(LancerCalculs(calculs, ecrire, a.Solveur(), "0", false, refus, file), -1);
    EXPECT_EQ(refus.Raison, SRefusLancement::EnAttente);
    EXPECT_EQ(ContenusDossier(a.Calculs()), fichiers);
    EXPECT_EQ(ContenusDossier(a.Solveur()), solveur);

    const pid_t suivant = a.Lancer();
    EXPECT_TRUE(AttendreQue([&] { return a.Calcule("decoupe") || !EnVie(suivant); }, 120));
    ASSERT_TRUE(EnVie(suivant));
    EXPECT_TRUE(a.Calcule("decoupe"));
    EXPECT_FALSE(fs::exists(base + "_2.dat")) << "consolidated";
    EXPECT_FALSE(AttendSansGestionnaire(base, a.Solveur()));
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    ASSERT_TRUE(AttendreQue([&] {
        lignes.clear();
        return LireEtatGestion(a.Solveur() + "/GestionCalculs.ini", lignes, nombre) == 1 && lignes.size() == 2 &&
               std::all_of(lignes.begin(), lignes.end(), [](const LigneCalcul& l) { return l.Etat == kEtatOK; });
    }));
}

// With a queue as long as a state file holds, the manager stayed alive long after SIGTERM or
// SIGHUP (a logout would have killed it mid-write): its grid was laid out again and again. It
// now ends within moments of either signal, its state file whole.
TEST_F(Installations, SignalDArretAvecUneLongueFile) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        CInstallation a("installation");
        std::vector<LigneCalcul> lignes;
        lignes.reserve(kNombreLignesEtatMax);
        for (size_t i = 0; i < kNombreLignesEtatMax; ++i)
            lignes.push_back({a.Calcul("c" + std::to_string(i)), "N", kDepartImmediat, kEtatOK, "Temps"});
        const std::string etat = a.Solveur() + "/GestionCalculs.ini";
        ASSERT_TRUE(EcrireFichierTest(etat, TexteEtatGestion(lignes, "1")));

        const pid_t gestionnaire = a.Lancer();
        ASSERT_TRUE(AttendreQue([&] { return EstVerrouilleEnEcriture(a.Verrou()) || !EnVie(gestionnaire); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));   // busy with its grid
        kill(gestionnaire, signal);
        // Minutes before; a generous bound for a loaded machine and the sanitizers.
        ASSERT_TRUE(AttendreQue([&] { return !EnVie(gestionnaire); }, 30)) << "still running after the signal";
        EXPECT_EQ(AttendreProcessus(gestionnaire), 0) << "ended as its window's close does";
        std::vector<LigneCalcul> lues;
        std::string nombre;
        ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
        EXPECT_EQ(lues.size(), lignes.size());
    }
}
