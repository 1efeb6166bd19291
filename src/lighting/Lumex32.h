#pragma once
// The run of the lighting engine Lumex32 in its working folder: read every input (natural when
// Naturel.dat is there), compute each cell of each record of Surface.dat, write the result files
// under temporary names and rename them at the end. Threads share the cells; each value is
// computed by one thread in a fixed order, so the files are the same whatever their number.
#include <chrono>
#include <string>
#include <vector>

#include "lighting/Entrees.h"
#include "lighting/Progression.h"
#include "lighting/Radiosite.h"

namespace lumex {

// Where the cells of each record begin in a run's flat list of values (row after row), and
// their total.
std::vector<size_t> DebutsCellules(const std::vector<SEnregistrement>& enregistrements);

class CCiel;

// Illuminance (lux) of every cell: direct from the luminaires plus the inter-reflections. With a
// progression, the patches and the cells done are reported on standard output.
std::vector<double> CalculerArtificiel(const SEntrees& entrees, int nbThreads, const SOptionsRadiosite& options = {},
                                       CProgression* progression = nullptr);

struct SResultatsNaturels {
    // Per cell: light of sky origin (the sky and the ground it lights, seen directly, through the
    // openings and after reflections); the direct sun alone; light of sun origin (the ground and
    // exterior surfaces it lights, then reflected inside).
    std::vector<double> ciel, soleil, soleilIndirect;
    double exterieurCiel = 0;           // unobstructed horizontal illuminance from the sky
    double orientation = 0;             // north, degrees from +x towards +y
};

// Direction of north (degrees from +x towards +y) from the openings (role 3) of Surface.dat:
// azimuth + atan2(m) - 180 with m = -(A - O) x (B - O) of the first one that is not horizontal.
// Openings that disagree by more than one degree refuse the input (EEntreeInvalide); with none,
// or all horizontal, north lies along +x and avertissement says so.
double OrientationNord(const SSurfaces& surfaces, const std::string& nomFichier, std::string& avertissement);

// Daylight of every cell under the sky and sun of Naturel.dat: the sky a cell sees directly (rays
// that meet no record of either file); the sky, ground and exterior scene seen through each
// opening, cut into its NbX x NbY natural-light sources (tau of the opening once); the direct sun
// through openings and exterior scene; then the inter-reflections of both origins.
SResultatsNaturels CalculerNaturel(const SEntrees& entrees, int nbThreads, const SOptionsRadiosite& options = {},
                                   CProgression* progression = nullptr);
// The same under the given sky (and its sun); the ground's reflection is the input's.
SResultatsNaturels CalculerNaturel(const SEntrees& entrees, const CCiel& ciel, int nbThreads,
                                   const SOptionsRadiosite& options = {}, CProgression* progression = nullptr);

// Largest work of a run, in pairs: a core computes about 4 million sky-element pairs a second and
// up to 20 million luminaire pairs in an empty room, so a run refused would have taken from a
// minute (unobstructed luminaires, one core) to several; a natural run of 1,000,000 cells, or
// 100,000 luminaires over 1,000,000 cells, lie beyond it.
inline constexpr double kTravailMax = 1e9;

// The work of a run before it is computed: the pairs of luminaire (artificial) or of sky element
// and natural-light source (natural) with each cell and patch, the sources' gathering along every
// sky element, and the patches squared.
double TravailDuCalcul(const SEntrees& entrees);

// The whole run; 0, or 1 after a message on standard error (bad input: file and line; a work
// beyond kTravailMax) with no result file written. Warnings go to standard error; the progress
// of the patches and cells, at most once per interval, to standard output.
int ExecuterLumex32(const std::string& dossier, int nbThreads,
                    std::chrono::milliseconds intervalleProgression = kIntervalleProgression);

}  // namespace lumex
