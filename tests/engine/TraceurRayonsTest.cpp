#include "engine/TraceurRayons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"

// Allocations counted while a test asks for it: the whole test program allocates through these.
namespace {
bool g_CompterAllocations = false;
long g_Allocations = 0;
}  // namespace

// Not inlined, so that the compiler never pairs an inlined new with the free of an inlined delete.
[[gnu::noinline]] void* operator new(std::size_t taille) {
    if (g_CompterAllocations) ++g_Allocations;
    if (void* p = std::malloc(taille ? taille : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// An empty 10 × 10 × 10 m box of six unconstrained walls reflecting 90 %, one band, no fittings,
// one source of `nbrayons` rays at (2, 3, 4) and one receiver cell of radius 1 m at (7, 5, 5).
CModeleCalcul BoiteVide(int nbrayons, int ntraj) {
    CModeleCalcul m;
    m.ncas = 1;
    m.nbtypes = 1;
    m.ntraj = ntraj;
    m.typecalcul = tcDL2;
    m.nbfrequences = 1;
    m.FREQUENCES = {1000};
    const double murs[6][4] = {{1, 0, 0, 0}, {1, 0, 0, 10}, {0, 1, 0, 0}, {0, 1, 0, 10}, {0, 0, 1, 0}, {0, 0, 1, 10}};
    for (const auto& c : murs) {
        CPlanCalcul p;
        for (int k = 0; k < 4; ++k) p.coef[k] = c[k];
        p.nature = npMurLocal;
        p.jumeau = static_cast<int>(m.PLAN.size());
        m.PLAN.push_back(p);
    }
    m.nbplans = 6;
    m.REFLEX = {0.9};
    m.REFLEXTRANS = {0.9};
    m.TRANSMISS = {0};
    m.nbzones = 1;
    m.ZONES = {CZoneCalcul{0, 0, {1}}};
    m.DOBST = {0};
    m.nbsources = 1;
    CSourceCalcul s;
    s.x = 2, s.y = 3, s.z = 4;
    s.puissance = {1};
    s.nbrayons = nbrayons;
    m.SOURCE = {s};
    m.nbrecepteurs = 1;
    m.POSREC = {{7, 5, 5}};
    DefinirCellule(m, 2.0);
    CalculerBoiteRecepteurs(m);
    m.dimx = m.dimy = m.dimz = 10;
    TerminerDimensions(m);
    m.maxrayonssortis = 1000000;
    m.HUMID = {0.001};
    m.SpecBdF = {0};
    m.IREFL.assign(6, {0, 0, 0, 0});
    m.ITRANS.assign(6, 0);
    m.CTEST.assign(7, 0);
    m.CELLULES.assign(1, 0);
    m.CELLULEDIF.assign(1, 0);
    m.DISTCELLULES.assign(1, 0);
    for (auto* v : {&m.RECPS, &m.RECPSDif, &m.RECPSTot, &m.RECP, &m.RECPDif, &m.RECPTot, &m.RESIDS, &m.RESID,
                    &m.energie, &m.energie_0, &m.EnergieTrans, &m.EnergieRef, &m.tampon})
        v->assign(1, 0.0);
    for (auto* v : {&m.RECPRESSIONS, &m.RECPRESSIONSDif, &m.RECPRESSIONSTot, &m.RECPRESSION, &m.RECPRESSIONDif,
                    &m.RECPRESSIONTot})
        v->assign(1, {0, 0});
    return m;
}

int SommeImpacts(const CModeleCalcul& m, int colonne) {
    int n = 0;
    for (const auto& i : m.IREFL) n += i[colonne];
    return n;
}

TEST(TraceurRayons, PlanLePlusProcheDevantLeRayonEtPlansDerriereMarques) {
    CModeleCalcul m = BoiteVide(1, 1);
    struct Cas { const char* nom; double direction[3]; int plan; double distance; };
    const Cas cas[] = {
        {"vers x = 10", {1, 0, 0}, 1, 8},
        {"vers y = 0", {0, -1, 0}, 2, 3},
        {"diagonale vers z = 10 d'abord", {0, 0.6, 0.8}, 5, 7.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CRayonCourant r;
        r.Depart[0] = 2, r.Depart[1] = 3, r.Depart[2] = 4;
        for (int a = 0; a < 3; ++a) r.Direction[a] = c.direction[a];
        std::fill(m.CTEST.begin(), m.CTEST.end(), 0);
        double d = kDistanceAucunPlan, k = 0;
        int b = -1;
        ChercherPlanProche(m, r, 0, 6, d, b, k);
        EXPECT_EQ(b, c.plan);
        EXPECT_NEAR(d, c.distance, 1e-9);
    }
    // A plane marked beforehand (the one just left) is not seen; the plane behind gets marked; the
    // walls parallel to the ray count as ahead at the distance their 1e-4 cosine gives.
    CRayonCourant r;
    r.Depart[0] = 2, r.Depart[1] = 3, r.Depart[2] = 4;
    r.Direction[0] = 1;
    std::fill(m.CTEST.begin(), m.CTEST.end(), 0);
    m.CTEST[1] = 1;
    double d = kDistanceAucunPlan, k = 0;
    int b = -1;
    ChercherPlanProche(m, r, 0, 6, d, b, k);
    EXPECT_EQ(b, 5);  // z = 10: (10 − 4) / 1e-4, nearer than y = 10 at (10 − 3) / 1e-4
    EXPECT_NEAR(d, 60000, 1e-6);
    EXPECT_NEAR(k, 1e-4, 1e-18);
    EXPECT_EQ(m.CTEST[0], 1);

    // A wall at a rounding distance from the start (the ray stands on it, as after a reflection on
    // a coplanar panel) is not met: marked like a wall behind.
    r.Depart[0] = std::nextafter(10.0, 0.0);
    std::fill(m.CTEST.begin(), m.CTEST.end(), 0);
    d = kDistanceAucunPlan, b = -1;
    ChercherPlanProche(m, r, 0, 6, d, b, k);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(m.CTEST[1], 1);
}

// A ray that meets no plane has left the premises, wherever it stands: counted as escaped. Over a
// lone floor, the rays going up at once and those reflected by the floor all end so.
TEST(TraceurRayons, RayonSansPlanDevantCompteSorti) {
    CModeleCalcul m = BoiteVide(100, 5);
    CPlanCalcul sol = m.PLAN[4];
    sol.jumeau = 0;
    m.PLAN = {sol};
    m.nbplans = 1;
    m.IREFL.assign(1, {0, 0, 0, 0});
    m.ITRANS.assign(1, 0);
    m.CTEST.assign(2, 0);
    RayonsSortis = 0;
    CTraceurRayons traceur;
    ASSERT_TRUE(traceur.CreerPileRayons());
    traceur.TracerSource(m, 0);
    EXPECT_EQ(RayonsSortis, 100);
    EXPECT_GT(m.IREFL[0][3], 20);
    EXPECT_LT(m.IREFL[0][3], 80);
    RayonsSortis = 0;
}

TEST(TraceurRayons, RayonDansBoiteVideFrappeUnMurParOrdreEtSeReflechitEnMiroir) {
    for (int ntraj : {1, 2, 5}) {
        SCOPED_TRACE(ntraj);
        CModeleCalcul m = BoiteVide(1, ntraj);
        CTraceurRayons traceur;
        ASSERT_TRUE(traceur.CreerPileRayons());
        traceur.TracerSource(m, 0);
        // One impact per order, the first on exactly one wall, nothing left in the room.
        EXPECT_EQ(SommeImpacts(m, 3), ntraj);
        EXPECT_EQ(SommeImpacts(m, 0), 1);
        EXPECT_EQ(RayonsSortis, 0);
        const CRayonCourant& r = traceur.Trace().Rayon;
        EXPECT_EQ(r.Ordre, ntraj);
        // The ray ends on the wall it last hit, with its direction mirrored on that wall.
        const int b = r.PlanCourant;
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 6);
        EXPECT_GE(m.IREFL[b][3], 1);
        EXPECT_NEAR(EcartEquation(m.PLAN[b], r.Depart[0], r.Depart[1], r.Depart[2]), 0, 1e-9);
        if (ntraj == 1) {
            for (int a = 0; a < 3; ++a) {
                const double attendu = m.PLAN[b].coef[a] != 0 ? -r.DirectionInitiale[a] : r.DirectionInitiale[a];
                EXPECT_NEAR(r.Direction[a], attendu, 1e-12) << "axe " << a;
            }
        }
        EXPECT_NEAR(std::sqrt(ProduitScalaire(r.Direction, r.Direction)), 1, 1e-12);
        // Residue: what the ray still carries after ntraj reflections at 0.9 and the air on its path.
        EXPECT_NEAR(m.RESIDS[0], std::exp(-0.001 * r.Parcours) * m.volumecellule * std::pow(0.9, ntraj), 1e-12);
    }
}

TEST(TraceurRayons, MemeEntreeTraceeDeuxFoisDonneLesMemesAccumulateurs) {
    auto tracer = [] {
        CModeleCalcul m = BoiteVide(300, 30);
        // Fittings in the whole box, so that the scattering streams are part of the run too.
        m.ZONES = {CZoneCalcul{0.2, 1000, {0.8}}};
        CTraceurRayons traceur;
        EXPECT_TRUE(traceur.CreerPileRayons());
        traceur.TracerSource(m, 0);
        return m;
    };
    const CModeleCalcul a = tracer();
    const CModeleCalcul b = tracer();
    EXPECT_GT(a.CELLULES[0], 0);
    EXPECT_GT(a.IOBST[3], 0);
    EXPECT_EQ(a.CELLULES, b.CELLULES);
    EXPECT_EQ(a.IREFL, b.IREFL);
    EXPECT_EQ(a.IOBST, b.IOBST);
    EXPECT_EQ(a.RECPS, b.RECPS);  // bit for bit
    EXPECT_EQ(a.RECPRESSIONS, b.RECPRESSIONS);
    EXPECT_EQ(a.RESIDS, b.RESIDS);
}

// Pushing one record at a time reallocates the stack a few times only (its capacity doubles), not
// at every push, and keeps the records.
TEST(TraceurRayons, PileGranditGeometriquement) {
    CPileRayons pile;
    int reallocations = 0;
    const CRayonPile* donnees = nullptr;
    for (int taille = 1; taille <= 1000; ++taille) {
        ASSERT_TRUE(pile.Agrandir(taille));
        pile.Rayons[taille - 1].ordre = taille;
        if (pile.Rayons.data() != donnees) ++reallocations, donnees = pile.Rayons.data();
    }
    EXPECT_LE(reallocations, 12);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(pile.Rayons[i].ordre, i + 1);
    EXPECT_TRUE(pile.Agrandir(10));  // never shrinks
    EXPECT_EQ(pile.Rayons.size(), 1000u);
}

// Nothing is allocated per ray or per step: a source of 400 rays allocates what a source of 40
// does (what a source sets up, whatever the rays), here with split parts on the stack, scattering
// and the receiver cells' index.
TEST(TraceurRayons, AucuneAllocationParRayon) {
    auto allocations = [](int nbrayons) {
        CModeleCalcul m = BoiteVide(nbrayons, 30);
        m.ZONES = {CZoneCalcul{0.1, 1000, {0.8}}};
        m.PLAN[1].transparence = 1;  // the wall x = 10 lets a part through
        m.REFLEXTRANS = {0.5};
        m.TRANSMISS = {0.4};
        CTraceurRayons traceur;
        EXPECT_TRUE(traceur.CreerPileRayons());
        traceur.TracerSource(m, 0);  // the stack reaches its depth
        g_Allocations = 0;
        g_CompterAllocations = true;
        traceur.TracerSource(m, 0);
        g_CompterAllocations = false;
        EXPECT_GT(traceur.Trace().Pile.Rayons.size(), 1u);
        EXPECT_GT(m.CELLULES[0], 0);
        return g_Allocations;
    };
    EXPECT_EQ(allocations(400), allocations(40));
}

}  // namespace
