#pragma once
// The city list of the site location dialog, "<root>/data/Villes.txt": one city a line, its name
// (blanks allowed, no tab), one or more tabs, a code without blanks (a department number, for
// instance), the latitude and the longitude in decimal degrees (east positive), separated by
// blanks. The file is in the program's code page; nothing writes it.
#include <cstddef>
#include <string>
#include <vector>

struct SVille {
    std::string Nom;
    std::string Code;
    double Latitude = 0;
    double Longitude = 0;
};

// The list has room for this many cities; later lines are not read.
inline constexpr std::size_t kVillesMax = 36000;
// Longest name and code kept; the rest of a longer one is cut.
inline constexpr std::size_t kLongueurVilleMax = 79;

// One line (without its line end; a trailing "\r" is allowed). False when it does not have the
// form above, or when its latitude is outside -90 to 90 or its longitude outside -180 to 180.
bool LireLigneVille(const std::string& ligne, SVille& ville);
// The cities of the file in file order, skipping the lines that do not match, at most
// kVillesMax. False, with no city, when the file cannot be opened.
bool LireVilles(const std::string& chemin, std::vector<SVille>& villes);
// "<name> (<code>)", as the list shows it and a location keeps it.
std::string LibelleVille(const SVille& ville);
