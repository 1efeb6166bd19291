/*
 * Edits a project's source types by octave band. Whatever fills the fields (a project type, a
 * database type, or typing) leads to the same chain: the linear band levels give the linear
 * global, then the A-weighted column and its global. The lobes have no field of their own, so they
 * wait in the Lobes member beside the widgets until a type is written. Applying checks the fields,
 * creates or changes a project type, then links it to the selected sources or hands its number
 * back, depending on m_IndiceEdition and DepuisSource. The shared database goes through CBdd and
 * is written to its file separately from the project.
 */
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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
#include <cmath>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TDefinitionDirectivite.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

constexpr int kAideEmissionSonoreOctave = 17;
// The A-weighting corrections of the bands 125 to 8000 Hz.
constexpr double kPonderationA[TDefinitionEmissionSonoreOctave::kNbBandes] = {-16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
// The global of seven equal bands lies 10 log10 7 dB above each.
constexpr double kEcartGlobalBande = 8.45;

// The real of the edit, 0 when it holds none (the fields are checked before they are read).
double ReelDe(const QLineEdit* edit) {
    // The value starts at 0 so that text which is not a real reads as 0 without an error; callers
    // that must refuse such text run VerifierNiveaux or VerifierSaisie first.
    double valeur = 0;
    TryStrToFloat(TexteDe(edit), valeur);
    return valeur;
}
void Ecrire(QLineEdit* edit, const std::string& texte) { edit->setText(VersQ(texte)); }

// 10 log10 of the sum of 10^(L/10) over the levels, as text with one decimal; the key of the
// failure when the sum gives no finite level.
struct SGlobal {
    // Texte is meaningful only while Erreur is null; on failure Erreur holds a message key, which
    // the caller translates and shows.
    std::string Texte;
    const char* Erreur = nullptr;
};
// Sums energies, not decibels. Seven levels of 0 give a sum of 7, and 10 log10 7 = 8.451 comes out
// as 8.5. The two keys separate a level that is undefined or minus infinity from one that is plus
// infinity.
SGlobal Global(const std::array<double, TDefinitionEmissionSonoreOctave::kNbBandes>& niveaux, const char* cleErreur,
               const char* cleInfini) {
    // The powers are summed in long double, so a large level overflows no sooner than it would in
    // double.
    long double somme = 0;
    for (double l : niveaux) somme += std::pow(10.0L, 0.1L * l);
    const double global = static_cast<double>(10 * std::log10(somme));
    // A sum that underflows to 0 makes the logarithm minus infinity, and a NaN level passes
    // through to the result; both take the first key.
    if (std::isnan(global) || global == -HUGE_VAL) return {{}, cleErreur};
    if (global == HUGE_VAL) return {{}, cleInfini};
    return {FormatFloat("0.0", global), nullptr};
}

}  // namespace

// Creates the widgets, lays them out and connects them, but fills in no project data; FormShow
// does that on each showing. The host must already have a project, since its pointer is
// dereferenced in the initialiser list.
TDefinitionEmissionSonoreOctave::TDefinitionEmissionSonoreOctave(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Hote(hote), m_Projet(*hote.Projet()) {
    setObjectName("DefinitionEmissionSonoreOctave");
    setWindowTitle(VersQ("Emission sonore"));
    SetHelpContext(kAideEmissionSonoreOctave);

    QVBoxLayout* gauche = CreerChoixType(this, "Libellé :");

    GroupBoxPuissance = CreerGroupe(this, "GroupBoxPuissance", "Puissance de la source");
    GroupBoxLin = CreerGroupe(GroupBoxPuissance, "GroupBoxLin", "Emission en dB(Lin)");
    GroupBoxA = CreerGroupe(GroupBoxPuissance, "GroupBoxA", "Emission en dB(A)");
    // Builds one column of levels, a global above seven bands. The edits are returned through
    // references to the members, so the same code serves the linear and the A-weighted groups.
    auto colonne = [](QGroupBox* groupe, int rang, QLineEdit*& global, std::array<QLineEdit*, kNbBandes>& bandes) {
        auto* grille = new QGridLayout(groupe);
        const std::string prefixe = "Niv" + std::to_string(rang);
        QLabel* label = CreerLabel(groupe, ("Label" + prefixe).c_str(), "Niveau global :");
        global = CreerEdit(groupe, ("Edit" + prefixe).c_str());
        label->setBuddy(global);
        grille->addWidget(label, 0, 0);
        grille->addWidget(global, 0, 1);
        for (int b = 0; b < kNbBandes; ++b) {
            // The object name joins the column rank and the band counted from 1: rank 1 with b = 0
            // gives EditNiv11, rank 2 with b = 6 gives EditNiv27.
            const std::string nom = prefixe + std::to_string(b + 1);
            QLabel* bande = CreerLabel(groupe, ("Label" + nom).c_str(), (std::string("à ") + kFrequencesOctaves[b] + " Hz :").c_str());
            bandes[b] = CreerEdit(groupe, ("Edit" + nom).c_str());
            bande->setBuddy(bandes[b]);
            grille->addWidget(bande, b + 1, 0);
            grille->addWidget(bandes[b], b + 1, 1);
        }
    };
    colonne(GroupBoxLin, 1, EditNiv1, EditNivLin);
    colonne(GroupBoxA, 2, EditNiv2, EditNivA);
    // A level, sign and decimals included, reads whole however narrow the window is made.
    const QString niveauEntier = QStringLiteral("-000,00");
    for (QLineEdit* edit : {EditNiv1, EditNiv2}) LargeurMiniSaisie(edit, niveauEntier);
    for (QLineEdit* edit : EditNivLin) LargeurMiniSaisie(edit, niveauEntier);
    for (QLineEdit* edit : EditNivA) LargeurMiniSaisie(edit, niveauEntier);
    // The A-weighted column is output only: CalculerNiveauxDBA rewrites it from the linear one, so
    // typed values there would be lost.
    EditNiv2->setReadOnly(true);
    for (QLineEdit* edit : EditNivA) edit->setReadOnly(true);

    CheckBoxSourceDirective = CreerControle<QCheckBox>(this, "CheckBoxSourceDirective", "Source directive");
    GroupBoxDirectivite = CreerGroupe(this, "GroupBoxDirectivite", "Directivité");
    LabelAxeX = CreerLabel(GroupBoxDirectivite, "LabelAxeX", "Axe X :");
    EditAxeX = CreerEdit(GroupBoxDirectivite, "EditAxeX");
    LabelAxeY = CreerLabel(GroupBoxDirectivite, "LabelAxeY", "Y :");
    EditAxeY = CreerEdit(GroupBoxDirectivite, "EditAxeY");
    LabelAxeZ = CreerLabel(GroupBoxDirectivite, "LabelAxeZ", "Z :");
    EditAxeZ = CreerEdit(GroupBoxDirectivite, "EditAxeZ");
    ButtonDefinitionLobes = CreerBouton(GroupBoxDirectivite, "ButtonDefinitionLobes", "Définition des lobes...");

    LabelListeSourceSonore = CreerLabel(this, "LabelListeSourceSonore", "Liste des sources sonores :");
    ListeSourceSonore = Nommer(new QListWidget(this), "ListeSourceSonore");
    ListeSourceSonore->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeSourceSonore->setMinimumWidth(ListeSourceSonore->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 34);
    TenirListeAuPlusLong(*ListeSourceSonore);   // its longest line whole
    ButtonAjouterBase = CreerBouton(this, "ButtonAjouterBase", "Ajouter à la base");
    QHBoxLayout* const ligneBoutons = CreerBarreAppliquerOKAnnuler(*this);

    // The numeric edits turn a typed "." into a comma; the level edits keep their text at the focus.
    for (QLineEdit* edit : {EditNiv1, EditAxeX, EditAxeY, EditAxeZ}) SaisieReelle(edit);
    for (QLineEdit* edit : EditNivLin) SaisieReelle(edit);
    for (QLineEdit* edit : EditNivA) SaisieReelle(edit);
    // The filter lets the window see the focus arrive in an editable level, the moment at which
    // EditNivEnter must save the text that a refused entry falls back to.
    EditNiv1->installEventFilter(this);
    for (QLineEdit* edit : EditNivLin) edit->installEventFilter(this);

    // Lay out: sources and type on the left, the levels in the middle, directivity and database on the right.
    auto* niveaux = new QHBoxLayout(GroupBoxPuissance);
    niveaux->addWidget(GroupBoxLin);
    niveaux->addWidget(GroupBoxA);
    auto* axe = new QGridLayout(GroupBoxDirectivite);
    axe->addWidget(LabelAxeX, 0, 0);
    axe->addWidget(EditAxeX, 0, 1);
    axe->addWidget(LabelAxeY, 1, 0);
    axe->addWidget(EditAxeY, 1, 1);
    axe->addWidget(LabelAxeZ, 2, 0);
    axe->addWidget(EditAxeZ, 2, 1);
    axe->addWidget(ButtonDefinitionLobes, 3, 0, 1, 2);
    auto* droite = new QVBoxLayout;
    droite->addWidget(CheckBoxSourceDirective);
    droite->addWidget(GroupBoxDirectivite);
    droite->addWidget(LabelListeSourceSonore);
    droite->addWidget(ListeSourceSonore, 1);
    droite->addWidget(ButtonAjouterBase);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addWidget(GroupBoxPuissance);
    haut->addLayout(droite, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut, 1);
    principal->addLayout(ligneBoutons);
    // The usual size, larger where larger text needs it.
    resize(QSize(1000, 400).expandedTo(minimumSizeHint()));

    // Handlers.
    LierBouton(ButtonAjouterBase, mrNone, [this] { ButtonAjouterBaseClick(); });
    connect(ButtonDefinitionLobes, &QPushButton::clicked, this, [this] { ButtonDefinitionLobesClick(); });
    // The clicked signal comes from the user only; setChecked does not emit it, which is why
    // SetDirective calls the handler itself.
    connect(CheckBoxSourceDirective, &QCheckBox::clicked, this, [this] { CheckBoxSourceDirectiveClick(); });
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeChange(); });
    // Depending on the platform a click may also activate the item. Loading the same type twice
    // just writes the same fields again.
    connect(ListeSourceSonore, &QListWidget::itemClicked, this, [this] { SelectionSourceSonore(); });
    connect(ListeSourceSonore, &QListWidget::itemActivated, this, [this] { SelectionSourceSonore(); });
    // A selection change reloads the fields only in the mode that picks types for sources; in the
    // other mode the combo alone decides which type is shown.
    connect(ListeSourceAcoustique, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_IndiceEdition == kChoixTypeSource) SelectionSourceAcoustique();
    });
    // Only what the user types recomputes: texts set by the window do not.
    connect(EditNiv1, &QLineEdit::textEdited, this, [this] { EditNivChange(-1); });
    for (int b = 0; b < kNbBandes; ++b)
        connect(EditNivLin[b], &QLineEdit::textEdited, this, [this, b] { EditNivChange(b); });
}

TDefinitionEmissionSonoreOctave::~TDefinitionEmissionSonoreOctave() = default;

// Saves the text of a level edit as it gets the focus. The event is then passed on to the base
// class, so the edit still receives its focus normally.
bool TDefinitionEmissionSonoreOctave::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::FocusIn) {
        if (objet == EditNiv1) EditNivEnter(-1);
        for (int b = 0; b < kNbBandes; ++b)
            if (objet == EditNivLin[b]) EditNivEnter(b);
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

// --- Fields ---

void TDefinitionEmissionSonoreOctave::SetDirective(bool directive) {
    CheckBoxSourceDirective->setChecked(directive);
    CheckBoxSourceDirectiveClick();
}

// Copies the axis and lobes into the window. It must come after SetDirective, because
// SetDirective(false) empties these same fields.
void TDefinitionEmissionSonoreOctave::AfficherDirectivite(const CTypeSourceAcoustique& type) {
    CPoint3D axe;
    type.GetAxe(axe);
    Ecrire(EditAxeX, FloatToStr(axe.x));
    Ecrire(EditAxeY, FloatToStr(axe.y));
    Ecrire(EditAxeZ, FloatToStr(axe.z));
    Lobes = type.GetLobes();
}

// Shows a type's levels, recomputes what derives from them, then sets the directivity. Passing
// false for avecLibelle keeps the label already typed, as when a database type only lends its
// emission.
void TDefinitionEmissionSonoreOctave::AfficherType(const CTypeSourceAcoustique& type, bool avecLibelle) {
    if (avecLibelle) Ecrire(EditLabel, type.GetLibelle());
    for (int b = 0; b < kNbBandes; ++b) Ecrire(EditNivLin[b], FloatToStr(type.GetNiveau(b)));
    CalculerNiveauGlobalLin();
    // The flag goes first: it enables or empties the axis fields, and only a directive type then
    // fills them.
    SetDirective(type.EstDirective());
    if (type.EstDirective()) AfficherDirectivite(type);
}

// Starts a new type with 0 in each band rather than blanks, so the globals can be computed at
// once: the linear one shows 8.5.
void TDefinitionEmissionSonoreOctave::NouveauType() {
    EditLabel->clear();
    for (QLineEdit* edit : EditNivLin) Ecrire(edit, "0");
    CalculerNiveauGlobalLin();
    SetDirective(false);
}

// Blanks the levels instead of setting them to 0 and puts the combo on number 0, the entry for a
// new type. SelectionSourceAcoustique uses it when the selected sources give no common type to
// show.
void TDefinitionEmissionSonoreOctave::ViderChamps() {
    EditLabel->clear();
    EditNiv1->clear();
    EditNiv2->clear();
    for (QLineEdit* edit : EditNivLin) edit->clear();
    for (QLineEdit* edit : EditNivA) edit->clear();
    SelectionnerNumero(*ComboType, 0);
    SetDirective(false);
}

// Enables or disables the directivity controls to match the box. Unticking also discards the axis
// and the lobes, so ticking the box again starts from empty ones.
void TDefinitionEmissionSonoreOctave::CheckBoxSourceDirectiveClick() {
    const bool directive = CheckBoxSourceDirective->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxDirectivite, LabelAxeX, EditAxeX, LabelAxeY, EditAxeY,
                                                      LabelAxeZ, EditAxeZ, ButtonDefinitionLobes})
        w->setEnabled(directive);
    if (directive) return;
    EditAxeX->clear();
    EditAxeY->clear();
    EditAxeZ->clear();
    Lobes.clear();
}

void TDefinitionEmissionSonoreOctave::ButtonDefinitionLobesClick() {
    // The lobe window is given one list per band, so an empty member is first expanded to seven
    // empty lists. They stay after a cancel, and VerifierSaisie still counts them as no lobes.
    if (Lobes.empty()) Lobes.assign(kNbBandes, {});
    TDefinitionDirectivite directivite(this);
    directivite.SetLobes(Lobes);
    if (Services().MontrerModal(directivite) == mrOk) Lobes = directivite.GetLobes();
}

// --- Levels ---

void TDefinitionEmissionSonoreOctave::EditNivEnter(int bande) {
    TexteAvantSaisie = TexteDe(bande < 0 ? EditNiv1 : EditNivLin[bande]);
}

// Recomputes in the direction of the edit: a typed global is spread over the bands, a typed band
// is summed into the global. On failure the edit returns to its text from when it got the focus,
// not to the previous keystroke.
void TDefinitionEmissionSonoreOctave::EditNivChange(int bande) {
    QLineEdit* edit = bande < 0 ? EditNiv1 : EditNivLin[bande];
    const int resultat = bande < 0 ? RepartirNiveauGlobal() : CalculerNiveauGlobalLin();
    if (resultat != 1) Ecrire(edit, TexteAvantSaisie);
}

// Checks the linear global and the seven linear bands, stopping at the first that is not a real.
// The A-weighted edits are left out because they are computed.
int TDefinitionEmissionSonoreOctave::VerifierNiveaux() {
    double valeur = 0;
    if (!LireReelSaisi(EditNiv1, valeur, "MSG_ERR_132")) return -1;
    for (QLineEdit* edit : EditNivLin)
        if (!LireReelSaisi(edit, valeur, "MSG_ERR_132")) return -1;
    return 1;
}

// Derives the linear global from the bands, then the whole A-weighted column. Returns 1 when both
// globals are finite and -1 otherwise, after showing the message for a sum that fails.
int TDefinitionEmissionSonoreOctave::CalculerNiveauGlobalLin() {
    // The global is about to be overwritten, yet a blank one is filled too, because
    // VerifierNiveaux reads it along with the bands.
    if (EditNiv1->text().isEmpty()) Ecrire(EditNiv1, "0");
    for (QLineEdit* edit : EditNivLin)
        if (edit->text().isEmpty()) Ecrire(edit, "0");
    if (VerifierNiveaux() != 1) return -1;
    std::array<double, kNbBandes> niveaux{};
    for (int b = 0; b < kNbBandes; ++b) niveaux[b] = ReelDe(EditNivLin[b]);
    const SGlobal global = Global(niveaux, "MSG_ERR_134", "MSG_ERR_135");
    if (global.Erreur) {
        Message(Texte(global.Erreur));
        return -1;
    }
    Ecrire(EditNiv1, global.Texte);
    return CalculerNiveauxDBA();
}

// Spreads the typed global evenly over the seven bands. The global edit itself keeps the user's
// text, so typing is not disturbed by reformatting.
int TDefinitionEmissionSonoreOctave::RepartirNiveauGlobal() {
    if (EditNiv1->text().isEmpty()) Ecrire(EditNiv1, "0");
    for (QLineEdit* edit : EditNivLin)
        if (edit->text().isEmpty()) Ecrire(edit, "0");
    if (VerifierNiveaux() != 1) return -1;
    // A global of 100 puts 91.55 in each band; summing those seven again gives 100.001, which is
    // shown as 100.0.
    const std::string bande = FloatToStr(ReelDe(EditNiv1) - kEcartGlobalBande);
    for (QLineEdit* edit : EditNivLin) Ecrire(edit, bande);
    return CalculerNiveauxDBA();
}

// Adds the weighting to each linear band, then sums the results. With 91.55 in each band, the 125
// Hz one becomes 75.45 and the A-weighted global 98.5. Callers check the linear edits beforehand,
// since ReelDe would turn bad text into 0.
int TDefinitionEmissionSonoreOctave::CalculerNiveauxDBA() {
    std::array<double, kNbBandes> niveaux{};
    for (int b = 0; b < kNbBandes; ++b) {
        // The 1000 Hz correction is 0: its text is copied as typed.
        if (kPonderationA[b] == 0)
            Ecrire(EditNivA[b], TexteDe(EditNivLin[b]));
        else
            Ecrire(EditNivA[b], FloatToStr(ReelDe(EditNivLin[b]) + kPonderationA[b]));
        // Read back from the edit, so the global is the sum of the values displayed in the column.
        niveaux[b] = ReelDe(EditNivA[b]);
    }
    const SGlobal global = Global(niveaux, "MSG_ERR_136", "MSG_ERR_137");
    if (global.Erreur) {
        Message(Texte(global.Erreur));
        return -1;
    }
    Ecrire(EditNiv2, global.Texte);
    return 1;
}

// Checks all that a type needs before it is written: the levels and, for a directive type only,
// the axis and the lobes.
int TDefinitionEmissionSonoreOctave::VerifierSaisie() {
    if (VerifierNiveaux() != 1) return -1;
    if (!CheckBoxSourceDirective->isChecked()) return 1;
    double x = 0, y = 0, z = 0;
    if (!LireReelSaisi(EditAxeX, x, "MSG_ERR_523") || !LireReelSaisi(EditAxeY, y, "MSG_ERR_523") ||
        !LireReelSaisi(EditAxeZ, z, "MSG_ERR_523"))
        return -1;
    // A null vector gives no direction, so at least one component must differ from 0: (0, 0, 1)
    // passes, (0, 0, 0) does not.
    if (x == 0 && y == 0 && z == 0) {
        Message(Texte("MSG_ERR_523"));
        return -1;
    }
    // The size is tested first because front() on an empty vector is undefined. The second test
    // catches the seven empty lists left by a cancelled lobe window.
    if (Lobes.empty() || Lobes.front().empty()) {
        Message(Texte("MSG_ERR_522"));
        return -1;
    }
    return 1;
}

// --- Show and choice of the type ---

void TDefinitionEmissionSonoreOctave::FormShow() {
    SetHelpContext(kAideEmissionSonoreOctave);
    ButtonOK->setEnabled(true);
    ButtonAppliquer->setEnabled(m_IndiceEdition == kChoixTypeSource);
    ChargerBase(*ListeSourceSonore, "MSG_ERR_129");
    RemplirComboType(*ComboType, m_Projet);
    RemplirListeSources(*ListeSourceAcoustique, m_Projet, parentWidget());
    EditLabel->clear();
    if (m_IndiceEdition == kChoixTypeSource)
        SelectionSourceAcoustique();
    else
        ComboTypeChange();
    CheckBoxSourceDirectiveClick();
}

// A negative working index stands for the new type entry; an index within the project's types
// shows that type with its label.
void TDefinitionEmissionSonoreOctave::ComboTypeChange() {
    const int indice = IndiceTravail(*ComboType);
    if (indice >= 0 && indice < m_Projet.GetNbTypesSource())
        AfficherType(*m_Projet.GetTypeSource(indice), true);
    else
        NouveauType();
}

// Chooses the type to show in the mode that serves sources. Opened from a source, it follows the
// number handed in; otherwise it looks for the type shared by the selected rows.
void TDefinitionEmissionSonoreOctave::SelectionSourceAcoustique() {
    if (m_IndiceEdition != kChoixTypeSource) return;
    if (DepuisSource) {
        // A number that names no type of the project is a new type.
        const CTypeSourceAcoustique* type = m_NumeroTypeSource != 0 ? m_Projet.ChercherTypeSource(m_NumeroTypeSource) : nullptr;
        if (!type || !SelectionnerNumero(*ComboType, type->GetNumero())) {
            SelectionnerNumero(*ComboType, 0);
            NouveauType();
            return;
        }
        AfficherType(*type, true);
        AfficherDirectivite(*type);
        return;
    }
    if (m_Projet.GetNbSourcesAcoustiques() == 0) return;
    // Sources with different types have no single type to show, so the fields are cleared rather
    // than displaying one of them.
    const CTypeSourceAcoustique* type = TypeCommun(m_Projet, LignesSelectionnees(*ListeSourceAcoustique));
    if (type && SelectionnerNumero(*ComboType, type->GetNumero()))
        AfficherType(*type, true);
    else
        ViderChamps();
}

void TDefinitionEmissionSonoreOctave::SelectionSourceSonore() {
    const QList<QListWidgetItem*> choisis = ListeSourceSonore->selectedItems();
    if (choisis.isEmpty()) return;
    // The row serves directly as the database index, so the list must keep the order of the
    // database and be refilled after any change to it.
    const CTypeSourceAcoustique* type = CBdd::Instance()->GetTypeSource(ListeSourceSonore->row(choisis.front()));
    if (type) AfficherType(*type, false);
}

// --- Apply, OK, database ---

void TDefinitionEmissionSonoreOctave::LireChamps(CTypeSourceAcoustique& type) const {
    type.SetLibelle(TexteDe(EditLabel));
    for (int b = 0; b < kNbBandes; ++b) type.SetNiveau(b, ReelDe(EditNivLin[b]));
    const bool directive = CheckBoxSourceDirective->isChecked();
    type.SetDirective(directive);
    if (directive) type.SetAxe(CPoint3D{ReelDe(EditAxeX), ReelDe(EditAxeY), ReelDe(EditAxeZ)});
}

// Tells whether applying would change the type, which decides if the user is asked to confirm.
// Reals are compared within a tolerance, so a value that went through its text form does not count
// as modified.
bool TDefinitionEmissionSonoreOctave::DifferentDe(const CTypeSourceAcoustique& type) const {
    if (TexteDe(EditLabel) != type.GetLibelle()) return true;
    for (int b = 0; b < kNbBandes; ++b)
        if (!EgaliteReels(ReelDe(EditNivLin[b]), type.GetNiveau(b), kToleranceValeurs)) return true;
    const bool directive = CheckBoxSourceDirective->isChecked();
    if (directive != type.EstDirective()) return true;
    // The axis and lobes of a type that is not directive are never used: they do not count.
    if (!directive) return false;
    CPoint3D axe;
    type.GetAxe(axe);
    if (!EgaliteReels(ReelDe(EditAxeX), axe.x, kToleranceValeurs) ||
        !EgaliteReels(ReelDe(EditAxeY), axe.y, kToleranceValeurs) ||
        !EgaliteReels(ReelDe(EditAxeZ), axe.z, kToleranceValeurs))
        return true;
    const auto& stockes = type.GetLobes();
    // The sizes are compared before the elements, at both levels, so the indexing below stays
    // within both vectors.
    if (stockes.size() != Lobes.size()) return true;
    for (size_t i = 0; i < Lobes.size(); ++i) {
        if (stockes[i].size() != Lobes[i].size()) return true;
        for (size_t j = 0; j < Lobes[i].size(); ++j)
            if (!EgaliteReels(Lobes[i][j].Phi, stockes[i][j].Phi, kToleranceValeurs) ||
                !EgaliteReels(Lobes[i][j].L, stockes[i][j].L, kToleranceValeurs) ||
                !EgaliteReels(Lobes[i][j].DeltaPhi, stockes[i][j].DeltaPhi, kToleranceValeurs))
                return true;
    }
    return false;
}

// Each source is erased before being drawn again, so the old drawing does not remain beside the
// new one. Refreshing the views is left to the caller.
void TDefinitionEmissionSonoreOctave::Redessiner(const std::vector<CSourceAcoustique*>& sources) {
    for (CSourceAcoustique* source : sources) {
        source->EffacerDessin();
        source->Dessiner();
    }
}

// Works in two stages: obtain the type, new or modified, then deliver it according to the mode.
// Leaving the first stage early, on an error or a No, means that no source is linked.
void TDefinitionEmissionSonoreOctave::ButtonAppliquerClick() {
    // The order matters: the fields are validated first, then the globals are recomputed from the
    // bands, so what is stored matches what is shown. Any refusal cancels the modal result.
    if (VerifierSaisie() != 1 || CalculerNiveauGlobalLin() != 1 || !LibelleAccepte(TexteDe(EditLabel))) {
        SetModalResult(mrNone);
        return;
    }
    CTypeSourceAcoustique* applique = nullptr;
    const int indice = IndiceTravail(*ComboType);
    if (indice < 0) {
        auto nouveau = std::make_unique<CTypeSourceAcoustique>();
        // Numbers follow the count: with three types in the project, the new one gets 4.
        nouveau->SetNumero(m_Projet.GetNbTypesSource() + 1);
        LireChamps(*nouveau);
        nouveau->SetLobes(Lobes);
        // The raw pointer is taken before the move, which empties the unique_ptr; it is used only
        // once the project has accepted the type.
        CTypeSourceAcoustique* ajoute = nouveau.get();
        if (m_Projet.AjouterTypeSource(std::move(nouveau)) != 1) {
            Message(Texte("MSG_ERR_133"));
            SetModalResult(mrNone);
            return;
        }
        applique = ajoute;
        if (m_IndiceEdition == kChoixTypeSource) {
            RemplirComboType(*ComboType, m_Projet);
            // The refilled combo is moved to its last entry, the type just added, with its signals
            // blocked so that the move runs no handler.
            const QSignalBlocker bloque(ComboType);
            ComboType->setCurrentIndex(ComboType->count() - 1);
        }
    } else {
        if (indice >= m_Projet.GetNbTypesSource()) return;
        applique = m_Projet.GetTypeSource(indice);
        // An unchanged type skips the question and the redraw but still goes on to be linked
        // below.
        if (DifferentDe(*applique)) {
            if (!Question("MSG_QUES_010", "MSG_CONFIRMATION")) return;
            LireChamps(*applique);
            applique->SetLobes(Lobes);
            // The type is shared, so changing it affects each source that points to it, selected
            // or not; all of those are redrawn.
            std::vector<CSourceAcoustique*> liees;
            for (int i = 0; i < m_Projet.GetNbSourcesAcoustiques(); ++i)
                if (m_Projet.GetSourceAcoustique(i)->GetTypeSource() == applique) liees.push_back(m_Projet.GetSourceAcoustique(i));
            Redessiner(liees);
            m_Hote.RafraichirVues();
            m_Projet.SetModifieTypeCalcul(true);
        }
    }
    if (m_IndiceEdition != kChoixTypeSource) return;
    if (DepuisSource) {
        // The opener reads the number back and does the linking itself, so no source is touched
        // here.
        m_NumeroTypeSource = applique->GetNumero();
        return;
    }
    if (m_Projet.GetNbSourcesAcoustiques() == 0) return;
    const std::vector<int> lignes = LignesSelectionnees(*ListeSourceAcoustique);
    const std::vector<CSourceAcoustique*> liees = LierSources(m_Projet, applique, lignes);
    Redessiner(liees);
    // A No to the question stops there, the views as they were.
    if (liees.size() == lignes.size()) m_Hote.RafraichirVues();
}

// A result of 1 means the file was written. Otherwise the error is shown, then memory and list are
// brought back to the file's content, dropping additions that could not be saved.
void TDefinitionEmissionSonoreOctave::EcrireBase() {
    CBdd* bdd = CBdd::Instance();
    if (bdd->EcrireTypesSource(CheminBase()) == 1) return;
    // Not written (the list did not load whole, or the write failed): the file keeps its lines.
    Message(bdd->GetErreur());
    bdd->LireTypesSource(CheminBase());
    ListerBase(*ListeSourceSonore);
}

void TDefinitionEmissionSonoreOctave::ButtonOKClick() {
    // The database is rewritten whatever the apply gave; a refused apply keeps the window open.
    ButtonAppliquerClick();
    EcrireBase();
}

// Adds the fields to the database as a new type after a confirmation, then saves the file at once.
// The project is not changed.
void TDefinitionEmissionSonoreOctave::ButtonAjouterBaseClick() {
    const std::string libelle = TexteDe(EditLabel);
    // Finds no character other than a space, so both an empty label and one made of spaces are
    // refused.
    if (libelle.find_first_not_of(' ') == std::string::npos) {
        Message(Texte("MSG_ERR_130"));
        return;
    }
    if (VerifierSaisie() != 1 || CalculerNiveauGlobalLin() != 1 || !LibelleAccepte(libelle)) return;
    if (!Question("MSG_QUES_012", "MSG_AVERTISSEMENT")) return;

    auto type = std::make_unique<CTypeSourceAcoustique>(kNbBandes);
    LireChamps(*type);
    if (type->EstDirective()) type->SetLobes(Lobes);
    CBdd* bdd = CBdd::Instance();
    // Looked up before the add only to choose the message; the refusal itself comes from
    // AjouterTypeSource.
    bool libellePris = false;
    for (int i = 0; i < bdd->GetNbTypesSource(); ++i)
        if (bdd->GetTypeSource(i)->GetLibelle() == libelle) libellePris = true;
    // The database gets a raw pointer while the unique_ptr still owns the type, so a refused type
    // is freed on return. Ownership is given up only after success.
    if (bdd->AjouterTypeSource(type.get()) != 1) {
        Message(Texte(libellePris ? "MSG_ERR_131" : "MSG_TYPE_SOURCE_REFUSE"));
        return;
    }
    type.release();   // the database owns it now
    ListerBase(*ListeSourceSonore);
    {
        const QSignalBlocker bloque(ListeSourceSonore);
        ListeSourceSonore->setCurrentRow(ListeSourceSonore->count() - 1);
    }
    EcrireBase();
}
