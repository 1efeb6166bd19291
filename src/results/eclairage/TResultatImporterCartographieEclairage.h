#pragma once
// Imports a lighting result file (an artificial-lighting illuminance file, or one natural
// component: sky, direct sun or indirect sun) and combines it with the map the grids hold: added
// to it, subtracted from it, compared with it as a relative difference in percent, or put in its
// place. The grids change only when the file holds exactly the project's values; the project then
// records the combination as its map kind and that the map was imported. A sky import recomputes
// the daylight factors.
#include "core/TFormHalvane.h"
#include "results/acoustique/ChoixFichierResultats.h"

class CHoteEdition;
class QGroupBox;
class QRadioButton;

// Help page of the window.
inline constexpr int kAideImporterCartographieEclairage = 510;

class TResultatImporterCartographieEclairage : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatImporterCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // --- Handlers
    void FormShow() override;
    void ButtonSelectionnerClick();
    void ButtonOKClick();

    // The natural component a path names, tested on the whole path whatever the case: 0 sky
    // ("EclairCiel"), 2 indirect sun ("EclairSoleil_ind"), 1 direct sun ("EclairSoleil"), -1 none.
    static int DevinerComposante(const std::string& chemin);
    // The ticked operation as a map kind, tested in the order Ajouter, Soustraire, Ecart relatif,
    // Remplacer: 0 sum, 1 difference, 2 relative difference, 3 imported.
    int CodeOperation() const;
    // The ticked component (0 sky, 1 direct sun, 2 indirect sun), -1 when none is.
    int ComposanteChoisie() const;

    QGroupBox* GroupBoxSelectionFichierEclair = nullptr;
    QLabel* LabelFichierEclair = nullptr;
    QLineEdit* EditFichier = nullptr;
    QPushButton* ButtonSelectionner = nullptr;
    QGroupBox* GroupBoxTypeResultats = nullptr;
    QRadioButton* RadioButtonResultatsCiel = nullptr;
    QRadioButton* RadioButtonResultatsSoleilDirect = nullptr;
    QRadioButton* RadioButtonResultatsSoleilIndirect = nullptr;
    QGroupBox* GroupBoxOperationEclair = nullptr;
    QRadioButton* RadioButtonAjouterEclair = nullptr;
    QRadioButton* RadioButtonSoustraireEclair = nullptr;
    QRadioButton* RadioButtonEcartRelatifEclair = nullptr;
    QRadioButton* RadioButtonRemplacerEclair = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

private:
    // Checks the component radio of `composante` (-1: none).
    void CocherComposante(int composante);

    CHoteEdition& m_Hote;
    SChoixFichierResultats m_Choix;
};
