#include "manager/CGestionnaireCalculs.h"

#include "core/Appli.h"
#include "core/EtatCalcul.h"
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/wait.h>

namespace {

// The engine's log and error lines are read up to this length.
constexpr size_t kLongueurMessageMax = 511;

const char kLigneFinConsolidation[] = "Temps écoulé : X heure(s) X minute(s) XX.X seconde(s)\n";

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

}  // namespace

CGestionnaireCalculs::CGestionnaireCalculs() : m_Horloge([] { return QDateTime::currentDateTime(); }) {}

void CGestionnaireCalculs::DefinirHorloge(std::function<QDateTime()> horloge) {
    m_Horloge = horloge ? std::move(horloge) : [] { return QDateTime::currentDateTime(); };
}

QDateTime CGestionnaireCalculs::Maintenant() const { return m_Horloge(); }

std::string CGestionnaireCalculs::RepertoireSolveur() const { return RepertoireRacine() + "/solveur/acoustique"; }
std::string CGestionnaireCalculs::CheminMoteur() const { return RepertoireSolveur() + "/Quavix2"; }
std::string CGestionnaireCalculs::CheminConsolidation() const { return RepertoireSolveur() + "/Joinwell"; }
std::string CGestionnaireCalculs::CheminSignal() const { return CheminSignalAffiche(); }
std::string CGestionnaireCalculs::CheminFileAttente(int k) const { return ::CheminFileAttente(RepertoireSolveur(), k); }

bool CGestionnaireCalculs::Scruter(int limite) {
    ActualiserEtats();
    const bool signal = TraiterSignal();
    ImporterFilesAttente();
    LancerCalculsDus(limite);
    ConsoliderCalculs();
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

void CGestionnaireCalculs::ActualiserEtats() {
    // Collect ended engines first: a run's files are final once its process has gone.
    const std::vector<pid_t> enfants = m_Enfants;
    for (pid_t pid : enfants) ProcessusTermine(pid);   // an ended one leaves m_Enfants

    for (LigneCalcul& ligne : m_Lignes) {
        if (ligne.Chemin.empty()) continue;
        if (ligne.Etat != kEtatEnAttente && ligne.Etat != kEtatEnCours) continue;
        const auto lance = m_Lances.find(ligne.Chemin);
        const bool repris = m_Repris.erase(ligne.Chemin) > 0;
        ActualiserLigne(ligne);
        if (repris && ligne.Etat == kEtatInterrompu && !EstVerrouilleEnEcriture(ligne.Chemin + ".log")) {
            // Its engine died with the manager that started it, before its end: the stale log
            // goes and the run starts again from its input.
            SupprimerFichier(ligne.Chemin + ".log");
            ActualiserLigne(ligne);
        }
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

bool CGestionnaireCalculs::TraiterSignal() {
    const std::string chemin = CheminSignal();
    if (!FichierExiste(chemin)) return false;
    SupprimerFichier(chemin);  // one that cannot be deleted brings the window up at every scan
    return true;
}

void CGestionnaireCalculs::ImporterFilesAttente() {
    for (int k = 0; k < kNombreFilesAttente; ++k) {
        const std::string chemin = CheminFileAttente(k);
        if (!FichierExiste(chemin)) continue;
        const std::vector<LigneCalcul> avant = m_Lignes;
        if (ImporterFichierFile(chemin) < 0) continue;  // cannot be opened: left for a later scan
        // The requests are on disk in the state file before their queue file goes.
        if (EnregistrerEtat() < 0) {
            m_Lignes = avant;
            continue;
        }
        SupprimerFichier(chemin);
    }
}

int CGestionnaireCalculs::ImporterFichierFile(const std::string& chemin) {
    std::vector<LigneCalcul> demandes;
    const int nombre = LireFichierFile(chemin, demandes);
    for (LigneCalcul& demande : demandes) PrendreDemande(std::move(demande));
    return nombre;
}

void CGestionnaireCalculs::PrendreDemande(LigneCalcul demande) {
    const auto meme = std::find_if(m_Lignes.begin(), m_Lignes.end(),
                                   [&](const LigneCalcul& l) { return l.Chemin == demande.Chemin; });
    if (meme != m_Lignes.end() && !EtatFinal(meme->Etat)) {
        // The same run asked again: a queue file imported again after its manager was killed
        // before deleting it, or a half-done calculation launched anew. Its files tell its state.
        meme->Parallele = demande.Parallele;
        meme->Depart = demande.Depart;
        return;
    }
    // A finished row's files were deleted by the new launch: the request takes the queue's end.
    if (meme != m_Lignes.end()) m_Lignes.erase(meme);
    m_Lignes.push_back(std::move(demande));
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
    if (ligne.Depart == kDepartImmediat) return true;
    const QDateTime depart = LireDepart(ligne.Depart);
    return depart.isValid() && depart <= Maintenant();
}

void CGestionnaireCalculs::LancerCalculsDus(int limite) {
    int enCours = NombreCalculsEnCours();
    for (LigneCalcul& ligne : m_Lignes) {
        if (enCours >= limite) break;
        if (ligne.Chemin.empty() || ligne.Etat != kEtatEnAttente) continue;
        if (m_Lances.count(ligne.Chemin) || !EstDue(ligne)) continue;
        const bool partie = ligne.Parallele == "O";
        if (!CheminCalculValide(ligne.Chemin, partie)) {
            // Nothing is started or deleted for a path that is not a calculation's.
            ligne.Etat = kEtatNOK;
            ligne.Message = kMessageErreurLancement;
            continue;
        }
        if (LancerCalcul(ligne.Chemin)) {
            ++enCours;
            ligne.Message = kMessageCalculLance;
        } else {
            ligne.Etat = kEtatNOK;
            ligne.Message = kMessageErreurLancement;
            SupprimerCalcul(partie ? BaseCalcul(ligne.Chemin) : ligne.Chemin);
        }
    }
}

bool CGestionnaireCalculs::LancerCalcul(const std::string& chemin) {
    const std::optional<pid_t> pid = DemarrerProcessus({CheminMoteur(), chemin});
    if (!pid) return false;
    m_Lances[chemin] = *pid;
    m_Enfants.push_back(*pid);
    return true;
}

void CGestionnaireCalculs::ConsoliderCalculs() {
    for (size_t i = 0; i < m_Lignes.size(); ++i) {
        LigneCalcul& ligne = m_Lignes[i];
        if (ligne.Chemin.empty() || ligne.Parallele != "O" || ligne.Etat != kEtatOK) continue;
        if (!CheminCalculValide(ligne.Chemin, true)) continue;
        if (!FichierExiste(ligne.Chemin + ".dat")) continue;
        const std::string base = BaseCalcul(ligne.Chemin);
        if (EtatCalcul(base) != ETAT_TERMINE) continue;
        ActualiserEtats();

        const std::optional<pid_t> pid = DemarrerProcessus({CheminConsolidation(), base});
        if (!pid) {
            m_Lignes[i].Etat = kEtatNOK;
            m_Lignes[i].Message = kMessageErreurConsolidation;
            continue;
        }
        if (AttendreProcessus(*pid) != 0) {
            // Joinwell's message stays in the base's log, and its part files remain: every part
            // row of the calculation shows the failure, so it is not tried again at every scan.
            for (LigneCalcul& autre : m_Lignes) {
                if (autre.Parallele == "O" && autre.Etat == kEtatOK && BaseCalcul(autre.Chemin) == base) {
                    autre.Etat = kEtatNOK;
                    autre.Message = kMessageErreurConsolidation;
                }
            }
            continue;
        }
        // The finished line makes the base read as finished for Halvane.
        if (FILE* log = std::fopen((base + ".log").c_str(), "wb")) {
            std::fputs(Utf8VersCp1252(kLigneFinConsolidation).c_str(), log);
            std::fclose(log);
        }
        if (FILE* err = std::fopen((base + ".err").c_str(), "wb")) std::fclose(err);
    }
}

std::string CGestionnaireCalculs::BaseCalcul(const std::string& chemin) {
    const size_t barre = chemin.find_last_of('/');
    const size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
    const size_t souligne = chemin.find_last_of('_');
    if (souligne == std::string::npos || souligne < debutNom) return chemin;
    return chemin.substr(0, souligne);
}

bool CGestionnaireCalculs::CheminCalculValide(const std::string& chemin, bool partie) {
    if (chemin.empty() || chemin.size() > kLongueurCheminFileMax || chemin.front() != '/') return false;
    if (chemin.find_first_of("\t\r\n") != std::string::npos) return false;
    const size_t barre = chemin.find_last_of('/');
    if (barre + 1 >= chemin.size()) return false;  // no file name
    const std::string nom = chemin.substr(barre + 1);
    if (nom == "." || nom == "..") return false;
    if (!DossierExiste(barre == 0 ? "/" : chemin.substr(0, barre))) return false;
    if (partie) {
        const size_t souligne = nom.find_last_of('_');
        if (souligne == std::string::npos || souligne == 0 || souligne + 1 >= nom.size()) return false;
        if (!std::all_of(nom.begin() + souligne + 1, nom.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return true;
}

int CGestionnaireCalculs::Sauvegarder(const std::string& chemin, const std::string& nombreParallele) {
    if (m_Lignes.size() > kNombreLignesEtatMax) {
        m_ErreurEtat = "Ecriture de " + chemin + " impossible : plus de " + std::to_string(kNombreLignesEtatMax) +
                       " calculs en attente ou en cours";
        return -1;
    }
    CFichierAtomique fichier;
    if (FILE* f = fichier.Ouvrir(chemin)) {
        const std::string texte = TexteEtatGestion(m_Lignes, nombreParallele);
        const bool complet = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
        // A short write leaves the stream in error: Valider refuses it with the system's reason.
        if (fichier.Valider() && complet) {
            m_ErreurEtat.clear();
            return 1;
        }
    }
    m_ErreurEtat = fichier.Erreur();
    return -1;
}

int CGestionnaireCalculs::Restaurer(const std::string& chemin, std::string& nombreParallele) {
    if (LireEtatGestion(chemin, m_Lignes, nombreParallele) != 1) return -1;
    m_Lances.clear();
    m_Repris.clear();
    for (const LigneCalcul& l : m_Lignes)
        if (l.Etat == kEtatEnAttente || l.Etat == kEtatEnCours) m_Repris.insert(l.Chemin);
    return 1;
}

void CGestionnaireCalculs::ConserverEtat(const std::string& chemin, const std::string& nombreParallele) {
    m_CheminEtat = chemin;
    m_NombreParallele = nombreParallele;
    m_EtatEcrit.clear();
}

void CGestionnaireCalculs::DefinirNombreParallele(const std::string& nombreParallele) {
    m_NombreParallele = nombreParallele;
}

int CGestionnaireCalculs::EnregistrerEtat() {
    if (m_CheminEtat.empty()) return 0;
    GarderDansLaLimite();
    // A running row's progress text changes at every scan: the file is not rewritten for it.
    std::vector<LigneCalcul> sansProgression = m_Lignes;
    for (LigneCalcul& l : sansProgression)
        if (l.Etat == kEtatEnCours || l.Etat == kEtatEnAttente) l.Message.clear();
    std::string etat = TexteEtatGestion(sansProgression, m_NombreParallele);
    // After a failed write, every call tries again: the window says so until one succeeds.
    if (etat == m_EtatEcrit && m_ErreurEtat.empty()) return 1;
    if (Sauvegarder(m_CheminEtat, m_NombreParallele) != 1) return -1;
    m_EtatEcrit = std::move(etat);
    return 1;
}

void CGestionnaireCalculs::GarderDansLaLimite() {
    if (m_Lignes.size() <= kNombreLignesEtatMax) return;
    size_t enTrop = m_Lignes.size() - kNombreLignesEtatMax;
    std::vector<LigneCalcul> gardees;
    gardees.reserve(m_Lignes.size());
    for (LigneCalcul& ligne : m_Lignes) {
        if (enTrop > 0 && EtatFinal(ligne.Etat)) {
            --enTrop;
            continue;
        }
        gardees.push_back(std::move(ligne));
    }
    m_Lignes = std::move(gardees);
}

void CGestionnaireCalculs::OublierLancement(const std::string& chemin) { m_Lances.erase(chemin); }
