/*
 * Creates, edits or multiplies noise sources, in one of three modes set by IndiceEdition: -2 lets
 * the user choose in the combo, -1 makes a new source, and 0 or more edits the source at that
 * index. ComboSourceChange loads the chosen source into the edits and TypeSource, and
 * ButtonTypeSourceClick can change that type. ButtonAppliquerClick reads the position and label
 * with LirePosition, passes them to AppliquerSource or AppliquerReseau, and ends with Terminer on
 * success. A No to the replacement question is passed back through the modal result, which
 * AppliquerSource and AppliquerReseau set to mrOk and ButtonAppliquerClick then leaves alone.
 */
#include "ui/acoustique/TDefinitionSourceAcoustique.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <utility>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/EmissionSonore.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Replace the edited source? true on Yes.
bool ConfirmerRemplacement() {
    return TFormHalvane::Message(Texte("MSG_QUES_021"), Texte("MSG_CONFIRMATION"), TypeMessage::Question,
                                 MB_YESNO) == IDYES;
}

}  // namespace

TDefinitionSourceAcoustique::TDefinitionSourceAcoustique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionSourceAcoustique");
    setWindowTitle(QString::fromUtf8("Définition des sources de bruit"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only
    SetHelpContext(kAideDefinitionSourceAcoustique);
    // This comes first: Disposer and the connections below use the controls' pointers.
    CreerControles();
    Disposer();

    // Passing the button as the sender makes Terminer repaint the views.
    LierBouton(ButtonAppliquer, mrNone, [this] { ButtonAppliquerClick(ButtonAppliquer); });
    LierBouton(ButtonTypeSource, mrNone, [this] { ButtonTypeSourceClick(); });
    LierBouton(ButtonQuitter, mrCancel);
    SetBoutonAnnuler(ButtonQuitter);
    // Only the user's choice runs the change handler: the window's own fills do not.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(ComboSource); });
    // Every edit's change, the window's own included, only enables "Appliquer".
    for (QLineEdit* edit : {EditLibelle, EditX, EditY, EditH, EditDeltaX, EditDeltaY, EditDeltaZ, EditNombreX,
                            EditNombreY, EditNombreZ})
        connect(edit, &QLineEdit::textChanged, this, [this] { ButtonAppliquer->setEnabled(true); });
    // The label is free text and the counts are integers, so they are not in this list.
    for (QLineEdit* edit : {EditX, EditY, EditH, EditDeltaX, EditDeltaY, EditDeltaZ}) SaisieReelle(edit);
}

TDefinitionSourceAcoustique::~TDefinitionSourceAcoustique() = default;

// The order of creation is also Qt's default tab order. The grid fields are children of the group
// box, so they are placed by its layout and not by the window's.
void TDefinitionSourceAcoustique::CreerControles() {
    LabelNoSource = CreerLabel(this, "LabelNoSource", "Source N° : ");
    ComboSource = Nommer(new QComboBox(this), "ComboSource");
    ComboSource->setEditable(false);
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé : ");
    EditLibelle = CreerEdit(this, "EditLibelle");
    LabelXSource = CreerLabel(this, "LabelXSource", "Position en x :");
    EditX = CreerEdit(this, "EditX");
    LabelYSource = CreerLabel(this, "LabelYSource", "Position en y :");
    EditY = CreerEdit(this, "EditY");
    LabelHauteur = CreerLabel(this, "LabelHauteur", "Hauteur :");
    EditH = CreerEdit(this, "EditH");
    GroupBoxReseauSources = CreerGroupe(this, "GroupBoxReseauSources", "Réseau de sources");
    LabelDeltaX = CreerLabel(GroupBoxReseauSources, "LabelDeltaX", "Delta x : ");
    EditDeltaX = CreerEdit(GroupBoxReseauSources, "EditDeltaX");
    LabelNombreSourcesX = CreerLabel(GroupBoxReseauSources, "LabelNombreSourcesX", "Nombre de sources suivant x :");
    EditNombreX = CreerEdit(GroupBoxReseauSources, "EditNombreX");
    LabelDeltaY = CreerLabel(GroupBoxReseauSources, "LabelDeltaY", "Delta y : ");
    EditDeltaY = CreerEdit(GroupBoxReseauSources, "EditDeltaY");
    LabelNombreSourcesY = CreerLabel(GroupBoxReseauSources, "LabelNombreSourcesY", "Nombre de sources suivant y :");
    EditNombreY = CreerEdit(GroupBoxReseauSources, "EditNombreY");
    LabelDeltaZ = CreerLabel(GroupBoxReseauSources, "LabelDeltaZ", "Delta z : ");
    EditDeltaZ = CreerEdit(GroupBoxReseauSources, "EditDeltaZ");
    LabelNombreSourcesZ = CreerLabel(GroupBoxReseauSources, "LabelNombreSourcesZ", "Nombre de sources suivant z :");
    EditNombreZ = CreerEdit(GroupBoxReseauSources, "EditNombreZ");
    ButtonAppliquer = CreerBouton(this, "ButtonAppliquer", "Appliquer");
    ButtonTypeSource = CreerBouton(this, "ButtonTypeSource", "Type de source");
    ButtonQuitter = CreerBouton(this, "ButtonQuitter", "Quitter");

    // The second type is QWidget* because the list mixes the combo with line edits.
    const std::pair<QLabel*, QWidget*> paires[] = {
        {LabelNoSource, ComboSource}, {LabelLibelle, EditLibelle},   {LabelXSource, EditX},
        {LabelYSource, EditY},        {LabelHauteur, EditH},         {LabelDeltaX, EditDeltaX},
        {LabelDeltaY, EditDeltaY},    {LabelDeltaZ, EditDeltaZ},     {LabelNombreSourcesX, EditNombreX},
        {LabelNombreSourcesY, EditNombreY}, {LabelNombreSourcesZ, EditNombreZ}};
    for (const auto& [label, champ] : paires) label->setBuddy(champ);
}

void TDefinitionSourceAcoustique::Disposer() {
    auto* source = new QGridLayout;
    int ligne = 0;
    // The first pair spells out its type: a combo and line edits have no common pair type that
    // could be deduced.
    for (auto [label, champ] : {std::pair<QLabel*, QWidget*>{LabelNoSource, ComboSource},
                                {LabelLibelle, EditLibelle},
                                {LabelXSource, EditX},
                                {LabelYSource, EditY},
                                {LabelHauteur, EditH}}) {
        source->addWidget(label, ligne, 0);
        source->addWidget(champ, ligne++, 1);
    }
    source->setColumnStretch(1, 1);

    // Built on the group box, this layout belongs to it. The rows start at 0 because the box shows
    // the title itself.
    auto* reseau = new QGridLayout(GroupBoxReseauSources);
    DisposerReseau(*reseau, 0, ChampsReseau(), {LabelDeltaX, LabelDeltaY, LabelDeltaZ},
                   {LabelNombreSourcesX, LabelNombreSourcesY, LabelNombreSourcesZ});

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(ButtonAppliquer);
    boutons->addWidget(ButtonTypeSource);
    boutons->addStretch();
    boutons->addWidget(ButtonQuitter);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(source);
    principal->addWidget(GroupBoxReseauSources);
    principal->addLayout(boutons);
    // Keeps the window at its contents' size, with no resizing by the user.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// The keys are matched to the edits by position: x, y, height.
SChampsPosition TDefinitionSourceAcoustique::ChampsPosition() const {
    return {EditX, EditY, EditH, {"MSG_ERR_241", "MSG_ERR_242", "MSG_ERR_243"}};
}

// Disposer, ReseauVide and VerifierReseau share this description, so the edits and the message
// keys must stay in the order x, y, z.
SChampsReseau TDefinitionSourceAcoustique::ChampsReseau() const {
    return {{EditDeltaX, EditDeltaY, EditDeltaZ},
            {EditNombreX, EditNombreY, EditNombreZ},
            {"MSG_ERR_246", "MSG_ERR_248", "MSG_ERR_250"},
            {"MSG_ERR_247", "MSG_ERR_249", "MSG_ERR_251"},
            {"MSG_ERR_252", "MSG_ERR_253", "MSG_ERR_254"}};
}

// The combo's first item stands for a new source, hence the shift by one: item 0 gives -1 and item
// 3 gives index 2. An empty combo gives -2, so callers must treat every negative value as no
// source.
int TDefinitionSourceAcoustique::IndiceTravail() const {
    return IndiceEdition == -2 ? ComboSource->currentIndex() - 1 : IndiceEdition;
}

// IndiceTravail relies on this order: the new-source item first, then the sources in list order.
// With two sources the items are new, 1 and 2, and choosing 2 gives index 1.
void TDefinitionSourceAcoustique::RemplirComboSources() {
    ComboSource->clear();
    ComboSource->addItem(VersQ(Texte("LIB_NouvelleSource")));
    if (const CProjet* projet = m_Hote.Projet())
        for (int i = 0; i < projet->GetNbSourcesAcoustiques(); ++i) ComboSource->addItem(QString::number(i + 1));
    // A selection made by code does not send `activated`, so the edits keep their text.
    ComboSource->setCurrentIndex(0);
}

void TDefinitionSourceAcoustique::FormShow() {
    SetHelpContext(kAideDefinitionSourceAcoustique);
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    ComboSource->clear();
    if (IndiceEdition == -2) {
        // The point picked in the views; a height of 0 would put the source on the floor.
        const CPoint3D point = m_Hote.PointSaisi();
        EditX->setText(VersQ(FloatToStr(point.x)));
        EditY->setText(VersQ(FloatToStr(point.y)));
        // The tolerance also catches a height that is only nearly zero: 0 becomes 0.01, while 1.5
        // is kept.
        const bool auSol = EgaliteReels(point.z, 0, kToleranceValeurs);
        EditH->setText(VersQ(FloatToStr(auSol ? 0.01 : point.z)));
        RemplirComboSources();
    } else if (IndiceEdition == -1) {
        // No point is read in this mode: the position edits keep the text they already had.
        ComboSource->addItem(VersQ(Texte("LIB_NouvelleSource")));
    } else {
        // The user sees numbers from 1, so index 0 is shown as 1.
        ComboSource->addItem(QString::number(IndiceEdition + 1));
    }
    ComboSource->setCurrentIndex(0);
    // The null sender keeps the position just written from the picked point when no source is
    // found.
    ComboSourceChange(nullptr);
    ButtonAppliquer->setEnabled(false);
}

void TDefinitionSourceAcoustique::ComboSourceChange(QObject* sender) {
    // The grid is emptied at each change of source, so a grid typed for one source is not applied
    // to the next.
    for (QLineEdit* edit : {EditDeltaX, EditNombreX, EditDeltaY, EditNombreY, EditDeltaZ, EditNombreZ}) edit->clear();
    const CProjet* projet = m_Hote.Projet();
    const CSourceAcoustique* source = projet ? projet->GetSourceAcoustique(IndiceTravail()) : nullptr;
    if (!source) {
        EditLibelle->clear();
        // Only a choice made by the user empties the position; at opening it must survive.
        if (sender) {
            EditX->clear();
            EditY->clear();
            EditH->clear();
        }
        // A new source starts without a type, and both Appliquer methods refuse to create one
        // until a type is chosen.
        TypeSource = nullptr;
    } else {
        EditLibelle->setText(VersQ(source->GetLibelle()));
        EditX->setText(VersQ(FloatToStr(source->GetX())));
        EditY->setText(VersQ(FloatToStr(source->GetY())));
        EditH->setText(VersQ(FloatToStr(source->GetZ())));
        TypeSource = source->GetTypeSource();
    }
    // Comes last, because filling the edits has enabled the button.
    ButtonAppliquer->setEnabled(false);
}

// The type travels by number in both directions and is looked up in the project again afterwards,
// so TypeSource is not left on a pointer taken before the other window ran.
void TDefinitionSourceAcoustique::ButtonTypeSourceClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    // The emission window of the analysis, in source mode: it hands back the type it applied, by
    // number (0 when none); nothing when it was not closed with OK.
    SOuvertureEmission ouverture;
    ouverture.DepuisSource = true;
    ouverture.NumeroTypeSource = TypeSource ? TypeSource->GetNumero() : 0;
    // The optional keeps two cases apart: empty when the window was not closed with OK, which
    // leaves TypeSource alone, and 0 for an OK with no type, which goes on to the lookup.
    std::optional<int> choisi;
    if (OuvrirEmissionSonore(m_Hote, this, ouverture) == mrOk) choisi = ouverture.NumeroTypeSource;
    if (!choisi) return;
    // A number that names no type of the project leaves no type to apply.
    TypeSource = projet->ChercherTypeSource(*choisi);
    // The type is not held in an edit, so no textChanged enables the button for it.
    ButtonAppliquer->setEnabled(true);
}

// Runs the same checks as "Appliquer", the label's included, and drops the values.
int TDefinitionSourceAcoustique::VerifierPosition() {
    double x = 0, y = 0, h = 0;
    return LirePosition(x, y, h);
}

// The outputs may be used only when the result is 1. The checks stop at the first fault, so one
// message is shown at most.
int TDefinitionSourceAcoustique::LirePosition(double& x, double& y, double& h) {
    if (::VerifierPosition(*this, ChampsPosition(), x, y, h) != 1) return -1;
    // Zero is accepted on the three axes; -0.5 is refused.
    if (x < 0 || y < 0 || h < 0) {
        Erreur("MSG_ERR_244");
        return -1;
    }
    // Tested apart from the model's own test below, so an empty label gets its own message.
    if (EditLibelle->text().isEmpty()) {
        Erreur("MSG_ERR_245");
        return -1;
    }
    // The model keeps no label that would split its record.
    if (CSourceAcoustique().SetLibelle(TexteDe(EditLibelle)) != 1) {
        Erreur("MSG_LIBELLE_REFUSE");
        return -1;
    }
    return 1;
}

bool TDefinitionSourceAcoustique::ReseauVide() const { return ::ReseauVide(ChampsReseau()); }

int TDefinitionSourceAcoustique::VerifierReseau() { return ::VerifierReseau(*this, ChampsReseau(), m_Reseau); }

// Builds a source that belongs to the caller until it is moved into the project. The number of
// rays is not set here, so a caller that replaces a source must copy it from the old one. The
// label's acceptance is not tested again: LirePosition must have passed first.
std::unique_ptr<CSourceAcoustique> TDefinitionSourceAcoustique::NouvelleSource(double x, double y, double z,
                                                                               const std::string& suffixe) const {
    auto source = std::make_unique<CSourceAcoustique>();
    source->SetPosition(x, y, z);
    source->SetLibelle(TexteDe(EditLibelle) + suffixe);
    source->SetTypeSource(TypeSource);
    return source;
}

void TDefinitionSourceAcoustique::ButtonAppliquerClick(QObject* sender) {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    int indice = IndiceTravail();
    // An index past the list (the project changed under the window) works as a new source.
    if (indice >= 0 && !projet->GetSourceAcoustique(indice)) indice = -1;
    double x = 0, y = 0, h = 0;
    // AppliquerSource and AppliquerReseau run only when LirePosition has succeeded, so x, y and h
    // always hold read values there.
    const bool fait = LirePosition(x, y, h) == 1 &&
                      (ReseauVide() ? AppliquerSource(*projet, indice, x, y, h)
                                    : AppliquerReseau(*projet, indice, x, y, h));
    if (!fait) {
        // Closed by a No, the window keeps its OK result; any refusal keeps it open.
        if (ModalResult() != mrOk) SetModalResult(mrNone);
        return;
    }
    Terminer(sender);
}

bool TDefinitionSourceAcoustique::AppliquerSource(CProjet& projet, int indice, double x, double y, double h) {
    if (indice < 0) {
        // Tested before the source is built, so a missing type is reported before a position
        // outside the building.
        if (!TypeSource) {
            Erreur("MSG_ERR_256");
            return false;
        }
        auto source = NouvelleSource(x, y, h, {});
        if (!source->EstDansBatiment()) {
            Erreur("MSG_ERR_257");
            return false;
        }
        projet.AjouterSourceAcoustique(std::move(source));
        return true;
    }
    auto source = NouvelleSource(x, y, h, {});
    // Copied while the old source is still in the project, as the replacement takes its place.
    source->SetNbRayons(projet.GetSourceAcoustique(indice)->GetNbRayons());
    if (!source->EstDansBatiment()) {
        Erreur("MSG_ERR_255");
        return false;
    }
    // Asked last, so the user is not asked to confirm a source that would then be refused for its
    // position.
    if (!ConfirmerRemplacement()) {
        // The false stops ButtonAppliquerClick before Terminer, and mrOk marks this as a No and
        // not a refused entry. The project is unchanged and the new source is discarded.
        SetModalResult(mrOk);
        return false;
    }
    projet.RemplacerSourceAcoustique(indice, std::move(source));
    return true;
}

bool TDefinitionSourceAcoustique::AppliquerReseau(CProjet& projet, int indice, double x, double y, double h) {
    // Fills m_Reseau, which the reference below reads; the values are valid only after a result of
    // 1.
    if (VerifierReseau() != 1) return false;
    const SReseau& r = m_Reseau;
    if (r.Etendue() > kEtendueSansQuestion &&
        Message(Texte("MSG_QUES_022"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
        return false;
    // Needed for an edit too, since the grid adds new sources around the edited one.
    if (!TypeSource) {
        Erreur("MSG_ERR_258");
        return false;
    }

    CSablier sablier;
    bool dehors = false;
    for (int i = 0; i < r.Nombre[0]; ++i) {
        for (int j = 0; j < r.Nombre[1]; ++j) {
            for (int k = 0; k < r.Nombre[2]; ++k) {
                // Each position is computed from the start point: with y = 2, a delta of 1.5 and j
                // = 2, py is 5.
                const double px = x + i * r.Delta[0], py = y + j * r.Delta[1], pz = h + k * r.Delta[2];
                // The suffix tells the elements apart under one typed label: "S" with rank 4
                // becomes "S-r4".
                const std::string suffixe = "-r" + std::to_string(r.Rang(i, j, k));
                // With a new source every element goes this way; with an edit, all but the first.
                // An element outside the building is dropped and only noted for the final message.
                if (indice < 0 || i != 0 || j != 0 || k != 0) {
                    auto source = NouvelleSource(px, py, pz, suffixe);
                    if (source->EstDansBatiment()) projet.AjouterSourceAcoustique(std::move(source));
                    else dehors = true;
                    continue;
                }
                // The first element of an edit: the edited source itself when nothing but its
                // label's suffix changes, else its replacement.
                CSourceAcoustique* ancienne = projet.GetSourceAcoustique(indice);
                // The label is compared with the typed text before the suffix is added. Changed in
                // place, the source keeps its object and its number of rays, and no confirmation
                // is asked.
                if (EgaliteReels(ancienne->GetX(), x, kToleranceValeurs) &&
                    EgaliteReels(ancienne->GetY(), y, kToleranceValeurs) &&
                    EgaliteReels(ancienne->GetZ(), h, kToleranceValeurs) && ancienne->GetTypeSource() == TypeSource &&
                    ancienne->GetLibelle() == TexteDe(EditLibelle)) {
                    ancienne->SetLibelle(TexteDe(EditLibelle) + suffixe);
                    ancienne->Deselectionner(-1);
                    // The new label is the project's: it must be saved.
                    projet.SetModifieTypeCalcul(true);
                    continue;
                }
                auto source = NouvelleSource(x, y, h, suffixe);
                // The replacement would otherwise lose the number of rays set on the old source.
                source->SetNbRayons(ancienne->GetNbRayons());
                // Element (0, 0, 0) is the first turn of the three loops, so returning here or
                // after a No below leaves the project without any added source.
                if (!source->EstDansBatiment()) {
                    sablier.Arreter();
                    Erreur("MSG_ERR_259");
                    return false;
                }
                if (!ConfirmerRemplacement()) {
                    sablier.Arreter();
                    SetModalResult(mrOk);
                    return false;
                }
                // The replacement keeps the index, so the elements that follow are added beside
                // it.
                projet.RemplacerSourceAcoustique(indice, std::move(source));
            }
        }
    }
    // The wait cursor ends before the message waits for the user.
    sablier.Arreter();
    if (dehors) Erreur("MSG_ERR_260");
    // Elements left out do not make the grid fail: the caller still goes through Terminer.
    return true;
}

// Reached only after a success. TypeSource is kept, so in combo mode the next "Appliquer" adds
// another source of the same type from the fields as they stand.
void TDefinitionSourceAcoustique::Terminer(QObject* sender) {
    if (sender) m_Hote.RafraichirVues();
    // The combo lists the sources again, on the new-source item; the fields keep what was typed.
    if (IndiceEdition == -2) RemplirComboSources();
    m_Hote.SetModeVues(MODE_NORMAL);
    // Stays disabled until an edit or the type changes, which prevents adding the same source
    // twice by a second click.
    ButtonAppliquer->setEnabled(false);
}

// The project may be gone by then, so only the deselection depends on it; the repaint follows and
// shows the cleared selection.
void TDefinitionSourceAcoustique::FormClose() {
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}
