// Every help context number the sources ask for has its page in help/, and the index leads to
// every page: F1 or "Aide" on a context without its page would show the index instead.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringDecoder>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDossierPagesAide = fs::path(HALVANE_SOURCES) / "help";

// One way the sources name a help context: the file must hold `Indice` for the pattern to be
// tried; the number is the pattern's first group.
struct SMotifPagesAide {
    const char* Indice;
    std::regex Motif;
};

// The help context numbers of the sources under src/, each with the first file that names it.
// They are read where a window or a menu entry gives its number:
//  - a constant or a field named Aide..., kContexteAide or m_HelpContext set to a number:
//    "kAideResume = 30", ".Aide = 311", "m_HelpContext = 33";
//  - a literal call: SetHelpContext(21), AfficherContexte(33);
//  - the returns of AideDuType (the calculation-type window): "case CALCUL_D2S: return 52;";
//  - the last field of a row of the main window's menu table: "Coche::Aucune, 101}";
//  - the help field of a row of the result tables: {Genre::Tr, "LIB_Tr", 59, ...}.
// 0 asks for no page (the index shows) and is left out.
std::map<int, std::string> ContextesAideDesSources() {
    const std::vector<SMotifPagesAide> motifs = {
        {"Aide", std::regex(R"((?:kAide\w*|kContexteAide|Aide\w*)\s*=\s*([0-9]+))")},
        {"HelpContext", std::regex(R"(m_HelpContext\s*=\s*([0-9]+))")},
        {"SetHelpContext", std::regex(R"(SetHelpContext\(([0-9]+)\))")},
        {"AfficherContexte", std::regex(R"(AfficherContexte\(([0-9]+)\))")},
        {"Coche::", std::regex(R"(Coche::\w+,\s*([0-9]+)\s*\})")},
        {"Genre::", std::regex(R"(\{Genre::\w+,\s*"\w+",\s*([0-9]+),)")},
    };
    const std::regex fonctionAideDuType(R"(int AideDuType\([^)]*\)\s*\{([^}]*)\})");
    const std::regex retour(R"(return\s+([0-9]+)\s*;)");

    std::map<int, std::string> contextes;
    auto noter = [&contextes](const std::string& nombre, const fs::path& fichier) {
        const int n = std::stoi(nombre);
        if (n != 0) contextes.emplace(n, fs::relative(fichier, HALVANE_SOURCES).string());
    };
    for (const auto& entree : fs::recursive_directory_iterator(fs::path(HALVANE_SOURCES) / "src")) {
        const std::string extension = entree.path().extension().string();
        if (!entree.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string source = LireFichierTest(entree.path().string());
        for (const SMotifPagesAide& m : motifs) {
            if (source.find(m.Indice) == std::string::npos) continue;
            for (std::sregex_iterator it(source.begin(), source.end(), m.Motif), fin; it != fin; ++it)
                noter((*it)[1].str(), entree.path());
        }
        std::smatch corps;
        if (source.find("AideDuType") == std::string::npos ||
            !std::regex_search(source, corps, fonctionAideDuType))
            continue;
        const std::string texte = corps[1].str();
        for (std::sregex_iterator it(texte.begin(), texte.end(), retour), fin; it != fin; ++it)
            noter((*it)[1].str(), entree.path());
    }
    return contextes;
}

// The text between <title> and </title>, blanks trimmed; empty without one.
std::string TitrePageAide(const std::string& page) {
    static const std::regex titre(R"(<title>\s*([^<]*?)\s*</title>)");
    std::smatch m;
    return std::regex_search(page, m, titre) ? m[1].str() : std::string();
}

bool EstUtf8PageAide(const std::string& octets) {
    QStringDecoder decodeur(QStringDecoder::Utf8);
    [[maybe_unused]] const QString texte = decodeur(QByteArray::fromStdString(octets));
    return !decodeur.hasError();
}

TEST(PagesAide, ChaqueContexteDesSourcesASaPage) {
    const std::map<int, std::string> contextes = ContextesAideDesSources();
    // A scan that stopped matching would find almost nothing; and one number that only one kind
    // of place names, per kind, so that a single pattern that breaks fails here too.
    ASSERT_GE(contextes.size(), 40u) << "the scan of the sources found almost no help context";
    for (int seul : {30, 21, 52, 101, 59, 311}) EXPECT_TRUE(contextes.count(seul)) << "context " << seul << " not found";

    for (const auto& [numero, source] : contextes) {
        SCOPED_TRACE("context " + std::to_string(numero) + " (" + source + ")");
        const fs::path chemin = kDossierPagesAide / (std::to_string(numero) + ".html");
        if (!fs::is_regular_file(chemin)) {
            ADD_FAILURE() << chemin << " is missing";
            continue;
        }
        const std::string page = LireFichierTest(chemin.string());
        EXPECT_TRUE(EstUtf8PageAide(page));
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_FALSE(TitrePageAide(page).empty());
        EXPECT_EQ(page.find("en cours de rédaction"), std::string::npos);
        EXPECT_NE(page.find("href=\"index.html\""), std::string::npos) << "no link back to the index";
    }
}

TEST(PagesAide, LeSommaireMeneAChaquePageEtSesLiensAboutissent) {
    const std::string sommaire = LireFichierTest((kDossierPagesAide / "index.html").string());
    ASSERT_FALSE(sommaire.empty());
    EXPECT_TRUE(EstUtf8PageAide(sommaire));
    EXPECT_EQ(sommaire.find("en cours de rédaction"), std::string::npos);

    static const std::regex lien(R"re(href="([^"#]+)")re");
    std::set<std::string> cibles;
    for (std::sregex_iterator it(sommaire.begin(), sommaire.end(), lien), fin; it != fin; ++it) {
        const std::string cible = (*it)[1].str();
        if (cible.find(':') != std::string::npos) continue;   // another site
        cibles.insert(cible);
        EXPECT_TRUE(fs::is_regular_file(kDossierPagesAide / cible)) << "index.html links to a missing " << cible;
    }
    EXPECT_TRUE(cibles.count("parcours.html"));
    for (const auto& [numero, source] : ContextesAideDesSources())
        EXPECT_TRUE(cibles.count(std::to_string(numero) + ".html"))
            << "index.html does not link the page of context " << numero << " (" << source << ")";
}

}  // namespace
