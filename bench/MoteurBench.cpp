// The engine on a shoebox, on a furnished room (a zone grid, a hundred screens, one row of them
// diffracting, some two hundred cells), and on a fitted hall of more than 2,000 planes and 2,000
// cells computed twice: with the straightforward searches over every plane and every cell (the
// reference) and with the spatial indexes every run uses. Each iteration runs one whole calculation
// in a child process, since the engine keeps its state process-wide; the child chooses the search
// mode before it runs the engine. The counters give the source rays, all the rays (fans included)
// and the segments traced per second of wall time, and the plane searches per calculation.
//
// Two more calculations: the workshop sample (samples/moteur/atelier_propa.dat, 4 sources of
// 5,000 rays, diffraction on) and a screen-heavy hall with diffraction. `MoteurBench
// --ecrire-entrees FOLDER` writes the generated inputs there (bench/comparer_moteurs.sh runs two
// engines on them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../tests/engine/EntreesGenerees.h"
#include "engine/ModeRecherche.h"
#include "engine/Moteur.h"
#include "engine/TraceurRayons.h"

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

// A hall of 40 × 25 × 8 m with a zone grid and 60 screens of 2.5 to 3.5 m, every third one
// diffracting at its top edge; four sources among them.
CEntreeGeneree HalleEcrans() {
    CEntreeGeneree e;
    e.titre = "Halle ecrans";
    e.Boite(40, 25, 8, 1);
    e.absorptions = {0.08, 0.5};
    e.transmissions = {0.0, 0.0};
    e.ntraj = 40;
    for (int i = 1; i < 4; ++i) e.limitesX.push_back(10.0 * i);
    e.limitesY = {12.5};
    e.limitesZ = {4.0};
    e.zones.assign(4 * 2 * 2, {0.02, 40 * 25 * 8 / 16.0, 0.2});
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 5; ++j)
            e.Ecran(2.0 + 3.1 * i, 1.0 + 4.8 * j, 3.5 + 4.8 * j, 0, 2.5 + 0.25 * ((i + j) % 5), 2, (i + j) % 3 == 0);
    e.sources = {{5.3, 3.2, 1.5, 100, 400}, {33.4, 20.6, 1.2, 100, 400}, {20.6, 12.4, 1.0, 100, 400},
                 {12.7, 22.1, 1.4, 100, 400}};
    for (int i = 0; i < 26; ++i)
        for (int j = 0; j < 16; ++j) e.recepteurs.push_back({0.75 + 1.5 * i, 0.75 + 1.5 * j, 1.2});
    e.diametreCellule = 1.0;
    return e;
}

// One whole calculation of `texte` per iteration, in a child process that hands its tracer
// counters back through a file.
void ExecuterTexte(benchmark::State& etat, const std::string& texte, ModeRecherche mode) {
    std::string modele = (fs::temp_directory_path() / "halvane-bench-XXXXXX").string();
    if (!mkdtemp(modele.data())) {
        etat.SkipWithError("no temporary folder");
        return;
    }
    const std::string calcul = modele + "/calcul";
    std::ofstream(calcul + ".dat", std::ios::binary) << texte;
    std::ofstream(modele + "/Parametres.ini") << "TEMPS_AFFICHAGE=100.0\n";
    std::string programme = modele + "/Quavix2";  // Parametres.ini is looked for beside it
    const std::string cheminCompteurs = modele + "/compteurs";
    CCompteursTrace total;
    for (auto _ : etat) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
            std::string argument = calcul;
            char* argv[] = {programme.data(), argument.data(), nullptr};
            DefinirModeRechercheMoteur(mode);
            const int code = ExecuterMoteur(2, argv);
            const CCompteursTrace& c = CompteursTrace();
            std::ofstream(cheminCompteurs) << c.RayonsSource << ' ' << c.RayonsDiffractes << ' ' << c.Segments << ' '
                                           << c.Recherches << '\n';
            _exit(code == 0 ? 0 : 1);
        }
        int statut = 0;
        if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
            etat.SkipWithError("the engine run failed");
            break;
        }
        CCompteursTrace c;
        std::ifstream(cheminCompteurs) >> c.RayonsSource >> c.RayonsDiffractes >> c.Segments >> c.Recherches;
        total.RayonsSource += c.RayonsSource;
        total.RayonsDiffractes += c.RayonsDiffractes;
        total.Segments += c.Segments;
        total.Recherches += c.Recherches;
    }
    const auto taux = [](long long n) { return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate); };
    etat.counters["rayons"] = taux(total.RayonsSource);
    etat.counters["rayons_tous"] = taux(total.RayonsSource + total.RayonsDiffractes);
    etat.counters["segments"] = taux(total.Segments);
    const double n = std::max<double>(1, static_cast<double>(etat.iterations()));
    etat.counters["recherches"] = benchmark::Counter(static_cast<double>(total.Recherches) / n);
    etat.counters["diffractes"] = benchmark::Counter(static_cast<double>(total.RayonsDiffractes) / n);
    fs::remove_all(modele);
}

void ExecuterCalcul(benchmark::State& etat, const CEntreeGeneree& entree,
                    ModeRecherche mode = ModeRecherche::Indexee) {
    ExecuterTexte(etat, entree.Texte(), mode);
}

std::string LireFichier(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream texte;
    texte << f.rdbuf();
    return texte.str();
}

void BM_MoteurBoite(benchmark::State& etat) { ExecuterCalcul(etat, Boite()); }
void BM_MoteurSalleMeublee(benchmark::State& etat) { ExecuterCalcul(etat, SalleMeublee()); }
void BM_MoteurHalleReference(benchmark::State& etat) {
    ExecuterCalcul(etat, HalleEquipee(), ModeRecherche::Lineaire);
}
void BM_MoteurHalleIndexee(benchmark::State& etat) { ExecuterCalcul(etat, HalleEquipee(), ModeRecherche::Indexee); }
void BM_MoteurAtelier(benchmark::State& etat) {
    const std::string texte = LireFichier(HALVANE_SOURCES "/samples/moteur/atelier_propa.dat");
    if (texte.empty()) {
        etat.SkipWithError("samples/moteur/atelier_propa.dat not found");
        return;
    }
    ExecuterTexte(etat, texte, ModeRecherche::Indexee);
}
void BM_MoteurHalleEcrans(benchmark::State& etat) { ExecuterCalcul(etat, HalleEcrans(), ModeRecherche::Indexee); }

}  // namespace

BENCHMARK(BM_MoteurBoite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurSalleMeublee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurHalleReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurHalleIndexee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoteurAtelier)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MoteurHalleEcrans)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // --ecrire-entrees FOLDER: the generated inputs as .dat files, nothing run.
    if (argc == 3 && std::string(argv[1]) == "--ecrire-entrees") {
        const std::pair<const char*, CEntreeGeneree> entrees[] = {{"boite", Boite()},
                                                                 {"salle_meublee", SalleMeublee()},
                                                                 {"halle_equipee", HalleEquipee()},
                                                                 {"halle_ecrans", HalleEcrans()}};
        for (const auto& [nom, entree] : entrees)
            std::ofstream(std::string(argv[2]) + "/" + nom + ".dat", std::ios::binary) << entree.Texte();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
