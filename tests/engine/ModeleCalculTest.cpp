/*
 * Checks the numeric helpers and tables behind the calculation model: table indexing, time bins,
 * decibel levels, cells, diffraction frequencies, source lobes, planes and bounding boxes. Each
 * test fills a small model or plane by hand, calls the functions under test on it and compares the
 * result with values worked out on paper. Bad input is expected to come back as -1, false or an
 * empty optional, and several tests then check that the earlier state survived. Call order matters
 * where one step feeds the next, such as table allocation before zone positions, or the cell size
 * before the receiver box is widened.
 */
#include "engine/ModeleCalcul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/NonFinisTest.h"

namespace {

// Two sources, three cells, four bands, two property types; zones 2 × 3 × 2 (1, 2, 1 limits).
CModeleCalcul PetitModele() {
    CModeleCalcul m;
    m.nbsources = 2;
    m.nbrecepteurs = 3;
    m.ncas = 4;
    m.nbtypes = 2;
    m.nbpzonx = 1, m.nbpzony = 2, m.nbpzonz = 1;
    // Each axis has one more zone than it has limits, so (1 + 1) × (2 + 1) × (1 + 1) = 12 zones
    // and the last valid zone index is 11.
    m.nbzones = NombreZones(m.nbpzonx, m.nbpzony, m.nbpzonz);
    return m;
}

}  // namespace

TEST(ModeleCalcul, IndexBornesDesTables) {
    const CModeleCalcul m = PetitModele();
    struct Cas { const char* nom; std::ptrdiff_t obtenu, attendu; };
    // The last argument varies fastest, except for zones, where x does. Property (1, 3) is 1 × 4 +
    // 3 = 7, band × cell (3, 2) is 3 × 3 + 2 = 11, and zone (1, 2, 1) is 1 + 2 × (2 + 3 × 1) = 11.
    // Each argument is checked against its own count: property (0, 4) would otherwise land on 4,
    // the entry of type 1, band 0.
    const Cas cas[] = {
        {"propriete: dernier type, derniere bande", m.IndexPropriete(1, 3), 7},
        {"propriete: type d'entree 0 stocke -1", m.IndexPropriete(-1, 0), -1},
        {"propriete: type au-dela de nbtypes", m.IndexPropriete(2, 0), -1},
        {"propriete: bande au-dela de ncas", m.IndexPropriete(0, 4), -1},
        {"bande x cellule: derniere entree", m.IndexBandeCellule(3, 2), 11},
        {"bande x cellule: cellule au-dela", m.IndexBandeCellule(0, 3), -1},
        {"bande x cellule: bande negative", m.IndexBandeCellule(-1, 0), -1},
        {"histogramme: premiere case", m.IndexHistogramme(0, 0, 0, 0), 0},
        {"histogramme: source 1 cellule 2 bande 3 case 1999", m.IndexHistogramme(1, 2, 3, 1999),
         ((1 * 3 + 2) * 4 + 3) * 2000 + 1999},
        {"histogramme: derniere entree = taille - 1", m.IndexHistogramme(1, 2, 3, 1999), 2 * 3 * 4 * 2000 - 1},
        {"histogramme: case 2000 hors table", m.IndexHistogramme(0, 0, 0, 2000), -1},
        {"histogramme: source au-dela", m.IndexHistogramme(2, 0, 0, 0), -1},
        {"zone: x varie le plus vite", m.IndexZone(1, 0, 0), 1},
        {"zone: y ensuite", m.IndexZone(0, 1, 0), 2},
        {"zone: derniere", m.IndexZone(1, 2, 1), 11},
        {"zone: ix au-dela des limites x", m.IndexZone(2, 0, 0), -1},
        {"zone: iz negatif", m.IndexZone(0, 0, -1), -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}

TEST(ModeleCalcul, HistogrammeTropGrandPourUnIndexRefuse) {
    // Counts whose histogram size does not fit a signed 64-bit index must not wrap into a valid
    // looking index.
    CModeleCalcul m;
    // The product 209715 × 2147483647 × 100 × 2000 is about 9.0e19, while a signed 64-bit integer
    // ends near 9.2e18.
    m.nbsources = 209715;
    m.nbrecepteurs = std::numeric_limits<int>::max();
    m.ncas = 100;
    EXPECT_EQ(m.IndexHistogramme(209714, 0, 0, 0), -1);
    std::size_t taille = 0;
    EXPECT_FALSE(TailleProduit({m.nbsources, m.nbrecepteurs, m.ncas, kCasesTemps}, taille));
    // A negative count is refused, since converted to an unsigned size it would become a huge
    // positive number.
    EXPECT_FALSE(TailleProduit({3, -1}, taille));
    ASSERT_TRUE(TailleProduit({2, 3, 4, kCasesTemps}, taille));
    EXPECT_EQ(taille, 48000u);
}

TEST(ModeleCalcul, CasesTempsLogarithmiquesEtBornees) {
    // Bin i starts at 20^(i / 2000) − 1 seconds, so bins widen with time: bin 0 starts at 0 s, bin
    // 1000 at about 3.47 s, and the 2000 bins end at 19 s. At 340 m/s that end is 6460 m, which is
    // why 6459 m still falls in bin 1999.
    EXPECT_EQ(CaseTemps(0), 0);
    // Bin 1000 starts at 20^0.5 − 1 s.
    EXPECT_EQ(CaseTemps(kVitesseSon * DebutCaseTemps(1000) * (1 + 1e-9)), 1000);
    // The relative offset of 1e-9 on either side of the boundary keeps floating-point rounding
    // from choosing the bin.
    EXPECT_EQ(CaseTemps(kVitesseSon * DebutCaseTemps(1000) * (1 - 1e-9)), 999);
    EXPECT_EQ(CaseTemps(6459.0), 1999);
    EXPECT_NEAR(DebutCaseTemps(0), 0.0, 1e-15);
    EXPECT_NEAR(DebutCaseTemps(2000), 19.0, 1e-12);
    // Arrivals after 19 s, and distances that are no distance, have no bin.
    for (double d : {6460.0 * (1 + 1e-9), 1e300, -1.0, kNaN, kInf}) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(CaseTemps(d).has_value());
    }
}

TEST(ModeleCalcul, NiveauxSeuilEtValeursNonFinies) {
    struct Cas { const char* nom; double obtenu, attendu; };
    // Energies use 10 × log10 and pressures 20 × log10, hence 60 dB for 1e6 and 20 dB for a
    // pressure of 10. The energy threshold of 1e-8 is itself accepted; smaller values, zero, NaN
    // and infinity give −99 instead of a meaningless logarithm.
    const Cas cas[] = {
        {"energie au seuil", NiveauEnergie(1e-8), -80.0},
        {"energie sous le seuil", NiveauEnergie(0.99e-8), -99.0},
        {"energie nulle", NiveauEnergie(0), -99.0},
        {"energie 1e6", NiveauEnergie(1e6), 60.0},
        {"energie NaN", NiveauEnergie(kNaN), -99.0},
        {"energie infinie", NiveauEnergie(kInf), -99.0},
        {"pression 10", NiveauPression(10), 20.0},
        {"pression sous le seuil", NiveauPression(1e-9), -99.0},
        {"pression infinie", NiveauPression(kInf), -99.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(c.obtenu, c.attendu, 1e-9);
    }
}

TEST(ModeleCalcul, NiveauPondereASurSeptOctavesAvecPas) {
    // Levels laid out band × cell with 2 cells: cell 1 has 80 dB at 1 kHz only, cell 0 nothing.
    double niveaux[7 * 2];
    for (double& n : niveaux) n = kNiveauAbsent;
    niveaux[3 * 2 + 1] = 80;
    // The pointer offset picks the cell and the step of 2 jumps from band to band, so this reads
    // entries 1, 3, 5 and so on up to 13. The 80 dB sits in entry 7, the fourth band, where the
    // A-weighting is 0 dB.
    EXPECT_NEAR(NiveauPondereA(niveaux + 1, 2), 80.0, 1e-6);
    EXPECT_EQ(NiveauPondereA(niveaux, 2), kNiveauAbsent);
    // 94 dB in every band: the A-weighting lowers the low bands.
    const double plat[7] = {94, 94, 94, 94, 94, 94, 94};
    // Without a step the bands are read one after the other. Seven equal bands would add up to 94
    // + 10 × log10(7) = 102.451 dB unweighted; the weighting takes off about 1.466 dB.
    EXPECT_NEAR(NiveauPondereA(plat), 100.985, 1e-3);
}

TEST(ModeleCalcul, ValeursDeriveesDesComptes) {
    struct Cas { const char* nom; int obtenu, attendu; };
    // The ray rows match one ray out per 500, rounded down, with a minimum of 2: 1499 / 500 gives
    // 2 and 1999 / 500 gives 3. Zone counts are the product of limits plus one, 2 × 3 × 4 = 24,
    // and 80001 cubed is far beyond an int. The boolean results are stored as 0 or 1 to share the
    // table.
    const Cas cas[] = {
        {"rayons sortis: aucun rayon", MaxRayonsSortis(0), 2},
        {"rayons sortis: 1499", MaxRayonsSortis(1499), 2},
        {"rayons sortis: 1500", MaxRayonsSortis(1500), 3},
        {"rayons sortis: 1999", MaxRayonsSortis(1999), 3},
        {"rayons sortis: 10000", MaxRayonsSortis(10000), 20},
        {"zones: aucune limite, une zone", NombreZones(0, 0, 0), 1},
        {"zones: 1 2 3", NombreZones(1, 2, 3), 24},
        {"zones: compte negatif", NombreZones(-1, 0, 0), -1},
        {"zones: produit hors d'un int", NombreZones(80000, 80000, 80000), -1},
        {"bandes: 100", NombreBandesValide(100), true},
        {"bandes: 101 ne tient pas dans un rayon", NombreBandesValide(101), false},
        {"bandes: 0", NombreBandesValide(0), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}

TEST(ModeleCalcul, CelluleEtEnergieParRayon) {
    CModeleCalcul m;
    ASSERT_EQ(DefinirCellule(m, 2.0), 1);
    EXPECT_DOUBLE_EQ(m.rayoncellule, 1.0);
    EXPECT_DOUBLE_EQ(m.rayoncellule2, 1.0);
    // The expected volume is 4/3 × 3.1415927 for a radius of 1. Pi at full precision gives
    // 4.1887902048, about 6e-8 away, which this tolerance rejects.
    EXPECT_NEAR(m.volumecellule, 4.1887902667, 1e-9);
    for (double taille : {0.0, -1.0, kNaN, kInf, 9.99e-4, 1000.001, 1e200}) {
        SCOPED_TRACE(taille);
        EXPECT_EQ(DefinirCellule(m, taille), -1);
        // A refused size must leave the previous cell in place, so the radius is still the 1.0 set
        // by the first call.
        EXPECT_DOUBLE_EQ(m.rayoncellule, 1.0);
    }
    EXPECT_EQ(DefinirCellule(m, kDiametreCelluleMin), 1);
    EXPECT_EQ(DefinirCellule(m, kDiametreCelluleMax), 1);
    EXPECT_DOUBLE_EQ(m.rayoncellule, 500.0);
    // The level becomes an energy, 10^(100 / 10) = 1e10, shared among 1000 rays and divided by the
    // last argument: 5e6.
    EXPECT_NEAR(*EnergieRayon(100, 1000, 2.0), 1e10 / 1000 / 2.0, 1e-3);
    EXPECT_DOUBLE_EQ(*EnergieRayon(90, 0, 2.0), 45.0);  // no rays: the level itself
    EXPECT_FALSE(EnergieRayon(90, 10, 0.0).has_value());
    // 10^(4000 / 10) overflows a double, so there is no value to return rather than an infinite
    // energy.
    EXPECT_FALSE(EnergieRayon(4000, 1, 1.0).has_value());
}

TEST(ModeleCalcul, FrequencesDeDiffraction) {
    CModeleCalcul m;
    m.modecalcul = 'F';
    ASSERT_EQ(DefinirFrequences(m, 500), 1);
    EXPECT_EQ(m.nbfrequences, 1);
    EXPECT_EQ(m.FrequenceBande(0), 500.0);
    EXPECT_EQ(m.FrequenceBande(9), 500.0);
    // In this mode a positive frequency replaces the list by that single one, and zero brings back
    // the seven octave bands.
    ASSERT_EQ(DefinirFrequences(m, 0), 1);
    EXPECT_EQ(m.nbfrequences, 7);
    EXPECT_EQ(m.FrequenceBande(3), 1000.0);
    EXPECT_EQ(m.FrequenceBande(9), 8000.0);  // case beyond the list: the last frequency
    EXPECT_FALSE(m.FrequenceBande(-1).has_value());
    EXPECT_EQ(DefinirFrequences(m, -250), -1);
    EXPECT_EQ(DefinirFrequences(m, kNaN), -1);
    // The two refused calls above left the seven frequencies as they were.
    EXPECT_EQ(m.nbfrequences, 7);
    m.modecalcul = 'O';
    // In mode 'O' the requested 500 is ignored and the seven bands are used.
    ASSERT_EQ(DefinirFrequences(m, 500), 1);
    EXPECT_EQ(m.nbfrequences, 7);
    // A model whose frequencies were never set has no last frequency to fall back on, so even band
    // 0 gives nothing.
    EXPECT_FALSE(CModeleCalcul{}.FrequenceBande(0).has_value());
}

TEST(ModeleCalcul, LobesDUneBande) {
    CSourceCalcul s;
    s.nblobes = {2, 0, 1};
    s.lobephi = s.lobeniveau = s.lobelargeur = {10, 20, 30};
    struct Cas { const char* nom; int bande; bool ok; std::size_t debut, fin; };
    // A band's lobes are the half-open range starting at the sum of the counts before it. With
    // counts 2, 0, 1, band 2 starts at 2 + 0 = 2 and ends at 3, and band 1 is the valid but empty
    // range 2 to 2.
    const Cas cas[] = {
        {"premiere bande", 0, true, 0, 2},
        {"bande sans lobe", 1, true, 2, 2},
        {"derniere bande", 2, true, 2, 3},
        {"bande au-dela", 3, false, 0, 0},
        {"bande negative", -1, false, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::size_t debut = 0, fin = 0;
        ASSERT_EQ(s.LobesBande(c.bande, debut, fin), c.ok);
        if (c.ok) {
            EXPECT_EQ(debut, c.debut);
            EXPECT_EQ(fin, c.fin);
        }
    }
    std::size_t debut = 0, fin = 0;
    s.nblobes = {2, 5};
    EXPECT_FALSE(s.LobesBande(1, debut, fin));  // counts that run past the tables
    // The bad count belongs to band 0, but band 1 starts from it and so has to be refused too.
    s.nblobes = {-1, 1};
    EXPECT_FALSE(s.LobesBande(1, debut, fin));
    s.lobelargeur = {10};
    s.nblobes = {2};
    EXPECT_FALSE(s.LobesBande(0, debut, fin));  // the shortest lobe table bounds them all
}

TEST(ModeleCalcul, PlansLimitesDeZones) {
    CModeleCalcul m;
    m.nbplans = 2;
    m.nbpzon = 3;
    ASSERT_TRUE(AllouerPlans(m));
    ASSERT_TRUE(AllouerPositionsZones(m));
    ASSERT_EQ(m.PLAN.size(), 2u);
    // Remembered before the zone-limit planes are appended, to detect a reallocation that would
    // invalidate pointers into the table.
    const CPlanCalcul* premier = m.PLAN.data();
    EXPECT_EQ(AjouterPositionZone(m, 0, 5.0), 1);
    EXPECT_EQ(AjouterPositionZone(m, 1, 0.0), 1);   // not positive: 50000, no record
    EXPECT_EQ(AjouterPositionZone(m, 3, 1.0), -1);  // no such axis
    EXPECT_EQ(AjouterPositionZone(m, 2, kNaN), 1);
    // Three positions were announced and three are stored: 5, 0 and NaN, the last two as 50000.
    // The refused axis 3 used up no place.
    EXPECT_EQ(AjouterPositionZone(m, 2, 7.0), -1);  // more positions than announced
    EXPECT_EQ(m.POSZONES, (std::vector<double>{5.0, 50000.0, 50000.0}));
    ASSERT_EQ(m.NombrePlansLimites(), 1);
    EXPECT_EQ(m.PLAN[2], PlanLimiteZone(0, 5.0));
    EXPECT_EQ(m.PLAN[2].coef[0], 1.0);
    EXPECT_EQ(m.PLAN[2].coef[3], 5.0);
    EXPECT_EQ(m.PLAN.data(), premier);  // room was made once: the table did not move
    // The value counts the announced limits, 2 + 3 = 5, and not the three planes now in the table.
    EXPECT_EQ(m.AucunPlan(), 5);
}

TEST(ModeleCalcul, EquationsNormaliseesEtEcart) {
    CModeleCalcul m;
    m.nbplans = 3;
    m.PLAN.resize(4);
    // The normal (0, 3, 4) has length 5. Dividing all four coefficients by it, the constant
    // included, gives 0.6, 0.8 and 2 and leaves the plane where it was.
    m.PLAN[0].coef[1] = 3, m.PLAN[0].coef[2] = 4, m.PLAN[0].coef[3] = 10;
    m.PLAN[2].coef[0] = 2, m.PLAN[2].coef[3] = 2;
    m.PLAN[3].coef[0] = 5, m.PLAN[3].coef[3] = 5;  // zone-limit plane: left alone
    int planNul = -1;
    // Plane 1 has no normal, so the call reports failure and its index, yet it still goes on to
    // normalise plane 2.
    EXPECT_EQ(NormaliserEquationsPlans(m, &planNul), -1);
    EXPECT_EQ(planNul, 1);
    EXPECT_NEAR(m.PLAN[0].coef[1], 0.6, 1e-15);
    EXPECT_NEAR(m.PLAN[0].coef[2], 0.8, 1e-15);
    EXPECT_NEAR(m.PLAN[0].coef[3], 2.0, 1e-15);
    EXPECT_EQ(m.PLAN[1], CPlanCalcul{});  // no normal: left as read, never NaN
    EXPECT_EQ(m.PLAN[2].coef[0], 1.0);
    EXPECT_EQ(m.PLAN[3].coef[0], 5.0);
    EXPECT_NEAR(EcartEquation(m.PLAN[0], 0, 1, 2), 0.2, 1e-12);  // 0.6 + 1.6 − 2
    CPlanCalcul infini;
    infini.coef[0] = kInf;
    EXPECT_FALSE(NormaliserEquation(infini));
}

TEST(ModeleCalcul, AretesEtReglesDeNature) {
    CPlanCalcul p;
    p.nature = npEcranDiffractant;
    p.diffraction = 1;
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    // Edge k runs from vertex k to the next one, so edge 3 writes a into vertex 3 and wraps round
    // to write b into vertex 0.
    ASSERT_TRUE(DefinirArete(p, 3, 1, a, b));
    EXPECT_EQ(p.arete[3], 1);
    EXPECT_EQ(p.sommetx[3], 1.0);
    EXPECT_EQ(p.sommetz[0], 6.0);  // the last edge ends at the first vertex
    const CPlanCalcul avant = p;
    EXPECT_FALSE(DefinirArete(p, 4, 1, a, b));
    EXPECT_FALSE(DefinirArete(p, -1, 1, a, b));
    EXPECT_EQ(p, avant);

    AppliquerReglesNature(p);
    EXPECT_EQ(p.diffraction, 1);  // one diffracting edge
    p.arete[3] = 0;
    AppliquerReglesNature(p);
    EXPECT_EQ(p.diffraction, 0);  // no diffracting edge left

    CPlanCalcul volume;
    volume.nature = npVolumeDiffractant;
    volume.transparence = volume.diffraction = 1;
    volume.arete[0] = 1;
    // A diffracting volume loses both flags even though one of its edges is marked, unlike the
    // screen above.
    AppliquerReglesNature(volume);
    EXPECT_EQ(volume.transparence, 0);
    EXPECT_EQ(volume.diffraction, 0);

    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // c of "cran" is one.
    EXPECT_EQ(std::string(TexteNaturePlan(npSurfaceEcran)), "incluant surface/\xe9" "cran");
    EXPECT_EQ(std::string(TexteNaturePlan(0)), "non reconnu !");
    EXPECT_EQ(std::string(TexteNaturePlan(10)), "non reconnu !");
}

TEST(ModeleCalcul, FacesDEcransJumelees) {
    auto face = [](int nature, double x) {
        CPlanCalcul p;
        p.nature = nature;
        for (int k = 0; k < 4; ++k) p.sommetx[k] = x, p.sommety[k] = k, p.sommetz[k] = 1;
        return p;
    };
    // Order matters here: a screen face is paired with the entry that follows it, so the two
    // npEcran faces stand side by side. Walls and volumes keep their own index as twin.
    std::vector<CPlanCalcul> plans = {face(npMurLocal, 0), face(npEcran, 2), face(npEcran, 2.5),
                                      face(npVolume, 0), face(npEcranDiffractant, 4)};
    LierFacesEcrans(plans);
    EXPECT_EQ(plans[0].jumeau, 0);
    EXPECT_EQ(plans[1].jumeau, 2);
    EXPECT_EQ(plans[2].jumeau, 1);
    EXPECT_EQ(plans[3].jumeau, 3);
    EXPECT_DOUBLE_EQ(plans[1].ecartjumeau[0], 2.0);  // 4 × 2.5 − 4 × 2
    // The gap is the twin's vertex sum minus the face's own, so the second face sees it with the
    // opposite sign.
    EXPECT_DOUBLE_EQ(plans[2].ecartjumeau[0], -2.0);
    EXPECT_DOUBLE_EQ(plans[1].ecartjumeau[1], 0.0);
    // A first face with nothing after it stays its own twin instead of reading past the table.
    EXPECT_EQ(plans[4].jumeau, 4);
    EXPECT_DOUBLE_EQ(plans[4].ecartjumeau[0], 0.0);
}

TEST(ModeleCalcul, BoitesDesRecepteursEtDesContraintes) {
    CModeleCalcul m;
    m.POSREC = {{1, 5, 2}, {3, 4, 2}, {2, 6, 0}};
    ASSERT_EQ(DefinirCellule(m, 1.0), 1);
    m.dimx = 10;
    CalculerBoiteRecepteurs(m);
    EXPECT_EQ((std::vector<double>{m.xminrec, m.yminrec, m.zminrec, m.xmaxrec, m.ymaxrec, m.zmaxrec}),
              (std::vector<double>{1, 4, 0, 3, 6, 2}));
    // Widens the box by the cell radius, 0.5 here, on each side, so the cell size must be set
    // first. The room dimension gains a 1e-6 margin.
    TerminerDimensions(m);
    EXPECT_EQ((std::vector<double>{m.xminrec, m.yminrec, m.zminrec, m.xmaxrec, m.ymaxrec, m.zmaxrec}),
              (std::vector<double>{0.5, 3.5, -0.5, 3.5, 6.5, 2.5}));
    EXPECT_DOUBLE_EQ(m.dimx, 10 + 1e-6);

    const CContrainteCalcul boite{0, 1, 0, 1, 0, 1};
    EXPECT_TRUE(boite.Contient(1, 0.5, 0.5));
    EXPECT_FALSE(boite.ContientStrictement(1, 0.5, 0.5));  // on the box's edge: outside for the tracer
    EXPECT_TRUE(boite.ContientStrictement(0.5, 0.5, 0.5));
    EXPECT_FALSE(boite.Contient(0.5, 1.5, 0.5));
}

TEST(ModeleCalcul, AllocationRefuseeSansLancer) {
    std::vector<double> table(3, 1.0);
    // No vector can hold this many doubles, so resizing throws; the helper must turn that into
    // false and leave the table empty.
    EXPECT_FALSE(AllouerTable(table, SIZE_MAX / 2));
    EXPECT_TRUE(table.empty());
    ASSERT_TRUE(AllouerTable(table, 4));
    EXPECT_EQ(table, (std::vector<double>(4, 0.0)));
    CModeleCalcul m;
    // A negative count has to be caught before it is converted to an unsigned size.
    m.nbplans = -1;
    EXPECT_FALSE(AllouerPlans(m));
}
