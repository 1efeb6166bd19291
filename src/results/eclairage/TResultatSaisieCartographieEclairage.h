#pragma once
// The illuminances of one lighting grid typed by hand, cell by cell: the grid of a work plane or
// of one face of a plane, artificial light, or one natural component (sky, direct sun, indirect
// sun). What is typed goes into the grid's entered layer, apart from the computed one, when the
// component changes, when the maps are saved and when the window closes with "Fermer"; the
// title-bar close stores nothing. The entered maps of the whole project are saved to a ".car" file
// and read back from one. Closing with "Fermer" in a natural project recomputes the entered
// daylight factors.
//
// The data cell in column c and row r (from 1) is lighting cell x = c - 1, y = ny - r: the top row
// is the far edge of the surface.
#include <string>

#include "core/TFormHalvane.h"

class CEntite;
class CHoteEdition;
class CNiveauxEclairage;
class QLabel;
class QPushButton;
class QTableWidget;
class TRadioGroup;

// Help page of the window.
inline constexpr int kAideSaisieCartographieEclairage = 512;

class TResultatSaisieCartographieEclairage : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatSaisieCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TResultatSaisieCartographieEclairage() override;

    // What the opener sets: the plane or work plane, and the plane's face (0 for a work plane).
    CEntite* Entite = nullptr;
    int Face = 0;
    // The natural component shown: 0 sky, 1 direct sun, 2 indirect sun.
    unsigned char TypeResultat = 0;
    // The grid edited, chosen by ChoisirNiveaux; it belongs to the entity.
    CNiveauxEclairage* Niveaux = nullptr;

    // --- Handlers
    void FormShow() override;
    // Leaving cell (colonnePrecedente, lignePrecedente) for (colonne, ligne): false, the cell put
    // back as the current one, when what it holds is refused.
    bool TableauDesIntensitesSelectCell(int colonne, int ligne, int colonnePrecedente, int lignePrecedente);
    void RadioGroupTypeResultatSaisieClick();
    void ButtonOuvrirClick();
    void ButtonEnregistrerClick();
    void ButtonFermerClick();

    // The grid of the entity, face, lighting kind and component; an entity without one gets a new
    // empty grid of its size.
    void ChoisirNiveaux();
    // The string grid from the entered layer.
    void RemplirTableau();
    // Stores the string grid into the entered layer: true; false, after a message and with
    // nothing stored, when a filled cell is not a number or is negative.
    bool ValiderTableau();
    // 1 when the cell is empty or holds a number of 0 or more; -1 after a message otherwise.
    int VerifierCellule(int colonne, int ligne);
    // The file name both file buttons propose, without extension.
    std::string NomPropose() const;

    QTableWidget* TableauDesIntensites = nullptr;
    QLabel* NbZoneX = nullptr;
    QLabel* NbZoneY = nullptr;
    TRadioGroup* RadioGroupTypeResultatSaisie = nullptr;
    QPushButton* ButtonOuvrir = nullptr;
    QPushButton* ButtonEnregistrer = nullptr;
    QPushButton* ButtonFermer = nullptr;

private:
    std::string TexteCellule(int ligne, int colonne) const;
    // The text of the editor open on a cell, put into its cell before the cells are read.
    void ValiderEditeur();
    bool Naturel() const;

    CHoteEdition& m_Hote;
    bool m_SansControle = false;   // the current cell is being put back: no check
};

// Shows the entry window modally on face `face` of the plane, or on the work plane.
void OuvrirSaisieCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire, CEntite* entite, int face);
