#pragma once
// The diffracting-edge picker of an obstacle volume: its twelve edges, numbered 1 to 12 on a box
// seen from the front with the corner O at the front bottom left. Edge n of the picture is the
// volume's edge n - 1. Opened by the volume dialog on the volume at a position of the project's
// group list.
#include "ui/architecture/TSelectionArete.h"

// Help page of the window.
inline constexpr int kAideSelectionAreteVolume = 50;

class TSelectionAreteVolume : public TSelectionArete {
    Q_OBJECT
public:
    explicit TSelectionAreteVolume(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TSelectionAreteVolume() override;

protected:
    void DessinerMarques(CProjet& projet, bool diffraction, const std::vector<bool>& aretes) override;
};
