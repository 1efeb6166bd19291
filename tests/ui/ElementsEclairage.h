#pragma once
// The nine lighting items of the main window's menus: this program computes acoustics only, so
// they are hidden for good.
#include <QAction>
#include <QMenu>
#include <vector>

#include "ui/principal/TMainFenetre.h"

inline std::vector<QAction*> ElementsEclairage(const TMainFenetre& f) {
    return {f.MenuOptionSourceEclairageNaturel, f.MenuDefinitionArchitectureFenetres,
            f.MenuDefinitionArchitecturePuitsDeLumiere, f.MenuDefinitionLocalisation,
            f.MenuDefinitionArchitectureExterieure->menuAction(), f.MenuDefinitionVolumePhotometrique,
            f.MenuCalculEclairage, f.MenuCalculSoumettreBatchEclair, f.MenuResultatTraiterCartographies};
}
