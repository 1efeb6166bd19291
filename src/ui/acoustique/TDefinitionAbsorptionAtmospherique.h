#pragma once
// The window that edits the project's atmospheric absorption in octave analysis: one coefficient
// for each of the 1000, 2000, 4000 and 8000 Hz bands (the engine multiplies a ray's energy by
// exp(-m * distance)); the three lower bands are always stored as not given. Its edits are its
// only state; OK marks the project only for a value that changed. It works on the project open
// in the host that opens it.
#include <array>

#include "core/TFormHalvane.h"
#include "model/projet/CProjet.h"

class CHoteEdition;
class QLabel;
class QLineEdit;
class QPushButton;

// The coefficients proposed per octave band, 125 Hz to 8000 Hz; the low bands stay not given.
inline constexpr std::array<double, 7> kAbsorptionAtmospheriqueParDefaut = {
    kAbsorptionNonDonnee, kAbsorptionNonDonnee, kAbsorptionNonDonnee, 0.00138, 0.00276, 0.00576, 0.01036};
inline constexpr int kBande1000Hz = 3;

class TDefinitionAbsorptionAtmospherique : public TFormHalvane {
    Q_OBJECT
public:
    static constexpr int kNbCoefficients = 4;   // 1000, 2000, 4000, 8000 Hz

    explicit TDefinitionAbsorptionAtmospherique(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionAbsorptionAtmospherique() override;

    QLabel* LabelInfo1;
    QLabel* LabelInfo2;
    std::array<QLabel*, kNbCoefficients> LabelsAbs{};
    // Coef1000, Coef2000, Coef4000, Coef8000: band index 3 to 6.
    std::array<QLineEdit*, kNbCoefficients> Coefs{};
    QPushButton* ButtonOK;
    QPushButton* ButtonDefaut;
    QPushButton* ButtonAnnuler;

    void FormShow() override;
    void ButtonDefautClick();
    // Every edit a real that is not negative, else the message of the first that is not and the
    // window stays open; then -9999 below 1000 Hz and the four values.
    void ButtonOKClick();

private:
    CProjet& m_Projet;
};
