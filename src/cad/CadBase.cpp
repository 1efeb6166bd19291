/*
 * Stores a drawing: entities by handle, plus layers, line types and views. An entity is first
 * created, then either added to the drawing or taken into a block as a member. Added entities get
 * a rank in the draw order; those that yield points feed a cached box and list for their layer,
 * the others a separate list. Changes extend a cache or mark it stale, and the next query rebuilds
 * a stale one under a new generation number. All generations come from one counter, so a caller
 * can compare numbers to see whether a list was rebuilt.
 */
#include "cad/CadBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/CadGeometrie.h"

bool NomCadValide(std::string_view nom) {
    return !nom.empty() && nom.size() <= static_cast<size_t>(kCadLongueurNomMax);
}

// The text's point is expressed in axes built from its normal. Its three coordinates weight those
// axes, with no shift of origin.
CadPoint3D PointMonde(const CadTexte& texte) {
    const CadRepere r = RepereArbitraire(texte.Normale);
    return texte.Point.x * r.X + texte.Point.y * r.Y + texte.Point.z * r.Z;
}

namespace {

// Point (i, j) of the sphere of radius 1 about the origin.
CadPoint3D DirectionMaillageSphere(int nbU, int nbV, int i, int j) {
    const double pi = std::acos(-1.0);
    const double phi = 2 * pi * i / nbU;
    // j climbs from the south pole to the north pole: with nbV = 4, j = 0 gives -pi/2, j = 2 the
    // equator and j = 4 pi/2.
    const double theta = pi * j / nbV - pi / 2;
    return {std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta)};
}

// The unit points of the last mesh size asked, (NbV + 1) per meridian. The cells and sources of
// a project share one size, and working out their sines and cosines again at every point of every
// paint was a large part of painting a view.
struct DirectionsSphere {
    int NbU = 0, NbV = 0;
    std::vector<CadPoint3D> Points;
};

}  // namespace

CadPoint3D PointMaillageSphere(const CadMaillageSphere& s, int i, int j) {
    // Indices outside the table are computed directly. This covers i = NbU, which closes the turn
    // on meridian 0 and has no row of its own.
    if (i < 0 || i >= s.NbU || j < 0 || j > s.NbV) return s.Centre + s.Rayon * DirectionMaillageSphere(s.NbU, s.NbV, i, j);
    // One table per thread, so painting from several threads needs no lock. It holds a single mesh
    // size: alternating between two sizes refills it each time.
    thread_local DirectionsSphere table;
    if (table.NbU != s.NbU || table.NbV != s.NbV) {
        table.Points.clear();
        for (int u = 0; u < s.NbU; ++u)
            for (int v = 0; v <= s.NbV; ++v) table.Points.push_back(DirectionMaillageSphere(s.NbU, s.NbV, u, v));
        table.NbU = s.NbU;
        table.NbV = s.NbV;
    }
    // Meridians follow one another, NbV + 1 points each: with NbV = 4, point (2, 3) is at 2 * 5 +
    // 3 = 13.
    return s.Centre + s.Rayon * table.Points[static_cast<size_t>(i) * (s.NbV + 1) + j];
}

// Corners 0 to 3 go round the base: (0, 0), (x, 0), (x, y), (0, y). z is measured up from the
// bottom face, so 0 gives the bottom and Cotes.z the top.
CadPoint3D CoinMaillageBoite(const CadMaillageBoite& b, int i, double z) {
    const CadPoint3D m = b.Centre - 0.5 * b.Cotes;
    const double x = (i == 1 || i == 2) ? b.Cotes.x : 0, y = (i >= 2) ? b.Cotes.y : 0;
    return m + CadPoint3D{x, y, z};
}

namespace {

// The first point makes a box of zero size; an empty optional therefore means that no point was
// seen, not a box at the origin.
void Agrandir(std::optional<CadBoite3D>& boite, const CadPoint3D& p) {
    if (!boite) {
        boite = CadBoite3D{p, p};
        return;
    }
    boite->Min = {std::min(boite->Min.x, p.x), std::min(boite->Min.y, p.y), std::min(boite->Min.z, p.z)};
    boite->Max = {std::max(boite->Max.x, p.x), std::max(boite->Max.y, p.y), std::max(boite->Max.z, p.z)};
}

}  // namespace

CadBase::CadBase() {
    m_ListeHorsBoites.Generation = ++m_DerniereGeneration;
    m_TypesLigne.push_back({kCadTypeLigneContinu, "Solid line", {}});
    CadCalque zero = CreerCalque(kCadCalqueZero);
    m_Calques.push_back(zero);
}

void CadBase::ChargerTypesDeLigne() {
    // Patterns in pixels, so that a dashed line looks the same at every zoom and scene size.
    const CadTypeLigne standard[] = {
        {"DASHED", "Dashed __ __ __", {12, 6}},
        {"DOT2", "Dotted (.5x) .....", {2, 3}},
    };
    // Names already present are skipped, so a second call adds nothing.
    for (const CadTypeLigne& t : standard)
        if (!TypeLigne(t.Nom)) m_TypesLigne.push_back(t);
}

const CadTypeLigne* CadBase::TypeLigne(std::string_view nom) const {
    for (const CadTypeLigne& t : m_TypesLigne)
        if (t.Nom == nom) return &t;
    return nullptr;
}

// Only builds the value; the drawing knows the layer once AjouterCalque has accepted it.
CadCalque CadBase::CreerCalque(std::string_view nom) {
    CadCalque c;
    c.Nom = nom;
    return c;
}

bool CadBase::AjouterCalque(const CadCalque& calque) {
    if (!NomCadValide(calque.Nom) || Calque(calque.Nom)) return false;
    m_Calques.push_back(calque);
    return true;
}

const CadCalque* CadBase::Calque(std::string_view nom) const {
    for (const CadCalque& c : m_Calques)
        if (c.Nom == nom) return &c;
    return nullptr;
}

CadFenetreVue CadBase::CreerFenetreVue(std::string_view nom) {
    CadFenetreVue f;
    f.Nom = nom;
    return f;
}

bool CadBase::AjouterFenetreVue(const CadFenetreVue& fenetre) {
    if (!NomCadValide(fenetre.Nom) || IndiceFenetreVue(fenetre.Nom) >= 0) return false;
    // Written as !(x > 0) so that a NaN length is refused along with a null direction.
    if (!EstFini(fenetre.Direction) || !(Norme(fenetre.Direction) > 0) || !EstFini(fenetre.Cible)) return false;
    m_FenetresVue.push_back(fenetre);
    return true;
}

int CadBase::IndiceFenetreVue(std::string_view nom) const {
    for (size_t i = 0; i < m_FenetresVue.size(); ++i)
        if (m_FenetresVue[i].Nom == nom) return static_cast<int>(i);
    return -1;
}

bool CadBase::SetFenetre2D(int indice, const CadRect2D& fenetre) {
    if (indice < 0 || indice >= static_cast<int>(m_FenetresVue.size())) return false;
    if (!(fenetre.Largeur() > 0 && fenetre.Hauteur() > 0) || !std::isfinite(fenetre.Largeur()) ||
        !std::isfinite(fenetre.Hauteur()))
        return false;
    m_FenetresVue[static_cast<size_t>(indice)].Fenetre = fenetre;
    return true;
}

// Gives the entity its handle and stamps it with the current layer, colour and line type, so
// changing those later leaves it as it is. Handles only grow and are not reused after a deletion;
// once they run out, nothing is stored and kCadAucun comes back.
CadHandle CadBase::Nouvelle(CadEntite entite) {
    if (m_DernierHandle == std::numeric_limits<CadHandle>::max()) return kCadAucun;
    entite.Handle = ++m_DernierHandle;
    entite.Etat = CadEtatEntite::Creee;
    entite.Calque = m_CalqueCourant;
    entite.Couleur = m_CouleurCourante;
    entite.TypeLigne = m_TypeLigneCourant;
    m_Entites.emplace(entite.Handle, std::move(entite));
    return m_DernierHandle;
}

CadHandle CadBase::CreerLigne(const CadPoint3D& p1, const CadPoint3D& p2) {
    if (!EstFini(p1) || !EstFini(p2)) return kCadAucun;
    CadEntite e;
    e.Forme = CadLigne{p1, p2};
    return Nouvelle(std::move(e));
}

CadHandle CadBase::CreerPolyligne(int drapeaux, std::span<const CadPoint3D> points) {
    if (points.size() < 2 || !std::all_of(points.begin(), points.end(), EstFini)) return kCadAucun;
    CadEntite e;
    e.Forme = CadPolyligne{drapeaux, {points.begin(), points.end()}};
    return Nouvelle(std::move(e));
}

CadHandle CadBase::CreerTexte(const CadPoint3D& point, std::string_view texte, double hauteur,
                              double facteurLargeur) {
    if (!EstFini(point) || !std::isfinite(hauteur) || !std::isfinite(facteurLargeur)) return kCadAucun;
    CadTexte t;
    t.Point = point;
    t.Texte = texte;
    t.Hauteur = hauteur;
    t.FacteurLargeur = facteurLargeur;
    CadEntite e;
    e.Forme = std::move(t);
    return Nouvelle(std::move(e));
}

bool CadBase::SetNormaleTexte(CadHandle texte, const CadPoint3D& normale) {
    CadEntite* e = EntiteModifiable(texte);
    CadTexte* t = e ? e->Si<CadTexte>() : nullptr;
    if (!t || !EstFini(normale) || !(Norme(normale) > 0)) return false;
    // An entity still in the Creee state is in no drawing and no block, so nothing that was
    // measured or painted depends on it.
    if (e->Etat != CadEtatEntite::Creee) ChangementHorsBoites();
    t->Normale = normale;
    return true;
}

bool CadBase::SetHauteurEcranTexte(CadHandle texte, bool ecran) {
    CadEntite* e = EntiteModifiable(texte);
    CadTexte* t = e ? e->Si<CadTexte>() : nullptr;
    if (!t) return false;
    if (e->Etat != CadEtatEntite::Creee) ChangementHorsBoites();
    t->HauteurEcran = ecran;
    return true;
}

// GCC 12 sees the moved variant's other alternatives as maybe uninitialised once the call is
// inlined; they are not.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
CadHandle CadBase::CreerMaillageSphere(const CadPoint3D& centre, double rayon, int nbU, int nbV) {
    // The upper bounds keep a wrong count from filling the memory with segments.
    if (!EstFini(centre) || !std::isfinite(rayon) || nbU < 3 || nbV < 2 || nbU > 1000 || nbV > 1000)
        return kCadAucun;
    CadEntite e;
    // A negative radius is accepted and stored as its absolute value.
    e.Forme = CadMaillageSphere{centre, std::abs(rayon), nbU, nbV};
    return Nouvelle(std::move(e));
}
#pragma GCC diagnostic pop

CadHandle CadBase::CreerMaillageBoite(const CadPoint3D& centre, const CadPoint3D& cotes) {
    if (!EstFini(centre) || !EstFini(cotes)) return kCadAucun;
    CadEntite e;
    e.Forme = CadMaillageBoite{centre, cotes};
    return Nouvelle(std::move(e));
}

// Makes the block and moves the given entities into it. Unknown handles, blocks and entities
// already held by a block are skipped without failing the call; a handle given twice is a member
// by its second turn, so it enters once. The block can be found by name only after AjouterEntite.
CadHandle CadBase::CreerBloc(std::string_view nom, const CadPoint3D& pointBase, std::span<const CadHandle> membres) {
    if (!NomCadValide(nom) || !EstFini(pointBase)) return kCadAucun;
    CadEntite e;
    e.Forme = CadBloc{std::string(nom), pointBase, {}};
    const CadHandle bloc = Nouvelle(std::move(e));
    if (bloc == kCadAucun) return kCadAucun;
    CadBloc& b = *m_Entites.at(bloc).Si<CadBloc>();
    for (CadHandle h : membres) {
        CadEntite* m = EntiteModifiable(h);
        if (!m || m->Etat == CadEtatEntite::Membre || m->Si<CadBloc>()) continue;
        // It must leave the draw order first, or it would be painted on its own as well as through
        // the block's inserts.
        if (m->Etat == CadEtatEntite::Ajoutee) RetirerDuDessin(h);
        m->Etat = CadEtatEntite::Membre;
        m->Bloc = bloc;
        b.Membres.push_back(h);
    }
    return bloc;
}

// The block need not exist yet: the insert keeps only its name.
CadHandle CadBase::CreerInsertion(std::string_view nomBloc, const CadPoint3D& position, const CadPoint3D& echelles,
                                  double rotation, int lignes, int colonnes) {
    if (!NomCadValide(nomBloc) || !EstFini(position) || !EstFini(echelles) || !std::isfinite(rotation) ||
        lignes < 1 || colonnes < 1)
        return kCadAucun;
    CadEntite e;
    e.Forme = CadInsertion{std::string(nomBloc), position, echelles, rotation, lignes, colonnes};
    return Nouvelle(std::move(e));
}

// Accepts only an entity in the Creee state, so nothing is added twice and a block's member cannot
// be drawn by itself. A block whose name is taken is refused and stays in that state.
bool CadBase::AjouterEntite(CadHandle handle) {
    CadEntite* e = EntiteModifiable(handle);
    if (!e || e->Etat != CadEtatEntite::Creee) return false;
    // A block is drawn only through its inserts: it is found by name, not painted.
    if (const CadBloc* b = e->Si<CadBloc>()) {
        if (m_Blocs.count(b->Nom)) return false;
        m_Blocs.emplace(b->Nom, handle);
        e->Etat = CadEtatEntite::Ajoutee;
        ChangementHorsBoites();   // the inserts that name it draw it now
        return true;
    }
    e->Etat = CadEtatEntite::Ajoutee;
    // Ranks only grow, so a new entity comes last. m_Rang maps the handle back to its rank, which
    // lets a removal find its place without searching the order.
    m_Ordre.emplace(++m_DernierRang, handle);
    m_Rang[handle] = m_DernierRang;
    AgrandirBoite(*e);
    return true;
}

// Accounts for an entity that has just joined a layer. A stale cache is left alone, since its
// rebuild will walk the whole draw order and meet the entity there. An append keeps the
// generation: an unchanged number means that the layer's list has at most grown at its end.
void CadBase::AgrandirBoite(const CadEntite& e) {
    BoiteCalqueCache& cache = m_Boites[e.Calque];
    if (cache.Generation == 0) cache.Generation = ++m_DerniereGeneration;
    const bool dessine = PourChaquePointDessine(e, [&](const CadPoint3D& p) {
        if (cache.AJour) Agrandir(cache.Boite, p);
    });
    if (dessine) {
        if (cache.AJour) cache.Entites.push_back(e.Handle);
        return;
    }
    // No point came out, so the layer's box cannot include the entity; it goes to the list kept
    // apart.
    m_HorsBoites.insert(e.Handle);
    if (m_ListeHorsBoites.AJour) m_ListeHorsBoites.Entites.push_back(e.Handle);
}

// Rebuilds one layer's box and list together in a single walk of the draw order. The new
// generation tells holders of the earlier list that entries may have gone or moved.
void CadBase::MettreAJour(BoiteCalqueCache& cache, std::string_view calque) const {
    if (cache.AJour) return;
    cache.Boite.reset();
    cache.Entites.clear();
    for (const auto& [rang, h] : m_Ordre) {
        const CadEntite& e = m_Entites.at(h);
        if (e.Calque == calque &&
            PourChaquePointDessine(e, [&](const CadPoint3D& p) { Agrandir(cache.Boite, p); }))
            cache.Entites.push_back(h);
    }
    cache.Generation = ++m_DerniereGeneration;
    cache.AJour = true;
}

std::optional<CadBoite3D> CadBase::BoiteCalque(std::string_view calque) const {
    auto it = m_Boites.find(calque);
    // No entry means that no entity was ever added on this layer. A layer holding only texts has
    // an entry, but its box is empty.
    if (it == m_Boites.end()) return {};
    MettreAJour(it->second, calque);
    return it->second.Boite;
}

CadBase::Liste CadBase::ListeCalque(std::string_view calque) const {
    auto it = m_Boites.find(calque);
    if (it == m_Boites.end()) return {};
    MettreAJour(it->second, calque);
    return {it->second.Generation, it->second.Entites};
}

CadBase::Liste CadBase::ListeHorsBoites() const {
    ListeCache& liste = m_ListeHorsBoites;
    if (!liste.AJour) {
        liste.Entites.assign(m_HorsBoites.begin(), m_HorsBoites.end());
        liste.Generation = ++m_DerniereGeneration;
        liste.AJour = true;
    }
    return {liste.Generation, liste.Entites};
}

// Removes the entity and everything that depends on its place: a member leaves its block's list, a
// block takes its members with it, and a drawn entity leaves the draw order.
bool CadBase::SupprimerEntite(CadHandle handle) {
    auto it = m_Entites.find(handle);
    if (it == m_Entites.end()) return false;
    CadEntite& e = it->second;

    // Leave the block that holds it: the inserts of that block draw less.
    if (e.Etat == CadEtatEntite::Membre) {
        ChangementHorsBoites();
        if (CadEntite* bloc = EntiteModifiable(e.Bloc)) {
            std::vector<CadHandle>& m = bloc->Si<CadBloc>()->Membres;
            m.erase(std::remove(m.begin(), m.end(), handle), m.end());
        }
    }
    // A block owns its members: they go with it.
    if (CadBloc* b = e.Si<CadBloc>()) {
        // The list is emptied before the loop because each nested call deletes a member; the loop
        // must not walk a list that could change under it.
        const std::vector<CadHandle> membres = std::move(b->Membres);
        b->Membres.clear();
        if (e.Etat == CadEtatEntite::Ajoutee) {
            m_Blocs.erase(b->Nom);
            ChangementHorsBoites();
        }
        for (CadHandle m : membres) {
            m_Entites.at(m).Etat = CadEtatEntite::Creee;   // already out of the block's list
            SupprimerEntite(m);
        }
    }
    // Must come before the erase, as RetirerDuDessin reads the entity's layer. An added block has
    // no rank, so the call returns at once for it.
    if (e.Etat == CadEtatEntite::Ajoutee) RetirerDuDessin(handle);
    m_Entites.erase(handle);
    return true;
}

void CadBase::RetirerDuDessin(CadHandle handle) {
    auto it = m_Rang.find(handle);
    if (it == m_Rang.end()) return;
    m_Ordre.erase(it->second);
    m_Rang.erase(it);
    // A text or an insert: the views measure theirs again. Else the layer's box may have been
    // held out by this entity: recompute it when asked.
    if (m_HorsBoites.erase(handle) != 0) ChangementHorsBoites();
    else if (const CadEntite* e = Entite(handle)) m_Boites[e->Calque].AJour = false;
}

// Moves the entity to an existing layer; an unknown handle or layer is refused. Naming the layer
// it already has succeeds and leaves the caches untouched.
bool CadBase::SetCalqueEntite(CadHandle handle, std::string_view calque) {
    CadEntite* e = EntiteModifiable(handle);
    if (!e || !Calque(calque)) return false;
    if (e->Etat == CadEtatEntite::Ajoutee && !m_HorsBoites.count(handle) && e->Calque != calque) {
        // A box can grow in place but not shrink, so the old layer is recomputed when asked while
        // the new one is simply extended.
        m_Boites[e->Calque].AJour = false;
        e->Calque = calque;
        // Must follow the change of layer, since AgrandirBoite picks the cache from the entity's
        // own layer.
        AgrandirBoite(*e);
        return true;
    }
    // A text, an insert or a member: its layer decides whether a view draws it.
    if (e->Etat != CadEtatEntite::Creee && e->Calque != calque) ChangementHorsBoites();
    e->Calque = calque;
    return true;
}

std::string CadBase::CalqueEntite(CadHandle handle) const {
    const CadEntite* e = Entite(handle);
    return e ? e->Calque : std::string();
}

const CadEntite* CadBase::Entite(CadHandle handle) const {
    auto it = m_Entites.find(handle);
    return it == m_Entites.end() ? nullptr : &it->second;
}

CadEntite* CadBase::EntiteModifiable(CadHandle handle) {
    auto it = m_Entites.find(handle);
    return it == m_Entites.end() ? nullptr : &it->second;
}

// Finds only blocks that were added: the name gives a handle, and the handle the entity.
const CadEntite* CadBase::Bloc(std::string_view nom) const {
    auto it = m_Blocs.find(nom);
    return it == m_Blocs.end() ? nullptr : Entite(it->second);
}

std::vector<CadHandle> CadBase::EntitesDessinees() const {
    std::vector<CadHandle> r;
    r.reserve(m_Ordre.size());
    for (const auto& [rang, h] : m_Ordre) r.push_back(h);
    return r;
}

// Unlike ListeCalque, includes the entities without points, such as texts and inserts, and walks
// the whole draw order at each call.
std::vector<CadHandle> CadBase::EntitesDuCalque(std::string_view calque) const {
    std::vector<CadHandle> r;
    for (const auto& [rang, h] : m_Ordre)
        if (m_Entites.at(h).Calque == calque) r.push_back(h);
    return r;
}
