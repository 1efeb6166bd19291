#pragma once
// A drawing database: linetypes, layers, viewports and entities, as plain data that a test can
// inspect without a display. Views (CadVue) read it; only CadView paints.
//
// Entities are made first (CreerLigne, CreerPolyligne, ...: a handle, not yet drawn), then either
// added to the drawing (AjouterEntite) or gathered into a block (CreerBloc), which owns them and
// is drawn through the inserts that name it. Handles grow and are never reused, so a handle kept
// after its entity was deleted finds nothing instead of another entity.
//
// Names of layers, linetypes, viewports and blocks are compared exactly, case included.
//
// For Zoom Extents, the database keeps, for each layer, its drawn lines, polylines and meshes and
// their model box, grown as they are added and recomputed on the next look-up after one left the
// layer (deleted, moved to another layer, taken into a block); and the drawn texts and inserts,
// whose reach depends on the view. Each list has a generation: while it holds, the list only grew
// at its end, so that a view keeping what it measured of the list need only look at the new end.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/CadEntite.h"

// An axis-aligned box of model space.
struct CadBoite3D {
    CadPoint3D Min, Max;
    bool operator==(const CadBoite3D&) const = default;
};

class CadBase {
public:
    // A new database holds layer "0" (colour 7) and the linetype "CONTINUOUS"; the current colour
    // is by layer, the current linetype "BYLAYER" and the current layer "0".
    CadBase();

    // --- Linetypes
    // Adds the kit's standard linetypes ("DASHED", "DOT2") to the table; twice is harmless.
    void ChargerTypesDeLigne();
    const CadTypeLigne* TypeLigne(std::string_view nom) const;
    const std::vector<CadTypeLigne>& TypesDeLigne() const { return m_TypesLigne; }

    // --- Layers
    // A layer record named `nom`, linetype "CONTINUOUS", to be set up and then added.
    static CadCalque CreerCalque(std::string_view nom);
    // False for an empty name, a name over 31 characters or one the table already holds. The
    // linetype is looked up when drawing, so layers may be added before the linetypes are loaded.
    bool AjouterCalque(const CadCalque& calque);
    const CadCalque* Calque(std::string_view nom) const;
    const std::vector<CadCalque>& Calques() const { return m_Calques; }

    // --- Viewports
    // A viewport record named `nom`: window (0, 0)-(1, 1), direction (0, 0, 1), target at the
    // origin, view value 100000.
    static CadFenetreVue CreerFenetreVue(std::string_view nom);
    // False for a bad or duplicate name, or a null direction.
    bool AjouterFenetreVue(const CadFenetreVue& fenetre);
    // Index in creation order, -1 when there is no viewport of that name.
    int IndiceFenetreVue(std::string_view nom) const;
    const std::vector<CadFenetreVue>& FenetresVue() const { return m_FenetresVue; }
    // Sets the 2-D window of viewport `indice`; false for a bad index or an empty rectangle.
    bool SetFenetre2D(int indice, const CadRect2D& fenetre);

    // --- What the entities made next take
    int CouleurCourante() const { return m_CouleurCourante; }
    void SetCouleurCourante(int couleur) { m_CouleurCourante = couleur; }
    const std::string& TypeLigneCourant() const { return m_TypeLigneCourant; }
    void SetTypeLigneCourant(std::string_view nom) { m_TypeLigneCourant = nom; }
    const std::string& CalqueCourant() const { return m_CalqueCourant; }

    // --- Making entities. Each returns the new handle, or kCadAucun for a refused input
    // (a coordinate that is not finite, too few points, too few segments, a bad name).
    CadHandle CreerLigne(const CadPoint3D& p1, const CadPoint3D& p2);
    // Flags 8: open 3-D polyline, 9: closed; at least 2 points.
    CadHandle CreerPolyligne(int drapeaux, std::span<const CadPoint3D> points);
    // Normal (0, 0, 1) until SetNormaleTexte; `point` is in the text's own plane (CadTexte).
    CadHandle CreerTexte(const CadPoint3D& point, std::string_view texte, double hauteur, double facteurLargeur = 1);
    bool SetNormaleTexte(CadHandle texte, const CadPoint3D& normale);
    // The text's height counts pixels on screen instead of model units (CadTexte). False when
    // the handle names no text.
    bool SetHauteurEcranTexte(CadHandle texte, bool ecran);
    // nbU meridians (at least 3) and nbV bands (at least 2): 16 x 10 fine, 6 x 4 coarse.
    CadHandle CreerMaillageSphere(const CadPoint3D& centre, double rayon, int nbU, int nbV);
    CadHandle CreerMaillageBoite(const CadPoint3D& centre, const CadPoint3D& cotes);
    // A block over the listed entities. Each listed handle that names an existing entity not
    // yet in a block, and not itself a block, becomes a member (taken out of the drawing if it
    // was in it); other handles are skipped. The block is drawn once added (AjouterEntite).
    CadHandle CreerBloc(std::string_view nom, const CadPoint3D& pointBase, std::span<const CadHandle> membres);
    // An insert of the block of that name, found when drawing: until such a block is added it
    // draws nothing. At least one row and one column.
    CadHandle CreerInsertion(std::string_view nomBloc, const CadPoint3D& position, const CadPoint3D& echelles,
                             double rotation, int lignes, int colonnes);

    // --- The drawing
    // Puts a made entity into the drawing, after the others. False when the handle is unknown,
    // already drawn or a block member, or for a block whose name an added block already has.
    bool AjouterEntite(CadHandle handle);
    // Deletes the entity wherever it is (made, drawn or in a block). A block takes its members
    // with it; inserts of it stay and draw nothing. False for an unknown handle.
    bool SupprimerEntite(CadHandle handle);
    // False when the handle or the layer is unknown.
    bool SetCalqueEntite(CadHandle handle, std::string_view calque);
    // The entity's layer name; empty for an unknown handle.
    std::string CalqueEntite(CadHandle handle) const;

    // --- Look-ups
    const CadEntite* Entite(CadHandle handle) const;
    // The block added under that name, or null.
    const CadEntite* Bloc(std::string_view nom) const;
    // Entities in the drawing, in the order they were added (the painting order). Added
    // blocks are not among them: they are drawn through their inserts.
    std::vector<CadHandle> EntitesDessinees() const;
    // Entities in the drawing on that layer, in painting order.
    std::vector<CadHandle> EntitesDuCalque(std::string_view calque) const;
    // Every entity the database holds, drawn or not.
    size_t NombreEntites() const { return m_Entites.size(); }

    // --- Extents
    // The box of every point the drawn lines, polylines and meshes of that layer are drawn
    // through; empty when it has none.
    std::optional<CadBoite3D> BoiteCalque(std::string_view calque) const;
    // The drawn texts and inserts, which no layer box counts, in handle order.
    const std::set<CadHandle>& EntitesHorsBoites() const { return m_HorsBoites; }

    // A list of drawn entities with its generation. A new generation means the list was made
    // anew; within one, entities are only appended. The span is valid until the next change.
    struct Liste {
        std::uint64_t Generation = 0;
        std::span<const CadHandle> Entites;
    };
    // The drawn lines, polylines and meshes of that layer (those its box counts); generation 0
    // when the layer has never had one.
    Liste ListeCalque(std::string_view calque) const;
    // The drawn texts and inserts. Any change that may move what they draw (one leaving or
    // changing, a block added or deleted, a member changed) starts a new generation.
    Liste ListeHorsBoites() const;

private:
    CadHandle Nouvelle(CadEntite entite);
    CadEntite* EntiteModifiable(CadHandle handle);
    void RetirerDuDessin(CadHandle handle);
    void AgrandirBoite(const CadEntite& e);

    // A list and what it stands for, made anew on the next look-up once AJour is false.
    struct ListeCache {
        std::vector<CadHandle> Entites;
        std::uint64_t Generation = 0;
        bool AJour = true;
    };
    struct BoiteCalqueCache : ListeCache {
        std::optional<CadBoite3D> Boite;
    };
    // Something an insert or a drawn text draws changed.
    void ChangementHorsBoites() { m_ListeHorsBoites.AJour = false; }
    void MettreAJour(BoiteCalqueCache& cache, std::string_view calque) const;

    std::vector<CadTypeLigne> m_TypesLigne;
    std::vector<CadCalque> m_Calques;
    std::vector<CadFenetreVue> m_FenetresVue;
    int m_CouleurCourante = kCadCouleurParCalque;
    std::string m_TypeLigneCourant = kCadTypeLigneParCalque;
    std::string m_CalqueCourant = kCadCalqueZero;

    CadHandle m_DernierHandle = kCadAucun;
    std::unordered_map<CadHandle, CadEntite> m_Entites;
    // Painting order: the rank at which each drawn entity was added.
    std::uint64_t m_DernierRang = 0;
    std::map<std::uint64_t, CadHandle> m_Ordre;
    std::unordered_map<CadHandle, std::uint64_t> m_Rang;
    std::map<std::string, CadHandle, std::less<>> m_Blocs;   // added blocks by name
    // Layer boxes, by layer name; a layer missing here has no box yet.
    mutable std::map<std::string, BoiteCalqueCache, std::less<>> m_Boites;
    std::set<CadHandle> m_HorsBoites;
    mutable ListeCache m_ListeHorsBoites;
    // Generations are drawn from one counter, so that no two lists ever share one.
    mutable std::uint64_t m_DerniereGeneration = 0;
};

// The world position of a text's insertion point.
CadPoint3D PointMonde(const CadTexte& texte);

// Point (i, j) of a sphere mesh: meridian i, latitude step j from the south pole. Drawing and
// the layer boxes both take it from here, so that they agree to the last bit.
CadPoint3D PointMaillageSphere(const CadMaillageSphere& s, int i, int j);

// Corner i (0 to 3, counter-clockwise from the lowest x and y) of a box mesh's face at height z
// above its bottom.
CadPoint3D CoinMaillageBoite(const CadMaillageBoite& b, int i, double z);

// Calls f on each point a line, polyline or mesh is drawn through; false for the other kinds.
template <class F> bool PourChaquePointDessine(const CadEntite& e, F&& f) {
    if (const CadLigne* l = e.Si<CadLigne>()) {
        f(l->P1);
        f(l->P2);
    } else if (const CadPolyligne* pl = e.Si<CadPolyligne>()) {
        for (const CadPoint3D& p : pl->Points) f(p);
    } else if (const CadMaillageSphere* s = e.Si<CadMaillageSphere>()) {
        for (int i = 0; i < s->NbU; ++i)
            for (int j = 0; j <= s->NbV; ++j) f(PointMaillageSphere(*s, i, j));
    } else if (const CadMaillageBoite* b = e.Si<CadMaillageBoite>()) {
        for (double z : {0.0, b->Cotes.z})
            for (int i = 0; i < 4; ++i) f(CoinMaillageBoite(*b, i, z));
    } else {
        return false;
    }
    return true;
}

// True for a name a table accepts: 1 to 31 characters.
bool NomCadValide(std::string_view nom);
