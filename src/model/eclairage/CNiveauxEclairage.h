#pragma once
// The illuminance levels of one grid of calculation cells: a lighting calculation surface, or
// one face of a plane. Three layers: the computed levels (engine results, or a combination of
// maps), the levels entered by hand on a manual map, and a five-times finer smoothed grid built
// on demand for drawing a smoothed map and emptied right after (Lisser ... GetEclairementLisse
// ... ViderLissage). Grids are owned by their surface or plane and never saved.
//
// Cell (row i, column j) of a coarse layer is element i x NbY + j; smoothed sub-cell (i, j) is
// element i x NbYLisse + j and lies in coarse cell (i / 5, j / 5). Reads outside a layer give 0,
// writes outside are ignored. Levels are stored as floats and computed on as doubles.
#include <vector>

#include "model/projet/CEntite.h"

// The mark of a missing level; a cell holding it is never a result.
inline constexpr double ECLAIREMENT_NON_DEFINI = -9999.0;

// Largest number of cells of a grid along either direction that a record may ask for.
inline constexpr int kNbCellulesEclairageMax = 1000;

// True when the level counts as a result: above 0, or, while the project's maps are a
// difference or a relative difference of two maps, anything but ECLAIREMENT_NON_DEFINI.
// Without a current project the maps count as computed.
bool EstEclairementValide(double niveau);

class CNiveauxEclairage : public CEntite {
public:
    // Each coarse cell becomes FacteurLissage x FacteurLissage smoothed sub-cells.
    static constexpr int FacteurLissage = 5;

    // nx rows and ny columns (a negative count is taken as 0): computed levels 0, entered
    // levels ECLAIREMENT_NON_DEFINI, no smoothed grid. Entity number 0.
    explicit CNiveauxEclairage(int nx = 0, int ny = 0);

    // Grids are not saved: nothing is written or read; 1.
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return TYPE_NIVEAUX_ECLAIRAGE; }

    int GetNbX() const { return m_NbX; }
    int GetNbY() const { return m_NbY; }
    int GetNbXLisse() const { return m_NbXLisse; }
    int GetNbYLisse() const { return m_NbYLisse; }

    double GetEclairement(int ligne, int colonne) const;
    void SetEclairement(int ligne, int colonne, double niveau);
    double GetEclairementSaisi(int ligne, int colonne) const;
    void SetEclairementSaisi(int ligne, int colonne, double niveau);
    // Smoothed row and column; 0 while the grid is not smoothed.
    double GetEclairementLisse(int ligne, int colonne) const;

    // Builds the smoothed grid from the entered layer (saisi) or the computed layer: every
    // sub-cell of a cell that is not a result is 0; the corners of a valid cell take the mean of
    // the cells meeting there, and the rest of its block is interpolated bilinearly between
    // them. 1.
    int Lisser(bool saisi);
    // Empties the smoothed grid; its sizes stay.
    void ViderLissage() { m_Lisse.clear(); }

    // The layers themselves, row by row.
    const std::vector<float>& GetCouche() const { return m_Calcule; }
    const std::vector<float>& GetCoucheSaisie() const { return m_Saisi; }
    const std::vector<float>& GetCoucheLissee() const { return m_Lisse; }

private:
    bool DansGrille(int ligne, int colonne) const {
        return ligne >= 0 && colonne >= 0 && ligne < m_NbX && colonne < m_NbY;
    }
    // Mean of the cells of `couche` that meet at corner (p, q) of cell (r, c); p and q are 0 or
    // FacteurLissage - 1.
    double MoyenneCoin(const std::vector<float>& couche, int r, int c, int p, int q) const;
    // Fills the block of cell (r, c) from its four corner sub-cells, or with 0 when the cell is
    // not a result.
    void InterpolerCellule(int r, int c, bool valide);

    int m_NbX = 0, m_NbY = 0;
    int m_NbXLisse = 0, m_NbYLisse = 0;
    std::vector<float> m_Calcule;
    std::vector<float> m_Lisse;
    std::vector<float> m_Saisi;
};
