#include "platform/VerrouJournal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppelsFichiers.h"
#include "platform/FichierTexte.h"

namespace {

// A write lock over the whole file, whatever its length.
struct flock VerrouFichierEntier() {
    struct flock verrou {};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    verrou.l_start = 0;
    verrou.l_len = 0;
    verrou.l_pid = 0;  // must be 0 for open-file-description locks
    return verrou;
}

// Creates the log already locked: a log seen without its lock reads as a run that stopped, so it
// must never show between its creation and its locking. The file is made and locked under a
// temporary name, then linked to its own; -1 when that fails, or when another engine's log
// appeared meanwhile (which the caller then opens as an existing one).
int CreerVerrouille(const std::string& chemin) {
    std::string temporaire = chemin + ".XXXXXX";
    const int fd = mkostemp(temporaire.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool lie = fchmod(fd, 0644) == 0 && PoserVerrouFichier(fd) &&
                     link(temporaire.c_str(), chemin.c_str()) == 0;
    const int erreur = errno;
    unlink(temporaire.c_str());
    if (lie) return fd;
    close(fd);
    return erreur == EEXIST ? open(chemin.c_str(), O_WRONLY | O_CLOEXEC) : -1;
}

}  // namespace

bool PoserVerrouFichier(int fd) {
    struct flock verrou = VerrouFichierEntier();
    return fcntl(fd, F_OFD_SETLK, &verrou) == 0;
}

std::optional<bool> VerrouTenuSur(int fd) {
    struct flock verrou = VerrouFichierEntier();
    if (fcntl(fd, F_OFD_GETLK, &verrou) != 0) return std::nullopt;
    return verrou.l_type != F_UNLCK;
}

FILE* OuvrirJournalVerrouille(const std::string& chemin) {
    // Not truncated on opening: a file locked by another engine must be left as it is.
    // Close-on-exec, so that a child started later cannot keep the lock alive after we die.
    int fd = open(chemin.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = CreerVerrouille(chemin);
    if (fd < 0) return nullptr;
    if (!PoserVerrouFichier(fd) || ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* flux = fdopen(fd, "w");
    if (!flux) close(fd);
    return flux;
}

int PrendreVerrouFichier(const std::string& chemin) {
    int dossier = -1;
    int erreur = OuvrirDossier(AT_FDCWD, DossierDuChemin(chemin), false, dossier);
    int fd = -1;
    if (erreur == 0) erreur = OuvrirFichierPartage(dossier, NomDuChemin(chemin), fd);
    FermerDescripteur(dossier);
    if (erreur == 0 && !PoserVerrouFichier(fd)) {
        // A lock held answers EAGAIN or EACCES, which must not read as a file refused.
        erreur = errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
        FermerDescripteur(fd);
    }
    errno = erreur;
    return erreur == 0 ? fd : -1;
}

namespace {

// VerrouTenuSur, then closes fd; false when fd is -1 or the lock cannot be asked about.
bool VerrouTenu(int fd) {
    if (fd < 0) return false;
    const bool verrouille = VerrouTenuSur(fd).value_or(false);
    close(fd);
    return verrouille;
}

}  // namespace

bool EstVerrouilleEnEcriture(const std::string& chemin) { return VerrouTenu(open(chemin.c_str(), O_RDONLY | O_CLOEXEC)); }

int LireVerrouEcriture(const std::string& chemin, bool& verrouille) {
    verrouille = false;
    if (const int erreur = PanneAppelFichier("fcntl", chemin)) return erreur;
    const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    const std::optional<bool> tenu = VerrouTenuSur(fd);
    const int erreur = tenu ? 0 : errno != 0 ? errno : EIO;
    close(fd);
    verrouille = tenu.value_or(false);
    return erreur;
}

bool EstVerrouilleSansLien(const std::string& chemin) { return VerrouTenu(OuvrirFichierRegulier(chemin, O_RDONLY)); }
