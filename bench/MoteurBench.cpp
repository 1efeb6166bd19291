// The engine on a shoebox, on a furnished room (a zone grid, a hundred screens, one row of them
// diffracting, some two hundred cells), and on a fitted hall of more than 2,000 planes and 2,000
// cells computed twice: with the straightforward searches over every plane and every cell (the
// reference) and with the spatial indexes every run uses. Each iteration runs one whole calculation
// in a child process, since the engine keeps its state process-wide; the child chooses the search
// mode before it runs the engine. The counter gives the source rays traced per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../tests/engine/EntreesGenerees.h"
#include "engine/ModeRecherche.h"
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

// A fitted hall of 60 × 40 × 10 m: a grid of fitting zones, 300 screens (600 constrained planes, one
// column of them diffracting) on one half and 250 boxes of machines and shelves (1,500 constrained
// planes) on the other; one source in the middle; 2,050 cells of 0.8 m at ear height over the floor.
// The reference search goes through every constrained plane again each time it rejects one outside
// its box, so its runs are long: the ray count keeps the reference run to some twenty seconds.
constexpr int kRayonsHalle = 150;

CEntreeGeneree HalleEquipee() {
    CEntreeGeneree e;
    e.titre = "Halle equipee";
    e.Boite(60, 40, 10, 1);
    e.absorptions = {0.1, 0.3, 0.2};
    e.transmissions = {0.0, 0.0, 0.0};
    e.ntraj = 50;
    for (int i = 1; i < 10; ++i) e.limitesX.push_back(6.0 * i);
    for (int i = 1; i < 5; ++i) e.limitesY.push_back(8.0 * i);
    e.limitesZ = {5.0};
    e.zones.assign(10 * 5 * 2, {0.02, 60 * 40 * 10 / 100.0, 0.2});
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 20; ++j) e.Ecran(1.0 + 2 * i, 0.6 + 2 * j, 1.6 + 2 * j, 0, 1.5 + 0.1 * (j % 5), 2, i == 7);
    for (int i = 0, n = 0; i < 14 && n < 250; ++i)
        for (int j = 0; j < 18 && n < 250; ++j, ++n) {
            const double min[3] = {31.2 + 2 * i, 0.8 + 2.2 * j, 0};
            const double max[3] = {min[0] + 1.2, min[1] + 1.0, 2.0 + 0.25 * ((i + j) % 8)};
            e.Volume(min, max, 3);
        }
    e.sources = {{30.3, 20.2, 1.5, 100, kRayonsHalle}};
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 41; ++j) e.recepteurs.push_back({0.6 + 1.2 * i, 0.5 + 0.975 * j, 1.2});
    e.diametreCellule = 0.8;
    return e;
}

void ExecuterCalcul(benchmark::State& etat, const CEntreeGeneree& entree,
                    ModeRecherche mode = ModeRecherche::Indexee) {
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
            DefinirModeRechercheMoteur(mode);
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
void BM_MoteurHalleReference(benchmark::State& etat) {
    ExecuterCalcul(etat, HalleEquipee(), ModeRecherche::Lineaire);
}
void BM_MoteurHalleIndexee(benchmark::State& etat) { ExecuterCalcul(etat, HalleEquipee(), ModeRecherche::Indexee); }

}  // namespace

BENCHMARK(BM_MoteurBoite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurSalleMeublee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurHalleReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurHalleIndexee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
