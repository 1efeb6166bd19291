#pragma once
// Reading of the engine's input "<calc>.dat" into the process-wide calculation model
// (engine/ModeleCalcul.h). The reader works on the run's open files (engine/Moteur.h): it reads
// the input section by section, checks what the engine cannot work with, derives the per-ray
// source energies, the reflection factors, the cell volume and the diffuse-field factors, echoes
// everything into ".res" and writes the header lines of ".sou" and ".coh".
//
// It returns only when the whole input was read and accepted. Every failure ends the process
// through the run frame:
//   - a value that cannot be read, a count or index outside its range, or a count of records that
//     the rest of the input cannot hold: ErreurLecture with the step's label (exit -2);
//   - a check that fails (its message goes to ".err"), or a table that cannot be created:
//     ArretSurErreurs (exit -3);
//   - a plane, constrained-plane or source count beyond the table size limits: exit -5.
#include <cstddef>

struct CSourceCalcul;

// Reads the open input into ModeleMoteur(), which it empties first, then closes the input.
void LireFichierDonneesAcoustique();

// Tests every source position of ModeleMoteur() against the planes as read (before their
// equations are normalised): a negative coordinate, a source on an unconstrained plane, on a
// constrained plane inside its box, or on a zone-limit plane. One ".err" line and one error per
// finding; never stops the run itself.
void VerifierPositionsSources();

// Gain of a directional source in band `bande` at the angle psi (radians) from its axis: the
// largest 10^(L/10) · cos²(0.785398175 · (psi − phi) / w) over the band's lobes that cover psi
// (phi − 2w ≤ psi ≤ phi + 2w, phi the lobe's direction and w half its width, in radians);
// 0 when no lobe covers psi or the band has no lobes.
double GainDirectivite(const CSourceCalcul& source, int bande, double psi);

// Mean of the band's gain over the whole sphere (directivite 1) or, the gain counting as 0 beyond
// 90° from the axis, over it (directivite 2): the gain summed at arccos(v) for v from -1 (or 0)
// to 1 by steps of 1e-4, times 5e-5.
double NormeDirectivite(const CSourceCalcul& source, int bande);
