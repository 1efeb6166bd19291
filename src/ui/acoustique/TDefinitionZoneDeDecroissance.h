#pragma once
// The decay zones of the DL2 calculation: a pink-noise source (label, position, sound power in
// dB Lin) and up to four directions (x+, x-, y+, y-) along which the zone lays its receiver cells,
// each up to a length of at most 24 m. The window also sets the cell diameter that every decay
// zone shares; a changed diameter reaches the project only with an accepted zone.
//
// The window works on its host's project. The opener sets the mode (SetIndiceEdition: a zone's
// index, -1 for a new zone, -2 to choose in the window) and shows it modally: OK after a zone was
// added or replaced, Cancel otherwise.
#include <memory>
#include <string>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class TImporterSourceRecepteur;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDefinitionZoneDeDecroissance : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionZoneDeDecroissance(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionZoneDeDecroissance() override;

    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QGroupBox* GroupBoxDefinitionSource;
    QLabel* LabelNoSource;
    QComboBox* ComboSource;
    QPushButton* ButtonImporter;
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;
    QLabel* LabelXSource;
    QLineEdit* EditX;
    QLabel* LabelYSource;
    QLineEdit* EditY;
    QLabel* LabelHauteur;
    QLineEdit* EditH;
    QLabel* LabelPuissanceSourceZD;
    QLineEdit* EditPuissance;
    QLabel* LabelDiametreCellules;
    QLineEdit* EditDiam;
    QLabel* LabelMessageSource;   // octave analysis only
    QGroupBox* GroupBoxDirections;
    QCheckBox* Xplus;
    QCheckBox* Xmoins;
    QCheckBox* Yplus;
    QCheckBox* Ymoins;
    QLabel* LabelLongueurMaxi;
    QLineEdit* EditXPlus;   // each enabled while its box is ticked
    QLineEdit* EditXMoins;
    QLineEdit* EditYPlus;
    QLineEdit* EditYMoins;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    TImporterSourceRecepteur& Importateur() { return *m_Importateur; }

    // --- Handlers
    void FormShow() override;
    void ComboSourceChange();
    void ButtonOKClick();
    void ButtonImporterClick();
    void XplusClick();
    void XmoinsClick();
    void YplusClick();
    void YmoinsClick();
    // 1 when every field is valid; -1 after the message of the first fault.
    int VerifierSaisie();

private:
    int IndiceChoisi() const;

    CHoteEdition& m_Hote;
    int IndiceEdition = -2;
    std::unique_ptr<TImporterSourceRecepteur> m_Importateur;
};
