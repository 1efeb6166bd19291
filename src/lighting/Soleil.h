#pragma once
// Where the sun stands for a site, a date and a standard time.
#include "lighting/Vecteur.h"

namespace lumex {

// Degrees. Latitude north-positive, longitude east-positive, standard meridian west-positive
// (-15 for central European time), as the natural-light input gives them.
struct SSite {
    double latitude = 0;
    double longitude = 0;
    double meridien = 0;
};

// A calendar date and a standard (clock) time in hours, 0 <= heure < 24.
struct SInstant {
    int jour = 1;
    int mois = 1;
    int annee = 2000;
    double heure = 12;
};

struct SSoleil {
    double hauteur = 0;    // radians above the horizon; negative below it
    double azimut = 0;     // radians from south, positive towards west
    double heureSolaire = 0;  // true solar time in hours
    int jourAnnee = 1;     // 1 to 366
    // Unit vector towards the sun in the compass frame: x east, y north, z up.
    SVecteur direction;
};

// Day of the year of a real date (1 to 366), 0 when the date does not exist.
int JourDeLAnnee(int jour, int mois, int annee);
// Declination (radians) and equation of time (hours) by the usual Fourier series of the day.
double Declinaison(int jourAnnee);
double EquationDuTemps(int jourAnnee);
// Factor (about 0.97 to 1.03) on the solar constant for the Earth-Sun distance of the day.
double CorrectionDistanceTerreSoleil(int jourAnnee);
// Solar time = standard time + (longitude + meridian) / 15 h + equation of time.
SSoleil PositionSoleil(const SSite& site, const SInstant& instant);

}  // namespace lumex
