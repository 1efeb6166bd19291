#pragma once
// Who owns a file and what this user may do with it.
#include <string>

// Why the file or folder at `chemin` and all it holds could not be deleted by this user: 0 when
// it can, else an errno with `bloquant`, the folder or file in the way.
int RaisonNonSupprimable(const std::string& chemin, std::string& bloquant);
// The name of the user `uid`, as the system knows it (its number when it has no name).
std::string NomUtilisateur(unsigned uid);
