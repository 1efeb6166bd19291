/*
 * Shared base for windows that edit or show the clearance parameters of a zone: it supplies the
 * diffusion frequency, the buttons, range-checked reading and the copying of one value to the
 * others. A derived window first calls CreerControlesCommuns, then Disposer with its own value
 * widget, since the layout uses the controls created by the former. MontrerCommun then adapts the
 * window to ModeEdition at each showing. The reading methods report the error themselves and
 * return false, so a caller only has to stop.
 */
#include "ui/acoustique/TDefinitionParametresEncombrement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

TDefinitionParametresEncombrement::TDefinitionParametresEncombrement(QWidget* proprietaire)
    : TFormHalvane(proprietaire) {
    setWindowTitle(QString::fromUtf8("Définition des paramètres d'encombrement"));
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
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler, BoutonBarre::Aide},
                                                  {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonAide = barre.Aide;
    ButtonDupliquer = CreerBouton(this, "ButtonDupliquer", "Dupliquer ");
    ButtonDupliquer->setToolTip(QString::fromUtf8("Duplique la première valeur dans les autres"));
    LierBouton(ButtonDupliquer, mrNone, [this] { ButtonDupliquerClick(); });
    // The button row is kept because Disposer places it later, below the values.
    m_Boutons = barre.Ligne;
    m_Boutons->insertWidget(0, ButtonDupliquer);
}

// Stacks frequency, values and buttons. The fixed size constraint makes the window follow its
// content's size hint, so the user cannot resize it.
void TDefinitionParametresEncombrement::Disposer(QWidget* valeurs) {
    auto* frequence = new QHBoxLayout;
    frequence->addWidget(LabelFrequenceDiffusion);
    frequence->addWidget(FrequenceDiffusion);
    auto* fenetre = new QVBoxLayout(this);
    fenetre->addLayout(frequence);
    fenetre->addWidget(valeurs, 0, Qt::AlignHCenter);
    fenetre->addLayout(m_Boutons);
    fenetre->setSizeConstraint(QLayout::SetFixedSize);
}

// Outside edit mode the frequency is read-only and the duplicate button hidden, while OK stays
// enabled in both modes.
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
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The output keeps its former value on failure.
    if (!TryStrToFloat(DepuisQ(texte), lu) || !(lu >= min && lu <= max)) {
        Message(message);
        return false;
    }
    valeur = lu;
    return true;
}

// Same range rule as LireValeur, but for an edit: a value out of range also puts the focus back on
// the field to correct.
bool TDefinitionParametresEncombrement::LireChamp(QLineEdit* champ, double min, double max, const char* cle,
                                                   double& valeur) {
    double lu = 0;
    if (!LireReelSaisi(champ, lu, cle)) return false;
    if (!(lu >= min && lu <= max)) {
        Message(Texte(cle));
        champ->setFocus();
        return false;
    }
    valeur = lu;
    return true;
}

bool TDefinitionParametresEncombrement::LireFrequence(const char* cle) {
    double frequence = 0;
    // Infinity as the upper bound means no maximum: 0 and 250 pass, -1 is refused. Zone must be
    // set beforehand, as it receives the value directly.
    if (!LireChamp(FrequenceDiffusion, 0.0, std::numeric_limits<double>::infinity(), cle, frequence)) return false;
    Zone->SetFrequenceDiffusion(frequence);
    return true;
}

// Copies the first value's text as it stands, once it is known to be a real. The callbacks hide
// how the values are stored, so grids and edits can share this code.
void TDefinitionParametresEncombrement::Dupliquer(const QString& premier, const std::string& cleErreur, int nombre,
                                                  const std::function<QString(int)>& lire,
                                                  const std::function<void(int, const QString&)>& ecrire) {
    double valeur = 0;
    if (!TryStrToFloat(DepuisQ(premier), valeur)) {
        Message(Texte(cleErreur));
        return;
    }
    for (int i = 0; i < nombre; ++i) {
        // The first target that is not blank triggers a single question for all. With "", "2" and
        // "", it comes at i = 1; Cancel changes nothing, OK overwrites all three.
        if (lire(i).trimmed().isEmpty()) continue;
        if (Message(Texte("MSG_QUES_013"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK)
            return;
        break;
    }
    for (int i = 0; i < nombre; ++i) ecrire(i, premier);
}
