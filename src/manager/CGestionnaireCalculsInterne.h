#pragma once
// What the sources of CGestionnaireCalculs share with one another, and nothing else uses.
#include <string>

#include "core/ListeGestion.h"

// How long a change of a calculation's files made by a scan waits for another one: the next
// scan tries again.
constexpr int kAttenteChangement = 100;

// Whether the row is one of the calculation `base` (split: one of its parts).
bool RangeeDuCalcul(const LigneCalcul& ligne, const std::string& base, bool partie);

// Whether a withdrawal of the calculation `base` has kept results to give back (a give-back found
// half-done counts): otherwise it deletes the calculation's files. 0, or the errno of the look
// that failed with its path (chemin): then neither may be chosen.
int ResultatsARendre(const std::string& base, bool& rendre, std::string& chemin);

// The row becomes withdrawn, final and never started again, its message saying what is to come.
void MarquerRetiree(LigneCalcul& ligne, RetraitCalcul retrait);
