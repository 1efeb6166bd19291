#pragma once
// The diffracting-edge picker of a rectangular screen: its four edges, numbered 1 to 4 on the
// rectangle drawn with its defining points Pt 1 (the corner), Pt 2 and Pt 3 and an arrow out of
// its front side. Edge n of the picture is the screen's edge n - 1, from Pt 1 to Pt 2 first.
// Opened by the rectangular screen dialog on the screen at a position of the project's screen
// list.
#include "ui/architecture/TSelectionArete.h"

class QLabel;

// Help page of the window.
inline constexpr int kAideSelectionAreteEcran = 49;

class TSelectionAreteEcran : public TSelectionArete {
    Q_OBJECT
public:
    explicit TSelectionAreteEcran(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TSelectionAreteEcran() override;

    // --- Controls: the caption of the front side's arrow, over the picture.
    QLabel* LabelAvant;

protected:
    void DessinerMarques(CProjet& projet, bool diffraction, const std::vector<bool>& aretes) override;
};
