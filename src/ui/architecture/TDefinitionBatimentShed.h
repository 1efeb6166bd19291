#pragma once
// The hall with a saw-tooth roof: length a along X, width b along Y, wall height c, shed height
// h, the place l (0 to 1) of each ridge within its shed, and the number n of sheds. Its 2n + 5
// room planes are typed one line each. Created by the building chooser for one modal show;
// every successful build replaces the project's building with a new hall.
#include "ui/architecture/TDialogueBatiment.h"

// Help page of the window.
inline constexpr int kAideDefinitionBatimentShed = 6;

class TDefinitionBatimentShed : public TDialogueBatiment {
    Q_OBJECT
public:
    explicit TDefinitionBatimentShed(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionBatimentShed() override;

    // --- Controls
    QLabel *LabelDimA, *LabelDimB, *LabelDimC, *LabelDimH, *LabelFacteurL, *LabelNbShed;
    QLineEdit *A, *B, *C, *H, *I, *N;

    // Each plane's name alone; in natural lighting the names with " : " and the interior label,
    // then with the exterior label.
    std::vector<std::string> LignesPlans(const CProjet& projet) const override;

protected:
    int Valider(bool avecTypes) override;

private:
    // 1 when the six fields make a hall; -1 after the message of the first fault.
    int VerifierSaisie();

    double m_A = 0, m_B = 0, m_C = 0, m_H = 0, m_L = 0;
    int m_N = 0;
};
