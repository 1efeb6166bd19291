/*
 * Implements the user's group of borrowed entities, together with the CGroupeLibre holder that
 * frees a group lying outside normal ownership. Most queries start from ListerEntites, which
 * replaces nested groups by their contents and drops duplicates; surfaces, profiles, properties,
 * photometric volumes and source types are then collected from that flat list. The "uses" tests
 * search the same collections, so a list and its test agree. Records refer to members by name and
 * Lire looks them up in ProjetCourant, so the members must be in the project before their group is
 * read. Nesting must be free of cycles, because the walks recurse without a guard.
 */
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/groupes/CGroupeDissociable.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/GenresEntites.h"

namespace {

// Ignores null and keeps the order of first appearance. The search is linear, so a list costs the
// square of its length to build.
template <class T>
void AjouterUneFois(std::vector<T*>& liste, T* element) {
    if (element && std::find(liste.begin(), liste.end(), element) == liste.end()) liste.push_back(element);
}

// Leaves out the cylindrical screen alone; PorteSurface and PorteSurEcran rely on this to decide
// which screens can carry something.
bool EstEcranPlat(TypeEntite type) { return EstEcran(type) && type != TYPE_PLAN_ECRAN_CYLINDRIQUE; }
// Every surface kind, the plain one and the window included, and every profile kind, the plain
// one included.
bool EstFamilleSurface(TypeEntite type) { return type >= TYPE_PLAN_SURFACE && type <= TYPE_PLAN_SURFACE_TRAPEZOIDALE; }
// Both family tests compare enumerator ranges, so a new surface or profile kind must be placed
// between the two ends of its family in TypeEntite, and nothing else may be.
bool EstFamilleProfile(TypeEntite type) { return type >= TYPE_GROUPE_PROFILE && type <= TYPE_GROUPE_PROFILE_COURBE; }

// The two property kinds of a plane face, reached the same way.
CProprieteAcoustique* ProprieteFace(const CPlan& plan, int face, const CProprieteAcoustique*) {
    return plan.GetProprieteAcoustique(face);
}
// The unnamed last parameter is a tag: its type selects the acoustic or the lighting overload, and
// its value is not read.
CProprieteEclairage* ProprieteFace(const CPlan& plan, int face, const CProprieteEclairage*) {
    return plan.GetProprieteEclairage(face);
}

// Appends the property links of `entite` of kind P (acoustic or lighting), nulls included (the
// callers skip them). What a group uses is this one collection: the lists and the "uses" tests,
// and through them the export, the import, its merge and the deletion of an import buffer, see
// the same links, so that no link points at a property that nobody writes, takes over or deletes.
template <class P>
void LiensProprietes(const CEntiteGraphique& entite, std::vector<P*>& liens) {
    // Stays null, as it only carries the type P to the ProprieteFace overloads.
    const P* const genre = nullptr;
    // Both faces: a property linked on a back face only must travel with the group too.
    const auto faces = [&](const CEntite* plan) {
        // The cast turns a null pointer into null, so an absent plane adds no link.
        if (const auto* p = dynamic_cast<const CPlan*>(plan)) {
            liens.push_back(ProprieteFace(*p, 0, genre));
            liens.push_back(ProprieteFace(*p, 1, genre));
        }
    };
    const auto facettes = [&](const CGroupeProfile* profile) {
        if (profile)
            for (int i = 0; i < profile->NombreEntites(); ++i) faces(profile->Facette(i));
    };
    const TypeEntite type = entite.GetTypeEntite();

    // Included surfaces and profiles held as members (a group of placed elements): their own
    // links, which no screen or volume of the group reaches.
    if (EstFamilleSurface(type)) {
        // Passed as a member in its own right, the surface is read directly, without going through
        // its support.
        faces(&entite);
        // A window's sun shade has links of its own.
        if (type == TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE)
            faces(static_cast<const CPlanSurfaceRectangulaireFenetre&>(entite).GetCasquette());
        // Each family returns once its links are taken, so an entity is handled by one branch
        // only.
        return;
    }
    if (EstFamilleProfile(type)) {
        facettes(static_cast<const CGroupeProfile*>(&entite));
        return;
    }

    // Skylights and volumes: face 0 of each face plane; a volume then its included surfaces.
    if (EstPuitsDeLumiere(type) || type == TYPE_GROUPE_VOLUME) {
        const auto& groupe = static_cast<const CGroupe&>(entite);
        // Sides 0 and 1 are both read, so a volume with six face planes adds twelve entries here,
        // nulls included, before its surfaces.
        for (const CEntiteGraphique* face : groupe.Entites()) faces(face);
        if (type == TYPE_GROUPE_VOLUME)
            for (const CPlanSurface* surface : static_cast<const CGroupeVolume&>(entite).Surfaces()) faces(surface);
        return;
    }
    if (!EstEcran(type)) return;

    // Every screen shape lists the properties of its faces and of what stands on it, so that
    // the links of circular and cylindrical screens survive an export and an import.
    const auto& ecran = static_cast<const CPlanEcran&>(entite);
    // The screen is itself a plane, so its own two sides come first, then the surfaces and
    // profiles standing on it.
    faces(&ecran);
    for (const CPlanSurface* surface : ecran.GetSurfaces()) faces(surface);
    for (const CGroupeProfile* profile : ecran.GetProfiles()) facettes(profile);
}

// Works in two steps: all links are gathered with repeats and nulls, then filtered into the
// caller's list. Two faces sharing one property therefore yield a single entry, and what the list
// already held stays in place.
template <class P>
void ListerProprietes(const CGroupeDissociable& groupe, std::vector<P*>& liste) {
    std::vector<CEntiteGraphique*> entites;
    groupe.ListerEntites(entites);
    std::vector<P*> liens;
    for (const CEntiteGraphique* entite : entites) LiensProprietes(*entite, liens);
    for (P* lien : liens) AjouterUneFois(liste, lien);
}

// The gathered links may include nulls, so a null property would match any face without one.
// Callers must refuse null before coming here.
template <class P>
bool UtilisePropriete(const CGroupeDissociable& groupe, const P* propriete) {
    std::vector<CEntiteGraphique*> entites;
    groupe.ListerEntites(entites);
    std::vector<P*> liens;
    for (const CEntiteGraphique* entite : entites) LiensProprietes(*entite, liens);
    return std::find(liens.begin(), liens.end(), propriete) != liens.end();
}

}  // namespace

bool EstPuitsDeLumiere(TypeEntite type) {
    return type == TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE || type == TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS;
}

// Decides which kinds Lire accepts as members. Screens have no case of their own and pass through
// the default. The plain surface and plain profile kinds are not listed either, although the
// family tests above include them.
bool PeutEtreMembreDeGroupe(TypeEntite type) {
    switch (type) {
        case TYPE_CELLULE_ACOUSTIQUE:
        case TYPE_CELLULE_ECLAIRAGE:
        case TYPE_GROUPE_DISSOCIABLE:
        case TYPE_GROUPE_PROFILE_ARC:
        case TYPE_GROUPE_PROFILE_CERCLE:
        case TYPE_GROUPE_PROFILE_COURBE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS:
        case TYPE_GROUPE_VOLUME:
        case TYPE_PLAN_SURFACE_CIRCULAIRE:
        case TYPE_PLAN_SURFACE_RECTANGULAIRE:
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE:
        case TYPE_PLAN_SURFACE_TRAPEZOIDALE:
        case TYPE_SOURCE_ACOUSTIQUE:
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE:
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE:
        case TYPE_ZONE_DE_DECROISSANCE:
        case TYPE_CALCUL_TR:
        case TYPE_CALCUL_D2S:
        case TYPE_CALCUL_DN: return true;
        default: return EstEcran(type);
    }
}

// A nested group is cloned through its own Cloner, so its members are duplicated too. The copy may
// have fewer direct members than the original: with one volume and two included surfaces,
// ClonerMembres clones the volume and leaves out the two surfaces as direct members.
CGroupeDissociable::CGroupeDissociable(const CGroupeDissociable& autre)
    : CGroupe(autre), m_FacteurX(autre.m_FacteurX), m_FacteurY(autre.m_FacteurY), m_FacteurZ(autre.m_FacteurZ) {
    // The clones are lent to the copy: whoever holds it frees them (a CGroupeLibre).
    for (std::unique_ptr<CEntiteGraphique>& clone : ClonerMembres(autre)) m_Entites.push_back(clone.release());
}

// Looks at direct members only and does not free the entity, since the list merely borrows it.
// Returns -1 when it is not there.
int CGroupeDissociable::RetirerEntite(const CEntiteGraphique* entite) {
    const auto it = std::find(m_Entites.begin(), m_Entites.end(), entite);
    if (it == m_Entites.end()) return -1;
    m_Entites.erase(it);
    return 1;
}

// --- A free group and what it owns

CGroupeLibre::CGroupeLibre(std::unique_ptr<CGroupeDissociable> groupe, Contenu contenu)
    : m_Groupe(std::move(groupe)), m_Contenu(contenu) {}

// The source must forget its content as well as its group, so that its destructor has nothing left
// to free.
CGroupeLibre::CGroupeLibre(CGroupeLibre&& autre) noexcept
    : m_Groupe(std::move(autre.m_Groupe)), m_Contenu(autre.m_Contenu) {
    autre.m_Contenu = Contenu::Aucun;
}

// The content held so far is freed before the new group is taken. The self test matters: without
// it, Liberer would destroy the very group about to be moved.
CGroupeLibre& CGroupeLibre::operator=(CGroupeLibre&& autre) noexcept {
    if (this != &autre) {
        Liberer();
        m_Groupe = std::move(autre.m_Groupe);
        m_Contenu = autre.m_Contenu;
        autre.m_Contenu = Contenu::Aucun;
    }
    return *this;
}

CGroupeLibre::~CGroupeLibre() { Liberer(); }

// Gives up the group and the duty to free its contents. From then on the destructor frees nothing,
// and the members are the caller's concern, because the group object does not own them.
std::unique_ptr<CGroupeDissociable> CGroupeLibre::Lacher() {
    m_Contenu = Contenu::Aucun;
    return std::move(m_Groupe);
}

// The content mode decides how much goes: the members, everything, or just the group object for
// Aucun. Both fields end up cleared, so a second call does nothing.
void CGroupeLibre::Liberer() {
    if (m_Groupe) {
        if (m_Contenu == Contenu::Entites) m_Groupe->DetruireEntites();
        else if (m_Contenu == Contenu::Tout) m_Groupe->DetruireTout();
        // The group object goes last: the deletions above walk its member list.
        m_Groupe.reset();
    }
    m_Contenu = Contenu::Aucun;
}

// --- Copies

std::unique_ptr<CEntiteGraphique> CGroupeDissociable::Cloner() const {
    return std::make_unique<CGroupeDissociable>(*this);
}

void CGroupeDissociable::SetFacteursEchelle(double x, double y, double z) {
    m_FacteurX = x;
    m_FacteurY = y;
    m_FacteurZ = z;
}

// --- Record

int CGroupeDissociable::Ecrire(FILE* fichier) {
    // Replaces the base record rather than extending it: rotations and scale factors are not
    // written. A group of two members gives its entity name, group name, origin, the count 2, then
    // two member names.
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, GetNomGroupe());
    GetOrigine().Ecrire(fichier);
    std::fprintf(fichier, "%d\t", NombreEntites());
    for (const CEntiteGraphique* membre : Entites()) std::fprintf(fichier, "%s\t", membre->GetNom().c_str());
    std::fprintf(fichier, "\n");
    return 1;
}

// Starts at the group name, so the caller must already have consumed the entity name that Ecrire
// puts first. Everything is read into locals and assigned after the last check, so a -1 leaves the
// group as it was.
int CGroupeDissociable::Lire(FILE* fichier) {
    std::string nomGroupe;
    CPoint3D origine;
    int nombre = 0;
    if (!LireTexteEnregistrement(fichier, nomGroupe) || !LirePointEnregistrement(fichier, origine) ||
        !LireEntierEnregistrement(fichier, nombre) || nombre < 0)
        return -1;

    // The count comes from the file: the members are taken one field at a time, so a count
    // beyond the fields of the line fails on the line end instead of reserving anything.
    ListeEntites membres;
    for (int i = 0; i < nombre; ++i) {
        std::string nom, code;
        int numero = 0;
        if (!LireTexteEnregistrement(fichier, nom)) return -1;
        DecomposerNom(nom, code, numero);
        // Without a current project every lookup gives null, so a record with any member is
        // refused while one with a count of 0 can still pass.
        CEntite* trouve = ProjetCourant ? ProjetCourant->ChercherEntite(code, numero) : nullptr;
        auto* membre = dynamic_cast<CEntiteGraphique*>(trouve);
        // The group never keeps a null member, nor an entity of a kind it cannot hold.
        if (!membre || !PeutEtreMembreDeGroupe(membre->GetTypeEntite())) return -1;
        membres.push_back(membre);
    }
    if (!FinEnregistrement(fichier)) return -1;

    SetNomGroupe(nomGroupe);
    SetOrigine(origine);
    // The previous list is replaced without freeing its entities, which the group only borrowed.
    Entites() = std::move(membres);
    return 1;
}

// --- All-members tests

namespace {

// Every direct member, every surface and every profile reached through the group passes.
template <class Test>
bool TousLesMembres(const CGroupeDissociable& groupe, Test test) {
    // A nested group is tested as one member and runs its own walk in turn. Surfaces and profiles
    // standing on supports are not direct members of their groups, hence the two further passes.
    // With nothing to test the answer is true.
    for (const CEntiteGraphique* membre : groupe.Entites())
        if (!test(*membre)) return false;
    std::vector<CPlanSurface*> surfaces;
    groupe.ListerSurfaces(surfaces);
    for (const CPlanSurface* surface : surfaces)
        if (!test(*surface)) return false;
    std::vector<CGroupeProfile*> profiles;
    groupe.ListerProfiles(profiles);
    for (const CGroupeProfile* profile : profiles)
        if (!test(*profile)) return false;
    return true;
}

}  // namespace

bool CGroupeDissociable::EstCalculable() const {
    return TousLesMembres(*this, [](const CEntiteGraphique& e) { return e.EstCalculable(); });
}

bool CGroupeDissociable::EstDansBatiment() const {
    return TousLesMembres(*this, [](const CEntiteGraphique& e) { return e.EstDansBatiment(); });
}

// An empty group is both inside and outside the building, since each test passes when there is no
// member to fail it.
bool CGroupeDissociable::EstHorsBatiment() const {
    return TousLesMembres(*this, [](const CEntiteGraphique& e) { return e.EstHorsBatiment(); });
}

// Searches direct members only; an entity inside a nested group is not found here, unlike in
// ContientEntite. The position is written only on success, so the caller's value survives a false.
bool CGroupeDissociable::DependDe(const CEntiteGraphique* autre, int* position) const {
    const auto& membres = Entites();
    const auto it = std::find(membres.begin(), membres.end(), autre);
    if (it == membres.end()) return false;
    if (position) *position = static_cast<int>(it - membres.begin());
    return true;
}

// --- Selection

int CGroupeDissociable::Selectionner(int /*face*/) {
    // The flat list holds no groups, so nested groups do not receive the call themselves; their
    // contents do, once each even when reached by two paths. The group's own flag is set
    // separately.
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (CEntiteGraphique* entite : entites) entite->Selectionner(-1);
    SetSelectionne(true);
    return 1;
}

int CGroupeDissociable::Deselectionner(int /*face*/) {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (CEntiteGraphique* entite : entites) entite->Deselectionner(-1);
    SetSelectionne(false);
    return 1;
}

// --- Flattened lists

void CGroupeDissociable::ListerEntites(std::vector<CEntiteGraphique*>& liste) const {
    // Appends to what the list already holds. A group holding volume V and a subgroup of V and
    // screen E yields V, E: the subgroup itself is left out and V is not repeated.
    for (CEntiteGraphique* membre : Entites()) {
        if (membre->GetTypeEntite() == TYPE_GROUPE_DISSOCIABLE) {
            std::vector<CEntiteGraphique*> interieures;
            static_cast<const CGroupeDissociable*>(membre)->ListerEntites(interieures);
            for (CEntiteGraphique* entite : interieures) AjouterUneFois(liste, entite);
        } else {
            AjouterUneFois(liste, membre);
        }
    }
}

// Sorts the groups found here by entity number before appending them, without moving what the
// caller's list already held.
void CGroupeDissociable::ListerSousGroupes(std::vector<CGroupeDissociable*>& liste) const {
    std::vector<CGroupeDissociable*> groupes;
    for (CEntiteGraphique* membre : Entites()) {
        if (membre->GetTypeEntite() != TYPE_GROUPE_DISSOCIABLE) continue;
        auto* sousGroupe = static_cast<CGroupeDissociable*>(membre);
        // A group reached earlier has already brought its inner groups along, so it needs no
        // second walk.
        if (std::find(groupes.begin(), groupes.end(), sousGroupe) != groupes.end()) continue;
        // Inner groups come before the group that holds them.
        std::vector<CGroupeDissociable*> interieurs;
        sousGroupe->ListerSousGroupes(interieurs);
        for (CGroupeDissociable* interieur : interieurs) AjouterUneFois(groupes, interieur);
        groupes.push_back(sousGroupe);
    }
    // The number decides the final order: inner group 7 held by group 4 comes after it. The sort
    // is stable, so the inner-first order built above remains between groups of equal number, such
    // as fresh copies still numbered 0.
    std::stable_sort(groupes.begin(), groupes.end(), [](const CGroupeDissociable* a, const CGroupeDissociable* b) {
        return a->GetNumeroEntite() < b->GetNumeroEntite();
    });
    for (CGroupeDissociable* groupe : groupes) AjouterUneFois(liste, groupe);
}

// Gives the surfaces carried by volumes and screens. A surface that is itself a member is not
// added on that account, so callers wanting those must also walk the members, as TousLesMembres
// does.
void CGroupeDissociable::ListerSurfaces(std::vector<CPlanSurface*>& liste) const {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites) {
        const TypeEntite type = entite->GetTypeEntite();
        if (type == TYPE_GROUPE_VOLUME) {
            for (CPlanSurface* surface : static_cast<const CGroupeVolume*>(entite)->Surfaces())
                AjouterUneFois(liste, surface);
        } else if (EstEcran(type)) {
            for (CPlanSurface* surface : static_cast<const CPlanEcran*>(entite)->GetSurfaces())
                AjouterUneFois(liste, surface);
        }
    }
}

// Screens are the only source of profiles here; a profile held directly as a member is not added.
void CGroupeDissociable::ListerProfiles(std::vector<CGroupeProfile*>& liste) const {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites)
        if (EstEcran(entite->GetTypeEntite()))
            for (CGroupeProfile* profile : static_cast<const CPlanEcran*>(entite)->GetProfiles())
                AjouterUneFois(liste, profile);
}

void CGroupeDissociable::ListerProprietesAcoustiques(std::vector<CProprieteAcoustique*>& liste) const {
    ListerProprietes(*this, liste);
}

void CGroupeDissociable::ListerProprietesEclairage(std::vector<CProprieteEclairage*>& liste) const {
    ListerProprietes(*this, liste);
}

// The cast selects lighting sources of whatever shape, and a source without a photometric volume
// adds nothing because AjouterUneFois ignores null.
void CGroupeDissociable::ListerVolumesPhotometriques(std::vector<CVolumePhotometrique*>& liste) const {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites)
        if (const auto* source = dynamic_cast<const CSourceEclairage*>(entite))
            AjouterUneFois(liste, source->GetVolumePhotometrique());
}

void CGroupeDissociable::ListerTypesSource(std::vector<CTypeSourceAcoustique*>& liste) const {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites)
        if (entite->GetTypeEntite() == TYPE_SOURCE_ACOUSTIQUE)
            AjouterUneFois(liste, static_cast<const CSourceAcoustique*>(entite)->GetTypeSource());
}

// --- Tests

bool CGroupeDissociable::UtiliseProprieteAcoustique(const CProprieteAcoustique* propriete) const {
    // The null test must come first, since unlinked faces leave nulls among the links searched.
    return propriete && UtilisePropriete(*this, propriete);
}

bool CGroupeDissociable::UtiliseProprieteEclairage(const CProprieteEclairage* propriete) const {
    return propriete && UtilisePropriete(*this, propriete);
}

bool CGroupeDissociable::UtiliseTypeSource(const CTypeSourceAcoustique* type) const {
    if (!type) return false;
    std::vector<CTypeSourceAcoustique*> types;
    ListerTypesSource(types);
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool CGroupeDissociable::UtiliseVolumePhotometrique(const CVolumePhotometrique* volume) const {
    if (!volume) return false;
    std::vector<CVolumePhotometrique*> volumes;
    ListerVolumesPhotometriques(volumes);
    return std::find(volumes.begin(), volumes.end(), volume) != volumes.end();
}

// Volumes and screens are asked differently: a volume is matched by finding the surface's support
// among its face planes, a flat screen by asking the surface whether it depends on it. The null
// support is ruled out before the search.
bool CGroupeDissociable::PorteSurface(const CPlanSurface* surface) const {
    if (!surface) return false;
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites) {
        const TypeEntite type = entite->GetTypeEntite();
        if (type == TYPE_GROUPE_VOLUME) {
            // A volume carries the surface when its support is one of the volume's faces.
            const auto& faces = static_cast<const CGroupe*>(entite)->Entites();
            if (surface->GetPlanSupport() &&
                std::find(faces.begin(), faces.end(), surface->GetPlanSupport()) != faces.end())
                return true;
        } else if (EstEcranPlat(type) && surface->DependDe(entite, nullptr)) {
            return true;
        }
    }
    return false;
}

// Asks the entity about each flat screen of the flattened group. Volumes are not considered, so
// something standing only on a volume gives false.
bool CGroupeDissociable::PorteSurEcran(const CEntiteGraphique* entite) const {
    if (!entite) return false;
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    return std::any_of(entites.begin(), entites.end(), [entite](const CEntiteGraphique* e) {
        return EstEcranPlat(e->GetTypeEntite()) && entite->DependDe(e, nullptr);
    });
}

// Nested groups are entered, not compared, so asking for a subgroup gives false even when it is a
// direct member; DependDe answers that question.
bool CGroupeDissociable::ContientEntite(const CEntiteGraphique* entite) const {
    for (const CEntiteGraphique* membre : Entites()) {
        if (membre->GetTypeEntite() == TYPE_GROUPE_DISSOCIABLE) {
            if (static_cast<const CGroupeDissociable*>(membre)->ContientEntite(entite)) return true;
        } else if (membre == entite) {
            return true;
        }
    }
    return false;
}

// Looks at direct members only: a nested group makes it false whatever it holds, and an empty
// group gives true.
bool CGroupeDissociable::NeContientQueDesElementsPoses() const {
    return std::all_of(Entites().begin(), Entites().end(), [](const CEntiteGraphique* membre) {
        const TypeEntite type = membre->GetTypeEntite();
        return EstFamilleSurface(type) || EstFamilleProfile(type) || EstPuitsDeLumiere(type);
    });
}

// Takes the smallest x and the smallest y separately, so the corner may belong to no member: (3,
// 5) and (4, 1) give (3, 1). Members of other kinds, nested groups included, are skipped, and if
// none counts both values stay at 2147483647.
void CGroupeDissociable::CoinMin2D(double& x, double& y) const {
    x = y = 2147483647.0;
    for (const CEntiteGraphique* membre : Entites()) {
        double mx = 0, my = 0;
        const TypeEntite type = membre->GetTypeEntite();
        if (EstFamilleSurface(type))
            static_cast<const CPlanSurface*>(membre)->CoinMin2D(mx, my);
        else if (EstFamilleProfile(type))
            static_cast<const CGroupeProfile*>(membre)->CoinMin2D(mx, my);
        else if (EstPuitsDeLumiere(type))
            static_cast<const CGroupePuitsDeLumiere*>(membre)->GetOuverture()->CoinMin2D(mx, my);
        else
            continue;
        x = std::min(x, mx);
        y = std::min(y, my);
    }
}
