#pragma once
// Another process that holds the lock on a file for as long as the object lives, as a running
// calculation manager holds its installation's: a child takes the open-file-description write
// lock and becomes "sleep" (or a copy of it under another name), which keeps it. Killing it
// leaves the file behind, unlocked.
#include <chrono>
#include <filesystem>
#include <memory>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/VerrouJournal.h"

class CVerrouTenuEssai {
public:
    explicit CVerrouTenuEssai(const std::string& chemin, const std::string& programme = "/bin/sleep") {
        // Only system calls between fork and exec: the test program may run other threads.
        const char* fichier = chemin.c_str();
        const char* executable = programme.c_str();
        m_Pid = fork();
        if (m_Pid == 0) {
            // Not closed on exec: sleep inherits the descriptor, and the lock with it.
            const int fd = open(fichier, O_WRONLY | O_CREAT, 0644);
            struct flock verrou {};
            verrou.l_type = F_WRLCK;
            verrou.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_OFD_SETLK, &verrou) != 0) _exit(127);
            execl(executable, executable, "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int essai = 0; essai < 500 && !EstVerrouilleEnEcriture(chemin); ++essai)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!EstVerrouilleEnEcriture(chemin)) ADD_FAILURE() << "no process holds " << chemin;
    }
    ~CVerrouTenuEssai() { Tuer(); }
    CVerrouTenuEssai(const CVerrouTenuEssai&) = delete;
    CVerrouTenuEssai& operator=(const CVerrouTenuEssai&) = delete;

    // Kills the holder as a crash would and collects it; the file stays.
    void Tuer() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
};

// The manager of another installation under `dossier`, under this program's name, holding its own
// installation's lock (the lock file named as `verrou`, ours).
inline std::unique_ptr<CVerrouTenuEssai> GestionnaireDUneAutreInstallation(const std::filesystem::path& dossier,
                                                                          const std::string& verrou) {
    namespace fs = std::filesystem;
    fs::create_directories(dossier / "bin");
    fs::create_directories(dossier / "solveur/acoustique");
    fs::copy_file("/bin/sleep", dossier / "bin/HalvaneCalcul");
    const std::string nom = fs::path(verrou).filename().string();
    return std::make_unique<CVerrouTenuEssai>(dossier / ("solveur/acoustique/" + nom), dossier / "bin/HalvaneCalcul");
}
