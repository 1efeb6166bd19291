/*
 * Edits the lobes of a directive source band by band: a table on the left, the polar pattern they
 * give on the right. Lobes holds the stored lists, the grid holds the text of the band numbered
 * OctaveAffichee, and EnregistrerLobes is the way back from text to list. The pattern is drawn
 * from the grid's text by TracerDirectivite, so it follows values that are not stored yet. Leaving
 * a band must store the grid before AfficherLobes overwrites it, and OctaveAffichee may only move
 * afterwards. Cells written by code raise m_Remplissage, which keeps them from redrawing the chart
 * one by one.
 */
#include "ui/acoustique/TDefinitionDirectivite.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <qcustomplot.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

constexpr int kAideDirectivite = 56;
constexpr int kLargeurColonneLobes = 70;
constexpr int kHauteurLigneLobes = 20;
// Half the width of a lobe spans a quarter turn of the cosine: e = (theta - phi) * pi/4 / (delta/2).
constexpr double kQuartDePi = 0.7853981634;

// Language keys of the column titles, indexed by COL_LOBE to COL_DELTA_PHI: their order must
// follow that enum.
const char* const kHeaders[] = {"LIB_Lobe", "LIB_Phi", "LIB_L", "LIB_DeltaPhi"};

// Each band doubles the one before: band 0 is 125 Hz, band 3 is 1000 Hz, band 6 is 8000 Hz.
int FrequenceBande(int bande) { return 125 << bande; }

// Level in dB of one lobe at theta, where w is 10^(L/10). With Phi 90, L 80 and DeltaPhi 40: at 90
// degrees e is 0 and the result is 80; at 110, e is pi/4, the squared cosine is 0.5 and about 77
// is left; near 130 the cosine vanishes and the logarithm turns strongly negative, which the
// caller's floor of 0 absorbs. Outside 50 to 130 the early return keeps the cosine from rising
// again into a second, false lobe.
double ValeurLobe(const s_Lobe& lobe, double w, double theta) {
    if (theta < lobe.Phi - lobe.DeltaPhi || theta > lobe.Phi + lobe.DeltaPhi) return 0;
    const double e = (theta - lobe.Phi) * kQuartDePi / (0.5 * lobe.DeltaPhi);
    const double c = std::cos(e);
    return 10 * std::log10(c * c * w);
}

}  // namespace

// The powers are computed once per lobe, ahead of the 360 angles. Overlapping lobes are not added
// up: the strongest one gives the radius, so neither the order of the lobes nor a duplicate
// changes the pattern. An empty list gives 360 zeros, not nullopt.
std::optional<std::array<double, 360>> DiagrammeDirectivite(const std::vector<s_Lobe>& lobes) {
    std::vector<double> puissances;
    for (const s_Lobe& lobe : lobes) {
        const double w = std::pow(10.0, 0.1 * lobe.L);
        // A level such as 4000 dB overflows to infinity here; the whole pattern is then given up
        // rather than drawn without that lobe.
        if (!std::isfinite(w) || !std::isfinite(lobe.Phi) || !std::isfinite(lobe.DeltaPhi)) return std::nullopt;
        puissances.push_back(w);
    }
    std::array<double, 360> rayons{};
    for (int a = 0; a < 360; ++a) {
        // Folds the lower half onto the upper one, since Phi only runs from 0 to 180: a = 270 is
        // computed as 90, and a = 181 as 179.
        const double theta = a <= 180 ? a : 360 - a;
        double rayon = 0;
        for (size_t i = 0; i < lobes.size(); ++i) {
            const double valeur = ValeurLobe(lobes[i], puissances[i], theta);
            // A cosine of exactly 0 gives -infinity: no level, as every level below 0.
            if (std::isnan(valeur) || valeur == HUGE_VAL) return std::nullopt;
            rayon = std::max(rayon, valeur);
        }
        rayons[a] = rayon;
    }
    return rayons;
}

TDefinitionDirectivite::TDefinitionDirectivite(QWidget* parent) : TFormHalvane(parent) {
    setObjectName("DefinitionDirectivite");
    setWindowTitle(QString::fromUtf8("Définition de la directivité"));
    SetHelpContext(kAideDirectivite);

    LabelFrequence = CreerLabel(this, "LabelFrequence", "Fréquence :");
    ComboBoxFrequence = Nommer(new QComboBox(this), "ComboBoxFrequence");
    // The position in this list is the band index used throughout, in Lobes as well as in
    // OctaveAffichee, so the entries must stay in this order.
    for (int b = 0; b < kNbBandes; ++b) ComboBoxFrequence->addItem(QString::number(FrequenceBande(b)) + " Hz");
    LabelFrequence->setBuddy(ComboBoxFrequence);

    GroupBoxLobes = CreerGroupe(this, "GroupBoxLobes", "Lobes");
    StringGridLobes = Nommer(new QTableWidget(2, 4, GroupBoxLobes), "StringGridLobes");
    QTableWidget* grille = StringGridLobes;
    FixerCellules(*grille, 1, 1);
    grille->verticalHeader()->setDefaultSectionSize(kHauteurLigneLobes);
    grille->horizontalHeader()->setDefaultSectionSize(kLargeurColonneLobes);
    // The lobe numbers as wide as a column, so that the corner's title is not cut.
    grille->verticalHeader()->setMinimumWidth(kLargeurColonneLobes);
    grille->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setSelectionBehavior(QAbstractItemView::SelectItems);
    grille->setTabKeyNavigation(true);
    grille->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SaisieReelleGrille(grille);
    grille->setMinimumSize(4 * kLargeurColonneLobes + 2 * grille->frameWidth() + 20, 8 * kHauteurLigneLobes);
    // Sends the grid's key releases to eventFilter, and from there to StringGridLobesKeyUp.
    grille->installEventFilter(this);

    ButtonInserer = CreerBouton(GroupBoxLobes, "ButtonInserer", "Inserer");
    ButtonDupliquer = CreerBouton(GroupBoxLobes, "ButtonDupliquer", "Dupliquer");
    ButtonSupprimer = CreerBouton(GroupBoxLobes, "ButtonSupprimer", "Supprimer");
    ButtonMonter = CreerBouton(GroupBoxLobes, "ButtonMonter", "Monter");
    ButtonDescendre = CreerBouton(GroupBoxLobes, "ButtonDescendre", "Descendre");
    ButtonDupliquerToutesOctaves = CreerBouton(this, "ButtonDupliquerToutesOctaves", "Dupliquer à toutes les octaves");

    // The polar chart: a title of two lines above one angular axis; no zoom, no legend.
    ChartLobes = Nommer(new QCustomPlot(this), "ChartLobes");
    ChartLobes->setMinimumSize(360, 380);
    // A new QCustomPlot comes with a Cartesian axis rect; it is removed to free the layout for the
    // title in row 0 and the polar axis in row 1.
    ChartLobes->plotLayout()->clear();
    m_Titre = new QCPTextElement(ChartLobes, QString(), QFont(font().family(), font().pointSize(), QFont::Bold));
    ChartLobes->plotLayout()->addElement(0, 0, m_Titre);
    auto* axe = new QCPPolarAxisAngular(ChartLobes);
    ChartLobes->plotLayout()->addElement(1, 0, axe);
    axe->setRangeDrag(false);
    axe->setRangeZoom(false);
    axe->setRange(0, 360);
    QSharedPointer<QCPAxisTickerFixed> pas(new QCPAxisTickerFixed);
    pas->setTickStep(30);
    // ssNone holds the step at exactly 30 degrees whatever the size of the chart.
    pas->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    axe->setTicker(pas);
    axe->setSubTicks(false);
    axe->setTickLabelMode(QCPPolarAxisAngular::lmUpright);
    axe->radialAxis()->setTickLabelMode(QCPPolarAxisRadial::lmUpright);
    axe->radialAxis()->setTickLabelRotation(0);
    axe->radialAxis()->setAngle(45);
    axe->radialAxis()->setRangeDrag(false);
    axe->radialAxis()->setRangeZoom(false);
    // Only a starting scale: TracerDirectivite fits the radius to the pattern each time it draws
    // one.
    axe->radialAxis()->setRange(0, 100);
    axe->grid()->setAngularPen(QPen(QColor(200, 200, 200), 0, Qt::SolidLine));
    axe->grid()->setSubGridType(QCPPolarGrid::gtNone);
    SeriesLobes = new QCPPolarGraph(axe, axe->radialAxis());
    SeriesLobes->setPen(QPen(QColor(0, 0, 255), 2));
    SeriesLobes->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    SeriesLobes->setPeriodic(true);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    // Lay out: the band and the grid with its buttons on the left, the chart on the right.
    auto* bande = new QHBoxLayout;
    bande->addWidget(LabelFrequence);
    bande->addWidget(ComboBoxFrequence);
    bande->addStretch();
    auto* operations = new QVBoxLayout;
    for (QPushButton* b : {ButtonInserer, ButtonDupliquer, ButtonSupprimer, ButtonMonter, ButtonDescendre})
        operations->addWidget(b);
    operations->addStretch();
    auto* lobes = new QHBoxLayout(GroupBoxLobes);
    lobes->addWidget(grille, 1);
    lobes->addLayout(operations);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(bande);
    gauche->addWidget(GroupBoxLobes, 1);
    gauche->addWidget(ButtonDupliquerToutesOctaves);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(ChartLobes, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut, 1);
    principal->addLayout(barre.Ligne);
    resize(860, 460);

    connect(ButtonInserer, &QPushButton::clicked, this, [this] { ButtonInsererClick(); });
    connect(ButtonDupliquer, &QPushButton::clicked, this, [this] { ButtonDupliquerClick(); });
    connect(ButtonSupprimer, &QPushButton::clicked, this, [this] { ButtonSupprimerClick(); });
    connect(ButtonMonter, &QPushButton::clicked, this, [this] { ButtonMonterClick(); });
    connect(ButtonDescendre, &QPushButton::clicked, this, [this] { ButtonDescendreClick(); });
    connect(ButtonDupliquerToutesOctaves, &QPushButton::clicked, this, [this] { ButtonDupliquerToutesOctavesClick(); });
    // activated comes from a choice made by the user, not from setCurrentIndex, and also when the
    // same band is picked again: the band is then stored and shown anew.
    connect(ComboBoxFrequence, &QComboBox::activated, this, [this] { ComboBoxFrequenceChange(); });
    // A value typed into a cell redraws the pattern once the cell's editor commits it.
    connect(grille, &QTableWidget::cellChanged, this, [this] {
        // Without this test, filling the grid would redraw the chart at each cell, from rows that
        // are only half written.
        if (!m_Remplissage) TracerDirectivite();
    });
}

TDefinitionDirectivite::~TDefinitionDirectivite() = default;

// --- The grid ---

std::string TDefinitionDirectivite::Cellule(int ligne, int colonne) const {
    const QTableWidgetItem* cellule = StringGridLobes->item(ligne, colonne);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

void TDefinitionDirectivite::EcrireCellule(int ligne, int colonne, const std::string& texte) {
    // The earlier value is restored instead of false, so that a call made while the flag is
    // already up does not lower it too soon.
    const bool avant = m_Remplissage;
    m_Remplissage = true;
    QTableWidgetItem* cellule = StringGridLobes->item(ligne, colonne);
    if (!cellule) {
        cellule = new QTableWidgetItem;
        // Row 0 and column 0 are fixed: shown in the headers, never typed into.
        if (ligne == 0 || colonne == COL_LOBE) cellule->setFlags(Qt::ItemIsEnabled);
        StringGridLobes->setItem(ligne, colonne, cellule);
    }
    cellule->setText(VersQ(texte));
    m_Remplissage = avant;
}

// From 1 lobe to 3, the row count goes from 2 to 4 and rows 2 and 3 receive empty items. When the
// grid shrinks the loop does not run, and the rows kept hold their text.
void TDefinitionDirectivite::DimensionnerLignes(int nbLobes) {
    const int avant = StringGridLobes->rowCount();
    StringGridLobes->setRowCount(nbLobes + 1);
    for (int r = avant; r <= nbLobes; ++r)
        for (int c = COL_LOBE; c <= COL_DELTA_PHI; ++c) EcrireCellule(r, c, "");
}

// currentRow is -1 without a current cell, and 0 is the header row; both count as the first lobe,
// so the result is at least 1.
int TDefinitionDirectivite::LigneCourante() const { return std::max(StringGridLobes->currentRow(), 1); }

// Keeps the user's column while the row moves, but never lands on the column of lobe numbers.
void TDefinitionDirectivite::PlacerCurseur(int ligne) {
    const int colonne = std::max(StringGridLobes->currentColumn(), static_cast<int>(COL_PHI));
    StringGridLobes->setCurrentCell(ligne, colonne);
}

// Numbers follow the position in the grid and are not stored with the lobe, so they are rewritten
// after rows are added or removed.
void TDefinitionDirectivite::NumeroterLignes() {
    for (int r = 1; r < StringGridLobes->rowCount(); ++r) EcrireCellule(r, COL_LOBE, std::to_string(r));
}

// Reads the band from the selector, not from OctaveAffichee, which still names the band being left
// when ComboBoxFrequenceChange calls this. A band without lobes gets one empty row to type into.
void TDefinitionDirectivite::AfficherLobes() {
    const int bande = ComboBoxFrequence->currentIndex();
    // Stands in for a band that Lobes does not hold; it must live as long as the reference bound
    // to it below.
    const std::vector<s_Lobe> vide;
    const std::vector<s_Lobe>& liste = bande >= 0 && bande < static_cast<int>(Lobes.size()) ? Lobes[bande] : vide;
    // Drops the old lobe rows first, so that DimensionnerLignes creates them all again empty and
    // no text of the previous band remains.
    StringGridLobes->setRowCount(1);
    DimensionnerLignes(std::max<int>(static_cast<int>(liste.size()), 1));
    for (size_t i = 0; i < liste.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EcrireCellule(r, COL_PHI, FloatToStr(liste[i].Phi));
        EcrireCellule(r, COL_L, FloatToStr(liste[i].L));
        EcrireCellule(r, COL_DELTA_PHI, FloatToStr(liste[i].DeltaPhi));
    }
    StringGridLobes->setCurrentCell(1, COL_PHI);
    NumeroterLignes();
}

bool TDefinitionDirectivite::GrilleVide() const {
    // Cells holding nothing but spaces count as empty. This lets the user leave a band without
    // filling it in; nothing is stored then, and the band keeps the list it had.
    for (int r = 1; r < StringGridLobes->rowCount(); ++r)
        for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c)
            if (Cellule(r, c).find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

int TDefinitionDirectivite::EnregistrerLobes(int bande) {
    // Row r of the grid becomes lobe r - 1. The level L may be any real, while the direction and
    // the width are bounded below.
    if (bande < 0 || bande >= kNbBandes) return -1;
    // Read every row first: a refused row leaves the band's lobes as they were.
    std::vector<s_Lobe> lus;
    for (int r = 1; r < StringGridLobes->rowCount(); ++r) {
        s_Lobe lobe;
        if (!TryStrToFloat(Cellule(r, COL_PHI), lobe.Phi) || !TryStrToFloat(Cellule(r, COL_L), lobe.L) ||
            !TryStrToFloat(Cellule(r, COL_DELTA_PHI), lobe.DeltaPhi)) {
            Message(Texte("MSG_ERR_517", r));
            return -1;
        }
        // The pattern is mirrored about the 0-180 axis, so a direction beyond 180 would have no
        // meaning of its own: 270 is covered by 90.
        if (lobe.Phi < 0 || lobe.Phi > 180) {
            Message(Texte("MSG_ERR_518", r));
            return -1;
        }
        // The width is a divisor in ValeurLobe; the lower bound of 1 degree keeps zero and
        // negative widths out of the stored lists.
        if (lobe.DeltaPhi < 1) {
            Message(Texte("MSG_ERR_521", r));
            return -1;
        }
        lus.push_back(lobe);
    }
    // SetLobes accepts a list of any length, even an empty one. The bands missing at the end are
    // added empty, and those present are kept.
    if (static_cast<int>(Lobes.size()) < kNbBandes) Lobes.resize(kNbBandes);
    Lobes[bande] = std::move(lus);
    return 1;
}

// A band beyond the end of Lobes counts as one without lobes. The check looks at the stored lists,
// not at the grid, so the band on screen has to be stored first.
int TDefinitionDirectivite::VerifierOctaves() {
    for (int b = 0; b < kNbBandes; ++b)
        if (b >= static_cast<int>(Lobes.size()) || Lobes[b].empty()) {
            Message(Texte("MSG_ERR_519", DepuisQ(ComboBoxFrequence->itemText(b))));
            return -1;
        }
    return 1;
}

// --- Show, band, OK ---

void TDefinitionDirectivite::FormShow() {
    SetHelpContext(kAideDirectivite);
    // Leaves the header row and one lobe row; the titles must be in place before the columns are
    // measured against them.
    StringGridLobes->setRowCount(2);
    for (int c = COL_LOBE; c <= COL_DELTA_PHI; ++c) EcrireCellule(0, c, Texte(kHeaders[c]));
    for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) {
        StringGridLobes->resizeColumnToContents(c);   // its title included
        StringGridLobes->setColumnWidth(c, std::max(kLargeurColonneLobes, StringGridLobes->columnWidth(c)));
    }
    {
        const QSignalBlocker bloque(ComboBoxFrequence);
        ComboBoxFrequence->setCurrentIndex(0);
    }
    // Has to agree with the selector set just above: a value left from an earlier showing would
    // send the first store into the wrong band.
    OctaveAffichee = 0;
    AfficherLobes();
    TracerDirectivite();
    ButtonOK->setEnabled(true);
}

void TDefinitionDirectivite::ComboBoxFrequenceChange() {
    // The selector already names the new band, so the grid is stored under OctaveAffichee. Going
    // from 125 to 500 Hz stores the rows into Lobes[0], shows Lobes[2], and only then sets
    // OctaveAffichee to 2.
    if (!GrilleVide() && EnregistrerLobes(OctaveAffichee) != 1) {
        // The grid still holds the band it came from: the selector names it again.
        const QSignalBlocker bloque(ComboBoxFrequence);
        ComboBoxFrequence->setCurrentIndex(OctaveAffichee);
        return;
    }
    AfficherLobes();
    // TracerDirectivite leaves the series alone when a row is not numeric; without this, a band
    // still to be filled in would show the curve of the band just left.
    SeriesLobes->data()->clear();
    TracerDirectivite();
    OctaveAffichee = ComboBoxFrequence->currentIndex();
}

void TDefinitionDirectivite::ButtonOKClick() {
    // The store comes first because VerifierOctaves reads Lobes. A refused store skips the second
    // check, so the user gets a single message; either refusal sets the modal result back to
    // mrNone.
    if (EnregistrerLobes(OctaveAffichee) != 1 || VerifierOctaves() != 1) SetModalResult(mrNone);
}

void TDefinitionDirectivite::ButtonDupliquerToutesOctavesClick() {
    const int bande = OctaveAffichee;
    // Besides validating the source band, this brings Lobes to seven bands, which the indexing in
    // the loop relies on.
    if (EnregistrerLobes(bande) != 1) return;
    for (int b = 0; b < kNbBandes; ++b) {
        if (b == bande) continue;
        // Only a band that already has lobes asks before being replaced. A refusal spares that
        // band alone, and the loop goes on with the next one.
        if (!Lobes[b].empty() &&
            Message(Texte("MSG_QUES_067", FrequenceBande(b)), Texte("MSG_CONFIRMATION"), TypeMessage::Question,
                    MB_OKCANCEL) != IDOK)
            continue;
        // The grid was read whole above: the copy cannot be refused.
        Lobes[b] = Lobes[bande];
    }
}

// --- Row operations ---

void TDefinitionDirectivite::ButtonInsererClick() {
    // The new row goes below the current one. With 3 lobes and the cursor on row 2, the grid grows
    // to 4 lobes, row 3 moves to row 4, and row 3 is emptied and takes the cursor.
    const int courante = LigneCourante();
    const int nouvelle = courante + 1;
    const int nbLobes = StringGridLobes->rowCount() - 1;
    DimensionnerLignes(nbLobes + 1);
    // Runs from the bottom up, so that each row is copied before it is overwritten.
    for (int r = nbLobes + 1; r > nouvelle; --r)
        for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) EcrireCellule(r, c, Cellule(r - 1, c));
    for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) EcrireCellule(nouvelle, c, "");
    NumeroterLignes();
    StringGridLobes->setCurrentCell(nouvelle, COL_PHI);
    StringGridLobes->setFocus();
}

void TDefinitionDirectivite::ButtonDupliquerClick() {
    // Taken before the insertion, which moves the cursor. The source row itself stays in place,
    // since the empty row is opened beneath it. The chart needs no redraw: a lobe present twice
    // has the same maximum.
    const int courante = LigneCourante();
    ButtonInsererClick();
    for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) EcrireCellule(courante + 1, c, Cellule(courante, c));
    NumeroterLignes();
}

void TDefinitionDirectivite::ButtonSupprimerClick() {
    const int nbLobes = StringGridLobes->rowCount() - 1;
    // The last remaining lobe row cannot be deleted, so the grid keeps a row to type into.
    if (nbLobes <= 1) return;
    const int courante = LigneCourante();
    const int colonne = StringGridLobes->currentColumn();
    // Runs from the top down: deleting row 2 of 3 copies row 3 over it, then the row count of 3
    // drops the former last row, leaving the header and two lobes.
    for (int r = courante; r < nbLobes; ++r)
        for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) EcrireCellule(r, c, Cellule(r + 1, c));
    StringGridLobes->setRowCount(nbLobes);
    NumeroterLignes();
    StringGridLobes->setCurrentCell(std::min(courante, nbLobes - 1), std::max(colonne, static_cast<int>(COL_PHI)));
    // The cells were written with the redraw held back, and a lobe less can change the maximum, so
    // the chart is redrawn explicitly.
    TracerDirectivite();
}

// Column 0 is left out, so the numbers stay in sequence while the lobes trade places. The pattern
// does not depend on their order and needs no redraw.
void TDefinitionDirectivite::EchangerLignes(int a, int b) {
    for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c) {
        const std::string texte = Cellule(a, c);
        EcrireCellule(a, c, Cellule(b, c));
        EcrireCellule(b, c, texte);
    }
}

void TDefinitionDirectivite::ButtonMonterClick() {
    const int courante = LigneCourante();
    if (courante <= 1) return;
    EchangerLignes(courante, courante - 1);
    PlacerCurseur(courante - 1);
}

void TDefinitionDirectivite::ButtonDescendreClick() {
    const int courante = LigneCourante();
    // The last lobe row is rowCount - 1, because row 0 holds the titles.
    if (courante >= StringGridLobes->rowCount() - 1) return;
    EchangerLignes(courante, courante + 1);
    PlacerCurseur(courante + 1);
}

void TDefinitionDirectivite::StringGridLobesKeyUp(int touche) {
    switch (touche) {
    case Qt::Key_Delete:
        ButtonSupprimerClick();
        break;
    case Qt::Key_Insert:
        ButtonInsererClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int derniere = StringGridLobes->rowCount() - 1;
        // Enter adds a row only from the last one, and only once its three cells hold some text;
        // what they hold is not parsed here.
        if (StringGridLobes->currentRow() != derniere) break;
        for (int c = COL_PHI; c <= COL_DELTA_PHI; ++c)
            if (Cellule(derniere, c).empty()) return;
        DimensionnerLignes(derniere + 1);
        NumeroterLignes();
        StringGridLobes->setCurrentCell(derniere + 1, COL_PHI);
        break;
    }
    default:
        TracerDirectivite();
        break;
    }
}

bool TDefinitionDirectivite::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == StringGridLobes && evenement->type() == QEvent::KeyRelease) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        // A held key sends repeated releases; ignoring them makes a long press on Delete remove
        // one row, not several.
        if (!touche->isAutoRepeat()) StringGridLobesKeyUp(touche->key());
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

// --- The pattern ---

void TDefinitionDirectivite::TracerDirectivite() {
    // The title is set before anything can fail, which is why the early exits below still replot:
    // the band's name changes even when the curve does not.
    m_Titre->setText(VersQ(Texte("LIB_TitreGraphe")) + "\n" + ComboBoxFrequence->currentText());
    std::vector<s_Lobe> lobes;
    for (int r = 1; r < StringGridLobes->rowCount(); ++r) {
        s_Lobe lobe;
        // Only parses, without the bounds of EnregistrerLobes, because the user may be halfway
        // through a row. A width of 0 can therefore reach DiagrammeDirectivite, where 0 / 0 on the
        // lobe's direction gives no pattern and the curve stays as it was.
        if (!TryStrToFloat(Cellule(r, COL_PHI), lobe.Phi) || !TryStrToFloat(Cellule(r, COL_L), lobe.L) ||
            !TryStrToFloat(Cellule(r, COL_DELTA_PHI), lobe.DeltaPhi)) {
            ChartLobes->replot();
            return;   // the series keeps what it showed
        }
        lobes.push_back(lobe);
    }
    const auto rayons = DiagrammeDirectivite(lobes);
    if (!rayons) {
        ChartLobes->replot();
        return;
    }
    QVector<double> angles(360), valeurs(360);
    double plusGrand = 0;
    for (int a = 0; a < 360; ++a) {
        angles[a] = a;
        valeurs[a] = (*rayons)[a];
        plusGrand = std::max(plusGrand, valeurs[a]);
    }
    // The last argument declares the angles already sorted, which holds since they run from 0 to
    // 359.
    SeriesLobes->setData(angles, valeurs, true);
    // Leaves a margin of a tenth beyond the largest level: 80 dB gives a scale of 0 to 88. A
    // pattern that is zero everywhere gets 0 to 1, as a range of no width could not be drawn.
    SeriesLobes->valueAxis()->setRange(0, plusGrand > 0 ? plusGrand * 1.1 : 1);
    ChartLobes->replot();
}

std::vector<double> TDefinitionDirectivite::RayonsTraces() const {
    // The points are kept in order of angle, so the index is the degree; the result is empty while
    // nothing has been drawn.
    std::vector<double> rayons;
    for (auto it = SeriesLobes->data()->constBegin(); it != SeriesLobes->data()->constEnd(); ++it)
        rayons.push_back(it->value);
    return rayons;
}
