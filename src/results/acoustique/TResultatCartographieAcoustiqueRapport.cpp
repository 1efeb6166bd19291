// Adding the acoustic map to the report.
#include "results/acoustique/TResultatCartographieAcoustique.h"

void TResultatCartographieAcoustique::ButtonAjouterDansRapportClick() {}

void TResultatCartographieAcoustique::PreparerVue2D() {}

void TResultatCartographieAcoustique::RestaurerCartographie() {}
