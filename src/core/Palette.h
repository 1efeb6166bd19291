#pragma once
// The one colour palette of the process, which colours the result maps: its kind, three key
// colours, the 25 graded colours computed from them and 25 custom colours. It lives in the
// palette file "/data/palettes.dat" under the installation root, or in a palette file the user
// names (".pal"). Colours are Windows values 0x00BBGGRR. Everything is 0 until a file is read.
// Message-loop thread only.
#include <string>

constexpr int kNombreCouleursPalette = 25;
constexpr int kNombreCouleursCles = 3;
constexpr int kCouleurPaletteAucune = 0x1FFFFFFF;    // no intermediate key colour

// Palette kinds.
constexpr int kPaletteDegradee = 0;                  // graded from the key colours
constexpr int kPaletteNoirEtBlanc = 1;               // the charts' own inverted grey scale
constexpr int kPalettePersonnalisee = 2;             // the custom colours

int GetTypePalette();
void SetTypePalette(int type);

// Key colours: 0 the highest values, 1 the intermediate colour or kCouleurPaletteAucune, 2 the
// lowest values. Setting one recomputes the graded colours.
int GetCouleurCle(int i);
void SetCouleurCle(int i, int couleur);

// Direct access to the tables, without recomputation. Outside the tables (0..2, 0..24) a get
// gives kCouleurPaletteAucune and a set does nothing.
int GetCouleurDegrade(int i);
void SetCouleurDegrade(int i, int couleur);
int GetCouleurPersonnalisee(int i);
void SetCouleurPersonnalisee(int i, int couleur);

// Reverses a table of 25 colours in place.
void InverserCouleurs(int couleurs[kNombreCouleursPalette]);
void InverserDegrade();
void InverserCouleursPersonnalisees();

// Red for the highest values, pale yellow in between, light blue for the lowest.
void PaletteParDefaut();

// Interpolation data from the key colours (note the order: lowest first).
void PreparerInterpolation(int couleurCle2, int couleurCle1, int couleurCle0);
// The 25 graded colours from the interpolation data.
void CalculerDegrade();
// PreparerInterpolation from the current key colours, then CalculerDegrade.
void MettreAJourDegrade();

// The colour at t (0 the highest values, 1 the lowest) of the ramp prepared last: through the
// intermediate colour when both that ramp and m have one, straight from key 0 to key 2 otherwise.
int CouleurInterpolee(double t, int m);

// 29 lines of one "%d" each: kind, key colours 0 to 2, custom colours 0 to 24. An empty path
// means the default palette file. 1 on success; 0 when the file cannot be written, and the
// file that was there is left as it was.
int EcrirePalettes(const std::string& chemin);
// Reads what EcrirePalettes writes. When the file cannot be opened: kind 0, the default key
// and custom colours, and 0. A value that cannot be read leaves the kind, and for a colour
// repeats the last colour read (0 before any). 1 when the file was opened.
int LirePalettes(const std::string& chemin);
