#include "engine/Accumulation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Diffraction.h"
#include "engine/IndexCellules.h"
#include "engine/ModeRecherche.h"
#include "engine/Moteur.h"
#include "engine/TraceurRayons.h"
#include "engine/Vecteurs.h"

namespace {

constexpr double kPi = 3.1415926535897;
constexpr double kDemiPi = 1.57079632679485;
constexpr double kQuartPi = 0.785398163397425;
constexpr double kDeuxPi = 6.2831853071794;

double NormeCarreeVectoriel(const double a[3], const double b[3]) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    return x * x + y * y + z * z;
}

// Both ends at or beyond the same face of the receiver box: no cell can be crossed.
bool HorsBoiteRecepteurs(const CModeleCalcul& m, const double p[3], const double q[3]) {
    if (p[2] <= m.zminrec && q[2] <= m.zminrec) return true;
    if (p[2] >= m.zmaxrec && q[2] >= m.zmaxrec) return true;
    if (p[1] <= m.yminrec && q[1] <= m.yminrec) return true;
    if (p[1] >= m.ymaxrec && q[1] >= m.ymaxrec) return true;
    if (p[0] <= m.xminrec && q[0] <= m.xminrec) return true;
    if (p[0] >= m.xmaxrec && q[0] >= m.xmaxrec) return true;
    return false;
}

// Every table the segment writes holds the cells and bands it walks; otherwise nothing is added.
bool TablesSegmentDimensionnees(const CModeleCalcul& m) {
    if (m.nbrecepteurs <= 0 || m.ncas <= 0 || m.ncas > kBandesMax) return false;
    const std::size_t n = static_cast<std::size_t>(m.nbrecepteurs);
    const std::size_t bandes = static_cast<std::size_t>(m.ncas);
    if (m.POSREC.size() < n || m.CELLULES.size() < n || m.CELLULEDIF.size() < n) return false;
    if (m.energie.size() < bandes || m.HUMID.size() < bandes) return false;
    const std::size_t cases = bandes * n;
    for (const auto* t : {&m.RECPS, &m.RECPSDif, &m.RECPSTot})
        if (t->size() < cases) return false;
    for (const auto* t : {&m.RECPRESSIONS, &m.RECPRESSIONSDif})
        if (t->size() < cases) return false;
    return true;
}

}  // namespace

double GainRayon(const CSourceCalcul& source, int bande, const double directionInitiale[3]) {
    if (source.directivite == 0) return 1.0;
    const double normes = std::sqrt(ProduitScalaire(directionInitiale, directionInitiale) *
                                    ProduitScalaire(source.axedirectivite, source.axedirectivite));
    double cosinus = normes > 0 ? ProduitScalaire(directionInitiale, source.axedirectivite) / normes : 1.0;
    cosinus = std::clamp(cosinus, -1.0, 1.0);
    const double psi = std::acos(cosinus);
    if (source.directivite == 2 && psi >= kDemiPi) return 0.0;

    std::size_t debut = 0, fin = 0;
    if (!source.LobesBande(bande, debut, fin)) return 0.0;
    if (static_cast<std::size_t>(bande) >= source.normedirectivite.size()) return 0.0;
    double meilleur = 0;
    for (std::size_t k = debut; k < fin; ++k) {
        const double theta = source.lobephi[k] * kPi / 180;
        const double niveau = std::pow(10.0, source.lobeniveau[k] / 10);
        const double w = source.lobelargeur[k] * kPi / 180 * 0.5;
        if (theta - 2 * w <= psi && psi <= theta + 2 * w) {
            const double c = std::cos(kQuartPi * (psi - theta) / w);
            meilleur = std::max(meilleur, niveau * c * c);
        }
    }
    // A norm of 0 (no lobe anywhere) would make the gain infinite: such a band radiates nothing.
    const double norme = source.normedirectivite[bande];
    return norme > 0 ? meilleur / norme : 0.0;
}

bool CordeCellule(const double v[3], const double u[3], double longueur, double rayon2, double& entree,
                  double& corde) {
    const double u2 = ProduitScalaire(u, u);
    if (!(u2 > 0)) return false;
    // Squared distance from the centre to the ray's line: at the radius the line only touches.
    const double d2 = NormeCarreeVectoriel(v, u) / u2;
    if (!(d2 < rayon2)) return false;
    const double t = ProduitScalaire(v, u) / std::sqrt(u2);  // foot of the centre along the ray
    const double v2 = ProduitScalaire(v, v);
    // A start point outside the sphere (or on it) with the centre behind: the ray moves away.
    if (t < 0 && v2 >= rayon2) return false;
    const double h = std::sqrt(rayon2 - d2);  // half chord
    if (v2 < rayon2) {
        entree = 0;
        corde = std::min(longueur, t + h);
    } else {
        entree = std::fabs(t) - h;
        if (entree > longueur) return false;
        corde = entree + 2 * h > longueur ? longueur - entree : 2 * h;
    }
    // A chord of no length (the segment ends where it would enter) crosses nothing.
    return corde > 0;
}

void AccumulerSegment(CModeleCalcul& m, const double depart[3], const double direction[3], double parcours,
                      double longueur, const COrigineRayon& origine, const double directionInitiale[3],
                      const CSourceCalcul& source, int indexSource, double nbrayonsdiffractes,
                      CIndexCellules* index) {
    // A segment of no length has no chord in any cell.
    if (!(longueur > 0) || !std::isfinite(longueur)) return;
    if (!TablesSegmentDimensionnees(m)) return;
    const double fin[3] = {depart[0] + longueur * direction[0], depart[1] + longueur * direction[1],
                           depart[2] + longueur * direction[2]};
    if (HorsBoiteRecepteurs(m, depart, fin)) return;

    const int ncas = m.ncas;
    const int nbcellules = m.nbrecepteurs;
    const bool diffracte = origine.profondeur >= 1;
    const bool histogramme = m.typecalcul == tcTr;

    // Gains and wave numbers depend on the ray and the band only: computed at the first cell crossed.
    // Only the first ncas entries are written and read; clearing all 300 at every segment was a large
    // share of the accumulation's time.
    std::array<double, kBandesMax> gain, racineGain, nombreOnde;
    bool bandesPretes = false;
    // Weight of the fan's rays: each diffraction spreads √nbrayons rays' worth over the fan.
    double poidsFan = 0;
    if (diffracte && nbrayonsdiffractes > 0 && origine.sinbeta > 0)
        poidsFan = std::pow(std::sqrt(static_cast<double>(source.nbrayons)) / (nbrayonsdiffractes * origine.sinbeta),
                            origine.profondeur);

    // The diffraction factors of the bands at one cell (the engine runs on one thread; a table
    // made at every cell would cost more than the terms it holds).
    static std::array<CFacteurDiffraction, kBandesMax> facteurs;

    // One cell: its chord, then its terms. Nothing here depends on the cells visited before (the
    // gains and wave numbers are the ray's), so each cell adds the same terms whatever the order.
    auto accumulerCellule = [&](int i) {
        if (i < 0 || i >= nbcellules) return;  // an index built for other cells never writes past the tables
        const CPositionRecepteur& r = m.POSREC[i];
        const double v[3] = {r.x - depart[0], r.y - depart[1], r.z - depart[2]};
        double entree = 0, corde = 0;
        if (!CordeCellule(v, direction, longueur, m.rayoncellule2, entree, corde)) return;

        if (!bandesPretes) {
            for (int j = 0; j < ncas; ++j) {
                gain[j] = GainRayon(source, j, directionInitiale);
                racineGain[j] = std::sqrt(gain[j]);
                nombreOnde[j] = m.FrequenceBande(j).value_or(0.0) * kDeuxPi / kVitesseSon;
            }
            bandesPretes = true;
        }

        // Path length at the middle of the chord, and from the source.
        const double milieu = parcours + entree + corde / 2;
        const double total = milieu + origine.parcourstotal;
        ++m.CELLULES[i];
        if (diffracte) ++m.CELLULEDIF[i];
        // A late arrival (beyond the last bin) stays out of the histogram only.
        const std::optional<int> caseTemps = histogramme ? CaseTemps(total) : std::nullopt;

        if (diffracte)
            FacteursDiffraction(m, 0, ncas, origine.distancesource, origine.parcoursdiffracte + milieu,
                                origine.angleincident, origine.anglediffracte, origine.sinbeta, origine.profondeur,
                                facteurs.data());
        for (int j = 0; j < ncas; ++j) {
            const std::size_t k = static_cast<std::size_t>(j) * nbcellules + i;
            const double attenuation = std::exp(-m.HUMID[j] * total);
            double ajout = 0;
            if (!diffracte) {
                const double e = m.energie[j] * attenuation * corde;
                ajout = gain[j] * e;
                m.RECPS[k] += ajout;
                m.RECPRESSIONS[k] += racineGain[j] * std::sqrt(e) * std::polar(1.0, -nombreOnde[j] * total);
            } else {
                const CFacteurDiffraction& f = facteurs[j];
                const double q = m.energie[j] * attenuation * f.facteur * 2 * poidsFan * corde;
                ajout = gain[j] * q;
                m.RECPSDif[k] += ajout;
                m.RECPRESSIONSDif[k] += racineGain[j] * q * f.phase;
            }
            m.RECPSTot[k] += ajout;
            if (caseTemps) {
                const std::ptrdiff_t h = m.IndexHistogramme(indexSource, i, j, *caseTemps);
                if (h >= 0 && static_cast<std::size_t>(h) < m.Etps.size()) m.Etps[h] += ajout;
            }
        }
    };

    // The cells near the segment's path when the index is there, otherwise every cell in index
    // order (the reference the index is checked against).
    if (index && index->Construit())
        index->VisiterSegment(depart, direction, longueur, accumulerCellule);
    else
        for (int i = 0; i < nbcellules; ++i) accumulerCellule(i);
}

void AccumulerSegment(CTraceEnCours& trace, double longueur) {
    CModeleCalcul& m = *trace.Modele;
    if (trace.Source < 0 || static_cast<std::size_t>(trace.Source) >= m.SOURCE.size()) return;
    const CPileRayons& pile = trace.Pile;
    // Record 0 belongs to the ray launched from the source: nothing lies behind its start.
    COrigineRayon origine;
    if (pile.L > 0 && static_cast<std::size_t>(pile.L) < pile.Rayons.size()) origine = OrigineRayon(pile.Sommet());
    const CRayonCourant& rayon = trace.Rayon;
    CIndexCellules* index = ModeRechercheMoteur() == ModeRecherche::Indexee ? &trace.Cellules : nullptr;
    AccumulerSegment(m, rayon.Depart, rayon.Direction, rayon.Parcours, longueur, origine, rayon.DirectionInitiale,
                     m.SOURCE[trace.Source], trace.Source, INI.nbrayonsdiffractes, index);
}
