// The state file the queue is kept in: written (Sauvegarder, EnregistrerEtat), read back
// (Restaurer), a refused one moved aside (EcarterEtat), and one deleted or changed by another
// written again whole (VerifierListeEcrite); what failed is told by ErreurEtat and AlerteListe.
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"

#include <algorithm>
#include <cerrno>

std::string CGestionnaireCalculs::EcarterEtat(const std::string& chemin, bool copier) {
    int erreur = 0;
    const std::string date = Maintenant().toString("yyyyMMdd-HHmmss").toStdString();
    const std::string nom = CListeGestion::MettreDeCote(chemin, date, copier, erreur);
    if (!nom.empty() || erreur == ENOENT) {
        // Kept, or gone meanwhile: nothing to keep.
        if (chemin == m_EtatAEcarter) m_EtatAEcarter.clear();
        if (!nom.empty()) m_EtatMisDeCote = nom;
        return nom;
    }
    m_EtatAEcarter = chemin;
    m_ErreurEtat = Texte("GC_ETAT_NON_ECARTE", TexteDeChemin(chemin), RaisonErreurSysteme(erreur));
    return {};
}

std::string CGestionnaireCalculs::TexteEtatMisDeCote() const {
    if (m_EtatMisDeCote.empty()) return {};
    const std::string copie = TexteDeChemin(m_EtatMisDeCote);
    const int illisibles = static_cast<int>(m_RangsIllisibles);
    const int repris = static_cast<int>(m_RangsRepris);
    const int endommagees = static_cast<int>(m_PartiesEndommagees);
    // Not read at all: the queue started empty.
    if (illisibles == 0 && endommagees == 0) return Texte("GC_ETAT_MIS_DE_COTE", copie);
    // Damage that cost no row: what else its damaged parts held (the parallel count) may be lost.
    if (illisibles == 0) {
        const std::string parties =
            endommagees == 1 ? Texte("GC_PARTIE_ENDOMMAGEE") : Texte("GC_PARTIES_ENDOMMAGEES", endommagees);
        const std::string reprises = repris == 0   ? Texte("GC_LISTE_VIDE_REPRISE")
                                     : repris == 1 ? Texte("GC_LIGNE_REPRISE")
                                                   : Texte("GC_LIGNES_REPRISES", repris);
        return Texte("GC_ETAT_PARTIES_ENDOMMAGEES", parties, reprises, copie);
    }
    // Rows lost: once each of their calculations left to do was asked for again, nothing is left
    // for Halvane to propose.
    if (CalculsPerdusRedemandes()) return Texte("GC_ETAT_RANGS_REDEMANDES", copie);
    if (repris == 0)
        return illisibles == 1 ? Texte("GC_ETAT_RANG_ILLISIBLE_SEUL", copie)
                               : Texte("GC_ETAT_RANGS_ILLISIBLES_SEULS", illisibles, copie);
    const std::string autres = repris == 1 ? Texte("GC_RANG_REPRIS") : Texte("GC_RANGS_REPRIS", repris);
    return illisibles == 1 ? Texte("GC_ETAT_RANG_ILLISIBLE", autres, copie)
                           : Texte("GC_ETAT_RANGS_ILLISIBLES", illisibles, autres, copie);
}

int CGestionnaireCalculs::Sauvegarder(const std::string& chemin, const std::string& nombreParallele) {
    // A refused state file still at that name is moved aside first, or nothing is written.
    if (!m_EtatAEcarter.empty() && chemin == m_EtatAEcarter && EcarterEtat(chemin).empty() && !m_EtatAEcarter.empty())
        return -1;
    if (m_Lignes.size() > kNombreLignesEtatMax) {
        m_ErreurEtat = "Ecriture de " + TexteDeChemin(chemin) + " impossible : plus de " + std::to_string(kNombreLignesEtatMax) +
                       " calculs en attente ou en cours";
        return -1;
    }
    // The kept file takes what changed; any other is written whole. The kept one deleted or
    // changed by another since this manager wrote it is written whole, a changed one copied
    // aside first, whoever writes it (a scan, a row command, the window's close).
    if (chemin == m_Liste.Chemin()) {
        VerifierListeEcrite();
        m_ErreurEtat = m_Liste.Ecrire(m_Lignes, nombreParallele);
        m_ListeEcrite = m_ErreurEtat.empty() ? EmpreinteFichierSansLien(chemin) : SEmpreinteFichier{};
    } else {
        CListeGestion autre;
        autre.DefinirChemin(chemin);
        m_ErreurEtat = autre.EcrireEntiere(m_Lignes, nombreParallele);
    }
    return m_ErreurEtat.empty() ? 1 : -1;
}

int CGestionnaireCalculs::Restaurer(const std::string& chemin, std::string& nombreParallele) {
    size_t illisibles = 0, endommagees = 0;
    std::vector<LigneCalcul> perdus;
    if (LireEtatGestion(chemin, m_Lignes, nombreParallele, &illisibles, &endommagees, &perdus) != 1) return -1;
    m_RangsIllisibles = illisibles;
    // The calculations of the rows lost that may still wait to be run or given back, as far as
    // their cells tell (a row read "OK" calculated: nothing of it is left to take up); one whose
    // path cannot be told is never known to be asked for again.
    m_CalculsPerdus.clear();
    m_CalculPerduInconnu = false;
    m_CalculPerduRedemande = false;
    m_PartiesPerdues.clear();
    for (const LigneCalcul& l : perdus) {
        if (l.Chemin.empty()) m_CalculPerduInconnu = true;
        else if (l.Etat != kEtatOK) m_CalculsPerdus.insert(l.Parallele == "O" ? BaseCalcul(l.Chemin) : l.Chemin);
        // A split one can no longer be consolidated: its other parts must not run.
        if (l.Etat != kEtatOK && l.Parallele == "O" && CheminCalculBienForme(l.Chemin, true))
            m_PartiesPerdues.emplace(BaseCalcul(l.Chemin), l.Chemin);
    }
    m_PartiesEndommagees = endommagees;
    m_RangsRepris = static_cast<size_t>(
        std::count_if(m_Lignes.begin(), m_Lignes.end(), [](const LigneCalcul& l) { return !l.Chemin.empty(); }));
    // A state written before the withdrawals had lines of their own tells them by their messages
    // alone, in the language it was written in: read so once, they are written with their lines
    // from then on.
    if (std::none_of(m_Lignes.begin(), m_Lignes.end(), RetraitEnCours)) {
        const std::string rendre = Texte("GC_RETRAIT_RENDRE"), supprimer = Texte("GC_RETRAIT_SUPPRIMER");
        for (LigneCalcul& l : m_Lignes) {
            if (l.Etat != kEtatInterrompu || l.Message.empty()) continue;
            if (l.Message.starts_with(rendre)) l.Retrait = RetraitCalcul::Rendre;
            else if (l.Message.starts_with(supprimer)) l.Retrait = RetraitCalcul::Supprimer;
        }
    }
    m_RetraitsBloques.clear();
    m_Lances.clear();
    m_Repris.clear();
    for (const LigneCalcul& l : m_Lignes)
        if (l.Etat == kEtatEnAttente || l.Etat == kEtatEnCours) m_Repris.insert(l.Chemin);
    return 1;
}

void CGestionnaireCalculs::ConserverEtat(const std::string& chemin, const std::string& nombreParallele) {
    m_Liste.DefinirChemin(chemin);
    m_NombreParallele = nombreParallele;
    LireFilesRetenues();
}

void CGestionnaireCalculs::DefinirNombreParallele(const std::string& nombreParallele) {
    m_NombreParallele = nombreParallele;
}

int CGestionnaireCalculs::EnregistrerEtat() {
    if (m_Liste.Chemin().empty()) return 0;
    GarderDansLaLimite();
    VerifierListeEcrite();
    // A running row's progress text changes at every scan: the file is not rewritten for it.
    // The rows are compared as they are, without building the file's text, which for a long
    // queue would cost more than the rest of the scan. After a failed write, every call tries
    // again: the window says so until one succeeds.
    const auto memes = [](const LigneCalcul& a, const LigneCalcul& b) {
        if (a.Chemin != b.Chemin || a.Parallele != b.Parallele || a.Depart != b.Depart || a.Etat != b.Etat ||
            a.Retrait != b.Retrait)
            return false;
        return a.Etat == kEtatEnCours || a.Etat == kEtatEnAttente || a.Message == b.Message;
    };
    const std::vector<LigneCalcul>& ecrites = m_Liste.LignesEcrites();
    if (m_Liste.Ecrite() && m_ErreurEtat.empty() && m_Liste.NombreEcrit() == m_NombreParallele &&
        std::equal(m_Lignes.begin(), m_Lignes.end(), ecrites.begin(), ecrites.end(), memes))
        return 1;
    return Sauvegarder(m_Liste.Chemin(), m_NombreParallele);
}

void CGestionnaireCalculs::VerifierListeEcrite() {
    if (!m_Liste.Ecrite() || !m_ListeEcrite.Existe) return;
    const std::string& chemin = m_Liste.Chemin();
    const SEmpreinteFichier maintenant = EmpreinteFichierSansLien(chemin);
    if (maintenant == m_ListeEcrite) return;
    // Deleted or written by another behind this manager: whoever reads it now (Halvane, before
    // it gives anything back) would miss rows this manager still runs. It is written whole again
    // from the rows held here, and a changed file is kept aside first for the user.
    const int lignes = static_cast<int>(
        std::count_if(m_Lignes.begin(), m_Lignes.end(), [](const LigneCalcul& l) { return !l.Chemin.empty(); }));
    const std::string ecrites = lignes == 0   ? Texte("GC_LISTE_VIDE_ECRITE")
                                : lignes == 1 ? Texte("GC_LIGNE_ECRITE")
                                              : Texte("GC_LIGNES_ECRITES", lignes);
    if (!maintenant.Existe) {
        m_AlerteListe = Texte("GC_ETAT_SUPPRIME", TexteDeChemin(chemin), ecrites);
    } else {
        int erreur = 0;
        const std::string date = Maintenant().toString("yyyyMMdd-HHmmss").toStdString();
        const std::string copie = CListeGestion::MettreDeCote(chemin, date, true, erreur);
        m_AlerteListe = copie.empty() ? Texte("GC_ETAT_CHANGE", TexteDeChemin(chemin), ecrites)
                                      : Texte("GC_ETAT_CHANGE_COPIE", TexteDeChemin(chemin), ecrites, TexteDeChemin(copie));
    }
    m_ListeEcrite = {};
    m_Liste.Oublier();
}

void CGestionnaireCalculs::GarderDansLaLimite() {
    if (m_Lignes.size() <= kNombreLignesEtatMax) return;
    size_t enTrop = m_Lignes.size() - kNombreLignesEtatMax;
    std::vector<LigneCalcul> gardees;
    gardees.reserve(m_Lignes.size());
    for (LigneCalcul& ligne : m_Lignes) {
        if (enTrop > 0 && EtatFinal(ligne.Etat) && !RetraitEnCours(ligne)) {
            --enTrop;
            continue;
        }
        gardees.push_back(std::move(ligne));
    }
    m_Lignes = std::move(gardees);
}
