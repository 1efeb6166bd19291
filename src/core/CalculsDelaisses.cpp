#include "core/CalculsDelaisses.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/EmpreinteContenu.h"
#include "core/FileGestionCalculs.h"
#include "core/FormesChangements.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

// Whether the log (the log itself, never a link) names its engine on its first line, as the
// engine writes it when it starts calculating, or holds the end line (a consolidated
// calculation's log holds it alone). No log: no. 0, or the errno of a reading that failed.
int JournalDUnMoteurQuiACalcule(const std::string& cheminLog, bool& calcule) {
    int erreur = 0;
    const SJournalMoteur journal = LireJournalMoteur(cheminLog, &erreur);
    calcule = EstPid(journal.Premiere) || !journal.Fin.empty();
    return calcule || erreur == ENOENT ? 0 : erreur;
}

}  // namespace

bool CalculConnuDuGestionnaire(const std::string& dossierFile, const std::string& base, bool& illisible) {
    illisible = false;
    // Looked at first: a manager that starts meanwhile finds the list as it is read below.
    const bool enMarche = EstVerrouilleSansLien(CheminVerrouGestion(dossierFile));
    // A queue file, or a row still to run: the manager runs it, or gives its kept results back.
    size_t perdues = 0;
    if (CalculRetenuParGestionnaire(dossierFile, base, nullptr, &illisible, &perdues)) return true;
    if (illisible) return false;
    // A row whose withdrawal is under way: whichever manager runs next finishes it. A row it
    // ended: while it runs, the manager may still be settling that row's kept results (a
    // give-back it tries again at each scan); a manager started since settles no other ended row.
    // A running manager holds its rows in memory, whatever its file became: a list that is not
    // there, or that lost rows, may have lost this one, which that manager will still run.
    const std::string etat = CheminEtatGestion(dossierFile);
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    perdues = 0;
    if (LireEtatGestion(etat, lignes, nombre, &perdues) != 1) {
        // A list that may be there is one that cannot be read.
        bool existe = false;
        illisible = LireFichierExiste(etat, existe) != 0 || existe || enMarche;
        return false;
    }
    if (enMarche && perdues > 0) {
        illisible = true;
        return false;
    }
    return std::any_of(lignes.begin(), lignes.end(), [&](const LigneCalcul& l) {
        return (enMarche || l.Retrait != RetraitCalcul::Aucun) && CalculDeLaBase(l, base);
    });
}

bool AttendSansGestionnaire(const std::string& base, const std::string& dossierFile) {
    // Looked at first: a manager that starts meanwhile is one that runs it.
    if (EstVerrouilleSansLien(CheminVerrouGestion(dossierFile))) return false;
    // An engine a closed manager started may still run a part: the parts left waiting are the
    // ones no one will start.
    // A queue file that cannot be read tells nothing either.
    SFileIllisible illisible;
    return EntreeEnAttente(base) && CalculRetenuParGestionnaire(dossierFile, base, nullptr, nullptr, nullptr, &illisible) &&
           illisible.Chemin.empty();
}

bool ListeGestionIncomplete(const std::string& dossierFile) {
    if (!EstVerrouilleSansLien(CheminVerrouGestion(dossierFile))) return false;
    const std::string etat = CheminEtatGestion(dossierFile);
    if (!FichierExiste(etat)) return true;
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    size_t perdues = 0;
    return LireEtatGestion(etat, lignes, nombre, &perdues) == 1 && perdues > 0;
}

std::vector<std::string> PartiesEnCours(const std::string& base) {
    std::vector<std::string> parties, enCours;
    if (ListerPartiesCalcul(base, parties) != 0) return {};
    for (const std::string& partie : parties)
        if (EtatFichiersCalcul(partie) == ETAT_EN_COURS) enCours.push_back(partie.substr(base.size() + 1));
    return enCours;
}

bool RepriseSansGestionnaire(const std::string& base, const std::string& dossierFile) {
    // Looked at first: a manager that starts meanwhile is one that runs it.
    if (EstVerrouilleSansLien(CheminVerrouGestion(dossierFile))) return false;
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    if (LireEtatGestion(CheminEtatGestion(dossierFile), lignes, nombre) != 1) return false;
    return std::any_of(lignes.begin(), lignes.end(), [&](const LigneCalcul& l) {
        if ((l.Etat != kEtatEnAttente && l.Etat != kEtatEnCours) || !CalculDeLaBase(l, base)) return false;
        CodeEtatCalcul etat;
        std::string illisible;
        return LireEtatFichiersCalcul(l.Chemin, etat, illisible) == 0 && etat == ETAT_INTERROMPU;
    });
}

std::optional<std::string> DepartChezGestionnaire(const std::string& base, const std::string& dossierFile) {
    if (!EstVerrouilleSansLien(CheminVerrouGestion(dossierFile)) || !EntreeEnAttente(base)) return {};
    // The queue files the manager has not imported yet, then its list.
    std::vector<LigneCalcul> lignes;
    for (int numero = 0; numero < kNombreFilesAttente; ++numero)
        LireFichierFile(CheminFileAttente(dossierFile, numero), lignes);
    std::vector<LigneCalcul> etat;
    std::string nombre;
    if (LireEtatGestion(CheminEtatGestion(dossierFile), etat, nombre) == 1)
        lignes.insert(lignes.end(), etat.begin(), etat.end());
    std::optional<std::string> depart;
    for (const LigneCalcul& ligne : lignes) {
        if (ligne.Etat != kEtatEnAttente || !CalculDeLaBase(ligne, base)) continue;
        // One part due at once is started in its turn: the calculation does not wait for a time.
        if (ligne.Depart == kDepartImmediat) return ligne.Depart;
        if (!depart) depart = ligne.Depart;
    }
    return depart;
}

int CalculACommence(const std::string& base, LectureParties parties, int* erreur, std::string* illisible) {
    std::vector<std::string> calculs;
    if (const int e = parties == LectureParties::Lues ? ListerPartiesCalcul(base, calculs) : 0) {
        if (erreur) *erreur = e;
        if (illisible) *illisible = DossierDuChemin(base);
        return -1;
    }
    calculs.insert(calculs.begin(), base);
    // A log that cannot be read may be one that calculated: nothing is told on it.
    int echec = 0;
    std::string journal;
    for (const std::string& calcul : calculs) {
        bool calcule = false;
        const int e = JournalDUnMoteurQuiACalcule(calcul + ".log", calcule);
        if (calcule) return 1;
        if (e != 0 && echec == 0) {
            echec = e;
            journal = calcul + ".log";
        }
    }
    if (echec == 0) return 0;
    if (erreur) *erreur = echec;
    if (illisible) *illisible = journal;
    return -1;
}

Delaissement CalculDelaisse(const std::string& base, const std::string& dossierFile) {
    std::vector<std::string> fichiers;
    std::string tenu;
    // Files that cannot be looked at, or that an engine holds, are nobody's to take up now: nothing
    // is taken up on a guess.
    if (ListerFichiersCalcul(base, fichiers, tenu) != 0 || !tenu.empty()) return Delaissement::Aucun;
    NatureChemin nature;
    if (NatureDuChemin(DossierResultatsPrecedents(base), nature) != 0) return Delaissement::Aucun;
    const bool gardes = nature == NatureChemin::Dossier;
    CodeEtatCalcul etat = ETAT_MIXTE;
    std::string cheminIllisible;
    if (!gardes && (LireEtatCalcul(base, etat, cheminIllisible) != 0 || etat != ETAT_EN_ATTENTE)) return Delaissement::Aucun;
    // Once an engine calculated, the kept results are no longer the calculation's last ones.
    if (gardes && CalculACommence(base) != 0) return Delaissement::Aucun;
    bool illisible = false;
    if (CalculConnuDuGestionnaire(dossierFile, base, illisible)) return Delaissement::Aucun;
    if (illisible) return Delaissement::Indetermine;
    return gardes ? Delaissement::Gardes : Delaissement::Entree;
}

Restitution RendreCalculDelaisse(const std::string& base, const std::string& dossierFile, std::string& raison,
                                 std::string& projetGarde, RaisonProjetGarde* raisonGarde) {
    raison.clear();
    projetGarde.clear();
    if (CalculDelaisse(base, dossierFile) != Delaissement::Gardes) return Restitution::RienAGarder;
    // Read again under the lock: a launch may have queued the calculation since, a manager taken
    // it up, or an engine started.
    const auto relance = [&] {
        bool illisible = false;
        return CalculConnuDuGestionnaire(dossierFile, base, illisible) || illisible;
    };
    SSuiviRestitution suivi;
    suivi.Encore = [&] { return CalculACommence(base) == 0; };
    const Restitution restitution = RestaurerResultatsPrecedents(base, dossierFile, raison, relance, false, &suivi);
    projetGarde = suivi.ProjetGarde;
    if (raisonGarde) *raisonGarde = suivi.RaisonGarde;
    return restitution;
}

std::vector<std::pair<std::string, bool>> EntreesARelancer(const std::string& base) {
    std::vector<std::pair<std::string, bool>> entrees;
    bool propre = false;
    if (LireFichierExiste(base + ".dat", propre) != 0) return {};
    if (propre) {
        entrees.emplace_back(base, false);
    } else {
        std::vector<std::string> parties;
        if (ListerPartiesCalcul(base, parties) != 0) return {};
        for (const std::string& partie : parties) entrees.emplace_back(partie, true);
    }
    // Every input still waits: a run stopped before it calculated leaves a log, which the manager
    // reads as served.
    for (const auto& [chemin, partie] : entrees) {
        CodeEtatCalcul etat;
        std::string illisible;
        if (LireEtatFichiersCalcul(chemin, etat, illisible) != 0 || etat != ETAT_EN_ATTENTE) return {};
    }
    return entrees;
}

int RelancerCalculDelaisse(const std::string& base, const std::string& dossierFile, std::string& cheminFile,
                           std::string& raison) {
    cheminFile.clear();
    raison.clear();
    if (CalculDelaisse(base, dossierFile) != Delaissement::Gardes) return 0;
    const std::vector<std::pair<std::string, bool>> entrees = EntreesARelancer(base);
    if (entrees.empty()) return 0;
    // Queued as a launch queues: one change of the calculation's files under the folder's lock,
    // which a give-back takes too, holding once its queue file is named. Stopped before, its
    // queue file goes with its working folder when the folder's changes are taken up next.
    CRemplacementFichiers relance(base + ".lancement", FormesCalculs());
    relance.ConfirmerParNommage(dossierFile);
    const auto refus = [&](const std::string& texte) {
        raison = texte;
        return -1;
    };
    if (!relance.Verrouiller()) return refus(RaisonChangement(relance));
    // Read again under the lock: a give-back, a launch or a manager may have taken it meanwhile.
    if (CalculDelaisse(base, dossierFile) != Delaissement::Gardes || EntreesARelancer(base) != entrees) return 0;
    // Each input with its content's fingerprint, as a launch queues it: the manager runs it only
    // from that content.
    std::string contenu;
    for (const auto& [chemin, partie] : entrees) {
        std::string empreinte;
        if (const int erreur = EmpreinteContenu(chemin + ".dat", empreinte)) return refus(RaisonErreurSysteme(erreur));
        contenu += LigneFileAttente(chemin, partie, "0", empreinte);
    }
    if (!relance.Preparer()) return refus(RaisonChangement(relance));
    const std::string temporaire = relance.FichierLie();
    if (const int erreur = CreerFichierComplet(temporaire, contenu)) return refus(RaisonErreurSysteme(erreur));
    if (!relance.Appliquer()) return refus(RaisonChangement(relance));
    if (const int erreur = NommerFileAttente(dossierFile, temporaire, cheminFile)) {
        // Undone, its queue file with it; one that cannot be is taken up again later.
        relance.Annuler();
        return refus(erreur == EEXIST ? TexteFilesAttentePleines(dossierFile) : RaisonErreurSysteme(erreur));
    }
    SynchroniserDossier(dossierFile);
    relance.Confirmer();
    return 1;
}
