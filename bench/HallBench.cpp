// How the steps that walk the whole model grow with the hall: the workshop sample tiled k x k
// (HallPave.h), N = k^2 workshops, each fitted by Google Benchmark's complexity fit over N.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HallPave.h"
#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"

namespace {

// The hall of the last size asked, drawn into a fresh drawing database: making one takes longer
// than anything timed here, so the cases of one size share it.
struct Hall {
    int k = 0;
    std::unique_ptr<CProjet> projet;
};

CProjet* HallDeCote(int k) {
    static Hall hall;
    if (hall.k == k && hall.projet) return hall.projet.get();
    // The old hall goes while its database is there: it erases its drawing from it.
    hall.projet.reset();
    ProjetCourant = nullptr;
    ReinitialiserBaseDessin();
    hall.projet = GenererHallPave(HALVANE_SOURCES "/samples/atelier.hvn", k);
    hall.k = hall.projet ? k : 0;
    return hall.projet.get();
}

// The temporary folder the engine inputs are written to.
const std::string& Dossier() {
    static QTemporaryDir dossier;
    static const std::string chemin = dossier.path().toStdString();
    return chemin;
}

void Taille(benchmark::State& state, int k) {
    state.SetComplexityN(static_cast<int64_t>(k) * k);
    state.counters["N"] = k * k;
}

// The engine input of the whole calculation, as a launch writes it.
void BM_EcrireDonnees(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const std::string chemin = Dossier() + "/hall.dat";
    for (auto _ : state)
        if (EcrireFichierDonneesAcoustiqueCourant(*projet, chemin, -1) != 1) return state.SkipWithError("not written");
    Taille(state, k);
}

// The engine inputs of a calculation split by source: one file per source, each with the whole
// model and its one source.
void BM_EcrireDonneesParSource(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const std::string chemin = Dossier() + "/hall_partie.dat";
    for (auto _ : state)
        for (int partie = 0; partie < projet->GetNbSourcesAcoustiques(); ++partie)
            if (EcrireFichierDonneesAcoustiqueCourant(*projet, chemin, partie) != 1)
                return state.SkipWithError("not written");
    Taille(state, k);
}

// A view over the hall's drawing, as a view window makes one: every layer, the viewport shown.
CadVue VueDuHall(const char* fenetre) {
    CadVue vue(*BaseDessin, 1200, 800, {0, 0, 1, 1});
    vue.AjouterTousCalques();
    vue.ActiverFenetreVue(fenetre, {0, 0, 40, 25});
    return vue;
}

// Zoom Extents in the four views, as every opening, resizing and refresh of the windows asks.
void BM_ZoomEtendue(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    std::vector<CadVue> vues;
    for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) vues.push_back(VueDuHall(fenetre));
    for (auto _ : state)
        for (CadVue& vue : vues) benchmark::DoNotOptimize(vue.ZoomEtendue());
    Taille(state, k);
}

// Selecting the whole top view with a rectangle: the view's walk over what it draws, then each
// entity found looked up in the project's index of drawn handles, as the view window does before
// toggling it.
void BM_SelectionnerToutDessus(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    CadVue vue = VueDuHall("V_DESSUS");
    vue.ZoomEtendue();
    size_t trouves = 0;
    for (auto _ : state) {
        const std::vector<CadHandle> dessins = vue.SelectionnerRectangle(0, 0, vue.Largeur(), vue.Hauteur());
        trouves = dessins.size();
        // As the view window does: the drawn handles indexed once for the whole band.
        const auto index = projet->IndexerDessins(false, true);
        for (CadHandle dessin : dessins) {
            const auto trouve = index.find(dessin);
            benchmark::DoNotOptimize(trouve == index.end() ? nullptr : trouve->second);
        }
    }
    state.counters["entites"] = static_cast<double>(trouves);
    Taille(state, k);
}

}  // namespace

// k = 1, 4, 16 (N = 1 to 256 workshops, a large plant), or 1, 2, 4, 8 (N up to 64, a real hall)
// for the split inputs, whose bytes grow as N^2 (4N files, each as large as the hall).
BENCHMARK(BM_EcrireDonnees)->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireDonneesParSource)->RangeMultiplier(2)->Range(1, 8)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue)->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionnerToutDessus)->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The drawing kit's views need no window; Qt still wants an application for its fonts.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    std::string erreur;
    if (!LireBddAcoustique(HALVANE_SOURCES "/data/acoustique", erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// --- Zoom Extents over an unchanged drawing: the 3-D view, a resize, a turn of the 3-D view.
namespace {

// Zoom Extents in the 3-D view alone, whose axes follow no model axis, as its window asks at
// every refresh.
void BM_ZoomEtendue3D(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    CadVue vue = VueDuHall("V_3D");
    for (auto _ : state) benchmark::DoNotOptimize(vue.ZoomEtendue());
    Taille(state, k);
}

// The four views resized, then fitted again over the unchanged drawing, as a resize of the main
// window does.
void BM_ZoomEtendueRedimensionnee(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    std::vector<CadVue> vues;
    for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) vues.push_back(VueDuHall(fenetre));
    for (CadVue& vue : vues) vue.ZoomEtendue();
    bool grande = false;
    for (auto _ : state) {
        grande = !grande;
        for (CadVue& vue : vues) {
            vue.Redimensionner(grande ? 1400 : 1200, grande ? 900 : 800);
            benchmark::DoNotOptimize(vue.ZoomEtendue());
        }
    }
    Taille(state, k);
}

// The 3-D view turned to another direction, then fitted: the one walk over its points that a
// turn costs.
void BM_ZoomEtendue3DTournee(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    struct Direction {
        const char* nom;
        double azimut;
    };
    for (const Direction& d : {Direction{"V_BENCH_A", 0.5}, Direction{"V_BENCH_B", 2.0}}) {
        CadFenetreVue f = CadBase::CreerFenetreVue(d.nom);
        f.Direction = SpherVersRect(1, d.azimut, 0.8);
        BaseDessin->AjouterFenetreVue(f);   // refused, harmlessly, when a former size added it
    }
    CadVue vue = VueDuHall("V_BENCH_A");
    bool a = false;
    for (auto _ : state) {
        a = !a;
        vue.ActiverFenetreVue(a ? "V_BENCH_A" : "V_BENCH_B", {0, 0, 40, 25});
        benchmark::DoNotOptimize(vue.ZoomEtendue());
    }
    Taille(state, k);
}

// The four views made and fitted for the first time, as opening the project does: what they
// keep of the drawing is measured there.
void BM_ZoomEtenduePremiere(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    for (auto _ : state)
        for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) {
            CadVue vue = VueDuHall(fenetre);
            benchmark::DoNotOptimize(vue.ZoomEtendue());
        }
    Taille(state, k);
}

}  // namespace

// k = 1 to 16 by doubling, so that N = 64 (a real hall) is among them; and the four views at N = 64.
BENCHMARK(BM_ZoomEtendue3D)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendueRedimensionnee)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue3DTournee)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtenduePremiere)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue)->Arg(8)->Unit(benchmark::kMillisecond);
