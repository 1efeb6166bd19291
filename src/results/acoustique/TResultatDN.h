#pragma once
// The STI per cell window of a DN calculation: for the chosen case, one row per receiver cell
// with its position, the attenuation of the reference speech spectrum from the source in each
// octave band and in total, and its speech transmission index for the speech, ambient noise,
// reverberation times and talker's sex chosen in the panels. The STI is hidden ("-") while the
// ambient noise lies below its floor (the DN threshold under the reference speech level) in a band.
#include "results/acoustique/PanneauxParole.h"

class QTableWidget;

class TResultatDN : public TFenetreParole {
    Q_OBJECT
public:
    // Columns of the grid: cell number, x, y, z, the seven bands, the global attenuation, the STI.
    static constexpr int kNbColonnes = 13;
    static constexpr int kColonneGlobale = 11;
    static constexpr int kColonneSTI = 12;

    explicit TResultatDN(QWidget* proprietaire = nullptr);
    ~TResultatDN() override;

    QGroupBox* GroupBoxDN = nullptr;
    QTableWidget* StringGridCellules = nullptr;

    // --- Handlers
    void FormShow() override;
    void ButtonTableauClick();
    void ButtonAjouterDansRapportClick();
    // The refresh: the grid from the selected case and the panels.
    void RemplirTableau();
    void Rafraichir() override { RemplirTableau(); }

    // The text of a grid cell (code page 1252); empty outside the grid.
    std::string Cellule(int ligne, int colonne) const;

private:
    void EcrireCellule(int ligne, int colonne, const std::string& texte);
    void EcrireEntete();
    // The rows of the selected case (the body of the refresh).
    void EcrireLignes();
    // Widens every column but the first to its header and cells: never below the default width
    // nor narrower than it was.
    void ElargirColonnes();
};

// The window while it is shown (the DN report view reads it); null otherwise.
extern TResultatDN* ResultatDN;

// Opens the window over the owner, modally; the owner keeps it until the next opening.
void OuvrirResultatDN(QWidget* proprietaire);
