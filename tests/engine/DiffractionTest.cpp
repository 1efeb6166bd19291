#include "engine/Diffraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "support/NonFinisTest.h"

namespace {

// A stack record with the tracer's field names.
struct CRayonEssai {
    double energies[kBandesMax] = {};
    double depart[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    double angleincident = 0, anglediffracte = 0, distancesource = 0, parcoursdiffracte = 0, parcourstotal = 0;
    double sinbeta = 0;
    int planorigine = 0, ordre = 0, profondeur = 0;
};

// The unit square in z = 0, seen from above (its twin lies below); only edge 0, along x from the
// origin, diffracts.
CPlanCalcul FaceDiffractante() {
    CPlanCalcul p;
    p.coef[2] = 1;
    p.diffraction = 1;
    p.nature = npEcranDiffractant;
    const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        p.sommetx[i] = x[i];
        p.sommety[i] = y[i];
    }
    p.arete[0] = 1;
    p.ecartjumeau[2] = -0.4;
    return p;
}

}  // namespace

TEST(DiffractionFresnel, ValeursTabuleesEtBouts) {
    struct Cas { const char* nom; double x, reel, imaginaire; };
    const Cas cas[] = {
        {"origine", 0.0, 0.5, 0},
        {"une ligne", 1.0, 0.2077, -0.1151},
        {"entre deux lignes", 0.25, (0.4219 + 0.3857) / 2, (-0.06188 - 0.08165) / 2},
        {"dernier intervalle", 4.95, (0.04149 + 0.04064) / 2, (-0.03981 - 0.03905) / 2},
        // Just below 5 the index reaches the last row: the last interval is used, not a row past it.
        {"juste sous 5", 5 - 1e-11, 0.04064, -0.03905},
        {"5 prend la forme asymptotique", 5.0, 1.02 / (std::sqrt(25.1327416) * 5), -0.98 / (std::sqrt(25.1327416) * 5)},
        {"loin", 100.0, (1 + 5e-5) / (std::sqrt(25.1327416) * 100), (5e-5 - 1) / (std::sqrt(25.1327416) * 100)},
        {"negatif", -1.0, 0.5, 0},
        {"pas un nombre", kNaN, 0.5, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::complex<double> f = FonctionFresnelTabulee(c.x);
        EXPECT_NEAR(f.real(), c.reel, 1e-6);
        EXPECT_NEAR(f.imag(), c.imaginaire, 1e-6);
    }
    // The transition function starts at 0 and tends to i.
    EXPECT_NEAR(std::abs(FonctionTransition(0)), 0, 1e-12);
    const std::complex<double> loin = FonctionTransition(1e6);
    EXPECT_NEAR(loin.real(), 0, 1e-3);
    EXPECT_NEAR(loin.imag(), 1, 1e-3);
}

TEST(DiffractionArete, RayonPresDeLAreteOuLoin) {
    const CPlanCalcul face = FaceDiffractante();
    const double bas[3] = {0, 0, -1};
    struct Cas { const char* nom; double y; bool diffracte; };
    const Cas cas[] = {
        {"passe a 1 mm de l'arete", 0.001, true},
        {"au milieu de la face", 0.5, false},
        // Outside the face by less than the margin of its box: still a candidate.
        {"juste hors de la face", -0.5e-4, true},
        {"hors de la face", -0.01, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const double debut[3] = {0.5, c.y, 10}, fin[3] = {0.5, c.y, 0};
        // A source of 10^6 rays after 10 m: the tube is √(4π)·10/1000 ≈ 3.5 cm wide.
        const auto prevue = PreparerDiffraction(face, 0, 1, bas, debut, fin, 0, 10, 1000000);
        ASSERT_EQ(prevue.has_value(), c.diffracte);
        if (!prevue) continue;
        EXPECT_EQ(prevue->arete.arete, 0);
        EXPECT_NEAR(prevue->arete.distance, std::abs(c.y), 1e-12);
        EXPECT_NEAR(prevue->arete.pied[0], 0.5, 1e-12);
        EXPECT_NEAR(prevue->arete.pied[1], 0, 1e-12);
        EXPECT_NEAR(prevue->largeur, std::sqrt(12.5663708) * 10 / 1000, 1e-9);
        EXPECT_NEAR(prevue->w[1], 1, 1e-12);  // into the face
        EXPECT_NEAR(prevue->n[2], 1, 1e-12);  // toward the incoming ray
    }
    // Depth exhausted, diffraction disabled, a ray coming from the twin's side: nothing.
    const double debut[3] = {0.5, 0.001, 10}, fin[3] = {0.5, 0.001, 0}, haut[3] = {0, 0, 1};
    EXPECT_FALSE(PreparerDiffraction(face, 1, 1, bas, debut, fin, 0, 10, 1000000));
    EXPECT_FALSE(PreparerDiffraction(face, 0, 0, bas, debut, fin, 0, 10, 1000000));
    EXPECT_FALSE(PreparerDiffraction(face, 0, 1, haut, debut, fin, 0, 10, 1000000));
    // A zero-length segment has no obliquity: no tube, no diffraction, no NaN.
    EXPECT_FALSE(PreparerDiffraction(face, 0, 1, bas, fin, fin, 0, 10, 1000000));
}

TEST(DiffractionArete, EgaliteEtAreteDegeneree) {
    CPlanCalcul face = FaceDiffractante();
    face.arete[1] = 1;  // x = 1
    const double centre[3] = {0.5, 0.5, 0};
    EXPECT_EQ(ChercherAreteProche(face, centre).arete, 0);  // equal distances: the lower edge
    face.sommetx[1] = 0;  // edge 0 collapses to a point: skipped
    face.arete[1] = 0;
    const CAreteProche aucune = ChercherAreteProche(face, centre);
    EXPECT_EQ(aucune.arete, -1);
    EXPECT_EQ(aucune.distance, kDistanceAucuneArete);
}

TEST(DiffractionEventail, DirectionsAutourDUneArete) {
    CModeleCalcul modele;
    modele.ncas = 2;
    modele.energie = {3, 4};
    CDiffractionPrevue prevue;
    prevue.arete.pied[0] = 0.5;
    prevue.parcours = 10;
    const double d[3] = {0, 0, -10}, e[3] = {1, 0, 0}, w[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        prevue.d[i] = d[i];
        prevue.e[i] = e[i];
        prevue.w[i] = w[i];
        prevue.n[i] = n[i];
    }
    CRayonEssai pile[6];
    pile[1].parcourstotal = 7;  // the current ray is record 1: it is reused
    // Draws of a quarter turn each: ψ = 0, π/2, π, 3π/2.
    std::uint32_t tirage = 0;
    auto tirer = [&] { const std::uint32_t t = tirage; tirage += 1u << 30; return t; };
    const int sommet = DiffracterRayon(1, prevue, pile, modele, 4, 3, 2, tirer);
    ASSERT_EQ(sommet, 4);
    const double attendues[4][3] = {{0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRayonEssai& r = pile[1 + i];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.direction[k], attendues[i][k], 1e-6);
        EXPECT_EQ(r.depart[0], 0.5);
        EXPECT_EQ(r.profondeur, 1);
        EXPECT_EQ(r.ordre, 3);
        EXPECT_EQ(r.planorigine, 3);
        EXPECT_EQ(r.sinbeta, 1);
        EXPECT_EQ(r.distancesource, 10);
        EXPECT_EQ(r.parcoursdiffracte, 0);
        EXPECT_EQ(r.parcourstotal, 17);
        EXPECT_EQ(r.energies[1], 4);
    }
    // The incident ray came from above the face (angle π/2 from ŵ); ψ = 0 leaves along ŵ.
    EXPECT_NEAR(pile[1].angleincident, M_PI / 2, 1e-6);
    EXPECT_NEAR(pile[1].anglediffracte, 0, 1e-6);
    EXPECT_NEAR(pile[3].anglediffracte, M_PI, 1e-6);

    // At 45° to the edge the fan is a cone: every ray keeps that angle, and it holds ⌈n sin β⌉ rays.
    prevue.d[0] = 10;
    const int cone = DiffracterRayon(0, prevue, pile, modele, 5, 3, 2, tirer);
    ASSERT_EQ(cone, 4);  // ⌈5 × 0.7071⌉
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(pile[i].direction[0], std::sqrt(0.5), 1e-9);
}

TEST(DiffractionEventail, EventailVideTermineLeRayon) {
    CModeleCalcul modele;
    modele.ncas = 1;
    modele.energie = {1};
    CDiffractionPrevue prevue;
    prevue.e[0] = 1;
    int tirages = 0;
    auto tirer = [&] { ++tirages; return std::uint32_t{0}; };
    CRayonEssai pile[4];
    struct Cas { const char* nom; double d[3]; };
    const Cas cas[] = {
        {"rayon parallele a l'arete", {2, 0, 0}},
        {"pied au depart du segment", {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (int i = 0; i < 3; ++i) prevue.d[i] = c.d[i];
        // Record 2 is released; a source ray (record 0) stays at 0.
        EXPECT_EQ(DiffracterRayon(2, prevue, pile, modele, 3, 0, 0, tirer), 1);
        EXPECT_EQ(DiffracterRayon(0, prevue, pile, modele, 3, 0, 0, tirer), 0);
    }
    EXPECT_EQ(tirages, 0);
}

TEST(DiffractionFacteur, FiniSurLaFrontiereDOmbre) {
    CModeleCalcul modele;
    modele.ncas = 7;
    modele.nbfrequences = 7;
    modele.FREQUENCES.assign(kFrequencesOctaves, kFrequencesOctaves + 7);
    // αi + αd = π makes cos((αd + αi)/2) zero: the limit of the term, close to its value nearby.
    const CFacteurDiffraction bord = FacteurDiffraction(modele, 3, 10, 5, M_PI / 2, M_PI / 2, 1, 1);
    const CFacteurDiffraction proche = FacteurDiffraction(modele, 3, 10, 5, M_PI / 2, M_PI / 2 - 1e-6, 1, 1);
    ASSERT_TRUE(std::isfinite(bord.facteur));
    EXPECT_GT(bord.facteur, 0);
    EXPECT_NEAR(bord.facteur, proche.facteur, 1e-3 * proche.facteur);
    EXPECT_NEAR(std::abs(bord.phase), 1, 1e-12);
    EXPECT_EQ(FacteurDiffraction(modele, 3, 10, 5, 1, 2, 0, 1).facteur, 0);  // sinbeta 0
}
