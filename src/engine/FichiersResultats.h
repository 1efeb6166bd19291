#pragma once
// The engine's result files, written from the accumulators of the calculation model:
//   ".sou" / ".coh"  one source's levels and coherent levels, right after the source is traced,
//                    then the decay data of a reverberation-time calculation after the last source;
//   ".cel" / ".pln"  ray crossings per receiver cell, impacts per plane, once every source is traced;
//   ".res"           the residues and level tables closing the listing.
// Text in code page 1252, "\n" line ends, the "C" locale. No writer ever prints a number that is
// not finite: a value that has none is written as the file's "no value" (-99 for a level).
// Order of the calls in a run: EcrireContributionsSources per source, EcrireDecroissances per
// source (type 3 only), EcrireImpactsCellules, ConvertirTotauxEnNiveaux, EcrireImpactsPlans,
// EcrireNiveauxResultats. The run calls the forms without a model, which write the process-wide
// model (ModeleMoteur) to the run's open files (FichiersMoteur); tests call the explicit forms.
#include <cstdio>
#include <string>

struct CModeleCalcul;

// Reverberation time written for a decay block whose decay could not be measured (no energy,
// no start or no end of the decay). Halvane's readers take 0 for "no time": a receiver's times
// start at 0 and an Eyring time that cannot be computed is read as 0.
constexpr double kTempsReverberationAbsent = 0.0;

// --- ".sou" and ".coh" ---------------------------------------------------------------------------

// Writes the blocks of one source (index from 0) to ".sou" and ".coh", folds its accumulators into
// the totals and clears them. RESIDS is left holding the source's residue energies (CORR × RESIDS).
// Returns 1, or -1 (nothing written) for a source index outside the model.
int EcrireContributionsSources(CModeleCalcul& modele, int source, FILE* sou, FILE* coh);

// Calculation type 3: writes the decay blocks of one source (index from 0) to ".sou". Uses the
// first 2000 entries of ELeq as a work row. Returns 1, or -1 (nothing written) when the source
// index is outside the model or the histograms are not sized for it.
int EcrireDecroissances(CModeleCalcul& modele, int source, FILE* sou);

// Smoothed energy of a decay histogram: lisse[k] = (1 / 0.01) · Σ_{l<k} h[l]·exp((t_l − t_{k−1}) / 0.01),
// t_k the start of bin k (2000 bins in, 2000 out).
void LisserHistogramme(const double* histogramme, double* lisse);

// Reverberation time (s) of a decay histogram of 2000 bins (energy per bin): three times the time
// the backward-integrated decay (the energy still to arrive) takes to fall from 5 dB to 25 dB below
// its maximum. It does not depend on the source's power, and near the source the direct sound is
// only the start of that curve, not a peak whose fall would pass for the room's decay.
// kTempsReverberationAbsent when the histogram holds no energy.
double TempsReverberation(const double* histogramme);

// --- ".cel" and ".pln" ---------------------------------------------------------------------------

// Write "<cheminCalcul>.cel" / "<cheminCalcul>.pln" (emptied first). 1, or -1 when the file cannot
// be opened (the system's error text for its path is printed on the console; the run then ends).
int EcrireImpactsCellules(const CModeleCalcul& modele, const std::string& cheminCalcul);
int EcrireImpactsPlans(const CModeleCalcul& modele, const std::string& cheminCalcul);

// --- ".res" --------------------------------------------------------------------------------------

// Once every source is written: CORR becomes the residue level of each band (CORR × RESID), and
// RECPTot (with that residue energy added to the cells that received energy), RECPDif and RECP
// become levels in dB (-99 for an energy below 1e-8).
void ConvertirTotauxEnNiveaux(CModeleCalcul& modele);

// Appends to the listing the residue lines and the level tables (per band, and in dB(A) in octave
// form) of the totals, total, diffracted and non-diffracted. Expects ConvertirTotauxEnNiveaux done.
void EcrireNiveauxResultats(const CModeleCalcul& modele, FILE* res);

// --- The run's forms -----------------------------------------------------------------------------

int EcrireContributionsSources(int source);
int EcrireDecroissances(int source);
// A result file that cannot be opened ends the run (exit code -1); files already written stay.
void EcrireImpactsCellules();
void EcrireImpactsPlans();
void ConvertirTotauxEnNiveaux();
void EcrireNiveauxResultats();
