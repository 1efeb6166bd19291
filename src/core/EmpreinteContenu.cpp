#include "core/EmpreinteContenu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>

#include "platform/AppelsFichiers.h"

int EmpreinteDescripteur(int fd, std::string& empreinte) {
    QCryptographicHash somme(QCryptographicHash::Sha256);
    char morceau[1 << 16];
    for (;;) {
        const ssize_t lus = ::read(fd, morceau, sizeof morceau);
        if (lus < 0 && errno == EINTR) continue;
        if (lus < 0) return errno;
        if (lus == 0) break;
        somme.addData(QByteArrayView(morceau, static_cast<qsizetype>(lus)));
    }
    empreinte = somme.result().toHex().toStdString();
    return 0;
}

namespace {

// Opens the regular file for reading, never waiting on a pipe nor following a link: 0 or the errno
// (EINVAL for what is not a regular file).
int OuvrirRegulier(int dossier, const std::string& nom, int& fd) {
    fd = -1;
    if (const int refus = PanneAppelFichier("openat", nom)) return refus;
    fd = ::openat(dossier, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? EINVAL : errno;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        const int erreur = S_ISREG(etat.st_mode) ? errno : EINVAL;
        ::close(fd);
        fd = -1;
        return erreur;
    }
    return 0;
}

}  // namespace

int EmpreinteContenuDans(int dossier, const std::string& nom, std::string& empreinte) {
    empreinte.clear();
    int fd = -1;
    if (const int erreur = OuvrirRegulier(dossier, nom, fd)) return erreur;
    std::string valeur;
    const int erreur = EmpreinteDescripteur(fd, valeur);
    ::close(fd);
    if (erreur == 0) empreinte = std::move(valeur);
    return erreur;
}

int EmpreinteContenu(const std::string& chemin, std::string& empreinte) {
    return EmpreinteContenuDans(AT_FDCWD, chemin, empreinte);
}
