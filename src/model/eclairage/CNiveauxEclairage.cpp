/*
 * Holds the levels of one grid of cells and derives a finer smoothed grid from them. Lisser takes
 * the entered or computed layer, sets the four corners of each cell's block through MoyenneCoin,
 * then has InterpolerCellule fill the rest, so the corners must be written first.
 * EstEclairementValide decides which cells count, and its answer depends on the current project's
 * kind of map.
 */
#include "model/eclairage/CNiveauxEclairage.h"

#include <algorithm>
#include <cstddef>

#include "model/projet/CProjet.h"

bool EstEclairementValide(double niveau) {
    if (niveau > 0) return true;
    // The exact comparison works because -9999 has an exact float value, so the mark survives
    // storage in a layer. It is tested before the kind of map, which would otherwise let it
    // through as a negative difference. A level of -50 is refused on a computed map and accepted
    // on a difference.
    if (niveau == ECLAIREMENT_NON_DEFINI) return false;
    // A difference of two maps may be 0 or negative and still be a result.
    const NatureCartographie nature = ProjetCourant ? ProjetCourant->GetNatureCartographie() : CARTO_CALCULEE;
    return nature == CARTO_DIFFERENCE || nature == CARTO_DIFFERENCE_RELATIVE;
}

// The counts are declared before the layers, so they are set when the layers are sized. With 4 x 3
// cells each coarse layer has 12 elements and the smoothed sizes are 20 x 15, while m_Lisse itself
// stays empty until Lisser.
CNiveauxEclairage::CNiveauxEclairage(int nx, int ny)
    : m_NbX(std::max(nx, 0)),
      m_NbY(std::max(ny, 0)),
      m_NbXLisse(m_NbX * FacteurLissage),
      m_NbYLisse(m_NbY * FacteurLissage),
      m_Calcule(static_cast<std::size_t>(m_NbX) * m_NbY, 0.0f),
      m_Saisi(static_cast<std::size_t>(m_NbX) * m_NbY, static_cast<float>(ECLAIREMENT_NON_DEFINI)) {}

double CNiveauxEclairage::GetEclairement(int ligne, int colonne) const {
    return DansGrille(ligne, colonne) ? m_Calcule[static_cast<std::size_t>(ligne) * m_NbY + colonne] : 0.0;
}

void CNiveauxEclairage::SetEclairement(int ligne, int colonne, double niveau) {
    if (DansGrille(ligne, colonne)) m_Calcule[static_cast<std::size_t>(ligne) * m_NbY + colonne] = static_cast<float>(niveau);
}

double CNiveauxEclairage::GetEclairementSaisi(int ligne, int colonne) const {
    return DansGrille(ligne, colonne) ? m_Saisi[static_cast<std::size_t>(ligne) * m_NbY + colonne] : 0.0;
}

void CNiveauxEclairage::SetEclairementSaisi(int ligne, int colonne, double niveau) {
    if (DansGrille(ligne, colonne)) m_Saisi[static_cast<std::size_t>(ligne) * m_NbY + colonne] = static_cast<float>(niveau);
}

double CNiveauxEclairage::GetEclairementLisse(int ligne, int colonne) const {
    if (ligne < 0 || colonne < 0 || ligne >= m_NbXLisse || colonne >= m_NbYLisse) return 0.0;
    const std::size_t indice = static_cast<std::size_t>(ligne) * m_NbYLisse + colonne;
    // ViderLissage leaves the smoothed sizes in place, so the range test above passes on an
    // emptied grid; this test on the real size is what makes it read 0.
    return indice < m_Lisse.size() ? m_Lisse[indice] : 0.0;
}

int CNiveauxEclairage::Lisser(bool saisi) {
    const std::vector<float>& couche = saisi ? m_Saisi : m_Calcule;
    m_Lisse.resize(static_cast<std::size_t>(m_NbXLisse) * m_NbYLisse, 0.0f);
    constexpr int dernier = FacteurLissage - 1;
    for (int r = 0; r < m_NbX; ++r) {
        for (int c = 0; c < m_NbY; ++c) {
            const bool valide = EstEclairementValide(couche[static_cast<std::size_t>(r) * m_NbY + c]);
            // Corners first, then the block between them.
            for (const int p : {0, dernier}) {
                for (const int q : {0, dernier}) {
                    const std::size_t indice =
                        static_cast<std::size_t>(r * FacteurLissage + p) * m_NbYLisse + c * FacteurLissage + q;
                    // Two valid neighbours average the same four cells at a shared corner, so
                    // their blocks meet without a step.
                    m_Lisse[indice] = valide ? static_cast<float>(MoyenneCoin(couche, r, c, p, q)) : 0.0f;
                }
            }
            InterpolerCellule(r, c, valide);
        }
    }
    return 1;
}

// For corner (0, 4) of cell (2, 3) the cells are (2, 3), (1, 3), (2, 4) and (1, 4). With levels
// 100, 200, the mark and 300 the mean is 600 / 3 = 200. Cells beyond the border are left out of
// the count too.
double CNiveauxEclairage::MoyenneCoin(const std::vector<float>& couche, int r, int c, int p, int q) const {
    const int dr = p == 0 ? -1 : 1;
    const int dc = q == 0 ? -1 : 1;
    const int lignes[] = {r, r + dr, r, r + dr};
    const int colonnes[] = {c, c, c + dc, c + dc};
    double somme = 0;
    int nombre = 0;
    for (int k = 0; k < 4; ++k) {
        if (!DansGrille(lignes[k], colonnes[k])) continue;
        const double niveau = couche[static_cast<std::size_t>(lignes[k]) * m_NbY + colonnes[k]];
        // A missing level is no level: averaging the mark itself would drag the corner of a
        // valid neighbour thousands of lux below zero.
        if (niveau == ECLAIREMENT_NON_DEFINI) continue;
        somme += niveau;
        ++nombre;
    }
    // The cell itself is valid, so at least it was counted.
    return nombre > 0 ? somme / nombre : 0.0;
}

void CNiveauxEclairage::InterpolerCellule(int r, int c, bool valide) {
    constexpr int dernier = FacteurLissage - 1;
    const int r0 = r * FacteurLissage, c0 = c * FacteurLissage;
    auto S = [&](int i, int j) -> float& { return m_Lisse[static_cast<std::size_t>(i) * m_NbYLisse + j]; };
    // A valid cell is interpolated whatever the sign of its corners (a difference of maps may be
    // negative); one that is not a result stays 0 throughout.
    for (const int ligne : {r0, r0 + dernier}) {
        const double a = S(ligne, c0), b = S(ligne, c0 + dernier);
        // Corners 100 and 200 give 125, 150 and 175 between them.
        for (int k = 1; k < dernier; ++k) S(ligne, c0 + k) = valide ? static_cast<float>(a + (b - a) * k / dernier) : 0.0f;
    }
    // Runs over all five columns, the outer ones included, and starts from the two rows filled
    // just above.
    for (int m = 0; m <= dernier; ++m) {
        const double a = S(r0, c0 + m), b = S(r0 + dernier, c0 + m);
        for (int k = 1; k < dernier; ++k) S(r0 + k, c0 + m) = valide ? static_cast<float>(a + (b - a) * k / dernier) : 0.0f;
    }
}
