#include "core/LancementCalculs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/CLangue.h"
#include "core/ConseilsDroits.h"
#include "core/EmpreinteContenu.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"

namespace {

int Refuser(SRefusLancement& refus, SRefusLancement::Cause raison, const std::string& chemin, int numero,
            const std::string& reste = {}) {
    refus = {raison, chemin, numero, reste};
    return -1;
}

// The step of a change that failed, as the refusal says it.
int RefuserChangement(SRefusLancement& refus, const CRemplacementFichiers& changement) {
    if (!changement.Restes().empty())
        return Refuser(refus, SRefusLancement::Restes, changement.Erreur(), changement.NumeroErreur(),
                       changement.Restes());
    return Refuser(refus, SRefusLancement::Etape, changement.Erreur(), changement.NumeroErreur());
}

// A working folder left half-done that this launch may not go past.
int RefuserReste(SRefusLancement& refus, const SResteChangement& reste) {
    if (reste.AutreFile) return Refuser(refus, SRefusLancement::AutreFile, reste.Chemin, 0, reste.Dossier);
    if (reste.Etranger) {
        refus = {SRefusLancement::Etranger, reste.Chemin, 0, reste.Dossier};
        refus.Proprietaire = reste.Proprietaire;
        return -1;
    }
    return Refuser(refus, SRefusLancement::Interrompu, reste.Chemin, reste.Numero, reste.Dossier);
}

// Why a change could not start: another one of the folder under way, a leftover of its own
// calculation, a folder or a lock file this user may not change, or the folder that could not be
// read.
int RefuserVerrou(SRefusLancement& refus, const CRemplacementFichiers& changement) {
    if (!changement.Bloquant().Dossier.empty()) return RefuserReste(refus, changement.Bloquant());
    const int erreur = changement.NumeroErreur();
    if (erreur == EWOULDBLOCK || erreur == kNomVerrouTenu)
        return Refuser(refus, SRefusLancement::Occupe, changement.Erreur(), erreur);
    if (erreur == ENOLCK) return Refuser(refus, SRefusLancement::SansVerrou, changement.Erreur(), ENOLCK);
    if (erreur == kVerrouInaccessible)
        return Refuser(refus, SRefusLancement::VerrouInaccessible, changement.Erreur(), erreur);
    if (changement.Erreur() == changement.Dossier())
        if (const std::string verrou = VerrouNonFichier(changement.Dossier(), erreur); !verrou.empty())
            return Refuser(refus, SRefusLancement::VerrouNonFichier, verrou, erreur);
    if ((erreur == EACCES || erreur == EPERM || erreur == EROFS) && changement.Erreur() == changement.Dossier() &&
        faccessat(AT_FDCWD, changement.Erreur().c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Refuser(refus, SRefusLancement::DossierProtege, changement.Erreur(), erreur);
    return Refuser(refus, SRefusLancement::Lecture, changement.Erreur(), erreur);
}

// A new file (a mark, or a project's copy), written whole and synced, with the rights a file written in the project's
// folder gets: it ends there, among the kept results. 0 or the errno.
int CreerMarque(const std::string& chemin, const std::string& contenu) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return errno;
    int erreur = 0;
    if (::write(fd, contenu.data(), contenu.size()) != static_cast<ssize_t>(contenu.size()))
        erreur = errno != 0 ? errno : EIO;
    if (erreur == 0 && ::fsync(fd) != 0) erreur = errno;
    if (::close(fd) != 0 && erreur == 0) erreur = errno;
    return erreur;
}

// Copies the regular file `nom` of the open folder `dossier` to the new file `chemin`, synced.
int CopierFichier(int dossier, const std::string& nom, const std::string& chemin) {
    std::string contenu;
    if (const int erreur = LireFichierDans(dossier, nom, contenu, size_t{1} << 31)) return erreur;
    return CreerMarque(chemin, contenu);
}

// What the launch knows of its calculations for the project's mark: each one's name and the
// content of its first input as written.
using EntreesLancees = std::vector<std::pair<std::string, std::string>>;

// Writes the launched project into the change, in place of its file, when its settings changed.
// A deferred launch keeps the file it replaces for its calculations together, in
// "<projet>.precedent" (lotProjet), with a mark of the written content and of its calculations'
// inputs: the give-back of the last of them puts it back while the project is still the one
// written. A launch made while such a kept file waits, over a project one of those launches
// wrote, joins it, its settings changed or not: the kept file stays and its mark gains this
// launch, as one step of this change. 1, or -1 with refus filled (what was written goes with the
// change, undone).
int EcrireProjetLance(CRemplacementFichiers& changement, const SProjetLance& projet, const std::string& calcul,
                      const std::string& dossier, bool differe, bool garder, int lotProjet, const EntreesLancees& entrees,
                      SRefusLancement& refus) {
    const bool ecrire = static_cast<bool>(projet.Ecrire);
    const std::string nomProjet = NomDuChemin(projet.Chemin);
    const bool nomme = DossierDuChemin(projet.Chemin) == dossier && EstFichierProjet(nomProjet, calcul);
    // Saved settings in a project named otherwise: nothing of it moves.
    if (!ecrire && !nomme) return 1;
    if (!nomme) return Refuser(refus, SRefusLancement::Projet, projet.Chemin, EINVAL);
    struct stat ancien {};
    NatureChemin nature;
    if (const int erreur = NatureDuChemin(projet.Chemin, nature))
        return Refuser(refus, SRefusLancement::Lecture, projet.Chemin, erreur);
    // What is not a file at the project's name (a folder) is never replaced: nothing can be written there.
    if (ecrire && (nature == NatureChemin::Dossier || nature == NatureChemin::Autre))
        return Refuser(refus, SRefusLancement::Projet, projet.Chemin, EISDIR);
    if (!ecrire && nature != NatureChemin::Fichier) return 1;
    if (nature == NatureChemin::Fichier && ::stat(projet.Chemin.c_str(), &ancien) != 0)
        return Refuser(refus, SRefusLancement::Lecture, projet.Chemin, errno);

    // The project's file kept by an earlier deferred launch, if any.
    const std::string garde = DossierProjetGarde(dossier + "/" + calcul);
    NatureChemin natureGarde;
    if (const int erreur = NatureDuChemin(garde, natureGarde)) return Refuser(refus, SRefusLancement::Lecture, garde, erreur);
    // What is there is not what a launch leaves: the refusal says what it is.
    if (natureGarde != NatureChemin::Absent && natureGarde != NatureChemin::Dossier)
        return Refuser(refus, SRefusLancement::Ecriture, garde, EEXIST);
    SMarqueProjet marque;
    bool joindre = false, fini = false;
    // Whether the launches that kept it are over. One that cannot be read is neither: the launch
    // is refused, never joined to a kept project nor keeping its own on a guess.
    if (natureGarde == NatureChemin::Dossier) {
        std::string chemin;
        if (const int erreur = ProjetGardeFini(dossier + "/" + calcul, {}, fini, chemin))
            return Refuser(refus, erreur == EINVAL ? SRefusLancement::Ecriture : SRefusLancement::Lecture, chemin, erreur);
    }
    // A calculation named as its project keeps its results where the project would be kept.
    if (ProjetDe(calcul) == calcul) {
        garder = false;
    } else if (natureGarde == NatureChemin::Dossier && fini) {
        // Kept by launches that are over (a folder an earlier version left after their runs): it
        // never goes back, and this launch keeps the project it replaces, as if there were none.
        changement.Ecarter(garde);
    } else if (natureGarde == NatureChemin::Dossier) {
        bool existe = false, lance = false;
        std::string chemin;
        if (const int erreur = LireMarqueProjet(garde, nomProjet, projet.Chemin, marque, existe, lance, chemin))
            return Refuser(refus, erreur == EINVAL ? SRefusLancement::Ecriture : SRefusLancement::Lecture, chemin, erreur);
        // Saved by the user since, the kept file no longer goes back: this launch leaves it be.
        joindre = lance;
        garder = false;
    }
    garder = ecrire && differe && garder && nature == NatureChemin::Fichier;
    std::string ecrit;
    if (ecrire) {
        // The replaced file leaves: kept, or in a lot of its own that goes with the working folder.
        changement.Retirer(projet.Chemin, garder ? lotProjet : lotProjet + 1);
        ecrit = changement.CheminNouveau(projet.Chemin);
        if (ecrit.empty()) return Refuser(refus, SRefusLancement::Ecriture, changement.Erreur(), changement.NumeroErreur());
        if (const int resultat = projet.Ecrire(ecrit); resultat != 1)
            return Refuser(refus, resultat == -2 ? SRefusLancement::ProjetChange : SRefusLancement::Projet, projet.Chemin, 0);
    }
    if (garder || joindre) {
        std::string empreinte;
        // The project as written, read back for its mark: a reading that failed is said with its reason.
        if (const int erreur = ecrire ? EmpreinteContenu(ecrit, empreinte) : 0)
            return Refuser(refus, SRefusLancement::Lecture, projet.Chemin, erreur);
        if (ecrire && std::find(marque.Projets.begin(), marque.Projets.end(), empreinte) == marque.Projets.end())
            marque.Projets.push_back(empreinte);
        for (const auto& entree : entrees)
            if (std::find(marque.Calculs.begin(), marque.Calculs.end(), entree) == marque.Calculs.end())
                marque.Calculs.push_back(entree);
        if (joindre) {
            // The kept folder is made anew with the same file and the mark grown: the earlier one
            // goes once this change holds, and comes back if it is undone.
            changement.Ecarter(garde);
            const std::string copie = changement.CheminGarde(nomProjet, lotProjet);
            if (copie.empty()) return Refuser(refus, SRefusLancement::Ecriture, changement.Erreur(), changement.NumeroErreur());
            int dossierGarde = -1;
            int erreur = OuvrirDossier(AT_FDCWD, garde, true, dossierGarde);
            if (erreur == 0) erreur = CopierFichier(dossierGarde, nomProjet, copie);
            FermerDescripteur(dossierGarde);
            if (erreur != 0) return Refuser(refus, SRefusLancement::Precedent, garde + "/" + nomProjet, erreur, garde);
        }
        const std::string chemin = changement.CheminGarde(NomMarqueProjet(nomProjet), lotProjet);
        if (chemin.empty()) return Refuser(refus, SRefusLancement::Ecriture, changement.Erreur(), changement.NumeroErreur());
        if (const int erreur = CreerMarque(chemin, marque.Texte()))
            return Refuser(refus, SRefusLancement::Ecriture, chemin, erreur);
        changement.GarderDans(garde, lotProjet);
    }
    if (!ecrire || nature != NatureChemin::Fichier) return 1;
    // The file replaced keeps its rights, as a save in place keeps them.
    if (::chmod(ecrit.c_str(), ancien.st_mode & 07777) != 0)
        return Refuser(refus, SRefusLancement::Projet, projet.Chemin, errno);
    return 1;
}

}  // namespace

int LancerCalculs(const std::vector<SCalculALancer>& calculs, const EcrivainEntree& ecrire,
                  const std::string& dossierFile, const std::string& depart, bool differe, SRefusLancement& refus,
                  std::string& cheminFile, const SProjetLance& projet) {
    refus = {};
    // Every calculation has an input to write: the working folder, made with the first, names
    // the queue file.
    if (calculs.empty() || std::any_of(calculs.begin(), calculs.end(), [](const SCalculALancer& c) { return c.Chemins.empty(); }))
        return Refuser(refus, SRefusLancement::Ecriture, {}, 0);
    // Every calculation's files are changed from the one folder they share.
    const std::string dossier = DossierDuChemin(calculs.front().Base);
    for (const SCalculALancer& calcul : calculs)
        if (DossierDuChemin(calcul.Base) != dossier) return Refuser(refus, SRefusLancement::Ecriture, calcul.Base, EXDEV);

    // One change of these files at a time: the folder's lock is held from here to the end. What
    // an earlier change, stopped half-way, left is finished or undone first; one that cannot be
    // taken up stops the launch when it may hold a file of any of these calculations.
    CRemplacementFichiers changement(calculs.front().Base + ".lancement", FormesCalculs());
    for (const SCalculALancer& calcul : calculs) changement.AjouterCalcul(NomDuChemin(calcul.Base));
    changement.ConfirmerParNommage(dossierFile);
    if (!changement.Verrouiller()) return RefuserVerrou(refus, changement);

    std::string contenu;
    bool resultatsGardes = false;   // some calculation's last results are kept
    EntreesLancees entrees;
    // What the inputs were written as, for the mark of a project kept by this launch or an earlier one.
    // A kept project that cannot be looked at is refused here: its mark would lose this launch.
    NatureChemin natureGarde = NatureChemin::Absent;
    if (const std::string garde = DossierProjetGarde(calculs.front().Base); !projet.Chemin.empty() && !(projet.Ecrire && differe))
        if (const int erreur = NatureDuChemin(garde, natureGarde)) return Refuser(refus, SRefusLancement::Lecture, garde, erreur);
    const bool suivreEntrees =
        !projet.Chemin.empty() && ((projet.Ecrire && differe) || natureGarde == NatureChemin::Dossier);
    for (size_t i = 0; i < calculs.size(); ++i) {
        const SCalculALancer& calcul = calculs[i];
        const int lot = static_cast<int>(i);
        std::vector<std::string> fichiers;
        std::string tenu;
        if (const int erreur = ListerFichiersCalcul(calcul.Base, fichiers, tenu))
            return Refuser(refus, SRefusLancement::Lecture, fichiers.empty() ? DossierDuChemin(calcul.Base) : fichiers[0],
                           erreur);
        // No launch moves a file an engine still writes: any part at work keeps the whole calculation.
        if (!tenu.empty()) return Refuser(refus, SRefusLancement::EnCours, tenu, 0);
        CodeEtatCalcul etatAvant;
        std::string illisible;
        if (const int erreur = LireEtatCalcul(calcul.Base, etatAvant, illisible))
            return Refuser(refus, SRefusLancement::Lecture, illisible, erreur);
        // Nor one the manager holds: another window may have queued it since this one looked,
        // with its own inputs and its own project. A split one still holds it while any part
        // waits, whatever became of the others: its parts are consolidated together.
        // A queue file that cannot be read may hold it too.
        std::string fileSeule;
        bool etatIllisible = false;
        SFileIllisible fileIllisible;
        if (EntreeEnAttente(calcul.Base) &&
            CalculRetenuParGestionnaire(dossierFile, calcul.Base, &fileSeule, &etatIllisible, nullptr, &fileIllisible)) {
            if (!fileIllisible.Chemin.empty())
                return Refuser(refus, SRefusLancement::FileIllisible, fileIllisible.Chemin, fileIllisible.Erreur);
            return Refuser(refus, SRefusLancement::EnAttente, calcul.Base, 0, fileSeule);
        }
        if (etatIllisible) return Refuser(refus, SRefusLancement::EtatIllisible, CheminEtatGestion(dossierFile), 0);
        for (const std::string& fichier : fichiers) changement.Retirer(fichier, lot);

        // The results an earlier deferred launch kept: they stay the last ones when nothing ran
        // since; otherwise they go, replaced by these for a deferred start. They leave only once
        // every one of them can be deleted, or the launch is refused here.
        const std::string garde = DossierResultatsPrecedents(calcul.Base);
        NatureChemin nature;
        if (const int erreur = NatureDuChemin(garde, nature)) return Refuser(refus, SRefusLancement::Lecture, garde, erreur);
        const bool dejaGardes =
            nature == NatureChemin::Dossier && (etatAvant == ETAT_EN_ATTENTE || etatAvant == ETAT_ABSENT);
        if (nature != NatureChemin::Absent && !(differe && dejaGardes)) {
            std::string bloquant;
            if (const int erreur = RaisonNonSupprimable(garde, bloquant))
                return Refuser(refus, SRefusLancement::Precedent, bloquant, erreur, garde);
            changement.Ecarter(garde);
        }
        // A calculation still waiting has no results to keep: its input is only replaced.
        const bool resultats = etatAvant != ETAT_EN_ATTENTE && etatAvant != ETAT_ABSENT;
        if (differe && !dejaGardes && resultats) {
            changement.GarderDans(garde, lot);
            resultatsGardes = true;
        }

        for (size_t p = 0; p < calcul.Chemins.size(); ++p) {
            const std::string entree = calcul.Chemins[p] + ".dat";
            const std::string ecrite = changement.CheminNouveau(entree);
            if (ecrite.empty())
                return Refuser(refus, SRefusLancement::Ecriture, changement.Erreur(), changement.NumeroErreur());
            errno = 0;
            if (ecrire(i, p, ecrite) != 1) return Refuser(refus, SRefusLancement::Ecriture, entree, errno);
            // The manager runs it only from this content: a part replaced behind it is told from
            // this launch's.
            std::string empreinte;
            if (const int erreur = EmpreinteContenu(ecrite, empreinte))
                return Refuser(refus, SRefusLancement::Ecriture, entree, erreur);
            contenu += LigneFileAttente(calcul.Chemins[p], calcul.Parties, depart, empreinte);
            if (p == 0 && suivreEntrees) entrees.emplace_back(NomDuChemin(calcul.Base), empreinte);
        }
    }

    // The project's file replaced is kept for a deferred start when results are, or joins the one
    // an earlier deferred launch kept (two lots after the calculations' own).
    if ((projet.Ecrire || projet.Verifier) &&
        EcrireProjetLance(changement, projet, NomDuChemin(calculs.front().Base), dossier, differe, resultatsGardes,
                          static_cast<int>(calculs.size()), entrees, refus) != 1)
        return -1;

    // The plan names the queue file before it exists: once it has left its temporary name, the
    // calculations are queued and the change holds.
    if (!changement.Preparer()) {
        if (changement.Erreur() == dossierFile)
            return Refuser(refus, SRefusLancement::FileAttente, dossierFile, changement.NumeroErreur());
        return RefuserChangement(refus, changement);
    }
    const std::string temporaire = changement.FichierLie();
    if (const int erreur = CreerFichierComplet(temporaire, contenu))
        return Refuser(refus, SRefusLancement::FileAttente, dossierFile, erreur);
    // Saved settings: the project's file must still hold them, the last check under the lock.
    if (const int inchange = projet.Verifier ? projet.Verifier() : 1; inchange != 1) {
        if (!changement.Annuler()) return RefuserChangement(refus, changement);
        return Refuser(refus, inchange == -2 ? SRefusLancement::ProjetChange : SRefusLancement::Projet, projet.Chemin, 0);
    }
    if (!changement.Appliquer()) return RefuserChangement(refus, changement);

    const int erreur = NommerFileAttente(dossierFile, temporaire, cheminFile);
    if (erreur != 0) {
        if (!changement.Annuler()) return RefuserChangement(refus, changement);
        if (erreur == EEXIST) return Refuser(refus, SRefusLancement::FilesPleines, dossierFile, erreur);
        return Refuser(refus, SRefusLancement::FileAttente, dossierFile, erreur);
    }
    // Queued: the name is on the disk before the launch says so. A working folder that cannot
    // be removed now is removed when taken up again.
    SynchroniserDossier(dossierFile);
    changement.Confirmer();
    return 1;
}

bool ReprendreLancements(const std::string& baseProjet, const std::string& dossierFile,
                         std::vector<SRefusLancement>& restes) {
    restes.clear();
    // No wait: while a change is under way, what was left is taken up by the next opening or launch.
    const std::string projet = NomDuChemin(baseProjet);
    const SReprise reprise = CRemplacementFichiers::Reprendre(
        DossierDuChemin(baseProjet), [&projet](const std::string& calcul) { return EstCalculDuProjet(calcul, projet); },
        FormesCalculs(), dossierFile, 0);
    if (reprise.Numero == EWOULDBLOCK || reprise.Numero == kNomVerrouTenu) return true;
    if (reprise.Numero != 0) {
        Refuser(restes.emplace_back(), SRefusLancement::Lecture, reprise.Chemin, reprise.Numero);
        return false;
    }
    for (const SResteChangement& reste : reprise.Restes) RefuserReste(restes.emplace_back(), reste);
    return restes.empty();
}

std::string TexteRefusChangement(const CRemplacementFichiers& changement) {
    SRefusLancement refus;
    RefuserVerrou(refus, changement);
    return TexteRefusLancement(refus);
}
