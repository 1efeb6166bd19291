#include "ui/acoustique/TDefinitionParametresEncombrement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "core/CLangue.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/principal/OutilsFenetre.h"

TDefinitionParametresEncombrement::TDefinitionParametresEncombrement(QWidget* proprietaire)
    : TFormHalvane(proprietaire) {
    setWindowTitle(VersQ("D\xE9" "finition des param\xE8tres d'encombrement"));
    SetHelpContext(kAideParametresEncombrement);
    // A fixed border with the system menu only.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
}

void TDefinitionParametresEncombrement::CreerControlesCommuns() {
    LabelFrequenceDiffusion = CreerLabel(this, "LabelFrequenceDiffusion", "Fréquence de diffusion : ");
    FrequenceDiffusion = CreerEdit(this, "FrequenceDiffusion");
    FrequenceDiffusion->setText(QStringLiteral("0"));
    LabelFrequenceDiffusion->setBuddy(FrequenceDiffusion);
    SaisieReelle(FrequenceDiffusion);
    ButtonOK = CreerBouton(this, "ButtonOK", "OK");
    ButtonOK->setDefault(true);
    ButtonAnnuler = CreerBouton(this, "ButtonAnnuler", "Annuler");
    ButtonAide = CreerBouton(this, "ButtonAide", "Aide");
    ButtonDupliquer = CreerBouton(this, "ButtonDupliquer", "Dupliquer ");
    ButtonDupliquer->setToolTip(VersQ("Duplique la premi\xE8re valeur dans les autres"));
    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
    LierBouton(ButtonAide, mrNone, [this] { ButtonAideClick(); });
    LierBouton(ButtonDupliquer, mrNone, [this] { ButtonDupliquerClick(); });
}

void TDefinitionParametresEncombrement::Disposer(QWidget* valeurs) {
    auto* frequence = new QHBoxLayout;
    frequence->addWidget(LabelFrequenceDiffusion);
    frequence->addWidget(FrequenceDiffusion);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(ButtonDupliquer);
    boutons->addStretch(1);
    for (QPushButton* b : {ButtonOK, ButtonAnnuler, ButtonAide}) boutons->addWidget(b);
    auto* fenetre = new QVBoxLayout(this);
    fenetre->addLayout(frequence);
    fenetre->addWidget(valeurs, 0, Qt::AlignHCenter);
    fenetre->addLayout(boutons);
    fenetre->setSizeConstraint(QLayout::SetFixedSize);
}

void TDefinitionParametresEncombrement::MontrerCommun(const char* cleDefinition, const char* cleVisualisation) {
    SetHelpContext(kAideParametresEncombrement);
    ButtonDupliquer->setToolTip(VersQ(Texte("HINT_ButtonDupliquer")));
    FrequenceDiffusion->setReadOnly(!ModeEdition);
    setWindowTitle(VersQ(Texte(ModeEdition ? cleDefinition : cleVisualisation)));
    ButtonDupliquer->setVisible(ModeEdition);
    ButtonOK->setEnabled(true);
}

bool TDefinitionParametresEncombrement::LireValeur(const QString& texte, double min, double max,
                                                   const std::string& message, double& valeur) {
    double lu = 0;
    if (!TryStrToFloat(DepuisQ(texte), lu) || !(lu >= min && lu <= max)) {
        Message(message);
        return false;
    }
    valeur = lu;
    return true;
}

bool TDefinitionParametresEncombrement::LireFrequence(const std::string& cle) {
    double frequence = 0;
    if (!LireValeur(FrequenceDiffusion->text(), 0.0, std::numeric_limits<double>::infinity(), Texte(cle),
                    frequence)) {
        FrequenceDiffusion->setFocus();
        return false;
    }
    Zone->SetFrequenceDiffusion(frequence);
    return true;
}

void TDefinitionParametresEncombrement::Dupliquer(const QString& premier, const std::string& cleErreur, int nombre,
                                                  const std::function<QString(int)>& lire,
                                                  const std::function<void(int, const QString&)>& ecrire) {
    double valeur = 0;
    if (!TryStrToFloat(DepuisQ(premier), valeur)) {
        Message(Texte(cleErreur));
        return;
    }
    for (int i = 0; i < nombre; ++i) {
        if (lire(i).trimmed().isEmpty()) continue;
        if (Message(Texte("MSG_QUES_013"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK)
            return;
        break;
    }
    for (int i = 0; i < nombre; ++i) ecrire(i, premier);
}
