// The plane index against the scan over every plane. The index must give the tracer the very
// plane, distance and cosine the scan gives, to the last bit, and leave every later search of the
// step the same marks to see; so the searches are compared one by one on random planes and rays,
// whole traces are compared accumulator by accumulator, and whole runs of the engine are compared
// file by file.
#include "engine/IndexPlans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "EntreesGenerees.h"
#include "engine/ModeRecherche.h"
#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"
#include "engine/TraceurRayons.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

struct CAlea {
    std::mt19937_64 g;
    explicit CAlea(unsigned graine) : g(graine) {}
    double Reel(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }
    int Entier(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); }
    bool Tirage(double p) { return Reel(0, 1) < p; }
};

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

template <class T>
std::vector<std::uint64_t> Bits(const std::vector<T>& v) {
    std::vector<std::uint64_t> b(v.size() * sizeof(T) / sizeof(double));
    if (!b.empty()) std::memcpy(b.data(), v.data(), b.size() * sizeof(double));
    return b;
}

// --- Random premises ----------------------------------------------------------------------------

constexpr double kL[3] = {24, 16, 7};  // the room

CPlanCalcul PlanAxe(int axe, double signe, double position, int nature, int type) {
    CPlanCalcul p;
    p.coef[axe] = signe;
    p.coef[3] = signe * position;
    p.nature = nature;
    p.type = type;
    p.surface = 1;
    return p;
}

CContrainteCalcul Boite(const double min[3], const double max[3]) {
    return {min[0], max[0], min[1], max[1], min[2], max[2]};
}

// Screens (two faces, some diffracting, some transmitting), volume boxes with faces on their
// edges, oblique planes, exact copies of some of them (equal distances), a box with no inside
// and a constrained plane with no box; six walls and an oblique unconstrained plane; zone limits.
CModeleCalcul ModeleAleatoire(unsigned graine) {
    CAlea a(graine);
    CModeleCalcul m;
    std::vector<CPlanCalcul> contraints;
    std::vector<CContrainteCalcul> boites;

    const int ecrans = a.Entier(5, 30);
    for (int i = 0; i < ecrans; ++i) {
        const int axe = a.Entier(0, 2), u = (axe + 1) % 3, v = (axe + 2) % 3;
        const double c = a.Tirage(0.3) ? std::round(a.Reel(1, kL[axe] - 1)) : a.Reel(1, kL[axe] - 1);
        double min[3], max[3];
        min[u] = a.Reel(0, kL[u] - 3), max[u] = min[u] + a.Reel(0.5, 3);
        min[v] = a.Tirage(0.5) ? 0 : a.Reel(0, kL[v] - 3), max[v] = min[v] + a.Reel(0.5, 3);
        const bool diffractant = a.Tirage(0.4), transmet = a.Tirage(0.2);
        for (double x : {c + 0.01, c - 0.01}) {
            CPlanCalcul p = PlanAxe(axe, a.Tirage(0.5) ? 1 : -1, x, diffractant ? npEcranDiffractant : npEcran,
                                    transmet ? 1 : 0);
            p.transparence = transmet ? 1 : 0;
            p.diffraction = diffractant ? 1 : 0;
            const double coins[4][2] = {{min[u], min[v]}, {max[u], min[v]}, {max[u], max[v]}, {min[u], max[v]}};
            double* sommets[3] = {p.sommetx, p.sommety, p.sommetz};
            for (int k = 0; k < 4; ++k) {
                sommets[axe][k] = x;
                sommets[u][k] = coins[k][0];
                sommets[v][k] = coins[k][1];
                p.arete[k] = diffractant && k == 2 ? 1 : 0;
            }
            contraints.push_back(p);
            double bmin[3] = {min[0], min[1], min[2]}, bmax[3] = {max[0], max[1], max[2]};
            const double marge = a.Tirage(0.5) ? 0.01 : 0;
            bmin[u] -= marge, bmax[u] += marge, bmin[v] -= marge, bmax[v] += marge;
            bmin[axe] = c - 0.5, bmax[axe] = c + 0.5;
            boites.push_back(Boite(bmin, bmax));
        }
    }
    const int volumes = a.Entier(2, 10);
    for (int i = 0; i < volumes; ++i) {
        double min[3], max[3];
        for (int k = 0; k < 3; ++k) {
            min[k] = a.Tirage(0.3) ? std::round(a.Reel(0, kL[k] - 2)) : a.Reel(0, kL[k] - 2);
            max[k] = min[k] + (a.Tirage(0.3) ? 1.0 : a.Reel(0.3, 2));
        }
        for (int axe = 0; axe < 3; ++axe)
            for (int cote = 0; cote < 2; ++cote) {
                const double c = cote ? max[axe] : min[axe];
                contraints.push_back(PlanAxe(axe, cote ? 1 : -1, c, npVolume, 2));
                double bmin[3] = {min[0], min[1], min[2]}, bmax[3] = {max[0], max[1], max[2]};
                bmin[axe] = c - 0.001, bmax[axe] = c + 0.001;
                boites.push_back(Boite(bmin, bmax));
            }
    }
    const int obliques = a.Entier(0, 6);
    for (int i = 0; i < obliques; ++i) {
        CPlanCalcul p;
        double n[3], o[3];
        for (int k = 0; k < 3; ++k) {
            n[k] = a.Reel(-1, 1);
            o[k] = a.Reel(1, kL[k] - 1);
        }
        for (int k = 0; k < 3; ++k) p.coef[k] = n[k];
        p.coef[3] = n[0] * o[0] + n[1] * o[1] + n[2] * o[2];
        p.nature = npSurfaceMur;
        p.surface = 1;
        NormaliserEquation(p);
        contraints.push_back(p);
        double bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k) bmin[k] = o[k] - a.Reel(0.2, 2), bmax[k] = o[k] + a.Reel(0.2, 2);
        boites.push_back(Boite(bmin, bmax));
    }
    // Copies of non-screen planes: the same distance from every ray.
    const std::size_t avantCopies = contraints.size();
    for (int i = a.Entier(1, 4); i > 0; --i) {
        const int j = a.Entier(2 * ecrans, static_cast<int>(avantCopies) - 1);
        contraints.push_back(contraints[j]);
        boites.push_back(boites[j]);
    }
    // A box with no inside, then a plane with no box at all (the last one).
    contraints.push_back(PlanAxe(2, 1, 3.0, npSurfaceMur, 0));
    boites.push_back({2, 2, 2, 5, 2, 5});
    contraints.push_back(PlanAxe(0, 1, a.Reel(2, 20), npSurfaceMur, 0));

    m.nbconts = static_cast<int>(contraints.size());
    m.PLAN = contraints;
    m.CONT = boites;  // one fewer than nbconts
    for (int axe = 0; axe < 3; ++axe)
        for (double d : {0.0, kL[axe]}) m.PLAN.push_back(PlanAxe(axe, 1, d, npMurLocal, 0));
    if (a.Tirage(0.7)) {
        // Across the room, seen from both sides.
        CPlanCalcul p;
        p.coef[0] = 1, p.coef[1] = 1, p.coef[2] = 0.5, p.coef[3] = 30;
        p.nature = npProfile;
        NormaliserEquation(p);
        m.PLAN.push_back(p);
    }
    m.nbplans = static_cast<int>(m.PLAN.size());

    // Zone limits: positions on each axis, some of them on a volume face.
    std::vector<double> limites[3];
    for (int axe = 0; axe < 3; ++axe)
        for (int i = a.Entier(0, axe == 2 ? 1 : 3); i > 0; --i)
            limites[axe].push_back(a.Tirage(0.3) ? std::round(a.Reel(1, kL[axe] - 1)) : a.Reel(1, kL[axe] - 1));
    m.nbpzonx = static_cast<int>(limites[0].size());
    m.nbpzony = static_cast<int>(limites[1].size());
    m.nbpzonz = static_cast<int>(limites[2].size());
    m.nbpzon = m.nbpzonx + m.nbpzony + m.nbpzonz;
    for (int axe = 0; axe < 3; ++axe)
        for (double p : limites[axe]) EXPECT_EQ(AjouterPositionZone(m, axe, p), 1);
    LierFacesEcrans(m);

    // Properties (one band), fittings, a source, receivers and the tables the tracer fills.
    m.ncas = 1;
    m.nbtypes = 3;
    m.ntraj = 40;
    m.typecalcul = tcDL2;
    m.nbfrequences = 1;
    m.FREQUENCES = {1000};
    m.REFLEX = {0.9, 0.8, 0.95};
    m.REFLEXTRANS = {0.9, 0.5, 0.95};
    m.TRANSMISS = {0, 0.3, 0};
    m.nbzones = NombreZones(m.nbpzonx, m.nbpzony, m.nbpzonz);
    for (int z = 0; z < m.nbzones; ++z) m.ZONES.push_back({a.Tirage(0.5) ? 0.0 : 0.05, 10, {0.8}});
    m.DOBST.assign(m.nbzones, 0.0);
    m.nbsources = 2;
    for (int s = 0; s < m.nbsources; ++s) {
        CSourceCalcul source;
        source.x = a.Reel(1, kL[0] - 1), source.y = a.Reel(1, kL[1] - 1), source.z = a.Reel(1, kL[2] - 1);
        source.puissance = {1};
        source.nbrayons = 50;
        m.SOURCE.push_back(source);
    }
    // The second source stands on a volume face, or on a zone limit when there is one.
    const CPlanCalcul& face = m.PLAN[2 * ecrans];
    double* position[3] = {&m.SOURCE[1].x, &m.SOURCE[1].y, &m.SOURCE[1].z};
    for (int k = 0; k < 3; ++k)
        if (face.coef[k] != 0) *position[k] = face.coef[3] * face.coef[k];
    if (m.nbpzonx > 0) m.SOURCE[1].x = limites[0][0];
    m.nbrecepteurs = 6;
    for (int i = 0; i < m.nbrecepteurs; ++i) m.POSREC.push_back({a.Reel(1, kL[0] - 1), a.Reel(1, kL[1] - 1), 1.2});
    DefinirCellule(m, 2.0);
    CalculerBoiteRecepteurs(m);
    m.dimx = kL[0], m.dimy = kL[1], m.dimz = kL[2];
    TerminerDimensions(m);
    m.maxrayonssortis = INT_MAX;
    m.HUMID = {0.001};
    m.SpecBdF = {0};
    m.IREFL.assign(m.nbplans, {0, 0, 0, 0});
    m.ITRANS.assign(m.nbplans, 0);
    m.CTEST.assign(m.PLAN.size() + 1, 0);
    for (auto* v : {&m.CELLULES, &m.CELLULEDIF}) v->assign(m.nbrecepteurs, 0);
    m.DISTCELLULES.assign(m.nbrecepteurs, 0);
    for (auto* v : {&m.RECPS, &m.RECPSDif, &m.RECPSTot, &m.RECP, &m.RECPDif, &m.RECPTot})
        v->assign(m.nbrecepteurs, 0.0);
    for (auto* v : {&m.RECPRESSIONS, &m.RECPRESSIONSDif, &m.RECPRESSIONSTot, &m.RECPRESSION, &m.RECPRESSIONDif,
                    &m.RECPRESSIONTot})
        v->assign(m.nbrecepteurs, {0, 0});
    for (auto* v : {&m.RESIDS, &m.RESID, &m.energie, &m.energie_0, &m.EnergieTrans, &m.EnergieRef, &m.tampon})
        v->assign(1, 0.0);
    return m;
}

// A ray start and direction of the kinds that make searches differ: anywhere in the room, on a
// constrained plane, on a box's bound, along an axis, grazing the planes of an axis, or lying in a
// plane.
CRayonCourant RayonAleatoire(CAlea& a, const CModeleCalcul& m) {
    CRayonCourant r;
    double s = 0;
    for (int k = 0; k < 3; ++k) {
        r.Direction[k] = a.Reel(-1, 1);
        s += r.Direction[k] * r.Direction[k];
        r.Depart[k] = a.Reel(0.01, kL[k] - 0.01);
    }
    for (double& u : r.Direction) u /= std::sqrt(s);
    const int sorte = a.Entier(0, 6);
    if (sorte == 1 || sorte == 2 || sorte == 5) {
        // On a constrained plane, inside its box (or on the box's bound).
        const int c = a.Entier(0, static_cast<int>(m.CONT.size()) - 1);
        const CContrainteCalcul& b = m.CONT[c];
        const double lo[3] = {b.xmin, b.ymin, b.zmin}, hi[3] = {b.xmax, b.ymax, b.zmax};
        for (int k = 0; k < 3; ++k) r.Depart[k] = sorte == 2 && k == 0 ? lo[k] : a.Reel(lo[k], hi[k]);
        const double* n = m.PLAN[c].coef;
        const double ecart = ProduitNormale(n, r.Depart) - n[3];
        for (int k = 0; k < 3; ++k) r.Depart[k] -= ecart * n[k];
        if (sorte == 5) {
            // In the plane: its distance is rounding noise of either sign.
            const double composante = ProduitNormale(n, r.Direction);
            s = 0;
            for (int k = 0; k < 3; ++k) {
                r.Direction[k] -= composante * n[k];
                s += r.Direction[k] * r.Direction[k];
            }
            for (double& u : r.Direction) u /= std::sqrt(s);
        }
    }
    if (sorte == 3) {
        // Along an axis.
        const int axe = a.Entier(0, 2);
        for (int k = 0; k < 3; ++k) r.Direction[k] = k == axe ? (a.Tirage(0.5) ? 1 : -1) : 0;
    }
    if (sorte == 4 || sorte == 2) {
        // Grazing the planes of an axis, or exactly parallel to them.
        const int axe = a.Entier(0, 2);
        r.Direction[axe] = a.Tirage(0.5) ? 0 : a.Reel(-2e-4, 2e-4);
        s = 0;
        for (double u : r.Direction) s += u * u;
        for (double& u : r.Direction) u /= std::sqrt(s);
    }
    return r;
}

// --- One step of searches, as the tracer makes it ----------------------------------------------

struct CResultatRecherche {
    std::uint64_t dc, kc, depart[3];
    int bc;
    bool operator==(const CResultatRecherche&) const = default;
};

void PrintTo(const CResultatRecherche& r, std::ostream* os) {
    *os << "plan " << r.bc << " t " << std::bit_cast<double>(r.dc) << " k " << std::bit_cast<double>(r.kc);
}

// The constrained searches of one step as the tracer makes them: the first, then, while it would
// cross a zone limit (synthetic ones, at the given distances from the start), the crossing, and a
// search again each time it tests a box and rejects the plane. What the tracer holds at each
// crossing and at the end, index null: the scan.
std::vector<CResultatRecherche> Etape(CModeleCalcul& m, CIndexPlans* index, CRayonCourant r, double dp,
                                      const std::vector<int>& marques, const std::vector<double>& limites,
                                      int& rejets) {
    if (index)
        index->DebuterEtape(m);
    else
        m.EffacerMarquesPlans();
    for (int p : marques) m.MarquerPlan(p);
    std::vector<CResultatRecherche> suite;
    double dc = kDistanceAucunPlan, kc = 0, parcours = 0;
    int bc = -1;
    std::size_t prochaine = 0;
    const auto dzActuel = [&] {
        return prochaine < limites.size() ? limites[prochaine] - parcours : kDistanceAucunPlan;
    };
    double dz = dzActuel();
    const auto chercher = [&] {
        dc = kDistanceAucunPlan;
        bc = -1;
        if (index)
            index->ChercherContraint(m, r.Depart, r.Direction, dp, dz, dc, bc, kc);
        else
            ChercherPlanProche(m, r, 0, m.nbconts, dc, bc, kc);
    };
    const auto retenir = [&] {
        suite.push_back({Bits(dc), Bits(kc), {Bits(r.Depart[0]), Bits(r.Depart[1]), Bits(r.Depart[2])}, bc});
    };
    chercher();
    for (int tours = 0; tours < 1000; ++tours) {
        if (dz < dp && dz < dc) {
            retenir();
            const double e = dz;
            for (int k = 0; k < 3; ++k) r.Depart[k] = r.Depart[k] + e * r.Direction[k];
            parcours += e;
            dp -= e;
            dc -= e;
            ++prochaine;
            dz = dzActuel();
        } else if (ChoixContraint(dp, dz, dc) && HorsContrainte(m, bc, r.Depart, r.Direction, dc)) {
            m.MarquerPlan(bc);
            chercher();
            ++rejets;
        } else {
            break;
        }
    }
    retenir();
    return suite;
}

TEST(RechercheIndexee, MemesPlansQueLaRechercheLineaireSurDesRayonsAleatoires) {
    int rejets = 0, traversees = 0, rejetsApresTraversee = 0;
    for (unsigned graine = 1; graine <= 40; ++graine) {
        SCOPED_TRACE(graine);
        CModeleCalcul lineaire = ModeleAleatoire(graine);
        CModeleCalcul indexe = lineaire;
        CIndexPlans index;
        index.Construire(indexe);
        CAlea a(graine * 7919u);
        for (int essai = 0; essai < 1500; ++essai) {
            SCOPED_TRACE(essai);
            const CRayonCourant r = RayonAleatoire(a, lineaire);

            // Marks left by the step start: planes just left, some of them twins, one past the table.
            std::vector<int> marques;
            const int enregistrements = static_cast<int>(lineaire.PLAN.size());
            for (int i = a.Entier(0, 3); i > 0; --i) marques.push_back(a.Entier(0, enregistrements));

            // The unconstrained search, alone in its range.
            lineaire.EffacerMarquesPlans();
            index.DebuterEtape(indexe);
            for (int p : marques) lineaire.MarquerPlan(p), indexe.MarquerPlan(p);
            double dp = kDistanceAucunPlan, dpi = kDistanceAucunPlan, kp = 0, kpi = 0;
            int bp = -1, bpi = -1;
            ChercherPlanProche(lineaire, r, lineaire.nbconts, lineaire.nbplans, dp, bp, kp);
            index.ChercherNonContraint(indexe, r.Depart, r.Direction, dpi, bpi, kpi);
            ASSERT_EQ(bpi, bp);
            ASSERT_EQ(Bits(dpi), Bits(dp));
            ASSERT_EQ(Bits(kpi), Bits(kp));

            // Zone limits ahead: none, random, or at the nearest constrained plane (so that the
            // tracer's choice meets equal distances).
            std::vector<double> limites;
            const int sorte = a.Entier(0, 3);
            if (sorte == 1 || sorte == 3)
                for (double d = a.Reel(0, 3); d < dp && limites.size() < 4; d += a.Reel(0.05, 4)) limites.push_back(d);
            if (sorte == 2) {
                double dc = kDistanceAucunPlan, kc = 0;
                int bc = -1;
                lineaire.EffacerMarquesPlans();
                ChercherPlanProche(lineaire, r, 0, lineaire.nbconts, dc, bc, kc);
                limites.push_back(dc);
            }
            if (sorte == 3 && a.Tirage(0.5)) dp = a.Reel(0, dp);  // an unconstrained plane nearer

            int rejetsIndex = 0;
            const auto attendu = Etape(lineaire, nullptr, r, dp, marques, limites, rejets);
            const auto obtenu = Etape(indexe, &index, r, dp, marques, limites, rejetsIndex);
            ASSERT_EQ(obtenu, attendu);
            traversees += static_cast<int>(attendu.size()) - 1;
            rejetsApresTraversee += rejetsIndex;
        }
    }
    // The cases were met: boxes rejected, zone limits crossed, rejections after a crossing.
    EXPECT_GT(rejets, 10000);
    EXPECT_GT(traversees, 5000);
    EXPECT_GT(rejetsApresTraversee, 500);
}

// Clearing the marks of a step is one increment of the stamp; when the stamps run out the table is
// cleared, and no mark of an earlier step may come back.
TEST(RechercheIndexee, MarquesEffaceesAChaqueEtapeMemeQuandLesTamponsSontEpuises) {
    CModeleCalcul m;
    m.CTEST.assign(4, 0);
    for (const int depart : {1, INT_MAX - 2}) {
        SCOPED_TRACE(depart);
        m.MarqueCTEST = depart;
        for (int etape = 0; etape < 5; ++etape) {
            m.EffacerMarquesPlans();
            for (int p = 0; p < 4; ++p) EXPECT_FALSE(m.PlanMarque(p)) << "plane " << p << ", step " << etape;
            m.MarquerPlan(etape % 4);
            m.MarquerPlan(-1);  // outside the table: ignored
            m.MarquerPlan(4);
            EXPECT_TRUE(m.PlanMarque(etape % 4));
            EXPECT_FALSE(m.PlanMarque(4));
        }
    }
}

TEST(RechercheIndexee, MemeTraceQueLaRechercheLineaire) {
    const ModeRecherche avant = ModeRechercheMoteur();
    for (unsigned graine = 100; graine < 108; ++graine) {
        SCOPED_TRACE(graine);
        const CModeleCalcul depart = ModeleAleatoire(graine);
        CModeleCalcul resultats[2] = {depart, depart};
        int sortis[2] = {0, 0};
        const ModeRecherche modes[2] = {ModeRecherche::Lineaire, ModeRecherche::Indexee};
        for (int i = 0; i < 2; ++i) {
            DefinirModeRechercheMoteur(modes[i]);
            CTraceurRayons traceur;
            ASSERT_TRUE(traceur.CreerPileRayons());
            const int avantSortis = RayonsSortis;
            for (int s = 0; s < resultats[i].nbsources; ++s) traceur.TracerSource(resultats[i], s);
            sortis[i] = RayonsSortis - avantSortis;
        }
        const CModeleCalcul& l = resultats[0];
        const CModeleCalcul& x = resultats[1];
        EXPECT_GT(l.IREFL.size(), 0u);
        EXPECT_EQ(x.IREFL, l.IREFL);
        EXPECT_EQ(x.IOBST, l.IOBST);
        EXPECT_EQ(x.CELLULES, l.CELLULES);
        EXPECT_EQ(x.CELLULEDIF, l.CELLULEDIF);
        EXPECT_EQ(Bits(x.DISTCELLULES), Bits(l.DISTCELLULES));
        EXPECT_EQ(Bits(x.RECPS), Bits(l.RECPS));
        EXPECT_EQ(Bits(x.RECPSDif), Bits(l.RECPSDif));
        EXPECT_EQ(Bits(x.RECPSTot), Bits(l.RECPSTot));
        EXPECT_EQ(Bits(x.RECPRESSIONS), Bits(l.RECPRESSIONS));
        EXPECT_EQ(Bits(x.RECPRESSIONSDif), Bits(l.RECPRESSIONSDif));
        EXPECT_EQ(Bits(x.RESID), Bits(l.RESID));
        EXPECT_EQ(Bits(x.DOBST), Bits(l.DOBST));
        EXPECT_EQ(sortis[1], sortis[0]);
    }
    DefinirModeRechercheMoteur(avant);
}

// --- Whole runs ---------------------------------------------------------------------------------

// The lines that hold a process id or a time: the first line of ".log", and every line opening
// on "Temps" (processor time at the start, estimates of the remaining time, time elapsed).
std::string SansTemps(const std::string& texte, bool journal) {
    std::istringstream lignes(texte);
    std::string sortie, ligne;
    for (int n = 0; std::getline(lignes, ligne); ++n)
        if (!(journal && n == 0) && ligne.rfind("Temps", 0) != 0) sortie += ligne + "\n";
    return sortie;
}

struct CExecution {
    int code = -100;
    std::map<std::string, std::string> fichiers;
};

// Runs the engine on "<dossier>/calcul.dat" in a child process with the given search mode, and
// takes every file it wrote (then removes them).
CExecution Executer(const std::string& dossier, ModeRecherche mode) {
    const std::string calcul = dossier + "/calcul";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        DefinirModeRechercheMoteur(mode);
        RayonsSortis = 0;
        std::string programme = dossier + "/Quavix2", argument = calcul;
        char* argv[] = {programme.data(), argument.data(), nullptr};
        const int code = ExecuterMoteur(2, argv);
        std::fflush(nullptr);
        _exit(code);
    }
    CExecution e;
    int statut = 0;
    if (waitpid(pid, &statut, 0) == pid && WIFEXITED(statut)) e.code = static_cast<signed char>(WEXITSTATUS(statut));
    for (const char* extension : {".res", ".sou", ".coh", ".cel", ".pln", ".log", ".err"}) {
        const std::string chemin = calcul + extension;
        if (!fs::exists(chemin)) continue;
        const std::string texte = LireFichierTest(chemin);
        const std::string ext = extension;
        e.fichiers[ext] = ext == ".log" || ext == ".res" ? SansTemps(texte, ext == ".log") : texte;
        fs::remove(chemin);
    }
    return e;
}

// A fitted hall: a zone grid with fittings, rows of screens (one row diffracting, one row
// transmitting), machines as boxes, two sources and a grid of cells.
entrees::CEntreeGeneree HalleEquipee(int typeCalcul, int rayons) {
    entrees::CEntreeGeneree e;
    e.titre = "Halle equipee";
    e.Boite(30, 20, 8, 1);
    e.absorptions = {0.1, 0.3, 0.2};
    e.transmissions = {0.0, 0.0, 0.4};
    e.ntraj = 40;
    e.limitesX = {10, 20};
    e.limitesY = {10};
    e.limitesZ = {4};
    e.zones.assign(3 * 2 * 2, {0.03, 30 * 20 * 8 / 12.0, 0.2});
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) e.Ecran(2.0 + 3.5 * i, 1.0 + 6 * j, 4.0 + 6 * j, 0, 2.5, j == 2 ? 3 : 2, j == 1);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j) {
            const double min[3] = {3.0 + 4.5 * i, 5.0 + 8 * j, 0}, max[3] = {4.5 + 4.5 * i, 6.5 + 8 * j, 1.0 + 0.5 * i};
            e.Volume(min, max, 2);
        }
    e.sources = {{5.2, 10.3, 1.5, 100, rayons}, {24.1, 3.3, 2.0, 95, rayons / 2}};
    for (int i = 1; i < 6; ++i)
        for (int j = 1; j < 4; ++j) e.recepteurs.push_back({5.0 * i, 5.0 * j, 1.2});
    e.typeCalcul = typeCalcul;
    return e;
}

class RechercheIndexeeMoteur : public ::testing::Test {
protected:
    // Runs the input in both modes and compares every file.
    void Comparer(const std::string& nom, const std::string& donnees) {
        SCOPED_TRACE(nom);
        std::ofstream(m_Dossier / "calcul.dat", std::ios::binary) << donnees;
        const CExecution lineaire = Executer(m_Dossier.Texte(), ModeRecherche::Lineaire);
        const CExecution indexee = Executer(m_Dossier.Texte(), ModeRecherche::Indexee);
        EXPECT_EQ(lineaire.code, 0);
        EXPECT_EQ(indexee.code, lineaire.code);
        EXPECT_GE(lineaire.fichiers.size(), 6u);
        for (const auto& [extension, texte] : lineaire.fichiers) {
            SCOPED_TRACE(extension);
            ASSERT_TRUE(indexee.fichiers.count(extension));
            EXPECT_TRUE(indexee.fichiers.at(extension) == texte);  // not printed: some are large
        }
        EXPECT_EQ(indexee.fichiers.size(), lineaire.fichiers.size());
    }

    CDossierTemporaire m_Dossier{"recherche"};
};

TEST_F(RechercheIndexeeMoteur, FichiersResultatsIdentiquesAuxDeuxModes) {
    int fixtures = 0;
    for (const fs::directory_entry& f : fs::directory_iterator(std::string(HALVANE_FIXTURES) + "/moteur")) {
        const std::string nom = f.path().filename().string();
        if (f.path().extension() != ".dat" || nom.rfind("mauvais_", 0) == 0) continue;
        Comparer(nom, LireFichierTest(f.path().string()));
        ++fixtures;
    }
    EXPECT_GE(fixtures, 7);
    Comparer("halle equipee", HalleEquipee(1, 200).Texte());
    Comparer("halle equipee, temps de reverberation", HalleEquipee(3, 60).Texte());
    // A small room whose walls are coplanar panels with overlapping boxes: rays reflected in an
    // overlap strip meet the neighbouring panel at their own start, many times per ray.
    entrees::CEntreeGeneree panneaux;
    panneaux.titre = "Panneaux";
    panneaux.BoitePanneaux(6, 4, 3, 1, 10, 0.01);
    panneaux.absorptions = {0.2};
    panneaux.transmissions = {0.0};
    panneaux.limitesX = {3};
    panneaux.zones.assign(2, {0.02, 6 * 4 * 3 / 2.0, 0.2});
    panneaux.sources = {{1.3, 1.7, 1.5, 100, 50}};
    panneaux.ntraj = 60;
    panneaux.recepteurs = {{2, 2, 1.2}, {4.5, 2.5, 1.2}};
    Comparer("boite en panneaux", panneaux.Texte());
    // Diffraction everywhere: a row of screens, every one diffracting at its top edge, between
    // the sources, so that most rays end in a fan whose rays meet the screens again.
    entrees::CEntreeGeneree ecrans;
    ecrans.titre = "Ecrans diffractants";
    ecrans.Boite(24, 12, 6, 1);
    ecrans.absorptions = {0.1, 0.3};
    ecrans.transmissions = {0.0, 0.0};
    ecrans.limitesX = {12};
    ecrans.zones.assign(2, {0.02, 24 * 12 * 6 / 2.0, 0.2});
    for (int i = 0; i < 10; ++i) ecrans.Ecran(2.0 + 2.1 * i, 1.0 + 0.3 * i, 8.0 + 0.3 * i, 0, 2.0 + 0.2 * (i % 4), 2, true);
    ecrans.sources = {{1.1, 5.3, 1.2, 100, 60}, {22.7, 6.1, 1.0, 95, 40}};
    ecrans.ntraj = 30;
    for (int i = 1; i < 8; ++i) ecrans.recepteurs.push_back({3.0 * i, 6.0, 1.2});
    Comparer("ecrans diffractants", ecrans.Texte());
}

}  // namespace
