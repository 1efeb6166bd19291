#include "lighting/Soleil.h"

#include <cmath>
#include <numbers>

namespace lumex {

// File-local helpers in a namespace of their own: the library is built in unity batches.
namespace {
namespace astro {

constexpr double kPi = std::numbers::pi;

bool EstBissextile(int annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

// Angle of the day in the year (radians) on which the Fourier series are written.
double AngleDuJour(int jourAnnee) { return 2 * kPi * (jourAnnee - 1) / 365.0; }

}  // namespace astro
}  // namespace

int JourDeLAnnee(int jour, int mois, int annee) {
    static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (annee < 1 || mois < 1 || mois > 12 || jour < 1) return 0;
    const bool bissextile = astro::EstBissextile(annee);
    const int longueur = kJours[mois - 1] + (mois == 2 && bissextile ? 1 : 0);
    if (jour > longueur) return 0;
    int jourAnnee = jour;
    for (int m = 1; m < mois; ++m) jourAnnee += kJours[m - 1] + (m == 2 && bissextile ? 1 : 0);
    return jourAnnee;
}

double Declinaison(int jourAnnee) {
    const double g = astro::AngleDuJour(jourAnnee);
    return 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
           0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
}

double EquationDuTemps(int jourAnnee) {
    const double g = astro::AngleDuJour(jourAnnee);
    const double minutes = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                     0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    return minutes / 60;
}

double CorrectionDistanceTerreSoleil(int jourAnnee) {
    const double g = astro::AngleDuJour(jourAnnee);
    return 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) + 0.000719 * std::cos(2 * g) +
           0.000077 * std::sin(2 * g);
}

SSoleil PositionSoleil(const SSite& site, const SInstant& instant) {
    SSoleil s;
    s.jourAnnee = JourDeLAnnee(instant.jour, instant.mois, instant.annee);
    const double solaire =
        instant.heure + (site.longitude + site.meridien) / 15 + EquationDuTemps(s.jourAnnee);
    s.heureSolaire = solaire - 24 * std::floor(solaire / 24);

    // Hour angle, positive in the afternoon; the sun's direction in the local frame follows from
    // the latitude, the declination and that angle.
    const double omega = (solaire - 12) * astro::kPi / 12;
    const double delta = Declinaison(s.jourAnnee);
    const double phi = site.latitude * astro::kPi / 180;
    const double est = -std::cos(delta) * std::sin(omega);
    const double nord = std::sin(delta) * std::cos(phi) - std::cos(delta) * std::sin(phi) * std::cos(omega);
    const double haut = std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(omega);
    s.direction = Unitaire(SVecteur{est, nord, haut});
    s.hauteur = std::asin(std::fmax(-1.0, std::fmin(1.0, s.direction.z)));
    // From south towards west: west is -x, south is -y.
    s.azimut = std::atan2(-s.direction.x, -s.direction.y);
    return s;
}

}  // namespace lumex
