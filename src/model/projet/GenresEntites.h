#pragma once
// Families of entity kinds that the project's lists, its group files and the groups sort
// entities by. Included by the model's sources only.
#include "model/projet/CEntite.h"

// The buildings: contour, box, shed (1 to 3).
inline bool EstBatiment(TypeEntite type) { return type >= TYPE_BATIMENT_CONTOUR && type <= TYPE_BATIMENT_SHED; }

// The screens: circular, cylindrical, rectangular, trapezoidal, triangular (20 to 24).
inline bool EstEcran(TypeEntite type) { return type >= TYPE_PLAN_ECRAN_CIRCULAIRE && type <= TYPE_PLAN_ECRAN_TRIANGULAIRE; }

// The included surfaces, which stand on a support plane: circular, rectangular, trapezoidal
// (26, 27, 29).
inline bool EstSurfaceIncluse(TypeEntite type) {
    return type == TYPE_PLAN_SURFACE_CIRCULAIRE || type == TYPE_PLAN_SURFACE_RECTANGULAIRE ||
           type == TYPE_PLAN_SURFACE_TRAPEZOIDALE;
}

// The profiles of a given shape: arc, circle, curve (10 to 12).
inline bool EstProfile(TypeEntite type) {
    return type == TYPE_GROUPE_PROFILE_ARC || type == TYPE_GROUPE_PROFILE_CERCLE || type == TYPE_GROUPE_PROFILE_COURBE;
}
