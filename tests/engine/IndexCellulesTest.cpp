#include "engine/IndexCellules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "engine/Accumulation.h"
#include "engine/ModeleCalcul.h"

namespace {

struct CSegment {
    double depart[3];
    double direction[3];
    double longueur;
};

void PrintTo(const CSegment& s, std::ostream* os) {
    *os << "depart (" << s.depart[0] << ", " << s.depart[1] << ", " << s.depart[2] << "), direction ("
        << s.direction[0] << ", " << s.direction[1] << ", " << s.direction[2] << "), longueur " << s.longueur;
}

// The cells the chord test accepts: over every cell (the linear visit), or over the cells the
// index proposes. A cell proposed twice fails the test.
std::set<int> CellulesLineaires(const std::vector<CPositionRecepteur>& cellules, double rayon2, const CSegment& s) {
    std::set<int> vues;
    for (int i = 0; i < static_cast<int>(cellules.size()); ++i) {
        const CPositionRecepteur& c = cellules[i];
        const double v[3] = {c.x - s.depart[0], c.y - s.depart[1], c.z - s.depart[2]};
        double entree = 0, corde = 0;
        if (CordeCellule(v, s.direction, s.longueur, rayon2, entree, corde)) vues.insert(i);
    }
    return vues;
}

std::set<int> CellulesIndexees(CIndexCellules& index, const std::vector<CPositionRecepteur>& cellules, double rayon2,
                               const CSegment& s) {
    std::set<int> proposees, vues;
    index.VisiterSegment(s.depart, s.direction, s.longueur, [&](int i) {
        EXPECT_TRUE(proposees.insert(i).second) << "cell " << i << " proposed twice";
        const CPositionRecepteur& c = cellules[i];
        const double v[3] = {c.x - s.depart[0], c.y - s.depart[1], c.z - s.depart[2]};
        double entree = 0, corde = 0;
        if (CordeCellule(v, s.direction, s.longueur, rayon2, entree, corde)) vues.insert(i);
    });
    return vues;
}

// Segments of every kind around the cells: random ones, ones starting inside a sphere, ones whose
// line passes at the radius (to the rounding) or just inside or outside it, ones ending right at a
// sphere's entry, zero-length ones, axis-parallel and non-unit directions, starts far away.
std::vector<CSegment> SegmentsAleatoires(const std::vector<CPositionRecepteur>& cellules, double rayon, int n,
                                         unsigned graine) {
    std::mt19937 alea(graine);
    std::uniform_real_distribution<double> unite(0, 1);
    double bas[3] = {1e300, 1e300, 1e300}, haut[3] = {-1e300, -1e300, -1e300};
    for (const CPositionRecepteur& c : cellules) {
        const double p[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; ++a) bas[a] = std::min(bas[a], p[a] - 3 * rayon), haut[a] = std::max(haut[a], p[a] + 3 * rayon);
    }
    auto direction = [&](double u[3]) {
        const double z = 2 * unite(alea) - 1, phi = 6.283185307179586 * unite(alea), r = std::sqrt(1 - z * z);
        u[0] = r * std::cos(phi), u[1] = r * std::sin(phi), u[2] = z;
    };
    auto cellule = [&]() -> const CPositionRecepteur& {
        return cellules[std::uniform_int_distribution<int>(0, static_cast<int>(cellules.size()) - 1)(alea)];
    };
    std::vector<CSegment> segments;
    for (int k = 0; k < n; ++k) {
        CSegment s{};
        direction(s.direction);
        for (int a = 0; a < 3; ++a) s.depart[a] = bas[a] + (haut[a] - bas[a]) * unite(alea);
        s.longueur = 30 * unite(alea);
        const CPositionRecepteur& c = cellule();
        const double centre[3] = {c.x, c.y, c.z};
        switch (k % 8) {
            case 0: break;  // anywhere
            case 1:         // from inside a sphere
                for (int a = 0; a < 3; ++a) s.depart[a] = centre[a] + rayon * 0.55 * (2 * unite(alea) - 1);
                break;
            case 2: {  // a line at the radius, just inside or just outside it
                double w[3], u[3];
                direction(w);
                for (int a = 0; a < 3; ++a) u[a] = s.direction[a];
                // w made perpendicular to u
                const double p = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
                for (int a = 0; a < 3; ++a) w[a] -= p * u[a];
                const double nw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
                const double ecart = rayon * (1 + (static_cast<int>(unite(alea) * 3) - 1) * 1e-12);
                const double recul = 3 * rayon * unite(alea);
                for (int a = 0; a < 3; ++a) s.depart[a] = centre[a] + ecart * w[a] / nw - recul * u[a];
                break;
            }
            case 3:  // zero length, anywhere or inside a sphere
                s.longueur = 0;
                if (unite(alea) < 0.5)
                    for (int a = 0; a < 3; ++a) s.depart[a] = centre[a] + rayon * 0.3 * (2 * unite(alea) - 1);
                break;
            case 4: {  // ends at the entry of a sphere it aims at (or a hair before or after it)
                for (int a = 0; a < 3; ++a) s.depart[a] = centre[a] - 4 * rayon * s.direction[a];
                s.longueur = 3 * rayon * (1 + (static_cast<int>(unite(alea) * 3) - 1) * 1e-13);
                break;
            }
            case 5:  // parallel to an axis or to a coordinate plane
                s.direction[static_cast<int>(unite(alea) * 3)] = 0;
                if (unite(alea) < 0.5) s.direction[static_cast<int>(unite(alea) * 3)] = 0;
                if (s.direction[0] == 0 && s.direction[1] == 0 && s.direction[2] == 0) s.direction[0] = -1;
                break;
            case 6:  // a direction that is not unit
                for (double& x : s.direction) x *= 0.25 + 3 * unite(alea);
                break;
            case 7:  // from far outside, long
                for (int a = 0; a < 3; ++a) s.depart[a] = centre[a] - 200 * s.direction[a];
                s.longueur = 400 * unite(alea);
                break;
        }
        segments.push_back(s);
    }
    return segments;
}

void ComparerVisites(const std::vector<CPositionRecepteur>& cellules, double rayon2, const std::vector<CSegment>& segments) {
    CIndexCellules index;
    ASSERT_TRUE(index.Construire(cellules.data(), static_cast<int>(cellules.size()), rayon2));
    int traversees = 0;
    for (const CSegment& s : segments) {
        const std::set<int> lineaires = CellulesLineaires(cellules, rayon2, s);
        ASSERT_EQ(CellulesIndexees(index, cellules, rayon2, s), lineaires) << ::testing::PrintToString(s);
        traversees += static_cast<int>(lineaires.size());
    }
    // The segments do cross cells: the comparison is not one of empty sets.
    if (!cellules.empty() && rayon2 > 0) {
        EXPECT_GT(traversees, 0);
    }
}

std::vector<CPositionRecepteur> Reseau(int nx, int ny, int nz, double pas, double x0 = 0) {
    std::vector<CPositionRecepteur> cellules;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) cellules.push_back({x0 + pas * i, 1.5 + pas * j, 1.2 + pas * k});
    return cellules;
}

}  // namespace

TEST(IndexCellules, MemesCellulesQueLaVisiteLineaire) {
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<CPositionRecepteur> nuage, serres, ligne;
    for (int i = 0; i < 300; ++i) nuage.push_back({40 * u(alea), 25 * u(alea), 8 * u(alea)});
    for (int i = 0; i < 200; ++i) serres.push_back({3 * u(alea), 3 * u(alea), 3 * u(alea)});  // heavy overlap
    for (int i = 0; i < 50; ++i) ligne.push_back({-20.0 + 0.7 * i, -3, 100});
    struct Cas {
        const char* nom;
        std::vector<CPositionRecepteur> cellules;
        double rayon;
    };
    const Cas cas[] = {
        {"plan de cellules jointives", Reseau(40, 25, 1, 1.0), 0.5},
        {"reseau 3-D plus fin que les cellules", Reseau(12, 10, 6, 0.6), 0.5},
        {"nuage aleatoire", nuage, 0.75},
        {"cellules qui se recouvrent", serres, 1.0},
        {"une ligne de cellules", ligne, 0.4},
        {"une seule cellule", {{5, 5, 5}}, 1.0},
        {"grandes spheres peu nombreuses", Reseau(3, 3, 2, 10.0), 4.0},
    };
    unsigned graine = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ComparerVisites(c.cellules, c.rayon * c.rayon, SegmentsAleatoires(c.cellules, c.rayon, 4000, graine++));
    }
}

// Cells centred on voxel borders, spheres touching them, and segments running along the borders,
// through voxel corners, or starting on them: where a walk is most easily off by one voxel.
TEST(IndexCellules, CellulesEtSegmentsSurLesBordsDesVoxels) {
    const double rayon = 0.5;
    std::vector<CPositionRecepteur> cellules = Reseau(20, 12, 3, 0.8);
    CIndexCellules essai;
    ASSERT_TRUE(essai.Construire(cellules.data(), static_cast<int>(cellules.size()), rayon * rayon));
    const double* o = essai.Origine();
    const double origine[3] = {o[0], o[1], o[2]};
    const double h = essai.Pas();

    // Centres on borders and spheres touching borders, inside the cells' box (the grid stays the same).
    for (int i = 2; i < 14; i += 3)
        for (int j = 2; j < 8; j += 2) {
            const double x = origine[0] + i * h, y = origine[1] + j * h, z = origine[2] + h;
            cellules.push_back({x, y, z});
            cellules.push_back({x + rayon, y, z - rayon});
            cellules.push_back({x - rayon, y + rayon, z});
        }
    CIndexCellules index;
    ASSERT_TRUE(index.Construire(cellules.data(), static_cast<int>(cellules.size()), rayon * rayon));
    ASSERT_EQ(index.Pas(), h);
    for (int a = 0; a < 3; ++a) ASSERT_EQ(index.Origine()[a], origine[a]);

    std::vector<CSegment> segments;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 10; ++j) {
            const double x = origine[0] + i * h, y = origine[1] + j * h, z = origine[2] + h;
            // Along a border line, both ways, and from a border corner diagonally.
            segments.push_back({{x, y, origine[2] - 1}, {0, 0, 1}, 20});
            segments.push_back({{x, origine[1] - 1, z}, {0, 1, 0}, 20});
            segments.push_back({{origine[0] + 30, y, z}, {-1, 0, 0}, 40});
            segments.push_back({{x, y, z}, {1, 1, 1}, 8});
            segments.push_back({{x, y, z}, {-1, 1, 0}, 8});
            segments.push_back({{x, y, z}, {0.6, -0.8, 0}, 0});
            // Starting on a border, leaving it at once.
            segments.push_back({{x, y + 0.3 * h, z + 0.1 * h}, {0.3, 0.2, -0.9}, 5});
        }
    std::vector<CSegment> aleatoires = SegmentsAleatoires(cellules, rayon, 2000, 99);
    segments.insert(segments.end(), aleatoires.begin(), aleatoires.end());
    ComparerVisites(cellules, rayon * rayon, segments);
}

// The cells a segment can never cross (no radius, a centre that is not a number) and directions
// that have no length: the index proposes nothing the chord test would accept, as the linear visit.
TEST(IndexCellules, CellulesEtDirectionsDegenerees) {
    const double nan = std::nan("");
    const std::vector<CPositionRecepteur> cellules = {{1, 1, 1}, {nan, 2, 2}, {3, 3, INFINITY}, {2, 1, 1}};
    const std::vector<CSegment> segments = {
        {{0, 1, 1}, {1, 0, 0}, 5},     {{0, 1, 1}, {0, 0, 0}, 5},   {{0, 1, 1}, {nan, 0, 0}, 5},
        {{0, 1, 1}, {INFINITY, 0, 0}, 5}, {{nan, 1, 1}, {1, 0, 0}, 5}, {{1, 1, 1}, {1, 0, 0}, 0},
    };
    for (double rayon2 : {0.25, 0.0, -1.0, nan}) {
        SCOPED_TRACE(rayon2);
        CIndexCellules index;
        ASSERT_TRUE(index.Construire(cellules.data(), static_cast<int>(cellules.size()), rayon2));
        for (const CSegment& s : segments)
            EXPECT_EQ(CellulesIndexees(index, cellules, rayon2, s), CellulesLineaires(cellules, rayon2, s))
                << ::testing::PrintToString(s);
    }
    CIndexCellules vide;
    ASSERT_TRUE(vide.Construire(nullptr, 0, 1.0));
    vide.VisiterSegment(segments[0].depart, segments[0].direction, 5, [](int) { FAIL() << "no cell to propose"; });
}

// Through AccumulerSegment: every table the segments fill (energies, pressures, crossings, the
// decay histogram) is the same to the bit with the index and with the linear visit, for plain and
// diffracted rays, the cells' sums taking the rays in the same order.
TEST(IndexCellules, AccumulationIdentiqueAuBit) {
    const double rayon = 0.5;
    const std::vector<CPositionRecepteur> cellules = Reseau(15, 10, 2, 0.9);
    auto modele = [&]() {
        CModeleCalcul m;
        m.ncas = 3;
        m.nbsources = 1;
        m.typecalcul = tcTr;
        m.nbrecepteurs = static_cast<int>(cellules.size());
        m.POSREC = cellules;
        m.rayoncellule = rayon, m.rayoncellule2 = rayon * rayon;
        CalculerBoiteRecepteurs(m);
        m.xminrec -= rayon, m.yminrec -= rayon, m.zminrec -= rayon;
        m.xmaxrec += rayon, m.ymaxrec += rayon, m.zmaxrec += rayon;
        m.FREQUENCES = {500};
        m.nbfrequences = 1;
        m.energie = {2.0, 1.0, 0.5};
        m.HUMID = {0.001, 0.002, 0.004};
        const std::size_t cases = static_cast<std::size_t>(m.ncas) * cellules.size();
        m.CELLULES.assign(cellules.size(), 0);
        m.CELLULEDIF.assign(cellules.size(), 0);
        for (auto* t : {&m.RECPS, &m.RECPSDif, &m.RECPSTot}) t->assign(cases, 0.0);
        for (auto* t : {&m.RECPRESSIONS, &m.RECPRESSIONSDif}) t->assign(cases, {});
        m.Etps.assign(cases * kCasesTemps, 0.0);
        m.SOURCE.resize(1);
        m.SOURCE[0].nbrayons = 400;
        return m;
    };
    CModeleCalcul lineaire = modele(), indexe = modele();
    CIndexCellules index;
    index.Preparer(indexe);
    ASSERT_TRUE(index.Construit());

    std::mt19937 alea(3);
    std::uniform_real_distribution<double> u(0, 1);
    COrigineRayon diffracte;
    diffracte.profondeur = 1;
    diffracte.distancesource = 12, diffracte.parcoursdiffracte = 3, diffracte.parcourstotal = 12;
    diffracte.sinbeta = 0.8, diffracte.angleincident = 1.0, diffracte.anglediffracte = 4.0;
    const double initiale[3] = {1, 0, 0};
    int traversees = 0;
    for (const CSegment& s : SegmentsAleatoires(cellules, rayon, 6000, 5)) {
        const double parcours = 400 * u(alea);
        const COrigineRayon origine = u(alea) < 0.2 ? diffracte : COrigineRayon{};
        AccumulerSegment(lineaire, s.depart, s.direction, parcours, s.longueur, origine, initiale, lineaire.SOURCE[0],
                         0, 25);
        AccumulerSegment(indexe, s.depart, s.direction, parcours, s.longueur, origine, initiale, indexe.SOURCE[0], 0,
                         25, &index);
    }
    for (int c : lineaire.CELLULES) traversees += c;
    EXPECT_GT(traversees, 1000);
    auto memesOctets = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    EXPECT_EQ(lineaire.CELLULES, indexe.CELLULES);
    EXPECT_EQ(lineaire.CELLULEDIF, indexe.CELLULEDIF);
    EXPECT_TRUE(memesOctets(lineaire.RECPS, indexe.RECPS));
    EXPECT_TRUE(memesOctets(lineaire.RECPSDif, indexe.RECPSDif));
    EXPECT_TRUE(memesOctets(lineaire.RECPSTot, indexe.RECPSTot));
    EXPECT_TRUE(memesOctets(lineaire.RECPRESSIONS, indexe.RECPRESSIONS));
    EXPECT_TRUE(memesOctets(lineaire.RECPRESSIONSDif, indexe.RECPRESSIONSDif));
    EXPECT_TRUE(memesOctets(lineaire.Etps, indexe.Etps));
}

// The tracer keeps its index from one source to the next, and builds it again for other cells.
TEST(IndexCellules, PreparerReconstruitPourDAutresCellules) {
    CModeleCalcul m;
    m.nbrecepteurs = 2;
    m.POSREC = {{0, 0, 0}, {3, 0, 0}};
    m.rayoncellule2 = 1;
    CIndexCellules index;
    index.Preparer(m);
    ASSERT_TRUE(index.Construit());
    const double depart[3] = {-2, 0, 0}, direction[3] = {1, 0, 0};
    auto proposees = [&]() {
        std::set<int> p;
        index.VisiterSegment(depart, direction, 10, [&](int i) { p.insert(i); });
        return p;
    };
    EXPECT_EQ(proposees(), (std::set<int>{0, 1}));
    m.POSREC[1] = {3, 8, 0};  // moved out of the segment's way
    index.Preparer(m);
    EXPECT_EQ(proposees(), (std::set<int>{0}));
    m.rayoncellule2 = 81;  // now reaching the segment again
    index.Preparer(m);
    EXPECT_EQ(proposees(), (std::set<int>{0, 1}));
}
