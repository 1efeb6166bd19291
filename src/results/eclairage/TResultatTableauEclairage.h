#pragma once
// The illuminances of every lighting grid of the current lighting project as a text table: the
// work planes, then the faces of the room planes, volumes, profiles, skylights, screens,
// included surfaces and windows, each grid from its far edge down. An artificial project shows
// its computed artificial levels; a natural one, at the user's choice, the total (sky and sun),
// the sky alone or the daylight factor. The window computes nothing and changes nothing in the
// model; the user copies, prints and saves the table. The opener may give a name to find, whose
// first occurrence is selected after each build.
#include <string>

#include "core/TFormHalvane.h"
#include "model/geometrie/CPlan.h"

class CHoteEdition;
class QTextEdit;
class QToolButton;
class TRadioGroup;

// Help page of the window.
inline constexpr int kAideTableauEclairage = 501;

class TResultatTableauEclairage : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatTableauEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TResultatTableauEclairage() override;

    // What the opener may set before the show: the text to select (empty: none), and the
    // display shown first in a natural project (a TypeAffichageEclairage).
    std::string TexteATrouver;
    unsigned char TypeAffichageInitial = AFFICHAGE_ECLAIREMENT_TOTAL;

    // --- Handlers
    void FormShow() override;
    void GroupBoxResultatsClick();
    void BoutonCopierClick();
    void BoutonImpressionClick();
    void BoutonEnregistrerClick();
    void BoutonSortirClick();

    // Each replaces the whole table with that of the current project, then selects the text to find.
    void ConstruireTableauArtificiel();
    void ConstruireTableauNaturel(TypeAffichageEclairage affichage);

    // The table's text (code page 1252), lines separated by "\n".
    std::string ContenuResultats() const;
    // The save dialog as FormShow set it up.
    const SOptionsFichier& OptionsSauvegarde() const { return m_OptionsSauvegarde; }

    QWidget* Panel1 = nullptr;
    QToolButton* BoutonCopier = nullptr;
    QToolButton* BoutonImpression = nullptr;
    QToolButton* BoutonEnregistrer = nullptr;
    QToolButton* BoutonSortir = nullptr;
    QTextEdit* Resultats = nullptr;
    QWidget* PanelResultats = nullptr;
    TRadioGroup* GroupBoxResultats = nullptr;

private:
    // Fills the box with the table whose cell values `valeur` gives, then applies the search.
    template <class Valeur>
    void Construire(const Valeur& valeur);
    void Chercher();

    CHoteEdition& m_Hote;
    SOptionsFichier m_OptionsSauvegarde;
};

// Shows the table window modally over `proprietaire`, the text to find and the display given.
void OuvrirTableauEclairage(CHoteEdition& hote, QWidget* proprietaire, const std::string& texteATrouver = {},
                            int typeAffichage = AFFICHAGE_ECLAIREMENT_TOTAL);
