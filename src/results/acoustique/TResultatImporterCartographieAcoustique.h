#pragma once
// Imports an acoustic map from a file in the layout of the engine's per-source levels and
// combines it with the map the receiver cells hold: added to it, subtracted from it, put in its
// place or compared with it as a relative difference. The cells take the combined map only when
// the file was read whole and every combined value could be computed; the project then records
// the map's nature and that it was imported. Nothing is written to any file.
#include "calculation/CartographieImportee.h"
#include "core/TFormHalvane.h"
#include "results/acoustique/ChoixFichierResultats.h"

class CProjet;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TResultatImporterCartographieAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    TResultatImporterCartographieAcoustique(CProjet& projet, QWidget* proprietaire = nullptr);

    // --- Handlers
    void ButtonSelectionnerClick();
    void ButtonOKClick();

    // The file read into one list per receiver cell: 1, or -1.
    int LireCartographie(const std::string& chemin, CartographieImportee& carte);
    // The chosen operation applied to the cells' levels, into new tables and totals; a failing
    // step shows its message. On success the project's map nature is the operation's: 1, or -1.
    int CombinerCartographies(const CartographieImportee& carte, SCartographieCombinee& combinee);
    // The ticked operation, tested in the order Ajouter, Soustraire, Ecart relatif, Remplacer.
    OperationCartographie Operation() const;

    QGroupBox* GroupBoxSelectionFichier = nullptr;
    QLabel* LabelFichier = nullptr;
    QLineEdit* EditFichier = nullptr;
    QPushButton* ButtonSelectionner = nullptr;
    QGroupBox* GroupBoxOperation = nullptr;
    QRadioButton* RadioButtonAjouter = nullptr;
    QRadioButton* RadioButtonSoustraire = nullptr;
    QRadioButton* RadioButtonRemplacer = nullptr;
    QRadioButton* RadioButtonEcartRelatif = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

private:
    CProjet& m_Projet;
    SChoixFichierResultats m_Choix;
};
