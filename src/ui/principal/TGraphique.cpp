// The view window: attachment, layers, painting, zoom, cursor coordinates and modes.
#include "ui/principal/TGraphique.h"

#include <QCloseEvent>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStatusBar>
#include <cmath>
#include <memory>

#include "cad/CadBase.h"
#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/principal/TMainFenetre.h"

CadPoint3D PointSaisi;
CadHandle Marqueur = kCadAucun;

namespace {

// The kinds of entity that write labels; each view has one label layer per kind.
constexpr const char* kGenresLabels[] = {"BATIMENT", "SOURCE", "SOURCE_NAT", "CELLULE", "ENCOMBREMENT",
                                         "ECRAN",    "SURFACE", "VOLUME",    "PROFILE"};
constexpr TypeVue kTypesVues[] = {VUE_DROITE, VUE_DESSUS, VUE_FACE, VUE_3D};
constexpr const char* kPrefixeLabel = "L_LABEL_";
constexpr const char* kPrefixeAxes = "L_XYZ";

// Every program layer is created with this attribute; the kit's own layer "0" is given it too.
constexpr int kAttributCalque = 128;
// The kit draws a full circle with this many segments.
constexpr int kSegmentsCercle = 20;

// The view window shows the scene with a margin of a tenth of its size on each side.
constexpr double kMargeFenetre = 0.1;
// Zooming in stops once the view is a hundredth of the scene wide, zooming out at 20 scenes.
constexpr double kLargeurMin = 0.01;
constexpr double kLargeurMax = 20;
// The top view is framed on the left 55 % of its width: the tables of results stand at its right.
constexpr double kPartCadrageDessus = 0.55;

// The square the view window first shows: the scene and its margins.
CadRect2D FenetreScene() {
    const double s = EchelleVue;
    return {-kMargeFenetre * s, -kMargeFenetre * s, (1 + kMargeFenetre) * s, (1 + kMargeFenetre) * s};
}

// Coordinates as the panel shows them: fixed, 3 significant digits, 3 decimals.
std::string TexteCoordonnee(double valeur) { return FloatToStrF(valeur, ffFixed, 3, 3); }

bool ModeDansListe(ModeVue mode, std::initializer_list<ModeVue> liste) {
    for (ModeVue m : liste)
        if (m == mode) return true;
    return false;
}

}  // namespace

const char* SuffixeVue(TypeVue type) {
    switch (type) {
    case VUE_DROITE: return "_DROITE";
    case VUE_DESSUS: return "_DESSUS";
    case VUE_FACE: return "_FACE";
    case VUE_3D: return "_3D";
    }
    return "";
}

TGraphique::TGraphique(QWidget* parent) : QMdiSubWindow(parent), m_Dessin(new CadView(this)) {
    setWidget(m_Dessin);
    setProperty("HelpContext", m_HelpContext);
    m_Dessin->SetCouleurFond(QColor(0xF5, 0xF5, 0xF5));
    m_Dessin->setCursor(Qt::ArrowCursor);
    m_Dessin->setMouseTracking(true);
    m_Dessin->installEventFilter(this);
    connect(m_Dessin, &CadView::Redimensionnee, this, &TGraphique::FormResize);
    resize(500, 500);
}

TGraphique::~TGraphique() = default;

CadVue* TGraphique::Vue() const { return m_Dessin->Vue(); }

void TGraphique::RafraichirDessin() { m_Dessin->Rafraichir(); }

// --- Attachment to the drawing database

void TGraphique::AttacherBaseDessin(CadBase* base, const std::string& nomFenetre) {
    Mode = MODE_NORMAL;
    m_ToutVisible = false;
    if (nomFenetre == "V_DROITE") Type = VUE_DROITE;
    else if (nomFenetre == "V_FACE") Type = VUE_FACE;
    else if (nomFenetre == "V_DESSUS") Type = VUE_DESSUS;
    else if (nomFenetre == "V_3D") Type = VUE_3D;

    // The scene's extents come from the building: without one the window stays blank. (The kit's
    // view needs no 3-D box: it fits what it draws.)
    const CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr;
    if (!base || !batiment) return;
    m_Dessin->AttacherVue(std::make_unique<CadVue>(*base, m_Dessin->width(), m_Dessin->height(), FenetreScene()));
    InitialiserCalques();
    InitialiserFenetreVue(nomFenetre);
    ActiverDefinitions();
    Vue()->SetSegmentsCercle(kSegmentsCercle);
    // Faces are drawn as outlines, so that what stands behind them shows.
    Vue()->SetRemplissage(false);
    RafraichirDessin();
}

void TGraphique::InitialiserCalques() {
    CadVue* vue = Vue();
    if (!vue) return;
    vue->AjouterTousCalques();
    vue->AfficherCalque("TGUCSICON", false);   // the kit's own axis icon, where the kit has one
    vue->SetAttributCalque("0", kAttributCalque);
    for (const char* commun : {"L_BATIMENT", "L_REPERE", "L_SELECTION"}) vue->AfficherCalque(commun, true);

    // Each view keeps its own axis labels and its own entity labels only.
    for (TypeVue type : kTypesVues) {
        const bool propre = type == Type;
        const std::string suffixe = SuffixeVue(type);
        const std::string axes = kPrefixeAxes + suffixe;
        if (propre) vue->AfficherCalque(axes, true);
        else vue->RetirerCalque(axes);
        for (const char* genre : kGenresLabels) {
            const std::string label = kPrefixeLabel + std::string(genre) + suffixe;
            if (propre) vue->AfficherCalque(label, true);
            else vue->RetirerCalque(label);
        }
    }
}

void TGraphique::InitialiserFenetreVue(const std::string& nomFenetre) {
    CadVue* vue = Vue();
    if (!vue) return;
    IndiceFenetre = vue->Base().IndiceFenetreVue(nomFenetre);
    vue->ActiverFenetreVue(nomFenetre, FenetreScene());
}

// The view reads the database's linetypes and blocks by name at every paint: nothing to register.
void TGraphique::ActiverDefinitions() {}

void TGraphique::LibererVue() {
    m_Dessin->AttacherVue(nullptr);
    m_ToutVisible = false;
}

void TGraphique::AfficherCalque(std::string_view nom, bool affiche) {
    CadVue* vue = Vue();
    if (!vue) return;
    std::string calque(nom);
    if (calque.starts_with(kPrefixeLabel)) calque += SuffixeVue(Type);
    vue->AfficherCalque(calque, affiche);   // a layer this view lacks is left alone
}

void TGraphique::DessinerEntite(CadHandle entite) {
    if (Vue()) m_Dessin->DessinerEntite(entite);
}

// --- Zoom

// --- Pictures

QImage TGraphique::ImageSurBlanc() {
    const QColor fond = m_Dessin->CouleurFond();
    m_Dessin->SetCouleurFond(Qt::white);
    const QImage image = m_Dessin->Image();
    m_Dessin->SetCouleurFond(fond);
    return image;
}

void TGraphique::Imprimer(QPainter& peintre, const QRect& page) {
    const Qt::WindowStates etat = windowState();
    setWindowState((etat & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    const QImage image = ImageSurBlanc();
    setWindowState(etat);
    if (image.isNull() || page.isEmpty()) return;
    const QSize taille = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    peintre.drawImage(QRect(page.topLeft(), taille), image);
}

bool TGraphique::EstActive() const { return mdiArea() && mdiArea()->activeSubWindow() == this; }

void TGraphique::ZoomAvant() {
    CadVue* vue = Vue();
    if (!vue || !EstActive()) return;
    const int l = vue->Largeur(), h = vue->Hauteur();
    if (std::abs(vue->PixelVersVue(l, h).x - vue->PixelVersVue(0, 0).x) <= kLargeurMin * EchelleVue) return;
    vue->ZoomFacteur(std::sqrt(2.0), l / 2, h / 2);
    m_ToutVisible = false;
    RafraichirDessin();
}

void TGraphique::ZoomArriere() {
    CadVue* vue = Vue();
    if (!vue || !EstActive()) return;
    const int l = vue->Largeur(), h = vue->Hauteur();
    if (std::abs(vue->PixelVersVue(l, h).x - vue->PixelVersVue(0, 0).x) >= kLargeurMax * EchelleVue) return;
    vue->ZoomFacteur(1 / std::sqrt(2.0), l / 2, h / 2);
    m_ToutVisible = false;
    RafraichirDessin();
}

void TGraphique::ZoomTout(bool forcer) {
    CadVue* vue = Vue();
    if (!vue || !(forcer || EstActive())) return;
    vue->ZoomEtendue();
    CadrerVueDessus();
    m_ToutVisible = true;
    RafraichirDessin();
}

void TGraphique::CadrerVueDessus() {
    CadVue* vue = Vue();
    if (!vue || Type != VUE_DESSUS) return;
    // The rectangle has the window's full height: the scale stays and the drawing moves right.
    vue->ZoomRectangle(0, 0, kPartCadrageDessus * vue->Largeur(), vue->Hauteur());
}

// --- Events

void TGraphique::FormPaint() {
    if (Vue()) RafraichirDessin();
}

// The drawing sizes its kit view itself; the window only asks for a new picture.
void TGraphique::FormResize() {
    CadVue* vue = Vue();
    if (!vue || !isVisible()) return;
    if (m_ToutVisible) {
        vue->ZoomEtendue();
        CadrerVueDessus();
    }
    RafraichirDessin();
}

void TGraphique::FormMouseMove(int x, int y) {
    CadVue* vue = Vue();
    if (!vue) return;
    XSouris = x;
    YSouris = y;
    if (!MainFenetre) return;
    const CadPoint2D uv = vue->PixelVersVue(x, y);
    const QString u = VersQ(TexteCoordonnee(uv.x)), v = VersQ(TexteCoordonnee(uv.y));
    // Which model axes the view's two coordinates are.
    QString x3, y3, z3;
    switch (Type) {
    case VUE_DROITE: y3 = u; z3 = v; break;
    case VUE_DESSUS: x3 = u; y3 = v; break;
    case VUE_FACE: x3 = u; z3 = v; break;
    case VUE_3D: break;
    }
    MainFenetre->X->setText(x3);
    MainFenetre->Y->setText(y3);
    MainFenetre->Z->setText(z3);
}

bool TGraphique::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == m_Dessin && evenement->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(evenement)->position().toPoint();
        FormMouseMove(position.x(), position.y());
    }
    return QMdiSubWindow::eventFilter(objet, evenement);
}

void TGraphique::closeEvent(QCloseEvent* evenement) {
    evenement->ignore();
    showMinimized();
}

// --- Modes

void TGraphique::SetMode(ModeVue mode) {
    // Leave the current mode: the local frames of the room planes, or the marker.
    if (ModeDansListe(Mode, {MODE_PUITS_DE_LUMIERE, MODE_SURFACE_INTERIEURE, MODE_PROFILE, MODE_FENETRE,
                             MODE_TRANSLATION_INTERIEURE})) {
        if (CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr) {
            batiment->EffacerReperesLocaux();
            RafraichirDessin();
        }
    } else if (Mode != MODE_NORMAL && Marqueur != kCadAucun) {
        EffacerMarqueur();
        if (MainFenetre) MainFenetre->RafraichirVues(false);
    }

    // Enter the new one; a mode the 3-D view refuses leaves it in selection.
    const SDescriptionModeVue& description = DescriptionModeVue(mode);
    const bool refuse = Type == VUE_3D && !description.Permis3D;
    if (mode == MODE_NORMAL || refuse) {
        Mode = MODE_NORMAL;
        m_Dessin->setCursor(Qt::ArrowCursor);
        // The status line keeps the results' text while they are loaded.
        if (mode == MODE_NORMAL && MainFenetre && !MainFenetre->ResultatsCharges) MainFenetre->StatusLine->clearMessage();
        return;
    }
    Mode = description.Mode;
    m_Dessin->setCursor(description.CurseurCroix ? Qt::CrossCursor : Qt::ArrowCursor);
    if (MainFenetre) MainFenetre->StatusLine->showMessage(VersQ(Texte(description.CleAide)));
}

void TGraphique::EffacerMarqueur() {
    if (ModeDansListe(Mode, {MODE_TRANSLATION_INTERIEURE, MODE_TRANSLATION_EXTERIEURE, MODE_COLLAGE})) {
        EffacerBoiteCollage();
        return;
    }
    if (Marqueur == kCadAucun) return;
    if (BaseDessin) BaseDessin->SupprimerEntite(Marqueur);
    Marqueur = kCadAucun;
}
