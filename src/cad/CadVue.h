#pragma once
// A view of a drawing database through one viewport, in a window of w x h pixels: projection,
// the layers this view shows, zoom, pixel <-> view coordinates, picking and rectangle
// selection. No widget: CadView and CadPeintre paint what Traces() gives.
//
// View coordinates (u, v) are the model projected along the viewport's direction onto the
// plane through its target, in the arbitrary-axis frame of that direction: the top view
// (0, 0, 1) gives (x, y), the front view (0, -1, 0) gives (x, z), the side view (1, 0, 0)
// gives (y, z), and any other direction an axonometric view with Z upwards.
//
// The view shows a model height (HauteurVue) around a centre; the width shown follows from the
// window's aspect ratio. Resizing keeps the centre and the height.
//
// The view reads the database at every call: it must not outlive it. What Zoom Extents measured
// of the drawing in this view's projection is kept, and measured again only where the drawing,
// the projection or the layers shown changed since.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/CadBase.h"
#include "cad/CadGeometrie.h"

// One piece of an entity as the view sees it, in view coordinates, its colour and linetype
// resolved through layers and inserts.
struct CadTrace {
    std::vector<CadPoint2D> Points;   // a polyline; for a text, the outline of its box
    bool Fermee = false;
    int Couleur = 7;                  // a colour number of the table, never by layer or by block
    std::string TypeLigne;            // a linetype name, never by layer or by block

    // Texts: the string and the frame it is written in. The text's own X and Y axes, one model
    // unit long, project to AxeX and AxeY; its baseline starts at Origine. Hauteur is in model
    // units: a text of screen height gets its pixels divided by the view's scale, and the view's
    // own axes, so that its box grows in the model as the view zooms out.
    bool EstTexte = false;
    bool HauteurEcran = false;
    std::string Texte;                // code page 1252
    CadPoint2D Origine, AxeX, AxeY;
    double Hauteur = 0, FacteurLargeur = 1;
    double HauteurPixels = 0;         // a text of screen height: its height in pixels
};

class CadVue {
public:
    // A plan view (direction (0, 0, 1)) showing `fenetre` whole in a window of the given size.
    CadVue(CadBase& base, int largeur, int hauteur, const CadRect2D& fenetre);

    const CadBase& Base() const { return *m_Base; }

    // --- The layers this view shows: a layer is drawn when it is in the view's list and on.
    // Adds every layer of the database not yet in the list, switched on.
    void AjouterTousCalques();
    // False when the layer is not in the list.
    bool RetirerCalque(std::string_view nom);
    bool AfficherCalque(std::string_view nom, bool allume);
    bool SetAttributCalque(std::string_view nom, int attribut);
    bool ContientCalque(std::string_view nom) const;
    bool CalqueAffiche(std::string_view nom) const;
    std::vector<std::string> CalquesDeLaVue() const;

    // --- Viewport: sets the 2-D window of the database's viewport `nom`, makes it the view's
    // current viewport (direction, target) and shows that window. False for an unknown name or
    // an empty window; the view is then unchanged.
    bool ActiverFenetreVue(std::string_view nom, const CadRect2D& fenetre);
    int IndiceFenetreVue() const { return m_IndiceFenetre; }
    const CadRepere& Axes() const { return m_Axes; }

    // --- Options. Circle segments: how many segments a full circle takes (at least 8); kept for
    // curved entities, which the kit does not have yet. Fill: closed polylines filled (on at
    // creation) or drawn as outlines.
    void SetSegmentsCercle(int n);
    int SegmentsCercle() const { return m_SegmentsCercle; }
    void SetRemplissage(bool remplir) { m_Remplissage = remplir; }
    bool Remplissage() const { return m_Remplissage; }

    // --- Size of the window in pixels (at least 1 x 1).
    void Redimensionner(int largeur, int hauteur);
    int Largeur() const { return m_Largeur; }
    int Hauteur() const { return m_Hauteur; }

    // --- Coordinates. Pixels run right and down from the window's top-left corner.
    CadPoint2D ModeleVersVue(const CadPoint3D& p) const;
    CadPoint2D VueVersPixel(const CadPoint2D& uv) const;
    CadPoint2D PixelVersVue(double px, double py) const;
    CadPoint2D ModeleVersPixel(const CadPoint3D& p) const { return VueVersPixel(ModeleVersVue(p)); }
    // The model point on the plane through the target that shows at (u, v).
    CadPoint3D VueVersModele(const CadPoint2D& uv) const;
    // The view-coordinate rectangle the whole window shows.
    CadRect2D FenetreAffichee() const;
    CadPoint2D Centre() const { return m_Centre; }
    double HauteurVue() const { return m_HauteurVue; }
    // Pixels per model unit.
    double Echelle() const { return m_Hauteur / m_HauteurVue; }

    // --- Zoom. Each returns false and changes nothing when refused.
    // Shows `fenetre` whole, centred.
    bool MontrerFenetre(const CadRect2D& fenetre);
    // Every entity this view draws, whole, with a margin of 5 % of the window, at the largest
    // scale that allows it: centred on `centre` (view coordinates) when given, else on the
    // middle of the drawing (texts of screen height counted there by their point). Texts of
    // screen height fit at the scale chosen; one wider than the window itself is left to stick
    // out. A drawing that is a single point keeps the scale. False when the view draws nothing.
    bool ZoomEtendue(std::optional<CadPoint2D> centre = {});
    // The view-coordinate box of what the view draws, or of what it draws on the layer `calque`
    // (the entity's own layer); texts of screen height count at the current scale. Empty when
    // there is nothing.
    std::optional<CadRect2D> Etendue(std::string_view calque = {}) const;
    // The model point at the middle of the pixel rectangle becomes the middle of the view and
    // the model height it shows becomes the view's height; the width follows from the window's
    // aspect ratio. Corners in any order; false for a rectangle of no height.
    bool ZoomRectangle(double x1, double y1, double x2, double y2);
    // Magnifies by `facteur` (> 1 zooms in) keeping the model point under pixel (px, py) there.
    bool ZoomFacteur(double facteur, double px, double py);

    // --- Picking and selection, among the entities the view draws; an insert is found whole.
    // The entity drawn nearest to pixel (px, py), at most `ouverture` pixels away (a point in a
    // text's box is at distance 0); on a tie the one drawn first. kCadAucun when none.
    CadHandle Designer(double px, double py, double ouverture = 8) const;
    // The entities drawn wholly inside the pixel rectangle (corners in any order), in painting order.
    std::vector<CadHandle> SelectionnerRectangle(double x1, double y1, double x2, double y2) const;

    // --- What the painter draws.
    // True when the entity is in the drawing and its layer is shown in this view.
    bool EstVisible(CadHandle handle) const;
    // The pieces of a visible entity (an insert gives its members' pieces); empty otherwise.
    std::vector<CadTrace> Traces(CadHandle handle) const;

private:
    struct CalqueVue {
        bool Allume = true;
        int Attribut = 0;
    };
    struct Contexte;
    struct Affine;
    void Tracer(const CadEntite& e, const Contexte* parent, const Affine& t, int profondeur,
                std::vector<CadTrace>& sortie) const;
    CadPoint2D Projeter(const CadPoint3D& p) const;
    // True when each view axis runs along one model axis (plan, front and side views).
    bool AxesDuModele() const;

    // What Zoom Extents and Etendue need of the drawing, in view coordinates: the box of the plain
    // points of each layer's lines, polylines and meshes; and of the texts and inserts, by their
    // own layer, the box of their plain points and their texts of screen height, whose pixels are
    // placed at the scale of the moment. Each part remembers the generation of the database's
    // list it measured and how far it went.
    struct TexteEcran {
        CadPoint2D Origine;
        double HauteurPixels = 0, FacteurLargeur = 1;
        size_t Caracteres = 0;
    };
    struct MesureCalque {
        std::uint64_t Generation = 0;
        size_t Vus = 0;
        std::optional<CadRect2D> Boite;
    };
    struct PartHorsBoites {
        std::optional<CadRect2D> Boite;
        std::vector<TexteEcran> Textes;
    };
    struct MesureHorsBoites {
        std::uint64_t Generation = 0;
        std::uint64_t EtatCalques = 0;   // m_EtatCalques when measured: members follow other layers
        size_t Vus = 0;
        std::map<std::string, PartHorsBoites, std::less<>> ParCalque;
    };
    struct Mesures {
        CadRepere Axes;
        CadPoint3D Cible;
        std::map<std::string, MesureCalque, std::less<>> Calques;
        MesureHorsBoites HorsBoites;
    };
    // Brings m_Mesures up to the database and the projection, measuring only what is new.
    void MettreAJourMesures() const;

    CadBase* m_Base;
    int m_Largeur = 1, m_Hauteur = 1;
    int m_IndiceFenetre = -1;
    CadRepere m_Axes;
    CadPoint3D m_Cible;
    CadPoint2D m_Centre;
    double m_HauteurVue = 1;
    int m_SegmentsCercle = 36;
    bool m_Remplissage = true;
    std::map<std::string, CalqueVue, std::less<>> m_Calques;
    std::uint64_t m_EtatCalques = 0;   // changes whenever a layer is listed, removed, shown or hidden
    mutable Mesures m_Mesures;
};
