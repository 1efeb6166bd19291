// Every UI text the code asks for by a written key is in data/Halvane.txt: a missing one shows
// "?KEY?" to the user. Keys built at run time ("LIB_" + a control's name, "GC_COLONNE_" + a
// column) are checked on the windows themselves (CHarnaisFenetre::TextesManquants).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

// The keys of a text file: "KEY = ..." lines, comments ("#", "!") left out.
std::set<std::string> ClesDuFichier(const std::string& texte) {
    std::set<std::string> cles;
    std::istringstream lignes(texte);
    for (std::string ligne; std::getline(lignes, ligne);) {
        const size_t debut = ligne.find_first_not_of(" \t");
        if (debut == std::string::npos || ligne[debut] == '#' || ligne[debut] == '!') continue;
        const size_t egal = ligne.find('=');
        if (egal == std::string::npos) continue;
        const size_t fin = ligne.find_last_not_of(" \t", egal - 1);
        if (fin != std::string::npos && fin >= debut) cles.insert(ligne.substr(debut, fin - debut + 1));
    }
    return cles;
}

// The string literals of the sources that are keys of a family of the text file (the part of a
// key before its first "_": MSG, LIB, GC...). A literal ending in "_" is the start of a key built
// at run time.
std::set<std::string> ClesDuCode(const std::set<std::string>& familles) {
    std::string alternatives;
    for (const std::string& f : familles) alternatives += (alternatives.empty() ? "" : "|") + f;
    const std::regex litteral("\"((?:" + alternatives + ")_[A-Za-z0-9_]*[A-Za-z0-9])\"");
    std::set<std::string> cles;
    for (const char* dossier : {"src", "apps"}) {
        for (const auto& entree : fs::recursive_directory_iterator(fs::path(HALVANE_SOURCES) / dossier)) {
            const std::string extension = entree.path().extension().string();
            if (!entree.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string source = LireFichierTest(entree.path().string());
            for (std::sregex_iterator it(source.begin(), source.end(), litteral), fin; it != fin; ++it)
                cles.insert((*it)[1].str());
        }
    }
    return cles;
}

TEST(TextesInterface, ChaqueCleEcriteDansLeCodeEstDansLeFichierDesTextes) {
    const std::set<std::string> fichier = ClesDuFichier(LireFichierTest(std::string(HALVANE_SOURCES) + "/data/Halvane.txt"));
    ASSERT_FALSE(fichier.empty());
    std::set<std::string> familles;
    for (const std::string& cle : fichier)
        if (const size_t souligne = cle.find('_'); souligne != std::string::npos) familles.insert(cle.substr(0, souligne));

    const std::set<std::string> code = ClesDuCode(familles);
    EXPECT_GT(code.size(), 20u) << "the scan of the sources found almost no key";
    std::vector<std::string> absentes;
    for (const std::string& cle : code)
        if (!fichier.count(cle)) absentes.push_back(cle);
    EXPECT_EQ(absentes, std::vector<std::string>{}) << "keys the code asks for that data/Halvane.txt lacks";
}

// Each text is a printf format: a lone "%" (a percent sign meant literally) makes the whole text
// show as "?KEY?".
TEST(TextesInterface, ChaqueTexteEstUnFormatValable) {
    const std::regex conversion("%(%|[-+ #0]*[0-9]*(\\.[0-9]+)?(l|ll|h)?[diouxXeEfgGcsp])");
    std::istringstream lignes(LireFichierTest(std::string(HALVANE_SOURCES) + "/data/Halvane.txt"));
    std::vector<std::string> fautifs;
    for (std::string ligne; std::getline(lignes, ligne);) {
        const size_t egal = ligne.find('=');
        if (ligne.empty() || ligne[0] == '#' || ligne[0] == '!' || egal == std::string::npos) continue;
        const std::string texte = std::regex_replace(ligne.substr(egal + 1), conversion, "");
        if (texte.find('%') != std::string::npos) fautifs.push_back(ligne.substr(0, egal));
    }
    EXPECT_EQ(fautifs, std::vector<std::string>{}) << "texts whose percent sign is not written %%";
}

}  // namespace
