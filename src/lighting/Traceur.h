#pragma once
// One ray-casting tree over the blocking records of both surface files (every role but 0).
// A record blocks light that reaches its front side (the side its normal points to) and passes
// tau of it; light reaching its back side passes. The queries allocate nothing: a fixed stack on
// the caller's stack, the tree read only, so threads share one tracer.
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
    double tau = 0;
    int enregistrement = 0;   // index over Surface.dat then Surface_exterieur.dat
    SVecteur min, max;        // its box
};

class CTraceur {
public:
    // Records of Surface.dat are numbered from 0 in file order, those of Surface_exterieur.dat
    // follow them.
    CTraceur(const std::vector<SEnregistrement>& interieurs, const std::vector<SEnregistrement>& exterieurs);

    // Fraction of the light leaving depart that reaches arrivee: the product of tau over the
    // front sides crossed strictly between the two points, in the tree's fixed order. The record
    // exclu (the receiving one; -1 none) is not tested.
    double Transmission(SVecteur depart, SVecteur arrivee, int exclu) const;
    // True when the half-line from depart along the unit direction meets no record but exclu.
    bool Libre(SVecteur depart, SVecteur direction, int exclu) const;

    // The same over every primitive in turn: the reference the tree is tested against.
    double TransmissionLineaire(SVecteur depart, SVecteur arrivee, int exclu) const;
    bool LibreLineaire(SVecteur depart, SVecteur direction, int exclu) const;

    size_t NombrePrimitives() const { return m_Primitives.size(); }

private:
    struct SNoeud {
        SVecteur min, max;
        int debut = 0, nombre = 0;  // leaf: its primitives; inner: nombre 0
        int droite = 0;             // inner: right child (the left one follows the node)
    };
    int Construire(int debut, int fin, int profondeur);
    template <class Visiteur>
    void Parcourir(SVecteur p, SVecteur d, double tmax, Visiteur&& visiteur) const;

    std::vector<SPrimitive> m_Primitives;
    std::vector<SNoeud> m_Noeuds;
};

}  // namespace lumex
