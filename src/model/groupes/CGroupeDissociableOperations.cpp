// What changes a dissociable group or the entities it holds: placement, the slot
// transformation, numbered duplicates, removal from the project and deletion of free groups.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/GenresEntites.h"

namespace {

constexpr int kProjetOuvert = 0;   // the counters of the open project's row

// R = Rx(a) Ry(b) Rz(c) about the fixed axes (degrees), times S = diag(fx, fy, fz), rows first.
void MatricePlacement(double rx, double ry, double rz, double fx, double fy, double fz, double M[9]) {
    constexpr double kPi = 3.141592653589793;
    const double a = rx * kPi / 180.0, b = ry * kPi / 180.0, c = rz * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const double R[9] = {
        cb * cc,                 -cb * sc,                sb,
        ca * sc + sa * sb * cc,  ca * cc - sa * sb * sc,  -sa * cb,
        sa * sc - ca * sb * cc,  sa * cc + ca * sb * sc,  ca * cb,
    };
    const double f[3] = {fx, fy, fz};
    for (int i = 0; i < 9; ++i) M[i] = R[i] * f[i % 3];
}

// An entity as the project finds it again: by kind text and number, never through a pointer
// that a removal may already have freed.
struct NomEntite {
    std::string code;
    int numero = 0;
};

// The removals RetirerDuProjet makes, in its order: the direct members from the last to the
// first, a nested group's own members in its place. Taken before anything is removed, because
// removing an entity can empty a nested group, which the project then deletes while the walk
// still has it (or a group holding it) ahead.
void CollecterRetraits(const CGroupeDissociable& groupe, std::vector<NomEntite>& noms) {
    const auto& membres = groupe.Entites();
    for (auto it = membres.rbegin(); it != membres.rend(); ++it) {
        const CEntiteGraphique* membre = *it;
        if (membre->GetTypeEntite() == TYPE_GROUPE_DISSOCIABLE)
            CollecterRetraits(static_cast<const CGroupeDissociable&>(*membre), noms);
        else
            noms.push_back({membre->GetCodeType(), membre->GetNumeroEntite()});
    }
}

// Each element of `copies` takes the number of its partner at the same position in `sources`.
template <class T>
void CopierNumerosParPosition(const std::vector<T*>& sources, const std::vector<T*>& copies) {
    const std::size_t n = std::min(sources.size(), copies.size());
    for (std::size_t i = 0; i < n; ++i) AdopterNumero(*copies[i], sources[i]->GetNumeroEntite(), kProjetOuvert);
}

}  // namespace

// --- Placement

void CGroupeDissociable::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    GetOrigine().Transformer(M, T, pivot);
}

int CGroupeDissociable::Placer(CPoint3D origine) {
    double M[9];
    MatricePlacement(GetRotationX(), GetRotationY(), GetRotationZ(), GetFacteurX(), GetFacteurY(), GetFacteurZ(), M);
    const CPoint3D ancienne = GetOrigine();
    const double T[3] = {origine.x - ancienne.x, origine.y - ancienne.y, origine.z - ancienne.z};
    SetOrigine(origine);

    // Nested groups carry only their origins; the entities are moved once each through the
    // flattened list, however many nested groups hold them.
    std::vector<CGroupeDissociable*> sousGroupes;
    ListerSousGroupes(sousGroupes);
    for (CGroupeDissociable* sousGroupe : sousGroupes) sousGroupe->Transformer(M, T, origine);
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    for (CEntiteGraphique* entite : entites) entite->Transformer(M, T, origine);

    // The angles and factors were a change to apply once.
    SetFacteursEchelle(1.0, 1.0, 1.0);
    SetRotations(0.0, 0.0, 0.0);
    return 1;
}

// --- Numbered duplicate

CGroupeLibre CGroupeDissociable::Dupliquer() const {
    CGroupeLibre copie(std::make_unique<CGroupeDissociable>(*this), CGroupeLibre::Contenu::Entites);
    copie->CopierNumeros(*this);

    // Surfaces and profiles came with the clones of their screens and volumes, in the same order.
    std::vector<CPlanSurface*> surfaces, surfacesCopie;
    ListerSurfaces(surfaces);
    copie->ListerSurfaces(surfacesCopie);
    CopierNumerosParPosition(surfaces, surfacesCopie);
    std::vector<CGroupeProfile*> profiles, profilesCopie;
    ListerProfiles(profiles);
    copie->ListerProfiles(profilesCopie);
    CopierNumerosParPosition(profiles, profilesCopie);
    return copie;
}

void CGroupeDissociable::CopierNumeros(const CGroupeDissociable& source) {
    // The copy lists a clone of each source member in order; a member standing on a support may
    // have been left out (it comes back with its screen or volume), so a source member whose kind
    // differs from the copy's next member is one the copy does not have.
    const ListeEntites& sources = source.Entites();
    std::size_t i = 0;
    for (CEntiteGraphique* membre : Entites()) {
        while (i < sources.size() && sources[i]->GetTypeEntite() != membre->GetTypeEntite()) ++i;
        if (i == sources.size()) return;
        const CEntiteGraphique& original = *sources[i++];
        if (membre->GetTypeEntite() == TYPE_GROUPE_DISSOCIABLE)
            static_cast<CGroupeDissociable*>(membre)->CopierNumeros(static_cast<const CGroupeDissociable&>(original));
        AdopterNumero(*membre, original.GetNumeroEntite(), kProjetOuvert);
        // Surfaces name a volume face as their support: the copy's faces take the names the
        // source's faces have, so that the copy's records resolve.
        if (membre->GetTypeEntite() == TYPE_GROUPE_VOLUME) static_cast<CGroupeVolume*>(membre)->NumeroterFaces();
    }
}

// --- Removal from the project

int CGroupeDissociable::RetirerDuProjet() {
    std::vector<NomEntite> noms;
    CollecterRetraits(*this, noms);
    // From here on nothing of this group is read: the removals may delete it (a project group
    // left empty is dissociated) and do delete its members.
    CProjet* projet = ProjetCourant;
    int resultat = 1;
    for (const NomEntite& nom : noms) {
        // An entity met a second time (held by two nested groups) is already gone.
        CEntite* entite = projet ? projet->ChercherEntite(nom.code, nom.numero) : nullptr;
        resultat = entite ? projet->SupprimerEntite(entite) : -1;
    }
    return resultat;
}

// --- Deletion of a free group's contents

void CGroupeDissociable::DetruireEntites() {
    std::vector<CEntiteGraphique*> entites;
    ListerEntites(entites);
    // Listed before anything is deleted: ordering the nested groups reads their members.
    std::vector<CGroupeDissociable*> sousGroupes;
    ListerSousGroupes(sousGroupes);

    for (CEntiteGraphique* entite : entites) {
        const TypeEntite type = entite->GetTypeEntite();
        if (EstEcran(type))
            static_cast<CPlanEcran&>(*entite).SupprimerSurfacesEtProfiles();
        else if (type == TYPE_GROUPE_VOLUME)
            static_cast<CGroupeVolume&>(*entite).DetruireSurfaces();
        delete entite;
    }
    // A group object deletes none of its members.
    for (CGroupeDissociable* sousGroupe : sousGroupes) delete sousGroupe;
}

void CGroupeDissociable::DetruireTout() {
    std::vector<CProprieteAcoustique*> proprietesAcoustiques;
    std::vector<CProprieteEclairage*> proprietesEclairage;
    std::vector<CVolumePhotometrique*> volumes;
    std::vector<CTypeSourceAcoustique*> types;
    ListerProprietesAcoustiques(proprietesAcoustiques);
    ListerProprietesEclairage(proprietesEclairage);
    ListerVolumesPhotometriques(volumes);
    ListerTypesSource(types);
    for (CProprieteAcoustique* propriete : proprietesAcoustiques) delete propriete;
    for (CProprieteEclairage* propriete : proprietesEclairage) delete propriete;
    for (CVolumePhotometrique* volume : volumes) delete volume;
    for (CTypeSourceAcoustique* type : types) delete type;
    DetruireEntites();
}
