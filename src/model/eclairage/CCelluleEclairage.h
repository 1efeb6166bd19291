#pragma once
// A lighting calculation surface (a work plane): the parallelogram of three corner points,
// divided into NbX x NbY cells at which the lighting engine computes illuminances. NbX cells run
// from point 1 towards point 2, NbY from point 1 towards point 3; the fourth corner is
// point 2 + point 3 - point 1. It owns the illuminance grids the result readers attach: one for
// artificial lighting and one per natural result.
#include <array>
#include <cstdint>
#include <memory>

#include "model/projet/CEntiteGraphique.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"

// The natural results of a surface, indexing its natural grids.
enum TypeResultatNaturel : std::uint8_t {
    RESULTAT_CIEL = 0,
    RESULTAT_SOLEIL_DIRECT = 1,
    RESULTAT_SOLEIL_INDIRECT = 2,
    RESULTAT_FACTEUR_LUMIERE_JOUR = 3,   // percent; horizontal surfaces only
};
inline constexpr int kNbResultatsNaturels = 4;

class CCelluleEclairage : public CEntiteGraphique {
public:
    // Points at the origin, no cells, no grids.
    CCelluleEclairage() = default;
    // The points and counts; the copy has no grids, number 0 and no drawing.
    CCelluleEclairage(const CCelluleEclairage& autre);
    CCelluleEclairage& operator=(const CCelluleEclairage&) = delete;

    // "cee<n>\tx1\ty1\tz1\tx2\ty2\tz2\tx3\ty3\tz3\tNbX\tNbY\t\n"; 1, or -1 on a write error.
    int Ecrire(FILE* fichier) override;
    // The three points and the counts; 1, or -1 for a malformed record or counts out of range
    // (nothing is changed then). The grids are not in the record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_CELLULE_ECLAIRAGE; }
    // A surface takes part in lighting projects only.
    bool EstCalculable() const override;

    // The cell lines as one block named after the surface, drawn by one insert on "L_CELLULE",
    // and the name as label at point 1 in the four views. Nothing without a drawing database; 1.
    int Dessiner() override;
    // The mesh on the 3-D canvas in its own colour; 1.
    int Dessiner3D() const override { return DessinerMaillage(true, false); }
    // The current project's building contains the four corners; false without a building.
    bool EstDansBatiment() const override;
    // Transforms the three points.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The box of the four corners; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    // The outline and the cell lines, on the 3-D canvas (canvas; in black when noir) or into
    // the current chart line series; 1.
    int DessinerMaillage(bool canvas, bool noir) const;
    int DessinerMaillageNoir() const { return DessinerMaillage(true, true); }
    int DessinerMaillageSerie() const { return DessinerMaillage(false, false); }

    // The corners in drawing order: point 1, point 2, point 2 + point 3 - point 1, point 3; 1.
    int GetSommets(std::array<CPoint3D, 4>& sommets) const;
    // The three points at one height (1e-5, relative).
    bool EstHorizontal() const;

    const CPoint3D& GetPoint1() const { return m_Points[0]; }
    const CPoint3D& GetPoint2() const { return m_Points[1]; }
    const CPoint3D& GetPoint3() const { return m_Points[2]; }
    void SetPoint1(double x, double y, double z) { m_Points[0] = CPoint3D(x, y, z); }
    void SetPoint2(double x, double y, double z) { m_Points[1] = CPoint3D(x, y, z); }
    void SetPoint3(double x, double y, double z) { m_Points[2] = CPoint3D(x, y, z); }
    // Changing a count does not resize the grids already attached.
    std::uint32_t GetNbX() const { return m_NbX; }
    void SetNbX(std::uint32_t nb) { m_NbX = nb; }
    std::uint32_t GetNbY() const { return m_NbY; }
    void SetNbY(std::uint32_t nb) { m_NbY = nb; }

    // The artificial-lighting grid; the surface owns it. Null when absent.
    CNiveauxEclairage* GetNiveauxEclairage() const { return m_Niveaux.get(); }
    void SetNiveauxEclairage(std::unique_ptr<CNiveauxEclairage> niveaux) { m_Niveaux = std::move(niveaux); }
    void SupprimerNiveauxEclairage() { m_Niveaux.reset(); }
    // A natural grid, by TypeResultatNaturel; null when absent or for an index out of range.
    CNiveauxEclairage* GetNiveauxEclairageNaturel(int indice) const;
    // Ignored for an index out of range.
    void SetNiveauxEclairageNaturel(int indice, std::unique_ptr<CNiveauxEclairage> niveaux);
    void SupprimerNiveauxEclairageNaturel();
    // Cells i < NbX, j < NbY of the grids present: the entered layer back to "no level"
    // (saisi), or the computed layer back to 0. No grid is created or deleted.
    void ReinitialiserEclairementArtificiel(bool saisi);
    void ReinitialiserEclairementNaturel(bool saisi);

    // The natural level of a cell from the computed layers, the smoothed grids (smoothed row and
    // column) or the entered layers: total (sky + direct sun + indirect sun), sky alone, or the
    // daylight factor (grid 3); any other display 0. A missing grid, or one that does not hold
    // the cell, counts 0.
    double GetEclairementNaturel(TypeAffichageEclairage affichage, int ligne, int colonne) const;
    double GetEclairementNaturelLisse(TypeAffichageEclairage affichage, int ligne, int colonne) const;
    double GetEclairementNaturelSaisi(TypeAffichageEclairage affichage, int ligne, int colonne) const;
    // The value shown for a cell, or a smoothed sub-cell (lisse): from the smoothed, else the
    // entered (saisi), else the computed layer of the artificial grid or of the natural ones;
    // 0 for another lighting kind, a missing grid or a cell outside its grid.
    double GetValeurCellule(int ligne, int colonne, TypeAffichageEclairage affichage, TypeEclairage type,
                            bool saisi, bool lisse) const;
    // The smallest and largest valid value of the entered or computed cells (0 and 0 when none);
    // 1. -1 with 0 and 0 when the grid the kind needs is missing: the artificial one, or the
    // sky for natural lighting (no grid serves another kind).
    int ChercherMinMax(double& min, double& max, TypeAffichageEclairage affichage, TypeEclairage type,
                       bool saisi) const;
    // Colours the valid cells (or smoothed sub-cells) into the map's colour grid; the grids
    // smoothed for it are emptied again after. The face is not used (planes take one). -1,
    // nothing drawn, under the conditions of ChercherMinMax; else 1.
    int DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type, TypeAffichageEclairage affichage);

private:
    // The grid the map of that lighting kind needs, or null.
    CNiveauxEclairage* GrilleRequise(TypeEclairage type) const;

    std::array<CPoint3D, 3> m_Points;
    std::uint32_t m_NbX = 0, m_NbY = 0;
    std::unique_ptr<CNiveauxEclairage> m_Niveaux;
    std::array<std::unique_ptr<CNiveauxEclairage>, kNbResultatsNaturels> m_NiveauxNaturels;
};
