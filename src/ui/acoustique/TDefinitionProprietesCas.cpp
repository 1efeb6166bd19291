/*
 * Gives planes their acoustic property in case analysis, with a grid of one row per case for
 * absorption, loss in dB and transmission. Choosing planes, a property or a material fills the
 * grid; typing a loss recomputes the transmission and recolours the rows. ButtonAppliquerClick
 * checks the grid, creates or changes the property in the project, then assigns it to the selected
 * planes; OK applies first and then makes its own checks. `m_Remplissage` tells the window's own
 * writes from the user's typing, so code that changes cells must go through EcrireCellule or raise
 * that flag.
 */
#include "ui/acoustique/TDefinitionProprietesCas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <set>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TSelectionElementOctave.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

constexpr int kLargeurColonneAbsorption = 95;
constexpr int kHauteurLigneAbsorption = 20;
constexpr int kLignesVisiblesAbsorption = 12;

const QColor kNoir(0, 0, 0);
const QColor kRouge(255, 0, 0);

std::string TexteAbsorption(double alpha) { return FloatToStr(alpha); }
// At most two decimals are kept, so a loss read back from the grid can differ slightly from the
// one it came from.
std::string TexteAffaiblissement(double affaiblissement) { return FormatFloat("0.##", affaiblissement); }
// No transmission shows as "0": the pattern alone would give "e0", which does not read back.
std::string TexteTransmission(double tau) { return tau == 0 ? std::string("0") : FormatFloat("#.##e-0", tau); }

// The real of the text, or 0 when it is not one (as the grid's colouring counts it).
double ReelOuZero(const std::string& texte) {
    double valeur = 0;
    return TryStrToFloat(texte, valeur) ? valeur : 0;
}

}  // namespace

// The project is held by reference: the host must have one when the window is made, and it must
// outlive the window. The copy buffer takes its size here, while the rows are counted again at
// each show.
TDefinitionProprietesCas::TDefinitionProprietesCas(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), PertesCopiees(static_cast<size_t>(std::max(hote.Projet()->GetNbCas(), 0))),
      m_Hote(hote), m_Projet(*hote.Projet()) {
    setObjectName("DefinitionProprietesCas");
    setWindowTitle(QString::fromUtf8("Définition des propriétés acoustiques de plans"));
    SetHelpContext(21);

    LabelListePlans = CreerLabel(this, "LabelListePlans", "Plan à définir");
    ListePlans = Nommer(new QListWidget(this), "ListePlans");
    ListePlans->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TenirListeAuPlusLong(*ListePlans);   // its longest line whole
    LabelTypeDePlan = CreerLabel(this, "LabelTypeDePlan", "Type de plan :");
    ComboType = Nommer(new QComboBox(this), "ComboType");
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé :");
    EditLabel = CreerEdit(this, "EditLabel");

    GroupBoxAbsorptionAffaiblissement = CreerGroupe(this, "GroupBoxAbsorptionAffaiblissement",
                                                    "Absorption / affaiblissement (dB)/coef. transmission");
    StringGridAbsorptionAffaiblissement =
        Nommer(new QTableWidget(0, 4, GroupBoxAbsorptionAffaiblissement), "StringGridAbsorptionAffaiblissement");
    QTableWidget* grille = StringGridAbsorptionAffaiblissement;
    FixerCellules(*grille, 0, 1);
    grille->verticalHeader()->setDefaultSectionSize(kHauteurLigneAbsorption);
    grille->horizontalHeader()->setDefaultSectionSize(kLargeurColonneAbsorption);
    // The case names as wide as a column, so that the buttons below stay under their columns.
    grille->verticalHeader()->setMinimumWidth(kLargeurColonneAbsorption);
    grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grille->setSelectionBehavior(QAbstractItemView::SelectItems);
    grille->setTabKeyNavigation(true);
    grille->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SaisieReelleGrille(grille);
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width counts four columns even while two are hidden, so the window does not change size
    // when transmission is switched on or off.
    grille->setFixedSize(4 * kLargeurColonneAbsorption + 2 * grille->frameWidth() +
                             grille->verticalScrollBar()->sizeHint().width(),
                         kLignesVisiblesAbsorption * kHauteurLigneAbsorption + 2 * grille->frameWidth());
    CheckBoxTransmission =
        CreerControle<QCheckBox>(GroupBoxAbsorptionAffaiblissement, "CheckBoxTransmission", "Activer la transmission");
    ButtonDupliquerCol1 = CreerBouton(GroupBoxAbsorptionAffaiblissement, "ButtonDupliquerCol1", "Dupliquer");
    ButtonDupliquerCol2 = CreerBouton(GroupBoxAbsorptionAffaiblissement, "ButtonDupliquerCol2", "Dupliquer");
    ButtonCopier = CreerBouton(GroupBoxAbsorptionAffaiblissement, "ButtonCopier", "Copier");
    LabelMateriaux = CreerLabel(this, "LabelMateriaux", "Matériaux");
    ListeMateriau = Nommer(new QListWidget(this), "ListeMateriau");
    ListeMateriau->setSelectionMode(QAbstractItemView::SingleSelection);
    TenirListeAuPlusLong(*ListeMateriau);   // the longest material name whole
    QHBoxLayout* const ligneBoutons = CreerBarreAppliquerOKAnnuler(*this);

    // Lay out: the type and the name above the columns, so that a material's name takes the
    // window's width; then planes on the left, values in the middle, materials on the right.
    QHBoxLayout* const type = LigneTypeEtLibelle(*this, LabelTypeDePlan, ComboType, LabelLibelle, EditLabel);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(LabelListePlans);
    gauche->addWidget(ListePlans, 1);

    auto* valeurs = new QGridLayout(GroupBoxAbsorptionAffaiblissement);
    valeurs->addWidget(grille, 0, 0, 1, 4);
    valeurs->addWidget(ButtonDupliquerCol1, 1, 1);
    valeurs->addWidget(ButtonDupliquerCol2, 1, 2);
    valeurs->addWidget(CheckBoxTransmission, 2, 0, 1, 2);
    valeurs->addWidget(ButtonCopier, 2, 2);
    // The outer layout columns hold no button in this row; their minimum width keeps the two
    // "Dupliquer" buttons under the grid columns they copy.
    valeurs->setColumnMinimumWidth(0, kLargeurColonneAbsorption);
    valeurs->setColumnMinimumWidth(3, kLargeurColonneAbsorption);

    auto* droite = new QVBoxLayout;
    droite->addWidget(LabelMateriaux);
    droite->addWidget(ListeMateriau, 1);

    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addWidget(GroupBoxAbsorptionAffaiblissement);
    haut->addLayout(droite, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(type);
    principal->addLayout(haut);
    principal->addLayout(ligneBoutons);
    resize(980, 420);

    // Handlers.
    connect(ButtonDupliquerCol1, &QPushButton::clicked, this, [this] { ButtonDupliquerCol1Click(); });
    connect(ButtonDupliquerCol2, &QPushButton::clicked, this, [this] { ButtonDupliquerCol2Click(); });
    connect(ButtonCopier, &QPushButton::clicked, this, [this] { ButtonCopierClick(); });
    // `clicked` comes from the user only, not from setChecked, so SelectionPlan can set the box
    // without starting this handler. The same holds for `activated` on the combo box and
    // setCurrentIndex.
    connect(CheckBoxTransmission, &QCheckBox::clicked, this, [this] { CheckBoxTransmissionClick(); });
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeChange(); });
    connect(ListeMateriau, &QListWidget::itemClicked, this, [this] { SelectionMateriau(); });
    connect(ListeMateriau, &QListWidget::itemActivated, this, [this] { SelectionMateriau(); });
    connect(ListePlans, &QListWidget::itemSelectionChanged, this, [this] {
        // When a single property is edited, the list of planes does not drive the fields.
        if (GetTypeDePlanEdite() == kChoixPropriete) SelectionPlan(true);
    });
    connect(grille, &QTableWidget::cellChanged, this, [this](int ligne, int colonne) {
        // Without this test each text or colour set by the window itself would be handled as
        // typing.
        if (!m_Remplissage) StringGridAbsorptionAffaiblissementSetEditText(ligne, colonne);
    });
}

TDefinitionProprietesCas::~TDefinitionProprietesCas() = default;

// --- The grid ---

std::string TDefinitionProprietesCas::TexteCellule(int ligne, int colonne) const {
    const QTableWidgetItem* cellule = StringGridAbsorptionAffaiblissement->item(ligne, colonne);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

// Writes a cell without starting the typing handler, so neither the transmission nor the colours
// follow; callers finish with RedessinerGrille or use SaisirCellule.
void TDefinitionProprietesCas::EcrireCellule(int ligne, int colonne, const std::string& texte) {
    QTableWidgetItem* cellule = StringGridAbsorptionAffaiblissement->item(ligne, colonne);
    if (!cellule) return;
    // The former state is put back rather than false, so that a write made inside a longer fill
    // does not end that fill's protection.
    const bool avant = m_Remplissage;
    m_Remplissage = true;
    cellule->setText(VersQ(texte));
    m_Remplissage = avant;
}

// Writes a cell as if the user had typed it: the change signal is held back, then its handler is
// called once by hand.
void TDefinitionProprietesCas::SaisirCellule(int ligne, int colonne, const std::string& texte) {
    EcrireCellule(ligne, colonne, texte);
    StringGridAbsorptionAffaiblissementSetEditText(ligne, colonne);
}

void TDefinitionProprietesCas::StringGridAbsorptionAffaiblissementSetEditText(int ligne, int colonne) {
    // Only the loss determines another cell. A loss that is not a number blanks the transmission
    // instead of leaving the old one beside it.
    if (colonne == COL_AFFAIBLISSEMENT) {
        double affaiblissement = 0;
        const bool lu = TryStrToFloat(TexteCellule(ligne, colonne), affaiblissement);
        EcrireCellule(ligne, COL_TRANSMISSION, lu ? TexteTransmission(AffaiblissementEnTransmission(affaiblissement)) : "");
    }
    // The whole grid is redrawn because one value decides the colour of its entire row.
    RedessinerGrille();
}

bool TDefinitionProprietesCas::LigneHorsLimites(int ligne) const {
    // Hidden transmissions keep their texts but must not count. With absorption 0.7 and
    // transmission 0.4 the sum is 1.1 and the row is out of range; with the columns hidden, the
    // same row counts 0.7 and passes.
    const double tau = m_QuatreColonnes ? ReelOuZero(TexteCellule(ligne, COL_TRANSMISSION)) : 0;
    const double alpha = ReelOuZero(TexteCellule(ligne, COL_ABSORPTION));
    return tau > 1 || tau < 0 || alpha > 1 || alpha < 0 || alpha + tau > 1;
}

// Colours one cell, and also locks the list of planes as soon as a row is out of range, so that no
// other plane can be chosen over bad values. A corrected row turns black at once, but the list is
// given back by VerifierValeurs.
void TDefinitionProprietesCas::StringGridAbsorptionAffaiblissementDrawCell(int ligne, int colonne) {
    QTableWidgetItem* cellule = StringGridAbsorptionAffaiblissement->item(ligne, colonne);
    if (!cellule) return;
    QColor couleur = kNoir;
    if (LigneHorsLimites(ligne)) {
        couleur = kRouge;
        ListePlans->setEnabled(false);
    } else if (colonne == COL_TRANSMISSION) {
        // Greyed like a disabled text, because this column is computed and not typed.
        couleur = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    const bool avant = m_Remplissage;
    m_Remplissage = true;
    // Setting a colour raises the cell's change signal just as a text does, hence the flag around
    // it; a cell that already has the right colour is left alone.
    if (cellule->foreground().color() != couleur) cellule->setForeground(couleur);
    m_Remplissage = avant;
}

void TDefinitionProprietesCas::RedessinerGrille() {
    for (int r = 0; r < StringGridAbsorptionAffaiblissement->rowCount(); ++r)
        for (int c = 0; c < StringGridAbsorptionAffaiblissement->columnCount(); ++c)
            StringGridAbsorptionAffaiblissementDrawCell(r, c);
}

void TDefinitionProprietesCas::ViderValeurs() {
    EditLabel->clear();
    for (int r = 0; r < StringGridAbsorptionAffaiblissement->rowCount(); ++r)
        for (int c = COL_ABSORPTION; c <= COL_TRANSMISSION; ++c) EcrireCellule(r, c, "");
    // Blank cells count as 0, so this clears any red left by the previous values.
    RedessinerGrille();
}

void TDefinitionProprietesCas::AfficherPropriete(const CProprieteAcoustique& propriete) {
    EditLabel->setText(VersQ(propriete.GetLibelle()));
    for (int r = 0; r < StringGridAbsorptionAffaiblissement->rowCount(); ++r) {
        // The three values are written directly from the property. Going through SaisirCellule
        // would recompute the transmission from a loss already rounded to two decimals.
        EcrireCellule(r, COL_ABSORPTION, TexteAbsorption(propriete.GetAbsorption(r)));
        EcrireCellule(r, COL_AFFAIBLISSEMENT, TexteAffaiblissement(propriete.GetAffaiblissement(r)));
        EcrireCellule(r, COL_TRANSMISSION, TexteTransmission(propriete.GetTransmission(r)));
    }
    RedessinerGrille();
}

std::vector<int> TDefinitionProprietesCas::LignesChoisies() const {
    // A set, so that a row covered by several selected ranges comes out once, and in ascending
    // order.
    std::set<int> lignes;
    for (const QTableWidgetSelectionRange& plage : StringGridAbsorptionAffaiblissement->selectedRanges())
        for (int r = plage.topRow(); r <= plage.bottomRow(); ++r) lignes.insert(r);
    // Without a selection the current row is taken; without a current row the result is empty and
    // callers do nothing.
    if (lignes.empty() && StringGridAbsorptionAffaiblissement->currentRow() >= 0)
        lignes.insert(StringGridAbsorptionAffaiblissement->currentRow());
    return {lignes.begin(), lignes.end()};
}

void TDefinitionProprietesCas::Dupliquer(int colonne) {
    const std::string texte = TexteCellule(0, colonne);
    // Each copy passes as typed, so duplicating the loss of the first case also updates the
    // transmission of the others.
    for (int r = 1; r < StringGridAbsorptionAffaiblissement->rowCount(); ++r) SaisirCellule(r, colonne, texte);
}

void TDefinitionProprietesCas::ButtonCopierClick() {
    // The grid may have more or fewer rows than the buffer made in the constructor; only the rows
    // both have are copied.
    const int n = std::min<int>(StringGridAbsorptionAffaiblissement->rowCount(), static_cast<int>(PertesCopiees.size()));
    // The button's caption is the only record of whether the next click copies or pastes, so it
    // must be one of these two language texts; with any other caption the click does nothing.
    if (DepuisQ(ButtonCopier->text()) == Texte("LIB_ButtonCopier")) {
        ButtonCopier->setText(VersQ(Texte("LIB_ButtonColler")));
        for (int r = 0; r < n; ++r) PertesCopiees[r] = TexteCellule(r, COL_AFFAIBLISSEMENT);
    } else if (DepuisQ(ButtonCopier->text()) == Texte("LIB_ButtonColler")) {
        ButtonCopier->setText(VersQ(Texte("LIB_ButtonCopier")));
        // Only losses are pasted; passing them as typed fills in the transmissions.
        for (int r = 0; r < n; ++r) SaisirCellule(r, COL_AFFAIBLISSEMENT, PertesCopiees[r]);
    }
}

void TDefinitionProprietesCas::AfficherTransmission(bool visible, bool active) {
    CheckBoxTransmission->setVisible(visible);
    // Set before the title, the columns and the redraw, which all depend on it. The columns show
    // only when the planes can transmit (`visible`) and the box is ticked (`active`).
    m_QuatreColonnes = visible && active;
    GroupBoxAbsorptionAffaiblissement->setTitle(VersQ(
        Texte(m_QuatreColonnes ? "LIB_GroupBoxAbsorptionAffaiblissement" : "LIB_GroupBoxAbsorption")));
    // Hidden columns keep their texts, shown again with the columns.
    StringGridAbsorptionAffaiblissement->setColumnHidden(COL_AFFAIBLISSEMENT, !m_QuatreColonnes);
    StringGridAbsorptionAffaiblissement->setColumnHidden(COL_TRANSMISSION, !m_QuatreColonnes);
    ButtonDupliquerCol2->setVisible(m_QuatreColonnes);
    ButtonCopier->setVisible(m_QuatreColonnes);
    ButtonDupliquerCol1->setVisible(true);
    RedessinerGrille();
}

// Returns 1 when the grid can be applied and -1 after a message. Numbers are checked over the
// whole grid before ranges, because LigneHorsLimites counts an unreadable text as 0 and would let
// it through.
int TDefinitionProprietesCas::VerifierValeurs() {
    QTableWidget* grille = StringGridAbsorptionAffaiblissement;
    const int derniere = NbColonnes() - 1;
    for (int r = 0; r < grille->rowCount(); ++r)
        for (int c = COL_ABSORPTION; c <= derniere; ++c) {
            double valeur = 0;
            if (TryStrToFloat(TexteCellule(r, c), valeur)) continue;
            Message(Texte("MSG_ERR_192"));
            // Shows the user the first cell that does not read as a number.
            grille->setCurrentCell(r, c);
            grille->setFocus();
            return -1;
        }
    for (int r = 0; r < grille->rowCount(); ++r)
        if (LigneHorsLimites(r)) {
            Message(Texte("MSG_ERR_602"));
            return -1;
        }
    // Undoes the lock set by StringGridAbsorptionAffaiblissementDrawCell.
    ListePlans->setEnabled(true);
    return 1;
}

// --- Show and close ---

void TDefinitionProprietesCas::FormShow() {
    SetHelpContext(21);
    // Without the whole material file the list holds what was read; the window works all the same.
    if (ChargerMateriaux(*ListeMateriau) != 1) Message(Texte("MSG_ERR_195"));
    ListeMateriau->clearSelection();
    ButtonOK->setEnabled(true);
    // Applying without closing makes sense only when planes are being given a property.
    ButtonAppliquer->setEnabled(GetTypeDePlanEdite() == kChoixPropriete);

    // One row per case, its number in the fixed column.
    {
        // Rebuilding the list changes its selection; blocked, it does not start SelectionPlan
        // before the rows and the combo box are ready.
        const QSignalBlocker bloque(ListePlans);
        QTableWidget* grille = StringGridAbsorptionAffaiblissement;
        const bool avant = m_Remplissage;
        m_Remplissage = true;
        // The number of cases is read at each show, and every cell gets a new item, so nothing
        // typed earlier remains.
        grille->setRowCount(m_Projet.GetNbCas());
        for (int r = 0; r < grille->rowCount(); ++r)
            for (int c = COL_CAS; c <= COL_TRANSMISSION; ++c) {
                auto* cellule = new QTableWidgetItem(c == COL_CAS ? VersQ(Texte("LIB_Cas") + IntToStr(r + 1)) : QString());
                if (c == COL_CAS) {
                    cellule->setFlags(Qt::ItemIsEnabled);
                } else if (c == COL_TRANSMISSION) {
                    // Computed from the loss: no key reaches it.
                    cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                }
                grille->setItem(r, c, cellule);
            }
        m_Remplissage = avant;

        RemplirComboType(*ComboType, &m_Projet);
        ConstruireListePlans(*ListePlans, &m_Projet);
    }
    EditLabel->clear();
    if (GetTypeDePlanEdite() == kChoixPropriete)
        SelectionPlan(false);
    else
        ComboTypeChange();
    // Comes after the fill, since SelectionPlan may have shown the transmission columns: the
    // window opens with absorption alone.
    AfficherTransmission(false, false);
    if (StringGridAbsorptionAffaiblissement->rowCount() > 0) StringGridAbsorptionAffaiblissement->setCurrentCell(0, COL_ABSORPTION);
}

void TDefinitionProprietesCas::FormClose() {
    // A geometry window's chooser leaves the views to its opener.
    if (DepuisGeometrie) return;
    // Deselect before refreshing, so that the views are redrawn without the highlighted planes.
    m_Projet.DeselectionnerTout();
    m_Hote.RafraichirVues();
}

// --- Planes, property, materials ---

int TDefinitionProprietesCas::IndiceTravail() const {
    // Item 0 of the combo box stands for a new property and item k for the property at index k -
    // 1: item 3 gives 2, item 0 gives -1. Callers read a negative result as "no existing
    // property".
    if (GetTypeDePlanEdite() == kChoixPropriete) return ComboType->currentIndex() - 1;
    return GetTypeDePlanEdite();
}

void TDefinitionProprietesCas::SelectionPlan(bool depuisListe) {
    SurlignerSelection(*ListePlans, m_Projet);
    if (depuisListe) m_Hote.RafraichirVues();
    const std::vector<int> selection = LignesSelectionnees(*ListePlans);
    // With nothing selected the fields keep what they show.
    if (selection.empty()) return;

    const SEtatSelection etat = EtatSelection(selection);
    if (etat.TransmissionConnue) {
        CheckBoxTransmission->setVisible(etat.PeutTransmettre);
        if (etat.PeutTransmettre) {
            const QSignalBlocker bloque(CheckBoxTransmission);
            CheckBoxTransmission->setChecked(etat.TransmissionCochee);
        }
        // Placed after the box is set, since its state decides whether the loss and transmission
        // columns appear.
        AfficherTransmission(etat.PeutTransmettre, CheckBoxTransmission->isChecked());
    }
    if (etat.ProprieteCommune && etat.Propriete) {
        AfficherPropriete(*etat.Propriete);
        // Properties are numbered from 1, after the "new" item, so the number is also the item:
        // property 3 selects item 3, which IndiceTravail turns back into index 2. A number outside
        // the list falls back to item 0.
        const int item = etat.Propriete->GetNumero();
        ComboType->setCurrentIndex(item >= 0 && item < ComboType->count() ? item : 0);
    } else {
        // Planes with different properties, or with none, show blank values and are set up for a
        // new property.
        ViderValeurs();
        ComboType->setCurrentIndex(0);
    }
}

void TDefinitionProprietesCas::CheckBoxTransmissionClick() {
    const bool coche = CheckBoxTransmission->isChecked();
    for (int i : LignesSelectionnees(*ListePlans)) {
        // Planes that cannot transmit are passed over; if none of the selected ones can, the
        // columns stay as they were.
        if (i >= static_cast<int>(TransmissionPossible.size()) || !TransmissionPossible[i]) continue;
        // Only the window's own record changes here; AffecterAuxLignes carries it to the faces
        // when the property is applied.
        if (i < static_cast<int>(TransmissionActive.size())) TransmissionActive[i] = coche;
        AfficherTransmission(true, coche);
    }
    // Called for the absorption column, the handler only recolours: losses and transmissions are
    // kept.
    for (int r = 0; r < StringGridAbsorptionAffaiblissement->rowCount(); ++r)
        StringGridAbsorptionAffaiblissementSetEditText(r, COL_ABSORPTION);
}

void TDefinitionProprietesCas::ComboTypeChange() {
    const int indice = IndiceTravail();
    // A null result, for a new property or an index without one, leads to blank fields.
    const CProprieteAcoustique* propriete = indice >= 0 ? m_Projet.ChercherProprieteAcoustique(indice) : nullptr;
    if (propriete)
        AfficherPropriete(*propriete);
    else
        ViderValeurs();
}

void TDefinitionProprietesCas::SelectionMateriau() {
    TSelectionElementOctave selection(this);
    selection.Mode = TSelectionElementOctave::MODE_MATERIAU;
    const QList<QListWidgetItem*> choisis = ListeMateriau->selectedItems();
    // -1 tells the chooser that no material is selected.
    selection.IndiceElement = choisis.isEmpty() ? -1 : ListeMateriau->row(choisis.front());
    if (Services().MontrerModal(selection) != mrOk) return;
    // The same material values go to each chosen row, and cancelling the chooser leaves the grid
    // untouched.
    for (int r : LignesChoisies()) {
        EcrireCellule(r, COL_ABSORPTION, TexteAbsorption(selection.Valeur1));
        if (!m_QuatreColonnes) continue;
        // The loss is derived from the chosen transmission, which is then written itself; typing
        // the rounded loss instead would shift it.
        EcrireCellule(r, COL_AFFAIBLISSEMENT, TexteAffaiblissement(TransmissionEnAffaiblissement(selection.Valeur2)));
        EcrireCellule(r, COL_TRANSMISSION, TexteTransmission(selection.Valeur2));
    }
    RedessinerGrille();
}

// --- Appliquer and OK ---

void TDefinitionProprietesCas::AffecterAuxLignes(CProprieteAcoustique* propriete) {
    std::vector<int> affectees;
    bool confirme = false;
    for (int i : LignesSelectionnees(*ListePlans)) {
        if (i >= static_cast<int>(ProprietesPlans.size())) break;
        // The question comes once, at the first plane that already has a different property. On No
        // the loop stops there, but planes handled before it keep the new property: with A free
        // and B already assigned, A is changed and B is not.
        if (ProprietesPlans[i] && ProprietesPlans[i] != propriete && !confirme) {
            if (Message(Texte("MSG_QUES_016"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
                break;
            confirme = true;
        }
        ProprietesPlans[i] = propriete;
        affectees.push_back(i);
    }
    // The main menu's faces change at once; a geometry window writes its own entity after OK.
    if (DepuisGeometrie) return;
    for (int i : affectees) {
        // A face transmits only if its plane both can and has been ticked; the size tests make a
        // plane without an entry count as not transmitting.
        const bool transmet = i < static_cast<int>(TransmissionPossible.size()) && TransmissionPossible[i] &&
                              i < static_cast<int>(TransmissionActive.size()) && TransmissionActive[i];
        // The face is found by parsing the line's text, so the format of the list's lines and
        // LireLignePlan must change together.
        EcrireLigneDansEntite(m_Projet, LireLignePlan(DepuisQ(ListePlans->item(i)->text())), ProprietesPlans[i], transmet);
    }
}

void TDefinitionProprietesCas::ButtonAppliquerClick() {
    // Refusals set mrNone because ButtonOKClick runs this method first and must not close the
    // window on bad values.
    if (VerifierValeurs() != 1) {
        SetModalResult(mrNone);
        return;
    }
    // A label that would split the property's record is refused before anything is written.
    const std::string libelle = DepuisQ(EditLabel->text());
    // A throwaway property of one case tries the label, so the project's own property is not
    // touched by a refused one.
    if (CProprieteAcoustique essai(1); essai.SetLibelle(libelle) != 1) {
        Message(Texte("MSG_LIBELLE_REFUSE"));
        EditLabel->setFocus();
        SetModalResult(mrNone);
        return;
    }

    const int n = StringGridAbsorptionAffaiblissement->rowCount();
    auto absorption = [this](int r) { return ReelOuZero(TexteCellule(r, COL_ABSORPTION)); };
    auto transmission = [this](int r) { return ReelOuZero(TexteCellule(r, COL_TRANSMISSION)); };
    CProprieteAcoustique* appliquee = nullptr;
    const int indice = IndiceTravail();
    if (indice < 0) {
        // A new property, numbered after the last; tau stays 0 while transmission is hidden.
        auto nouvelle = std::make_unique<CProprieteAcoustique>(m_Projet.GetNbCas());
        // With 4 properties in the project the new one gets number 5.
        nouvelle->SetNumero(m_Projet.GetNbProprietesAcoustiques() + 1);
        nouvelle->SetLibelle(libelle);
        for (int r = 0; r < n; ++r) {
            nouvelle->SetAbsorption(r, absorption(r));
            if (m_QuatreColonnes) nouvelle->SetTransmission(r, transmission(r));
        }
        // The pointer is taken before ownership moves to the project, because the planes are
        // assigned through it afterwards.
        CProprieteAcoustique* ajoutee = nouvelle.get();
        if (m_Projet.AjouterProprieteAcoustique(std::move(nouvelle)) != 1) {
            Message(Texte("MSG_ERR_193"));
            SetModalResult(mrNone);
            return;
        }
        appliquee = ajoutee;
        if (GetTypeDePlanEdite() == kChoixPropriete) {
            RemplirComboType(*ComboType, &m_Projet);
            // Selects the property just added, so that applying again changes it instead of
            // creating another.
            ComboType->setCurrentIndex(ComboType->count() - 1);
        }
    } else {
        appliquee = m_Projet.ChercherProprieteAcoustique(indice);
        if (!appliquee) return;
        // Reals are compared within a tolerance because they have passed through text. The search
        // stops at the first difference, and hidden transmissions are neither compared nor
        // written, so the property keeps its own.
        bool change = appliquee->GetLibelle() != libelle;
        for (int r = 0; r < n && !change; ++r)
            change = !EgaliteReels(absorption(r), appliquee->GetAbsorption(r), kToleranceValeurs) ||
                     (m_QuatreColonnes &&
                      !EgaliteReels(transmission(r), appliquee->GetTransmission(r), kToleranceValeurs));
        if (change) {
            // The property may be shared by other planes, hence the question. On No neither the
            // property nor the selected planes change.
            if (Message(Texte("MSG_QUES_015"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) != IDYES)
                return;
            appliquee->SetLibelle(libelle);
            for (int r = 0; r < n; ++r) {
                appliquee->SetAbsorption(r, absorption(r));
                if (m_QuatreColonnes) appliquee->SetTransmission(r, transmission(r));
            }
            m_Projet.SetModifie(true);
        }
    }
    // When a single property is edited there is no plane to assign.
    if (GetTypeDePlanEdite() == kChoixPropriete) AffecterAuxLignes(appliquee);
}

void TDefinitionProprietesCas::ButtonOKClick() {
    // A refusal inside leaves mrNone, and nothing below sets the result back to OK.
    ButtonAppliquerClick();
    if (!ConfirmerEcrans(*ListePlans)) {
        SetModalResult(mrNone);
        return;
    }
    // A geometry window needs a property for each plane it asked about, so one left null keeps the
    // window open; from the main menu, planes may stay without one.
    if (DepuisGeometrie && GetTypeDePlanEdite() == kChoixPropriete &&
        std::find(ProprietesPlans.begin(), ProprietesPlans.end(), nullptr) != ProprietesPlans.end()) {
        Message(Texte("MSG_ERR_194"));
        SetModalResult(mrNone);
    }
}
