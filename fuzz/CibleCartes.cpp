#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "calculation/CartographieImportee.h"
#include "calculation/CartographieSaisie.h"
#include "calculation/VerificationResidus.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

// The file read for the sample with a map of three cells, two sources and octave bands, which
// a reader's counts are checked against; the project is closed after.
template <class Lecteur>
void LireAvecAtelier(const uint8_t* donnees, size_t taille, const char* nom, Lecteur lire) {
    EtatPropre();
    const std::string chemin = EcrireFichier(nom, donnees, taille);
    std::unique_ptr<CProjet> projet = OuvrirProjet("samples/atelier.hvn");
    {
        const CProjetCourantGarde courant(projet.get());
        lire(*projet, chemin);
        projet.reset();
    }
    EtatPropre();
}

}  // namespace

void CartographieSaisie(const uint8_t* donnees, size_t taille) {
    LireAvecAtelier(donnees, taille, "carte.car",
                    [](CProjet& projet, const std::string& chemin) { LireCartographieSaisie(projet, chemin); });
}

void CartographieImportee(const uint8_t* donnees, size_t taille) {
    LireAvecAtelier(donnees, taille, "carte.sou", [](CProjet& projet, const std::string& chemin) {
        ::CartographieImportee carte;
        LireCartographie(projet, chemin, carte);
    });
}

void Residus(const uint8_t* donnees, size_t taille) {
    LireAvecAtelier(donnees, taille, "calcul.res", [](CProjet& projet, const std::string& chemin) {
        std::vector<double> residus;
        LireResidus(projet, chemin, residus);
    });
}

}  // namespace fuzz
