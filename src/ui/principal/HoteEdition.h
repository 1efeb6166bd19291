#pragma once
// The editing host installed by the main window, for the dialogs not yet given theirs by their
// opener.
#include "results/CHoteEdition.h"

// The host in use, or null when no window installed one.
CHoteEdition* HoteEdition();
// Puts a host in place (null: none) and gives back the one it replaces.
CHoteEdition* InstallerHoteEdition(CHoteEdition* hote);
