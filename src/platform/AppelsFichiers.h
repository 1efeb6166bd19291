#pragma once
// The system calls by which a set of files changes as one (moves, removals, folder listings, the
// plan and the marks of a change), each answering 0 or the errno of its failure. A test can make
// any one of them fail, or stop the process just before it, to see what each step leaves.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Processus.h"

// Asked before each call with the call's name and its path: 0 lets it run, an errno makes it fail
// with that errno without running. None by default.
using PanneAppelsFichiers = std::function<int(const char* appel, const std::string& chemin)>;
void DefinirPanneAppelsFichiers(PanneAppelsFichiers panne);
// What the fault set above answers for that call: 0 lets it run.
int PanneAppelFichier(const char* appel, const std::string& chemin);
// While one lives, the calls of its thread are not asked of the fault set above: the reads of
// what is only shown, which decide nothing and which a test of a change's calls does not count.
class CAppelsSansPanne {
public:
    CAppelsSansPanne();
    ~CAppelsSansPanne();
    CAppelsSansPanne(const CAppelsSansPanne&) = delete;
    CAppelsSansPanne& operator=(const CAppelsSansPanne&) = delete;
};

enum class NatureChemin { Absent, Fichier, Dossier, Autre };
// What lies at the path, links not followed. 0, or the errno when it cannot be told (ENOENT is
// an answer: Absent).
int NatureDuChemin(const std::string& chemin, NatureChemin& nature);
// Gives the file `source` the name `cible` when no file holds it (EEXIST otherwise), the old name
// leaving at the same instant; where the file system cannot do that in one step (renameat2
// answering EINVAL or ENOSYS), a second name is made ("link") and then the first removed
// ("unlink"): stopped in between, the file has both names.
int NommerSansRemplacer(const std::string& source, const std::string& cible);
// Exchanges the files at `source` and `cible` in one step, both names staying taken (asked as
// "renameat2" with `cible`); EINVAL where the file system cannot (network ones mostly).
int EchangerNoms(const std::string& source, const std::string& cible);
int SupprimerFichierSeul(const std::string& chemin);   // unlink(2); ENOENT when there was none
// The names a folder holds, "." and ".." apart, in no order.
int ListerDossier(const std::string& dossier, std::vector<std::string>& noms);
// Creates a new file (never over one) with that content, synced to disk before it is closed, with
// read and write for exactly those who may write in its folder (DonnerDroitsDuDossier): a queue
// file of a shared folder is read by whoever's manager runs there.
int CreerFichierComplet(const std::string& chemin, const std::string& contenu);
// Syncs a folder, so that the names changed in it hold after a power cut.
int SynchroniserDossier(const std::string& dossier);

// The calls below reach a file from an open folder by a bare name (no "/"), never following a
// link: what a folder holds is changed only inside it, whatever links its files are.
// Opens the folder `nom` of the folder `parent` (AT_FDCWD: `nom` is a path, followed as given);
// with `sansLien`, a link there is refused (ELOOP/ENOTDIR). `etat`: what it is, when asked.
int OuvrirDossier(int parent, const std::string& nom, bool sansLien, int& descripteur, struct stat* etat = nullptr);
// Closes a descriptor, letting go of any lock taken with it; -1 after.
void FermerDescripteur(int& descripteur);
// What lies at `nom` in the folder (ENOENT is an answer: Absent); `etat` when asked and present.
int NatureDans(int dossier, const std::string& nom, NatureChemin& nature, struct stat* etat = nullptr);
int RenommerDans(int dossierSource, const std::string& source, int dossierCible, const std::string& cible);
// NommerSansRemplacer between open folders ("renameat2" asked with `cible`): never over a file
// that holds `cible`, the second name made ("link") then the first removed ("unlink") where the
// file system cannot refuse to replace in one step.
int NommerSansRemplacerDans(int dossierSource, const std::string& source, int dossierCible, const std::string& cible);
// Opens the regular file `nom` of the folder for reading ("openat"): a link, a pipe or a device is
// refused with EINVAL without waiting on it. `etat`: what was opened, when asked.
int OuvrirLectureDans(int dossier, const std::string& nom, int& descripteur, struct stat* etat = nullptr);
int SupprimerDans(int dossier, const std::string& nom);          // unlinkat; ENOENT when there was none
// mkdirat, for its owner alone unless told otherwise (the process mask applies).
int CreerDossierDans(int dossier, const std::string& nom, mode_t mode = 0700);
int SupprimerDossierVideDans(int dossier, const std::string& nom);
// Removes the file or the folder `nom` with all it holds, following no link; 0 when nothing is left.
int SupprimerArbreDans(int dossier, const std::string& nom);
// The names the open folder holds ("getdents": a listing of our own working folders, told apart
// from the listings of the calculations' files).
int ListerDans(int dossier, std::vector<std::string>& noms);
// Creates a new file for its owner alone (never over one) with that content, synced.
int CreerFichierDans(int dossier, const std::string& nom, const std::string& contenu);
// Opens the regular file `nom` of the folder with `mode` (O_RDONLY, O_RDWR, O_CREAT with the
// rights `droits`, the process mask applying), never following a link nor waiting on a pipe: 0,
// EINVAL for what is not a regular file (a link, a pipe, a device), else the errno of the call
// that failed. `etat` when asked.
int OuvrirRegulier(int dossier, const std::string& nom, int mode, int& descripteur, struct stat* etat = nullptr,
                   mode_t droits = 0600);
// The content of the regular file `nom` (a link, a pipe or a device is refused with EINVAL
// without waiting on it), at most `tailleMax` bytes (EFBIG above); `etat` when asked.
int LireFichierDans(int dossier, const std::string& nom, std::string& contenu, size_t tailleMax,
                    struct stat* etat = nullptr);
int SynchroniserDescripteur(int descripteur);
// Opens (or creates, for its owner alone) the regular file `nom` and takes its lock, held until
// FermerDescripteur or the process ends (flock, never inherited by the programs it starts): 0, or
// EWOULDBLOCK while another holds it; `etat` when asked. A link, a pipe or a device is refused
// with EINVAL.
int VerrouillerDans(int dossier, const std::string& nom, bool creer, int& descripteur, struct stat* etat = nullptr);
// Gives the file open at `descripteur`, just created in the folder whose fstat is `dossier`, read
// and write for exactly the classes of users that may write in the folder (all of them when
// anyone may; else the group's only for the folder's own group), whatever the process mask. Made by root in another user's folder, it
// is given to the folder's owner, as if they had made it; in a folder its group may write in, to
// that group (which gets nothing when the file cannot be given it). 0 or the errno of fchmod.
int DonnerDroitsDuDossier(int descripteur, const struct stat& dossier);
// Opens the regular file `nom` of the open folder for reading and writing, creating it when
// absent with the rights DonnerDroitsDuDossier gives: a file every user who may write in the
// folder may open so, whoever made it. One of ours (or any, for root) is given exactly those
// rights each time, widened as well as narrowed, and the folder's group where its group may
// write there; anyone else's is left as it is (EACCES when this user may not open it so). A link,
// a pipe or a device at that name is refused with EINVAL, a folder with EISDIR.
int OuvrirFichierPartage(int dossier, const std::string& nom, int& descripteur);
// The file in a folder whose lock is the folder's (hidden, in no calculation's or working
// folder's form).
inline constexpr char kNomVerrouDossier[] = ".halvane-verrou";
// VerrouillerDossier's answer when this user may write in the folder but can neither open its
// lock file (another user's, made when fewer could write there) nor safely replace it. Above
// every errno (the kernel's stay below 4096).
inline constexpr int kVerrouInaccessible = 4096;
// A change's answer when a file it moves, whose content it recorded, is no longer that content
// (or no longer a regular file): it is left where it is.
inline constexpr int kContenuAutre = 4097;
// VerrouillerDossier's answer, off a local disk, when this computer's lock of the folder (a name
// any local process may take) is held by a process that is none of the suite's programs: no change
// of ours is under way, and none will be until that program ends.
inline constexpr int kNomVerrouTenu = 4098;

// The lock of a folder, while held: let go by Lacher, or when it goes.
class CVerrouDossier {
public:
    CVerrouDossier() = default;
    ~CVerrouDossier() { Lacher(); }
    CVerrouDossier(const CVerrouDossier&) = delete;
    CVerrouDossier& operator=(const CVerrouDossier&) = delete;
    bool Tenu() const { return m_Fichier >= 0; }
    void Lacher();

private:
    friend int VerrouillerDossier(int dossier, int attenteMs, CVerrouDossier& verrou);
    int m_Dossier = -1;   // the folder's own lock, where its file system gives one
    int m_Machine = -1;   // this computer's lock of the folder, off a local disk
    int m_Fichier = -1;   // the lock of kNomVerrouDossier
};
// Takes the lock of an open folder, trying again for up to `attenteMs` milliseconds while another
// process holds it: 0 (`verrou` then holds it), or EWOULDBLOCK when it is still held. Locks make
// it that no deletion or replacement of a file reaches: one on the folder itself; off a local
// disk, where that one may not be had or may not keep this computer's changes apart, one of this
// computer named after the folder's device and inode (a name of the abstract socket namespace,
// kept until its process lets go or ends); then one on the file kNomVerrouDossier, opened by
// OuvrirFichierPartage for reading and writing (a network file system locks only such a file
// across computers). After its lock, the file is checked to be the one its name still leads to,
// and taken again from the name when it is not.
// A user who may not write in the folder is refused with EACCES (EROFS on a read-only disk). One
// who may, but cannot open the lock file: its owner opens it again; anyone else makes it anew
// where that is safe (a local disk, where the folder's own lock keeps every other change out, and
// a folder that lets this user replace the name), else kVerrouInaccessible.
// A link, a pipe or a device at that name is refused with EINVAL, without waiting on it; a file
// system that gives no lock at all, with ENOLCK; this computer's lock held by a process that is
// none of the suite's programs, with kNomVerrouTenu.
int VerrouillerDossier(int dossier, int attenteMs, CVerrouDossier& verrou);
// Who holds this computer's lock of the folder at `chemin` (off a local disk, a name of the
// abstract socket namespace): nothing when no one does, or when the folder cannot be reached.
std::optional<STenantNom> TenantVerrouDeMachine(const std::string& chemin);
// fstat and fchmod of an open descriptor.
int EtatDescripteur(int descripteur, struct stat& etat);
int ChangerDroits(int descripteur, mode_t mode);
// Gives `nom` of the folder the group `groupe`, its owner unchanged (fchownat, a link not followed).
int ChangerGroupeDans(int dossier, const std::string& nom, gid_t groupe);
