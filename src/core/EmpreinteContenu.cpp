/*
 * Computes SHA-256 digests as hexadecimal text: the path form goes through the folder form, which
 * opens the file and hands its descriptor to the single reading loop.
 */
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
        // A signal that came before any byte was read is no failure: the read is tried again.
        if (lus < 0 && errno == EINTR) continue;
        if (lus < 0) return errno;
        if (lus == 0) break;
        somme.addData(QByteArrayView(morceau, static_cast<qsizetype>(lus)));
    }
    // Reached only at end of file: a failed read leaves the caller's string untouched.
    empreinte = somme.result().toHex().toStdString();
    return 0;
}

int EmpreinteContenuDans(int dossier, const std::string& nom, std::string& empreinte) {
    empreinte.clear();
    int fd = -1;
    if (const int erreur = OuvrirLectureDans(dossier, nom, fd)) return erreur;
    std::string valeur;
    // The errno is kept by value, so the close below cannot change it.
    const int erreur = EmpreinteDescripteur(fd, valeur);
    ::close(fd);
    if (erreur == 0) empreinte = std::move(valeur);
    return erreur;
}

int EmpreinteContenu(const std::string& chemin, std::string& empreinte) {
    return EmpreinteContenuDans(AT_FDCWD, chemin, empreinte);
}

std::string EmpreinteTexte(std::string_view texte) {
    // Gives 64 lowercase digits, as for a file holding the same bytes.
    return QCryptographicHash::hash(QByteArrayView(texte.data(), static_cast<qsizetype>(texte.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}
