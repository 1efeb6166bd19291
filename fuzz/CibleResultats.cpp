/*
 * Runs a result reader on arbitrary bytes, against a sample project loaded anew for each input.
 * The first byte picks the reader and the rest becomes the file it reads. The process state is
 * cleaned before the load and again once the project is gone.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "calculation/LectureResultats.h"
#include "model/projet/CProjet.h"

namespace fuzz {

void Resultats(const uint8_t* donnees, size_t taille) {
    if (taille == 0) return;
    DossierVide();
    EtatPropre();
    const std::string chemin = EcrireFichier("calcul.sou", donnees + 1, taille - 1);
    // A sample with a map, decay zones and calculation cases, so that every reader has cells.
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", projet, erreur, ligne) != 1)
        Echec("the sample project does not open: " + erreur);
    {
        const CProjetCourantGarde courant(projet.get());
        std::vector<double> a, b;
        // Unsigned arithmetic keeps the choice in 0 to 6 for every byte: '5' gives 5, while '/'
        // gives -1, taken as 255, hence 3.
        switch (static_cast<unsigned char>(donnees[0] - '0') % 7) {
            case 0: LireResultatsPropagation(*projet, chemin); break;
            case 1: LireResultatsDecroissance(*projet, chemin, false); break;
            case 2: LireResultatsDecroissance(*projet, chemin, true); break;
            case 3: LireResultatsCasDeCalcul(*projet, chemin, false); break;
            case 4: LireResultatsCasDeCalcul(*projet, chemin, true); break;
            case 5:
                LireTempsReverberationCalcules(*projet, chemin, a);
                MoyenneEcartTypeTr(*projet, a, b);
                break;
            default: LireAbsorptionsMoyennes(*projet, chemin, a, b); break;
        }
    }
    projet.reset();
    EtatPropre();
}

}  // namespace fuzz
