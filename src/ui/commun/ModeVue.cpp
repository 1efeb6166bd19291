// The table of the view modes.
#include "ui/commun/ModeVue.h"

namespace {

using enum GenreModeVue;

// One row per mode, in the order of the enumeration. A point cannot be entered in the 3-D view:
// the modes that take one, and the paste box, are refused there.
constexpr SDescriptionModeVue kModes[kNombreModesVue] = {
    {MODE_NORMAL, "MODE_NORMAL", Selection, false, "", true},
    {MODE_ECRAN_INTERIEUR, "MODE_ECRAN_INTERIEUR", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_ECRAN_EXTERIEUR, "MODE_ECRAN_EXTERIEUR", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_VOLUME_INTERIEUR, "MODE_VOLUME_INTERIEUR", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_VOLUME_EXTERIEUR, "MODE_VOLUME_EXTERIEUR", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_PUITS_DE_LUMIERE, "MODE_PUITS_DE_LUMIERE", ChoixPlan, false, "MSG_INFO_008", true},
    {MODE_SURFACE_INTERIEURE, "MODE_SURFACE_INTERIEURE", ChoixPlan, false, "MSG_INFO_003", true},
    {MODE_SURFACE_EXTERIEURE, "MODE_SURFACE_EXTERIEURE", ChoixPlan, false, "MSG_INFO_009", true},
    {MODE_PROFILE, "MODE_PROFILE", ChoixPlan, false, "MSG_INFO_004", true},
    {MODE_FENETRE, "MODE_FENETRE", ChoixPlan, false, "MSG_INFO_008", true},
    {MODE_SOURCE, "MODE_SOURCE", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_RECEPTEUR, "MODE_RECEPTEUR", SaisiePoint, true, "MSG_INFO_006", false},
    {MODE_TRANSLATION_INTERIEURE, "MODE_TRANSLATION_INTERIEURE", ChoixPlan, false, "MSG_INFO_005", true},
    {MODE_TRANSLATION_EXTERIEURE, "MODE_TRANSLATION_EXTERIEURE", ChoixPlan, false, "MSG_INFO_005", true},
    {MODE_COLLAGE, "MODE_COLLAGE", Collage, true, "MSG_INFO_007", false},
};

// Each row sits at its own mode's index.
constexpr bool TableEnOrdre() {
    for (int i = 0; i < kNombreModesVue; ++i)
        if (kModes[i].Mode != i) return false;
    return true;
}
static_assert(TableEnOrdre());

}  // namespace

const SDescriptionModeVue& DescriptionModeVue(int mode) {
    return kModes[mode >= 0 && mode < kNombreModesVue ? mode : MODE_NORMAL];
}
