#pragma once
// Spatial index of the receiver cells: a uniform grid over the spheres of radius rayoncellule around
// the receiver positions, walked voxel by voxel along a segment (a 3-D DDA), so that a segment only
// looks at the cells near its path instead of every cell of the calculation.
//
// The index only proposes candidates: the caller still decides with CordeCellule, exactly as the
// linear visit does, so the cells crossed, their chords and their entry offsets are the linear
// visit's to the last bit. Every cell a segment may cross is proposed (each sphere is filed in the
// voxels it touches, widened by a margin far above the walk's rounding), and each at most once.
// Cells are proposed in the order of the walk, not in index order: that is harmless because a
// segment adds nothing that one cell's terms share with another's (each cell's sums still follow
// the order of the rays).
//
// Construire allocates and runs once per run (Preparer rebuilds only when the cells change);
// VisiterSegment allocates nothing. One thread.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

struct CModeleCalcul;
struct CPositionRecepteur;

class CIndexCellules {
public:
    // Builds the grid over the first n positions, spheres of squared radius rayon2. A position that
    // is not finite, or a radius that is not a positive number, gives cells no segment can cross
    // (as the chord test does): they are left out. False when memory is exhausted (the index is
    // then empty and Construit() false: the caller visits every cell instead).
    bool Construire(const CPositionRecepteur* positions, int n, double rayon2);
    // Builds the index for the model's receiver cells unless it already holds exactly those (same
    // count, positions and radius). Construit() tells whether it could be built.
    void Preparer(const CModeleCalcul& modele);
    bool Construit() const { return m_Construit; }

    // The grid, for tests that put cells and segments on voxel borders: corner and voxel size.
    const double* Origine() const { return m_Origine; }
    double Pas() const { return m_Pas; }

    // Calls visiter(i) once for every cell i that the segment from depart along direction (not
    // necessarily unit) over the length longueur may cross: every cell for which CordeCellule is
    // true is among them. Nothing for a direction of no length or not finite.
    template <class Visiteur>
    void VisiterSegment(const double depart[3], const double direction[3], double longueur, Visiteur&& visiter);

private:
    // A new stamp for the cells proposed to the next segment.
    void NouvelleMarque();
    // The parameter range [s0, s1] of the segment inside the grid; false when it misses it.
    bool Couper(const double p[3], const double u[3], double longueur, double& s0, double& s1) const;

    bool m_Construit = false;
    // What the index was built from, to tell whether the cells changed.
    std::vector<double> m_Source;  // x, y, z per cell
    double m_Rayon2 = 0;

    double m_Origine[3] = {0, 0, 0};  // lowest corner of the grid
    double m_Fin[3] = {0, 0, 0};      // highest corner
    double m_Pas = 1;                 // voxel size, the same on every axis
    int m_Dimensions[3] = {0, 0, 0};
    // Voxel v (x fastest, then y, then z) lists m_Cellules[m_Debuts[v] .. m_Debuts[v + 1]).
    std::vector<int> m_Debuts;
    std::vector<int> m_Cellules;
    // Per cell: the stamp of the last segment that proposed it.
    std::vector<std::uint32_t> m_Marques;
    std::uint32_t m_Marque = 0;
};

template <class Visiteur>
void CIndexCellules::VisiterSegment(const double depart[3], const double direction[3], double longueur,
                                    Visiteur&& visiter) {
    if (!m_Construit || m_Cellules.empty()) return;
    // The chord test measures lengths along the unit direction: so does the walk.
    const double u2 = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    if (!(u2 > 0) || !std::isfinite(u2)) return;
    const double norme = std::sqrt(u2);
    const double u[3] = {direction[0] / norme, direction[1] / norme, direction[2] / norme};
    double s0 = 0, s1 = 0;
    if (!Couper(depart, u, longueur, s0, s1)) return;
    NouvelleMarque();

    // The voxel of the entry point, then one voxel border after another up to the exit. Each
    // border is computed from the segment's start, so that no rounding builds up along the walk.
    int voxel[3], pas[3];
    double prochain[3];
    for (int a = 0; a < 3; ++a) {
        const double x = depart[a] + s0 * u[a];
        int i = static_cast<int>(std::floor((x - m_Origine[a]) / m_Pas));
        if (i < 0) i = 0;
        if (i >= m_Dimensions[a]) i = m_Dimensions[a] - 1;
        voxel[a] = i;
        pas[a] = u[a] > 0 ? 1 : (u[a] < 0 ? -1 : 0);
    }
    auto bordSuivant = [&](int a) {
        if (pas[a] == 0) return std::numeric_limits<double>::infinity();
        const double bord = m_Origine[a] + (voxel[a] + (pas[a] > 0 ? 1 : 0)) * m_Pas;
        return (bord - depart[a]) / u[a];
    };
    for (int a = 0; a < 3; ++a) prochain[a] = bordSuivant(a);

    const int nx = m_Dimensions[0], nxy = m_Dimensions[0] * m_Dimensions[1];
    for (;;) {
        const int v = voxel[0] + nx * voxel[1] + nxy * voxel[2];
        for (int k = m_Debuts[v]; k < m_Debuts[v + 1]; ++k) {
            const int c = m_Cellules[k];
            if (m_Marques[c] == m_Marque) continue;
            m_Marques[c] = m_Marque;
            visiter(c);
        }
        // Across the nearest border, while it lies before the exit.
        int a = 0;
        if (prochain[1] < prochain[a]) a = 1;
        if (prochain[2] < prochain[a]) a = 2;
        if (!(prochain[a] <= s1)) break;
        voxel[a] += pas[a];
        if (voxel[a] < 0 || voxel[a] >= m_Dimensions[a]) break;
        prochain[a] = bordSuivant(a);
    }
}
