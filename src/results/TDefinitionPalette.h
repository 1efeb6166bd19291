#pragma once
// The palette dialog: edits the program's one map palette in place (kind, key colours, custom
// colours), loads and saves named palette files, writes the default palette file on OK and reads
// it back on Annuler. Colours are picked through the services' colour dialog, files through their
// file dialogs. The modal result is mrOk only when OK wrote the default file.
#include <string>

#include "core/TFormHalvane.h"

class CSerieGrilleCouleur;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TRadioGroup;

class TDefinitionPalette : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionPalette(QWidget* proprietaire = nullptr);

    TRadioGroup* RadioGroupChoixTypePalette;
    QGroupBox* GroupBoxAutomatique;
    QLabel* LabelCouleurHaut;
    QLabel* LabelCouleurIntermediaire;
    QLabel* LabelCouleurBas;
    QLabel* LabelHaut;
    QLabel* LabelBas;
    QCheckBox* CheckBoxUtiliserCouleurIntermediaire;
    QTableWidget* DrawGridCouleursAuto;
    QPushButton* ButtonInverserPaletteAuto;
    QPushButton* ButtonPaletteDefaut;
    QGroupBox* GroupBoxPerso;
    QTableWidget* DrawGridCouleursPerso;
    QPushButton* ButtonMonter;
    QPushButton* ButtonDescendre;
    QPushButton* ButtonInverserPalettePerso;
    QPushButton* ButtonOuvrir;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Handlers.
    void RadioGroupChoixTypePaletteClick();
    void LabelCouleurHautDblClick() { EditerCouleurCle(0, LabelCouleurHaut); }
    void LabelCouleurIntermediaireDblClick() { EditerCouleurCle(1, LabelCouleurIntermediaire); }
    void LabelCouleurBasDblClick() { EditerCouleurCle(2, LabelCouleurBas); }
    void CheckBoxUtiliserCouleurIntermediaireClick();
    void DrawGridCouleursAutoDrawCell(int ligne);
    void ButtonInverserPaletteAutoClick();
    void ButtonPaletteDefautClick();
    void DrawGridCouleursPersoDrawCell(int ligne);
    void DrawGridCouleursPersoDblClick();
    void ButtonMonterClick() { DeplacerCouleurPersonnalisee(-1); }
    void ButtonDescendreClick() { DeplacerCouleurPersonnalisee(+1); }
    void ButtonInverserPalettePersoClick();
    void ButtonOuvrirClick();
    void ButtonEnregistrerClick();
    void ButtonOKClick();
    void ButtonAnnulerClick();

    void AfficherCouleurs();
    void ActiverSelonType();
    void DeplacerCouleurPersonnalisee(int sens);

    // The colour a key label is painted with (Windows value).
    static int CouleurLabel(const QLabel* label);
    int LigneSelectionnee() const;
    void SelectionnerLigne(int ligne);

    // True when the file holds a palette: 29 integers, the first a kind from 0 to 2.
    static bool EstFichierPalette(const std::string& chemin);

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void EditerCouleurCle(int indice, QLabel* label);
    static void PeindreLabel(QLabel* label, int couleur);
    void CocherIntermediaireSansEffet(bool coche);
    void RepeindreDegrade();
    void RepeindrePerso();
};

// Shows the palette dialog over `proprietaire`, modally through the services. Accepted: a graded
// palette's key colours are given to the map's scale `echelle`, and true is returned.
bool PersonnaliserPalette(QWidget* proprietaire, CSerieGrilleCouleur* echelle);
