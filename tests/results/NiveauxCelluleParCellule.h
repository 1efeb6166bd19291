#pragma once
// The map's levels computed the plain way, one cell at a time over its ticked sources in the
// list's order, to hold the window's sum to: the same values to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/TypesProjet.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"

// Checks the window's NiveauxAffiches, NiveauxBruts and CellulesGrises against that walk; the
// map is of nature `nature` (the sum only matters for the natures that are not differences).
inline void VerifierNiveauxCelluleParCellule(const TResultatCartographieAcoustique& f, NatureCartographie nature) {
    std::vector<int> sources;
    std::vector<double> attenuations;
    f.LireSourcesSelectionnees(sources, attenuations);
    const double a = f.AttenuationGlobale(), b = f.BruitDeFondCourant();
    const bool calculee = nature == CARTO_CALCULEE;
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    ASSERT_EQ(f.NiveauxAffiches.size(), f.CellulesCoupe.size());
    ASSERT_EQ(f.NiveauxBruts.size(), f.CellulesCoupe.size());
    ASSERT_EQ(f.CellulesGrises.size(), f.CellulesCoupe.size());
    for (size_t c = 0; c < f.CellulesCoupe.size(); ++c) {
        double somme = 0;
        bool sousLeFond = true;
        for (size_t i = 0; i < sources.size(); ++i) {
            const double l = f.CellulesCoupe[c]->GetNiveau(sources[i], f.IndiceBande) - attenuations[i];
            somme += std::pow(10.0, l / 10.0);
            sousLeFond = sousLeFond && l <= b;
        }
        const bool grise = calculee && !sources.empty() && sousLeFond;
        double e = somme != 0 ? 10.0 * std::log10(somme) : 0.0;
        if (!grise && calculee && e < b) e = b;   // a computed level shows at least the background
        const double brut = e - a;
        const double affiche = grise ? b - a : e - a;
        EXPECT_EQ(bits(f.NiveauxBruts[c]), bits(brut)) << "cell " << c << ": " << f.NiveauxBruts[c] << " for " << brut;
        EXPECT_EQ(bits(f.NiveauxAffiches[c]), bits(affiche)) << "cell " << c << ": " << f.NiveauxAffiches[c] << " for " << affiche;
        EXPECT_EQ(f.CellulesGrises[c], grise) << "cell " << c;
    }
}
