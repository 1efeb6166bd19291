// The row commands of the queue: stop, move up and down, start at once, withdraw, clean.
// They change the rows only; the window asks the user and redraws.
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "manager/CGestionnaireCalculsInterne.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace {

bool EstPartie(const LigneCalcul& ligne) { return ligne.Parallele == "O"; }

// The calculation a row is a run of: its base path.
std::string BaseDeLigne(const LigneCalcul& ligne) {
    return EstPartie(ligne) ? CGestionnaireCalculs::BaseCalcul(ligne.Chemin) : ligne.Chemin;
}

// Something lies at the path, whatever it is: 0, or the errno of the look that failed. Looked at
// without the change's calls: a withdrawal touches nothing before its rows are written as withdrawn.
int LireCheminPresent(const std::string& chemin, bool& present) {
    struct stat etat;
    present = lstat(chemin.c_str(), &etat) == 0;
    return present || errno == ENOENT || errno == ENOTDIR ? 0 : errno;
}

bool CheminPresent(const std::string& chemin) {
    bool present = false;
    LireCheminPresent(chemin, present);
    return present;
}

}  // namespace

int ResultatsARendre(const std::string& base, bool& rendre, std::string& chemin) {
    chemin = DossierResultatsPrecedents(base);
    if (const int erreur = LireCheminPresent(chemin, rendre)) return erreur;
    if (rendre) return 0;
    chemin = DossierDuChemin(base);
    return LireRestitutionInachevee(base, rendre);
}

void MarquerRetiree(LigneCalcul& ligne, RetraitCalcul retrait) {
    ligne.Etat = kEtatInterrompu;
    ligne.Message = Texte(retrait == RetraitCalcul::Rendre ? "GC_RETRAIT_RENDRE" : "GC_RETRAIT_SUPPRIMER");
    ligne.Retrait = retrait;
}

CGestionnaireCalculs::SBoutonsLignes CGestionnaireCalculs::BoutonsActifs(int i) const {
    SBoutonsLignes b;
    b.Nettoyer = PeutNettoyer();
    if (i < 0 || i >= static_cast<int>(m_Lignes.size()) || m_Lignes[i].Chemin.empty()) return b;
    const LigneCalcul& l = m_Lignes[i];
    const bool attente = l.Etat == kEtatEnAttente;
    b.Stopper = l.Etat == kEtatEnCours;
    b.Monter = attente && i > 0;
    b.Descendre = attente && i + 1 < static_cast<int>(m_Lignes.size());
    b.Immediat = attente && l.Depart != kDepartImmediat && !l.Depart.empty();
    b.Retirer = PeutRetirer(i) != 0 || PeutAbandonnerRetrait(i);
    return b;
}

bool CGestionnaireCalculs::PeutStopper(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Lignes.size())) return false;
    const LigneCalcul& l = m_Lignes[i];
    return !l.Chemin.empty() && l.Etat == kEtatEnCours && EtatFichiersCalcul(l.Chemin) == ETAT_EN_COURS;
}

int CGestionnaireCalculs::Stopper(int i) {
    if (!PeutStopper(i)) return -1;
    const LigneCalcul ligne = m_Lignes[i];
    // A log without a pid stops nothing: the row stays running while its engine holds the log.
    if (const int pid = LirePidCalcul(ligne.Chemin + ".log"); pid != 0) TerminerProcessus(pid);
    if (!EstPartie(ligne)) return 1;

    // The other parts of the calculation: none may run on, none may start, none is consolidated.
    const std::string base = BaseCalcul(ligne.Chemin);
    for (size_t j = 0; j < m_Lignes.size(); ++j) {
        LigneCalcul& autre = m_Lignes[j];
        if (static_cast<int>(j) == i || autre.Chemin.empty() || !EstPartie(autre)) continue;
        if (BaseCalcul(autre.Chemin) != base) continue;
        switch (EtatFichiersCalcul(autre.Chemin)) {
        case ETAT_EN_COURS:
            if (const int pid = LirePidCalcul(autre.Chemin + ".log"); pid != 0) TerminerProcessus(pid);
            break;
        case ETAT_EN_ATTENTE:
            ArreterLancement(autre.Chemin);  // started a moment ago, its log not there yet
            autre.Etat = kEtatInterrompu;
            break;
        case ETAT_TERMINE:
            autre.Etat = kEtatInterrompu;
            break;
        default:
            break;
        }
    }
    return 1;
}

int CGestionnaireCalculs::Monter(int i) {
    if (!BoutonsActifs(i).Monter) return -1;
    std::swap(m_Lignes[i], m_Lignes[i - 1]);
    return 1;
}

int CGestionnaireCalculs::Descendre(int i) {
    if (!BoutonsActifs(i).Descendre) return -1;
    std::swap(m_Lignes[i], m_Lignes[i + 1]);
    return 1;
}

int CGestionnaireCalculs::Immediat(int i) {
    if (i < 0 || i >= static_cast<int>(m_Lignes.size())) return -1;
    LigneCalcul& l = m_Lignes[i];
    if (l.Chemin.empty() || l.Etat != kEtatEnAttente || l.Depart == kDepartImmediat) return -1;
    l.Depart = kDepartImmediat;
    return 1;
}

int CGestionnaireCalculs::PeutRetirer(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Lignes.size())) return 0;
    const LigneCalcul& l = m_Lignes[i];
    if (l.Chemin.empty() || RetraitEnCours(l)) return 0;
    const bool attente = l.Etat == kEtatEnAttente;
    if (!EstPartie(l)) return attente ? 1 : 0;
    // A part that ended, its calculation whole again or never to be consolidated, is cleaned.
    if (!attente && l.Etat != kEtatOK && l.Etat != kEtatNOK && l.Etat != kEtatInterrompu) return 0;
    const std::string base = BaseCalcul(l.Chemin);
    // Its files are being put back as they were before its launch.
    if (m_EchecsEnSuspens.count(base)) return 0;
    SPartiesDecoupe parties;
    const int lu = PartiesDecoupe(base, parties);
    if (!attente && (lu != 0 || !parties.Attend)) return 0;
    // A part at work would go on writing files the withdrawal gives back or deletes: it is
    // stopped first, which leaves the parts not started yet to withdraw.
    return parties.EnCours ? -1 : 1;
}

int CGestionnaireCalculs::PartiesDecoupe(const std::string& base, SPartiesDecoupe& parties) const {
    parties = {};
    int resultat = 0;
    for (const LigneCalcul& l : m_Lignes) {
        if (l.Chemin.empty() || !EstPartie(l) || RetraitEnCours(l) || BaseCalcul(l.Chemin) != base) continue;
        if (l.Etat == kEtatEnCours || m_Lances.count(l.Chemin)) parties.EnCours = true;
        else if (l.Etat == kEtatEnAttente) parties.Attend = true;
        else if (!parties.Attend && (l.Etat == kEtatInterrompu || l.Etat == kEtatNOK)) {
            CodeEtatCalcul etat;
            std::string illisible;
            if (LireEtatFichiersCalcul(l.Chemin, etat, illisible) != 0) resultat = -1;
            else if (etat == ETAT_EN_ATTENTE) parties.Attend = true;
        }
    }
    return parties.Attend ? 0 : resultat;
}

int CGestionnaireCalculs::Retirer(int i) {
    m_RefusRetrait.clear();
    if (PeutRetirer(i) != 1) return -1;
    const LigneCalcul ligne = m_Lignes[i];
    const bool partie = EstPartie(ligne);
    if (!partie && EtatFichiersCalcul(ligne.Chemin) != ETAT_EN_ATTENTE) return -1;
    const std::string base = BaseDeLigne(ligne);
    // A part takes every part row of its calculation with it.
    std::vector<size_t> rangees;
    for (size_t j = 0; j < m_Lignes.size(); ++j) {
        const LigneCalcul& l = m_Lignes[j];
        if (partie ? (!l.Chemin.empty() && EstPartie(l) && BaseCalcul(l.Chemin) == base) : j == static_cast<size_t>(i))
            rangees.push_back(j);
    }

    // Before any file is touched the rows are final and withdrawn, whether kept results are to
    // be given back or the files deleted, and the state file holds them so: whatever becomes of
    // the manager from here, they are never started again, and the next one finishes the
    // withdrawal (PoursuivreRetraits). A give-back found half-done counts as kept results: once
    // it is finished, nothing of the calculation is left to delete.
    // Neither chosen on a look that failed: deleting the files would lose the kept results with
    // them. Refused, nothing changed, the user told which file and why.
    bool rendre = false;
    std::string illisible;
    if (const int erreur = ResultatsARendre(base, rendre, illisible)) {
        m_RefusRetrait = Texte("GC_RETRAIT_ILLISIBLE", TexteDeChemin(illisible), RaisonErreurSysteme(erreur));
        return -1;
    }
    const std::vector<LigneCalcul> avant = m_Lignes;
    const RetraitCalcul retrait = rendre ? RetraitCalcul::Rendre : RetraitCalcul::Supprimer;
    for (size_t j : rangees) MarquerRetiree(m_Lignes[j], retrait);
    if (EnregistrerEtat() < 0) {
        m_Lignes = avant;
        return -1;
    }
    m_RetraitsBloques.erase(base);
    if (AvancerRetrait(base, rangees))
        for (auto j = rangees.rbegin(); j != rangees.rend(); ++j) SupprimerLigne(static_cast<int>(*j));
    EnregistrerEtat();
    return 1;
}

std::vector<size_t> CGestionnaireCalculs::RangeesRetirees(const std::string& base) const {
    std::vector<size_t> rangees;
    for (size_t j = 0; j < m_Lignes.size(); ++j)
        if (!m_Lignes[j].Chemin.empty() && RetraitEnCours(m_Lignes[j]) && BaseDeLigne(m_Lignes[j]) == base) rangees.push_back(j);
    return rangees;
}

bool CGestionnaireCalculs::AvancerRetrait(const std::string& base, const std::vector<size_t>& rangees) {
    const LigneCalcul& premiere = m_Lignes[rangees.front()];
    const bool partie = EstPartie(premiere);
    // Files are touched only below a path the manager could have started.
    if (!CheminCalculValide(premiere.Chemin, partie)) return true;
    // A launch of the calculation queued since owns its files now.
    if (std::any_of(m_Lignes.begin(), m_Lignes.end(),
                    [&](const LigneCalcul& l) { return !l.Chemin.empty() && !EtatFinal(l.Etat) && BaseDeLigne(l) == base; }))
        return true;
    if (OperationEnCours(base)) return false;
    // Nothing moves before the state file holds the rows withdrawn (a withdrawal the manager made
    // itself is written with the scan): a manager ended meanwhile would leave them waiting there,
    // to be read after a give-back as the run given back.
    if (!m_Liste.Chemin().empty() && !m_ErreurEtat.empty()) return false;
    // What only a person can unblock is tried again once the folder changed or the delay passed.
    if (const auto bloque = m_RetraitsBloques.find(base); bloque != m_RetraitsBloques.end() && !BlocageEchu(bloque->second, base))
        return false;
    // A withdrawn run does not go on: one started a moment ago, or by a manager ended since.
    for (size_t j : rangees) {
        const std::string& chemin = m_Lignes[j].Chemin;
        ArreterLancement(chemin);
        if (EtatFichiersCalcul(chemin) == ETAT_EN_COURS)
            if (const int pid = LirePidCalcul(chemin + ".log"); pid != 0) TerminerProcessus(pid);
    }
    // What the withdrawn run was to replace takes its place, as one change; without kept results
    // at the start, its files go, as one change too. With kept results at the start, none left
    // means they were given back (a give-back taken up): what lies at their names now is theirs.
    const bool rendre = premiere.Retrait == RetraitCalcul::Rendre;
    const auto travail = [base, rendre, solveur = RepertoireSolveur()](const std::function<bool()>& relance) {
        SResultatOperation resultat;
        SSuiviRestitution suivi;
        resultat.Fait =
            RestaurerResultatsPrecedents(base, solveur, resultat.Raison, relance, !rendre, &suivi) != Restitution::Impossible;
        resultat.AttendUnePersonne = suivi.AttendUnePersonne;
        resultat.ProjetGarde = suivi.ProjetGarde;
        resultat.RaisonGarde = suivi.RaisonGarde;
        return resultat;
    };
    const bool lancee = LancerOperation(base, partie, GenreOperation::Retrait, travail);
    // Said at the first try; a later one leaves the reason of the last in place.
    const std::string message = Texte(rendre ? "GC_RETRAIT_RENDRE" : "GC_RETRAIT_SUPPRIMER");
    if (lancee)
        for (size_t j : rangees)
            if (m_Lignes[j].Message == message) m_Lignes[j].Message = message + Texte("GC_RETRAIT_EN_COURS");
    return false;
}

void CGestionnaireCalculs::PoursuivreRetraits() {
    // The rows of each calculation being withdrawn, in row order.
    std::map<std::string, std::vector<size_t>> retraits;
    for (size_t j = 0; j < m_Lignes.size(); ++j) {
        const LigneCalcul& l = m_Lignes[j];
        if (!l.Chemin.empty() && RetraitEnCours(l)) retraits[BaseDeLigne(l)].push_back(j);
    }
    // Rows taken by a launch queued since leave nothing to wait for.
    std::erase_if(m_RetraitsBloques, [&retraits](const auto& bloque) { return !retraits.count(bloque.first); });
    if (retraits.empty()) return;
    // The rows of the withdrawals over go together at the end, so that the indexes hold until then.
    std::vector<char> finie(m_Lignes.size(), 0);
    for (const auto& [base, rangees] : retraits) {
        if (Interrompu()) break;
        if (!AvancerRetrait(base, rangees)) continue;
        m_RetraitsBloques.erase(base);
        for (size_t j : rangees) finie[j] = 1;
    }
    size_t garde = 0;
    for (size_t j = 0; j < m_Lignes.size(); ++j) {
        if (finie[j]) continue;
        if (garde != j) m_Lignes[garde] = std::move(m_Lignes[j]);
        ++garde;
    }
    m_Lignes.resize(garde);
}

bool CGestionnaireCalculs::PeutAbandonnerRetrait(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Lignes.size())) return false;
    const LigneCalcul& l = m_Lignes[i];
    if (l.Chemin.empty() || !RetraitEnCours(l)) return false;
    const std::string base = BaseDeLigne(l);
    return m_RetraitsBloques.count(base) && !OperationEnCours(base);
}

int CGestionnaireCalculs::AbandonnerRetrait(int i) {
    if (!PeutAbandonnerRetrait(i)) return -1;
    const std::string base = BaseDeLigne(m_Lignes[i]);
    const auto bloque = m_RetraitsBloques.find(base);
    // Nothing moves: the rows say where the files stay, and what held them.
    std::string message = Texte("GC_RETRAIT_ABANDONNE", TexteDeChemin(DossierDuChemin(base)));
    if (CheminPresent(DossierResultatsPrecedents(base)))
        message += Texte("GC_RETRAIT_ABANDONNE_GARDES", TexteDeChemin(DossierResultatsPrecedents(base)));
    message = MessageDeCellule(message + Texte("GC_RETRAIT_ABANDONNE_RAISON", bloque->second.Raison));
    for (size_t j : RangeesRetirees(base)) {
        m_Lignes[j].Retrait = RetraitCalcul::Aucun;
        m_Lignes[j].Message = message;
    }
    m_RetraitsBloques.erase(bloque);
    EnregistrerEtat();
    return 1;
}

bool CGestionnaireCalculs::PeutNettoyer() const {
    return std::any_of(m_Lignes.begin(), m_Lignes.end(), [](const LigneCalcul& l) {
        return !l.Chemin.empty() && EtatFinal(l.Etat) && !RetraitEnCours(l);
    });
}

int CGestionnaireCalculs::Nettoyer() {
    int retirees = 0;
    for (int j = static_cast<int>(m_Lignes.size()) - 1; j >= 0; --j) {
        // A withdrawal under way stays until it is done: its kept results are still to give back.
        if (m_Lignes[j].Chemin.empty() || !EtatFinal(m_Lignes[j].Etat) || RetraitEnCours(m_Lignes[j])) continue;
        SupprimerLigne(j);
        ++retirees;
    }
    return retirees;
}

void CGestionnaireCalculs::SupprimerLigne(int i) {
    if (i < 0 || i >= static_cast<int>(m_Lignes.size())) return;
    m_Lignes.erase(m_Lignes.begin() + i);
}

int CGestionnaireCalculs::LirePidCalcul(const std::string& cheminLog) {
    const std::string premiere = LireJournalMoteur(cheminLog).Premiere;
    if (!EstPid(premiere)) return 0;
    // Ten digits go past what a pid holds: the engine named itself all the same.
    const long long pid = std::stoll(premiere);
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<int>(pid) : -1;
}

bool CGestionnaireCalculs::TerminerProcessus(int pid) const {
    // The pid comes from a file: signal it only when it is our engine, never another process
    // that may have reused the number.
    return pid > 0 && TerminerProcessusDuProgramme(static_cast<pid_t>(pid), CheminMoteur());
}

void CGestionnaireCalculs::ArreterLancement(const std::string& chemin) {
    const auto lance = m_Lances.find(chemin);
    if (lance == m_Lances.end()) return;
    TerminerProcessus(lance->second);
    m_Lances.erase(lance);
}
