#include <memory>
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/VerificationsCalcul.h"
#include "engine/Moteur.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

// The engine input of the project's current type, written when the calculation checks pass,
// must read in the engine without a read error: a value Halvane writes is one the engine reads.
void VerifierEntreeMoteur(CProjet& projet) {
    if (VerifierDonneesCalculCourant(projet) != 1 || VerifierProprietesFacesEcrans(projet) != 1 ||
        VerifierCoefficientsValides(projet) != 1 ||
        VerifierGeometrieEcrite(projet, projet.GetTypeCalculAcoustique()) != 1)
        return;
    const std::string calcul = Chemin("calcul");
    if (EcrireFichierDonneesAcoustiqueCourant(projet, calcul + ".dat", -1) != 1) return;
    const int code = ExecuterMoteurInterne(calcul, true);
    if (code == SORTIE_LECTURE)
        Echec("the engine cannot read the input written from a checked project:\n" + LireOctets(calcul + ".err"));
}

}  // namespace

void Projet(const uint8_t* donnees, size_t taille) {
    EtatPropre();
    const std::string entree = EcrireFichier("entree.hvn", donnees, taille);
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(entree, projet, erreur, ligne) == 1) {
        // What the project holds goes while it is current, as when the program closes it.
        const CProjetCourantGarde courant(projet.get());
        projet.reset();
    }
    EtatPropre();
}

void ProjetAllerRetour(const uint8_t* donnees, size_t taille) {
    DossierVide();
    EtatPropre();
    const std::string entree = EcrireFichier("entree.hvn", donnees, taille);
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(entree, projet, erreur, ligne) != 1) return;
    {
        const CProjetCourantGarde courant(projet.get());
        const std::string premier = Chemin("premier.hvn");
        if (projet->Sauver(premier) != 1) Echec("a project that opened cannot be saved");
        std::unique_ptr<CProjet> relu;
        if (CProjet::ChargerNouveau(premier, relu, erreur, ligne) != 1)
            Echec("the saved project does not open again: line " + std::to_string(ligne) + ": " + erreur);
        {
            const CProjetCourantGarde courantRelu(relu.get());
            const std::string second = Chemin("second.hvn");
            if (relu->Sauver(second) != 1) Echec("the reopened project cannot be saved");
            if (LireOctets(premier) != LireOctets(second)) Echec("saved, opened and saved again, the project changed");
        }
        VerifierEntreeMoteur(*projet);
    }
    EtatPropre();
}

}  // namespace fuzz
