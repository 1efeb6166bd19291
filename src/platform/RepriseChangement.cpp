// The take-up of the working folders that changes left in a folder: each one finished or undone
// by what its plan and marks say, or left as it is and reported when it is not what this program
// makes for this user.
#include "platform/RepriseChangement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/ChangementInterne.h"

namespace changement {

namespace {

// The lot in which the plan sets `nom` aside, or -1.
int LotRetire(const SPlan& plan, const std::string& nom) {
    for (const auto& [lot, r] : plan.Retires)
        if (r == nom) return lot;
    return -1;
}

// Whether every file whose content the plan recorded, at a place where taking the change up
// (undoing it, or removing its folder once it holds) moves or removes it, is that content.
// `autre`: the first that is not, else empty.
bool ContenusSuivisConformes(const SDossiers& d, const SPlan& plan, bool defaire, std::string& autre, SPas& pas) {
    autre.clear();
    const auto voir = [&](int dossier, const std::string& nom, const std::string& chemin, char etape) {
        bool present = false;
        if (dossier < 0 || !autre.empty()) return true;
        if (!Existe(dossier, nom, present, pas)) return false;
        if (!present) return true;
        const int erreur = ContenuAttendu(d, plan, etape, dossier, nom);
        if (erreur == kContenuAutre) autre = chemin;
        return erreur == kContenuAutre || !pas.Echoue(dossier, nom, erreur);
    };
    for (const SEmpreintePlan& e : plan.Empreintes) {
        SDescripteur sous;
        const bool retire = e.Pas == 'R';
        const std::string nomSous = retire ? Anciens(std::max(LotRetire(plan, e.Nom), 0)) : e.Pas == 'M' ? kNouveaux2 : kNouveaux;
        if (!OuvrirSousDossier(d.Travail, nomSous, sous, pas)) return false;
        bool attend = false;
        if (sous.d >= 0 && !Existe(sous.d, e.Nom, attend, pas)) return false;
        if (!voir(sous.d, e.Nom, nomSous + "/" + e.Nom, e.Pas)) return false;
        // Undone, a new file taken goes back to the folder it came from, and is removed with it.
        // Another content there is not what the plan recorded: the plan is what is not as made.
        if (defaire && !retire && sous.d >= 0 && !attend && !voir(d.Projet, e.Nom, kPlan, e.Pas)) return false;
    }
    return true;
}

// Whether the queue file of a change was named: gone from its temporary name, or given its
// queue name by a file system that names in two steps (a second name made, the first not yet
// removed: more than one name, or its change time moved on since).
bool FichierNomme(const SDossiers& d, const SPlan& plan, const std::string& nommage, bool& nomme, SPas& pas) {
    nomme = false;
    struct stat etat {};
    NatureChemin nature;
    if (pas.Echoue(d.File, plan.Fichier, NatureDans(d.File, plan.Fichier, nature, &etat))) return false;
    if (nature == NatureChemin::Absent) {
        nomme = true;
        return true;
    }
    if (nature != NatureChemin::Fichier) return true;
    // A mark cut short was being written: the naming had not started.
    if (nommage.empty() || nommage.back() != '\n') return true;
    nomme = etat.st_nlink > 1 || TexteNommage(etat) != nommage;
    // Named: its temporary name goes, as the naming would have done.
    if (nomme) {
        const int erreur = SupprimerDans(d.File, plan.Fichier);
        if (erreur != 0 && erreur != ENOENT && pas.Echoue(d.File, plan.Fichier, erreur)) return false;
    }
    return true;
}

// A folder or file of a working folder that this user's program made: its owner, and no rights
// for anyone else.
bool EstAMoi(const struct stat& etat) { return etat.st_uid == ::geteuid() && (etat.st_mode & 077) == 0; }

// Looks at each entry of the open folder, links not followed, until `voir` answers false. False
// when a listing or a look failed (pas says which), or when `voir` did.
bool ParcourirDans(int dossier, SPas& pas,
                   const std::function<bool(const std::string&, NatureChemin, const struct stat&)>& voir) {
    std::vector<std::string> noms;
    if (pas.Echoue(dossier, ".", ListerDans(dossier, noms))) return false;
    for (const std::string& n : noms) {
        struct stat etat {};
        NatureChemin nature;
        if (pas.Echoue(dossier, n, NatureDans(dossier, n, nature, &etat)) || !voir(n, nature, etat)) return false;
    }
    return true;
}

// Whether the entries of an open folder of a working folder are all of this user's and each
// possibly one of its calculations' files (a folder of them, such as kept results, when
// `dossiers`; a file still under its writer's temporary name, as a launch leaves the input it
// was writing when it stops, or a mark of kept results being rewritten, when `brouillons`).
// `autre`: the first that is not, else empty.
bool ContenuDeCalculs(int dossier, const std::string& chemin, const std::string& nomTravail,
                      const SFormesChangement& formes, bool dossiers, bool brouillons, std::string& autre, SPas& pas) {
    ParcourirDans(dossier, pas, [&](const std::string& n, NatureChemin nature, const struct stat& etat) {
        const auto fichierPossible = [&](const std::string& nom) {
            return formes.FichierPossible && formes.FichierPossible(nomTravail, nom);
        };
        const std::string cible = brouillons && nature == NatureChemin::Fichier ? CibleDuTemporaire(n) : std::string();
        const bool possible = etat.st_uid == ::geteuid() && (fichierPossible(n) || (!cible.empty() && fichierPossible(cible)));
        if (possible && nature == NatureChemin::Dossier && dossiers) {
            SDescripteur sous;
            if (!OuvrirSousDossier(dossier, n, sous, pas)) return false;
            return sous.d < 0 || ContenuDeCalculs(sous.d, chemin + "/" + n, nomTravail, formes, false, true, autre, pas);
        }
        if (possible && nature == NatureChemin::Fichier) return true;
        autre = chemin + "/" + n;
        return false;
    });
    return pas.Numero == 0;
}

// Whether a working folder without a plan holds only what a change makes there before its plan,
// or leaves once it holds and its plan is gone: its marks, and in its subfolders files of its
// calculations. What a folder without a plan holds is deleted: anything else stops that.
bool ContenuSansPlan(int travail, const std::string& nomTravail, const SFormesChangement& formes, std::string& autre,
                     SPas& pas) {
    autre.clear();
    ParcourirDans(travail, pas, [&](const std::string& n, NatureChemin nature, const struct stat& etat) {
        const bool aMoi = etat.st_uid == ::geteuid();
        const bool marque = n == kVerrou || n == kPlanEcrit || n == kConfirme || n == kAnnule || n == kNommage;
        if (aMoi && nature == NatureChemin::Fichier && marque) return true;
        if (!aMoi || nature != NatureChemin::Dossier || !(n == kNouveaux || n == kNouveaux2 || n == kEcartes || EstAnciens(n))) {
            autre = n;
            return false;
        }
        SDescripteur sous;
        if (!OuvrirSousDossier(travail, n, sous, pas)) return false;
        return sous.d < 0 || ContenuDeCalculs(sous.d, n, nomTravail, formes, true, n == kNouveaux, autre, pas);
    });
    return pas.Numero == 0;
}

// The queue folder of a take-up: open, and which one it is; or why it could not be opened.
struct SFile {
    int Descripteur = -1;
    std::string Chemin, Identite;
    int Erreur = 0;
};

// Takes up the change of the working folder `nom` of the project's folder, left by a process
// that has ended. True when it is done, or still alive (locked); otherwise `reste` says why.
bool ReprendreTravail(const std::string& dossier, int projet, const SFile& fileAttente, const SFormesChangement& formes,
                      const std::string& nom, SResteChangement& reste) {
    reste = {};
    reste.Dossier = dossier + "/" + nom;
    // Until its plan reads, it may hold a file of any calculation of its project.
    if (formes.CalculsPossibles) reste.Calculs = formes.CalculsPossibles(nom);
    const int file = fileAttente.Descripteur;
    const std::string& dossierFile = fileAttente.Chemin;
    SPas pas;
    pas.Dossiers = {{projet, dossier}, {file, dossierFile}};
    const auto etranger = [&](const std::string& quoi) {
        reste.Etranger = true;
        reste.Chemin = quoi.empty() ? reste.Dossier : reste.Dossier + "/" + quoi;
        return false;
    };
    const auto echec = [&] {
        reste.Chemin = pas.Chemin;
        reste.Numero = pas.Numero;
        return false;
    };
    struct stat etat {};
    NatureChemin nature;
    if (pas.Echoue(projet, nom, NatureDans(projet, nom, nature, &etat))) return echec();
    if (nature == NatureChemin::Absent) return true;
    reste.Proprietaire = etat.st_uid;
    if (nature != NatureChemin::Dossier || !EstAMoi(etat)) return etranger({});
    SDossiers d{projet};
    SDescripteur travail;
    struct stat ouvert {};
    if (pas.Echoue(projet, nom, OuvrirDossier(projet, nom, true, travail.d, &ouvert))) return echec();
    if (ouvert.st_dev != etat.st_dev || ouvert.st_ino != etat.st_ino) return etranger({});
    d.Travail = travail.d;
    pas.Dossiers[d.Travail] = reste.Dossier;

    SDescripteur verrou;
    struct stat etatVerrou {};
    const int erreurVerrou = VerrouillerDans(d.Travail, kVerrou, false, verrou.d, &etatVerrou);
    if (erreurVerrou == EWOULDBLOCK) return true;   // its process still works on it
    // Without its lock file the folder was just made: nothing moved.
    if (erreurVerrou == ENOENT) {
        std::string autre;
        if (!ContenuSansPlan(d.Travail, nom, formes, autre, pas)) return echec();
        if (!autre.empty()) return etranger(autre);
        return SupprimerTravail(d, nom, pas) || echec();
    }
    if (erreurVerrou == EINVAL) return etranger(kVerrou);
    if (pas.Echoue(d.Travail, kVerrou, erreurVerrou)) return echec();
    if (!EstAMoi(etatVerrou)) return etranger(kVerrou);

    std::string texte;
    struct stat etatPlan {};
    const int erreurPlan = LireFichierDans(d.Travail, kPlan, texte, kTaillePlanMax, &etatPlan);
    // Nothing moves before the plan is there, whole: without one, the folder holds only new files.
    if (erreurPlan == ENOENT) {
        std::string autre;
        if (!ContenuSansPlan(d.Travail, nom, formes, autre, pas)) return echec();
        if (!autre.empty()) return etranger(autre);
        return SupprimerTravail(d, nom, pas) || echec();
    }
    if (erreurPlan == EINVAL || erreurPlan == EFBIG) return etranger(kPlan);
    if (pas.Echoue(d.Travail, kPlan, erreurPlan)) return echec();
    SPlan plan;
    if (!EstAMoi(etatPlan) || !CRemplacementFichiers::LirePlan(texte, plan)) return etranger(kPlan);
    // It names only files of the calculations it was made for, in the forms this program writes.
    if (!formes.PlanValide || !formes.PlanValide(nom, plan)) return etranger(kPlan);
    reste.Calculs = plan.Calculs.empty() ? std::vector<std::string>{LireNomTravail(nom).Calcul} : plan.Calculs;
    // Its subfolders are its own too: a link or another's folder there is never followed.
    std::vector<std::string> sous = {kEcartes};
    if (plan.Source.empty()) sous.push_back(kNouveaux);
    for (int lot = 0; lot < plan.Lots; ++lot) sous.push_back(Anciens(lot));
    for (const std::string& s : sous) {
        struct stat etatSous {};
        if (pas.Echoue(d.Travail, s, NatureDans(d.Travail, s, nature, &etatSous))) return echec();
        const bool aMoi = s.compare(0, 7, "anciens") == 0 ? etatSous.st_uid == ::geteuid() : EstAMoi(etatSous);
        if (nature != NatureChemin::Absent && (nature != NatureChemin::Dossier || !aMoi)) return etranger(s);
    }
    for (const auto& [source, sousDossier] : {std::pair{plan.Source, kNouveaux}, std::pair{plan.Source2, kNouveaux2}}) {
        if (source.empty()) continue;
        if (pas.Echoue(d.Travail, sousDossier, NatureDans(d.Travail, sousDossier, nature))) return echec();
        if (nature != NatureChemin::Absent && nature != NatureChemin::Dossier) return etranger(sousDossier);
    }
    d.Formes = &formes;

    bool confirme = false, annule = false, nommage = false;
    if (!Existe(d.Travail, kConfirme, confirme, pas) || !Existe(d.Travail, kAnnule, annule, pas)) return echec();
    // A file the user keeps is moved or removed only while it is the content the plan recorded:
    // anything else there leaves the folder as it is. Checked whichever way it is taken up:
    // an undone change removes its new files with its folder, one that holds its old ones.
    std::string autre;
    if (!ContenusSuivisConformes(d, plan, !confirme, autre, pas)) return echec();
    if (!autre.empty()) {
        // The project's file concerns every calculation of the project, whatever the plan names.
        if (formes.CalculsPossibles) reste.Calculs = formes.CalculsPossibles(nom);
        return etranger(autre);
    }
    if (confirme) return SupprimerTravail(d, nom, pas) || echec();
    if (!plan.Fichier.empty()) {
        // Only the queue file this very working folder named: a copy of it names the original's.
        d.FichierPropre = FichierLieA(plan.Fichier, nom, ouvert);
        // Whether it was named is told by the queue folder alone: the step that failed is its
        // opening (none given: the working folder is left as it is).
        if (d.FichierPropre && file < 0) {
            reste.Chemin = dossierFile.empty() ? reste.Dossier : dossierFile;
            reste.Numero = fileAttente.Erreur != 0 ? fileAttente.Erreur : ENOENT;
            return false;
        }
        // Named in another installation's queue folder: whether it was cannot be told from here.
        if (d.FichierPropre && !plan.File.empty() && plan.File != fileAttente.Identite) {
            reste.AutreFile = true;
            reste.Chemin = reste.Dossier;
            return false;
        }
        d.File = d.FichierPropre ? file : -1;
    }
    if (annule || plan.Fichier.empty() || !d.FichierPropre) return Defaire(d, nom, plan, pas) || echec();
    if (!Existe(d.Travail, kNommage, nommage, pas)) return echec();
    if (!nommage) return Defaire(d, nom, plan, pas) || echec();
    std::string texteNommage;
    if (pas.Echoue(d.Travail, kNommage, LireFichierDans(d.Travail, kNommage, texteNommage, 256))) return echec();
    bool nomme = false;
    if (!FichierNomme(d, plan, texteNommage, nomme, pas)) return echec();
    if (nomme) return SupprimerTravail(d, nom, pas) || echec();
    return Defaire(d, nom, plan, pas) || echec();
}

}  // namespace

// Takes up every working folder of the open folder whose name `retenir` accepts and ends in six
// random characters.
SReprise ReprendreDans(const std::string& dossier, int projet, const std::string& dossierFile,
                       const SFormesChangement& formes, const std::function<bool(const std::string&)>& retenir) {
    SReprise reprise;
    std::vector<std::string> noms;
    if (const int erreur = ListerDans(projet, noms)) {
        reprise.Numero = erreur;
        reprise.Chemin = dossier;
        return reprise;
    }
    std::sort(noms.begin(), noms.end());
    SDescripteur file;
    SFile fileAttente;
    fileAttente.Chemin = dossierFile;
    bool fileOuvert = false;
    for (const std::string& n : noms) {
        if (!EstNomTravail(n) || !retenir(n)) continue;
        if (!fileOuvert && !dossierFile.empty()) {
            fileAttente.Erreur = OuvrirDossier(AT_FDCWD, dossierFile, false, file.d);
            fileAttente.Descripteur = file.d;
            fileAttente.Identite = IdentiteFile(file.d, dossierFile);
        }
        fileOuvert = true;
        SResteChangement reste;
        if (!ReprendreTravail(dossier, projet, fileAttente, formes, n, reste)) reprise.Restes.push_back(std::move(reste));
    }
    return reprise;
}

// The working folders "<calculation>.<genre>.XXXXXX" of those genres named after a calculation
// that `retenir` accepts (any, when empty).
std::function<bool(const std::string&)> FiltreRestes(const CRemplacementFichiers::FiltreCalculs& retenir,
                                                     const std::vector<std::string>& genres) {
    return [retenir, genres](const std::string& n) {
        const SNomTravail travail = LireNomTravail(n);
        return !travail.Calcul.empty() && std::find(genres.begin(), genres.end(), travail.Genre) != genres.end() &&
               (!retenir || retenir(travail.Calcul));
    };
}

}  // namespace changement

using namespace changement;

bool SResteChangement::Concerne(const std::string& calcul) const {
    return std::any_of(Calculs.begin(), Calculs.end(), [&](const std::string& c) {
        return c == calcul || EstPartieDe(c, calcul) || EstPartieDe(calcul, c);
    });
}

SReprise CRemplacementFichiers::Reprendre(const std::string& dossier, const FiltreCalculs& retenir,
                                          const SFormesChangement& formes, const std::string& dossierFile, int attenteMs) {
    SDescripteur d;
    CVerrouDossier verrou;
    if (const int erreur = OuvrirDossier(AT_FDCWD, dossier, false, d.d)) return {erreur, dossier, {}};
    const auto restes = FiltreRestes(retenir, formes.Genres);
    if (const int erreur = VerrouillerDossier(d.d, attenteMs < 0 ? AttenteDefaut() : attenteMs, verrou)) {
        // A folder this user may not change (read-only to them, on a read-only disk, on a file
        // system without locks, where no change is made, or whose lock file they may not open)
        // holds nothing to take up when it holds no working folder.
        std::vector<std::string> noms;
        if ((erreur == EACCES || erreur == EROFS || erreur == ENOLCK || erreur == kVerrouInaccessible) &&
            ListerDans(d.d, noms) == 0 &&
            std::none_of(noms.begin(), noms.end(), [&](const std::string& n) { return EstNomTravail(n) && restes(n); }))
            return {};
        return {erreur, dossier, {}};
    }
    return ReprendreDans(dossier, d.d, dossierFile, formes, restes);
}
