#pragma once
// A group the user makes from entities already in the project, to move, turn, scale, copy,
// export and delete them together, and that can later be undone without touching its members.
// It has no geometry of its own: it draws nothing and derives every answer from its members.
//
// Members are drawable entities of any kind, including other dissociable groups (to any depth;
// a group is only made of groups that exist already, so there are no cycles). The group never
// owns them: destroying it leaves them alone. A group holds either only placed elements
// (included surfaces, profiles, skylights) or none; a surface or profile standing on a screen or
// volume of the group is reached through its support, not as a member. A group that belongs to
// no project (a copy, an imported group) is held by a CGroupeLibre, which owns what it holds.
//
// The rotation angles of CGroupe and the three scale factors here are a transformation still to
// be applied to the members; they are not saved. The origin is the group's reference point.
#include <cstdio>
#include <memory>
#include <vector>

#include "model/groupes/CGroupe.h"

class CGroupeProfile;
class CPlanSurface;
class CProprieteAcoustique;
class CProprieteEclairage;
class CTypeSourceAcoustique;
class CVolumePhotometrique;

class CGroupeLibre;

class CGroupeDissociable : public CGroupe {
public:
    // CGroupe defaults, scale factors 1.
    CGroupeDissociable() = default;
    // The CGroupe copy (members replaced by clones, nested groups cloned the same way, so the
    // whole tree is copied), then the scale factors. The clones belong to whoever made the copy:
    // hold it in a CGroupeLibre.
    CGroupeDissociable(const CGroupeDissociable& autre);
    CGroupeDissociable& operator=(const CGroupeDissociable&) = delete;
    // The members are left alone.
    ~CGroupeDissociable() override = default;

    // --- Entity operations
    // Record: name, group name (" " when empty), origin x, y, z, member count, the entity name of
    // each member, then the line end. 1.
    int Ecrire(FILE* fichier) override;
    // Reads the rest of the record, resolving each member name through ProjetCourant. -1 (group
    // untouched) for a malformed field, a count beyond the fields the line holds, or a name that
    // resolves to no drawable entity of the current project.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_DISSOCIABLE; }
    // Every direct member (nested groups by the same rule), every surface of ListerSurfaces and
    // every profile of ListerProfiles is calculable; true for an empty group.
    bool EstCalculable() const override;
    // The group has no drawing of its own; 1.
    int Dessiner() override { return 1; }
    int Dessiner3D() const override { return 1; }
    // Selects (deselects) every entity of ListerEntites as a whole, then sets (clears) the
    // group's own flag; the face is ignored. 1.
    int Selectionner(int face) override;
    int Deselectionner(int face) override;
    // All-members tests, as EstCalculable.
    bool EstDansBatiment() const override;
    bool EstHorsBatiment() const override;
    // Whether `autre` is a direct member; *position (when given) gets its first index.
    bool DependDe(const CEntiteGraphique* autre, int* position) const override;
    // A new group made by the copy constructor.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // Moves the origin only, o -> Q + M (o + T - Q); members, angles and factors stay (whoever
    // moves a tree of groups moves every entity once through its flattened list).
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;

    // --- Placement, copies and deletion
    // Applies the pending transformation and carries the group to `origine`: every point p of
    // the members becomes P + R S (p - O), O the old origin, R = Rx Ry Rz (fixed axes, degrees),
    // S = diag(fx, fy, fz). Nested groups move their origins, each entity is moved once; then
    // the origin is P, the angles 0 and the factors 1. Checks nothing; 1.
    int Placer(CPoint3D origine);
    // A deep copy (as Cloner) whose entities, nested groups, surfaces and profiles carry the
    // numbers of those they were copied from (the open project's counters raised to them); the
    // copy itself keeps number 0. It owns everything in it: dropping it frees them.
    CGroupeLibre Dupliquer() const;
    // Gives this copy's members, at every depth, the numbers of the source's members at the same
    // positions, raising the open project's counters to them. This group must be a copy of
    // `source` (its member list made from the source's).
    void CopierNumeros(const CGroupeDissociable& source);
    // Deletes every entity of the group, at every depth, from the current project through its
    // removers (which also drop nested project groups left empty). The member list still holds
    // the deleted pointers: the caller empties it (ViderEntites) before any other use. The result
    // of the last removal: -1 when that entity was already gone, or without a current project.
    int RetirerDuProjet();
    // For a group that belongs to no project (clipboard, trial copy, copy being exported):
    // deletes every entity at every depth with the surfaces and profiles standing on its screens
    // and volumes, then every nested group object. The member list is left as it is: the caller
    // deletes the group object next. A CGroupeLibre does all this when it is dropped.
    void DetruireEntites();
    // As DetruireEntites, after deleting the acoustic and lighting properties, source types and
    // photometric volumes the entities use, as the lists below give them (an imported group's,
    // read with it).
    void DetruireTout();

    // --- Pending scale
    double GetFacteurX() const { return m_FacteurX; }
    double GetFacteurY() const { return m_FacteurY; }
    double GetFacteurZ() const { return m_FacteurZ; }
    void SetFacteurX(double facteur) { m_FacteurX = facteur; }
    void SetFacteurY(double facteur) { m_FacteurY = facteur; }
    void SetFacteurZ(double facteur) { m_FacteurZ = facteur; }
    void SetFacteursEchelle(double x, double y, double z);

    // --- Member edits. The group borrows its members: none of these deletes one.
    const ListeEntites& Entites() const override { return m_Entites; }
    // The member list itself, for editing it in place.
    ListeEntites& Entites() { return m_Entites; }
    // Appends the pointer (no copy is taken; duplicates are the caller's concern).
    void AjouterEntite(CEntiteGraphique* entite) { m_Entites.push_back(entite); }
    // Removes the first occurrence, keeping the order of the others; 1, or -1 when the entity is
    // not a member.
    int RetirerEntite(const CEntiteGraphique* entite);
    // Member i becomes `entite`; the caller keeps 0 <= i < NombreEntites().
    void SetEntite(int i, CEntiteGraphique* entite) { m_Entites[static_cast<std::size_t>(i)] = entite; }
    // Empties the member list.
    void ViderEntites() { m_Entites.clear(); }

    // --- Flattened lists. Each appends to the caller's list (left as it is on entry), every
    // element once by pointer, in the order first met.
    // The entities at every depth; nested group objects are never listed.
    void ListerEntites(std::vector<CEntiteGraphique*>& liste) const;
    // The nested groups at every depth, by ascending entity number (equal numbers keep the order
    // in which they were met, inner groups before those that hold them).
    void ListerSousGroupes(std::vector<CGroupeDissociable*>& liste) const;
    // Included surfaces standing on the group's obstacle volumes and screens.
    void ListerSurfaces(std::vector<CPlanSurface*>& liste) const;
    // Profiles standing on the group's screens.
    void ListerProfiles(std::vector<CGroupeProfile*>& liste) const;
    // The properties carried by the group's planes (screens, volume and skylight faces, included
    // surfaces and profiles, whether members or standing on a screen or volume of the group), the
    // source types of its acoustic sources and the photometric volumes of its lighting sources;
    // null links are skipped.
    void ListerProprietesAcoustiques(std::vector<CProprieteAcoustique*>& liste) const;
    void ListerProprietesEclairage(std::vector<CProprieteEclairage*>& liste) const;
    void ListerVolumesPhotometriques(std::vector<CVolumePhotometrique*>& liste) const;
    void ListerTypesSource(std::vector<CTypeSourceAcoustique*>& liste) const;

    // --- Tests
    // Whether an entity of the group uses the object: whether the list above holds it.
    bool UtiliseProprieteAcoustique(const CProprieteAcoustique* propriete) const;
    bool UtiliseProprieteEclairage(const CProprieteEclairage* propriete) const;
    bool UtiliseTypeSource(const CTypeSourceAcoustique* type) const;
    bool UtiliseVolumePhotometrique(const CVolumePhotometrique* volume) const;
    // The surface stands on a face of an obstacle volume or on a flat screen of the group.
    bool PorteSurface(const CPlanSurface* surface) const;
    // The entity (surface or profile) stands on a flat screen of the group.
    bool PorteSurEcran(const CEntiteGraphique* entite) const;
    // The entity is a member of the group or of a nested group, at any depth. A nested group
    // itself is never compared with the entity.
    bool ContientEntite(const CEntiteGraphique* entite) const;
    // Every direct member is an included surface, a profile or a skylight; true when empty.
    bool NeContientQueDesElementsPoses() const;
    // The smallest local x and y of the placed elements among the direct members;
    // (2147483647, 2147483647) when there are none.
    void CoinMin2D(double& x, double& y) const;

private:
    ListeEntites m_Entites;
    double m_FacteurX = 1.0, m_FacteurY = 1.0, m_FacteurZ = 1.0;
};

// A dissociable group that belongs to no project (a copy being exported or pasted, a clipboard,
// an imported group waiting to be placed) with what it owns: its entities at every depth, the
// surfaces and profiles standing on its screens and volumes, its nested group objects and, for an
// imported group, the properties, source types and photometric volumes they use. Destroying it
// frees them all, then the group object. Move-only.
class CGroupeLibre {
public:
    // What the holder frees besides the group object.
    enum class Contenu {
        Aucun,     // nothing: the entities are someone else's (a project took them)
        Entites,   // DetruireEntites: a copy of a project's group, whose properties stay the project's
        Tout,      // DetruireTout: an imported group, which brought its properties along
    };

    CGroupeLibre() = default;
    CGroupeLibre(std::unique_ptr<CGroupeDissociable> groupe, Contenu contenu);
    CGroupeLibre(CGroupeLibre&& autre) noexcept;
    CGroupeLibre& operator=(CGroupeLibre&& autre) noexcept;
    ~CGroupeLibre();

    CGroupeDissociable* get() const { return m_Groupe.get(); }
    CGroupeDissociable* operator->() const { return m_Groupe.get(); }
    CGroupeDissociable& operator*() const { return *m_Groupe; }
    explicit operator bool() const { return m_Groupe != nullptr; }
    Contenu GetContenu() const { return m_Contenu; }

    // The contents now belong to someone else: only the group object is freed from here on.
    void LacherContenu() { m_Contenu = Contenu::Aucun; }
    // Hands the group object over, its contents let go; the holder is left empty.
    std::unique_ptr<CGroupeDissociable> Lacher();
    // Frees what is held now; the holder is left empty.
    void Liberer();

private:
    std::unique_ptr<CGroupeDissociable> m_Groupe;
    Contenu m_Contenu = Contenu::Aucun;
};

// The two skylight kinds.
bool EstPuitsDeLumiere(TypeEntite type);
// The kinds the group operations know how to move, copy and delete. A file naming anything else
// (the project, the building, a property...) must not slip it into a group, where a deletion of
// the group's entities would free it.
bool PeutEtreMembreDeGroupe(TypeEntite type);
