#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "lighting/Geometrie.h"
#include "lighting/Lumex32.h"
#include "support/EnregistrementsEclairage.h"

namespace {

using namespace lumex;

SEnregistrement ParoiIr(SVecteur o, SVecteur a, SVecteur b, int nx, int ny, double rho, double tau = 0) {
    return ParallelogrammeEclairage(kRoleSurface, o, a, b, nx, ny, rho, tau);
}

// The six walls of the box x0..x1 x 0..W x 0..H facing in, each of n x n cells (x walls: the end
// walls, left out when sansX0 / sansX1): floor, ceiling, y = 0, y = W, x = x0, x = x1.
void BoiteIr(std::vector<SEnregistrement>& r, double x0, double x1, double W, double H, int n, double sol,
             double murs, double plafond, bool avecX0 = true, bool avecX1 = true) {
    r.push_back(ParoiIr({x0, 0, 0}, {x1, 0, 0}, {x0, W, 0}, n, n, sol));
    r.push_back(ParoiIr({x0, 0, H}, {x0, W, H}, {x1, 0, H}, n, n, plafond));
    r.push_back(ParoiIr({x0, 0, 0}, {x0, 0, H}, {x1, 0, 0}, n, n, murs));
    r.push_back(ParoiIr({x0, W, 0}, {x1, W, 0}, {x0, W, H}, n, n, murs));
    if (avecX0) r.push_back(ParoiIr({x0, 0, 0}, {x0, W, 0}, {x0, 0, H}, n, n, murs));
    if (avecX1) r.push_back(ParoiIr({x1, 0, 0}, {x1, 0, H}, {x1, W, 0}, n, n, murs));
}

// Sum of A (1 - rho) E over the cells of the records first to last - 1 (flux absorbed, with the
// transmitted part when avecTau is false).
double AbsorbeIr(const SEntrees& entrees, const std::vector<double>& e, size_t premier, size_t dernier,
                 bool avecTau = true) {
    const auto& r = entrees.surfaces.enregistrements;
    const std::vector<size_t> debuts = DebutsCellules(r);
    double somme = 0;
    for (size_t k = premier; k < dernier; ++k)
        for (int i = 0; i < r[k].nx; ++i)
            for (int j = 0; j < r[k].ny; ++j)
                somme += Cellule(r[k], i, j).aire * (1 - r[k].rho - (avecTau ? r[k].tau : 0)) *
                         e[debuts[k] + static_cast<size_t>(i * r[k].ny + j)];
    return somme;
}

const SOptionsRadiosite kPetitBudget{400};

// A closed box lit by one luminaire of flux F absorbs F whatever its reflections: the area mean of
// E is F / (A (1 - rho)) for rho 0.5 everywhere (the integrating sphere), and sum A (1 - rho) E =
// F for floor, walls and ceiling of 0.2, 0.5 and 0.8; with rho 0 the light is the direct light
// alone, as if the walls did not reflect at all.
TEST(InterReflexions, SphereIntegranteEtConservation) {
    const double F = 3000, L = 4, W = 3, H = 2.5;
    struct Cas {
        double sol, murs, plafond;
    };
    for (const Cas& c : {Cas{0.5, 0.5, 0.5}, Cas{0.2, 0.5, 0.8}, Cas{0, 0, 0}}) {
        SCOPED_TRACE(c.plafond);
        SEntrees entrees;
        BoiteIr(entrees.surfaces.enregistrements, 0, L, W, H, 10, c.sol, c.murs, c.plafond);
        entrees.luminaires = {LuminaireBasEclairage(1.7, 1.2, H / 2, F)};
        const std::vector<double> e = CalculerArtificiel(entrees, 3, kPetitBudget);
        EXPECT_NEAR(AbsorbeIr(entrees, e, 0, 6), F, 0.01 * F);
        if (c.sol == 0.5) {
            const double aire = 2 * (L * W + L * H + W * H);
            double moyenne = 0;
            for (size_t k = 0; k < 6; ++k) moyenne += AbsorbeIr(entrees, e, k, k + 1) / (1 - 0.5) / aire;
            EXPECT_NEAR(moyenne, F / (aire * 0.5), 0.01 * F / (aire * 0.5));
        }
        if (c.sol == 0) {
            SEntrees recepteurs = entrees;
            for (SEnregistrement& r : recepteurs.surfaces.enregistrements) r.role = kRoleCalcul;
            EXPECT_EQ(e, CalculerArtificiel(recepteurs, 1, kPetitBudget));
        }
    }
}

// A partition of tau 0.3 (two records facing each side, 0.002 apart) splits two rooms, the
// luminaire in the first: each side absorbs what enters it, tau A E of the side facing it, less
// what it sends back.
TEST(InterReflexions, CloisonTranslucide) {
    const double F = 2000, W = 2, H = 2.5, tau = 0.3;
    SEntrees entrees;
    auto& r = entrees.surfaces.enregistrements;
    BoiteIr(r, 0, 2, W, H, 10, 0.3, 0.5, 0.7, true, false);  // records 0 to 4
    r.push_back(ParoiIr({1.999, 0, 0}, {1.999, 0, H}, {1.999, W, 0}, 10, 10, 0.4, tau));  // 5, faces the first room
    BoiteIr(r, 2, 4, W, H, 10, 0.3, 0.5, 0.7, false, true);                               // 6 to 10
    r.push_back(ParoiIr({2.001, 0, 0}, {2.001, W, 0}, {2.001, 0, H}, 10, 10, 0.4, tau));  // 11, faces the second
    entrees.luminaires = {LuminaireBasEclairage(1, 1, H / 2, F)};
    const std::vector<double> e = CalculerArtificiel(entrees, 2, kPetitBudget);
    const double aire = W * H;
    auto moyenne = [&](size_t k) { return AbsorbeIr(entrees, e, k, k + 1, false) / (1 - 0.4) / aire; };
    const double entre = tau * aire * moyenne(5), sort = tau * aire * moyenne(11);
    EXPECT_GT(entre, 0.02 * F);
    const double premiere = AbsorbeIr(entrees, e, 0, 5) + (1 - 0.4) * aire * moyenne(5);
    const double seconde = AbsorbeIr(entrees, e, 6, 11) + (1 - 0.4) * aire * moyenne(11);
    EXPECT_NEAR(seconde, entre, 0.01 * entre);
    EXPECT_NEAR(premiere, F + sort, 0.01 * F);
}

// Twice the output cells on every wall, at the same patch budget: each wall's mean moves by less
// than 1 % (the patches, not the cells, carry the exchange).
TEST(InterReflexions, CellulesDoubleesMemesMoyennes) {
    SEntrees entrees;
    BoiteIr(entrees.surfaces.enregistrements, 0, 5, 4, 3, 6, 0.3, 0.6, 0.8);
    entrees.luminaires = {LuminaireBasEclairage(2.5, 2, 2.95, 3000), LuminaireBasEclairage(1, 1, 2.95, 1000)};
    SEntrees double_ = entrees;
    for (SEnregistrement& r : double_.surfaces.enregistrements) r.nx *= 2;
    const std::vector<double> a = CalculerArtificiel(entrees, 3, kPetitBudget);
    const std::vector<double> b = CalculerArtificiel(double_, 3, kPetitBudget);
    for (size_t k = 0; k < 6; ++k) {
        const double ma = AbsorbeIr(entrees, a, k, k + 1), mb = AbsorbeIr(double_, b, k, k + 1);
        EXPECT_NEAR(mb, ma, 0.01 * ma) << "wall " << k;
    }
}

// A record of the given form from its points (O, A, B, then C for the quadrilateral).
SEnregistrement FormeIr(EForme forme, SVecteur o, SVecteur a, SVecteur b, SVecteur c = {}) {
    SEnregistrement e = ParoiIr(o, a, b, 1, 1, 0.5);
    e.forme = forme;
    e.points[3] = c;
    return e;
}

// The budget holds by area whatever the shape: a sliver 20 m by 3 mm (alone or beside a small
// wall), a quadrilateral with a corner 50 m off its plane, a thin disc, triangle and cylinder, and
// two thousand small records, each keeping at least one patch.
TEST(InterReflexions, BudgetDePatchesPourToutesFormes) {
    const int budget = 1500;
    const SEnregistrement lame = FormeIr(EForme::Parallelogramme, {0, 0, 0}, {20, 0, 0}, {0, 0.003, 0});
    const SEnregistrement mur = FormeIr(EForme::Parallelogramme, {0, 0, 1}, {0.2, 0, 1}, {0, 0.2, 1});
    struct Cas {
        const char* nom;
        std::vector<SEnregistrement> enregistrements;
    };
    std::vector<SEnregistrement> petits;
    for (int k = 0; k < 2000; ++k)
        petits.push_back(FormeIr(EForme::Parallelogramme, {0.01 * k, 0, 0}, {0.01 * k + 0.005, 0, 0},
                                 {0.01 * k, 0.005, 0}));
    const Cas cas[] = {
        {"lame", {lame}},
        {"lame et mur", {lame, mur}},
        {"quadrilatere gauche", {FormeIr(EForme::Quadrilatere, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 50})}},
        {"disque mince", {FormeIr(EForme::Disque, {0, 0, 0}, {20, 0, 0}, {0, 0.003, 0}), mur}},
        {"triangle mince", {FormeIr(EForme::Triangle, {0, 0, 0}, {20, 0, 0}, {0, 0.003, 0}), mur}},
        {"cylindre mince", {FormeIr(EForme::Cylindre, {0, 0, 0}, {20, 0, 0}, {0, 0.002, 0}), mur}},
        {"petits", petits},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<SPatch> patches = MaillerPatches(c.enregistrements, budget);
        const size_t plafond = std::max<size_t>(static_cast<size_t>(1.2 * budget), c.enregistrements.size());
        EXPECT_LE(patches.size(), plafond);
        std::vector<int> parEnregistrement(c.enregistrements.size(), 0);
        for (const SPatch& p : patches) ++parEnregistrement[static_cast<size_t>(p.enregistrement)];
        for (size_t k = 0; k < parEnregistrement.size(); ++k) EXPECT_GE(parEnregistrement[k], 1) << "record " << k;
    }
}

// The factor of a point to a rectangle it faces at a corner: the configuration factor; behind
// the point's plane nothing counts, and a polygon cut by the plane counts its front part.
TEST(InterReflexions, FacteurPointPolygone) {
    const double a = 2, b = 1, h = 1.5;
    const double X = a / h, Y = b / h;
    const double attendu = (X / std::sqrt(1 + X * X) * std::atan(Y / std::sqrt(1 + X * X)) +
                            Y / std::sqrt(1 + Y * Y) * std::atan(X / std::sqrt(1 + Y * Y))) /
                           (2 * std::numbers::pi);
    const SPolygone p = Parallelogramme({0, 0, h}, {a, 0, 0}, {0, b, 0});
    EXPECT_NEAR(FacteurPointPolygone({0, 0, 0}, {0, 0, 1}, p), attendu, 1e-12);
    EXPECT_EQ(FacteurPointPolygone({0, 0, 0}, {0, 0, -1}, p), 0);
    // A wall standing on the point's plane, half of it below: the half above.
    const SPolygone mur = Parallelogramme({-1, 1, -1}, {2, 0, 0}, {0, 0, 2});
    const SPolygone haut = Parallelogramme({-1, 1, 0}, {2, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(FacteurPointPolygone({0, 0, 0}, {0, 0, 1}, mur), FacteurPointPolygone({0, 0, 0}, {0, 0, 1}, haut),
                1e-12);
}

}  // namespace
