#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "GrillesEclairage.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

SGrillesEclairage GrillesNaturelles(const CProjet& projet) {
    static_assert(kNbResultatsNaturels == 4);
    return GrillesEclairage(projet, ParcourirEclairageNaturel(projet), {0, 1, 2, 3});
}

}  // namespace

void ResultatsEclairageNaturel(const uint8_t* donnees, size_t taille) {
    if (taille < 2) return;
    // The daylit sample, loaded once with the sample's own sky results, so that inputs combine with
    // grids already there.
    static CProjet* const echantillon = [] {
        EtatPropre();
        CProjet* projet = OuvrirProjet("samples/eclairage_naturel.hvn").release();   // lives as long as the process
        const CProjetCourantGarde courant(projet);
        if (LireEclairementsNaturels(*projet,
                                     std::string(HALVANE_SOURCES) + "/tests/fixtures/eclairage/naturel/resultats/EclairCiel.dat",
                                     RESULTAT_CIEL, CARTO_CALCULEE) != 1)
            Echec("the sample's sky results do not read");
        return projet;
    }();
    ServicesPropres();
    // First byte: 'e' the exterior sky illuminance, else the component 0 to 2; second: the map kind.
    const int composante = static_cast<unsigned char>(donnees[0] - '0') % 3;
    const int nature = static_cast<unsigned char>(donnees[1] - '0') % (kNatureEclairementSaisi + 1);
    const std::string chemin = EcrireFichier("Eclair.dat", donnees + 2, taille - 2);
    const CProjetCourantGarde courant(echantillon);
    const SGrillesEclairage avant = GrillesNaturelles(*echantillon);
    const int lu = donnees[0] == 'e' ? LireEclairementExterieurCiel(*echantillon, chemin)
                                     : LireEclairementsNaturels(*echantillon, chemin, composante, nature);
    if (lu != 1 && !(GrillesNaturelles(*echantillon) == avant)) Echec("a refused natural result file changed the model");
    CalculerFacteurLumiereDuJour(*echantillon, nature == kNatureEclairementSaisi, false);
}

}  // namespace fuzz
