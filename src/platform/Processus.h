#pragma once
// Processes as the programs of the suite use them: start without a terminal, wait, and stop an
// engine whose pid was read from a file.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Where a started process works and where its output goes; empty fields keep the caller's.
struct SOptionsProcessus {
    // The child's current folder. A relative program path is taken from this folder.
    std::string DossierTravail = {};
    // Standard output and standard error both go to this file, created or emptied.
    std::string Sortie = {};
};

// Starts arguments[0] with the given arguments (never through a shell), in a new session with
// no terminal, standard input from /dev/null, the caller's environment, and by default the
// caller's current folder and output. The program is looked up in PATH when it holds no "/".
// Nothing when it cannot be started (also when the folder or the output file cannot be used).
std::optional<pid_t> DemarrerProcessus(const std::vector<std::string>& arguments,
                                       const SOptionsProcessus& options = {});

// Waits without a time limit for a started process; its exit code, or -1 when it did not exit
// normally or is not our child.
int AttendreProcessus(pid_t pid);

// Collects the children that have ended, so that they leave no zombie behind.
void RecolterProcessusTermines();

// Sends SIGKILL to pid only when /proc/<pid>/exe is the program at cheminProgramme (both paths
// resolved); true when the signal was sent. A pid read from a file can thus never stop another
// program that happens to have reused it.
bool TerminerProcessusDuProgramme(pid_t pid, const std::string& cheminProgramme);

// Number of processors the calling thread may run on, from its affinity mask (at least 1).
int NombreProcesseurs();

// Full path of the running program's executable.
std::string CheminExecutable();

// The process that holds a name of the abstract socket namespace, as /proc lets this user see it.
struct STenantNom {
    pid_t Pid = 0;           // 0 when no process this user may look into holds it (another user's)
    std::string Programme;   // its executable's file name, else its command name
    bool DeLaSuite = false;  // this process, one of the suite's programs, or one running our executable
};
// Who holds the abstract name `nom` (without its leading NUL): nothing when no socket of this
// network namespace is bound to it, or when /proc/net/unix cannot be read.
std::optional<STenantNom> TenantNomAbstrait(const std::string& nom);
