#pragma once
// Edge diffraction at diffracting screen faces. A ray that strikes such a face closer to one of its
// diffracting edges than the width of its ray tube is replaced by a fan of rays leaving the edge on
// the cone of directions that keeps the incident ray's angle with the edge. Cells crossed by a
// diffracted ray weight its energy with a uniform-theory edge factor built on a tabulated
// transition function.
//
// The tracer drives it, once per plane impact:
//   if (auto prevue = PreparerDiffraction(plan, ...)) {
//       grow the stack to L + nbrayonsdiffractes + 1 records; load random stream 4;
//       L = DiffracterRayon(L, *prevue, pile, modele, nbrayonsdiffractes, b, ordre, tirer);
//       store stream 4; the current ray ends (no residue, no progress step), even for an empty fan.
//   }
// Nothing here allocates; one thread.
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/ModeleCalcul.h"

// 2π as the fan and the far-field factor take it.
constexpr double kDeuxPiDiffraction = 6.2831854;
// Distance of ChercherAreteProche when the face has no diffracting edge.
constexpr double kDistanceAucuneArete = 1000.0;
// Widening of the face's vertex box in the impact test (m).
constexpr double kMargeBoiteFace = 1e-4;

// The nearest diffracting edge of a face.
struct CAreteProche {
    int arete = -1;                          // 0 to 3, -1 when the face has none
    double pied[3] = {0, 0, 0};              // foot of the impact on the edge's line
    double distance = kDistanceAucuneArete;  // from the impact to that line
};

// Everything a fan needs, gathered when the ray tube covers the nearest edge.
struct CDiffractionPrevue {
    CAreteProche arete;
    double parcours = 0;            // T: path since the last diffraction point (or the source)
    double largeur = 0;             // ω: width of the ray tube at the impact
    double d[3] = {0, 0, 0};        // incident vector, from the segment's start to the foot point
    double e[3] = {0, 0, 0};        // unit vector of the edge
    double w[3] = {0, 0, 0};        // unit vector across the edge, pointing into the face
    double n[3] = {0, 0, 0};        // unit normal of the face, facing the incoming ray
};

// Step 1 of the attempt: the plane diffracts, the ray's depth allows one more diffraction, the ray
// travels from this face toward its twin, and the impact lies in the face's vertex box widened by
// 1e-4.
bool DiffractionPossible(const CPlanCalcul& plan, int profondeur, int profondeurMax,
                         const double direction[3], const double impact[3]);

// The nearest diffracting edge of the face to the point; on equal distances the lower edge wins.
// A zero-length edge is skipped (it has no line).
CAreteProche ChercherAreteProche(const CPlanCalcul& plan, const double point[3]);

// Width of the ray tube of a source ray of `nbrayons` rays after the path `parcours`, at the impact
// `fin` of the segment from `debut`, and the vectors of the fan. A zero-length segment or a source
// without rays gives width 0 (no diffraction).
double LargeurTubeRayon(const double debut[3], const double fin[3], const CPlanCalcul& plan, int arete,
                        const double pied[3], double parcours, int nbrayons, CDiffractionPrevue& sortie);

// The whole decision of an attempt at a plane (steps 1 to 5): a value when a fan must replace the
// ray. parcoursDiffracte is `parcoursdiffracte` of the ray's record, longueur the segment's length.
std::optional<CDiffractionPrevue> PreparerDiffraction(const CPlanCalcul& plan, int profondeur, int profondeurMax,
                                                      const double direction[3], const double debut[3],
                                                      const double fin[3], double parcoursDiffracte,
                                                      double longueur, int nbrayons);

// Angles around the edge of the incident direction (from the vector d) and of the direction t, in
// [0, 2π), measured from ŵ: (angle incident, angle diffracte).
std::pair<double, double> AnglesDiffraction(const double d[3], const double w[3], const double t[3]);

// The tabulated F(x), x ≥ 0, linear between the rows of step 0.1, asymptotic from 5 on. A negative
// or non-number argument reads row 0; the table is never read past its last row.
std::complex<double> FonctionFresnelTabulee(double x);
// T(X) = 2·√|X|·√(πi)·conj(F(√|X|)); tends to i for large X.
std::complex<double> FonctionTransition(double X);

// The energy factor F_j and the phase factor Φ_j of band j for a diffracted ray at a cell.
struct CFacteurDiffraction {
    double facteur = 0;
    std::complex<double> phase{1, 0};
};
// a: `distancesource`; b: `parcoursdiffracte` + the mid distance of the chord; angles and sinbeta
// of the ray's record. On a shadow or reflection boundary (a cosine of 0) the finite limit of the
// term is used. A non-positive distance or sinbeta gives a factor of 0.
CFacteurDiffraction FacteurDiffraction(const CModeleCalcul& modele, int bande, double a, double b,
                                       double angleIncident, double angleDiffracte, double sinbeta, int profondeur);
// The same for bands premiere to premiere + nombre − 1 into sortie[0 .. nombre − 1], the terms
// that depend only on the ray computed once.
void FacteursDiffraction(const CModeleCalcul& modele, int premiere, int nombre, double a, double b,
                         double angleIncident, double angleDiffracte, double sinbeta, int profondeur,
                         CFacteurDiffraction* sortie);

// --- The fan ------------------------------------------------------------------------------------

// Angle between the incident ray and the edge, and the fan's size ⌈nbrayonsdiffractes × sin β⌉
// (at most nbrayonsdiffractes). A ray parallel to the edge, or a foot point equal to the segment's
// start, gives an empty fan.
struct CConeDiffraction {
    double cosbeta = 1, sinbeta = 0;
    int nombre = 0;
};
CConeDiffraction ConeDiffraction(const CDiffractionPrevue& prevue, int nbrayonsdiffractes);
// A ray already diffracted takes the far-field factor of its previous diffraction into `energie`.
void AppliquerChampLointain(CModeleCalcul& modele, double angleIncident, double angleDiffracte, double sinbeta);
// Unit direction cos β·ê + sin β·(cos ψ·ŵ + sin ψ·n̂).
void DirectionDiffractee(const CDiffractionPrevue& prevue, const CConeDiffraction& cone, double psi, double sortie[3]);

// Pushes the fan in place of the current ray, record L (0 for a ray launched from the source), and
// returns the new top index. `pile` holds at least L + nbrayonsdiffractes + 1 records of the
// tracer's record type (fields named as the stack's); `tirer` gives the next 32-bit draw of stream 4.
// `modele.energie` holds the current ray's energies.
template <class Rayon, class Tirage>
int DiffracterRayon(int L, const CDiffractionPrevue& prevue, Rayon* pile, CModeleCalcul& modele,
                    int nbrayonsdiffractes, int plan, int ordre, Tirage&& tirer) {
    const CConeDiffraction cone = ConeDiffraction(prevue, nbrayonsdiffractes);
    // Read what the fan needs of the current ray before its record is reused.
    const Rayon& courant = pile[L];
    const int profondeur = courant.profondeur;
    const double parcoursTotal = courant.parcourstotal;
    if (profondeur >= 1)
        AppliquerChampLointain(modele, courant.angleincident, courant.anglediffracte, courant.sinbeta);
    if (L > 0) --L;
    const int ncas = modele.ncas < 0 ? 0 : modele.ncas;
    for (int i = 0; i < cone.nombre; ++i) {
        Rayon& r = pile[++L];
        r.profondeur = profondeur + 1;
        for (int k = 0; k < 3; ++k) r.depart[k] = prevue.arete.pied[k];
        const double psi = kDeuxPiDiffraction * (static_cast<double>(static_cast<std::uint32_t>(tirer())) *
                                                 2.3283064365386963e-10);
        r.sinbeta = cone.sinbeta;
        DirectionDiffractee(prevue, cone, psi, r.direction);
        const auto angles = AnglesDiffraction(prevue.d, prevue.w, r.direction);
        r.angleincident = angles.first;
        r.anglediffracte = angles.second;
        r.distancesource = prevue.parcours;
        r.parcoursdiffracte = 0;
        r.parcourstotal = parcoursTotal + prevue.parcours;
        r.planorigine = plan;
        r.ordre = ordre + 1;
        for (int j = 0; j < ncas; ++j) r.energies[j] = modele.energie[j];
    }
    return L;
}
