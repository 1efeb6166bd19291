#pragma once
// The engine's calculation model: one calculation held as plain arrays of records and reals with
// their counts, indexed from 0, records referring to one another by index. The input reader sizes
// and fills every table once; the tracer reads the geometry and fills the accumulators; the writers
// print them. Tables are never resized after reading (only a source's lobe tables grow while it is
// read), so the tracer may keep pointers into them and allocates nothing.
//
// Index orders, which every loop and file walks:
//   property tables (REFLEX, REFLEXTRANS, TRANSMISS)  [type × ncas + band]
//   band × cell tables (RECP..., RECPRESSION...)         [band × nbrecepteurs + cell]
//   decay histograms (Etps, Eschroed, ELeq)            [((source × nbrecepteurs + cell) × ncas + band) × 2000 + bin]
//   zones                                              (iz × (nbpzony + 1) + iy) × (nbpzonx + 1) + ix
// The index methods below return -1 for any coordinate outside its table: callers skip or refuse.
#include <array>
#include <complex>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/ModeleGeometrie.h"
#include "engine/ModeleResultats.h"

constexpr int kLongueurTitreMax = 78;
// A ray record of the tracer carries 100 band energies: no calculation may have more bands.
constexpr int kBandesMax = 100;
// Position stored for a zone-limit plane whose position read was not positive.
constexpr double kPositionZoneAbsente = 50000.0;
// The cell volume takes 4π as 12.5663708.
constexpr double kQuatrePi = 12.5663708;

// `TypeCalculMoteur`.
enum TypeCalculMoteur : int { tcPropagation = 1, tcDL2 = 2, tcTr = 3, tcD2S = 4, tcDN = 5 };

// One `ZONES` record: a fitting zone.
struct CZoneCalcul {
    double freqdiffusion = 0;        // 1/m, scattering frequency of the zone's fittings
    double volume = 0;               // m³
    std::vector<double> reflexion;   // ncas values: 1 − α of the fittings per band
    bool operator==(const CZoneCalcul&) const = default;
};

// One `SOURCE` record.
struct CSourceCalcul {
    double x = 0, y = 0, z = 0;
    std::vector<double> puissance;   // ncas values: energy carried by one ray (see EnergieRayon)
    int nbrayons = 0;
    int directivite = 0;             // 0 none, 1 whole sphere, 2 half sphere
    double axedirectivite[3] = {0, 0, 0};
    std::vector<int> nblobes;        // ncas values (directional sources)
    // Every lobe of every band, band after band: direction (degrees), level (dB), width (degrees).
    std::vector<double> lobephi, lobeniveau, lobelargeur;
    std::vector<double> normedirectivite;  // ncas values (directional sources)

    // The lobes of a band, [debut, fin) in the lobe tables: those that follow the lobes of the bands
    // before it. False (nothing) for a band outside nblobes, a negative lobe count, or counts that
    // run past the lobe tables.
    bool LobesBande(int bande, std::size_t& debut, std::size_t& fin) const;
    bool operator==(const CSourceCalcul&) const = default;
};

// A receiver position; the cell is the sphere of radius `rayoncellule` around it.
struct CPositionRecepteur {
    double x = 0, y = 0, z = 0;
    bool operator==(const CPositionRecepteur&) const = default;
};

struct CModeleCalcul {
    // Counts and scalars.
    std::string titre;               // at most 78 characters, code page 1252
    int nbplans = 0;                 // input plane records
    int nbconts = 0;                 // constrained planes: the first nbconts records
    int nbpzon = 0;                  // zone-limit planes announced (positions read)
    int ntraj = 0;                   // reflections + 1
    int ncas = 0;                    // bands or cases
    char modecalcul = 0;             // 'O' octaves, 'F' cases with a frequency, 0 other case mode
    int nbfrequences = 0;
    std::vector<double> FREQUENCES;  // Hz, for diffraction
    int nbpzonx = 0, nbpzony = 0, nbpzonz = 0;
    std::vector<double> POSZONES;    // x positions, then y, then z; 50000 for one not positive
    int nbzones = 0;
    int nbzonesdiffusantes = 0;
    int nbtypes = 0;                 // largest property type of the input (1-based)
    int nbsources = 0;
    int nbrayonstotal = 0;
    int maxrayonssortis = 0;
    int nbrecepteurs = 0;
    double rayoncellule = 0, rayoncellule2 = 0, volumecellule = 0;
    double xminrec = 0, yminrec = 0, zminrec = 0, xmaxrec = 0, ymaxrec = 0, zmaxrec = 0;
    double dimx = 0, dimy = 0, dimz = 0;
    int typecalcul = tcPropagation;
    // The error count `nberreurs` belongs to the run frame (engine/Moteur.h).

    // Geometry and properties.
    // PLAN: the nbplans input records, then one record per positive zone-limit position (x, y, z
    // order). Its size is the number of records actually built, which is below nbplans + nbpzon
    // when some position was not positive: walk the zone-limit planes up to PLAN.size().
    std::vector<CPlanCalcul> PLAN;
    std::vector<CContrainteCalcul> CONT;   // nbconts records (none when nbconts is 0)
    std::vector<double> REFLEX;            // nbtypes × ncas: 1 − α
    std::vector<double> REFLEXTRANS;       // nbtypes × ncas: 1 − α − τ, never negative
    std::vector<double> TRANSMISS;         // nbtypes × ncas: τ
    std::vector<CZoneCalcul> ZONES;        // nbzones records
    std::vector<double> DOBST;             // nbzones free paths, drawn by the tracer
    std::vector<CSourceCalcul> SOURCE;     // nbsources records
    std::vector<CPositionRecepteur> POSREC;  // nbrecepteurs positions
    std::vector<int> ADRREC;               // cell i holds i

    // Spectra, ncas values each.
    std::vector<double> HUMID;             // atmospheric absorption, nepers per metre
    std::vector<double> SpecBdF;           // background noise, dB; -999 for a missing band
    std::vector<double> CORR;              // diffuse-field factor, then the residue level in dB

    // Accumulators (cleared when created).
    std::vector<std::array<int, 4>> IREFL; // per input plane: 1st, 2nd, 3rd reflection, every reflection
    std::vector<int> ITRANS;               // per input plane; nothing adds to it
    std::array<int, 4> IOBST = {0, 0, 0, 0};  // scattering events: 1st, 2nd, 3rd order, all
    std::vector<int> CELLULES;             // per cell: ray crossings
    std::vector<int> CELLULEDIF;           // per cell: crossings by diffracted rays
    std::vector<double> DISTCELLULES;      // per cell: sum of the crossing path lengths
    // Band × cell energies: current source (…S…) and the sources already written.
    std::vector<double> RECPS, RECPSDif, RECPSTot, RECP, RECPDif, RECPTot;
    // Band × cell coherent pressure sums.
    std::vector<std::complex<double>> RECPRESSIONS, RECPRESSIONSDif, RECPRESSIONSTot;
    std::vector<std::complex<double>> RECPRESSION, RECPRESSIONDif, RECPRESSIONTot;
    std::vector<double> RESIDS, RESID;     // ncas: residual energy, current source / all sources
    // Calculation type 3 only: nbsources × nbrecepteurs × ncas × 2000 reals.
    std::vector<double> Etps, Eschroed, ELeq;

    // Tracer work tables: ncas reals each, and one int per plane record plus one.
    std::vector<double> energie, energie_0, EnergieTrans, EnergieRef, tampon;
    // CTEST marks the planes a step's searches skip. A plane is marked when its entry equals
    // MarqueCTEST, so that clearing every mark at the start of a step is one increment.
    std::vector<int> CTEST;
    int MarqueCTEST = 1;

    // Octave forms of the result files apply only to 'O' mode with 7 bands.
    bool FormeOctave() const { return modecalcul == 'O' && ncas == kNombreOctaves; }
    // Zone-limit plane records actually built (after the input planes).
    int NombrePlansLimites() const;
    // The "no plane" value of the tracer's current plane: nbplans + nbpzon.
    int AucunPlan() const { return nbplans + nbpzon; }

    // CTEST marks; an index outside the table is never marked.
    bool PlanMarque(int plan) const {
        return plan >= 0 && static_cast<std::size_t>(plan) < CTEST.size() && CTEST[plan] == MarqueCTEST;
    }
    void MarquerPlan(int plan) {
        if (plan >= 0 && static_cast<std::size_t>(plan) < CTEST.size()) CTEST[plan] = MarqueCTEST;
    }
    // Clears every mark: a new stamp (the table is cleared only when the stamps run out).
    void EffacerMarquesPlans();

    // Bounded index computations: -1 when a coordinate lies outside its table.
    std::ptrdiff_t IndexPropriete(int type, int bande) const;
    std::ptrdiff_t IndexBandeCellule(int bande, int cellule) const;
    std::ptrdiff_t IndexHistogramme(int source, int cellule, int bande, int casetemps) const;
    int IndexZone(int ix, int iy, int iz) const;

    // Frequency of a band for the diffraction: the single frequency when there is one, entry
    // `bande` of FREQUENCES otherwise, the last entry for a band beyond the list (case analyses
    // with more than seven cases). Nothing when FREQUENCES is empty or the band is negative.
    std::optional<double> FrequenceBande(int bande) const;
};

// The process-wide model of the run.
CModeleCalcul& ModeleMoteur();

// --- Derived values ---------------------------------------------------------------------------

// 1 to kBandesMax bands.
bool NombreBandesValide(int ncas);
// FREQUENCES and nbfrequences (set modecalcul first): the case frequency alone in 'F' mode when it
// is not 0, otherwise the seven octave frequencies. -1, model untouched, for a frequency that is
// negative or not finite (it would make every diffraction factor and phase non-finite).
int DefinirFrequences(CModeleCalcul& modele, double frequenceCas);
// (nx + 1) × (ny + 1) × (nz + 1); -1 for a negative count or a product beyond an int.
int NombreZones(int nbpzonx, int nbpzony, int nbpzonz);
// nbrayonstotal / 500, but 2 when that quotient is below 3.
int MaxRayonsSortis(int nbrayonstotal);
// 12.5663708 × r³ / 3.
double VolumeCellule(double rayon);
// Receiver cell diameters the engine works with, in metres, both included: from a millimetre,
// which "%lf" still writes with its digits, to a kilometre, larger than any premises. Every
// per-ray energy is divided by the cell volume, which stays finite and above 0 between them.
constexpr double kDiametreCelluleMin = 1e-3;
constexpr double kDiametreCelluleMax = 1e3;
// rayoncellule = half the cell size, rayoncellule2, volumecellule. -1, model untouched, for a size
// outside kDiametreCelluleMin to kDiametreCelluleMax.
int DefinirCellule(CModeleCalcul& modele, double taille);
// `puissance` of one band: 10^(Lw/10) / nbrayons / volumecellule, or Lw / volumecellule for a
// source without rays. Nothing when the cell volume is not positive or the result not finite.
std::optional<double> EnergieRayon(double niveauPuissance, int nbrayons, double volumecellule);

// Appends one zone-limit position of an axis (0 x, 1 y, 2 z) as read: POSZONES gets p, or 50000
// when p is not a positive number, and a plane record x|y|z = p is appended when p > 0. -1, nothing
// added, when the axis is not 0 to 2 or POSZONES already holds nbpzon positions.
int AjouterPositionZone(CModeleCalcul& modele, int axe, double position);
// Normalises the equations of the nbplans input planes. -1 when some plane has no normal (its
// equation is left as read); planNul then receives the first such plane's index.
int NormaliserEquationsPlans(CModeleCalcul& modele, int* planNul = nullptr);
// Box of the receiver positions: starts at the first position and takes the smallest and largest
// coordinate of each axis (all 0 without receivers).
void CalculerBoiteRecepteurs(CModeleCalcul& modele);
// When reading ends: dimx, dimy, dimz grow by 1e-6; the receiver box widens by rayoncellule.
void TerminerDimensions(CModeleCalcul& modele);
// Completes jumeau and ecartjumeau of every plane record (before tracing).
inline void LierFacesEcrans(CModeleCalcul& modele) { LierFacesEcrans(modele.PLAN); }

// --- Table creation ---------------------------------------------------------------------------

// Size of a table of the product of the factors: false for a negative factor or a product that
// overflows (an index computed from the input never wraps).
bool TailleProduit(std::initializer_list<long long> facteurs, std::size_t& taille);
// Creates (or re-creates) a table of n cleared entries. False, table empty, when memory is
// exhausted: the caller writes that table's message.
template <class T>
bool AllouerTable(std::vector<T>& table, std::size_t n) {
    try {
        if (n > table.max_size()) throw std::bad_alloc();
        table.assign(n, T{});
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<T>().swap(table);
        return false;
    }
}
// PLAN with room for nbplans + nbpzon records, holding nbplans cleared records; the zone-limit
// records are appended by AjouterPositionZone. False when memory is exhausted or a count is negative.
bool AllouerPlans(CModeleCalcul& modele);
// POSZONES with room for nbpzon positions, empty; filled by AjouterPositionZone. Same refusals.
bool AllouerPositionsZones(CModeleCalcul& modele);
