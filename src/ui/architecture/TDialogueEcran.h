#pragma once
// What every screen dialog shares: the edit index and exterior flag its opener gives, a group box
// of three edits per defining point, the buttons, the backup copy of an edited screen, the grid of
// copies asked for through "Réseau d'écrans", and the steps that put a screen into the project,
// replace it under its number, or take back what the dialog stored when the user abandons.
//
// An existing screen is never changed in place: a new one built from the fields replaces it.
#include <functional>
#include <memory>
#include <vector>

#include "model/geometrie/CPoint.h"
#include "model/projet/CEntite.h"
#include "ui/architecture/TDialogueArchitecture.h"

class CPlanEcran;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The shape rules of the screens' defining points, each the key of its message when the distinct
// points break it, or null; apart so that they can be checked without a window. Distances and the
// components of vector products are compared with this absolute tolerance (coordinate units).
inline constexpr double kToleranceFormeEcran = 1e-5;
// |u . v| from this value on, the corner at point 1 of a rectangle is not a right angle.
inline constexpr double kToleranceAngleDroit = 0.001;
// Radius and axis of a cylinder at right angles: |u . v| within the tolerance.
// Rectangle: the corner at point 1 a right angle, |u . v| below kToleranceAngleDroit.
const char* RegleRectangle(const std::vector<CPoint3D>& p);
const char* RegleCylindre(const std::vector<CPoint3D>& p);
// Both rim points of a circle at the same distance from the centre.
const char* RegleCercle(const std::vector<CPoint3D>& p);
// Sides p1-p2 and p3-p4 of a trapezoid parallel: every component of their vector product null.
const char* RegleTrapeze(const std::vector<CPoint3D>& p);
// The three corners of a triangle not on one line, so that they span a plane.
const char* RegleTriangle(const std::vector<CPoint3D>& p);

class TDialogueEcran : public TDialogueArchitecture {
    Q_OBJECT
public:
    // `type`: the kind of screen the dialog builds and edits; `nbPoints`: 3 or 4 defining points.
    TDialogueEcran(CHoteEdition& hote, QWidget* proprietaire, TypeEntite type, int nbPoints);
    ~TDialogueEcran() override;

    // -1: a new screen; otherwise the screen's position in the project's screen list.
    void SetIndiceEdition(int indice) { m_Indice = indice; }
    int IndiceEdition() const { return m_Indice; }
    // A new screen stands outside the building; an existing one keeps its own flag.
    void SetExterieur(bool exterieur) { m_Exterieur = exterieur; }
    bool Exterieur() const { return m_Exterieur; }

    // --- Grid of copies, filled from the grid window and made by a successful OK.
    bool ReseauDemande = false;
    int NombreX = 0;
    int NombreY = 0;
    double DeltaX = 0;
    double DeltaY = 0;

    // --- Controls. The fourth point's box and edits exist only for four points.
    QLabel* Image1;
    QLabel* LabelAvant;   // under the sketch, on the side of the front face
    QGroupBox *GroupBoxPoint1, *GroupBoxPoint2, *GroupBoxPoint3, *GroupBoxPoint4 = nullptr;
    QLabel *LabelX1, *LabelY1, *LabelZ1, *LabelX2, *LabelY2, *LabelZ2, *LabelX3, *LabelY3, *LabelZ3;
    QLabel *LabelX4 = nullptr, *LabelY4 = nullptr, *LabelZ4 = nullptr;
    QLineEdit *X1, *Y1, *Z1, *X2, *Y2, *Z2, *X3, *Y3, *Z3;
    QLineEdit *X4 = nullptr, *Y4 = nullptr, *Z4 = nullptr;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonReseauEcrans;

    // --- Handlers
    // Stores the screen with its types, then makes the grid asked for and lets the window close.
    void ButtonOKClick();
    // Stores the screen with its types, then asks for a grid of copies.
    void ButtonReseauEcransClick();

    // The defining points of a screen, in the dialog's order (p4 of a trapezoid included).
    static std::vector<CPoint3D> PointsDe(const CPlanEcran& ecran);

protected:
    // 1 when the screen stands in the project as the fields describe; -1 after a message; 2 when
    // the user refused to replace the existing screen.
    virtual int Valider(bool avecTypes) = 0;
    // Copies of the screen at the edit index, shifted by the grid's steps, added to the project.
    virtual void CreerReseau() = 0;

    // The screen at the edit index, when it is of the dialog's kind.
    CPlanEcran* Ecran() const;
    // The common show steps: selection and clipboard emptied, accepted flag cleared, OK and the
    // grid button enabled. A new screen: OK disabled, point 1 at the point picked in the views,
    // the other edits empty; the edited screen: its backup copy made and its points in the edits.
    // The edited screen, or null for a new one.
    CPlanEcran* PreparerAffichage();
    // Reads the points' edits in order into m_Points, then checks that no two coincide and that
    // they obey the shape's rule; 1, or -1 after the message of the first fault.
    int VerifierPoints(const char* cleConversion, const char* cleConfondus,
                       const char* (*regle)(const std::vector<CPoint3D>&));
    // Whether the points read are those of the screen.
    bool MemesPoints(const CPlanEcran& ecran) const;
    // The screen stands on its side of the building: exterior, wholly outside it ("MSG_ERR_575");
    // interior, inside it (else `cleInterieur`). False after the message.
    static bool CoteAdmis(const CPlanEcran& ecran, const char* cleInterieur);
    // Appends a new screen, selects it, ends the placing mode, and makes it the edited one. 1 or -1.
    int AjouterNouvelEcran(std::unique_ptr<CPlanEcran> ecran);
    // Puts the screen at the edit index (it takes the old one's number) and selects it; the views
    // are redrawn when no types came with it. 1 or -1.
    int RemplacerEcran(std::unique_ptr<CPlanEcran> ecran, bool avecTypes);
    // The grid loop: for every place but the screen's own, `copie` builds a screen from the shifted
    // points; it takes the repeated screen's side and is kept only where that side allows, with
    // one message after the loop for what was dropped.
    void CopierEnReseau(const std::function<std::unique_ptr<CPlanEcran>(const std::vector<CPoint3D>&)>& copie);
    // Asks "MSG_QUES_009" when something was stored; on Yes the backup copy goes back in the
    // screen's place (`remis` runs on it) or the screen the dialog created is removed. True to close.
    bool ConfirmerAbandonEcran(const std::function<void(CPlanEcran&)>& remis = {});
    // The row of buttons beside "Type de plans", for a dialog's own buttons.
    QHBoxLayout* LigneOptions() const { return m_Options; }

    void RafraichirVues();

    TypeEntite m_Type;
    int m_Indice = -1;
    bool m_Exterieur = false;
    std::vector<CPoint3D> m_Points;
    std::unique_ptr<CPlanEcran> m_Sauvegarde;

private:
    std::vector<QLineEdit*> Champs() const;
    QHBoxLayout* m_Options;
};
