/*
 * Takes the typed receiver cell, or grid of cells, into the project: FormShow fills the edits from
 * the cell at IndiceEdition or from the picked point, and ButtonAppliquerClick checks the text,
 * then hands over to AppliquerCellule or AppliquerReseau. Both settle the diameter through
 * ConfirmerDiametre and FixerDiametre before they build a cell, because it is one static value of
 * CCelluleAcoustique and not a value given to each cell. IndiceEdition must be set before the
 * window is shown, since FormShow reads it. The project is fetched from the host at each use, so
 * it can be absent or changed between two clicks.
 */
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Every answer other than Yes counts as a refusal.
bool Avertir(const char* cle) {
    return TFormHalvane::Message(Texte(cle), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) == IDYES;
}

// The parent widget owns the frame and deletes it, so the members hold plain pointers.
QFrame* Biseau(QWidget* parent, const char* nom) {
    auto* biseau = Nommer(new QFrame(parent), nom);
    biseau->setFrameShape(QFrame::HLine);
    biseau->setFrameShadow(QFrame::Sunken);
    return biseau;
}

}  // namespace

TDefinitionRecepteurAcoustique::TDefinitionRecepteurAcoustique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionRecepteurAcoustique");
    setWindowTitle(QString::fromUtf8("Définition récepteur acoustique"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only
    SetHelpContext(kAideDefinitionRecepteurAcoustique);
    // The controls must exist before Disposer places them and before the connections below use
    // their pointers.
    CreerControles();
    Disposer();

    // The button is passed as the sender, which makes the handler repaint the views; a call
    // without a sender leaves them as they are.
    LierBouton(ButtonAppliquer, mrNone, [this] { ButtonAppliquerClick(ButtonAppliquer); });
    LierBouton(ButtonQuitter, mrCancel);
    SetBoutonAnnuler(ButtonQuitter);
    // Every edit's change, the window's own included, only enables "Appliquer".
    for (QLineEdit* edit : {EditDiam, EditX, EditY, EditH, EditDeltaX, EditDeltaY, EditDeltaZ, EditNombreX,
                            EditNombreY, EditNombreZ})
        connect(edit, &QLineEdit::textChanged, this, [this] { ButtonAppliquer->setEnabled(true); });
    // The three count edits are left out: they end up as the integer loop bounds in m_Reseau.
    for (QLineEdit* edit : {EditDiam, EditX, EditY, EditH, EditDeltaX, EditDeltaY, EditDeltaZ}) SaisieReelle(edit);
}

TDefinitionRecepteurAcoustique::~TDefinitionRecepteurAcoustique() = default;

// Qt's default tab order follows the order of creation, so moving a line here also moves that
// field in keyboard navigation.
void TDefinitionRecepteurAcoustique::CreerControles() {
    LabelDiametreCellule = CreerLabel(this, "LabelDiametreCellule", "Diamètre de la cellule : ");
    EditDiam = CreerEdit(this, "EditDiam");
    Bevel3 = Biseau(this, "Bevel3");
    LabelPositionCellule = CreerLabel(this, "LabelPositionCellule", "Position de la cellule ");
    LabelXCellule = CreerLabel(this, "LabelXCellule", "Position X cellule :");
    EditX = CreerEdit(this, "EditX");
    LabelYCellule = CreerLabel(this, "LabelYCellule", "Position Y cellule :");
    EditY = CreerEdit(this, "EditY");
    LabelHauteurCellule = CreerLabel(this, "LabelHauteurCellule", "Hauteur de la cellule : ");
    EditH = CreerEdit(this, "EditH");
    Bevel4 = Biseau(this, "Bevel4");
    LabelReseauCellules = CreerLabel(this, "LabelReseauCellules", "Réseau de cellules");
    LabelDeltaX = CreerLabel(this, "LabelDeltaX", "Delta x : ");
    EditDeltaX = CreerEdit(this, "EditDeltaX");
    LabelNombreCellulesX = CreerLabel(this, "LabelNombreCellulesX", "Nombre de cellules suivant x : ");
    EditNombreX = CreerEdit(this, "EditNombreX");
    LabelDeltaY = CreerLabel(this, "LabelDeltaY", "Delta y : ");
    EditDeltaY = CreerEdit(this, "EditDeltaY");
    LabelNombreCellulesY = CreerLabel(this, "LabelNombreCellulesY", "Nombre de cellules suivant y : ");
    EditNombreY = CreerEdit(this, "EditNombreY");
    LabelDeltaZ = CreerLabel(this, "LabelDeltaZ", "Delta z : ");
    EditDeltaZ = CreerEdit(this, "EditDeltaZ");
    LabelNombreCellulesZ = CreerLabel(this, "LabelNombreCellulesZ", "Nombre de cellules suivant z : ");
    EditNombreZ = CreerEdit(this, "EditNombreZ");
    ButtonAppliquer = CreerBouton(this, "ButtonAppliquer", "Appliquer");
    ButtonQuitter = CreerBouton(this, "ButtonQuitter", "Quitter");

    // The label texts hold no ampersand, so the buddies give no shortcut; they tie each label to
    // its field, which accessibility tools read as the field's name.
    const std::pair<QLabel*, QLineEdit*> paires[] = {
        {LabelDiametreCellule, EditDiam}, {LabelXCellule, EditX},           {LabelYCellule, EditY},
        {LabelHauteurCellule, EditH},     {LabelDeltaX, EditDeltaX},        {LabelDeltaY, EditDeltaY},
        {LabelDeltaZ, EditDeltaZ},        {LabelNombreCellulesX, EditNombreX}, {LabelNombreCellulesY, EditNombreY},
        {LabelNombreCellulesZ, EditNombreZ}};
    for (const auto& [label, champ] : paires) label->setBuddy(champ);
}

void TDefinitionRecepteurAcoustique::Disposer() {
    auto* diametre = new QHBoxLayout;
    diametre->addWidget(LabelDiametreCellule);
    diametre->addWidget(EditDiam, 1);

    auto* position = new QGridLayout;
    position->addWidget(LabelPositionCellule, 0, 0, 1, 2);
    int ligne = 1;
    // The row advances with the second widget of each pair: X on row 1, Y on row 2, the height on
    // row 3, below the title on row 0.
    for (auto [label, champ] : {std::pair{LabelXCellule, EditX}, {LabelYCellule, EditY}, {LabelHauteurCellule, EditH}}) {
        position->addWidget(label, ligne, 0);
        position->addWidget(champ, ligne++, 1);
    }
    position->setColumnStretch(1, 1);

    auto* reseau = new QGridLayout;
    reseau->addWidget(LabelReseauCellules, 0, 0, 1, 4);
    // The rows start at 1 because the title takes row 0 across the four columns.
    DisposerReseau(*reseau, 1, ChampsReseau(), {LabelDeltaX, LabelDeltaY, LabelDeltaZ},
                   {LabelNombreCellulesX, LabelNombreCellulesY, LabelNombreCellulesZ});

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(ButtonAppliquer);
    boutons->addStretch();
    boutons->addWidget(ButtonQuitter);

    // Built on the window, this layout becomes the window's own; the three others have no parent
    // until addLayout hands them over.
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(diametre);
    principal->addWidget(Bevel3);
    principal->addLayout(position);
    principal->addWidget(Bevel4);
    principal->addLayout(reseau);
    principal->addLayout(boutons);
    // The window stays at the size its contents ask for, so the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// The three message keys follow the order of the edits: x, y, height.
SChampsPosition TDefinitionRecepteurAcoustique::ChampsPosition() const {
    return {EditX, EditY, EditH, {"MSG_ERR_219", "MSG_ERR_220", "MSG_ERR_221"}};
}

// The layout, the emptiness test and the check all read the grid through this description, so each
// group must keep the axis order x, y, z. It copies the pointers, so CreerControles must have run.
SChampsReseau TDefinitionRecepteurAcoustique::ChampsReseau() const {
    return {{EditDeltaX, EditDeltaY, EditDeltaZ},
            {EditNombreX, EditNombreY, EditNombreZ},
            {"MSG_ERR_222", "MSG_ERR_224", "MSG_ERR_226"},
            {"MSG_ERR_223", "MSG_ERR_225", "MSG_ERR_227"},
            {"MSG_ERR_228", "MSG_ERR_229", "MSG_ERR_230"}};
}

int TDefinitionRecepteurAcoustique::VerifierPosition() {
    double x = 0, y = 0, h = 0;
    // The `::` is needed, as this method hides the free function of the same name. The values read
    // are dropped here; ButtonAppliquerClick calls the free function itself to keep them.
    return ::VerifierPosition(*this, ChampsPosition(), x, y, h);
}

bool TDefinitionRecepteurAcoustique::ReseauVide() const { return ::ReseauVide(ChampsReseau()); }

// The values read go into m_Reseau, where AppliquerReseau picks them up right after the check.
int TDefinitionRecepteurAcoustique::VerifierReseau() { return ::VerifierReseau(*this, ChampsReseau(), m_Reseau); }

// When the text changes, this also enables "Appliquer" through textChanged, so a caller that wants
// the button disabled must do it afterwards.
void TDefinitionRecepteurAcoustique::RemettreDiametre() {
    EditDiam->setText(VersQ(FloatToStr(CCelluleAcoustique::GetDiametreCourant())));
}

void TDefinitionRecepteurAcoustique::FormShow() {
    SetHelpContext(kAideDefinitionRecepteurAcoustique);
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    RemettreDiametre();
    // With the grid emptied, "Appliquer" works on a single cell until the user fills these fields
    // in.
    for (QLineEdit* edit : {EditDeltaX, EditNombreX, EditDeltaY, EditNombreY, EditDeltaZ, EditNombreZ}) edit->clear();
    const CProjet* projet = m_Hote.Projet();
    // An index that names no cell, such as -1, leads to the new-cell branch below, as does the
    // absence of a project.
    const CCelluleAcoustique* cellule = projet ? projet->GetCelluleAcoustique(IndiceEdition) : nullptr;
    if (cellule) {
        EditX->setText(VersQ(FloatToStr(cellule->GetX())));
        EditY->setText(VersQ(FloatToStr(cellule->GetY())));
        EditH->setText(VersQ(FloatToStr(cellule->GetZ())));
        // This comes after the edits are filled, since each changed text has just enabled the
        // button.
        ButtonAppliquer->setEnabled(false);
        return;
    }
    // A new cell starts at the point picked in the views, as it was picked (a height of 0 too).
    const CPoint3D point = m_Hote.PointSaisi();
    EditX->setText(VersQ(FloatToStr(point.x)));
    EditY->setText(VersQ(FloatToStr(point.y)));
    EditH->setText(VersQ(FloatToStr(point.z)));
    // Set explicitly because setText sends no signal for an identical text: opened twice on the
    // same point, the edits would not enable the button by themselves.
    ButtonAppliquer->setEnabled(true);
}

// Nothing is written to the project here; a Yes only sets `redessiner` for FixerDiametre. No
// question is asked when there are no cells, or when the typed value equals the current one within
// the tolerance: 0.5 typed over 0.5 returns true with `redessiner` false.
bool TDefinitionRecepteurAcoustique::ConfirmerDiametre(const CProjet& projet, double diametre, bool& redessiner) {
    redessiner = false;
    if (projet.GetNbCellulesAcoustiques() == 0 ||
        EgaliteReels(diametre, CCelluleAcoustique::GetDiametreCourant(), kToleranceValeurs))
        return true;
    if (!Avertir("MSG_QUES_019")) {
        RemettreDiametre();
        return false;
    }
    redessiner = true;
    return true;
}

void TDefinitionRecepteurAcoustique::FixerDiametre(CProjet& projet, double diametre, bool redessiner) {
    // The value is recorded even when nothing is resized, as with the first cell of a project. It
    // comes before the redraw, which would otherwise run with the old diameter still current.
    CCelluleAcoustique::SetDiametreCourant(diametre);
    if (redessiner) projet.RedessinerCellulesAcoustiques();
}

void TDefinitionRecepteurAcoustique::ButtonAppliquerClick(QObject* sender) {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    // An index past the list (the project changed under the window) works as a new cell.
    const int indice = projet->GetCelluleAcoustique(IndiceEdition) ? IndiceEdition : -1;
    double diametre = 0, x = 0, y = 0, h = 0;
    // The `&&` chain stops at the first failed check, so the later ones show no message, and
    // neither Appliquer method runs with unread values.
    const bool fait = ::VerifierDiametre(EditDiam, *projet, diametre) == 1 &&
                      ::VerifierPosition(*this, ChampsPosition(), x, y, h) == 1 &&
                      (ReseauVide() ? AppliquerCellule(*projet, indice, diametre, x, y, h)
                                    : AppliquerReseau(*projet, indice, diametre, x, y, h));
    if (!fait) {
        SetModalResult(mrNone);
        return;
    }
    if (sender) m_Hote.RafraichirVues();
    m_Hote.SetModeVues(MODE_NORMAL);
    // Disabled until an edit changes again, so a second click cannot add the same cells twice.
    ButtonAppliquer->setEnabled(false);
}

bool TDefinitionRecepteurAcoustique::AppliquerCellule(CProjet& projet, int indice, double diametre, double x, double y,
                                                      double h) {
    // Without a building nothing is outside, as the cells' own test answers.
    const CBatiment* batiment = projet.GetBatiment();
    // The margin is half the typed diameter, 1 for a diameter of 2. The typed value is passed
    // because the current one is not replaced until FixerDiametre.
    if (batiment && !batiment->ContientPoint(CPoint3D(x, y, h), diametre * 0.5)) {
        Erreur("MSG_ERR_234");
        return false;
    }
    bool redessiner = false;
    // Asked after the building test, so a cell refused for its position leaves the diameter alone.
    if (!ConfirmerDiametre(projet, diametre, redessiner)) return false;
    FixerDiametre(projet, diametre, redessiner);
    auto cellule = std::make_unique<CCelluleAcoustique>();
    cellule->SetCentre(x, y, h);
    // The project takes ownership in both cases; a replacement goes in at the same index, which
    // leaves IndiceEdition usable for another "Appliquer".
    if (indice < 0) projet.AjouterCelluleAcoustique(std::move(cellule));
    else projet.RemplacerCelluleAcoustique(indice, std::move(cellule));
    return true;
}

bool TDefinitionRecepteurAcoustique::AppliquerReseau(CProjet& projet, int indice, double diametre, double x, double y,
                                                     double h) {
    if (VerifierReseau() != 1) return false;
    const SReseau& r = m_Reseau;
    // The limit itself passes: a size of 100 is accepted without a question, 101 asks. This
    // question and the diameter one both come before the first write, so a No leaves the project
    // as it was.
    if (r.Etendue() > kEtendueSansQuestion && !Avertir("MSG_QUES_020")) return false;
    bool redessiner = false;
    if (!ConfirmerDiametre(projet, diametre, redessiner)) return false;

    CSablier sablier;
    // The cells below are not given a diameter, so the new one has to be current before they are
    // built and tested.
    FixerDiametre(projet, diametre, redessiner);
    bool dehors = false;
    for (int i = 0; i < r.Nombre[0]; ++i) {
        for (int j = 0; j < r.Nombre[1]; ++j) {
            for (int k = 0; k < r.Nombre[2]; ++k) {
                auto cellule = std::make_unique<CCelluleAcoustique>();
                // Offsets are multiplied from the start point, not summed step by step, so
                // rounding does not build up. With x = 1, a delta of 2 and 3 cells, the centres
                // are at 1, 3 and 5.
                cellule->SetCentre(x + i * r.Delta[0], y + j * r.Delta[1], h + k * r.Delta[2]);
                // A cell outside is dropped and the loop goes on, so the grid is cut to the
                // building. If it is the first cell of an edit, the edited cell stays as it was
                // and the others are added around it.
                if (!cellule->EstDansBatiment()) {
                    dehors = true;
                    continue;
                }
                // The first cell of an edit takes the edited cell's place and number.
                if (indice >= 0 && i == 0 && j == 0 && k == 0) projet.RemplacerCelluleAcoustique(indice, std::move(cellule));
                else projet.AjouterCelluleAcoustique(std::move(cellule));
            }
        }
    }
    // Stopped before the message, so the user does not answer it under the wait cursor.
    sablier.Arreter();
    if (dehors) Erreur("MSG_ERR_235");
    // Cells left out are not a failure: the caller still repaints and disables "Appliquer".
    return true;
}

// The selection is cleared before the repaint, so the views are drawn without it.
void TDefinitionRecepteurAcoustique::FormClose() {
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}
