/*
 * Exercises a printf-style formatter whose arguments arrive as a vector of typed values. Tables of
 * cases cover formats that are accepted, formats that must be refused, and output cut at a maximum
 * length. For each row the formatter fills a caller's string and returns whether the format and
 * its arguments agreed. The loops check both, because a refusal must also leave the string empty.
 */
#include "platform/FormatTexte.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct CasFormat {
    const char* nom;
    const char* format;
    std::vector<CArgumentTexte> arguments;
    const char* attendu;  // null when the format is refused
};

}  // namespace

// Integers are narrowed as the length modifier says: 300 under %hhd keeps its low byte, 300 - 256
// = 44, and 70000 under %hu gives 70000 - 65536 = 4464. A negative star width means left
// alignment, so -4 with 1 gives "1" and three blanks.
TEST(FormaterTexte, ConversionsAccordeesASesArguments) {
    const CasFormat cas[] = {
        {"texte seul", "Calcul termin\xE9", {}, "Calcul termin\xE9"},
        {"entier et texte", "%d et %s", {42, "abc"}, "42 et abc"},
        {"pourcent double", "100%%", {}, "100%"},
        {"reel largeur et precision", "[%5.2f]", {3.14159}, "[ 3.14]"},
        {"entier cadre a gauche", "%-3d|", {7}, "7  |"},
        {"caractere", "%c%c%lc", {'A', 0xE9, 'z'}, "A\xE9z"},
        {"hexadecimal", "%x %X %#x", {255, 255, 255}, "ff FF 0xff"},
        {"entier negatif en non signe 32 bits", "%u %x", {-1, -1}, "4294967295 ffffffff"},
        {"long en hexadecimal", "%lx", {-1L}, "ffffffffffffffff"},
        {"hh coupe a un octet", "%hhd %hu", {300, 70000}, "44 4464"},
        {"largeur etoile", "[%*d]", {5, 42}, "[   42]"},
        {"largeur etoile negative cadre a gauche", "[%*d]", {-4, 1}, "[1   ]"},
        {"precision etoile", "%.*f", {2, 3.14159}, "3.14"},
        {"precision de texte", "%.3s", {"abcdef"}, "abc"},
        {"zeros et signe", "%+05d", {42}, "+0042"},
        {"exposant et general", "%e %g %Lf", {1500.0, 0.0001, 1.5}, "1.500000e+03 0.0001 1.500000"},
        {"texte 1252 intact", "%s", {"\x80 \xE9\x9C"}, "\x80 \xE9\x9C"},
        {"arguments en trop ignores", "%d", {1, 2}, "1"},
    };
    for (const CasFormat& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starting from a non-empty string shows that the result replaces the old content instead
        // of being appended to it.
        std::string resultat = "ancien";
        EXPECT_TRUE(FormaterTexte(c.format, c.arguments, resultat));
        EXPECT_EQ(resultat, c.attendu);
    }
}

TEST(FormaterTexte, FormatsRefuses) {
    const CasFormat cas[] = {
        {"%n", "abc%n", {0}, nullptr},
        {"%n avec longueur", "abc%hn", {0}, nullptr},
        {"entier recoit un texte", "%d", {"texte"}, nullptr},
        {"texte recoit un entier", "%s", {5}, nullptr},
        {"reel recoit un entier", "%f", {5}, nullptr},
        {"entier recoit un reel", "%d", {1.5}, nullptr},
        {"caractere recoit un texte", "%c", {"a"}, nullptr},
        {"trop peu d'arguments", "%d %d", {1}, nullptr},
        {"aucun argument", "%s", {}, nullptr},
        {"largeur etoile recoit un reel", "%*d", {2.0, 1}, nullptr},
        {"largeur etoile sans valeur", "%*d", {2}, nullptr},
        {"conversion inconnue", "%y", {1}, nullptr},
        {"pointeur", "%p", {1}, nullptr},
        {"texte large", "%ls", {"a"}, nullptr},
        {"argument positionnel", "%1$d", {1}, nullptr},
        {"pourcent final", "abc%", {}, nullptr},
        {"pourcent avec drapeaux", "%-%", {}, nullptr},
        {"erreur apres la coupure", "%s%n", {"abcdef", 0}, nullptr},
    };
    for (const CasFormat& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string resultat = "ancien";
        // The limit of 3 matters for the last row: "abcdef" already fills the output, yet the %n
        // behind it must still be found and refused.
        EXPECT_FALSE(FormaterTexte(c.format, c.arguments, resultat, 3));
        // Neither the old text nor the part formatted before the error may remain.
        EXPECT_EQ(resultat, "");
    }
}

// The limit counts the characters of the whole output, literal text included, and reaching it is
// still a success. Padding keeps its order when cut: -1 with a huge zero-filled width starts with
// the sign, hence "-000".
TEST(FormaterTexte, CoupeATailleMax) {
    struct Cas { const char* nom; const char* format; std::vector<CArgumentTexte> arguments; const char* attendu; };
    // Huge widths and precisions must give the first characters at once, not build a gigabyte.
    const Cas cas[] = {
        {"texte long", "%s!", {"abcdef"}, "abcd"},
        {"texte fixe", "0123456789", {}, "0123"},
        {"largeur enorme", "%1000000000d", {1}, "    "},
        {"largeur enorme a gauche", "%-1000000000d|", {1}, "1   "},
        {"largeur etoile enorme", "%*s", {2000000000, "x"}, "    "},
        {"zeros enormes", "%01000000000d", {-1}, "-000"},
        {"precision entiere enorme", "%.1000000000d", {7}, "0000"},
        {"precision reelle enorme", "%.1000000000f", {1.0}, "1.00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string resultat;
        EXPECT_TRUE(FormaterTexte(c.format, c.arguments, resultat, 4));
        EXPECT_EQ(resultat, c.attendu);
    }
    std::string resultat;
    // The 55 decimals of the exact binary value of 0.1 come first, then zeros: 2 + 55 + 3 = 60
    // characters.
    EXPECT_TRUE(FormaterTexte("%.1000000000f", std::vector<CArgumentTexte>{0.1}, resultat, 60));
    EXPECT_EQ(resultat, "0.1000000000000000055511151231257827021181583404541015625000");
}
