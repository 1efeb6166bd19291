#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, TousLesOctetsFontLAllerRetour) {
    std::string tous;
    for (int c = 0; c < 256; ++c) tous += static_cast<char>(c);
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(tous)), tous);
    EXPECT_EQ(Utf16VersCp1252(Cp1252VersUtf16(tous)), tous);
}

TEST(Cp1252, CaracteresDeLaTable) {
    struct Cas { const char* nom; std::string cp1252; std::string utf8; char16_t utf16; };
    const Cas cas[] = {
        {"e accent aigu (Latin-1)", "\xE9", "\xC3\xA9", 0x00E9},
        {"euro (0x80)", "\x80", "\xE2\x82\xAC", 0x20AC},
        {"oe (0x9C)", "\x9C", "\xC5\x93", 0x0153},
        {"guillemet anglais (0x93)", "\x93", "\xE2\x80\x9C", 0x201C},
        {"Y trema (0x9F)", "\x9F", "\xC5\xB8", 0x0178},
        {"code non attribue 0x81", "\x81", "\xC2\x81", 0x0081},
        {"code non attribue 0x9D", "\x9D", "\xC2\x9D", 0x009D},
        {"espace insecable", "\xA0", "\xC2\xA0", 0x00A0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Cp1252VersUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8VersCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(Cp1252VersUtf16(c.cp1252), std::u16string(1, c.utf16));
        EXPECT_EQ(Utf16VersCp1252(std::u16string(1, c.utf16)), c.cp1252);
    }
    EXPECT_EQ(Cp1252VersUtf8("Temps \xE9" "coul\xE9"), "Temps \xC3\xA9" "coul\xC3\xA9");
}

TEST(Cp1252, HorsTableOuInvalideDonneUnPointDInterrogation) {
    struct Cas { const char* nom; std::string utf8; std::string attendu; };
    const Cas cas[] = {
        {"a macron, absent de 1252", "a\xC4\x81" "b", "a?b"},
        {"controle C1 U+0080, dont l'octet est l'euro", "\xC2\x80", "?"},
        {"hors du plan de base", "\xF0\x9F\x98\x80!", "?!"},
        {"sequence coupee en fin", "a\xC3", "a?"},
        {"sequence coupee au milieu", "\xE2\x82" "b", "?b"},
        {"octet de suite isole", "\xA9", "?"},
        {"forme trop longue", "\xC0\xAF", "??"},
        {"demi-paire codee en UTF-8", "\xED\xA0\x80", "?"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Utf8VersCp1252(c.utf8), c.attendu);
    }
    EXPECT_EQ(Utf16VersCp1252(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(Utf16VersCp1252(std::u16string{u'a', char16_t(0xD800), u'b'}), "a?b");
    EXPECT_EQ(Utf16VersCp1252(std::u16string{char16_t(0xDC00)}), "?");
}

// Constants of the program are written in UTF-8 and become code page 1252 while compiling, the
// bytes the files hold.
TEST(Cp1252, LitteralConvertiALaCompilation) {
    static_assert(std::string_view("m\u00e9moire"_cp1252) == "m\xE9moire");
    EXPECT_EQ(std::string("\u20ac \u0153uvre \u00e0 d\u00e9j\u00e0"_cp1252), "\x80 \x9Cuvre \xE0 d\xE9j\xE0");
    EXPECT_STREQ("Temps écoulé : déjà"_cp1252, "Temps \xE9" "coul\xE9 : d\xE9j\xE0");
    EXPECT_EQ(std::string(""_cp1252), "");
}

// Names typed in upper case are compared with names written elsewhere in any case: every letter
// of the code page meets its capital, and nothing else is folded.
TEST(Cp1252, EgalSansCasse) {
    struct Cas { const char* nom; std::string a, b; bool egaux; };
    const Cas cas[] = {
        {"ASCII", "Downlight", "DOWNLIGHT", true},
        {"accents de Latin-1", "\xE9" "clair\xE9" " \xE0 \xFE", "\xC9" "CLAIR\xC9" " \xC0 \xDE", true},
        {"s, oe, z caron et y trema (0x80 a 0x9F)", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", true},
        {"division et multiplication ne sont pas des lettres", "\xF7", "\xD7", false},
        {"eszett n'a pas de capitale", "\xDF", "\xFF", false},
        {"eszett hors de la regle des 0x20 (0xBF: point d'interrogation renverse)", "\xDF", "\xBF", false},
        {"chiffres et ponctuation", "b-1_2", "B-1_2", true},
        {"lettres differentes", "ABC", "ABD", false},
        {"longueurs differentes", "ABC", "AB", false},
        {"vides", "", "", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EgalSansCasseCp1252(c.a, c.b), c.egaux);
        EXPECT_EQ(EgalSansCasseCp1252(c.b, c.a), c.egaux);
    }
    // A capital is its own capital: folding twice changes nothing more.
    for (int octet = 0; octet < 256; ++octet) {
        const char c = static_cast<char>(octet);
        const char majuscule = Cp1252EnMajuscule(c);
        EXPECT_EQ(Cp1252EnMajuscule(majuscule), majuscule) << octet;
    }
}

// A path is the system's bytes; named in a text of the program it keeps every character, those
// the code page lacks carried by an escape that the conversions to the screen undo.
TEST(Cp1252, UnCheminNommeDansUnTexteGardeSesCaracteres) {
    struct Cas { const char* nom; std::string chemin; bool enCp1252; };
    const Cas cas[] = {
        {"accents", "/home/u/Dossier \xC3\xA9t\xC3\xA9/\xC3\xA7\xC5\x93 \xC3\xA0.hvn", true},
        {"espace et apostrophe", "/tmp/l'\xC3\xA9t\xC3\xA9 2026/b.hvn", true},
        {"hors Latin-1", "/tmp/\xC5\xBB\xC3\xB3\xC5\x82w/\xE6\x97\xA5\xE6\x9C\xAC.hvn", false},
        {"hors du plan de base", "/tmp/\xF0\x9F\x8E\xB5.hvn", false},
        {"ascii", "/tmp/a.hvn", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string texte = TexteDeChemin(c.chemin);
        EXPECT_EQ(Cp1252VersUtf8("Fichier " + texte + "."), "Fichier " + c.chemin + ".");
        std::string cp1252;
        ASSERT_EQ(CheminEnCp1252(c.chemin, cp1252), c.enCp1252);
        if (c.enCp1252) {
            EXPECT_EQ(cp1252, texte);
            EXPECT_EQ(CheminDepuisCp1252(cp1252), c.chemin);
        }
    }
    // Bytes that are no UTF-8 show as the replacement character and are refused by a 1252 format.
    EXPECT_EQ(Cp1252VersUtf8(TexteDeChemin("a\xE9" "b")), "a\xEF\xBF\xBD" "b");
    std::string refuse;
    EXPECT_FALSE(CheminEnCp1252("a\xE9" "b", refuse));
    // An unassigned byte not followed by a well-formed escape stays an ordinary character.
    EXPECT_EQ(Cp1252VersUtf16("\x81" "12"), std::u16string(u"\u0081" "12"));
    EXPECT_EQ(Cp1252VersUtf16("\x81" "E9;"), std::u16string(u"\u00E9"));
}

// A file its user writes by hand may be ANSI or UTF-8: a text of it quoted in a message reads as
// they wrote it. The bytes of a UTF-8 key read as code page 1252 named "DURÃ‰E_Ã‰TÃ‰" for
// "DURÉE_ÉTÉ", a cut at 60 bytes split a character, and control characters went into the message.
TEST(Cp1252, UnTexteDeFichierSeLitDansSonCodage) {
    const std::string x59(59, 'x');
    struct Cas { const char* nom; std::string texte; size_t maximum; std::string montre; };   // montre: UTF-8
    const Cas cas[] = {
        {"UTF-8", "DUR\xC3\x89" "E_\xC3\x89T\xC3\x89", 60, "DUR\xC3\x89" "E_\xC3\x89T\xC3\x89"},
        {"ANSI", "DUR\xC9" "E_\xC9T\xC9", 60, "DUR\xC3\x89" "E_\xC3\x89T\xC3\x89"},
        {"ANSI, euro et guillemets", "\x80 \x93" "a\x94", 60, "\xE2\x82\xAC \xE2\x80\x9C" "a\xE2\x80\x9D"},
        {"UTF-8 hors de la page de code", "\xC5\xBB\xC3\xB3\xC5\x82w \xE6\x97\xA5", 60, "\xC5\xBB\xC3\xB3\xC5\x82w \xE6\x97\xA5"},
        {"marque d'ordre dans le texte", "a\xEF\xBB\xBF" "b", 60, "a\xEF\xBF\xBD" "b"},
        {"caracteres de controle, tabulation gardee", "a\x01\x1B\x7F" "b\tc", 60, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\tc"},
        {"octet non attribue: pas un echappement", "\xE9\x81" "E9;", 60, "\xC3\xA9\xEF\xBF\xBD" "E9;"},
        {"coupe apres un caractere UTF-8 de deux octets", x59 + "\xC3\xA9y", 60, x59 + "\xC3\xA9..."},
        {"coupe apres un caractere ANSI", x59 + "\xE9y", 60, x59 + "\xC3\xA9..."},
        {"juste a la longueur: entier", x59 + "\xC3\xA9", 60, x59 + "\xC3\xA9"},
        {"vide", "", 60, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Cp1252VersUtf8(TexteDeFichier(c.texte, c.maximum)), c.montre);
    }
    EXPECT_EQ(TexteDeFichier("DUR\xC3\x89" "E"), "DUR\xC9" "E") << "program text: code page 1252";
}
