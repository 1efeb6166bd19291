#pragma once
// Levels entered by hand in the receiver cells of the acoustic map, band by band or case by case,
// kept in ".car" files. Every applied value changes the cells at once; there is no undo. The
// dB(A) row of octave analysis is held by the cells but is not part of the files.
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CProjet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TResultatSaisieCartographieAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    TResultatSaisieCartographieAcoustique(CProjet& projet, QWidget* proprietaire = nullptr);

    // --- Handlers
    void FormShow() override;
    void TableauTraitementClick();
    void ButtonAppliquerClick();
    void ButtonOuvrirClick();
    void ButtonEnregistrerClick();

    // Column 4 of every cell: the level entered at every selected band or case when they are all
    // equal (empty when not entered), "?" when they differ.
    void AfficherNiveaux();

    // The selected rows of a grid, in order.
    static std::vector<int> LignesChoisies(const QTableWidget* grille);

    QLabel* LabelCellule = nullptr;
    QLabel* LabelCellX = nullptr;
    QLabel* LabelCellY = nullptr;
    QLabel* LabelCellZ = nullptr;
    QLabel* LabelCellNiveau = nullptr;
    QTableWidget* CartographieSaisie = nullptr;
    QLabel* LabelTraitement = nullptr;
    QTableWidget* TableauTraitement = nullptr;
    QGroupBox* GroupBoxAffectationValeur = nullptr;
    QLabel* LabelNiveau = nullptr;
    QLineEdit* EditPuissance = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonOuvrir = nullptr;
    QPushButton* ButtonEnregistrer = nullptr;
    QPushButton* ButtonFermer = nullptr;

private:
    // Each column of the cells as wide as its design width, its title and its cells need, its
    // title as wide as it; the grid as wide as its columns.
    void DimensionnerColonnes();
    // The ".car" file proposed beside the project.
    std::string FichierPropose() const;

    CProjet& m_Projet;
};
