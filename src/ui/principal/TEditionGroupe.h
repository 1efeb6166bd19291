#pragma once
// The group edit window: makes a user group of the selected entities, or shows an existing
// dissociable group and dissociates it. Created by its opener for one modal show; whatever its
// result, nothing is selected once it has closed.
#include <vector>

#include "core/TFormHalvane.h"

class CEntite;
class CHoteEdition;
class CGroupeDissociable;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Help context of the window.
inline constexpr int kAideEditionGroupe = 29;

class TEditionGroupe : public TFormHalvane {
    Q_OBJECT
public:
    explicit TEditionGroupe(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // -1 for a new group made of the host's selection, else the position of an existing
    // group in the project's list of dissociable groups. Set before the window is shown.
    void SetIndiceEdition(int indice);
    int GetIndiceEdition() const { return IndiceEdition; }

    // Handlers.
    void FormShow() override;
    void ButtonOKClick();
    void ButtonDissocierClick();
    void FormClose() override;

    // --- Controls
    QLabel* LabelNomGroupe;
    QLineEdit* EditNom;
    QLabel* LabelLabel;
    QLineEdit* EditLabel;
    QLabel* LabelListeEntites;
    QListWidget* ListeEntiteSelectionnee;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonDissocier;

    int IndiceEdition = -1;
    // The members shown, in member order; the window does not own them.
    std::vector<CEntite*> Membres;

private:
    void Disposer();
    // The existing group edited, or null for a new group (or an index the project does not have).
    CGroupeDissociable* GroupeEdite() const;

    CHoteEdition& m_Hote;
};
