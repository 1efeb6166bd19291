#pragma once
// The boxes of a project's obstacle volumes, gathered once and laid on a grid over the plan, so
// that a box finds the few volumes around it rather than every one: the map of a large hall asks
// for each of its thousands of cells.
#include <vector>

#include "model/geometrie/CPoint.h"

class CProjet;

class CBoitesVolumes {
public:
    explicit CBoitesVolumes(const CProjet& projet);
    // A volume's box holds the box min..max wholly, bounds included.
    bool Contient(const CPoint3D& min, const CPoint3D& max) const;

private:
    struct SBoite {
        CPoint3D Min, Max;
    };
    int CaseX(double x) const;
    int CaseY(double y) const;

    std::vector<SBoite> m_Boites;
    double m_X0 = 0, m_Y0 = 0, m_PasX = 1, m_PasY = 1;
    int m_NbX = 0, m_NbY = 0;
    std::vector<std::vector<int>> m_Cases;   // the boxes over each square, row by row
};
