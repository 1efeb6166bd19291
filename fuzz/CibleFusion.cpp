/*
 * Writes the input out as the numbered part files of a calculation split in several, then runs the
 * consolidation that merges them. The first byte chooses which kind of file is merged, and the
 * rest is cut into the parts. The outcome of a merge is not checked, except that the results are
 * merged only after the sources were.
 */
#include <string>
#include <string_view>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "consolidation/Consolidation.h"
#include "consolidation/FusionDonnees.h"
#include "consolidation/FusionImpacts.h"
#include "consolidation/FusionResultats.h"

namespace fuzz {

void Fusion(const uint8_t* donnees, size_t taille) {
    if (taille == 0) return;
    DossierVide();
    const char choix = static_cast<char>(donnees[0]);
    const std::vector<std::string_view> parties =
        PartiesSeparees(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
    const std::string base = Chemin("calcul");
    const std::string nomBase = "calcul";
    std::string erreur;
    const int nbParties = static_cast<int>(parties.size());
    // Parts are numbered from 1 in the file names, while the split counts from 0, hence the k + 1
    // of the callers.
    auto ecrire = [&](int partie, const char* extension, std::string_view octets) {
        EcrireFichier(nomBase + "_" + std::to_string(partie) + extension, octets);
    };
    switch (choix) {
        case 'd': {
            for (int k = 0; k < nbParties; ++k) ecrire(k + 1, ".dat", parties[k]);
            int nbSources = 0;
            ConsoliderDat(base, nbSources, erreur);
            break;
        }
        case 'p':
        case 'c': {
            const char* extension = choix == 'p' ? ".pln" : ".cel";
            for (int k = 0; k < nbParties; ++k) ecrire(k + 1, extension, parties[k]);
            if (choix == 'p')
                ConsoliderPln(base, nbParties, erreur);
            else
                ConsoliderCel(base, nbParties, erreur);
            break;
        }
        default: {
            // Parts go in pairs: 0 and 1 become calcul_1.sou and calcul_1.res, 2 and 3 those of
            // calcul_2. An odd count leaves the last .sou without its .res.
            for (int k = 0; k < nbParties; ++k) ecrire(k / 2 + 1, k % 2 == 0 ? ".sou" : ".res", parties[k]);
            int nbBandes = 0, nbSources = 0, nbPartiesLues = 0;
            std::string analyse;
            // The results merge takes the band count and analysis passed to the sources merge, so
            // it runs only when that one returns 1.
            if (ConsoliderSou(base, nbBandes, analyse, erreur) == 1)
                ConsoliderRes(base, nbBandes, analyse, nbSources, nbPartiesLues, erreur);
            break;
        }
    }
}

}  // namespace fuzz
