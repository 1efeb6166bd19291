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
#include "support/Fourche.h"

// The exit status of a child stopped by the injector.
inline constexpr int kStatutTue = 77;

enum class Panne { Tuer, UneFois, ToutesEnsuite };

// Counts the calls (those named `appel` alone when given) and fails or stops the k-th. The call
// `absent`, when given, always fails with EINVAL and is not counted, as on a file system that
// does not have it.
class CInjecteurAppels {
public:
    CInjecteurAppels(Panne panne, int k, const char* appel = nullptr, int erreur = EIO, const char* absent = nullptr) {
        DefinirPanneAppelsFichiers([this, panne, k, appel, erreur, absent](const char* nom, const std::string&) {
            if (absent && std::strcmp(nom, absent) == 0) return EINVAL;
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
inline bool TuerAuAppel(int k, const std::function<void()>& etape, const char* appel = nullptr,
                        const char* absent = nullptr) {
    const pid_t pid = ForkerSansFilsDeQt();
    if (pid == 0) {
        CInjecteurAppels injecteur(Panne::Tuer, k, appel, EIO, absent);
        etape();
        _exit(0);
    }
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(statut) && WEXITSTATUS(statut) == kStatutTue;
}

// Runs `etape` in a child held just before its k-th call while `pendant` runs here, then lets it
// go on. The child's exit status: etape's answer (0 to 255). `tenu` says whether it was held
// (false: it ended before its k-th call, and `pendant` ran after it).
inline int TenirAuAppel(int k, const std::function<int()>& etape, const std::function<void()>& pendant, bool& tenu) {
    int versParent[2], versEnfant[2];
    if (pipe(versParent) != 0 || pipe(versEnfant) != 0) return -1;
    const pid_t pid = ForkerSansFilsDeQt();
    if (pid == 0) {
        ::close(versParent[0]);
        ::close(versEnfant[1]);
        int appels = 0;
        DefinirPanneAppelsFichiers([&](const char*, const std::string&) {
            if (++appels == k) {
                char c = 't';
                if (::write(versParent[1], &c, 1) != 1 || ::read(versEnfant[0], &c, 1) < 0) _exit(kStatutTue);
            }
            return 0;
        });
        _exit(etape() & 0xff);
    }
    ::close(versParent[1]);
    ::close(versEnfant[0]);
    char c = 0;
    tenu = ::read(versParent[0], &c, 1) == 1;
    pendant();
    // A child that ended has no reader left: writing would raise SIGPIPE here.
    if (tenu && ::write(versEnfant[1], "g", 1) != 1) tenu = false;
    ::close(versEnfant[1]);
    ::close(versParent[0]);
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}
