#pragma once
// A project's file that a launch kept and could not put back at the project's name is set apart
// beside it as "<projet>_avant_lancement.hvn" (then "_2", "_3"...). What the user is told of it,
// and how the project's name and the file set apart lead to each other: the results given back
// with it are named after the project's name.
#include <string>
#include <vector>

enum class RaisonProjetGarde;

// Why it was set apart, in a few words that name the project's file: the launch's calculation
// `base` and the path `projetGarde` it took give the project's name.
std::string TexteRaisonProjetGarde(RaisonProjetGarde raison, const std::string& base, const std::string& projetGarde);

// The project's path a file set apart was kept for ("/d/bureau_avant_lancement_2.hvn" gives
// "/d/bureau.hvn"); empty when `chemin` is not named so.
std::string ProjetDuProjetGarde(const std::string& chemin);

// The files set apart for the project `chemin` that stand beside it (regular files), the newest
// last: by modification time, then by number.
std::vector<std::string> ProjetsGardesDe(const std::string& chemin);
