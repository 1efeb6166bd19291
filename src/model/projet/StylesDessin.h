#pragma once
// Pens and label sizes that several kinds of entity draw with, so that they keep one look.
// Colours are Windows colour values, 0x00BBGGRR. Included by the model's sources only.

inline constexpr int kCouleurNoir = 0;
inline constexpr int kCouleurRouge = 255;
// The 3-D pen of a selected acoustic source or cell: red.
inline constexpr int kCouleur3DSelection = 255;
// Diffracting edges of screens and volumes: magenta.
inline constexpr int kCouleurAretes = 0xFF00FF;
// The cell lines of a face's lighting grid.
inline constexpr int kCouleurGrilleEclairage = 8558777;

// Labels of screens, profiles and obstruction zones are half the standard height.
inline constexpr double kFacteurHauteurLabel = 0.5;
