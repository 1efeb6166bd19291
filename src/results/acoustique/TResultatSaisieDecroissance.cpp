/*
 * Builds and runs the window in which levels are typed along one direction of a decay zone. The
 * choice narrows from zone to direction to band, and each change refreshes what depends on it:
 * directions first, then columns, then values. Zone, Direction, Cellule and IndiceNiveau work out
 * the current target from the combo boxes at every call, so no copy of the selection is kept.
 * Typed values stay in the one-row grid until ButtonAppliquerClick checks them all and stores them
 * in the cells; changing a choice before that replaces them with the stored levels.
 */
#include "results/acoustique/TResultatSaisieDecroissance.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "calculation/CartographieImportee.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// One more pixel is added wherever a label or the grid is sized from this, so a column counts for
// 65.
constexpr int kLargeurColonneDistance = 64;
// Both arrays run parallel to m_Distances and to the grid's columns: index 2 is the 6 m label over
// column 2. A change in one needs the same change in the others.
constexpr const char* kNomsDistances[] = {"Label3m", "Label4m", "Label6m", "Label8m", "Label12m", "Label16m", "Label24m"};
constexpr const char* kTextesDistances[] = {"3 m", "4 m", "6 m", "8 m", "12 m", "16 m", "24 m"};

// The list is not editable, so its text is always one of its items; Direction() relies on this
// when it turns the text back into an index.
QComboBox* Liste(QWidget* parent, const char* nom) {
    auto* liste = Nommer(new QComboBox(parent), nom);
    liste->setEditable(false);
    liste->setMinimumWidth(120);
    return liste;
}

}  // namespace

// Builds the controls with no data in them; the grid starts with no columns and AjusterColonnes
// adds them once a zone and direction are known.
TResultatSaisieDecroissance::TResultatSaisieDecroissance(CProjet& projet, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Projet(projet) {
    setObjectName("ResultatSaisieDecroissance");
    setWindowTitle(QString::fromUtf8("Saisie zone de décroissance"));
    SetHelpContext(39);

    LabelNoSource = CreerLabel(this, "LabelNoSource", "Source N° : ");
    ComboSource = Liste(this, "ComboSource");
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé : ");
    EditLabel = CreerEdit(this, "EditLabel");
    EditLabel->setReadOnly(true);
    LabelDirection = CreerLabel(this, "LabelDirection", "Direction : ");
    ComboDirection = Liste(this, "ComboDirection");
    LabelTraitement = CreerLabel(this, "LabelTraitement", "Octaves et dB(A) : ");
    ComboCas = Liste(this, "ComboCas");
    auto* choix = new QGridLayout;
    choix->addWidget(LabelNoSource, 0, 0);
    choix->addWidget(ComboSource, 0, 1);
    choix->addWidget(LabelLibelle, 0, 2);
    choix->addWidget(EditLabel, 0, 3);
    choix->addWidget(LabelDirection, 1, 0);
    choix->addWidget(ComboDirection, 1, 1);
    choix->addWidget(LabelTraitement, 1, 2);
    choix->addWidget(ComboCas, 1, 3);
    choix->setColumnStretch(3, 1);

    // The distances over the value row, one label per column.
    GroupBoxValeurDecrois =
        CreerGroupe(this, "GroupBoxValeurDecrois", "Valeurs en fonction de la distance à la source");
    LabelValeursDecrois = CreerLabel(GroupBoxValeurDecrois, "LabelValeursDecrois", "Valeurs (dB) :");
    LineValeur1 = Nommer(new QTableWidget(1, 0, GroupBoxValeurDecrois), "LineValeur1");
    FixerCellules(*LineValeur1, 0, 0);
    LineValeur1->horizontalHeader()->setDefaultSectionSize(kLargeurColonneDistance);
    // Its one row shows whole, at a larger text too.
    const int hauteurLigne = HauteurLigneGrille(*LineValeur1, 24);
    LineValeur1->verticalHeader()->setDefaultSectionSize(hauteurLigne);
    LineValeur1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LineValeur1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is exactly one row plus the frame above and below; with both scroll bars off,
    // nothing else takes space.
    LineValeur1->setFixedHeight(hauteurLigne + 2 * LineValeur1->frameWidth());
    LineValeur1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* distances = new QHBoxLayout;
    distances->setSpacing(0);
    distances->setContentsMargins(LineValeur1->frameWidth(), 0, 0, 0);
    for (size_t i = 0; i < m_Distances.size(); ++i) {
        m_Distances[i] = CreerLabel(GroupBoxValeurDecrois, kNomsDistances[i], kTextesDistances[i]);
        m_Distances[i]->setFixedWidth(kLargeurColonneDistance + 1);
        m_Distances[i]->setAlignment(Qt::AlignCenter);
        distances->addWidget(m_Distances[i]);
    }
    distances->addStretch();
    // The named members point to the same labels as the array, which serves the loops.
    Label3m = m_Distances[0], Label4m = m_Distances[1], Label6m = m_Distances[2], Label8m = m_Distances[3];
    Label12m = m_Distances[4], Label16m = m_Distances[5], Label24m = m_Distances[6];
    ButtonAppliquer = CreerBouton(GroupBoxValeurDecrois, "ButtonAppliquer", "Appliquer");
    auto* valeurs = new QGridLayout(GroupBoxValeurDecrois);
    valeurs->addLayout(distances, 0, 1);
    valeurs->addWidget(LabelValeursDecrois, 1, 0);
    valeurs->addWidget(LineValeur1, 1, 1, Qt::AlignLeft);
    valeurs->addWidget(ButtonAppliquer, 1, 2);
    // Room for all seven columns is kept even when fewer are shown, 65 * 7 + 3 = 458, so the Apply
    // button does not move when the direction changes.
    valeurs->setColumnMinimumWidth(1, (kLargeurColonneDistance + 1) * 7 + 3);
    valeurs->setColumnStretch(1, 1);

    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(ButtonFermer);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(choix);
    colonne->addWidget(GroupBoxValeurDecrois);
    colonne->addLayout(bas);
    // The row of values keeps its size: a larger window leaves the room below.
    colonne->setAlignment(Qt::AlignTop);

    SaisieReelleGrille(LineValeur1);
    // The activated signal comes only from the user's choice, not from clear() or
    // setCurrentIndex(). Code that fills a box must therefore call the matching handler itself, as
    // FormShow does.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ComboDirection, &QComboBox::activated, this, [this] { ComboDirectionChange(); });
    connect(ComboCas, &QComboBox::activated, this, [this] { ComboCasChange(); });
    connect(ButtonAppliquer, &QPushButton::clicked, this, [this] { ButtonAppliquerClick(); });
    LierBouton(ButtonFermer, mrOk);
    SetBoutonAnnuler(ButtonFermer);
}

// Fills the zone and band boxes, then lets ComboSourceChange do the rest. The band box has to be
// filled before that call, because the Apply button's state and the values shown both depend on
// IndiceNiveau().
void TResultatSaisieDecroissance::FormShow() {
    ComboSource->clear();
    for (int z = 1; z <= m_Projet.GetNbZonesDeDecroissance(); ++z) ComboSource->addItem(VersQ(IntToStr(z)));
    ComboSource->setCurrentIndex(ComboSource->count() > 0 ? 0 : -1);

    ComboCas->clear();
    const int n = m_Projet.GetNbCas();
    if (m_Projet.GetTypeAnalyse() == ANALYSE_CAS) {
        LabelTraitement->setText(VersQ(Texte("LIB_Cas")));
        for (int k = 1; k <= n; ++k) ComboCas->addItem(VersQ(IntToStr(k)));
    } else {
        // The bands inside the outer ones, then the dB(A) level.
        LabelTraitement->setText(VersQ(Texte("LIB_OctaveEtdBA")));
        const std::string hz = Texte("LIB_Hz");
        // With 6 bands, i runs from 1 to 4 and gives 250, 500, 1000 and 2000 Hz; 125 and 4000 Hz
        // are left out. IndiceNiveau() makes up for this shift.
        for (int i = 1; i <= n - 2; ++i) ComboCas->addItem(VersQ(IntToStr(125LL << i) + " " + hz));
        ComboCas->addItem(VersQ(Texte("LIB_dBA")));
    }
    ComboCas->setCurrentIndex(ComboCas->count() > 0 ? 0 : -1);
    ComboSourceChange();
    // The window opens at the size its rows need once filled (the distance row shows only for
    // a zone's cells); the user may make it larger. The group's size is brought up to date first.
    GroupBoxValeurDecrois->layout()->activate();
    adjustSize();
}

// Item z of the box is zone z, shown as z + 1. Null when the project has no zone, and callers test
// for it.
CZoneDeDecroissance* TResultatSaisieDecroissance::Zone() const {
    const int z = ComboSource->currentIndex();
    return z >= 0 && z < m_Projet.GetNbZonesDeDecroissance() ? m_Projet.GetZoneDeDecroissance(z) : nullptr;
}

// Uses the text, not the position, because directions without cells are not listed: if x+ has
// none, position 0 is x-.
int TResultatSaisieDecroissance::Direction() const {
    if (ComboDirection->currentIndex() < 0) return -1;
    return CZoneDeDecroissance::IndiceDirection(DepuisQ(ComboDirection->currentText()));
}

// The cell behind a grid column, or null when no zone or direction is chosen or the column lies
// outside the direction's cells.
CCelluleAcoustique* TResultatSaisieDecroissance::Cellule(int colonne) const {
    const CZoneDeDecroissance* zone = Zone();
    const int direction = Direction();
    if (!zone || direction < 0 || colonne < 0 || colonne >= zone->GetNbCellules(direction)) return nullptr;
    return zone->GetCellule(direction, colonne);
}

// Converts a position in the band box to a level index in the cell. In case analysis they are
// equal. In octave analysis with 6 bands, positions 0 to 3 give 1 to 4, past the unlisted first
// band, and the last position, 4, gives 6: it skips the unlisted last band to reach the dB(A)
// level.
int TResultatSaisieDecroissance::IndiceNiveau() const {
    const int position = ComboCas->currentIndex();
    if (position < 0) return -1;
    if (m_Projet.GetTypeAnalyse() == ANALYSE_CAS) return position;
    return position == ComboCas->count() - 1 ? position + 2 : position + 1;
}

// The order matters: the columns depend on the direction just selected, and the values are written
// into the columns just made.
void TResultatSaisieDecroissance::ComboSourceChange() {
    const CZoneDeDecroissance* zone = Zone();
    EditLabel->setText(zone ? VersQ(zone->GetLibelle()) : QString());
    RemplirDirections();
    AjusterColonnes();
    AfficherValeurs();
}

void TResultatSaisieDecroissance::ComboDirectionChange() {
    AjusterColonnes();
    AfficherValeurs();
}

// The columns depend on the zone and direction only, so a new band needs just the values.
void TResultatSaisieDecroissance::ComboCasChange() { AfficherValeurs(); }

// With no zone, or a zone without cells, the box stays empty and Direction() returns -1, which
// leads to a grid without columns.
void TResultatSaisieDecroissance::RemplirDirections() {
    ComboDirection->clear();
    if (const CZoneDeDecroissance* zone = Zone())
        for (int direction = DIRECTION_X_PLUS; direction <= DIRECTION_Y_MOINS; ++direction)
            if (zone->GetNbCellules(direction) > 0)
                ComboDirection->addItem(QString::fromLatin1(CZoneDeDecroissance::NomDirection(direction)));
    ComboDirection->setCurrentIndex(ComboDirection->count() > 0 ? 0 : -1);
}

void TResultatSaisieDecroissance::AjusterColonnes() {
    const CZoneDeDecroissance* zone = Zone();
    const int direction = Direction();
    // At most seven columns, one per distance label, even if the direction had more cells; 0 when
    // nothing is chosen.
    const int n = zone && direction >= 0 ? std::min(zone->GetNbCellules(direction), static_cast<int>(m_Distances.size())) : 0;
    for (int i = 0; i < static_cast<int>(m_Distances.size()); ++i) m_Distances[static_cast<size_t>(i)]->setVisible(i < n);
    // Drops the old items, so that nothing typed for the previous direction remains;
    // AfficherValeur creates them again as needed.
    LineValeur1->clearContents();
    LineValeur1->setColumnCount(n);
    // Fits the grid to its columns: 4 cells give 65 * 4 + 3 = 263.
    LineValeur1->setFixedWidth((kLargeurColonneDistance + 1) * n + 3);
    LineValeur1->setVisible(true);
    // Applying needs at least one column and a chosen band or case.
    ButtonAppliquer->setEnabled(n > 0 && IndiceNiveau() >= 0);
}

// The inverse of LireValeur: kNiveauNonSaisi becomes an empty text, and 52.34 becomes 52.3.
void TResultatSaisieDecroissance::AfficherValeur(int colonne, float niveau) {
    const std::string texte = niveau == CCelluleAcoustique::kNiveauNonSaisi ? std::string() : FormatFloat("0.0", niveau);
    QTableWidgetItem* item = LineValeur1->item(0, colonne);
    // A new column has no item until one is set; the table then owns it.
    if (!item) {
        item = new QTableWidgetItem;
        LineValeur1->setItem(0, colonne, item);
    }
    item->setText(VersQ(texte));
}

// A missing cell or band is passed on as kNiveauNonSaisi, so its column is blanked and does not
// keep an older text.
void TResultatSaisieDecroissance::AfficherValeurs() {
    const int indice = IndiceNiveau();
    for (int colonne = 0; colonne < LineValeur1->columnCount(); ++colonne) {
        const CCelluleAcoustique* cellule = Cellule(colonne);
        AfficherValeur(colonne, cellule && indice >= 0 ? cellule->GetNiveauSaisi(indice) : CCelluleAcoustique::kNiveauNonSaisi);
    }
}

// An empty or blank column is a valid entry meaning "not entered", so it returns true. When it
// returns false, niveau is left unchanged.
bool TResultatSaisieDecroissance::LireValeur(int colonne, float& niveau) const {
    const QTableWidgetItem* item = LineValeur1->item(0, colonne);
    const std::string texte = item ? DepuisQ(item->text().trimmed()) : std::string();
    if (texte.empty()) {
        niveau = CCelluleAcoustique::kNiveauNonSaisi;
        return true;
    }
    double valeur = 0;
    // Infinite values, NaN and values beyond the float range are refused before the cast, which
    // would be undefined for the last.
    if (!TryStrToFloat(texte, valeur) || !std::isfinite(valeur) || std::fabs(valeur) > FLT_MAX) return false;
    niveau = static_cast<float>(valeur);
    return true;
}

// Works in two passes, reading then storing, both over the same columns, so niveaux[colonne]
// belongs to Cellule(colonne). Only the chosen band or case is written; the other levels of each
// cell stay as they are.
void TResultatSaisieDecroissance::ButtonAppliquerClick() {
    const int indice = IndiceNiveau();
    if (indice < 0) return;
    // Every column is read before any cell changes: one bad column stores nothing.
    std::vector<float> niveaux(static_cast<size_t>(LineValeur1->columnCount()));
    for (int colonne = 0; colonne < LineValeur1->columnCount(); ++colonne)
        if (!LireValeur(colonne, niveaux[static_cast<size_t>(colonne)])) {
            Message(Texte("MSG_ERR_495"));
            return;
        }
    const int nbLignes = NbLignesCartographie(m_Projet);
    for (int colonne = 0; colonne < LineValeur1->columnCount(); ++colonne) {
        CCelluleAcoustique* cellule = Cellule(colonne);
        if (!cellule) continue;
        // Makes room for every level of the project before storing, and leaves cells that already
        // have enough places alone.
        if (cellule->GetNbNiveauxSaisis() < nbLignes) cellule->DimensionnerNiveauxSaisis(nbLignes);
        // An emptied column stores kNiveauNonSaisi here, which clears an earlier entry. The grid
        // is not redrawn afterwards, so the text stays as typed until another choice is made.
        cellule->SetNiveauSaisi(indice, niveaux[static_cast<size_t>(colonne)]);
    }
}
