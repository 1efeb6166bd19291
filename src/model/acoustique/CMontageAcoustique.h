#pragma once
// What the calculation cases (Tr, D2S, DN) and the decay zone have in common: each is built
// around its own acoustic source and receiver cells. The entity owns the source (label, position,
// ray count; its type link stays empty), a source type whose spectrum is the emission spectrum,
// and keeps its cells in one or more lines that run from the source. This base draws, selects
// and bounds the source with those lines; the derived class says which lines it has.
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

class CCelluleAcoustique;
class CSourceAcoustique;
class CTypeSourceAcoustique;

using CCellulesAcoustiques = std::vector<std::unique_ptr<CCelluleAcoustique>>;

class CMontageAcoustique : public CEntiteGraphique {
public:
    ~CMontageAcoustique() override;

    // --- The source's fields
    const std::string& GetLibelle() const;
    void SetLibelle(const std::string& libelle);
    void SetPosition(double x, double y, double z);
    CPoint3D GetPosition() const;
    double GetX() const;
    double GetY() const;
    double GetZ() const;
    int GetNbRayons() const;
    void SetNbRayons(int nbRayons);
    CSourceAcoustique* GetSource() const { return m_Source.get(); }
    CTypeSourceAcoustique* GetTypeSource() const { return m_TypeSource.get(); }

protected:
    // New source and new source type.
    CMontageAcoustique();
    // Copies of the source and of the source type.
    CMontageAcoustique(const CMontageAcoustique& autre);
    CMontageAcoustique& operator=(const CMontageAcoustique&) = delete;

    // The source's part of a record, as it opens every record of these entities.
    struct SEnteteSource {
        std::string Libelle;
        double X = 0, Y = 0, Z = 0;
        int NbRayons = 0;
    };
    // Writes the name, the label, the position and the ray count.
    void EcrireEnteteSource(FILE* fichier) const;
    // Reads the label, the position and the ray count; false for a missing field, a position
    // that is not finite or a negative ray count.
    static bool LireEnteteSource(FILE* fichier, SEnteteSource& entete);
    void AppliquerEnteteSource(const SEnteteSource& entete);

    // The lines of cells, each nearest the source first. In a star every cell is joined to the
    // source; otherwise each cell is joined to the one before it, the first to the source.
    using LignesCellules = std::span<const CCellulesAcoustiques>;
    // One block of the source, the cells and the dotted joins, inserted at the origin, with the
    // name as label at the source; 1.
    int DessinerSourceEtCellules(LignesCellules lignes, bool etoile);
    void DessinerSourceEtCellules3D(LignesCellules lignes, bool etoile, bool selection) const;
    // Selects (deselects) the source and every cell, then the entity: 1, or 0 when it already was.
    int SelectionnerSourceEtCellules(LignesCellules lignes, bool selectionner);
    // Forgets the handles of the entity, of the source and of every cell.
    void OublierDessinSourceEtCellules(LignesCellules lignes);
    // Erases the drawings of the source, of every cell and of the entity.
    void EffacerDessinSourceEtCellules(LignesCellules lignes);
    // The box of the source widened by every cell.
    void BoiteSourceEtCellules(LignesCellules lignes, CPoint3D& min, CPoint3D& max) const;

private:
    std::unique_ptr<CSourceAcoustique> m_Source;
    std::unique_ptr<CTypeSourceAcoustique> m_TypeSource;
};
