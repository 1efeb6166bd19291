#pragma once
// What the lighting map asks of each picked face, whatever its kind: a plane (screens and
// cylinders included), a work plane, or a whole profile; a face of another kind answers nothing.
// The colouring and the cell lines go to the colour grid and the outline series of the drawing
// services (core/DessinSerie.h), which the caller sets first.
#include "model/geometrie/CPlan.h"
#include "results/SelectionCarteEclairage.h"

// What a map shows: smoothed or not, the entered or the computed layer, the project's lighting
// kind and the natural result kind (ignored for artificial lighting).
struct SCarteEclairage {
    bool Lisse = false;
    bool Saisi = false;
    TypeEclairage Type = ECLAIRAGE_ARTIFICIEL;
    TypeAffichageEclairage Affichage = AFFICHAGE_ECLAIREMENT_TOTAL;
};

// The side of the mapped plane shown: the picked side, side 0 for a volume's face.
int CoteAffiche(const s_SelCartoEclairage& s);
// Colours the face's valid cells into the colour grid.
void ColorierSelection(const s_SelCartoEclairage& s, const SCarteEclairage& carte);
// The smallest and largest valid value of the face's map; 0 and 0 when it has none, or no grid.
// False, for an entity of another kind, which does not answer.
bool MinMaxSelection(const s_SelCartoEclairage& s, const SCarteEclairage& carte, double& min, double& max);
// The face's cell lines into the outline series.
void GrilleSelection(const s_SelCartoEclairage& s);
// The corners of the face's reference rectangle; false when it has none (another kind of
// entity, a profile without facet, a plane that cannot be framed).
bool RectangleRepereSelection(const s_SelCartoEclairage& s, CCoinsPlan& coins);
