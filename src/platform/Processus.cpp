#include "platform/Processus.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Target of a symbolic link, or empty.
std::string LireLien(const std::string& lien) {
    std::string cible(256, '\0');
    for (;;) {
        const ssize_t n = readlink(lien.c_str(), cible.data(), cible.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < cible.size()) {
            cible.resize(static_cast<size_t>(n));
            return cible;
        }
        cible.resize(cible.size() * 2);  // possibly cut: try again with more room
    }
}

std::string CheminResolu(const std::string& chemin) {
    char* resolu = realpath(chemin.c_str(), nullptr);
    if (!resolu) return {};
    std::string resultat(resolu);
    free(resolu);
    return resultat;
}

}  // namespace

std::optional<pid_t> DemarrerProcessus(const std::vector<std::string>& arguments,
                                       const SOptionsProcessus& options) {
    if (arguments.empty() || arguments[0].empty()) return std::nullopt;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributs;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    if (posix_spawnattr_init(&attributs) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    // A new session has no controlling terminal; the child starts with no blocked signals and
    // default dispositions whatever the caller's threads had set.
    sigset_t aucun, tous;
    sigemptyset(&aucun);
    sigfillset(&tous);
    int erreur = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The output file is opened before the change of folder, so that a relative name is the
    // caller's; the child's standard error shares its description.
    if (erreur == 0 && !options.Sortie.empty())
        erreur = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.Sortie.c_str(),
                                                  O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (erreur == 0 && !options.Sortie.empty())
        erreur = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (erreur == 0 && !options.DossierTravail.empty())
        erreur = posix_spawn_file_actions_addchdir_np(&actions, options.DossierTravail.c_str());
    if (erreur == 0)
        erreur = posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF);
    if (erreur == 0) erreur = posix_spawnattr_setsigmask(&attributs, &aucun);
    if (erreur == 0) erreur = posix_spawnattr_setsigdefault(&attributs, &tous);
    pid_t pid = -1;
    if (erreur == 0) erreur = posix_spawnp(&pid, argv[0], &actions, &attributs, argv.data(), environ);
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    if (erreur != 0) return std::nullopt;
    return pid;
}

int AttendreProcessus(pid_t pid) {
    if (pid <= 0) return -1;
    int statut = 0;
    pid_t fini;
    do {
        fini = waitpid(pid, &statut, 0);
    } while (fini < 0 && errno == EINTR);
    if (fini != pid || !WIFEXITED(statut)) return -1;
    return WEXITSTATUS(statut);
}

void RecolterProcessusTermines() {
    int statut = 0;
    for (;;) {
        const pid_t fini = waitpid(-1, &statut, WNOHANG);
        if (fini > 0) continue;
        if (fini < 0 && errno == EINTR) continue;
        break;  // none ended (0) or no child left (ECHILD)
    }
}

bool TerminerProcessusDuProgramme(pid_t pid, const std::string& cheminProgramme) {
    if (pid <= 0) return false;  // 0 and -1 would signal whole groups
    const std::string attendu = CheminResolu(cheminProgramme);
    if (attendu.empty()) return false;
    // Hold the process by a pidfd before checking it, so that if it ends and its pid is
    // reused between the check and the signal, the signal fails instead of hitting the newcomer.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // Where pidfds are unavailable, fall back to kill.
    if (pidfd < 0 && errno == ESRCH) return false;
    const std::string executable = LireLien("/proc/" + std::to_string(pid) + "/exe");
    bool envoye = false;
    if (!executable.empty() && CheminResolu(executable) == attendu) {
        if (pidfd >= 0)
            envoye = syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
        else
            envoye = kill(pid, SIGKILL) == 0;
    }
    if (pidfd >= 0) close(pidfd);
    return envoye;
}

int NombreProcesseurs() {
    // The CPUs the calling thread may run on (taskset, cgroup cpusets); the machine's count only
    // when the mask cannot be read. The mask is sized for any count the kernel supports.
    for (size_t cpus = 1024; cpus <= (size_t{1} << 20); cpus *= 2) {
        cpu_set_t* masque = CPU_ALLOC(cpus);
        if (!masque) break;
        const size_t taille = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(taille, masque);
        const int r = sched_getaffinity(0, taille, masque);
        const int n = r == 0 ? CPU_COUNT_S(taille, masque) : 0;
        const int erreur = errno;
        CPU_FREE(masque);
        if (r == 0) return n < 1 ? 1 : n;
        if (erreur != EINVAL) break;   // EINVAL: the kernel's mask is larger than ours
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int>(n > INT_MAX ? INT_MAX : n);
}

std::string CheminExecutable() { return LireLien("/proc/self/exe"); }

namespace {

// The inode of the socket bound to the abstract name `nom`, or 0. /proc/net/unix shows such a
// name with '@' in place of its leading NUL, after the inode.
unsigned long InodeNomAbstrait(const std::string& nom) {
    std::ifstream table("/proc/net/unix");
    std::string ligne;
    std::getline(table, ligne);   // the heading
    while (std::getline(table, ligne)) {
        std::istringstream champs(ligne);
        std::string numero, references, protocole, drapeaux, type, etat, chemin;
        unsigned long inode = 0;
        if (!(champs >> numero >> references >> protocole >> drapeaux >> type >> etat >> inode >> chemin)) continue;
        if (chemin.size() == nom.size() + 1 && chemin[0] == '@' && chemin.compare(1, std::string::npos, nom) == 0)
            return inode;
    }
    return 0;
}

// The first process whose descriptors this user may list that holds the socket `inode`, or 0.
pid_t ProcessusDuSocket(unsigned long inode) {
    const std::string cible = "socket:[" + std::to_string(inode) + "]";
    DIR* processus = opendir("/proc");
    if (!processus) return 0;
    pid_t trouve = 0;
    while (const dirent* p = trouve == 0 ? readdir(processus) : nullptr) {
        char* fin = nullptr;
        const long pid = std::strtol(p->d_name, &fin, 10);
        if (pid <= 0 || *fin != '\0') continue;
        const std::string dossierFd = std::string("/proc/") + p->d_name + "/fd";
        DIR* descripteurs = opendir(dossierFd.c_str());   // refused for another user's process
        if (!descripteurs) continue;
        while (const dirent* d = readdir(descripteurs)) {
            if (d->d_name[0] == '.') continue;
            if (LireLien(dossierFd + "/" + d->d_name) == cible) {
                trouve = static_cast<pid_t>(pid);
                break;
            }
        }
        closedir(descripteurs);
    }
    closedir(processus);
    return trouve;
}

// Any installation's programs make the same changes under the same locks.
constexpr const char* kProgrammesDeLaSuite[] = {"Halvane", "HalvaneCalcul", "Quavix2", "Joinwell", "Lumex32"};

}  // namespace

std::optional<STenantNom> TenantNomAbstrait(const std::string& nom) {
    const unsigned long inode = InodeNomAbstrait(nom);
    if (inode == 0) return std::nullopt;
    STenantNom tenant;
    tenant.Pid = ProcessusDuSocket(inode);
    if (tenant.Pid == 0) return tenant;
    const std::string racine = "/proc/" + std::to_string(tenant.Pid);
    std::string executable = LireLien(racine + "/exe");
    // A program replaced on disk since it started still runs the file it started from.
    constexpr std::string_view kEfface = " (deleted)";
    if (executable.ends_with(kEfface)) executable.resize(executable.size() - kEfface.size());
    if (!executable.empty()) {
        tenant.Programme = executable.substr(executable.rfind('/') + 1);
    } else {
        std::ifstream commande(racine + "/comm");
        std::getline(commande, tenant.Programme);
    }
    tenant.DeLaSuite = tenant.Pid == ::getpid() || (!executable.empty() && executable == CheminExecutable());
    for (const char* programme : kProgrammesDeLaSuite)
        if (!executable.empty() && tenant.Programme == programme) tenant.DeLaSuite = true;
    return tenant;
}
