// The Edition menu's summary editor.
#include "ui/principal/TMainFenetre.h"

#include "ui/principal/TEditionResume.h"

void TMainFenetre::MenuEditionResumeClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    {
        // The inner block destroys the editor once its modal run ends, before the menus are
        // updated.
        TEditionResume editeur(*this, this);
        Services().MontrerModal(editeur);
    }
    MettreAJourMenus();
}
