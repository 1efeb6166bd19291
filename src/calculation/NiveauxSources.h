#pragma once
// How a source's level relates to its power level, shared by the calculation estimates and the
// residue checks.

// A source's power level less this is its level at 1 m (dB).
inline constexpr double kPuissanceVersNiveauA1m = 11.0;
