/*
 * Sizes, fills and indexes the tables of the single calculation model. The allocators reserve room
 * from nbplans and nbpzon; zone positions are then appended one by one, and each positive one also
 * adds a limit plane behind the ordinary planes. Table lookups flatten bounded coordinates into
 * one index and answer -1 for a coordinate outside. The receiver box is built from the bare
 * positions and widened afterwards by the cell radius, so the radius and the box must both exist
 * before TerminerDimensions.
 */
#include "engine/ModeleCalcul.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// a × b × c × d within a signed index; false when it overflows.
bool ProduitIndex(std::initializer_list<long long> facteurs, long long& produit) {
    // A negative factor is refused too, while a zero factor is accepted and gives 0. The limit is
    // that of long long, so a caller that needs an int compares with INT_MAX itself.
    produit = 1;
    for (long long f : facteurs)
        if (f < 0 || __builtin_mul_overflow(produit, f, &produit)) return false;
    return true;
}

}  // namespace

// The lobes of all bands lie end to end, so a band starts where the counts before it add up to.
// With counts 2, 0, 3, band 2 gets debut 2 and fin 5 (exclusive); band 1 gets 2 and 2, an empty
// range that still returns true.
bool CSourceCalcul::LobesBande(int bande, std::size_t& debut, std::size_t& fin) const {
    if (bande < 0 || static_cast<std::size_t>(bande) >= nblobes.size()) return false;
    // The shortest of the three arrays sets the limit, so an accepted range is valid in each of
    // them.
    const std::size_t disponibles = std::min({lobephi.size(), lobeniveau.size(), lobelargeur.size()});
    std::size_t position = 0;
    for (int b = 0; b <= bande; ++b) {
        // Each count is checked against what is left, so the running sum never wraps.
        if (nblobes[b] < 0 || static_cast<std::size_t>(nblobes[b]) > disponibles - position) return false;
        if (b == bande) {
            debut = position;
            fin = position + static_cast<std::size_t>(nblobes[b]);
            return true;
        }
        position += static_cast<std::size_t>(nblobes[b]);
    }
    return false;
}

int CModeleCalcul::NombrePlansLimites() const {
    const long long n = static_cast<long long>(PLAN.size()) - nbplans;
    return n > 0 ? static_cast<int>(n) : 0;
}

// Moving the stamp on makes earlier marks stale without touching the table. Only at INT_MAX, or
// when the stamp is below 1, is the table zeroed and the stamp restarted at 1, so that old marks
// cannot match again.
void CModeleCalcul::EffacerMarquesPlans() {
    if (MarqueCTEST >= INT_MAX || MarqueCTEST < 1) {
        std::fill(CTEST.begin(), CTEST.end(), 0);
        MarqueCTEST = 1;
    } else {
        ++MarqueCTEST;
    }
}

// The bands of one type are contiguous: with ncas 6, type 2 and band 3 give 15.
std::ptrdiff_t CModeleCalcul::IndexPropriete(int type, int bande) const {
    if (type < 0 || type >= nbtypes || bande < 0 || bande >= ncas) return -1;
    return static_cast<std::ptrdiff_t>(type) * ncas + bande;
}

std::ptrdiff_t CModeleCalcul::IndexBandeCellule(int bande, int cellule) const {
    if (bande < 0 || bande >= ncas || cellule < 0 || cellule >= nbrecepteurs) return -1;
    return static_cast<std::ptrdiff_t>(bande) * nbrecepteurs + cellule;
}

std::ptrdiff_t CModeleCalcul::IndexHistogramme(int source, int cellule, int bande, int casetemps) const {
    if (source < 0 || source >= nbsources || cellule < 0 || cellule >= nbrecepteurs || bande < 0 ||
        bande >= ncas || casetemps < 0 || casetemps >= kCasesTemps)
        return -1;
    // Every coordinate is inside, so the index is below the table size: when that size fits, so
    // does the index.
    long long taille = 0;
    if (!ProduitIndex({nbsources, nbrecepteurs, ncas, kCasesTemps}, taille)) return -1;
    // The time slot varies fastest, then band, cell and source, so one histogram is a contiguous
    // run of kCasesTemps entries.
    const long long ligne = (static_cast<long long>(source) * nbrecepteurs + cellule) * ncas + bande;
    return static_cast<std::ptrdiff_t>(ligne * kCasesTemps + casetemps);
}

// The upper bounds are inclusive because n positions separate n + 1 zones. x varies fastest: with
// nbpzonx 2 and nbpzony 1, zone (1, 1, 1) gives (1 × 2 + 1) × 3 + 1 = 10.
int CModeleCalcul::IndexZone(int ix, int iy, int iz) const {
    if (ix < 0 || ix > nbpzonx || iy < 0 || iy > nbpzony || iz < 0 || iz > nbpzonz) return -1;
    const long long index =
        (static_cast<long long>(iz) * (nbpzony + 1LL) + iy) * (nbpzonx + 1LL) + ix;
    if (index >= nbzones) return -1;
    return static_cast<int>(index);
}

// A single frequency serves every band; with several, a band past the end takes the last one.
std::optional<double> CModeleCalcul::FrequenceBande(int bande) const {
    if (bande < 0 || FREQUENCES.empty()) return {};
    if (FREQUENCES.size() == 1) return FREQUENCES.front();
    if (static_cast<std::size_t>(bande) < FREQUENCES.size()) return FREQUENCES[bande];
    return FREQUENCES.back();
}

CModeleCalcul& ModeleMoteur() {
    static CModeleCalcul modele;
    return modele;
}

bool NombreBandesValide(int ncas) { return ncas >= 1 && ncas <= kBandesMax; }

int DefinirFrequences(CModeleCalcul& modele, double frequenceCas) {
    if (!std::isfinite(frequenceCas) || frequenceCas < 0) return -1;
    // A zero frequency in mode 'F' falls back to the octave table.
    if (modele.modecalcul == 'F' && frequenceCas != 0)
        modele.FREQUENCES.assign(1, frequenceCas);
    else
        modele.FREQUENCES.assign(std::begin(kFrequencesOctaves), std::end(kFrequencesOctaves));
    modele.nbfrequences = static_cast<int>(modele.FREQUENCES.size());
    return 1;
}

int NombreZones(int nbpzonx, int nbpzony, int nbpzonz) {
    long long produit = 0;
    if (nbpzonx < 0 || nbpzony < 0 || nbpzonz < 0 ||
        !ProduitIndex({nbpzonx + 1LL, nbpzony + 1LL, nbpzonz + 1LL}, produit) || produit > INT_MAX)
        return -1;
    return static_cast<int>(produit);
}

// Integer division: 1499 rays give 2, 1500 give 3, and the result never drops below 2.
int MaxRayonsSortis(int nbrayonstotal) {
    const int quotient = nbrayonstotal / 500;
    return quotient < 3 ? 2 : quotient;
}

double VolumeCellule(double rayon) { return kQuatrePi * (rayon * rayon * rayon) / 3; }

int DefinirCellule(CModeleCalcul& modele, double taille) {
    // Written as a negated range so that NaN is refused as well.
    if (!(taille >= kDiametreCelluleMin && taille <= kDiametreCelluleMax)) return -1;
    const double rayon = taille / 2;
    const double volume = VolumeCellule(rayon);
    modele.rayoncellule = rayon;
    modele.rayoncellule2 = rayon * rayon;
    modele.volumecellule = volume;
    return 1;
}

std::optional<double> EnergieRayon(double niveauPuissance, int nbrayons, double volumecellule) {
    if (!std::isfinite(volumecellule) || !(volumecellule > 0)) return {};
    // With at least one ray the level is in decibels and its power is shared out: 30 dB over 1000
    // rays in a volume of 2 gives 0.5. Otherwise the value is taken as an energy and only divided
    // by the volume.
    const double energie = nbrayons >= 1 ? std::pow(10.0, niveauPuissance / 10) / nbrayons / volumecellule
                                         : niveauPuissance / volumecellule;
    if (!std::isfinite(energie)) return {};
    return energie;
}

int AjouterPositionZone(CModeleCalcul& modele, int axe, double position) {
    if (axe < 0 || axe > 2) return -1;
    if (modele.nbpzon < 0 || modele.POSZONES.size() >= static_cast<std::size_t>(modele.nbpzon)) return -1;
    const bool plan = std::isfinite(position) && position > 0;
    // Tested before either push, so a refusal leaves both tables unchanged.
    if (plan && modele.PLAN.size() >= static_cast<std::size_t>(modele.AucunPlan())) return -1;
    // An absent position still takes its slot, but adds no plane.
    modele.POSZONES.push_back(plan ? position : kPositionZoneAbsente);
    if (plan) modele.PLAN.push_back(PlanLimiteZone(axe, position));
    return 1;
}

int NormaliserEquationsPlans(CModeleCalcul& modele, int* planNul) {
    int resultat = 1;
    const std::size_t n = std::min(modele.PLAN.size(), static_cast<std::size_t>(std::max(modele.nbplans, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        if (NormaliserEquation(modele.PLAN[i])) continue;
        // The loop goes on after a failure to normalise the other planes; planNul keeps the first
        // failing index.
        if (resultat == 1 && planNul) *planNul = static_cast<int>(i);
        resultat = -1;
    }
    return resultat;
}

void CalculerBoiteRecepteurs(CModeleCalcul& modele) {
    CPositionRecepteur bas, haut;
    // Starting from the first receiver keeps the default position out of the box; without
    // receivers both corners stay at that default.
    if (!modele.POSREC.empty()) bas = haut = modele.POSREC.front();
    for (const CPositionRecepteur& p : modele.POSREC) {
        bas.x = std::min(bas.x, p.x), haut.x = std::max(haut.x, p.x);
        bas.y = std::min(bas.y, p.y), haut.y = std::max(haut.y, p.y);
        bas.z = std::min(bas.z, p.z), haut.z = std::max(haut.z, p.z);
    }
    modele.xminrec = bas.x, modele.yminrec = bas.y, modele.zminrec = bas.z;
    modele.xmaxrec = haut.x, modele.ymaxrec = haut.y, modele.zmaxrec = haut.z;
}

// Each call widens the box and dimensions again, so it must run once per model.
void TerminerDimensions(CModeleCalcul& modele) {
    modele.dimx += 1e-6;
    modele.dimy += 1e-6;
    modele.dimz += 1e-6;
    const double r = modele.rayoncellule;
    modele.xminrec -= r, modele.yminrec -= r, modele.zminrec -= r;
    modele.xmaxrec += r, modele.ymaxrec += r, modele.zmaxrec += r;
}

bool TailleProduit(std::initializer_list<long long> facteurs, std::size_t& taille) {
    long long produit = 0;
    if (!ProduitIndex(facteurs, produit)) return false;
    taille = static_cast<std::size_t>(produit);
    return true;
}

bool AllouerPlans(CModeleCalcul& modele) {
    if (modele.nbplans < 0 || modele.nbpzon < 0) return false;
    try {
        std::vector<CPlanCalcul> plans;
        // Room for the limit planes is reserved now, so appending up to nbpzon of them does not
        // move the table.
        plans.reserve(static_cast<std::size_t>(modele.nbplans) + static_cast<std::size_t>(modele.nbpzon));
        plans.resize(static_cast<std::size_t>(modele.nbplans));
        modele.PLAN.swap(plans);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<CPlanCalcul>().swap(modele.PLAN);
        return false;
    } catch (const std::length_error&) {
        std::vector<CPlanCalcul>().swap(modele.PLAN);
        return false;
    }
}

bool AllouerPositionsZones(CModeleCalcul& modele) {
    if (modele.nbpzon < 0) return false;
    try {
        std::vector<double> positions;
        // Only capacity is reserved: the size stays 0 because AjouterPositionZone compares it with
        // nbpzon to know when the table is full.
        positions.reserve(static_cast<std::size_t>(modele.nbpzon));
        modele.POSZONES.swap(positions);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<double>().swap(modele.POSZONES);
        return false;
    } catch (const std::length_error&) {
        std::vector<double>().swap(modele.POSZONES);
        return false;
    }
}
