#pragma once
// One of the four view windows: an MDI child showing the drawing database through one viewport
// (side, top, front or 3-D). It draws nothing itself: its CadView paints what the entities drew
// into the database. It holds the per-view layer set-up, zooms, the cursor coordinates written
// into the main window and the interaction mode.
#include <QMdiSubWindow>
#include <set>
#include <string>
#include <string_view>

#include "cad/CadTypes.h"
#include "ui/commun/ModeVue.h"

class CadBase;
class CadView;
class CadVue;
class CEntite;
class CEntiteGraphique;
class CGroupeDissociable;
class QEvent;
class QImage;
class QPainter;
class QRect;
class QRubberBand;
class TDefinitionRepereLocal;

enum TypeVue : std::uint8_t { VUE_DROITE = 0, VUE_DESSUS = 1, VUE_FACE = 2, VUE_3D = 3 };

// "_DROITE", "_DESSUS", "_FACE", "_3D": the suffix of a view's own label layers.
const char* SuffixeVue(TypeVue type);

// Shared by the four views: the point being entered ((0, 0, 0) at start and after each
// creation) and the marker drawn at it in the drawing database (kCadAucun when none).
extern CadPoint3D PointSaisi;
extern CadHandle Marqueur;

// The modifier keys held during a mouse event.
struct STouches {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// Key codes the views react to.
inline constexpr int kToucheEntree = 13;
inline constexpr int kToucheEchap = 27;

class TGraphique : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TGraphique(QWidget* parent = nullptr);
    ~TGraphique() override;

    // The kit view, null before AttacherBaseDessin and after LibererVue.
    CadVue* Vue() const;
    CadView* Dessin() const { return m_Dessin; }

    int IndiceFenetre = -1;
    TypeVue Type = VUE_DROITE;
    int XAppui = -1, YAppui = -1;    // where the button went down (selection and pick modes)
    int XCoin = -1, YCoin = -1;      // the opposite corner of the rubber band
    int XSouris = -1, YSouris = -1;  // the last mouse position
    ModeVue Mode = MODE_NORMAL;

    int HelpContext() const { return m_HelpContext; }

    // --- Attachment to the drawing database
    void AttacherBaseDessin(CadBase* base, const std::string& nomFenetre);
    void InitialiserCalques();
    void InitialiserFenetreVue(const std::string& nomFenetre);
    void ActiverDefinitions();
    // Frees the kit view: the window paints nothing until attached again.
    void LibererVue();

    // A name beginning "L_LABEL_" takes this view's suffix. Nothing without a kit view.
    void AfficherCalque(std::string_view nom, bool affiche);
    // Draws one CAD entity over the current picture at once.
    void DessinerEntite(CadHandle entite);

    // --- Zoom
    bool EstActive() const;   // this window is the active MDI child ("has the focus")
    void ZoomAvant();
    void ZoomArriere();
    // The whole drawing, centred on the building (forcer: even when the window is not active);
    // the view stays so framed through changes of size until another zoom.
    void ZoomTout(bool forcer);

    // --- Pictures
    // The picture of the window's client area on a white background; the colour comes back after.
    QImage ImageSurBlanc();
    // Prints the window maximised, on white, scaled to the page with its proportions kept; its
    // colour and window state come back after.
    void Imprimer(QPainter& peintre, const QRect& page);

    // --- Events. Qt's events reach these with their data: a pixel of the drawing, the modifier
    // keys, a key code (Enter 13, Escape 27).
    void FormPaint();
    void FormResize();
    // The coordinate display, then the rubber band while a button is held in a selection or pick mode.
    void FormMouseMove(int x, int y);
    // Selection and pick modes: remembers where the band starts; Shift toggles the entity under
    // the cursor, Alt empties the selection.
    void FormMouseDown(int x, int y, STouches touches);
    // Point entry and paste box: the click places the point; selection and pick modes: the band
    // selects (Shift or Ctrl), zooms to itself (dragged down to the right) or zooms to the whole
    // drawing (dragged another way).
    void FormMouseUp(int x, int y, STouches touches);
    // At pixel (x, y): opens the picked entity's dialog, or, in a plane-pick mode, the local frame
    // picker on the plane under the cursor.
    void FormDblClick(int x, int y);
    void FormKeyDown(int touche);

    // Toggles the selection of the entities wholly inside the rubber band; a dissociable group
    // counts once however many of its members lie inside.
    void SelectionnerRectangle();
    // Whether a click or the band may select the entity: never what does not count in the
    // calculation, nor a fitting zone; in a band pass a dissociable group only the first time.
    bool EstSelectionnable(CEntiteGraphique* entite, bool passeGroupe);
    // Reads the point from the main window's edits X, Y, Z (an empty edit shows the stored
    // coordinate), or writes it into them; then draws the marker of the mode, or moves the paste
    // box. False when an edit holds no number: the message was shown and nothing changed.
    bool SaisirPoint(bool lire);
    // The plane under the last mouse position: a room plane, or with `ecransAcceptes` a flat
    // screen; null when none (a volume gives none until its face picker exists).
    CEntite* GetPlanPointe(bool ecransAcceptes);

    // The rubber band shown over the drawing; null before the first drag.
    QRubberBand* Elastique() const { return m_Elastique; }
    // The local frame picker while a placement reads it; null otherwise.
    TDefinitionRepereLocal* DefinitionRepere() const { return m_Repere; }

    // --- Modes
    // Leaves the current mode (its markers erased) and enters `mode`: cursor and status hint.
    void SetMode(ModeVue mode);
    // The paste preview box in the paste modes, else the marker of the entered point.
    void EffacerMarqueur();

protected:
    // The drawing's mouse moves go to FormMouseMove.
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Closing a view minimises it: the main window keeps its four views.
    void closeEvent(QCloseEvent* evenement) override;

private:
    void RafraichirDessin();
    // The whole drawing, centred on the building's planes (on the drawing without them).
    void Cadrer();
    // The entity under the last mouse position, kCadAucun when none; the window is repainted.
    CadHandle Designer();
    // The model entity a click picks from the CAD entity.
    CEntiteGraphique* EntiteDesignee(CadHandle dessin) const;
    // Selects or deselects the entity, in the main window's selection too; the caller shows it.
    void BasculerSelection(CEntiteGraphique* entite);
    // The band's rectangle as a zoom shows it, then the zoom; nothing when it is too small.
    void ZoomElastique();
    // Plane-pick double click: the checks of the mode, the local frame picker, the placement.
    void ChoisirPlan();
    // Back to selection in every view, the status line emptied.
    void RetourSelection();
    // The local frames of the room planes, when the project has a building.
    void EffacerReperesDuLocal();

    QRubberBand* m_Elastique = nullptr;
    TDefinitionRepereLocal* m_Repere = nullptr;
    // The release that ends a double click is not a click.
    bool m_DoubleClic = false;
    // The dissociable groups already toggled by this band.
    std::set<const CGroupeDissociable*> m_GroupesComptes;
    // The view was last zoomed to the whole drawing: a new size of the window zooms it again, so
    // that tiling or resizing the windows never cuts the drawing that the user asked to see whole.
    bool m_ToutVisible = false;

    CadView* m_Dessin = nullptr;
    int m_HelpContext = 33;
};
