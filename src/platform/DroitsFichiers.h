#pragma once
// Who owns a file and what this user may do with it.
#include <string>
#include <sys/types.h>

// Why the file or folder at `chemin` and all it holds could not be deleted by this user: 0 when
// it can, else an errno with `bloquant`, the folder or file in the way.
int RaisonNonSupprimable(const std::string& chemin, std::string& bloquant);
// The name of the user `uid`, as the system knows it (its number when it has no name).
std::string NomUtilisateur(unsigned uid);

// Whether a folder of mode `modeDossier` owned by `proprietaireDossier` lets the user `moi` remove
// or rename over its entry owned by `proprietaire`, as far as its sticky bit goes (writing in the
// folder is asked apart): without the bit, anyone; with it, the entry's owner, the folder's or root.
bool CollantPermetDeRemplacer(mode_t modeDossier, uid_t proprietaireDossier, uid_t proprietaire, uid_t moi);
