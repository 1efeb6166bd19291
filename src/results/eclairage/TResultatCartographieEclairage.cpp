/*
 * Runs the window that draws the lighting of the selected faces as a colour map over one of the
 * three coordinate planes. FormShow takes the project from the host, picks the plane, frames the
 * axes and draws; later the plane, axis and zoom handlers go back through CadrerAxes, and a change
 * of plane also recolours the cells. The faces do not write to the chart directly: they use the
 * series, grid and projection plane set in the shared drawing services, so these must be set
 * before a face is called. Plane numbers are 0 for YZ, 1 for ZX and 2 for XY.
 */
#include "results/eclairage/TResultatCartographieEclairage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/DessinSerie.h"
#include "core/KitControles.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/Rectangle3D.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/AxesCarte.h"
#include "results/CDefilementSaisies.h"
#include "results/CHoteEdition.h"
#include "results/RapportEnLigne.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "results/eclairage/SurfacesCarteEclairage.h"

namespace {

constexpr int kCouleurProjet = 0xFF0000;     // blue outlines (colours are 0xBBGGRR)
constexpr int kCouleurNiveaux = 0x00FFFF;    // yellow level labels

}  // namespace

// The form comes before the chart because ConstruireGraphique works on the Cartographie widget
// that ConstruireFormulaire creates. No project is read here; FormShow does it.
TResultatCartographieEclairage::TResultatCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("ResultatCartographieEclairage");
    setWindowTitle(QString::fromUtf8("Résultat : cartographie calculée"));
    SetHelpContext(509);
    ConstruireFormulaire();
    ConstruireGraphique();
}

TResultatCartographieEclairage::~TResultatCartographieEclairage() {
    // The drawing services must not keep series that the chart is about to delete.
    SetSerieLignes(nullptr);
    SetSerieGrille(nullptr);
}

// Creates the controls group by group and connects most of them at the end, once they exist. The
// choice of signals matters: textEdited comes from typing and not from setText, and clicked does
// not come from setChecked, so FormShow can fill the fields and tick the boxes without starting
// the handlers connected to these signals.
void TResultatCartographieEclairage::ConstruireFormulaire() {
    // The map and its side column above, the report and the buttons that end the window in a row
    // below them: on a screen too small for the window that row stays in sight while the rest
    // scrolls.
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 6, 6, 6);
    auto* haut = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    auto* droite = new QVBoxLayout;
    // Stretch 1 here against 0 for the side column gives the spare width to the map's side.
    haut->addLayout(gauche, 1);
    principal->addLayout(haut, 1);
    auto* bas = new QHBoxLayout;

    GroupBoxCellulesEclair = CreerGroupe(this, "GroupBoxCellulesEclair", "Définition des cellules");
    auto* lCellules = new QVBoxLayout(GroupBoxCellulesEclair);
    lCellules->setContentsMargins(2, 2, 2, 2);
    Cartographie = Nommer(new QCustomPlot(GroupBoxCellulesEclair), "Cartographie");
    // The chart, its legend and its subtitle grow with the text, so that larger text keeps the
    // look it has at the usual size.
    Cartographie->setFixedSize(PixelsSelonTexte(*Cartographie, kTailleGraphe));
    lCellules->addWidget(Cartographie);
    gauche->addWidget(GroupBoxCellulesEclair);

    // Report: the comment, its label at its top, and beside it the view added with the map over
    // the button that adds them; the group is as high as these need.
    GroupBoxRapportEclair = CreerGroupe(this, "GroupBoxRapportEclair", "Rapport");
    LabelCommentairesEclair = CreerLabel(GroupBoxRapportEclair, "LabelCommentairesEclair", "Commentaires :");
    MemoCommentaires = Nommer(new QPlainTextEdit(GroupBoxRapportEclair), "MemoCommentaires");
    ButtonAjouterDansRapportEclair =
        CreerBouton(GroupBoxRapportEclair, "ButtonAjouterDansRapportEclair", "Ajouter dans Rapport");
    MarquerFinDeTache(ButtonAjouterDansRapportEclair);
    RadioButton2DEclair = CreerControle<QRadioButton>(GroupBoxRapportEclair, "RadioButton2DEclair", "Vue 2D");
    RadioButton3DEclair = CreerControle<QRadioButton>(GroupBoxRapportEclair, "RadioButton3DEclair", "Vue 3D");
    RadioButtonAucuneEclair = CreerControle<QRadioButton>(GroupBoxRapportEclair, "RadioButtonAucuneEclair", "Aucune");
    auto* lVues = new QHBoxLayout;
    for (QRadioButton* r : {RadioButton2DEclair, RadioButton3DEclair, RadioButtonAucuneEclair}) lVues->addWidget(r);
    auto* lRapportDroite = new QVBoxLayout;
    lRapportDroite->addLayout(lVues);
    lRapportDroite->addWidget(ButtonAjouterDansRapportEclair, 0, Qt::AlignRight);
    DisposerRapportEnLigne(*GroupBoxRapportEclair, *LabelCommentairesEclair, *MemoCommentaires, lRapportDroite);
    bas->addWidget(GroupBoxRapportEclair, 1);

    // Levels.
    GroupBoxNiveauxEclair = CreerGroupe(this, "GroupBoxNiveauxEclair", "Niveaux");
    auto* lNiv = new QGridLayout(GroupBoxNiveauxEclair);
    auto ligneEdit = [&](int ligne, const char* nomLabel, const char* texte, const char* nomEdit) {
        return AjouterLigneNiveauCarte(GroupBoxNiveauxEclair, lNiv, ligne, nomLabel, texte, nomEdit);
    };
    EditMax = ligneEdit(0, "LabelMaxEclair", "Niveau maxi : ", "EditMax");
    EditMin = ligneEdit(1, "LabelMinEclair", "Niveau mini : ", "EditMin");
    EditNbNiv = ligneEdit(2, "LabelNbNivEclair", "Nb de niveaux : ", "EditNbNiv");
    ButtonPleineEchelleNivEclair = CreerBouton(GroupBoxNiveauxEclair, "ButtonPleineEchelleNivEclair", "Pleine Echelle");
    ButtonAppliquerNivEclair = CreerBouton(GroupBoxNiveauxEclair, "ButtonAppliquerNivEclair", "Appliquer");
    CheckBoxManuelEclair =
        CreerControle<QCheckBox>(GroupBoxNiveauxEclair, "CheckBoxManuelEclair", "Visualisation carto. saisie");
    ButtonPersonnaliserPaletteEclair =
        CreerBouton(GroupBoxNiveauxEclair, "ButtonPersonnaliserPaletteEclair", "Personnaliser la palette ...");
    lNiv->addWidget(ButtonPleineEchelleNivEclair, 3, 0);
    lNiv->addWidget(ButtonAppliquerNivEclair, 3, 1);
    lNiv->addWidget(CheckBoxManuelEclair, 4, 0, 1, 2);
    lNiv->addWidget(ButtonPersonnaliserPaletteEclair, 5, 0, 1, 2);
    droite->addWidget(GroupBoxNiveauxEclair);

    // Natural results.
    GroupBoxResultats = CreerGroupe(this, "GroupBoxResultats", "Résultats");
    auto* lResultats = new QVBoxLayout(GroupBoxResultats);
    const char* items[] = {"Eclairement total (ciel + soleil)", "Eclairement dû au ciel seul", "Facteur de lumière du jour"};
    // The index is at once the button's place in ItemsResultats, the value TypeResultat returns
    // and the number later cast to TypeAffichageEclairage, so the order of the texts must not
    // change on its own.
    for (int i = 0; i < 3; ++i) {
        const std::string nom = "GroupBoxResultats_" + std::to_string(i);
        auto* r = CreerControle<QRadioButton>(GroupBoxResultats, nom.c_str(), items[i]);
        lResultats->addWidget(r);
        ItemsResultats.push_back(r);
        connect(r, &QRadioButton::clicked, this, [this, i] { GroupBoxResultatsClick(i); });
    }
    droite->addWidget(GroupBoxResultats);

    // Plane.
    GroupBoxPlanRepresentationEclair =
        CreerGroupe(this, "GroupBoxPlanRepresentationEclair", "Plan de représentation");
    auto* lPlan = new QHBoxLayout(GroupBoxPlanRepresentationEclair);
    RadioButtonXYEclair = CreerControle<QRadioButton>(GroupBoxPlanRepresentationEclair, "RadioButtonXYEclair", "XY");
    RadioButtonYZEclair = CreerControle<QRadioButton>(GroupBoxPlanRepresentationEclair, "RadioButtonYZEclair", "YZ");
    RadioButtonZXEclair = CreerControle<QRadioButton>(GroupBoxPlanRepresentationEclair, "RadioButtonZXEclair", "ZX");
    RadioButtonXYEclair->setChecked(true);
    for (QRadioButton* r : {RadioButtonXYEclair, RadioButtonYZEclair, RadioButtonZXEclair}) lPlan->addWidget(r);
    droite->addWidget(GroupBoxPlanRepresentationEclair);

    // Axes.
    m_Axes = CreerAxesCarte(this, "Eclair");
    GroupBoxAxesEclair = m_Axes.Groupe;
    // These members only repeat the pointers held in m_Axes; both names lead to the same controls.
    EditHorizMin = m_Axes.HorizMin, EditHorizMax = m_Axes.HorizMax;
    EditVertMin = m_Axes.VertMin, EditVertMax = m_Axes.VertMax;
    ButtonAppliquerAxesEclair = m_Axes.Appliquer, ButtonPleineEchAxesEclair = m_Axes.PleineEchelle;
    droite->addWidget(GroupBoxAxesEclair);

    // Options.
    GroupBoxOptions = CreerGroupe(this, "GroupBoxOptions", "");
    auto* lOptions = new QGridLayout(GroupBoxOptions);
    AfficherProjetEclair = CreerControle<QCheckBox>(GroupBoxOptions, "AfficherProjetEclair", "Afficher Projet");
    LissageEclair = CreerControle<QCheckBox>(GroupBoxOptions, "LissageEclair", "Lissage");
    auto* labelNiveau = CreerLabel(GroupBoxOptions, "LabelNiveauEclair", "Niveau : ");
    EditNiveau = Nommer(new QLineEdit(GroupBoxOptions), "EditNiveau");
    EditNiveau->setReadOnly(true);
    EditNiveau->setFixedWidth(PixelsSelonTexte(*EditNiveau, 70));
    lOptions->addWidget(AfficherProjetEclair, 0, 0, 1, 2);
    lOptions->addWidget(LissageEclair, 1, 0, 1, 2);
    lOptions->addWidget(labelNiveau, 2, 0);
    lOptions->addWidget(EditNiveau, 2, 1);
    droite->addWidget(GroupBoxOptions);

    droite->addStretch();
    // The side column scrolls on its own: on a screen short of height it gives up its room
    // before the map, whose plot, axes and legend stay in sight as the window opens.
    DefilementColonne = new CDefilementSaisies(this, "DefilementColonne", droite);
    haut->addWidget(DefilementColonne, 0);
    auto* boutons = new QVBoxLayout;
    boutons->addStretch();
    ButtonTableauEclair = CreerBouton(this, "ButtonTableauEclair", "Tableau résultats");
    boutons->addWidget(ButtonTableauEclair);
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    boutons->addWidget(ButtonFermer);
    bas->addLayout(boutons);
    principal->addLayout(bas);
    LierBouton(ButtonFermer, mrOk);
    // The side column is 250 pixels wide at the usual text size, wider when its texts need it.
    for (QGroupBox* g : {GroupBoxNiveauxEclair, GroupBoxResultats, GroupBoxPlanRepresentationEclair, GroupBoxAxesEclair,
                         GroupBoxOptions})
        g->setMinimumWidth(PixelsSelonTexte(*g, 250));

    connect(ButtonTableauEclair, &QPushButton::clicked, this, [this] { ButtonTableauEclairClick(); });
    connect(RadioButtonXYEclair, &QRadioButton::clicked, this, [this] { RadioButtonXYEclairClick(); });
    connect(RadioButtonYZEclair, &QRadioButton::clicked, this, [this] { RadioButtonYZEclairClick(); });
    connect(RadioButtonZXEclair, &QRadioButton::clicked, this, [this] { RadioButtonZXEclairClick(); });
    connect(AfficherProjetEclair, &QCheckBox::clicked, this, [this] { AfficherProjetEclairClick(); });
    connect(LissageEclair, &QCheckBox::clicked, this, [this] { LissageEclairClick(); });
    connect(CheckBoxManuelEclair, &QCheckBox::clicked, this, [this] { CheckBoxManuelEclairClick(); });
    connect(ButtonAppliquerAxesEclair, &QPushButton::clicked, this, [this] { ButtonAppliquerAxesEclairClick(); });
    connect(ButtonPleineEchAxesEclair, &QPushButton::clicked, this, [this] { ButtonPleineEchAxesEclairClick(); });
    connect(EditHorizMin, &QLineEdit::textEdited, this, [this] { EditHorizMinChange(); });
    connect(EditHorizMax, &QLineEdit::textEdited, this, [this] { EditHorizMaxChange(); });
    connect(EditVertMin, &QLineEdit::textEdited, this, [this] { EditVertMinChange(); });
    connect(EditVertMax, &QLineEdit::textEdited, this, [this] { EditVertMaxChange(); });
    // Qt sends editingFinished on Return as well as on loss of focus, so the check of the text
    // runs in both cases.
    connect(EditHorizMin, &QLineEdit::editingFinished, this, [this] { EditHorizMinExit(); });
    connect(EditHorizMax, &QLineEdit::editingFinished, this, [this] { EditHorizMaxExit(); });
    connect(EditVertMin, &QLineEdit::editingFinished, this, [this] { EditVertMinExit(); });
    connect(EditVertMax, &QLineEdit::editingFinished, this, [this] { EditVertMaxExit(); });
    connect(ButtonPleineEchelleNivEclair, &QPushButton::clicked, this, [this] { ButtonPleineEchelleNivEclairClick(); });
    connect(ButtonAppliquerNivEclair, &QPushButton::clicked, this, [this] { ButtonAppliquerNivEclairClick(); });
    connect(EditMax, &QLineEdit::textEdited, this, [this] { EditMaxChange(); });
    connect(EditMin, &QLineEdit::textEdited, this, [this] { EditMinChange(); });
    connect(EditNbNiv, &QLineEdit::textEdited, this, [this] { EditNbNivChange(); });
    connect(EditMax, &QLineEdit::editingFinished, this, [this] { EditMaxExit(); });
    connect(EditMin, &QLineEdit::editingFinished, this, [this] { EditMinExit(); });
    connect(EditNbNiv, &QLineEdit::editingFinished, this, [this] { EditNbNivExit(); });
    connect(ButtonPersonnaliserPaletteEclair, &QPushButton::clicked, this,
            [this] { ButtonPersonnaliserPaletteEclairClick(); });
    connect(ButtonAjouterDansRapportEclair, &QPushButton::clicked, this,
            [this] { ButtonAjouterDansRapportEclairClick(); });
    // A "." typed in a level or axis edit becomes the program's decimal comma.
    for (QLineEdit* e : {EditMax, EditMin, EditHorizMin, EditHorizMax, EditVertMin, EditVertMax}) SaisieReelle(e);
}

// Creates the series, the legend and the mouse handling on the chart. QCustomPlot owns the
// plottables and items built on it, so the raw pointers kept here are not deleted by this class,
// and they must not be used once the chart is gone.
void TResultatCartographieEclairage::ConstruireGraphique() {
    QCustomPlot* c = Cartographie;
    c->setBackground(Qt::white);
    c->legend->setVisible(false);
    for (QCPAxis* axe : {c->xAxis, c->yAxis}) {
        axe->grid()->setVisible(false);
        axe->setSubTicks(false);
        // The tick count is a wish that QCustomPlot rounds to readable steps: one tick for 60
        // pixels of the base width, and at least two. A width of 480 would ask for 8. The vertical
        // axis takes the same count, also from the width.
        axe->ticker()->setTickCount(std::max(2, kTailleGraphe.width() / 60));
        QFont f = axe->labelFont();
        f.setBold(true);
        axe->setLabelFont(f);
    }
    c->xAxis->setLabel("X");
    c->yAxis->setLabel("Y");
    // In this mode QCustomPlot draws the rectangle but neither zooms nor selects by itself, which
    // leaves the zoom to the program's own handlers.
    c->setSelectionRectMode(QCP::srmCustom);
    c->selectionRect()->setPen(QPen(Qt::black));
    QCPAxis* x = c->xAxis;
    QCPAxis* y = c->yAxis;

    // Two grid series with separate roles: _EchelleSerie carries the palette that the legend
    // shows, while _CellulesSerie is the one FormShow sets as the target the faces colour.
    _EchelleSerie = new CSerieGrilleCouleur(x, y);
    _EchelleSerie->setName("_EchelleSerie");
    _CellulesSerie = new CSerieGrilleCouleur(x, y);
    _CellulesSerie->setName("_CellulesSerie");
    _CellulesSerie->setPen(Qt::NoPen);
    _CellulesSerie->DefinirPasPalette(20);
    _NiveauxSerie = new CSeriePoints(x, y);
    _NiveauxSerie->setName("_NiveauxSerie");
    _NiveauxSerie->DefinirPointeur(5, 6);
    _NiveauxSerie->DefinirCouleur(kCouleurNiveaux);
    auto lignes = [&](const char* nom) {
        auto* s = new CSerieLignes(x, y);
        s->setName(nom);
        s->DefinirCouleur(kCouleurProjet);
        // Hidden at first, because at most the outline of the current plane may show, and only
        // with the project box ticked.
        s->setVisible(false);
        return s;
    };
    _ProjetSerieXY = lignes("_ProjetSerieXY");
    _ProjetSerieYZ = lignes("_ProjetSerieYZ");
    _ProjetSerieZX = lignes("_ProjetSerieZX");
    // The template of the openings: a fuchsia rectangle, never shown itself.
    _TrouSerie = new QCPItemRect(c);
    _TrouSerie->setObjectName("_TrouSerie");
    _TrouSerie->setPen(QPen(QColor(255, 0, 255)));
    _TrouSerie->setBrush(QBrush(QColor(255, 0, 255)));
    _TrouSerie->setVisible(false);

    Legende = new CLegendePalette(c, _EchelleSerie);
    Legende->DefinirFormat("#,##0");
    // These places last only until the first framing: CadrerAxes computes m_GaucheLegende again
    // and moves both the legend and the subtitle.
    Legende->DefinirPosition(m_GaucheLegende, Pixels(90));
    SousTitre = new CTexteGraphe(c, m_GaucheLegende - Pixels(5), Pixels(50));
    QFont petite = c->font();
    petite.setPointSize(8);
    SousTitre->setFont(petite);
    ChartToolNiveau = new COutilCurseur(c, x, y, [this](double h, double v) { ChartToolNiveauChange(h, v); });

    BrancherSourisCarte(c, {.Enfonce = [this](bool droit, bool dbl, QPoint p) { CartographieMouseDown(droit, dbl, p); },
                            .Relache = [this] { CartographieMouseUp(); },
                            .Defilement = [this] { CartographieScroll(); },
                            .Zoom = [this] { CartographieZoom(); },
                            .AnnulerZoom = [this] { CartographieUndoZoom(); }});
    connect(c, &QCustomPlot::plottableClick, this, [this](QCPAbstractPlottable* p, int, QMouseEvent* e) {
        // The signal can come from another series of the chart, such as the cell grid, so clicks
        // that are not on a level label are dropped here. A negative index means that no point
        // lies under the mouse.
        if (p != _NiveauxSerie) return;
        const int indice = _NiveauxSerie->PointSous(e->position());
        if (indice >= 0) _NiveauxSerieClick(indice, e->modifiers() & Qt::ControlModifier);
    });
}

int TResultatCartographieEclairage::Pixels(int pixels) const { return PixelsSelonTexte(*Cartographie, pixels); }

// Asks the host at each call and keeps no list in this window, so a redraw works on the selection
// the host holds at that moment.
const std::vector<s_SelCartoEclairage>& TResultatCartographieEclairage::Selections() const {
    return m_Hote.GetSelectionsCartesEclairage();
}

// XY is the fallback: 2 is returned also when none of the three buttons is checked.
int TResultatCartographieEclairage::PlanCarte() const {
    if (RadioButtonYZEclair->isChecked()) return 0;
    if (RadioButtonZXEclair->isChecked()) return 1;
    return 2;
}

// Gives the index of the checked result, or -1 when the group is hidden, as FormShow leaves it for
// lighting that is not natural. The test is isHidden and not isVisible, because isVisible is also
// false for a control whose window is not yet on screen, which would lose the choice during
// opening.
int TResultatCartographieEclairage::TypeResultat() const {
    if (GroupBoxResultats->isHidden()) return -1;
    for (int i = 0; i < static_cast<int>(ItemsResultats.size()); ++i)
        if (ItemsResultats[i]->isChecked()) return i;
    return -1;
}

// Follows the plane numbers of PlanCarte; a number other than 0 and 1 falls to XY, as it does in
// DimensionsPlan.
CSerieLignes* TResultatCartographieEclairage::SerieProjetPlan(int plan) const {
    return plan == 0 ? _ProjetSerieYZ : plan == 1 ? _ProjetSerieZX : _ProjetSerieXY;
}

// Gives the building's extent across and up the chart for a plane. A building of 10 by 6 by 3
// along X, Y and Z gives 6 and 3 on plane 0, 10 and 3 on plane 1, 10 and 6 on plane 2. Without a
// project both are 0, which CadrerAxes treats as a flat framing.
void TResultatCartographieEclairage::DimensionsPlan(int plan, double& dimH, double& dimV) const {
    dimH = dimV = 0;
    if (!m_Projet) return;
    switch (plan) {
    case 0: dimH = m_Projet->GetDimensionY(), dimV = m_Projet->GetDimensionZ(); break;
    case 1: dimH = m_Projet->GetDimensionX(), dimV = m_Projet->GetDimensionZ(); break;
    default: dimH = m_Projet->GetDimensionX(), dimV = m_Projet->GetDimensionY(); break;
    }
}

// Resets the window for the current project and draws the first map. The order counts: the grid
// target is set before anything sizes or colours it, the plane is chosen before the axes are
// framed on it, and CadrerAxes makes the grid that RedessinerCartographie fills. Without a project
// the method stops early and leaves the controls as they were.
void TResultatCartographieEclairage::FormShow() {
    // Once filled, the side column's new texts widen it before the window lays itself out.
    const auto colonne = qScopeGuard([this] { DefilementColonne->updateGeometry(); });
    m_Projet = m_Hote.Projet();
    if (!m_Projet) return;
    const bool naturel = m_Projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    GroupBoxResultats->setVisible(naturel);
    // Qt does not let the checked button of an exclusive set be unchecked, so exclusivity is
    // lifted from each button while it is cleared, then put back.
    for (QRadioButton* r : ItemsResultats) r->setAutoExclusive(false), r->setChecked(false), r->setAutoExclusive(true);
    if (naturel) ItemsResultats[0]->setChecked(true);
    // The text and NbNiveaux are set together because RedessinerCartographie reads the count from
    // the edit and not from the member.
    EditNbNiv->setText("15");
    NbNiveaux = 15;
    SetSerieGrille(_CellulesSerie);
    InitialiserPalette(_EchelleSerie);
    InitialiserNiveaux();
    AfficherProjetEclair->setChecked(false);
    // This checks the radio button that PlanCarte reads, so it must come before the framing, the
    // redraw and whatever else asks for the current plane.
    ChoisirPlanRepresentation();
    CadrerAxes(true);
    // The outlines are worked out now although the box has just been unticked: ticking it later
    // only has to make the series visible.
    DessinerContoursProjet();
    RedessinerCartographie();
    // The fields match what has just been drawn, so there is nothing to apply or to bring back to
    // full scale until the user changes something.
    ButtonPleineEchelleNivEclair->setEnabled(false);
    ButtonAppliquerNivEclair->setEnabled(false);
    ButtonAppliquerAxesEclair->setEnabled(false);
    ButtonPleineEchAxesEclair->setEnabled(false);

    const CDocRtf* rapport = m_Hote.Rapport();
    // When no report is open, the report controls listed below are disabled, and the comment and
    // the choice of view keep what they held.
    const bool ouvert = rapport && rapport->EstOuvert();
    if (ouvert) {
        RadioButton2DEclair->setChecked(true);
        MemoCommentaires->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxRapportEclair, ButtonAjouterDansRapportEclair,
                                                      RadioButton2DEclair, RadioButton3DEclair, RadioButtonAucuneEclair,
                                                      LabelCommentairesEclair})
        w->setEnabled(ouvert);
    // As high as the side column asks, so that it opens whole where the screen has the room: Qt
    // opens a window at no more than two thirds of its screen's height. The window is then fitted
    // to a smaller screen, and only there does the column scroll. Its controls' new texts are
    // laid out first.
    AjusterAuContenu(*this);
    // Only a lack of height is made up: a column that asks for 700 and has 620 makes the window 80
    // taller, while a column with room to spare changes nothing.
    if (const int manque = DefilementColonne->sizeHint().height() - DefilementColonne->height(); manque > 0)
        resize(width(), height() + manque);
}

// Checks the button of the plane on which the map opens and sets the framing to the building's
// whole extent on it, from the origin.
void TResultatCartographieEclairage::ChoisirPlanRepresentation() {
    HorizMin = VertMin = 0;
    const std::vector<s_SelCartoEclairage>& selections = Selections();
    CCoinsPlan coins;
    int choisi = 2;
    // Only the first face decides: the first plane its reference rectangle shows with an area.
    // Without a rectangle (another kind, a profile without facet) the map stays in XY.
    if (!selections.empty() && RectangleRepereSelection(selections.front(), coins)) {
        // A throwaway plane on the rectangle's corners, built only to ask in which projections it
        // keeps an area.
        CPlan temporaire;
        temporaire.SetSommets(std::span<const CPoint3D>(coins.data(), coins.size()));
        // XY is tried first, then YZ, then ZX. A wall parallel to YZ is a mere line in XY, so it
        // fails there and takes plane 0. If all three fail, the choice stays at XY.
        for (int plan : {2, 0, 1})
            if (temporaire.EstProjectionValide(plan)) {
                choisi = plan;
                break;
            }
    }
    (choisi == 0 ? RadioButtonYZEclair : choisi == 1 ? RadioButtonZXEclair : RadioButtonXYEclair)->setChecked(true);
    DimensionsPlan(choisi, HorizMax, VertMax);
}

// Carries the framing to the axis labels, the edits, the ranges, the margins and the legend. With
// reinitialiser true it first returns to the building's full extent and at the end replaces the
// cells with an empty grid, so the caller must redraw the map afterwards. With false it takes the
// framing members as they stand and keeps the coloured cells.
void TResultatCartographieEclairage::CadrerAxes(bool reinitialiser) {
    const int plan = PlanCarte();
    if (reinitialiser) {
        HorizMin = VertMin = 0;
        DimensionsPlan(plan, HorizMax, VertMax);
    }
    Cartographie->xAxis->setLabel(plan == 0 ? "Y" : "X");
    Cartographie->yAxis->setLabel(plan == 2 ? "Y" : "Z");
    EcrireAxesCarte(m_Axes, HorizMin, HorizMax, VertMin, VertMax, true);

    const double largeur = HorizMax - HorizMin, hauteur = VertMax - VertMin;
    // One percent of the longer side is left free all round: a framing of 20 by 8 gets 0.2 on each
    // side, in both directions.
    double pad = 0.01 * std::max(largeur, hauteur);
    // A framing without extent (no building, a face seen edge-on) still gets a visible range.
    if (!(pad > 0)) pad = 0.5;
    Cartographie->xAxis->setRange(HorizMin - pad, HorizMax + pad);
    Cartographie->yAxis->setRange(VertMin - pad, VertMax + pad);

    // The margins, in percent of the chart: a quarter on the right for the legend and the top one
    // from the framing's ratio of sides (the right one, for a framing taller than wide). The plot
    // comes near the framing's proportions, not to them: the percents count the chart's sides,
    // which differ, and the axes' labels take room of their own. A flat framing takes the square's.
    const bool plat = !(largeur > 0) || !(hauteur > 0);
    if (plat || largeur >= hauteur) {
        m_MargeDroite = 25;
        // For 20 by 10 this gives 100 - 75 * 0.5 - 7 = 55.5, cut to 55 percent at the top. A
        // square, and so a flat framing too, gives 18.
        m_MargeHaute = static_cast<int>(std::max(1.0, 100 - 75 * (plat ? 1.0 : hauteur / largeur) - 7));
        m_GaucheLegende = Pixels(450);
    } else {
        m_MargeHaute = 1;
        // The same rule turned round: 10 by 20 gives 55.5, cut to 55 percent on the right. The
        // floor of 1 keeps a margin whatever the ratio.
        m_MargeDroite = static_cast<int>(std::max(1.0, 100 - 75 * largeur / hauteur - 7));
        // The legend starts just right of the plot: with a margin of 55 percent on a chart 600
        // wide, the plot ends near 270 and the scaled 30 pixels are added to that.
        m_GaucheLegende = static_cast<int>((1 - m_MargeDroite * 0.01) * Cartographie->width() + Pixels(30));
    }
    const int l = Cartographie->width(), h = Cartographie->height();
    // The products come before the division by 100 because these are integers; dividing the
    // percentage first would give 0. They are minimum margins, so QCustomPlot can still widen a
    // side whose axis labels need more room.
    Cartographie->axisRect()->setMinimumMargins(QMargins(l / 100, h * m_MargeHaute / 100, l * m_MargeDroite / 100, h / 100));
    Legende->DefinirPosition(m_GaucheLegende, Pixels(90));
    SousTitre->DefinirPosition(m_GaucheLegende - Pixels(5), Pixels(50));

    if (reinitialiser) {
        _CellulesSerie->Vider();
        // The grid spans the building's full extent on the plane, not the zoomed part, which is
        // why a later zoom can change the ranges alone and keep these cells.
        SetGrille(kNbCellulesRaster, kNbCellulesRaster, largeur, hauteur);
        ColorierGrille(kSerieCouleurAucune);
    }
    Cartographie->replot();
}

// Each face writes to the line series and the projection plane then in force, so the caller sets
// both before this call.
void TResultatCartographieEclairage::DessinerGrillesSelection() {
    for (const s_SelCartoEclairage& s : Selections()) GrilleSelection(s);
}

// Fills the three outline series in one pass, each under its own projection plane, so that a
// change of plane only has to switch their visibility. The projection plane is shared with other
// drawing code and is put back at the end; the line target is cleared, so that later drawing does
// not add to the last series.
void TResultatCartographieEclairage::DessinerContoursProjet() {
    const int planAvant = GetPlanProjection();
    for (int plan : {2, 0, 1}) {
        CSerieLignes* serie = SerieProjetPlan(plan);
        serie->Vider();
        SetPlanProjection(plan);
        SetSerieLignes(serie);
        DessinerGrillesSelection();
        if (m_Projet) m_Projet->DessinerSerie2D();
    }
    SetSerieLignes(nullptr);
    SetPlanProjection(planAvant);
    _ProjetSerieXY->setVisible(AfficherProjetEclair->isChecked());
    _ProjetSerieYZ->setVisible(false);
    _ProjetSerieZX->setVisible(false);
}

// Rebuilds the coloured cells from the controls and the selection: it empties the grid, sets the
// palette from the level edits, sets the plane and lets each face colour its own cells. It does
// not touch the framing and makes no grid, so CadrerAxes(true) must have run before it for the
// plane in use.
void TResultatCartographieEclairage::RedessinerCartographie() {
    MettreAJourSousTitre();
    CSablier sablier;
    _CellulesSerie->Vider();
    ColorierGrille(kSerieCouleurAucune);
    double minimum = 0, maximum = 0;
    TryStrToFloat(EditMin->text().toStdString(), minimum);
    TryStrToFloat(EditMax->text().toStdString(), maximum);
    int pas = 25;
    // The fallback is written again after a failed reading, so the count does not depend on what
    // the failed call left in the variable.
    if (!TryStrToInt(EditNbNiv->text().trimmed().toStdString(), pas)) pas = 25;
    ConfigurerPalette(minimum, maximum, pas);
    // The faces are given no plane in the call, and DessinerTrous projects its corners without
    // naming one either, so the shared plane must be set before both.
    SetPlanProjection(PlanCarte());
    if (m_Projet) {
        SCarteEclairage carte;
        carte.Lisse = LissageEclair->isChecked();
        carte.Saisi = CheckBoxManuelEclair->isChecked();
        carte.Type = m_Projet->GetTypeEclairage();
        // TypeResultat gives -1 when the result group is hidden; max turns it into 0, so the cast
        // never receives a negative number.
        carte.Affichage = static_cast<TypeAffichageEclairage>(std::max(0, TypeResultat()));
        // In list order: a later face wins where two overlap.
        for (const s_SelCartoEclairage& s : Selections()) ColorierSelection(s, carte);
    }
    DessinerTrous();
    Cartographie->replot();
}

// removeItem also deletes the item, so the pointers in m_Trous are dead after the loop and the
// list must be emptied at once.
void TResultatCartographieEclairage::SupprimerTrous() {
    for (QCPItemRect* r : m_Trous) Cartographie->removeItem(r);
    m_Trous.clear();
}

// Replaces the rectangles of the openings with those of the current selection and plane. Only
// mapped entities that are a CPlanDuLocal are asked for openings; the others are passed over. The
// rectangles are hollow when the project is shown and filled otherwise, a rule that
// AfficherProjetEclairClick applies as well.
void TResultatCartographieEclairage::DessinerTrous() {
    SupprimerTrous();
    if (!m_Projet) return;
    const bool contour = AfficherProjetEclair->isChecked();
    std::vector<Rectangle3D> trous;
    for (const s_SelCartoEclairage& s : Selections()) {
        const auto* plan = dynamic_cast<const CPlanDuLocal*>(s.EntiteCartographiee);
        if (!plan) continue;
        m_Projet->GetTrousPlan(plan, trous);
        for (const Rectangle3D& t : trous) {
            auto* r = new QCPItemRect(Cartographie);
            r->setPen(_TrouSerie->pen());
            r->setBrush(contour ? QBrush(Qt::NoBrush) : _TrouSerie->brush());
            double u = 0, v = 0;
            // Corners 0 and 2 give the rectangle's two ends on the plane. They are stored in axis
            // values and not in pixels, so the rectangles follow a zoom or a scroll without being
            // rebuilt.
            ProjeterPoint(t.Coins[0], u, v);
            r->topLeft->setCoords(u, v);
            ProjeterPoint(t.Coins[2], u, v);
            r->bottomRight->setCoords(u, v);
            m_Trous.push_back(r);
        }
    }
}

void TResultatCartographieEclairage::ViderLabelsNiveaux() { _NiveauxSerie->Vider(); }

// Common path of the three plane buttons. CadrerAxes goes first because it makes the new grid, and
// the redraw last because it colours that grid. The level labels are dropped since their points
// are coordinates of the former plane. Qt sends clicked for a button already checked too, so
// pressing the current plane again also resets the zoom and the labels.
void TResultatCartographieEclairage::ChangerPlan() {
    CadrerAxes(true);
    const int courant = PlanCarte();
    for (int plan : {0, 1, 2}) SerieProjetPlan(plan)->setVisible(plan == courant && AfficherProjetEclair->isChecked());
    ButtonAppliquerAxesEclair->setEnabled(false);
    ButtonPleineEchAxesEclair->setEnabled(false);
    ViderLabelsNiveaux();
    RedessinerCartographie();
}

void TResultatCartographieEclairage::RadioButtonXYEclairClick() { ChangerPlan(); }
void TResultatCartographieEclairage::RadioButtonYZEclairClick() { ChangerPlan(); }
void TResultatCartographieEclairage::RadioButtonZXEclairClick() { ChangerPlan(); }

// Switches the outline already worked out, without recolouring the cells. The brushes of the
// existing openings are changed in the same step, so that they agree with what DessinerTrous would
// give them.
void TResultatCartographieEclairage::AfficherProjetEclairClick() {
    const bool coche = AfficherProjetEclair->isChecked();
    SerieProjetPlan(PlanCarte())->setVisible(coche);
    for (QCPItemRect* r : m_Trous) r->setBrush(coche ? QBrush(Qt::NoBrush) : _TrouSerie->brush());
    Cartographie->replot();
}

// Typing changes no framing: the text waits until it is applied, and only the two buttons are
// enabled. The other three axis edits go through this handler too.
void TResultatCartographieEclairage::EditHorizMinChange() {
    ButtonAppliquerAxesEclair->setEnabled(true);
    ButtonPleineEchAxesEclair->setEnabled(true);
}
void TResultatCartographieEclairage::EditHorizMaxChange() { EditHorizMinChange(); }
void TResultatCartographieEclairage::EditVertMinChange() { EditHorizMinChange(); }
void TResultatCartographieEclairage::EditVertMaxChange() { EditHorizMinChange(); }

// On leaving an axis edit, a text that is not a number brings the message and is replaced by the
// bound now in force. Each edit is checked alone here; the two bounds of an axis are read together
// only by LireAxeCarte, when the axes are applied.
void TResultatCartographieEclairage::VerifierEditAxe(QLineEdit* edit, const char* message, double borne) {
    double v = 0;
    if (TryStrToFloat(edit->text().toStdString(), v)) return;
    Message(Texte(message));
    // Signals are held until the end of the method, so that putting the old value back starts no
    // handler.
    const QSignalBlocker bloque(edit);
    edit->setText(VersQ(FloatToStr(borne)));
}

void TResultatCartographieEclairage::EditHorizMinExit() { VerifierEditAxe(EditHorizMin, "MSG_ERR_466", HorizMin); }
void TResultatCartographieEclairage::EditHorizMaxExit() { VerifierEditAxe(EditHorizMax, "MSG_ERR_467", HorizMax); }
void TResultatCartographieEclairage::EditVertMinExit() { VerifierEditAxe(EditVertMin, "MSG_ERR_468", VertMin); }
void TResultatCartographieEclairage::EditVertMaxExit() { VerifierEditAxe(EditVertMax, "MSG_ERR_469", VertMax); }

// Reads both axes into local values and changes the members only when both are accepted, so a
// refused vertical pair does not leave the horizontal one half applied. CadrerAxes(false) then
// keeps the coloured cells. The full-scale button is left alone, since the new framing may differ
// from the building's extent.
void TResultatCartographieEclairage::ButtonAppliquerAxesEclairClick() {
    double hMin = 0, hMax = 0, vMin = 0, vMax = 0;
    if (!LireAxeCarte(EditHorizMin, EditHorizMax, "MSG_ERR_464", HorizMin, HorizMax, hMin, hMax, true)) return;
    if (!LireAxeCarte(EditVertMin, EditVertMax, "MSG_ERR_465", VertMin, VertMax, vMin, vMax, true)) return;
    HorizMin = hMin, HorizMax = hMax, VertMin = vMin, VertMax = vMax;
    CadrerAxes(false);
    ButtonAppliquerAxesEclair->setEnabled(false);
}

// Returns to the extent that CadrerAxes(true) would set, but passes false: the grid already covers
// the whole building on this plane, so the cells stay and need no recolouring.
void TResultatCartographieEclairage::ButtonPleineEchAxesEclairClick() {
    HorizMin = VertMin = 0;
    DimensionsPlan(PlanCarte(), HorizMax, VertMax);
    CadrerAxes(false);
    ButtonAppliquerAxesEclair->setEnabled(false);
    ButtonPleineEchAxesEclair->setEnabled(false);
}

// The edits act as a relay: the ranges drawn with the mouse are written there, then applied as if
// they had been typed. A mouse zoom thus meets the same checks as a typed one, and CadrerAxes adds
// its one percent around it.
void TResultatCartographieEclairage::CartographieZoom() {
    EcrireAxesCarte(m_Axes, *Cartographie, true);
    ButtonAppliquerAxesEclairClick();
}

void TResultatCartographieEclairage::CartographieUndoZoom() { ButtonPleineEchAxesEclairClick(); }

// The axes have already moved when this is called, so the edits are only brought in line with them
// and nothing is left to apply.
void TResultatCartographieEclairage::CartographieScroll() {
    EcrireAxesCarte(m_Axes, *Cartographie, true);
    ButtonAppliquerAxesEclair->setEnabled(false);
}

// A press of the right button only changes the cursor, until CartographieMouseUp restores it. A
// double click with another button places a level label, unless EditNiveau is empty, since there
// would be no text to write.
void TResultatCartographieEclairage::CartographieMouseDown(bool droit, bool doubleClic, QPoint position) {
    if (droit) {
        Cartographie->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (!doubleClic || EditNiveau->text().isEmpty()) return;
    // A level label at the clicked place, in axis values.
    const double h = Cartographie->xAxis->pixelToCoord(position.x());
    const double v = Cartographie->yAxis->pixelToCoord(position.y());
    // The label takes the text standing in EditNiveau, not a value worked out here for the clicked
    // point. Its place is in axis values, so it stays on the same spot of the map after a zoom.
    _NiveauxSerie->AjouterXY(h, v, DepuisQ(EditNiveau->text()));
    Cartographie->replot();
}

void TResultatCartographieEclairage::CartographieMouseUp() { Cartographie->unsetCursor(); }

// Ctrl and a click remove a label; a plain click does nothing. An index outside the series is
// refused before the points are read.
void TResultatCartographieEclairage::_NiveauxSerieClick(int indice, bool ctrl) {
    if (!ctrl || indice < 0 || indice >= _NiveauxSerie->NombrePoints()) return;
    // The series keeps its points in order: rebuild it without that one.
    const std::vector<CPointMarque> points = _NiveauxSerie->Points();
    // The points were copied first because this empties the series. Removing index 1 of three adds
    // points 0 and 2 back in their order, each with its own text and colour.
    _NiveauxSerie->Vider();
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (i != indice) _NiveauxSerie->AjouterXY(points[i].X, points[i].Y, points[i].Libelle, points[i].Couleur);
    Cartographie->replot();
}

void TResultatCartographieEclairage::ButtonTableauEclairClick() {
    // The lighting result tables open on the first face's name and the result kind.
    const std::vector<s_SelCartoEclairage>& selections = Selections();
    std::string nom;
    // An empty selection or a null entity leaves the name empty, and the tables are opened all the
    // same.
    if (!selections.empty() && selections.front().EntiteChoisie) nom = selections.front().EntiteChoisie->GetNom();
    OuvrirTableauEclairage(m_Hote, this, nom, std::max(0, TypeResultat()));
}
