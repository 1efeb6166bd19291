#pragma once
// The receiver cells of the propagation map: cubes of one side, the cell diameter of the current
// calculation type, around a centre. The user places one cell or, with the grid fields filled in,
// a regular 3-D grid of cells, and sets the diameter, which resizes every cell of the type.
// "Appliquer" writes the project and the window stays open; "Quitter" closes it.
//
// The window works on its host's project and tells the host's views what changed. The opener
// sets the mode with SetIndiceEdition: a cell's index in the project's list, or -1 for a new cell
// at the point the host last picked in a view.
#include <cstdint>

#include "core/TFormHalvane.h"
#include "ui/acoustique/SaisieReseau.h"

class CHoteEdition;
class CProjet;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionRecepteurAcoustique = 24;

class TDefinitionRecepteurAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    // Grids whose size (SReseau::Etendue) is above this ask first.
    static constexpr std::int64_t kEtendueSansQuestion = 100;

    explicit TDefinitionRecepteurAcoustique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionRecepteurAcoustique() override;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }

    // --- Controls
    QLabel* LabelDiametreCellule;
    QLineEdit* EditDiam;
    QFrame* Bevel3;
    QLabel* LabelPositionCellule;
    QLabel* LabelXCellule;
    QLineEdit* EditX;
    QLabel* LabelYCellule;
    QLineEdit* EditY;
    QLabel* LabelHauteurCellule;
    QLineEdit* EditH;
    QFrame* Bevel4;
    QLabel* LabelReseauCellules;
    QLabel *LabelDeltaX, *LabelDeltaY, *LabelDeltaZ;
    QLineEdit *EditDeltaX, *EditDeltaY, *EditDeltaZ;
    QLabel *LabelNombreCellulesX, *LabelNombreCellulesY, *LabelNombreCellulesZ;
    QLineEdit *EditNombreX, *EditNombreY, *EditNombreZ;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonQuitter;

    // --- Handlers
    void FormShow() override;
    // Sets the diameter and builds the cell or the grid; a refusal leaves the project and the
    // diameter as they were and sets the modal result to none. With a sender the views are repainted.
    void ButtonAppliquerClick(QObject* sender = nullptr);

    // The checks of "Appliquer"; 1 when valid, -1 after the message.
    int VerifierPosition();
    bool ReseauVide() const;
    int VerifierReseau();

protected:
    void FormClose() override;

private:
    void CreerControles();
    void Disposer();
    SChampsPosition ChampsPosition() const;
    SChampsReseau ChampsReseau() const;
    // The diameter question when cells exist and `diametre` changes theirs: false on No, which
    // puts the current diameter back in EditDiam. `redessiner` tells whether the cells change size.
    bool ConfirmerDiametre(const CProjet& projet, double diametre, bool& redessiner);
    // Takes the diameter for the type and resizes the cells when asked.
    static void FixerDiametre(CProjet& projet, double diametre, bool redessiner);
    bool AppliquerCellule(CProjet& projet, int indice, double diametre, double x, double y, double h);
    bool AppliquerReseau(CProjet& projet, int indice, double diametre, double x, double y, double h);
    // The edit shows the current diameter again.
    void RemettreDiametre();

    CHoteEdition& m_Hote;
    int IndiceEdition = -1;
    SReseau m_Reseau;
};
