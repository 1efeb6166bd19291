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
// a reader's counts are checked against. The sample is loaded once for every input: these
// readers change nothing in it but, for the manual map, the levels entered in its cells, which
// the next reading replaces or leaves without reading them.
template <class Lecteur>
void LireAvecAtelier(const uint8_t* donnees, size_t taille, const char* nom, Lecteur lire) {
    static CProjet* const atelier = [] {
        EtatPropre();
        return OuvrirProjet("samples/atelier.hvn").release();   // lives as long as the process
    }();
    ServicesPropres();
    const std::string chemin = EcrireFichier(nom, donnees, taille);
    const CProjetCourantGarde courant(atelier);
    lire(*atelier, chemin);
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
