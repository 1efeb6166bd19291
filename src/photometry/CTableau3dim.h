#pragma once
// A dense three-dimensional array of 32-bit floats whose every access is bounds-checked: the
// intensity table of a photometric volume, the volumes of fitting-zone cells, working tables of
// the engine input writers. Element (i, j, k) is at the flat index (i x Dim2 + j) x Dim3 + k.
// Values are given and returned as doubles and stored as floats. Copies are deep.
//
// Indices are unsigned: a negative int passed as an index is a huge value, and out of range.
#include <cstddef>
#include <cstdint>
#include <vector>

class CTableau3dim {
public:
    CTableau3dim() = default;
    CTableau3dim(std::uint32_t dim1, std::uint32_t dim2, std::uint32_t dim3) { Redimensionner(dim1, dim2, dim3); }

    // Drops the contents and sizes the array to dim1 x dim2 x dim3 elements, all 0.
    void Redimensionner(std::uint32_t dim1, std::uint32_t dim2, std::uint32_t dim3);

    // True for a finite value within the range of a float, which the table stores rounded to the
    // nearest float. Readers refuse any other: narrowing a larger one is undefined, and infinity
    // or NaN would be written out as text that no reader takes back.
    static bool ValeurAdmise(double valeur);

    // 1, or -1 (nothing stored) when an index is out of range or the value is finite but beyond
    // the range of a float.
    int SetValeur(std::size_t indice, double valeur);
    int SetValeur(std::uint32_t i, std::uint32_t j, std::uint32_t k, double valeur);
    // The element, or 0.0 when an index is out of range: the interpolators rely on reading 0
    // just outside the table.
    double GetValeur(std::size_t indice) const;
    double GetValeur(std::uint32_t i, std::uint32_t j, std::uint32_t k) const;

    std::size_t GetTaille() const { return m_Valeurs.size(); }
    std::uint32_t GetDim1() const { return m_Dim1; }
    std::uint32_t GetDim2() const { return m_Dim2; }
    std::uint32_t GetDim3() const { return m_Dim3; }

private:
    bool DansTableau(std::uint32_t i, std::uint32_t j, std::uint32_t k) const {
        return i < m_Dim1 && j < m_Dim2 && k < m_Dim3;
    }
    std::size_t Indice(std::uint32_t i, std::uint32_t j, std::uint32_t k) const {
        return (static_cast<std::size_t>(i) * m_Dim2 + j) * m_Dim3 + k;
    }

    std::vector<float> m_Valeurs;
    std::uint32_t m_Dim1 = 0, m_Dim2 = 0, m_Dim3 = 0;
};
