#include "platform/DroitsFichiers.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/FichierTexte.h"

int RaisonNonSupprimable(const std::string& chemin, std::string& bloquant) {
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) {
        if (errno == ENOENT) return 0;
        bloquant = chemin;
        return errno;
    }
    const std::string parent = DossierDuChemin(chemin);
    struct stat etatParent {};
    if (::stat(parent.c_str(), &etatParent) != 0 || ::access(parent.c_str(), W_OK | X_OK) != 0) {
        bloquant = parent;
        return errno;
    }
    // In a folder shared with the sticky bit, only the owner of an entry or of the folder removes it.
    const uid_t moi = ::geteuid();
    if (!CollantPermetDeRemplacer(etatParent.st_mode, etatParent.st_uid, etat.st_uid, moi)) {
        bloquant = chemin;
        return EPERM;
    }
    if (!S_ISDIR(etat.st_mode)) return 0;
    // Moving a folder to another one rewrites its "..": that too needs the right to write in it.
    if (::access(chemin.c_str(), W_OK | X_OK | R_OK) != 0) {
        bloquant = chemin;
        return errno;
    }
    std::vector<std::string> noms;
    if (const int erreur = ListerDossier(chemin, noms)) {
        bloquant = chemin;
        return erreur;
    }
    for (const std::string& nom : noms)
        if (const int erreur = RaisonNonSupprimable(chemin + "/" + nom, bloquant)) return erreur;
    return 0;
}

bool CollantPermetDeRemplacer(mode_t modeDossier, uid_t proprietaireDossier, uid_t proprietaire, uid_t moi) {
    return !(modeDossier & S_ISVTX) || moi == 0 || proprietaire == moi || proprietaireDossier == moi;
}

std::string NomUtilisateur(unsigned uid) {
    // Re-entrant: the manager names a leftover's owner off its window's thread too.
    std::vector<char> tampon(4096);
    passwd entree {};
    passwd* utilisateur = nullptr;
    while (::getpwuid_r(static_cast<uid_t>(uid), &entree, tampon.data(), tampon.size(), &utilisateur) == ERANGE &&
           tampon.size() < 1024 * 1024)
        tampon.resize(tampon.size() * 2);
    return utilisateur ? std::string(utilisateur->pw_name) : std::to_string(uid);
}
