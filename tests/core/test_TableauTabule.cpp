// A table of tab-separated lines set in the report writer: its size comes down from the longest
// line, so that no line runs past the right margin, and no further than it must.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "support/FichiersTest.h"
#include "support/LectureRapport.h"

namespace {

using Lignes = std::vector<std::vector<std::string>>;

// Courier New sets 600 thousandths of the size a character: 80 characters of 10 points fill the
// 9639 twips between the margins, 89 of 9 points, 100 of 8.
TEST(TableauTabule, TailleSelonLaLigneLaPlusLongue) {
    const CStyleTexte fixe{.Taille = 10, .Fixe = true};
    struct Cas {
        size_t caracteres;
        int taille;
    };
    for (const Cas c : {Cas{80, 10}, Cas{81, 9}, Cas{82, 9}, Cas{89, 9}, Cas{96, 8}, Cas{500, CDocRtf::kTailleMinTableau}}) {
        SCOPED_TRACE(c.caracteres);
        const Lignes lignes = {{"court"}, {std::string(c.caracteres, 's')}};
        EXPECT_EQ(CDocRtf::StyleTableauTabule(lignes, fixe, false).Taille, c.taille);
    }
}

// Columns on stops of their own: the widest row, gaps drawn in, still too wide at 8 points, fits
// at a smaller size on stops within the text's width; a table that fits keeps its size.
TEST(TableauTabule, ColonnesDansLaLargeurDuTexte) {
    const CStyleTexte arial{.Taille = 8, .Police = 1};
    const Lignes etroit = {{"Octave 1", "Octave 2"}, {"1,234 s", "0,987 s"}};
    EXPECT_EQ(CDocRtf::StyleTableauTabule(etroit, arial, true).Taille, 8);

    const Lignes large = {std::vector<std::string>(14, "Octave 12"), std::vector<std::string>(14, "1234,6")};
    std::vector<int> stops;
    const CStyleTexte choisi = CDocRtf::StyleTableauTabule(large, arial, true, &stops);
    EXPECT_LT(choisi.Taille, 8);
    ASSERT_EQ(stops.size(), 13u);
    for (const auto& ligne : large) EXPECT_LE(CDocRtf::LargeurLigne(ligne, choisi, stops), CDocRtf::kLargeurTexte);

    // Written: the rows in the size chosen, the header underlined, the stops ended with the table.
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("t.doc").toStdString();
    CDocRtf doc;
    ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
    EXPECT_EQ(doc.EcrireTableauTabule(large, arial, true, 1).Taille, choisi.Taille);
    doc.EcrireTexte("apres", 0, arial);
    ASSERT_EQ(doc.Fermer(), 1);
    const std::string rtf = LireFichierTest(chemin);
    EXPECT_EQ(LignesHorsPage(rtf), std::vector<std::string>{});
    const std::string taille = "\\fs" + std::to_string(2 * choisi.Taille);
    EXPECT_NE(rtf.find(taille + "\\ql\\ul\nOctave 12"), std::string::npos);
    EXPECT_NE(rtf.find(taille + "\\ql\n1234,6"), std::string::npos);
    const SDocumentRtf document = AnalyserRtf(rtf);
    ASSERT_FALSE(document.Corps.empty());
    EXPECT_TRUE(document.Corps.back().Tabulations.empty());
}

// A tab leads past the text before it to the next stop given, beyond the last to the next
// default one. The row ends with its last text: the tabs after it print nothing.
TEST(TableauTabule, LargeurDUneLigneSurSesTabulations) {
    const CStyleTexte fixe{.Taille = 10, .Fixe = true};   // 120 twips a character
    EXPECT_EQ(CDocRtf::LargeurLigne({"abc"}, fixe, {}), 360);
    EXPECT_EQ(CDocRtf::LargeurLigne({"abc", "d"}, fixe, {1000}), 1120);
    EXPECT_EQ(CDocRtf::LargeurLigne({"abc", "d", "e"}, fixe, {1000}), 1440 + 120);
    EXPECT_EQ(CDocRtf::LargeurLigne({"abcdefgh", "i"}, fixe, {}), 1440 + 120);   // 960 past the first stop
    EXPECT_EQ(CDocRtf::LargeurLigne({"abcdefgh", "", ""}, fixe, {}), 960);
    EXPECT_EQ(CDocRtf::LargeurLigne({"", "", ""}, fixe, {}), 0);
}

// Columns left empty show nothing: on the default stops, rows ending in twenty of them keep the
// table's size; a text past them is printed there and still brings the size down.
TEST(TableauTabule, ColonnesVidesGardentLaTaille) {
    const CStyleTexte fixe{.Taille = 10, .Fixe = true};
    std::vector<std::string> ligne(20, "");
    ligne[0] = "Niveau";
    EXPECT_EQ(CDocRtf::StyleTableauTabule({ligne, std::vector<std::string>(20, "")}, fixe, false).Taille, 10);
    EXPECT_EQ(CDocRtf::StyleTableauTabule({ligne}, fixe, true).Taille, 10);
    ligne.back() = "dB";
    EXPECT_EQ(CDocRtf::StyleTableauTabule({ligne}, fixe, false).Taille, CDocRtf::kTailleMinTableau);
}

// Rows handed one at a time choose the size and stops the rows held together choose: the size
// kept, brought down a point or two, down to the smallest, or below it from the start; on stops
// of their own or the default ones; with rows of one cell among the columns.
TEST(TableauTabule, RangeesUneAUneCommeLeTableauEntier) {
    const CStyleTexte fixe{.Taille = 10, .Fixe = true}, arial{.Taille = 8, .Police = 1, .Gras = true};
    const std::vector<std::string> quatorze(14, "Octave 12");
    struct Cas {
        const char* nom;
        Lignes lignes;
        CStyleTexte style;
    };
    const Cas cas[] = {
        {"tient", {{"titre"}, {"Octave 1", "Octave 2"}, {"1,234 s", "0,987 s"}}, arial},
        {"un point de moins", {{"court"}, {std::string(81, 's')}, {"a", "b"}}, fixe},
        {"deux points de moins", {{"a", std::string(40, 'x')}, {std::string(45, 'y'), "b"}}, fixe},
        {"colonnes trop larges", {{"titre seul"}, quatorze, std::vector<std::string>(14, "1234,6")}, arial},
        {"jamais", {{std::string(500, 's')}, {"a", "b"}}, fixe},
        {"sous le minimum", {{std::string(500, 's'), "b"}}, CStyleTexte{.Taille = 4}},
        {"vide", {}, arial},
        {"cellules vides", {{"", "", ""}, {"Niveau", "", "", "", "", "", "", "", "", "", "", "", "", "dB"}}, fixe},
        {"derniere colonne trop large", {{"a", "b", "c"}, {"a", "", std::string(80, 'z')}, {"a", "b"}}, fixe},
        {"textes sans largeur", {{"\x01", "\x02"}, {std::string(78, 'q'), "\x01", ""}, {"x", "y", "\x01"}}, fixe},
        {"une seule colonne", {{"a"}, {std::string(85, 'b')}, {""}, {}}, fixe},
    };
    for (const Cas& c : cas) {
        for (const bool parColonne : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (parColonne ? ", par colonne" : ", par defaut"));
            std::vector<int> attendus, stops;
            const CStyleTexte entier = CDocRtf::StyleTableauTabule(c.lignes, c.style, parColonne, &attendus);
            const CStyleTexte uneAUne = CDocRtf::StyleTableauTabule(
                c.lignes.size(), [&](size_t r, std::vector<std::string>& cellules) { cellules = c.lignes[r]; }, c.style,
                parColonne, &stops);
            EXPECT_EQ(uneAUne.Taille, entier.Taille);
            EXPECT_EQ(stops, attendus);
        }
    }
}

}  // namespace
