/*
 * Cuts the building's box into zones by planes along x, y and z, and lets the user give the zones
 * their acoustic properties. The plane grids, the zone grid, the level tabs and the Zones matrix
 * describe one division and must change together: plane row n is the upper bound of slice n - 1.
 * Event filters check a plane before its row is left, and the insert and delete handlers then
 * change matrix and controls in step. Edits stay in the window until ButtonOKClick builds a fresh
 * object, which OuvrirDefinitionZoneEncombrement gives to the project after OK.
 */
#include "ui/acoustique/TDefinitionZoneEncombrement.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "cad/CadBase.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/DessinCAO.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TDefinitionParametresEncombrementCas.h"
#include "ui/acoustique/TDefinitionParametresEncombrementOctave.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

constexpr int kLargeurColonneZones = 70, kHauteurLigneZones = 25, kHauteurLignePlans = 20;
// Rows the zone grid shows at least, below its titles, as it does at the usual text size.
constexpr int kLignesZonesVues = 8;

// Messages of each axis: not a real, out of order, insertion over the maximum, last plane deleted.
struct SClesAxe {
    const char *PasUnReel, *Desordre, *TropDeZones, *DernierPlan;
};
// Indexed by axe - 1, so the rows must stay in the order x, y, z.
constexpr SClesAxe kCles[3] = {
    {"MSG_ERR_407", "MSG_ERR_409", "MSG_ERR_401", "MSG_ERR_404"},
    {"MSG_ERR_410", "MSG_ERR_412", "MSG_ERR_402", "MSG_ERR_405"},
    {"MSG_ERR_413", "MSG_ERR_415", "MSG_ERR_403", "MSG_ERR_406"},
};

QString Reel(double valeur) { return VersQ(FloatToStr(valeur)); }

bool LireReel(const QString& texte, double& valeur) { return TryStrToFloat(DepuisQ(texte), valeur); }

// A fixed cell: never selected nor edited, its text shown in the grid's header.
QTableWidgetItem* CelluleEntete(const QString& texte = {}) {
    auto* cellule = new QTableWidgetItem(texte);
    cellule->setFlags(Qt::ItemIsEnabled);
    return cellule;
}

// Creates a missing item, because QTableWidget returns null for a cell that was never set. The
// grid owns the item it is given.
QTableWidgetItem* CelluleDe(QTableWidget* grille, int ligne, int colonne) {
    QTableWidgetItem* cellule = grille->item(ligne, colonne);
    if (!cellule) grille->setItem(ligne, colonne, cellule = new QTableWidgetItem);
    return cellule;
}

// These keys can leave the current row or end its editing, so GridKeyDown checks the plane before
// letting them through. Other keys pass unchecked, or a half-typed number would be refused.
bool ToucheDeDeplacement(int touche) {
    return touche == Qt::Key_Tab || touche == Qt::Key_Backtab || touche == Qt::Key_Return || touche == Qt::Key_Enter ||
           touche == Qt::Key_Up || touche == Qt::Key_Down;
}

}  // namespace

// Works on a copy of the project's zones, so Cancel leaves the project as it was. With edition
// false the window starts from a single zone even if the project has a division, and OK then
// replaces that division.
int OuvrirDefinitionZoneEncombrement(CHoteEdition& hote, QWidget* proprietaire, bool edition) {
    CProjet* projet = hote.Projet();
    // The grid cuts the building's box: there is nothing to cut without one.
    if (!projet || !projet->GetBatiment()) return mrCancel;
    TDefinitionZoneEncombrement dialogue(hote, proprietaire);
    if (edition && projet->GetEncombrement())
        dialogue.Encombrement = std::make_unique<CEncombrementAcoustique>(*projet->GetEncombrement());
    const int resultat = Services().MontrerModal(dialogue);
    if (resultat == mrOk && dialogue.Encombrement) {
        projet->SetEncombrement(std::move(dialogue.Encombrement));
        hote.RafraichirVues();
    }
    return resultat;
}

TDefinitionZoneEncombrement::TDefinitionZoneEncombrement(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionZoneEncombrement");
    setWindowTitle(QString::fromUtf8("Définition des Zones d'Encombrement"));
    SetHelpContext(kAideZoneEncombrement);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    CreerControles();
    // Focus is followed for the whole application, because the event filter handles only keys and
    // mouse presses in the grids and does not see the user go to another control.
    m_SuiviFocus = connect(qApp, &QApplication::focusChanged, this, &TDefinitionZoneEncombrement::FocusChange);
}

// The focus link is cut first: destroying the child widgets can move the focus, and FocusChange
// would then run on a partly destroyed window. Erasing here also covers a window destroyed without
// FormClose.
TDefinitionZoneEncombrement::~TDefinitionZoneEncombrement() {
    disconnect(m_SuiviFocus);
    EffacerSurlignages();
}

void TDefinitionZoneEncombrement::CreerControles() {
    GroupBoxDefinitionPlans = CreerGroupe(this, "GroupBoxDefinitionPlans", "Définition des plans");
    Panel2 = Nommer(new QWidget(GroupBoxDefinitionPlans), "Panel2");
    auto* plans = new QGridLayout(Panel2);
    plans->setContentsMargins(0, 0, 0, 0);
    // These tables of addresses let one loop build the three axes and still fill the named
    // members. They must share the order x, y, z, as position a serves axis a + 1.
    QLabel** labels[] = {&LabelPlanX, &LabelPlanY, &LabelPlanZ};
    QTableWidget** grilles[] = {&GridX, &GridY, &GridZ};
    QMenu** menus[] = {&PopupGridX, &PopupGridY, &PopupGridZ};
    QAction** inserer[] = {&PopupInsererX, &PopupInsererY, &PopupInsererZ};
    QAction** supprimer[] = {&PopupSupprimerX, &PopupSupprimerY, &PopupSupprimerZ};
    const char* lettres[] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        const std::string l = lettres[a];
        QLabel* label = *labels[a] = CreerLabel(Panel2, ("LabelPlan" + l).c_str(), ("Plan " + l).c_str());
        QFont gras = label->font();
        gras.setBold(true);
        label->setFont(gras);
        auto* grille = *grilles[a] = new QTableWidget(1, 1, Panel2);
        grille->setObjectName(VersQ("Grid" + l));
        FixerCellules(*grille, 1, 0);
        grille->horizontalHeader()->setStretchLastSection(true);
        const int hauteurPlan = HauteurLigneGrille(*grille, kHauteurLignePlans);
        grille->verticalHeader()->setDefaultSectionSize(hauteurPlan);
        grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grille->setSelectionMode(QAbstractItemView::SingleSelection);
        grille->setTabKeyNavigation(true);
        // Typing in a row edits it; moving to it does not open an editor by itself.
        grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        // Room for six rows, the fixed one and five planes; further planes are reached by
        // scrolling.
        grille->setFixedHeight(6 * hauteurPlan + 2 * grille->frameWidth());
        grille->setItem(0, 0, CelluleEntete(QStringLiteral("0")));
        SaisieReelleGrille(grille, this);
        grille->installEventFilter(this);
        grille->viewport()->installEventFilter(this);
        label->setBuddy(grille);

        QMenu* menu = *menus[a] = new QMenu(this);
        menu->setObjectName(VersQ("PopupGrid" + l));
        QAction* ins = *inserer[a] = menu->addAction(QString::fromUtf8("Insérer"));
        ins->setObjectName(VersQ("PopupInserer" + l));
        QAction* sup = *supprimer[a] = menu->addAction(QStringLiteral("Supprimer"));
        sup->setObjectName(VersQ("PopupSupprimer" + l));
        // Axes count from 1, the tables from 0. The lambdas capture this copy by value, since they
        // run long after the loop has ended.
        const int axe = a + 1;
        connect(ins, &QAction::triggered, this, [this, axe] { InsererPlanClick(axe); });
        connect(sup, &QAction::triggered, this, [this, axe] { SupprimerPlanClick(axe); });
        grille->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grille, &QWidget::customContextMenuRequested, this,
                [grille, menu](const QPoint& p) { menu->popup(grille->viewport()->mapToGlobal(p)); });

        plans->addWidget(label, 0, a);
        plans->addWidget(grille, 1, a);
    }

    TabZ = new QTabBar(GroupBoxDefinitionPlans);
    TabZ->setObjectName("TabZ");
    TabZ->setExpanding(false);
    connect(TabZ, &QTabBar::currentChanged, this, [this] { TabZChange(); });
    PlanXY = new QTableWidget(1, 1, GroupBoxDefinitionPlans);
    PlanXY->setObjectName("PlanXY");
    // The fixed row and column hold the bounds, so zone (i, j) of the matrix sits in row j + 1,
    // column i + 1.
    FixerCellules(*PlanXY, 1, 1);
    PlanXY->horizontalHeader()->setDefaultSectionSize(kLargeurColonneZones);
    PlanXY->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PlanXY->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PlanXY->setSelectionMode(QAbstractItemView::ContiguousSelection);
    QFont petite = PlanXY->font();
    petite.setPointSizeF(petite.pointSizeF() * 0.85);
    PlanXY->setFont(petite);
    const int hauteurZone = HauteurLigneGrille(*PlanXY, kHauteurLigneZones);
    PlanXY->verticalHeader()->setDefaultSectionSize(hauteurZone);
    PlanXY->setMinimumHeight(PlanXY->horizontalHeader()->sizeHint().height() + kLignesZonesVues * hauteurZone +
                             2 * PlanXY->frameWidth());
    QPalette gris = PlanXY->palette();
    gris.setColor(QPalette::Text, QColor(Qt::darkGray));
    PlanXY->setPalette(gris);
    // Without tracking, Qt sends mouse moves only while a button is held, and the tooltip would
    // not follow the pointer.
    PlanXY->setMouseTracking(true);
    PlanXY->viewport()->installEventFilter(this);
    PlanXY->setItem(0, 0, CelluleEntete());
    PopupPlanXY = Nommer(new QMenu(this), "PopupPlanXY");
    PlanXYProprietes = Nommer(PopupPlanXY->addAction(QString::fromUtf8("Propriétés")), "PlanXYProprietes");
    PlanXYDefinir = Nommer(PopupPlanXY->addAction(QString::fromUtf8("Définir les propriétés")), "PlanXYDefinir");
    PlanXYCopier = Nommer(PopupPlanXY->addAction(QStringLiteral("Copier")), "PlanXYCopier");
    PlanXYColler = Nommer(PopupPlanXY->addAction(QStringLiteral("Coller")), "PlanXYColler");
    connect(PlanXYProprietes, &QAction::triggered, this, [this] { PlanXYProprietesClick(); });
    connect(PlanXYDefinir, &QAction::triggered, this, [this] { PlanXYDefinirClick(); });
    connect(PlanXYCopier, &QAction::triggered, this, [this] { PlanXYCopierClick(); });
    connect(PlanXYColler, &QAction::triggered, this, [this] { PlanXYCollerClick(); });
    PlanXY->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PlanXY, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupPlanXY->popup(PlanXY->viewport()->mapToGlobal(p)); });

    auto* groupe = new QVBoxLayout(GroupBoxDefinitionPlans);
    groupe->addWidget(Panel2);
    groupe->addWidget(TabZ);
    groupe->addWidget(PlanXY, 1);
    groupe->setSpacing(0);

    Panel1 = Nommer(new QWidget(this), "Panel1");
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }}, Panel1);
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;
    Panel1->setLayout(barre.Ligne);

    auto* fenetre = new QVBoxLayout(this);
    fenetre->addWidget(GroupBoxDefinitionPlans, 1);
    fenetre->addWidget(Panel1);
    // The usual size, larger where the plane grids and the zone rows need more.
    resize(QSize(620, 520).expandedTo(minimumSizeHint()));
}

// --- Show and close

void TDefinitionZoneEncombrement::FormShow() {
    SetHelpContext(kAideZoneEncombrement);
    ButtonOK->setEnabled(true);
    for (QTableWidget* grille : {GridX, GridY, GridZ}) grille->setEnabled(true);
    PlanXYDefinir->setEnabled(true);
    PlanXYCopier->setEnabled(true);
    // A rectangle copied during an earlier showing refers to the earlier matrix, so pasting starts
    // disabled.
    PlanXYColler->setEnabled(false);
    m_CopieFaite = false;

    CProjet* projet = m_Hote.Projet();
    const CBatiment* batiment = projet ? projet->GetBatiment() : nullptr;
    if (!batiment) {
        // Nothing to cut without a building: the dialog closes at once.
        SetModalResult(mrCancel);
        // Queued, so that the window closes after the show now in progress has finished.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    Analyse = projet->GetTypeAnalyse();
    DimensionX = batiment->GetDimensionX();
    DimensionY = batiment->GetDimensionY();
    DimensionZ = batiment->GetDimensionZ();

    while (TabZ->count() > 0) TabZ->removeTab(0);
    // Adding the first tab emits currentChanged, which would call AfficherZones before the grids
    // have their sizes. The blocker holds to the end of the method, so AfficherZones is called by
    // hand below.
    const QSignalBlocker bloque(TabZ);
    if (Encombrement) {
        Zones = Encombrement->GetMatrice();
        const std::vector<double>* limites[] = {&Encombrement->GetLimitesX(), &Encombrement->GetLimitesY(),
                                                &Encombrement->GetLimitesZ()};
        for (int axe = kAxeX; axe <= kAxeZ; ++axe) {
            const std::vector<double>& l = *limites[axe - 1];
            // The limits are the upper planes of the slices; the origin is implied and stands in
            // the fixed row. Limits 10, 20 and 30 therefore need four rows: 0, 10, 20, 30.
            Grille(axe)->setRowCount(static_cast<int>(l.size()) + 1);
            for (size_t i = 0; i < l.size(); ++i) CelluleDe(Grille(axe), static_cast<int>(i) + 1, 0)->setText(Reel(l[i]));
        }
        for (size_t k = 0; k < Encombrement->GetLimitesZ().size(); ++k) TabZ->addTab(QString());
    } else {
        // A new division is one zone that fills the building, with a single plane per axis on the
        // far boundary.
        Zones = CMatrice3DProprietesZones(1, 1, 1, projet->GetNbCas());
        for (int axe = kAxeX; axe <= kAxeZ; ++axe) {
            Grille(axe)->setRowCount(2);
            CelluleDe(Grille(axe), 1, 0)->setText(Reel(Dimension(axe)));
        }
        TabZ->addTab(QString());
    }
    for (QTableWidget* grille : {GridX, GridY, GridZ}) {
        grille->setItem(0, 0, CelluleEntete(QStringLiteral("0")));
        grille->setCurrentCell(1, 0);
    }
    // The counts match because both include one fixed entry: three x planes bound three zone
    // columns, and the title column makes four, as in GridX.
    PlanXY->setColumnCount(GridX->rowCount());
    PlanXY->setRowCount(GridY->rowCount());
    ActualiserEntetesX();
    ActualiserEntetesY();
    ActualiserEntetesZ();
    TabZ->setCurrentIndex(0);
    TabZ->setFixedHeight(TabZ->sizeHint().height());   // its room is taken once it holds its tabs
    GroupBoxDefinitionPlans->layout()->activate();
    layout()->activate();   // and the window grows now to what the group needs
    AfficherZones();

    // Made again at each showing, since the number of cases is the project's present one.
    FenetreOctave = std::make_unique<TDefinitionParametresEncombrementOctave>(this);
    FenetreCas = std::make_unique<TDefinitionParametresEncombrementCas>(this, projet->GetNbCas());
}

void TDefinitionZoneEncombrement::FormClose() {
    EffacerSurlignages();
    RafraichirVues();
}

void TDefinitionZoneEncombrement::RafraichirVues() { m_Hote.RafraichirVues(); }

// --- Plane grids

QTableWidget* TDefinitionZoneEncombrement::Grille(int axe) const {
    return axe == kAxeX ? GridX : axe == kAxeY ? GridY : GridZ;
}

double TDefinitionZoneEncombrement::Dimension(int axe) const {
    return axe == kAxeX ? DimensionX : axe == kAxeY ? DimensionY : DimensionZ;
}

QString TDefinitionZoneEncombrement::TextePlan(int axe, int ligne) const {
    const QTableWidgetItem* cellule = Grille(axe)->item(ligne, 0);
    return cellule ? cellule->text() : QString();
}

// Writes the cell and also an editor open on it. Otherwise the editor would put its old text back
// over the new value when it closes.
void TDefinitionZoneEncombrement::EcrirePlan(int axe, int ligne, const QString& texte) {
    QTableWidget* grille = Grille(axe);
    CelluleDe(grille, ligne, 0)->setText(texte);
    QLineEdit* editeur = EditeurReelOuvert(grille);
    if (editeur && grille->currentRow() == ligne) editeur->setText(texte);
}

// An open editor holds text that the cell does not have yet. Copying it over first lets the checks
// read the cells alone.
void TDefinitionZoneEncombrement::ValiderEdition(int axe) {
    QTableWidget* grille = Grille(axe);
    QLineEdit* editeur = EditeurReelOuvert(grille);
    if (editeur && grille->currentRow() >= 1) CelluleDe(grille, grille->currentRow(), 0)->setText(editeur->text());
}

// Checks the current row only, against its neighbours. With a dimension of 30 and planes 10, 20,
// 30, typing 8 in row 2 gives bas 10 and haut 30; 10 < 8 fails, so the order message is shown and
// -1 returned. The comparisons are strict, which rules out a zone of no thickness. Callers must
// keep the user on the row after -1.
int TDefinitionZoneEncombrement::VerifierPlan(int axe) {
    ValiderEdition(axe);
    QTableWidget* grille = Grille(axe);
    const int ligne = grille->currentRow();
    const int derniere = grille->rowCount() - 1;
    if (ligne < 1) return 1;
    // The last plane lies on the building's boundary, whatever was typed.
    if (ligne == derniere) {
        EcrirePlan(axe, ligne, Reel(Dimension(axe)));
        return 1;
    }
    const SClesAxe& cles = kCles[axe - 1];
    double valeur = 0;
    if (!LireReel(TextePlan(axe, ligne), valeur)) {
        Message(Texte(cles.PasUnReel));
        return -1;
    }
    // Row 1 has the origin below it. The row before the last is held against the building's
    // dimension, not against the last row's text, which may have been typed over.
    double bas = 0, haut = Dimension(axe);
    if (ligne > 1) LireReel(TextePlan(axe, ligne - 1), bas);
    if (ligne + 1 < derniere) LireReel(TextePlan(axe, ligne + 1), haut);
    if (!(bas < valeur && valeur < haut)) {
        Message(Texte(cles.Desordre));
        return -1;
    }
    return 1;
}

// Goes through the planes of the axis from the origin up, whereas VerifierPlan sees just the
// current row. With a dimension of 30 and planes 10 and 40 before the last, the last is rewritten
// as 30, which is not above 40, so the pass stops at row 3 and selects it.
bool TDefinitionZoneEncombrement::PlansCroissants(int axe) {
    QTableWidget* grille = Grille(axe);
    const int derniere = grille->rowCount() - 1;
    EcrirePlan(axe, derniere, Reel(Dimension(axe)));
    double precedent = 0;
    for (int ligne = 1; ligne <= derniere; ++ligne) {
        double valeur = 0;
        const bool reel = LireReel(TextePlan(axe, ligne), valeur);
        if (!reel || !(valeur > precedent)) {
            Message(Texte(reel ? kCles[axe - 1].Desordre : kCles[axe - 1].PasUnReel));
            grille->setCurrentCell(ligne, 0);
            return false;
        }
        precedent = valeur;
    }
    return true;
}

void TDefinitionZoneEncombrement::ActualiserEntetes(int axe) {
    if (axe == kAxeX) ActualiserEntetesX();
    else if (axe == kAxeY) ActualiserEntetesY();
    else ActualiserEntetesZ();
}

// Column c lies between planes c - 1 and c, so planes 10 and 25 give the titles 0 < x < 10 and 10
// < x < 25.
void TDefinitionZoneEncombrement::ActualiserEntetesX() {
    for (int c = 1; c < GridX->rowCount(); ++c)
        SetEnteteColonne(c, c == 1 ? QStringLiteral("0") : TextePlan(kAxeX, c - 1), TextePlan(kAxeX, c));
    AjusterPlanXY();
}

void TDefinitionZoneEncombrement::AjusterPlanXY() {
    for (int c = 1; c < PlanXY->columnCount(); ++c) ElargirColonne(*PlanXY, c, kLargeurColonneZones);
    // The row titles take their width now, not when the event loop next runs.
    PlanXY->doItemsLayout();
}

void TDefinitionZoneEncombrement::ActualiserEntetesY() {
    for (int r = 1; r < GridY->rowCount(); ++r)
        SetEnteteLigne(r, r == 1 ? QStringLiteral("0") : TextePlan(kAxeY, r - 1), TextePlan(kAxeY, r));
    AjusterPlanXY();
}

void TDefinitionZoneEncombrement::ActualiserEntetesZ() {
    // Tabs count from 0 and plane rows from 1: tab 1 runs from the plane in row 1 to the plane in
    // row 2.
    for (int t = 0; t < TabZ->count(); ++t)
        SetEnteteNiveau(t, t == 0 ? QStringLiteral("0") : TextePlan(kAxeZ, t), TextePlan(kAxeZ, t + 1));
}

void TDefinitionZoneEncombrement::SetEnteteColonne(int colonne, const QString& bas, const QString& haut) {
    PlanXY->setItem(0, colonne, CelluleEntete(bas + QStringLiteral(" < x < ") + haut));
}

void TDefinitionZoneEncombrement::SetEnteteLigne(int ligne, const QString& bas, const QString& haut) {
    PlanXY->setItem(ligne, 0, CelluleEntete(bas + QStringLiteral(" < y < ") + haut));
}

void TDefinitionZoneEncombrement::SetEnteteNiveau(int niveau, const QString& bas, const QString& haut) {
    TabZ->setTabText(niveau, bas + QStringLiteral(" < z < ") + haut);
}

// False makes eventFilter swallow the key, which keeps the user on a faulty row. The zone titles
// are rewritten only after a plane that passed.
bool TDefinitionZoneEncombrement::GridKeyDown(int axe, int touche) {
    if (!ToucheDeDeplacement(touche)) return true;
    if (VerifierPlan(axe) != 1) return false;
    ActualiserEntetes(axe);
    return true;
}

// Checks the row being left, before Qt makes the clicked one current. A click in the same row
// leaves nothing and is let through.
bool TDefinitionZoneEncombrement::GridSelectCell(int axe, int ligne) {
    if (ligne == Grille(axe)->currentRow()) return true;
    if (ligne < 1) return false;   // the fixed row
    if (VerifierPlan(axe) != 1) return false;
    ActualiserEntetes(axe);
    return true;
}

// The focus has already moved when this runs, so a fault cannot stop the move and gives the focus
// back to the grid instead.
bool TDefinitionZoneEncombrement::GridExit(int axe) {
    if (VerifierPlan(axe) != 1) {
        Grille(axe)->setFocus();
        return false;
    }
    ActualiserEntetes(axe);
    return true;
}

// Climbs through the parents, so a grid's viewport or an editor open in a cell counts as that
// grid. Gives 0 for an object outside the plane grids, and for null.
int TDefinitionZoneEncombrement::AxeDe(const QObject* objet) const {
    for (int axe = kAxeX; axe <= kAxeZ; ++axe) {
        const QTableWidget* grille = Grille(axe);
        for (const QObject* o = objet; o; o = o->parent())
            if (o == grille) return axe;
    }
    return 0;
}

bool TDefinitionZoneEncombrement::eventFilter(QObject* objet, QEvent* evenement) {
    // A check may open a message box, whose effects on focus and events would start a second check
    // inside the first. m_Verification shuts this branch and FocusChange while one runs.
    if (const int axe = AxeDe(objet); axe != 0 && !m_Verification) {
        QTableWidget* grille = Grille(axe);
        if (evenement->type() == QEvent::KeyPress) {
            const QScopedValueRollback<bool> garde(m_Verification, true);
            if (!GridKeyDown(axe, static_cast<QKeyEvent*>(evenement)->key())) return true;
        } else if (evenement->type() == QEvent::MouseButtonPress && objet == grille->viewport()) {
            // rowAt gives -1 for a press below the last row; such a press passes without a check.
            const int ligne = grille->rowAt(static_cast<QMouseEvent*>(evenement)->position().toPoint().y());
            const QScopedValueRollback<bool> garde(m_Verification, true);
            if (ligne >= 0 && !GridSelectCell(axe, ligne)) return true;
        }
    } else if (objet == PlanXY->viewport() && evenement->type() == QEvent::MouseMove) {
        PlanXYMouseMove(static_cast<QMouseEvent*>(evenement)->position().toPoint());
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

void TDefinitionZoneEncombrement::FocusChange(QWidget* ancien, QWidget* nouveau) {
    if (m_Verification || !isVisible() || !nouveau) return;
    const int axe = AxeDe(ancien);
    // Cancel closes without a check, and OK checks every grid itself.
    if (axe == 0 || AxeDe(nouveau) == axe || nouveau == ButtonAnnuler || nouveau == ButtonOK) return;
    if (nouveau->window() != this) return;   // a message box of the check itself
    const QScopedValueRollback<bool> garde(m_Verification, true);
    GridExit(axe);
}

// --- Insertion and deletion of planes

void TDefinitionZoneEncombrement::OublierCopie() {
    // The copied rectangle names zones of the matrix as it was: it is not pasted after a change.
    m_CopieFaite = false;
    PlanXYColler->setEnabled(false);
}

// The current plane is checked first, because the insertion makes another row current and a faulty
// value would be left behind.
void TDefinitionZoneEncombrement::InsererPlanClick(int axe) {
    if (VerifierPlan(axe) != 1) return;
    ActualiserEntetes(axe);
    if (InsererPlan(axe) != 1) Message(Texte(kCles[axe - 1].TropDeZones));
    AfficherZones();
}

// Puts a blank plane before the current one. With planes 10, 20, 30 and row 2 current, slice 1 is
// inserted: the new zone starts at 10, and the zone that ended at 20 now starts at the new plane.
// The titles wait until a value has been typed and checked.
int TDefinitionZoneEncombrement::InsererPlan(int axe) {
    QTableWidget* grille = Grille(axe);
    const int ligne = std::max(1, grille->currentRow());
    int n[3] = {Zones.GetNbZonesX(), Zones.GetNbZonesY(), Zones.GetNbZonesZ()};
    ++n[axe - 1];
    // A plane adds a whole slice: with 4, 3 and 2 zones, one more along x makes 5 * 3 * 2 = 30.
    // The test comes before the first change, so -1 leaves matrix and grids as they were.
    if (n[0] * n[1] * n[2] > CEncombrementAcoustique::kNbZonesMax) return -1;

    Zones.InsererTranche(axe, ligne - 1);
    grille->insertRow(ligne);
    grille->setItem(ligne, 0, new QTableWidgetItem);
    if (axe == kAxeX) {
        PlanXY->insertColumn(ligne);
        PlanXY->setItem(0, ligne, CelluleEntete());
    } else if (axe == kAxeY) {
        PlanXY->insertRow(ligne);
        PlanXY->setItem(ligne, 0, CelluleEntete());
    } else {
        TabZ->insertTab(ligne - 1, QStringLiteral("z=?"));
    }
    // With the blank row current, the checks made on leaving it demand a value that fits between
    // its neighbours.
    grille->setCurrentCell(ligne, 0);
    OublierCopie();
    return 1;
}

// The last plane is the building's boundary and cannot go. The row is not checked first, so a
// plane just inserted and still blank can be deleted without typing a value.
void TDefinitionZoneEncombrement::SupprimerPlanClick(int axe) {
    QTableWidget* grille = Grille(axe);
    if (std::max(1, grille->currentRow()) == grille->rowCount() - 1) {
        Message(Texte(kCles[axe - 1].DernierPlan));
        return;
    }
    SupprimerPlan(axe);
    AfficherZones();
}

// Deletes the current plane and the slice that ends at it. With planes 10, 20, 30 and row 1
// current, slice 0 goes, and the zone from 10 to 20 now starts at 0.
int TDefinitionZoneEncombrement::SupprimerPlan(int axe) {
    QTableWidget* grille = Grille(axe);
    const int ligne = std::max(1, grille->currentRow());
    if (ligne >= grille->rowCount() - 1) return -1;
    Zones.SupprimerTranche(axe, ligne - 1);
    {
        // Removing the current tab emits currentChanged, which would redraw the zones halfway
        // through the change. SupprimerPlanClick redraws them once at the end.
        const QSignalBlocker bloque(TabZ);
        grille->removeRow(ligne);
        if (axe == kAxeX) PlanXY->removeColumn(ligne);
        else if (axe == kAxeY) PlanXY->removeRow(ligne);
        else TabZ->removeTab(ligne - 1);
    }
    // The same row number now holds the plane that followed; it exists because the last row is
    // never the one deleted.
    grille->setCurrentCell(ligne, 0);
    ActualiserEntetes(axe);
    OublierCopie();
    return 1;
}

// --- Zones

int TDefinitionZoneEncombrement::NiveauCourant() const { return std::max(0, TabZ->currentIndex()); }

void TDefinitionZoneEncombrement::TabZChange() { AfficherZones(); }

void TDefinitionZoneEncombrement::AfficherZones() {
    const int k = NiveauCourant();
    // A tab beyond the matrix is ignored, as its zones could not be read.
    if (k >= Zones.GetNbZonesZ()) return;
    const QString defini = VersQ(Texte("LIB_Defini")), indefini = VersQ(Texte("LIB_Indef"));
    for (int i = 0; i < Zones.GetNbZonesX(); ++i) {
        for (int j = 0; j < Zones.GetNbZonesY(); ++j) {
            // Cells of a row or column just inserted have no item yet; CelluleDe supplies them.
            QTableWidgetItem* cellule = CelluleDe(PlanXY, j + 1, i + 1);
            cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cellule->setText(Zones.GetZone(i, j, k).EstDefinie() ? defini : indefini);
        }
    }
    AjusterPlanXY();
}

// Gives the selected zones in grid coordinates, which start at 1. The grid allows one contiguous
// block, so its first range is enough, and without a range the current cell serves. Clamping turns
// columns 0 to 2 into 1 to 2. Callers must test Vide before using a corner as a matrix index.
TDefinitionZoneEncombrement::SRectangle TDefinitionZoneEncombrement::Selection() const {
    SRectangle r;
    const QList<QTableWidgetSelectionRange> plages = PlanXY->selectedRanges();
    if (!plages.isEmpty()) {
        r = {plages.front().leftColumn(), plages.front().rightColumn(), plages.front().topRow(),
             plages.front().bottomRow()};
    } else if (PlanXY->currentRow() >= 1 && PlanXY->currentColumn() >= 1) {
        r = {PlanXY->currentColumn(), PlanXY->currentColumn(), PlanXY->currentRow(), PlanXY->currentRow()};
    }
    // Header cells are never zones.
    r.Gauche = std::max(r.Gauche, 1);
    r.Haut = std::max(r.Haut, 1);
    r.Droite = std::min(r.Droite, Zones.GetNbZonesX());
    r.Bas = std::min(r.Bas, Zones.GetNbZonesY());
    return r;
}

// SurlignerZone counts levels from 1, like rows and columns, hence the + 1. The views are
// refreshed once, after the last outline.
void TDefinitionZoneEncombrement::SurlignerSelection(const SRectangle& rectangle) {
    for (int c = rectangle.Gauche; c <= rectangle.Droite; ++c)
        for (int r = rectangle.Haut; r <= rectangle.Bas; ++r) SurlignerZone(c, r, NiveauCourant() + 1);
    RafraichirVues();
}

void TDefinitionZoneEncombrement::PlanXYDefinirClick() {
    const SRectangle s = Selection();
    if (s.Vide()) return;
    const int k = NiveauCourant();
    SurlignerSelection(s);
    TDefinitionParametresEncombrement* fenetre = FenetreOctave.get();
    if (Analyse == ANALYSE_CAS) fenetre = FenetreCas.get();
    if (fenetre && fenetre->Zone) {
        fenetre->SetModeEdition(true);
        // The window opens on the values of the top left zone. OK writes its values into the whole
        // selection, over whatever the other zones held; Cancel leaves the matrix alone.
        fenetre->Zone->Copier(Zones.GetZone(s.Gauche - 1, s.Haut - 1, k));
        if (Services().MontrerModal(*fenetre) == mrOk)
            for (int c = s.Gauche; c <= s.Droite; ++c)
                for (int r = s.Haut; r <= s.Bas; ++r) Zones.SetZone(c - 1, r - 1, k, *fenetre->Zone);
    }
    AfficherZones();
    EffacerSurlignages();
    RafraichirVues();
}

void TDefinitionZoneEncombrement::PlanXYProprietesClick() {
    const SRectangle s = Selection();
    if (s.Vide()) return;
    const int k = NiveauCourant();
    // One window can show one set of values, so the selected zones must match the top left one.
    // The scan ends at the first difference, and the message depends on whether an undefined zone
    // was met by then.
    const CProprietesZone reference = Zones.GetZone(s.Gauche - 1, s.Haut - 1, k);
    bool indefinie = !reference.EstDefinie();
    bool differente = false;
    for (int c = s.Gauche; c <= s.Droite && !differente; ++c) {
        for (int r = s.Haut; r <= s.Bas && !differente; ++r) {
            const CProprietesZone& zone = Zones.GetZone(c - 1, r - 1, k);
            indefinie = indefinie || !zone.EstDefinie();
            differente = zone.EstDifferent(reference);
        }
    }
    if (differente) {
        Message(Texte(indefinie ? "MSG_ERR_418" : "MSG_ERR_417"));
        return;
    }
    SurlignerSelection(s);
    TDefinitionParametresEncombrement* fenetre = FenetreOctave.get();
    if (Analyse == ANALYSE_CAS) {
        if (FenetreCas && m_Hote.Projet()) FenetreCas->NbCas = m_Hote.Projet()->GetNbCas();
        fenetre = FenetreCas.get();
    }
    if (fenetre && fenetre->Zone) {
        fenetre->SetModeEdition(false);
        fenetre->Zone->Copier(reference);
        Services().MontrerModal(*fenetre);   // only shown: its result changes nothing
    }
    EffacerSurlignages();
    RafraichirVues();
}

void TDefinitionZoneEncombrement::PlanXYCopierClick() {
    const SRectangle s = Selection();
    if (s.Vide()) return;
    // Only the place is kept, not the values: PlanXYCollerClick reads the zones when it pastes, so
    // changes made to them in between are pasted too.
    SelectionCopiee = {s.Gauche, s.Droite, s.Haut, s.Bas, NiveauCourant()};
    m_CopieFaite = true;
    PlanXYColler->setEnabled(true);
    SurlignerSelection(s);
}

void TDefinitionZoneEncombrement::PlanXYCollerClick() {
    if (!m_CopieFaite) return;
    const SRectangle s = Selection();
    const SSelectionCopiee& c = SelectionCopiee;
    // The target must have the copied size exactly; a block 2 wide and 3 high is refused on a
    // single selected cell.
    if (s.Vide() || s.Largeur() != c.Droite - c.Gauche + 1 || s.Hauteur() != c.Bas - c.Haut + 1) {
        Message(Texte("MSG_ERR_416"));
        return;
    }
    // The source as it stands now, so that a destination overlapping it gets the rectangle, not
    // zones it has just overwritten.
    std::vector<CProprietesZone> source;
    // Read column by column, the order in which the loops below write, since n alone pairs source
    // and target. For a block 2 wide and 3 high, source[3] is the top zone of the second column.
    for (int i = c.Gauche; i <= c.Droite; ++i)
        for (int j = c.Haut; j <= c.Bas; ++j) source.push_back(Zones.GetZone(i - 1, j - 1, c.Niveau));
    const int k = NiveauCourant();
    size_t n = 0;
    for (int i = s.Gauche; i <= s.Droite; ++i) {
        for (int j = s.Haut; j <= s.Bas; ++j) Zones.SetZone(i - 1, j - 1, k, source[n++]);
        AfficherZones();
    }
    EffacerSurlignages();
    RafraichirVues();
}

// An empty text means that the pointer is on a title or outside the zones, and PlanXYMouseMove
// then hides the tooltip.
QString TDefinitionZoneEncombrement::TexteBulle(int colonne, int ligne) const {
    const int k = NiveauCourant();
    if (colonne < 1 || ligne < 1 || colonne > Zones.GetNbZonesX() || ligne > Zones.GetNbZonesY() ||
        k >= Zones.GetNbZonesZ())
        return {};
    const CProprietesZone& zone = Zones.GetZone(colonne - 1, ligne - 1, k);
    if (!zone.EstDefinie()) return VersQ(Texte("LIB_Indef"));
    std::string texte = Texte("LIB_FreqDiffus", FloatToStr(zone.GetFrequenceDiffusion()));
    // Doubled at each value: 125, 250, 500 and so on. Only the octave wording uses it; in a case
    // analysis the values are numbered from 1.
    double frequence = 125;
    for (int i = 0; i < zone.GetNbValeurs(); ++i, frequence *= 2) {
        texte += "\n";
        texte += Analyse == ANALYSE_CAS ? Texte("LIB_CasCoef", i + 1, FloatToStr(zone.GetAbsorption(i)))
                                        : Texte("LIB_FreqCoef", FloatToStr(frequence), FloatToStr(zone.GetAbsorption(i)));
    }
    return VersQ(texte);
}

void TDefinitionZoneEncombrement::PlanXYMouseMove(const QPoint& position) {
    const QString bulle = TexteBulle(PlanXY->columnAt(position.x()), PlanXY->rowAt(position.y()));
    PlanXY->setToolTip(bulle);
    if (bulle.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(PlanXY->viewport()->mapToGlobal(position), bulle, PlanXY);
}

// --- Outlines

void TDefinitionZoneEncombrement::SurlignerZone(int colonne, int ligne, int niveau) {
    // Reads plane i from the grid, with 0 for the origin when i is below 1. For column 2 and
    // planes 10 and 25, x0 is 10 and x1 is 25.
    auto borne = [this](int axe, int i) {
        double v = 0;
        if (i >= 1) LireReel(TextePlan(axe, i), v);
        return v;
    };
    const double x0 = borne(kAxeX, colonne - 1), x1 = borne(kAxeX, colonne);
    const double y0 = borne(kAxeY, ligne - 1), y1 = borne(kAxeY, ligne);
    const double z0 = borne(kAxeZ, niveau - 1), z1 = borne(kAxeZ, niveau);
    // Two faces normal to y and two normal to z draw the twelve edges of the box.
    const CadPoint3D faces[4][4] = {
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
    };
    SurlignageZone surlignage{colonne, ligne, niveau, {}};
    // The handles are kept so that EffacerSurlignages can remove these outlines and leave the rest
    // of the drawing.
    for (int f = 0; f < 4; ++f) surlignage.Contours[f] = AjouterContourSelection(faces[f]);
    Surlignages.push_back(surlignage);
}

void TDefinitionZoneEncombrement::EffacerSurlignages() {
    if (BaseDessin)
        for (const SurlignageZone& s : Surlignages)
            for (CadHandle h : s.Contours)
                if (h != kCadAucun) BaseDessin->SupprimerEntite(h);
    // Emptying the list keeps a second call from deleting the same handles again, as when the
    // destructor follows FormClose.
    Surlignages.clear();
}

// --- OK

void TDefinitionZoneEncombrement::ButtonOKClick() {
    // Set first, so that the early returns below leave the window open for a correction.
    SetModalResult(mrNone);
    // A button may be pressed while a grid still holds its row being typed.
    for (int axe = kAxeX; axe <= kAxeZ; ++axe)
        if (VerifierPlan(axe) != 1) return;
    // VerifierPlan has put the text of open editors into their cells by now, so this pass reads
    // what the user sees.
    for (int axe = kAxeX; axe <= kAxeZ; ++axe)
        if (!PlansCroissants(axe)) return;
    // Covers the levels behind the other tabs as well: a single undefined zone there is enough to
    // refuse.
    for (int i = 0; i < Zones.GetNbZonesX(); ++i)
        for (int j = 0; j < Zones.GetNbZonesY(); ++j)
            for (int k = 0; k < Zones.GetNbZonesZ(); ++k)
                if (!Zones.GetZone(i, j, k).EstDefinie()) {
                    Message(Texte("MSG_ERR_419"));
                    return;
                }

    const CProjet* projet = m_Hote.Projet();
    auto grille = std::make_unique<CEncombrementAcoustique>(projet ? projet->GetNbCas() : Zones.GetNbValeurs());
    // The fixed row is not a plane: four rows mean three planes, and so three zones.
    grille->SetNbZonesX(GridX->rowCount() - 1);
    grille->SetNbZonesY(GridY->rowCount() - 1);
    grille->SetNbZonesZ(GridZ->rowCount() - 1);
    grille->GetMatrice() = Zones;
    for (int axe = kAxeX; axe <= kAxeZ; ++axe) {
        for (int ligne = 1; ligne < Grille(axe)->rowCount(); ++ligne) {
            double valeur = 0;
            // The result is not tested, because PlansCroissants has just read these same texts as
            // reals.
            LireReel(TextePlan(axe, ligne), valeur);
            if (axe == kAxeX) grille->SetLimiteX(ligne - 1, valeur);
            else if (axe == kAxeY) grille->SetLimiteY(ligne - 1, valeur);
            else grille->SetLimiteZ(ligne - 1, valeur);
        }
    }
    // Compared with the copy the window was opened on. Cancel tells the opener that there is
    // nothing to store. A new division has no such copy and skips the test.
    if (Encombrement && Encombrement->EstEgal(*grille)) {
        SetModalResult(mrCancel);   // nothing changed
        return;
    }
    Encombrement = std::move(grille);
    SetModalResult(mrOk);
}
