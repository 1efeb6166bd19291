#pragma once
// Asks for a rectangular layout of repeated copies: a step and a count along x, a step and a
// count along y. The dialog only collects and checks the four values; its opener reads them after
// OK and, once its own OK succeeds, makes the copies of what it defines. It knows nothing of what
// is copied, so the screen, surface and lighting dialogs share it.
#include "core/TFormHalvane.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionReseauEcransSurfaces = 26;
// More elements than this (in all, or along one direction) are confirmed first.
inline constexpr int kElementsReseauSansQuestion = 2000;

class TDefinitionReseauEcransSurfaces : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionReseauEcransSurfaces(QWidget* proprietaire = nullptr);
    ~TDefinitionReseauEcransSurfaces() override;

    // --- Results, read by the opener after OK. The counts include the element itself; the steps
    // are in the unit of the coordinates and may be negative.
    int NombreX = 0;
    int NombreY = 0;
    double DeltaX = 0;
    double DeltaY = 0;

    // --- Controls
    QGroupBox* GroupBoxReseau;
    QLabel *LabelDeltaXEcrans, *LabelNbEcransX, *LabelDeltaYEcrans, *LabelNbEcransY;
    QLineEdit *EditDeltaX, *EditNombreX, *EditDeltaY, *EditNombreY;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    // Checks, stores the four results (an empty count is 1, an empty step 0) and closes with OK,
    // after asking when the grid is large; otherwise the window stays open.
    void ButtonOKClick();

    // 1 when the four fields are acceptable; -1 after the message of the first fault. A pair
    // (step, count) left wholly empty is accepted; one filled half is not.
    int VerifierSaisie();

    // The grid would hold more elements than is made without asking. Counts are not negative.
    static bool ReseauImportant(int nombreX, int nombreY);

protected:
    void FormShow() override;
};
