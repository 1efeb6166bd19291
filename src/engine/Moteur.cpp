#include "engine/Moteur.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "engine/FichiersResultats.h"
#include "engine/LectureDonnees.h"
#include "engine/ModeleCalcul.h"
#include "engine/Traceur.h"
#include "engine/TraceurRayons.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

int nberreurs = 0;
CParametresMoteur INI;
CEtatRayon RayonCourant;
int RayonsSortis = 0;

namespace {

CFichiersMoteur g_Fichiers;
FinMoteur g_Fin = nullptr;

// What the signal handler needs, kept where it can read it without calling into the C library:
// the descriptors of ".res" and ".err" (-1 once closed) and the error file's path.
volatile sig_atomic_t g_DescripteurResultats = -1;
volatile sig_atomic_t g_DescripteurErreurs = -1;
char g_CheminErreursBrut[kLongueurCheminCalculMax + 8] = "";

// Texts in code page 1252 like every output of the run, converted before main: the signal handler
// and the out-of-memory paths write them without allocating (and a signal may come while exit()
// destroys the static objects, which these outlive).
constexpr const char* kPositionDepart = "\n\nPosition de départ  :"_cp1252;
constexpr const char* kPositionArrivee = "Position d'arrivée :"_cp1252;
constexpr const char* kErreursTrouvees = "%c\n\n%d Erreur(s) trouvée(s)\n\n%c"_cp1252;
constexpr const char* kSigintRecuConsole = "\nSignal SIGINT reçu\n"_cp1252;
constexpr const char* kSigintRecuResultats = "\n\nSignal SIGINT reçu\n"_cp1252;
constexpr const char* kSignalRecu = "Signal reçu : %d\n"_cp1252;
constexpr const char* kRayonsSansMemoire = "Allocation de la variable RAYON : mémoire insuffisante\n"_cp1252;

// Progress of the run (the estimate of the remaining time).
struct CProgression {
    float DebutAffichage = 0;      // processor time of the last progress line
    float DebutCalcul = 0;         // processor time at the calculation start
    std::time_t DebutHorloge = 0;  // calendar time at the calculation start
    moteur::CAnneauEstimations Anneau;
    long long RayonsTotal = 0;     // rays of all sources
    long long RayonsLances = 0;    // rays of the sources started so far, the current one included
};
CProgression g_Progression;

float TempsProcesseur() { return static_cast<float>(std::clock()) / CLOCKS_PER_SEC; }

// Closes a stream of the run, once.
void Fermer(FILE*& flux) {
    if (flux) std::fclose(flux);
    flux = nullptr;
}

void FermerErreurs() {
    g_DescripteurErreurs = -1;
    Fermer(g_Fichiers.Erreurs);
}

// --- Signal handling: only calls that are safe inside a handler ---------------------------------

void EcrireDescripteur(int descripteur, const char* texte) {
    if (descripteur < 0) return;
    size_t reste = std::strlen(texte);
    while (reste > 0) {
        const ssize_t ecrit = write(descripteur, texte, reste);
        if (ecrit < 0 && errno == EINTR) continue;
        if (ecrit <= 0) return;
        texte += ecrit;
        reste -= static_cast<size_t>(ecrit);
    }
}

// Formats into a buffer on the stack (integers, texts and reals of ordinary size only).
template <class... Arguments>
void EcrireFormatDescripteur(int descripteur, const char* format, Arguments... arguments) {
    char tampon[512];
    std::snprintf(tampon, sizeof tampon, format, arguments...);
    EcrireDescripteur(descripteur, tampon);
}

void EcrireEtatRayon(int descripteur) {
    const CEtatRayon& r = RayonCourant;
    const char* format = "  %.3f  %.3f  %.3f\n";
    EcrireDescripteur(descripteur, kPositionDepart);
    EcrireFormatDescripteur(descripteur, format, r.Depart[0], r.Depart[1], r.Depart[2]);
    EcrireDescripteur(descripteur, kPositionArrivee);
    EcrireFormatDescripteur(descripteur, format, r.Arrivee[0], r.Arrivee[1], r.Arrivee[2]);
    EcrireDescripteur(descripteur, "\nVecteur u        :");
    EcrireFormatDescripteur(descripteur, format, r.Direction[0], r.Direction[1], r.Direction[2]);
    EcrireFormatDescripteur(descripteur, "Distance de parcours : %.3f\n", r.Parcours);
}

// The signal ends the run as ArretSurErreurs does, without touching the streams: the signal may
// have come in the middle of a library call (an allocation, a write), where flushing or closing a
// stream could hang or corrupt it. What the streams still buffer is dropped; the kernel closes
// the files and drops the ".log" lock.
[[noreturn]] void TerminerSurSignal() {
    const int console = STDOUT_FILENO;
    EcrireFormatDescripteur(console, "\n\tEXECUTION INTERROMPUES\n\n\t%d erreur(s) (Voir fichier %s)\n", nberreurs,
                            g_CheminErreursBrut);
    EcrireFormatDescripteur(console, kErreursTrouvees, 7, nberreurs, 7);
    _exit(SORTIE_ERREURS);
}

void InstallerGestionnaireSignaux() {
    struct sigaction action {};
    action.sa_handler = TraiterSignal;
    // A second signal waits while the first is handled: the handler ends the process anyway.
    sigfillset(&action.sa_mask);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGPIPE, SIGTERM})
        sigaction(signal, &action, nullptr);
}

// --- Opening the files -----------------------------------------------------------------------

[[noreturn]] void EchecOuverture(const std::string& nom) {
    std::perror(nom.c_str());
    TerminerMoteur(SORTIE_FICHIERS);
}

FILE* OuvrirEcriture(const std::string& nom) {
    FILE* flux = std::fopen(nom.c_str(), "w");
    if (!flux) EchecOuverture(nom);
    return flux;
}

FILE* OuvrirEcritureSecondaire(const std::string& nom) {
    FILE* flux = std::fopen(nom.c_str(), "w");
    if (flux) return flux;
    const int erreur = errno;
    std::printf("Erreur lors de l'ouverture du fichier %s\n", nom.c_str());
    std::fprintf(stderr, "Ouverture %s\n", std::strerror(erreur));
    TerminerMoteur(SORTIE_FICHIERS);
}

// The folder of the running program, with its final "/".
std::string DossierProgramme(const char* argument0) {
    std::string chemin = CheminExecutable();
    if (chemin.empty() && argument0) chemin = argument0;
    const size_t barre = chemin.find_last_of('/');
    return barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
}

void EffacerConsole() {
    // Only a terminal has a screen to clear; the manager starts the engine without one.
    if (isatty(STDOUT_FILENO)) std::fputs("\x1b[H\x1b[2J", stdout);
}

}  // namespace

CFichiersMoteur& FichiersMoteur() { return g_Fichiers; }

void EcrireErreur(const char* format, ...) {
    ++nberreurs;
    if (!g_Fichiers.Erreurs) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(g_Fichiers.Erreurs, format, arguments);
    va_end(arguments);
    std::fflush(g_Fichiers.Erreurs);
}

void OuvrirFichiersMoteur(int nombreArguments, char** arguments) {
    // The command line: one argument, the calculation path without extension.
    if (nombreArguments < 2) {
        std::printf("Utilisez le nom de fichier : %s ", nombreArguments > 0 ? arguments[0] : "Quavix2");
        TerminerMoteur(SORTIE_FICHIERS);
    }
    const std::string calcul = arguments[1];
    if (calcul.size() > kLongueurCheminCalculMax) {
        std::printf("Nom de fichier trop long !\n");
        TerminerMoteur(SORTIE_FICHIERS);
    }
    g_Fichiers.CheminCalcul = calcul;
    g_Fichiers.CheminErreurs = calcul + ".err";
    std::snprintf(g_CheminErreursBrut, sizeof g_CheminErreursBrut, "%s", g_Fichiers.CheminErreurs.c_str());

    if (!g_Fin) InstallerGestionnaireSignaux();

    // The input, read only: a missing input leaves every file of the calculation as it was.
    const std::string donnees = calcul + ".dat";
    g_Fichiers.Donnees = std::fopen(donnees.c_str(), "r");
    if (!g_Fichiers.Donnees) {
        const int erreur = errno;
        std::printf("Nom de fichier = %s\n", donnees.c_str());
        errno = erreur;
        EchecOuverture(donnees);
    }

    // The ".log" lock before any other file is emptied or removed: while another engine runs this
    // calculation it holds the lock, and this run must leave its files alone.
    const std::string journal = calcul + ".log";
    g_Fichiers.Journal = OuvrirJournalVerrouille(journal);
    if (!g_Fichiers.Journal) {
        const int erreur = errno;
        std::printf("Nom de fichier = %s\n", journal.c_str());
        if (EstVerrouilleEnEcriture(journal)) {
            std::fprintf(stderr, Utf8VersCp1252("%s : calcul déjà en cours\n").c_str(), journal.c_str());
            TerminerMoteur(SORTIE_FICHIERS);
        }
        errno = erreur;
        EchecOuverture(journal);
    }

    g_Fichiers.Resultats = OuvrirEcriture(calcul + ".res");
    g_DescripteurResultats = fileno(g_Fichiers.Resultats);

    nberreurs = 0;
    const std::string erreurs = g_Fichiers.CheminErreurs;
    if (FichierExiste(erreurs)) SupprimerFichier(erreurs);
    g_Fichiers.Erreurs = OuvrirEcriture(erreurs);
    g_DescripteurErreurs = fileno(g_Fichiers.Erreurs);

    g_Fichiers.Contributions = OuvrirEcritureSecondaire(calcul + ".sou");
    g_Fichiers.Coherent = OuvrirEcritureSecondaire(calcul + ".coh");
}

int ExecuterMoteur(int nombreArguments, char** arguments) {
    CTraceurRayons traceur;
    return ExecuterMoteur(nombreArguments, arguments, traceur);
}

int ExecuterMoteur(int nombreArguments, char** arguments, CTraceur& traceur) {
    const std::string cheminParametres =
        DossierProgramme(nombreArguments > 0 ? arguments[0] : nullptr) + "Parametres.ini";
    OuvrirFichiersMoteur(nombreArguments, arguments);
    CFichiersMoteur& f = g_Fichiers;

    // The input into the model, then the parameters.
    LireFichierDonneesAcoustique();
    CModeleCalcul& modele = ModeleMoteur();
    // A refused parameter file stops the run before anything is computed: its values could
    // send the rays on for hours, or stop them at once.
    const CParametresCalcul parametres = CParametresCalcul::Lire(cheminParametres);
    if (parametres.Refuse()) {
        EcrireErreur("%s\n", parametres.Message().c_str());
        ArretSurErreurs();
    }
    // No file, or keys of no parameter, do not stop the run; they are said on the console, as
    // the program said them before the launch. The error file is for what stops a run: the
    // program shows it in place of the results.
    if (!parametres.FichierOuvert()) std::printf("%s\n", parametres.Message().c_str());
    const std::string cleInconnue =
        Utf8VersCp1252("%s, ligne %d : la clé %s n'est pas un paramètre de calcul, elle n'est pas utilisée\n");
    for (const CParametresCalcul::SCleInconnue& inconnue : parametres.ClesInconnues())
        std::printf(cleInconnue.c_str(), cheminParametres.c_str(), inconnue.Ligne, inconnue.Cle.c_str());
    INI = CParametresMoteur::Depuis(parametres);
    LierFacesEcrans(modele);

    g_Progression.DebutAffichage = TempsProcesseur();
    if (!traceur.CreerPileRayons()) {
        EcrireErreur("%s", kRayonsSansMemoire);
        TerminerMoteur(SORTIE_MEMOIRE);
    }

    // The calculation starts: the pid first, for the manager that may have to stop this run.
    g_Progression.DebutCalcul = TempsProcesseur();
    g_Progression.DebutHorloge = std::time(nullptr);
    std::fprintf(f.Journal, "%d\n", static_cast<int>(getpid()));
    std::fflush(f.Journal);
    std::fprintf(f.Journal, "Temps 1 %f\n", g_Progression.DebutCalcul);
    std::fflush(f.Journal);

    g_Progression.Anneau.Vider();
    g_Progression.RayonsTotal = 0;
    g_Progression.RayonsLances = 0;
    for (const CSourceCalcul& source : modele.SOURCE) g_Progression.RayonsTotal += source.nbrayons;

    // The sources one after another, each written as soon as it is traced.
    for (int s = 0; s < static_cast<int>(modele.SOURCE.size()); ++s) {
        const int nbrayons = modele.SOURCE[s].nbrayons;
        g_Progression.RayonsLances += nbrayons;
        std::fprintf(f.Journal, "Source # %d \n", s + 1);
        std::fflush(f.Journal);
        if (nbrayons >= 1) traceur.TracerSource(modele, s);
        EcrireContributionsSources(modele, s, f.Contributions, f.Coherent);
    }
    if (modele.typecalcul == tcTr)
        for (int s = 0; s < static_cast<int>(modele.SOURCE.size()); ++s) EcrireDecroissances(modele, s, f.Contributions);
    Fermer(f.Contributions);
    Fermer(f.Coherent);

    // The impact files print their own error text when they cannot be opened.
    if (EcrireImpactsCellules(modele, f.CheminCalcul) != 1) TerminerMoteur(SORTIE_FICHIERS);
    ConvertirTotauxEnNiveaux(modele);
    if (EcrireImpactsPlans(modele, f.CheminCalcul) != 1) TerminerMoteur(SORTIE_FICHIERS);
    EcrireNiveauxResultats(modele, f.Resultats);

    EffacerConsole();
    const moteur::CDureeDecomposee duree = moteur::DecomposerDuree(TempsProcesseur() - g_Progression.DebutCalcul);

    // The listing is complete and flushed before ".log" gets its end line: a run stopped in
    // between must not read as finished with a listing cut short.
    std::fprintf(f.Resultats, Utf8VersCp1252("\nTemps écoulé : %d heures(s) %d minute(s)").c_str(), duree.Heures,
                 duree.Minutes);
    std::fprintf(f.Resultats, " %.1f seconde(s)\n", static_cast<double>(duree.Secondes));
    if (RayonsSortis > 0) std::fprintf(f.Resultats, "\n%d Rayons sortis du local\n", RayonsSortis);
    std::fflush(f.Resultats);

    std::fprintf(f.Journal, "\n\t\tFIN DU CALCUL\n\n");
    std::fprintf(f.Journal, Utf8VersCp1252("Temps écoulé : %d heure(s) %d minute(s) %.1f seconde(s)\n").c_str(),
                 duree.Heures, duree.Minutes, static_cast<double>(duree.Secondes));
    if (RayonsSortis > 0) std::fprintf(f.Journal, "\n%d Rayons sortis du local\n", RayonsSortis);
    Fermer(f.Journal);

    AfficherBilan();
    return SORTIE_NORMALE;
}

void EtapeProgression(int rayonsNonLances) {
    CProgression& p = g_Progression;
    const long long restants = p.RayonsTotal - p.RayonsLances + rayonsNonLances;
    const long long faits = p.RayonsLances - rayonsNonLances;
    const long long ecoule = static_cast<long long>(std::time(nullptr) - p.DebutHorloge);
    const long long estimation = faits > 0 ? restants * ecoule / faits : 0;
    const long long moyenne = p.Anneau.Ajouter(estimation);

    // Reading the processor time is a system call: a ray takes microseconds, so every 64th ray is
    // often enough for a line due every few seconds.
    static unsigned appels = 0;
    if (++appels % 64 != 0) return;
    const float maintenant = TempsProcesseur();
    if ((maintenant - p.DebutAffichage) / INI.tempsaffichage >= 1) {
        if (g_Fichiers.Journal) {
            std::fputs(moteur::LigneTempsRestant(moyenne).c_str(), g_Fichiers.Journal);
            std::fflush(g_Fichiers.Journal);
        }
        p.DebutAffichage = maintenant;
    }
}

void ErreurLecture(const char* libelle) {
    if (g_Fichiers.Erreurs) std::fprintf(g_Fichiers.Erreurs, "ERREUR DE LECTURE ligne # %s\n", libelle);
    FermerErreurs();
    std::printf("\n\nERREUR DE LECTURE ligne # %s\n\n", libelle);
    ++nberreurs;
    TerminerMoteur(SORTIE_LECTURE);
}

void ArretSurErreurs() {
    FermerErreurs();
    std::printf("\n\tEXECUTION INTERROMPUES\n\n\t%d erreur(s) (Voir fichier %s)\n", nberreurs,
                g_Fichiers.CheminErreurs.c_str());
    TerminerMoteur(SORTIE_ERREURS);
}

void TerminerMoteur(int code) {
    std::printf(kErreursTrouvees, 7, nberreurs, 7);
    if (g_Fin) g_Fin(code);
    std::exit(code);
}

void DefinirFinMoteur(FinMoteur fin) { g_Fin = fin; }

void TraiterSignal(int signal) {
    ++nberreurs;
    const int console = STDOUT_FILENO;
    const int resultats = g_DescripteurResultats;
    const int erreurs = g_DescripteurErreurs;
    switch (signal) {
        case SIGINT:
            // A stop asked for, not an error: ".err" stays as it is, so the run reads as
            // interrupted rather than failed.
            EcrireDescripteur(console, kSigintRecuConsole);
            EcrireDescripteur(resultats, kSigintRecuResultats);
            break;
        case SIGTERM:
            EcrireFormatDescripteur(console, kSignalRecu, signal);
            break;
        case SIGFPE:
            EcrireDescripteur(console, "\nDEPASSEMENT VIRGULE FLOTTANTE\n");
            EcrireDescripteur(resultats, "\nDEPASSEMENT VIRGULE FLOTTANTE\n");
            EcrireEtatRayon(resultats);
            EcrireDescripteur(erreurs, "DEPASSEMENT VIRGULE FLOTTANTE\n");
            break;
        case SIGSEGV:
            EcrireDescripteur(console, "\nERREUR DE SEGMENTATION MEMOIRE\n");
            EcrireDescripteur(resultats, "\n\nERREUR DE SEGMENTATION MEMOIRE\n");
            EcrireDescripteur(erreurs, "ERREUR DE SEGMENTATION MEMOIRE\n");
            break;
        default:
            EcrireFormatDescripteur(console, kSignalRecu, signal);
            EcrireFormatDescripteur(erreurs, kSignalRecu, signal);
            break;
    }
    std::signal(signal, SIG_IGN);
    TerminerSurSignal();
}

void AfficherBilan() {
    CFichiersMoteur& f = g_Fichiers;
    g_DescripteurResultats = -1;
    Fermer(f.Resultats);
    const char* calcul = f.CheminCalcul.c_str();
    std::printf("\n\nFICHIER DE RESULTATS :\n");
    std::printf("GENERAL                 %s%s\n", calcul, ".res");
    std::printf("Impacts sur les cellules          %s%s\n", calcul, ".cel");
    std::printf("Impacts sur les plans         %s%s\n", calcul, ".pln");
    std::printf("Contribution des sources    %s%s\n", calcul, ".sou");
    if (nberreurs != 0) {
        std::printf(Utf8VersCp1252("\n\n\t%d Erreurs trouvées \t").c_str(), nberreurs);
        std::printf("Voir le fichier %s\n\n", f.CheminErreurs.c_str());
    }
    std::printf("\n");
}

namespace moteur {

CDureeDecomposee DecomposerDuree(float secondes) {
    CDureeDecomposee d;
    if (!std::isfinite(secondes)) return d;
    while (secondes > 3600.0f) {
        secondes -= 3600.0f;
        ++d.Heures;
    }
    while (secondes > 60.0f) {
        secondes -= 60.0f;
        ++d.Minutes;
    }
    d.Secondes = secondes;
    return d;
}

std::string LigneTempsRestant(long long secondes) {
    const long long jours = secondes / 86400;
    const int heures = static_cast<int>(secondes % 86400 / 3600);
    const int minutes = static_cast<int>(secondes % 3600 / 60);
    // Converted once: the line comes back every few seconds of the trace.
    static const std::string enJours =
        Utf8VersCp1252("Temps restant estimé : %d jour(s) %d heures(s) %d min(s)\n");
    static const std::string enHeures =
        Utf8VersCp1252("Temps restant estimé : %d heure(s) %d minute(s) %d sec(s)\n");
    char ligne[160];
    if (jours >= 1)
        std::snprintf(ligne, sizeof ligne, enJours.c_str(), static_cast<int>(jours), heures, minutes);
    else
        std::snprintf(ligne, sizeof ligne, enHeures.c_str(), heures, minutes, static_cast<int>(secondes % 60));
    return ligne;
}

long long CAnneauEstimations::Ajouter(long long estimation) {
    m_Somme += estimation - m_Estimations[m_Curseur];
    m_Estimations[m_Curseur] = estimation;
    m_Curseur = (m_Curseur + 1) % 10;
    return m_Somme / 10;
}

void CAnneauEstimations::Vider() { *this = CAnneauEstimations(); }

}  // namespace moteur
