#pragma once
// What the dialogs that define a source with receiver cells of a calculation type share (the
// calculation cases and the decay zones): the reading of the source's label and position as
// typed, and of the cell diameter of the current calculation type, which every receiver of that
// type shares. A check answers the text of its first fault, empty when what was typed is valid:
// the caller decides whether to show it. Texts are code page 1252.
#include <string>

class CProjet;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormHalvane;

struct SSourceSaisie {
    std::string Libelle;
    double X = 0, Y = 0, H = 0;
    double Puissance = 0;   // read only when the dialog has a power field
};

// The real in the edit, read with the program's decimal comma; false when it is not one (empty
// included).
bool LireReelChamp(const QLineEdit& champ, double& valeur);
// The real in the general format the dialogs show.
std::string TexteReel(double valeur);

// In this order: the label not empty (MSG_ERR_389) and holding no tab or line end, which a
// record cannot keep (MSG_LIBELLE_REFUSE); x, y, the height (MSG_ERR_384 to 386) and, when
// `puissance` is given, the power (MSG_ERR_387) read as reals; x, y and the height not negative
// (MSG_ERR_388).
std::string VerifierSourceSaisie(const QLineEdit& libelle, const QLineEdit& x, const QLineEdit& y,
                                 const QLineEdit& h, const QLineEdit* puissance, SSourceSaisie& source);

// Whether `diametre` differs from the current type's cell diameter (relative 1e-5).
bool DiametreChange(double diametre);

// The typed cell diameter: a real (MSG_ERR_231), a size a cell may have, 0 and below refused
// (MSG_ERR_232), and, when it differs from the current type's diameter, no receiver of that type
// pushed out of the building by it (MSG_ERR_233). A fault puts the current diameter back in the
// edit.
std::string VerifierDiametreSaisi(QLineEdit& edit, const CProjet& projet, double& diametre);

// When the edit holds a real other than the current diameter, asks whether every receiver of the
// type takes it (MSG_QUES_058, with the type's label); No puts the current diameter back.
void ConfirmerChangementDiametre(QLineEdit& edit, const CProjet& projet);

// Fills the choice of the edited entity: its number alone for an index of 0 or more; "Nouvelle
// source" alone for -1; "Nouvelle source" then 1 to `nombre` for -2. The first item is selected.
void RemplirChoixSource(QComboBox& choix, int indiceEdition, int nombre);

// The named controls of the source group both windows open with. The grid holds the choice and
// "Importer..." (row 0), the label (row 1), x and y (row 2) and the height (row 3, first two
// columns); the caller places the diameter, the note and its own fields. The numeric edits turn a
// typed "." into the program's decimal comma.
struct SControlesSource {
    QGridLayout* Grille;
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
    QLabel* LabelDiametreCellules;
    QLineEdit* EditDiam;
    QLabel* LabelMessageSource;
};
SControlesSource CreerControlesSource(TFormHalvane& fenetre, QGroupBox& groupe);
