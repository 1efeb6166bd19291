// The inter-reflections of the lighting engine Lumex32: a room of 10 x 8 x 3 m (floor 0.3,
// walls 0.5, ceiling 0.7) with a work plane at 0.8 m and 12 Io.cos luminaires, its output cells
// multiplied by the argument (1: 1,392 cells; 2: 2,784; 4: 5,568) at the default patch budget.
// Each iteration is a whole artificial calculation in-process on as many threads as the program
// starts (the CPUs it may use: run it under taskset -c 0, then 0,1): the direct light of the
// patches and cells, the form factors, the solution and the gathering at every cell.
// BM_Lumex32Naturel: the natural run of tests/fixtures/eclairage/naturel (a 4 x 3 x 2.8 m room,
// one window, a clear June sky) with the grid of every record multiplied by the argument along
// both edges (1: 112 cells; 4: 1,792; 8: 7,168).
// BM_Lumex32PieceFenetre: a natural calculation on 4 threads of a room of 6 x 5 x 3 m (floor 0.2,
// walls 0.5, ceiling 0.7) with one window of 2 x 1.2 m (sill 1 m, tau 1) under the overcast sky,
// a work plane of 12 x 10 cells at 0.85 m and cells of 0.25 m on the room's planes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "lighting/Ciel.h"
#include "lighting/Lumex32.h"
#include "lighting/Soleil.h"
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

SEntrees PieceFenetreRb() {
    const double L = 6, W = 5, H = 3, x0 = 2, x1 = 4, z0 = 1, z1 = 2.2;
    auto c = [](double longueur) { return std::max(1, static_cast<int>(std::lround(longueur * 4))); };
    auto paroi = [&](int role, SVecteur o, SVecteur a, SVecteur b, double rho, double tau = 0) {
        return ParallelogrammeEclairage(role, o, a, b, c(Norme(a - o)), c(Norme(b - o)), rho, tau);
    };
    SEntrees e;
    e.naturel = true;
    auto& r = e.surfaces.enregistrements;
    r.push_back(ParallelogrammeEclairage(kRoleCalcul, {0, 0, 0.85}, {L, 0, 0.85}, {0, W, 0.85}, 12, 10, 0));
    r.push_back(paroi(kRoleSurface, {0, 0, 0}, {L, 0, 0}, {0, W, 0}, 0.2));
    r.push_back(paroi(kRoleSurface, {0, 0, H}, {0, W, H}, {L, 0, H}, 0.7));
    r.push_back(paroi(kRoleSurface, {0, W, 0}, {L, W, 0}, {0, W, H}, 0.5));
    r.push_back(paroi(kRoleSurface, {0, 0, 0}, {0, W, 0}, {0, 0, H}, 0.5));
    r.push_back(paroi(kRoleSurface, {L, 0, 0}, {L, 0, H}, {L, W, 0}, 0.5));
    r.push_back(paroi(kRoleSurface, {0, 0, 0}, {0, 0, z0}, {L, 0, 0}, 0.5));
    r.push_back(paroi(kRoleSurface, {0, 0, z1}, {0, 0, H}, {L, 0, z1}, 0.5));
    r.push_back(paroi(kRoleSurface, {0, 0, z0}, {0, 0, z1}, {x0, 0, z0}, 0.5));
    r.push_back(paroi(kRoleSurface, {x1, 0, z0}, {x1, 0, z1}, {L, 0, z0}, 0.5));
    SEnregistrement fenetre = paroi(kRoleOuverture, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z0}, 0, 1);
    fenetre.nbSourcesX = fenetre.nbSourcesY = 2;
    r.push_back(fenetre);
    e.surfaces.nbOuvertures = 1;
    return e;
}

void BM_Lumex32PieceFenetre(benchmark::State& etat) {
    const SEntrees entrees = PieceFenetreRb();
    const CCiel ciel(ETypeCiel::Couvert, PositionSoleil({45, 5, -15}, {21, 3, 2004, 12}));
    for (auto _ : etat) benchmark::DoNotOptimize(CalculerNaturel(entrees, ciel, 4));
    etat.counters["cellules"] = static_cast<double>(DebutsCellules(entrees.surfaces.enregistrements).back());
}
BENCHMARK(BM_Lumex32PieceFenetre)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
