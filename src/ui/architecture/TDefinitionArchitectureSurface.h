#pragma once
// The included-surface chooser: rectangle, trapezoid or disc, for a new surface on the support
// plane just picked in a view. An acoustic project knows only rectangles: its views call
// RectangleClick and ButtonOKClick without showing the chooser.
#include "ui/architecture/TChoixFormePlacee.h"

class TDefinitionRepereLocal;

// Help context of the window, kept by its form.
inline constexpr int kAideDefinitionArchitectureSurface = 312;

class TDefinitionArchitectureSurface : public TChoixFormePlacee {
    Q_OBJECT
public:
    explicit TDefinitionArchitectureSurface(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // The entity name of the support, handed to the shape dialog's Numero.
    std::string Numero;

    QRadioButton* Rectangle;
    QRadioButton* Trapeze;
    QRadioButton* Cercle;

    void RectangleClick() { Choisir(Rectangle); }
    void TrapezeClick() { Choisir(Trapeze); }
    void CercleClick() { Choisir(Cercle); }

    // The chooser of a view, on the frame the picker closed with OK on: skipped to the rectangle
    // in an acoustic project, shown otherwise; its result.
    static int PlacerSurface(CHoteEdition& hote, QWidget* proprietaire, const TDefinitionRepereLocal& repere);

protected:
    void FormShow() override;
    int OuvrirForme() override;
};
