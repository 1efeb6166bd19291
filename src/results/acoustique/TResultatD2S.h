#pragma once
// The D2S result window: the speech level at every receiver cell of a D2S case against the
// distance from its source (logarithmic axis), for the octave bands and the A-weighted level
// chosen in the list. The levels are those of the speech spectrum chosen in the speech panel.
// One entry alone adds the least-squares line of level against log2 distance, its decay per
// doubling D2,S, the level at 4 m and the calculation threshold (the D2S threshold of the engine
// parameters under the reference speech level).
#include <QColor>

#include "results/acoustique/PanneauxParole.h"

class QCustomPlot;
class QListWidget;

class TResultatD2S : public TFenetreParole {
    Q_OBJECT
public:
    // The list's last entry, the A-weighted level; 0 .. 6 are the bands 125 .. 8000 Hz.
    static constexpr int kEntreeDBA = kNbBandesParole;

    explicit TResultatD2S(QWidget* proprietaire = nullptr);
    ~TResultatD2S() override;

    QLabel* LabelTraitement = nullptr;
    QListWidget* ListeCas = nullptr;
    QGroupBox* GroupBoxD2S = nullptr;
    QCustomPlot* ChartD2S = nullptr;

    // --- Handlers
    void FormShow() override;
    void FormClose() override;
    void ListeCasClick() { RedessinerGraphe(); }
    void ButtonTableauClick();
    void ButtonAjouterDansRapportClick();
    // The refresh: the chart from the selected case, the entries chosen and the speech panel.
    void RedessinerGraphe();
    void Rafraichir() override { RedessinerGraphe(); }

    // The series colour of a list entry (a cycle of 8).
    static QColor PaletteSeriesD2S(int entree);
};

// The window while it is shown (the D2S report view reads it); null otherwise.
extern TResultatD2S* ResultatD2S;

// Opens the window over the owner, modally; the owner keeps it until the next opening.
void OuvrirResultatD2S(QWidget* proprietaire);
