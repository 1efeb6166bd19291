// The project's definition from the Définition menu.
#include "ui/principal/TMainFenetre.h"

#include "ui/principal/TDefinitionDuProjet.h"

void TMainFenetre::MenuDefinitionProjetClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    TDefinitionDuProjet dialogue(this);
    if (Services().MontrerModal(dialogue) != mrOk) return;
    ProjetDefini = true;
    MettreAJourTitre();
    MettreAJourMenus();
}

void TMainFenetre::MenuDefinitionProprietesClick(QObject*) {
    // The plane-property windows are still to come: the views only leave their placing mode.
    SetModeVues(MODE_NORMAL);
}
