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

#include "core/CLangue.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// The diffracting frequency of a case analysis, in hertz: 125 Hz to 64 times that.
constexpr int kFrequenceMin = 125;
constexpr int kFrequenceMax = 8000;

bool AnalyseParCas(const CProjet* projet) { return projet && projet->GetTypeAnalyse() == ANALYSE_CAS; }

}  // namespace

TSelectionArete::TSelectionArete(QWidget* proprietaire, const char* nom, int aide, const QPixmap& image,
                                 const std::vector<QPoint>& positionsLabels)
    : TFormHalvane(proprietaire), m_Aide(aide), m_Aretes(positionsLabels.size(), false) {
    setObjectName(QString::fromUtf8(nom));
    setWindowTitle(QStringLiteral("Arêtes diffractantes"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(aide);

    CheckBoxDiffraction = new QCheckBox(QStringLiteral("Activer la diffraction"), this);
    CheckBoxDiffraction->setObjectName(QStringLiteral("CheckBoxDiffraction"));
    LabelAretesDiffractantes = new QLabel(QStringLiteral("Arêtes diffractantes :"), this);
    LabelAretesDiffractantes->setObjectName(QStringLiteral("LabelAretesDiffractantes"));
    CheckListBoxAretes = new QListWidget(this);
    CheckListBoxAretes->setObjectName(QStringLiteral("CheckListBoxAretes"));
    LabelAretesDiffractantes->setBuddy(CheckListBoxAretes);

    ImageAretes = new QLabel(this);
    ImageAretes->setObjectName(QStringLiteral("ImageAretes"));
    ImageAretes->setPixmap(image);
    ImageAretes->setFixedSize(image.size());
    for (size_t i = 0; i < positionsLabels.size(); ++i) {
        const std::string numero = std::to_string(i + 1);
        auto* label = new QLabel(VersQ(numero), ImageAretes);
        label->setObjectName(VersQ("LabelArete" + numero));
        label->setStyleSheet(QStringLiteral("color: #1040c0; font-weight: bold;"));
        label->adjustSize();
        label->move(positionsLabels[i] - QPoint(label->width() / 2, label->height() / 2));
        LabelsAretes.push_back(label);
    }

    GroupBoxFrequencesConcernees = new QGroupBox(QStringLiteral("Fréquence(s) concernée(s) :"), this);
    GroupBoxFrequencesConcernees->setObjectName(QStringLiteral("GroupBoxFrequencesConcernees"));
    RadioButtonGlobale = new QRadioButton(QStringLiteral("Toute la bande"), GroupBoxFrequencesConcernees);
    RadioButtonGlobale->setObjectName(QStringLiteral("RadioButtonGlobale"));
    RadioButtonGlobale->setChecked(true);
    RadioButtonUneFrequence = new QRadioButton(QStringLiteral("Fréquence :"), GroupBoxFrequencesConcernees);
    RadioButtonUneFrequence->setObjectName(QStringLiteral("RadioButtonUneFrequence"));
    EditFrequenceDiffractante = new QLineEdit(GroupBoxFrequencesConcernees);
    EditFrequenceDiffractante->setObjectName(QStringLiteral("EditFrequenceDiffractante"));
    auto* frequences = new QHBoxLayout(GroupBoxFrequencesConcernees);
    frequences->addWidget(RadioButtonGlobale);
    frequences->addWidget(RadioButtonUneFrequence);
    frequences->addWidget(EditFrequenceDiffractante);
    frequences->addWidget(new QLabel(QStringLiteral("Hz"), GroupBoxFrequencesConcernees));

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(CheckBoxDiffraction);
    gauche->addWidget(LabelAretesDiffractantes);
    gauche->addWidget(CheckListBoxAretes);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(ImageAretes, 0, Qt::AlignTop);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonOK);
    boutons->addWidget(ButtonAnnuler);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addWidget(GroupBoxFrequencesConcernees);
    principal->addLayout(boutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
    connect(CheckBoxDiffraction, &QCheckBox::clicked, this, [this] { CheckBoxDiffractionClick(); });
    connect(CheckListBoxAretes, &QListWidget::itemChanged, this, [this] { CheckListBoxAretesClickCheck(); });
    connect(RadioButtonGlobale, &QRadioButton::clicked, this, [this] { RadioButtonGlobaleClick(); });
    connect(RadioButtonUneFrequence, &QRadioButton::clicked, this, [this] { RadioButtonUneFrequenceClick(); });
}

TSelectionArete::~TSelectionArete() = default;

CProjet* TSelectionArete::Projet() { return MainFenetre ? MainFenetre->Projet() : nullptr; }

void TSelectionArete::SetAreteDiffractante(int arete, bool diffractante) {
    if (arete >= 0 && arete < NombreAretes()) m_Aretes[static_cast<size_t>(arete)] = diffractante;
}

bool TSelectionArete::GetAreteDiffractante(int arete) const {
    return arete >= 0 && arete < NombreAretes() && m_Aretes[static_cast<size_t>(arete)];
}

void TSelectionArete::FormShow() {
    SetHelpContext(m_Aide);
    ButtonOK->setEnabled(true);
    {
        // Filling the list is no tick of the user's.
        const QSignalBlocker bloqueur(CheckListBoxAretes);
        CheckListBoxAretes->clear();
        for (int i = 0; i < NombreAretes(); ++i) {
            auto* ligne = new QListWidgetItem(VersQ(Texte("LIB_Arete") + " " + std::to_string(i + 1)), CheckListBoxAretes);
            ligne->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            ligne->setCheckState(GetAreteDiffractante(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
    CheckListBoxAretes->setEnabled(m_Diffraction);
    CheckBoxDiffraction->setChecked(m_Diffraction);
    if (const CProjet* projet = Projet(); AnalyseParCas(projet)) {
        const int frequence = projet->GetFrequenceDiffractante();
        EditFrequenceDiffractante->setText(frequence != 0 ? VersQ(std::to_string(frequence)) : QString());
        (frequence != 0 ? RadioButtonUneFrequence : RadioButtonGlobale)->setChecked(true);
    }
    MettreAJourFrequence();
    AfficherAretes();
}

void TSelectionArete::FormClose() { Marquer(m_Diffraction, m_Aretes); }

void TSelectionArete::ButtonOKClick() {
    SetModalResult(mrOk);
    CProjet* projet = Projet();
    if (AnalyseParCas(projet) && CheckBoxDiffraction->isChecked()) {
        int frequence = 0;
        if (RadioButtonUneFrequence->isChecked()) {
            const char* refus = nullptr;
            if (!TryStrToInt(DepuisQ(EditFrequenceDiffractante->text()), frequence)) refus = "MSG_ERR_593";
            else if (frequence < kFrequenceMin || frequence > kFrequenceMax) refus = "MSG_ERR_594";
            if (refus) {
                Message(Texte(refus));
                SetModalResult(mrNone);
                return;
            }
        }
        projet->SetFrequenceDiffractante(frequence);
    }
    m_Diffraction = CheckBoxDiffraction->isChecked();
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

void TSelectionArete::Marquer(bool diffraction, const std::vector<bool>& aretes) {
    CProjet* projet = Projet();
    if (!projet) return;
    DessinerMarques(*projet, diffraction, aretes);
    MainFenetre->RafraichirVues(false);
}

std::vector<bool> TSelectionArete::Coches() const {
    std::vector<bool> coches(m_Aretes.size(), false);
    for (int i = 0; i < CheckListBoxAretes->count() && i < NombreAretes(); ++i)
        coches[static_cast<size_t>(i)] = CheckListBoxAretes->item(i)->checkState() == Qt::Checked;
    return coches;
}
