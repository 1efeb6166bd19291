#pragma once
// The run of the lighting engine Lumex32 in its working folder: read every input (natural when
// Naturel.dat is there), compute each cell of each record of Surface.dat, write the result files
// under temporary names and rename them at the end. Threads share the cells; each value is
// computed by one thread in a fixed order, so the files are the same whatever their number.
#include <string>
#include <vector>

#include "lighting/Entrees.h"

namespace lumex {

// Where the cells of each record begin in a run's flat list of values (row after row), and
// their total.
std::vector<size_t> DebutsCellules(const std::vector<SEnregistrement>& enregistrements);

// Direct illuminance (lux) of every cell from the luminaires.
std::vector<double> CalculerArtificiel(const SEntrees& entrees, int nbThreads);

struct SResultatsNaturels {
    std::vector<double> ciel, soleil;   // per cell: sky (with the ground it lights), direct sun
    double exterieurCiel = 0;           // unobstructed horizontal illuminance from the sky
    double orientation = 0;             // north, degrees from +x towards +y
};

// Direction of north (degrees from +x towards +y) from the openings (role 3) of Surface.dat:
// azimuth + atan2(m) - 180 with m = -(A - O) x (B - O) of the first one that is not horizontal.
// Openings that disagree by more than one degree refuse the input (EEntreeInvalide); with none,
// or all horizontal, north lies along +x and avertissement says so.
double OrientationNord(const SSurfaces& surfaces, const std::string& nomFichier, std::string& avertissement);

// Sky and sun seen directly by every cell (rays that meet no record of either file).
SResultatsNaturels CalculerNaturel(const SEntrees& entrees, int nbThreads);

// The whole run; 0, or 1 after a message on standard error (bad input: file and line) with no
// result file written. Progress and warnings go to standard error.
int ExecuterLumex32(const std::string& dossier, int nbThreads);

}  // namespace lumex
