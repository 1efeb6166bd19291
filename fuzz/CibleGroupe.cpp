#include <memory>
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

// The open project a group is read into: a small one with a building, loaded once. An import
// reads the file into a project of its own (the host's building lent) and leaves the host as it
// was, but for the process-wide cell sizes, which are put back before each input.
struct SHote {
    CProjet* Projet = nullptr;   // never deleted: it lives as long as the process
    double Diametres[kNbTypesCalcul] = {};
};

const SHote& Hote() {
    static const SHote hote = [] {
        EtatPropre();
        SHote h;
        h.Projet = OuvrirProjet("tests/fixtures/projets/minimal.hvn").release();
        for (int type = 0; type < kNbTypesCalcul; ++type) h.Diametres[type] = CCelluleAcoustique::GetDiametre(type);
        return h;
    }();
    return hote;
}

}  // namespace

void Groupe(const uint8_t* donnees, size_t taille) {
    const SHote& hote = Hote();
    ServicesPropres();
    for (int type = 0; type < kNbTypesCalcul; ++type) CCelluleAcoustique::SetDiametre(type, hote.Diametres[type]);
    const std::string chemin = EcrireFichier("groupe.grp", donnees, taille);
    const CProjetCourantGarde courant(hote.Projet);
    std::string erreur;
    int ligne = 0;
    CGroupeLibre groupe;
    hote.Projet->ImporterGroupe(chemin, groupe, erreur, ligne);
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
