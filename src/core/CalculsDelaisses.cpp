#include "core/CalculsDelaisses.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/FileGestionCalculs.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

// The digits of a pid at most, as the engine writes it on its log's first line.
constexpr size_t kChiffresPidMax = 10;

// Whether the log's first line (the log itself, never a link) is the pid the engine writes when
// it starts calculating.
bool JournalNommeSonMoteur(const std::string& cheminLog) {
    FILE* f = OuvrirFluxRegulier(cheminLog, "rb");
    if (!f) return false;
    std::string ligne;
    const bool lue = LireLigneTexte(f, ligne, 256);
    std::fclose(f);
    return lue && !ligne.empty() && ligne.size() <= kChiffresPidMax &&
           std::all_of(ligne.begin(), ligne.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool CalculConnuDuGestionnaire(const std::string& dossierFile, const std::string& base, bool& illisible) {
    illisible = false;
    // A queue file, or a row still to run: the manager runs it, or gives its kept results back.
    if (CalculRetenuParGestionnaire(dossierFile, base, nullptr, &illisible)) return true;
    if (illisible) return false;
    // A row whose withdrawal is under way: whichever manager runs next finishes it. A row it
    // ended: while it runs, the manager may still be settling that row's kept results (a
    // give-back it tries again at each scan); a manager started since settles no other ended row.
    const bool enMarche = EstVerrouilleSansLien(CheminVerrouGestion(dossierFile));
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    const std::string etat = CheminEtatGestion(dossierFile);
    if (LireEtatGestion(etat, lignes, nombre) != 1) {
        illisible = FichierExiste(etat);
        return false;
    }
    return std::any_of(lignes.begin(), lignes.end(), [&](const LigneCalcul& l) {
        return (enMarche || l.Retrait != RetraitCalcul::Aucun) && CalculDeLaBase(l, base);
    });
}

bool CalculACommence(const std::string& base) {
    std::vector<std::string> calculs{base};
    for (const std::string& partie : PartiesCalcul(base)) calculs.push_back(partie);
    return std::any_of(calculs.begin(), calculs.end(), [](const std::string& c) {
        return JournalNommeSonMoteur(c + ".log") || !LigneTempsEcoule(c + ".log").empty();
    });
}

Delaissement CalculDelaisse(const std::string& base, const std::string& dossierFile) {
    std::vector<std::string> fichiers;
    std::string tenu;
    // Files that cannot be looked at, or that an engine holds, are nobody's to take up now.
    if (ListerFichiersCalcul(base, fichiers, tenu) != 0 || !tenu.empty()) return Delaissement::Aucun;
    const bool gardes = DossierExiste(DossierResultatsPrecedents(base));
    if (!gardes && EtatCalcul(base) != ETAT_EN_ATTENTE) return Delaissement::Aucun;
    // Once an engine calculated, the kept results are no longer the calculation's last ones.
    if (gardes && CalculACommence(base)) return Delaissement::Aucun;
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
    suivi.Encore = [&] { return !CalculACommence(base); };
    const Restitution restitution = RestaurerResultatsPrecedents(base, dossierFile, raison, relance, false, &suivi);
    projetGarde = suivi.ProjetGarde;
    if (raisonGarde) *raisonGarde = suivi.RaisonGarde;
    return restitution;
}
