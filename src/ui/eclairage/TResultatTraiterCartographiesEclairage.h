#pragma once
// "Traiter cartographies éclairage": the list of the projects whose lighting results are averaged
// cell by cell into the open project's maps. The list of the last averaging comes back at every
// opening.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QGroupBox;
class QListWidget;
class QPushButton;

// Help page of the window.
inline constexpr int kAideTraiterCartographiesEclairage = 518;

class TResultatTraiterCartographiesEclairage : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatTraiterCartographiesEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // --- Controls
    QGroupBox* GroupBoxFichiers;
    QListWidget* ListBoxFichiers;   // project paths; several may be selected
    QPushButton* ButtonAjouterFichiers;
    QPushButton* ButtonRetirerFichiers;
    QPushButton* ButtonProjetCourant;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    // Appends the project files chosen in the open dialog that are not listed yet.
    void ButtonAjouterFichiersClick();
    void ButtonRetirerFichiersClick();
    // Appends the open project's file, unless it is listed.
    void ButtonProjetCourantClick();
    // Averages the listed projects' results into the open project; a missing or unreadable file
    // selects its project and keeps the window open.
    void ButtonOKClick();

    // The listed paths, in order.
    std::vector<std::string> Fichiers() const;

private:
    void CreerControles();
    void AjouterFichier(const std::string& chemin);

    CHoteEdition& m_Hote;
};
