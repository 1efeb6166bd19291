#pragma once
// The plane-property window of a project analysed by treatment cases: it creates and edits the
// project's acoustic properties, one absorption coefficient and one transmission coefficient per
// case, and gives them with their transmission switches to plane faces. Its grid holds one row
// per case: the case, alpha, the transmission loss in dB and the coefficient computed from it
// (the last two only while the selected faces transmit). A database band can be taken into the
// selected rows through the element picker.
//
// Opened modally by its opener (see CPlansProprietes for the modes and what the opener sets and
// reads back); what "Appliquer" wrote stays when the window is then cancelled.
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "ui/commun/ListePlansProprietes.h"

class CProjet;
class CProprieteAcoustique;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class CHoteEdition;

class TDefinitionProprietesCas : public TFormHalvane, public CPlansProprietes {
    Q_OBJECT
public:
    // Columns of the grid.
    enum { COL_CAS = 0, COL_ABSORPTION = 1, COL_AFFAIBLISSEMENT = 2, COL_TRANSMISSION = 3 };

    // The window works on the host's project; the host repaints the views as faces are selected
    // and when the window closes.
    explicit TDefinitionProprietesCas(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionProprietesCas() override;

    QLabel* LabelListePlans;
    QListWidget* ListePlans;   // several lines may be selected
    QLabel* LabelTypeDePlan;
    QComboBox* ComboType;
    QLabel* LabelLibelle;
    QLineEdit* EditLabel;
    QGroupBox* GroupBoxAbsorptionAffaiblissement;
    QTableWidget* StringGridAbsorptionAffaiblissement;   // one row per case; see the column enum
    QCheckBox* CheckBoxTransmission;
    QPushButton* ButtonDupliquerCol1;
    QPushButton* ButtonDupliquerCol2;
    QPushButton* ButtonCopier;
    QLabel* LabelMateriaux;
    QListWidget* ListeMateriau;   // the database materials, in database order
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // The loss column kept by "Copier", one text per case; it lives as long as the window.
    std::vector<std::string> PertesCopiees;

    // 4 while the transmission columns are shown, else 2.
    int NbColonnes() const { return m_QuatreColonnes ? 4 : 2; }

    // Handlers.
    void FormShow() override;
    void FormClose() override;
    // Highlights the selected faces and shows what they share; `depuisListe`: the user changed
    // the selection, so the views are repainted.
    void SelectionPlan(bool depuisListe = true);
    // Takes one band of the database material selected in ListeMateriau into the selected rows.
    void SelectionMateriau();
    void ComboTypeChange();
    void CheckBoxTransmissionClick();
    void ButtonAppliquerClick();
    void ButtonOKClick();
    void ButtonDupliquerCol1Click() { Dupliquer(COL_ABSORPTION); }
    void ButtonDupliquerCol2Click() { Dupliquer(COL_AFFAIBLISSEMENT); }
    void ButtonCopierClick();
    // The edit hook of a cell: a loss typed in column 2 gives the coefficient of column 3, which
    // is emptied when the loss is not a number. The grid is then redrawn.
    void StringGridAbsorptionAffaiblissementSetEditText(int ligne, int colonne);
    // The colours of one cell: red for a row out of range (which also disables ListePlans), grey
    // for the computed coefficient, black otherwise.
    void StringGridAbsorptionAffaiblissementDrawCell(int ligne, int colonne);

    void AfficherTransmission(bool visible, bool active);
    // Every value cell shown must be a real (MSG_ERR_192) and every row in range (MSG_ERR_602);
    // 1 then, and ListePlans is enabled again; -1 after the message.
    int VerifierValeurs();

private:
    // The property index the window works on: the edited one, or the combo's choice in the
    // chooser; -1 for a new property.
    int IndiceTravail() const;
    // Writes a cell without running the edit hook.
    void EcrireCellule(int ligne, int colonne, const std::string& texte);
    // Writes a cell as the user would: the edit hook runs.
    void SaisirCellule(int ligne, int colonne, const std::string& texte);
    std::string TexteCellule(int ligne, int colonne) const;
    void ViderValeurs();
    void AfficherPropriete(const CProprieteAcoustique& propriete);
    void RedessinerGrille();
    // Whether the row's values are out of range (texts that are not numbers count as 0).
    bool LigneHorsLimites(int ligne) const;
    void Dupliquer(int colonne);
    // The rows of the grid's selection, else the current row.
    std::vector<int> LignesChoisies() const;
    // Gives the property to the selected lines (asking once before replacing another) and, from
    // the main menu, writes the lines that took it into their entities.
    void AffecterAuxLignes(CProprieteAcoustique* propriete);

    CHoteEdition& m_Hote;
    CProjet& m_Projet;
    bool m_QuatreColonnes = false;
    bool m_Remplissage = false;   // cells written by the window, not typed: no edit hook
};
