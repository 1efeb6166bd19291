// The energies of levels by look-up: always std::pow's value, to the bit, kept or not.
#include "model/acoustique/CEnergiesNiveaux.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

double Pow(float niveau, double attenuation) { return std::pow(10.0, (static_cast<double>(niveau) - attenuation) / 10.0); }

// The float a "%.3f" text of k thousandths reads as.
float Milliemes(int k) { return static_cast<float>(k / 1000.0); }

TEST(EnergiesNiveaux, CommePowPourToutNiveau) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* nom;
        float niveau;
    } cas[] = {
        {"on the thousandths", Milliemes(85123)},
        {"negative, on the thousandths", Milliemes(-12345)},
        {"just off a thousandth", std::nextafter(Milliemes(85123), 100.0f)},
        {"between two thousandths", 85.1234f},
        {"zero", 0.0f},
        {"negative zero", -0.0f},
        {"no level of the engine", -99.0f},
        {"background noise none", -999.0f},
        {"upper bound", Milliemes(1000000)},
        {"lower bound", Milliemes(-1000000)},
        {"just above the table", Milliemes(1000001)},
        {"just below the table", Milliemes(-1000001)},
        {"far beyond the table", 1e30f},
        {"largest float", FLT_MAX},
        {"lowest float", -FLT_MAX},
        {"infinite", inf},
        {"minus infinite", -inf},
        {"NaN", nan},
        {"negative NaN", -nan},
    };
    for (const double attenuation : {0.0, 3.7, -12.25}) {
        CEnergiesNiveaux energies(attenuation);
        // Twice: worked out, then (when kept) looked up.
        for (int tour = 0; tour < 2; ++tour)
            for (const auto& c : cas) {
                SCOPED_TRACE(std::string(c.nom) + ", attenuation " + std::to_string(attenuation) + ", pass " +
                             std::to_string(tour));
                EXPECT_EQ(Bits(energies.Energie(c.niveau)), Bits(Pow(c.niveau, attenuation))) << c.niveau;
            }
    }
}

// Every thousandth over the levels a result holds, and each next float beside it, met in both
// orders: a level off the thousandths never takes the entry of the one beside it.
TEST(EnergiesNiveaux, BalayageDesMilliemes) {
    for (const double attenuation : {0.0, 6.5}) {
        CEnergiesNiveaux energies(attenuation);
        int ecarts = 0;
        for (int tour = 0; tour < 2; ++tour)
            for (int k = -120000; k <= 160000; ++k) {
                const float niveau = Milliemes(k), voisin = std::nextafter(niveau, tour == 0 ? 1e9f : -1e9f);
                const std::array<float, 2> ordre = tour == 0 ? std::array{voisin, niveau} : std::array{niveau, voisin};
                for (const float l : ordre)
                    if (Bits(energies.Energie(l)) != Bits(Pow(l, attenuation)) && ++ecarts <= 5)
                        ADD_FAILURE() << "level " << l << " (thousandth " << k << "), attenuation " << attenuation;
            }
        EXPECT_EQ(ecarts, 0);
    }
}

}  // namespace
