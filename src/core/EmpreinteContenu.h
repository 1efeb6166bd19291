#pragma once
// What tells one content of a file from another, whatever its name, inode or times: a project
// written by a launch is known again by it once its kept results are given back.
#include <string>
#include <string_view>

// The SHA-256 of the regular file's content, in hexadecimal: 0, or the errno of the reading
// (ENOENT when there is none; a link or a folder at that name is refused).
int EmpreinteContenu(const std::string& chemin, std::string& empreinte);
// The same for the file `nom` of the open folder `dossier`, a link at that name not followed.
int EmpreinteContenuDans(int dossier, const std::string& nom, std::string& empreinte);
// The same for what the open descriptor reads, from where it stands to its end.
int EmpreinteDescripteur(int descripteur, std::string& empreinte);
// The same for a text held in memory.
std::string EmpreinteTexte(std::string_view texte);
