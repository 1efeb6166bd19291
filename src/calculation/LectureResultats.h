#pragma once
// Reading the engine's results back into the model: the levels and residues of a ".sou" file
// into the map cells, the decay-zone cells or the receivers of the calculation cases, the decay
// times of a Tr calculation, and the mean reverberation times of a ".res" listing.
//
// The three level readers and the decay-time reader are all-or-nothing: the file is read whole
// into scratch tables first, and the model takes the values only once every line was read and
// accepted. A refused or short file leaves every cell, receiver and source as it was.
//
// A level reader shows its own failure (a message formatted with the file path) and answers -1;
// the other readers show nothing. A level reader given a progress reports the blocks it has read
// (and for propagation the cells summed) out of its total, in increasing order up to the total;
// when the progress answers false the reader stops, shows nothing and answers kLectureAnnulee,
// the model untouched.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CProjet;

// Told the work done out of the total; false stops the reading.
using FonctionProgression = std::function<bool(int fait, int total)>;
constexpr int kLectureAnnulee = -2;

// A propagation result into the map cells: per cell a table of sources x columns (the bands or
// cases, plus the dB(A) column in octave analysis), the total per column, the entered-level
// vector sized to the column count; each source gets its residues and the map becomes the
// computed one. 1, or -1 or kLectureAnnulee (nothing changed).
int LireResultatsPropagation(CProjet& projet, const std::string& chemin, const FonctionProgression& progression = {});

// A DL2 result into the cells of the decay zones: the computed levels, or with `saisis` the
// entered levels (import of a decay result file). 1, or -1 or kLectureAnnulee (nothing changed).
int LireResultatsDecroissance(CProjet& projet, const std::string& chemin, bool saisis,
                              const FonctionProgression& progression = {});

// The same for the receivers of the calculation cases of the current type, followed for the Tr
// type by the receivers' decay times. 1, or -1 or kLectureAnnulee (nothing changed).
int LireResultatsCasDeCalcul(CProjet& projet, const std::string& chemin, bool saisis,
                             const FonctionProgression& progression = {});

// The decay times of every receiver of every Tr case, read from the current position of an open
// ".sou" file whose size is finFichier. 1 (also at once with no Tr case), or -1 when a line is
// missing (nothing changed).
int LireTrRecepteurs(CProjet& projet, FILE* fichier, long long finFichier);

// Per band, the mean and the population standard deviation of the decay times held by all
// receivers of all Tr cases; both vectors are sized to the band count. With no receiver both
// are 0. 1.
int MoyenneEcartTypeTr(const CProjet& projet, std::vector<double>& moyenne, std::vector<double>& ecartType);

// The per-band mean decay time of the receivers of a Tr ".sou" file, written to tr[0 .. n - 1]
// (tr grows to n when shorter); the receivers of the Tr cases keep the times read. 1, or -1
// when the file cannot be opened, its counts are not the project's Tr cases, or it is short.
int LireTempsReverberationCalcules(CProjet& projet, const std::string& chemin, std::vector<double>& tr);

// The Eyring and Sabine reverberation times of the empty premises from a ".res" listing, one per
// band or case (an Eyring time that could not be computed reads 0). The lists grow to n when
// shorter and are left untouched when the listing has no such section. 1, or -1 when the file
// cannot be opened.
int LireAbsorptionsMoyennes(const CProjet& projet, const std::string& chemin, std::vector<double>& eyring,
                            std::vector<double>& sabine);

// Empties the results of every map cell and of every decay zone. The receivers of the
// calculation cases keep theirs.
void EffacerResultatsAcoustiques(CProjet& projet);
