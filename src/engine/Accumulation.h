#pragma once
// Accumulation of the rays' energy into the receiver cells: the spheres of radius rayoncellule
// around the receiver positions. Every straight segment a ray travels gives each cell it crosses
// an energy proportional to the chord inside the sphere, per band, and a complex pressure carrying
// the phase of the path; rays that were diffracted add to their own tables, weighted by the edge
// diffraction factor. For the reverberation calculation the energies are also sorted into the
// logarithmic time bins of the decay histogram.
//
// The tracer calls AccumulerSegment for every segment, before the event that ends it. The direct
// sound is nothing special: it is the first segment of every ray launched from the source.
// One thread; nothing here allocates.
#include <complex>

#include "engine/ModeleCalcul.h"

class CIndexCellules;

// What the ray's stack record (record L) tells of the path that led to the ray's start. A ray
// launched from the source (L = 0) has every field 0.
struct COrigineRayon {
    int profondeur = 0;             // diffractions undergone; 0: not diffracted
    double parcourstotal = 0;       // m, from the source to the ray's start
    double distancesource = 0;      // m, path that led to the last diffraction point
    double parcoursdiffracte = 0;   // m, from the last diffraction point to the ray's start
    double sinbeta = 0;             // sine of the angle between the incident ray and the edge
    double angleincident = 0;       // radians, around the edge
    double anglediffracte = 0;      // radians, around the edge
};

// The origin read from a stack record that has the fields above under the same names.
template <class EnregistrementRayon>
COrigineRayon OrigineRayon(const EnregistrementRayon& r) {
    COrigineRayon o;
    o.profondeur = r.profondeur;
    o.parcourstotal = r.parcourstotal;
    o.distancesource = r.distancesource;
    o.parcoursdiffracte = r.parcoursdiffracte;
    o.sinbeta = r.sinbeta;
    o.angleincident = r.angleincident;
    o.anglediffracte = r.anglediffracte;
    return o;
}

// Gain of band `bande` of the source for a ray whose initial direction (drawn at the source) is
// directionInitiale: 1 for a source without directivity, 0 behind a half-sphere source, otherwise
// the largest lobe value at the angle from the axis divided by normedirectivite of the band (0 for
// a band without lobes, or without a positive norm).
double GainRayon(const CSourceCalcul& source, int bande, const double directionInitiale[3]);

// Adds the segment of length `longueur` that starts at `depart` along the unit vector `direction`
// (`parcours`: the path the ray travelled before it) to every receiver cell it crosses, with the
// band energies modele.energie. origine: the ray's stack record (see OrigineRayon);
// directionInitiale: the direction drawn for the source ray it descends from; source, indexSource:
// the source being traced; nbrayonsdiffractes: the fan size of INI, which weights diffracted rays.
// index: the receiver cells' index, built for this model's cells, or null to visit every cell in
// index order; both visits add the same terms to every cell, so the tables are the same to the bit.
// A segment of zero (or negative, or not finite) length adds nothing; a contribution arriving
// after the last time bin has no bin and is left out of the histogram only.
void AccumulerSegment(CModeleCalcul& modele, const double depart[3], const double direction[3], double parcours,
                      double longueur, const COrigineRayon& origine, const double directionInitiale[3],
                      const CSourceCalcul& source, int indexSource, double nbrayonsdiffractes,
                      CIndexCellules* index = nullptr);

// The tracer's form: the current ray of the trace, its stack record L (none when L is 0), the
// trace's source and INI's fan size; the trace's cell index unless the process searches linearly
// (engine/ModeRecherche.h).
struct CTraceEnCours;
void AccumulerSegment(CTraceEnCours& trace, double longueur);

// The chord of a cell: where the segment enters the sphere (offset from the segment's start) and the
// length inside it. False when the segment does not cross the cell (a line at exactly the radius,
// a sphere behind a start outside it, or one that begins after the segment ends).
// v: cell centre minus start point; u: direction (not necessarily unit).
bool CordeCellule(const double v[3], const double u[3], double longueur, double rayon2,
                  double& entree, double& corde);
