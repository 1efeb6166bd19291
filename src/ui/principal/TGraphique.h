#pragma once
// One of the four view windows: an MDI child showing the drawing database through one viewport
// (side, top, front or 3-D). It draws nothing itself: its CadView paints what the entities drew
// into the database. It holds the per-view layer set-up, zooms, the cursor coordinates written
// into the main window and the interaction mode.
#include <QMdiSubWindow>
#include <string>
#include <string_view>

#include "cad/CadTypes.h"
#include "ui/principal/ModeVue.h"

class CadBase;
class CadView;
class CadVue;
class QEvent;
class QImage;
class QPainter;
class QRect;

enum TypeVue : std::uint8_t { VUE_DROITE = 0, VUE_DESSUS = 1, VUE_FACE = 2, VUE_3D = 3 };

// "_DROITE", "_DESSUS", "_FACE", "_3D": the suffix of a view's own label layers.
const char* SuffixeVue(TypeVue type);

// Shared by the four views: the point being entered ((0, 0, 0) at start and after each
// creation) and the marker drawn at it in the drawing database (kCadAucun when none).
extern CadPoint3D PointSaisi;
extern CadHandle Marqueur;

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
    void ZoomTout(bool forcer);
    void CadrerVueDessus();

    // --- Pictures
    // The picture of the window's client area on a white background; the colour comes back after.
    QImage ImageSurBlanc();
    // Prints the window maximised, on white, scaled to the page with its proportions kept; its
    // colour and window state come back after.
    void Imprimer(QPainter& peintre, const QRect& page);

    // --- Events
    void FormPaint();
    void FormResize();
    // The mouse at pixel (x, y) of the drawing: the coordinate display (the mode handling of the
    // move comes with the view interaction).
    void FormMouseMove(int x, int y);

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
    // The view was last zoomed to the whole drawing: a new size of the window zooms it again, so
    // that tiling or resizing the windows never cuts the drawing that the user asked to see whole.
    bool m_ToutVisible = false;

    CadView* m_Dessin = nullptr;
    int m_HelpContext = 33;
};
