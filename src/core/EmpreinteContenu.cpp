#include "core/EmpreinteContenu.h"

#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>

#include "platform/FichierTexte.h"

int EmpreinteContenu(const std::string& chemin, std::string& empreinte) {
    empreinte.clear();
    FILE* fichier = OuvrirFluxRegulier(chemin, "rb");
    if (!fichier) return errno != 0 ? errno : EIO;
    QCryptographicHash somme(QCryptographicHash::Sha256);
    char morceau[1 << 16];
    size_t lus = 0;
    while ((lus = std::fread(morceau, 1, sizeof morceau, fichier)) > 0)
        somme.addData(QByteArrayView(morceau, static_cast<qsizetype>(lus)));
    const int erreur = std::ferror(fichier) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(fichier);
    if (erreur == 0) empreinte = somme.result().toHex().toStdString();
    return erreur;
}
