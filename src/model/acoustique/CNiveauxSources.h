#pragma once
// The per-source levels of a propagation result, shared by the cells of the acoustic map: one
// block of a value per cell for each source and column, in the order the engine writes them.
// A large hall's table has cells x sources x columns values, far more than memory should hold
// for windows that show a band or a few rows at a time: it stays in a temporary file, and only
// the pages a window reads come into memory.
#include <cstddef>
#include <memory>

#include "platform/TableauTemporaire.h"

class CNiveauxSources {
public:
    // `table` holds sources x colonnes blocks of `cellules` values, written and ended.
    CNiveauxSources(int sources, int colonnes, int cellules, std::unique_ptr<CTableauTemporaire> table)
        : m_Sources(sources), m_Colonnes(colonnes), m_Cellules(cellules), m_Table(std::move(table)) {}

    int NbSources() const { return m_Sources; }
    int NbColonnes() const { return m_Colonnes; }
    int NbCellules() const { return m_Cellules; }

    // The level of cell `cellule` for element `indice` of its sources x columns table (row by
    // row); 0 outside the table.
    float Niveau(int cellule, int indice) const {
        if (cellule < 0 || cellule >= m_Cellules || indice < 0 || indice >= m_Sources * m_Colonnes) return 0.0f;
        const std::size_t position =
            static_cast<std::size_t>(indice) * static_cast<std::size_t>(m_Cellules) + static_cast<std::size_t>(cellule);
        return position < m_Table->Nombre() ? m_Table->Valeurs()[position] : 0.0f;
    }

    // The block of element `indice`: the level of every cell, Niveau(cellule, indice) being its
    // value `cellule`. Null outside the table.
    const float* Bloc(int indice) const {
        if (indice < 0 || indice >= m_Sources * m_Colonnes) return nullptr;
        const std::size_t debut = static_cast<std::size_t>(indice) * static_cast<std::size_t>(m_Cellules);
        return debut + static_cast<std::size_t>(m_Cellules) <= m_Table->Nombre() ? m_Table->Valeurs() + debut : nullptr;
    }

    // Tells the system that the block of element `indice` is about to be read (see
    // CTableauTemporaire::Annoncer); nothing outside the table.
    void AnnoncerBloc(int indice) const {
        if (indice < 0 || indice >= m_Sources * m_Colonnes) return;
        m_Table->Annoncer(static_cast<std::size_t>(indice) * static_cast<std::size_t>(m_Cellules),
                          static_cast<std::size_t>(m_Cellules));
    }

private:
    int m_Sources = 0;
    int m_Colonnes = 0;
    int m_Cellules = 0;
    std::unique_ptr<CTableauTemporaire> m_Table;
};
