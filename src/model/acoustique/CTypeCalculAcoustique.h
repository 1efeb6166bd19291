#pragma once
// Calculation cases of the Tr, D2S and DN types. These types do not use the project's free
// sources and receiver cells: each case is one source position with its own ordered list of
// receiver cells (the order of the results). The project keeps one list of cases per type.
//
// A case owns its source (label, position, ray count; its type link stays empty), a source type
// whose spectrum is the case's emission spectrum, and its cells. The receiver-cell size is not
// kept in the case: all cases of a type share that type's entry of the cell size table, which
// every case record carries and restores. A copy is deep and has no results.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/acoustique/CMontageAcoustique.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"

class CBruit;
class CCelluleAcoustique;
class CSourceAcoustique;
class CTypeSourceAcoustique;

class CTypeCalculAcoustique : public CMontageAcoustique {
public:
    // Most cells a case record may hold.
    static constexpr int kNbCellulesMax = 100000;

    ~CTypeCalculAcoustique() override;

    // The calculation type of the case's class.
    virtual TypeCalcul GetTypeCalcul() const = 0;

    // Record of the case, with the cell size of its type: 1. Reading returns the size it read
    // and sets it as its type's; -1 for a malformed record.
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    // Acoustic project whose current type is the case's.
    bool EstCalculable() const override;

    // Draws the case in its own mode: lines from the source to every cell (star) or from the
    // source through the cells in order (chain).
    int Dessiner() override;
    int Dessiner3D() const override;
    int Dessiner3DSelection() const;
    // Forgets the handles of the case, of the source and of every cell.
    void OublierDessin() override;
    // Selects (deselects) the source and every cell, then the case.
    int Selectionner(int face) override;
    int Deselectionner(int face) override;
    // The source and every cell lie in the building.
    bool EstDansBatiment() const override;
    // Moves the source and every cell.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The box of the source and of every cell; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    int GetNbCellules() const { return static_cast<int>(m_Cellules.size()); }
    // Null when the index is negative or not below the count.
    CCelluleAcoustique* GetCellule(int indice) const;
    CCellulesAcoustiques& GetCellules() { return m_Cellules; }
    const CCellulesAcoustiques& GetCellules() const { return m_Cellules; }
    // The case takes the given cells and frees those it had; 1.
    int SetCellules(CCellulesAcoustiques cellules);
    // Smallest and largest distance from the source to a cell centre; 2147483647 and 0 without cells.
    double GetDistanceMin() const;
    double GetDistanceMax() const;

    // The record with the given cell size; 1.
    int EcrireCas(FILE* fichier, double diametre);
    // Reads the record; `diametre` gets the cell size it holds. -1 for a malformed record or a
    // size out of the cells' range, which leaves the case as it was.
    int LireCas(FILE* fichier, double& diametre);
    int DessinerCas(bool etoile);
    int DessinerCas3D(bool etoile) const;
    int DessinerCas3DSelection(bool etoile) const;
    // Erases the drawings of the source, the cells and the case and draws the case again; 1.
    // Called for every case of a type after its cell size changed.
    int Redessiner();

protected:
    // New source, new source type with the project's band or case count of zeros, no cells.
    CTypeCalculAcoustique();
    // Deep copy: source, type, and each cell's centre.
    CTypeCalculAcoustique(const CTypeCalculAcoustique& autre);
    CTypeCalculAcoustique& operator=(const CTypeCalculAcoustique&) = delete;

    // Star for Tr and DN, chain for D2S.
    virtual bool EnEtoile() const = 0;

private:
    // The case's cells as the one line of the drawing helpers.
    LignesCellules Lignes() const { return LignesCellules(&m_Cellules, 1); }

    CCellulesAcoustiques m_Cellules;
};

// Reverberation-time case: emits 110 dB in every band or case.
class CTypeCalculAcoustiqueTr : public CTypeCalculAcoustique {
public:
    static constexpr double kNiveauEmission = 110.0;
    CTypeCalculAcoustiqueTr();
    CTypeCalculAcoustiqueTr(const CTypeCalculAcoustiqueTr& autre) = default;
    TypeEntite GetTypeEntite() const override { return TYPE_CALCUL_TR; }
    TypeCalcul GetTypeCalcul() const override { return CALCUL_TR; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

protected:
    bool EnEtoile() const override { return true; }
};

// Spatial decay of speech: a talker and a line of cells at growing distances.
//
// The engine computes the cells' levels for a talker of the reference speech spectrum (the
// first speech noise of the database); the case turns them into the levels of any speech
// spectrum and fits them against the logarithm of the distance.
class CTypeCalculAcoustiqueD2S : public CTypeCalculAcoustique {
public:
    // Index of the A-weighted total after the 7 octave bands 125 ... 8000 Hz.
    static constexpr int kBandeGlobaleA = kNbBandesOctave;

    CTypeCalculAcoustiqueD2S() = default;
    CTypeCalculAcoustiqueD2S(const CTypeCalculAcoustiqueD2S& autre) = default;
    TypeEntite GetTypeEntite() const override { return TYPE_CALCUL_D2S; }
    TypeCalcul GetTypeCalcul() const override { return CALCUL_D2S; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    // Level of the speech spectrum `bruitParole` at cell `indice` in band `bande` (0..6), or its
    // A-weighted total (kBandeGlobaleA): the computed level plus the speech level minus the
    // reference speech level of the band. 1; -1, `niveau` untouched, when the database has no
    // reference, the speech noise is null or holds fewer than 7 levels, or the band or the cell
    // is out of range; -1 with `niveau` -999 when the A-weighted total cannot be computed.
    int NiveauParole(int bande, int indice, double& niveau, const CBruit* bruitParole) const;
    // Least-squares line of the speech levels of band `bande` against log2 of the source-cell
    // distance: `pente` is the change per doubling of the distance (D2,S is its magnitude),
    // `ordonnee` the level at 1 m and `niveau4m` the level at 4 m. 1; -1, outputs untouched, with
    // fewer than two cells, without a speech noise, when a speech level fails, when a cell lies at
    // the source or when all cells lie at one distance.
    int CalculerD2S(int bande, const CBruit* bruitParole, double& niveau4m, double& ordonnee, double& pente) const;

protected:
    bool EnEtoile() const override { return false; }
};

// Speech intelligibility and privacy around a talker.
class CTypeCalculAcoustiqueDN : public CTypeCalculAcoustique {
public:
    CTypeCalculAcoustiqueDN() = default;
    CTypeCalculAcoustiqueDN(const CTypeCalculAcoustiqueDN& autre) = default;
    TypeEntite GetTypeEntite() const override { return TYPE_CALCUL_DN; }
    TypeCalcul GetTypeCalcul() const override { return CALCUL_DN; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

protected:
    bool EnEtoile() const override { return true; }
};

// Whether the noise is given and holds the 7 octave levels the speech computations read.
bool SpectreOctavesComplet(const CBruit* bruit);

// A distance that the fitted STI never reaches within 2^15 m.
inline constexpr double kDistanceHorsDePortee = -9999.0;

// Speech transmission index of every cell of a case (DN or D2S), by the indirect method:
// modulation transfer from the reverberation time and the signal-to-noise ratio, with auditory
// masking, the reception threshold and the male (`homme` non-zero) or female band weights. The
// speech level at a cell is the chosen speech level plus the cell's computed level minus the
// reference speech level. `sti` gets one value per cell, in order.
// Then the least-squares line STI = pente log2(distance) + ordonnee gives the distraction
// distance (STI 0.50) and the privacy distance (STI 0.20); with fewer than two cells both are
// kDistanceHorsDePortee and the line is not written.
// 1; -1, writing nothing, when the source, the speech noise or the background noise is missing
// (or a noise holds fewer than 7 levels), when `tempsReverberation` does not hold exactly 7 values
// or when the database has no reference speech noise; -1 after filling `sti` when the line cannot
// be fitted (a cell at the source, all cells at one distance).
int CalculerSTI(const CSourceAcoustique* source, const CCellulesAcoustiques& cellules, const CBruit* bruitParole,
                double& distanceIntimite, double& distanceDistraction, double& ordonnee, double& pente,
                std::vector<double>& sti, const std::vector<double>& tempsReverberation, const CBruit* bruitDeFond,
                unsigned char homme);

// Distance (m) at which the line STI = pente log2(d) + ordonnee falls to `cible`: 0 when the line
// starts below it (ordonnee < cible), 2^((cible - ordonnee) / pente) otherwise, and
// kDistanceHorsDePortee when that exponent is 15 or more, cannot be computed, or the line is flat.
double DistanceCibleSTI(double cible, double ordonnee, double pente);
