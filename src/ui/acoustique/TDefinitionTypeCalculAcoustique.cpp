/*
 * Edits one calculation case of the project: a labelled source position and the reception cells
 * listed in a grid, with a live preview in the host's views. FormShow prepares the fields and the
 * grid, then ComboSourceChange loads the case that IndiceChoisi designates. The grid holds plain
 * text; LireLignes turns it into points for the sort, the checks, the preview and the final case.
 * VerifierSaisie must accept the entry before AfficherApercu draws it or ButtonOKClick stores it.
 * CasApercu is a separate case that never enters the project, so OK builds a new one and whoever
 * ends the window must erase the preview's drawing.
 */
#include "ui/acoustique/TDefinitionTypeCalculAcoustique.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/SaisieSourceCellules.h"
#include "ui/acoustique/TImporterSourceRecepteur.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Width in pixels, used for the columns, for the row header and in the grid's minimum width.
constexpr int kLargeurColonneCellules = 64;
constexpr int kNbColonnes = 4;

// Help pages by calculation type.
int AideDuType(TypeCalcul type) {
    // CALCUL_TR has no label of its own and gets page 51 through the default.
    switch (type) {
        case CALCUL_D2S: return 52;
        case CALCUL_DN: return 53;
        default: return 51;
    }
}

// A new case of the current type; null for a type without cases.
std::unique_ptr<CTypeCalculAcoustique> NouveauCas(TypeCalcul type) {
    // AfficherApercu and ButtonOKClick both test for the null result and give up, so a type added
    // to the project needs an entry here, in RangerCas and in RedessinerCasDuType.
    switch (type) {
        case CALCUL_TR: return std::make_unique<CTypeCalculAcoustiqueTr>();
        case CALCUL_D2S: return std::make_unique<CTypeCalculAcoustiqueD2S>();
        case CALCUL_DN: return std::make_unique<CTypeCalculAcoustiqueDN>();
        default: return nullptr;
    }
}

// Hands the case to the project's list of its type, appended (indice -1) or in place of a case.
template <class T>
int Ranger(CProjet& projet, int indice, std::unique_ptr<CTypeCalculAcoustique> cas,
           int (CProjet::*ajouter)(std::unique_ptr<T>&&), int (CProjet::*remplacer)(int, std::unique_ptr<T>&&)) {
    // The downcast is unchecked: T must be the real class of the case, which RangerCas ensures by
    // switching on the case's own type. T is deduced from the two member functions passed in.
    // Ownership goes from the base pointer to the typed one without a copy.
    std::unique_ptr<T> typeCas(static_cast<T*>(cas.release()));
    return indice < 0 ? (projet.*ajouter)(std::move(typeCas)) : (projet.*remplacer)(indice, std::move(typeCas));
}

// Chooses the list from the case itself, not from the project's current type. A type with no list
// returns -1, and the case is then destroyed with the parameter.
int RangerCas(CProjet& projet, int indice, std::unique_ptr<CTypeCalculAcoustique> cas) {
    switch (cas->GetTypeCalcul()) {
        case CALCUL_TR:
            return Ranger(projet, indice, std::move(cas), &CProjet::AjouterCalculTr, &CProjet::RemplacerCalculTr);
        case CALCUL_D2S:
            return Ranger(projet, indice, std::move(cas), &CProjet::AjouterCalculD2S, &CProjet::RemplacerCalculD2S);
        case CALCUL_DN:
            return Ranger(projet, indice, std::move(cas), &CProjet::AjouterCalculDN, &CProjet::RemplacerCalculDN);
        default: return -1;
    }
}

// Redraws the stored cases of the project's current type only; ButtonOKClick needs it after
// storing a new cell diameter, which is shared by the cells and not held by one case.
void RedessinerCasDuType(CProjet& projet) {
    switch (projet.GetTypeCalculAcoustique()) {
        case CALCUL_TR: projet.RedessinerCalculsTr(); break;
        case CALCUL_D2S: projet.RedessinerCalculsD2S(); break;
        case CALCUL_DN: projet.RedessinerCalculsDN(); break;
        default: break;
    }
}

// Builds new cells in the order of the points, so cell i of the case is grid row i + 1. Only the
// centre is set here. Each call makes its own cells, so the preview and the stored case share
// none.
CCellulesAcoustiques Cellules(const std::vector<CPoint3D>& points) {
    CCellulesAcoustiques cellules;
    for (const CPoint3D& p : points) {
        auto cellule = std::make_unique<CCelluleAcoustique>();
        cellule->SetCentre(p);
        cellules.push_back(std::move(cellule));
    }
    return cellules;
}

// Grid cells the user does not type into: the header row and the numbering column.
QTableWidgetItem* CelluleFixe(const QString& texte) {
    // ItemIsEnabled alone leaves out the selectable and editable flags, so the cell looks normal
    // but cannot be changed by typing.
    auto* cellule = new QTableWidgetItem(texte);
    cellule->setFlags(Qt::ItemIsEnabled);
    return cellule;
}

// Blanks alone count as empty.
bool Vide(const QString& texte) { return texte.trimmed().isEmpty(); }

}  // namespace

TDefinitionTypeCalculAcoustique::TDefinitionTypeCalculAcoustique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionTypeCalculAcoustique");
    setWindowTitle(VersQ("Type de calcul"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    GroupBoxDefinitionSource = CreerGroupe(this, "GroupBoxDefinitionSource", "Définition de la source");
    // The helper creates the source controls and their grid layout; the window keeps the pointers
    // as members and adds its own diameter and message controls to rows 3 and 4 of that layout.
    const SControlesSource s = CreerControlesSource(*this, *GroupBoxDefinitionSource);
    LabelNoSource = s.LabelNoSource;
    ComboSource = s.ComboSource;
    ButtonImporter = s.ButtonImporter;
    LabelLibelle = s.LabelLibelle;
    EditLibelle = s.EditLibelle;
    LabelXSource = s.LabelXSource;
    EditX = s.EditX;
    LabelYSource = s.LabelYSource;
    EditY = s.EditY;
    LabelHauteur = s.LabelHauteur;
    EditH = s.EditH;
    LabelDiametreCellules = s.LabelDiametreCellules;
    EditDiam = s.EditDiam;
    LabelMessageSource = s.LabelMessageSource;
    s.Grille->addWidget(LabelDiametreCellules, 3, 2);
    s.Grille->addWidget(EditDiam, 3, 3);
    s.Grille->addWidget(LabelMessageSource, 4, 0, 1, 4);

    GroupBoxPositionCellules = CreerGroupe(this, "GroupBoxPositionCellules", "Position des cellules de réception");
    // Two rows from the start: row 0 holds the titles and row 1 the first cell. The titles are
    // ordinary items and not a Qt header, which is why data rows count from 1 throughout.
    StringGridCellules = Nommer(new QTableWidget(2, kNbColonnes, GroupBoxPositionCellules), "StringGridCellules");
    FixerCellules(*StringGridCellules, 1, 1);
    StringGridCellules->horizontalHeader()->setDefaultSectionSize(kLargeurColonneCellules);
    // The cell numbers as wide as a column, so that the corner's title is not cut.
    StringGridCellules->verticalHeader()->setMinimumWidth(kLargeurColonneCellules);
    StringGridCellules->verticalHeader()->setDefaultSectionSize(22);
    StringGridCellules->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridCellules->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    StringGridCellules->setTabKeyNavigation(true);
    SaisieReelleGrille(StringGridCellules);
    // Four columns of 64 plus 24 make a minimum width of 280 pixels.
    StringGridCellules->setMinimumSize(kNbColonnes * kLargeurColonneCellules + 24, 200);
    // Routes the grid's key events through eventFilter, which handles Enter, Insert and Delete.
    StringGridCellules->installEventFilter(this);

    PanelCellules = Nommer(new QWidget(GroupBoxPositionCellules), "PanelCellules");
    ButtonInserer = CreerBouton(PanelCellules, "ButtonInserer", "Inserer");
    ButtonDupliquer = CreerBouton(PanelCellules, "ButtonDupliquer", "Dupliquer");
    ButtonSupprimer = CreerBouton(PanelCellules, "ButtonSupprimer", "Supprimer");
    ButtonMonter = CreerBouton(PanelCellules, "ButtonMonter", "Monter");
    ButtonDescendre = CreerBouton(PanelCellules, "ButtonDescendre", "Descendre");
    ButtonTrierDistance = CreerBouton(PanelCellules, "ButtonTrierDistance", "Trier distance");
    ButtonApercu = CreerBouton(PanelCellules, "ButtonApercu", "Aperçu");
    auto* commandes = new QVBoxLayout(PanelCellules);
    commandes->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {ButtonInserer, ButtonDupliquer, ButtonSupprimer, ButtonMonter, ButtonDescendre,
                           ButtonTrierDistance, ButtonApercu})
        commandes->addWidget(b);
    commandes->addStretch();
    auto* cellules = new QHBoxLayout(GroupBoxPositionCellules);
    cellules->addWidget(StringGridCellules, 1);
    cellules->addWidget(PanelCellules);

    PanelAction = Nommer(new QWidget(this), "PanelAction");
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }}, PanelAction);
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;
    barre.Ligne->setContentsMargins(0, 0, 0, 0);
    PanelAction->setLayout(barre.Ligne);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GroupBoxDefinitionSource);
    principal->addWidget(GroupBoxPositionCellules, 1);
    principal->addWidget(PanelAction);

    // The activated signal comes from a user's choice and not from a change made by code, so
    // FormShow has to call ComboSourceChange itself.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ButtonImporter, &QPushButton::clicked, this, [this] { ButtonImporterClick(); });
    connect(ButtonInserer, &QPushButton::clicked, this, [this] { ButtonInsererClick(); });
    connect(ButtonDupliquer, &QPushButton::clicked, this, [this] { ButtonDupliquerClick(); });
    connect(ButtonSupprimer, &QPushButton::clicked, this, [this] { ButtonSupprimerClick(); });
    connect(ButtonMonter, &QPushButton::clicked, this, [this] { ButtonMonterClick(); });
    connect(ButtonDescendre, &QPushButton::clicked, this, [this] { ButtonDescendreClick(); });
    connect(ButtonTrierDistance, &QPushButton::clicked, this, [this] { ButtonTrierDistanceClick(); });
    connect(ButtonApercu, &QPushButton::clicked, this, [this] { ButtonApercuClick(); });

    // Made last, so that a look-up by name from this window finds its own controls first.
    if (CProjet* projet = m_Hote.Projet()) m_Importateur = std::make_unique<TImporterSourceRecepteur>(*projet, this);
    // Without a project at construction there is no import window, and the button stays disabled.
    ButtonImporter->setEnabled(m_Importateur != nullptr);
}

TDefinitionTypeCalculAcoustique::~TDefinitionTypeCalculAcoustique() = default;

// --- Show and close

void TDefinitionTypeCalculAcoustique::FormShow() {
    // The order matters: the combo is filled and the grid reset to one blank row before
    // ComboSourceChange runs, because that method may read the combo and leaves the grid's
    // coordinates alone for a new case.
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const TypeCalcul type = projet->GetTypeCalculAcoustique();
    SetHelpContext(AideDuType(type));
    std::string libelle;
    projet->GetLibelleTypeCalcul(libelle);
    setWindowTitle(VersQ(Texte("LIB_TypeCalculAcoustique", libelle)));
    LabelMessageSource->setText(
        VersQ(Texte(type == CALCUL_TR ? "LIB_LabelMessageSource_Tr" : "LIB_LabelMessageSource_D2S_STI")));
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    ButtonOK->setEnabled(true);
    PanelCellules->setEnabled(true);
    GroupBoxDefinitionSource->setEnabled(true);
    // The diameter belongs to the cell class, not to a case, so it is shown here once and
    // ComboSourceChange does not touch it.
    EditDiam->setText(VersQ(TexteReel(CCelluleAcoustique::GetDiametreCourant())));

    RemplirChoixSource(*ComboSource, IndiceEdition, projet->GetNbCalculsDuType());

    // Row 0 for the titles and one blank data row; the rest of the grid code relies on at least
    // one data row being there.
    StringGridCellules->setRowCount(2);
    const char* entetes[kNbColonnes] = {"LIB_Cellule", "LIB_X", "LIB_Y", "LIB_Z"};
    for (int c = 0; c < kNbColonnes; ++c) StringGridCellules->setItem(0, c, CelluleFixe(VersQ(Texte(entetes[c]))));
    EcrireLigne(1, "", "", "");
    NumeroterCellules();
    StringGridCellules->setCurrentCell(1, COL_X);
    ComboSourceChange();
}

void TDefinitionTypeCalculAcoustique::FormClose() {
    // After OK the preview has already been erased by ButtonOKClick and the new case is in the
    // project, so there is nothing to put back.
    if (ModalResult() == mrOk) return;
    CProjet* projet = m_Hote.Projet();
    if (CasApercu) {
        CasApercu->Deselectionner(-1);
        CasApercu->EffacerDessin();
        // The edited case was hidden by the first preview: it comes back as stored.
        if (projet && IndiceEdition >= 0)
            if (CTypeCalculAcoustique* cas = projet->GetCalculDuType(IndiceEdition)) cas->Dessiner();
    }
    m_Hote.RafraichirVues();
}

// --- The case shown

int TDefinitionTypeCalculAcoustique::IndiceChoisi() const {
    // From -1 upwards the opener has fixed the case. Below that the combo decides, its first item
    // meaning a new case: item 0 gives -1 and item 3 gives index 2. An empty combo gives -2, which
    // callers treat as new because they test for a negative index.
    return IndiceEdition >= -1 ? IndiceEdition : ComboSource->currentIndex() - 1;
}

void TDefinitionTypeCalculAcoustique::ComboSourceChange() {
    const int indice = IndiceChoisi();
    CProjet* projet = m_Hote.Projet();
    // A null case covers three situations alike: no project, a new case, or an index the project
    // does not know. The fields are then emptied.
    const CTypeCalculAcoustique* cas = projet && indice >= 0 ? projet->GetCalculDuType(indice) : nullptr;
    if (!cas) {
        // A new case starts from the cells in the grid.
        for (QLineEdit* edit : {EditX, EditY, EditH, EditLibelle}) edit->clear();
    } else {
        EditLibelle->setText(VersQ(cas->GetLibelle()));
        EditX->setText(VersQ(TexteReel(cas->GetX())));
        EditY->setText(VersQ(TexteReel(cas->GetY())));
        EditH->setText(VersQ(TexteReel(cas->GetZ())));
        std::vector<CPoint3D> points;
        for (int i = 0; i < cas->GetNbCellules(); ++i) points.push_back(cas->GetCellule(i)->GetCentre());
        // A case read from a file may have no cell: it shows one empty row.
        RemplirLignes(points);
    }
    NumeroterCellules();
}

// --- The grid

int TDefinitionTypeCalculAcoustique::NbLignes() const { return StringGridCellules->rowCount() - 1; }

int TDefinitionTypeCalculAcoustique::LigneCourante() const {
    // Qt returns -1 when no cell is current, and the title row is 0; both become row 1. The upper
    // bound must not fall below 1, as std::clamp requires, hence the rule of keeping one data row.
    return std::clamp(StringGridCellules->currentRow(), 1, NbLignes());
}

void TDefinitionTypeCalculAcoustique::NumeroterCellules() {
    // Must run after each change in the number of rows, since inserted rows have no number and
    // those below a removed row keep their old one. setItem deletes the item it replaces.
    for (int r = 1; r <= NbLignes(); ++r) StringGridCellules->setItem(r, COL_CELLULE, CelluleFixe(QString::number(r)));
}

std::string TDefinitionTypeCalculAcoustique::TexteCellule(int ligne, int colonne) const {
    // A cell never written has no item, and reads as empty text.
    const QTableWidgetItem* cellule = StringGridCellules->item(ligne, colonne);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

void TDefinitionTypeCalculAcoustique::EcrireLigne(int ligne, const std::string& x, const std::string& y,
                                                  const std::string& z) {
    // The table takes ownership of the new items and deletes the old ones. The number column is
    // left alone, so a caller that adds rows must also call NumeroterCellules.
    StringGridCellules->setItem(ligne, COL_X, new QTableWidgetItem(VersQ(x)));
    StringGridCellules->setItem(ligne, COL_Y, new QTableWidgetItem(VersQ(y)));
    StringGridCellules->setItem(ligne, COL_Z, new QTableWidgetItem(VersQ(z)));
}

void TDefinitionTypeCalculAcoustique::EchangerLignes(int a, int b) {
    for (int c = COL_X; c <= COL_Z; ++c) {
        // takeItem hands the item over without deleting it, so both must be out before either is
        // put back; setItem on an occupied cell would delete its occupant. The loop starts at
        // COL_X, so the numbers stay in place and remain 1 to N.
        QTableWidgetItem* haut = StringGridCellules->takeItem(a, c);
        QTableWidgetItem* bas = StringGridCellules->takeItem(b, c);
        StringGridCellules->setItem(a, c, bas);
        StringGridCellules->setItem(b, c, haut);
    }
}

void TDefinitionTypeCalculAcoustique::InsererLigneApres(int ligne) {
    StringGridCellules->insertRow(ligne + 1);
    // Gives the new row real, empty items before the cursor moves to its X cell.
    EcrireLigne(ligne + 1, "", "", "");
    NumeroterCellules();
    StringGridCellules->setCurrentCell(ligne + 1, COL_X);
    StringGridCellules->setFocus();
}

void TDefinitionTypeCalculAcoustique::RemplirLignes(const std::vector<CPoint3D>& points) {
    // The extra row is for the titles: 5 points give 6 rows, and an empty list gives 2, the titles
    // and one blank row.
    StringGridCellules->setRowCount(static_cast<int>(std::max<size_t>(points.size(), 1)) + 1);
    // With no points the loop below writes nothing, so this clears what row 1 held before.
    EcrireLigne(1, "", "", "");
    for (size_t i = 0; i < points.size(); ++i)
        EcrireLigne(static_cast<int>(i) + 1, TexteReel(points[i].x), TexteReel(points[i].y), TexteReel(points[i].z));
    NumeroterCellules();
}

// Reads rows from top to bottom and stops at the first value that is not a number or is negative.
// ligneFautive is set only on failure, as the row number the user sees; points then holds just the
// rows before it.
bool TDefinitionTypeCalculAcoustique::LireLignes(std::vector<CPoint3D>& points, int& ligneFautive) const {
    points.clear();
    for (int r = 1; r <= NbLignes(); ++r) {
        double v[3] = {};
        for (int c = COL_X; c <= COL_Z; ++c) {
            // Relies on COL_X, COL_Y and COL_Z being consecutive, so that c - COL_X runs from 0 to
            // 2.
            if (!TryStrToFloat(TexteCellule(r, c), v[c - COL_X]) || v[c - COL_X] < 0) {
                ligneFautive = r;
                return false;
            }
        }
        points.emplace_back(v[0], v[1], v[2]);
    }
    return true;
}

bool TDefinitionTypeCalculAcoustique::GrilleVide() const {
    // Two blank rows do not count as an empty grid; ButtonImporterClick then asks whether to
    // append.
    if (NbLignes() != 1) return false;
    for (int c = COL_X; c <= COL_Z; ++c)
        if (!Vide(VersQ(TexteCellule(1, c)))) return false;
    return true;
}

void TDefinitionTypeCalculAcoustique::ButtonInsererClick() { InsererLigneApres(LigneCourante()); }

void TDefinitionTypeCalculAcoustique::ButtonDupliquerClick() {
    // The row is noted first because InsererLigneApres moves the current cell to the new, blank
    // row.
    const int ligne = LigneCourante();
    InsererLigneApres(ligne);
    EcrireLigne(ligne + 1, TexteCellule(ligne, COL_X), TexteCellule(ligne, COL_Y), TexteCellule(ligne, COL_Z));
}

void TDefinitionTypeCalculAcoustique::ButtonSupprimerClick() {
    // The last remaining row cannot be removed, which keeps the range used by LigneCourante valid.
    if (NbLignes() <= 1) return;
    const int ligne = LigneCourante();
    // Read before removeRow, which can move the current cell. A cursor in the number column is
    // brought to X.
    const int colonne = std::max(StringGridCellules->currentColumn(), int(COL_X));
    StringGridCellules->removeRow(ligne);
    NumeroterCellules();
    // The cursor stays at the same row number, now the next cell, or moves up if the last row
    // went: deleting row 4 of 4 leaves 3 rows, and min(4, 3) selects row 3.
    StringGridCellules->setCurrentCell(std::min(ligne, NbLignes()), colonne);
}

void TDefinitionTypeCalculAcoustique::ButtonMonterClick() {
    const int ligne = LigneCourante();
    if (ligne <= 1) return;
    EchangerLignes(ligne, ligne - 1);
    // The cursor follows the moved cell, so repeated clicks carry the same cell further up.
    StringGridCellules->setCurrentCell(ligne - 1, std::max(StringGridCellules->currentColumn(), int(COL_X)));
}

void TDefinitionTypeCalculAcoustique::ButtonDescendreClick() {
    const int ligne = LigneCourante();
    if (ligne >= NbLignes()) return;
    EchangerLignes(ligne, ligne + 1);
    StringGridCellules->setCurrentCell(ligne + 1, std::max(StringGridCellules->currentColumn(), int(COL_X)));
}

void TDefinitionTypeCalculAcoustique::StringGridCellulesKeyUp(int touche) {
    switch (touche) {
        case Qt::Key_Delete: ButtonSupprimerClick(); break;
        case Qt::Key_Insert: ButtonInsererClick(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int ligne = StringGridCellules->currentRow();
            // Enter adds a row only from the last one, and only when its three coordinates are
            // filled in, so that repeated presses do not pile up blank rows. The text is not
            // checked as a number here.
            if (ligne != NbLignes()) break;
            for (int c = COL_X; c <= COL_Z; ++c)
                if (Vide(VersQ(TexteCellule(ligne, c)))) return;
            // With the cursor on row 3, the last, the row count goes from 4 to 5 and the new blank
            // row is row 4.
            StringGridCellules->setRowCount(ligne + 2);
            EcrireLigne(ligne + 1, "", "", "");
            NumeroterCellules();
            StringGridCellules->setCurrentCell(ligne + 1, COL_X);
            break;
        }
        default: break;
    }
}

bool TDefinitionTypeCalculAcoustique::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == StringGridCellules) {
        if (evenement->type() == QEvent::KeyPress) {
            // Enter belongs to the grid: it must not reach the window's buttons.
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            // Returning true stops the press here; the row is added on release, by
            // StringGridCellulesKeyUp.
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) return true;
        } else if (evenement->type() == QEvent::KeyRelease) {
            auto* relache = static_cast<QKeyEvent*>(evenement);
            // Holding a key down sends repeated releases; skipping them makes one press insert or
            // delete a single row.
            if (!relache->isAutoRepeat()) StringGridCellulesKeyUp(relache->key());
        }
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

// --- Sort, import, preview

void TDefinitionTypeCalculAcoustique::ButtonTrierDistanceClick() {
    // Sorting needs only a readable, non-negative source position and readable rows. The label,
    // the diameter and the building are not checked, so it works on an entry VerifierSaisie would
    // still refuse.
    CPoint3D source;
    const struct {
        QLineEdit* Champ;
        double* Valeur;
        const char* Cle;
    } champs[] = {{EditX, &source.x, "MSG_ERR_384"}, {EditY, &source.y, "MSG_ERR_385"}, {EditH, &source.z, "MSG_ERR_386"}};
    for (const auto& champ : champs)
        if (!LireReelSaisi(champ.Champ, *champ.Valeur, champ.Cle)) return;
    if (source.x < 0 || source.y < 0 || source.z < 0) {
        Message(Texte("MSG_ERR_388"));
        return;
    }
    std::vector<CPoint3D> points;
    int fautive = 0;
    if (!LireLignes(points, fautive)) {
        Message(Texte("MSG_ERR_472", fautive));
        return;
    }
    // Nearest cell first. std::sort does not keep the order of equal elements, so cells at the
    // same distance may change places.
    std::sort(points.begin(), points.end(),
              [&source](const CPoint3D& a, const CPoint3D& b) { return source.Distance(a) < source.Distance(b); });
    for (size_t i = 0; i < points.size(); ++i)
        EcrireLigne(static_cast<int>(i) + 1, TexteReel(points[i].x), TexteReel(points[i].y), TexteReel(points[i].z));
}

void TDefinitionTypeCalculAcoustique::ButtonImporterClick() {
    if (!m_Importateur) return;
    if (Services().MontrerModal(*m_Importateur) == mrOk) {
        // Source and cells are imported independently: without a source the fields keep their
        // values, and without ticked cells the grid is left as it is.
        if (m_Importateur->GetImporterSource()) {
            EditLibelle->setText(VersQ(m_Importateur->GetLibelle()));
            EditX->setText(VersQ(TexteReel(m_Importateur->GetX())));
            EditY->setText(VersQ(TexteReel(m_Importateur->GetY())));
            EditH->setText(VersQ(TexteReel(m_Importateur->GetZ())));
        }
        const std::vector<CPoint3D> importees = m_Importateur->GetPositionsCellulesCochees();
        if (!importees.empty()) {
            // The default is to replace. The question is put only when the grid holds something,
            // and Yes appends while No replaces.
            bool ajouter = false;
            if (!GrilleVide())
                ajouter = Message(Texte("MSG_QUES_059"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) ==
                          IDYES;
            if (ajouter) {
                // Taken before the grid grows. With 3 cells and 2 imported, premiere is 4 and the
                // row count becomes 6, so the new cells fill rows 4 and 5.
                const int premiere = NbLignes() + 1;
                StringGridCellules->setRowCount(NbLignes() + 1 + static_cast<int>(importees.size()));
                for (size_t i = 0; i < importees.size(); ++i)
                    EcrireLigne(premiere + static_cast<int>(i), TexteReel(importees[i].x), TexteReel(importees[i].y),
                                TexteReel(importees[i].z));
            } else {
                RemplirLignes(importees);
            }
            NumeroterCellules();
        }
    }
    // What was imported is shown at once when the whole entry holds.
    std::string message;
    // The message is dropped on purpose: an entry still incomplete after an import is no error,
    // and the preview is simply not drawn.
    if (VerifierSaisie(message) == 1) AfficherApercu();
}

void TDefinitionTypeCalculAcoustique::ButtonApercuClick() {
    std::string message;
    if (VerifierSaisie(message) != 1) {
        Message(message);
        return;
    }
    AfficherApercu();
}

// Both callers have just had VerifierSaisie accept the entry, so the results of the reads below
// are not tested. A new caller must do the same check first.
void TDefinitionTypeCalculAcoustique::AfficherApercu() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    double x = 0, y = 0, h = 0;
    LireReelChamp(*EditX, x);
    LireReelChamp(*EditY, y);
    LireReelChamp(*EditH, h);
    std::vector<CPoint3D> points;
    int fautive = 0;
    LireLignes(points, fautive);

    // Later previews reuse the same case. Its old drawing is taken down before the position and
    // cells change, and the stored case was already hidden the first time.
    if (CasApercu) {
        CasApercu->Deselectionner(-1);
        CasApercu->EffacerDessin();
    } else {
        CasApercu = NouveauCas(projet->GetTypeCalculAcoustique());
        if (!CasApercu) return;
        // The edited case makes way for its preview until the window closes.
        if (IndiceEdition >= 0)
            if (CTypeCalculAcoustique* cas = projet->GetCalculDuType(IndiceEdition)) cas->EffacerDessin();
    }
    CasApercu->SetPosition(x, y, h);
    CasApercu->SetCellules(Cellules(points));
    CasApercu->Dessiner();
    CasApercu->Selectionner(-1);
    m_Hote.RafraichirVues();
}

// --- Validation and OK

int TDefinitionTypeCalculAcoustique::VerifierSaisie(std::string& message) {
    // Stops at the first fault, returning -1 with its text in message, and 1 with an empty message
    // when all holds. Without a project it returns -1 and leaves message untouched. It displays
    // nothing itself, so each caller chooses whether to show the text.
    CProjet* projet = m_Hote.Projet();
    if (!projet) return -1;
    SSourceSaisie source;
    message = VerifierSourceSaisie(*EditLibelle, *EditX, *EditY, *EditH, nullptr, source);
    if (!message.empty()) return -1;
    double diametre = 0;
    message = VerifierDiametreSaisi(*EditDiam, *projet, diametre);
    if (!message.empty()) return -1;
    std::vector<CPoint3D> points;
    int fautive = 0;
    if (!LireLignes(points, fautive)) {
        message = Texte("MSG_ERR_472", fautive);
        return -1;
    }
    const CBatiment* batiment = projet->GetBatiment();
    // The source is tested as a point, with a margin of 0. A project without a building fails
    // here, which also protects the use of batiment in the loop below.
    if (!batiment || !batiment->ContientPoint(CPoint3D(source.X, source.Y, source.H), 0)) {
        message = Texte("MSG_ERR_397");
        return -1;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        // A cell is tested with its radius: a diameter of 0.3 passes 0.15.
        if (!batiment->ContientPoint(points[i], diametre / 2)) {
            message = Texte("MSG_ERR_473", static_cast<int>(i) + 1);
            return -1;
        }
    }
    for (size_t i = 0; i < points.size(); ++i) {
        // Each pair is compared once. Messages count from 1, so equal points at indices 1 and 4
        // are reported as rows 2 and 5.
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (points[i] == points[j]) {
                message = Texte("MSG_ERR_474", static_cast<int>(i) + 1, static_cast<int>(j) + 1);
                return -1;
            }
        }
    }
    message.clear();
    return 1;
}

void TDefinitionTypeCalculAcoustique::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    // Comes before the check and the reads, so that they work on the diameter field as this call
    // leaves it.
    ConfirmerChangementDiametre(*EditDiam, *projet);
    std::string message;
    if (VerifierSaisie(message) != 1) {
        Message(message);
        // Keeps the window open with the entry as typed.
        SetModalResult(mrNone);
        return;
    }
    const int indice = IndiceChoisi();
    SSourceSaisie source;
    // VerifierSaisie keeps its parsed values to itself, so the accepted fields are read again
    // here, and the results need no test.
    VerifierSourceSaisie(*EditLibelle, *EditX, *EditY, *EditH, nullptr, source);
    double diametre = 0;
    LireReelChamp(*EditDiam, diametre);
    std::vector<CPoint3D> points;
    int fautive = 0;
    LireLignes(points, fautive);
    // Evaluated before SetDiametreCourant replaces the current diameter further down.
    const bool diametreChange = DiametreChange(diametre);

    const CTypeCalculAcoustique* ancien = indice >= 0 ? projet->GetCalculDuType(indice) : nullptr;
    if (indice >= 0) {
        if (!ancien) {
            SetModalResult(mrCancel);
            return;
        }
        // The cell counts are compared first, so that the loop below never asks ancien for a cell
        // it does not have. Order counts too: the same cells sorted differently make a changed
        // case.
        bool inchange = !diametreChange && ancien->GetNbCellules() == static_cast<int>(points.size()) &&
                        EgaliteReels(ancien->GetX(), source.X, kToleranceValeurs) &&
                        EgaliteReels(ancien->GetY(), source.Y, kToleranceValeurs) &&
                        EgaliteReels(ancien->GetZ(), source.H, kToleranceValeurs) &&
                        ancien->GetLibelle() == source.Libelle;
        for (size_t i = 0; inchange && i < points.size(); ++i)
            inchange = ancien->GetCellule(static_cast<int>(i))->GetCentre() == points[i];
        if (inchange) {
            // Nothing to store, so the window ends as if cancelled, and FormClose then erases the
            // preview and redraws the stored case.
            SetModalResult(mrCancel);
            return;
        }
        std::string libelleType;
        projet->GetLibelleTypeCalcul(libelleType);
        if (Message(Texte("MSG_QUES_032", libelleType), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) !=
            IDYES) {
            SetModalResult(mrCancel);
            return;
        }
    }

    // The stored case is never modified: a complete new one is built and then takes its place. The
    // null test comes before the diameter is stored, so giving up here changes nothing in the
    // project.
    std::unique_ptr<CTypeCalculAcoustique> cas = NouveauCas(projet->GetTypeCalculAcoustique());
    if (!cas) {
        SetModalResult(mrCancel);
        return;
    }
    if (diametreChange) {
        CCelluleAcoustique::SetDiametreCourant(diametre);
        RedessinerCasDuType(*projet);
    }
    cas->SetPosition(source.X, source.Y, source.H);
    cas->SetLibelle(source.Libelle);
    cas->SetCellules(Cellules(points));
    // The engine's ray count is the calculation window's: a replaced case keeps it.
    if (ancien) cas->SetNbRayons(ancien->GetNbRayons());
    // Ownership passes to the project. ancien must not be used after this, since its place in the
    // list is given to the new case; its ray count is therefore copied just above.
    RangerCas(*projet, indice, std::move(cas));

    // FormClose returns at once on mrOk, so the preview has to be erased here or its drawing would
    // stay beside the stored case.
    if (CasApercu) {
        CasApercu->Deselectionner(-1);
        CasApercu->EffacerDessin();
    }
    SetModalResult(mrOk);
}
