#include "engine/Diffusion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ModeleCalcul.h"

namespace {

// Limits x = 2 and y = 3, and a z limit whose position was not positive (stored as 50000): eight
// zones, iz × 4 + iy × 2 + ix, the four above z = 50000 out of reach. Two bands; zone k reflects
// (0.9 - 0.1k, 0.5) of the energy.
CModeleCalcul ModeleZones(std::vector<double> frequences = {0.5, 0.5, 0.5, 0.5}) {
    CModeleCalcul m;
    m.nbplans = 6;
    m.ncas = 2;
    m.nbpzonx = 1, m.nbpzony = 1, m.nbpzonz = 1;
    m.nbpzon = 3;
    m.POSZONES = {2.0, 3.0, kPositionZoneAbsente};
    m.nbzones = NombreZones(m.nbpzonx, m.nbpzony, m.nbpzonz);
    m.ZONES.resize(m.nbzones);
    for (int k = 0; k < m.nbzones; ++k) {
        m.ZONES[k].freqdiffusion = frequences[k % frequences.size()];
        m.ZONES[k].reflexion = {0.9 - 0.1 * k, 0.5};
    }
    m.DOBST.assign(m.nbzones, 0.0);
    m.energie = {1.0, 2.0};
    m.CTEST.assign(m.nbplans + m.nbpzon + 1, 0);
    return m;
}

}  // namespace

TEST(Diffusion, ChercherZoneDedansSurUneLimiteDehors) {
    const CModeleCalcul m = ModeleZones();
    struct Cas { const char* nom; double p[3]; int zone; };
    const Cas cas[] = {
        {"dedans, premiere zone", {1, 1, 1}, 0},
        {"dedans, au-dela de x = 2", {2.5, 1, 1}, 1},
        {"dedans, au-dela de y = 3", {1, 4, 1}, 2},
        {"dedans, au-dela des deux", {2.5, 4, 1}, 3},
        {"sur la limite x : zone du dessous", {2, 1, 1}, 0},
        {"sur la limite y : zone du dessous", {2.5, 3, 1}, 1},
        {"juste au-dessus de la limite", {2.0000001, 3.0000001, 1}, 3},
        {"dehors, sous l'origine", {-5, -5, -5}, 0},
        {"dehors, au-dela de tout (limite z absente)", {100, 100, 100}, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ChercherZone(m, c.p), c.zone);
    }

    // Without any zone-limit plane the whole room is zone 0.
    CModeleCalcul sans;
    sans.nbzones = 1;
    sans.ZONES.resize(1);
    sans.DOBST.assign(1, 0.0);
    const double p[3] = {7, -3, 12};
    EXPECT_EQ(ChercherZone(sans, p), 0);

    // A model whose zone table is shorter than its grid gives no zone, and no scattering there.
    CModeleCalcul tronque = ModeleZones();
    tronque.DOBST.resize(2);
    const double loin[3] = {2.5, 4, 1};
    EXPECT_EQ(ChercherZone(tronque, loin), -1);
    EXPECT_FALSE(DiffusionAvantPlan(tronque, -1, 1e9));
}

TEST(Diffusion, GenerateurXorshiftEtFlux) {
    // Known xorshift32 (13, 17, 5) values: from 1 the first draw is 270369.
    CGenerateurMoteur g;
    g.etat = 1;
    EXPECT_EQ(g.TirerAleatoire(), 270369u);
    // Using a stream leaves the others and stores only its own state.
    g.Reinitialiser();
    double d[3];
    TirerDirectionFlux(g, 2, d);
    EXPECT_EQ(g.flux[1], kGraineDirectionSource);
    EXPECT_NE(g.flux[2], kGraineDirectionDiffusion);
    EXPECT_EQ(g.etat, g.flux[2]);
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-12);
}

TEST(Diffusion, LibreParcoursExponentielMoyenneUnSurF) {
    // Over many draws of a fixed stream the free path has mean 1/f and exceeds 1/f with
    // probability e^-1. With 200000 draws the standard error of the mean is 0.2 % of it.
    struct Cas { const char* nom; double f; };
    const Cas cas[] = {{"f = 0.5 par metre", 0.5}, {"f = 4 par metre", 4.0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CGenerateurMoteur g;
        g.Reinitialiser();
        g.ChargerFlux(3);
        const int n = 200000;
        double somme = 0;
        int auDela = 0;
        for (int i = 0; i < n; ++i) {
            const double x = TirerLibreParcours(g, c.f);
            ASSERT_GT(x, 0.0);
            somme += x;
            if (x > 1 / c.f) ++auDela;
        }
        EXPECT_NEAR(somme / n * c.f, 1.0, 0.01);
        EXPECT_NEAR(static_cast<double>(auDela) / n, std::exp(-1.0), 0.005);
    }

    // No fittings: 1e8 m, and the generator is not touched.
    CGenerateurMoteur g;
    const std::uint32_t avant = g.etat;
    EXPECT_EQ(TirerLibreParcours(g, 0.0), kLibreParcoursInfini);
    EXPECT_EQ(TirerLibreParcours(g, -1.0), kLibreParcoursInfini);
    EXPECT_EQ(g.etat, avant);
}

TEST(Diffusion, LibresParcoursDUnNouveauRayon) {
    // Zones without fittings draw nothing: zone 2's path uses the draw right after zone 0's. The
    // draws continue the current state and no stream keeps them.
    CModeleCalcul m = ModeleZones({1.0, 0.0, 2.0, 0.0});
    CGenerateurMoteur g;
    g.Reinitialiser();
    g.etat = 777;
    CGenerateurMoteur attendu = g;
    const double u1 = attendu.TirerUnite(), u2 = attendu.TirerUnite();
    attendu.TirerUnite(), attendu.TirerUnite();  // zones 4 and 6, the frequencies repeating

    const double depart[3] = {2.5, 4, 1};
    EXPECT_EQ(TirerLibresParcoursRayon(m, g, depart), 3);
    EXPECT_DOUBLE_EQ(m.DOBST[0], -std::log(u1) / 1.0);
    EXPECT_EQ(m.DOBST[1], kLibreParcoursInfini);
    EXPECT_DOUBLE_EQ(m.DOBST[2], -std::log(u2) / 2.0);
    EXPECT_EQ(m.DOBST[3], kLibreParcoursInfini);
    EXPECT_EQ(g.etat, attendu.etat);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(g.flux[k], CGenerateurMoteur{}.flux[k]);
}

TEST(Diffusion, EvenementDiffusionAbsorptionParZoneEtCompteurs) {
    // The event happens only when the free path is strictly shorter than the plane's distance.
    {
        CModeleCalcul m = ModeleZones();
        m.DOBST[1] = 1.5;
        EXPECT_FALSE(DiffusionAvantPlan(m, 1, 1.5));
        EXPECT_TRUE(DiffusionAvantPlan(m, 1, 1.5000001));
    }
    // Each zone absorbs with its own factors; counters by order, the 1st to 3rd and every event.
    struct Cas { const char* nom; int zone; int ordre; std::array<int, 4> iobst; };
    const Cas cas[] = {
        {"zone 0, premier ordre", 0, 0, {1, 0, 0, 1}},
        {"zone 1, deuxieme ordre", 1, 1, {0, 1, 0, 1}},
        {"zone 2, troisieme ordre", 2, 2, {0, 0, 1, 1}},
        {"zone 3, ordre 5 : total seul", 3, 5, {0, 0, 0, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CModeleCalcul m = ModeleZones();
        CGenerateurMoteur g;
        g.Reinitialiser();
        m.DOBST.assign(m.nbzones, 1e8);
        m.DOBST[c.zone] = 0.75;
        CEtatRayon r;
        r.Depart[0] = 1, r.Depart[1] = 1, r.Depart[2] = 1;
        r.Direction[0] = 0, r.Direction[1] = 0, r.Direction[2] = 1;
        r.Parcours = 4;
        int plan = 2;

        const double X = DebuterDiffusion(m, r, c.ordre, c.zone, plan);
        EXPECT_EQ(X, 0.75);
        EXPECT_EQ(plan, m.AucunPlan());
        EXPECT_EQ(m.IOBST, c.iobst);
        EXPECT_DOUBLE_EQ(r.Arrivee[2], 1.75);

        TerminerDiffusion(m, g, r, c.zone, X);
        EXPECT_DOUBLE_EQ(r.Parcours, 4.75);
        EXPECT_DOUBLE_EQ(r.Depart[2], 1.75);
        EXPECT_DOUBLE_EQ(m.energie[0], 1.0 * (0.9 - 0.1 * c.zone));
        EXPECT_DOUBLE_EQ(m.energie[1], 2.0 * 0.5);
        // New direction from stream 2, new free path from stream 3, which the state is left at.
        CGenerateurMoteur attendu;
        attendu.Reinitialiser();
        double d[3];
        TirerDirectionFlux(attendu, 2, d);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(r.Direction[a], d[a]);
        attendu.ChargerFlux(3);
        EXPECT_EQ(m.DOBST[c.zone], TirerLibreParcours(attendu, 0.5));
        EXPECT_EQ(g.etat, attendu.etat);
        EXPECT_EQ(g.flux[3], attendu.etat);
        EXPECT_EQ(g.flux[1], kGraineDirectionSource);
        for (int k = 0; k < m.nbzones; ++k)
            if (k != c.zone) {
                EXPECT_EQ(m.DOBST[k], 1e8);
            }
    }
}

TEST(Diffusion, DirectionsApresDiffusionUniformes) {
    // Repeated events in one zone: directions cover the sphere evenly (mean vector near 0, a
    // third of the squared length on each axis) and the redrawn free paths average 1/f.
    CModeleCalcul m = ModeleZones({0.25});
    CGenerateurMoteur g;
    g.Reinitialiser();
    const int n = 100000;
    double somme[3] = {0, 0, 0}, carres[3] = {0, 0, 0}, parcours = 0;
    CEtatRayon r;
    for (int i = 0; i < n; ++i) {
        m.energie = {1.0, 1.0};
        TerminerDiffusion(m, g, r, 0, 0.0);
        for (int a = 0; a < 3; ++a) somme[a] += r.Direction[a], carres[a] += r.Direction[a] * r.Direction[a];
        parcours += m.DOBST[0];
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(somme[a] / n, 0.0, 0.01);
        EXPECT_NEAR(carres[a] / n, 1.0 / 3, 0.01);
    }
    EXPECT_NEAR(parcours / n * 0.25, 1.0, 0.015);
}

TEST(Diffusion, TraverseeDeLimiteDeZone) {
    struct Cas { const char* nom; std::vector<double> posx; double x0; int zoneDepart; int zoneEntree; };
    const Cas cas[] = {
        {"limite x = 2 franchie vers les x croissants", {2.0}, 1.95, 0, 1},
        // The next zone is 0.1 m beyond the crossing: a slab 0.05 m thick is passed over.
        {"tranche plus mince que 0,1 m sautee", {2.0, 2.05}, 1.95, 0, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CModeleCalcul m;
        m.nbplans = 6;
        m.nbpzonx = static_cast<int>(c.posx.size());
        m.nbpzon = m.nbpzonx;
        m.POSZONES = c.posx;
        m.nbzones = NombreZones(m.nbpzonx, 0, 0);
        m.ZONES.resize(m.nbzones);
        m.DOBST.assign(m.nbzones, 3.0);
        m.CTEST.assign(m.nbplans + m.nbpzon + 1, 0);
        CEtatRayon r;
        r.Depart[0] = c.x0, r.Depart[1] = 1, r.Depart[2] = 1;
        r.Direction[0] = 1;
        r.Parcours = 1;
        const double e = 2.0 - c.x0;
        for (int a = 0; a < 3; ++a) r.Arrivee[a] = r.Depart[a] + e * r.Direction[a];
        double dp = 4.0, dc = 1000000.0;

        const int zone = TraverserZone(m, r, c.zoneDepart, m.nbplans, e, dp, dc);
        EXPECT_EQ(zone, c.zoneEntree);
        EXPECT_DOUBLE_EQ(r.Depart[0], 2.0);
        EXPECT_DOUBLE_EQ(r.Parcours, 1 + e);
        EXPECT_DOUBLE_EQ(m.DOBST[c.zoneDepart], 3.0 - e);
        EXPECT_EQ(m.DOBST[c.zoneEntree], 3.0);
        EXPECT_EQ(m.CTEST[m.nbplans], 1);
        EXPECT_DOUBLE_EQ(dp, 4.0 - e);
        EXPECT_DOUBLE_EQ(dc, 1000000.0 - e);
    }
}
