// The record fields shared by every entity: the readers take what the writers write and nothing else.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/geometrie/CPoint.h"
#include "model/projet/Enregistrement.h"

namespace {

// Reads "text, integer, real, end of record" from `texte`.
bool LireTexteEntierReel(const std::string& texte) {
    FILE* f = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    std::string libelle;
    int entier = 0;
    double reel = 0;
    const bool lu = LireTexteEnregistrement(f, libelle) && LireEntierEnregistrement(f, entier) &&
                    LireReelEnregistrement(f, reel) && FinEnregistrement(f);
    std::fclose(f);
    return lu;
}

// A text and reals as the writers put them, the record ended.
std::string Ecrire(const std::string& texte, const std::vector<double>& reels) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    EcrireTexteEnregistrement(f, texte);
    EcrireReelsEnregistrement(f, reels);
    std::fputs("\n", f);
    std::fclose(f);
    std::string ecrit(tampon, taille);
    std::free(tampon);
    return ecrit;
}

}  // namespace

TEST(Enregistrement, ChampsLusSeulementCommeEcrits) {
    const struct {
        const char* nom;
        std::string texte;
        bool lu;
    } cas[] = {
        {"comme ecrit", "Mur porteur\t3\t0.500000\t\n", true},
        {"fin de ligne Windows", "Mur\t3\t0.500000\t\r\n", true},
        {"dernier enregistrement sans fin de ligne", "Mur\t3\t0.500000\t", true},
        {"retour chariot seul", "Mur\t3\t0.500000\t\r", false},
        {"tabulation avant le premier champ", "\tMur\t3\t0.500000\t\n", false},
        {"champ vide", "Mur\t\t3\t0.500000\t\n", false},
        {"blanc avant un nombre", "Mur\t 3\t0.500000\t\n", false},
        {"deux nombres dans un champ", "Mur\t3 4\t0.500000\t\n", false},
        {"tabulation finale manquante", "Mur\t3\t0.500000\n", false},
        {"ligne finie avant le reel", "Mur\t3\t\n0.500000\t\n", false},
        {"reel non fini", "Mur\t3\tinf\t\n", false},
        {"entier hors de int", "Mur\t2147483648\t0.5\t\n", false},
        {"champ en trop", "Mur\t3\t0.5\t7\t\n", false},
        {"texte trop long", std::string(kLongueurMaxTexteEnregistrement + 1, 'x') + "\t3\t0.5\t\n", false},
        {"octet nul dans le texte", std::string("M\0r\t3\t0.5\t\n", 11), true},
        {"octet nul apres un entier", std::string("Mur\t3\0\t0.5\t\n", 13), false},
        {"commande dans un reel", "Mur\t3\t0.5\x01\t\n", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(LireTexteEntierReel(c.texte), c.lu);
    }
}

TEST(Enregistrement, EcritPuisReluALIdentique) {
    // The largest reals take 317 characters in "%lf"; the longest text is cut where the reader stops.
    const struct {
        const char* nom;
        std::string texte;
        std::vector<double> reels;
    } cas[] = {
        {"texte vide", "", {0.25, -1}},
        {"separateurs dans le texte", "B\xE9ton\tcellulaire\r\n20 cm", {}},
        {"reels extremes", "R", {DBL_MAX, -DBL_MAX, DBL_MIN}},
        {"texte trop long", std::string(5000, 'x'), {1}},
        {"caracteres de commande", std::string("\0B\x01\x1F\x7F", 5), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string ecrit = Ecrire(c.texte, c.reels);
        FILE* f = fmemopen(const_cast<char*>(ecrit.data()), ecrit.size(), "r");
        std::string texte;
        std::vector<double> reels(c.reels.size());
        ASSERT_TRUE(LireTexteEnregistrement(f, texte)) << ecrit;
        EXPECT_TRUE(LireReelsEnregistrement(f, reels));
        EXPECT_FALSE(ChampSuivantEnregistrement(f));
        EXPECT_TRUE(FinEnregistrement(f));
        std::fclose(f);
        EXPECT_EQ(Ecrire(texte, reels), ecrit);
    }
}

// A control character inside a text is taken as the blank the writers make of it; a time stamp
// field is a plain decimal within 32 bits.
TEST(Enregistrement, CommandesLuesCommeDesBlancsEtNaturelBorne) {
    const std::string ecrit("\0a\x02" "b\x7F\t", 6);
    FILE* f = fmemopen(const_cast<char*>(ecrit.data()), ecrit.size(), "r");
    std::string texte;
    EXPECT_TRUE(LireTexteEnregistrement(f, texte));
    std::fclose(f);
    EXPECT_EQ(texte, " a b ");

    const struct {
        std::string champ;
        bool lu;
    } cas[] = {{"4294967295\t", true}, {"0\t", true},      {"4294967296\t", false}, {"-1\t", false},
               {"+1\t", false},        {" 1\t", false},    {std::string("1\0\t", 3), false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        FILE* g = fmemopen(const_cast<char*>(c.champ.data()), c.champ.size(), "r");
        uint32_t valeur = 7;
        EXPECT_EQ(LireNaturelEnregistrement(g, valeur), c.lu);
        std::fclose(g);
    }
}

namespace {

// A direction as the record writers write it.
std::string DirectionEcrite(const CPoint3D& d) {
    char texte[128];
    std::snprintf(texte, sizeof texte, "%lf\t%lf\t%lf\t", d.x, d.y, d.z);
    return texte;
}

std::string DirectionRelue(const std::string& ecrite) {
    FILE* f = fmemopen(const_cast<char*>(ecrite.data()), ecrite.size(), "r");
    CPoint3D d(7, 7, 7);
    const bool lue = LireDirectionEnregistrement(f, d);
    std::fclose(f);
    return lue ? DirectionEcrite(d) : "refused";
}

}  // namespace

// A direction read is kept as written when it is unit to six decimals, and normalised otherwise;
// either way, what is written next reads back to the same digits.
TEST(Enregistrement, UneDirectionLueSeReecritALIdentique) {
    const struct {
        const char *ecrite, *reecrite;
    } cas[] = {
        {"1\t0\t0.003\t", "0.999996\t0.000000\t0.003000\t"},
        {"0.999996\t0.000000\t0.003000\t", "0.999996\t0.000000\t0.003000\t"},
        {"0.29372335610432337\t0.9558904697081213\t0\t", "0.293723\t0.955890\t0.000000\t"},
        {"0.293723\t0.955890\t0.000000\t", "0.293723\t0.955890\t0.000000\t"},
        {"2\t0\t0\t", "1.000000\t0.000000\t0.000000\t"},
        {"0\t-3\t4\t", "0.000000\t-0.600000\t0.800000\t"},
        {"1e200\t0\t1e200\t", "0.707107\t0.000000\t0.707107\t"},
        {"0\t1e-200\t0\t", "0.000000\t1.000000\t0.000000\t"},
        {"0\t0\t0\t", "0.000000\t0.000000\t0.000000\t"},
        {"1\t0\t", "refused"},
        // More than six decimals, as a hand edit or another tool writes them: normalised, though
        // within half a millionth of a unit vector (kept, they would be written 0.707106, which
        // no unit vector writes as).
        {"0.7071065\t0.7071065\t0\t", "0.707107\t0.707107\t0.000000\t"},
        {"0.707106499999999\t-0.707106499999999\t0\t", "0.707107\t-0.707107\t0.000000\t"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ecrite);
        EXPECT_EQ(DirectionRelue(c.ecrite), c.reecrite);
    }

    // Unit vectors at uneven angles, in the XY plane and tilted out of it: the digits of the
    // first save survive every later one.
    constexpr double kDegre = 3.14159265358979323846 / 180;
    for (const double inclinaison : {0.0, 0.173, 33.3, 89.97}) {
        for (double azimut = 0; azimut < 360; azimut += 0.037) {
            const double a = azimut * kDegre, b = inclinaison * kDegre;
            const std::string ecrite =
                DirectionEcrite({std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)});
            ASSERT_EQ(DirectionRelue(ecrite), ecrite) << "azimuth " << azimut << ", tilt " << inclinaison;
        }
    }
}

// Whatever a direction was written with, from 7 to 17 decimals, unit or a few millionths off,
// what the first save writes reads back to the same digits.
TEST(Enregistrement, UneDirectionDeToutePrecisionSeReecritALIdentiqueApresLaPremiereSauvegarde) {
    std::mt19937_64 tirage(20261215);
    std::uniform_real_distribution<double> composante(-1, 1), longueur(1 - 2e-6, 1 + 2e-6);
    std::uniform_int_distribution<int> decimales(7, 17);
    for (int i = 0; i < 50000; ++i) {
        CPoint3D d(composante(tirage), composante(tirage), composante(tirage));
        // One in eight in a plane of the axes, as most frames are.
        if (i % 8 == 0) d.z = 0;
        const double norme = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (norme < 1e-3) continue;
        const double echelle = (i % 2 ? 1.0 : longueur(tirage)) / norme;
        char texte[256];
        const int n = decimales(tirage);
        std::snprintf(texte, sizeof texte, "%.*f\t%.*f\t%.*f\t", n, d.x * echelle, n, d.y * echelle, n, d.z * echelle);
        const std::string premiere = DirectionRelue(texte);
        ASSERT_EQ(DirectionRelue(premiere), premiere) << "read " << texte;
    }
}
