/*
 * Tells whether a given box lies wholly inside the bounding box of one of a project's volumes. The
 * constructor keeps the valid boxes, derives the plan extent and step from them, then files each
 * box's index under the squares it covers. Origin, step and counts must be set before CaseX and
 * CaseY are called, since both read them. Contient looks up a single square and compares exactly.
 * The grid is not refreshed, so it describes the volumes as they stood at construction.
 */
#include "model/groupes/BoitesVolumes.h"

#include <algorithm>
#include <cmath>

#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

CBoitesVolumes::CBoitesVolumes(const CProjet& projet) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(projet.GetGroupe(i));
        if (!volume) continue;
        SBoite b;
        volume->GetBoiteEnglobante(b.Min, b.Max);
        // An empty volume's box is inverted, and one that is not finite holds no box either.
        const bool valide = std::isfinite(b.Min.x) && std::isfinite(b.Min.y) && std::isfinite(b.Min.z) &&
                            std::isfinite(b.Max.x) && std::isfinite(b.Max.y) && std::isfinite(b.Max.z) &&
                            b.Min.x <= b.Max.x && b.Min.y <= b.Max.y && b.Min.z <= b.Max.z;
        if (valide) m_Boites.push_back(b);
    }
    if (m_Boites.empty()) return;

    double x1 = m_Boites[0].Max.x, y1 = m_Boites[0].Max.y;
    m_X0 = m_Boites[0].Min.x;
    m_Y0 = m_Boites[0].Min.y;
    for (const SBoite& b : m_Boites) {
        m_X0 = std::min(m_X0, b.Min.x);
        m_Y0 = std::min(m_Y0, b.Min.y);
        x1 = std::max(x1, b.Max.x);
        y1 = std::max(y1, b.Max.y);
    }
    // About one box per square when they spread evenly.
    const int cote = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_Boites.size())))));
    // Five boxes give a root of 2.24, rounded up to 3, hence a 3 by 3 grid.
    m_NbX = m_NbY = cote;
    // Boxes without any extent on an axis would give a step of 0, by which CaseX or CaseY would
    // then divide.
    m_PasX = x1 > m_X0 ? (x1 - m_X0) / m_NbX : 1.0;
    m_PasY = y1 > m_Y0 ? (y1 - m_Y0) / m_NbY : 1.0;
    m_Cases.assign(static_cast<size_t>(m_NbX) * static_cast<size_t>(m_NbY), {});
    for (size_t k = 0; k < m_Boites.size(); ++k) {
        const SBoite& b = m_Boites[k];
        for (int j = CaseY(b.Min.y); j <= CaseY(b.Max.y); ++j)
            for (int i = CaseX(b.Min.x); i <= CaseX(b.Max.x); ++i)
                m_Cases[static_cast<size_t>(j) * static_cast<size_t>(m_NbX) + static_cast<size_t>(i)].push_back(
                    static_cast<int>(k));
    }
}

// The same rounding for a box's bounds and a point, so that a point within a box falls in one of
// its squares.
int CBoitesVolumes::CaseX(double x) const {
    // With origin 0, step 4 and 3 squares, x = 12 gives 3, brought back to 2. The inner clamp
    // precedes the cast so that a far coordinate cannot overflow the int.
    return std::clamp(static_cast<int>(std::floor((std::clamp(x, m_X0, m_X0 + m_PasX * m_NbX) - m_X0) / m_PasX)), 0,
                      m_NbX - 1);
}

int CBoitesVolumes::CaseY(double y) const {
    return std::clamp(static_cast<int>(std::floor((std::clamp(y, m_Y0, m_Y0 + m_PasY * m_NbY) - m_Y0) / m_PasY)), 0,
                      m_NbY - 1);
}

bool CBoitesVolumes::Contient(const CPoint3D& min, const CPoint3D& max) const {
    if (m_Boites.empty() || !std::isfinite(min.x) || !std::isfinite(min.y)) return false;
    // One square is enough: a volume that holds the whole box also holds its min corner, so it is
    // filed there. A corner off the grid lands in a border square and fails the exact test.
    const size_t c = static_cast<size_t>(CaseY(min.y)) * static_cast<size_t>(m_NbX) + static_cast<size_t>(CaseX(min.x));
    for (int k : m_Cases[c]) {
        const SBoite& v = m_Boites[static_cast<size_t>(k)];
        if (min.x >= v.Min.x && min.y >= v.Min.y && min.z >= v.Min.z && max.x <= v.Max.x && max.y <= v.Max.y &&
            max.z <= v.Max.z)
            return true;
    }
    return false;
}
