// A change of files without a queue (a lighting run's results): killed before any of its calls,
// it is found, once taken up again, with the old files or the new ones under their names, never a
// mixture, and no working folder left.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "support/PanneAppels.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> Contenus(const fs::path& dossier) {
    std::map<std::string, std::string> contenus;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        contenus[fs::relative(e.path(), dossier).string()] = e.is_directory() ? "<dossier>" : s.str();
    }
    return contenus;
}

void Ecrire(const fs::path& chemin, const std::string& contenu) { std::ofstream(chemin, std::ios::binary) << contenu; }

TEST(RemplacementFichiers, UnChangementTueAChaqueEtapeLaisseLesAnciensOuLesNouveaux) {
    const fs::path dossier = fs::temp_directory_path() / ("halvane-remplacement-" + std::to_string(getpid()));
    const std::string base = (dossier / "atelier").string();
    const std::map<std::string, std::string> anciens = {{"atelier_Vautoecl.dat", "ancien eclairement"},
                                                        {"atelier_Vautoecl.cel", "ancien cel"}};
    const std::map<std::string, std::string> nouveaux = {{"atelier_Vautoecl.dat", "nouvel eclairement"},
                                                         {"atelier_Vautoecl.cel", "nouveau cel"},
                                                         {"atelier_Luminances.dat", "nouvelles luminances"}};
    bool fini = false;
    for (int k = 1; k < 200 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        fs::remove_all(dossier);
        fs::create_directories(dossier);
        for (const auto& [nom, contenu] : anciens) Ecrire(dossier / nom, contenu);
        fini = !TuerAuAppel(k, [&] {
            CRemplacementFichiers changement(base + ".eclairage");
            for (const auto& [nom, contenu] : nouveaux) {
                const std::string place = changement.CheminNouveau((dossier / nom).string());
                if (place.empty()) _exit(1);
                Ecrire(place, contenu);
            }
            if (!changement.Appliquer() || !changement.Confirmer()) _exit(1);
        });
        EXPECT_TRUE(CRemplacementFichiers::Reprendre(dossier.string(), "atelier", {"eclairage"}, {}).Complete());
        const std::map<std::string, std::string> apres = Contenus(dossier);
        EXPECT_TRUE(apres == anciens || apres == nouveaux) << ::testing::PrintToString(apres);
        if (fini) EXPECT_EQ(apres, nouveaux);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(fini);
    fs::remove_all(dossier);
}

}  // namespace
