/*
 * Opens the source or receiver definition window modally on a given index and returns its modal
 * result.
 */
#include "ui/acoustique/OuvertureSourcesRecepteurs.h"

#include "core/Services.h"
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"

namespace {

template <class Fenetre>
int OuvrirEnEdition(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    Fenetre fenetre(hote, proprietaire);
    // The index is set before the show, so the window already knows its mode when it appears.
    fenetre.SetIndiceEdition(indice);
    return Services().MontrerModal(fenetre);
}

}  // namespace

int OuvrirDefinitionSource(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    return OuvrirEnEdition<TDefinitionSourceAcoustique>(hote, proprietaire, indice);
}

int OuvrirDefinitionRecepteur(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    return OuvrirEnEdition<TDefinitionRecepteurAcoustique>(hote, proprietaire, indice);
}
