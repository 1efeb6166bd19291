#pragma once
// The skies of the natural-light run: luminance distribution, its scale, the direct sun, and the
// dome quadrature that turns a sky into an illuminance.
#include <functional>
#include <vector>

#include "lighting/Soleil.h"

namespace lumex {

// Codes of the natural-light input (1 to 3); Uniforme serves the library's own checks.
enum class ETypeCiel { Uniforme = 0, Serein = 1, PartiellementCouvert = 2, Couvert = 3 };

class CCiel {
public:
    // luminanceUniforme is the luminance (cd/m2) of the uniform sky and is ignored by the others,
    // which are scaled to their diffuse horizontal illuminance.
    CCiel(ETypeCiel type, const SSoleil& soleil, double luminanceUniforme = 0);

    ETypeCiel Type() const { return m_Type; }
    const SSoleil& Soleil() const { return m_Soleil; }
    // Luminance (cd/m2) seen along a compass direction (x east, y north, z up) with z > 0;
    // 0 below the horizon.
    double Luminance(const SVecteur& direction) const;
    // Illuminance (lux) of an unobstructed horizontal plane from the sky alone, by the dome
    // quadrature; what the engine writes as the exterior horizontal sky illuminance.
    double EclairementHorizontal() const;
    // Direct normal illuminance of the sun (lux), 0 under an overcast sky or below the horizon.
    double EclairementDirectNormal() const;
    // Luminance of each sky element of QuadratureSphere(), in its order.
    const std::vector<double>& LuminancesElements() const { return m_LuminancesElements; }

private:
    ETypeCiel m_Type;
    SSoleil m_Soleil;
    double m_Echelle = 1;  // relative distribution to cd/m2
    double m_LuminanceUniforme = 0;
    double m_DirectNormal = 0;
    double m_Horizontal = 0;
    // Luminance at the direction of each sky element, computed once: the quadratures read these.
    std::vector<double> m_LuminancesElements;
    double Relative(const SVecteur& direction) const;
};

// One element of the dome quadrature: a unit direction (compass frame) at the centre of the
// element and its solid angle (sr). The elements tile the sphere; the upper ones the sky,
// the lower ones the ground. Fixed order and resolution: sums over them are reproducible.
struct SElementDome {
    SVecteur direction;
    double angleSolide = 0;
    // The element is the band hauteurMin..hauteurMax (radians above the horizon) between the
    // azimuths azimutMin..azimutMax (radians counterclockwise from east, 0 to 2 pi).
    double hauteurMin = 0, hauteurMax = 0, azimutMin = 0, azimutMax = 0;
    // Integral of the unit direction over the element: (normal . moment) is the exact
    // cosine-weighted solid angle for a plane that does not cut the element.
    SVecteur moment;
    // Sines and cosines of the bounds, kept for the test of a plane cutting the element.
    double sinHMin = 0, cosHMin = 0, sinHMax = 0, cosHMax = 0;
    double cosAMin = 0, sinAMin = 0, cosAMax = 0, sinAMax = 0;
};
const std::vector<SElementDome>& QuadratureSphere();
// The sky elements come first, the ground ones after them.
int NombreElementsCiel();

// What a point of a surface whose unit normal (compass frame) is given receives (lux) from the
// sky and from a uniform ground of luminance luminanceSol, summed over the quadrature in its fixed
// order; transmission(direction) is 0 where the direction is blocked, tau where it crosses
// translucent obstacles, 1 where it is free. Elements behind the surface count nothing.
double EclairementCielEtSol(const CCiel& ciel, const SVecteur& normale, double luminanceSol,
                            const std::function<double(const SVecteur&)>& transmission);

// The same with the ground apart, for grounds lit by the sky and by the sun: the illuminance from
// the sky, and the ground's share (the illuminance from a ground of luminance 1), its rays cast
// only when avecSol.
struct SCielEtSol {
    double ciel = 0;
    double sol = 0;
};
SCielEtSol EclairementCielEtSolSepares(const CCiel& ciel, const SVecteur& normale, bool avecSol,
                                       const std::function<double(const SVecteur&)>& transmission);

// The same in two steps, for many points sharing a normal: the elements that count for the
// normal, each with its weight (the sky's luminance times the cosine-weighted solid angle in
// front of the surface; the ground's without a luminance) and the direction of its ray, in the
// quadrature's order; then their sum with the transmission along each.
struct SPoidsElement {
    SVecteur direction;
    double poids = 0;
    bool ciel = true;
};
void PoidsDome(const CCiel& ciel, const SVecteur& normale, bool avecSol, std::vector<SPoidsElement>& poids);
template <class Transmission>
SCielEtSol SommeDome(const std::vector<SPoidsElement>& poids, Transmission&& transmission) {
    SCielEtSol somme;
    for (const SPoidsElement& e : poids) {
        const double t = transmission(e.direction);
        if (t <= 0) continue;
        if (e.ciel) somme.ciel += e.poids * t;
        else somme.sol += e.poids * t;
    }
    return somme;
}

// Index in QuadratureSphere() of the element holding the unit direction (compass frame); a
// direction on the horizon belongs to the sky.
int ElementDeDirection(const SVecteur& direction);

// Luminance of a uniform diffuse ground of reflection coefficient rho under this sky and sun:
// rho x (sky + sun on the horizontal) / pi.
double LuminanceSol(const CCiel& ciel, double rho);

}  // namespace lumex
