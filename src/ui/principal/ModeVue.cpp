// The table of the view modes.
#include "ui/principal/ModeVue.h"

const SDescriptionModeVue& DescriptionModeVue(int) {
    static const SDescriptionModeVue kNormal{MODE_NORMAL, "MODE_NORMAL", GenreModeVue::Selection, false, "", true};
    return kNormal;
}
