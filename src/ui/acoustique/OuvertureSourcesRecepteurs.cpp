#include "ui/acoustique/OuvertureSourcesRecepteurs.h"

#include "core/Services.h"
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"

namespace {

template <class Fenetre>
int OuvrirEnEdition(QWidget* proprietaire, int indice) {
    Fenetre fenetre(proprietaire);
    fenetre.SetIndiceEdition(indice);
    return Services().MontrerModal(fenetre);
}

}  // namespace

int OuvrirDefinitionSource(QWidget* proprietaire, int indice) {
    return OuvrirEnEdition<TDefinitionSourceAcoustique>(proprietaire, indice);
}

int OuvrirDefinitionRecepteur(QWidget* proprietaire, int indice) {
    return OuvrirEnEdition<TDefinitionRecepteurAcoustique>(proprietaire, indice);
}
