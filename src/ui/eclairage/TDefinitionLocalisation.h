#pragma once
// The site location of a natural-lighting project: a city picked from the city list (which
// gives its coordinates) or typed freely, latitude and longitude, standard meridian, date, sky,
// ground reflection, building orientation and standard time. OK installs a new location in the
// host's project.
//
// One dialog serves the whole run: its first opener creates it without owner and keeps it, so
// the city list is read once; the fields are filled again at every show.
#include <vector>

#include "core/TFormHalvane.h"
#include "ui/eclairage/ListeVilles.h"

class CHoteEdition;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Help page of the dialog.
inline constexpr int kAideDefinitionLocalisation = 341;

class TDefinitionLocalisation : public TFormHalvane {
    Q_OBJECT
public:
    // Reads the city list of the installation; a list that cannot be read leaves the city box
    // empty, and the coordinates can still be typed.
    explicit TDefinitionLocalisation(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // --- Controls
    QLabel* LabelVille;
    QComboBox* ComboBoxVilles;   // editable; its items are the cities of the list, in file order
    QLabel* LabelLatitude;
    QLineEdit* EditLatitude;
    QLabel* LabelLongitude;
    QLineEdit* EditLongitude;
    QLabel* LabelDegresDecimaux;
    QLabel* LabelMeridienStandard;
    QLineEdit* EditMeridienStandard;
    QLabel* LabelDate;
    QDateEdit* DateTimePickerDate;
    QLabel* LabelTypeCiel;
    QRadioButton* RadioButtonSerein;
    QRadioButton* RadioButtonPartiellementCouvert;
    QRadioButton* RadioButtonCouvert;
    QLabel* LabelCoefReflexionSol;
    QLineEdit* EditCoefReflexionSol;
    QLabel* LabelOrientationBatiment;
    QLineEdit* EditOrientationBatiment;
    QLabel* LabelTempsStandard;
    QLineEdit* EditTempsStandard;
    QLabel* ImageOrientation;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // The cities of the list, indexed like the items of ComboBoxVilles.
    const std::vector<SVille>& Villes() const { return m_Villes; }

    // --- Handlers
    // The picked city's coordinates into the two edits; typed text changes nothing else.
    void ComboBoxVillesChange();
    // Checks every field (the first fault shows its message and keeps the dialog open), then
    // installs the new location in the project and redraws the views zoomed to the whole.
    void ButtonOKClick();

protected:
    // The project's location into the fields, or the blank form (meridian -15, today).
    void FormShow() override;

private:
    void CreerControles();
    // The sky radio button checked: 0, 1, 2, or -1.
    int TypeDeCiel() const;

    CHoteEdition& m_Hote;
    std::vector<SVille> m_Villes;
};
