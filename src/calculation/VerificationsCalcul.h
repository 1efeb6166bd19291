#pragma once
// Completeness checks run before an acoustic calculation is offered or launched. They answer
// 1 (passes) or -1 (fails) and show nothing: their callers report.

#include <string>

#include "model/projet/TypesProjet.h"

class CProjet;

// The type's receiver cell size lies within the range a cell may have (the engine input writes it
// with six decimals); a type outside the size table has none to check. On failure `message` gets
// the text that names the size and the range.
int VerifierDiametreCellules(TypeCalcul type, std::string& message);
// The project can be calculated for the type: an analysis (octave bands or cases), a building,
// something to calculate for the type, a cell size VerifierDiametreCellules passes and an
// acoustic property on every face the engine input writes.
int VerifierDonneesCalculAcoustique(const CProjet& projet, TypeCalcul type);
// VerifierDonneesCalculAcoustique for the project's current type.
int VerifierDonneesCalculCourant(const CProjet& projet);
// Both faces of every calculable screen agree on whether they transmit and, when they do, on
// how much. Assumes the faces have their properties (VerifierDonneesCalculAcoustique passed).
int VerifierProprietesFacesEcrans(const CProjet& projet);
// Every property on a written face has valid coefficients under the transmission flag the face
// is written with. Assumes the faces have their properties.
int VerifierCoefficientsValides(const CProjet& projet);
// Every plane the type's engine input writes has finite coordinates, area and box (coordinates
// or extents near the double range overflow its equation). The project must be ProjetCourant.
int VerifierGeometrieEcrite(const CProjet& projet, TypeCalcul type);
