#include "ui/architecture/TDefinitionArchitectureBatiment.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/architecture/TDefinitionBatimentCubique.h"
#include "ui/architecture/TDefinitionBatimentGeneral.h"
#include "ui/architecture/TDefinitionBatimentShed.h"

TDefinitionArchitectureBatiment::TDefinitionArchitectureBatiment(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName(QStringLiteral("DefinitionArchitectureBatiment"));
    setWindowTitle(QStringLiteral("Définition de l'architecture du bâtiment"));
    SetHelpContext(kAideDefinitionArchitectureBatiment);

    auto forme = [this](const char* nom, const char* texte) {
        auto* bouton = new QRadioButton(QString::fromUtf8(texte), this);
        bouton->setObjectName(QString::fromUtf8(nom));
        return bouton;
    };
    Type1 = forme("Type1", "Type cubique");
    Type2 = forme("Type2", "Shed général");
    Type3 = forme("Type3", "Forme générale");
    Type1->setChecked(true);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonOK);
    boutons->addWidget(ButtonAnnuler);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Type1);
    principal->addWidget(Type2);
    principal->addWidget(Type3);
    principal->addLayout(boutons);

    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
}

TDefinitionArchitectureBatiment::~TDefinitionArchitectureBatiment() = default;

void TDefinitionArchitectureBatiment::FormShow() { SetHelpContext(kAideDefinitionArchitectureBatiment); }

void TDefinitionArchitectureBatiment::ButtonOKClick() {
    // The shape dialog opens over the chooser, which closes with the dialog's result.
    int resultat = mrCancel;
    if (Type1->isChecked()) {
        TDefinitionBatimentCubique dialogue(this);
        resultat = Services().MontrerModal(dialogue);
    } else if (Type2->isChecked()) {
        TDefinitionBatimentShed dialogue(this);
        resultat = Services().MontrerModal(dialogue);
    } else if (Type3->isChecked()) {
        TDefinitionBatimentGeneral dialogue(this);
        resultat = Services().MontrerModal(dialogue);
    }
    SetModalResult(resultat == mrOk ? mrOk : mrCancel);
}
