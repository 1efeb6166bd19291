#pragma once
// The engine's ray tracer: traces the rays of one source after another through the premises,
// splitting them at transmitting planes, scattering them in fitting zones (engine/Diffusion.h),
// diffracting them at screen edges (engine/Diffraction.h) and leaving their energy in the
// receiver cells (engine/Accumulation.h).
//
// The state of one trace (current ray, ray stack, random streams) lives in CTraceEnCours, owned
// by the tracer and handed by reference to the scattering, accumulation and diffraction steps.
// One thread; nothing here allocates per ray once the stack has reached its largest size.
#include <cstdint>
#include <vector>

#include "engine/Diffusion.h"
#include "engine/IndexCellules.h"
#include "engine/IndexPlans.h"
#include "engine/ModeleCalcul.h"
#include "engine/Traceur.h"
#include "engine/Vecteurs.h"


// One record of the ray stack RAYON.
struct CRayonPile {
    double energies[kBandesMax] = {};
    double depart[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    double angleincident = 0;      // radians, diffracted rays
    double anglediffracte = 0;     // radians, diffracted rays
    double distancesource = 0;     // path up to the last diffraction point
    double parcoursdiffracte = 0;  // path since the last diffraction point up to this ray's start
    double parcourstotal = 0;      // path from the source up to this ray's start
    double sinbeta = 0;            // diffracted rays
    int planorigine = 0;           // excluded from the ray's first search
    int ordre = 0;                 // reflection order at the start
    int profondeur = 0;            // diffractions undergone
};

// RAYON and its top index L (0: no ray waits; record 0 belongs to the ray launched from the source).
struct CPileRayons {
    std::vector<CRayonPile> Rayons;
    int L = 0;

    // Makes room for records 0 .. taille - 1 (existing records kept). False when memory is
    // exhausted; the caller reports it. The capacity grows geometrically and never shrinks, so
    // pushes allocate only while the stack reaches depths it never had.
    bool Agrandir(int taille);
    CRayonPile& Sommet() { return Rayons[L]; }
    const CRayonPile& Sommet() const { return Rayons[L]; }
};

// The ray being traced: the segment (Depart, Arrivee, Direction, Parcours of CEtatRayon) and the
// rest of its state.
struct CRayonCourant : CEtatRayon {
    int Ordre = 0;                    // reflection order
    int PlanCourant = 0;              // plane last left; modele.AucunPlan() for none
    int Zone = 0;                     // fitting zone holding the ray
    double DirectionInitiale[3] = {0, 0, 0};  // direction drawn for the source ray it descends from
    bool Vivant = false;              // some band above its stop energy
};

// Result of the nearest-plane searches of one step: unconstrained (p), constrained (c) and
// zone-limit (z) planes, each with its distance, index and cosine n·direction.
struct CRecherchePlans {
    double dp = kDistanceAucunPlan, dc = kDistanceAucunPlan, dz = kDistanceAucunPlan;
    int bp = -1, bc = -1, bz = -1;
    double kp = 0, kc = 0, kz = 0;
};

// What the tracer did, counted over every source of the process (benchmarks read rates from it).
struct CCompteursTrace {
    long long RayonsSource = 0;      // rays launched from the sources
    long long RayonsDiffractes = 0;  // rays of the diffraction fans
    long long Segments = 0;          // segments handed to the accumulation
    long long Recherches = 0;        // nearest-plane searches the tracer made (one per plane range)
};
CCompteursTrace& CompteursTrace();

// Everything a trace shares with its steps.
struct CTraceEnCours {
    CModeleCalcul* Modele = nullptr;
    int Source = 0;                 // J, from 0
    CRayonCourant Rayon;
    CPileRayons Pile;
    CGenerateurMoteur Aleatoire;    // streams of engine/Diffusion.h
    CRecherchePlans Plans;          // searches of the current step
    int RayonsNonLances = 0;        // source rays still to launch
    CIndexCellules Cellules;        // receiver cells near a segment, built once per run
};

// --- Geometry helpers ---------------------------------------------------------------------------

// |a × b|².
double NormeCarreeProduitVectoriel(const double a[3], const double b[3]);

// Nearest plane ahead of the ray among records [premier, fin) not marked in modele.CTEST (records
// behind the ray get marked). meilleure is in/out; index and cosinus change only on a better hit.
// Equal distances keep the lower index. The scan over every record: the reference of the searches
// of engine/IndexPlans.h, and the tracer's search under ModeRecherche::Lineaire.
void ChercherPlanProche(CModeleCalcul& modele, const CRayonCourant& rayon, int premier, int fin, double& meilleure,
                        int& index, double& cosinus);

// 0 when the end point of the current segment lies in the room; 1 when it left it (counted by
// CompterRayonSorti).
int TesterSortieLocal(CTraceEnCours& trace);
// Counts the current ray as escaped from the room (left it, or met no plane): RayonsSortis, its
// description and "Sortie du local" in ".log"; too many ends the run with -4.
void CompterRayonSorti(const CTraceEnCours& trace);
void DecrireRayonSorti(const CTraceEnCours& trace);
[[noreturn]] void ArreterRayonsSortis(const CTraceEnCours& trace);

// Copies the current ray into RayonCourant, which the signal handler prints.
void PublierRayonCourant(const CRayonCourant& rayon);

// --- The tracer ---------------------------------------------------------------------------------

class CTraceurRayons : public CTraceur {
public:
    bool CreerPileRayons() override;
    void TracerSource(CModeleCalcul& modele, int source) override;

    // The state of the last trace (tests read the counters and the stack).
    const CTraceEnCours& Trace() const { return m_Trace; }

private:
    // Launches a source ray or takes the top of the stack; step 2 and 3.
    void PrendreRayon(const CSourceCalcul& source);
    // Stop energies of every band for the source.
    void CalculerEnergiesArret(const CSourceCalcul& source);
    // Traces the current ray to its end or replacement. True when it ended normally (residue
    // and progress due), false when split parts or a fan replaced it.
    bool TracerRayon(const CSourceCalcul& source);
    // The three searches of a step.
    void RechercherPlans();
    // The constrained search again, after the tracer has rejected the plane it gave.
    void RechercherPlanContraint();
    // Any band above its stop energy after the air absorption over the path p.
    bool EnergieVivante(const double* energies, double p) const;
    // Pushes the transmitted and the reflected part; false when the stack cannot grow.
    void EmpilerParties(int plan, double cosinus);
    void Reflechir(int plan, double cosinus);
    void TerminerRayon();

    CTraceEnCours m_Trace;
    bool m_Indexee = true;  // searches through m_Index (ModeRechercheMoteur(), read for each source)
    CIndexPlans m_Index;    // built for each source from the model's planes
};
