#pragma once
// The group placement window: the new origin of a dissociable group, its rotations about the
// three axes in degrees and its scale factors. A trial copy is placed first, and a placement that
// would take interior content out of the building, exterior content into it, or leave an entity
// invalid or squashed below what the file keeps is refused with the group untouched in place. It places an imported group, or pastes a
// copy of the host's clipboard when that is the group it is given.
#include "core/TFormHalvane.h"

class CGroupeDissociable;
class CHoteEdition;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Help context of the window.
inline constexpr int kAidePositionGroupe = 31;

class TPositionGroupe : public TFormHalvane {
    Q_OBJECT
public:
    explicit TPositionGroupe(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // The group to place, set by the opener before the window is shown; the window never owns it.
    void SetGroupe(CGroupeDissociable* groupe) { Groupe = groupe; }
    CGroupeDissociable* GetGroupe() const { return Groupe; }

    // The paste of the clipboard from a view: opens the window owned by `vue` on the host's
    // clipboard, which the host pastes at the origin given. The window's result (mrCancel when
    // there is nothing to paste). The view leaves its paste mode and refreshes the menus itself.
    static int PlacerPressePapier(CHoteEdition& hote, QWidget* vue);

    // Reads the nine edits, in order; the first that is not a number, then a negative factor, is
    // refused with its message. 1 when all are valid, -1 otherwise.
    int Valider();

    // Handlers.
    void FormShow() override;
    void ButtonOKClick();

    // --- Controls
    QLabel* LabelNomDuGroupe;
    QLineEdit* EditGroupe;
    QLabel* LabelPositionOrigine;
    QLabel* LabelXGrp;
    QLabel* LabelYGrp;
    QLabel* LabelZGrp;
    QLineEdit* EditX;
    QLineEdit* EditY;
    QLineEdit* EditZ;
    QLabel* LabelRotationEnDegres;
    QLabel* LabelRxGrp;
    QLabel* LabelRyGrp;
    QLabel* LabelRzGrp;
    QLineEdit* EditRX;
    QLineEdit* EditRY;
    QLineEdit* EditRZ;
    QLabel* LabelFacteurEchelle;
    QLabel* LabelFacteurX;
    QLabel* LabelFacteurY;
    QLabel* LabelFacteurZ;
    QLineEdit* EditFX;
    QLineEdit* EditFY;
    QLineEdit* EditFZ;
    QLabel* Image1;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    CGroupeDissociable* Groupe = nullptr;

private:
    void Disposer(QHBoxLayout* boutons);

    CHoteEdition& m_Hote;
    // The values Valider read: X, Y, Z, Rx, Ry, Rz, Fx, Fy, Fz.
    double m_Valeurs[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
};
