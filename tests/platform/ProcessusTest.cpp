#include "platform/Processus.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

class Processus : public ::testing::Test {
protected:
    // Waits, without collecting it, until the child has ended.
    static void AttendreFin(pid_t pid) {
        siginfo_t info{};
        int r;
        do r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        while (r < 0 && errno == EINTR);
        ASSERT_EQ(r, 0);
    }

    static std::string Lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::stringstream contenu;
        contenu << f.rdbuf();
        return contenu.str();
    }

    CDossierTemporaire m_Dossier{"processus"};
};

// Session id (field 6) of a process, from /proc/<pid>/stat.
pid_t Session(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string ligne;
    std::getline(f, ligne);
    std::istringstream champs(ligne.substr(ligne.rfind(')') + 2));
    char etat;
    pid_t parent, groupe, session = -1;
    champs >> etat >> parent >> groupe >> session;
    return session;
}

}  // namespace

TEST_F(Processus, ArgumentsPassesTelsQuels) {
    const std::string sortie = m_Dossier / "sortie.txt";
    const std::string argument = "a b\"c 'd' $HOME *";
    auto pid = DemarrerProcessus({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "x", argument, sortie});
    ASSERT_TRUE(pid);
    EXPECT_EQ(AttendreProcessus(*pid), 0);
    EXPECT_EQ(Lire(sortie), argument);
}

TEST_F(Processus, CodeDeSortieEtEntreeVide) {
    // Our standard input offers a line for the time of the start; the child must not see it,
    // its input being /dev/null. "sh" without "/" is looked up in PATH.
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    ASSERT_EQ(write(tube[1], "ligne\n", 6), 6);
    close(tube[1]);
    const int entree = dup(STDIN_FILENO);
    ASSERT_GE(entree, 0);
    dup2(tube[0], STDIN_FILENO);
    close(tube[0]);
    auto pid = DemarrerProcessus({"sh", "-c", "if read ligne; then exit 1; fi; exit 3"});
    dup2(entree, STDIN_FILENO);
    close(entree);
    ASSERT_TRUE(pid);
    EXPECT_EQ(AttendreProcessus(*pid), 3);
    EXPECT_EQ(AttendreProcessus(*pid), -1);  // already collected: no longer our child
}

TEST_F(Processus, DossierDeTravailEtSortieRedirigee) {
    // A relative program is found in the working folder, which is the child's current one; its
    // output and errors both land in the file, which replaces an earlier one.
    const fs::path travail = m_Dossier / "travail \"&%";
    fs::create_directories(travail);
    {
        std::ofstream script(travail / "prog");
        script << "#!/bin/sh\npwd\necho erreur >&2\nexit 4\n";
    }
    fs::permissions(travail / "prog", fs::perms::owner_all);
    const std::string sortie = m_Dossier / "sortie.log";
    std::ofstream(sortie) << "ancienne sortie bien plus longue que la nouvelle\n";
    auto pid = DemarrerProcessus({"./prog"}, {.DossierTravail = travail, .Sortie = sortie});
    ASSERT_TRUE(pid);
    EXPECT_EQ(AttendreProcessus(*pid), 4);
    EXPECT_EQ(Lire(sortie), travail.string() + "\nerreur\n");

    // A folder or an output that cannot be used starts nothing.
    EXPECT_FALSE(DemarrerProcessus({"/bin/true"}, {.DossierTravail = m_Dossier / "absent"}));
    EXPECT_FALSE(DemarrerProcessus({"/bin/true"}, {.Sortie = m_Dossier / "absent/sortie.log"}));
}

TEST_F(Processus, ProgrammeAbsentRefuse) {
    EXPECT_FALSE(DemarrerProcessus({m_Dossier / "absent"}));
    EXPECT_FALSE(DemarrerProcessus({"halvane-programme-absent"}));
    EXPECT_FALSE(DemarrerProcessus({}));
}

TEST_F(Processus, SessionPropreEtArretDuSeulProgrammeNomme) {
    const std::string copie = m_Dossier / "HvTestSommeil";
    fs::copy_file("/bin/sleep", copie);
    fs::permissions(copie, fs::perms::owner_all);
    auto pid = DemarrerProcessus({copie, "60"});
    ASSERT_TRUE(pid);

    // Started in a session of its own, with /dev/null as standard input.
    EXPECT_EQ(Session(*pid), *pid);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*pid) + "/fd/0"), "/dev/null");

    // Stopped only when its executable is the program named.
    EXPECT_FALSE(TerminerProcessusDuProgramme(*pid, "/bin/true"));
    EXPECT_FALSE(TerminerProcessusDuProgramme(*pid, m_Dossier / "absent"));
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(*pid), &info, WEXITED | WNOHANG | WNOWAIT), 0);
    EXPECT_EQ(info.si_pid, 0);  // still running
    EXPECT_TRUE(TerminerProcessusDuProgramme(*pid, m_Dossier / "./HvTestSommeil"));
    AttendreFin(*pid);
    EXPECT_EQ(AttendreProcessus(*pid), -1);  // killed, not exited
    EXPECT_FALSE(TerminerProcessusDuProgramme(*pid, copie));  // gone
}

TEST_F(Processus, PidNulOuNegatifRefuse) {
    // kill(0) or kill(-1) would hit the whole group or every process we may signal.
    const std::string nous = CheminExecutable();
    EXPECT_FALSE(TerminerProcessusDuProgramme(0, nous));
    EXPECT_FALSE(TerminerProcessusDuProgramme(-1, nous));
}

TEST_F(Processus, RecolterLesEnfantsTermines) {
    auto pid = DemarrerProcessus({"/bin/true"});
    ASSERT_TRUE(pid);
    AttendreFin(*pid);
    RecolterProcessusTermines();
    int statut = 0;
    EXPECT_EQ(waitpid(*pid, &statut, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A process pinned to some CPUs (taskset, a container's cpuset) must not start a thread per
// processor of the machine: the count follows the affinity mask, here of a thread pinned to the
// first one or two CPUs it was allowed.
TEST(ProcessusSysteme, ProcesseursSuiventLAffinite) {
    cpu_set_t permis;
    ASSERT_EQ(sched_getaffinity(0, sizeof permis, &permis), 0);
    EXPECT_EQ(NombreProcesseurs(), CPU_COUNT(&permis));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &permis)) cpus.push_back(cpu);
    for (size_t n = 1; n <= cpus.size(); ++n) {
        int compte = 0;
        std::thread([&] {
            cpu_set_t masque;
            CPU_ZERO(&masque);
            for (size_t k = 0; k < n; ++k) CPU_SET(cpus[k], &masque);
            if (pthread_setaffinity_np(pthread_self(), sizeof masque, &masque) == 0) compte = NombreProcesseurs();
        }).join();
        EXPECT_EQ(compte, static_cast<int>(n));
    }
}

TEST(ProcessusSysteme, ProcesseursEtExecutable) {
    EXPECT_GE(NombreProcesseurs(), 1);
    const std::string chemin = CheminExecutable();
    EXPECT_EQ(fs::path(chemin).filename(), "test_platform");
    EXPECT_TRUE(fs::path(chemin).is_absolute());
}
