/*
 * Checks a table loaded from KEY=value text by writing small files byte for byte, loading them and
 * reading the entries back as text or numbers. Nearly all the tests go through a fixture that owns
 * a temporary folder; the last one loads a data file of the source tree instead. Loading comes
 * first, then the typed look-ups, and both leave their failures in the table's last error, while
 * the line counter belongs to the latest load. Entries accumulate when one table loads several
 * files, so a test that needs a clean start declares a new table.
 */
#include "platform/CFichierCleValeur.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own folder, which
// QTemporaryDir removes with its contents when the object is destroyed. Within a test, writing
// again under the same name replaces the earlier file.
class FichierCleValeur : public ::testing::Test {
protected:
    // Writes the bytes into a file of the temporary folder and returns its path.
    std::string Ecrire(const std::string& contenu, const std::string& nom = "cles.txt") {
        const std::string chemin = m_Dossier.path().toStdString() + "/" + nom;
        // Binary mode keeps the bytes as given: a text mode that translates line ends would change
        // the CR LF and line-length cases.
        FILE* f = std::fopen(chemin.c_str(), "wb");
        // ASSERT_NE cannot be used here, since it returns without a value and this method returns
        // a string; hence the separate test of f before writing.
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(contenu.data(), 1, contenu.size(), f);
            std::fclose(f);
        }
        return chemin;
    }
    std::string Dossier() const { return m_Dossier.path().toStdString(); }

private:
    QTemporaryDir m_Dossier;
};

TEST_F(FichierCleValeur, ChainesLuesAvecEchappementsEtBlancs) {
    // Raw literals put the backslashes themselves in the file: in the first row the reader meets
    // a\"b\\c\nd\te and must turn each backslash pair into one character. In the third, the
    // backslash is the last character of the line, so it has nothing to escape and stays in the
    // text.
    struct Cas { const char* nom; std::string ligne; std::string cle; std::string texte; };
    const Cas cas[] = {
        {"echappements resolus", R"(K="a\"b\\c\nd\te")", "K", "a\"b\\c\nd\te"},
        {"antislash devant une autre lettre garde", R"(K="a\qb")", "K", "a\\qb"},
        {"antislash en fin de ligne garde", R"(K="ab\)", "K", "ab\\"},
        {"guillemet non ferme jusqu'a la fin", R"(K="abc def)", "K", "abc def"},
        {"texte apres le guillemet ignore", R"(K="abc" suite "x" # c)", "K", "abc"},
        {"blancs autour du egal", " \tK \t=  \"v\"", "K", "v"},
        {"cle vide", "=\"v\"", "", "v"},
        {"diese et point d'exclamation dans la cle", "a#b!=\"v\"", "a#b!", "v"},
        {"chaine vide", "K=\"\"", "K", ""},
        {"octets 1252 gardes", "cl\xE9\xFF=\"\xE9t\xE9 \x80\"", "cl\xE9\xFF", "\xE9t\xE9 \x80"},
        {"marque d'ordre UTF-8 hors de la premiere cle", "\xEF\xBB\xBFK=\"v\"", "K", "v"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new table per row is required: K returns in several rows and would be refused as a
        // duplicate.
        CFichierCleValeur table;
        ASSERT_TRUE(table.Charger(Ecrire(c.ligne + "\n"))) << table.DerniereErreur();
        // The starting text differs from every expected one, so the empty-string row passes only
        // if the look-up really wrote an empty text.
        std::string texte = "inchange";
        EXPECT_TRUE(table.LireChaine(c.cle, texte));
        EXPECT_EQ(texte, c.texte);
    }
}

TEST_F(FichierCleValeur, NombresPrennentLeurPartieDeTete) {
    // The decimal point decides how a number is read: 1e5 has none, so the integer 1 is taken and
    // e5 dropped, while 1.5e2 gives 150. A C-style hexadecimal reading of 0x1.8p1 would give 3;
    // the expected 0 shows that reading stops at the x.
    struct Cas { const char* nom; const char* ligne; double valeur; };
    const Cas cas[] = {
        {"entier puis commentaire", "N=12 ! douze", 12},
        {"entier colle au diese", "N=12#douze", 12},
        {"entier colle au point d'exclamation", "N=-7!", -7},
        {"blancs autour", "N  =  7  ", 7},
        {"chiffres puis lettres", "N=12abc", 12},
        {"exposant sans point: entier", "N=1e5", 1},
        {"point et exposant: reel", "N=1.5e2", 150},
        {"signe plus et point en tete", "N=+.5", 0.5},
        {"reel negatif", "N=-3.25", -3.25},
        {"deux points", "N=1.2.3", 1.2},
        {"signe seul", "N=-", 0},
        {"point seul", "N=.", 0},
        {"entier au-dela de 32 bits borne", "N=99999999999", 2147483647.0},
        {"pas d'hexadecimal", "N=0x1.8p1", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CFichierCleValeur table;
        ASSERT_TRUE(table.Charger(Ecrire(std::string(c.ligne) + "\n"))) << table.DerniereErreur();
        // No row expects -1, so the rows whose result is 0 also prove that the value was written.
        double valeur = -1;
        EXPECT_TRUE(table.LireReel("N", valeur));
        EXPECT_DOUBLE_EQ(valeur, c.valeur);
    }
}

TEST_F(FichierCleValeur, ErreursDeSyntaxeArretentAuBonneLigne) {
    struct Cas { const char* nom; std::string contenu; std::string erreur; int ligne; };
    const Cas cas[] = {
        {"booleen en minuscules", "# c\nA=\"x\"\nB=Vrai\n", "Erreur de syntaxe d'un booleen", 3},
        {"booleen allonge", "B=VRAIS\n", "Erreur de syntaxe d'un booleen", 1},
        {"valeur en minuscule", "A=abc\n", "Erreur interne", 1},
        {"cle seule", "\nCLE\n", "Erreur de syntaxe", 2},
        {"cle seule suivie de blancs", "CLE   \n", "Erreur de syntaxe", 1},
        {"valeur sans egal", "CLE \"x\"\n", "Erreur de syntaxe", 1},
        {"rien apres le egal", "CLE=\n", "Erreur de syntaxe", 1},
        {"blancs seuls apres le egal", "CLE= \t\n", "Erreur de syntaxe", 1},
        {"cle dupliquee", "A=\"x\"\n\nB=1\nA=\"y\"\n", "La cl\xe9 A est dupliqu\xe9" "e", 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CFichierCleValeur table;
        EXPECT_FALSE(table.Charger(Ecrire(c.contenu)));
        EXPECT_EQ(table.DerniereErreur(), c.erreur);
        EXPECT_EQ(table.NumeroLigne(), c.ligne);
    }
}

TEST_F(FichierCleValeur, ErreurGardeLesEntreesDesLignesPrecedentes) {
    CFichierCleValeur table;
    EXPECT_FALSE(table.Charger(Ecrire("A=\"premier\"\nB=2\nA=\"second\"\nC=3\n")));
    std::string texte;
    EXPECT_TRUE(table.LireChaine("A", texte));
    EXPECT_EQ(texte, "premier");
    double valeur = 0;
    EXPECT_TRUE(table.LireReel("B", valeur));
    EXPECT_FALSE(table.LireReel("C", valeur));
}

// An integer may be read as a real, but there is no conversion between numbers, texts and
// booleans. A refused look-up leaves the caller's variable as it was.
TEST_F(FichierCleValeur, LecturesSelonLeType) {
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire("ENTIER=42\nREEL=2.5\nTEXTE=\"t\"\nOUI=VRAI\nNON=FAUX\n")));

    double valeur = -1;
    EXPECT_TRUE(table.LireReel("ENTIER", valeur));
    EXPECT_DOUBLE_EQ(valeur, 42.0);
    EXPECT_TRUE(table.LireReel("REEL", valeur));
    EXPECT_DOUBLE_EQ(valeur, 2.5);

    std::string texte = "inchange";
    EXPECT_FALSE(table.LireChaine("ENTIER", texte));
    EXPECT_EQ(table.DerniereErreur(), "Le type de la valeur [ENTIER] n'est pas une cha\xee" "ne");
    EXPECT_EQ(texte, "inchange");
    EXPECT_FALSE(table.LireChaine("OUI", texte));
    EXPECT_FALSE(table.LireChaine("ABSENTE", texte));
    EXPECT_EQ(table.DerniereErreur(), "La cl\xe9 [ABSENTE] est inconnue");

    valeur = -1;
    EXPECT_FALSE(table.LireReel("TEXTE", valeur));
    EXPECT_EQ(table.DerniereErreur(), "Le type de la valeur [TEXTE] n'est pas un r\xe9" "el");
    EXPECT_FALSE(table.LireReel("NON", valeur));
    EXPECT_EQ(valeur, -1);

    // A success does not clear the last error.
    EXPECT_TRUE(table.LireChaine("TEXTE", texte));
    EXPECT_EQ(table.DerniereErreur(), "Le type de la valeur [NON] n'est pas un r\xe9" "el");
    // The look-up that threads share notes nothing.
    ASSERT_NE(table.Chaine("TEXTE"), nullptr);
    EXPECT_EQ(*table.Chaine("TEXTE"), "t");
    // A null pointer covers both a wrong type and an unknown key; only LireChaine tells them
    // apart, through its message.
    EXPECT_EQ(table.Chaine("ENTIER"), nullptr);
    EXPECT_EQ(table.Chaine("ABSENTE"), nullptr);
    EXPECT_EQ(table.DerniereErreur(), "Le type de la valeur [NON] n'est pas un r\xe9" "el");
}

TEST_F(FichierCleValeur, ClesSensiblesALaCasse) {
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire("cle=\"bas\"\nCLE=\"haut\"\n")));
    std::string texte;
    EXPECT_TRUE(table.LireChaine("cle", texte));
    EXPECT_EQ(texte, "bas");
    EXPECT_TRUE(table.LireChaine("CLE", texte));
    EXPECT_EQ(texte, "haut");
    EXPECT_FALSE(table.LireChaine("Cle", texte));
}

TEST_F(FichierCleValeur, FichierInaccessible) {
    const std::string absent = Dossier() + "/absent.txt";
    CFichierCleValeur table;
    EXPECT_FALSE(table.Charger(absent));
    EXPECT_EQ(table.DerniereErreur(), "Le fichier " + absent + " est inaccessible");
    // Nothing was read, so the counter is 0, which distinguishes a file that cannot be opened from
    // a syntax error, numbered from 1.
    EXPECT_EQ(table.NumeroLigne(), 0);

    // A folder opens for reading on Linux but cannot be read: not an empty table.
    EXPECT_FALSE(table.Charger(Dossier()));
    EXPECT_EQ(table.DerniereErreur(), "Le fichier " + Dossier() + " est inaccessible");
    EXPECT_EQ(table.NumeroLigne(), 0);
}

TEST_F(FichierCleValeur, FichiersVidesEtCommentairesComptentLeursLignes) {
    CFichierCleValeur table;
    EXPECT_TRUE(table.Charger(Ecrire("")));
    EXPECT_EQ(table.NumeroLigne(), 0);
    EXPECT_TRUE(table.Charger(Ecrire("# titre\n\n   \n\t! note\n  # retrait\n")));
    // Blank lines and comments count, including those whose # or ! comes after spaces or a tab.
    EXPECT_EQ(table.NumeroLigne(), 5);
}

TEST_F(FichierCleValeur, FinsDeLigneWindowsEtDerniereLigneSansFin) {
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire("# c\r\nA=\"x\"\r\nN=3.5\r\nB=\"y\"")));
    EXPECT_EQ(table.NumeroLigne(), 4);
    std::string texte;
    EXPECT_TRUE(table.LireChaine("A", texte));
    EXPECT_EQ(texte, "x");  // no carriage return kept
    EXPECT_TRUE(table.LireChaine("B", texte));
    EXPECT_EQ(texte, "y");
    double valeur = 0;
    EXPECT_TRUE(table.LireReel("N", valeur));
    EXPECT_DOUBLE_EQ(valeur, 3.5);
}

TEST_F(FichierCleValeur, SecondFichierAjouteEtSignaleLesDoublons) {
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire("A=1\n", "un.txt")));
    ASSERT_TRUE(table.Charger(Ecrire("B=2\n", "deux.txt")));
    double valeur = 0;
    EXPECT_TRUE(table.LireReel("A", valeur));
    EXPECT_TRUE(table.LireReel("B", valeur));
    // A was stored two loads earlier and still clashes. The line reported is 2, its place in this
    // file, not 4 as a running total over the three files would give.
    EXPECT_FALSE(table.Charger(Ecrire("# c\nA=3\n", "trois.txt")));
    EXPECT_EQ(table.DerniereErreur(), "La cl\xe9 A est dupliqu\xe9" "e");
    EXPECT_EQ(table.NumeroLigne(), 2);
}

// A line longer than the 4999 characters of the read buffer is read in pieces, each counted and
// parsed as a line: the text is cut and what follows is the next line.
TEST_F(FichierCleValeur, LigneTropLongueLueEnMorceaux) {
    const std::string debut = "LONG=\"" + std::string(4999 - 6, 'a');  // exactly one buffer
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire(debut + "SUITE=\"fin\"\nN=1\n"))) << table.DerniereErreur();
    EXPECT_EQ(table.NumeroLigne(), 3);
    std::string texte;
    EXPECT_TRUE(table.LireChaine("LONG", texte));
    EXPECT_EQ(texte, std::string(4999 - 6, 'a'));
    EXPECT_TRUE(table.LireChaine("SUITE", texte));
    EXPECT_EQ(texte, "fin");

    // A line of 4998 characters still fits with its line feed; one of 4999 leaves the line feed
    // alone as the next (blank) line.
    const std::string pleine = "P=\"" + std::string(4998 - 3, 'b');
    EXPECT_TRUE(table.Charger(Ecrire(pleine + "\n", "pleine.txt")));
    EXPECT_EQ(table.NumeroLigne(), 1);
    // Its key differs from P and LONG because all three go into the same table.
    const std::string debordee = "Q=\"" + std::string(4999 - 3, 'c');
    EXPECT_TRUE(table.Charger(Ecrire(debordee + "\n", "debordee.txt")));
    EXPECT_EQ(table.NumeroLigne(), 2);
}

// Keys of bytes 0x80 and above must land in a bucket within the table and be found again; taken
// as signed chars they gave a negative bucket.
TEST_F(FichierCleValeur, ClesDeToutOctetRetrouvees) {
    std::string contenu;
    std::vector<std::string> cles;
    for (int a = 1; a < 256; a += 3) {
        for (int b = 0x21; b < 256; b += 7) {
            // These bytes have a meaning of their own in a line: = ends the key, blanks around it
            // are dropped, and # or ! at the start makes a comment. Inside a key # and ! would be
            // legal, but they are skipped in second place as well.
            if (b == '=' || b == '#' || b == '!' || a == ' ' || a == '\t' || a == '\n' || a == '\r' ||
                a == '=' || a == '#' || a == '!')
                continue;
            std::string cle{static_cast<char>(a), static_cast<char>(b)};
            // The value is the key's index in cles, taken before the key is added: the first key
            // gets 0. A look-up that returned another key's entry would therefore show a wrong
            // number.
            contenu += cle + "=" + std::to_string(cles.size()) + "\n";
            cles.push_back(cle);
        }
    }
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(Ecrire(contenu))) << table.DerniereErreur() << " ligne " << table.NumeroLigne();
    for (size_t i = 0; i < cles.size(); ++i) {
        double valeur = -1;
        ASSERT_TRUE(table.LireReel(cles[i], valeur)) << "cle " << i;
        EXPECT_EQ(valeur, static_cast<double>(i));
    }
}

// Uses TEST with a suite name of its own, since GoogleTest does not allow TEST and TEST_F to share
// one. Loading stops at the first error, so one bad line or repeated key anywhere in the file
// fails here, with its line number in the message.
TEST(FichierCleValeurLivre, TextesDeLInterfaceSeChargent) {
    CFichierCleValeur table;
    ASSERT_TRUE(table.Charger(HALVANE_SOURCES "/data/Halvane.txt"))
        << table.DerniereErreur() << " - Ligne " << table.NumeroLigne();
    std::string texte;
    EXPECT_TRUE(table.LireChaine("MSG_AVERTISSEMENT", texte));
    EXPECT_EQ(texte, "Avertissement");
}

}  // namespace
