#pragma once
// The pictures of the skylight and window dialogs: small outlines of what the fields measure.
#include <QPixmap>

inline constexpr int kLargeurDessinPuits = 130;

// A chimney skylight in section under its room plane: the shaft, and the glazed band above the
// opening (`bandeau`) or the glazing in the opening itself.
QPixmap DessinCheminee(bool bandeau);
// A two-slope skylight seen from its gable (Image1) or from above with x and y (Image2).
QPixmap DessinDeuxPans(bool pignon);
// A window in its wall with its sun shade; `largeur` of the picture in pixels.
QPixmap DessinFenetre(int largeur);
