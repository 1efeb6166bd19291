#pragma once
// The acoustic properties of plane faces in a project analysed by octave bands: the user creates
// or edits a property (a label, and per band 125 to 8000 Hz the absorption alpha and the
// transmission, typed as a loss in dB and kept as the coefficient tau), takes values from the
// material database or adds a material to it, and assigns properties with their transmission
// switches to the faces listed (chooser mode). Its opener sets the mode, and a geometry window
// fills the list (CPlansProprietes). Created by its opener for one modal show.
#include <array>

#include "core/TFormHalvane.h"
#include "ui/commun/ListePlansProprietes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class CHoteEdition;
class CProjet;

// Help page of the window.
inline constexpr int kAideDefinitionProprietesOctave = 22;

class TDefinitionProprietesOctave : public TFormHalvane, public CPlansProprietes {
    Q_OBJECT
public:
    static constexpr int kNbBandes = 7;   // 125, 250, 500, 1000, 2000, 4000, 8000 Hz

    // The window works on the host's project; the host repaints the views as faces are selected
    // and when the window closes.
    explicit TDefinitionProprietesOctave(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionProprietesOctave() override;

    // --- Controls
    QLabel* LabelPlans;
    QListWidget* ListePlans;   // several lines may be selected
    QLabel* LabelType;
    QComboBox* ComboType;
    QLabel* LabelLibelle;
    QLineEdit* EditLabel;
    QGroupBox* GroupBoxAbsorptionAffaiblissement;
    QLabel* LabelAbsorption;       // column headers
    QLabel* LabelAffaiblissement;
    QLabel* LabelTransmission;
    QLabel *LabelFreq125, *LabelFreq250, *LabelFreq500, *LabelFreq1000, *LabelFreq2000, *LabelFreq4000, *LabelFreq8000;
    QLineEdit *EditAbs125, *EditAbs250, *EditAbs500, *EditAbs1000, *EditAbs2000, *EditAbs4000, *EditAbs8000;
    QLineEdit *EditTrans125, *EditTrans250, *EditTrans500, *EditTrans1000, *EditTrans2000, *EditTrans4000,
        *EditTrans8000;
    // Read-only: the coefficient computed from the loss.
    QLineEdit *EditAffaib125, *EditAffaib250, *EditAffaib500, *EditAffaib1000, *EditAffaib2000, *EditAffaib4000,
        *EditAffaib8000;
    QCheckBox* CheckBoxTransmission;
    QPushButton* ButtonCopier;
    QLabel* LabelMateriaux;
    QListWidget* ListeMateriau;
    QPushButton* ButtonAjouterBase;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // The loss texts held by ButtonCopier until they are pasted.
    std::array<std::string, kNbBandes> PertesCopiees;

    // --- Handlers
    // Checks the 21 values in band order; 1 when valid, -1 after the message of the first fault.
    int VerifierValeurs();
    // Shows the check box when `visible`; the loss and coefficient columns and ButtonCopier only
    // when `active` too.
    void AfficherTransmission(bool visible, bool active);
    // Highlights the faces of the selected lines and shows what they share. Without a sender (at
    // start-up) the views are not repainted.
    void SelectionPlan(QObject* sender);
    void SelectionMateriau();
    void ComboTypeChange();
    // Per band: checks the band and colours it; a loss also gives its coefficient.
    void EditAbs125Change() { EditAbsChange(0); }
    void EditAbs250Change() { EditAbsChange(1); }
    void EditAbs500Change() { EditAbsChange(2); }
    void EditAbs1000Change() { EditAbsChange(3); }
    void EditAbs2000Change() { EditAbsChange(4); }
    void EditAbs4000Change() { EditAbsChange(5); }
    void EditAbs8000Change() { EditAbsChange(6); }
    void EditTrans125Change() { EditTransChange(0); }
    void EditTrans250Change() { EditTransChange(1); }
    void EditTrans500Change() { EditTransChange(2); }
    void EditTrans1000Change() { EditTransChange(3); }
    void EditTrans2000Change() { EditTransChange(4); }
    void EditTrans4000Change() { EditTransChange(5); }
    void EditTrans8000Change() { EditTransChange(6); }
    void CheckBoxTransmissionClick();
    // Creates or updates the property and, in chooser mode, assigns it to the selected lines; a
    // refusal sets the modal result to none.
    void ButtonAppliquerClick();
    // Applies, asks about the screens and the faces left without a property, then closes unless
    // a step kept the window open.
    void ButtonOKClick();
    void ButtonAjouterBaseClick();
    void ButtonCopierClick();

    // The band's edits and label, for the handlers and the tests.
    QLineEdit* EditAbs(int bande) const { return m_Abs[bande]; }
    QLineEdit* EditTrans(int bande) const { return m_Trans[bande]; }
    QLineEdit* EditAffaib(int bande) const { return m_Affaib[bande]; }
    QLabel* LabelFreq(int bande) const { return m_Freq[bande]; }

    void FormShow() override;

protected:
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void CreerControles();
    void Disposer();
    void EditAbsChange(int bande);
    void EditTransChange(int bande);
    // Colours the band black when alpha and tau are admissible, red otherwise; the validity.
    bool ColorerBande(int bande, double alpha, double tau);
    // The check box is shown and checked: the loss and coefficient columns take part.
    bool TransmissionAffichee() const;
    // The property index worked on: -1 a new one, else the index in the project's list.
    int IndiceTravail() const;
    // Empties the label and the 21 values.
    void EffacerValeurs();
    // The property's label, absorptions and, with the transmission shown, losses into the edits.
    void AfficherPropriete(const CProprieteAcoustique& propriete, bool pertes);
    // The label, absorptions and (transmission shown) coefficients typed, into the property.
    void LireValeurs(CProprieteAcoustique& propriete) const;
    // The typed values differ from the property's.
    bool ValeursModifiees(const CProprieteAcoustique& propriete) const;
    // Refuses a label the model cannot keep (a tab or a line end), with a message.
    bool LibelleAccepte() const;
    // Lists the database's materials again.
    void RemplirMateriaux();
    // Selects the ComboType item of the property number, item 0 when there is none.
    void ChoisirNumero(int numero);

    CHoteEdition& m_Hote;
    QHBoxLayout* m_Boutons = nullptr;   // the Appliquer / OK / Annuler bar, laid out by Disposer
    std::array<QLabel*, kNbBandes> m_Freq{};
    std::array<QLineEdit*, kNbBandes> m_Abs{};
    std::array<QLineEdit*, kNbBandes> m_Trans{};
    std::array<QLineEdit*, kNbBandes> m_Affaib{};
};
