// Saving a large levels table as a tab-separated RTF document: the rows held together and
// written at once, as the save did, against the rows handed one at a time, as it does now. A
// hall of N = 256 workshops has 34,560 receiver cells; each source adds a block of as many rows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "platform/Nombres.h"

namespace {

constexpr int kCellules = 34560;   // the receiver cells of the hall of N = 256

// A row of the levels table: source, cell, position and the eight levels, made from its index.
void Rangee(size_t r, std::vector<std::string>& cellules) {
    const int source = static_cast<int>(r / kCellules), cellule = static_cast<int>(r % kCellules);
    const auto f = [](double v) { return FloatToStrF(v, ffFixed, 6, 3); };
    cellules = {std::to_string(source + 1), std::to_string(cellule + 1), f(cellule % 240 * 0.8), f(cellule / 240 * 0.8),
                f(1.2)};
    for (int i = 0; i < 8; ++i) cellules.push_back(f(60 + (cellule * 7 + source * 13 + i * 5) % 400 / 10.0));
    cellules.emplace_back();
}

const std::string& Chemin() {
    static QTemporaryDir dossier;
    static const std::string chemin = dossier.filePath("niveaux.txt").toStdString();
    return chemin;
}

void Compteurs(benchmark::State& state, size_t rangees) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rangees));
    state.counters["rangees"] = static_cast<double>(rangees);
    // The process's peak resident memory so far: the one-at-a-time cases run first, so their
    // figure is theirs; the held cases can only raise it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pic_Mo"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// Rows handed one at a time: the memory of one row, whatever the table.
void BM_EnregistrerRangees(benchmark::State& state) {
    const size_t rangees = static_cast<size_t>(state.range(0)) * kCellules;
    for (auto _ : state) {
        CDocRtf document;
        if (document.Ouvrir(Chemin(), false) != 1) return state.SkipWithError("not opened");
        document.EcrireTableauTabule(rangees, Rangee, {.Taille = 8, .Police = 1}, true);
        if (document.Fermer() != 1) return state.SkipWithError("not written");
    }
    Compteurs(state, rangees);
}

// The rows held together, then written: the memory of the whole table.
void BM_EnregistrerEnBloc(benchmark::State& state) {
    const size_t rangees = static_cast<size_t>(state.range(0)) * kCellules;
    for (auto _ : state) {
        std::vector<std::vector<std::string>> lignes(rangees);
        for (size_t r = 0; r < rangees; ++r) Rangee(r, lignes[r]);
        CDocRtf document;
        if (document.Ouvrir(Chemin(), false) != 1) return state.SkipWithError("not opened");
        document.EcrireTableauTabule(lignes, {.Taille = 8, .Police = 1}, true);
        if (document.Fermer() != 1) return state.SkipWithError("not written");
    }
    Compteurs(state, rangees);
}

}  // namespace

// 1, 4 and 16 sources' blocks of the hall's cells: 34,560 to 552,960 rows.
BENCHMARK(BM_EnregistrerRangees)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerEnBloc)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
