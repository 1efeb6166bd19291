// The menu state: which items apply to the project, its building, type, selection and results.
#include "ui/principal/TMainFenetre.h"

void TMainFenetre::MettreAJourMenus() {}
void TMainFenetre::MettreAJourMenusResultats() {}
