/*
 * Keeps the table's elements in one flat vector, where a write out of range is refused and a read
 * out of range gives 0.
 */
#include "photometry/CTableau3dim.h"

#include <cfloat>
#include <cmath>

namespace {

// Infinity and NaN convert exactly; a finite value beyond the largest float has no conversion.
bool ConvertibleEnFloat(double valeur) { return !std::isfinite(valeur) || std::fabs(valeur) <= FLT_MAX; }

}  // namespace

bool CTableau3dim::ValeurAdmise(double valeur) { return std::isfinite(valeur) && std::fabs(valeur) <= FLT_MAX; }

void CTableau3dim::Redimensionner(std::uint32_t dim1, std::uint32_t dim2, std::uint32_t dim3) {
    // Widened before multiplying: in 32 bits, 65536 x 65536 x 1 would wrap to 0 elements.
    m_Valeurs.assign(static_cast<std::size_t>(dim1) * dim2 * dim3, 0.0f);
    m_Dim1 = dim1;
    m_Dim2 = dim2;
    m_Dim3 = dim3;
}

int CTableau3dim::SetValeur(std::size_t indice, double valeur) {
    // Infinity and NaN pass this test and are stored, though ValeurAdmise refuses them.
    if (indice >= m_Valeurs.size() || !ConvertibleEnFloat(valeur)) return -1;
    m_Valeurs[indice] = static_cast<float>(valeur);
    return 1;
}

int CTableau3dim::SetValeur(std::uint32_t i, std::uint32_t j, std::uint32_t k, double valeur) {
    if (!DansTableau(i, j, k) || !ConvertibleEnFloat(valeur)) return -1;
    m_Valeurs[Indice(i, j, k)] = static_cast<float>(valeur);
    return 1;
}

double CTableau3dim::GetValeur(std::size_t indice) const {
    return indice < m_Valeurs.size() ? m_Valeurs[indice] : 0.0;
}

double CTableau3dim::GetValeur(std::uint32_t i, std::uint32_t j, std::uint32_t k) const {
    // Each index is checked by itself: in a 2 x 3 x 1 table, (0, 3, 0) would otherwise read flat
    // index 3, which is element (1, 0, 0).
    return DansTableau(i, j, k) ? m_Valeurs[Indice(i, j, k)] : 0.0;
}
