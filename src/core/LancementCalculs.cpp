#include "core/LancementCalculs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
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

// The queue file's temporary name: one the manager never imports, and no other writer's.
std::string NomTemporaireFile(const std::string& dossierFile, const std::string& travail) {
    return dossierFile + "/liste_calculs." + travail.substr(travail.size() - 6) + "-" + std::to_string(::getpid()) +
           ".tmp";
}

}  // namespace

int RaisonNonSupprimable(const std::string& chemin, std::string& bloquant) {
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) {
        if (errno == ENOENT) return 0;
        bloquant = chemin;
        return errno;
    }
    const std::string parent = DossierDuChemin(chemin);
    struct stat etatParent {};
    if (::stat(parent.c_str(), &etatParent) != 0 || ::access(parent.c_str(), W_OK | X_OK) != 0) {
        bloquant = parent;
        return errno;
    }
    // In a folder shared with the sticky bit, only the owner of an entry or of the folder removes it.
    const uid_t moi = ::geteuid();
    if ((etatParent.st_mode & S_ISVTX) && moi != 0 && etat.st_uid != moi && etatParent.st_uid != moi) {
        bloquant = chemin;
        return EPERM;
    }
    if (!S_ISDIR(etat.st_mode)) return 0;
    // Moving a folder to another one rewrites its "..": that too needs the right to write in it.
    if (::access(chemin.c_str(), W_OK | X_OK | R_OK) != 0) {
        bloquant = chemin;
        return errno;
    }
    std::vector<std::string> noms;
    if (const int erreur = ListerDossier(chemin, noms)) {
        bloquant = chemin;
        return erreur;
    }
    for (const std::string& nom : noms)
        if (const int erreur = RaisonNonSupprimable(chemin + "/" + nom, bloquant)) return erreur;
    return 0;
}

int LancerCalculs(const std::vector<SCalculALancer>& calculs, const EcrivainEntree& ecrire,
                  const std::string& dossierFile, const std::string& depart, bool differe, SRefusLancement& refus,
                  std::string& cheminFile) {
    refus = {};
    // Every calculation has an input to write: the working folder, made with the first, names
    // the queue file.
    if (calculs.empty() || std::any_of(calculs.begin(), calculs.end(), [](const SCalculALancer& c) { return c.Chemins.empty(); }))
        return Refuser(refus, SRefusLancement::Ecriture, {}, 0);
    // What an earlier launch or give-back, killed half-way, left is finished or undone first,
    // whichever calculation its working folder is named after.
    std::vector<std::string> dossiers;
    for (const SCalculALancer& calcul : calculs) {
        const std::string dossier = DossierDuChemin(calcul.Base);
        if (std::find(dossiers.begin(), dossiers.end(), dossier) != dossiers.end()) continue;
        dossiers.push_back(dossier);
        std::string reste, chemin;
        int numero = 0;
        if (!CRemplacementFichiers::ReprendreDossier(dossier, {}, {"lancement", "restitution"}, reste, chemin, numero))
            return Refuser(refus, reste.empty() ? SRefusLancement::Lecture : SRefusLancement::Restes, chemin, numero,
                           reste);
    }

    CRemplacementFichiers changement(calculs.front().Base + ".lancement");
    std::string contenu;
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
        const CodeEtatCalcul etatAvant = EtatCalcul(calcul.Base);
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
        if (differe && !dejaGardes) changement.GarderDans(garde, lot);

        for (size_t p = 0; p < calcul.Chemins.size(); ++p) {
            const std::string entree = calcul.Chemins[p] + ".dat";
            const std::string ecrite = changement.CheminNouveau(entree);
            if (ecrite.empty())
                return Refuser(refus, SRefusLancement::Ecriture, changement.Erreur(), changement.NumeroErreur());
            errno = 0;
            if (ecrire(i, p, ecrite) != 1) return Refuser(refus, SRefusLancement::Ecriture, entree, errno);
            contenu += LigneFileAttente(calcul.Chemins[p], calcul.Parties, depart);
        }
    }

    // The plan names the queue file before it exists: once it has left its temporary name, the
    // calculations are queued and the change holds.
    const std::string temporaire = NomTemporaireFile(dossierFile, changement.DossierTravail());
    changement.ConfirmerParNommage(temporaire);
    if (!changement.Preparer()) return RefuserChangement(refus, changement);
    if (const int erreur = CreerFichierComplet(temporaire, contenu))
        return Refuser(refus, SRefusLancement::FileAttente, dossierFile, erreur);
    if (!changement.Appliquer()) return RefuserChangement(refus, changement);

    const int erreur = NommerFileAttente(dossierFile, temporaire, cheminFile);
    if (erreur != 0) {
        if (!changement.Annuler()) return RefuserChangement(refus, changement);
        if (erreur == EEXIST) return Refuser(refus, SRefusLancement::FilesPleines, dossierFile, erreur);
        return Refuser(refus, SRefusLancement::FileAttente, dossierFile, erreur);
    }
    // Queued: a working folder that cannot be removed now is removed when taken up again.
    changement.Confirmer();
    return 1;
}

bool ReprendreLancements(const std::string& baseProjet, SRefusLancement& refus) {
    refus = {};
    const std::string nom = NomDuChemin(baseProjet);
    std::string reste, chemin;
    int numero = 0;
    if (CRemplacementFichiers::ReprendreDossier(DossierDuChemin(baseProjet), nom, {"lancement", "eclairage", "restitution"},
                                                reste, chemin, numero))
        return true;
    Refuser(refus, reste.empty() ? SRefusLancement::Lecture : SRefusLancement::Restes, chemin, numero, reste);
    return false;
}

std::string TexteRefusLancement(const SRefusLancement& refus) {
    const std::string chemin = TexteDeChemin(refus.Chemin);
    switch (refus.Raison) {
    case SRefusLancement::EnCours: return Texte("MSG_ERR_612");
    case SRefusLancement::Lecture: return Texte("MSG_ERR_LECTURE_CALCUL", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Ecriture:
        if (refus.Numero == 0) return Texte("MSG_ERR_005", chemin);
        return Texte("MSG_ERR_005_RAISON", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Precedent:
        return Texte("MSG_ERR_PRECEDENT_FIGE", TexteDeChemin(refus.Reste), chemin, RaisonErreurSysteme(refus.Numero),
                     TexteDroits(refus.Chemin));
    case SRefusLancement::FilesPleines: return Texte("MSG_FILES_ATTENTE_PLEINES");
    case SRefusLancement::FileAttente: return TexteFileAttenteRefusee(refus.Chemin, refus.Numero);
    case SRefusLancement::Etape: return Texte("MSG_ERR_LANCEMENT_ETAPE", chemin, RaisonErreurSysteme(refus.Numero));
    case SRefusLancement::Restes:
        return Texte("MSG_ERR_LANCEMENT_RESTES", chemin, RaisonErreurSysteme(refus.Numero), TexteDeChemin(refus.Reste));
    case SRefusLancement::Aucune: break;
    }
    return {};
}

std::string TexteRepriseImpossible(const SRefusLancement& refus) {
    if (refus.Raison == SRefusLancement::Lecture)
        return Texte("MSG_ERR_REPRISE_LECTURE", TexteDeChemin(refus.Chemin), RaisonErreurSysteme(refus.Numero));
    return Texte("MSG_ERR_REPRISE_CHANGEMENT", TexteDeChemin(refus.Chemin), RaisonErreurSysteme(refus.Numero),
                 TexteDeChemin(refus.Reste));
}
