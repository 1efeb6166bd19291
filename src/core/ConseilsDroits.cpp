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
    // A file that cannot be looked at has no owner to name, least of all root.
    faits.ProprietaireConnu = ::lstat(chemin.c_str(), &etat) == 0;
    if (faits.ProprietaireConnu) faits.Proprietaire = etat.st_uid;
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
    // An owner not known is not asked for: the plain advice is all that can be given.
    if (faits.Moi == 0 || !faits.ProprietaireConnu || faits.Proprietaire == faits.Moi) return RemedeEcriture::SeDonnerLeDroit;
    return RemedeEcriture::DemanderAuProprietaire;
}

bool Supprimable(const SFaitsDroits& faits) {
    if (!faits.EcritureDossier || faits.MontageLectureSeule) return false;
    const mode_t collant = faits.DossierCollant ? S_ISVTX : 0;
    // An owner not known counts as another user's.
    if (!faits.ProprietaireConnu) return CollantPermetDeRemplacer(collant, faits.ProprietaireDossier, faits.Moi + 1, faits.Moi);
    return CollantPermetDeRemplacer(collant, faits.ProprietaireDossier, faits.Proprietaire, faits.Moi);
}

std::optional<uid_t> ProprietaireSeulRemplace(const std::string& chemin) {
    struct stat etat {}, etatDossier {};
    const std::string dossier = DossierDuChemin(chemin);
    if (::lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode) || ::stat(dossier.c_str(), &etatDossier) != 0 ||
        ::faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return {};
    if (CollantPermetDeRemplacer(etatDossier.st_mode, etatDossier.st_uid, etat.st_uid, ::geteuid())) return {};
    return etat.st_uid;
}

std::string NomProprietaire(uid_t proprietaire) { return Utf8VersCp1252(NomUtilisateur(proprietaire)); }
