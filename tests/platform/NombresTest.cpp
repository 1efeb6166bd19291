/*
 * Checks the conversions between numbers and text, in both directions, under a decimal separator
 * that is shared state and can be a point or a comma. Most tests walk a table, set the separator
 * for the row, then compare the text or value obtained with the one expected. Parsing is tested
 * through two entry points that must agree: one returns false on bad text, the other throws
 * EConvertError. The last two tests use no expected texts but compare many generated values with a
 * second source, snprintf or another format of the same function.
 */
#include "platform/Nombres.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/NonFinisTest.h"

namespace {

// Each test sets the separator it needs; the one in force before is put back.
class Nombres : public ::testing::Test {
protected:
    void SetUp() override { m_Separateur = SeparateurDecimal(); }
    // GoogleTest runs this even when a fatal assertion has ended the test body early, so a comma
    // set by one test cannot reach the next.
    void TearDown() override { DefinirSeparateurDecimal(m_Separateur); }
    char m_Separateur = '.';
};

}  // namespace

// The general form keeps 15 significant digits and drops trailing zeros. It stays in fixed
// notation from 0.00001 up to 15 integer digits; outside that range it switches to an exponent
// with neither plus sign nor padding, so 1e15, which has 16 digits, gives "1E15". The sign of a
// negative zero is lost.
TEST_F(Nombres, FloatToStrFormatGeneral) {
    struct Cas { const char* nom; char separateur; double valeur; const char* attendu; };
    const Cas cas[] = {
        {"zero", '.', 0.0, "0"},
        {"zero negatif", '.', -0.0, "0"},
        {"entier", '.', 100.0, "100"},
        {"un dixieme, sans bruit binaire", '.', 0.1, "0.1"},
        {"negatif", '.', -2.25, "-2.25"},
        {"tiers sur 15 chiffres", '.', 1.0 / 3.0, "0.333333333333333"},
        {"deux tiers arrondi", '.', 2.0 / 3.0, "0.666666666666667"},
        {"plus petit en notation fixe", '.', 0.00001, "0.00001"},
        {"un millionieme", '.', 1e-6, "1E-6"},
        {"petit avec mantisse", '.', -1.5e-7, "-1.5E-7"},
        {"15 chiffres entiers", '.', 123456789012345.0, "123456789012345"},
        {"16 chiffres entiers", '.', 1e15, "1E15"},
        {"grand", '.', 1e20, "1E20"},
        {"grand arrondi a 15 chiffres", '.', 123456789012345678.0, "1.23456789012346E17"},
        {"pas un nombre", '.', kNaN, "NAN"},
        {"infini", '.', kInf, "INF"},
        {"moins l'infini", '.', -kInf, "-INF"},
        {"virgule", ',', 1.5, "1,5"},
        {"virgule et exposant", ',', 1.5e20, "1,5E20"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The separator is not an argument of the conversion, so it has to be in force before the
        // call.
        DefinirSeparateurDecimal(c.separateur);
        EXPECT_EQ(FloatToStr(c.valeur), c.attendu);
    }
}

// Rounding goes first to the precision in significant digits, then to the decimals: 12.34567 with
// precision 3 becomes 12.3 and is filled up to "12.300". When the integer part needs more digits
// than the precision, the fixed form gives way to an exponent. That is decided after rounding:
// 999.96 with precision 3 becomes 1000, four integer digits, hence "1.00E+3".
TEST_F(Nombres, FloatToStrFSelonLeFormat) {
    struct Cas {
        // The role of digits depends on the format: the number of decimals for ffFixed and
        // ffNumber, the minimum number of exponent digits for ffExponent, as in 1500 with 3 giving
        // "1.50E+003".
        const char* nom; char separateur; double valeur; TFloatFormat format; int precision; int digits;
        const char* attendu;
    };
    const Cas cas[] = {
        {"fixe, 6 chiffres 3 decimales", '.', 12.34567, ffFixed, 6, 3, "12.346"},
        {"fixe, precision plus courte que les decimales", '.', 12.34567, ffFixed, 3, 3, "12.300"},
        {"fixe, moitie arrondie loin de zero", '.', 2.5, ffFixed, 15, 0, "3"},
        {"fixe, moitie negative", '.', -2.5, ffFixed, 15, 0, "-3"},
        {"fixe, 1.005 tel qu'affiche", '.', 1.005, ffFixed, 15, 2, "1.01"},
        {"fixe, negatif arrondi a zero sans signe", '.', -0.001, ffFixed, 15, 2, "0.00"},
        {"fixe, frequence de bande", '.', 8000.0, ffFixed, 5, 0, "8000"},
        {"fixe, coordonnee", ',', -3.2, ffFixed, 3, 3, "-3,200"},
        {"fixe, trop de chiffres entiers", '.', 1234.5, ffFixed, 3, 1, "1.23E+3"},
        {"fixe, l'arrondi ajoute un chiffre entier", '.', 999.96, ffFixed, 3, 1, "1.00E+3"},
        {"nombre, separateur de milliers virgule", '.', 1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {"nombre, separateur de milliers espace", ',', -1234567.891, ffNumber, 15, 2, "-1 234 567,89"},
        {"nombre, moins de mille", ',', 999.0, ffNumber, 15, 1, "999,0"},
        {"exposant", '.', 1500.0, ffExponent, 3, 3, "1.50E+003"},
        {"exposant negatif", ',', 0.00012, ffExponent, 2, 2, "1,2E-04"},
        {"exposant de zero", '.', 0.0, ffExponent, 3, 2, "0.00E+00"},
        {"general, chiffres d'exposant", '.', 1e-7, ffGeneral, 15, 2, "1E-07"},
        {"general, precision 4", '.', 123.456, ffGeneral, 4, 0, "123.5"},
        {"general, plus de chiffres entiers que la precision", '.', 12345.0, ffGeneral, 4, 0, "1.235E4"},
        {"infini", '.', -kInf, ffFixed, 15, 2, "-INF"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinirSeparateurDecimal(c.separateur);
        EXPECT_EQ(FloatToStrF(c.valeur, c.format, c.precision, c.digits), c.attendu);
    }
}

// A picture holds up to three sections split by semicolons, for positive, negative and zero
// values; a semicolon inside quotes does not split. The section follows the rounded value, so
// -0.01 under one decimal takes the zero section. An empty negative section falls back on the
// first one with a minus sign, and an empty picture gives the general form. Halves are judged on
// the decimal digits shown, not on the binary value: 2.675 is stored slightly below the half, yet
// gives "2.68".
TEST_F(Nombres, FormatFloatImages) {
    struct Cas { const char* nom; char separateur; const char* format; double valeur; const char* attendu; };
    const Cas cas[] = {
        {"deux decimales", '.', "0.00", 3.14159, "3.14"},
        {"deux decimales, virgule", ',', "0.00", 3.14159, "3,14"},
        {"moitie affichee arrondie loin de zero", '.', "0.00", 2.675, "2.68"},
        {"entier", '.', "0", 2.5, "3"},
        {"entier negatif", '.', "0", -2.5, "-3"},
        {"une decimale", '.', "0.0", 65.25, "65.3"},
        {"trois decimales", '.', "0.000", 1.0005, "1.001"},
        {"decimales facultatives absentes", '.', "0.##", 2.0, "2"},
        {"decimales facultatives, virgule", ',', "0.##", 3.1, "3,1"},
        {"chiffres entiers obligatoires", '.', "00.0", 1.25, "01.3"},
        {"sans chiffre entier obligatoire", '.', "#.##", 0.5, ".5"},
        {"negatif arrondi a zero sans signe", '.', "0.0", -0.04, "0.0"},
        {"milliers", '.', "#,##0.00", 1234567.891, "1,234,567.89"},
        {"milliers, virgule", ',', "#,##0.00", 1234567.891, "1 234 567,89"},
        {"milliers, petit nombre", '.', "#,##0.00", 12.0, "12.00"},
        {"scientifique", '.', "#.##e-0", 12345.0, "1.23e4"},
        {"scientifique, virgule", ',', "#.##e-0", 12345.0, "1,23e4"},
        {"scientifique, petit", '.', "#.##e-0", 0.00012, "1.2e-4"},
        {"scientifique, signe toujours", '.', "0.00E+00", 1500.0, "1.50E+03"},
        {"scientifique, zero", '.', "0.00E+00", 0.0, "0.00E+00"},
        {"litteral entre guillemets", '.', "0.0 \"dB(A)\"", 65.25, "65.3 dB(A)"},
        {"litteral entre apostrophes", '.', "'L='0", 42.0, "L=42"},
        {"section negative", '.', "0.00;(0.00)", -1.5, "(1.50)"},
        {"section zero", '.', "0.00;(0.00);\"nul\"", 0.0, "nul"},
        {"section zero pour un negatif arrondi a zero", '.', "0.0;-0.0;'zero'", -0.01, "zero"},
        {"section negative vide", '.', "0.0;;'zero'", -1.0, "-1.0"},
        {"point-virgule entre guillemets", '.', "0 'a;b'", 1.0, "1 a;b"},
        {"format vide", '.', "", 1.5, "1.5"},
        {"pas un nombre", '.', "0.00", kNaN, "NAN"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinirSeparateurDecimal(c.separateur);
        EXPECT_EQ(FormatFloat(c.format, c.valeur), c.attendu);
    }
}

TEST_F(Nombres, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-123), "-123");
    // The magnitude of LLONG_MIN does not fit in a long long, so a conversion that simply negated
    // its argument would overflow here.
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
}

// A point is accepted whatever the separator in force, and blanks around the number are skipped. A
// value too small for a double is accepted as zero, whereas one too large is refused in the next
// test.
TEST_F(Nombres, StrToFloatAccepte) {
    struct Cas { const char* nom; char separateur; const char* texte; double attendu; };
    const Cas cas[] = {
        {"blancs autour", '.', "  1.5 ", 1.5},
        {"separateur de la locale", ',', "-2,5", -2.5},
        {"point accepte avec la virgule", ',', "2.5", 2.5},
        {"exposant", '.', "1e3", 1000.0},
        {"signe et exposant negatif", '.', "+1.5E-2", 0.015},
        {"sans partie entiere", '.', ".5", 0.5},
        {"sans decimale", '.', "5.", 5.0},
        {"tabulation", '.', "\t7\t", 7.0},
        {"sous-depassement vers zero", '.', "1e-400", 0.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinirSeparateurDecimal(c.separateur);
        // A start value that no row expects proves that the call wrote its result, notably in the
        // row whose answer is 0.
        double v = -99;
        EXPECT_TRUE(TryStrToFloat(c.texte, v));
        EXPECT_DOUBLE_EQ(v, c.attendu);
        EXPECT_DOUBLE_EQ(StrToFloat(c.texte), c.attendu);
    }
}

// Several of these texts, such as "0x10", "inf" and "nan", would be accepted by strtod, so the
// parser has to be stricter than the C library. A comma is valid only when it is the separator in
// force, and a number may hold just one separator of either kind.
TEST_F(Nombres, StrToFloatRefuse) {
    struct Cas { const char* nom; char separateur; const char* texte; };
    const Cas cas[] = {
        {"vide", '.', ""},
        {"blancs seuls", '.', "   "},
        {"lettres", '.', "abc"},
        {"virgule sans locale a virgule", '.', "1,5"},
        {"deux separateurs", ',', "1,5,2"},
        {"point et virgule", ',', "1.5,2"},
        {"separateur seul", ',', ","},
        {"exposant sans chiffre", '.', "1e"},
        {"exposant signe sans chiffre", '.', "1e+"},
        {"double signe", '.', "--1"},
        {"blanc interieur", '.', "1 5"},
        {"hexadecimal", '.', "0x10"},
        {"infini", '.', "inf"},
        {"pas un nombre", '.', "nan"},
        {"depassement", '.', "1e400"},
        {"suivi de texte", '.', "1.5m"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinirSeparateurDecimal(c.separateur);
        double v = -99;
        EXPECT_FALSE(TryStrToFloat(c.texte, v));
        // On refusal the caller's variable keeps its value, so a default set beforehand survives.
        EXPECT_EQ(v, -99);
        EXPECT_THROW(StrToFloat(c.texte), EConvertError);
    }
    // The message quotes the text as it was received, with its surrounding blanks.
    try {
        StrToFloat(" x ");
        FAIL() << "EConvertError attendue";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "' x ' n'est pas une valeur en virgule flottante correcte");
    }
}

TEST_F(Nombres, StrToInt) {
    // An empty optional marks a text that must be refused.
    struct Cas { const char* texte; std::optional<int> attendu; };
    // The limits are tested on both sides: 2147483647 is accepted and 2147483648 refused. The row
    // of 23 nines exceeds even 64 bits, so reading into a wider integer and then comparing would
    // not be enough by itself.
    const Cas cas[] = {
        {"42", 42},          {" -7 ", -7},       {"+3", 3},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"", {}},            {"  ", {}},         {"2147483648", {}}, {"-2147483649", {}},
        {"99999999999999999999999", {}},         {"1.0", {}},        {"12a", {}},
        {"0x1F", {}},        {"- 1", {}},        {"+", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string("texte \"") + c.texte + "\"");
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.texte, v), c.attendu.has_value());
        if (c.attendu) {
            EXPECT_EQ(v, *c.attendu);
            EXPECT_EQ(StrToInt(c.texte), *c.attendu);
        } else {
            EXPECT_EQ(v, -99);
            EXPECT_THROW(StrToInt(c.texte), EConvertError);
        }
    }
    try {
        StrToInt("12a");
        FAIL() << "EConvertError attendue";
    } catch (const EConvertError& e) {
        // The accented letter is the single byte E8, not a UTF-8 sequence. The escape ends there
        // because the next character, r, is not a hexadecimal digit.
        EXPECT_STREQ(e.what(), "'12a' n'est pas une valeur enti\xE8re correcte");
    }
}


// The digits of a real are those printf gives for its 15 and its 18 significant digits, across
// magnitudes, at exact halves, around the powers of ten and at the edges of the doubles: the fixed
// and general forms round from them.
TEST_F(Nombres, ChiffresCommePrintf) {
    // The mantissas are compared as text, and snprintf writes a point in the default C locale.
    DefinirSeparateurDecimal('.');
    std::vector<double> valeurs = {0.5, 1.5, 2.5, 0.125, 1.005, 999999.9995, 1e-300, 5e-324, 1e308,
                                   1.7976931348623157e308, 0.1, 1.0 / 3, 123456.789, 60.0005, 999999999999999.5,
                                   99999999999999.95, 999999999999999.0, 1e15, 1e14, 9.999999999999995,
                                   0.0009999999999999995, 1e-13, 1.000000000000005e-14, 4503599627370497.5,
                                   8.5e-14, 0.30000000000000004};
    // The nearest doubles on each side of a power of ten test the carry. Just below 1, 15 digits
    // round up to 1.00000000000000E+0, while 18 digits still give 9.99999999999999889E-1.
    for (int p = -20; p <= 20; ++p) {
        valeurs.push_back(std::pow(10.0, p));
        valeurs.push_back(std::nextafter(std::pow(10.0, p), 0.0));
        valeurs.push_back(std::nextafter(std::pow(10.0, p), 1e300));
    }
    // The seed is fixed, so every run tests the same values and a failure can be repeated. The
    // unsigned product wraps around, which is well defined.
    unsigned long long graine = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        graine = graine * 6364136223846793005ull + 1442695040888963407ull;
        // Shifting by 11 leaves 53 bits, as many as a double's significand holds, so the
        // conversion and the division are exact and the result lies in [0, 1).
        const double mantisse = static_cast<double>(graine >> 11) / static_cast<double>(1ull << 53);
        valeurs.push_back(std::ldexp(mantisse, static_cast<int>(graine % 200) - 100));
    }
    for (const double v : valeurs) {
        for (const int chiffres : {15, 18}) {
            char attendu[64];
            // The precision of %E counts the digits after the point, hence one less than the
            // significant digits. The longest text, with 18 digits and a three-digit exponent,
            // takes 24 characters and fits the buffer.
            std::snprintf(attendu, sizeof attendu, "%.*E", chiffres - 1, v);
            const std::string texte = FloatToStrF(v, ffExponent, chiffres, 0);
            // "1.23...E+5" against printf's "1.23...E+05": the mantissas and the exponents' values.
            const std::string mantisse = texte.substr(0, texte.find('E'));
            const std::string mantisseAttendue(attendu, std::strchr(attendu, 'E'));
            ASSERT_EQ(mantisse, mantisseAttendue) << attendu;
            // Reading the exponents as integers makes "+5" and "+05" equal.
            ASSERT_EQ(std::atoi(texte.c_str() + texte.find('E') + 1), std::atoi(std::strchr(attendu, 'E') + 1)) << attendu;
        }
    }
}

// The fixed form of up to 15 digits and 4 decimals, which the result tables write by the million,
// is the grouped form without its separators: the same rounding from the same digits, at halves,
// where rounding adds an integer digit or passes the precision, for values that round to zero.
TEST_F(Nombres, FixeCommeLeFormatGroupe) {
    // With a comma as decimal separator the thousands are split by blanks, which can be removed
    // without touching the decimals.
    DefinirSeparateurDecimal(',');
    std::vector<double> valeurs = {0.0005, -0.0005, 0.00049999, 999.9995, -999.9995, 99999.95, 999999.5, 1.005,
                                   123456789012345.0, 1e14, 0.1, 1e-12, -1e-12, 60.0005, 2.5, 9.5, 0.95, 1e-5};
    unsigned long long graine = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 20000; ++i) {
        graine = graine * 6364136223846793005ull + 1442695040888963407ull;
        const double mantisse = static_cast<double>(graine >> 11) / static_cast<double>(1ull << 53);
        // The binary exponent runs from -30 to 39, so magnitudes stay below 2^39, about 5.5E11: 12
        // integer digits at most, within the largest precision tested.
        const double v = std::ldexp(mantisse, static_cast<int>(graine % 70) - 30);
        // The multiplier and the increment are both odd, so the low bit flips at each step and the
        // signs alternate.
        valeurs.push_back(graine & 1 ? -v : v);
        // A value on a half of its last kept decimal, as the text shows it.
        valeurs.push_back(std::round(v * 1000) / 1000 + 0.0005);
    }
    for (const double v : valeurs) {
        // The small precisions make many values overflow into the exponent form, where both
        // formats must switch at the same point.
        for (const int precision : {1, 3, 6, 15}) {
            for (int decimales = 0; decimales <= 4; ++decimales) {
                std::string groupe = FloatToStrF(v, ffNumber, precision, decimales);
                // For example "-1 234 567,89" becomes "-1234567,89".
                groupe.erase(std::remove(groupe.begin(), groupe.end(), ' '), groupe.end());
                // About 800,000 comparisons are made, so a fatal assertion stops at the first
                // difference instead of flooding the log.
                ASSERT_EQ(FloatToStrF(v, ffFixed, precision, decimales), groupe)
                    << v << " " << precision << " " << decimales;
            }
        }
    }
}
