/*
 * Builds and runs the window in which sound levels are typed into the receiver cells of the
 * acoustic map. FormShow fills one grid with the cells and another with the cases or bands, and
 * the row numbers of both grids are used directly as cell and level indices. Selecting bands calls
 * AfficherNiveaux, which reads the levels back from the project's cells. ButtonAppliquerClick
 * writes one value to every selected cell at every selected band. The levels live in the CProjet
 * cells, not in the grid, so loading and saving work on the project and the level column is only a
 * view of it.
 */
#include "results/acoustique/TResultatSaisieCartographieAcoustique.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "calculation/CartographieImportee.h"
#include "calculation/CartographieSaisie.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"

namespace {

// Also the number of fixed columns given to Grille: columns 0 to 3 hold the number and centre,
// column 4 the level.
constexpr int kColonneNiveau = 4;
// Smallest widths, in column order; DimensionnerColonnes widens a column when its title or cells
// need more.
constexpr int kLargeursColonnes[] = {60, 80, 80, 80, 80};
constexpr int kLargeurTraitement = 110;
constexpr int kHauteurGrilles = 340;         // at the window's default size

QLabel* Titre(QWidget* parent, const char* nom, const char* texte, int largeur) {
    QLabel* libelle = CreerLabel(parent, nom, texte);
    libelle->setFixedWidth(largeur);
    return libelle;
}

// A grid whose rows are picked as a range and never edited, its first columns fixed.
QTableWidget* Grille(QWidget* parent, const char* nom, int colonnes, int colonnesFixes) {
    auto* grille = Nommer(new QTableWidget(0, colonnes, parent), nom);
    FixerCellules(*grille, 0, colonnesFixes);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grille->verticalHeader()->setDefaultSectionSize(20);
    return grille;
}

// The flags leave out ItemIsEditable, so a cell can be selected but not typed in. The table that
// receives the item through setItem owns and deletes it.
QTableWidgetItem* Case(const std::string& texte) {
    auto* item = new QTableWidgetItem(VersQ(texte));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// Builds the controls only; the project's cells and cases are read in FormShow. The titles and the
// grid must exist before DimensionnerColonnes, which measures and resizes both.
TResultatSaisieCartographieAcoustique::TResultatSaisieCartographieAcoustique(CProjet& projet, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Projet(projet) {
    setObjectName("ResultatSaisieCartographieAcoustique");
    setWindowTitle(QString::fromUtf8("Saisie d'une cartographie"));
    SetHelpContext(38);

    // The cells, headed by one label per column.
    LabelCellule = Titre(this, "LabelCellule", "Cellule", kLargeursColonnes[0]);
    LabelCellX = Titre(this, "LabelCellX", "x", kLargeursColonnes[1]);
    LabelCellY = Titre(this, "LabelCellY", "y", kLargeursColonnes[2]);
    LabelCellZ = Titre(this, "LabelCellZ", "z", kLargeursColonnes[3]);
    LabelCellNiveau = Titre(this, "LabelCellNiveau", "Niveau", kLargeursColonnes[4]);
    // The number and the centre are four fixed columns: a row's header shows one line, so they
    // stay in the grid as inert cells under their titles.
    CartographieSaisie = Grille(this, "CartographieSaisie", 5, kColonneNiveau);
    // The columns keep their widths under their titles; the grids take the window's height.
    DimensionnerColonnes();
    CartographieSaisie->setMinimumHeight(kHauteurGrilles);
    CartographieSaisie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* titres = new QHBoxLayout;
    titres->setSpacing(0);
    // The left margin equals the grid's frame, so that each title starts exactly above its column.
    titres->setContentsMargins(CartographieSaisie->frameWidth(), 0, 0, 0);
    for (QLabel* libelle : {LabelCellule, LabelCellX, LabelCellY, LabelCellZ, LabelCellNiveau}) titres->addWidget(libelle);
    titres->addStretch();
    auto* cellules = new QVBoxLayout;
    cellules->addLayout(titres);
    cellules->addWidget(CartographieSaisie, 1);

    // The bands or cases.
    LabelTraitement = Titre(this, "LabelTraitement", "Cas", kLargeurTraitement);
    TableauTraitement = Grille(this, "TableauTraitement", 1, 0);
    TableauTraitement->setColumnWidth(0, kLargeurTraitement - 20);
    TableauTraitement->setFixedWidth(kLargeurTraitement);
    TableauTraitement->setMinimumHeight(kHauteurGrilles);
    auto* traitements = new QVBoxLayout;
    traitements->addWidget(LabelTraitement);
    traitements->addWidget(TableauTraitement, 1);

    // The value to apply.
    GroupBoxAffectationValeur = CreerGroupe(this, "GroupBoxAffectationValeur", "Affectation d'une valeur");
    LabelNiveau = CreerLabel(GroupBoxAffectationValeur, "LabelNiveau", "Niveau : ");
    EditPuissance = CreerEdit(GroupBoxAffectationValeur, "EditPuissance");
    EditPuissance->setFixedWidth(80);
    LabelNiveau->setBuddy(EditPuissance);
    ButtonAppliquer = CreerBouton(GroupBoxAffectationValeur, "ButtonAppliquer", "Appliquer");
    auto* valeur = new QVBoxLayout(GroupBoxAffectationValeur);
    auto* ligneValeur = new QHBoxLayout;
    ligneValeur->addWidget(LabelNiveau);
    ligneValeur->addWidget(EditPuissance);
    valeur->addLayout(ligneValeur);
    valeur->addWidget(ButtonAppliquer);

    ButtonOuvrir = CreerBouton(this, "ButtonOuvrir", "Ouvrir");
    ButtonEnregistrer = CreerBouton(this, "ButtonEnregistrer", "Enregistrer");
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    auto* droite = new QVBoxLayout;
    droite->addWidget(GroupBoxAffectationValeur);
    droite->addStretch();
    droite->addWidget(ButtonOuvrir);
    droite->addWidget(ButtonEnregistrer);
    droite->addWidget(ButtonFermer);

    auto* ligne = new QHBoxLayout(this);
    ligne->addLayout(cellules);
    ligne->addLayout(traitements);
    ligne->addStretch(1);
    ligne->addLayout(droite);

    SaisieReelle(EditPuissance);
    // Any change of the band selection refreshes the level column; selecting cells does not, since
    // the levels shown depend on the bands alone.
    connect(TableauTraitement, &QTableWidget::itemSelectionChanged, this, [this] { TableauTraitementClick(); });
    connect(ButtonAppliquer, &QPushButton::clicked, this, [this] { ButtonAppliquerClick(); });
    connect(ButtonOuvrir, &QPushButton::clicked, this, [this] { ButtonOuvrirClick(); });
    connect(ButtonEnregistrer, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    // Closing has nothing to confirm or discard: applied values are already in the cells.
    LierBouton(ButtonFermer, mrOk);
    SetBoutonAnnuler(ButtonFermer);
}

// Refills both grids from the project each time the window is shown. The blocker lasts for the
// whole method, so changing the rows of TableauTraitement cannot call AfficherNiveaux halfway; the
// explicit call near the end does it once, when both grids are complete.
void TResultatSaisieCartographieAcoustique::FormShow() {
    // One row per cell: its number and its centre.
    const QSignalBlocker blocage(TableauTraitement);
    const int nbCellules = m_Projet.GetNbCellulesAcoustiques();
    CartographieSaisie->setRowCount(nbCellules);
    for (int c = 0; c < nbCellules; ++c) {
        // A missing cell keeps its row, with zeros for its centre, so that row c still stands for
        // cell c.
        const CCelluleAcoustique* cellule = m_Projet.GetCelluleAcoustique(c);
        CartographieSaisie->setItem(c, 0, Case(IntToStr(c + 1)));
        CartographieSaisie->setItem(c, 1, Case(FloatToStr(cellule ? cellule->GetX() : 0)));
        CartographieSaisie->setItem(c, 2, Case(FloatToStr(cellule ? cellule->GetY() : 0)));
        CartographieSaisie->setItem(c, 3, Case(FloatToStr(cellule ? cellule->GetZ() : 0)));
        // The level item is created empty here because AfficherNiveaux only changes the text of
        // items that exist.
        CartographieSaisie->setItem(c, kColonneNiveau, Case(""));
    }

    // One row per case, or per band and the dB(A) row.
    std::vector<std::string> lignes;
    if (m_Projet.GetTypeAnalyse() == ANALYSE_CAS) {
        LabelTraitement->setText(VersQ(Texte("LIB_LabelTypeCas")));
        for (int k = 1; k <= m_Projet.GetNbCas(); ++k) lignes.push_back(IntToStr(k));
    } else {
        LabelTraitement->setText(VersQ(Texte("LIB_LabelTypeOctaves")));
        const std::string hz = Texte("LIB_Hz");
        // Row b stands for 125 Hz doubled b times. With 6 bands the rows are 125, 250, 500, 1000,
        // 2000 and 4000 Hz, and the dB(A) row comes last at index 6, which is also its level index
        // in a cell.
        long long frequence = 125;
        for (int b = 0; b < m_Projet.GetNbCas(); ++b, frequence *= 2) lignes.push_back(IntToStr(frequence) + " " + hz);
        lignes.push_back(Texte("LIB_dBA"));
    }
    TableauTraitement->setRowCount(static_cast<int>(lignes.size()));
    for (size_t i = 0; i < lignes.size(); ++i) TableauTraitement->setItem(static_cast<int>(i), 0, Case(lignes[i]));

    EditPuissance->clear();
    AfficherNiveaux();
    DimensionnerColonnes();   // the captions and the cells just written
}

// Gives each column the largest of its design width, its title's hint and its cells' hint: 60, 50
// and 72 give 72. The title takes the same width, so the two stay aligned. It has to run again
// whenever captions or cell texts change.
void TResultatSaisieCartographieAcoustique::DimensionnerColonnes() {
    QLabel* const titres[] = {LabelCellule, LabelCellX, LabelCellY, LabelCellZ, LabelCellNiveau};
    int largeur = 0;
    for (int c = 0; c < 5; ++c) {
        // QTableView redeclares sizeHintForColumn as protected; going through the base class
        // pointer reaches the public virtual function, and the table's own version still runs.
        const QAbstractItemView* vue = CartographieSaisie;
        const int colonne = std::max({kLargeursColonnes[c], titres[c]->sizeHint().width(), vue->sizeHintForColumn(c)});
        CartographieSaisie->setColumnWidth(c, colonne);
        titres[c]->setFixedWidth(colonne);
        largeur += colonne;
    }
    // The fixed width must also hold the frame on both sides and the vertical scroll bar, which is
    // always shown. At the design widths the columns take 380, to which two frames and 18 are
    // added.
    CartographieSaisie->setFixedWidth(largeur + 2 * CartographieSaisie->frameWidth() + 18);
}

// Qt does not promise the order of selectedRows(), hence the sort. An empty selection gives an
// empty vector, which callers must test before using front().
std::vector<int> TResultatSaisieCartographieAcoustique::LignesChoisies(const QTableWidget* grille) {
    std::vector<int> lignes;
    for (const QModelIndex& index : grille->selectionModel()->selectedRows()) lignes.push_back(index.row());
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

void TResultatSaisieCartographieAcoustique::TableauTraitementClick() { AfficherNiveaux(); }

// Compares each cell's levels over the selected bands. Two bands both at 55 show 55, 55 and 60
// show "?", and two bands not entered show nothing. A level beside a missing entry also shows "?",
// because kNiveauNonSaisi is compared like any other value. With no band selected the whole column
// is blank.
void TResultatSaisieCartographieAcoustique::AfficherNiveaux() {
    const std::vector<int> bandes = LignesChoisies(TableauTraitement);
    for (int c = 0; c < CartographieSaisie->rowCount(); ++c) {
        const CCelluleAcoustique* cellule = m_Projet.GetCelluleAcoustique(c);
        std::string texte;
        if (cellule && !bandes.empty()) {
            const float premier = cellule->GetNiveauSaisi(bandes.front());
            // Exact float equality is enough here: one apply stores the same float at every
            // selected band.
            const bool egaux = std::all_of(bandes.begin(), bandes.end(),
                                           [&](int b) { return cellule->GetNiveauSaisi(b) == premier; });
            if (!egaux) texte = "?";
            else if (premier != CCelluleAcoustique::kNiveauNonSaisi) texte = FloatToStr(premier);
        }
        if (QTableWidgetItem* item = CartographieSaisie->item(c, kColonneNiveau)) item->setText(VersQ(texte));
    }
}

// Checks the typed text first, then writes it to each selected cell at each selected band, so a
// refused text changes no cell. With no cell or no band selected, no level is written.
void TResultatSaisieCartographieAcoustique::ButtonAppliquerClick() {
    // An empty box clears the entries; anything else must be a level a cell can hold.
    float niveau = CCelluleAcoustique::kNiveauNonSaisi;
    const std::string texte = DepuisQ(EditPuissance->text());
    if (!texte.empty()) {
        double valeur = 0;
        // The range test comes before the cast because converting a double beyond the float range
        // is undefined; a value such as 1e39 is refused with the message.
        if (!TryStrToFloat(texte, valeur) || !std::isfinite(valeur) || std::fabs(valeur) > FLT_MAX) {
            Message(Texte("MSG_ERR_489"));
            return;
        }
        niveau = static_cast<float>(valeur);
    }
    // The number of level places a cell needs for this project; cells with fewer are enlarged
    // below before SetNiveauSaisi is called.
    const int nbLignes = NbLignesCartographie(m_Projet);
    const std::vector<int> bandes = LignesChoisies(TableauTraitement);
    for (int c : LignesChoisies(CartographieSaisie)) {
        CCelluleAcoustique* cellule = m_Projet.GetCelluleAcoustique(c);
        if (!cellule) continue;
        // A cell that never held results has no entered places yet.
        if (cellule->GetNbNiveauxSaisis() < nbLignes) cellule->DimensionnerNiveauxSaisis(nbLignes);
        for (int b : bandes) cellule->SetNiveauSaisi(b, niveau);
    }
    // Shows what the cells now hold instead of copying the typed text into the grid.
    AfficherNiveaux();
}

// Returns a full path; both file handlers keep only its file name and take the folder from
// DossierProjetHote().
std::string TResultatSaisieCartographieAcoustique::FichierPropose() const {
    return BaseProjetHote() + Texte("LIB_ExtensionManuelA") + ".car";
}

void TResultatSaisieCartographieAcoustique::ButtonOuvrirClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierResultatsCarto");
    options.Titre = Texte("LIB_ChargerFichier");
    options.Extension = "car";
    const std::string propose = FichierPropose();
    std::error_code erreur;
    options.Dossier = DossierProjetHote();
    // The name is proposed only when that file exists. The error_code overload returns false on a
    // file system error instead of throwing.
    if (std::filesystem::is_regular_file(propose, erreur)) options.Nom = std::filesystem::path(propose).filename().string();
    const std::optional<std::string> chemin = Services().OuvrirFichier(options);
    if (chemin) {
        // Starts as a failure; only 1 counts as success. A positive line number selects the
        // message that names the faulty line, otherwise the general one is shown.
        int lu = -1, ligne = 0;
        {
            // The inner block ends the CSablier object's life before a message can open.
            CSablier sablier;
            lu = LireCartographieSaisie(m_Projet, *chemin, &ligne);
        }
        if (lu != 1) Message(ligne > 0 ? Texte("MSG_ERR_CARTE_SAISIE_LIGNE", ligne) : Texte("MSG_ERR_490"));
    }
    // Runs after a load, a failed load or a cancelled dialog alike, so the column always matches
    // the cells.
    AfficherNiveaux();
}

void TResultatSaisieCartographieAcoustique::ButtonEnregistrerClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierResultatsCarto");
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Extension = "car";
    const std::string propose = FichierPropose();
    options.Dossier = DossierProjetHote();
    options.Nom = std::filesystem::path(propose).filename().string();
    // The dialog's own overwrite question is turned off because this method asks it below; leaving
    // both on would ask twice.
    options.DemanderEcrasement = false;
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    std::error_code erreur;
    // Asked only for a file that exists; any answer but OK leaves before anything is written.
    if (std::filesystem::exists(*chemin, erreur) &&
        Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK)
        return;
    int ecrit = -1;
    {
        CSablier sablier;
        // Writes from the project's cells, so a value still standing in EditPuissance but not
        // applied is not saved.
        ecrit = EcrireCartographieSaisie(m_Projet, *chemin);
    }
    // The older file stays whole; the user is told which file was not written.
    if (ecrit != 1) Message(Texte("MSG_ERR_CARTE_SAISIE_ECRITURE", TexteDeChemin(*chemin)));
}
