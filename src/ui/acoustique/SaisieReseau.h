#pragma once
// The checks a dialog placing acoustic points runs on what was typed: a position, a regular 3-D
// grid (a spacing and a count per axis) and the receiver-cell diameter. Each dialog gives its own
// message keys; a failure shows the key's text and the check answers -1 (1 when valid). A real
// that is not one is refused by the dialog's reader, which puts the focus back on its field.
#include <array>
#include <cstdint>

class CProjet;
class QGridLayout;
class QLabel;
class QLineEdit;
class TFormHalvane;

// The three position edits (x, y, height) and the keys of a text that is not a real.
struct SChampsPosition {
    QLineEdit* X;
    QLineEdit* Y;
    QLineEdit* H;
    std::array<const char*, 3> ClesNonReel;
};

// The grid edits, axis by axis in the order x, y, z, and the keys of their refusals.
struct SChampsReseau {
    std::array<QLineEdit*, 3> Delta;
    std::array<QLineEdit*, 3> Nombre;
    std::array<const char*, 3> ClesDelta;     // the spacing is not a real
    std::array<const char*, 3> ClesNombre;    // the count is not an integer
    std::array<const char*, 3> ClesNegatif;   // the count is negative
};

// What a checked grid holds: an empty count is 1, an empty spacing 0.
struct SReseau {
    std::array<int, 3> Nombre{1, 1, 1};
    std::array<double, 3> Delta{0, 0, 0};
    // The running number (from 1) of the point (i, j, k), z varying fastest.
    std::int64_t Rang(int i, int j, int k) const;
    // The size the user is asked about: the product of the steps along each axis (count less
    // one), where an axis of one point counts 1, so that a grid flat along an axis is still
    // weighed, and an axis of no point counts 0. In 64 bits: large counts never overflow.
    std::int64_t Etendue() const;
};

// Reads the three reals in order; the first that is not one shows its key.
int VerifierPosition(TFormHalvane& fenetre, const SChampsPosition& champs, double& x, double& y, double& h);
// True when the six grid edits are all empty: one point, not a grid.
bool ReseauVide(const SChampsReseau& champs);
// An axis with a spacing or a count typed needs both, a real and an integer; then no count may be
// negative (x first). A count of 0 and any spacing pass. On 1 `reseau` holds the grid.
int VerifierReseau(TFormHalvane& fenetre, const SChampsReseau& champs, SReseau& reseau);

// The receiver-cell diameter typed in `edit`, checked against the current calculation type:
// a real ("MSG_ERR_231"), positive and one a cell may take ("MSG_ERR_232"), and, when it differs
// from the current diameter, one that keeps every receiver of the type inside the building
// ("MSG_ERR_233"). A refusal puts the current diameter back in the edit.
int VerifierDiametre(QLineEdit* edit, const CProjet& projet, double& diametre);

// Lays the grid edits out from row `ligne` of `grille`, one axis a row: spacing label and edit,
// count label and edit.
void DisposerReseau(QGridLayout& grille, int ligne, const SChampsReseau& champs, const std::array<QLabel*, 3>& deltas,
                    const std::array<QLabel*, 3>& nombres);
