#pragma once
// What the two acoustic import windows share: a group box with its label, the path box the user
// may type into and the "Sélectionner" button, the OK and Annuler buttons under it, and the check
// that the path names a file that can be read.
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFormHalvane;

struct SChoixFichierResultats {
    QGroupBox* GroupBoxSelectionFichier = nullptr;
    QLabel* LabelFichier = nullptr;
    QLineEdit* EditFichier = nullptr;
    QPushButton* ButtonSelectionner = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
};

// Lays the window out: the file group, `milieu` under it when given, then OK and Annuler.
// "Sélectionner" runs `selectionner`; OK runs `ok` and closes the window when it leaves the result
// OK; Annuler closes it with Cancel. `suffixe` ends the names of the group and of its label.
SChoixFichierResultats CreerFenetreImport(TFormHalvane& fenetre, QWidget* milieu, std::function<void()> selectionner,
                                         std::function<void()> ok, const std::string& suffixe = {});

// The open dialog on result files, with the filter of that key, starting in `dossier` (empty: the
// open project's folder): the path chosen goes into the path box; a cancel leaves it and answers
// false.
bool ChoisirFichierResultats(const SChoixFichierResultats& choix, const char* cleFiltre = "LIB_FichierResultats",
                             const std::string& dossier = {});

// The path typed or chosen names a regular file that can be opened for reading.
bool FichierResultatsLisible(const std::string& chemin);
