#pragma once
// The framing of a map chart, the same in the acoustic and the lighting maps: the "Axes" group
// (the horizontal and vertical bounds, Appliquer, Pleine Echelle) and the mouse on the chart. Each
// map keeps its own controls, handlers and what it does with the bounds; these build and wire them.
#include <functional>
#include <string>

#include <QPoint>

class QCustomPlot;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls of an "Axes" group.
struct SAxesCarte {
    QGroupBox* Groupe = nullptr;
    QLineEdit* HorizMin = nullptr;
    QLineEdit* HorizMax = nullptr;
    QLineEdit* VertMin = nullptr;
    QLineEdit* VertMax = nullptr;
    QPushButton* Appliquer = nullptr;
    QPushButton* PleineEchelle = nullptr;
};

// Builds the group in `parent`: the group, its labels and buttons are named with `suffixe` after
// their names ("GroupBoxAxes", "LabelMini", "ButtonAppliquerAxes"...), the edits are named
// EditHorizMin, EditHorizMax, EditVertMin and EditVertMax, 60 pixels wide at the usual text size
// and wider as the text is.
SAxesCarte CreerAxesCarte(QWidget* parent, const std::string& suffixe);

// One row of a map's "Niveaux" group: a named label and its named edit, 70 pixels wide at the usual
// text size (wider as the text is), in columns 0 and 1 of `ligne`; the edit.
QLineEdit* AjouterLigneNiveauCarte(QWidget* groupe, QGridLayout* grille, int ligne, const char* nomLabel,
                                   const char* texte, const char* nomEdit);

// Writes the four bounds as the edits show them (2 decimals); `bloquer`: without the edits'
// change signals.
void EcrireAxesCarte(const SAxesCarte& axes, double hMin, double hMax, double vMin, double vMax, bool bloquer);
// Writes the chart's current ranges.
void EcrireAxesCarte(const SAxesCarte& axes, const QCustomPlot& graphe, bool bloquer);

// Reads the two bounds of one axis from eMin and eMax. When either is not a number or they are not
// in increasing order, says the text of `message`, puts borneMin and borneMax back in the edits
// (`bloquer`: without their change signals) and returns false.
bool LireAxeCarte(QLineEdit* eMin, QLineEdit* eMax, const char* message, double borneMin, double borneMax,
                  double& vMin, double& vMax, bool bloquer);

// What the mouse on a map chart asks of its window.
struct SSourisCarte {
    // A button pressed: `droit` the right one, `doubleClic` a double click of the left one, at a
    // chart pixel.
    std::function<void(bool droit, bool doubleClic, QPoint position)> Enfonce;
    std::function<void()> Relache;
    std::function<void()> Defilement;    // a right-button drag shifted the axes
    std::function<void()> Zoom;          // a box dragged towards the right set the axes' ranges to it
    std::function<void()> AnnulerZoom;   // a box dragged towards the left
};

// Wires the mouse of `graphe` (its selection box must be in custom mode): a right-button drag
// shifts both axes as the mouse goes, a box dragged towards the right zooms on it, one towards
// the left undoes the zoom. The wiring lives as long as the chart.
void BrancherSourisCarte(QCustomPlot* graphe, SSourisCarte rappels);
