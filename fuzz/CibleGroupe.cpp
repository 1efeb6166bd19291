#include <memory>
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"

namespace fuzz {

void Groupe(const uint8_t* donnees, size_t taille) {
    EtatPropre();
    const std::string chemin = EcrireFichier("groupe.grp", donnees, taille);
    std::unique_ptr<CProjet> projet = OuvrirProjet("tests/fixtures/projets/minimal.hvn");
    {
        const CProjetCourantGarde courant(projet.get());
        std::string erreur;
        int ligne = 0;
        CGroupeLibre groupe;
        projet->ImporterGroupe(chemin, groupe, erreur, ligne);
    }
    EtatPropre();
}

void GroupeIntegration(const uint8_t* donnees, size_t taille) {
    DossierVide();
    EtatPropre();
    const std::string chemin = EcrireFichier("groupe.grp", donnees, taille);
    // The open project the group goes into: a small one with a building.
    std::unique_ptr<CProjet> projet = OuvrirProjet("tests/fixtures/projets/minimal.hvn");
    std::string erreur;
    int ligne = 0;
    {
        const CProjetCourantGarde courant(projet.get());
        CGroupeLibre groupe;
        if (projet->ImporterGroupe(chemin, groupe, erreur, ligne) != 1) return EtatPropre();
        if (projet->IntegrerGroupeImporte(std::move(groupe)) != 1) return EtatPropre();
        // What came in through the group is saved with the project and must open again.
        const std::string sauve = Chemin("avec_groupe.hvn");
        if (projet->Sauver(sauve) != 1) Echec("the project with the imported group cannot be saved");
        std::unique_ptr<CProjet> relu;
        if (CProjet::ChargerNouveau(sauve, relu, erreur, ligne) != 1)
            Echec("the project with the imported group does not open again: line " + std::to_string(ligne) + ": " +
                  erreur);
    }
    EtatPropre();
}

}  // namespace fuzz
