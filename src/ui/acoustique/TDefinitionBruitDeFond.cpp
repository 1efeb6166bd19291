/*
 * Edits the project's background noise, a label with a list of levels, through two windows: one
 * level per octave band, or one per treatment case in a grid. Both take their common controls from
 * one template, load the project's noise when shown, and on OK check the text, parse it into a
 * vector and pass it to the same helper, which replaces the noise only if something differs. The
 * octave window also computes a global level as the user types, and exchanges spectra with a
 * database file that it reads again at each showing. That database is a single shared instance, so
 * an entry added there does not depend on OK.
 */
#include "ui/acoustique/TDefinitionBruitDeFond.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

constexpr int kAideBruitDeFondOctave = 58;
constexpr int kAideBruitDeFondCas = 57;
// The message of a level that is not a real, per band, then that of the total.
constexpr const char* kErreursNiveaux[kNbBandesBruitDeFond] = {"MSG_ERR_196", "MSG_ERR_197", "MSG_ERR_198", "MSG_ERR_199",
                                                                 "MSG_ERR_200", "MSG_ERR_201", "MSG_ERR_202"};
constexpr const char* kMessageBruitDeFond =
    "Les calculs seront arrêtés lorsque le niveau de bruit de fond sera atteint. Ainsi, le niveau réel dans le local ne sera pas inférieur au bruit de fond.";

// Reading and writing both go through this path, so a list that is read again after a failed write
// comes from the same file.
std::string CheminBase() { return RepertoireRacine() + "/data/acoustique/bdd_bdf.txt"; }

// A label the noise record can hold (no tab, no line end); the message otherwise.
bool LibelleAccepte(const std::string& libelle) {
    // A throwaway noise with one level tries the label, which leaves the rule in SetLibelle alone.
    // Its level is of no interest here.
    CBruitDeFond essai(1);
    if (essai.SetLibelle(libelle) == 1) return true;
    TFormHalvane::Message(Texte("MSG_LIBELLE_REFUSE"));
    return false;
}

// The spectrum counts as changed against the project's noise: none yet, another label (exact
// text), or a level that differs beyond the tolerance.
bool SpectreChange(const CBruitDeFond* ancien, const std::string& libelle, const std::vector<double>& niveaux) {
    // The null test comes first because the rest of the condition dereferences the pointer. A new
    // label is enough to count as a change, even with identical levels.
    if (!ancien || ancien->GetLibelle() != libelle) return true;
    // Levels went through text and back, so they are compared within a tolerance and not for exact
    // equality.
    for (size_t i = 0; i < niveaux.size(); ++i)
        if (!EgaliteReels(niveaux[i], ancien->GetNiveau(static_cast<int>(i)), kToleranceValeurs)) return true;
    return false;
}

// Installs a new noise with that label and those levels when it differs from the project's.
void InstallerSiChange(CProjet& projet, const std::string& libelle, const std::vector<double>& niveaux) {
    // Leaving here keeps the project's current noise object in place and spares it a call to
    // SetBruitDeFond when OK confirms unchanged values.
    if (!SpectreChange(projet.GetBruitDeFond(), libelle, niveaux)) return;
    auto bruit = std::make_unique<CBruitDeFond>(static_cast<int>(niveaux.size()));
    // The result is not tested because both OK handlers have already passed this label through
    // LibelleAccepte. A new caller must do the same.
    bruit->SetLibelle(libelle);
    bruit->SetNiveaux(niveaux);
    // Ownership moves to the project, so the local pointer is empty after this line.
    projet.SetBruitDeFond(std::move(bruit));
}


// What both windows share: the label's line, the levels' group box, and "Effacer" left of the
// OK / "Annuler" bar, OK running the window's own check. The two lines to lay out.
struct SLignesCommunes {
    // Neither line is in the window's layout yet: each constructor has to add both to its main
    // layout, or their controls are left unplaced.
    QHBoxLayout* Libelle;
    QHBoxLayout* Boutons;
};

// A template because the two windows are reached through members of the same name, not through a
// common base that declares them. A type used as F needs those controls plus ButtonEffacerClick
// and ButtonOKClick. It must run before anything is placed in GroupBoxNiveauxLp, which is created
// here.
template <class F>
SLignesCommunes CreerControlesCommuns(F& f) {
    f.LabelLibelle = CreerLabel(&f, "LabelLibelle", "Libellé :");
    f.EditLabel = CreerEdit(&f, "EditLabel");
    f.LabelLibelle->setBuddy(f.EditLabel);
    f.GroupBoxNiveauxLp = CreerGroupe(&f, "GroupBoxNiveauxLp", "Niveaux Lp (dB)");
    f.LabelMessageBruitDeFond = CreerLabel(&f, "LabelMessageBruitDeFond", kMessageBruitDeFond);
    f.LabelMessageBruitDeFond->setWordWrap(true);
    f.ButtonEffacer = CreerBouton(&f, "ButtonEffacer", "Effacer");
    // The window is also the context object of the connection, so Qt drops the connection when the
    // window is destroyed and the captured reference is not used after that.
    QObject::connect(f.ButtonEffacer, &QPushButton::clicked, &f, [&f] { f.ButtonEffacerClick(); });
    const SBarreBoutons barre =
        CreerBarreBoutons(f, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [&f] { f.ButtonOKClick(); }});
    f.ButtonOK = barre.OK;
    f.ButtonOK->setDefault(true);
    f.ButtonAnnuler = barre.Annuler;
    // Position 0 puts the button ahead of those the bar already holds.
    barre.Ligne->insertWidget(0, f.ButtonEffacer);

    SLignesCommunes lignes{new QHBoxLayout, barre.Ligne};
    lignes.Libelle->addWidget(f.LabelLibelle);
    lignes.Libelle->addWidget(f.EditLabel, 1);
    return lignes;
}

}  // namespace

// --- Per octave band ---

TDefinitionBruitDeFondOctave::TDefinitionBruitDeFondOctave(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Projet(*hote.Projet()) {
    setObjectName("DefinitionBruitDeFondOctave");
    setWindowTitle(QString::fromUtf8("Définition du bruit de fond"));
    SetHelpContext(kAideBruitDeFondOctave);

    LabelBruitDeFond = CreerLabel(this, "LabelBruitDeFond", "Bruits de fond :");
    ListeBruitsDeFond = Nommer(new QListWidget(this), "ListeBruitsDeFond");
    // With a single selection, SelectionBruitDeFond can take the first selected item as the whole
    // choice.
    ListeBruitsDeFond->setSelectionMode(QAbstractItemView::SingleSelection);
    TenirListeAuPlusLong(*ListeBruitsDeFond);   // its longest line whole
    const SLignesCommunes communs = CreerControlesCommuns(*this);
    auto* niveaux = new QGridLayout(GroupBoxNiveauxLp);
    // Band b is at once the index of the edit, its grid row, its entry in kErreursNiveaux and its
    // place in the noise's levels. The total takes the row just after the last band.
    for (int b = 0; b < kNbBandesBruitDeFond; ++b) {
        const std::string frequence = kFrequencesOctaves[b];
        LabelsFreq[b] = CreerLabel(GroupBoxNiveauxLp, ("LabelFreq" + frequence).c_str(), (frequence + " Hz :").c_str());
        EditsNiveau[b] = CreerEdit(GroupBoxNiveauxLp, ("EditNiveau" + frequence).c_str());
        LabelsFreq[b]->setBuddy(EditsNiveau[b]);
        SaisieReelle(EditsNiveau[b]);
        niveaux->addWidget(LabelsFreq[b], b, 0);
        niveaux->addWidget(EditsNiveau[b], b, 1);
        // Connected for every band, so typing, loading a database entry and "Effacer" all refresh
        // the total by the same route, with no explicit call.
        connect(EditsNiveau[b], &QLineEdit::textChanged, this, [this] { EditNiveauChange(); });
    }
    LabelNiveauGlobal = CreerLabel(GroupBoxNiveauxLp, "LabelNiveauGlobal", "Global (dBA) :");
    EditNiveauGlobal = CreerEdit(GroupBoxNiveauxLp, "EditNiveauGlobal");
    // Users cannot type here; EditNiveauChange is what fills or empties this field.
    EditNiveauGlobal->setReadOnly(true);
    SaisieReelle(EditNiveauGlobal);
    LabelNiveauGlobal->setBuddy(EditNiveauGlobal);
    niveaux->addWidget(LabelNiveauGlobal, kNbBandesBruitDeFond, 0);
    niveaux->addWidget(EditNiveauGlobal, kNbBandesBruitDeFond, 1);
    // Wide enough for a level with its decimal, the unset total "-992.0" among them.
    for (QLineEdit* edit : EditsNiveau) LargeurMiniSaisie(edit, QStringLiteral("-000,0"));
    LargeurMiniSaisie(EditNiveauGlobal, QStringLiteral("-000,0"));

    ButtonAjouterBase = CreerBouton(this, "ButtonAjouterBase", "Ajouter à la base");
    ButtonAjouterBase->setToolTip(QString::fromUtf8("Enregistre le bruit de fond dans la base de données"));

    // The database on the left, the spectrum on the right, the buttons below.
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(LabelBruitDeFond);
    gauche->addWidget(ListeBruitsDeFond, 1);
    gauche->addWidget(ButtonAjouterBase);
    auto* droite = new QVBoxLayout;
    droite->addLayout(communs.Libelle);
    droite->addWidget(GroupBoxNiveauxLp);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addLayout(droite, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addWidget(LabelMessageBruitDeFond);
    principal->addLayout(communs.Boutons);
    resize(520, 400);

    connect(ButtonAjouterBase, &QPushButton::clicked, this, [this] { ButtonAjouterBaseClick(); });
    connect(ListeBruitsDeFond, &QListWidget::itemClicked, this, [this] { SelectionBruitDeFond(); });
    // Activation gives the list a keyboard route besides the click. Where one gesture raises both
    // signals, the second call just writes the same label and levels again.
    connect(ListeBruitsDeFond, &QListWidget::itemActivated, this, [this] { SelectionBruitDeFond(); });
}

TDefinitionBruitDeFondOctave::~TDefinitionBruitDeFondOctave() = default;

void TDefinitionBruitDeFondOctave::FormShow() {
    SetHelpContext(kAideBruitDeFondOctave);
    // Replaces the constructor's fixed tooltip with the text looked up by key, again at each
    // showing.
    ButtonAjouterBase->setToolTip(VersQ(Texte("HINT_NouveauBruitDeFond")));
    ButtonOK->setEnabled(true);
    // The window works with what was read; the database says which file or line failed.
    CBdd* bdd = CBdd::Instance();
    // A failed read is reported but does not stop the showing: the list is filled with whatever
    // the database holds, and the project's noise is still displayed.
    if (bdd->LireBruitsDeFond(CheminBase()) != 1) Message(Texte("MSG_ERR_524") + "\n" + bdd->GetErreur());
    RemplirListe();
    if (const CBruitDeFond* bruit = m_Projet.GetBruitDeFond()) {
        EditLabel->setText(VersQ(bruit->GetLibelle()));
        AfficherNiveaux(bruit->GetNiveaux());
    } else {
        EditLabel->clear();
        // Emptying the bands also empties the total, through the text change signal.
        for (QLineEdit* champ : EditsNiveau) champ->clear();
    }
}

// Rows are added in database order, so row i stands for database entry i. SelectionBruitDeFond
// depends on this to find the noise from the row; sorting or filtering the list would break that
// link.
void TDefinitionBruitDeFondOctave::RemplirListe() {
    const CBdd* bdd = CBdd::Instance();
    const QSignalBlocker bloque(ListeBruitsDeFond);
    ListeBruitsDeFond->clear();
    for (int i = 0; i < bdd->GetNbBruitsDeFond(); ++i) ListeBruitsDeFond->addItem(VersQ(bdd->GetBruitDeFond(i)->GetLibelle()));
    // No row stays current or selected after a refill, so the list does not suggest that the
    // spectrum shown comes from one of its entries.
    ListeBruitsDeFond->setCurrentRow(-1);
    ListeBruitsDeFond->clearSelection();
}

// Bands beyond the end of the vector are emptied instead of keeping an older value: with 5 levels,
// the edits at index 5 and up become blank. Each change of text runs EditNiveauChange, so the
// total is right once the last band is set.
void TDefinitionBruitDeFondOctave::AfficherNiveaux(const std::vector<double>& niveaux) {
    for (int b = 0; b < kNbBandesBruitDeFond; ++b)
        EditsNiveau[b]->setText(
            b < static_cast<int>(niveaux.size()) ? VersQ(FloatToStr(niveaux[b])) : QString());
}

void TDefinitionBruitDeFondOctave::SelectionBruitDeFond() {
    const QList<QListWidgetItem*> choisis = ListeBruitsDeFond->selectedItems();
    // Nothing selected leaves the label and levels as they are.
    if (choisis.isEmpty()) return;
    const CBruitDeFond* bruit = CBdd::Instance()->GetBruitDeFond(ListeBruitsDeFond->row(choisis.front()));
    if (!bruit) return;
    EditLabel->setText(VersQ(bruit->GetLibelle()));
    AfficherNiveaux(bruit->GetNiveaux());
}

// Runs at each change in any band. One level that does not parse empties the total, so a total
// computed from earlier values is not left beside new ones. While a spectrum loads band by band,
// intermediate totals may appear; the final change settles the result.
void TDefinitionBruitDeFondOctave::EditNiveauChange() {
    double niveaux[kNbBandesBruitDeFond];
    for (int b = 0; b < kNbBandesBruitDeFond; ++b)
        if (!TryStrToFloat(TexteDe(EditsNiveau[b]), niveaux[b])) {
            EditNiveauGlobal->clear();
            return;
        }
    double total = 0;
    if (NiveauGlobalDBA(niveaux, total) != 1) {
        EditNiveauGlobal->clear();
        return;
    }
    EditNiveauGlobal->setText(VersQ(FormatFloat("0.0", total)));
}

// Returns 1 when every band and the total read as reals, otherwise -1 after the first failure, so
// a single problem is reported. The parsed values are discarded: callers parse the edits again and
// rely on this check having passed.
int TDefinitionBruitDeFondOctave::VerifierNiveaux() {
    double valeur = 0;
    for (int b = 0; b < kNbBandesBruitDeFond; ++b)
        if (!LireReelSaisi(EditsNiveau[b], valeur, kErreursNiveaux[b])) return -1;
    // The total is computed, never typed: it is only checked.
    if (!TryStrToFloat(TexteDe(EditNiveauGlobal), valeur)) {
        Message(Texte("MSG_ERR_608"));
        return -1;
    }
    return 1;
}

// Resets the fields, not the project: a label meaning no noise and the undefined level in each
// band. They are stored only if OK follows, through the usual checks.
void TDefinitionBruitDeFondOctave::ButtonEffacerClick() {
    EditLabel->setText(VersQ(Texte("LIB_Sans")));
    AfficherNiveaux(std::vector<double>(kNbBandesBruitDeFond, NIVEAU_INDEFINI));
}

// Label tests come first, then the confirmation, then the levels; each early return leaves the
// database as it was. The noise is built from the edits, so adding it changes neither the project
// nor the fields.
void TDefinitionBruitDeFondOctave::ButtonAjouterBaseClick() {
    const std::string libelle = TexteDe(EditLabel);
    if (libelle.empty()) {
        Message(Texte("MSG_ERR_606"));
        return;
    }
    if (!LibelleAccepte(libelle)) return;
    if (!Question("MSG_QUES_060", "MSG_AVERTISSEMENT")) return;
    if (VerifierNiveaux() != 1) return;

    auto bruit = std::make_unique<CBruitDeFond>(kNbBandesBruitDeFond);
    bruit->SetLibelle(libelle);
    for (int b = 0; b < kNbBandesBruitDeFond; ++b) {
        double niveau = 0;
        // The result can be ignored because VerifierNiveaux has just parsed the same text.
        TryStrToFloat(TexteDe(EditsNiveau[b]), niveau);
        bruit->SetNiveau(b, niveau);
    }
    CBdd* bdd = CBdd::Instance();
    // This search only selects the message. The refusal itself comes from AjouterBruitDeFond, so a
    // label already present gets its own explanation and other refusals the general one.
    bool libellePris = false;
    for (int i = 0; i < bdd->GetNbBruitsDeFond(); ++i)
        if (bdd->GetBruitDeFond(i)->GetLibelle() == libelle) libellePris = true;
    // Passed as a raw pointer while the unique_ptr still owns it: on refusal the return frees the
    // noise, on success release() must follow or it would be deleted twice.
    if (bdd->AjouterBruitDeFond(bruit.get()) != 1) {
        Message(Texte(libellePris ? "MSG_ERR_607" : "MSG_BRUIT_DE_FOND_REFUSE"));
        return;
    }
    bruit.release();   // the database owns it now
    if (bdd->EcrireBruitsDeFond(CheminBase()) != 1) {
        // Not saved (the list did not load whole, or the write failed): say why, and list again
        // what the file holds.
        Message(bdd->GetErreur());
        // The entry was added in memory before the write, so the file is read again to bring the
        // database back in line with it, and the list is refilled to keep rows and entries
        // matched.
        bdd->LireBruitsDeFond(CheminBase());
        RemplirListe();
        return;
    }
    RemplirListe();
    const QSignalBlocker bloque(ListeBruitsDeFond);
    // Highlights the last row with the list's signals blocked, leaving the typed label and levels
    // in place.
    ListeBruitsDeFond->setCurrentRow(ListeBruitsDeFond->count() - 1);
}

void TDefinitionBruitDeFondOctave::ButtonOKClick() {
    const std::string libelle = TexteDe(EditLabel);
    // Levels are checked before the label, and the second check is skipped when the first fails,
    // so the user gets one message at a time. Either failure keeps the window open with the
    // project unchanged.
    if (VerifierNiveaux() != 1 || !LibelleAccepte(libelle)) {
        SetModalResult(mrNone);
        return;
    }
    std::vector<double> spectre(kNbBandesBruitDeFond, 0.0);
    for (int b = 0; b < kNbBandesBruitDeFond; ++b) TryStrToFloat(TexteDe(EditsNiveau[b]), spectre[b]);
    InstallerSiChange(m_Projet, libelle, spectre);
}

// --- Per treatment case ---

TDefinitionBruitDeFondCas::TDefinitionBruitDeFondCas(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Projet(*hote.Projet()) {
    setObjectName("DefinitionBruitDeFondCas");
    setWindowTitle(QString::fromUtf8("Définition du bruit de fond"));
    SetHelpContext(kAideBruitDeFondCas);

    const SLignesCommunes communs = CreerControlesCommuns(*this);
    // Starts without rows: the number of cases is read in FormShow, which must run before the grid
    // can hold levels.
    StringGridNiveaux = Nommer(new QTableWidget(0, 2, GroupBoxNiveauxLp), "StringGridNiveaux");
    FixerCellules(*StringGridNiveaux, 0, 1);
    StringGridNiveaux->verticalHeader()->setDefaultSectionSize(24);
    StringGridNiveaux->horizontalHeader()->setDefaultSectionSize(78);
    StringGridNiveaux->verticalHeader()->setMinimumWidth(78);   // the case names, as wide as a column
    StringGridNiveaux->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGridNiveaux->setTabKeyNavigation(true);
    StringGridNiveaux->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A point typed in a level becomes the program's decimal comma, as in the octave window.
    SaisieReelleGrille(StringGridNiveaux);
    auto* grille = new QVBoxLayout(GroupBoxNiveauxLp);
    grille->addWidget(StringGridNiveaux);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(communs.Libelle);
    principal->addWidget(GroupBoxNiveauxLp, 1);
    principal->addWidget(LabelMessageBruitDeFond);
    principal->addLayout(communs.Boutons);
    resize(340, 420);
}

TDefinitionBruitDeFondCas::~TDefinitionBruitDeFondCas() = default;

// A missing cell reads as empty text, which spares callers a null test.
std::string TDefinitionBruitDeFondCas::TexteNiveau(int ligne) const {
    const QTableWidgetItem* cellule = StringGridNiveaux->item(ligne, 1);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

// Does nothing when the cell does not exist, so FormShow creates the items before it writes
// levels.
void TDefinitionBruitDeFondCas::SaisirNiveau(int ligne, const std::string& texte) {
    if (QTableWidgetItem* cellule = StringGridNiveaux->item(ligne, 1)) cellule->setText(VersQ(texte));
}

void TDefinitionBruitDeFondCas::FormShow() {
    SetHelpContext(kAideBruitDeFondCas);
    ButtonOK->setEnabled(true);
    const int nb = m_Projet.GetNbCas();
    StringGridNiveaux->setRowCount(nb);
    for (int r = 0; r < nb; ++r) {
        auto* cas = new QTableWidgetItem(VersQ(Texte("LIB_ColCas") + " " + std::to_string(r + 1)));
        // Enabled alone, without the selectable and editable flags, so the case name cannot be
        // edited although the grid opens editors on every trigger.
        cas->setFlags(Qt::ItemIsEnabled);
        // The table takes ownership of the items and deletes those they replace, so showing the
        // window again does not pile them up.
        StringGridNiveaux->setItem(r, 0, cas);
        StringGridNiveaux->setItem(r, 1, new QTableWidgetItem);
    }
    // Levels in the general format, so that OK without an edit finds them unchanged.
    const CBruitDeFond* bruit = m_Projet.GetBruitDeFond();
    EditLabel->setText(bruit ? VersQ(bruit->GetLibelle()) : QString());
    // Cases may outnumber the stored levels: with 3 levels and 5 cases, rows 3 and 4 are left
    // blank for the user to fill.
    for (int r = 0; r < nb; ++r)
        SaisirNiveau(r, bruit && r < static_cast<int>(bruit->GetNiveaux().size()) ? FloatToStr(bruit->GetNiveau(r))
                                                                                 : std::string());
}

int TDefinitionBruitDeFondCas::VerifierNiveaux() {
    double valeur = 0;
    for (int r = 0; r < StringGridNiveaux->rowCount(); ++r)
        if (!TryStrToFloat(TexteNiveau(r), valeur)) {
            // Rows count from 0 and case names from 1, so a bad level in row 2 is reported as case
            // 3.
            Message(Texte("MSG_ERR_614", r + 1));
            return -1;
        }
    return 1;
}

void TDefinitionBruitDeFondCas::ButtonEffacerClick() {
    EditLabel->setText(VersQ(Texte("LIB_Sans")));
    // Covers the rows present, one per case of the project, where the octave window has a fixed
    // number of bands.
    for (int r = 0; r < StringGridNiveaux->rowCount(); ++r) SaisirNiveau(r, FloatToStr(NIVEAU_INDEFINI));
}

void TDefinitionBruitDeFondCas::ButtonOKClick() {
    const std::string libelle = TexteDe(EditLabel);
    if (VerifierNiveaux() != 1 || !LibelleAccepte(libelle)) {
        SetModalResult(mrNone);
        return;
    }
    // One level per grid row, in case order, so index r of the stored noise is case r + 1. The
    // parse results below are ignored because VerifierNiveaux accepted the same cells.
    std::vector<double> spectre(static_cast<size_t>(StringGridNiveaux->rowCount()), 0.0);
    for (int r = 0; r < StringGridNiveaux->rowCount(); ++r) TryStrToFloat(TexteNiveau(r), spectre[r]);
    InstallerSiChange(m_Projet, libelle, spectre);
}
