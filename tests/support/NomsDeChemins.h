#pragma once
// Folder and file names as users give them: accents, a space, an apostrophe, characters outside
// Latin-1 and code page 1252, a name near the system's limit. Each is the system's bytes (UTF-8).
#include <string>
#include <vector>

struct SNomDeChemin {
    const char* Cas;
    std::string Dossier;   // a folder's name
    std::string Fichier;   // a project's file name, ".hvn" included
};

inline std::vector<SNomDeChemin> NomsDeChemins() {
    // About 200 bytes with ".hvn": a long name that still leaves room, under the 255 bytes a file
    // name may take, for the longer extensions of the files named after the project.
    const std::string morceau = "Étude acoustique très détaillée, ";
    std::string longue = "Atelier";
    while (longue.size() + morceau.size() <= 220) longue = morceau + longue;
    return {
        {"accents", "Dossier été", "bureau è à ç œ.hvn"},
        {"espace et apostrophe", "Projets d'Élise", "l'atelier de Zoé.hvn"},
        {"hors de Latin-1", "Żółw 日本", "日本 Ż.hvn"},
        {"nom long", "Études", longue + ".hvn"},
    };
}
