#pragma once
// Makes the file calls of a change fail, or stops the process just before one, to see what each
// step leaves: the k-th call counted (optionally only the calls named `appel`), failed once,
// failed from then on, or the process killed there.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/AppelsFichiers.h"

// The exit status of a child stopped by the injector.
inline constexpr int kStatutTue = 77;

enum class Panne { Tuer, UneFois, ToutesEnsuite };

// Counts the calls (those named `appel` alone when given) and fails or stops the k-th.
class CInjecteurAppels {
public:
    CInjecteurAppels(Panne panne, int k, const char* appel = nullptr, int erreur = EIO) {
        DefinirPanneAppelsFichiers([this, panne, k, appel, erreur](const char* nom, const std::string&) {
            if (appel && std::strcmp(nom, appel) != 0) return 0;
            ++m_Appels;
            if (m_Appels < k || (panne == Panne::UneFois && m_Appels > k)) return 0;
            if (panne == Panne::Tuer) _exit(kStatutTue);
            return erreur;
        });
    }
    ~CInjecteurAppels() { DefinirPanneAppelsFichiers({}); }
    CInjecteurAppels(const CInjecteurAppels&) = delete;
    CInjecteurAppels& operator=(const CInjecteurAppels&) = delete;
    int Appels() const { return m_Appels; }

private:
    int m_Appels = 0;
};

// Runs `etape` in a child killed before its k-th call (named `appel`, when given): true when it
// was, false when the child ended first.
inline bool TuerAuAppel(int k, const std::function<void()>& etape, const char* appel = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        CInjecteurAppels injecteur(Panne::Tuer, k, appel);
        etape();
        _exit(0);
    }
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(statut) && WEXITSTATUS(statut) == kStatutTue;
}
