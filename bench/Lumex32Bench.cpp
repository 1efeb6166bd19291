// The lighting engine Lumex32 on direct light: an open-plan office of 12 x 8 x 3 m, a work plane
// of 60 x 40 cells at 0.8 m, the six room planes (2,576 cells), 12 desks (boxes, 72 records of
// 2 x 2 cells) and 24 rectangular luminaires of 0.6 x 0.6 m with a photometric solid. Every
// iteration computes every cell in-process (readers and files aside), on 1 thread and on 4.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lighting/Lumex32.h"
#include "../tests/support/EnregistrementsEclairage.h"

using namespace lumex;

namespace {


// The faces of a box from (x0, y0, z0) to (x1, y1, z1), facing out.
void Boite(std::vector<SEnregistrement>& liste, SVecteur a, SVecteur b) {
    const double x0 = a.x, y0 = a.y, z0 = a.z, x1 = b.x, y1 = b.y, z1 = b.z;
    liste.push_back(ParallelogrammeEclairage(1, {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, 2, 2, 0.5));  // top
    liste.push_back(ParallelogrammeEclairage(1, {x0, y0, z0}, {x0, y1, z0}, {x1, y0, z0}, 2, 2, 0.5));  // bottom
    liste.push_back(ParallelogrammeEclairage(1, {x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, 2, 2, 0.5));  // -y
    liste.push_back(ParallelogrammeEclairage(1, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z0}, 2, 2, 0.5));  // +y
    liste.push_back(ParallelogrammeEclairage(1, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, 2, 2, 0.5));  // -x
    liste.push_back(ParallelogrammeEclairage(1, {x1, y0, z0}, {x1, y1, z0}, {x1, y0, z1}, 2, 2, 0.5));  // +x
}

SEntrees Bureau() {
    SEntrees e;
    auto& r = e.surfaces.enregistrements;
    const double L = 12, W = 8, H = 3;
    r.push_back(ParallelogrammeEclairage(0, {0, 0, 0.8}, {L, 0, 0.8}, {0, W, 0.8}, 60, 40, 0));
    r.push_back(ParallelogrammeEclairage(1, {0, 0, 0}, {L, 0, 0}, {0, W, 0}, 24, 16, 0.3));  // floor
    r.push_back(ParallelogrammeEclairage(1, {0, 0, H}, {0, W, H}, {L, 0, H}, 24, 16, 0.7));  // ceiling
    r.push_back(ParallelogrammeEclairage(1, {0, 0, 0}, {0, 0, H}, {L, 0, 0}, 6, 24, 0.5));
    r.push_back(ParallelogrammeEclairage(1, {0, W, 0}, {L, W, 0}, {0, W, H}, 24, 6, 0.5));
    r.push_back(ParallelogrammeEclairage(1, {0, 0, 0}, {0, W, 0}, {0, 0, H}, 16, 6, 0.5));
    r.push_back(ParallelogrammeEclairage(1, {L, 0, 0}, {L, 0, H}, {L, W, 0}, 6, 16, 0.5));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) Boite(r, {1.5 + 2.6 * i, 1.2 + 2.4 * j, 0}, {2.9 + 2.6 * i, 2.0 + 2.4 * j, 0.75});
    // A downlight solid: cos-shaped below, dark above, over C 0 to 360 by 15 and gamma 0 to 180 by 5.
    CSolidePhotometrique s;
    s.DebutC = 0, s.FinC = 360, s.PasC = 15;
    s.DebutGamma = 0, s.FinGamma = 180, s.PasGamma = 5;
    s.Tableau.Redimensionner(25, 37, 1);
    for (std::uint32_t i = 0; i < 25; ++i)
        for (std::uint32_t j = 0; j < 37; ++j)
            s.Tableau.SetValeur(i, j, 0, j < 18 ? 300 * std::pow(std::cos(j * 5 * 3.141592653589793 / 180), 1.5) : 0);
    e.courbes = {s};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) {
            SLuminaire l;
            l.position = {1.0 + 2 * i, 1.0 + 2 * j, 2.95};
            l.visee = l.position - SVecteur{0, 0, 1};
            l.troisieme = l.position + SVecteur{0, 1, 0};
            l.circulaire = false;
            l.longueur = l.largeur = 0.6;
            l.volume = 1;
            l.codeDirect = l.codeIndirect = 1;
            l.flux = 3000;
            e.luminaires.push_back(l);
        }
    return e;
}

void BM_Lumex32Direct(benchmark::State& etat) {
    const SEntrees entrees = Bureau();
    const size_t cellules = DebutsCellules(entrees.surfaces.enregistrements).back();
    for (auto _ : etat) benchmark::DoNotOptimize(CalculerArtificiel(entrees, static_cast<int>(etat.range(0))));
    etat.counters["cellules"] = benchmark::Counter(static_cast<double>(cellules), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Lumex32Direct)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
