#pragma once
// The export of a dissociable group: the window lists the project's groups that can be exported,
// shows the chosen one's name and highlights it in the views, then writes it to a group file
// chosen through the save dialog of the services. Created by the main window for one modal show,
// then destroyed.
#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TSelectionGroupe : public TFormHalvane {
    Q_OBJECT
public:
    // The host's project must be open.
    explicit TSelectionGroupe(CHoteEdition& hote, QWidget* parent = nullptr);

    QLabel* LabelGroupe;
    QComboBox* ComboGroupe;   // item text: the group's position in the project's list, from 1
    QLabel* LabelNom;
    QLineEdit* EditNom;       // read-only: the user name of the chosen group
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Lists the valid groups and chooses the first.
    void FormShow() override;
    // Shows the chosen group's name and selects it, alone, in the views.
    void ComboGroupeChange();
    // Asks for the file and writes the chosen group to it. A cancelled file choice or a refused
    // overwrite keeps the window open; with no group listed nothing is written.
    void ButtonOKClick();
    // Whatever the result, nothing stays selected.
    void FormClose() override;

    // The chosen group's index in the project's list of dissociable groups; -1 when none.
    int IndiceChoisi() const;

private:
    void Disposer(QHBoxLayout* boutons);

    CHoteEdition& m_Hote;
    CProjet& m_Projet;
};
