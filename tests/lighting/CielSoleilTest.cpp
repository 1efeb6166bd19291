#include "lighting/Ciel.h"
#include "lighting/Soleil.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

using namespace lumex;

constexpr double kPi = std::numbers::pi;
constexpr double kDegre = kPi / 180;

double Libre(const SVecteur&) { return 1; }

SSoleil SoleilA(double hauteurDegres, double azimutDegres) {
    SSoleil s;
    s.hauteur = hauteurDegres * kDegre;
    s.azimut = azimutDegres * kDegre;
    s.jourAnnee = 173;
    s.direction = {-std::cos(s.hauteur) * std::sin(s.azimut), -std::cos(s.hauteur) * std::cos(s.azimut),
                   std::sin(s.hauteur)};
    return s;
}

TEST(CielSoleil, JourDeLAnnee) {
    struct Cas { int jour, mois, annee, attendu; };
    const Cas cas[] = {
        {1, 1, 2003, 1},     {31, 12, 2003, 365}, {31, 12, 2004, 366}, {29, 2, 2004, 60},
        {1, 3, 2004, 61},    {1, 3, 2003, 60},    {21, 6, 2004, 173},  {29, 2, 2000, 60},
        {29, 2, 2003, 0},    {29, 2, 1900, 0},    {30, 2, 2004, 0},    {31, 4, 2004, 0},
        {0, 1, 2004, 0},     {32, 1, 2004, 0},    {1, 0, 2004, 0},     {1, 13, 2004, 0},
        {-1, 5, 2004, 0},    {1, 1, 0, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(JourDeLAnnee(c.jour, c.mois, c.annee), c.attendu)
            << c.jour << "/" << c.mois << "/" << c.annee;
}

// Lyon on the summer solstice of 2004, standard time of central Europe: the sun culminates due
// south at 12:42 at 67.7 degrees; in the morning it stands east of south.
TEST(CielSoleil, SoleilALyon) {
    const SSite lyon{45.76, 4.84, -15};
    double meilleure = -1, heureMeilleure = 0;
    for (int minute = 10 * 60; minute <= 15 * 60; ++minute) {
        const SSoleil s = PositionSoleil(lyon, {21, 6, 2004, minute / 60.0});
        if (s.hauteur > meilleure) meilleure = s.hauteur, heureMeilleure = minute / 60.0;
    }
    EXPECT_NEAR(heureMeilleure, 12 + 42 / 60.0, 2 / 60.0);
    EXPECT_NEAR(meilleure / kDegre, 67.7, 0.3);
    const SSoleil midi = PositionSoleil(lyon, {21, 6, 2004, heureMeilleure});
    EXPECT_EQ(midi.jourAnnee, 173);
    EXPECT_NEAR(midi.heureSolaire, 12, 1 / 60.0);
    EXPECT_NEAR(midi.azimut / kDegre, 0, 1.0);
    EXPECT_LT(midi.direction.y, 0);
    EXPECT_NEAR(midi.direction.z, std::sin(midi.hauteur), 1e-12);

    const SSoleil matin = PositionSoleil(lyon, {21, 6, 2004, 8.0});
    EXPECT_GT(matin.hauteur, 0);
    EXPECT_LT(matin.azimut, 0);
    EXPECT_GT(matin.direction.x, 0);
    const SSoleil nuit = PositionSoleil(lyon, {21, 6, 2004, 23.5});
    EXPECT_LT(nuit.hauteur, 0);
}

// A uniform sky of luminance L gives pi L on a horizontal plane and pi L / 2 on a vertical one
// (black ground); with a ground of the same luminance every plane gets pi L.
TEST(CielSoleil, CielUniforme) {
    const double L = 1000;
    const CCiel ciel(ETypeCiel::Uniforme, SoleilA(30, 0), L);
    EXPECT_NEAR(ciel.EclairementHorizontal(), kPi * L, 1e-9 * kPi * L);
    EXPECT_EQ(ciel.EclairementDirectNormal(), 0);
    const double c30 = std::cos(30 * kDegre), s30 = std::sin(30 * kDegre);
    struct Cas { SVecteur normale; double attendu; };
    const Cas cas[] = {
        {{0, 0, 1}, kPi * L},
        {{0, 0, -1}, 0},
        {{1, 0, 0}, kPi * L / 2},
        {{0, -1, 0}, kPi * L / 2},
        {{c30, s30, 0}, kPi * L / 2},
        {{-0.3, 0.7, 0}, kPi * L / 2},
        // Tilted 60 degrees from the zenith: (1 + cos 60) / 2 of the sky.
        {{std::sin(60 * kDegre), 0, std::cos(60 * kDegre)}, kPi * L * 0.75},
        {{0.2 * s30, 0.2 * c30, -0.5}, kPi * L * (1 - 0.5 / std::sqrt(0.04 + 0.25)) / 2},
    };
    for (const Cas& c : cas) {
        const SVecteur n = Unitaire(c.normale);
        EXPECT_NEAR(EclairementCielEtSol(ciel, n, 0, Libre), c.attendu, 1e-3 * kPi * L / 2)
            << n.x << " " << n.y << " " << n.z;
        EXPECT_NEAR(EclairementCielEtSol(ciel, n, L, Libre), kPi * L, 1e-3 * kPi * L)
            << n.x << " " << n.y << " " << n.z;
    }
    // Transmission scales what passes; a sky seen through tau 0.5 gives half.
    EXPECT_NEAR(EclairementCielEtSol(ciel, {1, 0, 0}, 0, [](const SVecteur&) { return 0.5; }),
                kPi * L / 4, 1e-3 * kPi * L / 4);
    // Rays are cast only towards the front of the surface.
    bool derriere = false;
    EclairementCielEtSol(ciel, {0, 1, 0}, L, [&](const SVecteur& d) {
        derriere = derriere || d.y <= 0;
        return 1.0;
    });
    EXPECT_FALSE(derriere);
}

TEST(CielSoleil, CielCouvertSurUneParoiVerticale) {
    const CCiel ciel(ETypeCiel::Couvert, SoleilA(40, 20), 0);
    const double horizontal = EclairementCielEtSol(ciel, {0, 0, 1}, 0, Libre);
    for (const SVecteur n : {SVecteur{1, 0, 0}, SVecteur{0, -1, 0}, SVecteur{0.6, 0.8, 0}})
        EXPECT_NEAR(EclairementCielEtSol(ciel, n, 0, Libre) / horizontal, 0.396, 0.396 * 0.01);
    // (1 + 2 cos Z) / 3 relative to the zenith.
    EXPECT_NEAR(ciel.Luminance({1, 0, 1e-9}) / ciel.Luminance({0, 0, 1}), 1 / 3.0, 1e-6);
    EXPECT_EQ(ciel.Luminance({0, 0, -1}), 0);
}

// Every sky is scaled so that the quadrature over an unobstructed horizontal plane gives the
// diffuse horizontal illuminance A + B sin^C h; the sun gives 127.5 klx corrected for the
// Earth-Sun distance, times exp(-c / sin h).
TEST(CielSoleil, EclairementsDiffusEtDirect) {
    struct Cas { ETypeCiel type; double A, B, C, c; };
    const Cas cas[] = {
        {ETypeCiel::Serein, 0.8, 15.5, 0.5, 0.21},
        {ETypeCiel::PartiellementCouvert, 0.3, 45.0, 1.0, 0.80},
        {ETypeCiel::Couvert, 0.3, 21.0, 1.0, 0},
    };
    for (const Cas& c : cas) {
        for (const double hauteur : {67.7, 30.0, 5.0, -10.0}) {
            const SSoleil soleil = SoleilA(hauteur, -40);
            const CCiel ciel(c.type, soleil, 0);
            const double sinH = std::max(0.0, std::sin(soleil.hauteur));
            const double diffus = 1000 * (c.A + c.B * std::pow(sinH, c.C));
            const double quadrature = EclairementCielEtSol(ciel, {0, 0, 1}, 0, Libre);
            EXPECT_NEAR(quadrature, diffus, 1e-3 * diffus) << static_cast<int>(c.type) << " " << hauteur;
            EXPECT_NEAR(ciel.EclairementHorizontal(), quadrature, 1e-9 * diffus);
            const double direct = c.c > 0 && sinH > 0 ? 127500 * CorrectionDistanceTerreSoleil(173) *
                                                            std::exp(-c.c / sinH)
                                                      : 0;
            EXPECT_NEAR(ciel.EclairementDirectNormal(), direct, 1e-9 * (direct + 1));
            const double rho = 0.2;
            EXPECT_NEAR(LuminanceSol(ciel, rho), rho * (diffus + direct * sinH) / kPi,
                        1e-3 * rho * (diffus + direct * sinH) / kPi);
        }
    }
    EXPECT_NEAR(CorrectionDistanceTerreSoleil(3), 1.034, 0.002);    // perihelion
    EXPECT_NEAR(CorrectionDistanceTerreSoleil(185), 0.967, 0.002);  // aphelion
}

// The clear and partly cloudy skies are brightest around the sun and darker opposite it.
TEST(CielSoleil, CielsClairsAutourDuSoleil) {
    const SSoleil soleil = SoleilA(35, 30);
    for (const ETypeCiel type : {ETypeCiel::Serein, ETypeCiel::PartiellementCouvert}) {
        const CCiel ciel(type, soleil, 0);
        const SVecteur vers = soleil.direction;
        const SVecteur oppose{-vers.x, -vers.y, vers.z};
        EXPECT_GT(ciel.Luminance(vers), 3 * ciel.Luminance(oppose)) << static_cast<int>(type);
        // Sky facing the sun brighter than the sky behind it.
        const SVecteur face = Unitaire({vers.x, vers.y, 0});
        EXPECT_GT(EclairementCielEtSol(ciel, face, 0, Libre), EclairementCielEtSol(ciel, -face, 0, Libre));
    }
}

}  // namespace
