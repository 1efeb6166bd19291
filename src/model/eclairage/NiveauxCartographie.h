#pragma once
// What the lighting maps of planes and of work planes read from their illuminance grids: the
// layer a map shows, the natural level of a cell, the range of the valid levels and the resets
// of the layers. Both kinds of surface go through these, so that their maps agree.
#include <array>

#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"

// The layer a level is read from.
enum class CoucheEclairage { Calculee, Lissee, Saisie };

// The smoothed layer when asked, else the entered one when asked, else the computed one.
inline CoucheEclairage CoucheAffichee(bool lisse, bool saisi) {
    return lisse ? CoucheEclairage::Lissee : (saisi ? CoucheEclairage::Saisie : CoucheEclairage::Calculee);
}

// The level of a cell (a smoothed sub-cell for the smoothed layer); 0 outside the grid.
double LireCouche(const CNiveauxEclairage& grille, CoucheEclairage couche, int ligne, int colonne);

// The natural components that make up the total illuminance: sky and sun.
inline constexpr int kNbComposantesTotal = 3;

// The sky, direct sun and indirect sun grids of a surface, any of them null.
using CComposantesNaturelles = std::array<const CNiveauxEclairage*, 3>;

// The natural level of a cell: the total adds the three components, the sky is the first alone;
// any other display gives 0. A missing component adds nothing, as does one whose grid does not
// hold the cell.
double NiveauNaturel(const CComposantesNaturelles& composantes, CoucheEclairage couche,
                     TypeAffichageEclairage affichage, int ligne, int colonne);

// Cells i < nbX, j < nbY: the entered layer back to "no level" (saisi), or the computed layer
// back to 0. Cells the grid does not hold are left alone.
void ReinitialiserCouche(CNiveauxEclairage& grille, bool saisi, int nbX, int nbY);

// The smallest and largest valid level (EstEclairementValide) of valeur(i, j) over the rows and
// columns; both 0 when none is valid.
template <class Valeur>
void ChercherMinMaxValides(int lignes, int colonnes, const Valeur& valeur, double& min, double& max) {
    // The search starts from these bounds.
    constexpr double kBorne = 2147483647.0;
    double plusPetit = kBorne, plusGrand = -kBorne;
    for (int i = 0; i < lignes; ++i)
        for (int j = 0; j < colonnes; ++j) {
            const double v = valeur(i, j);
            if (!EstEclairementValide(v)) continue;
            if (v > plusGrand) plusGrand = v;
            if (v < plusPetit) plusPetit = v;
        }
    // No valid cell: an empty range.
    const bool trouve = plusGrand != -kBorne;
    min = trouve ? plusPetit : 0.0;
    max = trouve ? plusGrand : 0.0;
}

// One cell of a map: the value and its colour in the current palette.
void ColorierCellule(const CCoinsPlan& cellule, double valeur);

// Colours the valid cells of a map of rows x columns over the parallelogram from origine along
// the row step d and the column step e: cell (i, j), from origine + i d + j e, gets the value
// valeur(i, j) and its palette colour, unless garder(cell corners) says no.
template <class Valeur, class Garder>
void ColorierCellules(const CPoint3D& origine, const CPoint3D& d, const CPoint3D& e, int lignes, int colonnes,
                      const Valeur& valeur, const Garder& garder) {
    for (int i = 0; i < lignes; ++i) {
        CPoint3D p(origine.x + i * d.x, origine.y + i * d.y, origine.z + i * d.z);
        for (int j = 0; j < colonnes; ++j, p = CPoint3D(p.x + e.x, p.y + e.y, p.z + e.z)) {
            const double v = valeur(i, j);
            if (!EstEclairementValide(v)) continue;
            const CPoint3D pd(p.x + d.x, p.y + d.y, p.z + d.z);
            const CCoinsPlan cellule = {p, pd, CPoint3D(pd.x + e.x, pd.y + e.y, pd.z + e.z),
                                        CPoint3D(p.x + e.x, p.y + e.y, p.z + e.z)};
            if (!garder(cellule)) continue;
            ColorierCellule(cellule, v);
        }
    }
}
