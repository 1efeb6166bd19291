#pragma once
// The project's definition: title and subtitle, the acoustic analysis (octave bands, or 1 to 100
// treatment cases with one atmospheric absorption for all) and the current calculation type,
// with per type whether the project defines it and whether its results are up to date. It edits
// the host's open project. The domain and lighting-kind choices exist but stay hidden:
// a new project becomes acoustic, a lighting project read from a file keeps its domain.
// Created by its opener for one modal show.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CProjet;

// Help page of the window.
inline constexpr int kAideDefinitionProjet = 20;

class TDefinitionDuProjet : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionDuProjet(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionDuProjet() override;

    // --- Controls
    QLabel* LabelTitre;
    QLineEdit* Titre;
    QLabel* LabelSousTitre;
    QLineEdit* SousTitre;
    QRadioButton* RadioAcoustique;
    QRadioButton* RadioEclairage;
    QGroupBox* GroupBoxEclairage;
    QRadioButton* RadioButtonElectrique;
    QRadioButton* RadioButtonNaturel;
    QGroupBox* GroupBoxAcoustique;
    QLabel* LabelTypeCalcul;
    QComboBox* ComboBoxTypeCalcul;   // each item carries its calculation type as item data
    QGroupBox* GroupBoxTypeAnalyse;
    QRadioButton* PlusieursBandes;
    QRadioButton* PlusieursCas;
    QLabel* LabelNombreDeCas;
    QLineEdit* NombreDeCas;
    QLabel* LabelOctave1;
    QLabel* LabelOctave2;
    QLabel* LabelOctave3;
    QComboBox* Abso;                 // editable: a typed "." becomes a comma
    QLabel* LabelProjetsDefinis;
    QFrame* PanelProjetsDefinis;     // disabled: the boxes only show
    QCheckBox* CheckBoxPropagationDefini;
    QCheckBox* CheckBoxDL2Defini;
    QCheckBox* CheckBoxTrDefini;
    QCheckBox* CheckBoxD2SDefini;
    QCheckBox* CheckBoxDNDefini;
    QLabel* LabelProjetsCalcules;
    QFrame* PanelProjetsCalcules;
    QCheckBox* CheckBoxPropagationCalcule;
    QCheckBox* CheckBoxDL2Calcule;
    QCheckBox* CheckBoxTrCalcule;
    QCheckBox* CheckBoxD2SCalcule;
    QCheckBox* CheckBoxDNCalcule;
    QFrame* PanelAction;
    QPushButton* ButtonDefaut;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonAide;
    QPushButton* ButtonOK;

    // --- Handlers. A radio button checked by the program runs its handler, as a click does.
    void RadioAcoustiqueClick();
    void RadioEclairageClick();
    void PlusieursBandesClick();
    void PlusieursCasClick();
    // Tr, D2S and DN are computed in octave analysis only.
    void ComboBoxTypeCalculChange();
    void ButtonDefautClick();
    // Checks the entries and writes them into the project; a refusal or a "No" keeps the window
    // open with the user's entries and leaves the project as it was.
    void ButtonOKClick();

protected:
    void FormShow() override;

private:
    // Gives the row of the action panel's buttons, which Disposer places.
    QHBoxLayout* CreerControles();
    void Disposer(QHBoxLayout* boutons);
    // The case controls follow the analysis chosen.
    void ActiverCas(bool actif);
    // Selects the type item whose data is `type`.
    void ChoisirType(int type);
    // The project's cases and absorption into their controls.
    void AfficherCas(const CProjet& projet);
    // A question of the window, answered Yes or not.
    static bool Confirmer(const char* cle);

    CHoteEdition& m_Hote;
};
