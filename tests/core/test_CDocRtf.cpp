#include "core/CDocRtf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "core/Appli.h"
#include "platform/Cp1252.h"

namespace {

std::string Lire(const std::string& chemin) {
    std::string contenu;
    if (FILE* f = std::fopen(chemin.c_str(), "rb")) {
        char tampon[4096];
        size_t lus;
        while ((lus = std::fread(tampon, 1, sizeof tampon, f)) > 0) contenu.append(tampon, lus);
        std::fclose(f);
    }
    return contenu;
}

void Ecrire(const std::string& chemin, const std::string& contenu) {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(contenu.data(), 1, contenu.size(), f);
    std::fclose(f);
}

// True when the document is one group: braces (escaped ones aside) never close more than they
// opened, and the first one opened is closed by the very last character.
bool UnSeulGroupe(const std::string& rtf) {
    int profondeur = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++profondeur;
        } else if (rtf[i] == '}') {
            if (--profondeur < 0) return false;
            if (profondeur == 0 && i + 1 != rtf.size()) return false;
        }
    }
    return profondeur == 0 && !rtf.empty();
}

// The font numbers the font table declares, and those the document uses (\deff and every \f
// outside the table). A number used but not declared makes a reader fall back to another font.
struct SPolices {
    std::set<int> Declarees, Utilisees;
};
SPolices Polices(const std::string& rtf) {
    SPolices polices;
    const size_t debutTable = rtf.find("{\\fonttbl");
    const size_t finTable = rtf.find("{\\colortbl");
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] != '\\') continue;
        size_t chiffres = i + 1;
        while (chiffres < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[chiffres]))) ++chiffres;
        const std::string mot = rtf.substr(i + 1, chiffres - i - 1);
        if (mot.empty()) {   // an escaped character: \\ \{ \} \'
            ++i;
            continue;
        }
        size_t fin = chiffres;
        while (fin < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[fin]))) ++fin;
        if (fin > chiffres && (mot == "f" || mot == "deff")) {
            const int numero = std::stoi(rtf.substr(chiffres, fin - chiffres));
            const bool dansLaTable = mot == "f" && i > debutTable && i < finTable;
            (dansLaTable ? polices.Declarees : polices.Utilisees).insert(numero);
        }
        i = fin - 1;
    }
    return polices;
}

std::string Hex(const std::string& octets) {
    static const char kHex[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : octets) {
        h += kHex[c >> 4];
        h += kHex[c & 0xF];
    }
    return h;
}

// The hexadecimal data of the picture group that starts with debut, line feeds removed; checks
// on the way that the lines hold 120 digits, the last one fewer.
std::string DonneesImage(const std::string& rtf, const std::string& debut) {
    const size_t d = rtf.find(debut);
    if (d == std::string::npos) return "<absente>";
    const size_t donnees = rtf.find('\n', d) + 1;
    const size_t fin = rtf.find('}', donnees);
    std::string hex;
    size_t ligne = 0;
    for (size_t i = donnees; i < fin; ++i) {
        if (rtf[i] == '\n') {
            EXPECT_EQ(ligne, 120u);
            ligne = 0;
        } else {
            hex += rtf[i];
            ++ligne;
        }
    }
    EXPECT_LE(ligne, 120u);
    return hex;
}

class CDocRtfTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dossier.isValid());
        m_Racine = m_Dossier.filePath("installation").toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_Racine + "/data")));
        ASSERT_TRUE(QFile::copy(HALVANE_SOURCES "/data/Halvane.png", QString::fromStdString(m_Racine + "/data/Halvane.png")));
        DefinirRepertoireRacine(m_Racine);
    }
    void TearDown() override { DefinirRepertoireRacine(""); }

    std::string Chemin(const char* nom) const { return m_Dossier.filePath(nom).toStdString(); }

    // A 40 x 20 picture as the result windows would save it.
    std::string Image() const {
        const std::string chemin = Chemin("image.png");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(chemin), "PNG"));
        return chemin;
    }

    QTemporaryDir m_Dossier;
    std::string m_Racine;
};

TEST_F(CDocRtfTest, RapportCompletEstUnDocumentRtf) {
    const std::string chemin = Chemin("rapport.doc");
    const std::string image = Image();
    {
        CDocRtf doc;
        ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
        EXPECT_TRUE(doc.EstOuvert());
        doc.EcrireEntete();
        doc.EcrirePiedDePage();
        doc.EcrireTexte("Titre", 2, {.Taille = 14, .Gras = true, .Souligne = true});
        doc.FinParagraphe();
        doc.EcrireTexte("Note", 1, {.Taille = 10, .Police = 1, .Italique = true, .Bordure = true});
        doc.Tabulation();
        doc.EcrireTexte("Corps", 3, {.Taille = 12});
        doc.EcrireTexte("Sans alignement", 7, {.Taille = 12});
        doc.EcrireTexte("Lp  63.5\nLw 101.0", 0, {.Taille = 9, .Police = 1, .Fixe = true, .Gras = true});
        doc.SautDePage();
        EXPECT_EQ(doc.InsererImage(image, 100, 5), 1);
        doc.FinParagraphe();
        doc.EcrireTexte("a{\\}b \xe9t\xe9 \\par c\nd", 0, {.Taille = 12});
        EXPECT_EQ(doc.Fermer(), 1);
        EXPECT_FALSE(doc.EstOuvert());
    }
    const std::string rtf = Lire(chemin);

    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("{\\rtf1\\ansi\\deff0\\deftab720\n"
                       "{\\fonttbl{\\f0\\froman Times New Roman;}\n{\\f1\\froman Arial;}\n"
                       "{\\f2\\fmodern\\fprq1 Courier New;}\n}\n"
                       "{\\colortbl\\red0\\green0\\blue0;}\n\\deflang1036\n\\paperw11907\\paperh16840\n"
                       "\\margt568\\margb568\\margl1134\\margr1134\\footery852\\headery568\n"
                       "{\\header\n}\n"
                       "{\\footer \\brdrt\\brdrs\\brdrw10\\brsp20 {\n\\plain{\\pict\\pngblip\\picw200\\pich60"
                       "\\picwgoal3000\\pichgoal900\\picscalex100\\picscaley100\n"),
              std::string::npos);
    EXPECT_TRUE(UnSeulGroupe(rtf));
    EXPECT_EQ(rtf.substr(rtf.size() - 5), "\\par}");

    // The footer: logo, tab, the italic Arial run of RTF_001, then page / page count.
    EXPECT_EQ(DonneesImage(rtf, "\\pict\\pngblip\\picw200"), Hex(Lire(m_Racine + "/data/Halvane.png")));
    EXPECT_NE(rtf.find("}\n\\tab\n\\plain\\f1\\fs20\\ql\\i\n"), std::string::npos);
    EXPECT_NE(rtf.find("\n\\par\n\\qr\\fs20{\\field{\\*\\fldinst PAGE}}/{\\field{\\*\\fldinst NUMPAGES}}\\par}}\n"),
              std::string::npos);

    // Runs: font, size, alignment and attributes, the border as a group of its own.
    EXPECT_NE(rtf.find("\\plain\\f0\\fs28\\qc\\b\\ul\nTitre\n\\par\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\f1\\fs20\\qr\\i\n{\\chbrdr\\brdrs\\brdrw10\nNote}\n\\tab\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\f0\\fs24\\qj\nCorps\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\f0\\fs24\nSans alignement\n"), std::string::npos);
    // A fixed-pitch run keeps its columns whatever the proportional font asked for.
    // The page break ends the paragraph it falls in.
    EXPECT_NE(rtf.find("\\plain\\f2\\fs18\\ql\\b\nLp  63.5\\line Lw 101.0\n\\par\n\\page\n"), std::string::npos);
    const SPolices polices = Polices(rtf);
    EXPECT_EQ(polices.Declarees, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(polices.Utilisees, (std::set<int>{0, 1, 2}));

    // 5 cm for 100 pixels at 96 pixels per inch: 188 %.
    const std::string debutImage = "\\plain{\\pict\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300"
                                   "\\picscalex188\\picscaley188\n";
    EXPECT_NE(rtf.find(debutImage), std::string::npos);
    EXPECT_EQ(DonneesImage(rtf, debutImage), Hex(Lire(image)));

    // A text can neither close a group nor add a control word.
    EXPECT_NE(rtf.find("\\plain\\f0\\fs24\\ql\na\\{\\\\\\}b \\'e9t\\'e9 \\\\par c\\line d\n"), std::string::npos);
}

// The numbers that follow each occurrence of a control word, in order.
std::vector<int> Nombres(const std::string& rtf, const std::string& mot, size_t debut = 0, size_t fin = std::string::npos) {
    std::vector<int> nombres;
    for (size_t p = rtf.find(mot, debut); p < fin && p != std::string::npos; p = rtf.find(mot, p + 1)) {
        const size_t chiffres = p + mot.size();
        if (chiffres < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[chiffres])) || rtf[chiffres] == '-'))
            nombres.push_back(std::stoi(rtf.substr(chiffres)));
    }
    return nombres;
}

// A page break ends the paragraph it falls in, and only then. A picture followed by a page break
// once left its paragraph open: the next centred title was split across the page edge.
TEST_F(CDocRtfTest, SautDePageFermeLeParagrapheOuvert) {
    const std::string image = Image();
    struct Cas {
        const char* nom;
        std::function<void(CDocRtf&)> avant;
        std::string attendu;
    };
    const Cas cas[] = {
        {"image", [&](CDocRtf& d) { d.InsererImage(image, 0, 0); }, "}\n\\par\n\\page\n"},
        {"tabulation", [](CDocRtf& d) { d.Tabulation(); }, "\\tab\n\\par\n\\page\n"},
        {"paragraphe fini", [](CDocRtf& d) { d.EcrireTexte("x", 0, {}), d.FinParagraphe(); }, "x\n\\par\n\\page\n"},
        {"ligne de tableau", [](CDocRtf& d) { d.EcrireLigneTableau({"x"}, {}); }, "\\row\n\\pard\n\\page\n"},
        {"pied de page", [](CDocRtf& d) { d.EcrireEntete(), d.EcrirePiedDePage(); }, "\\par}}\n\\page\n"},
        {"debut du rapport", [](CDocRtf&) {}, "\\headery568\n\\page\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = Chemin("page.doc");
        {
            CDocRtf doc;
            ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
            c.avant(doc);
            doc.SautDePage();
            ASSERT_EQ(doc.Fermer(), 1);
        }
        const std::string rtf = Lire(chemin);
        EXPECT_NE(rtf.find(c.attendu), std::string::npos) << rtf.substr(rtf.size() - std::min<size_t>(rtf.size(), 80));
        EXPECT_EQ(rtf.find("\\par\n\\par\n\\page"), std::string::npos);
    }
    // A continued report was closed by a paragraph end.
    CDocRtf doc;
    ASSERT_EQ(doc.Ouvrir(Chemin("page.doc"), true), 1);
    doc.SautDePage();
    ASSERT_EQ(doc.Fermer(), 1);
    EXPECT_NE(Lire(Chemin("page.doc")).find("\\par\\page\n\\par}"), std::string::npos);
}

// A table row of n cells spans the text between the page's margins, as the document's own
// header declares them, in cells of equal width; rows of the same count line up. A header
// written with tabs used to run past the right margin and wrap its last column.
TEST_F(CDocRtfTest, LignesDeTableauSurLaLargeurDuTexte) {
    const std::string chemin = Chemin("rapport.doc");
    const std::vector<size_t> comptes = {1, 3, 9, 20};
    {
        CDocRtf doc;
        ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
        doc.EcrireLigneTableau({}, {});   // no cell, no row
        for (size_t n : comptes) {
            std::vector<std::string> cellules(n, "x");
            cellules[0] = "Octave {1}";
            doc.EcrireLigneTableau(cellules, {.Taille = 10});
        }
        doc.EcrireTexte("Apres", 0, {.Taille = 10});
        ASSERT_EQ(doc.Fermer(), 1);
    }
    const std::string rtf = Lire(chemin);
    EXPECT_TRUE(UnSeulGroupe(rtf));
    const int largeurTexte = Nombres(rtf, "\\paperw").at(0) - Nombres(rtf, "\\margl").at(0) - Nombres(rtf, "\\margr").at(0);
    EXPECT_EQ(largeurTexte, CDocRtf::kLargeurTexte);

    size_t ligne = rtf.find("\\trowd");
    for (size_t n : comptes) {
        SCOPED_TRACE(n);
        ASSERT_NE(ligne, std::string::npos);
        const size_t fin = rtf.find("\\row", ligne);
        const std::vector<int> bords = Nombres(rtf, "\\cellx", ligne, fin);
        ASSERT_EQ(bords.size(), n);
        EXPECT_EQ(bords.back(), largeurTexte);
        const int largeur = largeurTexte / static_cast<int>(n);
        for (size_t i = 0; i < n; ++i) {
            const int gauche = i ? bords[i - 1] : 0;
            EXPECT_GE(bords[i] - gauche, largeur) << i;
            EXPECT_LE(bords[i] - gauche, largeur + 1) << i;
        }
        // Each text is a run of its own cell, escaped.
        size_t fins = 0;
        for (size_t p = rtf.find("\n\\cell\n", ligne); p < fin; p = rtf.find("\n\\cell\n", p + 1)) ++fins;
        EXPECT_EQ(fins, n);
        EXPECT_EQ(rtf.find("\\pard\\intbl\n\\plain\\f0\\fs20\\ql\nOctave \\{1\\}\n\\cell\n", ligne),
                  rtf.find("\\pard", ligne));
        ligne = rtf.find("\\trowd", fin);
    }
    EXPECT_EQ(ligne, std::string::npos);
    // The text after the table is a paragraph of its own, out of the table.
    EXPECT_NE(rtf.find("\\row\n\\pard\n\\plain\\f0\\fs20\\ql\nApres\n"), std::string::npos);
}

// Tab stops per column: each column as wide as its widest text, header or value, whatever row
// it is in; rows that are not split in columns count for nothing; columns too wide for the text
// keep smaller gaps, and the stops are written as paragraph properties until cleared.
TEST(TabulationsColonnes, SelonLeTexteLePlusLargeDeChaqueColonne) {
    const CStyleTexte style{.Taille = 8, .Police = 1};
    const auto l = [&](const std::string& t) { return CDocRtf::LargeurTexte(t, style); };
    const std::string recepteur = "Récepteur"_cp1252;
    EXPECT_GT(l(recepteur), 720);   // past the default stop at this size
    EXPECT_EQ(l(recepteur), l("Recepteur"));
    EXPECT_GT(CDocRtf::LargeurTexte("Cas", {.Taille = 8, .Police = 1, .Gras = true}), l("Cas"));
    EXPECT_EQ(CDocRtf::LargeurTexte("il", {.Taille = 10, .Fixe = true}), CDocRtf::LargeurTexte("MW", {.Taille = 10, .Fixe = true}));

    const std::vector<int> stops = CDocRtf::TabulationsColonnes(
        {{"Un titre bien plus long que toutes les colonnes"}, {"Cas", recepteur, "Octave 1"}, {"1", "2", "0,512 s", "reste"}},
        style);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_GE(stops[0], l("Cas") + CDocRtf::kEcartColonnes);
    EXPECT_LT(stops[0], l("Un titre"));
    EXPECT_GE(stops[1] - stops[0], l(recepteur) + CDocRtf::kEcartColonnes);
    EXPECT_GE(stops[2] - stops[1], l("Octave 1") + CDocRtf::kEcartColonnes);

    EXPECT_TRUE(CDocRtf::TabulationsColonnes({{"seul"}, {}}, style).empty());
    // Twenty wide columns: the gaps shrink to the cells' space, no less.
    const std::vector<std::string> large(20, "123,456");
    const std::vector<int> serres = CDocRtf::TabulationsColonnes({large}, style);
    ASSERT_EQ(serres.size(), 19u);
    EXPECT_EQ(serres[1] - serres[0], l("123,456") + CDocRtf::kEcartCellule);
    // Ten fit once the gaps shrink: the last column ends at the right margin at most.
    const std::vector<int> dix = CDocRtf::TabulationsColonnes({std::vector<std::string>(10, "Octave 1 Hz")}, style);
    ASSERT_EQ(dix.size(), 9u);
    EXPECT_LE(dix.back() + l("Octave 1 Hz"), CDocRtf::kLargeurTexte);
    EXPECT_GT(dix[1] - dix[0], l("Octave 1 Hz") + CDocRtf::kEcartCellule);
}

// A path named in the report keeps every character: those of the code page as \'hh, the others
// (carried by the escape of TexteDeChemin) as RTF Unicode with "?" for older readers, a
// character outside the basic plane as its two halves. Each counts for its own width.
TEST_F(CDocRtfTest, CheminHorsDuJeuDeCaracteresEnUnicode) {
    CDocRtf rapport;
    ASSERT_EQ(rapport.Ouvrir(Chemin("r.doc"), false), 1);
    rapport.EcrireTexte(TexteDeChemin("/été/Ż 日本 \xF0\x9D\x84\x9E"), 0, {});
    ASSERT_EQ(rapport.Fermer(), 1);
    std::ifstream f(Chemin("r.doc"), std::ios::binary);
    const std::string rtf{std::istreambuf_iterator<char>(f), {}};
    EXPECT_NE(rtf.find("/\\'e9t\\'e9/\\u379? \\u26085?\\u26412? \\u-10188?\\u-8930?\n"), std::string::npos) << rtf;

    const CStyleTexte style{.Taille = 10};
    EXPECT_EQ(CDocRtf::LargeurTexte(TexteDeChemin("日本"), style), 2 * 10 * 20);
    EXPECT_EQ(CDocRtf::LargeurTexte(TexteDeChemin("/été"), style), CDocRtf::LargeurTexte("/\xE9t\xE9", style));
}

TEST_F(CDocRtfTest, TabulationsJusquALaSuivanteDefinition) {
    const std::string chemin = Chemin("rapport.doc");
    {
        CDocRtf doc;
        ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
        doc.DefinirTabulations({900, 2100});
        doc.EcrireTexte("a", 0, {});
        doc.Tabulation();
        doc.FinParagraphe();
        doc.DefinirTabulations({});
        doc.EcrireTexte("b", 0, {});
        ASSERT_EQ(doc.Fermer(), 1);
    }
    const std::string rtf = Lire(chemin);
    EXPECT_TRUE(UnSeulGroupe(rtf));
    EXPECT_NE(rtf.find("\\pard\\tx900\\tx2100\n\\plain\\f0\\fs20\\ql\na\n\\tab\n\\par\n\\pard\n\\plain"), std::string::npos) << rtf;
}

TEST_F(CDocRtfTest, AjoutAvantLaDerniereAccolade) {
    const std::string chemin = Chemin("rapport.doc");
    CDocRtf doc;
    ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
    doc.EcrireTexte("Premier", 0, {.Taille = 12});
    ASSERT_EQ(doc.Fermer(), 1);
    const std::string premier = Lire(chemin);

    // A word processor may leave a line end after the final brace: the text still goes inside.
    Ecrire(chemin, premier + "\r\n");
    ASSERT_EQ(doc.Ouvrir(chemin, true), 1);
    doc.EcrireTexte("Second", 0, {.Taille = 12});
    ASSERT_EQ(doc.Fermer(), 1);

    const std::string rtf = Lire(chemin);
    EXPECT_EQ(rtf, premier.substr(0, premier.size() - 1) + "\\plain\\f0\\fs24\\ql\nSecond\n\\par}");
    EXPECT_TRUE(UnSeulGroupe(rtf));
    EXPECT_EQ(QDir(m_Dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left";
}

// Until the report is closed, the file on disk is the previous one: a run that fails while a
// report is open loses nothing that was saved.
TEST_F(CDocRtfTest, AncienRapportIntactTantQueLeRapportEstOuvert) {
    const std::string chemin = Chemin("rapport.doc");
    Ecrire(chemin, "{\\rtf1 ancien\\par}");
    {
        CDocRtf doc;
        ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
        doc.EcrireTexte("nouveau", 0, {.Taille = 12});
        EXPECT_EQ(Lire(chemin), "{\\rtf1 ancien\\par}");
    }   // the destructor closes the report
    EXPECT_NE(Lire(chemin).find("nouveau"), std::string::npos);
}

// Only a report whose braces balance, counted as a reader counts them, is continued; a report
// never closed (its last brace escaped, a group left open) is refused and left as it is.
TEST_F(CDocRtfTest, SeulUnRapportFermeEstContinue) {
    // A real report: a footer with the logo, a picture as hexadecimal data, an accented text.
    const std::string chemin = Chemin("rapport.doc");
    CDocRtf doc;
    ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
    doc.EcrirePiedDePage();
    ASSERT_EQ(doc.InsererImage(Image(), 0, 0), 1);
    doc.EcrireTexte("\xe9t\xe9 {x}", 0, {.Taille = 12});
    ASSERT_EQ(doc.Fermer(), 1);
    const std::string premier = Lire(chemin);
    ASSERT_NE(premier.find("\\pngblip"), std::string::npos);
    ASSERT_EQ(doc.Ouvrir(chemin, true), 1);
    doc.EcrireTexte("Suite", 0, {.Taille = 12});
    ASSERT_EQ(doc.Fermer(), 1);
    EXPECT_EQ(Lire(chemin).substr(0, premier.size() - 1), premier.substr(0, premier.size() - 1));
    EXPECT_TRUE(UnSeulGroupe(Lire(chemin)));

    const struct {
        const char* nom;
        std::string contenu;
        bool accepte;
    } cas[] = {
        {"derniere accolade echappee", Lire(HALVANE_FIXTURES "/rapports/accolade_echappee.doc"), false},
        {"groupe laisse ouvert", "{\\rtf1 {\\b gras texte}", false},
        {"deux groupes", "{\\rtf1 a}{b}", false},
        {"texte avant le groupe", "x{\\rtf1 a}", false},
        {"accolades des donnees binaires", "{\\rtf1 {\\pict\\bin2 }}}", false},
        {"donnees binaires au-dela de la fin", "{\\rtf1 {\\pict\\bin9 }}}", false},
        {"donnees binaires fermees", "{\\rtf1 {\\pict\\bin2 }}}}\n", true},
        {"echappements", "{\\rtf1 \\{\\\\\\'7b{\\i x}\\}}", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_FALSE(c.contenu.empty());
        Ecrire(chemin, c.contenu);
        CDocRtf suite;
        EXPECT_EQ(suite.Ouvrir(chemin, true), c.accepte ? 1 : -1);
        EXPECT_EQ(suite.EstOuvert(), c.accepte);
        if (!c.accepte) {
            EXPECT_EQ(Lire(chemin), c.contenu);
        }
    }
}

TEST_F(CDocRtfTest, RefusSansRienAbimer) {
    const std::string sansAccolade = Chemin("tronque.doc");
    Ecrire(sansAccolade, "{\\rtf1 un rapport coupe\n");
    const std::string dossier = Chemin("dossier.doc");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dossier)));
    struct Cas { const char* nom; std::string chemin; bool ajout; };
    const Cas cas[] = {
        {"ajout a un rapport sans accolade finale", sansAccolade, true},
        {"ajout a un fichier absent", Chemin("absent.doc"), true},
        {"dossier absent", Chemin("absent/rapport.doc"), false},
        {"chemin d'un dossier", dossier, false},
        {"chemin vide", "", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CDocRtf doc;
        EXPECT_EQ(doc.Ouvrir(c.chemin, c.ajout), -1);
        EXPECT_FALSE(doc.EstOuvert());
    }
    EXPECT_EQ(Lire(sansAccolade), "{\\rtf1 un rapport coupe\n");

    // A picture that cannot be read, or is no PNG, writes nothing; nothing is written while closed.
    const std::string chemin = Chemin("rapport.doc");
    const std::string pasPng = Chemin("faux.png");
    Ecrire(pasPng, "GIF89a pas une image PNG");
    CDocRtf doc;
    EXPECT_EQ(doc.InsererImage(Image(), 0, 0), -1);
    doc.EcrireTexte("perdu", 0, {.Taille = 12});
    EXPECT_EQ(doc.Fermer(), -1);
    ASSERT_EQ(doc.Ouvrir(chemin, false), 1);
    EXPECT_EQ(doc.InsererImage(Chemin("absente.png"), 0, 0), -1);
    EXPECT_EQ(doc.InsererImage(pasPng, 100, 5), -1);
    ASSERT_EQ(doc.Fermer(), 1);
    const std::string rtf = Lire(chemin);
    EXPECT_EQ(rtf.find("pict"), std::string::npos);
    EXPECT_TRUE(UnSeulGroupe(rtf));
}

}  // namespace
