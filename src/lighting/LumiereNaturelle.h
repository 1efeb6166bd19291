#pragma once
// Daylight at a point of the premises: the sky and ground it sees directly, the sky, ground and
// exterior scene it sees through the openings, and the direct sun. Each opening (role 3) is cut
// into its NbX x NbY natural-light sources; just outside each, the light arriving along every
// element of the dome is gathered once through Surface_exterieur.dat: the sky, the ground, or the
// first-order luminance rho E / pi of an exterior record (E its unobstructed illuminance; tau of
// it passes what lies behind), light of sky and of sun origin kept apart.
#include <vector>

#include "lighting/Ciel.h"
#include "lighting/Entrees.h"

namespace lumex {

class CTraceur;
struct SPolygone;

// The compass frame (x east, y north, z up) of a building whose north lies at the orientation
// (degrees from +x towards +y).
struct SBoussole {
    SVecteur est, nord;
    explicit SBoussole(double orientation);
    SVecteur VersBoussole(SVecteur v) const { return {Scalaire(v, est), Scalaire(v, nord), v.z}; }
    SVecteur VersBatiment(SVecteur c) const { return c.x * est + c.y * nord + SVecteur{0, 0, c.z}; }
};

// Illuminances (lux) by origin.
struct SLumiereNaturelle {
    double ciel = 0;            // the sky and the ground it lights
    double soleil = 0;          // the direct sun
    double soleilIndirect = 0;  // the ground and exterior surfaces the sun lights
};

// One natural-light source: a piece of an opening with the luminance (cd/m2) arriving from each
// element of QuadratureSphere() just outside it, by origin (0 for elements behind it). The open
// sky is kept apart as the share of it seen along the element, its luminance taken along each
// direction when the source is seen: an element's one value would make a pattern of its bands.
struct SSourceNaturelle {
    SVecteur o, u, v;    // its parallelogram
    SVecteur exterieur;  // unit normal, out of the building
    int ouverture = 0;   // its record in Surface.dat
    double tau = 0;      // the opening's
    std::vector<double> ciel, soleil;  // ground and exterior records
    std::vector<double> cielLibre;     // transmission to the open sky
};

class CLumiereDuJour {
public:
    // Gathers the light of every source (the sky is scaled, the sun placed; orientation: north).
    CLumiereDuJour(const SEntrees& entrees, const CCiel& ciel, double orientation, const CTraceur& traceur);

    // Daylight at the point on the side of its unit normal; exclu: the point's own record.
    SLumiereNaturelle Eclairement(SVecteur point, SVecteur normale, int exclu) const;
    // The same at n points of the convex hull of the polygon's vertices, sharing the normal: the
    // same values, a ray of the direct sky cast once for all of them where a record stops every
    // one or none can meet any.
    void Eclairements(const SPolygone& enveloppe, const SVecteur* points, int n, SVecteur normale, int exclu,
                      SLumiereNaturelle* resultats) const;
    // Unobstructed illuminance of a plane facing the unit normal (building frame), by origin.
    SLumiereNaturelle EclairementDegage(SVecteur normale) const;
    const std::vector<SSourceNaturelle>& Sources() const { return m_Sources; }

private:
    void Recueillir(SSourceNaturelle& source) const;
    void Partie(const SSourceNaturelle& source, SVecteur o, SVecteur u, SVecteur v, int profondeur, SVecteur point,
                SVecteur normale, int exclu, SLumiereNaturelle& somme) const;
    void Morceau(const SSourceNaturelle& source, const SPolygone& morceau, SVecteur point, SVecteur normale,
                 int exclu, SLumiereNaturelle& somme) const;
    SLumiereNaturelle DegageExterieur(int indice, SVecteur normale) const;
    const std::vector<SPoidsElement>& PoidsDome(SVecteur normale) const;
    // The sun and what comes through the openings, added to the sky and ground seen directly.
    void Completer(SVecteur point, SVecteur normale, int exclu, const SCielEtSol& dome, SLumiereNaturelle& l) const;

    const SEntrees& m_Entrees;
    const CCiel& m_Ciel;
    SBoussole m_Boussole;
    const CTraceur& m_Traceur;
    SVecteur m_VersSoleil;  // building frame
    double m_DirectNormal = 0;
    double m_SolCiel = 0, m_SolSoleil = 0;  // luminance of the ground by origin
    // Unobstructed illuminance of each exterior record: one for a flat one, kSecteurs round a
    // cylinder.
    std::vector<std::vector<SLumiereNaturelle>> m_Degages;
    std::vector<SSourceNaturelle> m_Sources;
    unsigned long long m_Numero = 0;  // tells this daylight's weights in a thread's cache
};

}  // namespace lumex
