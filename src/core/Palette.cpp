/*
 * Holds one process-wide palette state and turns its three key colours into a 25-step ramp.
 * Changing a key splits the keys into channels, then fills the graded table from them. Those two
 * steps must run in that order, since the second reads the channels the first left. Saving writes
 * the kind, keys and custom colours but not the ramp, so reading rebuilds it through the key
 * setter, and direct edits to the ramp are lost.
 */
#include "core/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include "core/Appli.h"
#include "platform/CFichierAtomique.h"

namespace {

struct CEtatPalette {
    int Type = 0;
    int Cles[kNombreCouleursCles] = {};
    int Degrade[kNombreCouleursPalette] = {};
    int Personnalisees[kNombreCouleursPalette] = {};
    // Interpolation data: red, green, blue of the three key colours as last prepared.
    int Canaux[kNombreCouleursCles][3] = {};
    bool AvecIntermediaire = false;
};

// Built at the first call, so code running during static initialisation can use it too.
CEtatPalette& EtatPalette() {
    static CEtatPalette etat;
    return etat;
}

// In 0x00BBGGRR these are 0x0000FF, 0x80FFFF and 0xFFAE5E.
constexpr int kCouleursClesParDefaut[kNombreCouleursCles] = {255, 8454143, 16756318};

// Red 255, green 0, blue 10 i.
void CouleursPersonnaliseesParDefaut() {
    // The last step gives blue 24 * 10 = 240, so the product never overflows its byte.
    for (int i = 0; i < kNombreCouleursPalette; ++i) EtatPalette().Personnalisees[i] = i * 0xA0000 + 255;
}

std::string CheminPalettes(const std::string& chemin) {
    return chemin.empty() ? RepertoireRacine() + "/data/palettes.dat" : chemin;
}

bool IndiceValide(int i, int nombre) { return i >= 0 && i < nombre; }

// One channel moved by u of the way across an integer difference, rounded to the nearest. Rounding
// half up (floor) rather than truncating keeps the ramp's far end exactly on its key colour when
// the difference is negative.
int Canal(int depart, int difference, double u) {
    return (depart + static_cast<int>(std::floor(u * difference + 0.5))) & 0xFF;
}

}  // namespace

int GetTypePalette() { return EtatPalette().Type; }
void SetTypePalette(int type) { EtatPalette().Type = type; }

// For key 1 the "none" value is also a legitimate answer: the ramp then has no intermediate
// colour.
int GetCouleurCle(int i) {
    return IndiceValide(i, kNombreCouleursCles) ? EtatPalette().Cles[i] : kCouleurPaletteAucune;
}

void SetCouleurCle(int i, int couleur) {
    if (!IndiceValide(i, kNombreCouleursCles)) return;
    EtatPalette().Cles[i] = couleur;
    MettreAJourDegrade();
}

int GetCouleurDegrade(int i) {
    return IndiceValide(i, kNombreCouleursPalette) ? EtatPalette().Degrade[i] : kCouleurPaletteAucune;
}

void SetCouleurDegrade(int i, int couleur) {
    if (IndiceValide(i, kNombreCouleursPalette)) EtatPalette().Degrade[i] = couleur;
}

int GetCouleurPersonnalisee(int i) {
    return IndiceValide(i, kNombreCouleursPalette) ? EtatPalette().Personnalisees[i] : kCouleurPaletteAucune;
}

void SetCouleurPersonnalisee(int i, int couleur) {
    if (IndiceValide(i, kNombreCouleursPalette)) EtatPalette().Personnalisees[i] = couleur;
}

void InverserCouleurs(int couleurs[kNombreCouleursPalette]) {
    std::reverse(couleurs, couleurs + kNombreCouleursPalette);
}

// Only the table is reversed, not the keys, so the next recomputation restores the key order.
void InverserDegrade() { InverserCouleurs(EtatPalette().Degrade); }
void InverserCouleursPersonnalisees() { InverserCouleurs(EtatPalette().Personnalisees); }

void PaletteParDefaut() {
    // Each call recomputes the ramp; the first two passes still mix in old keys, and only the
    // third leaves the final one.
    for (int i = 0; i < kNombreCouleursCles; ++i) SetCouleurCle(i, kCouleursClesParDefaut[i]);
}

void PreparerInterpolation(int couleurCle2, int couleurCle1, int couleurCle0) {
    CEtatPalette& e = EtatPalette();
    const int cles[kNombreCouleursCles] = {couleurCle0, couleurCle1, couleurCle2};
    for (int k = 0; k < kNombreCouleursCles; ++k)
        for (int c = 0; c < 3; ++c) e.Canaux[k][c] = (cles[k] >> (8 * c)) & 0xFF;
    // The "none" value would split into channels of 255, that is white, so this flag keeps them
    // out of the ramp.
    e.AvecIntermediaire = couleurCle1 != kCouleurPaletteAucune;
}

// Expects t in 0..1, as a channel pushed outside 0..255 wraps in Canal's mask. With the default
// keys, t = 0.25 is halfway from key 0 to key 1: green 128, blue 64, red 255, so 0x4080FF.
int CouleurInterpolee(double t, int m) {
    const CEtatPalette& e = EtatPalette();
    int couleur = 0;
    for (int c = 0; c < 3; ++c) {
        const int k0 = e.Canaux[0][c], k1 = e.Canaux[1][c], k2 = e.Canaux[2][c];
        int canal;
        // A ramp prepared without an intermediate colour has none to pass through, whatever m says.
        if (m == kCouleurPaletteAucune || !e.AvecIntermediaire) canal = Canal(k0, k2 - k0, t);
        else if (t >= 0.5) canal = Canal(k1, k2 - k1, (t - 0.5) * 2);
        else canal = Canal(k0, k1 - k0, 2 * t);
        couleur |= canal << (8 * c);
    }
    return couleur;
}

// Dividing by 24 puts both ends exactly on t = 0 and t = 1, and i = 12 on 0.5, the intermediate
// key itself.
void CalculerDegrade() {
    CEtatPalette& e = EtatPalette();
    for (int i = 0; i < kNombreCouleursPalette; ++i)
        e.Degrade[i] = CouleurInterpolee(i / double(kNombreCouleursPalette - 1), e.Cles[1]);
}

void MettreAJourDegrade() {
    const CEtatPalette& e = EtatPalette();
    PreparerInterpolation(e.Cles[2], e.Cles[1], e.Cles[0]);
    CalculerDegrade();
}

int EcrirePalettes(const std::string& chemin) {
    const std::string cible = CheminPalettes(chemin);

    CFichierAtomique atomique;
    FILE* fichier = atomique.Ouvrir(cible);
    if (!fichier) return 0;

    const CEtatPalette& e = EtatPalette();
    fprintf(fichier, "%d\n", e.Type);
    for (int couleur : e.Cles) fprintf(fichier, "%d\n", couleur);
    for (int couleur : e.Personnalisees) fprintf(fichier, "%d\n", couleur);

    return atomique.Valider() ? 1 : 0;
}

int LirePalettes(const std::string& chemin) {
    FILE* fichier = fopen(CheminPalettes(chemin).c_str(), "r");
    struct stat infos;
    // On POSIX systems fopen can open a directory for reading, so it is closed here and handled
    // like a file that did not open.
    if (fichier && (fstat(fileno(fichier), &infos) != 0 || S_ISDIR(infos.st_mode))) {
        fclose(fichier);
        fichier = nullptr;
    }
    if (!fichier) {
        SetTypePalette(kPaletteDegradee);
        PaletteParDefaut();
        CouleursPersonnaliseesParDefaut();
        return 0;
    }

    int type = 0;
    if (fscanf(fichier, "%d", &type) == 1) SetTypePalette(type);
    // Once a value fails every later one fails too: the colours left keep the last one read.
    int couleur = 0;
    for (int i = 0; i < kNombreCouleursCles; ++i) {
        int lue;
        if (fscanf(fichier, "%d", &lue) == 1) couleur = lue;
        // Going through the setter rebuilds the ramp. If the file ends after key 1, key 2 and all
        // the custom colours take key 1's value.
        SetCouleurCle(i, couleur);
    }
    for (int i = 0; i < kNombreCouleursPalette; ++i) {
        int lue;
        if (fscanf(fichier, "%d", &lue) == 1) couleur = lue;
        EtatPalette().Personnalisees[i] = couleur;
    }
    fclose(fichier);
    return 1;
}
