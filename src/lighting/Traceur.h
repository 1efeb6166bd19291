#pragma once
// One ray-casting tree over the blocking records of both surface files (every role but 0).
// A record blocks light that reaches its front side (the side its normal points to) and passes
// tau of it; light reaching its back side passes, but for an opening (role 3), which passes tau
// whichever side the light comes from: its transmittance is counted once, on the opening. The
// exterior file writes each wall whole over its windows, and the glass again 0.002 outside:
// where a crossing of an exterior record lies over an opening, the light passes freely. The
// queries allocate nothing: a fixed stack on the caller's stack, the tree read only, so threads
// share one tracer.
#include <vector>

#include "lighting/Entrees.h"

namespace lumex {

// A record as the tracer tests it: a flat piece (parallelogram, disc, triangle; a quadrilateral
// is two triangles) or a cylinder's side.
struct SPrimitive {
    enum EType : int { Parallelogramme, Disque, Triangle, Cylindre } type = Parallelogramme;
    SVecteur o, u, v;         // origin and edges; cylinder: axis start, axis, radius vector
    SVecteur n;               // flat: unit normal; cylinder: unit axis
    SVecteur gu, gv;          // flat: dual vectors giving the edge parameters of a point
    double longueur = 0, rayon = 0;  // cylinder
    double tau = 0;           // light reaching the front side
    double tauDos = 1;        // light reaching the back side: 1, or tau for an opening
    bool exterieur = false;   // from Surface_exterieur.dat
    int premierTrou = 0, nombreTrous = 0;  // the openings it lies over (exterior records)
    int enregistrement = 0;   // index over Surface.dat then Surface_exterieur.dat
    SVecteur min, max;        // its box
};

// The first record of the exterior file that a ray from an opening meets on its front side.
struct SImpactExterieur {
    double t = 0;               // distance along the unit direction
    int enregistrement = -1;    // index over Surface.dat then Surface_exterieur.dat
    SVecteur normale;           // unit, at the point met
    bool surOuverture = false;  // the point lies over another opening (the building behind it)
};

class CTraceur {
public:
    // Records of Surface.dat are numbered from 0 in file order, those of Surface_exterieur.dat
    // follow them.
    CTraceur(const std::vector<SEnregistrement>& interieurs, const std::vector<SEnregistrement>& exterieurs);

    // Fraction of the light leaving depart that reaches arrivee: the product over the sides
    // crossed strictly between the two points, in the tree's fixed order. The records exclu and
    // exclu2 (the receiving and emitting ones; -1 none) are not tested.
    double Transmission(SVecteur depart, SVecteur arrivee, int exclu, int exclu2 = -1) const;
    // The same for light exchanged between the surfaces of Surface.dat, whose own transmission is
    // diffuse (passed on by the record's back side): their front sides stop the ray.
    double Visibilite(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const;
    // Fraction of the light of a far source (the sun) along the unit direction towards it that
    // reaches depart.
    double TransmissionDepuis(SVecteur depart, SVecteur versSource, int exclu) const;
    // True when the half-line from depart along the unit direction meets no record but exclu.
    bool Libre(SVecteur depart, SVecteur direction, int exclu) const;
    // The same, trying first the primitive bloquant (the one that stopped a near ray from the
    // same point; -1 none) and leaving there the one that stops this ray: the answer is the
    // same, found at once when one wall stops the rays of a whole band of directions.
    bool Libre(SVecteur depart, SVecteur direction, int exclu, int& bloquant) const;
    // The primitives but exclu whose box reaches in front of the plane through the point (unit
    // normal), the only ones a half-line leaving it on that side can meet; false, the list
    // empty, when they are more than a walk of the tree would test.
    bool PrimitivesDevant(SVecteur point, SVecteur normale, int exclu, std::vector<int>& liste) const;
    // Libre for a direction in front of that plane, over those primitives in turn.
    bool LibreParmi(const std::vector<int>& liste, SVecteur depart, SVecteur direction, int& bloquant) const;
    // For every point of the convex hull of the corners at once, the half-line along the unit
    // direction: 0 when one flat primitive of the list stops all of them, 1 when none meets any,
    // -1 when it cannot be told from the corners. Clear answers only: a margin far above the
    // rounding keeps the answer of each point's own ray. The list comes from PrimitivesDevant at
    // the corner lying least in front, the direction in front of the plane.
    int LibreGroupe(const std::vector<int>& liste, const SVecteur* coins, int nombre, SVecteur direction) const;
    // The nearest front side of an exterior record that the half-line from depart (on the
    // opening ouverture, a record of Surface.dat) along the unit direction meets beyond tMin;
    // the opening's own area passes. False when it meets none.
    bool PremierImpactExterieur(SVecteur depart, SVecteur direction, double tMin, int ouverture,
                                SImpactExterieur& impact) const;

    // The same over every primitive in turn: the reference the tree is tested against.
    double TransmissionLineaire(SVecteur depart, SVecteur arrivee, int exclu, int exclu2 = -1) const;
    double VisibiliteLineaire(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const;
    bool LibreLineaire(SVecteur depart, SVecteur direction, int exclu) const;

    size_t NombrePrimitives() const { return m_Primitives.size(); }

private:
    struct SNoeud {
        SVecteur min, max;
        int debut = 0, nombre = 0;  // leaf: its primitives; inner: nombre 0
        int droite = 0;             // inner: right child (the left one follows the node)
    };
    // An opening's parallelogram, for the exterior records lying over it.
    struct STrou {
        SVecteur o, gu, gv;
        int ouverture = 0;
    };
    enum class EPassage { Droit, Diffus };
    int Construire(int debut, int fin, int profondeur);
    template <class Visiteur>
    void Parcourir(SVecteur p, SVecteur d, double tmax, bool lineaire, Visiteur&& visiteur) const;
    // The opening the point of the primitive lies over, -1 none.
    int Trou(const SPrimitive& p, SVecteur point) const;
    double Facteur(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool inverse,
                   EPassage passage) const;
    double Segment(SVecteur depart, SVecteur arrivee, int exclu, int exclu2, EPassage passage, bool lineaire) const;
    bool LibreSelon(SVecteur depart, SVecteur direction, int exclu, bool lineaire, int* bloquant) const;

    std::vector<SPrimitive> m_Primitives;
    std::vector<SNoeud> m_Noeuds;
    std::vector<STrou> m_Trous;
};

}  // namespace lumex
