#pragma once
// The paste of placed elements onto another plane: the included surfaces and profiles of the
// host's clipboard are carried into the local frame chosen in the local frame picker, so
// that their lower-left corner lies at the position typed here. Every element is tried at its
// new place first; the first that would be invalid there stops the paste with its message and
// nothing is added.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDefinitionRepereLocal;

class TTranslationSIProfile : public TFormHalvane {
    Q_OBJECT
public:
    // `repere` is the picker whose frame the paste uses; it outlives this window.
    TTranslationSIProfile(CHoteEdition& hote, const TDefinitionRepereLocal& repere, QWidget* proprietaire = nullptr);

    // Both numbers are reals; the first that is not is refused with its message and takes the
    // focus. 1, or -1.
    int VerifierSaisie();

    // Handlers.
    void FormShow() override;
    void ButtonOKClick();

    // --- Controls
    QGroupBox* GroupBoxPosition;
    QLabel* LabelX;
    QLineEdit* EditX;
    QLabel* LabelY;
    QLineEdit* EditY;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

private:
    CHoteEdition& m_Hote;
    const TDefinitionRepereLocal& m_Repere;
    double m_X = 0, m_Y = 0;   // the position read
};
