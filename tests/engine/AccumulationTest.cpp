#include "engine/Accumulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "engine/Diffraction.h"

namespace {

// Receivers of radius 1 at (5, 5, 5) and, for two cells, at (5, 9, 5); one source without
// directivity; `ncas` bands of energy 2 (the per-ray energy, already divided by the cell volume).
CModeleCalcul ModeleCellules(int nbcellules = 1, int ncas = 1, int typecalcul = tcPropagation) {
    CModeleCalcul m;
    m.ncas = ncas;
    m.nbsources = 1;
    m.nbrecepteurs = nbcellules;
    m.typecalcul = typecalcul;
    m.rayoncellule = 1, m.rayoncellule2 = 1;
    m.POSREC = {{5, 5, 5}, {5, 9, 5}};
    m.POSREC.resize(nbcellules);
    m.xminrec = m.yminrec = m.zminrec = 0;
    m.xmaxrec = m.ymaxrec = m.zmaxrec = 10;
    m.FREQUENCES = {125, 250, 500, 1000, 2000, 4000, 8000};
    m.nbfrequences = 7;
    m.energie.assign(ncas, 2.0);
    m.HUMID.assign(ncas, 0.0);
    const std::size_t cases = static_cast<std::size_t>(ncas) * nbcellules;
    m.CELLULES.assign(nbcellules, 0);
    m.CELLULEDIF.assign(nbcellules, 0);
    for (auto* t : {&m.RECPS, &m.RECPSDif, &m.RECPSTot}) t->assign(cases, 0.0);
    for (auto* t : {&m.RECPRESSIONS, &m.RECPRESSIONSDif}) t->assign(cases, {});
    if (typecalcul == tcTr) m.Etps.assign(cases * kCasesTemps, 0.0);
    m.SOURCE.resize(1);
    m.SOURCE[0].nbrayons = 100;
    return m;
}

const double kAxeX[3] = {1, 0, 0};

void Accumuler(CModeleCalcul& m, const double depart[3], double longueur, double parcours = 0,
               const COrigineRayon& origine = {}) {
    AccumulerSegment(m, depart, kAxeX, parcours, longueur, origine, kAxeX, m.SOURCE[0], 0, 18);
}

}  // namespace

TEST(Accumulation, CordeDansLaCellule) {
    struct Cas {
        const char* nom;
        double depart[3];
        double longueur;
        double corde;  // expected chord; 0: the cell is not crossed
    };
    const Cas cas[] = {
        {"traverse par le centre", {2, 5, 5}, 10, 2},
        {"traverse a 0.6 du centre", {2, 5.6, 5}, 10, 1.6},
        {"rasante: ligne a exactement le rayon", {2, 6, 5}, 10, 0},
        {"manquee", {2, 7, 5}, 10, 0},
        {"finit dans la cellule", {2, 5, 5}, 3, 1},
        {"finit avant la cellule", {2, 5, 5}, 1.5, 0},
        {"part du centre, segment long: le rayon", {5, 5, 5}, 10, 1},
        {"part du centre et finit dedans", {5, 5, 5}, 0.25, 0.25},
        {"cellule derriere le depart", {7, 5, 5}, 10, 0},
        {"depart sur la sphere, en s'eloignant", {6, 5, 5}, 10, 0},
        {"longueur nulle dans la cellule", {5, 5, 5}, 0, 0},
        {"longueur negative", {2, 5, 5}, -3, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CModeleCalcul m = ModeleCellules();
        Accumuler(m, c.depart, c.longueur);
        // Energy per ray (per cell volume) times the chord; the pressure carries its square root.
        EXPECT_NEAR(m.RECPS[0], 2 * c.corde, 1e-12);
        EXPECT_NEAR(m.RECPSTot[0], 2 * c.corde, 1e-12);
        EXPECT_NEAR(std::abs(m.RECPRESSIONS[0]), std::sqrt(2 * c.corde), 1e-12);
        EXPECT_EQ(m.CELLULES[0], c.corde > 0 ? 1 : 0);
        EXPECT_EQ(m.CELLULEDIF[0], 0);
        EXPECT_EQ(m.RECPSDif[0], 0);
    }
}

TEST(Accumulation, AttenuationEtPhaseAuMilieuDeLaCorde) {
    CModeleCalcul m = ModeleCellules(1, 2);
    m.HUMID = {0.001, 0.01};
    const double depart[3] = {2, 5, 5};
    COrigineRayon pile;
    pile.parcourstotal = 40;  // a split part: the path from the source before its start counts
    Accumuler(m, depart, 10, 100, pile);
    // Middle of the chord: 100 before the segment + 2 to the entry + 1, plus 40 from the stack.
    const double sigma = 143;
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const double e = 2 * std::exp(-m.HUMID[j] * sigma) * 2;
        const double k = m.FREQUENCES[j] * 6.2831853071794 / 340;
        EXPECT_NEAR(m.RECPS[j], e, 1e-12);
        EXPECT_NEAR(std::abs(m.RECPRESSIONS[j] - std::polar(std::sqrt(e), -k * sigma)), 0, 1e-9);
    }
}

TEST(Accumulation, CasesDeTempsDuDeclin) {
    CModeleCalcul m = ModeleCellules(2, 1, tcTr);
    const double depart[3] = {2, 5, 5};
    Accumuler(m, depart, 10, 996);  // σ = 1000 m
    const int b = *CaseTemps(1000);
    EXPECT_NEAR(m.Etps[b], 4, 1e-12);
    double somme = 0;
    for (double e : m.Etps) somme += e;
    EXPECT_NEAR(somme, 4, 1e-12);
}

// A late arrival used to land past its cell's 2000 bins, in the next cell's histogram (or past
// the table for the last cell). It keeps its energy and pressure but has no bin.
TEST(Accumulation, ArriveeTardiveHorsHistogramme) {
    for (int cellule : {0, 1}) {
        SCOPED_TRACE(cellule);
        CModeleCalcul m = ModeleCellules(2, 1, tcTr);
        const double depart[3] = {2, cellule == 0 ? 5.0 : 9.0, 5};
        Accumuler(m, depart, 10, 7000);
        EXPECT_NEAR(m.RECPS[cellule], 4, 1e-12);
        EXPECT_EQ(m.CELLULES[cellule], 1);
        for (double e : m.Etps) ASSERT_EQ(e, 0);
    }
}

TEST(Accumulation, SourceDemiSphereMuetteDerriereSonAxe) {
    CModeleCalcul m = ModeleCellules();
    CSourceCalcul& s = m.SOURCE[0];
    s.directivite = 2;
    s.axedirectivite[0] = -1;  // the ray's initial direction is +x: 180° from the axis
    s.nblobes = {1};
    s.lobephi = {0}, s.lobeniveau = {0}, s.lobelargeur = {360};
    s.normedirectivite = {1};
    const double depart[3] = {2, 5, 5};
    Accumuler(m, depart, 10);
    EXPECT_EQ(m.CELLULES[0], 1);
    EXPECT_EQ(m.RECPS[0], 0);
    EXPECT_EQ(std::abs(m.RECPRESSIONS[0]), 0);
    // Along its axis the single lobe of level 0 dB gives its full value over the norm.
    const double axe[3] = {-1, 0, 0};
    EXPECT_NEAR(GainRayon(s, 0, axe), 1, 1e-12);
}

TEST(Accumulation, RayonDiffracteCompteUneFoisParTraversee) {
    CModeleCalcul m = ModeleCellules(1, 3);
    COrigineRayon o;
    o.profondeur = 1;
    o.distancesource = 20, o.parcoursdiffracte = 5, o.parcourstotal = 20;
    o.sinbeta = 1, o.angleincident = 1.0, o.anglediffracte = 4.0;
    const double depart[3] = {2, 5, 5};
    Accumuler(m, depart, 10, 0, o);
    EXPECT_EQ(m.CELLULES[0], 1);
    EXPECT_EQ(m.CELLULEDIF[0], 1);
    // Energy 2 over the chord 2, the edge factor, and the fan weight √100 / 18 for one diffraction.
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFacteurDiffraction f = FacteurDiffraction(m, j, 20, 5 + 3, 1.0, 4.0, 1, 1);
        const double q = 2 * f.facteur * 2 * (10.0 / 18) * 2;
        EXPECT_EQ(m.RECPS[j], 0);
        EXPECT_NEAR(m.RECPSDif[j], q, 1e-12 * q);
        EXPECT_NEAR(m.RECPSTot[j], q, 1e-12 * q);
    }
}
