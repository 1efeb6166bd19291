#include "Cibles.h"
#include "Commun.h"

namespace fuzz {

void EntreeMoteur(const uint8_t* donnees, size_t taille) {
    DossierVide();
    EcrireFichier("calcul.dat", donnees, taille);
    ExecuterMoteurInterne(Chemin("calcul"), true);
}

}  // namespace fuzz
