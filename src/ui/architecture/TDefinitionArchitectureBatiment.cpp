/*
 * Offers three building shapes as radio buttons and runs the chosen shape's dialog as a second
 * modal window above the chooser. The constructor builds the controls and ties the OK button to
 * ButtonOKClick, which passes the stored host on to the dialog and turns the dialog's result into
 * the chooser's own.
 */
#include "ui/architecture/TDefinitionArchitectureBatiment.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/KitControles.h"
#include "ui/architecture/TDefinitionBatimentCubique.h"
#include "ui/architecture/TDefinitionBatimentGeneral.h"
#include "ui/architecture/TDefinitionBatimentShed.h"

TDefinitionArchitectureBatiment::TDefinitionArchitectureBatiment(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName(QStringLiteral("DefinitionArchitectureBatiment"));
    setWindowTitle(QStringLiteral("Définition de l'architecture du bâtiment"));
    SetHelpContext(kAideDefinitionArchitectureBatiment);

    Type1 = CreerControle<QRadioButton>(this, "Type1", "Type cubique");
    Type2 = CreerControle<QRadioButton>(this, "Type2", "Shed général");
    Type3 = CreerControle<QRadioButton>(this, "Type3", "Forme générale");
    // A shape is selected from the start, so OK has a dialog to open even when the user touches
    // nothing.
    Type1->setChecked(true);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Type1);
    principal->addWidget(Type2);
    principal->addWidget(Type3);
    principal->addLayout(barre.Ligne);
}

TDefinitionArchitectureBatiment::~TDefinitionArchitectureBatiment() = default;

void TDefinitionArchitectureBatiment::FormShow() { SetHelpContext(kAideDefinitionArchitectureBatiment); }

// Each dialog is a local of its branch, so it is already destroyed when the chooser sets its own
// result.
void TDefinitionArchitectureBatiment::ButtonOKClick() {
    // The shape dialog opens over the chooser, which closes with the dialog's result.
    int resultat = mrCancel;
    if (Type1->isChecked()) {
        TDefinitionBatimentCubique dialogue(m_Hote, this);
        resultat = Services().MontrerModal(dialogue);
    } else if (Type2->isChecked()) {
        TDefinitionBatimentShed dialogue(m_Hote, this);
        resultat = Services().MontrerModal(dialogue);
    } else if (Type3->isChecked()) {
        TDefinitionBatimentGeneral dialogue(m_Hote, this);
        resultat = Services().MontrerModal(dialogue);
    }
    // The result is narrowed to two values: a dialog that ends with anything other than mrOk makes
    // the chooser report mrCancel.
    SetModalResult(resultat == mrOk ? mrOk : mrCancel);
}
