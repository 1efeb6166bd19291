#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "lighting/Ciel.h"
#include "lighting/Geometrie.h"
#include "lighting/Lumex32.h"
#include "lighting/Soleil.h"
#include "support/EnregistrementsEclairage.h"

namespace {

using namespace lumex;

SEnregistrement ParoiBf(int role, SVecteur o, SVecteur a, SVecteur b, int nx, int ny, double rho, double tau = 0) {
    return ParallelogrammeEclairage(role, o, a, b, nx, ny, rho, tau);
}

// Box 0..L x 0..W x 0..H facing in: floor, ceiling, y = W, x = 0, x = L, and y = 0 with
// avecMurSud; n cells per metre.
void BoiteBf(std::vector<SEnregistrement>& r, double L, double W, double H, double n, double sol, double murs,
             double plafond, bool avecMurSud) {
    auto c = [&](double longueur) { return std::max(1, static_cast<int>(std::lround(longueur * n))); };
    r.push_back(ParoiBf(kRoleSurface, {0, 0, 0}, {L, 0, 0}, {0, W, 0}, c(L), c(W), sol));
    r.push_back(ParoiBf(kRoleSurface, {0, 0, H}, {0, W, H}, {L, 0, H}, c(W), c(L), plafond));
    r.push_back(ParoiBf(kRoleSurface, {0, W, 0}, {L, W, 0}, {0, W, H}, c(L), c(H), murs));
    r.push_back(ParoiBf(kRoleSurface, {0, 0, 0}, {0, W, 0}, {0, 0, H}, c(W), c(H), murs));
    r.push_back(ParoiBf(kRoleSurface, {L, 0, 0}, {L, 0, H}, {L, W, 0}, c(H), c(W), murs));
    if (avecMurSud) r.push_back(ParoiBf(kRoleSurface, {0, 0, 0}, {0, 0, H}, {L, 0, 0}, c(H), c(L), murs));
}

// The room of 6 x 5 x 3 m with one window 2 x 1.2 m (sill 1 m) in its wall y = 0, and a work plane
// of 12 x 10 cells at 0.85 m (record 0).
SEntrees PieceFenetreBf(double sol, double murs, double plafond, double n) {
    const double L = 6, W = 5, H = 3, x0 = 2, x1 = 4, z0 = 1, z1 = 2.2;
    SEntrees e;
    e.naturel = true;
    e.nomSurface = "Surface.dat";
    auto& r = e.surfaces.enregistrements;
    r.push_back(ParoiBf(kRoleCalcul, {0, 0, 0.85}, {L, 0, 0.85}, {0, W, 0.85}, 12, 10, 0));
    BoiteBf(r, L, W, H, n, sol, murs, plafond, false);
    auto c = [&](double longueur) { return std::max(1, static_cast<int>(std::lround(longueur * n))); };
    r.push_back(ParoiBf(kRoleSurface, {0, 0, 0}, {0, 0, z0}, {L, 0, 0}, c(z0), c(L), murs));
    r.push_back(ParoiBf(kRoleSurface, {0, 0, z1}, {0, 0, H}, {L, 0, z1}, c(H - z1), c(L), murs));
    r.push_back(ParoiBf(kRoleSurface, {0, 0, z0}, {0, 0, z1}, {x0, 0, z0}, c(z1 - z0), c(x0), murs));
    r.push_back(ParoiBf(kRoleSurface, {x1, 0, z0}, {x1, 0, z1}, {L, 0, z0}, c(z1 - z0), c(L - x1), murs));
    SEnregistrement fenetre =
        ParoiBf(kRoleOuverture, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z0}, c(z1 - z0), c(x1 - x0), 0, 1);
    fenetre.nbSourcesX = fenetre.nbSourcesY = 2;
    r.push_back(fenetre);
    e.surfaces.nbOuvertures = 1;
    return e;
}

// The sky of luminance lz (1 + 2 sin h) / 3 through the window seen from the point facing up:
// Gauss-Legendre over 16 x 16 pieces of the window, 4 x 4 nodes each.
double ComposanteCielBf(SVecteur p, double lz) {
    const double x0 = 2, x1 = 4, z0 = 1, z1 = 2.2;
    const double g[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
    const double w[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
    const int k = 16;
    const double dx = (x1 - x0) / k, dz = (z1 - z0) / k;
    double somme = 0;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    const SVecteur q{x0 + dx * (a + 0.5 + 0.5 * g[i]), 0, z0 + dz * (b + 0.5 + 0.5 * g[j])};
                    const SVecteur d = q - p;
                    const double r2 = Scalaire(d, d), r = std::sqrt(r2);
                    const double sinH = d.z / r;
                    if (sinH <= 0) continue;
                    somme += w[i] * w[j] / 4 * dx * dz * lz * (1 + 2 * sinH) / 3 * sinH * (-d.y / r) / r2;
                }
    return somme;
}

// Sum of A w E over the cells of the records first to last - 1, w from the record.
template <class Poids>
double SommeBf(const std::vector<SEnregistrement>& r, const std::vector<double>& e, size_t premier, size_t dernier,
               const Poids& poids) {
    const std::vector<size_t> debuts = DebutsCellules(r);
    double somme = 0;
    for (size_t k = premier; k < dernier; ++k)
        for (int i = 0; i < r[k].nx; ++i)
            for (int j = 0; j < r[k].ny; ++j)
                somme += Cellule(r[k], i, j).aire * poids(r[k]) * e[debuts[k] + static_cast<size_t>(i * r[k].ny + j)];
    return somme;
}

const SSoleil kSoleilBf = PositionSoleil({45, 5, -15}, {21, 3, 2004, 12});

// With every reflection 0, each cell of the work plane gets the overcast sky it sees through the
// window within 0.5 %: the luminance is taken along each direction, not one value per band of
// the sky's quadrature, whose pattern went from column to column.
TEST(BilanFlux, ComposanteCielParCellule) {
    const CCiel couvert(ETypeCiel::Couvert, kSoleilBf);
    const SEntrees noir = PieceFenetreBf(0, 0, 0, 1);
    const SResultatsNaturels r = CalculerNaturel(noir, couvert, 2);
    const double lz = couvert.Luminance({0, 0, 1});
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 10; ++j) {
            const double attendu = ComposanteCielBf(Cellule(noir.surfaces.enregistrements[0], i, j).centre, lz);
            EXPECT_NEAR(r.ciel[static_cast<size_t>(i * 10 + j)], attendu, 0.005 * attendu) << i << " " << j;
        }
}

// A closed box absorbs what its luminaire emits, and a room with one opening under a uniform sky
// absorbs what enters it less what leaves through it, within 0.05 %: the patches gather the mean
// of the light over themselves and are lit by the mean of the direct light, so the exchange
// creates no flux. The cells are fine enough for their sum to stand for the integral.
TEST(BilanFlux, BoiteFermeeEtOuverture) {
    const SOptionsRadiosite budget{600};
    const auto un = [](const SEnregistrement&) { return 1.0; };
    const auto absorbe = [](const SEnregistrement& x) { return 1 - x.rho - x.tau; };
    {
        const double F = 3000;
        SEntrees entrees;
        BoiteBf(entrees.surfaces.enregistrements, 4, 3, 2.5, 10, 0.2, 0.5, 0.7, true);
        entrees.luminaires = {LuminaireBasEclairage(1.3, 1.1, 2.45, F)};
        const std::vector<double> e = CalculerArtificiel(entrees, 4, budget);
        EXPECT_NEAR(SommeBf(entrees.surfaces.enregistrements, e, 0, 6, absorbe), F, 0.0005 * F);
    }
    {
        const double L = 1000;
        const SEntrees entrees = PieceFenetreBf(0.2, 0.5, 0.7, 8);
        const auto& r = entrees.surfaces.enregistrements;
        const std::vector<double> e =
            CalculerNaturel(entrees, CCiel(ETypeCiel::Uniforme, kSoleilBf, L), 4, budget).ciel;
        const double entre = L * std::numbers::pi / 2 * 2 * 1.2;  // the upper half of the sky, ground 0
        const size_t fenetre = r.size() - 1;
        const double sort = SommeBf(r, e, fenetre, fenetre + 1, un);
        EXPECT_GT(sort, 0.01 * entre);
        EXPECT_NEAR(SommeBf(r, e, 1, fenetre, absorbe) + sort, entre, 0.0005 * entre);
    }
}

// An open plan (here 10 x 5 x 4 m at patches of about 0.65 m, as 20 x 10 x 4 m at the default
// budget) lit from below its ceiling: doubling the patches moves no cell of the room's planes by
// more than 1 %. The patches are narrower where records meet, and a cell near a patch gathers
// from each of its pieces with the direct light there, so the cells next to edges and corners do
// not take the light of a patch much brighter than the surface beside them.
TEST(BilanFlux, BudgetDoubleOpenPlan) {
    SEntrees entrees;
    BoiteBf(entrees.surfaces.enregistrements, 10, 5, 4, 2, 0.2, 0.5, 0.7, true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            entrees.luminaires.push_back(LuminaireBasEclairage(1.5 + 3.5 * i, 1.25 + 2.5 * j, 3.9, 3000));
    const std::vector<double> a = CalculerArtificiel(entrees, 4, {500});
    const std::vector<double> b = CalculerArtificiel(entrees, 4, {1000});
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], a[i], 0.01 * a[i]) << "cell " << i;
}

}  // namespace
