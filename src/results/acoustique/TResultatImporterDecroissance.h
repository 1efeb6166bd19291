#pragma once
// Imports a decay (DL2) result file as the entered levels of the decay zones' cells, beside their
// computed levels. Levels already entered are only replaced once the user agrees. The reader
// reads the whole file before changing anything, so a refused file leaves every zone as it was.
#include "core/TFormHalvane.h"
#include "results/acoustique/ChoixFichierResultats.h"

class CProjet;
class QPushButton;

class TResultatImporterDecroissance : public TFormHalvane {
    Q_OBJECT
public:
    TResultatImporterDecroissance(CProjet& projet, QWidget* proprietaire = nullptr);

    // --- Handlers
    void ButtonSelectionnerClick();
    void ButtonOKClick();

    // Some decay zone holds an entered level: the import would replace it.
    bool NiveauxSaisisPresents() const;

    QGroupBox* GroupBoxSelectionFichier = nullptr;
    QLabel* LabelFichier = nullptr;
    QLineEdit* EditFichier = nullptr;
    QPushButton* ButtonSelectionner = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

private:
    CProjet& m_Projet;
    SChoixFichierResultats m_Choix;
};
