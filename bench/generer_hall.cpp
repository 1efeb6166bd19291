// generer_hall K FILE [SAMPLE]: writes the sample (samples/atelier.hvn by default) tiled K x K as
// a project file, for trying the program on a large hall.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "HallPave.h"
#include "model/projet/CProjet.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s K FILE [SAMPLE]\n", argv[0]);
        return 2;
    }
    const int k = std::atoi(argv[1]);
    const std::string sources = HALVANE_SOURCES;
    const std::string echantillon = argc == 4 ? argv[3] : sources + "/samples/atelier.hvn";
    if (k < 1 || k > 64) {
        std::fprintf(stderr, "K must be between 1 and 64\n");
        return 2;
    }
    std::string erreur;
    if (!LireBddAcoustique(sources + "/data/acoustique", erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    std::unique_ptr<CProjet> projet = GenererHallPave(echantillon, k);
    if (!projet) {
        std::fprintf(stderr, "%s: refused\n", echantillon.c_str());
        return 1;
    }
    const int resultat = projet->Sauver(argv[2]);
    if (resultat != 1) std::fprintf(stderr, "%s: not written\n", argv[2]);
    return resultat == 1 ? 0 : 1;
}
