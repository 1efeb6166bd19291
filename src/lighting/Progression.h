#pragma once
// Where a long run stands. The threads count the items they finish; a line such as
// "Lumex32: progress: cells 120000 of 1000000 (12%)" goes to standard output when a phase begins
// and then at most once per interval, flushed so that the run's log shows it while the run goes on.
// Commencer is called by one thread between phases, Avancer by any thread during one.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace lumex {

inline constexpr std::chrono::milliseconds kIntervalleProgression{2000};

class CProgression {
public:
    explicit CProgression(std::chrono::milliseconds intervalle = kIntervalleProgression) : m_Intervalle(intervalle) {}

    void Commencer(const char* quoi, size_t total) {
        m_Quoi = quoi;
        m_Total = total;
        m_Fait = 0;
        m_Prochaine = Maintenant() + m_Intervalle.count();
        Ecrire(0);
    }

    void Avancer(size_t n) {
        const size_t fait = m_Fait.fetch_add(n, std::memory_order_relaxed) + n;
        long long prochaine = m_Prochaine.load(std::memory_order_relaxed);
        const long long maintenant = Maintenant();
        // One thread wins each due line.
        if (maintenant >= prochaine &&
            m_Prochaine.compare_exchange_strong(prochaine, maintenant + m_Intervalle.count()))
            Ecrire(fait);
    }

private:
    static long long Maintenant() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Ecrire(size_t fait) const {
        const int pourcent = m_Total == 0 ? 100 : static_cast<int>(100.0 * static_cast<double>(fait) / m_Total);
        std::printf("Lumex32: progress: %s %zu of %zu (%d%%)\n", m_Quoi.c_str(), fait, m_Total, pourcent);
        std::fflush(stdout);
    }

    std::chrono::milliseconds m_Intervalle;
    std::string m_Quoi;
    size_t m_Total = 0;
    std::atomic<size_t> m_Fait{0};
    std::atomic<long long> m_Prochaine{0};
};

}  // namespace lumex
