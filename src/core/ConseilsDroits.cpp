#include "core/ConseilsDroits.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/FichierTexte.h"

SFaitsDroits FaitsDroits(const std::string& chemin, int erreur) {
    SFaitsDroits faits;
    faits.Erreur = erreur;
    faits.Moi = ::geteuid();
    struct statvfs volume {};
    faits.MontageLectureSeule = ::statvfs(chemin.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) == 0) faits.Proprietaire = etat.st_uid;
    const std::string dossier = DossierDuChemin(chemin);
    faits.EcritureDossier = ::faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    struct stat etatDossier {};
    if (::stat(dossier.c_str(), &etatDossier) == 0) {
        faits.DossierCollant = (etatDossier.st_mode & S_ISVTX) != 0;
        faits.ProprietaireDossier = etatDossier.st_uid;
    }
    return faits;
}

RemedeEcriture ChoisirRemedeEcriture(const SFaitsDroits& faits) {
    // A read-only mount refuses everyone, whatever the rights say.
    if (faits.Erreur == EROFS || faits.MontageLectureSeule) return RemedeEcriture::AucunSurCeDisque;
    // Only a file's owner (or root) may change its rights.
    if (faits.Moi == 0 || faits.Proprietaire == faits.Moi) return RemedeEcriture::SeDonnerLeDroit;
    return RemedeEcriture::DemanderAuProprietaire;
}

bool Supprimable(const SFaitsDroits& faits) {
    if (!faits.EcritureDossier || faits.MontageLectureSeule) return false;
    return !faits.DossierCollant || faits.Moi == 0 || faits.Proprietaire == faits.Moi ||
           faits.ProprietaireDossier == faits.Moi;
}

std::string NomProprietaire(uid_t proprietaire) { return Utf8VersCp1252(NomUtilisateur(proprietaire)); }
