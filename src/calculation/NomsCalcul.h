#pragma once
// Names of the files of an acoustic calculation. Every file of a calculation is
// named after the project file: its base (the path without the file's extension),
// "_" and the suffix of the calculation type, then ".dat", ".err", ".res"...

#include <string>

class CProjet;

// The project path cut before the extension of its file name. A "." in a folder
// name is not an extension: "/a.b/c" stays "/a.b/c", "/a.b/c.hvn" gives "/a.b/c".
// Both "/" and "\\" separate folders.
std::string BaseProjet(const std::string& cheminProjet);

// chemin + "_" + the suffix of the type.
std::string ComposerBaseCalcul(const std::string& chemin, int type);

// ComposerBaseCalcul(BaseProjet(cheminProjet), type).
std::string GetBaseCalcul(const std::string& cheminProjet, int type);

// The base of one part of a calculation split by source: base + "_" + (partie + 1),
// partie counted from 0.
std::string BasePartie(const std::string& baseCalcul, int partie);

// "propa", "dl2", "tr", "d2s", "dn" for the types 0 to 4, "" for any other value.
void SuffixeTypeCalcul(int type, std::string& suffixe);

// SuffixeTypeCalcul of the project's current calculation type.
void SuffixeTypeCalculProjet(const CProjet& projet, std::string& suffixe);
