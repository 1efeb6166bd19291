#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

// Every grid of the walk with both its layers, and the project's map kind.
struct SGrillesEclairage {
    std::vector<const CNiveauxEclairage*> Grilles;
    std::vector<std::vector<float>> Couches;
    int Nature = 0;
    bool operator==(const SGrillesEclairage&) const = default;
};

SGrillesEclairage GrillesEclairage(const CProjet& projet) {
    SGrillesEclairage etat;
    for (const PlaceEclairage& place : ParcourirEclairageArtificiel(projet)) {
        const CNiveauxEclairage* grille = place.Grille();
        etat.Grilles.push_back(grille);
        etat.Couches.push_back(grille ? grille->GetCouche() : std::vector<float>());
        etat.Couches.push_back(grille ? grille->GetCoucheSaisie() : std::vector<float>());
    }
    etat.Nature = projet.GetNatureCartographie();
    return etat;
}

}  // namespace

void ResultatsEclairage(const uint8_t* donnees, size_t taille) {
    if (taille == 0) return;
    // The lit sample, loaded once; the walls, screens and work plane get their grids from the
    // sample's own results, so that inputs combine with grids already there.
    static CProjet* const echantillon = [] {
        EtatPropre();
        CProjet* projet = OuvrirProjet("samples/eclairage_artificiel.hvn").release();   // lives as long as the process
        const CProjetCourantGarde courant(projet);
        if (LireEclairements(*projet, std::string(HALVANE_SOURCES) + "/tests/fixtures/eclairage/Eclairmt.dat",
                             CARTO_CALCULEE) != 1)
            Echec("the sample's results do not read");
        return projet;
    }();
    ServicesPropres();
    const int nature = static_cast<unsigned char>(donnees[0] - '0') % (kNatureEclairementSaisi + 1);
    const std::string chemin = EcrireFichier("Eclairmt.dat", donnees + 1, taille - 1);
    const CProjetCourantGarde courant(echantillon);
    const SGrillesEclairage avant = GrillesEclairage(*echantillon);
    if (LireEclairements(*echantillon, chemin, nature) != 1 && !(GrillesEclairage(*echantillon) == avant))
        Echec("a refused lighting result file changed the grids");
}

}  // namespace fuzz
