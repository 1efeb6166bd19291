#pragma once
// An acoustic source: a point that emits sound into the premises, with a label, a position, the
// number of rays the engine traces from it and a link to the source type that gives its spectrum
// and directivity. The project owns the sources of the propagation calculation; a decay zone and
// a calculation case each own one private source, whose type link stays empty. After a
// calculation the source keeps the per-band residues the engine reported for it.
//
// The type is only linked: its owner (the project's list, a zone or a case) frees it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

class CTypeSourceAcoustique;

class CSourceAcoustique : public CEntiteGraphique {
public:
    // Empty label, position (0, 0, 0), 0 rays, no type, no residues.
    CSourceAcoustique() = default;
    // Label, position, ray count and the same type object; no residues, number 0, no drawing.
    CSourceAcoustique(const CSourceAcoustique& autre);
    CSourceAcoustique& operator=(const CSourceAcoustique&) = delete;
    ~CSourceAcoustique() override = default;

    // Record: name, label (" " when empty), x, y, z, ray count, the type's name. A source without
    // type has no record: -1 and nothing written.
    int Ecrire(FILE* fichier) override;
    // -1 for a malformed record or a type name that names no source type of ProjetCourant.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_SOURCE_ACOUSTIQUE; }
    // Acoustic project whose current type is Propagation.
    bool EstCalculable() const override;

    // In Propagation: a block of the sphere (and the directivity arrow) inserted on "L_SOURCE",
    // with the name as label in the four views. For the other types only the sphere is made;
    // the zone or case that owns the source puts it into its own block.
    int Dessiner() override;
    // Magenta wire sphere, and the directivity arrow.
    int Dessiner3D() const override;
    // The same in red.
    int Dessiner3DSelection() const;
    // The current project's building contains the position (margin 0). Without a project or a
    // building: inside, as planes answer.
    bool EstDansBatiment() const override;
    // Moves the position and nothing else.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // min = max = position; 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    const std::string& GetLibelle() const { return m_Libelle; }
    // 1; -1, the label kept, when it holds a tab or a line end, which would split the record.
    int SetLibelle(const std::string& libelle);
    int GetNbRayons() const { return m_NbRayons; }
    void SetNbRayons(int nbRayons) { m_NbRayons = nbRayons; }
    CPoint3D GetPosition() const { return m_Position; }
    void SetPosition(const CPoint3D& position) { m_Position = position; }
    void SetPosition(double x, double y, double z) { m_Position = CPoint3D(x, y, z); }
    double GetX() const { return m_Position.x; }
    double GetY() const { return m_Position.y; }
    double GetZ() const { return m_Position.z; }
    CTypeSourceAcoustique* GetTypeSource() const { return m_Type; }
    void SetTypeSource(CTypeSourceAcoustique* type) { m_Type = type; }
    std::vector<double>& GetResidus() { return m_Residus; }
    const std::vector<double>& GetResidus() const { return m_Residus; }
    void SetResidus(std::vector<double> residus) { m_Residus = std::move(residus); }

    // Size of the source symbol: 2 % of the view scale, at most 1 m.
    static double TailleSymbole();

private:
    // Whether the arrow applies (octave analysis, a directive type with an axis) and where it ends.
    bool FlecheDirectivite(double taille, CPoint3D& fin) const;
    int Dessiner3DCouleur(int couleur) const;

    std::string m_Libelle;
    CPoint3D m_Position;
    int m_NbRayons = 0;
    CTypeSourceAcoustique* m_Type = nullptr;
    std::vector<double> m_Residus;
};
