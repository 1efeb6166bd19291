#pragma once
// Another program holding this computer's lock name of a folder (off a local disk, a name of the
// abstract socket namespace) for as long as the object lives: the test binds the name and starts
// "sleep", which inherits the socket, then lets go of its own descriptor.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Processus.h"

class CNomVerrouTenuEssai {
public:
    explicit CNomVerrouTenuEssai(const std::string& dossier) {
        struct stat etat {};
        if (stat(dossier.c_str(), &etat) != 0) {
            ADD_FAILURE() << dossier;
            return;
        }
        sockaddr_un adresse {};
        adresse.sun_family = AF_UNIX;
        const int longueur = std::snprintf(adresse.sun_path + 1, sizeof adresse.sun_path - 1, "halvane-dossier-%llx-%llx",
                                           static_cast<unsigned long long>(etat.st_dev),
                                           static_cast<unsigned long long>(etat.st_ino));
        const int s = socket(AF_UNIX, SOCK_DGRAM, 0);   // not closed on exec: sleep keeps the name
        if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&adresse),
                          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + longueur)) != 0) {
            ADD_FAILURE() << "name of " << dossier << " not bound";
        } else if (const std::optional<pid_t> pid = DemarrerProcessus({"sleep", "60"})) {
            m_Pid = *pid;
        } else {
            ADD_FAILURE() << "sleep not started";
        }
        if (s >= 0) close(s);
    }
    ~CNomVerrouTenuEssai() { Terminer(); }
    CNomVerrouTenuEssai(const CNomVerrouTenuEssai&) = delete;
    CNomVerrouTenuEssai& operator=(const CNomVerrouTenuEssai&) = delete;

    pid_t Pid() const { return m_Pid; }
    // Ends the holder: the kernel lets go of the name with it.
    void Terminer() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        AttendreProcessus(m_Pid);
        m_Pid = 0;
    }

private:
    pid_t m_Pid = 0;
};
