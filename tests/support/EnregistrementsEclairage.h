#pragma once
// Records of the lighting engine's surface files built in code, for the tests and benchmarks of
// Lumex32.
#include "lighting/Entrees.h"

// A parallelogram record O, A, B of nx x ny cells (its normal (A - O) x (B - O)).
inline lumex::SEnregistrement ParallelogrammeEclairage(int role, lumex::SVecteur o, lumex::SVecteur a,
                                                       lumex::SVecteur b, int nx, int ny, double rho = 0,
                                                       double tau = 0) {
    lumex::SEnregistrement e;
    e.role = role;
    e.points[0] = o;
    e.points[1] = a;
    e.points[2] = b;
    e.nx = nx;
    e.ny = ny;
    e.rho = rho;
    e.tau = tau;
    e.fermeture = role == lumex::kRoleCalcul ? 0 : 1;
    return e;
}
