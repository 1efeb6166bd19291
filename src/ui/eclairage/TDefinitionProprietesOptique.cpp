/*
 * Creates, edits and assigns the optical materials of a project's planes. In choice mode the user
 * selects plane lines, picks a material number or "new", and applies it to those lines; otherwise
 * the dialog works on a single material. ListePlans and ProprietesPlans run in parallel, line i
 * holding material i, and the row of ComboType tells which material is worked on. Apply checks the
 * fields, creates or updates the material, then gives it to the selected lines. OK runs Apply and
 * closes unless Apply set mrNone.
 */
#include "ui/eclairage/TDefinitionProprietesOptique.h"

#include <QComboBox>
#include <QGridLayout>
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
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentShed.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ListePlansProprietes.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"
#include "ui/eclairage/ListePlansOptiques.h"

namespace {

// The quotient is a whole number, to the tolerance of the typed values (halves round up).
bool EstEntier(double quotient) {
    // A division seldom falls exactly on a whole number: 0.6 / 0.1 gives 5.999999999999999 in
    // doubles. Adding 0.5 and flooring finds the nearest whole number, 6, and the tolerance
    // absorbs the rest.
    return EgaliteReels(quotient, std::floor(quotient + 0.5), kToleranceValeurs);
}

// Entry i of the per-line list; a line past its end has no material.
CProprieteEclairage* EntreeMateriau(const std::vector<CProprieteEclairage*>& liste, int i) {
    return i >= 0 && i < static_cast<int>(liste.size()) ? liste[i] : nullptr;
}

}  // namespace

int OuvrirDefinitionProprietesOptique(CHoteEdition& hote, QWidget* proprietaire, int type) {
    TDefinitionProprietesOptique dialogue(hote, proprietaire);
    // Both settings must come before the show, since FormShow reads them to fill the lists and
    // choose the mode. With false here, Apply links the faces itself and closing clears the
    // project's selection.
    dialogue.OuvertParDialogue = false;
    dialogue.SetTypeDePlanEdite(type);
    return Services().MontrerModal(dialogue);
}

TDefinitionProprietesOptique::TDefinitionProprietesOptique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionProprietesOptique");
    setWindowTitle(QString::fromUtf8("Définition des propriétés optiques de plans"));
    SetHelpContext(kAideDefinitionProprietesOptique);
    // CreerControles runs first: it makes the widgets that Disposer places, and returns the button
    // row that goes at the bottom.
    Disposer(CreerControles());
}

TDefinitionProprietesOptique::~TDefinitionProprietesOptique() = default;

QHBoxLayout* TDefinitionProprietesOptique::CreerControles() {
    // The control must exist before its label, which takes it as buddy; hence each control is
    // created just above its label call.
    auto label = [this](const char* nom, const char* texte, QWidget* copain) {
        QLabel* l = CreerLabel(this, nom, texte);
        l->setBuddy(copain);
        return l;
    };
    ListePlans = Nommer(new QListWidget(this), "ListePlans");
    ListePlans->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TenirListeAuPlusLong(*ListePlans);   // its longest line whole
    LabelPlans = label("LabelPlans", "Plans :", ListePlans);
    ComboType = Nommer(new QComboBox(this), "ComboType");
    LabelType = label("LabelType", "Type de plan :", ComboType);
    EditLabel = CreerEdit(this, "EditLabel");
    LabelLibelle = label("LabelLibelle", "Libellé :", EditLabel);
    EditReflexion = CreerEdit(this, "EditReflexion");
    LabelReflexion = label("LabelReflexion", "Coefficient de réflexion :", EditReflexion);
    EditTransmission = CreerEdit(this, "EditTransmission");
    LabelTransmissionOptique = label("LabelTransmissionOptique", "Coefficient de transmission :", EditTransmission);
    SaisieReelle(EditReflexion);
    SaisieReelle(EditTransmission);
    ComboTypeReflexion = Nommer(new QComboBox(this), "ComboTypeReflexion");
    LabelTypeReflexion = label("LabelTypeReflexion", "Type de réflexion :", ComboTypeReflexion);
    EditNX = CreerEdit(this, "EditNX");
    LabelNX = label("LabelNX", "Nombre de cellules suivant X :", EditNX);
    EditNY = CreerEdit(this, "EditNY");
    LabelNY = label("LabelNY", "Nombre de cellules suivant Y :", EditNY);

    ListeMateriau = Nommer(new QListWidget(this), "ListeMateriau");
    ListeMateriau->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are placed by their text, so a row number here says nothing about the order in which
    // they were added.
    ListeMateriau->setSortingEnabled(true);
    TenirListeAuPlusLong(*ListeMateriau);   // its longest line whole
    LabelMateriaux = label("LabelMateriaux", "Matériaux :", ListeMateriau);
    ButtonNouveauMateriauOptique = CreerBouton(this, "ButtonNouveauMateriauOptique", "Nouveau");
    QHBoxLayout* const ligneBoutons = CreerBarreAppliquerOKAnnuler(*this);

    LierBouton(ButtonNouveauMateriauOptique, mrNone, [this] { ButtonNouveauMateriauOptiqueClick(); });
    // The user's choices only: what the program sets runs no handler, as in the forms.
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeChange(); });
    // This signal also comes when the program changes the selection, unlike activated above, so
    // code that refills the list has to block it.
    connect(ListePlans, &QListWidget::itemSelectionChanged, this, [this] {
        if (EnModeChoix()) ListePlansClick();
    });
    connect(ListeMateriau, &QListWidget::itemSelectionChanged, this, [this] { SelectionMateriau(); });
    return ligneBoutons;
}

void TDefinitionProprietesOptique::Disposer(QHBoxLayout* boutons) {
    // The type and the name above the columns: a material's name takes the window's width.
    QHBoxLayout* const type = LigneTypeEtLibelle(*this, LabelType, ComboType, LabelLibelle, EditLabel);

    auto* valeurs = new QGridLayout;
    const std::pair<QLabel*, QWidget*> lignes[] = {
        {LabelReflexion, EditReflexion},  {LabelTransmissionOptique, EditTransmission},
        {LabelTypeReflexion, ComboTypeReflexion}, {LabelNX, EditNX},
        {LabelNY, EditNY},
    };
    int rang = 0;
    for (const auto& [l, controle] : lignes) {
        valeurs->addWidget(l, rang, 0);
        valeurs->addWidget(controle, rang++, 1);
    }
    auto* milieu = new QVBoxLayout;
    milieu->addLayout(valeurs);
    milieu->addStretch();

    auto* plans = new QVBoxLayout;
    plans->addWidget(LabelPlans);
    plans->addWidget(ListePlans, 1);
    auto* materiaux = new QVBoxLayout;
    materiaux->addWidget(LabelMateriaux);
    materiaux->addWidget(ListeMateriau, 1);
    materiaux->addWidget(ButtonNouveauMateriauOptique);

    auto* haut = new QHBoxLayout;
    // The two lists share the extra width equally while the column of values keeps its own.
    haut->addLayout(plans, 1);
    haut->addLayout(milieu);
    haut->addLayout(materiaux, 1);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(type);
    tout->addLayout(haut, 1);
    tout->addLayout(boutons);
    resize(880, 380);
}

// --- Show and close

void TDefinitionProprietesOptique::FormShow() {
    SetHelpContext(kAideDefinitionProprietesOptique);
    {
        const QSignalBlocker bloque(ComboTypeReflexion);
        ComboTypeReflexion->clear();
        // The order of the two entries carries meaning: row 0 stands for reflection type 0 and row
        // 1 for the other. AfficherMateriau, ValeursModifiees and LireValeurs rely on it.
        ComboTypeReflexion->addItem(VersQ(Texte("LIB_Speculaire")));
        ComboTypeReflexion->addItem(VersQ(Texte("LIB_Diffus")));
        LargeurSelonContenu(*ComboTypeReflexion);
    }
    ButtonNouveauMateriauOptique->setToolTip(VersQ(Texte("HINT_NouveauMateriauOptique")));

    // Loaded results are browsed, never changed.
    const bool resultats = m_Hote.ResultatsEnMemoire();
    ButtonOK->setEnabled(!resultats);
    ButtonAppliquer->setEnabled(!resultats && EnModeChoix());

    RemplirListeMateriaux();
    EffacerValeurs();
    ComboTypeReflexion->setCurrentIndex(0);
    RemplirComboType();

    {
        // Clearing and refilling could otherwise run ListePlansClick while the lines and their
        // materials are out of step.
        const QSignalBlocker bloque(ListePlans);
        if (!EnModeChoix()) {
            ListePlans->clear();
        } else if (OuvertParDialogue) {
            // The opener has already filled the lines, so they are kept. Resizing gives one entry
            // per line: a shorter vector gains null entries, meaning no material, and a longer one
            // is cut.
            ProprietesPlans.resize(static_cast<size_t>(ListePlans->count()), nullptr);
        } else {
            ListePlans->clear();
            ProprietesPlans.clear();
            if (const CProjet* projet = m_Hote.Projet())
                for (const SLignePlanOptique& ligne : LignesPlansOptiquesDuProjet(*projet)) {
                    // Line and material are added together so that one index serves both. Without
                    // a project both stay empty.
                    ListePlans->addItem(VersQ(ligne.Texte));
                    ProprietesPlans.push_back(ligne.Propriete);
                }
        }
    }
    EditLabel->clear();
    // The null sender tells SelectionPlan to leave the views as they are during the show. Outside
    // choice mode, ComboTypeChange loads the edited material, or blanks the fields for a new one.
    if (EnModeChoix())
        SelectionPlan(nullptr);
    else
        ComboTypeChange();
}

void TDefinitionProprietesOptique::FormClose() {
    // Opened from another dialog, it leaves the project's selection as it stands; otherwise the
    // highlighting set by SelectionPlan is removed and the views are redrawn.
    if (OuvertParDialogue) return;
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}

// --- Values

void TDefinitionProprietesOptique::EffacerValeurs() {
    // The reflection type is not touched here, so a caller that wants it reset must do so itself.
    for (QLineEdit* edit : {EditLabel, EditReflexion, EditTransmission, EditNX, EditNY}) edit->clear();
}

void TDefinitionProprietesOptique::AfficherMateriau(const CProprieteEclairage& materiau) {
    EditLabel->setText(VersQ(materiau.GetLibelle()));
    EditNX->setText(QString::number(materiau.GetNX()));
    EditNY->setText(QString::number(materiau.GetNY()));
    EditTransmission->setText(VersQ(FloatToStr(materiau.GetTransmission())));
    EditReflexion->setText(VersQ(FloatToStr(materiau.GetReflexion())));
    ComboTypeReflexion->setCurrentIndex(materiau.GetTypeReflexion() == 0 ? 0 : 1);
}

// Row 0 is "new" and, in choice mode, the project's material i goes to row i + 1. When a given
// material is edited, its number is the only entry.
void TDefinitionProprietesOptique::RemplirComboType() {
    const CProjet* projet = m_Hote.Projet();
    ComboType->clear();
    if (TypeDePlanEdite >= 0) {
        const CProprieteEclairage* materiau = projet ? projet->ChercherProprieteEclairage(TypeDePlanEdite) : nullptr;
        ComboType->addItem(materiau ? QString::number(materiau->GetNumero()) : QString());
    } else {
        ComboType->addItem(VersQ(Texte("LIB_NouveauOptique")));
        if (EnModeChoix() && projet)
            for (int i = 0; i < projet->GetNbProprietesEclairage(); ++i)
                if (const CProprieteEclairage* materiau = projet->ChercherProprieteEclairage(i))
                    ComboType->addItem(QString::number(materiau->GetNumero()));
    }
    ComboType->setCurrentIndex(0);
    LargeurSelonContenu(*ComboType);
}

int TDefinitionProprietesOptique::IndiceTravail() const {
    // Undoes the shift made by the "new" row: row 3 gives project index 2, and row 0 gives -1.
    // Callers take a negative result as a material to create.
    return EnModeChoix() ? ComboType->currentIndex() - 1 : TypeDePlanEdite;
}

bool TDefinitionProprietesOptique::ValeursModifiees(const CProprieteEclairage& materiau) const {
    // The starting values differ from anything a material normally holds, so an unread field does
    // not pass for an unchanged one. Reals are compared within kToleranceValeurs, because showing
    // a value as text and reading it back may alter its last digits.
    double reflexion = NAN, transmission = NAN;
    int nx = -1, ny = -1;
    TryStrToFloat(TexteDe(EditReflexion), reflexion);
    TryStrToFloat(TexteDe(EditTransmission), transmission);
    TryStrToInt(TexteDe(EditNX), nx);
    TryStrToInt(TexteDe(EditNY), ny);
    return TexteDe(EditLabel) != materiau.GetLibelle() ||
           !EgaliteReels(reflexion, materiau.GetReflexion(), kToleranceValeurs) ||
           !EgaliteReels(transmission, materiau.GetTransmission(), kToleranceValeurs) || nx != materiau.GetNX() ||
           ny != materiau.GetNY() || (ComboTypeReflexion->currentIndex() != 0) != (materiau.GetTypeReflexion() != 0);
}

// Conversion results are ignored and the values start at zero, so this must run only after
// VerifierSaisie has returned 1. ButtonAppliquerClick keeps to that order for both new and
// existing materials.
void TDefinitionProprietesOptique::LireValeurs(CProprieteEclairage& materiau) const {
    double reflexion = 0, transmission = 0;
    int nx = 0, ny = 0;
    TryStrToFloat(TexteDe(EditReflexion), reflexion);
    TryStrToFloat(TexteDe(EditTransmission), transmission);
    TryStrToInt(TexteDe(EditNX), nx);
    TryStrToInt(TexteDe(EditNY), ny);
    materiau.SetLibelle(TexteDe(EditLabel));
    materiau.SetReflexion(reflexion);
    materiau.SetTransmission(transmission);
    materiau.SetNX(nx);
    materiau.SetNY(ny);
    materiau.SetTypeReflexion(ComboTypeReflexion->currentIndex() != 0 ? 1 : 0);
}

std::vector<int> TDefinitionProprietesOptique::LignesSelectionnees() const {
    std::vector<int> lignes;
    // Walking the rows gives the lines from top to bottom. Apply needs this ascending order, since
    // it stops at the first line past the end of the materials.
    for (int i = 0; i < ListePlans->count(); ++i)
        if (ListePlans->item(i)->isSelected()) lignes.push_back(i);
    return lignes;
}

// --- Checks

int TDefinitionProprietesOptique::VerifierSaisie() {
    // Returns 1 when the input is accepted and -1 after a message. The tests run in field order
    // and stop at the first refusal; the shed check comes last because it needs valid cell counts.
    double reflexion = 0, transmission = 0;
    if (!LireReelSaisi(EditReflexion, reflexion, "MSG_ERR_207") ||
        !LireReelSaisi(EditTransmission, transmission, "MSG_ERR_208"))
        return -1;
    int nx = 0, ny = 0;
    const char* refus = nullptr;
    if (!TryStrToInt(TexteDe(EditNX), nx)) refus = "MSG_ERR_209";
    else if (!TryStrToInt(TexteDe(EditNY), ny)) refus = "MSG_ERR_210";
    // The project reader takes no more cells than this: a saved project must open again.
    else if (nx < 0 || ny < 0 || nx > kCellulesMax || ny > kCellulesMax) refus = "MSG_ERR_211";
    if (refus) {
        Message(Texte(refus));
        return -1;
    }
    return VerifierSheds(nx, ny);
}

// Concerns shed buildings only, and only when a gable is among the selected lines; anything else
// returns 1 at once. Outside choice mode the list is empty, so no grid is refused here.
int TDefinitionProprietesOptique::VerifierSheds(int nx, int ny) {
    const CProjet* projet = m_Hote.Projet();
    const auto* shed = projet ? dynamic_cast<const CBatimentShed*>(projet->GetBatiment()) : nullptr;
    if (!shed) return 1;
    // The first and third room planes are the gables: their grid must fit the saw teeth.
    bool pignon = false;
    for (int i : LignesSelectionnees()) {
        // The plane's name is read back from the displayed text, so the format of the lines must
        // stay one that LireLignePlan understands.
        const std::string nom = LireLignePlan(DepuisQ(ListePlans->item(i)->text())).Nom;
        if (nom == "ploc1" || nom == "ploc3") pignon = true;
    }
    if (!pignon) return 1;
    const char* refus = nullptr;
    const double cellule = shed->GetDimensionZ() / ny;
    // Each saw tooth needs the same whole number of cells across: with 3 sheds, 12 cells pass and
    // 10 do not. Upwards, a cell edge must fall at the foot of the teeth: for a height of 6 with
    // teeth of 2, 6 cells of 1 fit, but 4 cells of 1.5 give 2 / 1.5 = 1.33 and are refused.
    if (shed->GetNbSheds() > 0 && nx % shed->GetNbSheds() != 0) refus = "MSG_ERR_212";
    else if (!EstEntier(shed->GetHauteurShed() / cellule)) refus = "MSG_ERR_213";
    else if (!EstEntier((shed->GetDimensionZ() - shed->GetHauteurShed()) / cellule)) refus = "MSG_ERR_214";
    if (!refus) return 1;
    Message(Texte(refus));
    SetModalResult(mrNone);
    return -1;
}

// --- Selection

void TDefinitionProprietesOptique::SelectionPlan(QObject* sender) {
    if (CProjet* projet = m_Hote.Projet()) {
        // Unselected lines are deselected explicitly, so that the project's highlighting follows
        // the list after each change.
        for (int i = 0; i < ListePlans->count(); ++i) {
            const SLigneLue ligne = LireLignePlan(DepuisQ(ListePlans->item(i)->text()));
            const int face = FaceSurligneeOptique(ligne);
            if (ListePlans->item(i)->isSelected())
                projet->SelectionnerEntite(ligne.Code, ligne.Numero, face);
            else
                projet->DeselectionnerEntite(ligne.Code, ligne.Numero, face);
        }
    }
    if (sender) m_Hote.RafraichirVues();

    const std::vector<int> selection = LignesSelectionnees();
    // With nothing selected, the fields and the type keep what they showed, so values already
    // typed are not lost.
    if (selection.empty()) return;
    // The first line's material stands only if the others hold the same one. Lines holding A, A, B
    // end with null, as do lines without material, and the fields are then blanked for a new
    // material.
    CProprieteEclairage* commun = EntreeMateriau(ProprietesPlans, selection.front());
    for (int i : selection)
        if (EntreeMateriau(ProprietesPlans, i) != commun) commun = nullptr;
    if (commun) {
        AfficherMateriau(*commun);
        const int numero = commun->GetNumero();
        // A material's number serves directly as its row, because "new" takes row 0 and numbering
        // starts at 1. A number outside the box falls back to "new".
        ComboType->setCurrentIndex(numero > 0 && numero < ComboType->count() ? numero : 0);
    } else {
        // The reflection type is left as it was.
        EffacerValeurs();
        ComboType->setCurrentIndex(0);
    }
}

void TDefinitionProprietesOptique::ListePlansClick() { SelectionPlan(ListePlans); }

void TDefinitionProprietesOptique::ComboTypeChange() {
    const int indice = IndiceTravail();
    // A new material starts from blank fields and the first reflection type. For an index the
    // project does not know, the fields below are left as they are.
    if (indice < 0) {
        ComboTypeReflexion->setCurrentIndex(0);
        EffacerValeurs();
        return;
    }
    const CProjet* projet = m_Hote.Projet();
    if (const CProprieteEclairage* materiau = projet ? projet->ChercherProprieteEclairage(indice) : nullptr)
        AfficherMateriau(*materiau);
}

// --- Buttons

void TDefinitionProprietesOptique::ButtonAppliquerClick() {
    // mrNone is what tells ButtonOKClick that Apply was refused, so the refusals with a message
    // set it before returning.
    if (VerifierSaisie() != 1) {
        SetModalResult(mrNone);
        return;
    }
    // The project file keeps the label between tabs, on one line.
    if (TexteDe(EditLabel).find_first_of("\t\r\n") != std::string::npos) {
        Message(Texte("MSG_LIBELLE_REFUSE"));
        SetModalResult(mrNone);
        return;
    }
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;

    // The material applied: a new one, or the one chosen, updated when its values were changed.
    CProprieteEclairage* applique = nullptr;
    const int indice = IndiceTravail();
    if (indice < 0) {
        auto nouveau = std::make_unique<CProprieteEclairage>();
        // Numbers follow the count: with 4 materials in the project the new one is number 5, which
        // is also its row in ComboType.
        nouveau->SetNumero(projet->GetNbProprietesEclairage() + 1);
        LireValeurs(*nouveau);
        // The plain pointer is taken before the move empties nouveau; it is used further down only
        // if the project accepted the material.
        applique = nouveau.get();
        if (projet->AjouterProprieteEclairage(std::move(nouveau)) != 1) {
            Message(Texte("MSG_ERR_216"));
            SetModalResult(mrNone);
            return;
        }
        if (EnModeChoix()) {
            // The last row is taken as the material just added. With it selected, a second Apply
            // works on that material instead of creating another.
            RemplirComboType();
            ComboType->setCurrentIndex(ComboType->count() - 1);
        }
    } else {
        applique = projet->ChercherProprieteEclairage(indice);
        if (!applique) return;
        if (ValeursModifiees(*applique)) {
            // A No leaves the material unchanged and also stops before the selected lines receive
            // it.
            if (!Question("MSG_QUES_015", "MSG_CONFIRMATION")) return;
            // The object is changed in place, so other lines and faces that point to this material
            // take the new values too.
            LireValeurs(*applique);
            projet->SetModifie(true);
        }
    }
    if (!EnModeChoix()) return;

    // The selected lines take it; the first that holds another material asks once. The lines
    // given it before a No keep it, and from the main menu their faces too, so that the list
    // never shows a material that a face does not carry.
    std::vector<int> donnees;
    bool demande = false;
    for (int ligne : LignesSelectionnees()) {
        if (ligne >= static_cast<int>(ProprietesPlans.size())) break;
        CProprieteEclairage* avant = ProprietesPlans[ligne];
        // A line without material, or already holding this one, raises no question. For lines
        // holding none, A and B, applying C fills the first and asks at the second: Yes gives C to
        // all three, No leaves A and B.
        if (avant && avant != applique && !demande) {
            demande = true;
            if (!Question("MSG_QUES_016", "MSG_AVERTISSEMENT")) break;
        }
        ProprietesPlans[ligne] = applique;
        donnees.push_back(ligne);
    }
    if (OuvertParDialogue) return;   // the opener links its entity after OK
    // From the main menu no opener will do the linking, so each line's face receives the material
    // here, limited to the lines really given it.
    for (int ligne : donnees)
        LierMateriauALigne(*projet, LireLignePlan(DepuisQ(ListePlans->item(ligne)->text())), applique);
}

void TDefinitionProprietesOptique::ButtonOKClick() {
    // Set before Apply runs, so that a refusal there can replace it with mrNone. In the reverse
    // order a refused input would still close the dialog.
    SetModalResult(mrOk);
    ButtonAppliquerClick();
    // An opening dialog needs a material on each line, not just the selected ones. The first line
    // without one gives a single message and keeps the window open.
    if (OuvertParDialogue && EnModeChoix())
        for (const CProprieteEclairage* materiau : ProprietesPlans)
            if (!materiau) {
                Message(Texte("MSG_ERR_217"));
                SetModalResult(mrNone);
                break;
            }
    if (ModalResult() != mrNone && isVisible()) close();
}
