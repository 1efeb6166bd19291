#pragma once
// The profile chooser: circle, arc or polyline, for a new profile on the support plane just picked
// in a view. Shown in every project.
#include "ui/architecture/TChoixFormePlacee.h"

class CHoteEdition;
class TDefinitionRepereLocal;

// Help context of the window.
inline constexpr int kAideDefinitionArchitectureProfile = 9;

class TDefinitionArchitectureProfile : public TChoixFormePlacee {
    Q_OBJECT
public:
    explicit TDefinitionArchitectureProfile(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    QRadioButton* Cercle;
    QRadioButton* ArcDeCercle;
    QRadioButton* LigneCourbe;

    void CercleClick() { Choisir(Cercle); }
    void ArcDeCercleClick() { Choisir(ArcDeCercle); }
    void LigneCourbeClick() { Choisir(LigneCourbe); }

    // The chooser of a view, on the frame the picker closed with OK on; its result.
    static int PlacerProfile(CHoteEdition& hote, QWidget* proprietaire, const TDefinitionRepereLocal& repere);

protected:
    void FormShow() override;
    int OuvrirForme() override;
};
