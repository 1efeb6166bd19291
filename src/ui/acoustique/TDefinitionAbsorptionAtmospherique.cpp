/*
 * Lets the user type four absorption coefficients and stores them in the open project. Showing the
 * window copies the project's values into the edits, and the default button overwrites those edits
 * alone, so the project stays as it was until OK. OK reads all four edits into a local array first
 * and writes to the project once the last one has passed. The project is held by reference, so the
 * host must have one open when the window is built and keep it alive as long as the window.
 */
#include "ui/acoustique/TDefinitionAbsorptionAtmospherique.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

constexpr int kAideAbsorptionAtmospherique = 2;
// Entry i here, in kErreurs, in Coefs and in LabelsAbs is the same band, stored in the project at
// kBande1000Hz + i: "4000" is entry 2, hence band 5. Reordering one array means reordering the
// others.
constexpr const char* kFrequencesAbsorption[] = {"1000", "2000", "4000", "8000"};
// The message of an edit that is not a coefficient (its text says it must not be negative).
constexpr const char* kErreurs[] = {"MSG_ERR_023", "MSG_ERR_024", "MSG_ERR_025", "MSG_ERR_026"};

}  // namespace

TDefinitionAbsorptionAtmospherique::TDefinitionAbsorptionAtmospherique(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Projet(*hote.Projet()) {
    setObjectName("DefinitionAbsorptionAtmospherique");
    setWindowTitle(QString::fromUtf8("Définition absorption atmosphérique"));
    SetHelpContext(kAideAbsorptionAtmospherique);

    auto* cadre = new QFrame(this);
    cadre->setFrameShape(QFrame::StyledPanel);
    LabelInfo1 = CreerLabel(cadre, "LabelInfo1", "Absorption pour une température et pour une");
    LabelInfo2 = CreerLabel(cadre, "LabelInfo2", "humidité relative donnée :");
    auto* grille = new QGridLayout(cadre);
    grille->addWidget(LabelInfo1, 0, 0, 1, 2);
    grille->addWidget(LabelInfo2, 1, 0, 1, 2);
    // Grid rows 0 and 1 hold the two information lines, so coefficient i goes on row i + 2.
    for (int i = 0; i < kNbCoefficients; ++i) {
        const std::string frequence = kFrequencesAbsorption[i];
        LabelsAbs[i] = CreerLabel(cadre, ("LabelAbs" + frequence).c_str(),
                                  ("Absorption atmosphérique à " + frequence + " Hz :").c_str());
        Coefs[i] = CreerEdit(cadre, ("Coef" + frequence).c_str());
        LabelsAbs[i]->setBuddy(Coefs[i]);
        SaisieReelle(Coefs[i]);
        grille->addWidget(LabelsAbs[i], i + 2, 0);
        grille->addWidget(Coefs[i], i + 2, 1);
    }
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    // "Défaut" stands left of the bar and comes between OK and Annuler in the tab order.
    ButtonDefaut = CreerBouton(this, "ButtonDefaut", "Défaut");
    barre.Ligne->insertWidget(0, ButtonDefaut);
    setTabOrder(ButtonOK, ButtonDefaut);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(cadre);
    principal->addLayout(barre.Ligne);

    connect(ButtonDefaut, &QPushButton::clicked, this, [this] { ButtonDefautClick(); });
}

TDefinitionAbsorptionAtmospherique::~TDefinitionAbsorptionAtmospherique() = default;

void TDefinitionAbsorptionAtmospherique::FormShow() {
    SetHelpContext(kAideAbsorptionAtmospherique);
    // Only the 1000 Hz value decides: the others are shown as stored.
    const bool donnee = m_Projet.GetAbsorptionAtmospherique(kBande1000Hz) != kAbsorptionNonDonnee;
    // When nothing is given at 1000 Hz the edits are emptied, so the marker for a value not given
    // is not offered as a coefficient.
    for (int i = 0; i < kNbCoefficients; ++i)
        Coefs[i]->setText(donnee ? VersQ(FloatToStr(m_Projet.GetAbsorptionAtmospherique(kBande1000Hz + i))) : QString());
}

// Offset by kBande1000Hz because the table starts at the lowest band: the 1000 Hz edit takes entry
// 3, 0.00138, and the 8000 Hz edit entry 6, 0.01036.
void TDefinitionAbsorptionAtmospherique::ButtonDefautClick() {
    for (int i = 0; i < kNbCoefficients; ++i)
        Coefs[i]->setText(VersQ(FloatToStr(kAbsorptionAtmospheriqueParDefaut[kBande1000Hz + i])));
}

void TDefinitionAbsorptionAtmospherique::ButtonOKClick() {
    // Holds the parsed values until all four are accepted. A refusal at 8000 Hz therefore leaves
    // the project's first three coefficients untouched.
    double valeurs[kNbCoefficients];
    for (int i = 0; i < kNbCoefficients; ++i) {
        bool lu = LireReelSaisi(Coefs[i], valeurs[i], kErreurs[i]);
        // The key's text asks for a coefficient of 0 or more: a negative one is refused alike.
        if (lu && valeurs[i] < 0) {
            Message(Texte(kErreurs[i]));
            Coefs[i]->setFocus();
            lu = false;
        }
        if (!lu) {
            // Cancels the closing that OK would bring, and the return stops at the first refused
            // edit, so one message is shown at a time.
            SetModalResult(mrNone);
            return;
        }
    }
    for (int bande = 0; bande < kBande1000Hz; ++bande) m_Projet.SetAbsorptionAtmospherique(bande, kAbsorptionNonDonnee);
    for (int i = 0; i < kNbCoefficients; ++i) m_Projet.SetAbsorptionAtmospherique(kBande1000Hz + i, valeurs[i]);
}
