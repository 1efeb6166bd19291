#pragma once
// A process that the system names HalvaneCalcul, for as long as the object lives: the main window
// then signals it instead of starting the manager.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/Appli.h"

class CFauxGestionnaire {
public:
    explicit CFauxGestionnaire(const std::string& dossier) {
        const std::string programme = dossier + "/HalvaneCalcul";
        std::filesystem::copy_file("/bin/sleep", programme);
        m_Pid = fork();
        if (m_Pid == 0) {
            execl(programme.c_str(), programme.c_str(), "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int essai = 0; essai < 500 && NombreProcessus("HalvaneCalcul") == 0; ++essai)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~CFauxGestionnaire() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }

private:
    pid_t m_Pid = -1;
};
