// Every input that once crashed a fuzzing target (tests/fixtures/fuzz/<target>/), and the target's
// seeds from the source tree (fuzz/graines.txt), go through the target's body: the readers refuse
// or accept them without a crash, a sanitizer report or a broken round trip (which aborts).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Cibles.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace fuzz {
inline void PrintTo(const SCible& cible, std::ostream* os) { *os << cible.Nom; }
}  // namespace fuzz

namespace {

std::string LireOctets(const fs::path& chemin) { return LireFichierTest(chemin.string()); }

// '*' matches any run of characters, everything else itself.
bool Correspond(const std::string& motif, const std::string& nom) {
    const size_t etoile = motif.find('*');
    if (etoile == std::string::npos) return motif == nom;
    const std::string avant = motif.substr(0, etoile), apres = motif.substr(etoile + 1);
    return nom.size() >= avant.size() + apres.size() && nom.compare(0, avant.size(), avant) == 0 &&
           nom.compare(nom.size() - apres.size(), apres.size(), apres) == 0;
}

std::vector<fs::path> Developper(const std::string& motif) {
    const fs::path chemin = fs::path(HALVANE_SOURCES) / motif;
    std::vector<fs::path> fichiers;
    std::error_code e;
    for (const auto& entree : fs::directory_iterator(chemin.parent_path(), e))
        if (entree.is_regular_file() && Correspond(chemin.filename().string(), entree.path().filename().string()))
            fichiers.push_back(entree.path());
    std::sort(fichiers.begin(), fichiers.end());
    return fichiers;
}

// The seed as fuzz/graines builds it: the prefix, then the files (the first line dropped for "@"),
// joined by "=====" lines.
std::string Graine(const std::string& prefixe, const std::vector<fs::path>& fichiers) {
    std::string graine = prefixe == "-" || prefixe == "@" ? "" : prefixe;
    for (size_t i = 0; i < fichiers.size(); ++i) {
        if (i > 0) graine += "=====\n";
        std::string octets = LireOctets(fichiers[i]);
        if (prefixe == "@") octets.erase(0, std::min(octets.size(), octets.find('\n') + 1));
        graine += octets;
    }
    return graine;
}

struct SEntree {
    std::string Nom;
    std::string Octets;
};

std::vector<SEntree> Entrees(const std::string& cible) {
    std::vector<SEntree> entrees;
    std::ifstream liste(fs::path(HALVANE_SOURCES) / "fuzz/graines.txt");
    EXPECT_TRUE(liste) << "fuzz/graines.txt";
    for (std::string ligne; std::getline(liste, ligne);) {
        std::istringstream mots(ligne);
        std::string nom, prefixe, motif;
        if (!(mots >> nom >> prefixe) || nom[0] == '#' || nom != cible) continue;
        std::vector<std::string> motifs;
        while (mots >> motif) motifs.push_back(motif);
        if (motifs.size() == 1) {
            for (const fs::path& f : Developper(motifs[0])) entrees.push_back({f.string(), Graine(prefixe, {f})});
        } else {
            std::vector<fs::path> fichiers;
            for (const std::string& m : motifs) fichiers.push_back(fs::path(HALVANE_SOURCES) / m);
            entrees.push_back({motifs[0] + " (" + std::to_string(motifs.size()) + " parts)", Graine(prefixe, fichiers)});
        }
    }
    std::vector<fs::path> fixtures;
    std::error_code e;
    for (const auto& entree : fs::directory_iterator(fs::path(HALVANE_FIXTURES) / "fuzz" / cible, e))
        if (entree.is_regular_file()) fixtures.push_back(entree.path());
    std::sort(fixtures.begin(), fixtures.end());
    for (const fs::path& f : fixtures) entrees.push_back({f.string(), LireOctets(f)});
    return entrees;
}

class CiblesFuzz : public ::testing::TestWithParam<fuzz::SCible> {};

TEST_P(CiblesFuzz, LitSesFixturesEtSesGraines) {
    const fuzz::SCible& cible = GetParam();
    const std::vector<SEntree> entrees = Entrees(cible.Nom);
    for (const SEntree& entree : entrees) {
        SCOPED_TRACE(entree.Nom);
        // A fault aborts the program or is reported by the sanitizer build with the entry's name.
        std::fprintf(stderr, "%s: %s\n", cible.Nom, entree.Nom.c_str());
        cible.Executer(reinterpret_cast<const uint8_t*>(entree.Octets.data()), entree.Octets.size());
    }
}

INSTANTIATE_TEST_SUITE_P(, CiblesFuzz, ::testing::ValuesIn(fuzz::Cibles().begin(), fuzz::Cibles().end()),
                         [](const ::testing::TestParamInfo<fuzz::SCible>& info) { return std::string(info.param.Nom); });

}  // namespace
