#include "manager/CGestionnaireCalculs.h"

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "core/ProjetMisAPart.h"
#include "manager/VeilleurMoteurs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// The waiting rows not due yet whose files one scan reads, at most: a deferred queue of ninety
// thousand rows is read in turn, a few seconds for the whole, instead of a second at each scan.
constexpr size_t kAttentesLuesParScrutation = 5000;

// The due waiting rows whose files one scan reads, at most, in turn. A split calculation queues
// a thousand parts at once: reading them all at every part's end would cost the square of its
// parts. A row about to start has its files read again right before (LancerCalculsDus), so no
// launch rests on an older look.
constexpr size_t kAttentesDuesLuesParScrutation = 64;

// The start texts kept read at most; a queue holds few distinct ones.
constexpr size_t kNombreDepartsRetenus = 4096;

// The engine's log and error lines are read up to this length.
constexpr size_t kLongueurMessageMax = 511;

const char kLigneFinConsolidation[] = "Temps écoulé : X heure(s) X minute(s) XX.X seconde(s)\n";

// Writes the whole content of the regular file at `chemin`, created when absent: false when a link
// or anything else stands at that name (left as it is), or when the write fails.
bool EcrireFichierRegulier(const std::string& chemin, const std::string& texte) {
    FILE* f = OuvrirFluxRegulier(chemin, "wb");
    if (!f) return false;
    const bool complet = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
    return std::fclose(f) == 0 && complet;
}


// The last line of a log without its end; false when the file cannot be opened or is empty.
bool DerniereLigne(const std::string& chemin, std::string& ligne) {
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f) return false;
    std::string lue;
    bool trouvee = false;
    while (LireLigneTexte(f, lue, kLongueurMessageMax)) {
        ligne = lue;
        trouvee = true;
    }
    std::fclose(f);
    return trouvee;
}

bool PremiereLigne(const std::string& chemin, std::string& ligne) {
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f) return false;
    std::string lue;
    const bool trouvee = LireLigneTexte(f, lue, kLongueurMessageMax);
    std::fclose(f);
    if (trouvee) ligne = lue;
    return trouvee;
}

// The start text as a date and time: the short date format of the program's locale (the one the
// launch window wrote it in), a blank, "HH:mm" (or with seconds). Two-digit years are taken in this
// century.
QDateTime LireDepart(const std::string& texte) {
    const QString t = QString::fromLatin1(texte.c_str());
    const QLocale locale;
    const QString formatDate = locale.dateFormat(QLocale::ShortFormat);
    for (const char* formatHeure : {"HH:mm", "HH:mm:ss"}) {
        QDateTime d = locale.toDateTime(t, formatDate + ' ' + QLatin1String(formatHeure));
        if (!d.isValid()) continue;
        if (!formatDate.contains(QLatin1String("yyyy")) && d.date().year() < 2000) d = d.addYears(100);
        return d;
    }
    return {};
}

// Whether a queue line asks for a run its calculation's files already hold. A launch takes the
// calculation's files away (a split one's base files with its parts') before it names its queue
// file, so a line beside a log was served: read again from a queue file that could not be
// deleted. Consolidation removes the parts' files and leaves the base's log.
bool DemandeDejaServie(const LigneCalcul& demande) {
    if (FichierExiste(demande.Chemin + ".log")) return true;
    return demande.Parallele == "O" && !FichierExiste(demande.Chemin + ".dat") &&
           FichierExiste(CGestionnaireCalculs::BaseCalcul(demande.Chemin) + ".log");
}

// A split calculation's parts are read with its base; another's folder is not listed for them.
LectureParties LesParties(bool partie) { return partie ? LectureParties::Lues : LectureParties::Aucune; }

// Whether the row is one of the calculation `base` (split: one of its parts).
bool RangeeDuCalcul(const LigneCalcul& ligne, const std::string& base, bool partie) {
    if (!partie) return ligne.Chemin == base && ligne.Parallele != "O";
    return ligne.Parallele == "O" && CGestionnaireCalculs::BaseCalcul(ligne.Chemin) == base;
}

// How long a change of a calculation's files made by a scan waits for another one: the next
// scan tries again.
constexpr int kAttenteChangement = 100;

// Whether one of the names is a working folder of a change of calculations' files
// ("<nom>.<genre>.XXXXXX"). Told from the names alone.
bool NomsDeChangement(const std::vector<std::string>& noms) {
    return std::any_of(noms.begin(), noms.end(), [](const std::string& nom) {
        const SNomTravail travail = LireNomTravail(nom);
        return !travail.Calcul.empty() &&
               std::find(kSuffixesChangements.begin(), kSuffixesChangements.end(), travail.Genre) != kSuffixesChangements.end();
    });
}

// The folders whose listings are remembered at most: a queue's calculations lie in a few.
constexpr size_t kNombreListesRetenues = 256;

}  // namespace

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

bool CGestionnaireCalculs::ChangementLaisseDans(const std::string& dossier) {
    const auto identite = [&dossier]() -> std::optional<SIdentiteDossier> {
        struct stat etat;
        if (stat(dossier.c_str(), &etat) != 0) return {};
        return SIdentiteDossier{etat.st_dev, etat.st_ino, {etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec},
                                {etat.st_ctim.tv_sec, etat.st_ctim.tv_nsec}};
    };
    timespec debut {};
    clock_gettime(CLOCK_REALTIME, &debut);
    const std::optional<SIdentiteDossier> avant = identite();
    if (!avant) return true;   // cannot be told: as if there were one
    const auto vu = m_ChangementsVus.find(dossier);
    if (vu != m_ChangementsVus.end() && vu->second.Dossier == *avant &&
        (vu->second.Sure || vu->second.Actualisation == m_Actualisation))
        return vu->second.Laisse;

    std::vector<std::string> noms;
    if (ListerDossier(dossier, noms) != 0) return true;
    const bool laisse = NomsDeChangement(noms);
    // Remembered only when the folder did not change meanwhile. Across refreshes, only when its last
    // change is well before the listing: within one tick of the file times, a working folder
    // made after the listing could leave the same dates.
    const std::optional<SIdentiteDossier> apres = identite();
    if (apres == avant) {
        if (m_ChangementsVus.size() >= kNombreListesRetenues) m_ChangementsVus.clear();
        const auto derniere = std::max(avant->Modification[0], avant->Changement[0]);
        m_ChangementsVus[dossier] = {*avant, derniere + kMargeDateDossier < debut.tv_sec, m_Actualisation, laisse};
    } else {
        m_ChangementsVus.erase(dossier);
    }
    return laisse;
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

bool CGestionnaireCalculs::ProcessusTermine(pid_t pid) {
    int statut = 0;
    pid_t fini;
    do {
        fini = waitpid(pid, &statut, WNOHANG);
    } while (fini < 0 && errno == EINTR);
    // Collected by someone else (ECHILD) counts as ended too.
    const bool termine = fini == pid || fini < 0;
    if (termine) m_Enfants.erase(std::remove(m_Enfants.begin(), m_Enfants.end(), pid), m_Enfants.end());
    return termine;
}

void CGestionnaireCalculs::DefinirSignalOperation(std::function<void()> signal) { m_SignalOperation = std::move(signal); }

void CGestionnaireCalculs::DefinirSignalFinMoteur(std::function<void()> signal) {
    m_Veilleur.reset();
    if (signal) m_Veilleur = std::make_unique<CVeilleurMoteurs>(std::move(signal));
}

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

namespace {

// A row's message followed by `suite` (" ; ..."); on a row without one (an interrupted run's),
// `suite` alone, as a sentence.
std::string MessageSuivi(const std::string& message, const std::string& suite) {
    if (!message.empty()) return message + suite;
    std::string texte = suite.starts_with(" ; ") ? suite.substr(3) : suite;
    if (!texte.empty() && texte[0] >= 'a' && texte[0] <= 'z') texte[0] = static_cast<char>(texte[0] - 'a' + 'A');
    return texte;
}

}  // namespace

bool CGestionnaireCalculs::AppliquerReglement(const std::string& base, bool partie, const SResultatOperation& resultat) {
    // Left for a failed start meanwhile: that puts the files back whole.
    if (!m_PrecedentsEnSuspens.count(base)) return false;
    if (resultat.Fait) {
        const size_t avant = m_ReglementsBloques.count(base);
        SortirPrecedentsEnSuspens(base);
        return avant > 0;
    }
    // Read otherwise under the lock: the next scan chooses again, the rows saying what they said.
    if (resultat.Raison.empty()) return false;
    // Its finished rows say why after their own message, as a withdrawal's do.
    SReglementBloque& bloque = m_ReglementsBloques[base];
    if (resultat.AttendUnePersonne) NoterBlocage(bloque.Blocage, resultat);
    else bloque.Blocage = {};
    const std::string suite = Texte(resultat.AttendUnePersonne ? "GC_PRECEDENTS_BLOQUES" : "GC_PRECEDENTS_REPORTES", resultat.Raison);
    bool changee = false;
    for (LigneCalcul& ligne : m_Lignes) {
        if (ligne.Chemin.empty() || !EtatFinal(ligne.Etat) || RetraitEnCours(ligne) || !RangeeDuCalcul(ligne, base, partie)) continue;
        auto& [propre, dit] = bloque.Messages[ligne.Chemin];
        if (ligne.Message != dit) propre = ligne.Message;   // its own, or one it was given since
        dit = MessageDeCellule(MessageSuivi(propre, suite));
        changee |= ligne.Message != dit;
        ligne.Message = dit;
    }
    return changee;
}

void CGestionnaireCalculs::SortirPrecedentsEnSuspens(const std::string& base) {
    m_PrecedentsEnSuspens.erase(base);
    const auto bloque = m_ReglementsBloques.find(base);
    if (bloque == m_ReglementsBloques.end()) return;
    for (LigneCalcul& ligne : m_Lignes)
        if (const auto m = bloque->second.Messages.find(ligne.Chemin); m != bloque->second.Messages.end() && ligne.Message == m->second.second)
            ligne.Message = m->second.first;
    m_ReglementsBloques.erase(bloque);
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

void CGestionnaireCalculs::ActualiserEtats() {
    ++m_Actualisation;   // the folders' listings of an earlier refresh are not trusted as such
    // Collect ended engines first: a run's files are final once its process has gone.
    const std::vector<pid_t> enfants = m_Enfants;
    for (pid_t pid : enfants) ProcessusTermine(pid);   // an ended one leaves m_Enfants

    // The waiting rows neither started nor restored are read a bounded number a scan, the due
    // ones and those not due yet each in turn from where the last scan left them; every other
    // live row is read at every scan.
    const size_t nombre = m_Lignes.size();
    enum : char { kAutre, kDue, kDifferee };
    std::vector<char> genres(nombre, kAutre);
    std::optional<QDateTime> maintenant;
    for (size_t i = 0; i < nombre; ++i) {
        const LigneCalcul& ligne = m_Lignes[i];
        if (ligne.Chemin.empty() || ligne.Etat != kEtatEnAttente || m_Lances.count(ligne.Chemin)) continue;
        if (!EstDue(ligne, maintenant)) genres[i] = kDifferee;
        else if (!m_Repris.count(ligne.Chemin)) genres[i] = kDue;
    }
    std::vector<char> lire(nombre, 0);
    const auto choisir = [&](char genre, size_t borne, size_t& prochaine) {
        const size_t debut = prochaine < nombre ? prochaine : 0;
        prochaine = 0;
        size_t lectures = 0;
        for (size_t k = 0; k < nombre; ++k) {
            const size_t i = (debut + k) % nombre;
            if (genres[i] != genre) continue;
            if (lectures == borne) {
                prochaine = i;
                return;
            }
            lire[i] = 1;
            ++lectures;
        }
    };
    choisir(kDifferee, kAttentesLuesParScrutation, m_ProchaineAttente);
    choisir(kDue, kAttentesDuesLuesParScrutation, m_ProchaineAttenteDue);

    std::vector<size_t> lues;   // the live rows refreshed, for their kept results
    for (size_t i = 0; i < nombre; ++i) {
        LigneCalcul& ligne = m_Lignes[i];
        if (ligne.Chemin.empty()) continue;
        if (ligne.Etat != kEtatEnAttente && ligne.Etat != kEtatEnCours) continue;
        if (genres[i] != kAutre && !lire[i]) continue;
        if (Interrompu()) return;
        const auto lance = m_Lances.find(ligne.Chemin);
        if (m_Repris.count(ligne.Chemin)) {
            const LigneCalcul restauree = ligne;
            ActualiserLigne(ligne);
            if (ligne.Etat != kEtatInterrompu) {
                m_Repris.erase(ligne.Chemin);
            } else if (RetirerJournalPerime(ligne)) {
                // Its engine died with the manager that started it, before its end: the stale
                // log went, and the run starts again from its input.
                m_Repris.erase(ligne.Chemin);
                ActualiserLigne(ligne);
            } else {
                // As restored, never started, until its stale log can go at a later scan.
                ligne = restauree;
            }
        } else if (!ActualiserLigneAttendue(ligne)) {
            continue;   // its files were replaced behind the manager: the row leaves
        }
        lues.push_back(i);
        if (lance == m_Lances.end()) continue;
        const bool engineVivant = std::find(m_Enfants.begin(), m_Enfants.end(), lance->second) != m_Enfants.end();
        // The engine creates its log, then locks it: in between, the unlocked log reads as an
        // interrupted run (or a failed one, beside an old ".err"). While the engine lives, that is
        // a log being opened, not a final state.
        if (engineVivant && (ligne.Etat == kEtatInterrompu || ligne.Etat == kEtatNOK)) ligne.Etat = kEtatEnAttente;
        if (ligne.Etat != kEtatEnAttente) {
            m_Lances.erase(lance);  // its log is there: the files tell the rest
        } else if (!engineVivant) {
            // The engine ended without writing its log: shown in error once, never restarted.
            ligne.Etat = kEtatNOK;
            ligne.Message = kMessageErreurLancement;
            m_Lances.erase(lance);
        } else {
            ligne.Message = kMessageCalculLance;  // started, its log not created yet
        }
    }
    // Calculations whose engine could not be started, whose files an earlier scan could not put back.
    for (const auto& [base, partie] : std::map<std::string, bool>(m_EchecsEnSuspens)) {
        if (Interrompu()) return;
        SuivreEchecLancement(base, partie);
    }
    // Kept results that an earlier scan could not forget or give back.
    for (const auto& [base, partie] : std::map<std::string, bool>(m_PrecedentsEnSuspens)) {
        if (Interrompu()) return;
        ReglerResultatsPrecedents(base, partie);
    }
    for (size_t i : lues)
        if (m_Lignes[i].Etat != kEtatEnAttente) SuivreResultatsPrecedents(i);
}

void CGestionnaireCalculs::SuivreResultatsPrecedents(size_t i) {
    const LigneCalcul& ligne = m_Lignes[i];
    const bool partie = ligne.Parallele == "O";
    if (!CheminCalculValide(ligne.Chemin, partie)) return;
    // A run whose engine has not started calculating yet leaves them where they are.
    if (!EtatFinal(ligne.Etat) && LirePidCalcul(ligne.Chemin + ".log") == 0) return;
    ReglerResultatsPrecedents(partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin, partie);
}

void CGestionnaireCalculs::ReglerResultatsPrecedents(const std::string& base, bool partie) {
    // A calculation that could not start has its files, kept results included, put back whole.
    if (m_EchecsEnSuspens.count(base)) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    m_PrecedentsEnSuspens[base] = partie;
    if (OperationEnCours(base)) return;
    // Nothing kept, no project kept for a launch this run ended, and no change of the folder left
    // half-done that may hold them out of their place: nothing to do. A change left so is taken
    // up by the operation, under the lock.
    const bool gardes = DossierExiste(DossierResultatsPrecedents(base)) || ChangementLaisseDans(DossierDuChemin(base));
    if (!gardes && !ProjetGardeFini(base)) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    // The engine writes its pid once it has taken its input and its parameters and starts
    // calculating: from then on the new results are the calculation's, and the kept ones can
    // only go. Never given back over a part that calculated, even when forgetting failed; and
    // neither while that cannot be told. Read here to choose, and read again by the operation
    // under the lock once every leftover of the folder is taken up: when it reads otherwise,
    // nothing is done and the next scan chooses again.
    const int commence = CalculACommence(base, LesParties(partie));
    if (commence < 0) return;
    // Without kept results, only a run that started calculating has something to forget.
    if (commence == 0 && !gardes) {
        SortirPrecedentsEnSuspens(base);
        return;
    }
    if (commence == 0) {
        for (const LigneCalcul& autre : m_Lignes) {
            if (autre.Chemin.empty()) continue;
            if (autre.Chemin != base && (autre.Parallele != "O" || BaseCalcul(autre.Chemin) != base)) continue;
            // A run still to end decides when it does; a withdrawal gives them back itself.
            if (!EtatFinal(autre.Etat) || RetraitEnCours(autre)) {
                SortirPrecedentsEnSuspens(base);
                return;
            }
        }
    }
    // One that waits for a person is tried again once its folder has changed or its delay passed.
    if (const auto bloque = m_ReglementsBloques.find(base);
        bloque != m_ReglementsBloques.end() && bloque->second.Blocage.Delai > 0 && !BlocageEchu(bloque->second.Blocage, base))
        return;
    const auto travail = [base, partie, commence, solveur = RepertoireSolveur()](const std::function<bool()>& relance) {
        SResultatOperation resultat;
        SSuiviRestitution suivi;
        if (commence > 0) {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) > 0; };
            resultat.Fait = OublierResultatsPrecedents(base, solveur, resultat.Raison, &suivi);
        } else {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) == 0; };
            resultat.Fait =
                RestaurerResultatsPrecedents(base, solveur, resultat.Raison, relance, false, &suivi) != Restitution::Impossible;
        }
        resultat.AttendUnePersonne = suivi.AttendUnePersonne;
        resultat.ProjetGarde = suivi.ProjetGarde;
        resultat.RaisonGarde = suivi.RaisonGarde;
        return resultat;
    };
    LancerOperation(base, partie, GenreOperation::Reglement, travail);
}

void CGestionnaireCalculs::SuivreEchecLancement(const std::string& base, bool partie) {
    SortirPrecedentsEnSuspens(base);
    m_EchecsEnSuspens[base] = partie;
    if (OperationEnCours(base)) return;
    // A part started a moment ago opens its files soon: nothing of the calculation moves before
    // its engine has ended.
    for (const LigneCalcul& ligne : m_Lignes) {
        if (RangeeDuCalcul(ligne, base, partie) && m_Lances.count(ligne.Chemin)) {
            const std::string raison = Texte("GC_MOTEUR_DEMARRE", TexteDeChemin(ligne.Chemin));
            DireEchecLancement(base, partie, Texte("GC_LANCEMENT_REPORTE", raison));
            return;
        }
    }
    // Once an engine of it has started calculating, the kept results are the calculation's no
    // more: never given back over a part that calculated. Read again under the lock.
    int erreur = 0;
    const int commence = CalculACommence(base, LesParties(partie), &erreur);
    if (commence < 0) {
        DireEchecLancement(base, partie,
                           Texte("GC_LANCEMENT_REPORTE", Texte("MSG_RESTITUTION_ETAPE", TexteDeChemin(DossierDuChemin(base)),
                                                               RaisonErreurSysteme(erreur))));
        return;
    }
    const auto travail = [base, partie, commence, solveur = RepertoireSolveur()](const std::function<bool()>& relance) {
        SResultatOperation resultat;
        SSuiviRestitution suivi;
        if (commence > 0) {
            suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) > 0; };
            if (!OublierResultatsPrecedents(base, solveur, resultat.Raison, &suivi)) {
                resultat.AttendUnePersonne = suivi.AttendUnePersonne;
                return resultat;
            }
        }
        // The calculation's files leave all together, the kept ones taking their names; never
        // while an engine holds one of them, nor over a part that calculated.
        suivi.Encore = [&] { return CalculACommence(base, LesParties(partie)) == 0 || !DossierExiste(DossierResultatsPrecedents(base)); };
        resultat.Fait = RestaurerResultatsPrecedents(base, solveur, resultat.Raison, relance, /*supprimerSinon*/ true, &suivi) !=
                        Restitution::Impossible;
        resultat.AttendUnePersonne = suivi.AttendUnePersonne;
        resultat.ProjetGarde = suivi.ProjetGarde;
        resultat.RaisonGarde = suivi.RaisonGarde;
        return resultat;
    };
    const bool lancee = LancerOperation(base, partie, GenreOperation::Echec, travail);
    // Said at the first try; a later one leaves the reason of the last in place.
    if (lancee && std::any_of(m_Lignes.begin(), m_Lignes.end(), [&](const LigneCalcul& l) {
            return l.Etat == kEtatNOK && RangeeDuCalcul(l, base, partie) && l.Message == kMessageErreurLancement;
        }))
        DireEchecLancement(base, partie, Texte("GC_LANCEMENT_EN_COURS"));
}

void CGestionnaireCalculs::DireEchecLancement(const std::string& base, bool partie, const std::string& suite) {
    const std::string message = MessageDeCellule(kMessageErreurLancement + suite);
    const std::string_view erreur = kMessageErreurLancement;
    for (LigneCalcul& ligne : m_Lignes)
        if (ligne.Etat == kEtatNOK && RangeeDuCalcul(ligne, base, partie) && ligne.Message.compare(0, erreur.size(), erreur) == 0)
            ligne.Message = message;
}

bool CGestionnaireCalculs::RetirerJournalPerime(const LigneCalcul& ligne) {
    const bool partie = ligne.Parallele == "O";
    // Nothing is deleted below a path that is not a calculation's.
    if (!CheminCalculValide(ligne.Chemin, partie)) return true;
    // No change of the calculation's files is under way or left half-done meanwhile.
    const std::string base = partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin;
    if (OperationEnCours(base)) return false;
    CRemplacementFichiers verrou(base + ".restitution", FormesCalculs(), kAttenteChangement);
    verrou.DefinirDossierFile(RepertoireSolveur());
    if (!verrou.Verrouiller()) return false;
    // Still as it was read: a log that no engine holds, without its end.
    if (EtatFichiersCalcul(ligne.Chemin) != ETAT_INTERROMPU) return true;
    const int erreur = SupprimerFichierSeul(ligne.Chemin + ".log");
    return erreur == 0 || erreur == ENOENT;
}

void CGestionnaireCalculs::ActualiserLigne(LigneCalcul& ligne) {
    const std::string& p = ligne.Chemin;
    std::string texte;
    switch (EtatFichiersCalcul(p)) {
    case ETAT_EN_ATTENTE:
        ligne.Etat = kEtatEnAttente;
        ligne.Message.clear();
        break;
    case ETAT_EN_COURS:
        ligne.Etat = kEtatEnCours;
        if (DerniereLigne(p + ".log", texte)) ligne.Message = texte;
        break;
    case ETAT_TERMINE:
        ligne.Etat = kEtatOK;
        texte = LigneTempsEcoule(p + ".log");
        if (!texte.empty() && texte.back() == '\n') texte.pop_back();
        if (!texte.empty() && texte.back() == '\r') texte.pop_back();
        ligne.Message = texte;
        break;
    case ETAT_ERREUR:
        ligne.Etat = kEtatNOK;
        if (PremiereLigne(p + ".err", texte)) ligne.Message = texte;
        break;
    case ETAT_INTERROMPU:
        // The progress line of a run that will not go on ("Temps restant estimé ...") goes.
        ligne.Etat = kEtatInterrompu;
        ligne.Message.clear();
        break;
    default:
        ligne.Etat = kEtatInconnu;
        ligne.Message = kMessageEtatInconnu;
        break;
    }
}

bool CGestionnaireCalculs::ActualiserLigneAttendue(LigneCalcul& ligne) {
    const LigneCalcul avant = ligne;
    ActualiserLigne(ligne);
    const SEmpreinteFichier entree = EmpreinteFichierSansLien(ligne.Chemin + ".dat");
    if (ligne.Etat == kEtatEnAttente) {
        m_EntreesAttendues[ligne.Chemin] = entree;
        return true;
    }
    const auto vue = m_EntreesAttendues.find(ligne.Chemin);
    const auto memeEntree = [](const SEmpreinteFichier& a, const SEmpreinteFichier& b) {
        return a.Existe == b.Existe && a.Peripherique == b.Peripherique && a.Inode == b.Inode && a.Taille == b.Taille &&
               a.Secondes == b.Secondes && a.Nanosecondes == b.Nanosecondes;
    };
    // An engine holds its log, or this manager started one: a run of its own. Files beside the
    // input the row waited with: an engine ran it, started by a manager stopped since. A row
    // never seen waiting here reads as its files say.
    const bool sienne = avant.Etat != kEtatEnAttente || ligne.Etat == kEtatEnCours || m_Lances.count(ligne.Chemin) ||
                        vue == m_EntreesAttendues.end() || memeEntree(vue->second, entree);
    if (sienne) {
        if (vue != m_EntreesAttendues.end()) m_EntreesAttendues.erase(vue);
        return true;
    }
    // Its input went or was replaced while it waited, and no engine of it ran: the files tell
    // another run's end (results given back by Halvane, files put there by hand), never this
    // row's. It stays as it was until it leaves the list.
    ligne = avant;
    m_LignesRemplacees.insert(ligne.Chemin);
    return false;
}

void CGestionnaireCalculs::RetirerLignesRemplacees() {
    if (m_LignesRemplacees.empty()) return;
    std::set<std::string> bases;
    std::vector<LigneCalcul> gardees;
    gardees.reserve(m_Lignes.size());
    for (LigneCalcul& ligne : m_Lignes) {
        if (!m_LignesRemplacees.count(ligne.Chemin) || ligne.Etat != kEtatEnAttente) {
            gardees.push_back(std::move(ligne));
            continue;
        }
        m_EntreesAttendues.erase(ligne.Chemin);
        bases.insert(ligne.Parallele == "O" ? BaseCalcul(ligne.Chemin) : ligne.Chemin);
    }
    m_Lignes = std::move(gardees);
    m_LignesRemplacees.clear();
    for (const std::string& base : bases)
        if (std::find(m_CalculsRemplaces.begin(), m_CalculsRemplaces.end(), base) == m_CalculsRemplaces.end())
            m_CalculsRemplaces.push_back(base);
}

std::string CGestionnaireCalculs::TexteCalculsRemplaces() const {
    if (m_CalculsRemplaces.empty()) return {};
    if (m_CalculsRemplaces.size() == 1) return Texte("GC_CALCUL_REMPLACE", TexteDeChemin(m_CalculsRemplaces.front()));
    return Texte("GC_CALCULS_REMPLACES", static_cast<int>(m_CalculsRemplaces.size()),
                 TexteDeChemin(m_CalculsRemplaces.back()));
}

bool CGestionnaireCalculs::TraiterSignal() {
    const std::string chemin = CheminSignal();
    const SEmpreinteFichier identite = EmpreinteFichierSansLien(chemin);
    // One that could not be deleted (another user's, in a folder with the sticky bit) counts
    // again only once dated anew by another request.
    if (!identite.Existe || identite == m_SignalNonSupprime) {
        if (!identite.Existe) m_SignalNonSupprime = {};
        return false;
    }
    const int erreur = SupprimerFichierSeul(chemin);
    m_SignalNonSupprime = erreur == 0 || erreur == ENOENT ? SEmpreinteFichier{} : identite;
    return true;
}

void CGestionnaireCalculs::ImporterFilesAttente() {
    for (int k = 0; k < kNombreFilesAttente && !Interrompu(); ++k) {
        const std::string chemin = CheminFileAttente(k);
        const SEmpreinteFichier identite = EmpreinteFichierSansLien(chemin);
        const auto retenue = m_FilesNonSupprimees.find(k);
        if (retenue != m_FilesNonSupprimees.end()) {
            // Its rows were taken: read again, it would start its calculations at every scan.
            if (identite.Existe && identite == retenue->second.Identite) continue;
            m_FilesNonSupprimees.erase(retenue);   // deleted at last, or another file at its name
            m_FilesRetenuesEcrites = false;
        }
        if (!identite.Existe) {
            m_FilesIllisibles.erase(k);
            continue;
        }
        const std::vector<LigneCalcul> avant = m_Lignes;
        if (ImporterFichierFile(chemin) < 0) {
            // Left for a later scan, and said until it can be read or has gone: Halvane shows
            // its calculations waiting. Rights are the cure only when they refused it: a link is
            // never followed, whatever its target's, and a folder or a pipe is never read.
            const int erreur = errno;
            const std::string file = TexteDeChemin(chemin);
            std::string& texte = m_FilesIllisibles[k];
            if (erreur == EACCES || erreur == EPERM)
                texte = Texte("GC_FILE_ILLISIBLE", file, RaisonErreurSysteme(erreur), TexteDroits(chemin));
            else if (erreur == ELOOP) texte = Texte("GC_FILE_LIEN", file);
            else if (erreur == EISDIR || erreur == EINVAL) texte = Texte("GC_FILE_NON_REGULIERE", file);
            else texte = Texte("GC_FILE_ERREUR", file, RaisonErreurSysteme(erreur));
            continue;
        }
        m_FilesIllisibles.erase(k);
        // The requests are on disk in the state file before their queue file goes.
        if (EnregistrerEtat() < 0) {
            m_Lignes = avant;
            continue;
        }
        const int erreur = SupprimerFichierSeul(chemin);
        if (erreur == 0 || erreur == ENOENT) continue;
        // Remembered only when it is still the file read: one put at its name meanwhile is read
        // at the next scan.
        if (EmpreinteFichierSansLien(chemin) != identite) continue;
        m_FilesNonSupprimees[k] = {identite, erreur};
        m_FilesRetenuesEcrites = false;
    }
    // A write that fails is tried again at the next scan; meanwhile the memory holds.
    if (!m_FilesRetenuesEcrites) m_FilesRetenuesEcrites = EcrireFilesRetenues();
}

std::string CGestionnaireCalculs::CheminFilesRetenues() const {
    return m_Liste.Chemin().empty() ? std::string() : CheminFilesLues(DossierDuChemin(m_Liste.Chemin()));
}

bool CGestionnaireCalculs::EcrireFilesRetenues() {
    const std::string chemin = CheminFilesRetenues();
    if (chemin.empty()) return true;
    if (m_FilesNonSupprimees.empty()) {
        const int erreur = SupprimerFichierSeul(chemin);
        if (erreur == 0 || erreur == ENOENT) return true;
        // Another user's that only its owner may delete: emptied, it remembers nothing either.
        if ((erreur != EPERM && erreur != EACCES) || !AEcrireSurPlace(chemin)) return false;
    }
    const std::string texte = TexteFilesLues(m_FilesNonSupprimees);
    // Written whole aside, then renamed over the old one: a manager ended meanwhile finds one
    // or the other.
    return EcrireFichierDuDossier(chemin, texte).empty();
}

void CGestionnaireCalculs::LireFilesRetenues() {
    const std::string chemin = CheminFilesRetenues();
    // A line that does not read as written is passed over: its queue file, if still there, is
    // imported again, and what it asked for that was served is not run again.
    if (chemin.empty()) return;
    for (auto& [numero, file] : LireFilesLues(chemin)) m_FilesNonSupprimees[numero] = file;
}

std::function<bool()> CGestionnaireCalculs::Relance(const std::string& base,
                                                   std::shared_ptr<const std::atomic<bool>> relancee) const {
    std::map<int, SEmpreinteFichier> retenues;
    for (const auto& [numero, file] : m_FilesNonSupprimees) retenues.emplace(numero, file.Identite);
    return [solveur = RepertoireSolveur(), base, retenues = std::move(retenues), relancee = std::move(relancee)] {
        // The queue files imported and not deleted asked for nothing new.
        if (CalculDansFilesAttente(solveur, base, [&](int numero) {
                const auto retenue = retenues.find(numero);
                return retenue != retenues.end() &&
                       EmpreinteFichierSansLien(::CheminFileAttente(solveur, numero)) == retenue->second;
            }))
            return true;
        // Read after the queue files: a request is told to the operation before its file goes.
        return relancee && relancee->load();
    };
}

std::string CGestionnaireCalculs::ErreurFilesAttente() const {
    std::string texte;
    const auto ajouter = [&texte](const std::string& ligne) { texte += (texte.empty() ? "" : "\n") + ligne; };
    for (const auto& [numero, file] : m_FilesNonSupprimees) {
        const std::string chemin = CheminFileAttente(numero);
        ajouter(Texte("GC_FILE_NON_SUPPRIMEE", TexteDeChemin(chemin), RaisonErreurSysteme(file.Erreur), TexteDroits(chemin)));
    }
    for (const auto& [numero, erreur] : m_FilesIllisibles) ajouter(erreur);
    return texte;
}

int CGestionnaireCalculs::ImporterFichierFile(const std::string& chemin) {
    std::vector<LigneCalcul> demandes;
    const int nombre = LireFichierFile(chemin, demandes);
    if (demandes.empty()) return nombre;

    // Every row by its path, so that each request finds the first row of its path at once: a
    // queue of tens of thousands of lines is taken in one pass, not one search of the whole queue
    // per line. Rows of one path are chained in row order (a hand-made state may hold a path
    // twice). A finished row that leaves its place is only marked here; the marked rows go in one
    // pass at the end. The keys view the rows' own paths, which stay in place: the queue's room
    // is reserved before any row is added.
    constexpr size_t kAucune = static_cast<size_t>(-1);
    struct SChaine {
        size_t Premiere, Derniere;
    };
    m_Lignes.reserve(m_Lignes.size() + demandes.size());
    std::unordered_map<std::string_view, SChaine> parChemin;
    parChemin.reserve(m_Lignes.size() + demandes.size());
    std::vector<size_t> suivante(m_Lignes.size(), kAucune);
    auto chainer = [&](size_t i) {
        const auto [place, nouvelle] = parChemin.try_emplace(m_Lignes[i].Chemin, SChaine{i, i});
        if (nouvelle) return;
        SChaine& chaine = place->second;
        if (chaine.Premiere == kAucune) chaine.Premiere = i;
        else suivante[chaine.Derniere] = i;
        chaine.Derniere = i;
    };
    for (size_t i = 0; i < m_Lignes.size(); ++i) chainer(i);
    std::vector<char> partie(m_Lignes.size(), 0);   // 1: the row leaves its place
    for (LigneCalcul& demande : demandes) {
        // An operation under way on the calculation asks whether it was launched again; its
        // queue file may be gone once the state is written: it is told now.
        if (!m_Operations.empty())
            if (const auto operation = m_Operations.find(demande.Parallele == "O" ? BaseCalcul(demande.Chemin) : demande.Chemin);
                operation != m_Operations.end())
                operation->second.Relancee->store(true);
        const auto chaine = parChemin.find(demande.Chemin);
        const bool tenue = chaine != parChemin.end() && chaine->second.Premiere != kAucune;
        if (tenue && !EtatFinal(m_Lignes[chaine->second.Premiere].Etat)) {
            // The same run asked again: a queue file imported again after its manager was
            // killed before deleting it, or a half-done calculation launched anew. Its files
            // tell its state.
            LigneCalcul& meme = m_Lignes[chaine->second.Premiere];
            meme.Parallele = demande.Parallele;
            meme.Depart = demande.Depart;
            continue;
        }
        if (DemandeDejaServie(demande)) {
            // Started again, it would delete the results of the run it asked for. Its finished
            // row tells them; without one (cleaned), a row shows them as its files tell.
            if (tenue) continue;
            ActualiserLigne(demande);
        } else {
            // A new launch of the calculation owns its files: a start that failed before leaves
            // them to it.
            if (!m_EchecsEnSuspens.empty())
                m_EchecsEnSuspens.erase(demande.Parallele == "O" ? BaseCalcul(demande.Chemin) : demande.Chemin);
            if (tenue) {
                // A finished row's files were deleted by the new launch: the request takes the
                // queue's end.
                const size_t premiere = chaine->second.Premiere;
                partie[premiere] = 1;
                chaine->second.Premiere = suivante[premiere];
            }
        }
        m_Lignes.push_back(std::move(demande));
        suivante.push_back(kAucune);
        partie.push_back(0);
        chainer(m_Lignes.size() - 1);
    }
    size_t garde = 0;
    for (size_t i = 0; i < m_Lignes.size(); ++i) {
        if (partie[i]) continue;
        if (garde != i) m_Lignes[garde] = std::move(m_Lignes[i]);
        ++garde;
    }
    m_Lignes.resize(garde);
    return nombre;
}

int CGestionnaireCalculs::NombreCalculsEnCours() const {
    int n = 0;
    for (const LigneCalcul& l : m_Lignes) {
        if (l.Chemin.empty()) continue;
        if (l.Etat == kEtatEnCours || (l.Etat == kEtatEnAttente && m_Lances.count(l.Chemin))) ++n;
    }
    return n;
}

bool CGestionnaireCalculs::EstDue(const LigneCalcul& ligne) const {
    std::optional<QDateTime> maintenant;
    return EstDue(ligne, maintenant);
}

bool CGestionnaireCalculs::EstDue(const LigneCalcul& ligne, std::optional<QDateTime>& maintenant) const {
    if (ligne.Depart == kDepartImmediat) return true;
    auto lu = m_Departs.find(ligne.Depart);
    if (lu == m_Departs.end()) {
        if (m_Departs.size() >= kNombreDepartsRetenus) m_Departs.clear();
        lu = m_Departs.emplace(ligne.Depart, LireDepart(ligne.Depart)).first;
    }
    const QDateTime& depart = lu->second;
    if (!depart.isValid()) return false;
    if (!maintenant) maintenant = Maintenant();
    return depart <= *maintenant;
}

void CGestionnaireCalculs::LancerCalculsDus(int limite) {
    int enCours = NombreCalculsEnCours();
    std::optional<QDateTime> maintenant;   // read once for the whole queue
    std::vector<size_t> relues;            // rows found no longer waiting, for their kept results
    for (LigneCalcul& ligne : m_Lignes) {
        if (enCours >= limite || Interrompu()) break;
        if (ligne.Chemin.empty() || ligne.Etat != kEtatEnAttente) continue;
        // A restored row is started once its files were read (ActualiserEtats).
        if (m_Lances.count(ligne.Chemin) || m_Repris.count(ligne.Chemin) || !EstDue(ligne, maintenant)) continue;
        const bool partie = ligne.Parallele == "O";
        // Its files are being changed: it starts once that is over.
        if (!m_Operations.empty() && OperationEnCours(partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin)) continue;
        if (!CheminCalculValide(ligne.Chemin, partie)) {
            // Nothing is started or deleted for a path that is not a calculation's.
            ligne.Etat = kEtatNOK;
            ligne.Message = kMessageErreurLancement;
            continue;
        }
        // A waiting row's files may have been read scans ago: what they say now decides.
        if (!ActualiserLigneAttendue(ligne)) continue;
        if (ligne.Etat != kEtatEnAttente) {
            relues.push_back(static_cast<size_t>(&ligne - m_Lignes.data()));
            continue;
        }
        if (LancerCalcul(ligne.Chemin)) {
            ++enCours;
            ligne.Message = kMessageCalculLance;
            continue;
        }
        // The calculation cannot run: none of its parts starts, and its files are put back as
        // they were before its launch.
        const std::string base = partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin;
        for (LigneCalcul& autre : m_Lignes) {
            if (autre.Etat != kEtatEnAttente || !RangeeDuCalcul(autre, base, partie) || m_Lances.count(autre.Chemin)) continue;
            autre.Etat = kEtatNOK;
            autre.Message = kMessageErreurLancement;
        }
        SuivreEchecLancement(base, partie);
    }
    for (size_t i : relues) SuivreResultatsPrecedents(i);
}

bool CGestionnaireCalculs::LancerCalcul(const std::string& chemin) {
    const std::optional<pid_t> pid = DemarrerProcessus({CheminMoteur(), chemin});
    if (!pid) return false;
    m_Lances[chemin] = *pid;
    m_Enfants.push_back(*pid);
    if (m_Veilleur) m_Veilleur->Surveiller(*pid);
    return true;
}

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
        // The first finished part whose input is still there (gone once consolidated).
        const auto premiere = std::find_if(candidat.Terminees.begin(), candidat.Terminees.end(),
                                           [&](size_t i) { return FichierExiste(m_Lignes[i].Chemin + ".dat"); });
        if (premiere == candidat.Terminees.end() || candidat.Inachevee || EtatCalcul(base) != ETAT_TERMINE) {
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

int CGestionnaireCalculs::Sauvegarder(const std::string& chemin, const std::string& nombreParallele) {
    // A refused state file still at that name is moved aside first, or nothing is written.
    if (!m_EtatAEcarter.empty() && chemin == m_EtatAEcarter && EcarterEtat(chemin).empty() && !m_EtatAEcarter.empty())
        return -1;
    if (m_Lignes.size() > kNombreLignesEtatMax) {
        m_ErreurEtat = "Ecriture de " + TexteDeChemin(chemin) + " impossible : plus de " + std::to_string(kNombreLignesEtatMax) +
                       " calculs en attente ou en cours";
        return -1;
    }
    // The kept file takes what changed; any other is written whole.
    if (chemin == m_Liste.Chemin()) {
        m_ErreurEtat = m_Liste.Ecrire(m_Lignes, nombreParallele);
    } else {
        CListeGestion autre;
        autre.DefinirChemin(chemin);
        m_ErreurEtat = autre.EcrireEntiere(m_Lignes, nombreParallele);
    }
    return m_ErreurEtat.empty() ? 1 : -1;
}

int CGestionnaireCalculs::Restaurer(const std::string& chemin, std::string& nombreParallele) {
    size_t illisibles = 0;
    if (LireEtatGestion(chemin, m_Lignes, nombreParallele, &illisibles) != 1) return -1;
    m_RangsIllisibles = illisibles;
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
    const int ecrit = Sauvegarder(m_Liste.Chemin(), m_NombreParallele);
    m_ListeEcrite = ecrit == 1 ? EmpreinteFichierSansLien(m_Liste.Chemin()) : SEmpreinteFichier{};
    return ecrit;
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
    if (!maintenant.Existe) {
        m_AlerteListe = Texte("GC_ETAT_SUPPRIME", TexteDeChemin(chemin), lignes);
    } else {
        int erreur = 0;
        const std::string date = Maintenant().toString("yyyyMMdd-HHmmss").toStdString();
        const std::string copie = CListeGestion::MettreDeCote(chemin, date, true, erreur);
        m_AlerteListe = copie.empty() ? Texte("GC_ETAT_CHANGE", TexteDeChemin(chemin), lignes)
                                      : Texte("GC_ETAT_CHANGE_COPIE", TexteDeChemin(chemin), lignes, TexteDeChemin(copie));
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

void CGestionnaireCalculs::OublierLancement(const std::string& chemin) { m_Lances.erase(chemin); }
