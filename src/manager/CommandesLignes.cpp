// The row commands of the queue: stop, move up and down, start at once, withdraw, clean.
// They change the rows only; the window asks the user and redraws.
#include "manager/CGestionnaireCalculs.h"

#include "core/EtatCalcul.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr size_t kLongueurLigneMax = 511;
// A pid has at most this many digits here (Linux caps pids far below 10^9).
constexpr size_t kChiffresPidMax = 9;

bool EstPartie(const LigneCalcul& ligne) { return ligne.Parallele == "O"; }

}  // namespace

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
    b.Retirer = attente;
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
    if (!BoutonsActifs(i).Retirer) return 0;
    const LigneCalcul& l = m_Lignes[i];
    if (EstPartie(l) && EtatCalcul(BaseCalcul(l.Chemin)) != ETAT_EN_ATTENTE) return -1;
    return 1;
}

int CGestionnaireCalculs::Retirer(int i) {
    if (PeutRetirer(i) != 1) return -1;
    const LigneCalcul ligne = m_Lignes[i];
    const bool partie = EstPartie(ligne);
    std::string raison;
    if (partie) {
        const std::string base = BaseCalcul(ligne.Chemin);
        for (int j = static_cast<int>(m_Lignes.size()) - 1; j >= 0; --j) {
            if (m_Lignes[j].Chemin.empty() || !EstPartie(m_Lignes[j]) || BaseCalcul(m_Lignes[j].Chemin) != base)
                continue;
            ArreterLancement(m_Lignes[j].Chemin);
            SupprimerLigne(j);
        }
        // Files are deleted only below a path the manager could have started.
        // What the withdrawn run was to replace takes its place, as one change; without kept
        // results its files simply go.
        if (CheminCalculValide(ligne.Chemin, true) && RestaurerResultatsPrecedents(base, raison) != Restitution::Rendus)
            SupprimerCalcul(base);
        return 1;
    }
    if (EtatFichiersCalcul(ligne.Chemin) != ETAT_EN_ATTENTE) return -1;
    ArreterLancement(ligne.Chemin);
    SupprimerLigne(i);
    if (CheminCalculValide(ligne.Chemin, false) && RestaurerResultatsPrecedents(ligne.Chemin, raison) != Restitution::Rendus)
        SupprimerCalcul(ligne.Chemin);
    return 1;
}

bool CGestionnaireCalculs::PeutNettoyer() const {
    return std::any_of(m_Lignes.begin(), m_Lignes.end(),
                       [](const LigneCalcul& l) { return !l.Chemin.empty() && EtatFinal(l.Etat); });
}

int CGestionnaireCalculs::Nettoyer() {
    int retirees = 0;
    for (int j = static_cast<int>(m_Lignes.size()) - 1; j >= 0; --j) {
        if (m_Lignes[j].Chemin.empty() || !EtatFinal(m_Lignes[j].Etat)) continue;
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
    FILE* f = std::fopen(cheminLog.c_str(), "rb");
    if (!f) return 0;
    std::string ligne;
    const bool lue = LireLigneTexte(f, ligne, kLongueurLigneMax);
    std::fclose(f);
    if (!lue || ligne.empty() || ligne.size() > kChiffresPidMax) return 0;
    if (!std::all_of(ligne.begin(), ligne.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(ligne);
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
