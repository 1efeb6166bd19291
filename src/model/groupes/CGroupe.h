#pragma once
// The abstract base of every entity made of other entities: obstacle volumes, profiles, the
// user's dissociable groups and skylights. It keeps the member list, a group name typed by the
// user, an origin and three rotation angles in degrees, and gives its subclasses the group part
// of their records, the bounding box over the members and the interior/exterior answers.
//
// Members are drawable entities walked as raw pointers, in the order they were added. Who frees
// them is told by the list the subclass keeps them in: a volume's faces and a profile's facets
// sit in a CEntitesPossedees and go with it; a dissociable group only borrows its members in a
// plain ListeEntites. What the origin and the angles mean is the subclass's business.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

// A member list that owns its members: they are freed with the list. It also keeps them as raw
// pointers, in the same order, for the walk every group offers.
class CEntitesPossedees {
public:
    CEntitesPossedees() = default;
    explicit CEntitesPossedees(std::vector<std::unique_ptr<CEntiteGraphique>> membres);

    const std::vector<CEntiteGraphique*>& Liste() const { return m_Liste; }
    void Ajouter(std::unique_ptr<CEntiteGraphique> entite);
    // Frees every member.
    void Vider();

private:
    std::vector<std::unique_ptr<CEntiteGraphique>> m_Possedees;
    std::vector<CEntiteGraphique*> m_Liste;
};

class CGroupe : public CEntiteGraphique {
public:
    // Every member answers the box and interior tests, so members are drawable entities.
    using ListeEntites = std::vector<CEntiteGraphique*>;

    // No member, name " ", origin (0, 0, 0), angles 0.
    CGroupe() = default;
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

    // The members, whichever list the subclass keeps them in. Only a group that borrows its
    // members lets callers edit the list.
    virtual const ListeEntites& Entites() const = 0;
    int NombreEntites() const { return static_cast<int>(Entites().size()); }
    // Member i; the caller keeps 0 <= i < NombreEntites().
    CEntiteGraphique* Entite(int i) const { return Entites()[static_cast<std::size_t>(i)]; }

    CPoint3D& GetOrigine() { return m_Origine; }
    const CPoint3D& GetOrigine() const { return m_Origine; }
    void SetOrigine(CPoint3D origine) { m_Origine = origine; }

    std::string& GetNomGroupe() { return m_NomGroupe; }
    const std::string& GetNomGroupe() const { return m_NomGroupe; }
    void SetNomGroupe(const std::string& nom) { m_NomGroupe = nom; }

protected:
    // Number 0; name, origin and angles copied. The members are the subclass's: its copy
    // constructor fills its list from ClonerMembres.
    CGroupe(const CGroupe& autre);
    CGroupe& operator=(const CGroupe&) = delete;

    // Clones of the group's members, in order (see the .cpp for which are cloned). A subclass
    // that owns its members keeps them; a dissociable group's copy lends them to whoever holds
    // the copy (a CGroupeLibre).
    static std::vector<std::unique_ptr<CEntiteGraphique>> ClonerMembres(const CGroupe& groupe);

    // Gathers the kit entities `contenu` into a block named after the group, inserted once at the
    // origin on `calque`; with a label point, the name is written there (height factor 0.5) on
    // the label layers of `baseLabel`. Block and insertion become the group's drawing. False when
    // nothing was inserted (no drawing database, or the kit refused the block or the insertion).
    bool InsererEnBloc(const std::vector<CadHandle>& contenu, const char* calque, const CPoint3D* pointLabel,
                       const char* baseLabel);

private:
    double m_RotationX = 0, m_RotationY = 0, m_RotationZ = 0;
    CPoint3D m_Origine;
    std::string m_NomGroupe = " ";
};
