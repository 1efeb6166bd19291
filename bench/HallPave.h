#pragma once
// A large hall made from a sample project, for the benchmarks: the sample's workshop repeated
// k x k times in a building k times as long and k times as wide.
#include <memory>
#include <string>

class CProjet;

// Loads `echantillon` (a project whose building is a box; the acoustic database already read,
// as for any opening) and tiles it: the building enlarged k times in X and Y, and the sample's
// contents (screens, volumes, sources, cells, decay zones, calculation cases, dissociable groups,
// with the surfaces and profiles standing on them) pasted into each other tile, offset by the
// sample building's length and width, numbered as a paste numbers them. What stood on the room
// planes of the sample's building goes with it, as when the building dialog replaces one. The project comes back
// current (ProjetCourant), as after opening it; null when the file is refused, its building is
// not a box, or k < 1.
std::unique_ptr<CProjet> GenererHallPave(const std::string& echantillon, int k);

// Writes a propagation result of the project's sources at its map cells, as the engine writes its
// ".sou" (header, then per source a block per band or case, and the dB(A) block in octave
// analysis, one level a cell): levels falling with each cell's distance to the source, a spectrum
// per band, so that maps and tables of the hall show varied values. Its size grows as sources
// times cells. False when the file cannot be written.
bool EcrireSouHall(const CProjet& projet, const std::string& chemin);

// The same levels given to the map cells at once, as a finished read leaves them (the per-source
// table in an unnamed file of `dossier`, the totals in the cells), without the text file between:
// a hall of N = 256 has about 300 million of them. False when the table cannot be written.
bool DonnerResultatsHall(CProjet& projet, const std::string& dossier);

// Reads the acoustic reference database (materials, source types, background and speech noises)
// from the folder, as the program does at start; false with the reason in `erreur`.
bool LireBddAcoustique(const std::string& dossier, std::string& erreur);
