#pragma once
// The skylight kind chooser: chimney or two slopes, for a new skylight on the room plane just
// picked in a view. It only hands the placement on to the dialog of the chosen kind and closes
// with that dialog's result. An acoustic project knows only chimneys: its views check TypeCheminee
// and run ButtonOKClick without showing the chooser.
#include "ui/architecture/TChoixFormePlacee.h"

class TDefinitionRepereLocal;

// Help context of the window, kept by its form.
inline constexpr int kAideDefinitionArchitecturePuitsDeLumiere = 338;

class TDefinitionArchitecturePuitsDeLumiere : public TChoixFormePlacee {
    Q_OBJECT
public:
    explicit TDefinitionArchitecturePuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    QRadioButton* TypeCheminee;
    QRadioButton* TypeDeuxPans;

    void TypeChemineeClick() { Choisir(TypeCheminee); }
    void TypeDeuxPansClick() { Choisir(TypeDeuxPans); }

    // The chooser of a view, on the frame the picker closed with OK on: skipped to the chimney in
    // an acoustic project, shown otherwise; its result.
    static int PlacerPuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire, const TDefinitionRepereLocal& repere);

protected:
    int OuvrirForme() override;
};
