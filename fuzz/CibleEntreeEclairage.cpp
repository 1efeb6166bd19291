/*
 * Turns one input into a folder of lighting input files and has the lighting reader load it. The
 * first byte picks the natural or artificial set of names, and the rest is split into parts,
 * written in the order of that set.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "lighting/Entrees.h"

namespace fuzz {

void EntreeEclairage(const uint8_t* donnees, size_t taille) {
    // Without a first byte there is no set to pick, and taille - 1 would wrap round to a huge
    // length.
    if (taille == 0) return;
    const std::string& dossier = DossierVide();
    const bool naturel = donnees[0] == 'n';
    const std::vector<std::string_view> parties =
        PartiesSeparees(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
    // The parts in the order of the seeds; those past the inputs are the curve files tmp/c1.cg...
    static const std::vector<std::string> kArtificiel = {"Surface.dat", "Source.dat", "Courbe.dat", "Divers.dat"};
    static const std::vector<std::string> kNaturel = {"Naturel.dat", "Divers.dat", "Surface.dat",
                                                      "Surface_exterieur.dat"};
    const std::vector<std::string>& noms = naturel ? kNaturel : kArtificiel;
    std::error_code e;
    std::filesystem::create_directories(Chemin("tmp"), e);
    // With four names, part 4 becomes tmp/c1.cg and part 5 tmp/c2.cg.
    for (size_t k = 0; k < parties.size(); ++k)
        EcrireFichier(k < noms.size() ? noms[k] : "tmp/c" + std::to_string(k - noms.size() + 1) + ".cg", parties[k]);
    // Refusing the input this way is a normal outcome; another exception type would leave the
    // function.
    try {
        lumex::LireEntrees(dossier);
    } catch (const lumex::EEntreeInvalide&) {
    }
}

}  // namespace fuzz
