#include "platform/AppelsFichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/DroitsFichiers.h"
#include "platform/FichierTexte.h"

namespace {

PanneAppelsFichiers& Panne() {
    static PanneAppelsFichiers panne;
    return panne;
}

thread_local int t_SansPanne = 0;

int Demander(const char* appel, const std::string& chemin) {
    const PanneAppelsFichiers& panne = Panne();
    return panne && t_SansPanne == 0 ? panne(appel, chemin) : 0;
}

int Resultat(int retour) { return retour == 0 ? 0 : (errno != 0 ? errno : EIO); }

int EcrireTout(int descripteur, const std::string& contenu) {
    size_t ecrits = 0;
    while (ecrits < contenu.size()) {
        const ssize_t n = ::write(descripteur, contenu.data() + ecrits, contenu.size() - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        ecrits += static_cast<size_t>(n);
    }
    return 0;
}

// Writes, syncs and closes the file `nom` of the folder just created; removes it when a step fails.
int Remplir(int descripteur, int dossier, const std::string& nom, const std::string& contenu) {
    int erreur = Demander("write", nom);
    if (erreur == 0) erreur = EcrireTout(descripteur, contenu);
    if (erreur == 0) erreur = Demander("fsync", nom);
    if (erreur == 0 && ::fsync(descripteur) != 0) erreur = errno;
    if (::close(descripteur) != 0 && erreur == 0) erreur = errno;
    if (erreur != 0) ::unlinkat(dossier, nom.c_str(), 0);
    return erreur;
}

// The names of an open folder, "." and ".." apart, appended; closes it. 0 or the errno of readdir.
int LireEtFermer(DIR* d, std::vector<std::string>& noms) {
    int erreur = 0;
    for (;;) {
        errno = 0;
        const dirent* entree = ::readdir(d);
        if (!entree) {
            erreur = errno;
            break;
        }
        if (std::strcmp(entree->d_name, ".") == 0 || std::strcmp(entree->d_name, "..") == 0) continue;
        noms.emplace_back(entree->d_name);
    }
    ::closedir(d);
    return erreur;
}

}  // namespace

void DefinirPanneAppelsFichiers(PanneAppelsFichiers panne) { Panne() = std::move(panne); }

int PanneAppelFichier(const char* appel, const std::string& chemin) { return Demander(appel, chemin); }

CAppelsSansPanne::CAppelsSansPanne() { ++t_SansPanne; }

CAppelsSansPanne::~CAppelsSansPanne() { --t_SansPanne; }

int NatureDuChemin(const std::string& chemin, NatureChemin& nature) {
    if (const int erreur = Demander("lstat", chemin)) return erreur;
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) {
        if (errno != ENOENT) return errno;
        nature = NatureChemin::Absent;
        return 0;
    }
    nature = S_ISREG(etat.st_mode)   ? NatureChemin::Fichier
             : S_ISDIR(etat.st_mode) ? NatureChemin::Dossier
                                     : NatureChemin::Autre;
    return 0;
}

int NommerSansRemplacer(const std::string& source, const std::string& cible) {
    int erreur = Demander("renameat2", source);
    if (erreur == 0) {
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0) return 0;
        erreur = errno;
    }
    if (erreur != EINVAL && erreur != ENOSYS) return erreur;
    if (const int refus = Demander("link", source)) return refus;
    if (::link(source.c_str(), cible.c_str()) != 0) return errno;
    // Named: a source left behind by a failure here has both names, which its owner can tell.
    SupprimerFichierSeul(source);
    return 0;
}

int EchangerNoms(const std::string& source, const std::string& cible) {
    if (const int erreur = Demander("renameat2", cible)) return erreur;
    return Resultat(::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_EXCHANGE));
}

int SupprimerFichierSeul(const std::string& chemin) {
    if (const int erreur = Demander("unlink", chemin)) return erreur;
    return Resultat(::unlink(chemin.c_str()));
}

int ListerDossier(const std::string& dossier, std::vector<std::string>& noms) {
    noms.clear();
    if (const int erreur = Demander("opendir", dossier)) return erreur;
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return errno;
    int erreur = LireEtFermer(d, noms);
    if (erreur == 0) erreur = Demander("readdir", dossier);
    if (erreur != 0) noms.clear();
    return erreur;
}

int CreerFichierComplet(const std::string& chemin, const std::string& contenu) {
    if (const int erreur = Demander("open", chemin)) return erreur;
    // Made for its owner alone, then opened to the folder's writers, whatever the process mask.
    const int d = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (d < 0) return errno;
    struct stat dossier {};
    int erreur = ::stat(DossierDuChemin(chemin).c_str(), &dossier) == 0 ? 0 : errno;
    if (erreur == 0) erreur = DonnerDroitsDuDossier(d, dossier);
    if (erreur != 0) {
        ::close(d);
        ::unlink(chemin.c_str());
        return erreur;
    }
    return Remplir(d, AT_FDCWD, chemin, contenu);
}

int SynchroniserDossier(const std::string& dossier) {
    if (const int erreur = Demander("fsync", dossier)) return erreur;
    const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return errno;
    const int erreur = ::fsync(d) == 0 ? 0 : errno;
    ::close(d);
    return erreur;
}

int OuvrirDossier(int parent, const std::string& nom, bool sansLien, int& descripteur, struct stat* etat) {
    descripteur = -1;
    if (const int erreur = Demander("opendir", nom)) return erreur;
    const int d = ::openat(parent, nom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (sansLien ? O_NOFOLLOW : 0));
    if (d < 0) return errno;
    if (etat && ::fstat(d, etat) != 0) {
        const int erreur = errno;
        ::close(d);
        return erreur;
    }
    descripteur = d;
    return 0;
}

void FermerDescripteur(int& descripteur) {
    if (descripteur >= 0) ::close(descripteur);
    descripteur = -1;
}

int NatureDans(int dossier, const std::string& nom, NatureChemin& nature, struct stat* etat) {
    if (const int erreur = Demander("lstat", nom)) return erreur;
    struct stat lu {};
    if (::fstatat(dossier, nom.c_str(), &lu, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return errno;
        nature = NatureChemin::Absent;
        return 0;
    }
    nature = S_ISREG(lu.st_mode) ? NatureChemin::Fichier : S_ISDIR(lu.st_mode) ? NatureChemin::Dossier : NatureChemin::Autre;
    if (etat) *etat = lu;
    return 0;
}

int RenommerDans(int dossierSource, const std::string& source, int dossierCible, const std::string& cible) {
    if (const int erreur = Demander("rename", source)) return erreur;
    return Resultat(::renameat(dossierSource, source.c_str(), dossierCible, cible.c_str()));
}

int NommerSansRemplacerDans(int dossierSource, const std::string& source, int dossierCible, const std::string& cible) {
    int erreur = Demander("renameat2", cible);
    if (erreur == 0) {
        if (::renameat2(dossierSource, source.c_str(), dossierCible, cible.c_str(), RENAME_NOREPLACE) == 0) return 0;
        erreur = errno;
    }
    if (erreur != EINVAL && erreur != ENOSYS) return erreur;
    if (const int refus = Demander("link", cible)) return refus;
    // linkat follows no link at `source` and, like renameat2 above, never replaces `cible`.
    if (::linkat(dossierSource, source.c_str(), dossierCible, cible.c_str(), 0) != 0) return errno;
    // Named: a source left behind by a failure here has both names, which its owner can tell.
    SupprimerDans(dossierSource, source);
    return 0;
}

int SupprimerDans(int dossier, const std::string& nom) {
    if (const int erreur = Demander("unlink", nom)) return erreur;
    return Resultat(::unlinkat(dossier, nom.c_str(), 0));
}

int CreerDossierDans(int dossier, const std::string& nom, mode_t mode) {
    if (const int erreur = Demander("mkdir", nom)) return erreur;
    return Resultat(::mkdirat(dossier, nom.c_str(), mode));
}

int SupprimerDossierVideDans(int dossier, const std::string& nom) {
    if (const int erreur = Demander("rmdir", nom)) return erreur;
    return Resultat(::unlinkat(dossier, nom.c_str(), AT_REMOVEDIR));
}

int ListerDans(int dossier, std::vector<std::string>& noms) {
    noms.clear();
    if (const int erreur = Demander("getdents", std::to_string(dossier))) return erreur;
    // A descriptor of its own: the listing leaves the caller's open.
    const int copie = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copie < 0) return errno;
    DIR* d = ::fdopendir(copie);
    if (!d) {
        const int erreur = errno;
        ::close(copie);
        return erreur;
    }
    const int erreur = LireEtFermer(d, noms);
    if (erreur != 0) noms.clear();
    return erreur;
}

int SupprimerArbreDans(int dossier, const std::string& nom) {
    NatureChemin nature;
    if (const int erreur = NatureDans(dossier, nom, nature)) return erreur;
    if (nature == NatureChemin::Absent) return 0;
    if (nature != NatureChemin::Dossier) {
        const int erreur = SupprimerDans(dossier, nom);
        return erreur == ENOENT ? 0 : erreur;
    }
    int interieur = -1;
    if (const int erreur = OuvrirDossier(dossier, nom, true, interieur)) return erreur;
    std::vector<std::string> noms;
    int erreur = ListerDans(interieur, noms);
    for (size_t i = 0; erreur == 0 && i < noms.size(); ++i) erreur = SupprimerArbreDans(interieur, noms[i]);
    FermerDescripteur(interieur);
    if (erreur != 0) return erreur;
    erreur = SupprimerDossierVideDans(dossier, nom);
    return erreur == ENOENT ? 0 : erreur;
}

int CreerFichierDans(int dossier, const std::string& nom, const std::string& contenu) {
    if (const int erreur = Demander("open", nom)) return erreur;
    const int d = ::openat(dossier, nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (d < 0) return errno;
    return Remplir(d, dossier, nom, contenu);
}

int OuvrirRegulier(int dossier, const std::string& nom, int mode, int& descripteur, struct stat* etat, mode_t droits) {
    descripteur = -1;
    const int d = ::openat(dossier, nom.c_str(), mode | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, droits);
    if (d < 0) return errno == ELOOP ? EINVAL : errno;
    struct stat lu {};
    if (::fstat(d, &lu) != 0) {
        const int erreur = errno;
        ::close(d);
        return erreur;
    }
    if (!S_ISREG(lu.st_mode)) {
        ::close(d);
        return EINVAL;
    }
    if (etat) *etat = lu;
    descripteur = d;
    return 0;
}

int OuvrirLectureDans(int dossier, const std::string& nom, int& descripteur, struct stat* etat) {
    descripteur = -1;
    if (const int erreur = Demander("openat", nom)) return erreur;
    return OuvrirRegulier(dossier, nom, O_RDONLY, descripteur, etat);
}

int LireFichierDans(int dossier, const std::string& nom, std::string& contenu, size_t tailleMax, struct stat* etat) {
    contenu.clear();
    if (const int erreur = Demander("read", nom)) return erreur;
    int d = -1;
    struct stat lu {};
    if (const int erreur = OuvrirRegulier(dossier, nom, O_RDONLY, d, &lu)) return erreur;
    if (etat) *etat = lu;
    if (static_cast<size_t>(lu.st_size) > tailleMax) {
        ::close(d);
        return EFBIG;
    }
    char morceau[4096];
    int erreur = 0;
    for (;;) {
        const ssize_t n = ::read(d, morceau, sizeof morceau);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            erreur = errno;
            break;
        }
        if (n == 0) break;
        contenu.append(morceau, static_cast<size_t>(n));
        if (contenu.size() > tailleMax) {
            erreur = EFBIG;
            break;
        }
    }
    ::close(d);
    return erreur;
}

int SynchroniserDescripteur(int descripteur) {
    if (const int erreur = Demander("fsync", std::to_string(descripteur))) return erreur;
    return Resultat(::fsync(descripteur));
}

int VerrouillerDans(int dossier, const std::string& nom, bool creer, int& descripteur, struct stat* etat) {
    descripteur = -1;
    if (const int erreur = Demander("flock", nom)) return erreur;
    int d = -1;
    // Opened for writing: a network file system locks only a file open so.
    if (const int erreur = OuvrirRegulier(dossier, nom, O_RDWR | (creer ? O_CREAT | O_EXCL : 0), d, etat)) return erreur;
    if (::flock(d, LOCK_EX | LOCK_NB) != 0) {
        const int erreur = errno;
        ::close(d);
        return erreur;
    }
    descripteur = d;
    return 0;
}

int EtatDescripteur(int descripteur, struct stat& etat) { return Resultat(::fstat(descripteur, &etat)); }

int ChangerDroits(int descripteur, mode_t mode) {
    if (const int erreur = Demander("fchmod", std::to_string(descripteur))) return erreur;
    return Resultat(::fchmod(descripteur, mode));
}

int ChangerGroupeDans(int dossier, const std::string& nom, gid_t groupe) {
    if (const int erreur = Demander("fchownat", nom)) return erreur;
    return Resultat(::fchownat(dossier, nom.c_str(), static_cast<uid_t>(-1), groupe, AT_SYMLINK_NOFOLLOW));
}

namespace {

// Read and write for the classes that may write in the folder, and no one else. Reading is
// enough to take a lock on a local disk, so a class without write gets nothing. The group's
// bits only for the folder's own group, unless everyone may write there: then the file's group
// too (its members would otherwise be let in by no class).
mode_t DroitsDuDossier(const struct stat& dossier, gid_t groupeFichier) {
    const mode_t tous = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    if (dossier.st_mode & S_IWOTH) return tous;
    mode_t droits = S_IRUSR | S_IWUSR;
    if ((dossier.st_mode & S_IWGRP) && groupeFichier == dossier.st_gid) droits |= S_IRGRP | S_IWGRP;
    return droits;
}

// The group the open file ends with: the folder's, given where the folder's group may write in it
// and the file can be given it (its owner in that group, or root); else its own.
gid_t DonnerGroupeDuDossier(int descripteur, gid_t groupe, const struct stat& dossier) {
    if ((dossier.st_mode & S_IWGRP) && groupe != dossier.st_gid &&
        ::fchown(descripteur, static_cast<uid_t>(-1), dossier.st_gid) == 0)
        return dossier.st_gid;
    return groupe;
}

}  // namespace

int DonnerDroitsDuDossier(int descripteur, const struct stat& dossier) {
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0) return errno;
    // Only root can give a file away: anyone else keeps it, as one who may write in the folder.
    if (etat.st_uid != dossier.st_uid) (void)::fchown(descripteur, dossier.st_uid, static_cast<gid_t>(-1));
    const gid_t groupe = DonnerGroupeDuDossier(descripteur, etat.st_gid, dossier);
    return Resultat(::fchmod(descripteur, DroitsDuDossier(dossier, groupe)));
}

int OuvrirFichierPartage(int dossier, const std::string& nom, int& descripteur) {
    descripteur = -1;
    if (const int erreur = Demander("open", nom)) return erreur;
    struct stat etatDossier {};
    if (::fstat(dossier, &etatDossier) != 0) return errno;
    // Created first, never over a file: whoever creates it sets its rights. O_CREAT is not asked
    // of one that is there: in a shared sticky folder, the kernel may refuse it for a file of
    // another user. One removed in between is created again.
    int erreur = ENOENT;
    for (int essai = 0; essai < 10 && erreur == ENOENT; ++essai) {
        int d = -1;
        struct stat etat {};
        erreur = OuvrirRegulier(dossier, nom, O_RDWR | O_CREAT | O_EXCL, d, &etat, S_IRUSR | S_IWUSR);
        if (erreur == 0) {
            erreur = Demander("fchmod", nom);
            if (erreur == 0) erreur = DonnerDroitsDuDossier(d, etatDossier);
        } else if (erreur == EEXIST) {
            erreur = OuvrirRegulier(dossier, nom, O_RDWR, d, &etat);
            // Its owner (or root) gives it the rights of the folder's writers as they are now, to
            // more users as well as to fewer: the folder may have been shared, or closed, since.
            const uid_t moi = ::geteuid();
            if (erreur == 0 && (etat.st_uid == moi || moi == 0)) {
                const mode_t droits = DroitsDuDossier(etatDossier, DonnerGroupeDuDossier(d, etat.st_gid, etatDossier));
                if ((etat.st_mode & 07777) != droits) erreur = ChangerDroits(d, droits);
            }
        }
        if (erreur == 0) {
            descripteur = d;
            return 0;
        }
        if (d >= 0) ::close(d);
    }
    return erreur;
}

void CVerrouDossier::Lacher() {
    FermerDescripteur(m_Fichier);
    FermerDescripteur(m_Machine);
    FermerDescripteur(m_Dossier);
}

namespace {

// Local disks' file systems that <linux/magic.h> does not name here.
constexpr unsigned long kMagieZfs = 0x2fc12fc1;
constexpr unsigned long kMagieNtfs3 = 0x7366746e;
constexpr unsigned long kMagieBcachefs = 0xca451a4e;

// Whether the folder lies on the file system of a local disk or of memory, which no other
// computer reaches: a lock there keeps out every process that may change the folder. A network
// file system keeps the lock of a folder on each computer (only a file's is sent to its server),
// and one not known here may do the same.
bool DisqueLocal(int dossier) {
    if (Demander("statfs", ".") != 0) return false;
    struct statfs etat {};
    if (::fstatfs(dossier, &etat) != 0) return false;
    switch (static_cast<unsigned long>(etat.f_type)) {
    case EXT4_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:   // its writable layer lies on this computer alone
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case kMagieZfs:
    case kMagieNtfs3:
    case kMagieBcachefs: return true;
    default: return false;
    }
}

// The name of this computer's lock of the folder `etatDossier`, after its device and inode.
std::string NomDeMachine(const struct stat& etatDossier) {
    char nom[64];
    std::snprintf(nom, sizeof nom, "halvane-dossier-%llx-%llx", static_cast<unsigned long long>(etatDossier.st_dev),
                  static_cast<unsigned long long>(etatDossier.st_ino));
    return nom;
}

// This computer's lock of the folder `etatDossier`: the name of a socket in the abstract
// namespace, shared by every process of the computer (of its network namespace) and held by one
// at a time, whoever may write in the folder, whatever becomes of the files in it; the kernel
// lets go of it with its last descriptor, as of a flock. Any user of the computer may take such a
// name, as any who may open a folder may flock it. Trying again until `fin` while another holds
// it: 0, EWOULDBLOCK, or the errno of socket or bind.
int PrendreNomDeMachine(const struct stat& etatDossier, std::chrono::steady_clock::time_point fin, int& descripteur) {
    const std::string nom = NomDeMachine(etatDossier);
    sockaddr_un adresse {};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path + 1, nom.data(), nom.size());   // sun_path[0] = 0: abstract
    const auto taille = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nom.size());
    descripteur = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descripteur < 0) return errno;
    for (;;) {
        int erreur = Demander("bind", nom);
        if (erreur == 0 && ::bind(descripteur, reinterpret_cast<const sockaddr*>(&adresse), taille) != 0) erreur = errno;
        if (erreur == EINTR) continue;
        if (erreur == EADDRINUSE) erreur = EWOULDBLOCK;
        const auto maintenant = std::chrono::steady_clock::now();
        if (erreur != EWOULDBLOCK || maintenant >= fin) {
            if (erreur != 0) FermerDescripteur(descripteur);
            return erreur;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(20), fin - maintenant));
    }
}

// Takes the lock of the open `descripteur` (named `nom` to the fault injector), trying again
// until `fin` while another holds it: 0, EWOULDBLOCK, or the errno of flock.
int PrendreAvant(int descripteur, const char* nom, std::chrono::steady_clock::time_point fin) {
    for (;;) {
        int erreur = Demander("flock", nom);
        if (erreur == 0 && ::flock(descripteur, LOCK_EX | LOCK_NB) != 0) erreur = errno;
        if (erreur == EINTR) continue;
        if (erreur != EWOULDBLOCK) return erreur;
        const auto maintenant = std::chrono::steady_clock::now();
        if (maintenant >= fin) return EWOULDBLOCK;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(20), fin - maintenant));
    }
}

// Whether the file open at `descripteur` is still the one `nom` of the folder leads to (a link
// at the name not followed).
bool ToujoursNomme(int dossier, const char* nom, int descripteur) {
    struct stat ouvert {}, nomme {};
    return ::fstat(descripteur, &ouvert) == 0 && ouvert.st_nlink > 0 &&
           ::fstatat(dossier, nom, &nomme, AT_SYMLINK_NOFOLLOW) == 0 && nomme.st_dev == ouvert.st_dev &&
           nomme.st_ino == ouvert.st_ino;
}

// Opens the folder's lock file, for a user who may write in the folder. One this user may not
// open: its owner gives itself read and write again; anyone else deletes it and makes it anew,
// when `remplacable` (no other change can hold it) and the folder lets this user remove it (no
// sticky bit, or the folder is this user's); otherwise kVerrouInaccessible.
int OuvrirFichierVerrou(int dossier, const struct stat& etatDossier, bool remplacable, int& descripteur) {
    int erreur = OuvrirFichierPartage(dossier, kNomVerrouDossier, descripteur);
    const uid_t moi = ::geteuid();
    for (int essai = 0; essai < 3 && erreur == EACCES; ++essai) {
        struct stat etat {};
        if (::fstatat(dossier, kNomVerrouDossier, &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return errno;   // gone meanwhile: made again below
        } else if (!S_ISREG(etat.st_mode)) {
            return EINVAL;   // never removed: not what this program makes
        } else if (etat.st_uid == moi) {
            // Refused with read and write for its owner: refused for another reason than its rights.
            if ((etat.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR)) return EACCES;
            if (const int refus = Demander("fchmod", kNomVerrouDossier)) return refus;
            if (::fchmodat(dossier, kNomVerrouDossier, (etat.st_mode & 0777) | S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW) != 0)
                return errno;
        } else {
            if (!remplacable || !CollantPermetDeRemplacer(etatDossier.st_mode, etatDossier.st_uid, etat.st_uid, moi))
                return kVerrouInaccessible;
            const int suppression = SupprimerDans(dossier, kNomVerrouDossier);
            if (suppression == EACCES || suppression == EPERM) return kVerrouInaccessible;
            if (suppression != 0 && suppression != ENOENT) return suppression;
        }
        erreur = OuvrirFichierPartage(dossier, kNomVerrouDossier, descripteur);
    }
    return erreur;
}

// How many times a lock file found deleted or replaced once locked is taken again from its name
// after the wait is over (one replaced each time it is locked would keep the loop going).
constexpr int kReprisesApresAttente = 10;

}  // namespace

// Two locks, so that deleting or replacing the lock file never lets two changes run at once.
// The lock of the file alone cannot see to that: a process holding the lock of a file deleted (or
// renamed over) since holds a lock no one else meets, and the next one locks the new file at
// once. The folder's own lock (flock of a descriptor of the folder) meets every process of this
// computer whatever is done to the names in it; a network file system keeps it on each computer,
// or refuses it, and there this computer's lock named after the folder stands in for it. The
// file's lock, which a network file system sends to its server, keeps apart the changes of
// different computers. Once locked, the file is checked to be the one the name leads to, and taken
// again from the name when it is not: a process that opened the old file before it was replaced
// and locked it after would otherwise be alone on it. What is left: on a network folder, a lock
// file deleted or replaced while a change of another computer holds it lets a second one run.
int VerrouillerDossier(int dossier, int attenteMs, CVerrouDossier& verrou) {
    verrou.Lacher();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
    // Only whoever may write in the folder changes it: anyone else is told so at once.
    if (::faccessat(dossier, ".", W_OK | X_OK, AT_EACCESS) != 0) return errno;
    struct stat etatDossier {};
    if (::fstat(dossier, &etatDossier) != 0) return errno;
    const bool local = DisqueLocal(dossier);

    // The folder's own lock, on an open description of its own. On a local disk every change
    // takes it, so that the lock file can be made anew under it; elsewhere, a folder that cannot
    // be locked so leaves the file's lock alone.
    CVerrouDossier pris;
    pris.m_Dossier = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int erreur = pris.m_Dossier < 0 ? errno : PrendreAvant(pris.m_Dossier, ".", fin);
    if (erreur != 0 && (local || erreur == EWOULDBLOCK)) return erreur == EOPNOTSUPP ? ENOLCK : erreur;
    if (erreur != 0) FermerDescripteur(pris.m_Dossier);
    // Off a local disk, the folder's lock may be refused, or kept by each computer apart from
    // another's: the lock file deleted or replaced meanwhile would let a second change of this
    // computer in. This computer's own lock of the folder keeps them apart. Where no such socket
    // may be had (a sandbox that forbids them), the file's lock alone keeps the changes apart.
    if (!local) {
        erreur = PrendreNomDeMachine(etatDossier, fin, pris.m_Machine);
        // Any local process may take that name: held by one that makes no change, it is said so.
        if (erreur == EWOULDBLOCK) {
            const auto tenant = TenantNomAbstrait(NomDeMachine(etatDossier));
            return tenant && tenant->Pid != 0 && !tenant->DeLaSuite ? kNomVerrouTenu : erreur;
        }
    }

    // Then the file's, from its name, until the name leads to the file locked.
    for (int reprise = 0;; ++reprise) {
        erreur = OuvrirFichierVerrou(dossier, etatDossier, local, pris.m_Fichier);
        if (erreur == 0) erreur = PrendreAvant(pris.m_Fichier, kNomVerrouDossier, fin);
        if (erreur != 0) break;
        if (ToujoursNomme(dossier, kNomVerrouDossier, pris.m_Fichier)) {
            std::swap(verrou.m_Dossier, pris.m_Dossier);
            std::swap(verrou.m_Machine, pris.m_Machine);
            std::swap(verrou.m_Fichier, pris.m_Fichier);
            return 0;
        }
        FermerDescripteur(pris.m_Fichier);
        if (reprise >= kReprisesApresAttente && std::chrono::steady_clock::now() >= fin) {
            erreur = EWOULDBLOCK;
            break;
        }
    }
    // A file system that gives no lock at all (EOPNOTSUPP, which is ENOTSUP here): said, never
    // run without one.
    return erreur == EOPNOTSUPP ? ENOLCK : erreur;
}

std::optional<STenantNom> TenantVerrouDeMachine(const std::string& chemin) {
    struct stat etat {};
    if (::stat(chemin.c_str(), &etat) != 0) return std::nullopt;
    return TenantNomAbstrait(NomDeMachine(etat));
}
