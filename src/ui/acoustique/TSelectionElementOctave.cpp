/*
 * Shows the values of one database entry by octave band and returns those of the selected row.
 * FormShow looks the entry up from Mode and IndiceElement, fills the table through RemplirBandes
 * and resets the results; ButtonOKClick later parses the selected cells through ValeurAffichee.
 * The table text is thus the only store of the values between showing and OK. AjusterTableau runs
 * at construction and again at the end of FormShow, because the headings, values and number of
 * columns depend on the mode.
 */
#include "ui/acoustique/TSelectionElementOctave.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// Bands 0 to 6, which the doubling in RemplirBandes makes 125 Hz to 8000 Hz.
constexpr int kNbBandes = 7;
constexpr int kHauteurLigneTableau = 20;
// Least width of a column in pixels, and the room kept for a second value column when there is
// none.
constexpr int kLargeurColonneTableau = 135;

// A cell the user cannot type into.
QTableWidgetItem* Cellule(const std::string& texte) {
    auto* cellule = new QTableWidgetItem(VersQ(texte));
    cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cellule;
}

}  // namespace

TSelectionElementOctave::TSelectionElementOctave(QWidget* parent) : TFormHalvane(parent) {
    setObjectName("SelectionElementOctave");
    setWindowTitle(QString::fromUtf8("Sélection"));

    LabelEntite = CreerLabel(this, "LabelEntite", "Entité :");
    EditLabel = CreerEdit(this, "EditLabel");
    EditLabel->setReadOnly(true);
    LabelFrequence = CreerLabel(this, "LabelFrequence", "Fréquence");
    LabelElement1 = CreerLabel(this, "LabelElement1", "Elément 1 :");
    LabelElement2 = CreerLabel(this, "LabelElement2", "Elément 2 :");
    StringGridTableau = Nommer(new QTableWidget(kNbBandes, 3, this), "StringGridTableau");
    FixerCellules(*StringGridTableau, 0, 1);
    StringGridTableau->horizontalHeader()->setDefaultSectionSize(kLargeurColonneTableau);
    StringGridTableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridTableau->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridTableau->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AjusterTableau fixes the table's size to hold its rows and columns, so scroll bars would
    // only take room from them.
    StringGridTableau->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridTableau->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    // Created before AjusterTableau is called, which sets its column widths. It has no parent
    // until addLayout hands it to the window's main layout.
    m_Titres = new QGridLayout;
    m_Titres->addWidget(LabelEntite, 0, 0);
    m_Titres->addWidget(EditLabel, 0, 1, 1, 2);
    m_Titres->addWidget(LabelFrequence, 1, 0);
    m_Titres->addWidget(LabelElement1, 1, 1);
    m_Titres->addWidget(LabelElement2, 1, 2);
    // The window has no layout yet at this point, so the last step of AjusterTableau, which
    // activates it, is skipped.
    AjusterTableau();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(m_Titres);
    principal->addWidget(StringGridTableau);
    principal->addLayout(barre.Ligne);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// `valeurs` returns a std::array whose size decides how many value columns are written: two for a
// material, one for a source type. The caller sets the table's column count first, so that each
// value has a column to go to.
template <typename Valeurs>
void TSelectionElementOctave::RemplirBandes(Valeurs valeurs) {
    StringGridTableau->setRowCount(kNbBandes);
    for (int bande = 0; bande < kNbBandes; ++bande) {
        // Each band doubles the one before: band 3 gives 125 * 8 = 1000, band 6 gives 125 * 64 =
        // 8000.
        StringGridTableau->setItem(bande, 0, Cellule(FloatToStr(125.0 * (1 << bande)) + " " + Texte("LIB_Hz")));
        const auto textes = valeurs(bande);
        // Value i goes to column i + 1, as column 0 holds the band. setItem deletes the item it
        // replaces, so the table can be refilled at each showing.
        for (size_t i = 0; i < textes.size(); ++i)
            StringGridTableau->setItem(bande, static_cast<int>(i) + 1, Cellule(FloatToStr(textes[i])));
    }
    // Selects the first band, so that OK has a row to read even if the user clicks none.
    StringGridTableau->setCurrentCell(0, 1);
}

void TSelectionElementOctave::AjusterTableau() {
    QTableWidget* grille = StringGridTableau;
    const int hauteur = HauteurLigneGrille(*grille, kHauteurLigneTableau);
    grille->verticalHeader()->setDefaultSectionSize(hauteur);
    // The bands, in the row titles, take the room of a column under their heading.
    QHeaderView* bandes = grille->verticalHeader();
    const int largeurBandes =
        std::max({kLargeurColonneTableau, bandes->sizeHint().width(), LabelFrequence->sizeHint().width()});
    bandes->setMinimumWidth(largeurBandes);
    m_Titres->setColumnMinimumWidth(0, largeurBandes);
    const QLabel* titres[] = {LabelElement1, LabelElement2};
    // Covers both value headings even when the table has only two columns. The width
    // ElargirColonne returns is given to the heading as well, which keeps it lined up with its
    // column; without a column the heading takes the minimum.
    for (int c = 1; c < 3; ++c) {
        const int minimum = std::max(kLargeurColonneTableau, titres[c - 1]->sizeHint().width());
        m_Titres->setColumnMinimumWidth(c, c < grille->columnCount() ? ElargirColonne(*grille, c, minimum) : minimum);
    }
    // A missing value column keeps its room, empty, as the headings above keep theirs.
    int largeur = LargeurColonnes(*grille);
    for (int c = grille->columnCount(); c < 3; ++c) largeur += kLargeurColonneTableau;
    // The frame counts on both sides: with rows of 20 pixels and a frame of 1, the height is 7 *
    // 20 + 2 = 142.
    grille->setFixedSize(largeur + 2 * grille->frameWidth(), kNbBandes * hauteur + 2 * grille->frameWidth());
    // The window takes its new size now, not when the event loop next runs.
    if (layout()) layout()->activate();
}

void TSelectionElementOctave::FormShow() {
    CBdd* bdd = CBdd::Instance();
    // No element until one is found: OK has nothing to hand back.
    ButtonOK->setEnabled(false);
    if (Mode == MODE_MATERIAU) {
        // Band, absorption and transmission; set before RemplirBandes writes into these columns.
        StringGridTableau->setColumnCount(3);
        LabelEntite->setText(VersQ(Texte("LIB_EntiteMateriau")));
        LabelElement1->setText(VersQ(Texte("LIB_ElementCoefficientAbsorption")));
        LabelElement2->setText(VersQ(Texte("LIB_ElementCoefficientAffaiblissement")));
        SetHelpContext(47);
        const CProprieteAcoustique* materiau = bdd->GetMateriau(IndiceElement);
        if (!materiau) {
            Message(Texte("MSG_ERR_497"));
        } else {
            EditLabel->setText(VersQ(materiau->GetLibelle()));
            RemplirBandes([materiau](int bande) {
                return std::array<double, 2>{materiau->GetAbsorption(bande), materiau->GetTransmission(bande)};
            });
            ButtonOK->setEnabled(true);
        }
    } else if (Mode == MODE_TYPE_SOURCE) {
        StringGridTableau->setColumnCount(2);
        LabelEntite->setText(VersQ(Texte("LIB_EntiteSource")));
        LabelElement1->setText(VersQ(Texte("LIB_ElementNiveau")));
        LabelElement2->clear();
        SetHelpContext(48);
        const CTypeSourceAcoustique* type = bdd->GetTypeSource(IndiceElement);
        if (!type) {
            Message(Texte("MSG_ERR_496"));
        } else {
            EditLabel->setText(VersQ(type->GetLibelle()));
            RemplirBandes([type](int bande) { return std::array<double, 1>{type->GetNiveau(bande)}; });
            ButtonOK->setEnabled(true);
        }
    }
    // Must follow the texts and values set above, since the widths are measured from them.
    AjusterTableau();
    // Cleared at each showing, so that values from an earlier OK do not remain after a cancel.
    Valeur1 = 0;
    Valeur2 = 0;
}

// Parses the displayed text, so the result has the precision FloatToStr gave it. With no current
// row the item is null and the result is 0.
double TSelectionElementOctave::ValeurAffichee(int colonne) const {
    const QTableWidgetItem* cellule = StringGridTableau->item(StringGridTableau->currentRow(), colonne);
    double valeur = 0;
    if (!cellule || !TryStrToFloat(DepuisQ(cellule->text()), valeur)) return 0;
    return valeur;
}

void TSelectionElementOctave::ButtonOKClick() {
    if (StringGridTableau->currentRow() < 0) StringGridTableau->setCurrentCell(0, 1);
    if (Mode == MODE_TYPE_SOURCE) {
        // Valeur2 keeps the 0 that FormShow gave it.
        Valeur1 = ValeurAffichee(1);
    } else if (Mode == MODE_MATERIAU) {
        Valeur1 = ValeurAffichee(1);
        Valeur2 = ValeurAffichee(2);
    }
}
