#pragma once
// The energies 10^((L - a) / 10) of levels L held as floats, for the sums over millions of them:
// the value std::pow(10.0, (double(L) - a) / 10.0) gives, bit for bit, at the cost of a look-up.
//
// The engine writes its levels to the thousandth ("%.3f"), so the levels of a result lie on few
// values: each one's energy is worked out by std::pow the first time it is met and kept, under
// the level's own bits, in a table indexed by thousandths of a decibel. A level that is not
// kept (off the thousandths, beyond the table, infinite or NaN) is worked out by std::pow every
// time. The table is made a page at a time as levels reach it, so a few levels cost a few pages.
//
// Not shared between threads: each sum makes its own.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CEnergiesNiveaux {
public:
    // Levels kept: from -kNiveauMax to kNiveauMax dB, both included. The engine writes none below
    // -99 ("no level"), the background noise "none" is -999.
    static constexpr int kNiveauMax = 1000;

    // Energies of the levels less `attenuation` (dB).
    explicit CEnergiesNiveaux(double attenuation = 0.0);

    double Attenuation() const { return m_Attenuation; }

    // std::pow(10.0, (double(niveau) - Attenuation()) / 10.0), to the bit.
    double Energie(float niveau) {
        // The nearest thousandth, offset so that the table starts at 0; a NaN fails the test.
        const double position = static_cast<double>(niveau) * 1000.0 + (kMilliemesMax + 0.5);
        if (position >= 0.0 && position < static_cast<double>(kEntrees)) {
            const auto indice = static_cast<std::uint32_t>(position);
            if (const SEntree* page = m_Pages[indice >> kBitsPage].get()) {
                const SEntree& entree = page[indice & (kEntreesPage - 1)];
                if (entree.Niveau == std::bit_cast<std::uint32_t>(niveau)) return entree.Energie;
            }
        }
        return Calculer(niveau);
    }

private:
    static constexpr std::uint32_t kMilliemesMax = kNiveauMax * 1000u;
    static constexpr std::uint32_t kEntrees = 2 * kMilliemesMax + 1;
    static constexpr int kBitsPage = 12;   // 4,096 entries, 64 KB
    static constexpr std::uint32_t kEntreesPage = 1u << kBitsPage;
    // The bits of a NaN: no level kept has them (a NaN never reaches the table).
    static constexpr std::uint32_t kVide = 0x7fc00000u;

    struct SEntree {
        std::uint32_t Niveau = kVide;   // the bits of the level whose energy this is
        double Energie = 0;
    };

    // The energy by std::pow; kept when the level is the float of a thousandth.
    double Calculer(float niveau);

    double m_Attenuation = 0;
    std::vector<std::unique_ptr<SEntree[]>> m_Pages;
};
