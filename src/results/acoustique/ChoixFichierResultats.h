#pragma once
// The file choice that the two acoustic import windows share: a group box with its label, the
// path box the user may type into and the "Sélectionner" button, and the check that the path
// names a file that can be read.
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct SChoixFichierResultats {
    QGroupBox* GroupBoxSelectionFichier = nullptr;
    QLabel* LabelFichier = nullptr;
    QLineEdit* EditFichier = nullptr;
    QPushButton* ButtonSelectionner = nullptr;
};

// Builds the group and its controls, laid out, as children of `fenetre`.
SChoixFichierResultats CreerChoixFichierResultats(QWidget* fenetre);

// The open dialog on result files: the path chosen goes into the path box; a cancel leaves it.
void ChoisirFichierResultats(const SChoixFichierResultats& choix);

// The path typed or chosen names a regular file that can be opened for reading.
bool FichierResultatsLisible(const std::string& chemin);
