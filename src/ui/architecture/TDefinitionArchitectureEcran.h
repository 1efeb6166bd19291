#pragma once
// The screen chooser: the user picks the shape of a new screen and the chooser opens that
// shape's dialog, whose result becomes its own. An acoustic project knows only rectangular
// screens: its views call RectangleClick and ButtonOKClick without showing the chooser, which
// then never shows itself.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QPushButton;
class QRadioButton;

class TDefinitionArchitectureEcran : public TFormHalvane {
    Q_OBJECT
public:
    // `hote`: whoever opens the chooser, handed on to the shape dialog.
    explicit TDefinitionArchitectureEcran(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionArchitectureEcran() override;

    // The new screen stands outside the building.
    void SetExterieur(bool exterieur) { m_Exterieur = exterieur; }
    bool Exterieur() const { return m_Exterieur; }

    // --- Controls: each shape in a group box of its own, so the handlers keep one selected.
    QRadioButton* Rectangle;
    QRadioButton* Trapeze;
    QRadioButton* Triangle;
    QRadioButton* Cercle;
    QRadioButton* Cylindre;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    void RectangleClick() { Choisir(Rectangle); }
    void TrapezeClick() { Choisir(Trapeze); }
    void TriangleClick() { Choisir(Triangle); }
    void CercleClick() { Choisir(Cercle); }
    void CylindreClick() { Choisir(Cylindre); }
    // Opens the dialog of the first shape selected for a new screen and takes its result.
    void ButtonOKClick();

    // The chooser of a view: shown in a lighting project, skipped to the rectangle in an
    // acoustic one. The chooser's result.
    static int PlacerEcran(CHoteEdition& hote, QWidget* proprietaire, bool exterieur);

protected:
    void FormShow() override;

private:
    void Choisir(QRadioButton* forme);

    CHoteEdition& m_Hote;
    bool m_Exterieur = false;
};
