#pragma once
// Band vocabulary and level arithmetic of the engine: octave frequencies and labels, A-weighting,
// the level of an energy or a pressure, and the logarithmic time bins of the decay histogram.
#include <cstddef>
#include <optional>

constexpr int kNombreOctaves = 7;
constexpr double kFrequencesOctaves[kNombreOctaves] = {125, 250, 500, 1000, 2000, 4000, 8000};
// Labels of the mean-absorption lines ("1K " ... end with a blank).
constexpr const char* kLibellesOctavesAbsorption[kNombreOctaves] = {"125", "250", "500", "1K ",
                                                                    "2K ", "4K ", "8K "};
// Labels of the residue lines and table headings ("125 " ... end with a blank).
constexpr const char* kLibellesOctavesNiveaux[kNombreOctaves] = {"125 ", "250 ", "500 ", "1000",
                                                                 "2000", "4000", "8000"};
// A-weighting corrections, 125 Hz to 8000 Hz, dB.
constexpr double kPonderationA[kNombreOctaves] = {-16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};

constexpr double kSeuilNiveau = 1e-8;    // below this energy (or pressure magnitude) there is no level
constexpr double kNiveauAbsent = -99.0;  // "no level"
constexpr double kVitesseSon = 340.0;    // m/s

// 10·log10(E) when E ≥ 1e-8, otherwise -99. A value that is not finite has no level either (-99),
// so no infinite or NaN level ever reaches a result file.
double NiveauEnergie(double energie);
// 20·log10(P) for a pressure magnitude, with the same threshold and the same refusal.
double NiveauPression(double pression);
// 10·log10(Σ 10^((L_b + A_b)/10)) over the seven octaves, niveaux[b × pas] being the level of
// band b; -99 when the sum is below 1e-8.
double NiveauPondereA(const double* niveaux, std::ptrdiff_t pas = 1);

// Decay histogram: 2000 logarithmic bins covering the arrival times 0 to 19 s at 340 m/s.
constexpr int kCasesTemps = 2000;
// Bin of a distance travelled: floor(ln(1 + s/340) × 2000 / ln 20). Nothing for a distance that is
// negative or not finite, or that arrives after the last bin (about 6460 m and beyond): such a
// contribution has no bin and is dropped.
std::optional<int> CaseTemps(double distance);
// Start time of bin k in seconds: 20^(k/2000) − 1.
double DebutCaseTemps(int k);
