#include "results/acoustique/TResultatCartographieAcoustique.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <qcustomplot.h>

#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CLegendePalette.h"
#include "charts/CSerieLignes.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "core/Appli.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/DessinSerie.h"
#include "core/KitControles.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/AxesCarte.h"
#include "results/CDefilementSaisies.h"
#include "results/CHoteResultats.h"
#include "results/RapportEnLigne.h"

TResultatCartographieAcoustique::TResultatCartographieAcoustique(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("ResultatCartographieAcoustique");
    setWindowTitle(QString::fromUtf8("Résultat : cartographie calculée"));
    ConstruireFormulaire();
    ConstruireGraphique();
    DimensionnerParDefaut();
    Cartographie->installEventFilter(this);
}

void TResultatCartographieAcoustique::DimensionnerParDefaut() {
    ensurePolished();   // the style's frames and fonts, as they will be on screen
    // The side column's groups share one width: 225 pixels at the usual text size, or what the
    // widest needs with the fonts and text size of this machine. Larger text spaces their rows no
    // further apart, so that the column stays within a screen's height.
    const std::initializer_list<QGroupBox*> colonne = {GroupBoxTypeAnalyse, GroupBoxPlanRepresentation,
                                                       GroupBoxNiveaux, GroupBoxAxes, GroupBoxOptions};
    for (QWidget* w : {static_cast<QWidget*>(GroupBoxSources), static_cast<QWidget*>(GroupBox7),
                       static_cast<QWidget*>(GroupBoxRapport)})
        EspacementsHabituels(*w);
    int largeur = PixelsSelonTexte(*GroupBoxNiveaux, 225);
    for (QGroupBox* g : colonne) {
        EspacementsHabituels(*g);
        largeur = std::max(largeur, g->minimumSizeHint().width());
    }
    for (QGroupBox* g : colonne) g->setFixedWidth(largeur);
    AjusterHauteurSources();
    // The window opens at its default size, grown where its controls need more room, the
    // interpolated level's row included, so that showing that row cuts nothing. The chart widens
    // with the text, as the legend and subtitle beside the plot do; its height holds the plot, no
    // text, and is what the window gives up first on a screen too small for it.
    NiveauInterpole->setVisible(true);
    EditInterpolation->setVisible(true);
    m_TailleGraphe = QSize(PixelsSelonTexte(*Cartographie, kTailleGraphe.width()), kTailleGraphe.height());
    Cartographie->setMinimumSize(m_TailleGraphe);
    const QSize defaut = kTailleFenetre.expandedTo(minimumSizeHint());
    NiveauInterpole->setVisible(false);
    EditInterpolation->setVisible(false);
    resize(defaut);
    // There the chart's slot in its group is a few pixels larger than the chart, which a fixed
    // chart stood in at the slot's left, centred from top to bottom. The group's margins take
    // that rest, so that the chart keeps its size and place there and takes all the room the
    // window gains beyond it.
    layout()->activate();
    GroupBoxCellules->layout()->activate();   // a hidden group lays out its own controls only when asked
    const QSize reste = (Cartographie->size() - m_TailleGraphe).expandedTo(QSize(0, 0));
    QLayout* cellules = GroupBoxCellules->layout();
    const QMargins m = cellules->contentsMargins();
    cellules->setContentsMargins(m.left(), m.top() + reste.height() / 2, m.right() + reste.width(),
                                 m.bottom() + reste.height() - reste.height() / 2);
    // The window is also as high as the side column, the interpolated level's row counted, so
    // that the column opens whole, as far as the screen has room below the default size; the
    // chart takes that height, and as much more width as keeps the design's proportions where
    // the screen has it, so that the plot grows rather than leave blank room above it. Past the
    // screen's room the column scrolls. A window taller than its screen would be fitted to it by
    // shrinking the chart, whose framing margins grow with its height: the chart would give up
    // less than it can.
    NiveauInterpole->setVisible(true);
    EditInterpolation->setVisible(true);
    QSize manque(0, DefilementColonne->sizeHint().height() - DefilementColonne->height());
    NiveauInterpole->setVisible(false);
    EditInterpolation->setVisible(false);
    manque.setWidth(manque.height() * m_TailleGraphe.width() / m_TailleGraphe.height());
    if (const QScreen* ecran = screen()) manque = manque.boundedTo(ecran->availableGeometry().size() - CadreFenetre(*this) - defaut);
    if (manque.height() > 0) resize(defaut + manque.expandedTo(QSize(0, 0)));
}

TResultatCartographieAcoustique::~TResultatCartographieAcoustique() {
    // The drawing services must not keep series that the chart is about to delete.
    SetSerieLignes(nullptr);
    SetSerieBulles(nullptr);
    SetSerieGrille(nullptr);
}

void TResultatCartographieAcoustique::ConstruireFormulaire() {
    // The sources, the map and the side column above, the report and the buttons that end the
    // window in a row below them: on a screen too small for the window that row stays in sight
    // while the rest scrolls.
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 6, 6, 6);
    principal->setSpacing(6);
    auto* haut = new QHBoxLayout;
    haut->setSpacing(6);
    auto* gauche = new QVBoxLayout;
    auto* droite = new QVBoxLayout;
    haut->addLayout(gauche, 1);
    principal->addLayout(haut, 1);
    // The chart takes the window's room. At the default size it is wider than high, as the
    // framing's margins were fitted for, and as wide as the legend placed at 450 pixels allows
    // beside a wide map (right margin 26 %): the subtitle 25 pixels left of the legend then shows
    // whole, and the annotation at 415 pixels from the top fits.

    // Sources, or the label that stands in for them on difference maps.
    GroupBoxSources = CreerGroupe(this, "GroupBoxSources", "Contributions des sources");
    auto* lSources = new QHBoxLayout(GroupBoxSources);
    ListViewSources = Nommer(new QTreeWidget(GroupBoxSources), "ListViewSources");
    ListViewSources->setColumnCount(4);
    ListViewSources->setRootIsDecorated(false);
    ListViewSources->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewSources->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSources->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewSources->setSortingEnabled(false);
    for (int c = 0; const int largeur : {70, 70, 90, 95}) ListViewSources->setColumnWidth(c++, PixelsSelonTexte(*ListViewSources, largeur));
    ListViewSources->header()->setSectionsClickable(true);
    ListViewSources->setToolTip(QString::fromUtf8("\"Double clic\" ou \"Entrée\" pour éditer l'atténuation"));
    ListViewSources->installEventFilter(this);
    lSources->addWidget(ListViewSources, 1);
    auto* lBoutons = new QVBoxLayout;
    ButtonToutes = CreerBouton(GroupBoxSources, "ButtonToutes", "Toutes");
    ButtonAucune = CreerBouton(GroupBoxSources, "ButtonAucune", "Aucune");
    lBoutons->addWidget(ButtonToutes);
    lBoutons->addWidget(ButtonAucune);
    lBoutons->addStretch();
    lSources->addLayout(lBoutons);
    gauche->addWidget(GroupBoxSources);
    LabelToutesLesSources = CreerLabel(this, "LabelToutesLesSources", "Toutes les sources, pas d'atténuation");
    QFont gras = LabelToutesLesSources->font();
    gras.setBold(true);
    gras.setPointSize(15);   // 20 pixels at the usual text size, larger with it
    LabelToutesLesSources->setFont(gras);
    LabelToutesLesSources->setAlignment(Qt::AlignCenter);
    LabelToutesLesSources->hide();
    gauche->addWidget(LabelToutesLesSources);

    GroupBoxCellules = CreerGroupe(this, "GroupBoxCellules", "Définition des cellules");
    auto* lCellules = new QVBoxLayout(GroupBoxCellules);
    lCellules->setContentsMargins(2, 2, 2, 2);
    Cartographie = Nommer(new QCustomPlot(GroupBoxCellules), "Cartographie");
    Cartographie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lCellules->addWidget(Cartographie);
    gauche->addWidget(GroupBoxCellules, 1);

    // Band or case.
    GroupBoxTypeAnalyse = CreerGroupe(this, "GroupBoxTypeAnalyse", "Type d'analyse");
    auto* lType = new QVBoxLayout(GroupBoxTypeAnalyse);
    LabelTrt = CreerLabel(GroupBoxTypeAnalyse, "LabelTrt", "");
    ComboCasOctave = Nommer(new QComboBox(GroupBoxTypeAnalyse), "ComboCasOctave");
    lType->addWidget(LabelTrt);
    lType->addWidget(ComboCasOctave);
    droite->addWidget(GroupBoxTypeAnalyse);

    // Plane and cut.
    GroupBoxPlanRepresentation = CreerGroupe(this, "GroupBoxPlanRepresentation", "Plan de représentation");
    auto* lPlan = new QVBoxLayout(GroupBoxPlanRepresentation);
    GroupBox7 = CreerGroupe(GroupBoxPlanRepresentation, "GroupBox7", "");
    auto* lRadios = new QHBoxLayout(GroupBox7);
    RadioButtonXY = CreerControle<QRadioButton>(GroupBox7, "RadioButtonXY", "XY");
    RadioButtonYZ = CreerControle<QRadioButton>(GroupBox7, "RadioButtonYZ", "YZ");
    RadioButtonZX = CreerControle<QRadioButton>(GroupBox7, "RadioButtonZX", "ZX");
    RadioButtonXY->setChecked(true);
    lRadios->addWidget(RadioButtonXY);
    lRadios->addWidget(RadioButtonYZ);
    lRadios->addWidget(RadioButtonZX);
    lPlan->addWidget(GroupBox7);
    auto* lCoupe = new QHBoxLayout;
    LabelDistance = CreerLabel(GroupBoxPlanRepresentation, "LabelDistance", "XYZ :");
    ComboBoxZXY = Nommer(new QComboBox(GroupBoxPlanRepresentation), "ComboBoxZXY");
    ComboBoxZXY->setFont(PoliceFixe(ComboBoxZXY->font().pointSizeF()));
    lCoupe->addWidget(LabelDistance);
    lCoupe->addWidget(ComboBoxZXY, 1);
    lPlan->addLayout(lCoupe);
    droite->addWidget(GroupBoxPlanRepresentation);

    // Level classes.
    GroupBoxNiveaux = CreerGroupe(this, "GroupBoxNiveaux", "Niveaux");
    auto* lNiv = new QGridLayout(GroupBoxNiveaux);
    auto ligneEdit = [&](int ligne, const char* nomLabel, const char* texte, const char* nomEdit) {
        return AjouterLigneNiveauCarte(GroupBoxNiveaux, lNiv, ligne, nomLabel, texte, nomEdit);
    };
    EditMax = ligneEdit(0, "LabelMax", "Niveau maxi : ", "EditMax");
    EditMin = ligneEdit(1, "LabelMin", "Niveau mini : ", "EditMin");
    EditNbNiv = ligneEdit(2, "LabelNbNiv", "Nb de niveaux : ", "EditNbNiv");
    EditAttenuation = ligneEdit(3, "LabelAttenuation", "Atténuation (dB) : ", "EditAttenuation");
    ButtonAppliquerNiv = CreerBouton(GroupBoxNiveaux, "ButtonAppliquerNiv", "Appliquer");
    CheckBoxAuto = CreerControle<QCheckBox>(GroupBoxNiveaux, "CheckBoxAuto", "Automatique");
    CheckBoxAuto->setChecked(true);
    ButtonPersonnaliserPalette =
        CreerBouton(GroupBoxNiveaux, "ButtonPersonnaliserPalette", "Personnaliser la palette ...");
    lNiv->addWidget(CheckBoxAuto, 4, 0);
    lNiv->addWidget(ButtonAppliquerNiv, 4, 1);
    lNiv->addWidget(ButtonPersonnaliserPalette, 5, 0, 1, 2);
    droite->addWidget(GroupBoxNiveaux);

    // Framing.
    m_Axes = CreerAxesCarte(this, "");
    GroupBoxAxes = m_Axes.Groupe;
    EditHorizMin = m_Axes.HorizMin, EditHorizMax = m_Axes.HorizMax;
    EditVertMin = m_Axes.VertMin, EditVertMax = m_Axes.VertMax;
    ButtonAppliquerAxes = m_Axes.Appliquer, ButtonPleineEchAxes = m_Axes.PleineEchelle;
    droite->addWidget(GroupBoxAxes);

    // Options.
    GroupBoxOptions = CreerGroupe(this, "GroupBoxOptions", "Options");
    auto* lOptions = new QGridLayout(GroupBoxOptions);
    AfficherManuel = CreerControle<QCheckBox>(GroupBoxOptions, "AfficherManuel", "Afficher carto. saisie");
    AfficherProjet = CreerControle<QCheckBox>(GroupBoxOptions, "AfficherProjet", "Afficher Projet");
    Interpoler = CreerControle<QCheckBox>(GroupBoxOptions, "Interpoler", "Interpoler");
    Interpoler->setEnabled(false);
    CheckBoxMasquerSources = CreerControle<QCheckBox>(GroupBoxOptions, "CheckBoxMasquerSources", "Masquer les sources");
    NiveauInterpole = CreerLabel(GroupBoxOptions, "NiveauInterpole", "Niveau : ");
    EditInterpolation = Nommer(new QLineEdit(GroupBoxOptions), "EditInterpolation");
    EditInterpolation->setReadOnly(true);
    EditInterpolation->setFixedWidth(PixelsSelonTexte(*EditInterpolation, 60));
    NiveauInterpole->hide();
    EditInterpolation->hide();
    lOptions->addWidget(AfficherManuel, 0, 0, 1, 2);
    lOptions->addWidget(AfficherProjet, 1, 0, 1, 2);
    lOptions->addWidget(Interpoler, 2, 0, 1, 2);
    lOptions->addWidget(CheckBoxMasquerSources, 3, 0, 1, 2);
    lOptions->addWidget(NiveauInterpole, 4, 0);
    lOptions->addWidget(EditInterpolation, 4, 1);
    droite->addWidget(GroupBoxOptions);

    droite->addStretch();
    // The side column scrolls on its own: on a screen short of height it gives up its room
    // before the map, whose plot, axes and legend stay in sight as the window opens.
    DefilementColonne = new CDefilementSaisies(this, "DefilementColonne", droite);
    haut->addWidget(DefilementColonne, 0);

    // Report: the comment, its label at its top, and beside it the choice of the 2D view and the
    // button that adds the map, side by side so that the row takes no more height from the chart
    // than the comment's two lines; the group is as high as these need.
    GroupBoxRapport = CreerGroupe(this, "GroupBoxRapport", "Rapport");
    LabelCommentaires = CreerLabel(GroupBoxRapport, "LabelCommentaires", "Commentaires :");
    MemoCommentaires = Nommer(new QPlainTextEdit(GroupBoxRapport), "MemoCommentaires");
    ButtonAjouterDansRapport = CreerBouton(GroupBoxRapport, "ButtonAjouterDansRapport", "Ajouter dans rapport");
    MarquerFinDeTache(ButtonAjouterDansRapport);
    CheckBoxVue2D = CreerControle<QCheckBox>(GroupBoxRapport, "CheckBoxVue2D", "Insérer vue 2D");
    auto* lRapportDroite = new QHBoxLayout;
    lRapportDroite->addWidget(CheckBoxVue2D);
    lRapportDroite->addWidget(ButtonAjouterDansRapport);
    DisposerRapportEnLigne(*GroupBoxRapport, *LabelCommentaires, *MemoCommentaires, lRapportDroite);
    // Under the chart and the side column, the report and the close button.
    auto* bas = new QHBoxLayout;
    bas->addWidget(GroupBoxRapport, 1);
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    bas->addWidget(ButtonFermer, 0, Qt::AlignBottom);
    principal->addLayout(bas);
    LierBouton(ButtonFermer, mrOk);

    // Handlers. The program writes many of these controls; the change handlers only enable buttons.
    connect(ComboCasOctave, qOverload<int>(&QComboBox::activated), this, [this] { ComboCasOctaveChange(); });
    connect(EditMax, &QLineEdit::textChanged, this, [this] { EditMaxChange(); });
    connect(EditMin, &QLineEdit::textChanged, this, [this] { EditMinChange(); });
    connect(EditNbNiv, &QLineEdit::textChanged, this, [this] { EditNbNivChange(); });
    connect(EditAttenuation, &QLineEdit::textChanged, this, [this] { EditAttenuationChange(); });
    connect(EditMax, &QLineEdit::editingFinished, this, [this] { EditMaxExit(); });
    connect(EditMin, &QLineEdit::editingFinished, this, [this] { EditMinExit(); });
    connect(EditNbNiv, &QLineEdit::editingFinished, this, [this] { EditNbNivExit(); });
    connect(EditAttenuation, &QLineEdit::editingFinished, this, [this] { EditAttenuationExit(); });
    connect(ButtonAppliquerNiv, &QPushButton::clicked, this, [this] { ButtonAppliquerNivClick(); });
    connect(CheckBoxAuto, &QCheckBox::clicked, this, [this] { CheckBoxAutoClick(); });
    connect(ButtonPersonnaliserPalette, &QPushButton::clicked, this, [this] { ButtonPersonnaliserPaletteClick(); });
    connect(RadioButtonXY, &QRadioButton::clicked, this, [this] { RadioButtonXYClick(); });
    connect(RadioButtonYZ, &QRadioButton::clicked, this, [this] { RadioButtonYZClick(); });
    connect(RadioButtonZX, &QRadioButton::clicked, this, [this] { RadioButtonZXClick(); });
    connect(ComboBoxZXY, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxZXYChange(); });
    connect(ButtonAppliquerAxes, &QPushButton::clicked, this, [this] { ButtonAppliquerAxesClick(); });
    connect(ButtonPleineEchAxes, &QPushButton::clicked, this, [this] { ButtonPleineEchAxesClick(); });
    connect(EditHorizMin, &QLineEdit::textChanged, this, [this] { EditHorizMinChange(); });
    connect(EditHorizMax, &QLineEdit::textChanged, this, [this] { EditHorizMaxChange(); });
    connect(EditVertMin, &QLineEdit::textChanged, this, [this] { EditVertMinChange(); });
    connect(EditVertMax, &QLineEdit::textChanged, this, [this] { EditVertMaxChange(); });
    connect(AfficherManuel, &QCheckBox::clicked, this, [this] { AfficherManuelClick(); });
    connect(AfficherProjet, &QCheckBox::clicked, this, [this] { AfficherProjetClick(); });
    connect(Interpoler, &QCheckBox::clicked, this, [this] { InterpolerClick(); });
    connect(CheckBoxMasquerSources, &QCheckBox::clicked, this, [this] { CheckBoxMasquerSourcesClick(); });
    connect(ListViewSources, &QTreeWidget::itemClicked, this, [this] { ListViewSourcesClick(); });
    connect(ListViewSources->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AjusterHauteurSources(); });
    connect(ListViewSources, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewSourcesDblClick(); });
    connect(ListViewSources->header(), &QHeaderView::sectionClicked, this,
            [this](int colonne) { ListViewSourcesColumnClick(colonne); });
    connect(ButtonToutes, &QPushButton::clicked, this, [this] { ButtonToutesClick(); });
    connect(ButtonAucune, &QPushButton::clicked, this, [this] { ButtonAucuneClick(); });
    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });
    // A typed "." becomes a decimal comma (not in the number of levels).
    for (QLineEdit* e : {EditHorizMin, EditHorizMax, EditVertMin, EditVertMax, EditMax, EditMin, EditAttenuation})
        SaisieReelle(e);
}

void TResultatCartographieAcoustique::ConstruireGraphique() {
    QCustomPlot* c = Cartographie;
    c->setBackground(Qt::white);
    c->legend->setVisible(false);
    for (QCPAxis* axe : {c->xAxis, c->yAxis}) {
        axe->grid()->setVisible(false);
        axe->setSubTicks(false);
        QFont f = axe->labelFont();
        f.setBold(true);
        axe->setLabelFont(f);
    }
    c->xAxis->setLabel("X");
    c->yAxis->setLabel("Y");
    c->setSelectionRectMode(QCP::srmCustom);
    QCPAxis* x = c->xAxis;
    QCPAxis* y = c->yAxis;
    _EchelleSerie = new CSerieGrilleCouleur(x, y);
    _EchelleSerie->setName("_EchelleSerie");
    _InterpolationSerie = new CSerieGrilleCouleur(x, y);
    _InterpolationSerie->setName("_InterpolationSerie");
    _InterpolationSerie->setPen(Qt::NoPen);
    _InterpolationSerie->setVisible(false);
    auto bulles = [&](const char* nom) {
        auto* s = new CSerieBulles(x, y);
        s->setName(nom);
        s->setPen(Qt::NoPen);
        return s;
    };
    auto lignes = [&](const char* nom) {
        auto* s = new CSerieLignes(x, y);
        s->setName(nom);
        s->setVisible(false);
        return s;
    };
    _ProjetCellulesSerieXY = bulles("_ProjetCellulesSerieXY");
    _ProjetCellulesSerieYZ = bulles("_ProjetCellulesSerieYZ");
    _ProjetCellulesSerieZX = bulles("_ProjetCellulesSerieZX");
    for (CSerieBulles* s : {_ProjetCellulesSerieXY, _ProjetCellulesSerieYZ, _ProjetCellulesSerieZX}) {
        s->setBrush(QBrush(QColor(128, 0, 64), Qt::DiagCrossPattern));
        s->setPen(QPen(QColor(128, 0, 64)));
        s->DefinirCouleur(0x400080);
        s->setVisible(false);
    }
    _CellulesSerie = bulles("_CellulesSerie");
    _CellulesNoiresSerie = bulles("_CellulesNoiresSerie");
    _CellulesNoiresSerie->DefinirCouleur(0x000000);
    _CellulesGrisesSerie = bulles("_CellulesGrisesSerie");
    _CellulesGrisesSerie->DefinirCouleur(0xC0C0C0);
    _ProjetSerieXY = lignes("_ProjetSerieXY");
    _ProjetSerieYZ = lignes("_ProjetSerieYZ");
    _ProjetSerieZX = lignes("_ProjetSerieZX");
    _SourcesSerie = bulles("_SourcesSerie");
    _SourcesSerie->DefinirCouleur(0xFF00FF);
    _SaisieSerie = new CSeriePoints(x, y);
    _SaisieSerie->setName("_SaisieSerie");
    _SaisieSerie->DefinirPointeur(0, 0);
    _SaisieSerie->DefinirMarquesArrondies(true);
    _SaisieSerie->setVisible(false);
    _NiveauxSerie = new CSeriePoints(x, y);
    _NiveauxSerie->setName("_NiveauxSerie");
    _NiveauxSerie->DefinirPointeur(5, 6);

    Legende = new CLegendePalette(c, _EchelleSerie);
    // Placed for the chart's size at its first resize.
    Legende->DefinirPosition(Pixels(445), Pixels(50));
    SousTitre = new CTexteGraphe(c, Pixels(420), Pixels(5));
    ChartToolMessageSeuil = new CTexteGraphe(c, Pixels(430), Pixels(415));
    // The chart's texts in its own small type, as its axes and legend.
    QFont petite = c->font();
    petite.setPointSize(8);
    SousTitre->setFont(petite);
    ChartToolMessageSeuil->setFont(petite);
    ChartToolMessageSeuil->DefinirCadre(true);
    ChartToolMessageSeuil->setVisible(false);
    _CellulesTool = new COutilInfoMarques(c, _CellulesSerie, 1000);
    _CellulesNoiresTool = new COutilInfoMarques(c, _CellulesNoiresSerie, 1000);
    _CellulesTool->DefinirLibelles([this](int i) { return LibelleBulle(_CellulesSerie, i); });
    _CellulesNoiresTool->DefinirLibelles([this](int i) { return LibelleBulle(_CellulesNoiresSerie, i); });
    _InterpolationTool = new COutilCurseur(c, x, y, [this](double h, double v) { _InterpolationToolChange(h, v); });
    _InterpolationTool->DefinirActif(false);

    BrancherSourisCarte(c, {.Enfonce = [this](bool droit, bool dbl, QPoint p) { CartographieMouseDown(droit, dbl, p); },
                            .Relache = [this] { CartographieMouseUp(); },
                            .Defilement = [this] { CartographieScroll(); },
                            .Zoom = [this] { CartographieZoom(); },
                            .AnnulerZoom = [this] { CartographieUndoZoom(); }});
    connect(c, &QCustomPlot::plottableDoubleClick, this, [this](QCPAbstractPlottable* p, int indice, QMouseEvent* e) {
        if (p == _CellulesSerie) _CellulesSerieDblClick(indice, e->pos());
    });
    connect(c, &QCustomPlot::plottableClick, this, [this](QCPAbstractPlottable* p, int, QMouseEvent* e) {
        if (p != _NiveauxSerie) return;
        const int indice = _NiveauxSerie->PointSous(e->position());
        if (indice >= 0) _NiveauxSerieClick(indice, e->modifiers() & Qt::ControlModifier);
    });
}

bool TResultatCartographieAcoustique::eventFilter(QObject* objet, QEvent* evenement) {
    // The chart replots itself after a resize: the plot and its texts are placed for the new size first.
    if (objet == Cartographie && evenement->type() == QEvent::Resize) Placer(Cartographie->size());
    if (objet == ListViewSources) {
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                ListViewSourcesKeyDown(touche);
                return true;
            }
        } else if (evenement->type() == QEvent::KeyRelease) {
            ListViewSourcesKeyUp(static_cast<QKeyEvent*>(evenement)->key());
        }
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

void TResultatCartographieAcoustique::FormShow() {
    // Once filled, the side column's new texts widen it before the window lays itself out.
    const auto colonne = qScopeGuard([this] { DefilementColonne->updateGeometry(); });
    m_Projet = ProjetCourant;
    SetHelpContext(34);
    if (!m_Projet) return;
    CProjet& projet = *m_Projet;
    m_EnRemplissage = true;

    // Source list header.
    ListViewSources->setHeaderLabels({VersQ(Texte("LIB_Source")), VersQ(Texte("LIB_LabelSource")),
                                      VersQ(Texte("LIB_LibelleSource")), VersQ(Texte("LIB_Attenuation"))});
    for (int c = 1; c < 4; ++c) ListViewSources->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    ListViewSources->setToolTip(VersQ(Texte("HINT_ListViewSources")));
    ColonneTri = 0;
    TriCroissant = true;
    MarquerColonneTri();

    InitialiserPalette(_EchelleSerie);

    // Title by the kind of map.
    const NatureCartographie nature = projet.GetNatureCartographie();
    const bool difference = nature == CARTO_DIFFERENCE || nature == CARTO_DIFFERENCE_RELATIVE;
    GroupBoxSources->setVisible(!difference);
    LabelToutesLesSources->setVisible(difference);
    switch (nature) {
    case CARTO_SOMME:
        m_SousTitre[0] = Texte("LIB_SommePressionAcous1");
        m_SousTitre[1] = Texte("LIB_SommePressionAcous2");
        break;
    case CARTO_DIFFERENCE:
        m_SousTitre[0] = Texte("LIB_EcartPressionAcous1");
        m_SousTitre[1] = Texte("LIB_EcartPressionAcous2");
        break;
    case CARTO_DIFFERENCE_RELATIVE:
        m_SousTitre[0] = Texte("LIB_EcartRelatif");
        m_SousTitre[1].clear();
        break;
    default:
        m_SousTitre[0] = Texte("LIB_PressionAcous1");
        m_SousTitre[1] = Texte("LIB_PressionAcous2");
        break;
    }
    m_SousTitre[2].clear();
    m_TexteSeuil = Texte("LIB_ChartToolMessageSeuil1") + "\n" + Texte("LIB_ChartToolMessageSeuil2") + "\n" +
                   Texte("LIB_ChartToolMessageSeuil3") + "\n" + Texte("LIB_ChartToolMessageSeuil4", std::string());

    RemplirListeSources();

    Cellules.clear();
    for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i) Cellules.push_back(projet.GetCelluleAcoustique(i));
    RemplirListeCoupes();
    SelectionnerCellulesCoupe();

    const bool parCas = projet.GetTypeAnalyse() == ANALYSE_CAS;
    LabelTrt->setText(VersQ(Texte(parCas ? "LIB_TraitementParCas" : "LIB_OctaveEtdBA")));
    EditNbNiv->setText("15");
    EditAttenuation->setText("0");

    // Bands or cases, and the background level of each. A level the spectrum does not hold is
    // the unset level, so that it raises or greys no cell.
    ComboCasOctave->clear();
    BruitDeFond.clear();
    const CBruit* fond = projet.GetBruitDeFond();
    auto niveauFond = [&](int k) {
        return fond && k < static_cast<int>(fond->GetNiveaux().size()) ? fond->GetNiveau(k) : kBruitDeFondAbsent;
    };
    if (parCas) {
        const int n = projet.GetNbCas();
        for (int k = 0; k < n; ++k) {
            ComboCasOctave->addItem(QString::number(k + 1));
            BruitDeFond.push_back(niveauFond(k));
        }
        IndiceBande = 0;
    } else {
        double niveaux[kNbBandesOctave];
        for (int k = 0; k < kNbBandesOctave; ++k) {
            ComboCasOctave->addItem(VersQ(FloatToStr(125.0 * std::pow(2.0, k)) + " " + Texte("LIB_Hz")));
            niveaux[k] = niveauFond(k);
            BruitDeFond.push_back(niveaux[k]);
        }
        ComboCasOctave->addItem(VersQ(Texte("LIB_dBA")));
        double total = kBruitDeFondAbsent;
        bool complet = true;
        for (double n : niveaux) complet = complet && n != kBruitDeFondAbsent;
        if (complet) NiveauGlobalDBA(niveaux, total);
        BruitDeFond.push_back(total);
        IndiceBande = kNbBandesOctave;
    }
    ComboCasOctave->setCurrentIndex(IndiceBande);

    CalculerNiveaux();
    InitialiserNiveaux();
    ButtonAppliquerNiv->setEnabled(false);

    AfficherManuel->setChecked(false);
    if (_SaisieSerie) _SaisieSerie->setVisible(false);

    DessinerContoursProjet();
    AfficherProjet->setChecked(false);
    AfficherContourPlan();

    CadrerAxes(true);
    RedessinerCartographie();

    CheckBoxAuto->setChecked(true);
    EditMax->setEnabled(false);
    EditMin->setEnabled(false);
    ButtonAppliquerAxes->setEnabled(false);
    ButtonPleineEchAxes->setEnabled(false);

    CHoteResultats* hote = HoteResultats();
    CDocRtf* rapport = hote ? hote->Rapport() : nullptr;
    const bool ouvert = rapport && rapport->EstOuvert();
    if (ouvert) {
        MemoCommentaires->clear();
        CheckBoxVue2D->setChecked(true);
    }
    GroupBoxRapport->setEnabled(ouvert);
    ButtonAjouterDansRapport->setEnabled(ouvert);
    CheckBoxVue2D->setEnabled(ouvert);
    LabelCommentaires->setEnabled(ouvert);
    m_EnRemplissage = false;
}

void TResultatCartographieAcoustique::RecalculerCartographie() {
    CalculerNiveaux();
    InitialiserNiveaux();
    ButtonAppliquerNiv->setEnabled(false);
    ViderLabelsNiveaux();
    RedessinerCartographie();
}

void TResultatCartographieAcoustique::RedessinerCartographie() {
    CSablier sablier;
    AfficherSeriesInterpolation();
    // Automatic bounds come from the levels themselves; the edits show them rounded.
    double minimum = m_BorneMin, maximum = m_BorneMax;
    if (!CheckBoxAuto->isChecked()) {
        minimum = maximum = 0;
        TryStrToFloat(EditMin->text().toStdString(), minimum);
        TryStrToFloat(EditMax->text().toStdString(), maximum);
    }
    ConfigurerPalette(minimum, maximum, NombreClasses());
    Legende->DefinirTexteValeurUnique(minimum == maximum ? Texte("LIB_ValeurUniqueCarte", FormatFloat("0.0", maximum))
                                                         : std::string());
    DessinerCellules();
    if (InterpolationActive()) ConstruireInterpolation();
    MettreAJourTextes();
    Cartographie->replot();
}

void TResultatCartographieAcoustique::ComboCasOctaveChange() {
    IndiceBande = ComboCasOctave->currentIndex();
    RecalculerCartographie();
}

void TResultatCartographieAcoustique::AfficherManuelClick() {
    if (_SaisieSerie) _SaisieSerie->setVisible(AfficherManuel->isChecked());
    Cartographie->replot();
}

void TResultatCartographieAcoustique::CheckBoxMasquerSourcesClick() {
    _SourcesSerie->setVisible(!CheckBoxMasquerSources->isChecked());
    Cartographie->replot();
}

bool TResultatCartographieAcoustique::InterpolationActive() const {
    return Interpoler->isEnabled() && Interpoler->isChecked();
}

double TResultatCartographieAcoustique::AttenuationGlobale() const {
    const std::string texte = EditAttenuation->text().trimmed().toStdString();
    double a = 0;
    if (texte.empty() || !TryStrToFloat(texte, a)) return 0;
    return a;
}

double TResultatCartographieAcoustique::BruitDeFondCourant() const {
    return IndiceBande >= 0 && IndiceBande < static_cast<int>(BruitDeFond.size()) ? BruitDeFond[IndiceBande]
                                                                                  : kBruitDeFondAbsent;
}

std::string TResultatCartographieAcoustique::LigneSousTitre(int ligne) const {
    return ligne >= 0 && ligne < 3 ? m_SousTitre[ligne] : std::string();
}

void TResultatCartographieAcoustique::DefinirLigneSousTitre(int ligne, const std::string& texte) {
    if (ligne >= 0 && ligne < 3) m_SousTitre[ligne] = texte;
    MettreAJourTextes();
}

int TResultatCartographieAcoustique::GaucheSousTitre() const { return m_GaucheLegende - Pixels(25); }

int TResultatCartographieAcoustique::Pixels(int pixels) const { return PixelsSelonTexte(*Cartographie, pixels); }

std::string TResultatCartographieAcoustique::TexteMessageSeuil() const { return m_TexteSeuil; }
bool TResultatCartographieAcoustique::MessageSeuilActif() const { return m_SeuilActif; }

void TResultatCartographieAcoustique::MettreAJourTextes() {
    if (!SousTitre) return;
    // The subtitle's lines broken between words to the room left of the chart's right edge (the
    // combined maps' are longer than that room), the legend below them when they reach it.
    const QFontMetrics mesures(SousTitre->font());
    const int place = Cartographie->width() - GaucheSousTitre() - Pixels(5);
    std::vector<std::string> lignes;
    for (const std::string& texte : m_SousTitre) {
        if (texte.empty()) {
            lignes.emplace_back();
            continue;
        }
        QString ligne;
        for (const QString& mot : VersQ(texte).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString essai = ligne.isEmpty() ? mot : ligne + QLatin1Char(' ') + mot;
            if (!ligne.isEmpty() && mesures.horizontalAdvance(essai) > place) {
                lignes.push_back(DepuisQ(ligne));
                ligne = mot;
            } else {
                ligne = essai;
            }
        }
        lignes.push_back(DepuisQ(ligne));
    }
    SousTitre->DefinirLignes(lignes);
    SousTitre->DefinirPosition(GaucheSousTitre(), Pixels(5));
    while (!lignes.empty() && lignes.back().empty()) lignes.pop_back();
    const int basSousTitre = Pixels(5) + static_cast<int>(lignes.size()) * mesures.lineSpacing();
    Legende->DefinirPosition(m_GaucheLegende, std::max(Pixels(50), basSousTitre + Pixels(8)));
    // A legend that reaches down beside the horizontal axis, as in a chart short of height,
    // clears the axis's last tick label, which stands half past the plot's right edge.
    const int l = Cartographie->width(), h = Cartographie->height();
    const int basTrace = h - Cartographie->axisRect()->margins().bottom();
    if (Legende->Rectangle().bottom() > basTrace) {
        const QFontMetrics chiffres(Cartographie->xAxis->tickLabelFont());
        int demiEtiquette = 0;
        for (const QString& etiquette : Cartographie->xAxis->tickVectorLabels())
            demiEtiquette = std::max(demiEtiquette, (chiffres.horizontalAdvance(etiquette) + 1) / 2);
        const int droiteTrace = l - l * m_MargeDroite / 100;
        Legende->DefinirPosition(std::max(m_GaucheLegende, droiteTrace + demiEtiquette + Pixels(4)), Legende->Haut());
    }
    // The chart never holds less than its legend, every level of it: more levels, larger text or
    // a subtitle on more lines take more room.
    if (const int legende = Legende->HauteurNecessaire(); legende > Cartographie->minimumHeight())
        Cartographie->setMinimumHeight(legende);
    ChartToolMessageSeuil->DefinirTexteMultiligne(m_TexteSeuil);
    ChartToolMessageSeuil->DefinirPosition(GaucheSousTitre(), m_HautSeuil);
    ChartToolMessageSeuil->setVisible(m_SeuilActif);
}

void TResultatCartographieAcoustique::Projeter(double x, double y, double z, double& h, double& v) const {
    switch (PlanCarte()) {
    case 0: h = y, v = z; break;
    case 1: h = x, v = z; break;
    default: h = x, v = y; break;
    }
}

void OuvrirCartographieAcoustique(QWidget* proprietaire) {
    TResultatCartographieAcoustique fenetre(proprietaire);
    Services().MontrerModal(fenetre);
}
