// The trapezoidal and triangular screens: vertices and reference rectangles, when they count,
// moves and copies with what stands on them, records and drawing.
#include "model/geometrie/CPlanEcranTrapezoidal.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// Checks three- and four-point screens against literal coordinates and record texts. The fixture
// adds nothing to its base: a test that needs a project asks for one with Projet(domaine), and the
// others run on free-standing screens. The vertices of a trapezoid run p1, p2, p4, p3, while its
// constructor, setters and record keep the order p1, p2, p3, p4, and the expected values below
// depend on that difference. PoserSurface links a surface and a screen in both directions, which
// the move and copy tests need in order to see the surface follow its support.
class EcranPointParPoint : public ProjetALaDemandeTest {
protected:

};

// A 1 x 1 rectangular surface at (1, 0.5) in the frame (origin, +X, +Z) of a screen in y = 0.
void PoserSurface(CPlanEcran& ecran, CPlanSurfaceRectangulaire& surface) {
    surface.SetPlanSupport(&ecran);
    RepereLocal repere;
    repere.DirectionX[0] = 1;
    repere.DirectionY[2] = 1;
    surface.SetRepereLocal(repere);
    surface.SetX(1);
    surface.SetY(0.5);
    surface.SetLongueur(1);
    surface.SetHauteur(1);
    // Has to follow the setters, which leave the vertices as they were. The first corner becomes
    // origin + 1 X + 0.5 Y = (1, 0, 0.5).
    surface.CalculerSommets();
    // The screen receives the address of the caller's own surface, so a later Transformer on the
    // screen shows up in that object.
    ecran.AjouterSurface(&surface);
}

TEST_F(EcranPointParPoint, SommetsEtRectangleDeReference) {
    struct Cas {
        const char* nom;
        std::unique_ptr<CPlanEcran> ecran;
        // In outline order, so p4 comes before p3 for the trapezoids.
        std::vector<CPoint3D> sommets;
        // One side lies along p1-p2 and stretches to cover vertices that overhang it: with a base
        // from x = 0 to 4, an apex at x = 6 gives 0 to 6, and an apex at x = -1 moves corner 0 to
        // (-1, 0, 0).
        CCoinsPlan rectangle;
    };
    Cas cas[] = {
        {"triangle, sommet au-dessus de la base",
         std::make_unique<CPlanEcranTriangulaire>(CPoint3D{0, 0, 0}, CPoint3D{4, 0, 0}, CPoint3D{1, 0, 3}),
         {{0, 0, 0}, {4, 0, 0}, {1, 0, 3}},
         {CPoint3D{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}},
        {"triangle, sommet au-dela de la base",
         std::make_unique<CPlanEcranTriangulaire>(CPoint3D{0, 0, 0}, CPoint3D{4, 0, 0}, CPoint3D{6, 0, 2}),
         {{0, 0, 0}, {4, 0, 0}, {6, 0, 2}},
         {CPoint3D{0, 0, 0}, {6, 0, 0}, {6, 0, 2}, {0, 0, 2}}},
        {"triangle, sommet avant la base",
         std::make_unique<CPlanEcranTriangulaire>(CPoint3D{0, 0, 0}, CPoint3D{4, 0, 0}, CPoint3D{-1, 0, 2}),
         {{0, 0, 0}, {4, 0, 0}, {-1, 0, 2}},
         {CPoint3D{-1, 0, 0}, {4, 0, 0}, {4, 0, 2}, {-1, 0, 2}}},
        {"trapeze",
         std::make_unique<CPlanEcranTrapezoidal>(CPoint3D{0, 0, 0}, CPoint3D{6, 0, 0}, CPoint3D{1, 0, 2},
                                                 CPoint3D{5, 0, 2}),
         {{0, 0, 0}, {6, 0, 0}, {5, 0, 2}, {1, 0, 2}},
         {CPoint3D{0, 0, 0}, {6, 0, 0}, {6, 0, 2}, {0, 0, 2}}},
        {"trapeze, cote haut plus long",
         std::make_unique<CPlanEcranTrapezoidal>(CPoint3D{0, 0, 0}, CPoint3D{2, 0, 0}, CPoint3D{-1, 0, 1},
                                                 CPoint3D{3, 0, 1}),
         {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {-1, 0, 1}},
         {CPoint3D{-1, 0, 0}, {3, 0, 0}, {3, 0, 1}, {-1, 0, 1}}},
    };
    for (Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.ecran->GetSommets(), c.sommets);
        EXPECT_EQ(c.ecran->GetNbFaces(), 2);
        CCoinsPlan coins;
        // 1 means the corners were filled in; they are compared only after that.
        ASSERT_EQ(c.ecran->GetRectangleRepere(coins), 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(coins[i], c.rectangle[i]) << "coin " << i;
    }

    // A base of no length frames nothing.
    const CPlanEcranTriangulaire plat({1, 1, 1}, {1, 1, 1}, {2, 0, 0});
    // Cleared so that the last check can tell that the refused call wrote nothing: a corner taken
    // from the base would read (1, 1, 1).
    CCoinsPlan coins = {};
    EXPECT_EQ(plat.GetRectangleRepere(coins), -1);
    EXPECT_EQ(coins[0], CPoint3D());
}

TEST_F(EcranPointParPoint, NeComptentQuHorsAcoustique) {
    const CPlanEcranTriangulaire triangle({0, 0, 0}, {4, 0, 0}, {1, 0, 3});
    const CPlanEcranTrapezoidal trapeze({0, 0, 0}, {6, 0, 0}, {1, 0, 2}, {5, 0, 2});
    EXPECT_TRUE(triangle.EstCalculable());   // no project yet
    // The same two screens go from counting to not counting and back, so the answer has to follow
    // the current project's domain at the time of the call.
    for (Domaine domaine : {DOMAINE_AUCUN, DOMAINE_ACOUSTIQUE, DOMAINE_ECLAIRAGE}) {
        Projet(domaine);
        EXPECT_EQ(triangle.EstCalculable(), domaine != DOMAINE_ACOUSTIQUE) << domaine;
        EXPECT_EQ(trapeze.EstCalculable(), domaine != DOMAINE_ACOUSTIQUE) << domaine;
    }
}

TEST_F(EcranPointParPoint, SetPoint4SeulNeBougePasLesSommetsMaisTransformerSi) {
    CPlanEcranTrapezoidal trapeze({0, 0, 0}, {6, 0, 0}, {1, 0, 2}, {5, 0, 2});
    CPlanSurfaceRectangulaire surface;
    PoserSurface(trapeze, surface);
    trapeze.SetPoint4({9, 9, 9});
    // Index 2 holds p4. SetPoint4 changes the stored point and leaves the vertex list alone.
    EXPECT_EQ(trapeze.GetSommets()[2], CPoint3D(5, 0, 2));
    // Put back before the move because Transformer also moves the stored point: left at (9, 9, 9)
    // it would read (10, 11, 12) below.
    trapeze.SetPoint4({5, 0, 2});

    const double identite[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double translation[3] = {1, 2, 3};
    trapeze.Transformer(identite, translation, CPoint3D());
    CPoint3D p;
    EXPECT_EQ(trapeze.GetPoint4(p), CPoint3D(6, 2, 5));
    EXPECT_EQ(trapeze.GetSommets(), (std::vector<CPoint3D>{{1, 2, 3}, {7, 2, 3}, {6, 2, 5}, {2, 2, 5}}));
    // The surface was not transformed directly; it moved with its support, from (1, 0, 0.5) to (2,
    // 2, 3.5).
    EXPECT_EQ(surface.GetSommets()[0], CPoint3D(2, 2, 3.5));

    CPlanEcranTriangulaire triangle({0, 0, 0}, {4, 0, 0}, {1, 0, 3});
    triangle.Transformer(identite, translation, CPoint3D());
    EXPECT_EQ(triangle.GetSommets(), (std::vector<CPoint3D>{{1, 2, 3}, {5, 2, 3}, {2, 2, 6}}));
}

TEST_F(EcranPointParPoint, ClonerGardeLaFormeEtCopieLesSurfaces) {
    CPlanEcranTrapezoidal trapeze({0, 0, 0}, {6, 0, 0}, {1, 0, 2}, {5, 0, 2});
    // A number other than 0, so that the 0 expected on the copy shows that numbers are not carried
    // over.
    trapeze.SetNumeroEntite(2);
    CPlanSurfaceRectangulaire surface;
    PoserSurface(trapeze, surface);
    const CPlanEcranTriangulaire triangle({0, 0, 0}, {4, 0, 0}, {1, 0, 3});

    // Cloned through the base class, so the concrete shape has to come from the virtual call. The
    // trapezoid carries one surface, the triangle none.
    for (const CPlanEcran* ecran : {static_cast<const CPlanEcran*>(&trapeze), static_cast<const CPlanEcran*>(&triangle)}) {
        SCOPED_TRACE(ecran->GetTypeEntite());
        const std::unique_ptr<CEntiteGraphique> clone = ecran->Cloner();
        auto* copie = dynamic_cast<CPlanEcran*>(clone.get());
        ASSERT_NE(copie, nullptr);
        EXPECT_EQ(copie->GetTypeEntite(), ecran->GetTypeEntite());
        EXPECT_EQ(copie->GetNumeroEntite(), 0);
        EXPECT_EQ(copie->GetSommets(), ecran->GetSommets());
        ASSERT_EQ(copie->GetSurfaces().size(), ecran->GetSurfaces().size());
        // A copied surface must stand on the copy; still tied to the source, it would belong to
        // one screen and refer to another.
        for (CPlanSurface* incluse : copie->GetSurfaces()) EXPECT_EQ(incluse->GetPlanSupport(), copie);
        // Called on the copy, whose surfaces are clones; the source's surface is a local of this
        // test.
        copie->SupprimerSurfacesEtProfiles();
    }
    CPoint3D p;
    auto copie = trapeze.Cloner();
    // The fourth point is stored apart from the vertices, so equal vertices would not prove that
    // it was copied.
    EXPECT_EQ(static_cast<CPlanEcranTrapezoidal&>(*copie).GetPoint4(p), CPoint3D(5, 0, 2));
    static_cast<CPlanEcran&>(*copie).SupprimerSurfacesEtProfiles();
}

TEST_F(EcranPointParPoint, EnregistrementsRelusOctetPourOctet) {
    CProjet& projet = Projet(DOMAINE_ECLAIRAGE);
    // The project takes ownership on the next line; the raw pointer stays to check that a record
    // read back links to this very object.
    auto* acoustique = new CProprieteAcoustique();
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);

    CPlanEcranTrapezoidal trapeze({0, 0, 0}, {6, 0, 0}, {1, 0, 2}, {5, 0, 2.25});
    trapeze.SetNumeroEntite(1);
    trapeze.SetProprieteAcoustique(acoustique, 1);   // back face only
    const std::string texteTrapeze = TexteEcrit(trapeze);
    // After the name come the four points in constructor order, then two acoustic links, pra0
    // standing for the face without a property, a lighting link count of 0 and the exterior flag.
    EXPECT_EQ(texteTrapeze,
              "plez1\t0.000000\t0.000000\t0.000000\t6.000000\t0.000000\t0.000000\t1.000000\t0.000000\t2.000000\t"
              "5.000000\t0.000000\t2.250000\t2\tpra0\tpra1\t0\t0\t\n");
    EXPECT_EQ(RelireEtReecrire<CPlanEcranTrapezoidal>(texteTrapeze, 1), texteTrapeze);
    // Read into a default screen (4 vertices at the origin): the vertices run p1, p2, p4, p3.
    CPlanEcranTrapezoidal relu;
    ASSERT_EQ(LireTexte(relu, texteTrapeze), 1);
    EXPECT_EQ(relu.GetSommets(), (std::vector<CPoint3D>{{0, 0, 0}, {6, 0, 0}, {5, 0, 2.25}, {1, 0, 2}}));
    EXPECT_EQ(relu.GetProprieteAcoustique(0), nullptr);
    EXPECT_EQ(relu.GetProprieteAcoustique(1), acoustique);

    CPlanEcranTriangulaire triangle({0, 0, 0}, {4, 0, 0}, {1, 0, 3});
    triangle.SetNumeroEntite(7);
    // Turns the last field of the record to 1, against 0 for the trapezoid.
    triangle.SetExterieur(true);
    const std::string texteTriangle = TexteEcrit(triangle);
    EXPECT_EQ(texteTriangle, "plet7\t0.000000\t0.000000\t0.000000\t4.000000\t0.000000\t0.000000\t1.000000\t0.000000\t"
                             "3.000000\t0\t0\t1\t\n");
    EXPECT_EQ(RelireEtReecrire<CPlanEcranTriangulaire>(texteTriangle, 7), texteTriangle);
}

TEST_F(EcranPointParPoint, EnregistrementsMalFormesRefuses) {
    // Three complete points: enough for a triangle, while a trapezoid row still has to add p4.
    const std::string troisPoints = "\t0\t0\t0\t4\t0\t0\t1\t0\t3\t";
    struct Cas { const char* nom; std::string trapeze, triangle; };
    // In the first trapezoid row the three zeros meant as counts and flag are taken as p4, and
    // nothing is left for the counts. The link counts 9 and 2000000000 exceed the two faces of a
    // screen.
    const Cas cas[] = {
        {"point manquant", "plez1" + troisPoints + "0\t0\t0\t\n", "plet1\t0\t0\t0\t4\t0\t0\t\n"},
        {"coordonnee non numerique", "plez1" + troisPoints + "5\tx\t2\t0\t0\t0\t\n",
         "plet1\t0\t0\t0\t4\t0\t0\t1\t0\ttrois\t0\t0\t0\t\n"},
        {"compte de proprietes demesure", "plez1" + troisPoints + "5\t0\t2\t9\tpra1\t0\t0\t\n",
         "plet1" + troisPoints + "0\t2000000000\t0\t\n"},
        {"champ en trop", "plez1" + troisPoints + "5\t0\t2\t0\t0\t0\t0\t\n", "plet1" + troisPoints + "0\t0\t1\t1\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanEcranTrapezoidal trapeze;
        EXPECT_EQ(LireTexte(trapeze, c.trapeze), -1);
        CPlanEcranTriangulaire triangle;
        EXPECT_EQ(LireTexte(triangle, c.triangle), -1);
    }
}

TEST_F(EcranPointParPoint, DessinSurLeCalqueDuDomaine) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 10;
    CPlanEcranTrapezoidal trapeze({0, 0, 0}, {6, 0, 0}, {1, 0, 2}, {5, 0, 2});
    trapeze.SetNumeroEntite(1);
    CPlanEcranTriangulaire triangle({0, 0, 0}, {4, 0, 0}, {1, 0, 3});
    // Both screens may carry number 1, since their names differ by prefix: plez1 and plet1.
    triangle.SetNumeroEntite(1);

    struct Cas { Domaine domaine; const char* calque; bool labels; };
    // The second pass redraws the same screens after the domain has changed, so their outlines
    // have to change layer and their labels have to go.
    for (const Cas& c : {Cas{DOMAINE_ECLAIRAGE, "L_ECRAN", true}, Cas{DOMAINE_ACOUSTIQUE, "L_ECRAN_NC", false}}) {
        SCOPED_TRACE(c.calque);
        Projet(c.domaine);
        for (CPlanEcran* ecran : {static_cast<CPlanEcran*>(&trapeze), static_cast<CPlanEcran*>(&triangle)}) {
            ASSERT_EQ(ecran->Dessiner(), 1);
            const CadEntite* entite = BaseDessin->Entite(ecran->GetEntiteDessin());
            ASSERT_NE(entite, nullptr);
            EXPECT_EQ(BaseDessin->CalqueEntite(ecran->GetEntiteDessin()), c.calque);
            ASSERT_NE(entite->Si<CadPolyligne>(), nullptr);
            // Three points for the triangle and four for the trapezoid.
            EXPECT_EQ(entite->Si<CadPolyligne>()->Points.size(), ecran->GetSommets().size());
            EXPECT_EQ(ecran->GetLabels()[kVue3D] != kCadAucun, c.labels);
        }
    }
}

}  // namespace
