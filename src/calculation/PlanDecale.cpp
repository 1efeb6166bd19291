#include "calculation/PlanDecale.h"

#include <array>
#include <cmath>

#include "model/geometrie/CPlan.h"

int CalculerEquationPlanDecale(const CProjet& /*projet*/, const CPlan& plan, double distance, double& a, double& b,
                               double& c, double& d) {
    CCoinsPlan coins;
    if (plan.GetNbSommets() < 4 || plan.GetRectangleRepere(coins) != 1) return -1;

    // Unit normal of the reference rectangle, (R1 - R0) x (R3 - R0).
    const double ux = coins[1].x - coins[0].x, uy = coins[1].y - coins[0].y, uz = coins[1].z - coins[0].z;
    const double wx = coins[3].x - coins[0].x, wy = coins[3].y - coins[0].y, wz = coins[3].z - coins[0].z;
    const double nx = uy * wz - wy * uz, ny = uz * wx - wz * ux, nz = wy * ux - uy * wx;
    const double longueur = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(longueur > 0)) return -1;

    // Vertices 0, 1 and 3 moved along it make the moved plane.
    std::array<CPoint3D, 3> sommets;
    const int indices[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        plan.GetSommet(indices[i], sommets[i]);
        sommets[i].x += distance * nx / longueur;
        sommets[i].y += distance * ny / longueur;
        sommets[i].z += distance * nz / longueur;
    }
    CPlan temporaire;
    temporaire.SetSommets(sommets);
    double ta = 0, tb = 0, tc = 0, td = 0;
    // Three points are always flat: only an unusable triple refuses, and leaves the outputs.
    if (temporaire.CalculerEquation(ta, tb, tc, td) != 1) return -1;
    a = ta;
    b = tb;
    c = tc;
    d = td;
    return 1;
}
