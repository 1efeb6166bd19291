// The manager's frame: construction, clock and paths, the order of a scan (Scruter), the
// operations that change a calculation's files on threads of their own and the taking in of their
// results, and what a calculation path is. The scan's steps live in the files beside it (the
// class's header lists them).
#include "manager/CGestionnaireCalculs.h"

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/ProjetMisAPart.h"
#include "manager/CGestionnaireCalculsInterne.h"
#include "manager/VeilleurMoteurs.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"

#include <algorithm>
#include <sys/stat.h>

// Whether the row is one of the calculation `base` (split: one of its parts).
bool RangeeDuCalcul(const LigneCalcul& ligne, const std::string& base, bool partie) {
    if (!partie) return ligne.Chemin == base && ligne.Parallele != "O";
    return ligne.Parallele == "O" && CGestionnaireCalculs::BaseCalcul(ligne.Chemin) == base;
}

std::string CGestionnaireCalculs::MessageDeCellule(std::string message) {
    if (message.size() > kLongueurMessageReporteMax) message.resize(kLongueurMessageReporteMax);
    std::replace_if(message.begin(), message.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return message;
}

CGestionnaireCalculs::CGestionnaireCalculs() : m_Horloge([] { return QDateTime::currentDateTime(); }) {}

std::optional<std::pair<long long, long>> CGestionnaireCalculs::DateDossier(const std::string& dossier) {
    struct stat etat;
    if (stat(dossier.c_str(), &etat) != 0) return {};
    return std::pair<long long, long>{etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec};
}

CGestionnaireCalculs::~CGestionnaireCalculs() {
    for (auto& [base, operation] : m_Operations)
        if (operation.Fil.joinable()) operation.Fil.join();
}

void CGestionnaireCalculs::DefinirHorloge(std::function<QDateTime()> horloge) {
    m_Horloge = horloge ? std::move(horloge) : [] { return QDateTime::currentDateTime(); };
}

QDateTime CGestionnaireCalculs::Maintenant() const { return m_Horloge(); }

std::string CGestionnaireCalculs::RepertoireSolveur() const { return RepertoireRacine() + "/solveur/acoustique"; }
std::string CGestionnaireCalculs::CheminMoteur() const { return RepertoireSolveur() + "/Quavix2"; }
std::string CGestionnaireCalculs::CheminConsolidation() const { return RepertoireSolveur() + "/Joinwell"; }
std::string CGestionnaireCalculs::CheminSignal() const { return CheminSignalAffiche(); }
std::string CGestionnaireCalculs::CheminFileAttente(int k) const { return ::CheminFileAttente(RepertoireSolveur(), k); }

void CGestionnaireCalculs::DefinirInterruption(std::function<bool()> interrompre) {
    m_Interrompre = std::move(interrompre);
}

bool CGestionnaireCalculs::Scruter(int limite) {
    RecueillirOperations();
    ActualiserEtats();
    const bool signal = TraiterSignal();
    if (Interrompu()) return signal;
    PoursuivreRetraits();
    if (Interrompu()) return signal;
    ImporterFilesAttente();
    if (Interrompu()) return signal;
    LancerCalculsDus(limite);
    if (Interrompu()) return signal;
    ConsoliderCalculs();
    RetirerLignesRemplacees();
    EnregistrerEtat();
    return signal;
}

void CGestionnaireCalculs::DefinirSignalOperation(std::function<void()> signal) { m_SignalOperation = std::move(signal); }

bool CGestionnaireCalculs::LancerOperation(const std::string& base, bool partie, GenreOperation genre, TravailOperation travail) {
    if (m_Operations.count(base)) return false;
    SOperation operation;
    operation.Genre = genre;
    operation.Partie = partie;
    operation.Relancee = std::make_shared<std::atomic<bool>>(false);
    std::promise<SResultatOperation> promesse;
    operation.Resultat = promesse.get_future();
    // The thread gets copies of all it reads: the rows and the manager's maps are this thread's.
    std::function<bool()> relance = Relance(base, operation.Relancee);
    const std::string dossier = DossierDuChemin(base);
    try {
        operation.Fil = std::thread([promesse = std::move(promesse), travail = std::move(travail), relance = std::move(relance),
                                     dossier, signal = m_SignalOperation]() mutable {
            SResultatOperation resultat;
            try {
                resultat = travail(relance);
            } catch (const std::exception& erreur) {
                // Nothing is known to have changed: the row says it, and the next scan tries again.
                resultat = {};
                resultat.Raison = erreur.what();
            }
            // Taken once it has ended: what the operation itself changed there (the folder's lock
            // file made) is no change for a withdrawal waiting for a person.
            resultat.DateDossier = DateDossier(dossier);
            promesse.set_value(std::move(resultat));
            if (signal) signal();
        });
    } catch (const std::system_error&) {
        return false;   // no thread to be had now
    }
    m_Operations.emplace(base, std::move(operation));
    return true;
}

bool CGestionnaireCalculs::RecueillirOperations() {
    bool changee = false;
    for (auto operation = m_Operations.begin(); operation != m_Operations.end();) {
        SOperation& o = operation->second;
        if (o.Resultat.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++operation;
            continue;
        }
        o.Fil.join();
        const SResultatOperation resultat = o.Resultat.get();
        const std::string base = operation->first;
        const GenreOperation genre = o.Genre;
        const bool partie = o.Partie;
        operation = m_Operations.erase(operation);
        changee |= AppliquerOperation(base, genre, partie, resultat);
    }
    if (changee) EnregistrerEtat();
    return changee;
}

void CGestionnaireCalculs::AttendreOperations() {
    for (auto& [base, operation] : m_Operations) operation.Resultat.wait();
    RecueillirOperations();
}

bool CGestionnaireCalculs::AppliquerOperation(const std::string& base, GenreOperation genre, bool partie,
                                              const SResultatOperation& resultat) {
    if (!resultat.ProjetGarde.empty()) {
        // Told while the manager runs: the user needs it to find their settings again.
        m_ProjetsMisAPart.push_back(Texte("GC_PROJET_MIS_A_PART", TexteDeChemin(NomDuChemin(base)),
                                          TexteRaisonProjetGarde(resultat.RaisonGarde, base, resultat.ProjetGarde),
                                          TexteDeChemin(resultat.ProjetGarde)));
        if (m_ProjetsMisAPart.size() > 3) m_ProjetsMisAPart.erase(m_ProjetsMisAPart.begin());
    }
    switch (genre) {
    case GenreOperation::Reglement: return AppliquerReglement(base, partie, resultat);
    case GenreOperation::Echec: {
        // A launch of the calculation queued meanwhile owns its files now.
        if (!m_EchecsEnSuspens.count(base)) return false;
        if (resultat.Fait) m_EchecsEnSuspens.erase(base);
        const std::vector<LigneCalcul> avant = m_Lignes;
        const bool reporte = !resultat.Fait && !resultat.Raison.empty();
        DireEchecLancement(base, partie, reporte ? Texte("GC_LANCEMENT_REPORTE", resultat.Raison) : std::string());
        return m_Lignes != avant;
    }
    case GenreOperation::Retrait:
        break;
    }
    const std::vector<size_t> rangees = RangeesRetirees(base);
    if (rangees.empty()) return false;   // taken by a launch queued meanwhile
    if (resultat.Fait) {
        m_RetraitsBloques.erase(base);
        for (auto j = rangees.rbegin(); j != rangees.rend(); ++j) SupprimerLigne(static_cast<int>(*j));
        return true;
    }
    // Nothing was deleted: the rows stay, saying why, and a later scan tries again; at once, or,
    // when only a person can unblock it, once the folder changed or its delay has passed.
    const bool rendre = m_Lignes[rangees.front()].Retrait == RetraitCalcul::Rendre;
    std::string message = Texte(rendre ? "GC_RETRAIT_RENDRE" : "GC_RETRAIT_SUPPRIMER");
    if (resultat.AttendUnePersonne) {
        NoterBlocage(m_RetraitsBloques[base], resultat);
        message += Texte("GC_RETRAIT_BLOQUE", resultat.Raison);
    } else {
        m_RetraitsBloques.erase(base);
        if (!resultat.Raison.empty()) message += Texte("GC_RETRAIT_REPORTE", resultat.Raison);
    }
    for (size_t j : rangees) m_Lignes[j].Message = MessageDeCellule(message);
    return true;
}

bool CGestionnaireCalculs::BlocageEchu(const SRetraitBloque& bloque, const std::string& base) const {
    const QDateTime maintenant = Maintenant();
    const bool echu = maintenant < bloque.Essai || bloque.Essai.secsTo(maintenant) >= bloque.Delai;
    return echu || DateDossier(DossierDuChemin(base)) != bloque.DateDossier;
}

void CGestionnaireCalculs::NoterBlocage(SRetraitBloque& bloque, const SResultatOperation& resultat) const {
    bloque.Delai = bloque.Delai == 0 ? kDelaiRetraitMin : std::min(2 * bloque.Delai, kDelaiRetraitMax);
    bloque.Essai = Maintenant();
    bloque.DateDossier = resultat.DateDossier;
    bloque.Raison = resultat.Raison;
}

std::string CGestionnaireCalculs::BaseCalcul(const std::string& chemin) {
    const size_t barre = chemin.find_last_of('/');
    const size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
    const size_t souligne = chemin.find_last_of('_');
    if (souligne == std::string::npos || souligne < debutNom) return chemin;
    return chemin.substr(0, souligne);
}

bool CGestionnaireCalculs::CheminCalculValide(const std::string& chemin, bool partie) {
    return CheminCalculBienForme(chemin, partie) && DossierExiste(DossierDuChemin(chemin));
}

bool CGestionnaireCalculs::CheminCalculBienForme(const std::string& chemin, bool partie) {
    if (chemin.empty() || chemin.size() > kLongueurCheminFileMax || chemin.front() != '/') return false;
    if (chemin.find_first_of("\t\r\n") != std::string::npos) return false;
    const std::string nom = NomDuChemin(chemin);
    if (nom.empty() || nom == "." || nom == "..") return false;
    if (partie) {
        const size_t souligne = nom.find_last_of('_');
        if (souligne == std::string::npos || souligne == 0 || souligne + 1 >= nom.size()) return false;
        if (!std::all_of(nom.begin() + souligne + 1, nom.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return true;
}
