#pragma once
// The seam between the run frame and the ray tracer. Once the input and the parameters are read
// and the screen faces linked, the frame has the tracer create its ray stack and trace the
// sources one after another; the tracer fills the accumulators of the calculation model, keeps
// the current ray up to date for the signal handler, and calls back EtapeProgression at the end
// of every ray.
// One thread: nothing here may be called from another.

struct CModeleCalcul;

// The ray being traced: what the floating-point exception report prints.
struct CEtatRayon {
    double Depart[3] = {0, 0, 0};     // start point of the current segment
    double Arrivee[3] = {0, 0, 0};    // end point of the current segment
    double Direction[3] = {0, 0, 0};  // unit direction
    double Parcours = 0;              // path travelled since the ray's own start point
};

// Written by the tracer as it goes, read by the signal handler.
extern CEtatRayon RayonCourant;
// Rays that have left the room during the run; the frame reports them in its end lines.
extern int RayonsSortis;

class CTraceur {
public:
    virtual ~CTraceur() = default;

    // Once, before the first source: creates the ray stack with one record. False when memory
    // is exhausted; the frame then reports it and ends the run.
    virtual bool CreerPileRayons() = 0;
    // Traces every ray of the source (index from 0; the frame calls it only for a source with at
    // least one ray), filling the per-source accumulators of the model that the contribution
    // writer then folds into the totals. The parameters are in INI (engine/Moteur.h).
    virtual void TracerSource(CModeleCalcul& modele, int source) = 0;
};

// The tracer used until the ray tracing exists: it traces nothing, so the accumulators keep what
// the reader (or a test) put in them.
class CTraceurVide : public CTraceur {
public:
    bool CreerPileRayons() override { return true; }
    void TracerSource(CModeleCalcul&, int) override {}
};

// The progress step, run by the tracer at the end of every ray that ends normally (not for a ray
// replaced by its split parts or a diffraction fan). rayonsNonLances: rays of the current source
// not launched yet. Writes a remaining-time line to ".log" at most every TEMPS_AFFICHAGE seconds.
void EtapeProgression(int rayonsNonLances);
