#pragma once
// Scattering by the fittings of the premises, and the engine's random generator it shares with
// the tracer. Zone-limit planes cut the room into a grid of fitting zones; each zone has a
// scattering frequency (obstacles met per metre) and a reflection factor per band. A ray carries
// one free path per zone (`DOBST`), drawn from an exponential law: when it runs out before the ray
// reaches a plane, the ray stops on an obstacle, loses the zone's absorption and leaves in a
// uniformly random direction.
//
// The tracer owns the ray and the step and calls these at fixed points of it:
//   new ray:           zone = TirerLibresParcoursRayon(modele, alea, depart)
//   before a plane:    if (DiffusionAvantPlan(modele, zone, e)) {
//                          X = DebuterDiffusion(modele, rayon, ordre, zone, planCourant);
//                          TesterSortieLocal (the ray ends when it left the room);
//                          AccumulerSegment(X);
//                          TerminerDiffusion(modele, alea, rayon, zone, X);
//                          alive test, order + 1 }
//   zone-limit plane:  after AccumulerSegment(e):
//                          zone = TraverserZone(modele, rayon, zone, plan, e, dp, dc);
//                          search the zone-limit planes again and choose again
//   input plane:       ReduireLibreParcours(modele, zone, e)
// Nothing here allocates. One thread.
#include <cstdint>

#include "engine/Traceur.h"

struct CModeleCalcul;

// Seeds of the four streams, restored at the start of every source.
constexpr std::uint32_t kGraineDirectionSource = 12345;    // stream 1: start direction of a source ray
constexpr std::uint32_t kGraineDirectionDiffusion = 23456; // stream 2: direction after scattering
constexpr std::uint32_t kGraineLibreParcours = 34567;      // stream 3: free path after scattering
constexpr std::uint32_t kGraineDiffraction = 45678;        // stream 4: directions of a diffraction fan
// Free path of a zone without fittings: far beyond any room.
constexpr double kLibreParcoursInfini = 1e8;
// A zone entered is looked up this far beyond the crossing point, clear of the limit itself.
constexpr double kAvanceTraversee = 0.1;

// The engine's random generator: one 32-bit xorshift state and four saved streams (1 to 4).
// Using stream k loads the state from it, draws, and stores the state back. The free paths of a
// new ray draw from the state as it stands, continuing whichever stream was loaded last, so the
// order of every draw is part of the results: the same input gives the same files.
struct CGenerateurMoteur {
    std::uint32_t etat = kGraineDirectionSource;
    std::uint32_t flux[5] = {0, kGraineDirectionSource, kGraineDirectionDiffusion,
                             kGraineLibreParcours, kGraineDiffraction};  // [0] unused

    // Start of a source: every stream and the state back to their seeds.
    void Reinitialiser();
    // `TirerAleatoire`: one xorshift step (13, 17, 5) of the current state; returns the new state.
    std::uint32_t TirerAleatoire();
    // A draw in [0, 1): the new state × 2^-32.
    double TirerUnite() { return TirerAleatoire() * (1.0 / 4294967296.0); }
    // Loads the state from stream k (1 to 4) / stores it back.
    void ChargerFlux(int k) { etat = flux[k]; }
    void RangerFlux(int k) { flux[k] = etat; }
};

// `TirerDirection`: φ = 6.2831854 × u1, z = 2 × u2 − 1, r = √(1 − z²), direction
// (sin φ × r, cos φ × r, z), u1 and u2 two successive draws of the current state.
void TirerDirection(CGenerateurMoteur& alea, double direction[3]);
// The same, with stream k loaded before and stored after.
void TirerDirectionFlux(CGenerateurMoteur& alea, int k, double direction[3]);

// `ChercherZone`: on each axis, the number of that axis' zone-limit positions strictly below the
// point's coordinate (a point on a limit belongs to the zone below it). With no zone-limit plane,
// 0. -1 when the model's zone table does not hold the zone (an inconsistent model); the other
// functions then never scatter the ray.
int ChercherZone(const CModeleCalcul& modele, const double point[3]);

// `TirerLibreParcours`: −ln(u) / f with u a draw of the current state when f > 0; otherwise
// 1e8 m and no draw.
double TirerLibreParcours(CGenerateurMoteur& alea, double frequence);

// Free paths of a new ray (launched or taken from the stack): draws DOBST of every zone in ZONES
// order from the current state (no stream stored back). Returns the zone of the start point.
int TirerLibresParcoursRayon(CModeleCalcul& modele, CGenerateurMoteur& alea, const double depart[3]);

// True when the free path of the zone runs out strictly before a plane at distance e: the ray is
// then scattered. False for a zone outside the table.
bool DiffusionAvantPlan(const CModeleCalcul& modele, int zone, double e);

// Scattering event, first half: counts it in IOBST (every event, and the 1st, 2nd or 3rd counter
// for order 0, 1 or 2), sets the current plane to none, and sets rayon.Arrivee to the obstacle
// X = DOBST[zone] ahead. Returns X; the tracer then tests the room exit and accumulates X.
double DebuterDiffusion(CModeleCalcul& modele, CEtatRayon& rayon, int ordre, int zone, int& planCourant);
// Second half: the path grows by X and the ray starts again from the obstacle; every band of
// `energie` is multiplied by the zone's `reflexion`; a new direction with stream 2, then a new free
// path of the zone with stream 3 (the state stays that of stream 3). The zone does not change.
void TerminerDiffusion(CModeleCalcul& modele, CGenerateurMoteur& alea, CEtatRayon& rayon, int zone, double X);

// Crossing of zone-limit plane `plan` at distance e (rayon.Arrivee at the crossing point, the
// segment accumulated): the path grows by e and the ray starts from the crossing point; the free
// path of the zone left decreases by e; `plan` is marked in CTEST; the distances dp and dc of the
// planes found in this step decrease by e (the planes stay the same). Returns the zone 0.1 m beyond
// the crossing point along the ray (a zone thinner than that along the ray is passed over).
int TraverserZone(CModeleCalcul& modele, CEtatRayon& rayon, int zone, int plan, double e, double& dp, double& dc);

// A plane reached at distance e inside the zone: its free path decreases by e.
void ReduireLibreParcours(CModeleCalcul& modele, int zone, double e);
