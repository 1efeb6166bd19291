#pragma once
// Runs a step of a test as another user: in a child process, which root turns into that user
// (its groups reduced to the user's own number), so that a test sees what the kernel lets a user
// of a shared installation do with the files another one left.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "support/Fourche.h"

// The user "nobody" of Debian, and its group "nogroup".
inline constexpr uid_t kPersonne = 65534;

// The text `etape` returns, run in a child as the user `uid` (0: root, as it is). A text starting
// with "!" when the child could not become that user or did not end normally.
inline std::string CommeUtilisateur(uid_t uid, const std::function<std::string()>& etape) {
    int tube[2];
    if (pipe(tube) != 0) return "!pipe";
    const pid_t pid = ForkerSansFilsDeQt();
    if (pid < 0) return "!fork";
    if (pid == 0) {
        close(tube[0]);
        std::string texte;
        const gid_t groupes[] = {static_cast<gid_t>(uid)};
        if (uid != 0 && (setgroups(1, groupes) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) texte = "!setuid";
        if (texte.empty()) texte = etape();
        for (size_t ecrits = 0; ecrits < texte.size();) {
            const ssize_t n = write(tube[1], texte.data() + ecrits, texte.size() - ecrits);
            if (n <= 0) break;
            ecrits += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(tube[1]);
    std::string lu;
    char morceau[4096];
    for (;;) {
        const ssize_t n = read(tube[0], morceau, sizeof morceau);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lu.append(morceau, static_cast<size_t>(n));
    }
    close(tube[0]);
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return "!child ended abnormally: " + lu;
    return lu;
}
