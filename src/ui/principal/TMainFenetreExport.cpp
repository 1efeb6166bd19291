// The export of a dissociable group to a group file.
#include "ui/principal/TMainFenetre.h"

#include "ui/principal/TSelectionGroupe.h"

void TMainFenetre::MenuFichierExporterClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!Projet()) return;
    // The window highlights the chosen group and deselects everything when it closes: a selection
    // kept from before would no longer be shown, yet copy and delete would act on it.
    AnnulerSelection();
    {
        TSelectionGroupe fenetre(*this, this);
        Services().MontrerModal(fenetre);
    }
    MettreAJourMenus();
}
