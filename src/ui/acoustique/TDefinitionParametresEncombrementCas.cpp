/*
 * Shows or takes in the fitting parameters of a zone in case analysis, through a grid whose row 0
 * holds the titles and whose row r holds value r - 1 of the record. FormShow sizes the grid from
 * `NbCas` and writes `Zone` into the cells. ButtonOKClick goes the other way, reading the
 * frequency and then each row into `Zone`, and raises the defined flag last. SelectCell decides
 * which cells can be typed in, so the mode and `NbCas` must be set before the show.
 */
#include "ui/acoustique/TDefinitionParametresEncombrementCas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {
constexpr int kLargeurCas = 63, kLargeurValeur = 75, kHauteurLigneCas = 20, kLignesVisiblesCas = 10;
}  // namespace

TDefinitionParametresEncombrementCas::TDefinitionParametresEncombrementCas(QWidget* proprietaire)
    : TDefinitionParametresEncombrement(proprietaire) {
    CreerControles();
}

TDefinitionParametresEncombrementCas::TDefinitionParametresEncombrementCas(QWidget* proprietaire, int n)
    : TDefinitionParametresEncombrement(proprietaire) {
    // The controls come first because the titles go into the grid they create.
    CreerControles();
    GrilleCasAbsorption->setItem(0, 0, new QTableWidgetItem(VersQ(Texte("LIB_LabelCas"))));
    GrilleCasAbsorption->setItem(0, 1, new QTableWidgetItem(VersQ(Texte("LIB_LabelAbsorption"))));
    // The record and `NbCas` start with the same n; a caller that changes one later is covered by
    // the size checks in FormShow and ButtonOKClick.
    Zone = std::make_unique<CProprietesZone>(n);
    NbCas = n;
}

void TDefinitionParametresEncombrementCas::CreerControles() {
    setObjectName("DefinitionParametresEncombrementCas");
    CreerControlesCommuns();
    GrilleCasAbsorption = Nommer(new QTableWidget(1, 2, this), "GrilleCasAbsorption");
    QTableWidget* grille = GrilleCasAbsorption;
    FixerCellules(*grille, 1, 0);
    grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grille->setTabKeyNavigation(true);
    SaisieReelleGrille(grille);
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AjusterGrille();

    Disposer(grille);
}

void TDefinitionParametresEncombrementCas::AjusterGrille() {
    QTableWidget* grille = GrilleCasAbsorption;
    const int hauteur = HauteurLigneGrille(*grille, kHauteurLigneCas);
    grille->verticalHeader()->setDefaultSectionSize(hauteur);
    ElargirColonne(*grille, 0, kLargeurCas);
    ElargirColonne(*grille, 1, kLargeurValeur);
    // The size is fixed to exactly two columns, the frame and the scroll bar, which is always on
    // and so always takes its width. The ten rows of height include the title row.
    grille->setFixedSize(LargeurColonnes(*grille) + 2 * grille->frameWidth() +
                             grille->verticalScrollBar()->sizeHint().width(),
                         kLignesVisiblesCas * hauteur + 2 * grille->frameWidth());
    // The window takes its new size now, not when the event loop next runs.
    if (layout()) layout()->activate();
}

bool TDefinitionParametresEncombrementCas::SelectCell(int colonne, int ligne) const {
    // With `NbCas` at 3 in define mode, rows 1 to 3 of column 1 pass; row 0 (the titles) and
    // column 0 (the case numbers) never do.
    return ModeEdition && colonne == 1 && ligne >= 1 && ligne <= NbCas;
}

QString TDefinitionParametresEncombrementCas::TexteValeur(int ligne) const {
    const QTableWidgetItem* cellule = GrilleCasAbsorption->item(ligne, 1);
    return cellule ? cellule->text() : QString();
}

void TDefinitionParametresEncombrementCas::EcrireValeur(int ligne, const QString& texte) {
    // A cell without an item is given one, which the table then owns.
    QTableWidgetItem* cellule = GrilleCasAbsorption->item(ligne, 1);
    if (!cellule) GrilleCasAbsorption->setItem(ligne, 1, cellule = new QTableWidgetItem);
    cellule->setText(texte);
}

void TDefinitionParametresEncombrementCas::FormShow() {
    MontrerCommun("LIB_DefinitionParametresEncombrementCas", "LIB_VisualisationParametresEncombrementCas");
    QTableWidget* grille = GrilleCasAbsorption;
    // One row more than the cases, for the titles; with 3 cases, rows 0 to 3.
    grille->setRowCount(NbCas + 1);
    // The cells that cannot be selected (the case numbers, every cell when only shown) take no
    // typed digit, and Tab and the arrows pass over them.
    for (int r = 0; r <= NbCas; ++r) {
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* cellule = grille->item(r, c);
            // Rows added since the last show have no items yet, and the steps below need one in
            // each cell.
            if (!cellule) grille->setItem(r, c, cellule = new QTableWidgetItem);
            if (SelectCell(c, r)) cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            else RendreInerte(*grille, *cellule, AspectInerte::Texte);
        }
        if (r >= 1) grille->item(r, 0)->setText(QString::number(r));
    }
    // The flags already stop typing cell by cell; in view mode no trigger opens an editor either.
    grille->setEditTriggers(ModeEdition ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    if (Zone) {
        const bool definie = Zone->EstDefinie();
        FrequenceDiffusion->setText(definie ? VersQ(FloatToStr(Zone->GetFrequenceDiffusion())) : QString());
        // `NbCas` may exceed the number of values in the record, so the index is checked and the
        // extra rows stay blank.
        for (int r = 1; r <= NbCas; ++r)
            EcrireValeur(r, definie && r - 1 < Zone->GetNbValeurs()
                                ? VersQ(FloatToStr(Zone->GetAbsorption(r - 1)))
                                : QString());
    }
    // The titles and the values shown are known now: the columns take their width.
    AjusterGrille();
}

void TDefinitionParametresEncombrementCas::ButtonOKClick() {
    // The result is cleared first, so that each early return below leaves the window open.
    SetModalResult(mrNone);
    if (!Zone || !LireFrequence("MSG_ERR_138")) return;
    // Brings the record to the number of rows before the loop writes values 0 to `NbCas` - 1.
    if (Zone->GetNbValeurs() != NbCas) Zone->SetNbValeurs(NbCas);
    for (int r = 1; r <= NbCas; ++r) {
        double alpha = 0;
        if (!LireValeur(TexteValeur(r), kAbsorptionMin, kAbsorptionMax, Texte("MSG_ERR_139", r), alpha)) {
            // Puts the user back on the refused cell; the rows after it are not read.
            GrilleCasAbsorption->setCurrentCell(r, 1);
            return;
        }
        Zone->SetAbsorption(r - 1, alpha);
    }
    Zone->SetDefinie(true);
    SetModalResult(mrOk);
}

void TDefinitionParametresEncombrementCas::ButtonDupliquerClick() {
    // Row 1 is the source and index i stands for row i + 2: with 3 cases, i takes 0 and 1 and
    // fills rows 2 and 3.
    Dupliquer(
        TexteValeur(1), "MSG_ERR_140", NbCas - 1, [this](int i) { return TexteValeur(i + 2); },
        [this](int i, const QString& t) { EcrireValeur(i + 2, t); });
}
