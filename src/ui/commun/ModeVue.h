#pragma once
// The interaction modes of the four views: what a click, a double click and a key do. Every
// command sets all four views to one mode at once (TMainFenetre::SetModeVues).
#include <cstdint>

enum ModeVue : std::uint8_t {
    MODE_NORMAL = 0,                   // selection and editing
    MODE_ECRAN_INTERIEUR = 1,          // point entry: a screen inside the building
    MODE_ECRAN_EXTERIEUR = 2,          // point entry: a screen outside
    MODE_VOLUME_INTERIEUR = 3,         // point entry: an obstacle volume inside
    MODE_VOLUME_EXTERIEUR = 4,         // point entry: a volume outside
    MODE_PUITS_DE_LUMIERE = 5,         // plane pick: a light well
    MODE_SURFACE_INTERIEURE = 6,       // plane pick: an included surface inside
    MODE_SURFACE_EXTERIEURE = 7,       // plane pick: an included surface outside
    MODE_PROFILE = 8,                  // plane pick: a profile
    MODE_FENETRE = 9,                  // plane pick: a window
    MODE_SOURCE = 10,                  // point entry: a source
    MODE_RECEPTEUR = 11,               // point entry: a receiver
    MODE_TRANSLATION_INTERIEURE = 12,  // plane pick: pasted placed elements, inside
    MODE_TRANSLATION_EXTERIEURE = 13,  // plane pick: pasted placed elements, outside
    MODE_COLLAGE = 14,                 // paste box
};
inline constexpr int kNombreModesVue = 15;

// How a mode takes its input.
enum class GenreModeVue { Selection, SaisiePoint, ChoixPlan, Collage };

// What a mode shows: the cursor over the views, the hint of the status line (a UI text key,
// empty for none) and whether the 3-D view may enter it (a point cannot be entered there).
struct SDescriptionModeVue {
    ModeVue Mode;
    const char* Nom;
    GenreModeVue Genre;
    bool CurseurCroix;
    const char* CleAide;
    bool Permis3D;
};

// The description of a mode; MODE_NORMAL's for a value out of range.
const SDescriptionModeVue& DescriptionModeVue(int mode);
