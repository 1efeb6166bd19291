// The calculation manager with a long queue: taking a queue file of 90,000 deferred calculations
// (the import looked up every row for every line, 25 s), taking it with the state file written
// and the queue file deleted as a scan does, and a scan of that queue once taken (its rows not due
// yet, their files read a slice at a time). The counter `lignes` gives the rows handled per second.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/Appli.h"
#include "core/FileGestionCalculs.h"
#include "manager/CGestionnaireCalculs.h"

namespace {

namespace fs = std::filesystem;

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
    for (int i = 0; i < kLignesFile; ++i) {
        installation.Ecrire(installation.Calcul(i) + ".dat", "");   // waiting for its start
        gestionnaire.Lignes().push_back({installation.Calcul(i), "N", "31/12/2099 23:00", kEtatEnAttente, ""});
    }
    gestionnaire.EnregistrerEtat();
    for (auto _ : etat) gestionnaire.Scruter(1);
    etat.counters["lignes"] = benchmark::Counter(static_cast<double>(kLignesFile), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ImporterFile90000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrendreFileEtEcrireEtat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScruterFileDifferee)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
