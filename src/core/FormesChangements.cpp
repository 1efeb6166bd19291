#include "core/FormesChangements.h"

#include <algorithm>

#include "core/EmpreinteContenu.h"
#include "core/EtatCalcul.h"

const std::vector<std::string> kSuffixesChangements = {"lancement", "eclairage", "restitution", "oubli"};
const std::vector<std::string> kSuffixesTypesCalcul = {"propa", "dl2", "tr", "d2s", "dn"};
const std::vector<std::string> kCiblesEclairage = {"Eclairmt.dat",     "Vautoecl.dat",         "EclExt_H_ciel.dat",
                                                   "EclairCiel.dat",   "EclairSoleil.dat",     "EclairSoleil_ind.dat",
                                                   "VautoeclCiel.dat", "VautoeclSol.dat"};

namespace {

using SPlan = SPlanChangement;

constexpr const char* kFinMarqueProjet = ".lance";

// The project a calculation belongs to: the name before its type's suffix (a name without one is
// taken as its own project, as the lighting run's).
std::string ProjetDuCalcul(const std::string& calcul) {
    for (const std::string& type : kSuffixesTypesCalcul) {
        const std::string fin = "_" + type;
        if (calcul.size() > fin.size() && calcul.compare(calcul.size() - fin.size(), fin.size(), fin) == 0)
            return calcul.substr(0, calcul.size() - fin.size());
    }
    return calcul;
}

std::vector<std::string> CalculsDuProjet(const std::string& projet) {
    std::vector<std::string> calculs = {projet};
    for (const std::string& type : kSuffixesTypesCalcul) calculs.push_back(projet + "_" + type);
    return calculs;
}

bool Contient(const std::vector<std::string>& liste, const std::string& nom) {
    return std::find(liste.begin(), liste.end(), nom) != liste.end();
}

std::vector<std::string> CalculsPossibles(const std::string& nomTravail) {
    const SNomTravail travail = LireNomTravail(nomTravail);
    if (travail.Calcul.empty()) return {};
    std::vector<std::string> calculs = CalculsDuProjet(ProjetDuCalcul(travail.Calcul));
    if (!Contient(calculs, travail.Calcul)) calculs.push_back(travail.Calcul);
    return calculs;
}

bool PlanValide(const std::string& nomTravail, const SPlan& plan) {
    const SNomTravail travail = LireNomTravail(nomTravail);
    if (travail.Calcul.empty() || !Contient(kSuffixesChangements, travail.Genre)) return false;
    const bool lancement = travail.Genre == "lancement", eclairage = travail.Genre == "eclairage";
    // The calculations it was made for: the one it is named after first; a launch's others are
    // calculations of the same project.
    const std::vector<std::string> calculs = plan.Calculs.empty() ? std::vector<std::string>{travail.Calcul} : plan.Calculs;
    if (calculs.front() != travail.Calcul) return false;
    const std::string projet = ProjetDuCalcul(travail.Calcul);
    for (const std::string& c : calculs)
        if (c != travail.Calcul && (!lancement || c == projet || !Contient(CalculsDuProjet(projet), c))) return false;

    const auto fichier = [&](const std::string& nom) {
        if (eclairage) {
            const std::string debut = travail.Calcul + "_";
            return nom.size() > debut.size() && nom.compare(0, debut.size(), debut) == 0 &&
                   Contient(kCiblesEclairage, nom.substr(debut.size()));
        }
        return std::any_of(calculs.begin(), calculs.end(), [&](const std::string& c) { return EstFichierDeCalcul(nom, c); });
    };
    // A launch writes inputs alone: its new files are never results.
    const auto entree = [&](const std::string& nom) {
        return nom.size() > 4 && nom.compare(nom.size() - 4, 4, ".dat") == 0 && fichier(nom);
    };
    // The project's file: a launch writes it, a give-back puts back the one that launch replaced.
    const auto fichierProjet = [&](const std::string& nom) {
        return (lancement || travail.Genre == "restitution") && EstFichierProjet(nom, travail.Calcul);
    };
    const auto garde = [&](const std::string& nom) {
        return !eclairage && std::any_of(calculs.begin(), calculs.end(),
                                         [&](const std::string& c) { return nom == DossierResultatsPrecedents(c); });
    };
    // The project's file that deferred launches replaced, kept for their calculations together;
    // a forgetting takes it away with the last of them.
    const bool restitution = travail.Genre == "restitution", oubli = travail.Genre == "oubli";
    const auto gardeProjet = [&](const std::string& nom) {
        return (lancement || restitution || oubli) && nom == DossierResultatsPrecedents(projet);
    };
    // What each genre moves: a launch, the calculations' files, setting aside or keeping their
    // last results; a lighting run, its results; a give-back, the kept results in place of the
    // files; a forgetting, the kept results alone (and the project kept for their launch, once over).
    const bool ecarte = lancement || travail.Genre == "oubli", remplace = travail.Genre != "oubli";
    if (!std::all_of(plan.Ecartes.begin(), plan.Ecartes.end(),
                     [&](const std::string& e) { return ecarte && (garde(e) || gardeProjet(e)); }))
        return false;
    if (!std::all_of(plan.Retires.begin(), plan.Retires.end(),
                     [&](const auto& r) { return remplace && (fichier(r.second) || fichierProjet(r.second)); }))
        return false;
    if (!std::all_of(plan.Nouveaux.begin(), plan.Nouveaux.end(),
                     [&](const std::string& n) {
                         return remplace && ((lancement ? entree(n) : fichier(n)) || fichierProjet(n));
                     }))
        return false;
    if (!std::all_of(plan.Gardes.begin(), plan.Gardes.end(),
                     [&](const auto& g) { return lancement && (garde(g.second) || gardeProjet(g.second)); }))
        return false;
    if (!plan.Source.empty() && !(restitution && garde(plan.Source))) return false;
    // A give-back takes the project's file alone from the project's kept folder.
    if (!plan.Source2.empty() && !(restitution && gardeProjet(plan.Source2))) return false;
    if (!std::all_of(plan.Nouveaux2.begin(), plan.Nouveaux2.end(),
                     [&](const std::string& n) { return !plan.Source2.empty() && fichierProjet(n); }))
        return false;
    // Every step on the project's file names the content it must find there, and only those do.
    const auto suivi = [&](char etape, const std::string& nom) {
        return std::any_of(plan.Empreintes.begin(), plan.Empreintes.end(),
                           [&](const SEmpreintePlan& e) { return e.Pas == etape && e.Nom == nom; });
    };
    for (const auto& r : plan.Retires)
        if (EstNomProjet(r.second) && !suivi('R', r.second)) return false;
    for (const std::string& n : plan.Nouveaux)
        if (EstNomProjet(n) && !suivi('N', n)) return false;
    for (const std::string& n : plan.Nouveaux2)
        if (!suivi('M', n)) return false;
    for (const SEmpreintePlan& e : plan.Empreintes) {
        const auto nomme = [&](const std::vector<std::string>& noms) { return Contient(noms, e.Nom); };
        const bool retire = std::any_of(plan.Retires.begin(), plan.Retires.end(), [&](const auto& r) { return r.second == e.Nom; });
        const bool place = e.Pas == 'R' ? retire : e.Pas == 'N' ? nomme(plan.Nouveaux) : nomme(plan.Nouveaux2);
        if (!place || !fichierProjet(e.Nom)) return false;
    }
    return plan.Fichier.empty() || lancement;
}

// What a working folder without a plan may hold, whatever its step: a file or the kept results of
// the calculations its plan might have named (any of its project's, for a launch), or a lighting
// result.
bool FichierPossible(const std::string& nomTravail, const std::string& nom) {
    const SNomTravail travail = LireNomTravail(nomTravail);
    if (travail.Calcul.empty() || !Contient(kSuffixesChangements, travail.Genre)) return false;
    // The project's old file and the mark of the launched one, kept with the last results.
    if (travail.Genre != "eclairage" && (EstFichierProjet(nom, travail.Calcul) || EstMarqueProjet(nom, travail.Calcul)))
        return true;
    SPlan plan;
    plan.Calculs = {travail.Calcul};
    if (travail.Genre == "lancement") {
        const std::string projet = ProjetDuCalcul(travail.Calcul);
        for (const std::string& c : CalculsDuProjet(projet))
            if (c != projet && c != travail.Calcul) plan.Calculs.push_back(c);
    }
    // Read as a launch's, which names files and kept results alike.
    const std::string genre = travail.Genre == "eclairage" ? travail.Genre : "lancement";
    const std::string nomLu = travail.Calcul + "." + genre + nomTravail.substr(nomTravail.size() - 7);
    SPlan fichier = plan, garde = plan;
    fichier.Retires = {{0, nom}};
    garde.Ecartes = {nom};
    return PlanValide(nomLu, fichier) || PlanValide(nomLu, garde);
}

}  // namespace

bool EstCalculDuProjet(const std::string& calcul, const std::string& projet) {
    const std::vector<std::string> calculs = CalculsDuProjet(projet);
    return std::any_of(calculs.begin(), calculs.end(),
                       [&](const std::string& c) { return c == calcul || (c != projet && EstPartieDe(calcul, c)); });
}

bool EstFichierProjet(const std::string& nom, const std::string& calcul) {
    // The extension in any letter case, as a project named on Windows may have it.
    const std::string debut = ProjetDuCalcul(calcul) + ".";
    return nom.size() == debut.size() + 3 && nom.compare(0, debut.size(), debut) == 0 && EstNomProjet(nom);
}

std::string ProjetDe(const std::string& calcul) { return ProjetDuCalcul(calcul); }

std::string NomMarqueProjet(const std::string& nomProjet) { return nomProjet + kFinMarqueProjet; }

bool EstMarqueProjet(const std::string& nom, const std::string& calcul) {
    const std::string fin = kFinMarqueProjet;
    return nom.size() > fin.size() && nom.compare(nom.size() - fin.size(), fin.size(), fin) == 0 &&
           EstFichierProjet(nom.substr(0, nom.size() - fin.size()), calcul);
}

bool EstNomProjet(const std::string& nom) {
    if (nom.size() <= 4 || nom[nom.size() - 4] != '.') return false;
    const auto lettre = [&](size_t i, char c) { return nom[i] == c || nom[i] == static_cast<char>(c - 'a' + 'A'); };
    const size_t d = nom.size() - 3;
    return lettre(d, 'h') && lettre(d + 1, 'v') && lettre(d + 2, 'n');
}

const SFormesChangement& FormesCalculs() {
    static const SFormesChangement formes{kSuffixesChangements, CalculsPossibles, PlanValide,
                                          FichierPossible,      EstNomProjet,     EmpreinteContenuDans,
                                          EmpreinteDescripteur};
    return formes;
}
