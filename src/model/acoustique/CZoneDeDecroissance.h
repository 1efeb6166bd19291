#pragma once
// A decay zone, the set-up of the DL2 calculation type: one omnidirectional source of pink noise
// and up to four straight lines of receiver cells running from it along +x, -x, +y and -y, at
// fixed distances (3, 4, 6, 8, 12, 16, 24 m) and at the height 1.2 m. The engine computes the
// level in every cell; the decay per doubling of distance of each line is fitted from them.
//
// The zone owns its source, its source type (which holds the emission spectrum) and its cells.
// Its cells are always those that the last placement made from its fields: every move, record
// read and change of the DL2 cell size places them again, which drops the levels they held.
// Wherever the cells are numbered as one sequence (engine input, results), the order is the x+
// cells nearest first, then x-, y+ and y-.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/acoustique/CMontageAcoustique.h"
#include "model/geometrie/CPoint.h"

class CCelluleAcoustique;
class CSourceAcoustique;
class CTypeSourceAcoustique;

// Measuring directions of a zone.
enum DirectionDecroissance : int { DIRECTION_X_PLUS = 0, DIRECTION_X_MOINS = 1, DIRECTION_Y_PLUS = 2, DIRECTION_Y_MOINS = 3 };
inline constexpr int kNbDirectionsDecroissance = 4;

class CZoneDeDecroissance : public CMontageAcoustique {
public:
    // Steps between successive cells of a direction, in metres, from the source outwards.
    static constexpr std::array<double, 7> kPasDistance = {3, 1, 2, 2, 4, 4, 8};
    static constexpr int kNbCellulesMaxDirection = static_cast<int>(kPasDistance.size());
    // Height of every cell, whatever the source's height.
    static constexpr double kHauteurCellules = 1.2;

    // New source and source type, power 0, no direction, every length 24 m, no cells.
    CZoneDeDecroissance();
    // Copies of the source, the type and every cell (centre only); power, directions, lengths.
    CZoneDeDecroissance(const CZoneDeDecroissance& autre);
    CZoneDeDecroissance& operator=(const CZoneDeDecroissance&) = delete;
    ~CZoneDeDecroissance() override;

    // Record: name, label, source x, y, z, ray count, power, DL2 cell size, the four direction
    // flags and the four lengths. Reading takes records without the lengths (24 m each), sets the
    // DL2 cell size and places the cells; -1 for a malformed record or a size out of the cells'
    // range.
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_ZONE_DE_DECROISSANCE; }
    // Source height within 0.01 - 1.5 m in an acoustic project whose current type is DL2.
    bool EstCalculable() const override;

    // One block of the source, the cells and the dotted lines from the source through the cells
    // of each direction, inserted at the origin; the name as label at the source.
    int Dessiner() override;
    int Dessiner3D() const override;
    // The source and the cells of one direction, highlighted.
    int Dessiner3DSelection(int direction) const;
    // Forgets the handles of the zone, of every cell and of the source.
    void OublierDessin() override;
    // Selects (deselects) the source and every cell, then the zone.
    int Selectionner(int face) override;
    int Deselectionner(int face) override;
    // The source's test.
    bool EstDansBatiment() const override;
    // Moves the source, then places the cells again: the lines stay along the axes.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The box of the source and of every cell; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    // --- The zone's fields. None of the setters places the cells again: call GenererCellules.
    double GetPuissance() const { return m_Puissance; }
    void SetPuissance(double puissance) { m_Puissance = puissance; }
    void SetDirections(bool xPlus, bool xMoins, bool yPlus, bool yMoins);
    bool GetDirectionXPlus() const { return m_Directions[DIRECTION_X_PLUS]; }
    bool GetDirectionXMoins() const { return m_Directions[DIRECTION_X_MOINS]; }
    bool GetDirectionYPlus() const { return m_Directions[DIRECTION_Y_PLUS]; }
    bool GetDirectionYMoins() const { return m_Directions[DIRECTION_Y_MOINS]; }
    void SetLongueurs(double xPlus, double xMoins, double yPlus, double yMoins);
    double GetLongueurXPlus() const { return m_Longueurs[DIRECTION_X_PLUS]; }
    double GetLongueurXMoins() const { return m_Longueurs[DIRECTION_X_MOINS]; }
    double GetLongueurYPlus() const { return m_Longueurs[DIRECTION_Y_PLUS]; }
    double GetLongueurYMoins() const { return m_Longueurs[DIRECTION_Y_MOINS]; }

    // --- Cells
    // Computes the source spectrum, then places the cells of every enabled direction.
    void GenererCellules();
    // The source type's spectrum from the power: in octave analysis the inner bands share the
    // power and the first and last bands are 99 dB lower; in case analysis every case gets it.
    void CalculerSpectreSource();
    int GetNbCellulesXPlus() const { return GetNbCellules(DIRECTION_X_PLUS); }
    int GetNbCellulesXMoins() const { return GetNbCellules(DIRECTION_X_MOINS); }
    int GetNbCellulesYPlus() const { return GetNbCellules(DIRECTION_Y_PLUS); }
    int GetNbCellulesYMoins() const { return GetNbCellules(DIRECTION_Y_MOINS); }
    // Total over the four directions.
    int GetNbCellules() const;
    // Count of one direction; 0 outside 0..3.
    int GetNbCellules(int direction) const;
    // The index-th cell of a direction, nearest first; null for a direction outside 0..3 or an
    // index outside the direction's cells.
    CCelluleAcoustique* GetCellule(int direction, int indice) const;
    // The cell at that place of the global order (x+, x-, y+, y-); null outside.
    CCelluleAcoustique* GetCellule(int indice) const;
    // Erases the drawings of the source, the cells and the zone, places the cells again and draws
    // the zone; 1. Called after the DL2 cell size changed.
    int ReconstruireCellules();
    // Empties the results of every cell.
    void ViderResultats();
    // Some cell holds an entered level (other than CCelluleAcoustique::kNiveauNonSaisi), at any
    // index, or at that index.
    bool ANiveauxSaisis() const;
    bool ANiveauSaisi(int indice) const;

    // --- Results
    // The DL2 fit of one direction: the computed level of each cell at `indice` of its level
    // table against the base-2 logarithm of its distance from the source, by least squares. The
    // slope is the decay in dB per doubling of distance. 1; -1, outputs untouched, when the
    // direction has fewer than two cells, a cell holds no level at that index, or the fit fails.
    int CalculerRegressionDirection(int direction, int indice, double& pente, double& ordonnee, double& correlation,
                                    double& sigma) const;

    // --- The distance table
    // The sum of the steps, 24 m: the default length.
    static double DistanceMaximale();
    static double PremiereDistance() { return kPasDistance[0]; }
    // Distance from the source of the i-th cell of a direction (0..6).
    static double DistanceCellule(int i);
    // "x+", "x-", "y+", "y-"; "x+" for any other value.
    static const char* NomDirection(int direction);
    // 0..3 for those names exactly; 0 for any other text.
    static int IndiceDirection(const std::string& nom);

private:
    // Steps of the placement walk along one direction.
    void PremiereAbscisse(int direction, double& coordonnee);
    void AbscisseSuivante(int direction, double& coordonnee);
    bool CelluleSuivanteAdmise(double longueur) const;
    void SupprimerCellules();

    std::array<CCellulesAcoustiques, kNbDirectionsDecroissance> m_Cellules;
    double m_Puissance = 0;
    std::array<bool, kNbDirectionsDecroissance> m_Directions = {false, false, false, false};
    std::array<double, kNbDirectionsDecroissance> m_Longueurs;
    int m_Pas = 0;   // step counter of the placement walk
};

// The limit values of the DL2 for a floor area in m2: empty room and fitted room; 1.
int CalculerDL2Reglementaires(double& vide, double& encombre, double surface);
