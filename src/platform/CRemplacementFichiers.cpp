// A change's own life: the folder's lock and the take-up before it, the working folder, the
// plan prepared from what the caller asked, applied, confirmed or cancelled.
#include "platform/CRemplacementFichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/ChangementInterne.h"
#include "platform/FichierTexte.h"

using namespace changement;

namespace {

// The group a file created in the folder gets: the folder's own when it gives it to what is made
// in it, else the process's.
gid_t GroupeDesNouveaux(const struct stat& dossier) {
    return (dossier.st_mode & S_ISGID) != 0 ? dossier.st_gid : ::getegid();
}

int g_AttenteDefaut = 3000;

}  // namespace

int CRemplacementFichiers::AttenteDefaut() { return g_AttenteDefaut; }
void CRemplacementFichiers::DefinirAttenteDefaut(int attenteMs) { g_AttenteDefaut = attenteMs; }

CRemplacementFichiers::CRemplacementFichiers(std::string prefixe, const SFormesChangement& formes, int attenteMs)
    : m_Prefixe(std::move(prefixe)), m_Dossier(DossierDuChemin(m_Prefixe)), m_Formes(formes),
      m_Calculs{NomDuChemin(m_Prefixe.substr(0, m_Prefixe.rfind('.')))},
      m_Attente(attenteMs < 0 ? g_AttenteDefaut : attenteMs) {}

void CRemplacementFichiers::AjouterCalcul(const std::string& nom) {
    if (std::find(m_Calculs.begin(), m_Calculs.end(), nom) == m_Calculs.end()) m_Calculs.push_back(nom);
}

void CRemplacementFichiers::DefinirDossierFile(const std::string& dossierFile) { m_DossierFile = dossierFile; }

CRemplacementFichiers::~CRemplacementFichiers() {
    // Annuler also removes a folder prepared or written in and never applied.
    Annuler();
    FermerDescripteur(m_Descripteur);
}

bool CRemplacementFichiers::Echec(const std::string& chemin, int numero) {
    m_Erreur = chemin;
    m_NumeroErreur = numero;
    return false;
}

void CRemplacementFichiers::Liberer() {
    FermerDescripteur(m_Verrou);
    FermerDescripteur(m_DescripteurTravail);
    FermerDescripteur(m_Descripteur);
    // The folder's lock goes last: the next change may start.
    m_VerrouDossier.Lacher();
}

bool CRemplacementFichiers::Verrouiller() {
    if (m_Descripteur >= 0) return true;
    int d = -1;
    if (const int erreur = OuvrirDossier(AT_FDCWD, m_Dossier, false, d)) return Echec(m_Dossier, erreur);
    if (const int erreur = VerrouillerDossier(d, m_Attente, m_VerrouDossier)) {
        FermerDescripteur(d);
        // The lock file this user may not open is named: its owner is the one to see to it.
        return Echec(erreur == kVerrouInaccessible ? m_Dossier + "/" + kNomVerrouDossier : m_Dossier, erreur);
    }
    m_Descripteur = d;
    // Every change left half-done is finished or undone first; one that may hold a file of these
    // calculations and cannot be taken up stops this change.
    const SReprise reprise = ReprendreDans(m_Dossier, m_Descripteur, m_DossierFile, m_Formes, FiltreRestes({}, m_Formes.Genres));
    const auto bloquant = std::find_if(reprise.Restes.begin(), reprise.Restes.end(), [this](const SResteChangement& r) {
        return std::any_of(m_Calculs.begin(), m_Calculs.end(), [&r](const std::string& c) { return r.Concerne(c); });
    });
    if (reprise.Numero == 0 && bloquant == reprise.Restes.end()) return true;
    if (reprise.Numero != 0) Echec(reprise.Chemin, reprise.Numero);
    else {
        m_Bloquant = *bloquant;
        Echec(m_Bloquant.Chemin, m_Bloquant.Numero);
    }
    FermerDescripteur(m_Descripteur);
    m_VerrouDossier.Lacher();
    return false;
}

std::string CRemplacementFichiers::NomDans(const std::string& chemin) {
    const std::string nom = NomDuChemin(chemin);
    if (DossierDuChemin(chemin) != m_Dossier || !NomValide(nom)) {
        Echec(chemin, EXDEV);
        return {};
    }
    return nom;
}

bool CRemplacementFichiers::CreerDossierTravail() {
    if (!m_Travail.empty()) return true;
    if (!Verrouiller()) return false;
    const std::string debut = NomDuChemin(m_Prefixe) + ".";
    int erreur = EEXIST;
    std::string nom;
    for (int essai = 0; essai < 100 && erreur == EEXIST; ++essai) {
        nom = debut + SuffixeAleatoire();
        erreur = CreerDossierDans(m_Descripteur, nom);
    }
    if (erreur != 0) return Echec(m_Prefixe, erreur);
    const auto abandonner = [&](int numero) {
        FermerDescripteur(m_DescripteurTravail);
        FermerDescripteur(m_Verrou);
        SupprimerArbreDans(m_Descripteur, nom);
        return Echec(m_Dossier + "/" + nom, numero);
    };
    struct stat etat {};
    if (const int e = OuvrirDossier(m_Descripteur, nom, true, m_DescripteurTravail, &etat)) return abandonner(e);
    // For its owner alone, whatever the process's mask: that is how a take-up knows it. A folder
    // that gives its group to what is made in it gave it to this one: kept, so that its files and
    // folders get the group they would get in the folder. Left as made when it already is so:
    // whoever is not of that group would lose it by setting it again.
    const mode_t droits = 0700 | (etat.st_mode & S_ISGID);
    if ((etat.st_mode & 07777) != droits)
        if (const int e = ChangerDroits(m_DescripteurTravail, droits)) return abandonner(e);
    // Locked from its first instant, so that nobody takes it for a dead process's folder.
    if (const int e = VerrouillerDans(m_DescripteurTravail, kVerrou, true, m_Verrou)) return abandonner(e);
    if (const int e = CreerDossierDans(m_DescripteurTravail, kNouveaux)) return abandonner(e);
    m_NomTravail = nom;
    m_Travail = m_Dossier + "/" + nom;
    return true;
}

std::string CRemplacementFichiers::FichierLie() const {
    if (m_DossierFile.empty() || m_DescripteurTravail < 0) return {};
    if (m_FichierLie.empty()) {
        struct stat etat {};
        if (EtatDescripteur(m_DescripteurTravail, etat) != 0) return {};
        m_FichierLie = NomFichierLie(m_NomTravail, etat);
    }
    return m_DossierFile + "/" + m_FichierLie;
}

std::string CRemplacementFichiers::CheminNouveau(const std::string& chemin) {
    if (NomDans(chemin).empty() || !CreerDossierTravail()) return {};
    if (std::find(m_Nouveaux.begin(), m_Nouveaux.end(), chemin) == m_Nouveaux.end()) m_Nouveaux.push_back(chemin);
    return m_Travail + "/" + kNouveaux + "/" + NomDuChemin(chemin);
}

void CRemplacementFichiers::Retirer(const std::string& chemin, int lot) {
    for (const auto& r : m_Retires)
        if (r.second == chemin) return;
    m_Retires.emplace_back(lot, chemin);
}

std::string CRemplacementFichiers::CheminGarde(const std::string& nom, int lot) {
    if (!NomValide(nom) || lot < 0 || lot >= kLotsMax) {
        Echec(m_Dossier + "/" + nom, EINVAL);
        return {};
    }
    if (!CreerDossierTravail()) return {};
    // Made as Preparer makes it, which finds it there.
    const int erreur = CreerDossierDans(m_DescripteurTravail, Anciens(lot), 0777);
    if (erreur != 0 && erreur != EEXIST) {
        Echec(m_Travail + "/" + Anciens(lot), erreur);
        return {};
    }
    m_LotsEcrits.insert(lot);
    return m_Travail + "/" + Anciens(lot) + "/" + nom;
}

void CRemplacementFichiers::Ecarter(const std::string& chemin) { m_Ecartes.push_back(chemin); }

void CRemplacementFichiers::GarderDans(const std::string& dossier, int lot) { m_Gardes.emplace_back(lot, dossier); }

void CRemplacementFichiers::PrendreDans(const std::string& dossier, const std::vector<std::string>& noms) {
    m_Source = dossier;
    for (const std::string& nom : noms) m_Nouveaux.push_back(m_Dossier + "/" + nom);
}

void CRemplacementFichiers::PrendreAussiDans(const std::string& dossier, const std::vector<std::string>& noms) {
    m_Source2 = dossier;
    for (const std::string& nom : noms) m_Nouveaux2.push_back(m_Dossier + "/" + nom);
}

void CRemplacementFichiers::ContenuLu(const std::string& chemin, const std::string& empreinte) {
    m_ContenusLus.emplace_back(chemin, empreinte);
}

void CRemplacementFichiers::ConfirmerParNommage(const std::string& dossierFile) {
    m_DossierFile = dossierFile;
    m_ConfirmerParNommage = !dossierFile.empty();
}


int CRemplacementFichiers::RelireEmpreintes(SPlan& plan) {
    // What the files the user keeps are now, under the lock: every step on them checks it.
    if (!m_Formes.ContenuSuivi) return 0;
    const auto relire = [&](char etape, int dossier, const std::string& chemin, const std::string& nom) {
        if (!m_Formes.ContenuSuivi(nom)) return 0;
        // A file leaving that the caller read to decide: that reading, not a later one, is the
        // content its step must find.
        const auto lu = std::find_if(m_ContenusLus.begin(), m_ContenusLus.end(), [&](const auto& c) {
            return DossierDuChemin(c.first) == m_Dossier && NomDuChemin(c.first) == nom;
        });
        if (etape == 'R' && lu != m_ContenusLus.end()) {
            plan.Empreintes.push_back({etape, nom, lu->second});
            return 0;
        }
        std::string valeur;
        const int erreur = m_Formes.Empreinte ? m_Formes.Empreinte(dossier, nom, valeur) : EINVAL;
        if (erreur != 0) {
            Echec(chemin + "/" + nom, erreur == EINVAL || erreur == ELOOP ? kContenuAutre : erreur);
            return m_NumeroErreur;
        }
        plan.Empreintes.push_back({etape, nom, valeur});
        return 0;
    };
    for (const auto& r : plan.Retires)
        if (const int erreur = relire('R', m_Descripteur, m_Dossier, r.second)) return erreur;
    const auto source = [&](const std::string& nomSource, const std::string& sousDossier, SDescripteur& d,
                            std::string& chemin) {
        chemin = nomSource.empty() ? m_Travail + "/" + sousDossier : m_Dossier + "/" + nomSource;
        const int erreur = nomSource.empty() ? OuvrirDossier(m_DescripteurTravail, sousDossier, true, d.d)
                                             : OuvrirDossier(m_Descripteur, nomSource, true, d.d);
        if (erreur != 0) Echec(chemin, erreur);
        return erreur;
    };
    std::string chemin;
    if (std::any_of(plan.Nouveaux.begin(), plan.Nouveaux.end(), m_Formes.ContenuSuivi)) {
        SDescripteur nouveaux;
        if (const int erreur = source(plan.Source, kNouveaux, nouveaux, chemin)) return erreur;
        for (const std::string& n : plan.Nouveaux)
            if (const int erreur = relire('N', nouveaux.d, chemin, n)) return erreur;
    }
    if (std::any_of(plan.Nouveaux2.begin(), plan.Nouveaux2.end(), m_Formes.ContenuSuivi)) {
        SDescripteur nouveaux;
        if (const int erreur = source(plan.Source2, kNouveaux2, nouveaux, chemin)) return erreur;
        for (const std::string& n : plan.Nouveaux2)
            if (const int erreur = relire('M', nouveaux.d, chemin, n)) return erreur;
    }
    return 0;
}

bool CRemplacementFichiers::Preparer() {
    if (m_Prepare) return true;
    if (!CreerDossierTravail()) return false;
    SPlan plan;
    plan.Calculs = m_Calculs;
    // The plan names every file by its name in the folder.
    const auto nommer = [this](const std::string& chemin, std::string& nom) { return !(nom = NomDans(chemin)).empty(); };
    if (!m_Source.empty() && !nommer(m_Source, plan.Source)) return false;
    if (!m_Source2.empty() && !nommer(m_Source2, plan.Source2)) return false;
    for (const std::string& e : m_Ecartes)
        if (!nommer(e, plan.Ecartes.emplace_back())) return false;
    for (const std::string& n : m_Nouveaux)
        if (!nommer(n, plan.Nouveaux.emplace_back())) return false;
    for (const std::string& n : m_Nouveaux2)
        if (!nommer(n, plan.Nouveaux2.emplace_back())) return false;
    int lots = 1;
    // A file that a new one replaces leaves with the others.
    std::vector<std::pair<int, std::string>> retires = m_Retires;
    for (const std::vector<std::string>* nouveaux : {&m_Nouveaux, &m_Nouveaux2})
        for (const std::string& n : *nouveaux)
            if (std::none_of(retires.begin(), retires.end(), [&](const auto& r) { return r.second == n; }))
                retires.emplace_back(0, n);
    for (const auto& [lot, chemin] : retires) {
        if (lot < 0 || lot >= kLotsMax) return Echec(chemin, EINVAL);
        std::string nom;
        if (!nommer(chemin, nom)) return false;
        // Only the regular files that are there leave; a file that cannot be looked at stops the change.
        NatureChemin nature;
        if (const int erreur = NatureDans(m_Descripteur, nom, nature)) return Echec(chemin, erreur);
        if (nature == NatureChemin::Fichier) plan.Retires.emplace_back(lot, nom);
        lots = std::max(lots, lot + 1);
    }
    // A lot's files are kept only when some leave, or were written to be kept with them.
    for (const auto& [lot, dossier] : m_Gardes) {
        if (lot < 0 || lot >= kLotsMax) return Echec(dossier, EINVAL);
        lots = std::max(lots, lot + 1);
        std::string nom;
        if (!nommer(dossier, nom)) return false;
        if (m_LotsEcrits.count(lot) ||
            std::any_of(plan.Retires.begin(), plan.Retires.end(), [lot = lot](const auto& r) { return r.first == lot; }))
            plan.Gardes.emplace_back(lot, nom);
    }
    plan.Lots = lots;
    if (const int erreur = RelireEmpreintes(plan)) return Echec(m_Erreur, erreur);
    if (m_ConfirmerParNommage) {
        plan.Fichier = NomDuChemin(FichierLie());
        SDescripteur file;
        if (const int erreur = OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d)) return Echec(m_DossierFile, erreur);
        plan.File = IdentiteFile(file.d, m_DossierFile);
    }
    // This program writes no plan that it would not take up.
    if (m_Formes.PlanValide && !m_Formes.PlanValide(m_NomTravail, plan)) return Echec(NomRefuse(plan), EINVAL);
    if (plan.Source.empty()) {
        // Every new content must be there before anything moves.
        SDescripteur nouveaux;
        if (const int erreur = OuvrirDossier(m_DescripteurTravail, kNouveaux, true, nouveaux.d))
            return Echec(m_Travail + "/" + kNouveaux, erreur);
        struct stat dossier {};
        if (const int erreur = EtatDescripteur(m_Descripteur, dossier)) return Echec(m_Dossier, erreur);
        const gid_t groupe = GroupeDesNouveaux(dossier);
        for (const std::string& n : plan.Nouveaux) {
            NatureChemin nature;
            struct stat etat {};
            const std::string ecrit = m_Travail + "/" + kNouveaux + "/" + n;
            if (const int erreur = NatureDans(nouveaux.d, n, nature, &etat)) return Echec(ecrit, erreur);
            if (nature != NatureChemin::Fichier) return Echec(ecrit, ENOENT);
            // One written elsewhere and moved here (a lighting result) has that folder's group.
            // Not given when this user may not give it: the file is as good in its place.
            if (etat.st_gid != groupe) (void)ChangerGroupeDans(nouveaux.d, n, groupe);
        }
    } else if (const int erreur = SupprimerDossierVideDans(m_DescripteurTravail, kNouveaux)) {
        return Echec(m_Travail, erreur);
    }
    if (const int erreur = CreerDossierDans(m_DescripteurTravail, kEcartes)) return Echec(m_Travail, erreur);
    // A lot's folder that CheminGarde made already holds what is kept with its files.
    for (int lot = 0; lot < lots; ++lot)
        if (const int erreur = CreerDossierDans(m_DescripteurTravail, Anciens(lot), 0777); erreur != 0 && erreur != EEXIST)
            return Echec(m_Travail, erreur);
    // Written whole under another name, then renamed: a plan is there entire or not at all.
    const std::string texte = TextePlan(plan);
    SPlan relu;
    if (!LirePlan(texte, relu) || relu != plan) return Echec(m_Travail + "/" + kPlan, EINVAL);
    if (const int erreur = CreerFichierDans(m_DescripteurTravail, kPlanEcrit, texte))
        return Echec(m_Travail + "/" + kPlanEcrit, erreur);
    if (const int erreur = RenommerDans(m_DescripteurTravail, kPlanEcrit, m_DescripteurTravail, kPlan))
        return Echec(m_Travail + "/" + kPlanEcrit, erreur);
    if (const int erreur = SynchroniserDescripteur(m_DescripteurTravail)) return Echec(m_Travail, erreur);
    m_Plan = std::move(plan);
    m_Prepare = true;
    return true;
}

bool CRemplacementFichiers::Appliquer() {
    if (!Preparer()) return false;
    SDescripteur file;
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    bool fait = true;
    if (!m_Plan.Fichier.empty()) {
        d.FichierPropre = true;
        fait = !pas.Echoue(-1, m_DossierFile, OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d));
        d.File = file.d;
        pas.Dossiers[file.d] = m_DossierFile;
    }
    fait = fait && AppliquerPlan(d, m_Plan, pas);
    if (fait && !m_Plan.Fichier.empty()) {
        // What the queue file is before its naming, to tell it named if the naming is cut short.
        struct stat etat {};
        NatureChemin nature;
        fait = !pas.Echoue(file.d, m_Plan.Fichier, NatureDans(file.d, m_Plan.Fichier, nature, &etat));
        if (fait && nature != NatureChemin::Fichier) fait = !pas.Echoue(file.d, m_Plan.Fichier, ENOENT);
        fait = fait && Marquer(m_DescripteurTravail, kNommage, TexteNommage(etat), pas);
    }
    if (fait) return true;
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
    if (m_Travail.empty()) return true;
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    if (m_Plan.Fichier.empty()) {
        // The mark makes the change hold; without it, the plan removed does: a folder without
        // one is only to be removed. When neither can be done, the change does not hold, and a
        // mark that could not be synced is taken back: what the caller is told is what the next
        // take-up finds.
        SPas marque = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
        const int creation = CreerFichierDans(m_DescripteurTravail, kConfirme, {});
        bool tient = false;
        if (creation == 0 || creation == EEXIST) {
            tient = !marque.Echoue(m_DescripteurTravail, ".", SynchroniserDescripteur(m_DescripteurTravail));
            if (!tient) {
                const int reprise = SupprimerDans(m_DescripteurTravail, kConfirme);
                tient = reprise != 0 && reprise != ENOENT;   // the mark stays: the change holds
            }
        } else {
            marque.Echoue(m_DescripteurTravail, kConfirme, creation);
        }
        if (!tient) {
            const int erreur = SupprimerDans(m_DescripteurTravail, kPlan);
            tient = erreur == 0 || erreur == ENOENT;
            if (!tient) marque.Echoue(m_DescripteurTravail, kPlan, erreur);
            // The removal not on the disk: the plan goes back, so that the change is undone
            // below; if it cannot, what is left without a plan holds, as a take-up will find it.
            if (tient && marque.Echoue(m_DescripteurTravail, ".", SynchroniserDescripteur(m_DescripteurTravail)))
                tient = CreerFichierDans(m_DescripteurTravail, kPlan, TextePlan(m_Plan)) != 0 ||
                        SynchroniserDescripteur(m_DescripteurTravail) != 0;
        }
        if (!tient) {
            Annuler();
            if (m_Restes.empty()) Echec(marque.Chemin, marque.Numero);
            return false;
        }
    } else {
        // Named: the change holds whatever becomes of its folder. A naming in two steps whose
        // second one failed left the temporary name beside the queue name: it goes now.
        Marquer(m_DescripteurTravail, kConfirme, {}, pas);
        SDescripteur file;
        struct stat etat {};
        NatureChemin nature;
        if (OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d) == 0 &&
            NatureDans(file.d, m_Plan.Fichier, nature, &etat) == 0 && nature == NatureChemin::Fichier && etat.st_nlink > 1)
            SupprimerDans(file.d, m_Plan.Fichier);
    }
    // A folder that cannot be removed now is removed by whoever takes it up.
    SPas suppression = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    Clore(SupprimerTravail(d, m_NomTravail, suppression), suppression.Chemin, suppression.Numero);
    return true;
}

bool CRemplacementFichiers::Annuler() {
    if (m_Travail.empty()) {
        Liberer();
        return true;
    }
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    SDescripteur file;
    if (!m_Plan.Fichier.empty()) {
        d.FichierPropre = OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d) == 0;
        d.File = file.d;
        pas.Dossiers[file.d] = m_DossierFile;
    }
    const bool fait = m_Prepare ? Defaire(d, m_NomTravail, m_Plan, pas) : SupprimerTravail(d, m_NomTravail, pas);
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
    m_NomTravail.clear();
    m_FichierLie.clear();
    m_Prepare = false;
    return fait;
}