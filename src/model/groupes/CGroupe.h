#pragma once
// The abstract base of every entity made of other entities: obstacle volumes, profiles, the
// user's dissociable groups and skylights. It keeps the member list, a group name typed by the
// user, an origin and three rotation angles in degrees, and gives its subclasses the group part
// of their records, the bounding box over the members and the interior/exterior answers.
//
// Members are drawable entities referred to by pointer, in the order they were added. The group
// never deletes them: a subclass that owns its members (a volume its faces, a profile its
// facets) deletes them itself. What the origin and the angles mean is the subclass's business.
#include <cstdio>
#include <string>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

class CGroupe : public CEntiteGraphique {
public:
    // Every member answers the box and interior tests, so members are drawable entities.
    using ListeEntites = std::vector<CEntiteGraphique*>;

    // No member, name " ", origin (0, 0, 0), angles 0.
    CGroupe() = default;
    // Frees the list, never the members.
    ~CGroupe() override = default;

    // Writes the group part of a record, after the entity name the subclass has written:
    // group name (" " when empty), origin x, y, z, rotations about X, Y, Z; each field followed
    // by a tab, no line end. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes into the name, origin and angles. 1, or -1 when a field is missing
    // or malformed (what was read before the faulty field is kept; the caller drops the entity).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE; }

    // True when no member is interior (an empty group is exterior).
    bool EstExterieur() const override;
    // True when no member is exterior (an empty group is interior too; a mixed one is neither).
    bool EstInterieur() const override;
    // The box over the members' boxes; min starts at +2147483647 and max at -2147483647 on
    // every axis, which is what an empty group answers. 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;

    double GetRotationX() const { return m_RotationX; }
    double GetRotationY() const { return m_RotationY; }
    double GetRotationZ() const { return m_RotationZ; }
    void SetRotationX(double degres) { m_RotationX = degres; }
    void SetRotationY(double degres) { m_RotationY = degres; }
    void SetRotationZ(double degres) { m_RotationZ = degres; }
    void SetRotations(double rx, double ry, double rz);

    int NombreEntites() const { return static_cast<int>(m_Entites.size()); }
    // The member list itself, for walking it or editing it in place.
    ListeEntites& Entites() { return m_Entites; }
    const ListeEntites& Entites() const { return m_Entites; }
    // Member i; the caller keeps 0 <= i < NombreEntites().
    CEntiteGraphique* Entite(int i) const { return m_Entites[static_cast<std::size_t>(i)]; }
    // Appends the pointer (no copy is taken; duplicates are the caller's concern).
    void AjouterEntite(CEntiteGraphique* entite) { m_Entites.push_back(entite); }
    // Removes the first occurrence, keeping the order of the others; 1, or -1 when the entity is
    // not a member. The entity itself is not deleted.
    int RetirerEntite(const CEntiteGraphique* entite);

    CPoint3D& GetOrigine() { return m_Origine; }
    const CPoint3D& GetOrigine() const { return m_Origine; }
    void SetOrigine(CPoint3D origine) { m_Origine = origine; }

    std::string& GetNomGroupe() { return m_NomGroupe; }
    const std::string& GetNomGroupe() const { return m_NomGroupe; }
    void SetNomGroupe(const std::string& nom) { m_NomGroupe = nom; }

protected:
    // Number 0; name, origin and angles copied; the members replaced by their clones (see the
    // .cpp for which). The clones are new objects that the copy's owner must free: a subclass
    // that owns its members deletes them; a dissociable group's copy is held by a CGroupeLibre.
    CGroupe(const CGroupe& autre);
    CGroupe& operator=(const CGroupe&) = delete;

private:
    void AjouterClone(const CEntiteGraphique& membre);

    double m_RotationX = 0, m_RotationY = 0, m_RotationZ = 0;
    ListeEntites m_Entites;
    CPoint3D m_Origine;
    std::string m_NomGroupe = " ";
};
