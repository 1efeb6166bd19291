/*
 * Checks CPlan, a polygon in space given by an ordered list of vertices, whose two faces can each
 * link to an acoustic and a lighting property. The geometry tests build planes from literal vertex
 * lists and compare equations, areas, containment and boxes with values worked out by hand. The
 * record tests need a current project that owns the named properties: they write a plane to a
 * memory stream, compare the text, and read it back so that names turn into pointers again. The
 * drawing tests follow a polyline from its creation in the global drawing base to its replacement.
 * Vertex order matters throughout, since it decides which way face 0 looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

CPlan Plan(const Sommets& sommets) {
    CPlan plan;
    plan.SetSommets(sommets);
    return plan;
}

// Counter-clockwise seen from +z, so its normal points up. Several tests rely on this order, on
// the side of 2 and on the area of 4; changing a vertex shifts their expected values.
const Sommets kCarreXY = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

// The normal is not normalised: it is the cross product of two edges, so its length depends on the
// vertices. For the wall at y = 3, (4, 0, 0) x (4, 0, 2) gives (0, -8, 0), and d = -8 * 3 = -24.
// The skew quadrilateral shows that -1 does not mean untouched outputs: its first three vertices
// give the plane z = 0, which is written, and then the fourth, at z = 1, does not lie on it.
TEST(CPlanEquation, PlanDuPremierTripletEtFace0) {
    struct Cas {
        const char* nom;
        Sommets sommets;
        int resultat;
        double a, b, c, d;   // expected outputs; for -1 rows with no plane, the untouched values
    };
    // In the concave L the first triple alone gives (-2, 0, 0) x (-2, 2, 0), so c = -4; the
    // expected +4 requires the sign to follow the winding of the whole outline. With an aligned
    // first triple, the search has to go on to other vertices: (1, 0, 0) x (1, 1, 0), taken from
    // vertices 1, 2 and 3, gives c = 1.
    const Cas cas[] = {
        {"carre direct", kCarreXY, 1, 0, 0, 4, 0},
        {"carre sens horaire", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 1, 0, 0, -4, 0},
        {"triangle a z = 2", {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, 1, 0, 0, 1, 2},
        {"mur vertical en y = 3", {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}, {0, 3, 2}}, 1, 0, -8, 0, -24},
        // The first triple turns at the reflex corner (2, 2); the polygon itself winds
        // counter-clockwise, and so must its normal.
        {"L concave, sommet 1 rentrant", {{4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}, {0, 0, 0}, {4, 0, 0}}, 1, 0, 0, 4, 0},
        {"premier triplet aligne", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, 1, 0, 0, 1, 0},
        {"quadrilatere gauche: plan trouve, -1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, -1, 0, 0, 1, 0},
        {"trois points alignes", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1, 7, 7, 7, 7},
        {"deux sommets", {{0, 0, 0}, {1, 0, 0}}, -1, 7, 7, 7, 7},
        {"points confondus", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, -1, 7, 7, 7, 7},
    };
    // The trace adds the row's name to a failure message, which would otherwise give only the line
    // shared by the whole table.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CPlan plan = Plan(c.sommets);
        // 7 is a marker that no solvable row expects, so the rows without a plane can prove that
        // nothing was written. The third coefficient is named cc because c is already the current
        // row.
        double a = 7, b = 7, cc = 7, d = 7;
        EXPECT_EQ(plan.CalculerEquation(a, b, cc, d), c.resultat);
        EXPECT_NEAR(a, c.a, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
        EXPECT_NEAR(cc, c.c, 1e-12);
        EXPECT_NEAR(d, c.d, 1e-12);
        // Every vertex satisfies a x + b y + c z = d on a flat plane.
        if (c.resultat == 1) {
            for (const CPoint3D& p : c.sommets) EXPECT_NEAR(a * p.x + b * p.y + cc * p.z, d, 1e-9);
        }
    }
}

TEST(CPlanEquation, LaNormaleEstCelleDeLaFace0) {
    // Face 0 looks along (V1 - V0) x (Vn-1 - V0); for convex polygons the equation agrees.
    const Sommets polygones[] = {
        kCarreXY,
        {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
        {{0, 0, 0}, {0, 0, 3}, {0, 4, 3}, {0, 4, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Sommets& s : polygones) {
        const CPlan plan = Plan(s);
        // Left uninitialised on purpose of the next check: ASSERT leaves the test on failure, so
        // the values are read only after a result of 1.
        double a, b, c, d;
        ASSERT_EQ(plan.CalculerEquation(a, b, c, d), 1);
        const CPoint3D u{s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z};
        const CPoint3D v{s.back().x - s[0].x, s.back().y - s[0].y, s.back().z - s[0].z};
        // Only the sign of the dot product is tested, because the two normals may differ in
        // length. For the last triangle, (-1, 1, 0) x (-1, 0, 1) gives n = (1, 1, 1), which points
        // away from the origin.
        const CPoint3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        EXPECT_GT(a * n.x + b * n.y + c * n.z, 0);
    }
}

// The area is unsigned, so reversing the square still gives 4, and degenerate input gives 0 rather
// than an error. The tilted triangle is half the length of (1, 1, 1), hence sqrt(3) / 2. The L is
// three unit squares, where its convex hull would give 3.5. A repeated first vertex makes the
// first edge null and must not cancel the rest.
TEST(CPlanSurface, PolygonesUsuelsEtDegeneres) {
    struct Cas {
        const char* nom;
        Sommets sommets;
        double aire;
    };
    const Cas cas[] = {
        {"carre 2 x 2", kCarreXY, 4},
        {"meme carre, sens horaire", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 4},
        {"mur 4 x 2 a y = 3", {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}, {0, 3, 2}}, 8},
        {"triangle incline", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, std::sqrt(3.0) / 2},
        {"L non convexe", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 3},
        {"premier sommet repete", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4},
        {"points alignes", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
        {"deux sommets", {{0, 0, 0}, {1, 0, 0}}, 0},
        {"aucun sommet", {}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(Plan(c.sommets).CalculerSurface(), c.aire, 1e-9);
    }
}

// The common area is measured after projection, so the distance between the planes does not count:
// the squares at z = 0 and z = 5 share [2, 3] x [2, 3], which is 1. Winding does not count either,
// as the clockwise small square shows, and the L must work on both sides of the call.
TEST(CPlanSurfaceCommune, RecouvrementPartielNulEtInclus) {
    const CPlan grand = Plan({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
    const CPlan decale = Plan({{2, 2, 5}, {4, 2, 5}, {4, 4, 5}, {2, 4, 5}});
    const CPlan loin = Plan({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}});
    const CPlan petit = Plan({{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}});   // clockwise
    const CPlan enL = Plan({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    const CPlan murXZ = Plan({{0, 7, 0}, {2, 7, 0}, {2, 7, 2}, {0, 7, 2}});
    const CPlan murXZdecale = Plan({{1, 0, 1}, {3, 0, 1}, {3, 0, 3}, {1, 0, 3}});
    // The rows hold references, not copies, so the planes above must be declared before the table
    // and outlive it.
    struct Cas {
        const char* nom;
        const CPlan& plan;
        const CPlan& autre;
        int projection;
        double aire;
    };
    // Projection 2 drops z, 1 drops y and 0 drops x. The two walls overlap on [1, 2] x [1, 2] in
    // XZ although one is at y = 7 and the other at y = 0; on YZ each collapses to a segment, so
    // the area is 0.
    const Cas cas[] = {
        {"partiel, a d'autres hauteurs", grand, decale, 2, 1},
        {"aucun recouvrement", grand, loin, 2, 0},
        {"inclus dans l'autre", petit, grand, 2, 1},
        {"contenant l'autre", grand, petit, 2, 1},
        {"un polygone et lui-meme", enL, enL, 2, 3},
        {"autre non convexe", grand, enL, 2, 3},
        {"murs projetes sur XZ", murXZ, murXZdecale, 1, 1},
        {"murs XZ sur YZ: aucune aire", murXZ, murXZdecale, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(c.plan.CalculerSurfaceCommune(c.autre, c.projection), c.aire, 1e-9);
    }
}

// A positive tolerance shrinks the polygon: the point must lie deeper inside than that distance.
// With 0.05, a point 0.01 from the edge is refused and one 0.1 from it is accepted. With 0, the
// border counts as inside, and so does a thin ring around it. The coordinate dropped by the
// projection is ignored, which is why z = 9 still passes.
TEST(CPlanContenance, PointSelonLaTolerance) {
    const CPlan carre = Plan(kCarreXY);
    struct Cas {
        const char* nom;
        CPoint3D point;
        double tolerance;
        bool dedans;
    };
    const Cas cas[] = {
        {"au milieu", {1, 1, 9}, 0, true},
        {"dehors", {3, 1, 0}, 0, false},
        {"sur un cote droit", {1, 0, 0}, 0, true},
        {"juste dehors, dans l'anneau de 1 mm", {1, -0.0001, 0}, 0, true},
        {"0.01 dedans avec une tolerance de 0.05", {1, 0.01, 0}, 0.05, false},
        {"0.1 dedans avec une tolerance de 0.05", {1, 0.1, 0}, 0.05, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(carre.ContientPoint(c.point, 2, c.tolerance), c.dedans);
    }
    // Projection 1 takes (z, x): a wall in the XZ plane.
    const CPlan mur = Plan({{0, 7, 0}, {2, 7, 0}, {2, 7, 3}, {0, 7, 3}});
    // The wall stands at y = 7 and the point at y = 0, yet it is contained because projection 1
    // ignores y. Only its height decides here: 2.5 is under the top at 3, while 3.5 is above it.
    EXPECT_TRUE(mur.ContientPoint({1, 0, 2.5}, 1, 0));
    EXPECT_FALSE(mur.ContientPoint({1, 0, 3.5}, 1, 0));

    // A polygon is contained when it touches or equals the outline, so the square contains itself.
    // The last triangle fails through a single vertex, at x = 2.5.
    EXPECT_TRUE(carre.ContientPolygone({{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}}, 2));
    EXPECT_TRUE(carre.ContientPolygone(kCarreXY, 2));
    EXPECT_FALSE(carre.ContientPolygone({{0.5, 0.5, 0}, {2.5, 0.5, 0}, {1.5, 1.5, 0}}, 2));
}

TEST(CPlanGeometrie, FormesEtProjections) {
    EXPECT_TRUE(Plan(kCarreXY).EstRectangle());
    // A vertical rectangle that runs diagonally in x and y: the test must rest on the angles
    // between edges, not on alignment with the axes.
    EXPECT_TRUE(Plan({{0, 0, 0}, {0, 0, 2}, {3, 3, 2}, {3, 3, 0}}).EstRectangle());
    EXPECT_FALSE(Plan({{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 2, 0}}).EstRectangle());   // parallelogram
    EXPECT_FALSE(Plan({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}).EstRectangle());

    EXPECT_TRUE(Plan(kCarreXY).EstHorizontal());
    EXPECT_FALSE(Plan({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}}).EstHorizontal());

    const CPlan mur = Plan({{0, 3, 0}, {4, 3, 0}, {4, 3, 2}, {0, 3, 2}});
    // A projection is valid only if the plane keeps an area in it. With y constant, dropping x or
    // z would flatten this wall to a segment, so only projection 1 remains.
    EXPECT_FALSE(mur.EstProjectionValide(0));
    EXPECT_TRUE(mur.EstProjectionValide(1));
    EXPECT_FALSE(mur.EstProjectionValide(2));
}

TEST(CPlanGeometrie, ContraintesDuMoteur) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    // A horizontal rectangle: z widened by half a metre, x and y by a centimetre.
    ASSERT_EQ(Plan({{1, 1, 3}, {4, 1, 3}, {4, 2, 3}, {1, 2, 3}}).CalculerContraintes(x0, x1, y0, y1, z0, z1), 1);
    EXPECT_NEAR(x0, 0.99, 1e-12);
    EXPECT_NEAR(x1, 4.01, 1e-12);
    EXPECT_NEAR(y0, 0.99, 1e-12);
    EXPECT_NEAR(y1, 2.01, 1e-12);
    EXPECT_NEAR(z0, 2.5, 1e-12);
    EXPECT_NEAR(z1, 3.5, 1e-12);
    // Vertex 2 is needed: fewer vertices are refused, the outputs untouched.
    x0 = 42;
    // The value 42 is a marker: an exact comparison shows that the refused call did not write to
    // x0.
    EXPECT_EQ(Plan({{1, 1, 3}, {4, 1, 3}}).CalculerContraintes(x0, x1, y0, y1, z0, z1), -1);
    EXPECT_EQ(x0, 42);
}

TEST(CPlanGeometrie, BoiteEtRectangleDeReference) {
    CPoint3D min, max;
    // An empty plane still returns 1, with an inverted box whose minimum exceeds its maximum. The
    // return value therefore does not tell a caller that there was no vertex; these starting
    // bounds let any ordinary vertex replace them.
    EXPECT_EQ(CPlan().GetBoiteEnglobante(min, max), 1);
    ExpectPoint(min, {2147483647, 2147483647, 2147483647});
    ExpectPoint(max, {-2147483647, -2147483647, -2147483647});
    Plan({{1, -2, 3}, {4, 5, -6}, {0, 0, 0}}).GetBoiteEnglobante(min, max);
    // Each axis is taken separately, so the corner need not be a vertex: x = 0 comes from the
    // third point, y = -2 from the first and z = -6 from the second.
    ExpectPoint(min, {0, -2, -6});
    ExpectPoint(max, {4, 5, 3});

    CCoinsPlan coins;
    // A rectangle gives its own vertices.
    ASSERT_EQ(Plan(kCarreXY).GetRectangleRepere(coins), 1);
    for (int k = 0; k < 4; ++k) ExpectPoint(coins[k], kCarreXY[k]);
    // Another polygon: the vertical rectangle over its box's diagonal, facing as its face 0.
    ASSERT_EQ(Plan({{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}).GetRectangleRepere(coins), 1);
    // The triangle's box runs from (0, 0, 0) to (2, 0, 1). Its face 0 looks towards -y, since (2,
    // 0, 0) x (1, 0, 1) = (0, -2, 0), and these corners turn the same way. Reversing the triangle
    // makes it look towards +y, so the same four corners come back in the opposite order, still
    // starting from the box's minimum.
    const CCoinsPlan direct = {CPoint3D{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
    for (int k = 0; k < 4; ++k) ExpectPoint(coins[k], direct[k]);
    ASSERT_EQ(Plan({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}).GetRectangleRepere(coins), 1);
    const CCoinsPlan inverse = {CPoint3D{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 0}};
    for (int k = 0; k < 4; ++k) ExpectPoint(coins[k], inverse[k]);
    EXPECT_EQ(CPlan().GetRectangleRepere(coins), -1);
}

TEST(CPlanGeometrie, TransformerCopierEtCloner) {
    CPlan plan = Plan({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    CProprieteAcoustique acoustique;
    CProprieteEclairage optique;
    plan.SetProprieteAcoustique(&acoustique, 1);
    plan.SetProprieteEclairage(&optique, 0);
    // The grid is handed over with its ownership, whereas the two properties above are passed by
    // address and stay with the test. That difference shows up in the clone below.
    plan.SetNiveauxEclairage(std::make_unique<CNiveauxEclairage>(2, 2), 0);
    plan.SetNumeroEntite(5);

    // Translate by (0, 0, 1), then a quarter turn about Z around (1, 0, 0).
    const double M[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double T[3] = {0, 0, 1};
    // M is read by rows, so the turn maps (x, y) to (-y, x). For the third vertex: (2, 1, 0) moves
    // to (2, 1, 1), is (1, 1, 1) relative to the centre, turns to (-1, 1, 1), and ends at (0, 1,
    // 1) once the centre is added back. Reading M by columns would turn the other way.
    plan.Transformer(M, T, CPoint3D(1, 0, 0));
    ASSERT_EQ(plan.GetNbSommets(), 3);
    ExpectPoint(plan.GetSommets()[0], {1, 0, 1});
    ExpectPoint(plan.GetSommets()[1], {1, 1, 1});
    ExpectPoint(plan.GetSommets()[2], {0, 1, 1});

    const std::unique_ptr<CEntiteGraphique> clone = plan.Cloner();
    const auto* copie = dynamic_cast<const CPlan*>(clone.get());
    ASSERT_NE(copie, nullptr);
    // The clone does not inherit number 5, but it shares the property pointers: both planes refer
    // to the same objects, which must outlive them.
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetSommets().size(), 3u);
    EXPECT_EQ(copie->GetProprieteAcoustique(1), &acoustique);
    EXPECT_EQ(copie->GetProprieteAcoustique(0), nullptr);
    EXPECT_EQ(copie->GetProprieteEclairage(0), &optique);
    EXPECT_EQ(copie->GetNiveauxEclairage(0), nullptr);   // grids are not copied

    CPlan rempli;
    // Despite its name, this copies the property links along with the vertices.
    rempli.CopierGeometrie(plan);
    EXPECT_EQ(rempli.GetNbSommets(), 3);
    EXPECT_EQ(rempli.GetProprieteAcoustique(1), &acoustique);

    // Growing from 3 to 5 gives the added vertices zero coordinates rather than leaving them
    // undefined.
    rempli.SetNbSommets(5);
    ExpectPoint(rempli.GetSommets()[4], {0, 0, 0});
    rempli.SetNbSommets(0);
    EXPECT_EQ(rempli.GetNbSommets(), 0);
}

// --- Records

// The plane part as the writer leaves it.
std::string Ecrit(CPlan& plan) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* fichier = open_memstream(&tampon, &taille);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_EQ(plan.Ecrire(fichier), 1);
    // The stream must be closed before the buffer is read: open_memstream updates the pointer and
    // size only on a flush or close. The buffer then belongs to the caller, hence the free once
    // the string has copied it.
    std::fclose(fichier);
    std::string texte(tampon, taille);
    std::free(tampon);
    return texte;
}

// The text is taken by value because fmemopen wants a writable buffer; the copy lives until the
// stream is closed.
int Lu(CPlan& plan, std::string texte) {
    FILE* fichier = fmemopen(texte.data(), texte.size(), "r");
    const int resultat = plan.Lire(fichier);
    std::fclose(fichier);
    return resultat;
}

// Gives each test a current project holding two acoustic and two lighting properties numbered 1
// and 2. Lire receives nothing but the file, so the names in a record have to be resolved through
// that project.
class CPlanEnregistrement : public EtatPropreTest {
protected:
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        m_Courant.emplace(m_Projet.get());
        for (int k = 0; k < 2; ++k) {
            m_Acoustiques[k] = new CProprieteAcoustique;
            m_Acoustiques[k]->SetNumero(k + 1);
            // The project takes ownership; the raw pointers kept in the arrays only observe, and
            // are valid as long as m_Projet lives.
            ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(m_Acoustiques[k])), 1);
            m_Optiques[k] = new CProprieteEclairage;
            m_Optiques[k]->SetNumero(k + 1);
            ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(m_Optiques[k])), 1);
        }
        // The records below spell these names out, so a change in how names are formed stops here
        // instead of failing in every text comparison.
        ASSERT_EQ(m_Acoustiques[1]->GetNom(), "pra2");
        ASSERT_EQ(m_Optiques[0]->GetNom(), "pre1");
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
    CProprieteAcoustique* m_Acoustiques[2] = {};
    CProprieteEclairage* m_Optiques[2] = {};
};

// A record holds the acoustic count and names, then the optical count and names, each followed by
// a tab. The count is the highest linked face plus one, not the number of links: with face 1 alone
// it is 2, and pra0 fills the place of face 0, which matches nothing because the fixture numbers
// from 1.
TEST_F(CPlanEnregistrement, AllerRetourIdentiqueSelonLesFacesLiees) {
    struct Cas {
        const char* nom;
        int acoustique[2];   // index of the property per face, -1 none
        int optique[2];
        const char* texte;
    };
    const Cas cas[] = {
        {"aucun lien", {-1, -1}, {-1, -1}, "0\t0\t"},
        {"deux faces", {0, 1}, {1, 0}, "2\tpra1\tpra2\t2\tpre2\tpre1\t"},
        {"face 0 seule", {1, -1}, {0, -1}, "1\tpra2\t1\tpre1\t"},
        // Face 1 alone: its name follows a name that resolves to nothing for face 0.
        {"face 1 seule", {-1, 0}, {-1, 1}, "2\tpra0\tpra1\t2\tpre0\tpre2\t"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlan plan;
        for (int face = 0; face < 2; ++face) {
            plan.SetProprieteAcoustique(c.acoustique[face] < 0 ? nullptr : m_Acoustiques[c.acoustique[face]], face);
            plan.SetProprieteEclairage(c.optique[face] < 0 ? nullptr : m_Optiques[c.optique[face]], face);
        }
        const std::string texte = Ecrit(plan);
        EXPECT_EQ(texte, c.texte);

        CPlan relu;
        ASSERT_EQ(Lu(relu, texte), 1);
        for (int face = 0; face < 2; ++face) {
            EXPECT_EQ(relu.GetProprieteAcoustique(face), plan.GetProprieteAcoustique(face)) << "face " << face;
            EXPECT_EQ(relu.GetProprieteEclairage(face), plan.GetProprieteEclairage(face)) << "face " << face;
        }
        // Writing the reread plane again shows that the placeholder name survives the trip and
        // does not turn into a link.
        EXPECT_EQ(Ecrit(relu), texte);
    }
}

// An unknown name is not a reading error: the record is accepted and the face is left without a
// link. The source really exists in the project, so its name is found, but its kind rules it out
// as a property.
TEST_F(CPlanEnregistrement, NomsSansEntiteDonnentUnLienNul) {
    CSourceAcoustique* source = new CSourceAcoustique;
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
    CPlan plan;
    ASSERT_EQ(Lu(plan, "2\tpra9\t" + source->GetNom() + "\t1\tpre1\t"), 1);
    EXPECT_EQ(plan.GetProprieteAcoustique(0), nullptr);   // no such property
    EXPECT_EQ(plan.GetProprieteAcoustique(1), nullptr);   // an entity of another kind
    EXPECT_EQ(plan.GetProprieteEclairage(0), m_Optiques[0]);

    // Faces beyond the count keep their link.
    plan.SetProprieteAcoustique(m_Acoustiques[1], 1);
    // A count of 1 covers face 0 only, which goes from null to pra1, while face 1 keeps the link
    // set just before. Reading therefore does not reset a plane that is already filled.
    ASSERT_EQ(Lu(plan, "1\tpra1\t0\t"), 1);
    EXPECT_EQ(plan.GetProprieteAcoustique(0), m_Acoustiques[0]);
    EXPECT_EQ(plan.GetProprieteAcoustique(1), m_Acoustiques[1]);
}

// A malformed count or a missing field refuses the record, unlike an unknown name. Only the result
// is checked, so nothing here promises what the plane holds after a refusal.
TEST_F(CPlanEnregistrement, EnregistrementMalFormeRefuse) {
    const char* textes[] = {
        "3\tpra1\tpra2\tpra1\t0\t",   // more faces than a plane has
        "-1\t0\t",
        "x\t0\t",
        "2\tpra1\t",                  // the line ends before the second name
        "1\tpra1\t",                  // no optical count
        "1\tpra1\t9999999999\t",
        "",
    };
    for (const char* texte : textes) {
        SCOPED_TRACE(texte);
        CPlan plan;
        EXPECT_EQ(Lu(plan, texte), -1);
    }
}

TEST_F(CPlanEnregistrement, LiensMarquentLeProjetModifie) {
    // Clears whatever the additions in SetUp left in the flag, so that the final check depends on
    // what follows.
    m_Projet->SetModifie(false);
    CPlan plan;
    plan.SetProprieteEclairage(m_Optiques[1], 1);
    EXPECT_TRUE(m_Projet->EstModifie());
}

// --- Drawing

class CPlanDessin : public EtatPropreTest {
protected:
    void SetUp() override {
        CreerBaseDessin();
    }
};

// Dessiner creates the polyline and keeps its handle, but the entity is not yet drawn: the caller
// chooses the layer and then adds it.
TEST_F(CPlanDessin, PolyligneFermeeQueLAppelantPlaceSurSonCalque) {
    ASSERT_NE(BaseDessin, nullptr);
    CPlan plan = Plan(kCarreXY);
    ASSERT_EQ(plan.Dessiner(), 1);
    const CadHandle premier = plan.GetEntiteDessin();
    const CadEntite* entite = BaseDessin->Entite(premier);
    ASSERT_NE(entite, nullptr);
    const auto* polyligne = std::get_if<CadPolyligne>(&entite->Forme);
    ASSERT_NE(polyligne, nullptr);
    EXPECT_TRUE(polyligne->Fermee());
    // Closure is carried by the polyline itself, so the first vertex is not repeated at the end:
    // four points, not five.
    ASSERT_EQ(polyligne->Points.size(), 4u);
    EXPECT_EQ(polyligne->Points[2], (CadPoint3D{2, 2, 0}));
    EXPECT_TRUE(BaseDessin->EntitesDessinees().empty());   // the caller adds it

    ASSERT_TRUE(BaseDessin->SetCalqueEntite(premier, "L_VOLUME"));
    ASSERT_TRUE(BaseDessin->AjouterEntite(premier));
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_VOLUME"), std::vector<CadHandle>{premier});

    // Drawn again: the old polyline goes, the new one takes its place.
    plan.Dessiner();
    EXPECT_NE(plan.GetEntiteDessin(), premier);
    EXPECT_EQ(BaseDessin->Entite(premier), nullptr);
    // The layer is empty because the new polyline waits to be placed in its turn. After each
    // redraw the caller must set the layer and add the entity again, using the new handle.
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_VOLUME").empty());
}

// Uses no fixture, so CreerBaseDessin is not called here. Dessiner still returns 1, which means
// that its result alone does not prove something was drawn; the handle does.
TEST(CPlanDessinSansBase, RienNEstFait) {
    CPlan plan = Plan(kCarreXY);
    EXPECT_EQ(plan.Dessiner(), 1);
    EXPECT_EQ(plan.GetEntiteDessin(), kCadAucun);
}

}  // namespace
