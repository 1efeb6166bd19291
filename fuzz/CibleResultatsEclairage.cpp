#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "GrillesEclairage.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

SGrillesEclairage GrillesArtificielles(const CProjet& projet) {
    return GrillesEclairage(projet, ParcourirEclairageArtificiel(projet), {kGrilleArtificielle});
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
    const SGrillesEclairage avant = GrillesArtificielles(*echantillon);
    if (LireEclairements(*echantillon, chemin, nature) != 1 && !(GrillesArtificielles(*echantillon) == avant))
        Echec("a refused lighting result file changed the grids");
}

}  // namespace fuzz
