#pragma once
// Levels entered by hand in the cells of one direction of a decay zone, for one band or case at a
// time; the cells stand at 3, 4, 6, 8, 12, 16 and 24 m from the zone's source. Applying changes
// the cells at once. The direction and band boxes take only their listed items.
#include <array>

#include "core/TFormHalvane.h"

class CCelluleAcoustique;
class CProjet;
class CZoneDeDecroissance;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TResultatSaisieDecroissance : public TFormHalvane {
    Q_OBJECT
public:
    TResultatSaisieDecroissance(CProjet& projet, QWidget* proprietaire = nullptr);

    // --- Handlers
    void FormShow() override;
    void ComboSourceChange();
    void ComboDirectionChange();
    void ComboCasChange();
    void ButtonAppliquerClick();

    // The chosen zone's directions that have cells, in the order x+, x-, y+, y-; the first chosen.
    void RemplirDirections();
    // One column and one visible distance label per cell of the chosen direction.
    void AjusterColonnes();
    // The entered levels of the chosen direction's cells at the chosen band or case.
    void AfficherValeurs();
    // The level in the column with one decimal; nothing when it is not entered.
    void AfficherValeur(int colonne, float niveau);
    // The level typed in the column (not entered when empty); false when it is not a number.
    bool LireValeur(int colonne, float& niveau) const;
    // The entered-level index of the chosen band or case; -1 when none is chosen.
    int IndiceNiveau() const;

    QLabel* LabelNoSource = nullptr;
    QComboBox* ComboSource = nullptr;
    QLabel* LabelLibelle = nullptr;
    QLineEdit* EditLabel = nullptr;
    QLabel* LabelDirection = nullptr;
    QComboBox* ComboDirection = nullptr;
    QLabel* LabelTraitement = nullptr;
    QComboBox* ComboCas = nullptr;
    QGroupBox* GroupBoxValeurDecrois = nullptr;
    QLabel* LabelValeursDecrois = nullptr;
    QLabel* Label3m = nullptr;
    QLabel* Label4m = nullptr;
    QLabel* Label6m = nullptr;
    QLabel* Label8m = nullptr;
    QLabel* Label12m = nullptr;
    QLabel* Label16m = nullptr;
    QLabel* Label24m = nullptr;
    QTableWidget* LineValeur1 = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonFermer = nullptr;

private:
    CZoneDeDecroissance* Zone() const;
    // The chosen direction's index, -1 when none.
    int Direction() const;
    CCelluleAcoustique* Cellule(int colonne) const;

    CProjet& m_Projet;
    std::array<QLabel*, 7> m_Distances{};   // Label3m .. Label24m
};
