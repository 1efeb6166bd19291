/*
 * Shows one lighting grid as an editable table and moves values both ways between that table and
 * the grid's entered layer. ChoisirNiveaux finds or creates the grid for Entite, Face and
 * TypeResultat, RemplirTableau writes it to the table, and ValiderTableau checks the table and
 * stores it back. Those fields are the shared state: the opener sets the first two before the form
 * is shown, and a change of component must store the table before TypeResultat moves. Files are
 * read into and written from the project's grids, not the table, so saving validates first and
 * opening refills afterwards.
 */
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "calculation/ResultatsEclairage.h"
#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// The engine's names of the natural components, as the files carry them.
constexpr const char* kNomsComposantesSaisie[] = {"EclairCiel", "EclairSoleil", "EclairSoleil_ind"};

// A cell of the fixed row or column: a number, not editable.
QTableWidgetItem* CelluleFixeSaisie(int numero) {
    auto* cellule = new QTableWidgetItem(QString::number(numero));
    // Enabled is the only flag kept, which takes away selection and editing while the number is
    // still drawn as normal text.
    cellule->setFlags(Qt::ItemIsEnabled);
    cellule->setTextAlignment(Qt::AlignCenter);
    return cellule;
}

}  // namespace

TResultatSaisieCartographieEclairage::TResultatSaisieCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("ResultatSaisieCartographieEclairage");
    setWindowTitle(QString::fromUtf8("Saisie d'une cartographie"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideSaisieCartographieEclairage);

    // The table starts with just its corner cell. RemplirTableau gives it the real size, one row
    // and one column more than the grid, so data cells are counted from 1.
    TableauDesIntensites = Nommer(new QTableWidget(1, 1, this), "TableauDesIntensites");
    TableauDesIntensites->setFixedSize(625, 434);
    FixerCellules(*TableauDesIntensites, 1, 1);
    TableauDesIntensites->horizontalHeader()->setDefaultSectionSize(50);
    TableauDesIntensites->verticalHeader()->setDefaultSectionSize(18);
    TableauDesIntensites->verticalHeader()->setMinimumSectionSize(18);
    TableauDesIntensites->setSelectionMode(QAbstractItemView::ContiguousSelection);
    TableauDesIntensites->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
    SaisieReelleGrille(TableauDesIntensites);
    NbZoneX = CreerLabel(this, "NbZoneX", "Zones en X");
    NbZoneY = CreerLabel(this, "NbZoneY", "Zones en Y");

    RadioGroupTypeResultatSaisie = Nommer(new TRadioGroup(this), "RadioGroupTypeResultatSaisie");
    RadioGroupTypeResultatSaisie->setTitle(QString::fromUtf8("Type de résultats"));
    for (const char* item : {"Ciel", "Soleil direct", "Soleil indirect"})
        RadioGroupTypeResultatSaisie->AjouterItem(QString::fromUtf8(item));
    ButtonOuvrir = CreerBouton(this, "ButtonOuvrir", "Ouvrir");
    ButtonEnregistrer = CreerBouton(this, "ButtonEnregistrer", "Enregistrer");
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");

    auto* grille = new QGridLayout(this);
    grille->addWidget(NbZoneY, 0, 0, Qt::AlignVCenter);
    grille->addWidget(TableauDesIntensites, 0, 1);
    grille->addWidget(NbZoneX, 1, 1, Qt::AlignHCenter);
    auto* droite = new QVBoxLayout;
    droite->addWidget(RadioGroupTypeResultatSaisie);
    droite->addSpacing(12);
    for (QPushButton* bouton : {ButtonOuvrir, ButtonEnregistrer, ButtonFermer}) droite->addWidget(bouton);
    droite->addStretch();
    grille->addLayout(droite, 0, 2, 2, 1);
    // The window follows its contents and cannot be resized by hand, so it adapts when FormShow
    // hides or shows the component group.
    grille->setSizeConstraint(QLayout::SetFixedSize);

    // Qt gives the row before the column while the handler takes the column first, so the
    // arguments are swapped here. The handler's return value is dropped: it puts a refused cell
    // back by itself.
    connect(TableauDesIntensites, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int colonne, int lignePrecedente, int colonnePrecedente) {
                TableauDesIntensitesSelectCell(colonne, ligne, colonnePrecedente, lignePrecedente);
            });
    connect(RadioGroupTypeResultatSaisie, &TRadioGroup::Click, this, [this] { RadioGroupTypeResultatSaisieClick(); });
    connect(ButtonOuvrir, &QPushButton::clicked, this, [this] { ButtonOuvrirClick(); });
    connect(ButtonEnregistrer, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    // The button carries mrOk, and its handler sets mrNone when the table is refused so that the
    // window stays open.
    LierBouton(ButtonFermer, mrOk, [this] { ButtonFermerClick(); });
}

TResultatSaisieCartographieEclairage::~TResultatSaisieCartographieEclairage() = default;

bool TResultatSaisieCartographieEclairage::Naturel() const {
    const CProjet* projet = m_Hote.Projet();
    return projet && projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
}

void TResultatSaisieCartographieEclairage::FormShow() {
    // Without the blocker, setting the item could run the click handler, which would store the
    // table before it has been filled.
    const QSignalBlocker blocage(RadioGroupTypeResultatSaisie);
    RadioGroupTypeResultatSaisie->setVisible(Naturel());
    TypeResultat = 0;
    // Item -1 in artificial light matters beyond the display: NomPropose then adds no component to
    // the file name.
    RadioGroupTypeResultatSaisie->SetItemIndex(Naturel() ? 0 : -1);
    RemplirTableau();
}

// Without a project, or with a lighting type that is neither natural nor artificial, the method
// returns early and Niveaux keeps its previous value. Callers still test it for null before using
// it.
void TResultatSaisieCartographieEclairage::ChoisirNiveaux() {
    const CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const bool naturel = projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    const bool artificiel = projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL;
    if (!naturel && !artificiel) return;
    // TypeResultat is an unsigned char, hence the explicit int in std::min. A value beyond the
    // last component is brought back to indirect sun.
    const int composante = std::min<int>(TypeResultat, RESULTAT_SOLEIL_INDIRECT);

    // A surface added or resized after the results were read has no grid yet: it gets an empty
    // one of its size, as the readers give one.
    if (auto* cellule = dynamic_cast<CCelluleEclairage*>(Entite)) {
        Niveaux = naturel ? cellule->GetNiveauxEclairageNaturel(composante) : cellule->GetNiveauxEclairage();
        if (Niveaux) return;
        // The work plane's sizes are unsigned 32-bit numbers; capping them at INT_MAX keeps the
        // conversion to int from turning a large one negative.
        auto nouvelle = std::make_unique<CNiveauxEclairage>(
            static_cast<int>(std::min<std::uint32_t>(cellule->GetNbX(), INT_MAX)),
            static_cast<int>(std::min<std::uint32_t>(cellule->GetNbY(), INT_MAX)));
        // The raw pointer is taken before std::move empties the unique_ptr. From then on the work
        // plane owns the grid and Niveaux merely refers to it.
        Niveaux = nouvelle.get();
        if (naturel) cellule->SetNiveauxEclairageNaturel(composante, std::move(nouvelle));
        else cellule->SetNiveauxEclairage(std::move(nouvelle));
    } else if (auto* plan = dynamic_cast<CPlan*>(Entite)) {
        Niveaux = naturel ? plan->GetNiveauxEclairageNaturel(composante, Face) : plan->GetNiveauxEclairage(Face);
        if (Niveaux) return;
        const CProprieteEclairage* propriete = plan->GetProprieteEclairage(Face);
        // A face without a lighting property gets a grid of 0 by 0, which shows as a table with
        // nothing but its corner.
        auto nouvelle = std::make_unique<CNiveauxEclairage>(propriete ? propriete->GetNX() : 0,
                                                            propriete ? propriete->GetNY() : 0);
        // This pointer is provisional: the plane receives ownership next and may not keep the
        // grid, so Niveaux is read back from the plane afterwards rather than left pointing at a
        // destroyed object.
        Niveaux = nouvelle.get();
        if (naturel) plan->SetNiveauxEclairageNaturel(composante, std::move(nouvelle), Face);
        else plan->SetNiveauxEclairage(std::move(nouvelle), Face);
        // A face outside 0 and 1 keeps no grid.
        Niveaux = naturel ? plan->GetNiveauxEclairageNaturel(composante, Face) : plan->GetNiveauxEclairage(Face);
    }
}

void TResultatSaisieCartographieEclairage::RemplirTableau() {
    ChoisirNiveaux();
    const int nx = Niveaux ? Niveaux->GetNbX() : 0;
    const int ny = Niveaux ? Niveaux->GetNbY() : 0;
    // Clearing and resizing can move the current cell. Both the blocker and m_SansControle hold
    // off the check on leaving a cell, which would otherwise test a table that is half built.
    const QSignalBlocker blocage(TableauDesIntensites);
    m_SansControle = true;
    TableauDesIntensites->clearContents();
    TableauDesIntensites->setColumnCount(nx + 1);
    TableauDesIntensites->setRowCount(ny + 1);
    auto* coin = new QTableWidgetItem;
    coin->setFlags(Qt::ItemIsEnabled);
    TableauDesIntensites->setItem(0, 0, coin);
    for (int c = 1; c <= nx; ++c) TableauDesIntensites->setItem(0, c, CelluleFixeSaisie(c));
    for (int r = 1; r <= ny; ++r) TableauDesIntensites->setItem(r, 0, CelluleFixeSaisie(r));
    for (int c = 1; c <= nx; ++c) {
        for (int r = 1; r <= ny; ++r) {
            // Rows are turned over because row 1 shows the highest y. With ny = 4, row 1 reads y =
            // 3 and row 4 reads y = 0; columns keep their order, so column 1 reads x = 0.
            const double valeur = Niveaux->GetEclairementSaisi(c - 1, ny - r);
            // A level that was never entered shows as an empty cell, and ValiderTableau turns an
            // empty cell back into ECLAIREMENT_NON_DEFINI. An entered 0 stays visible as a number,
            // so the two are not confused.
            const std::string texte = valeur == ECLAIREMENT_NON_DEFINI ? std::string() : FloatToStr(valeur);
            TableauDesIntensites->setItem(r, c, new QTableWidgetItem(VersQ(texte)));
        }
    }
    // A long value widens its column rather than being cut.
    const QAbstractItemView* vue = TableauDesIntensites;
    // The call goes through the base class because QTableView redeclares sizeHintForColumn as
    // protected. Columns are never narrower than 50 pixels, the default section size.
    for (int c = 0; c <= nx; ++c) TableauDesIntensites->setColumnWidth(c, std::max(50, vue->sizeHintForColumn(c)));
    if (nx > 0 && ny > 0) TableauDesIntensites->setCurrentCell(1, 1);
    m_SansControle = false;
}

std::string TResultatSaisieCartographieEclairage::TexteCellule(int ligne, int colonne) const {
    const QTableWidgetItem* cellule = TableauDesIntensites->item(ligne, colonne);
    return cellule ? DepuisQ(cellule->text().trimmed()) : std::string();
}

void TResultatSaisieCartographieEclairage::ValiderEditeur() {
    // Text being typed lives in the line edit until the editor closes, so reading the items
    // directly could miss the last entry.
    const QLineEdit* editeur = EditeurReelOuvert(TableauDesIntensites);
    QTableWidgetItem* cellule = TableauDesIntensites->currentItem();
    // Only an editor still open on the current cell holds what the cell does not yet.
    if (!editeur || !cellule || TableauDesIntensites->indexWidget(TableauDesIntensites->currentIndex()) != editeur)
        return;
    cellule->setText(editeur->text());
}

int TResultatSaisieCartographieEclairage::VerifierCellule(int colonne, int ligne) {
    const std::string texte = TexteCellule(ligne, colonne);
    // An empty cell is accepted because it means "not defined", not zero.
    if (texte.empty()) return 1;
    double valeur = 0;
    if (!TryStrToFloat(texte, valeur)) {
        Message(Texte("MSG_ERR_493"));
        return -1;
    }
    if (valeur < 0) {
        Message(Texte("MSG_ERR_492"));
        return -1;
    }
    return 1;
}

bool TResultatSaisieCartographieEclairage::TableauDesIntensitesSelectCell(int colonne, int ligne, int colonnePrecedente,
                                                                          int lignePrecedente) {
    // Qt reports -1 as the previous row and column when there was no current cell, and 0 is the
    // fixed row or column; neither holds a level to check. A move to the same cell is not a
    // departure.
    if (m_SansControle || lignePrecedente < 1 || colonnePrecedente < 1 ||
        (ligne == lignePrecedente && colonne == colonnePrecedente))
        return true;
    if (VerifierCellule(colonnePrecedente, lignePrecedente) == 1) return true;
    // setCurrentCell emits currentCellChanged again before it returns. The flag makes that nested
    // call leave at once; without it the cell being left for the refused one would be checked too.
    m_SansControle = true;
    TableauDesIntensites->setCurrentCell(lignePrecedente, colonnePrecedente);
    m_SansControle = false;
    return false;
}

// Works in two passes over the table, one to check and one to store, after the open editor has
// been emptied into its cell. An empty table passes and stores nothing.
bool TResultatSaisieCartographieEclairage::ValiderTableau() {
    ValiderEditeur();
    const int nbColonnes = TableauDesIntensites->columnCount();
    const int nbLignes = TableauDesIntensites->rowCount();
    // Every cell first: one refused cell stores nothing. A negative level is refused here as it
    // is when the cell is left.
    for (int c = 1; c < nbColonnes; ++c) {
        for (int r = 1; r < nbLignes; ++r) {
            const std::string texte = TexteCellule(r, c);
            double valeur = 0;
            if (texte.empty()) continue;
            const char* refus = !TryStrToFloat(texte, valeur) ? "MSG_ERR_491" : valeur < 0 ? "MSG_ERR_492" : nullptr;
            if (!refus) continue;
            Message(Texte(refus));
            TableauDesIntensites->setFocus();
            return false;
        }
    }
    // The grid is looked up again instead of trusting the earlier pointer. TypeResultat must still
    // be the component on display, or the values would go to another one's grid.
    ChoisirNiveaux();
    if (!Niveaux) return true;
    // Both limits are kept, the grid's and the table's, so that a difference in size reads no
    // absent cell and writes outside neither. With 10 grid columns and 9 table columns, one of
    // them fixed, 8 are stored.
    const int nx = std::min(Niveaux->GetNbX(), nbColonnes - 1);
    const int ny = Niveaux->GetNbY();
    for (int x = 0; x < nx; ++x) {
        for (int r = 1; r <= ny && r < nbLignes; ++r) {
            const std::string texte = TexteCellule(r, x + 1);
            double valeur = ECLAIREMENT_NON_DEFINI;
            if (!texte.empty()) TryStrToFloat(texte, valeur);
            // This is the inverse of RemplirTableau's row order: with ny = 4, row 1 is stored at y
            // = 3. An emptied cell stores the undefined value and so erases what was entered
            // before.
            Niveaux->SetEclairementSaisi(x, ny - r, valeur);
        }
    }
    return true;
}

void TResultatSaisieCartographieEclairage::RadioGroupTypeResultatSaisieClick() {
    const int item = RadioGroupTypeResultatSaisie->ItemIndex();
    // A click on the component already shown stops here, so it neither stores nor rebuilds the
    // table.
    if (item < 0 || item == TypeResultat) return;
    if (!ValiderTableau()) {
        // The component shown stays, with what the user typed.
        const QSignalBlocker blocage(RadioGroupTypeResultatSaisie);
        RadioGroupTypeResultatSaisie->SetItemIndex(TypeResultat);
        return;
    }
    // Changed after the table has been stored and before it is refilled. Going from sky to direct
    // sun, the typed values go to component 0, then component 1 is read.
    TypeResultat = static_cast<unsigned char>(item);
    RemplirTableau();
}

std::string TResultatSaisieCartographieEclairage::NomPropose() const {
    std::string nom = m_Hote.GetBaseProjet() + Texte("LIB_ExtensionManuelE");
    const int item = RadioGroupTypeResultatSaisie->ItemIndex();
    // With item 2 the name ends in "_EclairSoleil_ind", which DevinerComposante of the import
    // window recognises as indirect sun. With no item ticked the name stays without a suffix.
    if (item >= 0 && item < 3) nom += std::string("_") + kNomsComposantesSaisie[item];
    return nom;
}

void TResultatSaisieCartographieEclairage::ButtonOuvrirClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierResultatsCartoEclairage");
    options.Titre = Texte("LIB_ChargerFichier");
    options.Extension = "car";
    options.Dossier = m_Hote.DossierProjet();
    const std::string propose = NomPropose() + ".car";
    // The name is proposed only when that file exists, so the dialog does not start on a file that
    // cannot be opened.
    if (std::filesystem::exists(propose)) options.Nom = propose;
    const std::optional<std::string> chemin = Services().OuvrirFichier(options);
    if (!chemin) return;

    // Every grid's entered layer comes from the file, or none changes.
    CSablier sablier;
    const int lu = Naturel() ? LireEclairementsNaturels(*projet, *chemin, TypeResultat, kNatureEclairementSaisi)
                             : LireEclairements(*projet, *chemin, kNatureEclairementSaisi);
    sablier.Arreter();
    // After a successful read the table is rebuilt from the grids, replacing what was typed and
    // not yet stored; after a failure the typed text stays in place.
    if (lu == 1) RemplirTableau();
    else Message(Texte("MSG_ERR_494"));
}

void TResultatSaisieCartographieEclairage::ButtonEnregistrerClick() {
    const CProjet* projet = m_Hote.Projet();
    // The writers take their values from the project, so the table is stored first; a refused cell
    // ends the save before any file dialog appears.
    if (!projet || !ValiderTableau()) return;
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierResultatsCartoEclairage");
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Nom = NomPropose();
    options.Extension = "car";
    options.Dossier = m_Hote.DossierProjet();
    // The dialog's own overwrite question is turned off because this method asks it below, which
    // avoids asking twice.
    options.DemanderEcrasement = false;
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    if (std::filesystem::exists(*chemin) &&
        Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK)
        return;
    // The result outlives the inner block so that the wait cursor is gone by the time a failure
    // message is shown.
    int ecrit = 0;
    {
        CSablier sablier;
        ecrit = Naturel() ? EcrireEclairementsNaturels(*projet, *chemin, TypeResultat) : EcrireEclairements(*projet, *chemin);
    }
    if (ecrit != 1) Message(Texte("MSG_ERR_CARTE_SAISIE_ECRITURE", TexteDeChemin(*chemin)));
}

void TResultatSaisieCartographieEclairage::ButtonFermerClick() {
    if (!ValiderTableau()) {
        // Replaces the button's mrOk, so that the user can correct the refused cell instead of
        // losing the entries.
        SetModalResult(mrNone);
        return;
    }
    // The entered daylight factors follow the entered sky; without an exterior illuminance from
    // the sky there are none to give.
    if (CProjet* projet = m_Hote.Projet(); projet && Naturel()) CalculerFacteurLumiereDuJour(*projet, true, false);
}

void OuvrirSaisieCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire, CEntite* entite, int face) {
    TResultatSaisieCartographieEclairage fenetre(hote, proprietaire);
    // Both fields are set before the window is shown because FormShow fills the table from them.
    // The window does not own the entity, which must stay alive until the modal call returns.
    fenetre.Entite = entite;
    fenetre.Face = face;
    Services().MontrerModal(fenetre);
}
