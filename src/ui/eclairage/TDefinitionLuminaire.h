#pragma once
// The small window that names a new luminaire before the light source dialog saves it: its type,
// brand and model, each box offering the values already used in the catalogue's file names (the
// reference is the source's label). The opener sets the three proposed values, shows the window
// and reads them back after OK; type and brand come back in upper case, all three without the
// blanks around them. Created by its opener for one modal show.
#include <string>

#include "core/TFormHalvane.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What is typed into the edit shows in upper case, as in the luminaire's name.
void SaisieMajuscules(QLineEdit* edit);

// Help page of the window.
inline constexpr int kAideDefinitionLuminaire = 336;

class TDefinitionLuminaire : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionLuminaire(QWidget* proprietaire = nullptr);
    ~TDefinitionLuminaire() override;

    // In: the values proposed; out after OK: the values chosen.
    std::string TypeLuminaire;
    std::string MarqueLuminaire;
    std::string ModeleLuminaire;

    // --- Controls
    QLabel* LabelTypeLuminaire;
    QComboBox* ComboBoxTypeLuminaire;     // upper case
    QLabel* LabelMarqueLuminaire;
    QComboBox* ComboBoxMarqueLuminaire;   // upper case
    QLabel* LabelModeleLuminaire;
    QComboBox* ComboBoxModeleLuminaire;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    // Fills the boxes from the catalogue's file names and selects the proposed values.
    void FormShow() override;
    // Takes the three values; an empty one, or one that cannot be part of a file name, is refused
    // and the window stays open.
    void ButtonOKClick();

private:
    // The box's text without the blanks around it, or a refusal (key shown) with false.
    bool Prendre(QComboBox* boite, const char* cleVide, bool majuscules, std::string& valeur);
};
