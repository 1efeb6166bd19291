#pragma once
// The group edit window: makes a user group of the selected entities, or shows an existing
// dissociable group and dissociates it. Created by its opener for one modal show.
#include "core/TFormHalvane.h"

class TEditionGroupe : public TFormHalvane {
    Q_OBJECT
public:
    explicit TEditionGroupe(QWidget* proprietaire = nullptr);

    // -1 for a new group made of the main window's selection, else the position of an existing
    // group in the project's list of dissociable groups. Set before the window is shown.
    void SetIndiceEdition(int indice);
};
