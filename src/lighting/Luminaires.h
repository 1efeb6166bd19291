#pragma once
// Direct light from the luminaires: each one's photometric frame, its intensity in any direction,
// and the illuminance it gives a point, split into parts where the point is near it.
#include <vector>

#include "lighting/Entrees.h"

namespace lumex {

class CTraceur;

// A luminaire ready to compute: gamma 0 along aim - position, C 90 towards the third point,
// C 0 along (gamma 0) x (C 90); its emitting surface spans C 0 and C 90.
struct SLuminaireCalcul {
    SVecteur position;
    SVecteur gamma0, c0, c90;
    bool circulaire = true;
    double rayon = 0, longueur = 0, largeur = 0;
    const CSolidePhotometrique* solide = nullptr;  // null: the Io.cos law
    int codeDirect = 1, codeIndirect = 1;
    double flux = 0;
};

// The luminaires of the input with their frames; volume k is courbes[k - 1].
std::vector<SLuminaireCalcul> PreparerLuminaires(const std::vector<SLuminaire>& luminaires,
                                                  const std::vector<CSolidePhotometrique>& courbes);

// Intensity (cd) of the whole luminaire along the unit direction leaving it. Io.cos: (flux / pi)
// cos gamma below 90 degrees, 0 beyond; a solid: its value (cd per 1000 lm) x flux / 1000 by the
// interpolation of the half the direction lies in (1 linear, 2 cosine, 0 axial); 0 where the
// interpolator refuses the direction. A solid of a single C plane is symmetric about the axis:
// that plane's curve serves every C angle.
double Intensite(const SLuminaireCalcul& l, SVecteur direction);

// Illuminance (lux) at the point on the side of its unit normal, from one luminaire:
// I cos(theta) / d^2 times the transmission of the obstacles between. A point nearer than five
// times the luminaire's largest side is lit by its parts, split in four until each obeys that
// rule (a disc into ring sectors of exact area). exclu: the record the point lies on.
double EclairementLuminaire(const SLuminaireCalcul& l, const CTraceur& traceur, SVecteur point, SVecteur normale,
                            int exclu);

}  // namespace lumex
