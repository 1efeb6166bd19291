// The calculation manager with a long queue: taking a queue file of 90,000 deferred calculations
// (the import looked up every row for every line, 25 s), taking it with the state file written
// and the queue file deleted as a scan does, and a scan of that queue once taken (its rows not due
// yet, their files read a slice at a time). The counter `lignes` gives the rows handled per second.
// Then a calculation split into 256 parts: a scan while all but one have finished (each finished
// part once had every part's files read), and Joinwell merging 256 parts of the workshop sample.
// The scans run on rows as an older launch queued them (argument 0) and with the fingerprint of
// their inputs, as launches queue them now (1): an input's content is read only when its identity
// changed, not at every scan.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEvent>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "consolidation/Consolidation.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Services.h"
#include "core/FileGestionCalculs.h"
#include "engine/Moteur.h"
#include "manager/CGestionnaireCalculs.h"
#include "manager/TFormGestionCalculs.h"

namespace {

namespace fs = std::filesystem;

// The fingerprint a launch gives the input holding `texte`.
std::string Empreinte(const std::string& texte) {
    return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha256).toHex().toStdString();
}

constexpr int kLignesFile = 90000;
// Finished rows already held, a tenth of them asked again by the queue file.
constexpr int kLignesTerminees = 10000;

// A temporary installation: solveur/acoustique and a folder of calculations, removed at exit.
class CInstallation {
public:
    CInstallation() {
        char modele[] = "/tmp/halvane-bench-gestion-XXXXXX";
        m_Racine = mkdtemp(modele) ? modele : "";
        fs::create_directories(Solveur());
        fs::create_directories(m_Racine + "/calculs");
        DefinirRepertoireRacine(m_Racine);
    }
    ~CInstallation() {
        DefinirRepertoireRacine("");
        std::error_code e;
        fs::remove_all(m_Racine, e);
    }
    std::string Solveur() const { return m_Racine + "/solveur/acoustique"; }
    std::string Calcul(int i) const { return m_Racine + "/calculs/c" + std::to_string(i); }

    // The queue file's text: deferred calculations, the first ones those of finished rows.
    std::string TexteFile() const {
        std::string texte;
        for (int i = 0; i < kLignesFile; ++i) texte += LigneFileAttente(Calcul(i), false, "31/12/2099 23:00");
        return texte;
    }
    std::vector<LigneCalcul> Terminees() const {
        std::vector<LigneCalcul> lignes;
        for (int i = 0; i < kLignesTerminees; ++i)
            lignes.push_back({Calcul(i * 10), "N", kDepartImmediat, kEtatOK, "Temps"});
        return lignes;
    }
    void Ecrire(const std::string& chemin, const std::string& texte) const {
        if (FILE* f = std::fopen(chemin.c_str(), "wb")) {
            std::fwrite(texte.data(), 1, texte.size(), f);
            std::fclose(f);
        }
    }

private:
    std::string m_Racine;
};

void BM_ImporterFile90000(benchmark::State& etat) {
    const CInstallation installation;
    const std::string file = installation.Solveur() + "/liste_calculs_0.txt";
    installation.Ecrire(file, installation.TexteFile());
    const std::vector<LigneCalcul> terminees = installation.Terminees();
    for (auto _ : etat) {
        etat.PauseTiming();
        CGestionnaireCalculs gestionnaire;
        gestionnaire.Lignes() = terminees;
        etat.ResumeTiming();
        benchmark::DoNotOptimize(gestionnaire.ImporterFichierFile(file));
    }
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(kLignesFile), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PrendreFileEtEcrireEtat(benchmark::State& etat) {
    const CInstallation installation;
    const std::string file = installation.Solveur() + "/liste_calculs_0.txt";
    const std::string texte = installation.TexteFile();
    const std::vector<LigneCalcul> terminees = installation.Terminees();
    for (auto _ : etat) {
        etat.PauseTiming();
        installation.Ecrire(file, texte);
        CGestionnaireCalculs gestionnaire;
        gestionnaire.Lignes() = terminees;
        gestionnaire.ConserverEtat(CheminEtatGestion(installation.Solveur()), "1");
        etat.ResumeTiming();
        gestionnaire.ImporterFilesAttente();
    }
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(kLignesFile), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ScruterFileDifferee(benchmark::State& etat) {
    const CInstallation installation;
    CGestionnaireCalculs gestionnaire;
    gestionnaire.DefinirHorloge([] { return QDateTime(QDate(2030, 1, 1), QTime(12, 0)); });
    gestionnaire.ConserverEtat(CheminEtatGestion(installation.Solveur()), "1");
    const std::string entree = etat.range(0) ? Empreinte("") : std::string();
    for (int i = 0; i < kLignesFile; ++i) {
        installation.Ecrire(installation.Calcul(i) + ".dat", "");   // waiting for its start
        gestionnaire.Lignes().push_back(
            {installation.Calcul(i), "N", "31/12/2099 23:00", kEtatEnAttente, "", RetraitCalcul::Aucun, entree});
    }
    gestionnaire.EnregistrerEtat();
    for (auto _ : etat) gestionnaire.Scruter(1);
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(kLignesFile), benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kParties = 256;
const std::string kFinPartie = "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 0.1 seconde(s)";

void BM_ScruterPartiesTerminees(benchmark::State& etat) {
    const CInstallation installation;
    CGestionnaireCalculs gestionnaire;
    gestionnaire.DefinirHorloge([] { return QDateTime(QDate(2030, 1, 1), QTime(12, 0)); });
    gestionnaire.ConserverEtat(CheminEtatGestion(installation.Solveur()), "1");
    const std::string base = installation.Calcul(0);
    const std::string entree = etat.range(0) ? Empreinte("entree\n") : std::string();
    for (int k = 1; k <= kParties; ++k) {
        const std::string partie = base + "_" + std::to_string(k);
        installation.Ecrire(partie + ".dat", "entree\n");
        if (k == kParties) {   // the last one waits for its start
            gestionnaire.Lignes().push_back({partie, "O", "31/12/2099 23:00", kEtatEnAttente, "", RetraitCalcul::Aucun, entree});
            continue;
        }
        installation.Ecrire(partie + ".log", "4242\n" + kFinPartie + "\n");
        installation.Ecrire(partie + ".err", "");
        gestionnaire.Lignes().push_back({partie, "O", kDepartImmediat, kEtatOK, kFinPartie, RetraitCalcul::Aucun, entree});
    }
    gestionnaire.Scruter(6);
    for (auto _ : etat) gestionnaire.Scruter(6);
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(kParties), benchmark::Counter::kIsIterationInvariantRate);
}

// The state file kept as a split calculation of N parts goes on: at each iteration one part row
// finishes and the next one starts, and the state is written, as a scan does at a part's end.
// The whole list was written again each time, with its sync: the cost grew with the queue.
void BM_EnregistrerEtatFinDePartie(benchmark::State& etat) {
    const CInstallation installation;
    const int parties = static_cast<int>(etat.range(0));
    CGestionnaireCalculs gestionnaire;
    gestionnaire.ConserverEtat(CheminEtatGestion(installation.Solveur()), "1");
    const std::string base = installation.Calcul(0);
    auto& lignes = gestionnaire.Lignes();
    for (int k = 1; k <= parties; ++k)
        lignes.push_back({base + "_" + std::to_string(k), "O", kDepartImmediat, kEtatEnAttente, ""});
    gestionnaire.EnregistrerEtat();
    size_t suivante = 0;
    for (auto _ : etat) {
        // Round the queue again once every part has run: the rows wait anew.
        if (suivante == lignes.size()) {
            etat.PauseTiming();
            for (LigneCalcul& l : lignes) l = {l.Chemin, "O", kDepartImmediat, kEtatEnAttente, ""};
            gestionnaire.EnregistrerEtat();
            suivante = 0;
            etat.ResumeTiming();
        }
        if (suivante > 0) {
            lignes[suivante - 1].Etat = kEtatOK;
            lignes[suivante - 1].Message = kFinPartie;
        }
        lignes[suivante].Etat = kEtatEnCours;
        ++suivante;
        if (gestionnaire.EnregistrerEtat() != 1) {
            etat.SkipWithError("the state could not be written");
            return;
        }
    }
}

// Counts the paints of a widget: what the event loop drew.
class CPeintures : public QObject {
public:
    explicit CPeintures(QWidget& cible) : m_Cible(&cible) { cible.installEventFilter(this); }
    int Nombre() const { return m_Nombre; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (objet == m_Cible && evenement->type() == QEvent::Paint) ++m_Nombre;
        return false;
    }

private:
    QWidget* m_Cible;
    int m_Nombre = 0;
};

// The window over a calculation split into N parts, its parts ending one after the other: each
// part row turns running, then finished with its end message, and the grid is shown again after
// each change, as the scans do, then the event loop runs as it does between two scans: the row
// heights the grid puts off to a zero timer are set and what changed in view is painted. The grid
// once measured every row of its columns at each change. Counter `peintures`: the grid's paints.
void BM_FenetrePartiesQuiFinissent(benchmark::State& etat) {
    const CInstallation installation;
    const int parties = static_cast<int>(etat.range(0));
    const std::string base = installation.Calcul(0);
    // The events the change posted, and those these post in turn (a paint after the heights).
    const auto laisserAgir = [] {
        for (int tour = 0; tour < 3; ++tour) QCoreApplication::processEvents();
    };
    int peintures = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        auto fenetre = std::make_unique<TFormGestionCalculs>(nullptr, false);
        fenetre->TimerScrutation->stop();
        fenetre->show();   // shown first: the showing restores the (empty) saved queue
        auto& lignes = fenetre->Gestionnaire().Lignes();
        for (int k = 1; k <= parties; ++k)
            lignes.push_back({base + "_" + std::to_string(k), "O", kDepartImmediat, kEtatEnAttente, ""});
        fenetre->AfficherGrille();
        laisserAgir();
        const CPeintures compteur(*fenetre->StringGridCalculs->viewport());
        etat.ResumeTiming();
        for (LigneCalcul& ligne : lignes) {
            ligne.Etat = kEtatEnCours;
            fenetre->AfficherGrille();
            laisserAgir();
            ligne.Etat = kEtatOK;
            ligne.Message = kFinPartie;
            fenetre->AfficherGrille();
            laisserAgir();
        }
        etat.PauseTiming();
        peintures = compteur.Nombre();
        fenetre.reset();
        etat.ResumeTiming();
    }
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(parties), benchmark::Counter::kIsIterationInvariantRate);
    etat.counters["peintures"] = peintures;
}

// Runs `programme` (the engine or Joinwell) in a child process: true when it exited with 0. The
// child's peak memory is added to `memoire` (kB).
template <typename F>
bool DansUnEnfant(F programme, long& memoire) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        _exit(programme() == 0 ? 0 : 1);
    }
    int statut = 0;
    rusage usage{};
    if (wait4(pid, &statut, 0, &usage) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return false;
    memoire = usage.ru_maxrss;
    return true;
}

// The workshop sample cut into one-source parts (20 rays each, so the engine runs them fast),
// calculated once; each iteration merges a copy of them.
void BM_ConsoliderParties(benchmark::State& etat) {
    const CInstallation installation;
    std::ifstream echantillon(std::string(HALVANE_SOURCES) + "/samples/moteur/atelier_propa.dat", std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(echantillon, l);) lignes.push_back(l + "\n");
    // Lines 1-92 common, 93 the count (4), 94-97 the sources, then the lines after them.
    if (lignes.size() < 98 || lignes[92] != "4\n") {
        etat.SkipWithError("unexpected sample");
        return;
    }
    const std::string dossier = installation.Calcul(0) + "-parties", copie = installation.Calcul(0) + "-copie";
    fs::create_directories(dossier);
    installation.Ecrire(dossier + "/Parametres.ini", "TEMPS_AFFICHAGE=100.0\n");
    for (int k = 1; k <= kParties; ++k) {
        std::istringstream source(lignes[93 + (k - 1) % 4]);
        std::vector<std::string> mots;
        for (std::string m; source >> m;) mots.push_back(m);
        char x[32];
        std::snprintf(x, sizeof x, "%.6f", std::atof(mots[0].c_str()) + 0.001 * ((k - 1) / 4));
        mots[0] = x;
        mots[mots.size() - 2] = "20";
        std::string texte;
        for (size_t i = 0; i < 92; ++i) texte += lignes[i];
        texte += "1\n";
        for (size_t i = 0; i < mots.size(); ++i) texte += mots[i] + (i + 1 < mots.size() ? " " : "\n");
        for (size_t i = 97; i < lignes.size(); ++i) texte += lignes[i];
        const std::string partie = dossier + "/p_" + std::to_string(k);
        installation.Ecrire(partie + ".dat", texte);
        long memoire = 0;
        std::string programme = dossier + "/Quavix2", argument = partie;   // Parametres.ini beside it
        char* argv[] = {programme.data(), argument.data(), nullptr};
        if (!DansUnEnfant([&] { return ExecuterMoteur(2, argv); }, memoire)) {
            etat.SkipWithError("the engine run failed");
            return;
        }
    }
    long memoireMax = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        fs::remove_all(copie);
        fs::copy(dossier, copie);
        etat.ResumeTiming();
        std::string programme = "Joinwell", argument = copie + "/p";
        char* argv[] = {programme.data(), argument.data(), nullptr};
        long memoire = 0;
        if (!DansUnEnfant([&] { return ExecuterConsolidation(2, argv); }, memoire)) {
            etat.SkipWithError("the merge failed");
            return;
        }
        memoireMax = std::max(memoireMax, memoire);
    }
    etat.counters["parties"] = benchmark::Counter(static_cast<double>(kParties), benchmark::Counter::kIsIterationInvariantRate);
    etat.counters["memoire_ko"] = benchmark::Counter(static_cast<double>(memoireMax));
}

}  // namespace

BENCHMARK(BM_ImporterFile90000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrendreFileEtEcrireEtat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScruterFileDifferee)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScruterPartiesTerminees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerEtatFinDePartie)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoliderParties)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FenetrePartiesQuiFinissent)->Arg(16)->Arg(64)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The window is shown offscreen unless a platform is named.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    // Nothing may wait for a click (the window tells that the help is not installed).
    InstallerServices(std::make_unique<CServicesScriptes>(
        [](const std::string& echec) { std::fprintf(stderr, "unexpected question: %s\n", echec.c_str()); }));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
