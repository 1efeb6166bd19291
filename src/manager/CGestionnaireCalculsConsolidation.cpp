// Split calculations consolidated: once all the parts of one have finished, Joinwell merges them
// under the folder's lock and the manager writes the base's end (ConsoliderCalculs).
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "manager/CGestionnaireCalculsInterne.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

const char kLigneFinConsolidation[] = "Temps écoulé : X heure(s) X minute(s) XX.X seconde(s)\n";

// Writes the whole content of the regular file at `chemin`, created when absent: false when a link
// or anything else stands at that name (left as it is), or when the write fails.
bool EcrireFichierRegulier(const std::string& chemin, const std::string& texte) {
    FILE* f = OuvrirFluxRegulier(chemin, "wb");
    if (!f) return false;
    const bool complet = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
    return std::fclose(f) == 0 && complet;
}

}  // namespace

void CGestionnaireCalculs::ConsoliderCalculs() {
    const auto echec = [this](const std::string& base) {
        // Every part row of the calculation shows the failure, so it is not tried again at every scan.
        for (LigneCalcul& autre : m_Lignes) {
            if (autre.Parallele == "O" && autre.Etat == kEtatOK && BaseCalcul(autre.Chemin) == base) {
                autre.Etat = kEtatNOK;
                autre.Message = kMessageErreurConsolidation;
            }
        }
    };

    // One look at the rows: each split calculation with a finished part, in the order of its
    // first finished part, with its part rows' states. The rows are walked again only when one
    // of them changed since (a long queue's scan would walk them all at each part's end).
    // Reading a calculation's files costs one look per part, so it is read again only when those
    // states or its folder changed.
    bool memes = m_CandidatsAJour && m_LignesConsolidation.size() == m_Lignes.size();
    m_LignesConsolidation.resize(m_Lignes.size());
    for (size_t i = 0; i < m_Lignes.size(); ++i) {
        const LigneCalcul& ligne = m_Lignes[i];
        SLigneVue& vue = m_LignesConsolidation[i];
        if (vue.Chemin == ligne.Chemin && vue.Parallele == ligne.Parallele && vue.Etat == ligne.Etat) continue;
        vue = {ligne.Chemin, ligne.Parallele, ligne.Etat};
        memes = false;
    }
    if (!memes) {
        m_CandidatsConsolidation.clear();
        std::map<std::string, size_t> rangs;        // base -> index in the candidates
        std::map<std::string, std::string> etats;   // base -> its part rows' states, finished or not
        // The calculations with a part row still waiting or running: not all their parts have
        // ended, and their parts' logs are not read (the rows end one by one, and each end would
        // read them all).
        std::set<std::string> inachevees;
        for (size_t i = 0; i < m_Lignes.size(); ++i) {
            const LigneCalcul& ligne = m_Lignes[i];
            if (ligne.Chemin.empty() || ligne.Parallele != "O") continue;
            const std::string base = BaseCalcul(ligne.Chemin);
            etats[base].append(ligne.Etat).push_back('\t');
            if (ligne.Etat == kEtatEnAttente || ligne.Etat == kEtatEnCours) inachevees.insert(base);
            if (ligne.Etat != kEtatOK || !CheminCalculBienForme(ligne.Chemin, true)) continue;
            const auto [rang, nouveau] = rangs.emplace(base, m_CandidatsConsolidation.size());
            if (nouveau) m_CandidatsConsolidation.push_back({base, {}, {}, false});
            m_CandidatsConsolidation[rang->second].Terminees.push_back(i);
        }
        for (SCandidatConsolidation& candidat : m_CandidatsConsolidation) {
            candidat.EtatsParties = std::move(etats[candidat.Base]);
            candidat.Inachevee = inachevees.count(candidat.Base) != 0;
        }
        m_CandidatsAJour = true;
    }
    // The rows may change below: this call works on its own copy. A part's folder is its base's;
    // one that has gone holds nothing to consolidate.
    struct SCandidat {
        std::string Base;
        std::vector<size_t> Terminees;
        SEtatConsolidation Etat;
        bool Inachevee = false;
    };
    std::vector<SCandidat> candidats;
    for (const SCandidatConsolidation& c : m_CandidatsConsolidation) {
        const std::string dossier = DossierDuChemin(c.Base);
        if (!DossierExiste(dossier)) continue;
        candidats.push_back({c.Base, c.Terminees, {c.EtatsParties, DateDossier(dossier)}, c.Inachevee});
    }
    std::map<std::string, SEtatConsolidation> examinees;

    for (const SCandidat& candidat : candidats) {
        if (Interrompu()) break;
        const std::string& base = candidat.Base;
        if (OperationEnCours(base)) continue;
        const auto examinee = m_ConsolidationsExaminees.find(base);
        if (examinee != m_ConsolidationsExaminees.end() && examinee->second == candidat.Etat) {
            // One that waits for a person is tried again after a while all the same: rights
            // given back change neither its folder nor its rows.
            const auto bloquee = m_ConsolidationsBloquees.find(base);
            if (bloquee == m_ConsolidationsBloquees.end() || bloquee->second.secsTo(Maintenant()) < kDelaiRetraitMax) {
                examinees.insert(*examinee);
                continue;
            }
        }
        // The first finished part whose input is still there (gone once consolidated). A file
        // that cannot be looked at tells nothing: the calculation is read again at the next scan.
        bool illisible = false;
        const auto premiere = std::find_if(candidat.Terminees.begin(), candidat.Terminees.end(), [&](size_t i) {
            bool existe = false;
            illisible = LireFichierExiste(m_Lignes[i].Chemin + ".dat", existe) != 0;
            return existe || illisible;
        });
        CodeEtatCalcul etat = ETAT_MIXTE;
        std::string cheminIllisible;
        if (!illisible && premiere != candidat.Terminees.end() && !candidat.Inachevee)
            illisible = LireEtatCalcul(base, etat, cheminIllisible) != 0;
        if (illisible) continue;
        if (premiere == candidat.Terminees.end() || candidat.Inachevee || etat != ETAT_TERMINE) {
            examinees.emplace(base, candidat.Etat);
            continue;
        }
        const size_t i = *premiere;
        ActualiserEtats();

        // Joinwell's merge and the end the manager writes after it change the calculation's files:
        // under the folder's lock, once every change of them left half-done is settled, so that no
        // launch replaces them meanwhile. The lock stays with the manager (Joinwell does not
        // inherit it) until the end is written. Not taken, the rows stay finished and the next
        // scan tries again.
        CRemplacementFichiers verrou(base + ".lancement", FormesCalculs(), kAttenteChangement);
        verrou.DefinirDossierFile(RepertoireSolveur());
        if (!verrou.Verrouiller()) {
            // Its finished parts say why it waits, as a withdrawal does. Another change under way
            // ends by itself: tried again at the next scan. Anything else waits for a person.
            const bool occupe = verrou.NumeroErreur() == EWOULDBLOCK && verrou.Bloquant().Dossier.empty();
            const std::string message =
                MessageDeCellule(Texte(occupe ? "GC_CONSOLIDATION_ATTENTE" : "GC_CONSOLIDATION_BLOQUEE", RaisonChangement(verrou)));
            for (size_t j : candidat.Terminees)
                if (j < m_Lignes.size() && m_Lignes[j].Etat == kEtatOK) m_Lignes[j].Message = message;
            if (occupe) {
                m_ConsolidationsBloquees.erase(base);
            } else {
                // The folder as the try left it: the lock file it made there is no change.
                m_ConsolidationsBloquees[base] = Maintenant();
                SEtatConsolidation etat = candidat.Etat;
                etat.DateDossier = DateDossier(DossierDuChemin(base));
                examinees.emplace(base, etat);
            }
            continue;
        }
        m_ConsolidationsBloquees.erase(base);
        // A launch may have replaced the files while the lock was awaited.
        if (i >= m_Lignes.size() || !FichierExiste(m_Lignes[i].Chemin + ".dat") || EtatCalcul(base) != ETAT_TERMINE) continue;
        // The finished parts that said why they waited tell their own ends again.
        for (size_t j : candidat.Terminees)
            if (j < m_Lignes.size() && m_Lignes[j].Etat == kEtatOK) ActualiserLigne(m_Lignes[j]);

        const std::optional<pid_t> pid = DemarrerProcessus({CheminConsolidation(), base});
        if (!pid) {
            m_Lignes[i].Etat = kEtatNOK;
            m_Lignes[i].Message = kMessageErreurConsolidation;
            continue;
        }
        if (AttendreProcessus(*pid) != 0) {
            // Joinwell's message stays in the base's log, and its part files remain.
            echec(base);
            continue;
        }
        // The finished line makes the base read as finished for Halvane: written last, and never
        // through a link or over anything but a regular file at those names.
        if (!EcrireFichierRegulier(base + ".err", "") ||
            !EcrireFichierRegulier(base + ".log", Utf8VersCp1252(kLigneFinConsolidation)))
            echec(base);
    }
    // Only the calculations still holding a finished part row are remembered.
    m_ConsolidationsExaminees = std::move(examinees);
    std::erase_if(m_ConsolidationsBloquees, [this](const auto& b) { return !m_ConsolidationsExaminees.count(b.first); });
}
