#pragma once
// The STI against distance window of a D2S calculation: the speech transmission index at every
// receiver cell of the chosen case against the distance from its source (logarithmic axis),
// the least-squares line of STI against log2 distance, and the two distances read on it: the
// distraction distance (STI 0.50) and the privacy distance (STI 0.20). The STI uses the speech
// spectrum, ambient noise, reverberation times and talker's sex chosen in the panels.
#include <string>

#include "results/acoustique/PanneauxParole.h"

class QCustomPlot;

class TResultatSTI : public TFenetreParole {
    Q_OBJECT
public:
    explicit TResultatSTI(QWidget* proprietaire = nullptr);
    ~TResultatSTI() override;

    QGroupBox* GroupBoxSTI = nullptr;
    QCustomPlot* ChartSTI = nullptr;

    // --- Handlers
    void FormShow() override;
    void FormClose() override;
    void ButtonTableauClick();
    void ButtonAjouterDansRapportClick();
    // The refresh: the chart from the selected case and the panels.
    void RedessinerGraphe();
    void Rafraichir() override { RedessinerGraphe(); }

    // A distance of the legend: two decimals, "*****" when the line does not reach its target.
    static std::string TexteDistance(double distance);
};

// The window while it is shown (the STI report view reads it); null otherwise.
extern TResultatSTI* ResultatSTI;

// Opens the window over the owner, modally; the owner keeps it until the next opening.
void OuvrirResultatSTI(QWidget* proprietaire);
