#pragma once
// The picker of one octave band of a reference database entry: it shows the seven band values of
// a source type (its sound power levels) or of a material (its absorption and transmission
// coefficients), and OK hands back the values of the band whose row is selected. The per-case
// dialogs use it to take a case value from a band value; the opener writes what it receives.
//
// The opener sets Mode and IndiceElement (the position, in the database list of that kind, of
// the first item selected in its own list; -1 when none is), shows the picker modally through the
// services and reads Valeur1 (and Valeur2 for a material) only after OK. With no element to show
// the picker says so, OK is disabled and only "Annuler" closes it.
#include "core/TFormHalvane.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TSelectionElementOctave : public TFormHalvane {
    Q_OBJECT
public:
    // What the picker shows.
    enum { MODE_TYPE_SOURCE = 0, MODE_MATERIAU = 1 };

    explicit TSelectionElementOctave(QWidget* parent = nullptr);

    QLabel* LabelEntite;
    QLineEdit* EditLabel;   // read-only
    QLabel* LabelFrequence;
    QLabel* LabelElement1;
    QLabel* LabelElement2;
    QTableWidget* StringGridTableau;   // column 0 the band, then one column per value; read-only
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    int Mode = MODE_MATERIAU;
    int IndiceElement = -1;
    // After OK: the band's level in dB (source type) or absorption coefficient (material), and
    // the band's transmission coefficient (material only). 0 until OK stores them.
    double Valeur1 = 0;
    double Valeur2 = 0;

    void FormShow() override;
    void ButtonOKClick();

private:
    // Puts the seven band rows in the table, with `valeurs(band)` filling the value columns.
    template <typename Valeurs>
    void RemplirBandes(Valeurs valeurs);
    // The real shown in that cell of the selected row; 0 when it is not one.
    double ValeurAffichee(int colonne) const;
    // Each column as wide as its heading above it, its title and its values, never below its
    // usual width; rows as high as a line of text, the seven of them in view.
    void AjusterTableau();

    QGridLayout* m_Titres = nullptr;   // the element's name, then the headings over the columns
};
