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

#include "model/CEntiteGraphique.h"
#include "model/CPoint.h"
#include "model/TypesProjet.h"

class CCelluleAcoustique;
class CSourceAcoustique;
class CTypeSourceAcoustique;

using CCellulesAcoustiques = std::vector<std::unique_ptr<CCelluleAcoustique>>;

class CTypeCalculAcoustique : public CEntiteGraphique {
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

    const std::string& GetLibelle() const;
    void SetLibelle(const std::string& libelle);
    void SetPosition(double x, double y, double z);
    double GetX() const;
    double GetY() const;
    double GetZ() const;
    int GetNbRayons() const;
    void SetNbRayons(int nbRayons);
    CSourceAcoustique* GetSource() const { return m_Source.get(); }
    CTypeSourceAcoustique* GetTypeSource() const { return m_TypeSource.get(); }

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
    // Reads the record; `diametre` gets the cell size it holds. -1 for a malformed record, which
    // leaves the case as it was.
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
    int DessinerCas3DCommun(bool etoile, bool selection) const;

    std::unique_ptr<CSourceAcoustique> m_Source;
    std::unique_ptr<CTypeSourceAcoustique> m_TypeSource;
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
class CTypeCalculAcoustiqueD2S : public CTypeCalculAcoustique {
public:
    CTypeCalculAcoustiqueD2S() = default;
    CTypeCalculAcoustiqueD2S(const CTypeCalculAcoustiqueD2S& autre) = default;
    TypeEntite GetTypeEntite() const override { return TYPE_CALCUL_D2S; }
    TypeCalcul GetTypeCalcul() const override { return CALCUL_D2S; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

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
