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

// An Io.cos luminaire of radius 0.05 m at (x, y, z) aiming straight down.
inline lumex::SLuminaire LuminaireBasEclairage(double x, double y, double z, double flux) {
    lumex::SLuminaire l;
    l.position = {x, y, z};
    l.visee = {x, y, z - 1};
    l.troisieme = {x, y + 1, z};
    l.rayon = 0.05;
    l.flux = flux;
    return l;
}
