// The rows refreshed from their calculations' files, and the engines started on the due ones:
// ActualiserEtats and the reading of one row, the waiting rows whose files were replaced behind
// the manager, the start texts and when a row is due, LancerCalculsDus, and the engines started
// followed until they end.
#include "manager/CGestionnaireCalculs.h"

#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/EmpreinteContenu.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "manager/CGestionnaireCalculsInterne.h"
#include "manager/VeilleurMoteurs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string_view>
#include <sys/wait.h>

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

// The engine's error lines are read up to this length, as its log's (LireJournalMoteur).
constexpr size_t kLongueurMessageMax = 511;

// The first line of the engine's error file without its end; false when the file cannot be
// opened or is empty. A link is never followed: it would show another file's line as this run's.
bool PremiereLigne(const std::string& chemin, std::string& ligne) {
    FILE* f = OuvrirFluxRegulier(chemin, "rb");
    if (!f) return false;
    std::string lue;
    const bool trouvee = LireLigneTexte(f, lue, kLongueurMessageMax);
    std::fclose(f);
    if (trouvee) ligne = lue;
    return trouvee;
}

// Whether a waiting row's input is still the one it was read with: the same file, unwritten since.
bool MemeEntree(const SEmpreinteFichier& a, const SEmpreinteFichier& b) {
    return a.Existe == b.Existe && a.Peripherique == b.Peripherique && a.Inode == b.Inode && a.Taille == b.Taille &&
           a.Secondes == b.Secondes && a.Nanosecondes == b.Nanosecondes;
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

}  // namespace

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

void CGestionnaireCalculs::DefinirSignalFinMoteur(std::function<void()> signal) {
    m_Veilleur.reset();
    if (signal) m_Veilleur = std::make_unique<CVeilleurMoteurs>(std::move(signal));
}

void CGestionnaireCalculs::ActualiserEtats() {
    ++m_Actualisation;   // the folders' listings of an earlier refresh are not trusted as such
    // Collect ended engines first: a run's files are final once its process has gone.
    const std::vector<pid_t> enfants = m_Enfants;
    for (pid_t pid : enfants) ProcessusTermine(pid);   // an ended one leaves m_Enfants
    // The inputs noted for rows that left the list go once they outnumber the rows.
    if (m_EntreesAttendues.size() > 2 * m_Lignes.size() + 64) {
        std::set<std::string_view> chemins;
        for (const LigneCalcul& l : m_Lignes) chemins.insert(l.Chemin);
        std::erase_if(m_EntreesAttendues, [&](const auto& vue) { return !chemins.count(vue.first); });
    }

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
            // Files that cannot be read leave it as restored, read again at the next scan.
            if (!ActualiserLigne(ligne)) continue;
            if (restauree.Etat == kEtatEnAttente && !ligne.Entree.empty()) {
                // Read back waiting, its input gone or another one than its launch wrote: its
                // files tell no run of it, and nothing of them goes. It leaves the list. An input
                // that could not be read leaves it as restored, read again at the next scan.
                if (const int sienne = FichiersDeSonLancement(restauree, ligne, false); sienne != 1) {
                    ligne = restauree;
                    if (sienne == 0) {
                        m_Repris.erase(ligne.Chemin);
                        m_LignesRemplacees.insert(ligne.Chemin);
                    }
                    continue;
                }
            }
            if (ligne.Etat != kEtatInterrompu) {
                m_Repris.erase(ligne.Chemin);
            } else if (RetirerJournalPerime(ligne)) {
                // Its engine died with the manager that started it, before its end: the stale
                // log went, and the run starts again from its input once that reads so.
                ligne = restauree;
                if (!ActualiserLigne(ligne)) continue;
                m_Repris.erase(ligne.Chemin);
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
    NoterDecoupesArretees(lues);
    for (size_t i : lues)
        if (m_Lignes[i].Etat != kEtatEnAttente) SuivreResultatsPrecedents(i);
}

void CGestionnaireCalculs::NoterDecoupesArretees(const std::vector<size_t>& lues) {
    const auto attend = [this](const std::string& base) {
        return std::any_of(m_Lignes.begin(), m_Lignes.end(), [&](const LigneCalcul& l) {
            return l.Etat == kEtatEnAttente && l.Parallele == "O" && !RetraitEnCours(l) && BaseCalcul(l.Chemin) == base;
        });
    };
    std::erase_if(m_DecoupesArretees, [&](const auto& arretee) { return !attend(arretee.first); });
    for (size_t i : lues) {
        const LigneCalcul& ligne = m_Lignes[i];
        if (ligne.Parallele != "O" || (ligne.Etat != kEtatNOK && ligne.Etat != kEtatInterrompu) || RetraitEnCours(ligne)) continue;
        // An engine that could not start has its calculation's files put back whole.
        if (ligne.Message.starts_with(kMessageErreurLancement)) continue;
        const std::string base = BaseCalcul(ligne.Chemin);
        if (attend(base)) m_DecoupesArretees[base] = {ligne.Chemin, ligne.Etat};
    }
}

int CGestionnaireCalculs::PartieSansResultats(const std::string& base, std::string& partie, std::string& etat) const {
    int resultat = 0;
    for (const LigneCalcul& l : m_Lignes) {
        if (l.Parallele != "O" || (l.Etat != kEtatNOK && l.Etat != kEtatInterrompu) || RetraitEnCours(l)) continue;
        if (BaseCalcul(l.Chemin) != base) continue;
        CodeEtatCalcul fichiers;
        std::string illisible;
        if (LireEtatFichiersCalcul(l.Chemin, fichiers, illisible) != 0) {
            resultat = -1;
            continue;
        }
        if (fichiers != ETAT_ERREUR && fichiers != ETAT_INTERROMPU) continue;
        partie = l.Chemin;
        etat = l.Etat;
        return 1;
    }
    return resultat;
}

std::string CGestionnaireCalculs::TexteDecoupesArretees() const {
    std::string texte;
    for (const auto& decoupe : m_DecoupesArretees) {
        const std::string& base = decoupe.first;
        const auto& partie = decoupe.second;
        // Said while a part of it still waits, not withdrawn.
        if (std::none_of(m_Lignes.begin(), m_Lignes.end(), [&base](const LigneCalcul& l) {
                return l.Etat == kEtatEnAttente && l.Parallele == "O" && !RetraitEnCours(l) && BaseCalcul(l.Chemin) == base;
            }))
            continue;
        const std::string& chemin = partie.first;
        const std::string numero = chemin.substr(std::min(chemin.size(), base.size() + 1));
        if (!texte.empty()) texte += "\n";
        texte += Texte(partie.second == kEtatNOK ? "GC_PARTIE_EN_ERREUR" : "GC_PARTIE_INTERROMPUE", numero, TexteDeChemin(base)) +
                 Texte("GC_PARTIES_NON_LANCEES");
    }
    return texte;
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
    // Still as it was read: a log that no engine holds, without its end. Files that cannot be
    // read now are tried again at a later scan.
    CodeEtatCalcul etat;
    std::string illisible;
    if (LireEtatFichiersCalcul(ligne.Chemin, etat, illisible) != 0) return false;
    if (etat != ETAT_INTERROMPU) return true;
    const int erreur = SupprimerFichierSeul(ligne.Chemin + ".log");
    return erreur == 0 || erreur == ENOENT;
}

bool CGestionnaireCalculs::ActualiserLigne(LigneCalcul& ligne, std::string* illisible, int* erreur) {
    const std::string& p = ligne.Chemin;
    std::string texte;
    CodeEtatCalcul etat;
    // A look that failed is no state: never "unknown", nor a run to start again.
    if (const int echec = LireEtatFichiersCalcul(p, etat, texte)) {
        if (illisible) *illisible = texte;
        if (erreur) *erreur = echec;
        return false;
    }
    texte.clear();
    switch (etat) {
    case ETAT_EN_ATTENTE:
        ligne.Etat = kEtatEnAttente;
        ligne.Message.clear();
        break;
    case ETAT_EN_COURS:
        ligne.Etat = kEtatEnCours;
        if (const auto derniere = LireJournalMoteur(p + ".log").Derniere) ligne.Message = *derniere;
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
    return true;
}

int CGestionnaireCalculs::EntreeConforme(const LigneCalcul& ligne, bool lire) {
    const std::string chemin = ligne.Chemin + ".dat";
    const SEmpreinteFichier identite = EmpreinteFichierSansLien(chemin);
    if (!identite.Existe) {
        m_EntreesAttendues.erase(ligne.Chemin);
        // Gone, or a look that failed, which tells nothing.
        bool existe = false;
        return LireFichierExiste(chemin, existe) != 0 || existe ? -1 : 0;
    }
    const auto [vue, premiere] = m_EntreesAttendues.try_emplace(ligne.Chemin, SEntreeVue{identite, {}});
    if (!premiere && vue->second.Identite == identite) {
        if (!vue->second.Contenu.empty()) return vue->second.Contenu == ligne.Entree ? 1 : 0;
        if (!lire) return 1;
    } else if (premiere && !lire) {
        return 1;   // read before it starts
    }
    // Its identity taken before its content: a change meanwhile is seen at the next look.
    std::string contenu;
    if (const int erreur = EmpreinteContenu(chemin, contenu)) {
        m_EntreesAttendues.erase(vue);
        // Gone meanwhile, or not a file one can read as an input: not its launch's. Any other
        // failure tells nothing of its content.
        return AucunFichierRegulier(erreur) ? 0 : -1;
    }
    vue->second = {identite, contenu};
    return contenu == ligne.Entree ? 1 : 0;
}

int CGestionnaireCalculs::FichiersDeSonLancement(const LigneCalcul& avant, const LigneCalcul& lue, bool lire) {
    if (lue.Etat == kEtatEnAttente) return EntreeConforme(lue, lire);
    // An engine holds its log, or this manager started one: a run of its own.
    if (avant.Etat != kEtatEnAttente || lue.Etat == kEtatEnCours || m_Lances.count(lue.Chemin)) return 1;
    // Run by an engine that a manager stopped since started: its log says it calculated, or it
    // stopped and its log is left, beside the input its launch wrote.
    const int commence = lue.Etat == kEtatInterrompu ? 1 : CalculACommence(lue.Chemin, LectureParties::Aucune);
    if (commence != 1) return commence;
    return EntreeConforme(lue, true);
}

bool CGestionnaireCalculs::ActualiserLigneAttendue(LigneCalcul& ligne, bool avantDepart) {
    const LigneCalcul avant = ligne;
    if (!ActualiserLigne(ligne)) return false;
    if (!ligne.Entree.empty()) {
        // Its launch named its input: its files are its own only beside that content. A new input
        // put at its name while it waits is not taken as its own. One that could not be read
        // decides nothing: the row stays as it was, read again at the next scan.
        const int sienne = FichiersDeSonLancement(avant, ligne, avantDepart);
        if (sienne == 1) return true;
        ligne = avant;
        if (sienne == 0) m_LignesRemplacees.insert(ligne.Chemin);
        return false;
    }
    const SEmpreinteFichier entree = EmpreinteFichierSansLien(ligne.Chemin + ".dat");
    if (ligne.Etat == kEtatEnAttente) {
        m_EntreesAttendues[ligne.Chemin] = {entree, {}};
        return true;
    }
    const auto vue = m_EntreesAttendues.find(ligne.Chemin);
    // An engine holds its log, or this manager started one: a run of its own. Files beside the
    // input the row waited with: an engine ran it, started by a manager stopped since. A row
    // never seen waiting here reads as its files say.
    const bool sienne = avant.Etat != kEtatEnAttente || ligne.Etat == kEtatEnCours || m_Lances.count(ligne.Chemin) ||
                        vue == m_EntreesAttendues.end() || MemeEntree(vue->second.Identite, entree);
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

int CGestionnaireCalculs::PartieDemarree(const std::string& base) {
    // What this manager knows first; the parts' files only then.
    const auto parLui = [&](const LigneCalcul& l) {
        return RangeeDuCalcul(l, base, true) &&
               (m_Lances.count(l.Chemin) || (m_Repris.count(l.Chemin) ? l.Entree.empty() : l.Etat == kEtatEnCours));
    };
    if (std::any_of(m_Lignes.begin(), m_Lignes.end(), parLui)) return 1;
    // A finished row may be an earlier launch's, whose files this launch took away: only its own
    // files say whether its engine ran. A part that cannot be read may have started.
    int demarree = 0;
    for (const LigneCalcul& l : m_Lignes) {
        if (!RangeeDuCalcul(l, base, true)) continue;
        int partie = CalculACommence(l.Chemin, LectureParties::Aucune);
        if (partie == 1 && !l.Entree.empty()) partie = EntreeConforme(l, true);
        if (partie == 1) return 1;
        if (partie < 0) demarree = -1;
    }
    return demarree;
}

bool CGestionnaireCalculs::DecoupeIntacte(const std::string& base) {
    bool intacte = true;
    for (LigneCalcul& partie : m_Lignes) {
        if (!RangeeDuCalcul(partie, base, true) || partie.Etat != kEtatEnAttente) continue;
        if (!partie.Entree.empty()) {
            // Every part's input is the one its launch wrote, its content read once at least. One
            // that cannot be read keeps them all from starting, and decides nothing more.
            const int conforme = EntreeConforme(partie, true);
            if (conforme == 1) continue;
            if (conforme == 0) m_LignesRemplacees.insert(partie.Chemin);
            intacte = false;
            continue;
        }
        // A part never read waiting here is read right before its own start.
        const auto vue = m_EntreesAttendues.find(partie.Chemin);
        if (vue == m_EntreesAttendues.end() || MemeEntree(vue->second.Identite, EmpreinteFichierSansLien(partie.Chemin + ".dat")))
            continue;
        intacte &= ActualiserLigneAttendue(partie);
    }
    return intacte;
}

void CGestionnaireCalculs::RetirerLignesRemplacees() {
    if (m_LignesRemplacees.empty() && m_PartiesPerdues.empty()) return;
    // A split calculation is consolidated whole or not at all. One of its parts replaced before
    // any of them started, none may start: a run that cannot be consolidated would replace the
    // last results. All its rows go, and the results its launch kept are given back as a
    // withdrawal gives them (its rows go once that is done). Once a part has started, here or
    // under a manager ended since (its row no longer waits, or was restored), the kept results
    // are no longer the last ones: only the replaced part's row goes, and the others run on. The
    // replaced part's own files tell another run's end, never one of this launch.
    // A split calculation one of whose rows the state file lost is one of them, named by that part.
    std::map<std::string, std::string> decoupes;   // base -> its first part replaced
    for (auto perdue = m_PartiesPerdues.begin(); perdue != m_PartiesPerdues.end();) {
        const bool attend = std::any_of(m_Lignes.begin(), m_Lignes.end(), [&](const LigneCalcul& l) {
            return l.Etat == kEtatEnAttente && RangeeDuCalcul(l, perdue->first, true);
        });
        if (attend) decoupes.emplace(*perdue++);
        else perdue = m_PartiesPerdues.erase(perdue);   // nothing of it left to start
    }
    for (const LigneCalcul& ligne : m_Lignes)
        if (ligne.Parallele == "O" && ligne.Etat == kEtatEnAttente && m_LignesRemplacees.count(ligne.Chemin))
            decoupes.emplace(BaseCalcul(ligne.Chemin), ligne.Chemin);
    std::set<std::string> aRendre, illisibles, arretees;
    std::erase_if(decoupes, [&](const auto& decoupe) {
        int demarree = PartieDemarree(decoupe.first);
        // A lost row's part may have been started by the manager that lost it: its own log tells.
        const auto perdue = m_PartiesPerdues.find(decoupe.first);
        if (demarree == 0 && perdue != m_PartiesPerdues.end()) demarree = CalculACommence(perdue->second, LectureParties::Aucune);
        if (demarree < 0) illisibles.insert(decoupe.first);
        if (demarree == 1 && perdue != m_PartiesPerdues.end()) arretees.insert(decoupe.first);
        return demarree == 1;
    });
    // Started, its kept results are the last ones no more: its waiting parts stop, their rows
    // staying to say so.
    for (LigneCalcul& ligne : m_Lignes) {
        if (ligne.Parallele != "O" || ligne.Etat != kEtatEnAttente || !arretees.count(BaseCalcul(ligne.Chemin))) continue;
        ArreterLancement(ligne.Chemin);
        ligne.Etat = kEtatInterrompu;
        m_LignesRemplacees.erase(ligne.Chemin);
    }
    for (const auto& [base, partie] : decoupes) {
        bool rendre = false;
        std::string chemin;
        if (illisibles.count(base)) continue;
        if (ResultatsARendre(base, rendre, chemin) != 0) illisibles.insert(base);
        else if (rendre) aRendre.insert(base);
    }
    // Whether a part started, or what its withdrawal would do, cannot be told: its rows stay as
    // they are, none of its parts starting (DecoupeIntacte), and the next scan finds its part
    // replaced again.
    for (const std::string& base : illisibles) decoupes.erase(base);

    std::set<std::string> bases = arretees;
    std::vector<LigneCalcul> gardees;
    gardees.reserve(m_Lignes.size());
    for (LigneCalcul& ligne : m_Lignes) {
        const bool partie = ligne.Parallele == "O";
        if (partie && !decoupes.empty()) {
            if (const std::string base = BaseCalcul(ligne.Chemin); decoupes.count(base)) {
                m_EntreesAttendues.erase(ligne.Chemin);
                bases.insert(base);
                if (aRendre.count(base)) {
                    MarquerRetiree(ligne, RetraitCalcul::Rendre);
                    gardees.push_back(std::move(ligne));
                }
                continue;
            }
        }
        if (!m_LignesRemplacees.count(ligne.Chemin) || ligne.Etat != kEtatEnAttente ||
            (partie && illisibles.count(BaseCalcul(ligne.Chemin)))) {
            gardees.push_back(std::move(ligne));
            continue;
        }
        m_EntreesAttendues.erase(ligne.Chemin);
        bases.insert(partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin);
    }
    m_Lignes = std::move(gardees);
    m_LignesRemplacees.clear();
    for (const std::string& base : bases) {
        const auto perdue = m_PartiesPerdues.find(base);
        if (const auto decoupe = decoupes.find(base); decoupe != decoupes.end()) {
            m_RetraitsBloques.erase(base);
            m_DecoupesRemplacees[base] = {decoupe->second, aRendre.count(base) > 0, perdue != m_PartiesPerdues.end()};
        } else if (arretees.count(base)) {
            m_DecoupesRemplacees[base] = {perdue->second, false, true, true};
        } else {
            m_DecoupesRemplacees.erase(base);
        }
        if (perdue != m_PartiesPerdues.end()) m_PartiesPerdues.erase(perdue);
        if (std::find(m_CalculsRemplaces.begin(), m_CalculsRemplaces.end(), base) == m_CalculsRemplaces.end())
            m_CalculsRemplaces.push_back(base);
    }
}

std::string CGestionnaireCalculs::TexteCalculsRemplaces() const {
    if (m_CalculsRemplaces.empty()) return {};
    if (m_CalculsRemplaces.size() == 1) {
        const std::string& base = m_CalculsRemplaces.front();
        const auto decoupe = m_DecoupesRemplacees.find(base);
        if (decoupe == m_DecoupesRemplacees.end()) return Texte("GC_CALCUL_REMPLACE", TexteDeChemin(base));
        // Named once, by the number of its part that went.
        const SDecoupeRemplacee& d = decoupe->second;
        const char* cle = d.Arretee ? "GC_PARTIE_PERDUE_ARRETEE"
                          : d.Perdue ? (d.Rendus ? "GC_PARTIE_PERDUE_RENDUS" : "GC_PARTIE_PERDUE")
                                     : (d.Rendus ? "GC_PARTIE_REMPLACEE_RENDUS" : "GC_PARTIE_REMPLACEE");
        return Texte(cle, d.Partie.substr(std::min(d.Partie.size(), base.size() + 1)), TexteDeChemin(base));
    }
    return Texte("GC_CALCULS_REMPLACES", static_cast<int>(m_CalculsRemplaces.size()),
                 TexteDeChemin(m_CalculsRemplaces.back()));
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
    std::map<std::string, bool> decoupesLues;   // split calculations: whether their parts may start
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
        // A waiting row's files may have been read scans ago: what they say now decides, and the
        // input its launch named is the one it starts from.
        if (!ActualiserLigneAttendue(ligne, true)) continue;
        if (ligne.Etat != kEtatEnAttente) {
            relues.push_back(static_cast<size_t>(&ligne - m_Lignes.data()));
            continue;
        }
        // The first part of a split calculation starts only while every part still has its input
        // and its row. None starts once a part ended in error or was interrupted, or a row was
        // lost: it can never be consolidated, and waits to be withdrawn.
        if (partie) {
            const std::string base = BaseCalcul(ligne.Chemin);
            if (!m_PartiesPerdues.empty() && m_PartiesPerdues.count(base)) continue;
            auto lue = decoupesLues.find(base);
            if (lue == decoupesLues.end()) {
                // Parts whose files cannot be read now keep them all waiting until a later scan.
                std::string echouee, etat;
                const int sansResultats = PartieSansResultats(base, echouee, etat);
                if (sansResultats > 0) m_DecoupesArretees[base] = {echouee, etat};
                const int demarree = sansResultats != 0 ? -1 : PartieDemarree(base);
                lue = decoupesLues.emplace(base, demarree == 1 || (demarree == 0 && DecoupeIntacte(base))).first;
            }
            if (!lue->second) continue;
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

void CGestionnaireCalculs::OublierLancement(const std::string& chemin) { m_Lances.erase(chemin); }
