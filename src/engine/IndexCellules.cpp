/*
 * Files receiver spheres of one common radius in a uniform grid of voxels, so that a ray segment
 * need be compared only with the cells listed in the voxels it passes through. Preparer checks
 * whether the grid still matches the model and has Construire rebuild it if not. Construire sizes
 * the grid from the finite centres and lists, for each voxel, the cells whose sphere reaches it.
 * Couper limits a segment to the grid's box, and NouvelleMarque changes the stamp that the
 * per-cell marks are compared with.
 */
#include "engine/IndexCellules.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/ModeleCalcul.h"

namespace {

// Voxels per cell at most: past it the voxels grow (cells far apart in a large room).
constexpr long long kVoxelsParCellule = 8;
constexpr long long kVoxelsMax = 1LL << 24;

// NaN equals NaN here; with a plain ==, one undefined coordinate would make Preparer rebuild the
// grid at each call.
bool MemeReel(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

bool CIndexCellules::Construire(const CPositionRecepteur* positions, int n, double rayon2) {
    // Set back to true only once the tables are complete, so after a failed allocation Preparer
    // tries the build again.
    m_Construit = false;
    try {
        const std::size_t nb = n > 0 ? static_cast<std::size_t>(n) : 0;
        // Every centre is kept, even one that is not finite, because Preparer compares the whole
        // list with the model.
        m_Source.resize(3 * nb);
        for (std::size_t i = 0; i < nb; ++i) {
            m_Source[3 * i] = positions[i].x;
            m_Source[3 * i + 1] = positions[i].y;
            m_Source[3 * i + 2] = positions[i].z;
        }
        m_Rayon2 = rayon2;
        m_Marques.assign(nb, 0);
        m_Marque = 0;
        m_Cellules.clear();
        // One voxel with an empty list: the state that stays when no cell can be filed.
        m_Debuts.assign(2, 0);
        m_Dimensions[0] = m_Dimensions[1] = m_Dimensions[2] = 1;

        // Only cells a segment can cross are filed: finite centres and a positive radius.
        auto utile = [&](std::size_t i) {
            return std::isfinite(m_Source[3 * i]) && std::isfinite(m_Source[3 * i + 1]) &&
                   std::isfinite(m_Source[3 * i + 2]);
        };
        const bool rayonValide = rayon2 > 0 && std::isfinite(rayon2);
        double bas[3] = {0, 0, 0}, haut[3] = {0, 0, 0}, plusGrande = 1;
        long long utiles = 0;
        for (std::size_t i = 0; rayonValide && i < nb; ++i) {
            if (!utile(i)) continue;
            for (int a = 0; a < 3; ++a) {
                const double x = m_Source[3 * i + a];
                // The first finite centre sets both bounds; starting from the zeros would stretch
                // the box to the origin.
                bas[a] = utiles == 0 ? x : std::min(bas[a], x);
                haut[a] = utiles == 0 ? x : std::max(haut[a], x);
                plusGrande = std::max(plusGrande, std::fabs(x));
            }
            ++utiles;
        }
        if (utiles == 0) {
            m_Construit = true;  // nothing can be crossed: every segment proposes nothing
            return true;
        }

        // Each sphere is filed with a margin far above the rounding of the chord test and of the
        // walk, so that a chord the test finds is never in a voxel the walk skipped.
        const double rayon = std::sqrt(rayon2);
        // With a radius of 0.5 and a largest coordinate of 20, the margin is 0.0005 + 0.00002 =
        // 0.00052.
        const double marge = 1e-3 * rayon + 1e-6 * plusGrande;
        const double r = rayon + marge;
        double etendue[3];
        for (int a = 0; a < 3; ++a) {
            m_Origine[a] = bas[a] - r;
            m_Fin[a] = haut[a] + r;
            etendue[a] = m_Fin[a] - m_Origine[a];
        }
        // About one cell per voxel, no voxel smaller than a cell's diameter.
        m_Pas = std::max(2 * r, std::cbrt(etendue[0] * etendue[1] * etendue[2] / static_cast<double>(utiles)));
        const long long plafond = std::min(kVoxelsMax, std::max<long long>(64, kVoxelsParCellule * utiles));
        long long voxels = 0;
        // Long, thin layouts can exceed the ceiling. For 2 cells in a box of 1000 × 2 × 2, the
        // step is cbrt(4000 / 2) ≈ 12.6, giving 80 voxels against a ceiling of 64; one growth to
        // about 15.7 gives 64 and the loop ends.
        for (;;) {
            voxels = 1;
            for (int a = 0; a < 3; ++a) {
                const double d = std::ceil(etendue[a] / m_Pas);
                m_Dimensions[a] = d < 1 ? 1 : (d > kVoxelsMax ? static_cast<int>(kVoxelsMax) : static_cast<int>(d));
                voxels *= m_Dimensions[a];
                // Two dimensions at the limit already give 2^48, and a third factor would
                // overflow. The dimensions left stale are recomputed, since such a count is always
                // above the ceiling.
                if (voxels > kVoxelsMax) break;
            }
            if (voxels <= plafond) break;
            m_Pas *= 1.25;
        }

        // The voxels a sphere touches: those of its box whose nearest point lies within the radius.
        auto parcourir = [&](std::size_t i, auto&& deposer) {
            const double* c = &m_Source[3 * i];
            int debut[3], fin[3];
            for (int a = 0; a < 3; ++a) {
                // The far face of the box can fall on index m_Dimensions[a]: an extent of 10 with
                // a step of 2.5 gives 4 where the last voxel is 3.
                debut[a] = std::clamp(static_cast<int>(std::floor((c[a] - r - m_Origine[a]) / m_Pas)), 0,
                                      m_Dimensions[a] - 1);
                fin[a] = std::clamp(static_cast<int>(std::floor((c[a] + r - m_Origine[a]) / m_Pas)), 0,
                                    m_Dimensions[a] - 1);
            }
            for (int z = debut[2]; z <= fin[2]; ++z)
                for (int y = debut[1]; y <= fin[1]; ++y)
                    for (int x = debut[0]; x <= fin[0]; ++x) {
                        const int v[3] = {x, y, z};
                        double d2 = 0;
                        for (int a = 0; a < 3; ++a) {
                            const double min = m_Origine[a] + v[a] * m_Pas, max = min + m_Pas;
                            // Distance from the centre to the voxel along this axis, 0 when the
                            // centre lies between its two faces.
                            const double e = c[a] < min ? min - c[a] : (c[a] > max ? c[a] - max : 0.0);
                            d2 += e * e;
                        }
                        // x varies fastest: in a 4 × 3 × 2 grid, voxel (1, 2, 1) has number 1 + 4
                        // · (2 + 3 · 1) = 21.
                        if (d2 <= r * r) deposer(x + m_Dimensions[0] * (y + m_Dimensions[1] * z));
                    }
        };

        // Two passes: count per voxel, then file the cells in index order.
        m_Debuts.assign(static_cast<std::size_t>(voxels) + 1, 0);
        // Counts go one place further on, so that the running sum turns them into starts: counts
        // 2, 0, 3 become 0, 2, 2, 5, and voxel v owns the entries from m_Debuts[v] up to, but not
        // including, m_Debuts[v + 1].
        for (std::size_t i = 0; i < nb; ++i)
            if (utile(i)) parcourir(i, [&](int v) { ++m_Debuts[v + 1]; });
        for (std::size_t v = 1; v < m_Debuts.size(); ++v) m_Debuts[v] += m_Debuts[v - 1];
        m_Cellules.resize(static_cast<std::size_t>(m_Debuts.back()));
        // A copy advances during filing, as m_Debuts must keep the starts. Both passes must visit
        // the same voxels, or a list would run into the next one.
        std::vector<int> place(m_Debuts.begin(), m_Debuts.end() - 1);
        for (std::size_t i = 0; i < nb; ++i)
            if (utile(i)) parcourir(i, [&](int v) { m_Cellules[place[v]++] = static_cast<int>(i); });
        m_Construit = true;
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    m_Source.clear();
    m_Debuts.clear();
    m_Cellules.clear();
    m_Marques.clear();
    return false;
}

// Cheap to call again: an unchanged model costs one comparison of the positions and radius. The
// count is held to the size of POSREC, so a larger nbrecepteurs does not read past it.
void CIndexCellules::Preparer(const CModeleCalcul& m) {
    const int n = std::max(0, std::min(m.nbrecepteurs, static_cast<int>(m.POSREC.size())));
    bool memes = m_Construit && m_Source.size() == 3 * static_cast<std::size_t>(n) && MemeReel(m_Rayon2, m.rayoncellule2);
    for (int i = 0; memes && i < n; ++i) {
        const CPositionRecepteur& p = m.POSREC[i];
        memes = MemeReel(m_Source[3 * i], p.x) && MemeReel(m_Source[3 * i + 1], p.y) &&
                MemeReel(m_Source[3 * i + 2], p.z);
    }
    if (!memes) Construire(m.POSREC.data(), n, m.rayoncellule2);
}

void CIndexCellules::NouvelleMarque() {
    if (++m_Marque == 0) {
        // Four billion segments later: every stamp is cleared once.
        std::fill(m_Marques.begin(), m_Marques.end(), 0);
        // 0 is the value of a cleared stamp, so the counter skips it; otherwise every cell would
        // look already marked.
        m_Marque = 1;
    }
}

// Clips the segment p + s·u, 0 ≤ s ≤ longueur, against the box one axis at a time, keeping the
// latest entry and the earliest exit. On an axis from 0 to 10, p = -5, u = 1 and a length of 20
// give s0 = 5 and s1 = 15. s0 and s1 have meaning only when the result is true.
bool CIndexCellules::Couper(const double p[3], const double u[3], double longueur, double& s0, double& s1) const {
    // Written as a negation so that a NaN length is refused too.
    if (!(longueur >= 0)) return false;
    s0 = 0;
    s1 = longueur;
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(p[a])) return false;
        // A segment parallel to these faces is either between them for its whole length or
        // outside; dividing by 0 would give infinities or NaN.
        if (u[a] == 0) {
            if (p[a] < m_Origine[a] || p[a] > m_Fin[a]) return false;
            continue;
        }
        double entree = (m_Origine[a] - p[a]) / u[a], sortie = (m_Fin[a] - p[a]) / u[a];
        // A negative direction meets the far face first.
        if (entree > sortie) std::swap(entree, sortie);
        s0 = std::max(s0, entree);
        s1 = std::min(s1, sortie);
    }
    return s0 <= s1;
}
