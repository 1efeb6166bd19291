#pragma once
// The two windows that edit the project's background noise: per octave band (seven levels, their
// A-weighted total, and the background noises of the reference database to start from or to add
// to), and per treatment case (one level per case in a grid). Calculations stop once the level
// falls to the background noise.
//
// Neither window edits the project's noise in place: OK installs a new one when the label or a
// level changed, and leaves the project untouched (not even marked) otherwise. The controls are
// the windows' only state. Both work on the project open in the host that opens them.
#include <array>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

inline constexpr int kNbBandesBruitDeFond = 7;

class TDefinitionBruitDeFondOctave : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionBruitDeFondOctave(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionBruitDeFondOctave() override;

    QLabel* LabelBruitDeFond;
    QListWidget* ListeBruitsDeFond;   // the database's labels, in database order
    QLabel* LabelLibelle;
    QLineEdit* EditLabel;
    QGroupBox* GroupBoxNiveauxLp;
    std::array<QLabel*, kNbBandesBruitDeFond> LabelsFreq{};
    // EditNiveau125 .. EditNiveau8000, band index 0 to 6.
    std::array<QLineEdit*, kNbBandesBruitDeFond> EditsNiveau{};
    QLabel* LabelNiveauGlobal;
    QLineEdit* EditNiveauGlobal;   // read-only: the A-weighted total, never stored
    QLabel* LabelMessageBruitDeFond;
    QPushButton* ButtonAjouterBase;
    QPushButton* ButtonEffacer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Handlers.
    void FormShow() override;
    // Takes the database entry selected in the list into the label and the levels.
    void SelectionBruitDeFond();
    // The total follows every change of a level: emptied while a level is not a real.
    void EditNiveauChange();
    void ButtonAjouterBaseClick();
    void ButtonEffacerClick();
    void ButtonOKClick();
    // Every level and the total must be reals; 1, or -1 after the message of the first that is not.
    int VerifierNiveaux();

private:
    // The database's labels in place of the list's lines, none selected.
    void RemplirListe();
    void AfficherNiveaux(const std::vector<double>& niveaux);

    CProjet& m_Projet;
};

class TDefinitionBruitDeFondCas : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionBruitDeFondCas(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionBruitDeFondCas() override;

    QLabel* LabelLibelle;
    QLineEdit* EditLabel;
    QGroupBox* GroupBoxNiveauxLp;
    // Column 0 (fixed) names the case, column 1 holds its level in dB; row r is case r + 1.
    QTableWidget* StringGridNiveaux;
    QLabel* LabelMessageBruitDeFond;
    QPushButton* ButtonEffacer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    void FormShow() override;
    void ButtonEffacerClick();
    void ButtonOKClick();
    // Every level cell must be a real; 1, or -1 after the message naming the first bad case.
    int VerifierNiveaux();

    std::string TexteNiveau(int ligne) const;
    // Writes a level cell as the user would.
    void SaisirNiveau(int ligne, const std::string& texte);

private:
    CProjet& m_Projet;
};
