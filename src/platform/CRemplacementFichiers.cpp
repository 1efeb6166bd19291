#include "platform/CRemplacementFichiers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/AppelsFichiers.h"
#include "platform/FichierTexte.h"

namespace {

using SPlan = CRemplacementFichiers::SPlan;

constexpr const char* kPlan = "plan";
constexpr const char* kVerrou = "verrou";
// The change holds.
constexpr const char* kConfirme = "confirme";
// The change is being undone.
constexpr const char* kAnnule = "annule";
// Every file moved; the tied file is being named: its absence from then on means it was.
constexpr const char* kNommage = "nommage";
constexpr size_t kTaillePlanMax = 16u << 20;

std::string Anciens(const std::string& travail, int lot) { return travail + "/anciens" + std::to_string(lot); }

// A step that failed: its path and errno.
struct SPas {
    std::string Chemin;
    int Numero = 0;
    bool Echoue(const std::string& chemin, int numero) {
        if (numero == 0) return false;
        Chemin = chemin;
        Numero = numero;
        return true;
    }
};

bool Existe(const std::string& chemin, bool& existe, SPas& pas) {
    NatureChemin nature;
    if (pas.Echoue(chemin, NatureDuChemin(chemin, nature))) return false;
    existe = nature != NatureChemin::Absent;
    return true;
}

std::string TextePlan(const SPlan& plan) {
    std::string texte = "changement 1\nL\t" + std::to_string(plan.Lots) + "\n";
    if (!plan.Source.empty()) texte += "S\t" + plan.Source + "\n";
    for (const std::string& e : plan.Ecartes) texte += "E\t" + e + "\n";
    for (const auto& [lot, r] : plan.Retires) texte += "R\t" + std::to_string(lot) + "\t" + r + "\n";
    for (const std::string& n : plan.Nouveaux) texte += "N\t" + n + "\n";
    for (const auto& [lot, g] : plan.Gardes) texte += "G\t" + std::to_string(lot) + "\t" + g + "\n";
    if (!plan.Fichier.empty()) texte += "F\t" + plan.Fichier + "\n";
    return texte + "fin\n";
}

bool LireLot(const std::string& texte, int& lot, std::string& chemin) {
    const size_t tab = texte.find('\t');
    if (tab == std::string::npos || tab == 0 || tab > 6) return false;
    for (size_t i = 0; i < tab; ++i)
        if (texte[i] < '0' || texte[i] > '9') return false;
    lot = std::atoi(texte.substr(0, tab).c_str());
    chemin = texte.substr(tab + 1);
    return !chemin.empty();
}

// A plan cut short (its writer died while writing it) has no "fin": nothing moved yet.
bool LirePlan(const std::string& texte, SPlan& plan) {
    plan = {};
    size_t debut = 0;
    bool entete = false, fin = false;
    while (debut < texte.size()) {
        const size_t saut = texte.find('\n', debut);
        if (saut == std::string::npos) return false;
        const std::string ligne = texte.substr(debut, saut - debut);
        debut = saut + 1;
        if (!entete) {
            if (ligne != "changement 1") return false;
            entete = true;
            continue;
        }
        if (ligne == "fin") {
            fin = true;
            break;
        }
        if (ligne.size() < 3 || ligne[1] != '\t') return false;
        const std::string reste = ligne.substr(2);
        int lot = 0;
        std::string chemin;
        switch (ligne[0]) {
        case 'L':
            plan.Lots = std::atoi(reste.c_str());
            if (plan.Lots < 1 || plan.Lots > 1000) return false;
            break;
        case 'S': plan.Source = reste; break;
        case 'E': plan.Ecartes.push_back(reste); break;
        case 'N': plan.Nouveaux.push_back(reste); break;
        case 'F': plan.Fichier = reste; break;
        case 'R':
        case 'G':
            if (!LireLot(reste, lot, chemin) || lot >= plan.Lots) return false;
            (ligne[0] == 'R' ? plan.Retires : plan.Gardes).emplace_back(lot, chemin);
            break;
        default: return false;
        }
    }
    return fin;
}

// Every move of the plan, in order.
bool AppliquerPlan(const std::string& travail, const SPlan& plan, SPas& pas) {
    const std::string nouveaux = travail + "/nouveaux";
    if (!plan.Source.empty() && pas.Echoue(plan.Source, RenommerChemin(plan.Source, nouveaux))) return false;
    for (const std::string& e : plan.Ecartes)
        if (pas.Echoue(e, RenommerChemin(e, travail + "/ecartes/" + NomDuChemin(e)))) return false;
    for (const auto& [lot, r] : plan.Retires)
        if (pas.Echoue(r, RenommerChemin(r, Anciens(travail, lot) + "/" + NomDuChemin(r)))) return false;
    for (const std::string& n : plan.Nouveaux) {
        bool occupe = false;
        // A file that was not there when the plan was made, never replaced unseen.
        if (!Existe(n, occupe, pas)) return false;
        if (occupe && pas.Echoue(n, EEXIST)) return false;
        if (pas.Echoue(n, RenommerChemin(nouveaux + "/" + NomDuChemin(n), n))) return false;
    }
    for (const auto& [lot, g] : plan.Gardes) {
        bool occupe = false;
        if (!Existe(g, occupe, pas)) return false;
        if (occupe && pas.Echoue(g, EEXIST)) return false;
        if (pas.Echoue(g, RenommerChemin(Anciens(travail, lot), g))) return false;
    }
    return true;
}

// Moves `depuis` back to `vers` when it is there and `vers` is free. Each step tells from the
// files whether it was done, so that undoing can itself be stopped and taken up again.
bool Rendre(const std::string& depuis, const std::string& vers, SPas& pas) {
    bool present = false, occupe = false;
    if (!Existe(depuis, present, pas)) return false;
    if (!present) return true;
    if (!Existe(vers, occupe, pas)) return false;
    if (occupe) return !pas.Echoue(vers, EEXIST);
    return !pas.Echoue(depuis, RenommerChemin(depuis, vers));
}

bool DefairePlan(const std::string& travail, const SPlan& plan, SPas& pas) {
    const std::string nouveaux = travail + "/nouveaux";
    bool sourcePrise = plan.Source.empty();
    if (!sourcePrise && !Existe(nouveaux, sourcePrise, pas)) return false;
    if (!sourcePrise) return true;   // the first step was not taken: nothing moved
    for (auto g = plan.Gardes.rbegin(); g != plan.Gardes.rend(); ++g) {
        bool anciens = false;
        if (!Existe(Anciens(travail, g->first), anciens, pas)) return false;
        if (!anciens && !Rendre(g->second, Anciens(travail, g->first), pas)) return false;
    }
    for (auto n = plan.Nouveaux.rbegin(); n != plan.Nouveaux.rend(); ++n) {
        bool attend = false;
        if (!Existe(nouveaux + "/" + NomDuChemin(*n), attend, pas)) return false;
        if (!attend && !Rendre(*n, nouveaux + "/" + NomDuChemin(*n), pas)) return false;
    }
    for (auto r = plan.Retires.rbegin(); r != plan.Retires.rend(); ++r)
        if (!Rendre(Anciens(travail, r->first) + "/" + NomDuChemin(r->second), r->second, pas)) return false;
    for (auto e = plan.Ecartes.rbegin(); e != plan.Ecartes.rend(); ++e)
        if (!Rendre(travail + "/ecartes/" + NomDuChemin(*e), *e, pas)) return false;
    if (!plan.Source.empty() && !Rendre(nouveaux, plan.Source, pas)) return false;
    return true;
}

// The plan goes first: what is left of a folder without one is only to be removed.
bool SupprimerTravail(const std::string& travail, SPas& pas) {
    const int erreur = SupprimerFichierSeul(travail + "/" + kPlan);
    if (erreur != 0 && erreur != ENOENT) return !pas.Echoue(travail + "/" + kPlan, erreur);
    return !pas.Echoue(travail, SupprimerArbre(travail));
}

bool Marquer(const std::string& travail, const char* marque, SPas& pas) {
    const int erreur = CreerFichierComplet(travail + "/" + marque, {});
    return erreur == EEXIST || !pas.Echoue(travail + "/" + marque, erreur);
}

// Undoes a change: marked first, so that once its tied file is removed nobody takes it as named.
bool Defaire(const std::string& travail, const SPlan& plan, SPas& pas) {
    if (!plan.Fichier.empty() && !Marquer(travail, kAnnule, pas)) return false;
    if (!DefairePlan(travail, plan, pas)) return false;
    if (!plan.Fichier.empty()) {
        const int erreur = SupprimerFichierSeul(plan.Fichier);
        if (erreur != 0 && erreur != ENOENT && pas.Echoue(plan.Fichier, erreur)) return false;
    }
    return SupprimerTravail(travail, pas);
}

// Takes up the change of one working folder left by a process that has ended.
bool ReprendreTravail(const std::string& travail, SPas& pas) {
    int verrou = -1;
    const int erreurVerrou = VerrouillerFichier(travail + "/" + kVerrou, false, verrou);
    if (erreurVerrou == EWOULDBLOCK) return true;   // its process still works on it
    // Without its lock file the folder was just made: nothing moved.
    if (erreurVerrou == ENOENT) return SupprimerTravail(travail, pas);
    if (pas.Echoue(travail + "/" + kVerrou, erreurVerrou)) return false;
    struct SLibere {
        int& d;
        ~SLibere() { LibererVerrou(d); }
    } libere{verrou};

    std::string texte;
    const int erreurPlan = LireFichierComplet(travail + "/" + kPlan, texte, kTaillePlanMax);
    SPlan plan;
    if (erreurPlan == ENOENT || (erreurPlan == 0 && !LirePlan(texte, plan))) return SupprimerTravail(travail, pas);
    if (pas.Echoue(travail + "/" + kPlan, erreurPlan)) return false;

    bool confirme = false, annule = false, nommage = false;
    if (!Existe(travail + "/" + kConfirme, confirme, pas) || !Existe(travail + "/" + kAnnule, annule, pas)) return false;
    if (confirme) return SupprimerTravail(travail, pas);
    if (annule || plan.Fichier.empty()) return Defaire(travail, plan, pas);
    bool enAttente = false;
    if (!Existe(plan.Fichier, enAttente, pas) || !Existe(travail + "/" + kNommage, nommage, pas)) return false;
    // Named: the file left its temporary name after every move was made.
    if (!enAttente && nommage) return SupprimerTravail(travail, pas);
    return Defaire(travail, plan, pas);
}

bool EstSuffixeAleatoire(const std::string& texte) {
    if (texte.size() != 6) return false;
    for (char c : texte)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Takes up every working folder of `dossier` whose name `retenir` accepts and ends in the six
// characters mkdtemp gives.
bool ReprendreDans(const std::string& dossier, const std::function<bool(const std::string&)>& retenir,
                   std::string& dossierReste, std::string& chemin, int& numero) {
    std::vector<std::string> noms;
    if (const int erreur = ListerDossier(dossier, noms)) {
        dossierReste.clear();
        chemin = dossier;
        numero = erreur;
        return false;
    }
    bool reussi = true;
    for (const std::string& n : noms) {
        if (n.size() < 7 || !retenir(n) || !EstSuffixeAleatoire(n.substr(n.size() - 6))) continue;
        const std::string travail = dossier + "/" + n;
        NatureChemin nature;
        if (NatureDuChemin(travail, nature) != 0 || nature != NatureChemin::Dossier) continue;
        SPas pas;
        if (ReprendreTravail(travail, pas) || !reussi) continue;
        reussi = false;
        dossierReste = travail;
        chemin = pas.Chemin;
        numero = pas.Numero;
    }
    return reussi;
}

}  // namespace

CRemplacementFichiers::CRemplacementFichiers(std::string prefixe) : m_Prefixe(std::move(prefixe)) {}

CRemplacementFichiers::~CRemplacementFichiers() {
    // Annuler also removes a folder prepared or written in and never applied.
    Annuler();
}

bool CRemplacementFichiers::Echec(const std::string& chemin, int numero) {
    m_Erreur = chemin;
    m_NumeroErreur = numero;
    return false;
}

void CRemplacementFichiers::Liberer() { LibererVerrou(m_Verrou); }

bool CRemplacementFichiers::CreerDossierTravail() {
    if (!m_Travail.empty()) return true;
    std::string modele = m_Prefixe + ".XXXXXX";
    if (const int erreur = CreerDossierUnique(modele)) return Echec(m_Prefixe, erreur);
    m_Travail = modele;
    // Locked from its first instant, so that nobody takes it for a dead process's folder.
    if (const int erreur = VerrouillerFichier(m_Travail + "/" + kVerrou, true, m_Verrou)) {
        SupprimerArbre(m_Travail);
        m_Travail.clear();
        return Echec(m_Prefixe, erreur);
    }
    if (const int erreur = CreerDossierSeul(m_Travail + "/nouveaux")) {
        SupprimerArbre(m_Travail);
        m_Travail.clear();
        Liberer();
        return Echec(m_Prefixe, erreur);
    }
    return true;
}

std::string CRemplacementFichiers::CheminNouveau(const std::string& chemin) {
    if (!CreerDossierTravail()) return {};
    bool deja = false;
    for (const std::string& n : m_Nouveaux) deja = deja || n == chemin;
    if (!deja) m_Nouveaux.push_back(chemin);
    return m_Travail + "/nouveaux/" + NomDuChemin(chemin);
}

void CRemplacementFichiers::Retirer(const std::string& chemin, int lot) {
    for (const auto& r : m_Retires)
        if (r.second == chemin) return;
    m_Retires.emplace_back(lot, chemin);
}

void CRemplacementFichiers::Ecarter(const std::string& chemin) { m_Plan.Ecartes.push_back(chemin); }

void CRemplacementFichiers::GarderDans(const std::string& dossier, int lot) { m_Plan.Gardes.emplace_back(lot, dossier); }

void CRemplacementFichiers::PrendreDans(const std::string& dossier, const std::vector<std::string>& noms) {
    m_Plan.Source = dossier;
    for (const std::string& nom : noms) m_Nouveaux.push_back(DossierDuChemin(m_Prefixe) + "/" + nom);
}

void CRemplacementFichiers::ConfirmerParNommage(const std::string& fichier) { m_Plan.Fichier = fichier; }

bool CRemplacementFichiers::Preparer() {
    if (m_Prepare) return true;
    if (!CreerDossierTravail()) return false;
    SPlan& plan = m_Plan;
    plan.Nouveaux = m_Nouveaux;
    plan.Retires.clear();
    int lots = 1;
    // A file that a new one replaces leaves with the others.
    std::vector<std::pair<int, std::string>> retires = m_Retires;
    for (const std::string& n : m_Nouveaux) {
        bool deja = false;
        for (const auto& r : retires) deja = deja || r.second == n;
        if (!deja) retires.emplace_back(0, n);
    }
    for (const auto& [lot, chemin] : retires) {
        // Only the regular files that are there leave; a file that cannot be looked at stops the change.
        NatureChemin nature;
        if (const int erreur = NatureDuChemin(chemin, nature)) return Echec(chemin, erreur);
        if (nature == NatureChemin::Fichier) plan.Retires.emplace_back(lot, chemin);
        lots = std::max(lots, lot + 1);
    }
    // A lot's files are kept only when some leave.
    std::vector<std::pair<int, std::string>> gardes;
    for (const auto& [lot, dossier] : plan.Gardes) {
        lots = std::max(lots, lot + 1);
        bool retires = false;
        for (const auto& r : plan.Retires) retires = retires || r.first == lot;
        if (retires) gardes.emplace_back(lot, dossier);
    }
    plan.Gardes = std::move(gardes);
    plan.Lots = lots;
    // A path is a line of the plan.
    std::vector<const std::string*> chemins = {&plan.Source, &plan.Fichier};
    for (const std::string& e : plan.Ecartes) chemins.push_back(&e);
    for (const std::string& n : plan.Nouveaux) chemins.push_back(&n);
    for (const auto& r : plan.Retires) chemins.push_back(&r.second);
    for (const auto& g : plan.Gardes) chemins.push_back(&g.second);
    for (const std::string* chemin : chemins)
        if (chemin->find('\n') != std::string::npos) return Echec(*chemin, EINVAL);
    if (plan.Source.empty()) {
        // Every new content must be there before anything moves.
        for (const std::string& n : plan.Nouveaux) {
            NatureChemin nature;
            const std::string ecrit = m_Travail + "/nouveaux/" + NomDuChemin(n);
            if (const int erreur = NatureDuChemin(ecrit, nature)) return Echec(ecrit, erreur);
            if (nature != NatureChemin::Fichier) return Echec(ecrit, ENOENT);
        }
    } else if (const int erreur = SupprimerDossierVide(m_Travail + "/nouveaux")) {
        return Echec(m_Travail, erreur);
    }
    if (const int erreur = CreerDossierSeul(m_Travail + "/ecartes")) return Echec(m_Travail, erreur);
    for (int lot = 0; lot < lots; ++lot)
        if (const int erreur = CreerDossierSeul(Anciens(m_Travail, lot))) return Echec(m_Travail, erreur);
    // Written whole under another name, then renamed: a plan is there entire or not at all.
    const std::string ecrit = m_Travail + "/plan.ecrit";
    if (const int erreur = CreerFichierComplet(ecrit, TextePlan(plan))) return Echec(ecrit, erreur);
    if (const int erreur = RenommerChemin(ecrit, m_Travail + "/" + kPlan)) return Echec(ecrit, erreur);
    if (const int erreur = SynchroniserDossier(m_Travail)) return Echec(m_Travail, erreur);
    m_Prepare = true;
    return true;
}

bool CRemplacementFichiers::Appliquer() {
    if (!Preparer()) return false;
    m_Applique = true;
    SPas pas;
    if (AppliquerPlan(m_Travail, m_Plan, pas) && (m_Plan.Fichier.empty() || Marquer(m_Travail, kNommage, pas)))
        return true;
    Echec(pas.Chemin, pas.Numero);
    const std::string erreur = m_Erreur;
    const int numero = m_NumeroErreur;
    Annuler();
    // The step that stopped the change is what the caller tells.
    m_Erreur = erreur;
    m_NumeroErreur = numero;
    return false;
}

bool CRemplacementFichiers::Confirmer() {
    m_Applique = false;
    if (m_Travail.empty()) return true;
    SPas pas;
    // Marked first: a folder that cannot be removed now is removed by whoever takes it up. Without
    // the mark, removing the plan is enough: what is left of the folder is then only to be removed.
    Marquer(m_Travail, kConfirme, pas);
    return Clore(SupprimerTravail(m_Travail, pas), pas.Chemin, pas.Numero);
}

bool CRemplacementFichiers::Annuler() {
    m_Applique = false;
    if (m_Travail.empty()) return true;
    SPas pas;
    const bool fait = m_Prepare ? Defaire(m_Travail, m_Plan, pas) : SupprimerTravail(m_Travail, pas);
    return Clore(fait, pas.Chemin, pas.Numero);
}

bool CRemplacementFichiers::Clore(bool fait, const std::string& chemin, int numero) {
    // A folder that stays is taken up again by whoever meets it next.
    if (!fait) {
        m_Restes = m_Travail;
        Echec(chemin, numero);
    }
    Liberer();
    m_Travail.clear();
    return fait;
}

bool CRemplacementFichiers::Reprendre(const std::string& prefixe, std::string& dossierReste, std::string& chemin,
                                      int& numero) {
    const std::string dossier = DossierDuChemin(prefixe);
    const std::string nom = NomDuChemin(prefixe);
    return ReprendreDans(
        dossier,
        [&](const std::string& n) {
            return n.size() == nom.size() + 7 && n.compare(0, nom.size(), nom) == 0 && n[nom.size()] == '.';
        },
        dossierReste, chemin, numero);
}

bool CRemplacementFichiers::ReprendreDossier(const std::string& dossier, const std::string& debutNom,
                                             const std::vector<std::string>& suffixes, std::string& dossierReste,
                                             std::string& chemin, int& numero) {
    return ReprendreDans(
        dossier,
        [&](const std::string& n) {
            if (n.compare(0, debutNom.size(), debutNom) != 0) return false;
            for (const std::string& suffixe : suffixes) {
                const std::string fin = "." + suffixe + ".";
                if (n.size() >= debutNom.size() + fin.size() + 6 && n.compare(n.size() - 6 - fin.size(), fin.size(), fin) == 0)
                    return true;
            }
            return false;
        },
        dossierReste, chemin, numero);
}
