// The engine on a shoebox and on a fitted hall (a zone grid, a hundred screens, one row of them diffracting, some
// two hundred cells). Each iteration runs one whole calculation in a child process, since the
// engine keeps its state process-wide; the counter gives the source rays traced per second of
// wall time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../tests/engine/EntreesGenerees.h"
#include "engine/Moteur.h"

namespace fs = std::filesystem;
using entrees::CEntreeGeneree;

namespace {

CEntreeGeneree Boite() {
    CEntreeGeneree e;
    e.Boite(20, 15, 6, 1);
    e.absorptions = {0.1};
    e.transmissions = {0.0};
    e.ntraj = 60;
    e.sources = {{5.2, 5.3, 1.5, 100, 4000}};
    for (int i = 0; i < 10; ++i) e.recepteurs.push_back({2.0 + 1.7 * i, 8.0, 1.2});
    return e;
}

CEntreeGeneree SalleMeublee() {
    CEntreeGeneree e;
    e.Boite(40, 20, 8, 1);
    e.absorptions = {0.1, 0.4};
    e.transmissions = {0.0, 0.0};
    e.ntraj = 50;
    for (int i = 1; i < 10; ++i) e.limitesX.push_back(4.0 * i);
    for (int i = 1; i < 5; ++i) e.limitesY.push_back(4.0 * i);
    e.limitesZ = {4.0};
    e.zones.assign(10 * 5 * 2, {0.05, 40 * 20 * 8 / 100.0, 0.2});
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 5; ++j) e.Ecran(1.0 + 2 * i, 1.0 + 4 * j, 3.0 + 4 * j, 0, 1.5, 2, j == 2);  // one row diffracts
    e.sources = {{20.2, 10.2, 1.7, 100, 1000}};
    for (int i = 1; i < 20; ++i)
        for (int j = 0; j < 10; ++j) e.recepteurs.push_back({2.0 * i, 1.0 + 2 * j, 1.2});
    return e;
}

void ExecuterCalcul(benchmark::State& etat, const CEntreeGeneree& entree) {
    std::string modele = (fs::temp_directory_path() / "halvane-bench-XXXXXX").string();
    if (!mkdtemp(modele.data())) {
        etat.SkipWithError("no temporary folder");
        return;
    }
    const std::string calcul = modele + "/calcul";
    std::ofstream(calcul + ".dat", std::ios::binary) << entree.Texte();
    std::ofstream(modele + "/Parametres.ini") << "TEMPS_AFFICHAGE=100.0\n";
    std::string programme = modele + "/Quavix2";  // Parametres.ini is looked for beside it
    long long rayons = 0;
    for (const entrees::CSourceGeneree& s : entree.sources) rayons += s.rayons;
    for (auto _ : etat) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
            std::string argument = calcul;
            char* argv[] = {programme.data(), argument.data(), nullptr};
            _exit(ExecuterMoteur(2, argv) == 0 ? 0 : 1);
        }
        int statut = 0;
        if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
            etat.SkipWithError("the engine run failed");
            break;
        }
    }
    etat.counters["rayons"] = benchmark::Counter(static_cast<double>(rayons) * static_cast<double>(etat.iterations()),
                                                 benchmark::Counter::kIsRate);
    fs::remove_all(modele);
}

void BM_MoteurBoite(benchmark::State& etat) { ExecuterCalcul(etat, Boite()); }
void BM_MoteurSalleMeublee(benchmark::State& etat) { ExecuterCalcul(etat, SalleMeublee()); }

}  // namespace

BENCHMARK(BM_MoteurBoite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurSalleMeublee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
