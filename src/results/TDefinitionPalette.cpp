/*
 * Edits the palette that the rest of the program reads, through the Get/Set functions of
 * core/Palette.h: a change is written there at once, and the widgets are then repainted from it.
 * The dialog therefore holds no copy of its own, which is why Annuler has to read the palette back
 * from its file and OK only has to write it. FormShow loads the palette and fills the widgets
 * before the user acts. The radio group's index is the palette's kind, and it decides which of the
 * two groups can be used.
 */
#include "results/TDefinitionPalette.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>
#include <string>

#include "charts/CSerieGrilleCouleur.h"
#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/Palette.h"
#include "platform/CouleurQt.h"
#include "platform/TexteQt.h"

namespace {

// Row height and strip width in pixels; Bande derives its fixed size from them, so a change here
// resizes both strips.
constexpr int kHauteurLigne = 15;
constexpr int kLargeurBande = 90;
// Name of the dynamic property in which a key label keeps its colour as the palette's own integer.
constexpr char kProprieteCouleur[] = "halvane_couleur";

// A strip of 25 colours, all rows showing without a scroll bar.
QTableWidget* Bande(QWidget* parent, const char* nom) {
    auto* grille = Nommer(new QTableWidget(kNombreCouleursPalette, 1, parent), nom);
    FixerCellules(*grille, 0, 0);
    // The header's default minimum can be taller than 15 pixels, so it is lowered to let the rows
    // be that thin.
    grille->verticalHeader()->setMinimumSectionSize(1);
    grille->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    grille->horizontalHeader()->setDefaultSectionSize(kLargeurBande);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars are off, so the size must hold every row: 25 rows of 15 pixels make 375, and
    // a frame of 1 pixel gives a strip of 92 by 377.
    grille->setFixedSize(kLargeurBande + 2 * grille->frameWidth(),
                         kNombreCouleursPalette * kHauteurLigne + 2 * grille->frameWidth());
    // Each row gets its item here because Colorier paints only existing items. The flags leave out
    // editing but keep selection, which the custom strip needs for its current row.
    for (int r = 0; r < kNombreCouleursPalette; ++r) {
        auto* cellule = new QTableWidgetItem;
        cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grille->setItem(r, 0, cellule);
    }
    return grille;
}

// Does nothing for a row that has no item, such as one outside the strip.
void Colorier(QTableWidget* grille, int ligne, int couleur) {
    if (QTableWidgetItem* cellule = grille->item(ligne, 0)) cellule->setBackground(CouleurQt(couleur));
}

}  // namespace

TDefinitionPalette::TDefinitionPalette(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("DefinitionPalette");
    setWindowTitle(VersQ("Palette des couleurs"));
    SetHelpContext(19);

    RadioGroupChoixTypePalette = Nommer(new TRadioGroup(this), "RadioGroupChoixTypePalette");
    RadioGroupChoixTypePalette->setTitle(VersQ(" Type de palette : "));
    // The order matters: the index of an item is passed as it is to SetTypePalette and compared
    // with the palette kinds. These texts stand until FormShow replaces them.
    for (const char* item : {"Automatique", "Noir et blanc", "Personnalisée"})
        RadioGroupChoixTypePalette->AjouterItem(QString::fromUtf8(item));
    RadioGroupChoixTypePalette->SetColumns(3);

    GroupBoxAutomatique = CreerGroupe(this, "GroupBoxAutomatique", " Automatique : ");
    LabelHaut = CreerLabel(GroupBoxAutomatique, "LabelHaut", "Haut");
    LabelBas = CreerLabel(GroupBoxAutomatique, "LabelBas", "Bas");
    LabelCouleurHaut = CreerLabel(GroupBoxAutomatique, "LabelCouleurHaut", "");
    LabelCouleurIntermediaire = CreerLabel(GroupBoxAutomatique, "LabelCouleurIntermediaire", "");
    LabelCouleurBas = CreerLabel(GroupBoxAutomatique, "LabelCouleurBas", "");
    // A label paints its background only with autoFillBackground on, so PeindreLabel's colour
    // would not show without it. QLabel has no double-click signal either, hence the event filter.
    for (QLabel* l : {LabelCouleurHaut, LabelCouleurIntermediaire, LabelCouleurBas}) {
        l->setAutoFillBackground(true);
        l->setFixedSize(40, 20);
        l->setFrameShape(QFrame::Box);
        l->installEventFilter(this);
    }
    CheckBoxUtiliserCouleurIntermediaire =
        CreerControle<QCheckBox>(GroupBoxAutomatique, "CheckBoxUtiliserCouleurIntermediaire", "Intermédiaire");
    CheckBoxUtiliserCouleurIntermediaire->setChecked(true);
    DrawGridCouleursAuto = Bande(GroupBoxAutomatique, "DrawGridCouleursAuto");
    // Display only. A child disabled by its own call stays disabled when its group is enabled
    // again, so ActiverSelonType does not bring this strip to life.
    DrawGridCouleursAuto->setEnabled(false);
    ButtonInverserPaletteAuto = CreerBouton(GroupBoxAutomatique, "ButtonInverserPaletteAuto", "Inverser");
    ButtonPaletteDefaut = CreerBouton(GroupBoxAutomatique, "ButtonPaletteDefaut", "Palette par défaut");

    GroupBoxPerso = CreerGroupe(this, "GroupBoxPerso", " Personnalisée : ");
    DrawGridCouleursPerso = Bande(GroupBoxPerso, "DrawGridCouleursPerso");
    // Gives Monter, Descendre and Inverser a current row to work on from the start.
    DrawGridCouleursPerso->setCurrentCell(0, 0);
    ButtonMonter = CreerBouton(GroupBoxPerso, "ButtonMonter", "Monter");
    ButtonDescendre = CreerBouton(GroupBoxPerso, "ButtonDescendre", "Descendre");
    ButtonInverserPalettePerso = CreerBouton(GroupBoxPerso, "ButtonInverserPalettePerso", "Inverser");
    ButtonOuvrir = CreerBouton(this, "ButtonOuvrir", "Ouvrir");
    ButtonEnregistrer = CreerBouton(this, "ButtonEnregistrer", "Enregistrer");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    // Annuler also reads the default palette file back over what was edited.
    connect(ButtonAnnuler, &QPushButton::clicked, this, &TDefinitionPalette::ButtonAnnulerClick);

    auto* cles = new QGridLayout;
    cles->addWidget(LabelCouleurHaut, 0, 0);
    cles->addWidget(LabelHaut, 0, 1);
    cles->addWidget(LabelCouleurIntermediaire, 1, 0);
    cles->addWidget(CheckBoxUtiliserCouleurIntermediaire, 1, 1);
    cles->addWidget(LabelCouleurBas, 2, 0);
    cles->addWidget(LabelBas, 2, 1);
    cles->setRowStretch(3, 1);
    cles->addWidget(ButtonInverserPaletteAuto, 4, 0, 1, 2);
    cles->addWidget(ButtonPaletteDefaut, 5, 0, 1, 2);
    auto* auto_ = new QHBoxLayout(GroupBoxAutomatique);
    auto_->addLayout(cles);
    auto_->addWidget(DrawGridCouleursAuto);
    auto* boutonsPerso = new QVBoxLayout;
    boutonsPerso->addWidget(ButtonMonter);
    boutonsPerso->addWidget(ButtonDescendre);
    boutonsPerso->addStretch();
    boutonsPerso->addWidget(ButtonInverserPalettePerso);
    auto* perso = new QHBoxLayout(GroupBoxPerso);
    perso->addWidget(DrawGridCouleursPerso);
    perso->addLayout(boutonsPerso);
    auto* groupes = new QHBoxLayout;
    groupes->addWidget(GroupBoxAutomatique);
    groupes->addWidget(GroupBoxPerso);
    // Ouvrir and Enregistrer on the left of the bar.
    barre.Ligne->insertWidget(0, ButtonOuvrir);
    barre.Ligne->insertWidget(1, ButtonEnregistrer);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(RadioGroupChoixTypePalette);
    principal->addLayout(groupes);
    principal->addLayout(barre.Ligne);
    // Holds the dialog at the size its layout asks for, so the user cannot stretch it around the
    // fixed strips.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(RadioGroupChoixTypePalette, &TRadioGroup::Click, this, &TDefinitionPalette::RadioGroupChoixTypePaletteClick);
    connect(CheckBoxUtiliserCouleurIntermediaire, &QCheckBox::clicked, this,
            &TDefinitionPalette::CheckBoxUtiliserCouleurIntermediaireClick);
    connect(ButtonInverserPaletteAuto, &QPushButton::clicked, this, &TDefinitionPalette::ButtonInverserPaletteAutoClick);
    connect(ButtonPaletteDefaut, &QPushButton::clicked, this, &TDefinitionPalette::ButtonPaletteDefautClick);
    // The signal carries a row and a column, but the slot takes neither: it works on the current
    // row.
    connect(DrawGridCouleursPerso, &QTableWidget::cellDoubleClicked, this, &TDefinitionPalette::DrawGridCouleursPersoDblClick);
    connect(ButtonMonter, &QPushButton::clicked, this, &TDefinitionPalette::ButtonMonterClick);
    connect(ButtonDescendre, &QPushButton::clicked, this, &TDefinitionPalette::ButtonDescendreClick);
    connect(ButtonInverserPalettePerso, &QPushButton::clicked, this, &TDefinitionPalette::ButtonInverserPalettePersoClick);
    connect(ButtonOuvrir, &QPushButton::clicked, this, &TDefinitionPalette::ButtonOuvrirClick);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TDefinitionPalette::ButtonEnregistrerClick);
}

// Loads the palette, then brings the widgets in line with it. The item texts are numbered from 1
// in the text table, so item 0 takes LIB_RadioGroupChoixTypePalette1.
void TDefinitionPalette::FormShow() {
    for (int i = 0; i < RadioGroupChoixTypePalette->Count(); ++i)
        RadioGroupChoixTypePalette->Item(i)->setText(
            VersQ(Texte("LIB_RadioGroupChoixTypePalette" + std::to_string(i + 1))));
    for (QWidget* w : std::initializer_list<QWidget*>{LabelCouleurHaut, LabelCouleurBas, LabelCouleurIntermediaire,
                                                      DrawGridCouleursPerso})
        w->setToolTip(VersQ(Texte("HINT_EditerCouleur")));

    // Lasts to the end of the method, so that showing the kind just read cannot come back through
    // RadioGroupChoixTypePaletteClick as a choice of the user. ActiverSelonType must then be
    // called by hand.
    QSignalBlocker bloqueur(RadioGroupChoixTypePalette);
    if (LirePalettes("") == 1) {
        RadioGroupChoixTypePalette->SetItemIndex(GetTypePalette());
    } else {
        Message(Texte("MSG_ERR_540"), {}, TypeMessage::Erreur);
        RadioGroupChoixTypePalette->SetItemIndex(0);
    }
    ActiverSelonType();
    AfficherCouleurs();
    MettreAJourDegrade();
    // AfficherCouleurs painted this strip before MettreAJourDegrade ran, so it is painted again.
    RepeindreDegrade();
}

// Turns a double click on one of the three key labels into its handler and returns true, which
// stops the event there. Everything else goes on to the base class.
bool TDefinitionPalette::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonDblClick) {
        if (objet == LabelCouleurHaut) return LabelCouleurHautDblClick(), true;
        if (objet == LabelCouleurIntermediaire) return LabelCouleurIntermediaireDblClick(), true;
        if (objet == LabelCouleurBas) return LabelCouleurBasDblClick(), true;
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

// ---- State shown ----

void TDefinitionPalette::PeindreLabel(QLabel* label, int couleur) {
    label->setProperty(kProprieteCouleur, couleur);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, CouleurQt(couleur));
    label->setPalette(palette);
}

// A label not painted yet has no such property and gives 0.
int TDefinitionPalette::CouleurLabel(const QLabel* label) { return label->property(kProprieteCouleur).toInt(); }

void TDefinitionPalette::CocherIntermediaireSansEffet(bool coche) {
    // clicked() is only sent by the user, so setting the box here asks for nothing.
    CheckBoxUtiliserCouleurIntermediaire->setChecked(coche);
}

// Compares the radio index with two different kinds, so at most one group is enabled, and black
// and white leaves both disabled. An index outside 0 to 2, such as -1 for no choice, changes
// nothing.
void TDefinitionPalette::ActiverSelonType() {
    const int type = RadioGroupChoixTypePalette->ItemIndex();
    if (type < 0 || type > 2) return;
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxAutomatique, ButtonInverserPaletteAuto,
                                                      CheckBoxUtiliserCouleurIntermediaire, ButtonPaletteDefaut})
        w->setEnabled(type == kPaletteDegradee);
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxPerso, ButtonMonter, ButtonDescendre,
                                                      ButtonInverserPalettePerso})
        w->setEnabled(type == kPalettePersonnalisee);
}

// Repaints from the palette and writes nothing to it. Key 0 is the top colour, 1 the intermediate
// one and 2 the bottom one; key 1 equal to kCouleurPaletteAucune means that no intermediate colour
// is used, and the box is unticked.
void TDefinitionPalette::AfficherCouleurs() {
    PeindreLabel(LabelCouleurHaut, GetCouleurCle(0));
    PeindreLabel(LabelCouleurIntermediaire, GetCouleurCle(1));
    PeindreLabel(LabelCouleurBas, GetCouleurCle(2));
    CocherIntermediaireSansEffet(GetCouleurCle(1) != kCouleurPaletteAucune);
    RepeindreDegrade();
    RepeindrePerso();
}

void TDefinitionPalette::DrawGridCouleursAutoDrawCell(int ligne) { Colorier(DrawGridCouleursAuto, ligne, GetCouleurDegrade(ligne)); }
void TDefinitionPalette::DrawGridCouleursPersoDrawCell(int ligne) {
    Colorier(DrawGridCouleursPerso, ligne, GetCouleurPersonnalisee(ligne));
}

void TDefinitionPalette::RepeindreDegrade() {
    for (int r = 0; r < kNombreCouleursPalette; ++r) DrawGridCouleursAutoDrawCell(r);
}

void TDefinitionPalette::RepeindrePerso() {
    for (int r = 0; r < kNombreCouleursPalette; ++r) DrawGridCouleursPersoDrawCell(r);
}

// The row is -1 when the strip has no current cell; callers test for it before using it as an
// index.
int TDefinitionPalette::LigneSelectionnee() const { return DrawGridCouleursPerso->currentRow(); }
void TDefinitionPalette::SelectionnerLigne(int ligne) { DrawGridCouleursPerso->setCurrentCell(ligne, 0); }

// ---- Handlers ----

void TDefinitionPalette::RadioGroupChoixTypePaletteClick() {
    SetTypePalette(RadioGroupChoixTypePalette->ItemIndex());
    ActiverSelonType();
}

// The colour dialog opens on the label's present colour, and a cancelled choice leaves palette and
// label alone. The key is set before the strip is repainted, since the strip reads its colours
// from the palette.
void TDefinitionPalette::EditerCouleurCle(int indice, QLabel* label) {
    const std::optional<int> couleur = Services().ChoisirCouleur(CouleurLabel(label));
    if (!couleur) return;
    SetCouleurCle(indice, *couleur);
    PeindreLabel(label, GetCouleurCle(indice));
    RepeindreDegrade();
}

// Qt has already toggled the box when clicked() arrives, so isChecked() is the state the user asks
// for. Ticking needs a colour from the dialog; unticking stores kCouleurPaletteAucune as key 1.
void TDefinitionPalette::CheckBoxUtiliserCouleurIntermediaireClick() {
    int couleur = kCouleurPaletteAucune;
    if (CheckBoxUtiliserCouleurIntermediaire->isChecked()) {
        const std::optional<int> choisie = Services().ChoisirCouleur(CouleurLabel(LabelCouleurIntermediaire));
        if (!choisie) {
            // Nothing changes: the box goes back to what the palette holds.
            CocherIntermediaireSansEffet(GetCouleurCle(1) != kCouleurPaletteAucune);
            return;
        }
        couleur = *choisie;
    }
    SetCouleurCle(1, couleur);
    PeindreLabel(LabelCouleurIntermediaire, couleur);
    RepeindreDegrade();
}

// The two labels hold the colours during the swap: both are painted from the keys before either
// key is written. With keys 0 and 2 at 10 and 30, the labels take 30 and 10, then the keys take
// the same. Key 1 stays in the middle, untouched.
void TDefinitionPalette::ButtonInverserPaletteAutoClick() {
    PeindreLabel(LabelCouleurHaut, GetCouleurCle(2));
    PeindreLabel(LabelCouleurBas, GetCouleurCle(0));
    SetCouleurCle(0, CouleurLabel(LabelCouleurHaut));
    SetCouleurCle(2, CouleurLabel(LabelCouleurBas));
    RepeindreDegrade();
}

void TDefinitionPalette::ButtonPaletteDefautClick() {
    PaletteParDefaut();
    PeindreLabel(LabelCouleurHaut, GetCouleurCle(0));
    PeindreLabel(LabelCouleurIntermediaire, GetCouleurCle(1));
    PeindreLabel(LabelCouleurBas, GetCouleurCle(2));
    CocherIntermediaireSansEffet(true);
    RepeindreDegrade();
}

// A double click makes its cell current first, so the current row is the one clicked.
void TDefinitionPalette::DrawGridCouleursPersoDblClick() {
    const int ligne = LigneSelectionnee();
    if (ligne < 0 || ligne >= kNombreCouleursPalette) return;
    const std::optional<int> couleur = Services().ChoisirCouleur(GetCouleurPersonnalisee(ligne));
    if (!couleur) return;
    SetCouleurPersonnalisee(ligne, *couleur);
    DrawGridCouleursPersoDrawCell(ligne);
}

// Swaps the selected colour with its neighbour, above for -1 and below for +1; at either end of
// the strip nothing happens. The selection follows the colour, so repeated clicks carry it along:
// from row 3, Monter exchanges rows 3 and 2 and selects row 2.
void TDefinitionPalette::DeplacerCouleurPersonnalisee(int sens) {
    const int r = LigneSelectionnee();
    if (r < 0 || r >= kNombreCouleursPalette) return;
    if (!((sens == -1 && r > 0) || (sens == +1 && r < kNombreCouleursPalette - 1))) return;
    const int c = GetCouleurPersonnalisee(r);
    SetCouleurPersonnalisee(r, GetCouleurPersonnalisee(r + sens));
    SetCouleurPersonnalisee(r + sens, c);
    RepeindrePerso();
    SelectionnerLigne(r + sens);
}

void TDefinitionPalette::ButtonInverserPalettePersoClick() {
    InverserCouleursPersonnalisees();
    const int r = LigneSelectionnee();
    // Keeps the same colour selected at its mirrored place: of 25 rows, row 3 becomes 24 - 3 = 21,
    // and row 12 stays.
    if (r >= 0) SelectionnerLigne(kNombreCouleursPalette - 1 - r);
    RepeindrePerso();
}

// Reads the file without touching the palette. It stops after the expected count of values, so
// whatever follows them is not looked at, while a shorter file is refused.
bool TDefinitionPalette::EstFichierPalette(const std::string& chemin) {
    std::ifstream flux(chemin);
    if (!flux) return false;
    // The kind, 3 key colours and 25 custom colours: 29 values.
    constexpr int kNombreValeurs = 1 + kNombreCouleursCles + kNombreCouleursPalette;
    for (int i = 0; i < kNombreValeurs; ++i) {
        std::string mot;
        if (!(flux >> mot)) return false;
        size_t fin = 0;
        long long valeur = 0;
        try {
            // stoll throws on a word that does not start as a number or that overflows long long;
            // both mean that this is no palette.
            valeur = std::stoll(mot, &fin, 10);
        } catch (const std::exception&) {
            return false;
        }
        // stoll stops at the first character it cannot use: "12a" gives 12 with fin at 2, short of
        // the word's 3 characters, and is refused.
        if (fin != mot.size()) return false;
        if (i == 0 && (valeur < 0 || valeur > 2)) return false;
        if (valeur < INT32_MIN || valeur > INT32_MAX) return false;
    }
    return true;
}

void TDefinitionPalette::ButtonOuvrirClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierPalette");
    options.Titre = Texte("LIB_ChargerFichier");
    options.Extension = "pal";
    const std::optional<std::string> chemin = Services().OuvrirFichier(options);
    if (!chemin) return;
    // Checked first: reading a file that is not a palette would replace the palette held.
    if (!EstFichierPalette(*chemin) || LirePalettes(*chemin) != 1) {
        Message(Texte("MSG_ERR_PaletteIllisible", TexteDeChemin(*chemin)), {}, TypeMessage::Erreur);
        return;
    }
    {
        // Blocked for this block only: the kind comes from the palette and need not be written
        // back to it, while later clicks must get through.
        QSignalBlocker bloqueur(RadioGroupChoixTypePalette);
        RadioGroupChoixTypePalette->SetItemIndex(GetTypePalette());
    }
    ActiverSelonType();
    AfficherCouleurs();
}

void TDefinitionPalette::ButtonEnregistrerClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierPalette");
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Extension = "pal";
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    // Only a failure is reported. The dialog stays open either way, and the default palette file
    // is still written by OK alone.
    if (EcrirePalettes(*chemin) != 1)
        Message(Texte("MSG_ERR_PaletteNonEcrite", TexteDeChemin(*chemin)), {}, TypeMessage::Erreur);
}

// When the default file cannot be written, the modal result goes back to mrNone after the message,
// so that the caller does not take the edit as accepted.
void TDefinitionPalette::ButtonOKClick() {
    if (EcrirePalettes("") == 1) return;
    Message(Texte("MSG_ERR_541"), {}, TypeMessage::Erreur);
    SetModalResult(mrNone);
}

// Needed because the edits went straight into the shared palette: closing the dialog alone would
// leave them in force.
void TDefinitionPalette::ButtonAnnulerClick() { LirePalettes(""); }

// The colours are taken from the shared palette, not from the dialog. For the other two kinds
// `echelle` is left untouched and true is still returned, so the caller has to act on the new kind
// itself. `echelle` must not be null when the palette is graded.
bool PersonnaliserPalette(QWidget* proprietaire, CSerieGrilleCouleur* echelle) {
    TDefinitionPalette dialogue(proprietaire);
    if (Services().MontrerModal(dialogue) != QDialog::Accepted) return false;
    if (GetTypePalette() == kPaletteDegradee)
        echelle->DefinirCouleursPlage(GetCouleurCle(0), GetCouleurCle(1), GetCouleurCle(2));
    return true;
}
