// The inter-reflections of the lighting engine Lumex32: a room of 10 x 8 x 3 m (floor 0.3,
// walls 0.5, ceiling 0.7) with a work plane at 0.8 m and 12 Io.cos luminaires, its output cells
// multiplied by the argument (1: 1,392 cells; 2: 2,784; 4: 5,568) at the default patch budget.
// Each iteration is a whole artificial calculation in-process on as many threads as the program
// starts (the CPUs it may use: run it under taskset -c 0, then 0,1): the direct light of the
// patches and cells, the form factors, the solution and the gathering at every cell.
// BM_Lumex32Naturel: the natural run of tests/fixtures/eclairage/naturel (a 4 x 3 x 2.8 m room,
// one window, a clear June sky) with the grid of every record multiplied by the argument along
// both edges (1: 112 cells; 4: 1,792; 8: 7,168).
#include <benchmark/benchmark.h>

#include "lighting/Lumex32.h"
#include "platform/Processus.h"
#include "../tests/support/EnregistrementsEclairage.h"

using namespace lumex;

namespace {


SEntrees PieceRb(int facteur) {
    const double L = 10, W = 8, H = 3;
    const int f = facteur;
    SEntrees e;
    auto& r = e.surfaces.enregistrements;
    r.push_back(ParallelogrammeEclairage(kRoleCalcul, {0, 0, 0.8}, {L, 0, 0.8}, {0, W, 0.8}, 20 * f, 16, 0));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {0, 0, 0}, {L, 0, 0}, {0, W, 0}, 20 * f, 16, 0.3));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {0, 0, H}, {0, W, H}, {L, 0, H}, 16 * f, 20, 0.7));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {0, 0, 0}, {0, 0, H}, {L, 0, 0}, 6 * f, 20, 0.5));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {0, W, 0}, {L, W, 0}, {0, W, H}, 20 * f, 6, 0.5));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {0, 0, 0}, {0, W, 0}, {0, 0, H}, 16 * f, 6, 0.5));
    r.push_back(ParallelogrammeEclairage(kRoleSurface, {L, 0, 0}, {L, 0, H}, {L, W, 0}, 6 * f, 16, 0.5));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            SLuminaire l;
            l.position = {1.25 + 2.5 * i, 1.33 + 2.67 * j, 2.95};
            l.visee = l.position - SVecteur{0, 0, 1};
            l.troisieme = l.position + SVecteur{0, 1, 0};
            l.rayon = 0.2;
            l.flux = 3000;
            e.luminaires.push_back(l);
        }
    return e;
}

void BM_Lumex32Radiosite(benchmark::State& etat) {
    const SEntrees entrees = PieceRb(static_cast<int>(etat.range(0)));
    const size_t cellules = DebutsCellules(entrees.surfaces.enregistrements).back();
    const int threads = NombreProcesseurs();
    for (auto _ : etat) benchmark::DoNotOptimize(CalculerArtificiel(entrees, threads));
    etat.counters["cellules"] = static_cast<double>(cellules);
    etat.counters["threads"] = threads;
}
BENCHMARK(BM_Lumex32Radiosite)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lumex32Naturel(benchmark::State& etat) {
    SEntrees entrees = LireEntrees(HALVANE_SOURCES "/tests/fixtures/eclairage/naturel");
    for (SEnregistrement& e : entrees.surfaces.enregistrements) {
        e.nx *= static_cast<int>(etat.range(0));
        e.ny *= static_cast<int>(etat.range(0));
    }
    const size_t cellules = DebutsCellules(entrees.surfaces.enregistrements).back();
    const int threads = NombreProcesseurs();
    for (auto _ : etat) benchmark::DoNotOptimize(CalculerNaturel(entrees, threads));
    etat.counters["cellules"] = static_cast<double>(cellules);
    etat.counters["threads"] = threads;
}
BENCHMARK(BM_Lumex32Naturel)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
