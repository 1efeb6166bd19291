#pragma once
// The cutting of a plane face into rectangles that leave its openings out. A face pierced by
// windows or skylight openings goes to the engines as several rectangles, each with its own
// cells; the writers and the reader of the engine files build the same list from the same
// plane, cell counts and holes, so that the values land where they came from. Nothing is kept
// between two calls.
#include <vector>

#include "model/geometrie/Rectangle3D.h"

class CPlan;
class CPlanDuLocal;
class CProjet;

// Appends, in the groups' order, a hole with the four opening vertices of each calculable skylight
// standing on the plane.
void AjouterTrousPuits(const CProjet& projet, const CPlan& plan, std::vector<Rectangle3D>& trous);

// Appends, in the project's order, a hole with the four vertices of each window standing on the plane.
void AjouterTrousFenetres(const CProjet& projet, const CPlan& plan, std::vector<Rectangle3D>& trous);

// The room plane's reference rectangle with the cell counts of face 0's optical property, cut
// around the openings of the calculable skylights standing on it (when `puits`) and then of the
// windows standing on it (when `fenetres`). Empty when the plane cannot be framed.
void DecomposerPlanDuLocalRectangles(const CProjet& projet, const CPlanDuLocal& plan, std::vector<Rectangle3D>& pieces,
                                     bool puits, bool fenetres);

// The plane's reference rectangle with the cell counts of that face's optical property (none for
// a negative face). With `ouvertures`, a horizontal rectangular screen is cut around the openings
// of the calculable chimney skylights whose well does not rise above it, taken at its height.
// Empty when the plane cannot be framed.
void DecomposerPlanRectangles(const CProjet& projet, const CPlan& plan, int face, bool ouvertures,
                              std::vector<Rectangle3D>& pieces);
