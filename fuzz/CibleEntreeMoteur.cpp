#include "Cibles.h"
#include "Commun.h"

namespace fuzz {

void EntreeMoteur(const uint8_t* donnees, size_t taille) {
    // The engine's files are opened for writing again, so the folder need not be emptied.
    EcrireFichier("calcul.dat", donnees, taille);
    ExecuterMoteurInterne(Chemin("calcul"), true);
}

}  // namespace fuzz
