#pragma once
// The engine's threads: indices shared out in blocks. Each index is computed by one thread alone,
// so results do not depend on how many threads there are.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace lumex {

// Runs calculer(debut, fin) over consecutive blocks of at most bloc indices covering 0 to total.
template <class Calcul>
void EnParallele(size_t total, size_t bloc, int nbThreads, const Calcul& calculer) {
    std::atomic<size_t> suivant{0};
    auto travailler = [&] {
        for (;;) {
            const size_t debut = suivant.fetch_add(bloc);
            if (debut >= total) return;
            calculer(debut, std::min(total, debut + bloc));
        }
    };
    const int n = std::max(1, nbThreads);
    std::vector<std::thread> threads;
    for (int t = 1; t < n; ++t) threads.emplace_back(travailler);
    travailler();
    for (std::thread& t : threads) t.join();
}

}  // namespace lumex
