/*
 * Stores the fitting parameters of the zones in one flat array and lets whole slabs be added or
 * taken out along an axis. Both slab operations go through Reconstruire: each passes it the new
 * counts and a function that turns a new index triple into the old one, and the array is rebuilt
 * from that. Two grids are compared by their counts first, then zone by zone with a tolerance on
 * reals.
 */
#include "model/acoustique/CProprietesZone.h"

#include <algorithm>
#include <utility>

#include "core/Appli.h"

CProprietesZone::CProprietesZone(int n) : m_Absorptions(static_cast<size_t>(std::max(n, 0)), kNonDefini) {}

void CProprietesZone::SetNbValeurs(int n) { m_Absorptions.resize(static_cast<size_t>(std::max(n, 0)), 0.0); }

bool CProprietesZone::EstDifferent(const CProprietesZone& autre) const {
    if (m_Definie != autre.m_Definie) return true;
    if (!EgaliteReels(m_FrequenceDiffusion, autre.m_FrequenceDiffusion, kTolerance)) return true;
    // Must precede the value loop, which indexes both vectors by the size of one.
    if (m_Absorptions.size() != autre.m_Absorptions.size()) return true;
    if (!EgaliteReels(m_Reserve, autre.m_Reserve, kTolerance)) return true;
    for (size_t i = 0; i < m_Absorptions.size(); ++i)
        if (!EgaliteReels(m_Absorptions[i], autre.m_Absorptions[i], kTolerance)) return true;
    return false;
}

CMatrice3DProprietesZones::CMatrice3DProprietesZones(int nx, int ny, int nz, int n)
    : m_NbValeurs(std::max(n, 0)), m_Nx(std::max(nx, 0)), m_Ny(std::max(ny, 0)), m_Nz(std::max(nz, 0)) {
    m_Zones.assign(static_cast<size_t>(m_Nx) * m_Ny * m_Nz, CProprietesZone(m_NbValeurs));
}

void CMatrice3DProprietesZones::SetNbValeurs(int n) {
    if (n < 0) return;
    m_NbValeurs = n;
    for (CProprietesZone& zone : m_Zones) zone.SetNbValeurs(n);
}

template <class FonctionAncienne>
void CMatrice3DProprietesZones::Reconstruire(const int (&nouveaux)[3], FonctionAncienne ancienne) {
    // Walking the new counts in storage order places every zone once, whatever the axis: the
    // same result as inserting or erasing the slab piece by piece, without the shifting.
    std::vector<CProprietesZone> zones;
    zones.reserve(static_cast<size_t>(nouveaux[0]) * nouveaux[1] * nouveaux[2]);
    for (int i = 0; i < nouveaux[0]; ++i) {
        for (int j = 0; j < nouveaux[1]; ++j) {
            for (int k = 0; k < nouveaux[2]; ++k) {
                // The triple starts as the new indices and ancienne rewrites it in place into the
                // old ones. Zones are moved out, so two new triples must never map to the same old
                // zone.
                int a[3] = {i, j, k};
                if (ancienne(a))
                    zones.push_back(std::move(m_Zones[Position(a[0], a[1], a[2])]));
                else
                    zones.emplace_back(m_NbValeurs);
            }
        }
    }
    // Zones and counts are replaced only now, because Position needs the old counts throughout the
    // loop.
    m_Zones = std::move(zones);
    m_Nx = nouveaux[0];
    m_Ny = nouveaux[1];
    m_Nz = nouveaux[2];
}

void CMatrice3DProprietesZones::InsererTranche(int axe, int index) {
    if (axe < kAxeX || axe > kAxeZ) return;
    const int a = axe - 1;
    int nouveaux[3] = {m_Nx, m_Ny, m_Nz};
    if (index < 0 || index > nouveaux[a]) return;
    ++nouveaux[a];
    // An index of the new matrix maps back to the old one below the slab as it is, past it one
    // lower; the slab itself is new.
    Reconstruire(nouveaux, [&](int (&ijk)[3]) {
        // With 2 x 3 x 1 zones and a slab inserted at index 1 along y, new (1, 2, 0) maps to old
        // (1, 1, 0), stored at position 4.
        if (ijk[a] == index) return false;
        if (ijk[a] > index) --ijk[a];
        return true;
    });
}

void CMatrice3DProprietesZones::SupprimerTranche(int axe, int index) {
    if (axe < kAxeX || axe > kAxeZ) return;
    const int a = axe - 1;
    int nouveaux[3] = {m_Nx, m_Ny, m_Nz};
    if (index < 0 || index >= nouveaux[a]) return;
    --nouveaux[a];
    Reconstruire(nouveaux, [&](int (&ijk)[3]) {
        // No new index maps to the removed slab, so it goes away with the old array. Removing
        // index 1 of 3, new index 1 reads old index 2.
        if (ijk[a] >= index) ++ijk[a];
        return true;
    });
}

bool CMatrice3DProprietesZones::EstEgale(const CMatrice3DProprietesZones& autre) const {
    // Counts are compared axis by axis: 2 x 3 x 1 and 3 x 2 x 1 both hold six zones but arrange
    // them differently.
    if (m_Nx != autre.m_Nx || m_Ny != autre.m_Ny || m_Nz != autre.m_Nz || m_NbValeurs != autre.m_NbValeurs)
        return false;
    if (m_Zones.size() != autre.m_Zones.size()) return false;
    for (size_t p = 0; p < m_Zones.size(); ++p)
        if (m_Zones[p].EstDifferent(autre.m_Zones[p])) return false;
    return true;
}
