// The project as a whole: look-up by name and by drawing, removal of an entity whose list the
// caller does not know, drawing of what the domain and type show, selection, and the regular-grid
// test of the map window.
#include <algorithm>

#include "core/Appli.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/projet/ListesProjet.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/DecompositionPlans.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/geometrie/Rectangle3D.h"

namespace {

// The first element of the list with that entity number (and, when given, that kind).
template <class T>
CEntite* PremierNumero(const Liste<T>& liste, int numero, int* indice, TypeEntite type = TYPE_INCONNU) {
    // `indice` is written only on a match, so a caller that finds nothing keeps the value it
    // passed in. When two elements share a number, the one nearer the front of the list wins.
    for (int i = 0; i < static_cast<int>(liste.size()); ++i) {
        T* e = liste[i].get();
        if (e->GetNumeroEntite() != numero) continue;
        // The kind filter matters for lists that mix kinds: a circular and a rectangular screen
        // may both be number 3, and only the kind tells them apart. TYPE_INCONNU switches the
        // filter off.
        if (type != TYPE_INCONNU && e->GetTypeEntite() != type) continue;
        if (indice) *indice = i;
        return e;
    }
    return nullptr;
}

// Finds an entity by address and not by number, so two entities with equal numbers are never
// confused. Returns -1 when the list does not hold it, which SupprimerEntite uses to go on to the
// next list.
template <class T>
int Position(const Liste<T>& liste, const CEntite* entite) {
    for (int i = 0; i < static_cast<int>(liste.size()); ++i)
        if (liste[i].get() == entite) return i;
    return -1;
}

// The drawing helpers dereference every element without a test, so the lists of the project must
// not hold null pointers.
template <class T>
void DessinerTous(const Liste<T>& liste) {
    for (const auto& e : liste) e->Dessiner();
}

template <class T>
void DessinerTous3D(const Liste<T>& liste) {
    for (const auto& e : liste) e->Dessiner3D();
}

template <class T>
void DessinerTousSerie2D(const Liste<T>& liste) {
    for (const auto& e : liste) e->DessinerSerie2D();
}

// The screens or surfaces on the inside of the premises, or on the outside (exterior
// architecture of natural lighting).
template <class T>
void DessinerSelonCote(const Liste<T>& liste, bool exterieurs) {
    // Interior and exterior are two separate questions put to the element, not one answer and its
    // negation. An element that answers no to both is drawn in neither pass.
    for (const auto& e : liste)
        if (exterieurs ? e->EstExterieur() : e->EstInterieur()) e->Dessiner();
}

template <class T>
void DessinerSelonCote3D(const Liste<T>& liste, bool exterieurs) {
    for (const auto& e : liste)
        if (exterieurs ? e->EstExterieur() : e->EstInterieur()) e->Dessiner3D();
}

template <class T>
void DessinerSelonCoteSerie2D(const Liste<T>& liste, bool exterieurs) {
    for (const auto& e : liste)
        if (exterieurs ? e->EstExterieur() : e->EstInterieur()) e->DessinerSerie2D();
}

// Has each element drop its own record of what was drawn; OublierDessin of the project applies it
// list by list.
template <class T>
void OublierTous(const Liste<T>& liste) {
    for (const auto& e : liste) e->OublierDessin();
}

template <class T>
void DeselectionnerTous(const Liste<T>& liste) {
    for (const auto& e : liste) e->Deselectionner(-1);
}

// The groups drawn in the interior picture: all but the exterior volumes.
bool GroupeInterieur(const CGroupe& groupe) {
    // The cast limits the side test to volumes: a skylight or a profile group passes here whatever
    // EstExterieur answers for it.
    return !(dynamic_cast<const CGroupeVolume*>(&groupe) && groupe.EstExterieur());
}

// The exterior volumes, drawn with the exterior architecture of natural lighting.
bool VolumeExterieur(const CGroupe& groupe) {
    // Exact complement of GroupeInterieur, so a group goes through one of the two passes and never
    // through both. Change the two together, or groups will be drawn twice or not at all.
    return dynamic_cast<const CGroupeVolume*>(&groupe) && groupe.EstExterieur();
}

// The filter is either GroupeInterieur or VolumeExterieur; it receives the group itself, not the
// owning pointer.
template <class Filtre>
void DessinerGroupes(const Liste<CGroupe>& groupes, Filtre filtre) {
    for (const auto& groupe : groupes)
        if (filtre(*groupe)) groupe->Dessiner();
}

template <class Filtre>
void DessinerGroupes3D(const Liste<CGroupe>& groupes, Filtre filtre) {
    for (const auto& groupe : groupes)
        if (filtre(*groupe)) groupe->Dessiner3D();
}

template <class Filtre>
void DessinerGroupesSerie2D(const Liste<CGroupe>& groupes, Filtre filtre) {
    for (const auto& groupe : groupes)
        if (filtre(*groupe)) groupe->DessinerSerie2D();
}

// Every cell lies in the building at least `marge` from its boundary.
template <class T>
bool CellulesDans(const CBatiment& batiment, const T& porteur, double marge) {
    // Works for any carrier that offers GetNbCellules and GetCellule, here the decay zones and the
    // room calculations. A carrier without cells passes.
    for (int i = 0; i < porteur.GetNbCellules(); ++i) {
        const CCelluleAcoustique* cellule = porteur.GetCellule(i);
        // A missing cell is skipped and does not fail the test; the first cell too close to the
        // boundary or outside ends the loop.
        if (cellule && !batiment.ContientPoint(cellule->GetCentre(), marge)) return false;
    }
    return true;
}

// A cell position in the map axes of a cut plane.
struct CPositionGrille {
    // u and v run in the cut plane, u counting the rows and v the cells within a row; w is the
    // coordinate along the normal, the same for a whole map.
    double u = 0, v = 0, w = 0;
};

// `plan` is the axis the cut is perpendicular to: 0 for x, 1 for y, otherwise z. The point (1, 2,
// 3) with plan 1 gives u = 1, v = 3, w = 2. The default branch also takes values outside 0 to 2,
// so AnalyserGrilleCellules rejects those first.
CPositionGrille PositionGrille(const CPoint3D& p, int plan) {
    switch (plan) {
        case 0: return {p.y, p.z, p.x};
        case 1: return {p.x, p.z, p.y};
        default: return {p.x, p.y, p.z};
    }
}

// Shared by the sort and by the node test of AnalyserGrilleCellules, so that both agree on which
// coordinates count as equal.
constexpr double kToleranceGrille = 1e-5;

// Rows by u, then v within a row; u values equal within the tolerance make one row.
bool AvantDansGrille(const CPositionGrille& a, const CPositionGrille& b) {
    // Without the tolerance, rounding would split a row: cells at u = 1.000001 and u = 1.000004
    // belong together and must be ordered by v, not by that tiny gap in u.
    if (EgaliteReels(a.u, b.u, kToleranceGrille)) return a.v < b.v;
    return a.u < b.u;
}

}  // namespace

// --- Look-up by name

CEntite* CProjet::ChercherEntite(const std::string& code, int numero, int* indice) const {
    // The code decides which member or list is searched, and the number then picks the element.
    // Single objects come back as null when the project has none. `indice` is written only for
    // elements found in a list and for room planes.
    const TypeEntite type = TypeDepuisCode(code);
    switch (type) {
        case TYPE_BATIMENT_CONTOUR:
        case TYPE_BATIMENT_CUBIQUE:
        case TYPE_BATIMENT_SHED: return m_Batiment;   // whatever the number and its own kind
        case TYPE_ENCOMBREMENT_ACOUSTIQUE: return m_Encombrement.get();
        case TYPE_LOCALISATION: return m_Localisation.get();
        case TYPE_BRUIT_DE_FOND: return m_BruitDeFond.get();
        // The look-up is const but hands out entities the caller may modify, the project included,
        // hence the cast.
        case TYPE_PROJET: return const_cast<CProjet*>(this);
        case TYPE_PLAN_DU_LOCAL: {
            // Room planes belong to the building, so without one there is nothing to search.
            if (!m_Batiment) return nullptr;
            CPlanDuLocal* plan = m_Batiment->ChercherPlanDuLocal(numero);
            // The out position is the plane's among the building's room planes.
            for (int i = 0; plan && indice && i < m_Batiment->GetNbPlansDuLocal(); ++i) {
                // ChercherPlanDuLocal gives the plane but not its place, so the position is found
                // again by address. The loop does not run at all when the plane was not found or
                // no position was asked for.
                if (m_Batiment->GetPlanDuLocal(i) != plan) continue;
                *indice = i;
                break;
            }
            return plan;
        }
        case TYPE_PLAN_ECRAN_CIRCULAIRE:
        case TYPE_PLAN_ECRAN_CYLINDRIQUE:
        case TYPE_PLAN_ECRAN_RECTANGULAIRE:
        case TYPE_PLAN_ECRAN_TRAPEZOIDAL:
        // The five screen kinds share one list, so the kind goes along with the number. Surfaces,
        // groups and lighting sources are searched the same way.
        case TYPE_PLAN_ECRAN_TRIANGULAIRE: return PremierNumero(m_Ecrans, numero, indice, type);
        case TYPE_PLAN_SURFACE_CIRCULAIRE:
        case TYPE_PLAN_SURFACE_RECTANGULAIRE:
        case TYPE_PLAN_SURFACE_TRAPEZOIDALE: return PremierNumero(m_Surfaces, numero, indice, type);
        // This list is searched by number alone, without the kind filter.
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: return PremierNumero(m_Fenetres, numero, indice);
        case TYPE_GROUPE_PROFILE_ARC:
        case TYPE_GROUPE_PROFILE_CERCLE:
        case TYPE_GROUPE_PROFILE_COURBE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS:
        case TYPE_GROUPE_VOLUME: return PremierNumero(m_Groupes, numero, indice, type);
        case TYPE_GROUPE_DISSOCIABLE: return PremierNumero(m_GroupesDissociables, numero, indice);
        // Plain planes named in records are volume faces (surfaces name their support so).
        case TYPE_PLAN: return GetFaceVolume(numero);
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE:
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE: return PremierNumero(m_SourcesEclairage, numero, indice, type);
        case TYPE_CELLULE_ACOUSTIQUE: return PremierNumero(m_CellulesAcoustiques, numero, indice);
        case TYPE_CELLULE_ECLAIRAGE: return PremierNumero(m_CellulesEclairage, numero, indice);
        case TYPE_PROPRIETE_ACOUSTIQUE: return PremierNumero(m_ProprietesAcoustiques, numero, indice);
        case TYPE_PROPRIETE_ECLAIRAGE: return PremierNumero(m_ProprietesEclairage, numero, indice);
        case TYPE_SOURCE_ACOUSTIQUE: return PremierNumero(m_SourcesAcoustiques, numero, indice);
        case TYPE_TYPE_SOURCE_ACOUSTIQUE: return PremierNumero(m_TypesSource, numero, indice);
        case TYPE_VOLUME_PHOTOMETRIQUE: return PremierNumero(m_VolumesPhotometriques, numero, indice);
        case TYPE_ZONE_DE_DECROISSANCE: return PremierNumero(m_ZonesDeDecroissance, numero, indice);
        case TYPE_CALCUL_TR: return PremierNumero(m_CalculsTr, numero, indice);
        case TYPE_CALCUL_D2S: return PremierNumero(m_CalculsD2S, numero, indice);
        case TYPE_CALCUL_DN: return PremierNumero(m_CalculsDN, numero, indice);
        // An unknown code, or a kind that has no list here, gives null like a number that is not
        // found.
        default: return nullptr;
    }
}

// --- Look-up by drawing

namespace {

// Calls f(e, its handle) for each element of the list; true as soon as one call is.
template <class T, class F>
bool ParcourirListe(const Liste<T>& liste, F& f) {
    // `f` is taken by reference, so one callable keeps its state across several lists. Its true
    // answer means "stop" and is passed up, which lets ParcourirDessinsGroupables skip the lists
    // that follow.
    for (const auto& e : liste)
        if (f(e.get(), e->GetEntiteDessin())) return true;
    return false;
}

// Maps every entity of the group, at any depth, to `groupe`, as ContientEntite finds them.
void AssocierMembres(const CGroupeDissociable& membres, CGroupeDissociable* groupe,
                     std::unordered_map<const CEntiteGraphique*, CGroupeDissociable*>& groupes) {
    // A nested group is opened, not entered itself, and its members are mapped to the outer
    // `groupe` passed down unchanged. The assignment overwrites: an entity held by the first and
    // the third group of the project ends mapped to the third. The nesting must have no cycle, or
    // the recursion would not end.
    for (const CEntiteGraphique* membre : membres.Entites()) {
        if (membre->GetTypeEntite() == TYPE_GROUPE_DISSOCIABLE)
            AssocierMembres(*static_cast<const CGroupeDissociable*>(membre), groupe, groupes);
        else
            groupes[membre] = groupe;
    }
}

}  // namespace

// Single definition of which drawings can be picked and in what order; ChercherEntiteDessinee and
// IndexerDessins both go through it, so they agree on priority. Room planes and the fitting zone
// are handled by those callers, because a dissociable group never answers for them.
template <class F>
void CProjet::ParcourirDessinsGroupables(F&& f) const {
    // The architecture, then what the domain and calculation type show.
    if (ParcourirListe(m_Ecrans, f) || ParcourirListe(m_Surfaces, f) || ParcourirListe(m_Groupes, f) ||
        ParcourirListe(m_Fenetres, f))
        return;
    // Any domain other than acoustics is treated as lighting. The calculation type below has a
    // meaning only for acoustics, hence the return.
    if (m_Domaine != DOMAINE_ACOUSTIQUE) {
        // The cells are visited only if no source stopped the walk; otherwise `f` would be called
        // again after it had answered true.
        if (!ParcourirListe(m_SourcesEclairage, f)) ParcourirListe(m_CellulesEclairage, f);
        return;
    }
    // Only the results of the current calculation type take part, so an entity of another type is
    // not found even if it still holds a handle.
    switch (m_TypeCalcul) {
        case CALCUL_PROPAGATION:
            if (!ParcourirListe(m_SourcesAcoustiques, f)) ParcourirListe(m_CellulesAcoustiques, f);
            return;
        case CALCUL_DL2: ParcourirListe(m_ZonesDeDecroissance, f); return;
        case CALCUL_TR: ParcourirListe(m_CalculsTr, f); return;
        case CALCUL_D2S: ParcourirListe(m_CalculsD2S, f); return;
        case CALCUL_DN: ParcourirListe(m_CalculsDN, f); return;
        default: return;
    }
}

CEntiteGraphique* CProjet::ChercherEntiteDessinee(CadHandle entite, bool plansDuLocal,
                                                   bool groupeEntier) const {
    // Undrawn entities all hold "no handle": that is no pick.
    if (entite == kCadAucun) return nullptr;
    // Room planes are asked first and returned at once, so they win over anything else with the
    // same handle and are not replaced by a group.
    if (plansDuLocal && m_Batiment)
        if (CPlanDuLocal* plan = m_Batiment->ChercherPlanDuLocalParEntiteCAO(entite)) return plan;
    if (m_Encombrement && m_Encombrement->GetEntiteDessin() == entite) return m_Encombrement.get();

    // Filled by the lambda at the first matching handle; the true answer then ends the walk, so
    // later entities with the same handle are ignored.
    CEntiteGraphique* trouve = nullptr;
    ParcourirDessinsGroupables([&](CEntiteGraphique* e, CadHandle dessin) {
        if (dessin != entite) return false;
        trouve = e;
        return true;
    });
    // With the whole group asked for, the last dissociable group that holds the entity, at any
    // depth, answers instead.
    if (trouve && groupeEntier)
        for (auto it = m_GroupesDissociables.rbegin(); it != m_GroupesDissociables.rend(); ++it)
            if ((*it)->ContientEntite(trouve)) return it->get();
    return trouve;
}

// Answers the same question as ChercherEntiteDessinee for all handles at once, for callers with
// many picks to resolve. The map holds plain pointers and the state of the moment: removing an
// entity, redrawing, or changing the domain or calculation type makes it out of date.
std::unordered_map<CadHandle, CEntiteGraphique*> CProjet::IndexerDessins(bool plansDuLocal,
                                                                         bool groupeEntier) const {
    // Entered in the order ChercherEntiteDessinee tries them: the first entity of a handle keeps it.
    std::unordered_map<CadHandle, CEntiteGraphique*> index;
    auto entrer = [&index](CEntiteGraphique* e, CadHandle dessin) {
        // emplace leaves an existing key alone, which is what makes the first entity keep its
        // handle; operator[] would let the last one win. Undrawn entities are left out, or they
        // would all meet under the "no handle" key.
        if (dessin != kCadAucun) index.emplace(dessin, e);
    };
    // A room plane is entered under two handles, its drawing and its marker, and either one leads
    // back to the plane.
    if (plansDuLocal && m_Batiment)
        for (int i = 0; i < m_Batiment->GetNbPlansDuLocal(); ++i)
            if (CPlanDuLocal* plan = m_Batiment->GetPlanDuLocal(i)) {
                entrer(plan, plan->GetEntiteDessin());
                entrer(plan, plan->GetEntiteRepere());
            }
    if (m_Encombrement) entrer(m_Encombrement.get(), m_Encombrement->GetEntiteDessin());

    // Room planes and the fitting zone answer for themselves; the rest for their last group.
    std::unordered_map<const CEntiteGraphique*, CGroupeDissociable*> groupes;
    // Groups are taken from first to last and AssocierMembres overwrites, so the last group
    // holding an entity wins. This matches the reverse search in ChercherEntiteDessinee. Without
    // `groupeEntier` the map stays empty and each entity answers for itself.
    if (groupeEntier)
        for (const auto& groupe : m_GroupesDissociables) AssocierMembres(*groupe, groupe.get(), groupes);
    ParcourirDessinsGroupables([&](CEntiteGraphique* e, CadHandle dessin) {
        const auto groupe = groupes.find(e);
        entrer(groupe != groupes.end() ? groupe->second : e, dessin);
        // False keeps the walk going to the end, since every drawing has to be entered.
        return false;
    });
    return index;
}

// Finds a plane that something can be placed on: a room plane, or a flat calculable screen if
// those are accepted. The whole group is asked for, so a screen held by a dissociable group comes
// back as that group, fails the cast and gives null.
CPlan* CProjet::ChercherPlanDessine(CadHandle entite, bool ecransAcceptes) const {
    CEntiteGraphique* trouve = ChercherEntiteDessinee(entite, true, true);
    if (auto* plan = dynamic_cast<CPlanDuLocal*>(trouve)) return plan;
    // The cylinder has no flat face to place anything on.
    auto* ecran = ecransAcceptes ? dynamic_cast<CPlanEcran*>(trouve) : nullptr;
    if (ecran && ecran->EstCalculable() && ecran->GetTypeEntite() != TYPE_PLAN_ECRAN_CYLINDRIQUE) return ecran;
    return nullptr;
}

CGroupeVolume* CProjet::ChercherVolumeDessine(CadHandle entite) const {
    // Room planes are left out of this search. As in ChercherPlanDessine, a volume inside a
    // dissociable group yields the group and therefore null. dynamic_cast accepts the null of a
    // failed pick.
    auto* volume = dynamic_cast<CGroupeVolume*>(ChercherEntiteDessinee(entite, false, true));
    return volume && volume->EstCalculable() ? volume : nullptr;
}

// --- Volume faces

CGroupeVolume* CProjet::GetVolumeDeFace(int code) const {
    // A face code is the volume number times ten plus the rank of the face counted from 1. Code
    // 123 means volume 12, third face.
    if (code <= 0) return nullptr;
    for (const auto& groupe : m_Groupes)
        if (auto* volume = dynamic_cast<CGroupeVolume*>(groupe.get()))
            if (volume->GetNumeroEntite() == code / 10) return volume;
    return nullptr;
}

CPlan* CProjet::GetFaceVolume(int code) const {
    const CGroupeVolume* volume = GetVolumeDeFace(code);
    // The last digit counts from 1 while Face counts from 0: for code 123, 123 % 10 - 1 = 2.
    return volume ? volume->Face(code % 10 - 1) : nullptr;
}

// The reverse of GetFaceVolume: finds the volume by the address of one of its faces, so the plane
// must be the volume's own face object and not a copy. Planes of other entities give null.
CGroupeVolume* CProjet::GetVolumeContenant(const CPlan* plan) const {
    if (!plan) return nullptr;
    for (const auto& groupe : m_Groupes) {
        auto* volume = dynamic_cast<CGroupeVolume*>(groupe.get());
        if (!volume) continue;
        for (int f = 0; f < volume->NombreEntites(); ++f)
            if (volume->Face(f) == plan) return volume;
    }
    return nullptr;
}

// --- Removal by entity

int CProjet::SupprimerEntite(CEntite* entite) {
    // This test must come first: with no fitting zone, m_Encombrement.get() is null too, and a
    // null entity would be reported as removed.
    if (!entite) return -1;
    if (entite == m_Encombrement.get()) {
        SupprimerEncombrement();
        return 1;
    }
    // Each list in turn: the first that holds the entity removes it.
    int resultat = 0;
    // Each condition below stores the position and the matching branch uses it at once, before any
    // list can change. The else chain runs one removal at most, and `entite`, which may no longer
    // exist by then, is not read afterwards.
    int i;
    if ((i = Position(m_Ecrans, entite)) >= 0) resultat = SupprimerEcran(i);
    else if ((i = Position(m_Surfaces, entite)) >= 0) resultat = SupprimerSurface(i);
    else if ((i = Position(m_ProprietesAcoustiques, entite)) >= 0) resultat = SupprimerProprieteAcoustique(i);
    else if ((i = Position(m_SourcesAcoustiques, entite)) >= 0) resultat = SupprimerSourceAcoustique(i);
    else if ((i = Position(m_TypesSource, entite)) >= 0) resultat = SupprimerTypeSource(i);
    else if ((i = Position(m_CellulesAcoustiques, entite)) >= 0) resultat = SupprimerCelluleAcoustique(i);
    else if ((i = Position(m_ZonesDeDecroissance, entite)) >= 0) resultat = SupprimerZoneDeDecroissance(i);
    else if ((i = Position(m_CalculsTr, entite)) >= 0) resultat = SupprimerCalculTr(i);
    else if ((i = Position(m_CalculsD2S, entite)) >= 0) resultat = SupprimerCalculD2S(i);
    else if ((i = Position(m_CalculsDN, entite)) >= 0) resultat = SupprimerCalculDN(i);
    else if ((i = Position(m_ProprietesEclairage, entite)) >= 0) resultat = SupprimerProprieteEclairage(i);
    else if ((i = Position(m_SourcesEclairage, entite)) >= 0) resultat = SupprimerSourceEclairage(i);
    else if ((i = Position(m_Fenetres, entite)) >= 0) resultat = SupprimerFenetre(i);
    else if ((i = Position(m_CellulesEclairage, entite)) >= 0) resultat = SupprimerCelluleEclairage(i);
    else if ((i = Position(m_Groupes, entite)) >= 0) resultat = SupprimerGroupe(i);
    else if ((i = Position(m_VolumesPhotometriques, entite)) >= 0) resultat = SupprimerVolumePhotometrique(i);
    else if ((i = Position(m_GroupesDissociables, entite)) >= 0) resultat = SupprimerGroupeDissociable(i);
    // An entity found in no list leaves 0 here, and a removal that does not answer 1 is treated
    // the same: both give -1. The building is not among the lists, so passing it gives -1 as well.
    return resultat == 1 ? 1 : -1;
}

// --- Drawing

int CProjet::Dessiner() {
    if (m_Batiment) m_Batiment->Dessiner();
    // The fitting zone appears in acoustics only, though it stays in the project when the domain
    // changes.
    if (m_Domaine == DOMAINE_ACOUSTIQUE && m_Encombrement) m_Encombrement->Dessiner();
    DessinerSelonCote(m_Ecrans, false);
    DessinerSelonCote(m_Surfaces, false);
    DessinerGroupes(m_Groupes, GroupeInterieur);
    DessinerTous(m_Fenetres);
    if (m_Domaine == DOMAINE_ACOUSTIQUE) {
        // One kind of result is shown at a time; acoustic sources appear with propagation alone.
        switch (m_TypeCalcul) {
            case CALCUL_PROPAGATION:
                DessinerTous(m_SourcesAcoustiques);
                DessinerTous(m_CellulesAcoustiques);
                break;
            case CALCUL_DL2: DessinerTous(m_ZonesDeDecroissance); break;
            case CALCUL_TR: DessinerTous(m_CalculsTr); break;
            case CALCUL_D2S: DessinerTous(m_CalculsD2S); break;
            case CALCUL_DN: DessinerTous(m_CalculsDN); break;
            default: break;
        }
    } else if (m_Domaine == DOMAINE_ECLAIRAGE) {
        if (m_TypeEclairage == ECLAIRAGE_ARTIFICIEL) {
            DessinerTous(m_SourcesEclairage);
        } else if (m_TypeEclairage == ECLAIRAGE_NATUREL) {
            if (m_Localisation) m_Localisation->DessinerNord();
            // The exterior parts come in only for natural lighting and complete the interior
            // passes made above with the opposite choice.
            DessinerGroupes(m_Groupes, VolumeExterieur);
            DessinerSelonCote(m_Ecrans, true);
            DessinerSelonCote(m_Surfaces, true);
        }
        // Lighting cells are drawn for both lighting types, after the sources or the exterior
        // architecture.
        DessinerTous(m_CellulesEclairage);
    }
    return 1;
}

// Same choice of content as Dessiner, sent to the 3D drawing. A kind of entity added to one of
// them has to be added to the other, or the two pictures will differ.
int CProjet::Dessiner3D() const {
    if (m_Batiment) m_Batiment->Dessiner3D();
    if (m_Domaine == DOMAINE_ACOUSTIQUE && m_Encombrement) m_Encombrement->Dessiner3D();
    DessinerSelonCote3D(m_Ecrans, false);
    DessinerSelonCote3D(m_Surfaces, false);
    DessinerGroupes3D(m_Groupes, GroupeInterieur);
    DessinerTous3D(m_Fenetres);
    if (m_Domaine == DOMAINE_ACOUSTIQUE) {
        switch (m_TypeCalcul) {
            case CALCUL_PROPAGATION:
                DessinerTous3D(m_SourcesAcoustiques);
                DessinerTous3D(m_CellulesAcoustiques);
                break;
            case CALCUL_DL2: DessinerTous3D(m_ZonesDeDecroissance); break;
            case CALCUL_TR: DessinerTous3D(m_CalculsTr); break;
            case CALCUL_D2S: DessinerTous3D(m_CalculsD2S); break;
            case CALCUL_DN: DessinerTous3D(m_CalculsDN); break;
            default: break;
        }
    } else if (m_Domaine == DOMAINE_ECLAIRAGE) {
        // On the canvas the lighting cells go first, under everything else.
        DessinerTous3D(m_CellulesEclairage);
        if (m_TypeEclairage == ECLAIRAGE_ARTIFICIEL) {
            DessinerTous3D(m_SourcesEclairage);
        } else if (m_TypeEclairage == ECLAIRAGE_NATUREL) {
            if (m_Localisation) m_Localisation->DessinerNord3D();
            DessinerGroupes3D(m_Groupes, VolumeExterieur);
            DessinerSelonCote3D(m_Ecrans, true);
            DessinerSelonCote3D(m_Surfaces, true);
        }
    }
    return 1;
}

int CProjet::DessinerSerie2D() const {
    if (m_Batiment) m_Batiment->DessinerSerie2D();
    if (m_Domaine == DOMAINE_ACOUSTIQUE && m_Encombrement) m_Encombrement->DessinerSerie2D();
    DessinerSelonCoteSerie2D(m_Ecrans, false);
    DessinerSelonCoteSerie2D(m_Surfaces, false);
    DessinerGroupesSerie2D(m_Groupes, GroupeInterieur);
    DessinerTousSerie2D(m_Fenetres);
    if (m_Domaine == DOMAINE_ACOUSTIQUE) {
        // All acoustic cells are drawn here whatever the calculation type, and neither the sources
        // nor the other results are. For lighting, the cells are left out.
        DessinerTousSerie2D(m_CellulesAcoustiques);
    } else if (m_Domaine == DOMAINE_ECLAIRAGE) {
        if (m_TypeEclairage == ECLAIRAGE_ARTIFICIEL) {
            DessinerTousSerie2D(m_SourcesEclairage);
        } else if (m_TypeEclairage == ECLAIRAGE_NATUREL) {
            if (m_Localisation) m_Localisation->DessinerNordSerie();
            DessinerGroupesSerie2D(m_Groupes, VolumeExterieur);
            DessinerSelonCoteSerie2D(m_Ecrans, true);
            DessinerSelonCoteSerie2D(m_Surfaces, true);
        }
    }
    return 1;
}

// Ignores the domain, the calculation type and the interior or exterior side: architecture,
// fitting zone and both kinds of sources are all drawn. Cells, calculation results and the north
// mark are not.
int CProjet::DessinerTout3D() const {
    if (m_Batiment) m_Batiment->Dessiner3D();
    if (m_Encombrement) m_Encombrement->Dessiner3D();
    DessinerTous3D(m_Ecrans);
    DessinerTous3D(m_Surfaces);
    DessinerTous3D(m_Groupes);
    DessinerTous3D(m_SourcesAcoustiques);
    DessinerTous3D(m_Fenetres);
    DessinerTous3D(m_SourcesEclairage);
    return 1;
}

void CProjet::OublierDessin() {
    // The qualified call handles the project's own drawing; without the qualifier the method would
    // call itself without end.
    CEntiteGraphique::OublierDessin();
    // Nothing here depends on the domain or calculation type, because what is hidden now may have
    // been drawn before the last change and still hold a handle.
    if (m_Batiment) m_Batiment->OublierDessin();
    if (m_Encombrement) m_Encombrement->OublierDessin();
    OublierTous(m_Ecrans);
    OublierTous(m_Surfaces);
    OublierTous(m_Groupes);
    OublierTous(m_SourcesAcoustiques);
    OublierTous(m_CellulesAcoustiques);
    OublierTous(m_ZonesDeDecroissance);
    OublierTous(m_CalculsTr);
    OublierTous(m_CalculsD2S);
    OublierTous(m_CalculsDN);
    OublierTous(m_SourcesEclairage);
    OublierTous(m_Fenetres);
    OublierTous(m_CellulesEclairage);
    OublierTous(m_GroupesDissociables);
}

// --- Selection

CEntite* CProjet::SelectionnerEntite(const std::string& code, int numero, int face) {
    CEntite* entite = ChercherEntite(code, numero);
    // An entity that is not graphic is left as it is but still returned, so a non-null answer
    // means "found", not "selected". A failed look-up gives null and passes through the cast.
    if (auto* graphique = dynamic_cast<CEntiteGraphique*>(entite)) graphique->Selectionner(face);
    return entite;
}

CEntite* CProjet::DeselectionnerEntite(const std::string& code, int numero, int face) {
    CEntite* entite = ChercherEntite(code, numero);
    if (auto* graphique = dynamic_cast<CEntiteGraphique*>(entite)) graphique->Deselectionner(face);
    return entite;
}

int CProjet::DeselectionnerTout() {
    // Covers every list whatever the domain shows, so a selection made before a change of domain
    // does not survive in a hidden entity.
    if (m_Batiment) m_Batiment->Deselectionner(-1);
    if (m_Encombrement) m_Encombrement->Deselectionner(-1);
    DeselectionnerTous(m_Ecrans);
    DeselectionnerTous(m_Surfaces);
    DeselectionnerTous(m_Groupes);
    DeselectionnerTous(m_GroupesDissociables);
    DeselectionnerTous(m_Fenetres);
    DeselectionnerTous(m_SourcesAcoustiques);
    DeselectionnerTous(m_CellulesAcoustiques);
    DeselectionnerTous(m_SourcesEclairage);
    DeselectionnerTous(m_CellulesEclairage);
    DeselectionnerTous(m_ZonesDeDecroissance);
    DeselectionnerTous(m_CalculsTr);
    DeselectionnerTous(m_CalculsD2S);
    DeselectionnerTous(m_CalculsDN);
    return 1;
}

// --- Regular grid of receiver cells

int CProjet::AnalyserGrilleCellules(std::vector<CCelluleAcoustique*>& cellules, int plan, double& uDebut,
                                    double& vDebut, double& uPas, double& vPas, int& nbU, int& nbV,
                                    double& fixe) const {
    const int n = static_cast<int>(cellules.size());
    // Two cells are the minimum because positions[1] is read for the step. These early refusals
    // leave all the output values untouched.
    if (n < 2 || plan < 0 || plan > 2) return -1;
    if (std::any_of(cellules.begin(), cellules.end(), [](const CCelluleAcoustique* c) { return !c; })) return -1;

    // The tolerant order is not a strict weak ordering (equality within 1e-5 is not transitive):
    // a merge sort stays within the list whatever the comparisons answer, and keeps equal cells
    // in their given order.
    std::vector<CPositionGrille> positions;
    positions.reserve(n);
    for (const CCelluleAcoustique* cellule : cellules) positions.push_back(PositionGrille(cellule->GetCentre(), plan));
    // Only the copied positions are sorted here, so `cellules` keeps the caller's order if the
    // grid turns out to be irregular.
    std::stable_sort(positions.begin(), positions.end(), AvantDansGrille);

    // Steps and counts from the first row.
    fixe = positions[0].w;
    // Example for six cells with u = 0, 0, 0, 2, 2, 2 and v = 0, 1, 2 in each row: vPas = 1, nbV =
    // 3, uPas = 2 and nbU = 2. With one cell per row, vPas is the gap in v between two rows, and
    // the node test multiplies it by 0 only.
    vPas = positions[1].v - positions[0].v;
    nbV = 1;
    while (nbV < n && positions[nbV].u == positions[0].u) ++nbV;
    // The step is the first cell of the second row less the last cell of the first. When all cells
    // form a single row there is no second one to read, and 0 is enough since only k = 0 occurs.
    uPas = nbV < n ? positions[nbV].u - positions[nbV - 1].u : 0.0;
    // Rows must all be full: five cells with a first row of three leave a remainder of 2 and are
    // refused. Some outputs are already written by then, so callers should use them only when the
    // result is 1.
    if (n % nbV != 0) return -1;
    nbU = n / nbV;
    uDebut = positions[0].u;
    vDebut = positions[0].v;

    // Every position must sit on its node.
    for (int k = 0; k < nbU; ++k) {
        for (int j = 0; j < nbV; ++j) {
            // Nodes are numbered row by row: in the example above, position 4 is k = 1, j = 1 and
            // must lie at u = 2, v = 1. Each node is compared with the start of the grid and not
            // with its neighbour, so small gaps cannot add up unnoticed.
            const CPositionGrille& p = positions[k * nbV + j];
            if (!EgaliteReels(p.u, uDebut + k * uPas, kToleranceGrille) ||
                !EgaliteReels(p.v, vDebut + j * vPas, kToleranceGrille))
                return -1;
        }
    }

    // Reached only for a valid grid. The cells are put in the same order as the positions, so the
    // caller finds node (k, j) at cellules[k * nbV + j].
    std::stable_sort(cellules.begin(), cellules.end(), [plan](const CCelluleAcoustique* a, const CCelluleAcoustique* b) {
        return AvantDansGrille(PositionGrille(a->GetCentre(), plan), PositionGrille(b->GetCentre(), plan));
    });
    return 1;
}

// --- Openings, receivers and extents

void CProjet::GetTrousPlan(const CPlan* plan, std::vector<Rectangle3D>& trous) const {
    // Emptied before the null test, so a null plane gives an empty list and not the openings of an
    // earlier call.
    trous.clear();
    if (!plan) return;
    // The openings of the calculable skylights standing on the plane, then of its windows.
    AjouterTrousPuits(*this, *plan, trous);
    AjouterTrousFenetres(*this, *plan, trous);
}

bool CProjet::EstEcranRectangulaireHorizontal(const CEntite* entite) const {
    // Null or any other kind of entity fails the cast and gives false.
    const auto* ecran = dynamic_cast<const CPlanEcranRectangulaire*>(entite);
    return ecran && ecran->EstHorizontal();
}

bool CProjet::RecepteursDansBatiment(double diametre) const {
    // Without a building there is no boundary to respect, so nothing is refused.
    if (!m_Batiment) return true;
    // The receiver is taken as a body around its centre: with a diameter of 0.4, the centre must
    // be at least 0.2 inside the boundary. An empty list of receivers passes.
    const double marge = diametre / 2;
    switch (m_TypeCalcul) {
        case CALCUL_PROPAGATION:
            return std::all_of(m_CellulesAcoustiques.begin(), m_CellulesAcoustiques.end(), [&](const auto& cellule) {
                return m_Batiment->ContientPoint(cellule->GetCentre(), marge);
            });
        case CALCUL_DL2:
            return std::all_of(m_ZonesDeDecroissance.begin(), m_ZonesDeDecroissance.end(),
                               [&](const auto& zone) { return CellulesDans(*m_Batiment, *zone, marge); });
        case CALCUL_TR:
        case CALCUL_D2S:
        case CALCUL_DN:
            // The three room calculations are reached through the accessors of the current type,
            // so this one loop serves them all.
            for (int i = 0; i < GetNbCalculsDuType(); ++i)
                if (!CellulesDans(*m_Batiment, *GetCalculDuType(i), marge)) return false;
            return true;
        default: return true;
    }
}

double CProjet::GetDimensionX() const { return m_Batiment ? m_Batiment->GetDimensionX() : 0.0; }

double CProjet::GetDimensionY() const { return m_Batiment ? m_Batiment->GetDimensionY() : 0.0; }

double CProjet::GetDimensionZ() const {
    // Starts from the building, or 0 without one, and can only grow: a building 6 high with a
    // skylight reaching 7.5 gives 7.5, while a skylight ending at 5 changes nothing.
    double z = m_Batiment ? m_Batiment->GetDimensionZ() : 0.0;
    // A skylight that counts may stand above the roof.
    for (const auto& groupe : m_Groupes) {
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(groupe.get());
        // A skylight without entities has nothing to bound, so it is passed over before its box is
        // asked for.
        if (!puits || !puits->EstCalculable() || puits->NombreEntites() == 0) continue;
        CPoint3D min, max;
        puits->GetBoiteEnglobante(min, max);
        z = std::max(z, max.z);
    }
    return z;
}
