// The dome quadrature of the lighting engine, which it runs for every cell of a natural-light
// calculation: a clear sky and a grey ground seen from a horizontal, a vertical and a tilted
// surface, with a callback that blocks nothing (the cost of the quadrature alone, without rays).
// The counter `elements` gives the callback's calls (rays the engine would cast) per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lighting/Ciel.h"

namespace {

void Quadrature(benchmark::State& etat, lumex::SVecteur normale) {
    const lumex::SSite lyon{45.76, 4.84, -15};
    const lumex::CCiel ciel(lumex::ETypeCiel::Serein, lumex::PositionSoleil(lyon, {21, 6, 2004, 10.5}));
    const double sol = lumex::LuminanceSol(ciel, 0.2);
    long appels = 0;
    const std::function<double(const lumex::SVecteur&)> libre = [&appels](const lumex::SVecteur&) {
        ++appels;
        return 1.0;
    };
    for (auto _ : etat) benchmark::DoNotOptimize(lumex::EclairementCielEtSol(ciel, normale, sol, libre));
    etat.counters["elements"] = benchmark::Counter(static_cast<double>(appels), benchmark::Counter::kIsRate);
}

void BM_QuadratureHorizontale(benchmark::State& etat) { Quadrature(etat, {0, 0, 1}); }
void BM_QuadratureVerticale(benchmark::State& etat) { Quadrature(etat, {0.6, -0.8, 0}); }
void BM_QuadratureInclinee(benchmark::State& etat) { Quadrature(etat, lumex::Unitaire({0.3, -0.5, 0.8})); }

}  // namespace

BENCHMARK(BM_QuadratureHorizontale);
BENCHMARK(BM_QuadratureVerticale);
BENCHMARK(BM_QuadratureInclinee);
BENCHMARK_MAIN();
