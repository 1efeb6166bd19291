#pragma once
// The box-shaped building of a project: length a along X, width b along Y, height c. Created by
// the building chooser for one modal show; every successful build replaces the project's
// building with a new box.
#include <array>

#include "ui/architecture/TDialogueBatiment.h"

// Help page of the window.
inline constexpr int kAideDefinitionBatimentCubique = 4;

class TDefinitionBatimentCubique : public TDialogueBatiment {
    Q_OBJECT
public:
    static constexpr int kNbPlans = 6;
    // The face label of room plane i, in the order the box builds its planes.
    static constexpr std::array<const char*, kNbPlans> kClesFaces = {"LIB_Avant",  "LIB_Droite", "LIB_Arriere",
                                                                      "LIB_Gauche", "LIB_Sol",    "LIB_Plafond"};

    // Sizes the work lists for the six room planes (twelve optical entries in natural lighting:
    // the interior faces, then the exterior ones).
    explicit TDefinitionBatimentCubique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionBatimentCubique() override;

    // --- Controls
    QLabel *LabelDimA, *LabelDimB, *LabelDimC;
    QLineEdit *A, *B, *C;

    // Each plane's name followed at once by its face label; in natural lighting "-" and the
    // interior label, then the same six lines with the exterior label.
    std::vector<std::string> LignesPlans(const CProjet& projet) const override;

protected:
    int Valider(bool avecTypes) override;

private:
    // 1 when a, b and c are numbers above 0; -1 after the message of the first fault.
    int VerifierSaisie();

    double m_A = 0, m_B = 0, m_C = 0;
};
