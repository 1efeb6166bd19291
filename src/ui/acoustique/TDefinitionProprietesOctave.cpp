/*
 * Edits one acoustic property over the octave bands and, in chooser mode, gives it to the selected
 * planes. Values live in the edits: a typed loss is turned into a coefficient by a change handler,
 * and the coefficient, not the loss, is what gets checked and stored. IndiceTravail decides
 * whether a new or an existing property is worked on, and Appliquer checks the edits before
 * anything is read from them. ListePlans is locked by the change handlers while a band is out of
 * range, and unlocked by a successful check, a new selection or a click on the transmission
 * switch.
 */
#include "ui/acoustique/TDefinitionProprietesOctave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Pictures of the loss in dB and of the transmission coefficient.
constexpr char kFormatPerte[] = "0.##";
constexpr char kFormatCoefficient[] = "#.##e-0";

// The real of the edit, or `defaut` when its text is not one.
double ReelOu(const QLineEdit* edit, double defaut) {
    // Text that fails to convert gives the caller's default, so each caller picks what a bad entry
    // means: 0 for colouring and storing, NaN for comparing.
    double valeur = 0;
    return TryStrToFloat(TexteDe(edit), valeur) ? valeur : defaut;
}

// Not a number fails every comparison, so it is never admissible.
bool BandeValide(double alpha, double tau) {
    // The sum is limited too, because absorbed and transmitted energy come out of the same
    // incident energy: 0.7 and 0.2 pass, while 0.9 and 0.2 make 1.1 and fail although each is
    // within 0 to 1.
    return tau >= 0 && tau <= 1 && alpha >= 0 && alpha <= 1 && alpha + tau <= 1;
}

// WindowText is the role a label draws with and Text the one an edit draws with, so setting both
// lets one function serve either kind of control. Starting from the control's own palette keeps
// its other colours.
void Colorer(QWidget* controle, const QColor& couleur) {
    QPalette palette = controle->palette();
    palette.setColor(QPalette::WindowText, couleur);
    palette.setColor(QPalette::Text, couleur);
    controle->setPalette(palette);
}

}  // namespace

// The order matters: Disposer places widgets and a button row that CreerControles has made, and
// AfficherTransmission hides columns that must exist by then.
TDefinitionProprietesOctave::TDefinitionProprietesOctave(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionProprietesOctave");
    setWindowTitle(QString::fromUtf8("Définition des propriétés acoustiques de plans"));
    SetHelpContext(kAideDefinitionProprietesOctave);
    CreerControles();
    Disposer();
    AfficherTransmission(false, false);
}

TDefinitionProprietesOctave::~TDefinitionProprietesOctave() = default;

// Each band control is reachable in two ways, by its named member and by its band index in m_Freq,
// m_Abs, m_Trans and m_Affaib. The rest of the code goes by band index.
void TDefinitionProprietesOctave::CreerControles() {
    LabelPlans = CreerLabel(this, "LabelPlans", "Plans :");
    ListePlans = Nommer(new QListWidget(this), "ListePlans");
    ListePlans->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TenirListeAuPlusLong(*ListePlans);   // its longest line whole
    LabelPlans->setBuddy(ListePlans);
    LabelType = CreerLabel(this, "LabelType", "Type de plan :");
    ComboType = Nommer(new QComboBox(this), "ComboType");
    LabelType->setBuddy(ComboType);
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé :");
    EditLabel = CreerEdit(this, "EditLabel");
    LabelLibelle->setBuddy(EditLabel);

    GroupBoxAbsorptionAffaiblissement =
        CreerGroupe(this, "GroupBoxAbsorptionAffaiblissement", "Absorption et affaiblissement");
    QWidget* groupe = GroupBoxAbsorptionAffaiblissement;
    LabelAbsorption = CreerLabel(groupe, "LabelAbsorption", "Absorption");
    LabelAffaiblissement = CreerLabel(groupe, "LabelAffaiblissement", "Affaiblissement (dB)");
    LabelTransmission = CreerLabel(groupe, "LabelTransmission", "Transmission");
    // These arrays hold the addresses of the named members, so one loop can fill them. Their order
    // must follow kFrequencesOctaves, or a member would receive the edit of another frequency.
    QLabel** labels[] = {&LabelFreq125, &LabelFreq250, &LabelFreq500, &LabelFreq1000,
                         &LabelFreq2000, &LabelFreq4000, &LabelFreq8000};
    QLineEdit** abs[] = {&EditAbs125, &EditAbs250, &EditAbs500, &EditAbs1000, &EditAbs2000, &EditAbs4000, &EditAbs8000};
    QLineEdit** trans[] = {&EditTrans125, &EditTrans250, &EditTrans500, &EditTrans1000,
                           &EditTrans2000, &EditTrans4000, &EditTrans8000};
    QLineEdit** affaib[] = {&EditAffaib125, &EditAffaib250, &EditAffaib500, &EditAffaib1000,
                            &EditAffaib2000, &EditAffaib4000, &EditAffaib8000};
    for (int b = 0; b < kNbBandes; ++b) {
        const std::string f = kFrequencesOctaves[b];
        *labels[b] = m_Freq[b] = CreerLabel(groupe, ("LabelFreq" + f).c_str(), (f + " Hz :").c_str());
        *abs[b] = m_Abs[b] = CreerEdit(groupe, ("EditAbs" + f).c_str());
        *trans[b] = m_Trans[b] = CreerEdit(groupe, ("EditTrans" + f).c_str());
        *affaib[b] = m_Affaib[b] = CreerEdit(groupe, ("EditAffaib" + f).c_str());
        // The coefficient is an output of EditTransChange, so the user cannot type in it. Despite
        // the names, m_Trans holds the loss in dB and m_Affaib the transmission coefficient.
        m_Affaib[b]->setEnabled(false);
        m_Freq[b]->setBuddy(m_Abs[b]);
        for (QLineEdit* edit : {m_Abs[b], m_Trans[b], m_Affaib[b]}) SaisieReelle(edit);
        // textChanged is also emitted when the program calls setText or clear, so filling the
        // edits recolours the bands and recomputes the coefficients without further calls.
        connect(m_Abs[b], &QLineEdit::textChanged, this, [this, b] { EditAbsChange(b); });
        connect(m_Trans[b], &QLineEdit::textChanged, this, [this, b] { EditTransChange(b); });
    }
    CheckBoxTransmission = CreerControle<QCheckBox>(groupe, "CheckBoxTransmission", "Activer la transmission");
    ButtonCopier = CreerBouton(groupe, "ButtonCopier", "Copier");

    LabelMateriaux = CreerLabel(this, "LabelMateriaux", "Matériaux :");
    ListeMateriau = Nommer(new QListWidget(this), "ListeMateriau");
    ListeMateriau->setSelectionMode(QAbstractItemView::SingleSelection);
    TenirListeAuPlusLong(*ListeMateriau);   // the longest material name whole
    LabelMateriaux->setBuddy(ListeMateriau);
    ButtonAjouterBase = CreerBouton(this, "ButtonAjouterBase", "Ajouter à la base");
    QHBoxLayout* const ligneBoutons = CreerBarreAppliquerOKAnnuler(*this);
    // The button row is kept because Disposer adds it to the window's layout last, under
    // everything else.
    m_Boutons = ligneBoutons;

    LierBouton(ButtonAjouterBase, mrNone, [this] { ButtonAjouterBaseClick(); });
    LierBouton(ButtonCopier, mrNone, [this] { ButtonCopierClick(); });
    // clicked comes from the user only, so the setChecked call in SelectionPlan does not come back
    // here and overwrite the lines' switches.
    connect(CheckBoxTransmission, &QCheckBox::clicked, this, [this] { CheckBoxTransmissionClick(); });
    // The user's choices only: what the program sets runs no handler, as in the forms.
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeChange(); });
    // Outside the chooser a change of selection is ignored, since the values shown belong to the
    // property being edited and not to the planes.
    connect(ListePlans, &QListWidget::itemSelectionChanged, this, [this] {
        if (TypeDePlanEdite == kChoixPropriete) SelectionPlan(ListePlans);
    });
    // Unlike the combo's activated signal, this one is also emitted for changes made by the
    // program, which is why code that fills or selects in ListeMateriau blocks its signals first.
    connect(ListeMateriau, &QListWidget::itemSelectionChanged, this, [this] { SelectionMateriau(); });
}

void TDefinitionProprietesOctave::Disposer() {
    auto* valeurs = new QGridLayout(GroupBoxAbsorptionAffaiblissement);
    valeurs->addWidget(LabelAbsorption, 0, 1);
    valeurs->addWidget(LabelAffaiblissement, 0, 2);
    valeurs->addWidget(LabelTransmission, 0, 3);
    for (int b = 0; b < kNbBandes; ++b) {
        valeurs->addWidget(m_Freq[b], b + 1, 0);
        valeurs->addWidget(m_Abs[b], b + 1, 1);
        // The typed loss goes in column 2, under the heading in dB, and the coefficient computed
        // from it in column 3, under the transmission heading.
        valeurs->addWidget(m_Trans[b], b + 1, 2);
        valeurs->addWidget(m_Affaib[b], b + 1, 3);
    }
    auto* transmission = new QHBoxLayout;
    transmission->addWidget(CheckBoxTransmission);
    transmission->addStretch();
    transmission->addWidget(ButtonCopier);
    // Row 0 holds the headings and the bands start at row 1, so kNbBandes + 1 is the first free
    // row; the switch and the copy button span its four columns.
    valeurs->addLayout(transmission, kNbBandes + 1, 0, 1, 4);

    // The type and the name above the columns: a material's name takes the window's width.
    QHBoxLayout* const type = LigneTypeEtLibelle(*this, LabelType, ComboType, LabelLibelle, EditLabel);

    auto* milieu = new QVBoxLayout;
    milieu->addWidget(GroupBoxAbsorptionAffaiblissement);
    milieu->addStretch();

    auto* plans = new QVBoxLayout;
    plans->addWidget(LabelPlans);
    plans->addWidget(ListePlans, 1);
    auto* materiaux = new QVBoxLayout;
    materiaux->addWidget(LabelMateriaux);
    materiaux->addWidget(ListeMateriau, 1);
    materiaux->addWidget(ButtonAjouterBase);

    auto* haut = new QHBoxLayout;
    haut->addLayout(plans, 1);
    haut->addLayout(milieu);
    haut->addLayout(materiaux, 1);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(type);
    tout->addLayout(haut, 1);
    tout->addLayout(m_Boutons);
    resize(900, 460);
}

// --- Show and close

void TDefinitionProprietesOctave::FormShow() {
    SetHelpContext(kAideDefinitionProprietesOctave);
    ButtonOK->setEnabled(true);
    // Appliquer gives a property to planes while the window stays open, which has a use in the
    // chooser only; in the other modes OK does the writing.
    ButtonAppliquer->setEnabled(TypeDePlanEdite == kChoixPropriete);
    {
        // Without the blocker, filling the list could run SelectionMateriau and write a material's
        // values into the edits.
        const QSignalBlocker bloque(ListeMateriau);
        if (ChargerMateriaux(*ListeMateriau) != 1) Message(Texte("MSG_ERR_195"));
    }
    EffacerValeurs();
    CProjet* projet = m_Hote.Projet();
    RemplirComboType(*ComboType, projet);
    {
        // Building the list must not run SelectionPlan line by line; it is called once below, with
        // a null sender so that the views are not repainted.
        const QSignalBlocker bloque(ListePlans);
        ConstruireListePlans(*ListePlans, projet);
    }
    EditLabel->clear();
    if (TypeDePlanEdite == kChoixPropriete)
        SelectionPlan(nullptr);
    else
        ComboTypeChange();
    AfficherTransmission(false, false);
}

// The window refuses to close for as long as the cancel button is disabled.
bool TDefinitionProprietesOctave::FormCloseQuery() { return ButtonAnnuler->isEnabled(); }

// When opened from the geometry window, the selection and the views are left as they are for the
// opener. Otherwise the highlighting made by SelectionPlan is removed and the views are redrawn
// without it.
void TDefinitionProprietesOctave::FormClose() {
    if (DepuisGeometrie) return;
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}

// --- Values

bool TDefinitionProprietesOctave::TransmissionAffichee() const {
    // isHidden tests the switch's own hidden flag. isVisible would also be false while the window
    // itself is not yet on screen, and the columns would then be taken for absent during FormShow.
    return !CheckBoxTransmission->isHidden() && CheckBoxTransmission->isChecked();
}

// Colours the band's label, absorption and loss together, since the fault may lie in their sum
// rather than in one of them. The result lets the callers decide whether to lock the list of
// planes.
bool TDefinitionProprietesOctave::ColorerBande(int bande, double alpha, double tau) {
    const bool valide = BandeValide(alpha, tau);
    const QColor couleur = valide ? QColor(Qt::black) : QColor(Qt::red);
    for (QWidget* controle : {static_cast<QWidget*>(m_Freq[bande]), static_cast<QWidget*>(m_Abs[bande]),
                              static_cast<QWidget*>(m_Trans[bande])})
        Colorer(controle, couleur);
    return valide;
}

// Converts the loss typed for a band into its coefficient. A text that is not a number empties the
// coefficient and counts as 0 for the colour, so the band may stay black; VerifierValeurs is what
// stops it later. The list is locked only while the columns are shown, as hidden losses take no
// part in the check.
void TDefinitionProprietesOctave::EditTransChange(int bande) {
    double perte = 0, tau = 0;
    if (TryStrToFloat(TexteDe(m_Trans[bande]), perte)) {
        tau = AffaiblissementEnTransmission(perte);
        // The picture writes no digit for 0; "0" reads back as the coefficient stored.
        m_Affaib[bande]->setText(VersQ(tau == 0 ? std::string("0") : FormatFloat(kFormatCoefficient, tau)));
    } else {
        m_Affaib[bande]->clear();
    }
    // While a value is wrong the user cannot move to other planes.
    if (!ColorerBande(bande, ReelOu(m_Abs[bande], 0), tau) && TransmissionAffichee()) ListePlans->setEnabled(false);
}

// Rechecks a band after its absorption changed. It can lock the list of planes but does not unlock
// it, even once the value is corrected: one valid band says nothing about the others.
void TDefinitionProprietesOctave::EditAbsChange(int bande) {
    // A hidden coefficient counts as 0, so an absorption of 0.9 with a leftover coefficient of 0.2
    // is accepted while the transmission columns are hidden.
    const double tau = m_Affaib[bande]->isHidden() ? 0 : ReelOu(m_Affaib[bande], 0);
    if (!ColorerBande(bande, ReelOu(m_Abs[bande], 0), tau)) ListePlans->setEnabled(false);
}

// Checks the edits before they are stored: first that each shown value is a number, then that each
// band is in range. It shows the message itself and returns -1 at the first failure, so callers
// only need to stop; 1 means that LireValeurs will read real values.
int TDefinitionProprietesOctave::VerifierValeurs() {
    const bool transmission = TransmissionAffichee();
    std::array<double, kNbBandes> alpha{}, tau{};
    // A band's absorption, or its coefficient computed from the loss, that is not a real is
    // named by the band's key.
    auto lire = [this](const std::array<QLineEdit*, kNbBandes>& edits, std::array<double, kNbBandes>& valeurs) {
        // The keys follow the band index: band 0 gives MSG_ERR_196, band 1 gives MSG_ERR_197, and
        // so on. Reading stops at the first bad band, so one message appears at a time.
        for (int b = 0; b < kNbBandes; ++b)
            if (!LireReelSaisi(edits[b], valeurs[b], ("MSG_ERR_" + std::to_string(196 + b)).c_str())) return false;
        return true;
    };
    if (!lire(m_Abs, alpha)) return -1;
    if (transmission && !lire(m_Affaib, tau)) return -1;
    for (int b = 0; b < kNbBandes; ++b)
        if (!BandeValide(alpha[b], transmission ? tau[b] : 0)) {
            Message(Texte("MSG_ERR_603"));
            return -1;
        }
    // Reached only when the bands have all passed, so the user may move to other planes again.
    ListePlans->setEnabled(true);
    return 1;
}

void TDefinitionProprietesOctave::EffacerValeurs() {
    EditLabel->clear();
    for (auto* colonne : {&m_Abs, &m_Trans, &m_Affaib})
        for (QLineEdit* edit : *colonne) edit->clear();
}

// Fills the edits from a property or a material. The coefficient is not written here: setting the
// loss runs EditTransChange, which computes it from the loss as displayed, rounded to two
// decimals. With `pertes` false the loss and coefficient already in the edits are kept.
void TDefinitionProprietesOctave::AfficherPropriete(const CProprieteAcoustique& propriete, bool pertes) {
    EditLabel->setText(VersQ(propriete.GetLibelle()));
    for (int b = 0; b < kNbBandes; ++b) {
        m_Abs[b]->setText(VersQ(FloatToStr(propriete.GetAbsorption(b))));
        if (pertes) m_Trans[b]->setText(VersQ(FormatFloat(kFormatPerte, propriete.GetAffaiblissement(b))));
    }
}

// Copies the edits into the property, reading a text that is not a number as 0, so VerifierValeurs
// and LibelleAccepte must have passed first. While transmission is hidden the property's
// coefficients are not touched, so changing only the absorption does not erase them.
void TDefinitionProprietesOctave::LireValeurs(CProprieteAcoustique& propriete) const {
    propriete.SetLibelle(TexteDe(EditLabel));
    const bool transmission = TransmissionAffichee();
    for (int b = 0; b < kNbBandes; ++b) {
        propriete.SetAbsorption(b, ReelOu(m_Abs[b], 0));
        if (transmission) propriete.SetTransmission(b, ReelOu(m_Affaib[b], 0));
    }
}

// Tells whether storing the edits would change the property, so that Appliquer asks only when
// there is something to overwrite. Hidden coefficients are not compared, as LireValeurs would not
// write them.
bool TDefinitionProprietesOctave::ValeursModifiees(const CProprieteAcoustique& propriete) const {
    if (TexteDe(EditLabel) != propriete.GetLibelle()) return true;
    const bool transmission = TransmissionAffichee();
    for (int b = 0; b < kNbBandes; ++b) {
        // The tolerance absorbs the rounding of displayed values. NaN replaces a text that is not
        // a number, because 0 could match a stored 0 and hide the difference.
        if (!EgaliteReels(ReelOu(m_Abs[b], NAN), propriete.GetAbsorption(b), kToleranceValeurs)) return true;
        if (transmission && !EgaliteReels(ReelOu(m_Affaib[b], NAN), propriete.GetTransmission(b), kToleranceValeurs))
            return true;
    }
    return false;
}

// Tries the label on a scratch property, so a refusal is found before the project or the database
// is touched. LireValeurs ignores the result of SetLibelle and relies on this.
bool TDefinitionProprietesOctave::LibelleAccepte() const {
    CProprieteAcoustique essai(kNbBandes);
    if (essai.SetLibelle(TexteDe(EditLabel)) == 1) return true;
    Message(Texte("MSG_LIBELLE_REFUSE"));
    return false;
}

// In the chooser, entry 0 of the combo stands for a new property and the others are shifted by
// one: entry 3 gives index 2, and entry 0 gives -1. In the other modes TypeDePlanEdite is itself
// the index, negative for a new property.
int TDefinitionProprietesOctave::IndiceTravail() const {
    return TypeDePlanEdite == kChoixPropriete ? ComboType->currentIndex() - 1 : TypeDePlanEdite;
}

// A property's number is also its entry in the combo; a number outside the list falls back to
// entry 0, a new property. setCurrentIndex does not emit activated, so ComboTypeChange does not
// run and the edits keep their values.
void TDefinitionProprietesOctave::ChoisirNumero(int numero) {
    ComboType->setCurrentIndex(numero > 0 && numero < ComboType->count() ? numero : 0);
}

// --- Transmission and selection

void TDefinitionProprietesOctave::AfficherTransmission(bool visible, bool active) {
    CheckBoxTransmission->setVisible(visible);
    // The columns need both conditions, while the switch needs only `visible`: a face that can
    // transmit but does not still shows the switch, unticked. The switch's tick is not changed
    // here.
    const bool colonnes = visible && active;
    for (int b = 0; b < kNbBandes; ++b) {
        m_Trans[b]->setVisible(colonnes);
        m_Affaib[b]->setVisible(colonnes);
    }
    LabelAffaiblissement->setVisible(colonnes);
    LabelTransmission->setVisible(colonnes);
    ButtonCopier->setVisible(colonnes);
    GroupBoxAbsorptionAffaiblissement->setTitle(
        VersQ(Texte(colonnes ? "LIB_GroupBoxAbsorptionAffaiblissement" : "LIB_GroupBoxAbsorption")));
}

// Records the new state for the selected lines that can transmit and passes over the others.
// Nothing reaches the entities yet; Appliquer writes these switches.
void TDefinitionProprietesOctave::CheckBoxTransmissionClick() {
    const bool coche = CheckBoxTransmission->isChecked();
    for (int ligne : LignesSelectionnees(*ListePlans)) {
        if (ligne >= static_cast<int>(TransmissionPossible.size()) || !TransmissionPossible[ligne]) continue;
        if (ligne < static_cast<int>(TransmissionActive.size())) TransmissionActive[ligne] = coche;
        AfficherTransmission(true, coche);
    }
    // The list is unlocked first and each band is then rechecked, since showing or hiding the
    // coefficients changes the sums. Alpha 0.9 with a coefficient of 0.2 locks the list when the
    // switch is ticked and no longer does when it is unticked.
    ListePlans->setEnabled(true);
    for (int b = 0; b < kNbBandes; ++b) EditAbsChange(b);
}

// Brings the window in line with the selected planes. A null sender means a call from FormShow,
// when no repaint is wanted. With an empty selection the edits and the combo stay as they were.
void TDefinitionProprietesOctave::SelectionPlan(QObject* sender) {
    CProjet* projet = m_Hote.Projet();
    if (projet) SurlignerSelection(*ListePlans, *projet);
    if (sender) m_Hote.RafraichirVues();

    const std::vector<int> selection = LignesSelectionnees(*ListePlans);
    if (!selection.empty()) {
        const SEtatSelection etat = EtatSelection(selection);
        // The columns are settled before the values are filled in, because the change handlers
        // count a coefficient according to whether its column is shown.
        if (etat.TransmissionConnue) {
            CheckBoxTransmission->setVisible(etat.PeutTransmettre);
            if (etat.PeutTransmettre) CheckBoxTransmission->setChecked(etat.TransmissionCochee);
            AfficherTransmission(etat.PeutTransmettre, CheckBoxTransmission->isChecked());
        }
        // The losses are filled in as soon as the planes can transmit, even if the switch is off,
        // so ticking it later shows the property's own losses rather than empty edits.
        if (etat.ProprieteCommune && etat.Propriete) {
            EffacerValeurs();
            AfficherPropriete(*etat.Propriete, etat.PeutTransmettre);
            ChoisirNumero(etat.Propriete->GetNumero());
        } else {
            // Planes with different properties, or with none, show empty values and entry 0, so
            // applying from here creates a new property instead of altering one of theirs.
            EffacerValeurs();
            ComboType->setCurrentIndex(0);
        }
    }
    // Filling the edits one at a time can pair a new value with an old one and lock the list for a
    // moment's mismatch. It is unlocked here, and the final values decide.
    ListePlans->setEnabled(true);
    for (int b = 0; b < kNbBandes; ++b) EditAbsChange(b);
}

void TDefinitionProprietesOctave::SelectionMateriau() {
    const QList<QListWidgetItem*> choisis = ListeMateriau->selectedItems();
    if (choisis.isEmpty()) return;
    // The row is used directly as the database index, so the list must keep the database order.
    // The combo is left alone: the material's values go into the property already chosen there, or
    // into a new one.
    const CProprieteAcoustique* materiau = CBdd::Instance()->GetMateriau(ListeMateriau->row(choisis.front()));
    if (materiau) AfficherPropriete(*materiau, TransmissionAffichee());
}

void TDefinitionProprietesOctave::ComboTypeChange() {
    const int indice = IndiceTravail();
    CProjet* projet = m_Hote.Projet();
    // An index that finds no property leaves the edits as they are; they are cleared only when a
    // new property is chosen.
    const CProprieteAcoustique* propriete =
        indice >= 0 && projet ? projet->ChercherProprieteAcoustique(indice) : nullptr;
    if (propriete)
        AfficherPropriete(*propriete, TransmissionAffichee());
    else if (indice < 0)
        EffacerValeurs();
}

// --- Buttons

void TDefinitionProprietesOctave::ButtonAppliquerClick() {
    // Resetting the modal result matters when the call comes from ButtonOKClick, which has already
    // set mrOk: it keeps the window open on refused values.
    if (VerifierValeurs() != 1 || !LibelleAccepte()) {
        SetModalResult(mrNone);
        return;
    }
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;

    // The property applied: a new one, or the one chosen, updated when its values were changed.
    CProprieteAcoustique* appliquee = nullptr;
    const int indice = IndiceTravail();
    if (indice < 0) {
        // Numbers run on from the count: with 4 properties the new one is number 5, which is also
        // its entry in the refilled combo.
        const int numero = projet->GetNbProprietesAcoustiques() + 1;
        auto nouvelle = std::make_unique<CProprieteAcoustique>();
        nouvelle->SetNumero(numero);
        LireValeurs(*nouvelle);
        // The pointer is taken before the move, which leaves `nouvelle` empty. From then on the
        // project owns the property and this pointer only borrows it.
        appliquee = nouvelle.get();
        if (projet->AjouterProprieteAcoustique(std::move(nouvelle)) != 1) {
            Message(Texte("MSG_ERR_205"));
            SetModalResult(mrNone);
            return;
        }
        // The combo is refilled first because ChoisirNumero rejects a number beyond its count.
        // Selecting the new entry makes a second Appliquer update this property instead of
        // creating another.
        if (TypeDePlanEdite == kChoixPropriete) {
            RemplirComboType(*ComboType, projet);
            ChoisirNumero(numero);
        }
    } else {
        appliquee = projet->ChercherProprieteAcoustique(indice);
        if (!appliquee) return;
        // The property is changed in place, so other planes that share it change too, hence the
        // question. A No leaves it as it was and gives it to no line.
        if (ValeursModifiees(*appliquee)) {
            if (!Question("MSG_QUES_015", "MSG_CONFIRMATION")) return;
            LireValeurs(*appliquee);
            projet->SetModifie(true);
        }
    }
    if (TypeDePlanEdite != kChoixPropriete) return;

    // The selected lines take it; the first that holds another property asks once. The lines
    // given it before a No are written all the same, so that the list never shows a property
    // that a plane does not have.
    std::vector<int> donnees;
    // One answer covers the whole selection. If the first selected line has no property and the
    // second holds another one, a No at the second stops the loop with only the first line given.
    bool demande = false;
    for (int ligne : LignesSelectionnees(*ListePlans)) {
        if (ligne >= static_cast<int>(ProprietesPlans.size())) break;
        CProprieteAcoustique* avant = ProprietesPlans[ligne];
        if (avant && avant != appliquee && !demande) {
            demande = true;
            if (!Question("MSG_QUES_016", "MSG_AVERTISSEMENT")) break;
        }
        ProprietesPlans[ligne] = appliquee;
        donnees.push_back(ligne);
    }
    if (DepuisGeometrie) return;   // the opener writes its entity after OK

    // Each line keeps its own switch: a hidden check box changes no face's transmission.
    for (int ligne : donnees) {
        const bool transmet = ligne < static_cast<int>(TransmissionPossible.size()) && TransmissionPossible[ligne] &&
                              ligne < static_cast<int>(TransmissionActive.size()) && TransmissionActive[ligne];
        // The entity is found by parsing the line's text, so the wording built for ListePlans must
        // stay readable by LireLignePlan.
        EcrireLigneDansEntite(*projet, LireLignePlan(DepuisQ(ListePlans->item(ligne)->text())), ProprietesPlans[ligne],
                              transmet);
    }
}

// mrOk is set before applying so that any later step can withdraw it with mrNone; set afterwards,
// it would hide a refusal by ButtonAppliquerClick. Refusing at ConfirmerEcrans keeps the window
// open but does not undo what was applied.
void TDefinitionProprietesOctave::ButtonOKClick() {
    SetModalResult(mrOk);
    ButtonAppliquerClick();
    if (!ConfirmerEcrans(*ListePlans)) {
        SetModalResult(mrNone);
        return;
    }
    // The geometry opener writes its entity from these properties after OK, so no line may be left
    // without one.
    if (DepuisGeometrie)
        for (const CProprieteAcoustique* propriete : ProprietesPlans)
            if (!propriete) {
                Message(Texte("MSG_ERR_206"));
                SetModalResult(mrNone);
                return;
            }
    if (ModalResult() != mrNone && isVisible()) close();
}

void TDefinitionProprietesOctave::RemplirMateriaux() {
    // Relisting must not run SelectionMateriau, which would replace the values being edited.
    const QSignalBlocker bloque(ListeMateriau);
    ListerMateriaux(*ListeMateriau);
}

// Adds the edited values to the material database and saves it at once. The losses go with it only
// while the transmission columns are shown, as LireValeurs decides.
void TDefinitionProprietesOctave::ButtonAjouterBaseClick() {
    if (EditLabel->text().isEmpty()) {
        Message(Texte("MSG_ERR_203"));
        return;
    }
    if (!LibelleAccepte()) return;
    if (!Question("MSG_QUES_017", "MSG_AVERTISSEMENT")) return;
    if (VerifierValeurs() != 1) return;

    auto materiau = std::make_unique<CProprieteAcoustique>();
    LireValeurs(*materiau);
    CBdd* bdd = CBdd::Instance();
    // The search runs before the addition, when a matching label can only belong to another
    // material. It does not block anything; it only selects the message if the database refuses.
    bool labelPris = false;
    for (int i = 0; i < bdd->GetNbMateriaux(); ++i)
        if (bdd->GetMateriau(i)->GetLibelle() == materiau->GetLibelle()) labelPris = true;
    // Ownership passes only on success: after a refusal the unique_ptr still holds the material
    // and frees it on return.
    if (bdd->AjouterMateriau(materiau.get()) != 1) {
        Message(Texte(labelPris ? "MSG_ERR_204" : "MSG_MATERIAU_REFUSE"));
        return;
    }
    materiau.release();   // the database owns it now
    const std::string chemin = RepertoireRacine() + "/data/acoustique/bdd_mat.txt";
    if (bdd->EcrireMateriaux(chemin) != 1) {
        // Not saved (the list did not load whole, or the write failed): say why, and list again
        // what the file holds.
        Message(bdd->GetErreur());
        // Reading the file again brings the database in memory back to what is on disk, so an
        // unsaved material does not remain listed.
        bdd->LireMateriaux(chemin);
        RemplirMateriaux();
        return;
    }
    RemplirMateriaux();
    // RemplirMateriaux has already lifted its own blocker. A new one is needed so that selecting
    // the last row, the material just added, does not write its values back into the edits.
    const QSignalBlocker bloque(ListeMateriau);
    ListeMateriau->setCurrentRow(ListeMateriau->count() - 1);
}

// The button's caption is its state: it copies, then offers to paste, and returns to copying after
// one paste. The caption must therefore come from these two language keys, or neither branch runs.
void TDefinitionProprietesOctave::ButtonCopierClick() {
    const std::string legende = DepuisQ(ButtonCopier->text());
    if (legende == Texte("LIB_ButtonCopier")) {
        for (int b = 0; b < kNbBandes; ++b) PertesCopiees[b] = TexteDe(m_Trans[b]);
        ButtonCopier->setText(VersQ(Texte("LIB_ButtonColler")));
    } else if (legende == Texte("LIB_ButtonColler")) {
        // Texts are pasted as they were copied, numbers or not; each setText that changes an edit
        // runs EditTransChange, which recomputes the coefficient and checks the band.
        for (int b = 0; b < kNbBandes; ++b) m_Trans[b]->setText(VersQ(PertesCopiees[b]));
        ButtonCopier->setText(VersQ(Texte("LIB_ButtonCopier")));
    }
}
