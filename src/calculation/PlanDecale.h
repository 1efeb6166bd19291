#pragma once
// The equation of a plane moved along its normal: the engine input places included surfaces
// and windows just off the plane that carries them with it.

class CPlan;
class CProjet;

// a x + b y + c z = d is the plane through vertices 0, 1 and 3 of `plan`, each moved by
// `distance` metres along the unit normal of the plane's reference rectangle. 1; -1 (outputs
// untouched) when the plane cannot be framed or has fewer than 4 vertices.
int CalculerEquationPlanDecale(const CProjet& projet, const CPlan& plan, double distance, double& a, double& b,
                               double& c, double& d);
