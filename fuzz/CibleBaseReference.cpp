/*
 * Feeds one fuzz input to one of four CBdd readers: the first byte picks the reader, the rest
 * becomes its file.
 */
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "model/acoustique/CBdd.h"

namespace fuzz {

void BaseReference(const uint8_t* donnees, size_t taille) {
    if (taille == 0) return;
    DossierVide();
    EtatPropre();
    const std::string chemin = EcrireFichier("bdd.txt", donnees + 1, taille - 1);
    CBdd* bdd = CBdd::Instance();
    // The unsigned cast keeps the remainder in 0 to 3: '5' gives 1, '/' gives 255 % 4 = 3, not -1.
    switch (static_cast<unsigned char>(donnees[0] - '0') % 4) {
        case 0: bdd->LireMateriaux(chemin); break;
        case 1: bdd->LireTypesSource(chemin); break;
        case 2: bdd->LireBruitsDeFond(chemin); break;
        default: bdd->LireBruitsDeParole(chemin); break;
    }
    CBdd::Liberer();
}

}  // namespace fuzz
