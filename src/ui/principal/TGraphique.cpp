// The view window: attachment, layers, painting, zoom, cursor coordinates and modes.
#include "ui/principal/TGraphique.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStatusBar>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "cad/CadBase.h"
#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/TFormHalvane.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlan.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntiteGraphique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TDefinitionArchitectureEcran.h"
#include "ui/architecture/TDefinitionArchitectureVolume.h"
#include "ui/architecture/TSelectionFaceVolume.h"
#include "ui/acoustique/OuvertureSourcesRecepteurs.h"
#include "ui/architecture/TDefinitionArchitectureProfile.h"
#include "ui/architecture/TDefinitionArchitectureSurface.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/eclairage/TDefinitionRecepteurOptique.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"
#include "ui/eclairage/TDefinitionArchitecturePuitsDeLumiere.h"
#include "ui/eclairage/TDefinitionFenetre.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TPositionGroupe.h"
#include "ui/principal/TTranslationSIProfile.h"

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
// The layer of the building's planes: the views are framed on it.
constexpr const char* kCalqueBatiment = "L_BATIMENT";

// The square the view window first shows: the scene and its margins.
CadRect2D FenetreScene() {
    const double s = EchelleVue;
    return {-kMargeFenetre * s, -kMargeFenetre * s, (1 + kMargeFenetre) * s, (1 + kMargeFenetre) * s};
}

// Coordinates as the panel shows them: fixed, 3 significant digits, 3 decimals.
std::string TexteCoordonneeVue(double valeur) { return FloatToStrF(valeur, ffFixed, 3, 3); }

bool ModeDansListe(ModeVue mode, std::initializer_list<ModeVue> liste) {
    for (ModeVue m : liste)
        if (m == mode) return true;
    return false;
}

bool EstSaisiePoint(ModeVue mode) { return DescriptionModeVue(mode).Genre == GenreModeVue::SaisiePoint; }
bool EstChoixPlan(ModeVue mode) { return DescriptionModeVue(mode).Genre == GenreModeVue::ChoixPlan; }
// The band is drawn and used in selection and in the plane-pick modes.
bool AvecElastique(ModeVue mode) { return mode == MODE_NORMAL || EstChoixPlan(mode); }

// Picking takes the CAD entity nearest to the cursor within this many pixels.
constexpr double kOuverturePick = 8;
// A band must be dragged further than this on both axes, in pixels, to count.
constexpr int kElastiqueMin = 4;
// The 3-D view zooms to the middle of the band: each side moves in by this share of its size.
constexpr double kRetrait3D = 0.2;

// One side pair of the band grows about its middle to `taille` pixels (ends truncated toward
// zero), then slides to lie within 0..limite.
void Elargir(int& debut, int& fin, double taille, int limite) {
    const double actuelle = fin - debut;
    debut = static_cast<int>(debut + (actuelle - taille) / 2);
    fin = static_cast<int>(fin + (taille - actuelle) / 2);
    if (debut < 0) {
        fin -= debut;
        debut = 0;
    } else if (fin > limite) {
        debut -= fin - limite;
        fin = limite;
    }
}

// A lighting project shows its maps once the results are loaded: clicks then pick faces.
bool CartesEclairageAffichees() {
    return MainFenetre && MainFenetre->ResultatsCharges && ProjetCourant &&
           ProjetCourant->GetDomaine() == DOMAINE_ECLAIRAGE;
}

// The message of a plane pick that found no plane.
const char* MessageSansPlan(ModeVue mode) {
    switch (mode) {
    case MODE_PUITS_DE_LUMIERE:
    case MODE_FENETRE: return "MSG_ERR_558";
    case MODE_SURFACE_INTERIEURE:
    case MODE_SURFACE_EXTERIEURE: return "MSG_ERR_427";
    case MODE_PROFILE: return "MSG_ERR_428";
    default: return "MSG_ERR_429";
    }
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
    m_Dessin->setFocusPolicy(Qt::StrongFocus);   // the keys of the placing modes
    m_Dessin->installEventFilter(this);
    connect(m_Dessin, &CadView::Redimensionnee, this, &TGraphique::FormResize);
    resize(500, 500);
}

TGraphique::~TGraphique() { delete m_Repere; }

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
    if (!Vue() || !(forcer || EstActive())) return;
    Cadrer();
    m_ToutVisible = true;
    RafraichirDessin();
}

void TGraphique::Cadrer() {
    CadVue* vue = Vue();
    if (!vue) return;
    // Centred on the building, whatever stands beside it: the axes and their labels lie on one
    // side only and would push it off the middle.
    std::optional<CadPoint2D> centre;
    if (const std::optional<CadRect2D> batiment = vue->Etendue(kCalqueBatiment))
        centre = CadPoint2D{(batiment->xmin + batiment->xmax) / 2, (batiment->ymin + batiment->ymax) / 2};
    vue->ZoomEtendue(centre);
}

// --- Events

void TGraphique::FormPaint() {
    if (Vue()) RafraichirDessin();
}

// The drawing sizes its kit view itself; the window frames it again when it was shown whole.
// A hidden window gets its size when it is first shown: it is framed then too.
void TGraphique::FormResize() {
    if (!Vue()) return;
    if (m_ToutVisible) Cadrer();
    RafraichirDessin();
}

void TGraphique::FormMouseMove(int x, int y) {
    CadVue* vue = Vue();
    if (!vue) return;
    XSouris = x;
    YSouris = y;
    if (MainFenetre) {
        const CadPoint2D uv = vue->PixelVersVue(x, y);
        const QString u = VersQ(TexteCoordonneeVue(uv.x)), v = VersQ(TexteCoordonneeVue(uv.y));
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

    // The rubber band follows the cursor once it is far enough from where the button went down.
    if (!(AvecElastique(Mode) || Mode == MODE_COLLAGE)) return;
    if (x < 0 || y < 0 || XAppui < 0 || YAppui < 0) return;
    if (std::abs(x - XAppui) < kElastiqueMin + 1 || std::abs(y - YAppui) < kElastiqueMin + 1) return;
    XCoin = x;
    YCoin = y;
    if (!m_Elastique) m_Elastique = new QRubberBand(QRubberBand::Rectangle, m_Dessin);
    m_Elastique->setGeometry(QRect(QPoint(XAppui, YAppui), QPoint(XCoin, YCoin)).normalized());
    m_Elastique->show();
}

void TGraphique::FormMouseDown(int x, int y, STouches touches) {
    if (!Vue() || EstSaisiePoint(Mode) || Mode == MODE_COLLAGE) return;
    XAppui = x;
    YAppui = y;
    XCoin = YCoin = -1;
    if (!MainFenetre || !ProjetCourant) return;

    if (touches.Shift) {
        const CadHandle dessin = Designer();
        if (dessin == kCadAucun) return;
        CEntiteGraphique* entite = EntiteDesignee(dessin);
        if (!entite || !EstSelectionnable(entite, false)) return;
        if (CartesEclairageAffichees()) {
            // Over the lighting maps a click picks the face whose map is wanted; no band here.
            entite->Selectionner(-1);
            s_SelCartoEclairage selection;
            selection.EntiteChoisie = entite;
            if (MainFenetre->ChoisirFaceCarteEclairage(selection) == 1) {
                MainFenetre->AjouterSelectionCarteEclairage(selection);
            } else {
                entite->Deselectionner(-1);
                MainFenetre->RafraichirVues(false);
            }
            XAppui = YAppui = -1;
            return;
        }
        BasculerSelection(entite);
        MainFenetre->AfficherEntite(entite);
        MainFenetre->MettreAJourMenus();
    } else if (touches.Alt) {
        if (CartesEclairageAffichees())
            MainFenetre->ViderSelectionsCartesEclairage();
        else
            MainFenetre->AnnulerSelection();
        MainFenetre->MettreAJourMenus();
        ProjetCourant->DeselectionnerTout();
        MainFenetre->RafraichirVues(false);
    }
}

void TGraphique::FormMouseUp(int x, int y, STouches touches) {
    (void)x;
    (void)y;
    if (m_Elastique) m_Elastique->hide();
    if (!Vue()) return;
    if (EstSaisiePoint(Mode) || Mode == MODE_COLLAGE) {
        // The click gives the two coordinates of the view's plane; the third stays.
        EffacerMarqueur();
        SaisirPoint(true);
        if (MainFenetre) MainFenetre->RafraichirVues(false);
        return;
    }
    if (!AvecElastique(Mode)) return;
    const bool bande = XAppui >= 0 && YAppui >= 0 && XCoin >= 0 && YCoin >= 0 &&
                       std::abs(XAppui - XCoin) > kElastiqueMin && std::abs(YAppui - YCoin) > kElastiqueMin;
    if (bande) {
        if (touches.Shift || touches.Ctrl) SelectionnerRectangle();
        else if (XAppui < XCoin && YAppui < YCoin) ZoomElastique();
        else ZoomTout(true);
    }
    XAppui = YAppui = -1;
}

void TGraphique::ZoomElastique() {
    CadVue* vue = Vue();
    int gauche = XAppui, haut = YAppui, droite = XCoin, bas = YCoin;
    if (Type == VUE_3D) {
        const double l = droite - gauche, h = bas - haut;
        gauche = static_cast<int>(gauche + kRetrait3D * l);
        droite = static_cast<int>(droite - kRetrait3D * l);
        haut = static_cast<int>(haut + kRetrait3D * h);
        bas = static_cast<int>(bas - kRetrait3D * h);
    } else {
        // The band takes the window's proportions, grown about its middle and kept inside.
        const int largeurFenetre = vue->Largeur(), hauteurFenetre = vue->Hauteur();
        droite = std::min(droite, largeurFenetre);
        bas = std::min(bas, hauteurFenetre);
        const double l = droite - gauche, h = bas - haut;
        const double rapport = static_cast<double>(largeurFenetre) / hauteurFenetre;
        if (h > 0 && l / h > rapport) Elargir(haut, bas, l / rapport, hauteurFenetre);
        else Elargir(gauche, droite, rapport * h, largeurFenetre);
    }
    const double u1 = vue->PixelVersVue(gauche, haut).x, u2 = vue->PixelVersVue(droite, bas).x;
    if (std::abs(u2 - u1) <= kLargeurMin * EchelleVue) return;
    vue->ZoomRectangle(gauche, haut, droite, bas);
    m_ToutVisible = false;
    RafraichirDessin();
}

void TGraphique::SelectionnerRectangle() {
    CadVue* vue = Vue();
    if (!vue || !ProjetCourant || !MainFenetre) return;
    CSablier sablier;
    const std::vector<CadHandle> trouves = vue->SelectionnerRectangle(XAppui, YAppui, XCoin, YCoin);
    if (trouves.empty()) return;
    // One pass over the project finds every handle's entity: selecting neither draws nor
    // regroups anything, so the index holds for the whole band. The entities are not drawn one by
    // one: the views are painted again whole once the band is done.
    const auto index = ProjetCourant->IndexerDessins(false, true);
    m_GroupesComptes.clear();
    for (CadHandle dessin : trouves) {
        const auto trouve = index.find(dessin);
        CEntiteGraphique* entite = trouve != index.end() ? trouve->second : nullptr;
        if (entite && EstSelectionnable(entite, true)) BasculerSelection(entite);
    }
    m_GroupesComptes.clear();
    MainFenetre->MettreAJourMenus();
    MainFenetre->RafraichirVues(false);
}

bool TGraphique::EstSelectionnable(CEntiteGraphique* entite, bool passeGroupe) {
    if (!entite->EstCalculable() || entite->GetTypeEntite() == TYPE_ENCOMBREMENT_ACOUSTIQUE) return false;
    if (const auto* groupe = dynamic_cast<const CGroupeDissociable*>(entite); groupe && passeGroupe)
        return m_GroupesComptes.insert(groupe).second;
    return true;
}

CadHandle TGraphique::Designer() {
    const CadHandle dessin = Vue() ? Vue()->Designer(XSouris, YSouris, kOuverturePick) : kCadAucun;
    m_Dessin->update();
    return dessin;
}

CEntiteGraphique* TGraphique::EntiteDesignee(CadHandle dessin) const {
    if (!ProjetCourant) return nullptr;
    // Over the lighting maps the room planes are picked too, each entity by itself.
    if (CartesEclairageAffichees()) return ProjetCourant->ChercherEntiteDessinee(dessin, true, false);
    return ProjetCourant->ChercherEntiteDessinee(dessin, false, true);
}

void TGraphique::BasculerSelection(CEntiteGraphique* entite) {
    CGroupeDissociable* selection = MainFenetre->GetSelection();
    if (entite->EstSelectionne()) {
        entite->Deselectionner(-1);
        selection->RetirerEntite(entite);
    } else {
        entite->Selectionner(-1);
        selection->AjouterEntite(entite);
    }
}

void TGraphique::FormDblClick(int x, int y) {
    if (!Vue() || !MainFenetre || !ProjetCourant) return;
    XSouris = x;
    YSouris = y;
    if (Mode == MODE_NORMAL) {
        const CadHandle dessin = Designer();
        if (dessin == kCadAucun) return;
        CEntiteGraphique* entite = EntiteDesignee(dessin);
        if (!entite || !entite->EstCalculable()) return;
        if (CartesEclairageAffichees()) {
            // Over the lighting maps an interior face is picked and its map shown at once;
            // outside faces carry no map.
            if (entite->EstInterieur()) {
                s_SelCartoEclairage selection;
                selection.EntiteChoisie = entite;
                if (MainFenetre->ChoisirFaceCarteEclairage(selection) == 1) {
                    MainFenetre->AjouterSelectionCarteEclairage(selection);
                    MainFenetre->OuvrirCarteEclairage();
                    return;
                }
            } else {
                TFormHalvane::Message(Texte("MSG_ERR_586"));
            }
            entite->Deselectionner(-1);
            MainFenetre->RafraichirVues(false);
            return;
        }
        {
            CSablier sablier;
            ProjetCourant->DeselectionnerTout();
            entite->Selectionner(-1);
            MainFenetre->RafraichirVues(false);
        }
        MainFenetre->EditerEntite(entite);
    } else if (EstChoixPlan(Mode)) {
        ChoisirPlan();
    }
}

void TGraphique::ChoisirPlan() {
    const ModeVue mode = Mode;
    const bool ecrans = !ModeDansListe(mode, {MODE_PUITS_DE_LUMIERE, MODE_FENETRE});
    CEntite* plan = GetPlanPointe(ecrans);
    auto* graphique = dynamic_cast<CEntiteGraphique*>(plan);
    if (!graphique) {
        TFormHalvane::Message(Texte(MessageSansPlan(mode)));
        return;
    }
    const bool interieur = ModeDansListe(mode, {MODE_SURFACE_INTERIEURE, MODE_TRANSLATION_INTERIEURE});
    const bool exterieur = ModeDansListe(mode, {MODE_SURFACE_EXTERIEURE, MODE_TRANSLATION_EXTERIEURE});
    if (interieur && graphique->EstExterieur()) {
        TFormHalvane::Message(Texte("MSG_ERR_580"));
        return;
    }
    if (exterieur && graphique->EstInterieur()) {
        TFormHalvane::Message(Texte("MSG_ERR_581"));
        return;
    }
    const bool translation = ModeDansListe(mode, {MODE_TRANSLATION_INTERIEURE, MODE_TRANSLATION_EXTERIEURE});
    if (!translation && mode != MODE_PROFILE) graphique->Selectionner(-1);

    // The picker stays alive, closed, while the placing dialog reads its frame.
    m_Repere = new TDefinitionRepereLocal(*MainFenetre, this);
    m_Repere->SetPlan(plan);
    if (Services().MontrerModal(*m_Repere) == mrOk) {
        if (translation) {
            TTranslationSIProfile translationDialogue(*MainFenetre, *m_Repere, this);
            Services().MontrerModal(translationDialogue);
        } else if (mode == MODE_PROFILE) {
            TDefinitionArchitectureProfile::PlacerProfile(*MainFenetre, this, *m_Repere);
        } else if (mode == MODE_PUITS_DE_LUMIERE) {
            TDefinitionArchitecturePuitsDeLumiere::PlacerPuitsDeLumiere(*MainFenetre, this, *m_Repere);
        } else if (mode == MODE_FENETRE) {
            TDefinitionFenetre::PlacerFenetre(*MainFenetre, this, *m_Repere);
        } else {
            TDefinitionArchitectureSurface::PlacerSurface(*MainFenetre, this, *m_Repere);
        }
    }
    delete m_Repere;
    m_Repere = nullptr;
    EffacerRepereLocal();
    graphique->Deselectionner(-1);

    if (translation) {
        EffacerMarqueur();   // the paste box
        RetourSelection();
        MainFenetre->RafraichirVues(false);
        MainFenetre->MettreAJourMenus();
    } else {
        // The mode stays, for the next entity.
        MainFenetre->RafraichirVues(false);
        MainFenetre->MettreAJourMenus();
    }
}

CEntite* TGraphique::GetPlanPointe(bool ecransAcceptes) {
    const CadHandle dessin = Designer();
    if (dessin == kCadAucun || !ProjetCourant) return nullptr;
    if (CPlan* plan = ProjetCourant->ChercherPlanDessine(dessin, ecransAcceptes)) return plan;
    // On an obstacle volume the user says which face is meant.
    CGroupeVolume* volume = ProjetCourant->ChercherVolumeDessine(dessin);
    return volume ? ChoisirFaceVolume(*MainFenetre, this, *volume) : nullptr;
}

bool TGraphique::SaisirPoint(bool lire) {
    if (!MainFenetre) return false;
    QLineEdit* edits[] = {MainFenetre->X, MainFenetre->Y, MainFenetre->Z};
    double* coordonnees[] = {&PointSaisi.x, &PointSaisi.y, &PointSaisi.z};
    static constexpr const char* kNoms[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const std::string texte = DepuisQ(edits[i]->text());
        if (!lire || texte.empty()) {
            edits[i]->setText(VersQ(TexteCoordonneeVue(*coordonnees[i])));
            continue;
        }
        double valeur = 0;
        if (!TryStrToFloat(texte, valeur)) {
            TFormHalvane::Message(Texte("MSG_REEL_INVALIDE", kNoms[i], texte));
            return false;
        }
        *coordonnees[i] = valeur;
    }

    if (Mode == MODE_COLLAGE) {
        DeplacerBoiteCollage(PointSaisi);
        return true;
    }
    const double s = EchelleVue;
    const CadPoint3D& p = PointSaisi;
    CadHandle marqueur = kCadAucun;
    switch (Mode) {
    case MODE_ECRAN_INTERIEUR:
    case MODE_ECRAN_EXTERIEUR: marqueur = CreerCarre(p.x, p.y, p.z, s / 15); break;
    case MODE_VOLUME_INTERIEUR:
    case MODE_VOLUME_EXTERIEUR: marqueur = CreerCube(p.x, p.y, p.z, s / 15); break;
    case MODE_SOURCE: marqueur = CreerSphere(false, p.x, p.y, p.z, s / 30); break;
    case MODE_RECEPTEUR:
        if (ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE)
            marqueur = CreerSphere(false, p.x, p.y, p.z, s / 15);
        else
            marqueur = CreerCarre(p.x, p.y, p.z, s / 15);
        break;
    default: break;
    }
    if (marqueur != kCadAucun && BaseDessin) {
        Marqueur = marqueur;
        BaseDessin->AjouterEntite(Marqueur);
    }
    return true;
}

void TGraphique::FormKeyDown(int touche) {
    if (!MainFenetre) return;
    const bool entree = touche == kToucheEntree;
    switch (Mode) {
    case MODE_NORMAL:
        // Enter opens the map of the faces picked so far; closing it deselects them.
        if (entree && CartesEclairageAffichees()) {
            MainFenetre->OuvrirCarteEclairage();
            MainFenetre->MettreAJourMenus();
        }
        return;
    case MODE_PUITS_DE_LUMIERE:
    case MODE_SURFACE_INTERIEURE:
    case MODE_PROFILE:
    case MODE_FENETRE:
        EffacerReperesDuLocal();
        RetourSelection();
        MainFenetre->RafraichirVues(false);
        return;
    case MODE_SURFACE_EXTERIEURE:
        RetourSelection();
        MainFenetre->RafraichirVues(false);
        return;
    case MODE_TRANSLATION_INTERIEURE:
    case MODE_TRANSLATION_EXTERIEURE:
        if (Mode == MODE_TRANSLATION_INTERIEURE) EffacerReperesDuLocal();
        EffacerMarqueur();
        RetourSelection();
        MainFenetre->RafraichirVues(false);
        return;
    case MODE_COLLAGE:
        if (entree) {
            // A new project empties the clipboard while the views may still be pasting: nothing
            // to place then, the views only go back to selection.
            if (MainFenetre->GetPressePapier()) TPositionGroupe::PlacerPressePapier(*MainFenetre, this);
            EffacerBoiteCollage();
            RetourSelection();
            MainFenetre->MettreAJourMenus();
            MainFenetre->RafraichirVues(false);
        } else {
            EffacerMarqueur();
            MainFenetre->RafraichirVues(false);
            RetourSelection();
        }
        return;
    default: break;
    }

    // Point entry.
    EffacerMarqueur();
    if (!entree) {
        MainFenetre->RafraichirVues(false);
        RetourSelection();
        return;
    }
    // The edits show the point and its marker is drawn again while the creation dialog reads
    // them.
    SaisirPoint(false);
    MainFenetre->RafraichirVues(false);
    if (Mode == MODE_ECRAN_INTERIEUR || Mode == MODE_ECRAN_EXTERIEUR)
        TDefinitionArchitectureEcran::PlacerEcran(*MainFenetre, this, Mode == MODE_ECRAN_EXTERIEUR);
    if (Mode == MODE_VOLUME_INTERIEUR || Mode == MODE_VOLUME_EXTERIEUR)
        OuvrirDefinitionVolume(*MainFenetre, this, -1, Mode == MODE_VOLUME_EXTERIEUR);
    if (ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        if (Mode == MODE_SOURCE) OuvrirDefinitionSource(*MainFenetre, this, -2);
        else if (Mode == MODE_RECEPTEUR) OuvrirDefinitionRecepteur(*MainFenetre, this, -1);
    } else if (ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ECLAIRAGE) {
        if (Mode == MODE_SOURCE) OuvrirDefinitionSourceOptique(*MainFenetre, this, -2);
        else if (Mode == MODE_RECEPTEUR) OuvrirDefinitionRecepteurOptique(*MainFenetre, this, -1);
    }
    EffacerMarqueur();
    PointSaisi = {};
    MainFenetre->MettreAJourMenus();
    MainFenetre->RafraichirVues(false);
}

void TGraphique::RetourSelection() {
    MainFenetre->SetModeVues(MODE_NORMAL);
    MainFenetre->StatusLine->clearMessage();
}

void TGraphique::EffacerReperesDuLocal() {
    if (CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr) batiment->EffacerReperesLocaux();
}

bool TGraphique::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != m_Dessin) return QMdiSubWindow::eventFilter(objet, evenement);
    const auto touches = [](const QInputEvent* e) {
        const Qt::KeyboardModifiers m = e->modifiers();
        return STouches{.Shift = (m & Qt::ShiftModifier) != 0,
                        .Ctrl = (m & Qt::ControlModifier) != 0,
                        .Alt = (m & Qt::AltModifier) != 0};
    };
    switch (evenement->type()) {
    case QEvent::MouseMove: {
        const QPoint position = static_cast<QMouseEvent*>(evenement)->position().toPoint();
        FormMouseMove(position.x(), position.y());
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QPoint position = souris->position().toPoint();
        m_DoubleClic = false;
        FormMouseDown(position.x(), position.y(), touches(souris));
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const QPoint position = static_cast<QMouseEvent*>(evenement)->position().toPoint();
        m_DoubleClic = true;
        FormDblClick(position.x(), position.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QPoint position = souris->position().toPoint();
        if (m_DoubleClic) m_DoubleClic = false;   // the end of a double click is no click
        else FormMouseUp(position.x(), position.y(), touches(souris));
        break;
    }
    case QEvent::KeyPress: {
        const auto* cle = static_cast<QKeyEvent*>(evenement);
        switch (cle->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta: break;   // held for a click, not pressed for themselves
        case Qt::Key_Return:
        case Qt::Key_Enter: FormKeyDown(kToucheEntree); return true;
        case Qt::Key_Escape: FormKeyDown(kToucheEchap); return true;
        default: FormKeyDown(cle->key()); return true;
        }
        break;
    }
    default: break;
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
