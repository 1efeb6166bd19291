/*
 * Sizes the absorption values of the fitting zones, one by one or across a whole grid.
 */
#include "model/CProprietesZone.h"

#include <algorithm>

CProprietesZone::CProprietesZone(int n) : m_Absorptions(static_cast<size_t>(std::max(n, 0)), kNonDefini) {}

void CProprietesZone::SetNbValeurs(int n) { m_Absorptions.resize(static_cast<size_t>(std::max(n, 0)), 0.0); }

CMatrice3DProprietesZones::CMatrice3DProprietesZones(int nx, int ny, int nz, int n)
    : m_NbValeurs(std::max(n, 0)), m_Nx(std::max(nx, 0)), m_Ny(std::max(ny, 0)), m_Nz(std::max(nz, 0)) {
    // Filled in the body because m_Zones is declared, and so initialised, before m_Nx, m_Ny and
    // m_Nz.
    m_Zones.assign(static_cast<size_t>(m_Nx) * m_Ny * m_Nz, CProprietesZone(m_NbValeurs));
}

void CMatrice3DProprietesZones::SetNbValeurs(int n) {
    if (n < 0) return;
    m_NbValeurs = n;
    for (CProprietesZone& zone : m_Zones) zone.SetNbValeurs(n);
}
