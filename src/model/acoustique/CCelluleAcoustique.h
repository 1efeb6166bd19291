#pragma once
// A receiver cell: a small cube of the premises around a centre point, in which the engine counts
// the energy of the rays that cross it. The project owns the cells of the acoustic map; decay
// zones and calculation cases own their own. The cube's size depends only on the calculation
// type and is kept in one table for the whole program; each kind of record that carries a size
// restores its entry when read.
//
// After a calculation a cell holds the levels computed for it (a table of rows x columns: sources
// x bands or cases, or one row), their totals, levels entered by hand and reverberation times.
// The map cells of a propagation result read theirs from a table all of them share
// (CNiveauxSources); a change of one cell's levels gives it a table of its own.
// None of them is saved in the project file, and a copy starts without them.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"

class CBoitesVolumes;
class CNiveauxSources;

class CCelluleAcoustique : public CEntiteGraphique {
public:
    // Level entered by hand: none.
    static constexpr float kNiveauNonSaisi = -9999.0f;

    // --- The size table, one entry per calculation type, in metres: the edge of the cube and the
    // diameter of the sphere that draws it.
    // Propagation 1.0, DL2 1.0, Tr 0.2, D2S 0.2, DN 0.2.
    static void InitialiserDiametres();
    // The size of the current project's current type (Propagation without a project).
    static double GetDiametreCourant();
    static int SetDiametreCourant(double diametre);
    // The size of a type; 0 for a type outside the table.
    static double GetDiametre(int type);
    // 1 set; -1 for a type outside the table or a size that is not DiametreValide, which leave
    // the table as it was.
    static int SetDiametre(int type, double diametre);

    // The sizes a cell may have, bounds included. "%lf" keeps six decimals: from a millimetre on,
    // a saved size keeps at least four significant digits (below 5e-7 it would be saved as 0);
    // a kilometre is beyond any room the engine models.
    static constexpr double kDiametreMin = 1e-3;
    static constexpr double kDiametreMax = 1e3;
    // Within [kDiametreMin, kDiametreMax] (so finite and not NaN).
    static bool DiametreValide(double diametre) { return diametre >= kDiametreMin && diametre <= kDiametreMax; }

    // Centre (0, 0, 0), no results.
    CCelluleAcoustique() = default;
    // The centre only: no results, number 0, no drawing.
    CCelluleAcoustique(const CCelluleAcoustique& autre);
    CCelluleAcoustique& operator=(const CCelluleAcoustique&) = delete;
    ~CCelluleAcoustique() override = default;

    // Record: name, centre x, y, z, Propagation size; 1. Reading stores the size as that of
    // Propagation; -1 for a malformed record or a size that is not DiametreValide.
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_CELLULE_ACOUSTIQUE; }
    // Acoustic project whose current type is Propagation.
    bool EstCalculable() const override;

    // A coarse sphere of the current size. In Propagation it goes on "L_CELLULE" with the name as
    // label in the four views; for the other types it is only made, and the zone or case that
    // owns the cell puts it into its own block.
    int Dessiner() override;
    // Maroon: a flat circle in Propagation, a wire sphere for the other types.
    int Dessiner3D() const override;
    // A maroon bubble of the current size at the centre, on the map's plane.
    int DessinerSerie2D() const override;
    // The same in red.
    int Dessiner3DSelection() const;
    // Erases the cell's drawing and draws it again; 1.
    int Redessiner();
    // The current project's building contains the centre at least half the current size from its
    // boundary. Without a project or a building: inside, as planes answer.
    bool EstDansBatiment() const override;
    // 1 when the cell's cube lies inside the box of an obstacle volume of the current project,
    // bounds included, else 0: the acoustic map leaves such cells out.
    int EstDansUnVolume() const;
    // The same against the volumes' boxes gathered once, for many cells.
    int EstDansUnVolume(const CBoitesVolumes& volumes) const;
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The cube: centre -/+ half the current size; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    CPoint3D GetCentre() const { return m_Centre; }
    void SetCentre(const CPoint3D& centre) { m_Centre = centre; }
    void SetCentre(double x, double y, double z) { m_Centre = CPoint3D(x, y, z); }
    double GetX() const { return m_Centre.x; }
    double GetY() const { return m_Centre.y; }
    double GetZ() const { return m_Centre.z; }

    // --- Results. Element (row, column) of the level table is at row x column count + column;
    // the row and column counts are shared by every cell (the last sizing wins).
    static int GetNbLignesNiveaux() { return s_NbLignes; }
    static int GetNbColonnesNiveaux() { return s_NbColonnes; }
    // Sets the shared counts and resizes the table (values kept, new ones 0).
    void DimensionnerNiveaux(int lignes, int colonnes);
    // One-row form: row count 0, column count `colonnes`.
    void DimensionnerNiveaux(int colonnes);
    void SetNiveau(int ligne, int colonne, float valeur);
    float GetNiveau(int ligne, int colonne) const;
    void SetNiveau(int indice, float valeur);
    float GetNiveau(int indice) const;
    void SetNiveaux(std::vector<float> niveaux);
    // A copy of the whole table.
    std::vector<float> GetNiveaux() const;
    // The table is cell `indice` of the shared one: sets the shared counts to its sources and
    // columns.
    void SetNiveauxPartages(std::shared_ptr<const CNiveauxSources> niveaux, int indice);
    // The shared table the levels are read from (null when the cell has its own) and the cell's
    // place in it: for the sums over many cells, which read its blocks directly.
    const CNiveauxSources* GetNiveauxPartages() const { return m_NiveauxPartages.get(); }
    int GetIndicePartage() const { return m_IndicePartage; }

    void DimensionnerNiveauxTotaux(int n);
    void SetNiveauTotal(int indice, float valeur);
    float GetNiveauTotal(int indice) const;
    void SetNiveauxTotaux(std::vector<float> niveaux) { m_NiveauxTotaux = std::move(niveaux); }

    // New values kNiveauNonSaisi.
    void DimensionnerNiveauxSaisis(int n);
    void SetNiveauSaisi(int indice, float valeur);
    float GetNiveauSaisi(int indice) const;
    int GetNbNiveauxSaisis() const { return static_cast<int>(m_NiveauxSaisis.size()); }

    void DimensionnerTr(int n);
    void SetTr(int indice, float valeur);
    float GetTr(int indice) const;

    // Empties the four result vectors.
    void ViderResultats();

private:
    static inline double s_Diametres[kNbTypesCalcul] = {1.0, 1.0, 0.2, 0.2, 0.2};
    static inline int s_NbLignes = 0;
    static inline int s_NbColonnes = 0;

    // Gives the cell its own copy of a shared table.
    void DetacherNiveaux();

    CPoint3D m_Centre;
    std::vector<float> m_Niveaux;
    std::shared_ptr<const CNiveauxSources> m_NiveauxPartages;
    int m_IndicePartage = -1;
    std::vector<float> m_NiveauxTotaux;
    std::vector<float> m_NiveauxSaisis;
    std::vector<float> m_Tr;
};
