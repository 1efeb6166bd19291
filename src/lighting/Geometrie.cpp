#include "lighting/Geometrie.h"

#include <cmath>
#include <numbers>

namespace lumex {

SVecteur NormaleEnregistrement(const SEnregistrement& e) {
    return Unitaire(Vectoriel(e.points[1] - e.points[0], e.points[2] - e.points[0]));
}

SCellule Cellule(const SEnregistrement& e, int r, int c) {
    const double s = (r + 0.5) / e.nx, t = (c + 0.5) / e.ny;
    const SVecteur o = e.points[0], a = e.points[1], b = e.points[2];
    SCellule cellule;
    switch (e.forme) {
        case EForme::Parallelogramme:
        case EForme::Disque:
        case EForme::Triangle: {
            const SVecteur u = a - o, v = b - o;
            cellule.centre = o + s * u + t * v;
            const SVecteur n = Vectoriel(u, v);
            cellule.normale = Unitaire(n);
            cellule.aire = Norme(n) / (static_cast<double>(e.nx) * e.ny);
            if (e.forme == EForme::Disque && (2 * s - 1) * (2 * s - 1) + (2 * t - 1) * (2 * t - 1) > 1)
                cellule.aire = 0;
            if (e.forme == EForme::Triangle && s + t > 1) cellule.aire = 0;
            break;
        }
        case EForme::Quadrilatere: {
            const SVecteur q = e.points[3];
            cellule.centre = (1 - s) * (1 - t) * o + s * (1 - t) * a + (1 - s) * t * b + s * t * q;
            const SVecteur ds = (1 - t) * (a - o) + t * (q - b);
            const SVecteur dt = (1 - s) * (b - o) + s * (q - a);
            const SVecteur n = Vectoriel(ds, dt);
            cellule.normale = Unitaire(n);
            cellule.aire = Norme(n) / (static_cast<double>(e.nx) * e.ny);
            break;
        }
        case EForme::Cylindre: {
            const SVecteur axe = a - o;
            const SVecteur ua = Unitaire(axe);
            const SVecteur rayon0 = (b - o) - Scalaire(b - o, ua) * ua;
            const SVecteur rayon90 = Vectoriel(ua, rayon0);
            const double phi = 2 * std::numbers::pi * s;
            const SVecteur radial = std::cos(phi) * rayon0 + std::sin(phi) * rayon90;
            cellule.centre = o + t * axe + radial;
            cellule.normale = Unitaire(radial);
            cellule.aire = 2 * std::numbers::pi * Norme(rayon0) * Norme(axe) / (static_cast<double>(e.nx) * e.ny);
            break;
        }
    }
    return cellule;
}

}  // namespace lumex
