/*
 * Keeps the edge flags twice while the window is open: the held ones in m_Diffraction and
 * m_Aretes, and the working ones in the controls. Showing copies the held flags to the controls,
 * and a change of the switch or of a tick redraws the marks from the controls. OK copies the
 * controls back once the frequency has passed its checks. Closing draws from the held flags, so
 * leaving without OK needs no undo. Drawing goes through Marquer to the derived picker's
 * DessinerMarques, and the views are repainted after it.
 */
#include "ui/architecture/TSelectionArete.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// The diffracting frequency of a case analysis, in hertz: 125 Hz to 64 times that.
constexpr int kFrequenceMin = 125;
constexpr int kFrequenceMax = 8000;

// False without a project, so a caller that gets true may use the pointer unchecked.
bool AnalyseParCas(const CProjet* projet) { return projet && projet->GetTypeAnalyse() == ANALYSE_CAS; }

}  // namespace

// The number of label positions fixes the number of edges for the window's life: m_Aretes takes
// its size from it, and the list and NombreAretes follow.
TSelectionArete::TSelectionArete(CHoteEdition& hote, QWidget* proprietaire, const char* nom, int aide,
                                 const QPixmap& image, const std::vector<QPoint>& positionsLabels)
    : TFormHalvane(proprietaire), m_Hote(hote), m_Aide(aide), m_Aretes(positionsLabels.size(), false) {
    setObjectName(QString::fromUtf8(nom));
    setWindowTitle(QStringLiteral("Arêtes diffractantes"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(aide);

    CheckBoxDiffraction = CreerControle<QCheckBox>(this, "CheckBoxDiffraction", "Activer la diffraction");
    LabelAretesDiffractantes = CreerLabel(this, "LabelAretesDiffractantes", "Arêtes diffractantes :");
    CheckListBoxAretes = Nommer(new QListWidget(this), "CheckListBoxAretes");
    LabelAretesDiffractantes->setBuddy(CheckListBoxAretes);

    ImageAretes = Nommer(new QLabel(this), "ImageAretes");
    ImageAretes->setPixmap(image);
    ImageAretes->setFixedSize(image.size());
    for (size_t i = 0; i < positionsLabels.size(); ++i) {
        const std::string numero = std::to_string(i + 1);
        QLabel* label = CreerLabel(ImageAretes, ("LabelArete" + numero).c_str(), numero.c_str());
        label->setStyleSheet(QStringLiteral("color: #1040c0; font-weight: bold;"));
        // The size has to be settled after the bold style and before the placing below, which
        // reads the label's width and height.
        label->adjustSize();
        // Centred on its edge, but inside the picture, whose border would cut it with larger text.
        const QPoint coin = positionsLabels[i] - QPoint(label->width() / 2, label->height() / 2);
        // With a picture 220 wide and a label 10 wide, x stays within 0 to 210. The inner max
        // keeps the upper bound from going negative when the label is larger than the picture,
        // since std::clamp needs its bounds in order.
        label->move(std::clamp(coin.x(), 0, std::max(0, image.width() - label->width())),
                    std::clamp(coin.y(), 0, std::max(0, image.height() - label->height())));
        LabelsAretes.push_back(label);
    }

    GroupBoxFrequencesConcernees =
        CreerGroupe(this, "GroupBoxFrequencesConcernees", "Fréquence(s) concernée(s) :");
    RadioButtonGlobale =
        CreerControle<QRadioButton>(GroupBoxFrequencesConcernees, "RadioButtonGlobale", "Toute la bande");
    // Stands as the choice when the project is not analysed by cases, as FormShow then leaves both
    // buttons alone.
    RadioButtonGlobale->setChecked(true);
    RadioButtonUneFrequence =
        CreerControle<QRadioButton>(GroupBoxFrequencesConcernees, "RadioButtonUneFrequence", "Fréquence :");
    EditFrequenceDiffractante = CreerEdit(GroupBoxFrequencesConcernees, "EditFrequenceDiffractante");
    auto* frequences = new QHBoxLayout(GroupBoxFrequencesConcernees);
    frequences->addWidget(RadioButtonGlobale);
    frequences->addWidget(RadioButtonUneFrequence);
    frequences->addWidget(EditFrequenceDiffractante);
    frequences->addWidget(new QLabel(QStringLiteral("Hz"), GroupBoxFrequencesConcernees));

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(CheckBoxDiffraction);
    gauche->addWidget(LabelAretesDiffractantes);
    gauche->addWidget(CheckListBoxAretes);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(ImageAretes, 0, Qt::AlignTop);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addWidget(GroupBoxFrequencesConcernees);
    principal->addLayout(barre.Ligne);
    // Ties the window to its layout's size hint, so it shrinks and grows as MettreAJourFrequence
    // hides and shows the frequency group.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // setChecked emits no clicked signal, so FormShow can set the switch and the buttons without
    // running these handlers; itemChanged also fires on changes made by code, hence the blocker
    // there.
    connect(CheckBoxDiffraction, &QCheckBox::clicked, this, [this] { CheckBoxDiffractionClick(); });
    connect(CheckListBoxAretes, &QListWidget::itemChanged, this, [this] { CheckListBoxAretesClickCheck(); });
    connect(RadioButtonGlobale, &QRadioButton::clicked, this, [this] { RadioButtonGlobaleClick(); });
    connect(RadioButtonUneFrequence, &QRadioButton::clicked, this, [this] { RadioButtonUneFrequenceClick(); });
}

TSelectionArete::~TSelectionArete() = default;

CProjet* TSelectionArete::Projet() const { return m_Hote.Projet(); }

void TSelectionArete::SetAreteDiffractante(int arete, bool diffractante) {
    if (arete >= 0 && arete < NombreAretes()) m_Aretes[static_cast<size_t>(arete)] = diffractante;
}

bool TSelectionArete::GetAreteDiffractante(int arete) const {
    return arete >= 0 && arete < NombreAretes() && m_Aretes[static_cast<size_t>(arete)];
}

// The controls are set first, because the two calls at the end read them and not the held flags.
void TSelectionArete::FormShow() {
    SetHelpContext(m_Aide);
    ButtonOK->setEnabled(true);
    {
        // Filling the list is no tick of the user's.
        const QSignalBlocker bloqueur(CheckListBoxAretes);
        CheckListBoxAretes->clear();
        for (int i = 0; i < NombreAretes(); ++i) {
            auto* ligne = new QListWidgetItem(VersQ(Texte("LIB_Arete") + " " + std::to_string(i + 1)), CheckListBoxAretes);
            // Without the selectable flag a line can be ticked but not selected.
            ligne->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            ligne->setCheckState(GetAreteDiffractante(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
    CheckListBoxAretes->setEnabled(m_Diffraction);
    CheckBoxDiffraction->setChecked(m_Diffraction);
    if (const CProjet* projet = Projet(); AnalyseParCas(projet)) {
        const int frequence = projet->GetFrequenceDiffractante();
        // 0 in the project means the whole band: the edit is emptied and the first button taken. A
        // stored 500 shows as 500 with the second button.
        EditFrequenceDiffractante->setText(frequence != 0 ? VersQ(std::to_string(frequence)) : QString());
        (frequence != 0 ? RadioButtonUneFrequence : RadioButtonGlobale)->setChecked(true);
    }
    MettreAJourFrequence();
    AfficherAretes();
}

// After OK the held flags equal the ticks and the marks stay as they are; otherwise the marks
// return to the flags held before.
void TSelectionArete::FormClose() { Marquer(m_Diffraction, m_Aretes); }

void TSelectionArete::ButtonOKClick() {
    // Accepted at first; a refused frequency turns it back to mrNone before the project or the
    // flags are written.
    SetModalResult(mrOk);
    CProjet* projet = Projet();
    if (AnalyseParCas(projet) && CheckBoxDiffraction->isChecked()) {
        int frequence = 0;
        if (RadioButtonUneFrequence->isChecked()) {
            const char* refus = nullptr;
            // Both bounds are accepted: 125 and 8000 pass, 124 and 8001 give the second message.
            if (!TryStrToInt(DepuisQ(EditFrequenceDiffractante->text()), frequence)) refus = "MSG_ERR_593";
            else if (frequence < kFrequenceMin || frequence > kFrequenceMax) refus = "MSG_ERR_594";
            if (refus) {
                Message(Texte(refus));
                SetModalResult(mrNone);
                return;
            }
        }
        // Stores 0 when the whole band is chosen. With diffraction off this step is skipped and
        // the project keeps the frequency it had.
        projet->SetFrequenceDiffractante(frequence);
    }
    m_Diffraction = CheckBoxDiffraction->isChecked();
    // Ticks are taken even with the switch off, so the choice of edges outlives a spell without
    // diffraction.
    m_Aretes = Coches();
}

void TSelectionArete::CheckBoxDiffractionClick() {
    // Greying the list keeps its ticks: switching back on finds them as they were.
    CheckListBoxAretes->setEnabled(CheckBoxDiffraction->isChecked());
    MettreAJourFrequence();
    AfficherAretes();
}

void TSelectionArete::CheckListBoxAretesClickCheck() { AfficherAretes(); }

void TSelectionArete::RadioButtonGlobaleClick() { MettreAJourFrequence(); }

void TSelectionArete::RadioButtonUneFrequenceClick() { MettreAJourFrequence(); }

void TSelectionArete::AfficherAretes() { Marquer(CheckBoxDiffraction->isChecked(), Coches()); }

void TSelectionArete::MettreAJourFrequence() {
    GroupBoxFrequencesConcernees->setVisible(AnalyseParCas(Projet()) && CheckBoxDiffraction->isChecked());
    EditFrequenceDiffractante->setEnabled(RadioButtonUneFrequence->isChecked());
}

// Without a project neither the marks nor the views are touched. Repainting comes last so that the
// views show the marks just drawn.
void TSelectionArete::Marquer(bool diffraction, const std::vector<bool>& aretes) {
    CProjet* projet = Projet();
    if (!projet) return;
    DessinerMarques(*projet, diffraction, aretes);
    m_Hote.RafraichirVues();
}

// One flag per edge whatever the list holds: before the first showing the list is empty and the
// flags all read false.
std::vector<bool> TSelectionArete::Coches() const {
    std::vector<bool> coches(m_Aretes.size(), false);
    for (int i = 0; i < CheckListBoxAretes->count() && i < NombreAretes(); ++i)
        coches[static_cast<size_t>(i)] = CheckListBoxAretes->item(i)->checkState() == Qt::Checked;
    return coches;
}
