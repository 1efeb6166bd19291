/*
 * Converts energies, pressures and octave spectra to decibel levels, and travelled distances to
 * logarithmic time bins.
 */
#include "engine/ModeleResultats.h"

#include <cmath>

double NiveauEnergie(double energie) {
    if (!std::isfinite(energie) || !(energie >= kSeuilNiveau)) return kNiveauAbsent;
    return 10 * std::log10(energie);
}

double NiveauPression(double pression) {
    if (!std::isfinite(pression) || !(pression >= kSeuilNiveau)) return kNiveauAbsent;
    return 20 * std::log10(pression);
}

double NiveauPondereA(const double* niveaux, std::ptrdiff_t pas) {
    double somme = 0;
    for (int b = 0; b < kNombreOctaves; ++b)
        somme += std::pow(10.0, (kPonderationA[b] + niveaux[b * pas]) / 10);
    // Seven absent bands at -99 dB sum to about 6e-10, below the threshold, so the weighted level
    // is absent too.
    if (!std::isfinite(somme) || somme < kSeuilNiveau) return kNiveauAbsent;
    return 10 * std::log10(somme);
}

std::optional<int> CaseTemps(double distance) {
    if (!std::isfinite(distance) || distance < 0) return {};
    // Computed as a real first: a far distance must not wrap when made an int.
    const double casereelle = std::floor(std::log(1 + distance / kVitesseSon) * kCasesTemps / std::log(20.0));
    if (!(casereelle < kCasesTemps)) return {};
    return static_cast<int>(casereelle);
}

double DebutCaseTemps(int k) { return std::pow(20.0, static_cast<double>(k) / kCasesTemps) - 1; }
