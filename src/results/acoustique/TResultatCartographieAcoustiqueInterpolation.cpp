// The interpolated map of the acoustic map window.
#include "results/acoustique/TResultatCartographieAcoustique.h"

void TResultatCartographieAcoustique::ConstruireInterpolation() {}

void TResultatCartographieAcoustique::AfficherSeriesInterpolation() {}

void TResultatCartographieAcoustique::InterpolerClick() {}

void TResultatCartographieAcoustique::_InterpolationToolChange(double, double) {}

void TResultatCartographieAcoustique::AjouterNiveauInterpole(QPoint) {}
