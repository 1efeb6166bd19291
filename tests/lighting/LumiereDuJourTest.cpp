#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "lighting/Ciel.h"
#include "lighting/Lumex32.h"
#include "lighting/Soleil.h"
#include "support/EnregistrementsEclairage.h"

namespace {

using namespace lumex;

SEnregistrement PlanLj(int role, SVecteur o, SVecteur a, SVecteur b, int nx, int ny, double rho = 0,
                       double tau = 0) {
    return ParallelogrammeEclairage(role, o, a, b, nx, ny, rho, tau);
}

// The same plane facing the other way, for the exterior file.
SEnregistrement ReversLj(SEnregistrement e, double rho) {
    std::swap(e.points[1], e.points[2]);
    e.role = kRoleSurface;
    e.nx = e.ny = 0;
    e.rho = rho;
    e.exterieur = true;
    return e;
}

// The configuration factor of a rectangle a x b to a point at depth h below one of its corners.
double FacteurConfigurationLj(double a, double b, double h) {
    const double X = a / h, Y = b / h;
    return (X / std::sqrt(1 + X * X) * std::atan(Y / std::sqrt(1 + X * X)) +
            Y / std::sqrt(1 + Y * Y) * std::atan(X / std::sqrt(1 + Y * Y))) /
           (2 * std::numbers::pi);
}

// A closed black box whose roof holds one opening a x b under a uniform sky: a point at depth h
// below a corner of the opening gets tau F of the unobstructed horizontal sky illuminance.
TEST(LumiereDuJour, OuvertureHorizontaleFacteurDeConfiguration) {
    const double a = 1, b = 1.5, Z = 3, D = 10;
    const CCiel ciel(ETypeCiel::Uniforme, PositionSoleil({45, 5, -15}, {21, 3, 2004, 12}), 1000);
    for (const double tau : {1.0, 0.7})
        for (const double rapport : {0.5, 1.0, 3.0}) {
            const double h = rapport * a;
            SEntrees entrees;
            entrees.naturel = true;
            entrees.site.reflexionSol = 0;
            auto& r = entrees.surfaces.enregistrements;
            r.push_back(PlanLj(kRoleCalcul, {-1e-3, -1e-3, Z - h}, {1e-3, -1e-3, Z - h}, {-1e-3, 1e-3, Z - h}, 1, 1));
            // The roof round the opening (facing down), the floor and the walls (facing in).
            r.push_back(PlanLj(kRoleSurface, {-D, -D, Z}, {-D, D, Z}, {0, -D, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {a, -D, Z}, {a, D, Z}, {D, -D, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {0, -D, Z}, {0, 0, Z}, {a, -D, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {0, b, Z}, {0, D, Z}, {a, b, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {-D, -D, -5}, {D, -D, -5}, {-D, D, -5}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {-D, -D, -5}, {-D, -D, Z}, {D, -D, -5}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {-D, D, -5}, {D, D, -5}, {-D, D, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {-D, -D, -5}, {-D, D, -5}, {-D, -D, Z}, 1, 1));
            r.push_back(PlanLj(kRoleSurface, {D, -D, -5}, {D, -D, Z}, {D, D, -5}, 1, 1));
            SEnregistrement ouverture = PlanLj(kRoleOuverture, {0, 0, Z}, {0, b, Z}, {a, 0, Z}, 1, 1, 0, tau);
            ouverture.nbSourcesX = ouverture.nbSourcesY = 2;
            r.push_back(ouverture);
            const SResultatsNaturels res = CalculerNaturel(entrees, ciel, 2);
            EXPECT_NEAR(res.ciel[0] / res.exterieurCiel, tau * FacteurConfigurationLj(a, b, h),
                        0.01 * tau * FacteurConfigurationLj(a, b, h))
                << "h / a " << rapport << " tau " << tau;
            EXPECT_EQ(res.soleil[0], 0);
        }
}

// A black room of 4 x 4 x 3 m with a window of 2 x 1.5 m in its south wall (north along +y),
// tau 0.8; the exterior file gives the room's outer sides (the south wall whole over the window)
// and the window's glass 0.002 outside, whose own tau does not count again.
SEntrees PieceLj(double rhoSol) {
    SEntrees e;
    e.naturel = true;
    e.nomSurface = "Surface.dat";
    e.site = {21, 6, 2004, 4.84, 45.76, -15, 12.7, 1, rhoSol};
    auto& r = e.surfaces.enregistrements;
    r.push_back(PlanLj(kRoleSurface, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 8, 8));     // 0 floor
    r.push_back(PlanLj(kRoleSurface, {0, 0, 3}, {0, 4, 3}, {4, 0, 3}, 8, 8));     // 1 ceiling
    r.push_back(PlanLj(kRoleSurface, {0, 4, 0}, {4, 4, 0}, {0, 4, 3}, 2, 2));     // north
    r.push_back(PlanLj(kRoleSurface, {0, 0, 0}, {0, 4, 0}, {0, 0, 3}, 2, 2));     // west
    r.push_back(PlanLj(kRoleSurface, {4, 0, 0}, {4, 0, 3}, {4, 4, 0}, 2, 2));     // east
    r.push_back(PlanLj(kRoleSurface, {0, 0, 0}, {0, 0, 1}, {4, 0, 0}, 2, 2));     // south, below the window
    r.push_back(PlanLj(kRoleSurface, {0, 0, 2.5}, {0, 0, 3}, {4, 0, 2.5}, 2, 2));  // above
    r.push_back(PlanLj(kRoleSurface, {0, 0, 1}, {0, 0, 2.5}, {1, 0, 1}, 1, 1));   // beside
    r.push_back(PlanLj(kRoleSurface, {3, 0, 1}, {3, 0, 2.5}, {4, 0, 1}, 1, 1));
    SEnregistrement fenetre = PlanLj(kRoleOuverture, {1, 0, 1}, {1, 0, 2.5}, {3, 0, 1}, 2, 2, 0.1, 0.8);
    fenetre.azimut = 0;
    fenetre.nbSourcesX = fenetre.nbSourcesY = 2;
    r.push_back(fenetre);
    e.surfaces.nbOuvertures = 1;
    for (int k = 0; k < 5; ++k) e.exterieurs.push_back(ReversLj(r[k], 0.3));
    e.exterieurs.push_back(ReversLj(PlanLj(kRoleSurface, {0, 0, 0}, {0, 0, 3}, {4, 0, 0}, 1, 1), 0.3));
    SEnregistrement verre = ReversLj(fenetre, 0.1);
    for (SVecteur& p : verre.points) p.y -= 0.002;
    verre.tau = 0.5;
    e.exterieurs.push_back(verre);
    return e;
}

const SOptionsRadiosite kBudgetLj{200};

// An exterior screen in front of the window (both its sides) lowers the sky on the floor; a sun
// shade over the window takes the direct sun off the floor cells it lit, which get it through
// the window's tau once (not the glass record's again).
TEST(LumiereDuJour, EcranEtCasquette) {
    const SEntrees libre = PieceLj(0.2);
    const SResultatsNaturels r0 = CalculerNaturel(libre, 2, kBudgetLj);
    SEntrees ecran = libre;
    ecran.exterieurs.push_back(ReversLj(PlanLj(kRoleSurface, {-2, -1.5, 0}, {6, -1.5, 0}, {-2, -1.5, 4}, 1, 1), 0.2));
    ecran.exterieurs.push_back(ReversLj(PlanLj(kRoleSurface, {-2, -1.502, 0}, {-2, -1.502, 4}, {6, -1.502, 0}, 1, 1), 0.2));
    const SResultatsNaturels r1 = CalculerNaturel(ecran, 2, kBudgetLj);
    SEntrees casquette = libre;
    casquette.exterieurs.push_back(ReversLj(PlanLj(kRoleSurface, {0.5, -1, 2.6}, {0.5, 0, 2.6}, {3.5, -1, 2.6}, 1, 1), 0.3));
    const SResultatsNaturels r2 = CalculerNaturel(casquette, 2, kBudgetLj);

    const SSoleil soleil = PositionSoleil({45.76, 4.84, -15}, {21, 6, 2004, 12.7});
    const double direct = CCiel(ETypeCiel::Serein, soleil).EclairementDirectNormal() * std::sin(soleil.hauteur);
    int ensoleillees = 0;
    double sol0 = 0, sol1 = 0;
    for (size_t i = 0; i < 64; ++i) {  // the floor
        EXPECT_GT(r0.ciel[i], 0);
        EXPECT_LE(r1.ciel[i], r0.ciel[i]) << i;
        sol0 += r0.ciel[i];
        sol1 += r1.ciel[i];
        EXPECT_EQ(r2.soleil[i], 0) << i;
        if (r0.soleil[i] > 0) {
            ++ensoleillees;
            EXPECT_NEAR(r0.soleil[i], 0.8 * direct, 1e-6 * direct) << i;
        }
    }
    EXPECT_GT(ensoleillees, 2);
    EXPECT_LT(sol1, 0.7 * sol0);
    for (size_t i = 64; i < r0.soleil.size(); ++i) EXPECT_EQ(r0.soleil[i], 0) << i;  // the sun reaches only the floor
}

// The ground's reflection adds its own part only: the floor, which sees the sky through the
// window, keeps its light; the ceiling, which sees the ground, gains in proportion; the direct
// sun does not change, and the light of sun origin comes from the ground alone.
TEST(LumiereDuJour, SolReflechissant) {
    const SResultatsNaturels r0 = CalculerNaturel(PieceLj(0), 1, kBudgetLj);
    const SResultatsNaturels r2 = CalculerNaturel(PieceLj(0.2), 1, kBudgetLj);
    const SResultatsNaturels r4 = CalculerNaturel(PieceLj(0.4), 1, kBudgetLj);
    EXPECT_EQ(r0.soleil, r4.soleil);
    for (size_t i = 0; i < r0.ciel.size(); ++i) {
        EXPECT_EQ(r0.soleilIndirect[i], 0) << i;
        EXPECT_NEAR(r4.ciel[i] - r0.ciel[i], 2 * (r2.ciel[i] - r0.ciel[i]), 1e-9 * r4.ciel[i] + 1e-9) << i;
        if (i < 64) {
            EXPECT_NEAR(r4.ciel[i], r0.ciel[i], 1e-9 * r0.ciel[i]) << i;
        }
    }
    for (size_t i = 64; i < 128; ++i) {  // the ceiling
        EXPECT_GT(r4.ciel[i], r0.ciel[i]) << i;
        EXPECT_GT(r4.soleilIndirect[i], 0) << i;
    }
}

// Reflecting walls bring sky and sun light to the ceiling; 1 and 3 threads, the same values.
TEST(LumiereDuJour, InterReflexionsDesDeuxOrigines) {
    SEntrees e = PieceLj(0.2);
    for (SEnregistrement& r : e.surfaces.enregistrements)
        if (r.role == kRoleSurface) r.rho = 0.5;
    const SResultatsNaturels noir = CalculerNaturel(PieceLj(0.2), 1, kBudgetLj);
    const SResultatsNaturels un = CalculerNaturel(e, 1, kBudgetLj), trois = CalculerNaturel(e, 3, kBudgetLj);
    EXPECT_EQ(un.ciel, trois.ciel);
    EXPECT_EQ(un.soleilIndirect, trois.soleilIndirect);
    EXPECT_EQ(un.soleil, noir.soleil);
    for (size_t i = 64; i < 128; ++i) {
        EXPECT_GT(un.ciel[i], 1.2 * noir.ciel[i]) << i;
        EXPECT_GT(un.soleilIndirect[i], 1.2 * noir.soleilIndirect[i]) << i;
    }
}

}  // namespace
