#pragma once
// A work plane of a lighting project (a lighting calculation surface): the user gives its three
// corner points, point 2 and point 3 at right angles from point 1, and the numbers of cells along
// the two edges. OK checks them and puts the surface into the project, new or in place of the
// one edited (which keeps its number and loses its results).
//
// The opener sets the mode with SetIndiceEdition: the surface's index in the project's list, or
// -1 for a new one starting at the point the host last picked in a view. Created for one show.
#include <memory>

#include "core/TFormHalvane.h"

class CCelluleEclairage;
class CHoteEdition;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionRecepteurOptique = 334;

class TDefinitionRecepteurOptique : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionRecepteurOptique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionRecepteurOptique() override;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }

    // --- Controls
    QLabel* Image1;
    QLabel *LabelFaceActive1, *LabelFaceActive2;
    QGroupBox *GroupBoxPoint1, *GroupBoxPoint2, *GroupBoxPoint3;
    QLabel *LabelX1, *LabelY1, *LabelZ1, *LabelX2, *LabelY2, *LabelZ2, *LabelX3, *LabelY3, *LabelZ3;
    QLineEdit *X1, *Y1, *Z1, *X2, *Y2, *Z2, *X3, *Y3, *Z3;
    QLabel* LabelNbX;
    QLineEdit* NbX;
    QLabel* LabelNbY;
    QLineEdit* NbY;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    void FormShow() override;
    // 1 when every field holds a valid value; -1 after the message of the first fault.
    int Valider();
    // Checks, builds the surface and puts it into the project; a refusal keeps the window open.
    void ButtonOKClick();

private:
    // The surface the fields describe; nothing when a field cannot be read.
    std::unique_ptr<CCelluleEclairage> LireSurface() const;

    CHoteEdition& m_Hote;
    int IndiceEdition = -1;
};

// Shows the window modally on the surface at `indice` (-1: a new one); its modal result.
int OuvrirDefinitionRecepteurOptique(CHoteEdition& hote, QWidget* proprietaire, int indice);
