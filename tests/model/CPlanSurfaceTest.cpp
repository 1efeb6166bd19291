// Included surfaces: placement in the local frame of their support, the vertices of the three
// shapes, the test that a surface lies on its support, records (with the window record read as
// a rectangle), transformations, copies and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "support/ModeleTest.h"

namespace {

// Checks rectangular, circular and trapezoidal surfaces laid on the planes of a 10 x 5 x 4 box or
// on a screen. A test sets the dimensions, then calls Poser, which gives the support, frame and
// position and rebuilds the vertices; setters alone leave them stale, so that order matters.
// Expected coordinates come from the frame of the support and the orientation code, which decides
// the order of the vertices and so the side the normal points to. The records are read against the
// current project, where the names of supports and properties are looked up.
CPoint3D NormaleUnitaire(const Sommets& s) {
    // Taken from vertex 0 towards its two neighbours, so u x v turns round when the vertex order
    // is reversed. The two must not be parallel, or the length k below would be 0.
    const CPoint3D u = Moins(s[1], s[0]), v = Moins(s.back(), s[0]);
    const CPoint3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double k = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / k, n.y / k, n.z / k};
}

// The frame the picker gives: origin at corner 0 of the support's reference rectangle, X towards
// corner 1, Y towards corner 3.
RepereLocal RepereDuPlanOriente(const CPlan& plan, std::uint8_t orientation) {
    CCoinsPlan c;
    // A non-fatal check, because fatal ones cannot be used in a function that returns a value.
    EXPECT_EQ(plan.GetRectangleRepere(c), 1);
    RepereLocal r;
    r.Orientation = orientation;
    r.Origine = c[0];
    const CPoint3D dx = Moins(c[1], c[0]), dy = Moins(c[3], c[0]);
    // Left at the length of the sides, (10, 0, 0) and (0, 5, 0) on the floor.
    r.DirectionX[0] = dx.x, r.DirectionX[1] = dx.y, r.DirectionX[2] = dx.z;
    r.DirectionY[0] = dy.x, r.DirectionY[1] = dy.y, r.DirectionY[2] = dy.z;
    return r;   // SetRepereLocal normalises the directions
}

// The open project, acoustic, current, with a 10 x 5 x 4 box and one acoustic and one optical
// property (reference number 1); no drawing database unless a test makes one.
class Surface : public ProjetBoiteProprieteTest {
protected:
    void SetUp() override {
        ProjetBoiteProprieteTest::SetUp();
        m_Optique = new CProprieteEclairage;
        // Makes the property appear as pre1 in the records.
        m_Optique->SetNumero(1);
        ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(m_Optique)), 1);
    }

    // The planes belong to the project's building; the floor is written ploc5 and the wall y = 0
    // is ploc1.
    CPlanDuLocal* Plan(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }

    // The surface on room plane i, framed by the picker, at (x, y); the vertices rebuilt.
    template <class S>
    void Poser(S& s, int plan, std::uint8_t orientation, double x, double y) {
        // The support, frame and position must be in place before the vertices are computed. The
        // dimensions are not set here: the caller gives them first, or the shape is built with the
        // old ones.
        s.SetPlanSupport(Plan(plan));
        s.SetRepereLocal(RepereDuPlanOriente(*Plan(plan), orientation));
        s.SetX(x);
        s.SetY(y);
        s.CalculerSommets();
    }
    CPlanSurfaceRectangulaire Rectangle(int plan, std::uint8_t orientation, double x, double y, double l, double h) {
        CPlanSurfaceRectangulaire s;
        // The size goes in before Poser, whose last step computes the vertices from it.
        s.SetLongueur(l);
        s.SetHauteur(h);
        Poser(s, plan, orientation, x, y);
        return s;
    }

    // Owned by the project; kept to compare links by address.
    CProprieteEclairage* m_Optique = nullptr;
};

// --- Placement and vertices

TEST_F(Surface, PlacementDuRectangleSelonLeRepereEtLOrientation) {
    // On the floor the frame is (0,0,0), X = +x, Y = +y; on the wall y = 0 it is (10,0,0),
    // X = -x, Y = +z, so P(u, v) = (10 - u, 0, v). The inverse orientation swaps vertices 1 and 3
    // and so turns the normal round; every code but 1 counts as inverse.
    struct Cas {
        const char* nom;
        int plan;
        std::uint8_t orientation;
        Sommets sommets;
        CPoint3D normale;
    };
    const Cas cas[] = {
        {"sol, direct", kPlanSol, 1, {{2, 1, 0}, {5, 1, 0}, {5, 3, 0}, {2, 3, 0}}, {0, 0, 1}},
        {"sol, inverse", kPlanSol, 2, {{2, 1, 0}, {2, 3, 0}, {5, 3, 0}, {5, 1, 0}}, {0, 0, -1}},
        {"sol, code 0 compte inverse", kPlanSol, 0, {{2, 1, 0}, {2, 3, 0}, {5, 3, 0}, {5, 1, 0}}, {0, 0, -1}},
        {"mur y = 0, direct", kPlanMurY0, 1, {{8, 0, 1}, {5, 0, 1}, {5, 0, 3}, {8, 0, 3}}, {0, 1, 0}},
        {"mur y = 0, inverse", kPlanMurY0, 2, {{8, 0, 1}, {8, 0, 3}, {5, 0, 3}, {5, 0, 1}}, {0, -1, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same local placement in each row, u from 2 to 5 and v from 1 to 3. On the wall, x =
        // 10 - u therefore runs from 8 down to 5 and z from 1 to 3.
        const CPlanSurfaceRectangulaire s = Rectangle(c.plan, c.orientation, 2, 1, 3, 2);
        AttendreSommets(s, c.sommets);
        EXPECT_EQ(NormaleUnitaire(s.GetSommets()), c.normale);
        // The direction of the normal does not matter here: inverse surfaces lie on their support
        // as well.
        EXPECT_TRUE(s.EstSurPlanSupport());
        CCoinsPlan coins;
        ASSERT_EQ(s.GetRectangleRepere(coins), 1);
        // For a rectangle the reference rectangle is made of its own vertices, in the same order.
        EXPECT_EQ(Sommets(coins.begin(), coins.end()), c.sommets);
    }
}

TEST_F(Surface, SommetsDuDisqueEtDuTrapeze) {
    // A disc is described by three points: its centre, then the points at distance R along X and
    // along Y.
    CPlanSurfaceCirculaire disque;
    disque.SetRayon(1);
    Poser(disque, kPlanSol, 1, 2, 3);
    AttendreSommets(disque, {{2, 3, 0}, {3, 3, 0}, {2, 4, 0}});
    // The caller sizes the buffer before CalculerCercle fills it.
    std::vector<CPoint3D> cercle(CPlanSurfaceCirculaire::kNbPointsCercle);
    ASSERT_EQ(disque.CalculerCercle(cercle), 1);
    // The outline has 20 points, 18 degrees apart, starting on X: index 5 is a quarter turn, on Y,
    // and index 10 a half turn.
    EXPECT_EQ(cercle[0], CPoint3D(3, 3, 0));
    EXPECT_EQ(cercle[5], CPoint3D(2, 4, 0));
    EXPECT_EQ(cercle[10], CPoint3D(1, 3, 0));
    CCoinsPlan coins;
    ASSERT_EQ(disque.GetRectangleRepere(coins), 1);
    // The square of side 2R around the centre (2, 3).
    EXPECT_EQ(Sommets(coins.begin(), coins.end()), Sommets({{1, 2, 0}, {3, 2, 0}, {3, 4, 0}, {1, 4, 0}}));
    double x = 0, y = 0;
    // Lower corner of the shape in its local frame, the centre less R: 2 - 1 and 3 - 1.
    disque.CoinMin2D(x, y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    // The plane operations see the three defining points: their triangle's area R^2 / 2.
    EXPECT_NEAR(disque.CalculerSurface(), 0.5, 1e-12);
    // A cell whose middle lies exactly R from the centre is outside.
    EXPECT_TRUE(disque.ContientCellule({CPoint3D(2, 3, 0), {2.5, 3, 0}, {2.5, 3.5, 0}, {2, 3.5, 0}}));
    // The corners average to (3, 3, 0), at distance 1 from the centre with R = 1, while the cell
    // above has its middle at (2.25, 3.25), well inside.
    EXPECT_FALSE(disque.ContientCellule({CPoint3D(2.5, 3, 0), {3.5, 3, 0}, {3.5, 3, 0}, {2.5, 3, 0}}));

    // Inverse: the radius points swap, the outline still turns from X towards Y.
    Poser(disque, kPlanSol, 2, 2, 3);
    AttendreSommets(disque, {{2, 3, 0}, {2, 4, 0}, {3, 3, 0}});
    disque.CalculerCercle(cercle);
    // Same point as in the direct case, since the outline is built on the frame and not on the
    // order of the vertices.
    EXPECT_EQ(cercle[5], CPoint3D(2, 4, 0));

    // R = 0 puts everything at the centre.
    disque.SetRayon(0);
    disque.CalculerSommets();
    disque.CalculerCercle(cercle);
    AttendreSommets(disque, {{2, 3, 0}, {2, 3, 0}, {2, 3, 0}});
    for (const CPoint3D& p : cercle) EXPECT_EQ(p, CPoint3D(2, 3, 0));

    struct Cas {
        const char* nom;
        std::uint8_t orientation;
        // Shift along X between the start of the long side and that of the short one. With widths
        // 4 and 2, a shift of 1 puts the short side from 1 to 3, and a shift of -1 from -1 to 1.
        double decalage;
        Sommets sommets;
        Sommets rectangle;
    };
    const Cas cas[] = {
        {"direct", 1, 1, {{0, 0, 0}, {4, 0, 0}, {3, 3, 0}, {1, 3, 0}}, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}},
        {"direct, decalage negatif", 1, -1, {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}, {-1, 3, 0}},
         {{-1, 0, 0}, {4, 0, 0}, {4, 3, 0}, {-1, 3, 0}}},
        // The rectangle turns with the vertices: first side along Y.
        {"inverse", 2, 1, {{0, 0, 0}, {1, 3, 0}, {3, 3, 0}, {4, 0, 0}}, {{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceTrapezoidale trapeze;
        trapeze.SetGrandeLargeur(4);
        trapeze.SetPetiteLargeur(2);
        trapeze.SetHauteur(3);
        trapeze.SetDecalage(c.decalage);
        Poser(trapeze, kPlanSol, c.orientation, 0, 0);
        AttendreSommets(trapeze, c.sommets);
        // The rectangle grows to cover a short side that overhangs: with the shift of -1 it runs
        // from -1 to 4.
        ASSERT_EQ(trapeze.GetRectangleRepere(coins), 1);
        EXPECT_EQ(Sommets(coins.begin(), coins.end()), c.rectangle);
        trapeze.CoinMin2D(x, y);
        // Stays at the start of the long side, even for the shift of -1 where the reference
        // rectangle begins at -1.
        EXPECT_DOUBLE_EQ(x, 0);
        EXPECT_DOUBLE_EQ(y, 0);
    }
}

TEST_F(Surface, ChampsDuRepereEtDeplacementLocal) {
    CPlanSurfaceRectangulaire s;
    // Stored as a unit vector: the length is 5, hence 0.6 and 0.8.
    s.SetDirectionX(3, 0, 4);
    s.SetDirectionY(0, 0, 0);   // a zero vector stays zero instead of dividing by 0
    double x, y, z;
    s.GetDirectionX(x, y, z);
    EXPECT_DOUBLE_EQ(x, 0.6);
    EXPECT_DOUBLE_EQ(z, 0.8);
    s.GetDirectionY(x, y, z);
    EXPECT_EQ(CPoint3D(x, y, z), CPoint3D(0, 0, 0));

    // The setters never rebuild the vertices; Translater2D does.
    CPlanSurfaceRectangulaire r = Rectangle(kPlanSol, 1, 2, 1, 3, 2);
    const Sommets avant = r.GetSommets();
    r.SetX(0);
    r.SetLongueur(9);
    EXPECT_EQ(r.GetSommets(), avant);
    // The earlier values return before the move, so the rebuilt vertices can be compared with the
    // first ones.
    r.SetX(2);
    r.SetLongueur(3);
    // A move by nothing is enough to rebuild the vertices.
    EXPECT_EQ(r.Translater2D(0, 0), 1);
    EXPECT_EQ(r.GetSommets(), avant);
    // Adds to the local position, (2, 1) becoming (3, 3), and the corners follow without a
    // separate call.
    r.Translater2D(1, 2);
    EXPECT_DOUBLE_EQ(r.GetX(), 3);
    EXPECT_DOUBLE_EQ(r.GetY(), 3);
    AttendreSommets(r, {{3, 3, 0}, {6, 3, 0}, {6, 5, 0}, {3, 5, 0}});
}

// --- On the support

TEST_F(Surface, SurLePlanSupport) {
    struct Cas {
        const char* nom;
        int plan;
        std::uint8_t orientation;
        double x, y, l, h;
        bool sur;
    };
    // The floor is 10 x 5 and the walls are 4 high: 9 + 2 = 11 goes past the floor and 3 + 2 = 5
    // past the top of the wall, while an excess of 0.0005 is within the tolerance.
    const Cas cas[] = {
        {"dedans", kPlanSol, 1, 1, 1, 2, 2, true},
        {"tout le sol, sommets sur le contour", kPlanSol, 1, 0, 0, 10, 5, true},
        {"un demi-millimetre dehors", kPlanSol, 1, 0, 0, 10.0005, 5, true},
        {"deborde du sol", kPlanSol, 1, 9, 1, 2, 2, false},
        {"normale inversee", kPlanSol, 2, 1, 1, 2, 2, true},
        // Parallel to XZ: no area in the XY projection, tested in the others.
        {"mur y = 0", kPlanMurY0, 1, 1, 1, 2, 2, true},
        {"mur y = 0, deborde en hauteur", kPlanMurY0, 1, 1, 3, 2, 2, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Rectangle(c.plan, c.orientation, c.x, c.y, c.l, c.h).EstSurPlanSupport(), c.sur);
    }

    // In another plane than its support's, or without a support.
    CPlanSurfaceRectangulaire leve = Rectangle(kPlanSol, 1, 1, 1, 2, 2);
    RepereLocal r = leve.GetRepereLocal();
    // Moves the frame to a parallel plane 1 above the floor; seen from above, the surface would
    // still be inside.
    r.Origine.z = 1;
    leve.SetRepereLocal(r);
    // The test works on the vertices, so they have to follow the new origin first.
    leve.CalculerSommets();
    EXPECT_FALSE(leve.EstSurPlanSupport());
    leve.SetPlanSupport(nullptr);
    EXPECT_FALSE(leve.EstSurPlanSupport());

    // A disc whose defining points are on the floor but whose outline crosses its edge.
    CPlanSurfaceCirculaire disque;
    // With the centre at (1, 2.5) the outline reaches x = -0.5, yet the points (1, 2.5), (2.5,
    // 2.5) and (1, 4) are on the floor. Testing those three alone would accept the disc.
    disque.SetRayon(1.5);
    Poser(disque, kPlanSol, 1, 1, 2.5);
    ASSERT_TRUE(Plan(kPlanSol)->ContientPoint(disque.GetSommets()[1], 2, 0.0));
    EXPECT_FALSE(disque.EstSurPlanSupport());
    // One unit further in, the outline runs from x = 0.5 to 3.5 and the disc is accepted.
    Poser(disque, kPlanSol, 1, 2, 2.5);
    EXPECT_TRUE(disque.EstSurPlanSupport());
}

TEST_F(Surface, SupportDependanceEtCalcul) {
    CPlanSurfaceRectangulaire s = Rectangle(kPlanSol, 1, 1, 1, 2, 2);
    EXPECT_TRUE(s.DependDe(Plan(kPlanSol), nullptr));
    EXPECT_FALSE(s.DependDe(Plan(kPlanMurY0), nullptr));
    // A null plane is not a dependency, even with both arguments null.
    EXPECT_FALSE(s.DependDe(nullptr, nullptr));
    EXPECT_FALSE(s.EstSurPlanNonLocal());   // on a room plane only one face is exposed
    EXPECT_TRUE(s.EstCalculable());
    EXPECT_TRUE(s.EstInterieur());

    CPlanEcranRectangulaire ecran({1, 1, 0}, {3, 1, 0}, {1, 1, 2});
    ecran.SetExterieur(true);
    // The vertices are not rebuilt after this change of support; the answers checked next come
    // from the support itself.
    s.SetPlanSupport(&ecran);
    EXPECT_TRUE(s.EstSurPlanNonLocal());
    // The surface has no exterior setting of its own here: the answer comes from the screen marked
    // above.
    EXPECT_TRUE(s.EstExterieur());
    EXPECT_EQ(s.EstCalculable(), ecran.EstCalculable());
    s.SetPlanSupport(nullptr);
    // Without a support the rectangle still counts, even in this acoustic project.
    EXPECT_TRUE(s.EstCalculable());
    EXPECT_TRUE(EstPasPlanDuLocal(nullptr));

    // Only the rectangle counts in an acoustic project.
    CPlanSurfaceCirculaire disque;
    CPlanSurfaceTrapezoidale trapeze;
    // Neither shape has a support, so the domain alone makes the difference between these two
    // checks and the two after SetDomaine.
    EXPECT_FALSE(disque.EstCalculable());
    EXPECT_FALSE(trapeze.EstCalculable());
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    EXPECT_TRUE(disque.EstCalculable());
    EXPECT_TRUE(trapeze.EstCalculable());
}

// --- Records

// The record of a shape read from `texte` into a fresh surface and written again.
template <class S>
std::string Relire(const std::string& texte, int numero) {
    return RelireEtReecrire<S>(texte, numero);
}

TEST_F(Surface, EnregistrementsRelusALOctetPres) {
    // The inverse orientation is used so that the code 2 has to survive the record.
    CPlanSurfaceRectangulaire rectangle = Rectangle(kPlanSol, 2, 2, 1, 3, 2);
    rectangle.SetNumeroEntite(4);
    rectangle.SetTransmission(true);
    rectangle.SetProprieteAcoustique(m_Acoustique, 0);
    // Linked on face 1 only: the list then holds two names, pre0 keeping the place of face 0. The
    // acoustic list stops at face 0, with a count of 1.
    rectangle.SetProprieteEclairage(m_Optique, 1);
    const std::string texte = TexteEcrit(rectangle);
    // Name, support, origin, X and Y directions, orientation, position, size, the two lists of
    // links and the transmission flag. The vertices are not written.
    EXPECT_EQ(texte,
              "plsr4\tploc5\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t1.000000\t"
              "0.000000\t2\t2.000000\t1.000000\t3.000000\t2.000000\t1\tpra1\t2\tpre0\tpre1\t1\t\n");
    EXPECT_EQ(Relire<CPlanSurfaceRectangulaire>(texte, 4), texte);

    CPlanSurfaceRectangulaire relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    EXPECT_EQ(relu.GetPlanSupport(), Plan(kPlanSol));
    EXPECT_EQ(relu.GetOrientationRepere(), 2);
    EXPECT_TRUE(relu.GetTransmission());
    EXPECT_EQ(relu.GetProprieteAcoustique(0), m_Acoustique);
    EXPECT_EQ(relu.GetProprieteEclairage(1), m_Optique);
    // Equal although absent from the record: reading rebuilds them from the frame, position and
    // size.
    EXPECT_EQ(relu.GetSommets(), rectangle.GetSommets());

    CPlanSurfaceCirculaire disque;
    disque.SetRayon(0.75);
    Poser(disque, kPlanMurY0, 1, 2, 1.5);
    disque.SetNumeroEntite(2);
    disque.SetProprieteAcoustique(m_Acoustique, 0);
    const std::string texteDisque = TexteEcrit(disque);
    EXPECT_EQ(Relire<CPlanSurfaceCirculaire>(texteDisque, 2), texteDisque);
    CPlanSurfaceCirculaire disqueRelu;
    ASSERT_EQ(LireTexte(disqueRelu, texteDisque), 1);
    EXPECT_EQ(disqueRelu.GetSommets(), disque.GetSommets());

    CPlanSurfaceTrapezoidale trapeze;
    trapeze.SetGrandeLargeur(4);
    trapeze.SetPetiteLargeur(2);
    trapeze.SetHauteur(1.5);
    // A negative shift, so that the sign has to survive the record too.
    trapeze.SetDecalage(-0.5);
    Poser(trapeze, kPlanSol, 1, 1, 1);
    trapeze.SetNumeroEntite(3);
    const std::string texteTrapeze = TexteEcrit(trapeze);
    EXPECT_EQ(Relire<CPlanSurfaceTrapezoidale>(texteTrapeze, 3), texteTrapeze);
    CPlanSurfaceTrapezoidale trapezeRelu;
    ASSERT_EQ(LireTexte(trapezeRelu, texteTrapeze), 1);
    EXPECT_EQ(trapezeRelu.GetSommets(), trapeze.GetSommets());

    // A surface without support writes an empty name and reads back without one.
    CPlanSurfaceRectangulaire seul;
    const std::string texteSeul = TexteEcrit(seul);
    // An unnumbered surface is written with number 0, and the missing support takes the form of a
    // single space between the tabs.
    EXPECT_EQ(texteSeul.substr(0, 8), "plsr0\t \t");
    EXPECT_EQ(Relire<CPlanSurfaceRectangulaire>(texteSeul, 0), texteSeul);
}

TEST_F(Surface, TransmissionDesAnciensEnregistrements) {
    // Ends after the two link counts, both 0, just where the transmission flag would stand.
    const std::string debut =
        "plsr1\tploc5\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t1.000000\t"
        "0.000000\t1\t1.000000\t1.000000\t2.000000\t2.000000\t0\t0\t";
    struct Cas {
        const char* nom;
        std::string fin;
        bool transmission;
    };
    const Cas cas[] = {
        {"sans le champ", "\n", false},
        {"sans le champ, derniere ligne du fichier", "", false},
        {"2 se lit vrai", "2\t\n", true},
        {"0", "0\t\n", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceRectangulaire s;
        // Starts from the opposite value, so the result has to come from the reading: a record
        // without the field must set false and not leave the flag as it was.
        s.SetTransmission(!c.transmission);
        ASSERT_EQ(LireTexte(s, debut + c.fin), 1);
        EXPECT_EQ(s.GetTransmission(), c.transmission);
        AttendreSommets(s, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
    }
}

// Records that must be refused, leaving the surface as it was and out of any list.
TEST_F(Surface, EnregistrementsRefuses) {
    // Origin, X and Y of the floor frame; with it, each row can spoil a single part of an
    // otherwise complete record.
    const std::string repere =
        "0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t";
    struct Cas {
        const char* nom;
        std::string texte;
    };
    // The rows cover names that lead to no plane of the project, an orientation of 300 when a byte
    // ends at 255, three links for two faces, a cut record and a flag that is not a number.
    const Cas cas[] = {
        {"plan du local inconnu", "plsr1\tploc9\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"ecran absent du projet", "plsr1\tpler1\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"face de volume absente", "plsr1\tpl52\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"nom d'une propriete", "plsr1\tpra1\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"numero 0", "plsr1\tploc0\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"orientation hors d'un octet", "plsr1\tploc5\t" + repere + "300\t1.0\t1.0\t2.0\t2.0\t0\t0\t\n"},
        {"trois faces liees", "plsr1\tploc5\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t3\tpra1\tpra1\tpra1\t0\t\n"},
        {"coupe apres X", "plsr1\tploc5\t" + repere + "1\t1.0\t\n"},
        {"transmission illisible", "plsr1\tploc5\t" + repere + "1\t1.0\t1.0\t2.0\t2.0\t0\t0\toui\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceRectangulaire s;
        // A value no row contains. Several rows fail after X = 1.0 has been read, so finding -7
        // again shows that fields are stored only once the whole record is accepted.
        s.SetX(-7);
        EXPECT_EQ(LireTexte(s, c.texte), -1);
        EXPECT_EQ(s.GetPlanSupport(), nullptr);
        EXPECT_DOUBLE_EQ(s.GetX(), -7);
    }
    // The other two shapes get one refusal each, by an unknown support.
    CPlanSurfaceCirculaire disque;
    EXPECT_EQ(LireTexte(disque, "plsc1\tploc9\t" + repere + "1\t1.0\t1.0\t0.5\t0\t0\t\n"), -1);
    CPlanSurfaceTrapezoidale trapeze;
    EXPECT_EQ(LireTexte(trapeze, "plsz1\tploc9\t" + repere + "1\t1.0\t1.0\t4\t2\t1\t1\t0\t0\t\n"), -1);
}

// Reads one window record with LireFenetre; `reste` gets what the stream still holds.
int LireFenetreTexte(CPlanSurfaceRectangulaire& s, const std::string& texte, std::string& reste) {
    // The stream reads straight from the string's memory; it is opened for reading, so the
    // const_cast leads to no write.
    FILE* fichier = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    char nom[64], tab[8];
    // Takes the record's name and the tab after it, because LireFenetre starts at the support. A
    // text without them gives 0, distinct from the 1 and -1 of the reader.
    const int resultat = std::fscanf(fichier, "%63s%7[\t]", nom, tab) == 2 ? s.LireFenetre(fichier) : 0;
    reste.clear();
    // c is an int so that EOF stays distinct from every character.
    for (int c; (c = std::fgetc(fichier)) != EOF;) reste += static_cast<char>(c);
    std::fclose(fichier);
    return resultat;
}

TEST_F(Surface, FenetreLueCommeRectangle) {
    // A window on the wall y = 0, inverse frame, 3 x 2 at (2, 1), 4 x 5 daylight sources, face
    // links pra1 / pre1; with a sun shade its own face links follow the depth.
    const std::string fenetre =
        "plsrf7\tploc1\t10.000000\t0.000000\t0.000000\t-1.000000\t0.000000\t0.000000\t0.000000\t0.000000\t"
        "1.000000\t2\t2.000000\t1.000000\t3.000000\t2.000000\t4\t5\t1\tpra1\t1\tpre1\t";
    // Placed right after the window record to detect a reader that stops too early or goes too
    // far.
    const std::string suivant = "plsr1\tautre\n";
    struct Cas {
        const char* nom;
        std::string queue;
    };
    const Cas cas[] = {
        {"sans pare-soleil", "0.000000\t\n"},
        {"avec pare-soleil", "0.500000\t1\tpra1\t0\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceRectangulaire s;
        // A window record has no transmission field, so the reader must bring this flag back to
        // false.
        s.SetTransmission(true);
        std::string reste;
        ASSERT_EQ(LireFenetreTexte(s, fenetre + c.queue + suivant, reste), 1);
        EXPECT_EQ(reste, suivant);   // the next record is read from its start
        // ploc1 is looked up in the current project, which gives the wall y = 0.
        EXPECT_EQ(s.GetPlanSupport(), Plan(kPlanMurY0));
        EXPECT_EQ(s.GetOrientationRepere(), 2);
        CPoint3D origine;
        s.GetOrigineRepere(origine);
        EXPECT_EQ(origine, CPoint3D(10, 0, 0));
        EXPECT_DOUBLE_EQ(s.GetX(), 2);
        EXPECT_DOUBLE_EQ(s.GetY(), 1);
        EXPECT_DOUBLE_EQ(s.GetLongueur(), 3);
        EXPECT_DOUBLE_EQ(s.GetHauteur(), 2);
        // These are the window's own links; in the second row the shade's links are read past and
        // not kept.
        EXPECT_EQ(s.GetProprieteAcoustique(0), m_Acoustique);
        EXPECT_EQ(s.GetProprieteEclairage(0), m_Optique);
        EXPECT_FALSE(s.GetTransmission());
        // x = 10 - u with u from 2 to 5, and z from 1 to 3; orientation 2 goes up before it goes
        // across.
        AttendreSommets(s, {{8, 0, 1}, {8, 0, 3}, {5, 0, 3}, {5, 0, 1}});
        // The object stays a plain rectangle: the source counts and the shade have no place in it.
        EXPECT_EQ(s.GetTypeEntite(), TYPE_PLAN_SURFACE_RECTANGULAIRE);
    }

    // Here queue holds a whole record, not just the end of one.
    const Cas refuses[] = {
        {"nombre de sources negatif", "plsrf7\tploc1\t10.0\t0\t0\t-1\t0\t0\t0\t0\t1\t2\t2\t1\t3\t2\t-4\t5\t0\t0\t0\t\n"},
        {"pare-soleil sans ses liens", "plsrf7\tploc1\t10.0\t0\t0\t-1\t0\t0\t0\t0\t1\t2\t2\t1\t3\t2\t4\t5\t0\t0\t0.5\t\n"},
        {"support inconnu", "plsrf7\tploc8\t10.0\t0\t0\t-1\t0\t0\t0\t0\t1\t2\t2\t1\t3\t2\t4\t5\t0\t0\t0\t\n"},
    };
    for (const Cas& c : refuses) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceRectangulaire s;
        std::string reste;
        EXPECT_EQ(LireFenetreTexte(s, c.queue, reste), -1);
        // The first two rows name a valid support, and it still must not be stored.
        EXPECT_EQ(s.GetPlanSupport(), nullptr);
    }
}

// --- Transformations and copies

// One surface of each shape on the floor, with its dimensions in a list.
struct Forme {
    const char* nom;
    // Gives a new surface at each call, so that a transformation tried on one does not affect the
    // next.
    std::function<std::unique_ptr<CPlanSurface>()> creer;
    // Lets the tests treat the three shapes alike; the order of the values is that of the getters
    // in Formes.
    std::function<std::vector<double>(const CPlanSurface&)> dimensions;
};

class SurfaceFormes : public Surface {
protected:
    std::vector<Forme> Formes(std::uint8_t orientation) {
        // Common last step of the three makers. It runs after the dimensions are set, as Poser
        // computes the vertices, and hands the surface back under its base type.
        auto poser = [this, orientation](auto s) {
            Poser(*s, kPlanSol, orientation, 2, 1);
            s->SetNumeroEntite(7);
            s->SetProprieteAcoustique(m_Acoustique, 0);
            return std::unique_ptr<CPlanSurface>(std::move(s));
        };
        // The makers hold a copy of poser and, through it, the fixture's address, so the list must
        // not be used after the test object is gone.
        return {
            {"rectangle",
             [=] {
                 auto s = std::make_unique<CPlanSurfaceRectangulaire>();
                 s->SetLongueur(3);
                 s->SetHauteur(2);
                 s->SetTransmission(true);
                 return poser(std::move(s));
             },
             [](const CPlanSurface& s) {
                 // A cast by reference throws if the surface is of another shape, so a wrong type
                 // cannot go unnoticed.
                 const auto& r = dynamic_cast<const CPlanSurfaceRectangulaire&>(s);
                 // The transmission flag travels as 1 or 0 in third place, which lets the copy
                 // test check it along with the lengths.
                 return std::vector<double>{r.GetLongueur(), r.GetHauteur(), r.GetTransmission() ? 1.0 : 0.0};
             }},
            {"disque",
             [=] {
                 auto s = std::make_unique<CPlanSurfaceCirculaire>();
                 s->SetRayon(0.5);
                 return poser(std::move(s));
             },
             [](const CPlanSurface& s) {
                 return std::vector<double>{dynamic_cast<const CPlanSurfaceCirculaire&>(s).GetRayon()};
             }},
            {"trapeze",
             [=] {
                 auto s = std::make_unique<CPlanSurfaceTrapezoidale>();
                 s->SetGrandeLargeur(4);
                 s->SetPetiteLargeur(2);
                 s->SetHauteur(3);
                 // Negative, to check that a scaling or a turn keeps the sign of the shift.
                 s->SetDecalage(-1);
                 return poser(std::move(s));
             },
             [](const CPlanSurface& s) {
                 const auto& t = dynamic_cast<const CPlanSurfaceTrapezoidale&>(s);
                 return std::vector<double>{t.GetGrandeLargeur(), t.GetPetiteLargeur(), t.GetHauteur(),
                                            t.GetDecalage()};
             }},
        };
    }
};

void AttendreDimensions(const std::vector<double>& obtenues, const std::vector<double>& attendues) {
    // A fatal check that leaves this helper at once, so the loop below does not read past the end
    // of obtenues.
    ASSERT_EQ(obtenues.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i) EXPECT_NEAR(obtenues[i], attendues[i], 1e-9) << "dimension " << i;
}

TEST_F(SurfaceFormes, TranslationEchelleEtRotation) {
    // Stored row by row: the quarter turn below sends (x, y, z) to (-y, x, z).
    const double identite[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double deux[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    const double quartDeTour[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};   // +90 degrees about z
    const double translation[3] = {1, 2, 3}, zero[3] = {0, 0, 0};
    // The expected results hold for both orders of the vertices, since the comparisons go index by
    // index with the vertices from before.
    for (std::uint8_t orientation : {1, 2}) {
        for (const Forme& f : Formes(orientation)) {
            SCOPED_TRACE(std::string(f.nom) + (orientation == 1 ? ", direct" : ", inverse"));

            // A pure translation keeps X, Y, the directions and the dimensions.
            auto s = f.creer();
            const Sommets avant = s->GetSommets();
            const std::vector<double> dimensions = f.dimensions(*s);
            // With the identity matrix the reference point (5, 5, 5) has no influence. The frame
            // origin takes the whole displacement, and that is why X and Y stay at 2 and 1.
            s->Transformer(identite, translation, CPoint3D(5, 5, 5));
            EXPECT_NEAR(s->GetX(), 2, 1e-9);
            EXPECT_NEAR(s->GetY(), 1, 1e-9);
            AttendreDimensions(f.dimensions(*s), dimensions);
            for (size_t i = 0; i < avant.size(); ++i)
                EXPECT_EQ(s->GetSommets()[i], CPoint3D(avant[i].x + 1, avant[i].y + 2, avant[i].z + 3));

            // Scaling by 2 about the frame origin doubles the position and every length.
            s = f.creer();
            // The frame keeps unit directions, so the factor goes into the numbers: (2, 1) becomes
            // (4, 2), and a 3 x 2 rectangle becomes 6 x 4.
            s->Transformer(deux, zero, CPoint3D(0, 0, 0));
            EXPECT_NEAR(s->GetX(), 4, 1e-9);
            EXPECT_NEAR(s->GetY(), 2, 1e-9);
            std::vector<double> doubles = dimensions;
            for (size_t i = 0; i < doubles.size(); ++i)
                if (!(f.nom == std::string("rectangle") && i == 2)) doubles[i] *= 2;   // not the flag
            AttendreDimensions(f.dimensions(*s), doubles);
            for (size_t i = 0; i < avant.size(); ++i)
                EXPECT_EQ(s->GetSommets()[i], CPoint3D(2 * avant[i].x, 2 * avant[i].y, 2 * avant[i].z));

            // A quarter turn turns the frame with the vertices; the local description stays.
            s = f.creer();
            // The floor frame's X turns from (1, 0, 0) to (0, 1, 0) and its Y from (0, 1, 0) to
            // (-1, 0, 0).
            s->Transformer(quartDeTour, zero, CPoint3D(0, 0, 0));
            double x, y, z;
            s->GetDirectionX(x, y, z);
            EXPECT_EQ(CPoint3D(x, y, z), CPoint3D(0, 1, 0));
            s->GetDirectionY(x, y, z);
            EXPECT_EQ(CPoint3D(x, y, z), CPoint3D(-1, 0, 0));
            EXPECT_NEAR(s->GetX(), 2, 1e-9);
            EXPECT_NEAR(s->GetY(), 1, 1e-9);
            // A rotation changes no length, so the whole change must be in the frame.
            AttendreDimensions(f.dimensions(*s), dimensions);
            for (size_t i = 0; i < avant.size(); ++i)
                EXPECT_EQ(s->GetSommets()[i], CPoint3D(-avant[i].y, avant[i].x, avant[i].z));
        }
    }
}

TEST_F(SurfaceFormes, CopiesNonNumeroteesHorsDeLaListeDuSupport) {
    CPlanEcranRectangulaire ecran({0, 0, 0}, {4, 0, 0}, {0, 0, 3});
    for (const Forme& f : Formes(2)) {
        SCOPED_TRACE(f.nom);
        auto s = f.creer();
        // Sets the link from surface to screen and nothing else; the screen's own list is filled
        // by AjouterSurface.
        s->SetPlanSupport(&ecran);
        std::unique_ptr<CEntiteGraphique> copie = s->Cloner();
        auto* surface = dynamic_cast<CPlanSurface*>(copie.get());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetTypeEntite(), s->GetTypeEntite());
        // The source bears number 7, and the copy starts unnumbered.
        EXPECT_EQ(surface->GetNumeroEntite(), 0);
        EXPECT_EQ(surface->GetPlanSupport(), &ecran);
        EXPECT_EQ(surface->GetOrientationRepere(), 2);
        EXPECT_DOUBLE_EQ(surface->GetX(), 2);
        EXPECT_EQ(surface->GetSommets(), s->GetSommets());
        EXPECT_EQ(surface->GetProprieteAcoustique(0), m_Acoustique);
        AttendreDimensions(f.dimensions(*surface), f.dimensions(*s));
        // Neither the source nor its copy may enter the screen's list by itself; adding a copy
        // remains the caller's decision.
        EXPECT_TRUE(ecran.GetSurfaces().empty());
        CPoint3D min, max, minCopie, maxCopie;
        // The boxes are compared as well, since a copy could have the right vertices and still
        // give a stale box.
        s->GetBoiteEnglobante(min, max);
        surface->GetBoiteEnglobante(minCopie, maxCopie);
        EXPECT_EQ(minCopie, min);
        EXPECT_EQ(maxCopie, max);
    }
}

// --- Drawing

TEST_F(Surface, DessinSurLesCalquesDesSurfaces) {
    CPlanSurfaceRectangulaire rectangle = Rectangle(kPlanSol, 1, 1, 1, 2, 2);
    rectangle.SetNumeroEntite(1);
    CPlanSurfaceCirculaire disque;
    disque.SetRayon(1);
    Poser(disque, kPlanSol, 1, 6, 2);
    // The same number as the rectangle's does no harm, because the prefixes plsr and plsc tell the
    // two apart.
    disque.SetNumeroEntite(1);

    // Without a database nothing is drawn.
    EXPECT_EQ(rectangle.Dessiner(), 1);
    // The call still reports success; the null handle is what tells that nothing was drawn.
    EXPECT_EQ(rectangle.GetEntiteDessin(), kCadAucun);

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 10;
    // Acoustic: the rectangle counts (its support does), labelled; the disc does not.
    ASSERT_EQ(rectangle.Dessiner(), 1);
    ASSERT_EQ(rectangle.Dessiner(), 1);   // drawn again, not twice
    ASSERT_EQ(disque.Dessiner(), 1);
    // A list of exactly one handle: the second call replaced the outline of the first instead of
    // adding another.
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_SURFACE"), std::vector<CadHandle>{rectangle.GetEntiteDessin()});
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_SURFACE_NC"), std::vector<CadHandle>{disque.GetEntiteDessin()});
    const CadPolyligne* contour = BaseDessin->Entite(rectangle.GetEntiteDessin())->Si<CadPolyligne>();
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->Points.size(), 4u);
    for (CadHandle label : rectangle.GetLabels()) {
        ASSERT_NE(label, kCadAucun);
        EXPECT_EQ(BaseDessin->Entite(label)->Si<CadTexte>()->Texte, "plsr1");
        // rfind with position 0 tests the start of the layer name; the rest of the name may differ
        // between labels.
        EXPECT_EQ(BaseDessin->CalqueEntite(label).rfind("L_LABEL_SURFACE_", 0), 0u);
    }
    for (CadHandle label : disque.GetLabels()) EXPECT_EQ(label, kCadAucun);
    const CadPolyligne* cercle = BaseDessin->Entite(disque.GetEntiteDessin())->Si<CadPolyligne>();
    ASSERT_NE(cercle, nullptr);
    // The drawing uses the 20 points of the outline, not the three defining vertices. The polyline
    // is closed by its flag, without repeating the first point.
    EXPECT_EQ(cercle->Points.size(), 20u);
    EXPECT_TRUE(cercle->Fermee());

    rectangle.Dessiner3D();
    // The pen colour kept in the 3D state tells the two cases apart: 128 for a surface that
    // counts, 255 for one that does not.
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 128);
    disque.Dessiner3D();
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 255);
    disque.Dessiner3DSelection();
    // Selection has its own pen, colour 0 and width 2, whether the surface counts or not: this
    // disc does not.
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 0);
    EXPECT_EQ(EtatDessin3D().LargeurStylo, 2);

    // In a lighting project the disc counts: its layer and a label at its centre.
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    // Drawing again after the change of domain moves the disc to the other layer, leaves nothing
    // on the old one and adds the label it lacked.
    ASSERT_EQ(disque.Dessiner(), 1);
    EXPECT_EQ(BaseDessin->CalqueEntite(disque.GetEntiteDessin()), "L_SURFACE");
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_SURFACE_NC").empty());
    EXPECT_NE(disque.GetLabels()[kVue3D], kCadAucun);
    disque.Dessiner3D();
    // The same disc gave 255 in the acoustic project, so the colour follows the domain at the time
    // of drawing.
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 128);
}

}  // namespace
