// Speech transmission index of the cells of a case, and the distances where it falls to the
// distraction and privacy limits.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Appli.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"

namespace {

constexpr int kNbBandes = kNbBandesOctave;   // 125 ... 8000 Hz

// Reception threshold per octave band, dB.
constexpr double kSeuilReception[kNbBandes] = {46, 27, 12, 6.5, 7.5, 8, 12};

// Band weights and the redundancy of bands k and k + 1. The female voice leaves out 125 Hz.
constexpr double kAlphaHomme[kNbBandes] = {0.085, 0.127, 0.23, 0.233, 0.309, 0.224, 0.173};
constexpr double kBetaHomme[kNbBandes - 1] = {0.085, 0.078, 0.065, 0.011, 0.047, 0.095};
constexpr double kAlphaFemme[kNbBandes] = {0.0, 0.117, 0.223, 0.216, 0.328, 0.25, 0.194};
constexpr double kBetaFemme[kNbBandes - 1] = {0.0, 0.099, 0.066, 0.062, 0.025, 0.076};

constexpr int kNbModulations = 14;
constexpr double kFrequencesModulation[kNbModulations] = {0.63, 0.8, 1,   1.25, 1.6, 2,  2.5,
                                                          3.15, 4,   5,   6.3,  8,   10, 12.5};

// Limits of the fitted STI: distraction below 0.50, privacy below 0.20.
constexpr double kSTIDistraction = 0.5;
constexpr double kSTIIntimite = 0.2;

// Beyond 2^15 m the crossing is out of reach.
constexpr double kExposantMax = 15.0;

// Apparent signal-to-noise ratios are clipped to +/-15 dB.
constexpr double kRapportLimite = 15.0;

double Intensite(double niveau) { return std::pow(10.0, niveau / 10.0); }

// Reception threshold intensities, computed once.
const std::array<double, kNbBandes>& IntensitesSeuil() {
    static const std::array<double, kNbBandes> intensites = [] {
        std::array<double, kNbBandes> i{};
        for (int k = 0; k < kNbBandes; ++k) i[static_cast<size_t>(k)] = Intensite(kSeuilReception[k]);
        return i;
    }();
    return intensites;
}

// Auditory masking by the band below, chosen by the speech level of the masked band.
double FacteurMasquage(double niveauParole) {
    if (niveauParole <= 45) return 0.0;
    if (niveauParole <= 55) return 0.0001;
    if (niveauParole <= 65) return 0.000316;
    if (niveauParole <= 75) return 0.003162;
    if (niveauParole <= 85) return 0.01;
    if (niveauParole <= 95) return 0.031622;
    return 0.1;
}

// Transmission index of one modulation transfer value m.
double IndiceTransmission(double m) {
    // m at or beyond 0 or 1 would divide by zero in the ratio; the clip gives their limits.
    if (!(m > 0.0)) return 0.0;
    if (m >= 1.0) return 1.0;
    const double rapport = 10.0 * std::log10(m / (1.0 - m));
    if (rapport < -kRapportLimite) return 0.0;
    if (rapport > kRapportLimite) return 1.0;
    return (rapport + kRapportLimite) / (2.0 * kRapportLimite);
}

}  // namespace

double DistanceCibleSTI(double cible, double ordonnee, double pente) {
    if (ordonnee < cible) return 0.0;
    // A flat line never falls to the limit.
    if (pente == 0.0) return kDistanceHorsDePortee;
    const double exposant = (cible - ordonnee) / pente;
    if (!(exposant < kExposantMax)) return kDistanceHorsDePortee;
    const double distance = std::exp2(exposant);
    return std::isfinite(distance) ? distance : kDistanceHorsDePortee;
}

int CalculerSTI(const CSourceAcoustique* source, const CCellulesAcoustiques& cellules, const CBruit* bruitParole,
                double& distanceIntimite, double& distanceDistraction, double& ordonnee, double& pente,
                std::vector<double>& sti, const std::vector<double>& tempsReverberation, const CBruit* bruitDeFond,
                unsigned char homme) {
    if (!source || !SpectreOctavesComplet(bruitParole) || !SpectreOctavesComplet(bruitDeFond)) return -1;
    if (tempsReverberation.size() != static_cast<size_t>(kNbBandes)) return -1;
    const CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    if (!SpectreOctavesComplet(reference)) return -1;

    const size_t nbCellules = cellules.size();
    sti.resize(nbCellules, 0.0);

    // What does not depend on the cell: noise intensities and the reverberation's transfer.
    const std::array<double, kNbBandes>& intensiteSeuil = IntensitesSeuil();
    double intensiteBruit[kNbBandes];
    double transfertReverberation[kNbBandes][kNbModulations];
    for (int k = 0; k < kNbBandes; ++k) {
        intensiteBruit[k] = Intensite(bruitDeFond->GetNiveau(k));
        const double t = tempsReverberation[static_cast<size_t>(k)];
        for (int j = 0; j < kNbModulations; ++j) {
            const double u = 2.0 * std::numbers::pi * kFrequencesModulation[j] * t / 13.8;
            transfertReverberation[k][j] = 1.0 / std::sqrt(1.0 + u * u);
        }
    }
    const double* alpha = homme ? kAlphaHomme : kAlphaFemme;
    const double* beta = homme ? kBetaHomme : kBetaFemme;

    const CPoint3D position = source->GetPosition();
    std::vector<double> x(nbCellules);
    bool distancesDefinies = true;
    for (size_t i = 0; i < nbCellules; ++i) {
        const CCelluleAcoustique& cellule = *cellules[i];
        const double distance = position.Distance(cellule.GetCentre());
        // A cell at the source has no logarithm of its distance; its STI is still given.
        if (distance > 0.0)
            x[i] = std::log2(distance);
        else
            distancesDefinies = false;

        // Modulation transfer index of each band.
        double mti[kNbBandes];
        double intensiteParolePrecedente = 0.0;
        for (int k = 0; k < kNbBandes; ++k) {
            const double niveauParole =
                bruitParole->GetNiveau(k) + (static_cast<double>(cellule.GetNiveau(k)) - reference->GetNiveau(k));
            const double rapport = niveauParole - bruitDeFond->GetNiveau(k);
            const double facteurRapport = 1.0 / (1.0 + std::pow(10.0, -rapport / 10.0));
            const double intensiteParole = Intensite(niveauParole);
            const double intensiteMasquage =
                k == 0 ? 0.0
                       : (intensiteParolePrecedente + intensiteBruit[k - 1]) * FacteurMasquage(niveauParole);
            const double facteurNiveau =
                intensiteParole / (intensiteParole + intensiteSeuil[static_cast<size_t>(k)] + intensiteMasquage) *
                facteurRapport;
            double somme = 0.0;
            for (int j = 0; j < kNbModulations; ++j)
                somme += IndiceTransmission(facteurNiveau * transfertReverberation[k][j]);
            mti[k] = somme / kNbModulations;
            intensiteParolePrecedente = intensiteParole;
        }

        // Weighted bands less the redundancy of neighbours (the female weights of 125 Hz are 0).
        double valeur = 0.0;
        for (int k = 0; k < kNbBandes; ++k) valeur += alpha[k] * mti[k];
        for (int k = 0; k + 1 < kNbBandes; ++k) valeur -= beta[k] * std::sqrt(mti[k] * mti[k + 1]);
        sti[i] = valeur;
    }

    if (nbCellules < 2) {
        distanceDistraction = kDistanceHorsDePortee;
        distanceIntimite = kDistanceHorsDePortee;
        return 1;
    }
    if (!distancesDefinies) return -1;

    double a = 0.0, b = 0.0, correlation = 0.0, ecartType = 0.0;
    const int resultat = RegressionLineaire(x, sti, a, b, correlation, ecartType);
    if (resultat != 1) return resultat;
    pente = a;
    ordonnee = b;
    distanceDistraction = DistanceCibleSTI(kSTIDistraction, b, a);
    distanceIntimite = DistanceCibleSTI(kSTIIntimite, b, a);
    return 1;
}
