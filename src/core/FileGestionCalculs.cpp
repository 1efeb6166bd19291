#include "core/FileGestionCalculs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CLangue.h"
#include "core/ConseilsDroits.h"
#include "platform/AppelsFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

constexpr size_t kLongueurJetonMax = 19;
constexpr size_t kLongueurLigneLueMax = 255;

}  // namespace

bool CalculDeLaBase(const LigneCalcul& ligne, const std::string& base) {
    if (ligne.Chemin == base) return true;
    if (ligne.Parallele != "O" || ligne.Chemin.size() <= base.size() + 1) return false;
    if (ligne.Chemin.compare(0, base.size(), base) != 0 || ligne.Chemin[base.size()] != '_') return false;
    return std::all_of(ligne.Chemin.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, ligne.Chemin.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool EtatFinal(const std::string& etat) {
    return etat == kEtatOK || etat == kEtatNOK || etat == kEtatInterrompu || etat == kEtatInconnu;
}

std::string CheminFileAttente(const std::string& dossier, int numero) {
    return dossier + "/liste_calculs_" + std::to_string(numero) + ".txt";
}

std::string LigneFileAttente(const std::string& chemin, bool partie, const std::string& depart,
                             const std::string& entree) {
    return chemin + (partie ? "\tO\t" : "\tN\t") + depart + (entree.empty() ? "" : "\t" + entree) + "\n";
}

std::string CheminFilesLues(const std::string& dossier) { return dossier + "/GestionCalculs-files.txt"; }

std::string TexteFilesLues(const std::map<int, SFileLue>& files) {
    std::string texte;
    for (const auto& [numero, file] : files) {
        // The change time after the error: a line of an older manager is this one's without it.
        const SEmpreinteFichier& f = file.Identite;
        for (const long long valeur : {static_cast<long long>(numero), static_cast<long long>(f.Peripherique),
                                       static_cast<long long>(f.Inode), f.Taille, f.Secondes, f.Nanosecondes,
                                       static_cast<long long>(file.Erreur), f.SecondesChangement})
            texte += std::to_string(valeur) + "\t";
        texte += std::to_string(f.NanosecondesChangement) + "\n";
    }
    return texte;
}

std::map<int, SFileLue> LireFilesLues(const std::string& chemin) {
    std::map<int, SFileLue> files;
    FILE* f = OuvrirFluxRegulier(chemin, "rb");
    if (!f) return files;
    std::string ligne;
    for (int lues = 0; lues < kNombreFilesAttente && LireLigneTexte(f, ligne, kLongueurLigneLueMax); ++lues) {
        long long v[9];
        char reste = 0;
        const bool complete = std::sscanf(ligne.c_str(), "%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld%c", &v[0],
                                          &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &reste) == 9;
        // An older manager's line ends before the change time.
        const bool ancienne = !complete && std::sscanf(ligne.c_str(), "%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld%c",
                                                       &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &reste) == 7;
        if (!complete && !ancienne) continue;
        if (v[0] < 0 || v[0] >= kNombreFilesAttente || v[6] <= 0) continue;
        const int numero = static_cast<int>(v[0]);
        SEmpreinteFichier identite{true, static_cast<unsigned long long>(v[1]), static_cast<unsigned long long>(v[2]),
                                   v[3], v[4], v[5], complete ? v[7] : 0, complete ? v[8] : 0};
        if (ancienne) {
            // Its change time is the one of the file at its name now, when that file is it by all
            // the rest: it stays the one read, as that manager judged it.
            const SEmpreinteFichier present = EmpreinteFichierSansLien(CheminFileAttente(DossierDuChemin(chemin), numero));
            identite.SecondesChangement = present.SecondesChangement;
            identite.NanosecondesChangement = present.NanosecondesChangement;
        }
        files[numero] = {identite, static_cast<int>(v[6])};
    }
    std::fclose(f);
    return files;
}

namespace {

// The queue files of `dossier` that the manager read and could not delete, still there as read,
// by number, with their owners.
std::map<int, uid_t> FilesLuesPresentes(const std::string& dossier) {
    std::map<int, uid_t> presentes;
    for (const auto& [numero, file] : LireFilesLues(CheminFilesLues(dossier))) {
        const std::string chemin = CheminFileAttente(dossier, numero);
        struct stat etat {};
        if (EmpreinteFichierSansLien(chemin) == file.Identite && lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode))
            presentes.emplace(numero, etat.st_uid);
    }
    return presentes;
}

// Whether this user may give another file the name of the file owned by `proprietaire` in the
// folder, as far as the folder's sticky bit goes.
bool PeutRemplacer(const std::string& dossier, uid_t proprietaire) {
    struct stat etatDossier {};
    if (stat(dossier.c_str(), &etatDossier) != 0) return false;
    return CollantPermetDeRemplacer(etatDossier.st_mode, etatDossier.st_uid, proprietaire, geteuid());
}

// How long a launch waits for another one replacing a read queue file.
constexpr int kAttenteNomsFilesMs = 1000;

// Whether the file `f` is the read file `lue`, all but its change time, which the renames that
// take it out move on. A file made at its name since may have been given its freed inode back,
// but not its last write, which came before the manager read it.
bool MemeFileLue(const SEmpreinteFichier& f, const SEmpreinteFichier& lue) {
    return f.Existe && f.Peripherique == lue.Peripherique && f.Inode == lue.Inode && f.Taille == lue.Taille &&
           f.Secondes == lue.Secondes && f.Nanosecondes == lue.Nanosecondes;
}

// Gives `temporaire` the name `chemin` of the read queue file `lue`, taking out in the same step
// whatever holds that name and checking it is the file read: between the check made before and
// the naming, its owner may have deleted it and a launch named a new queue file there, which
// then takes its name back. 0 (the read file gone), EEXIST when the name holds another file, or
// the errno of the step that failed.
int RemplacerFileLue(const std::string& temporaire, const std::string& chemin, const SEmpreinteFichier& lue) {
    int erreur = EchangerNoms(temporaire, chemin);
    // Deleted since by its owner, and the name still free: ours takes it, as any launch's would.
    if (erreur == ENOENT) return NommerSansRemplacer(temporaire, chemin);
    if (erreur == 0) {
        // The temporary name now holds what the queue name held.
        if (MemeFileLue(EmpreinteFichierSansLien(temporaire), lue)) {
            SupprimerFichierSeul(temporaire);
            return 0;
        }
        erreur = EchangerNoms(temporaire, chemin);
        if (erreur == 0) return EEXIST;
        // Ours was taken from the name meanwhile: the other file goes back to it all the same,
        // and the launch is refused with the reason.
        NommerSansRemplacer(temporaire, chemin);
        return erreur;
    }
    if (erreur != EINVAL && erreur != ENOSYS) return erreur;
    // A file system that cannot exchange: the file at the name is moved aside first, then ours
    // takes the name if it is still free.
    const std::string ecartee = temporaire + ".lue";
    if (std::rename(chemin.c_str(), ecartee.c_str()) != 0)
        return errno == ENOENT ? NommerSansRemplacer(temporaire, chemin) : errno;
    if (!MemeFileLue(EmpreinteFichierSansLien(ecartee), lue)) {
        NommerSansRemplacer(ecartee, chemin);
        return EEXIST;
    }
    SupprimerFichierSeul(ecartee);
    return NommerSansRemplacer(temporaire, chemin);
}

}  // namespace

std::string CheminVerrouNomsFiles(const std::string& dossier) { return dossier + "/GestionCalculs-noms.verrou"; }

int NumeroFileLibre(const std::string& dossier) {
    for (int numero = 0; numero < kNombreFilesAttente; ++numero)
        if (!FichierExiste(CheminFileAttente(dossier, numero))) return numero;
    for (const auto& [numero, proprietaire] : FilesLuesPresentes(dossier))
        if (PeutRemplacer(dossier, proprietaire)) return numero;
    return -1;
}

int NommerFileAttente(const std::string& dossier, const std::string& temporaire, std::string& chemin) {
    // Never over a queue file the manager has not read yet: each name is taken only when free.
    int erreur = EEXIST;
    for (int numero = 0; numero < kNombreFilesAttente && erreur == EEXIST; ++numero) {
        chemin = CheminFileAttente(dossier, numero);
        erreur = NommerSansRemplacer(temporaire, chemin);
    }
    if (erreur == EEXIST) {
        // All ten hold a file. One the manager read and could not delete (this user's, in a folder
        // with the sticky bit, under another user's manager) is replaced: its rows are the
        // manager's. Two launches replacing at once would take the same one, the second over the
        // first's new file: one replaces at a time, checking under the lock that the file there
        // is still the one read. No other launch replaces a file, and the manager deletes none it
        // failed to delete once.
        const std::map<int, uid_t> lues = FilesLuesPresentes(dossier);
        const bool remplacable = std::any_of(lues.begin(), lues.end(), [&](const auto& l) { return PeutRemplacer(dossier, l.second); });
        int verrou = -1;
        for (int attente = 0; remplacable; attente += 10) {
            verrou = PrendreVerrouFichier(CheminVerrouNomsFiles(dossier));
            if (verrou >= 0) break;
            // A lock file this user may not open is no lock held: said with its rights.
            if (errno != EWOULDBLOCK) {
                erreur = errno;
                break;
            }
            if (attente >= kAttenteNomsFilesMs) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (verrou >= 0) {
            const std::map<int, SFileLue> files = LireFilesLues(CheminFilesLues(dossier));
            for (const auto& [numero, file] : files) {
                chemin = CheminFileAttente(dossier, numero);
                struct stat etat {};
                if (EmpreinteFichierSansLien(chemin) != file.Identite || lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode) ||
                    !PeutRemplacer(dossier, etat.st_uid))
                    continue;
                erreur = RemplacerFileLue(temporaire, chemin, file.Identite);
                if (erreur != EPERM && erreur != EACCES && erreur != EEXIST) break;
                erreur = EEXIST;
            }
            close(verrou);
        }
    }
    if (erreur != 0) chemin.clear();
    return erreur;
}

std::string TexteFilesAttentePleines(const std::string& dossier) {
    std::string autres;
    for (const auto& [numero, proprietaire] : FilesLuesPresentes(dossier)) {
        if (PeutRemplacer(dossier, proprietaire)) continue;
        autres += Texte("MSG_FILE_LUE_AUTRE", TexteDeChemin(CheminFileAttente(dossier, numero)),
                        Utf8VersCp1252(NomUtilisateur(proprietaire)));
    }
    if (autres.empty()) return Texte("MSG_FILES_ATTENTE_PLEINES");
    return Texte("MSG_FILES_ATTENTE_LUES", autres);
}

std::string TexteFileAttenteRefusee(const std::string& dossier, int erreur) {
    if (erreur == EACCES || erreur == EPERM) {
        // In a folder this user may write in, what refuses so is the lock of the launches that
        // replace a read queue file, which another user made for themselves alone.
        const std::string verrou = CheminVerrouNomsFiles(dossier);
        if (faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) == 0 && FichierExiste(verrou))
            return Texte("MSG_ERR_VERROU_NOMS_PROTEGE", TexteDeChemin(verrou), TexteDroits(verrou));
        return TexteEcritureRefusee("MSG_ERR_FILE_ATTENTE_PROTEGE", dossier, erreur, TexteDeChemin(dossier), TexteDroits(dossier));
    }
    return Texte("MSG_ERR_FILE_ATTENTE", TexteDeChemin(dossier), RaisonErreurSysteme(erreur));
}

std::string TexteDroits(const std::string& chemin) {
    struct stat etat {};
    if (stat(chemin.c_str(), &etat) != 0) return "?";
    // In octal, as chmod takes them: the letters' form ("-rw-r-----") may be broken after any of
    // its dashes when a message wraps.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(etat.st_mode & 07777));
    const group* groupe = getgrgid(etat.st_gid);
    return Texte("GC_DROITS", mode, Utf8VersCp1252(NomUtilisateur(etat.st_uid)),
                 groupe ? Utf8VersCp1252(groupe->gr_name) : std::to_string(etat.st_gid));
}

std::string TexteNatureChemin(const std::string& chemin) {
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) return {};
    if (S_ISLNK(etat.st_mode)) {
        std::string cible(4096, '\0');
        const ssize_t lus = ::readlink(chemin.c_str(), cible.data(), cible.size());
        cible.resize(lus > 0 ? static_cast<size_t>(lus) : 0);
        return Texte("MSG_NATURE_LIEN", TexteDeChemin(cible));
    }
    if (S_ISDIR(etat.st_mode)) return Texte("MSG_NATURE_DOSSIER");
    if (!S_ISREG(etat.st_mode)) return Texte("MSG_NATURE_SPECIALE");
    // Only rights are said: on a read-only disk they are not what refuses the change.
    if (::faccessat(AT_FDCWD, chemin.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES) return {};
    return Texte("MSG_NATURE_NON_MODIFIABLE", TexteDroits(chemin));
}

int LireFichierFile(const std::string& chemin, std::vector<LigneCalcul>& lignes) {
    if (const int erreur = PanneAppelFichier("open", chemin)) {
        errno = erreur;
        return -1;
    }
    FILE* f = OuvrirFluxRegulier(chemin, "rb");
    if (!f) return -1;
    const size_t avant = lignes.size();
    int ajoutees = 0;
    std::string texte;
    // A line is: path, tab, flag, tab, "0" or a date and a time, and perhaps a tab and the
    // input's fingerprint. A line that does not read so ends the file: the lines before it are
    // kept, the rest is lost with the file.
    while (LireLigneTexte(f, texte, 4096)) {
        const size_t tab = texte.find('\t');
        if (tab == std::string::npos || tab == 0 || tab > kLongueurCheminFileMax) break;
        LigneCalcul ligne;
        ligne.Chemin = texte.substr(0, tab);
        // The fingerprint is the last tab's field; the start before it may hold blanks.
        std::string reste = texte.substr(tab + 1);
        if (const size_t dernier = reste.rfind('\t');
            dernier != std::string::npos && EstEmpreinteEntree(std::string_view(reste).substr(dernier + 1))) {
            ligne.Entree = reste.substr(dernier + 1);
            reste.resize(dernier);
        }
        const std::vector<std::string> jetons = JetonsDeLigne(reste);
        if (jetons.size() < 2) break;
        if (std::any_of(jetons.begin(), jetons.end(), [](const std::string& j) { return j.size() > kLongueurJetonMax; }))
            break;
        ligne.Parallele = jetons[0];
        if (jetons[1] == "0") {
            ligne.Depart = kDepartImmediat;
        } else {
            // A date and a time; a short date format may itself hold blanks ("9 Mar 2027").
            if (jetons.size() < 3) break;
            ligne.Depart = jetons[1];
            for (size_t j = 2; j < jetons.size(); ++j) ligne.Depart += " " + jetons[j];
        }
        ligne.Etat = kEtatEnAttente;
        lignes.push_back(std::move(ligne));
        ++ajoutees;
    }
    // A reading that failed ends the lines early: what follows may ask for more.
    if (std::ferror(f)) {
        const int erreur = errno != 0 ? errno : EIO;
        std::fclose(f);
        lignes.resize(avant);
        errno = erreur;
        return -1;
    }
    std::fclose(f);
    return ajoutees;
}

namespace {

// Whether LireFichierFile's failure leaves the queue file asking for nothing: none there, or what
// stands at its name is no file the manager reads (a link, a folder, a pipe).
bool FileAbsente(int erreur) {
    return erreur == ENOTDIR || AucunFichierRegulier(erreur);
}

// A file of the manager that another user left and this user may neither write nor replace.
std::string TexteFichierAutre(const std::string& chemin, uid_t proprietaire) {
    const std::string nom = Utf8VersCp1252(NomUtilisateur(proprietaire));
    return Texte("MSG_FICHIER_GESTIONNAIRE_AUTRE", TexteDeChemin(chemin), nom, TexteDroits(chemin), nom);
}

}  // namespace

std::string TexteVerrouRefuse(const std::string& chemin, int erreur) {
    if (erreur == EACCES || erreur == EPERM || erreur == EROFS) {
        struct stat etat {};
        if (lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode)) {
            if (erreur != EROFS && etat.st_uid != geteuid()) return TexteFichierAutre(chemin, etat.st_uid);
            return TexteEcritureRefusee("MSG_VERROU_GESTIONNAIRE_PROTEGE", chemin, erreur, TexteDeChemin(chemin),
                                        TexteDroits(chemin));
        }
        // Nothing at its name: the folder refused to hold it.
        const std::string dossier = DossierDuChemin(chemin);
        return TexteEcritureRefusee("MSG_DOSSIER_GESTIONNAIRE_PROTEGE", dossier, erreur, TexteDeChemin(dossier),
                                    TexteDroits(dossier));
    }
    return Texte("MSG_VERROU_GESTIONNAIRE", TexteDeChemin(chemin));
}

std::string TexteEtatGestionRefuse(const std::string& chemin) {
    // The state is written aside first: the folder must let this user make a file.
    const std::string dossier = DossierDuChemin(chemin);
    if (faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int erreur = errno;
        return TexteEcritureRefusee("MSG_DOSSIER_GESTIONNAIRE_PROTEGE", dossier, erreur, TexteDeChemin(dossier),
                                    TexteDroits(dossier));
    }
    struct stat etat {}, etatDossier {};
    if (lstat(chemin.c_str(), &etat) != 0 || stat(dossier.c_str(), &etatDossier) != 0) return {};
    const uid_t moi = geteuid();
    if (CollantPermetDeRemplacer(etatDossier.st_mode, etatDossier.st_uid, etat.st_uid, moi)) return {};
    // Another user's: written in place, never through a link, after its double, which this user
    // must be able to write too (made anew, replaced, or another user's written in place).
    const int fd = S_ISREG(etat.st_mode) ? OuvrirFichierRegulier(chemin, O_WRONLY) : -1;
    if (fd < 0) return TexteFichierAutre(chemin, etat.st_uid);
    close(fd);
    const std::string double_ = CheminDoubleEtat(chemin);
    struct stat etatDouble {};
    if (lstat(double_.c_str(), &etatDouble) != 0 || etatDouble.st_uid == moi) return {};
    const int fdDouble = S_ISREG(etatDouble.st_mode) ? OuvrirFichierRegulier(double_, O_WRONLY) : -1;
    if (fdDouble < 0) return TexteFichierAutre(double_, etatDouble.st_uid);
    close(fdDouble);
    return {};
}

std::string RefusDemarrageGestionnaire(const std::string& dossierFile) {
    const std::string verrou = CheminVerrouGestion(dossierFile);
    if (EstVerrouilleSansLien(verrou)) return {};
    // A folder this user may not write in takes no queue file either: the launch refuses that
    // itself, before it changes anything, in words of its own (TexteFileAttenteRefusee).
    if (faccessat(AT_FDCWD, dossierFile.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return {};
    // The lock file as the manager opens it, when there, then the state file.
    std::string refus;
    const int fd = OuvrirFichierRegulier(verrou, O_RDWR);
    if (fd >= 0) close(fd);
    else if (errno != ENOENT) refus = TexteVerrouRefuse(verrou, errno);
    if (refus.empty()) refus = TexteEtatGestionRefuse(CheminEtatGestion(dossierFile));
    return refus.empty() ? refus : refus + "\n" + Texte("MSG_LANCEMENT_SANS_GESTIONNAIRE");
}

bool CalculRetenuParGestionnaire(const std::string& dossier, const std::string& base, std::string* fileSeule,
                                 bool* etatIllisible, size_t* rangsIllisibles, SFileIllisible* fileIllisible) {
    const auto retenu = [&base](const std::vector<LigneCalcul>& lignes) {
        return std::any_of(lignes.begin(), lignes.end(), [&](const LigneCalcul& l) {
            return (l.Etat == kEtatEnAttente || l.Etat == kEtatEnCours) && CalculDeLaBase(l, base);
        });
    };
    // The queue files before the state file: the manager writes its state before it deletes a
    // queue file it imported, so a request moving from one to the other is seen in one of them.
    // One that cannot be read may ask for it: nothing may be decided on it.
    std::string file;
    SFileIllisible illisible;
    for (int numero = 0; numero < kNombreFilesAttente && file.empty(); ++numero) {
        std::vector<LigneCalcul> lignes;
        const std::string chemin = CheminFileAttente(dossier, numero);
        if (LireFichierFile(chemin, lignes) < 0 && !FileAbsente(errno) && illisible.Chemin.empty()) illisible = {chemin, errno};
        if (retenu(lignes)) file = chemin;
    }
    // Another user's manager rewrites the state file in place (it may not replace it in a shared
    // folder with the sticky bit), its double written whole first: read while both are being
    // written in turn, neither may be whole, so they are read again a few times. A state that
    // stays unreadable may hold the calculation: the caller is told.
    std::vector<LigneCalcul> etat;
    std::string nombre;
    const std::string cheminEtat = CheminEtatGestion(dossier);
    size_t illisibles = 0;
    bool lu = LireEtatGestion(cheminEtat, etat, nombre, &illisibles) == 1;
    for (int essai = 0; !lu && essai < 5 && FichierExiste(cheminEtat); ++essai) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        etat.clear();
        lu = LireEtatGestion(cheminEtat, etat, nombre, &illisibles) == 1;
    }
    if (rangsIllisibles) *rangsIllisibles = lu ? illisibles : 0;
    if (etatIllisible) *etatIllisible = !lu && FichierExiste(cheminEtat);
    const bool dansEtat = lu && retenu(etat);
    if (fileSeule) *fileSeule = dansEtat ? std::string() : file;
    if (dansEtat || !file.empty()) illisible = {};
    if (fileIllisible) *fileIllisible = illisible;
    return dansEtat || !file.empty() || !illisible.Chemin.empty();
}

bool CalculDansFilesAttente(const std::string& dossier, const std::string& base, const std::function<bool(int)>& ignorer) {
    std::vector<LigneCalcul> lignes;
    for (int numero = 0; numero < kNombreFilesAttente; ++numero)
        if ((!ignorer || !ignorer(numero)) && LireFichierFile(CheminFileAttente(dossier, numero), lignes) < 0 &&
            !FileAbsente(errno))
            return true;
    return std::any_of(lignes.begin(), lignes.end(), [&](const LigneCalcul& l) { return CalculDeLaBase(l, base); });
}
