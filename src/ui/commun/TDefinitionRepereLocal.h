#pragma once
// The local frame picker: before an entity is placed on a plane picked in a view, the user
// chooses which corner of the plane's reference rectangle is the origin of the placing frame and,
// for a screen, which side is the front. The frame is drawn in the views while the window is
// open and stays drawn after it closes: its opener erases it once the placement is done. After
// OK the window stays alive, closed, while the placing dialog reads its outputs.
#include <array>

#include "core/TFormHalvane.h"
#include "model/geometrie/CPoint.h"

class CEntite;
class CHoteEdition;
class QComboBox;
class QLabel;
class QPushButton;

// Help context of the window.
inline constexpr int kAideDefinitionRepereLocal = 25;

class TDefinitionRepereLocal : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionRepereLocal(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // The plane, set by the opener before the window is shown; never owned.
    void SetPlan(CEntite* plan) { Plan = plan; }
    CEntite* GetPlan() const { return Plan; }

    // Handlers.
    void FormShow() override;
    // The next (previous) corner becomes the origin; the X and Y corners follow it.
    void ButtonRepereSuivantClick();
    void ButtonReperePrecedentClick();
    void OrientationChange();
    // Recomputes the frame from the corner indices and the orientation, and draws it.
    void MettreAJourRepere();

    // --- Controls
    QLabel* LabelOrientation;
    QComboBox* Orientation;
    QPushButton* ButtonRepereSuivant;
    QPushButton* ButtonReperePrecedent;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- The frame: the corners of the plane's reference rectangle, the corner indices (the X
    // corner always follows the origin in the rectangle's order, the Y corner precedes it), and
    // the outputs the placing dialog reads.
    std::array<CPoint3D, 4> Coins;
    int IndiceOrigine = 0, IndiceX = 1, IndiceY = 3;
    CEntite* Plan = nullptr;
    CPoint3D Origine;
    double DirectionX[3] = {0, 0, 0};
    double DirectionY[3] = {0, 0, 0};
    bool Direct = true;
    double LongueurX = 0, LongueurY = 0;

private:
    // Room-boundary planes and the planes of volumes and profiles have no front to choose.
    bool SansOrientation() const;
    // Turns the three corner indices by `pas` (1 or -1) around the rectangle.
    void Tourner(int pas);

    CHoteEdition& m_Hote;
};
