/*
 * Keeps the search mode in one file-local variable, reached through two functions.
 */
#include "engine/ModeRecherche.h"

namespace {
ModeRecherche g_Mode = ModeRecherche::Indexee;
}

ModeRecherche ModeRechercheMoteur() { return g_Mode; }
void DefinirModeRechercheMoteur(ModeRecherche mode) { g_Mode = mode; }
