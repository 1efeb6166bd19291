/*
 * Exercises the CAD entity base through its calls: the tables of layers, linetypes and viewports,
 * the life of an entity, blocks with their inserts, and the world points of texts and sphere
 * meshes. An entity is known by its handle: a Creer call gives one, or kCadAucun when it refuses
 * its input, and AjouterEntite then puts the entity in the drawing. Tests that use a base start
 * from a new one, so no handle or current setting passes from one test to another. Those that need
 * named layers or more linetypes take them from the fixture; the others start from a bare base.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CadTestOutils.h"
#include "cad/CadBase.h"
#include "cad/CadGeometrie.h"

namespace {

// Gives each test a new base with three layers beside the "0" it starts with, and with the
// linetypes loaded.
class BaseAvecCalques : public testing::Test {
protected:
    void SetUp() override {
        // Layers come before the linetypes, as the drawing adapter makes them.
        const CadCalque calques[] = {
            {"L_SELECTION", 128, 1, "CONTINUOUS"},
            {"L_BATIMENT", 128, 5, "CONTINUOUS"},
            {"L_ECRAN_NC", 128, 1, "DASHED"},
        };
        // L_ECRAN_NC names DASHED, which a new base doesn't know until the load below, so a layer
        // must be accepted before its linetype exists. A fatal failure here makes googletest skip
        // the test body.
        for (const CadCalque& c : calques) ASSERT_TRUE(base.AjouterCalque(c)) << c.Nom;
        base.ChargerTypesDeLigne();
    }

    // Makes a line of length 1 along y at the given x. It is only made: a test that wants it in
    // the drawing must still pass the handle to AjouterEntite.
    CadHandle Ligne(double x) { return base.CreerLigne({x, 0, 0}, {x, 1, 0}); }

    CadBase base;
};

}  // namespace

TEST(CadBase, TablesDUneBaseNeuve) {
    CadBase base;
    ASSERT_NE(base.Calque("0"), nullptr);
    EXPECT_NE(base.TypeLigne("CONTINUOUS"), nullptr);
    EXPECT_EQ(base.TypeLigne("DASHED"), nullptr);
    base.ChargerTypesDeLigne();
    base.ChargerTypesDeLigne();
    // The three names found here and the size of 3 below together prove that the table holds these
    // linetypes and no other.
    for (const char* nom : {"CONTINUOUS", "DASHED", "DOT2"}) EXPECT_NE(base.TypeLigne(nom), nullptr) << nom;
    EXPECT_EQ(base.TypesDeLigne().size(), 3u) << "loading twice adds nothing";
    EXPECT_EQ(base.CouleurCourante(), kCadCouleurParCalque);
    EXPECT_EQ(base.CalqueCourant(), "0");
    EXPECT_EQ(base.NombreEntites(), 0u);
}

TEST(CadBase, NomsDeCalques) {
    CadBase base;
    // 31 characters is the longest name accepted; the second row adds one more and is refused.
    const std::string nom31(31, 'L');
    struct Cas {
        const char* nom;
        std::string calque;
        bool accepte;
    };
    const Cas cas[] = {
        {"31 caracteres", nom31, true},
        {"32 caracteres", nom31 + "X", false},
        {"vide", "", false},
        {"deja present", "0", false},
        {"casse differente: un autre calque", "l_batiment", true},
    };
    // The rows share one base, so each accepted name stays for the rows after it.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(base.AjouterCalque(CadBase::CreerCalque(c.calque)), c.accepte);
    }
    // "0", the name of 31 characters and "l_batiment": the refused rows left nothing behind.
    EXPECT_EQ(base.Calques().size(), 3u);
}

TEST(CadBase, FenetresDeVue) {
    CadBase base;
    const CadFenetreVue neuve = CadBase::CreerFenetreVue("V_DESSUS");
    EXPECT_EQ(neuve.Fenetre, (CadRect2D{0, 0, 1, 1}));
    EXPECT_EQ(neuve.Cible, (CadPoint3D{0, 0, 0}));
    EXPECT_EQ(neuve.ValeurVue, 100000);

    // The order matters: the indices checked below are positions in this list, 2 for V_DROITE and
    // 3 for V_3D.
    const std::pair<const char*, CadPoint3D> vues[] = {
        {"V_DESSUS", {0, 0, 1}}, {"V_FACE", {0, -1, 0}}, {"V_DROITE", {1, 0, 0}},
        {"V_3D", SpherVersRect(1, 5.235987756, 0.7853981634)}};
    for (const auto& [nom, direction] : vues) {
        CadFenetreVue f = CadBase::CreerFenetreVue(nom);
        f.Direction = direction;
        EXPECT_TRUE(base.AjouterFenetreVue(f)) << nom;
    }
    EXPECT_FALSE(base.AjouterFenetreVue(CadBase::CreerFenetreVue("V_FACE"))) << "duplicate";
    // A view direction of zero length is refused even though the name is new.
    CadFenetreVue nulle = CadBase::CreerFenetreVue("V_NULLE");
    nulle.Direction = {0, 0, 0};
    EXPECT_FALSE(base.AjouterFenetreVue(nulle));

    EXPECT_EQ(base.IndiceFenetreVue("V_DROITE"), 2);
    EXPECT_EQ(base.IndiceFenetreVue("V_AUTRE"), -1);
    EXPECT_TRUE(base.SetFenetre2D(3, {-1, -1, 11, 11}));
    EXPECT_EQ(base.FenetresVue()[3].Fenetre, (CadRect2D{-1, -1, 11, 11}));
    // Four viewports were accepted, at indices 0 to 3, so 4 is the first index out of range. It
    // would be valid if one of the two refused viewports had been stored.
    EXPECT_FALSE(base.SetFenetre2D(4, {-1, -1, 11, 11}));
    EXPECT_FALSE(base.SetFenetre2D(0, {1, 1, 1, 5})) << "no width";
}

TEST_F(BaseAvecCalques, EntiteCreeePuisAjoutee) {
    // Colour and linetype are set before the entity is made, because it takes the current values
    // at creation. The layer wasn't changed, so it gets "0".
    base.SetCouleurCourante(84);
    base.SetTypeLigneCourant("DOT2");
    const CadHandle h = base.CreerPolyligne(9, std::vector<CadPoint3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_NE(h, kCadAucun);
    const CadEntite& e = *base.Entite(h);
    EXPECT_EQ(e.Etat, CadEtatEntite::Creee);
    EXPECT_EQ(e.Couleur, 84);
    EXPECT_EQ(e.TypeLigne, "DOT2");
    EXPECT_EQ(e.Calque, "0");
    EXPECT_TRUE(e.Si<CadPolyligne>()->Fermee());
    EXPECT_TRUE(base.EntitesDessinees().empty()) << "made, not yet drawn";

    EXPECT_TRUE(base.AjouterEntite(h));
    EXPECT_FALSE(base.AjouterEntite(h)) << "already drawn";
    // No entity of this small base has the handle 9999, so it stands for an unknown one here and
    // in the tests below.
    EXPECT_FALSE(base.AjouterEntite(9999));
    EXPECT_EQ(base.EntitesDessinees(), std::vector<CadHandle>{h});
}

TEST_F(BaseAvecCalques, EntreesRefusees) {
    const double nan = std::nan("");
    const std::vector<CadPoint3D> unPoint = {{0, 0, 0}};
    struct Cas {
        const char* nom;
        CadHandle h;
    };
    // The Creer calls run while this table is being built, so all the refusals have happened
    // before the loop reads the handles. Each row is meant to break one rule: the sphere of 2 by 4
    // is refused for its 2, since 6 by 4 is accepted in BlocEtInsertion.
    const Cas cas[] = {
        {"ligne a coordonnee non finie", base.CreerLigne({0, nan, 0}, {1, 1, 1})},
        {"polyligne d'un point", base.CreerPolyligne(8, unPoint)},
        {"sphere de 2 meridiens", base.CreerMaillageSphere({0, 0, 0}, 1, 2, 4)},
        {"sphere d'un million de segments", base.CreerMaillageSphere({0, 0, 0}, 1, 1000000, 4)},
        {"texte de hauteur infinie", base.CreerTexte({0, 0, 0}, "a", INFINITY)},
        {"bloc au nom de 32 caracteres", base.CreerBloc(std::string(32, 'b'), {0, 0, 0}, {})},
        {"insertion sans ligne", base.CreerInsertion("b", {0, 0, 0}, {1, 1, 1}, 0, 0, 1)},
    };
    for (const Cas& c : cas) EXPECT_EQ(c.h, kCadAucun) << c.nom;
    // A refusal must leave no half-made entity in the base.
    EXPECT_EQ(base.NombreEntites(), 0u);
}

TEST_F(BaseAvecCalques, CalqueDUneEntiteEtRechercheParCalque) {
    const CadHandle a = Ligne(0), b = Ligne(1), c = Ligne(2);
    for (CadHandle h : {a, b, c}) ASSERT_TRUE(base.AjouterEntite(h));
    ASSERT_TRUE(base.SetCalqueEntite(a, "L_BATIMENT"));
    ASSERT_TRUE(base.SetCalqueEntite(c, "L_BATIMENT"));

    // Selection moves an entity to "L_SELECTION" and back.
    const std::string memorise = base.CalqueEntite(c);
    // The old layer was copied into a string first, since this call replaces it and the base is
    // not asked to remember it.
    ASSERT_TRUE(base.SetCalqueEntite(c, "L_SELECTION"));
    EXPECT_EQ(base.EntitesDuCalque("L_SELECTION"), std::vector<CadHandle>{c});
    EXPECT_EQ(base.EntitesDuCalque("L_BATIMENT"), std::vector<CadHandle>{a});
    ASSERT_TRUE(base.SetCalqueEntite(c, memorise));
    EXPECT_EQ(base.EntitesDuCalque("L_BATIMENT"), (std::vector<CadHandle>{a, c}));

    // A refused move, to an unknown or an empty name, leaves the entity where it was: b is still
    // on "0" below.
    EXPECT_FALSE(base.SetCalqueEntite(b, "L_INCONNU"));
    EXPECT_FALSE(base.SetCalqueEntite(b, ""));
    EXPECT_EQ(base.CalqueEntite(b), "0");
    EXPECT_FALSE(base.SetCalqueEntite(9999, "L_BATIMENT"));
    // An empty string can mean "no such entity" because no layer can have an empty name, as
    // NomsDeCalques checks.
    EXPECT_EQ(base.CalqueEntite(9999), "");
}

TEST_F(BaseAvecCalques, HandlesStablesApresSuppressions) {
    const CadHandle a = Ligne(0), b = Ligne(1), c = Ligne(2);
    for (CadHandle h : {a, b, c}) base.AjouterEntite(h);
    // A copy, not a reference: the comparison after the deletion needs the content as it was
    // before.
    const CadEntite avantC = *base.Entite(c);

    EXPECT_TRUE(base.SupprimerEntite(b));
    EXPECT_FALSE(base.SupprimerEntite(b)) << "a second delete finds nothing";
    EXPECT_EQ(base.Entite(b), nullptr);
    EXPECT_EQ(*base.Entite(c), avantC);

    // The new handle must be above c although b is free. A caller that still holds b then finds
    // nothing, rather than some other entity.
    const CadHandle d = Ligne(3);
    EXPECT_GT(d, c) << "handles are never reused";
    EXPECT_EQ(base.Entite(b), nullptr);
    base.AjouterEntite(d);
    EXPECT_EQ(base.EntitesDessinees(), (std::vector<CadHandle>{a, c, d}));

    // An entity made but never drawn is deleted too.
    const CadHandle e = Ligne(4);
    EXPECT_TRUE(base.SupprimerEntite(e));
    // Five lines were made and two deleted, b and e, which leaves a, c and d.
    EXPECT_EQ(base.NombreEntites(), 3u);
}

TEST_F(BaseAvecCalques, BlocEtInsertion) {
    const CadHandle m1 = Ligne(0);
    const CadHandle m2 = base.CreerMaillageSphere({0, 0, 0}, 1, 6, 4);
    const CadHandle dessine = Ligne(5);
    base.AjouterEntite(dessine);
    // Mixes two entities not drawn, one drawn, a repeat, an unknown handle and kCadAucun. Only the
    // first three become members, in the order given.
    const std::vector<CadHandle> liste = {m1, m2, dessine, m1, 9999, kCadAucun};
    const CadHandle bloc = base.CreerBloc("soec4", {0, 0, 0}, liste);
    ASSERT_NE(bloc, kCadAucun);
    EXPECT_EQ(base.Entite(bloc)->Si<CadBloc>()->Membres, (std::vector<CadHandle>{m1, m2, dessine}))
        << "unknown and repeated handles skipped";
    EXPECT_TRUE(base.EntitesDessinees().empty()) << "a drawn entity put in a block leaves the drawing";
    EXPECT_EQ(base.Entite(m2)->Etat, CadEtatEntite::Membre);
    EXPECT_FALSE(base.AjouterEntite(m1)) << "a member is drawn through its block only";

    EXPECT_EQ(base.Bloc("soec4"), nullptr) << "not until added";
    ASSERT_TRUE(base.AjouterEntite(bloc));
    EXPECT_EQ(base.Bloc("soec4")->Handle, bloc);
    // Two blocks of the same name may both be made; the name is checked when the block is added.
    // This refused block is kept for the last line of the test.
    const CadHandle autre = base.CreerBloc("soec4", {0, 0, 0}, {});
    EXPECT_FALSE(base.AjouterEntite(autre)) << "a second block of the same name";

    // The insert refers to its block by name, not by handle, which is why it can outlive the block
    // below.
    const CadHandle insert = base.CreerInsertion("soec4", {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    ASSERT_TRUE(base.AjouterEntite(insert));
    ASSERT_TRUE(base.SetCalqueEntite(insert, "L_SELECTION"));
    EXPECT_EQ(base.EntitesDessinees(), std::vector<CadHandle>{insert});

    // A member deleted by whoever else kept its handle leaves the block.
    EXPECT_TRUE(base.SupprimerEntite(m2));
    EXPECT_EQ(base.Entite(bloc)->Si<CadBloc>()->Membres, (std::vector<CadHandle>{m1, dessine}));

    // Deleting the block deletes its members; the insert stays and finds no block.
    EXPECT_TRUE(base.SupprimerEntite(bloc));
    EXPECT_EQ(base.Entite(m1), nullptr);
    // This line was drawn before it joined the block, yet it goes with the block like the other
    // members.
    EXPECT_EQ(base.Entite(dessine), nullptr);
    EXPECT_FALSE(base.SupprimerEntite(m1));
    EXPECT_EQ(base.Bloc("soec4"), nullptr);
    EXPECT_NE(base.Entite(insert), nullptr);
    EXPECT_TRUE(base.AjouterEntite(autre)) << "the name is free again";
}

TEST(CadBase, PointDesTextesDansLeurPlan) {
    // A label gives its point in the coordinates of its own plane so that all four views'
    // texts land on the same world point (x, y, z) = (1, 2, 3).
    struct Cas {
        const char* nom;
        CadPoint3D normale, point;
    };
    // A point is x along the plane's X axis, y along its Y axis and z along the normal. For the
    // front view these are (1, 0, 0), (0, 0, 1) and (0, -1, 0), so (1, 3, -2) gives 1 along x, 3
    // along z and -2 times -1 = 2 along y: (1, 2, 3).
    const Cas cas[] = {
        {"dessus", {0, 0, 1}, {1, 2, 3}},
        {"face et 3D", {0, -1, 0}, {1, 3, -2}},
        {"droite", {1, 0, 0}, {2, 3, 1}},
    };
    CadBase base;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CadHandle t = base.CreerTexte(c.point, "soec4", 0.5);
        ASSERT_TRUE(base.SetNormaleTexte(t, c.normale));
        EXPECT_TRUE(PointsProches(PointMonde(*base.Entite(t)->Si<CadTexte>()), {1, 2, 3}, 1e-12));
    }
    EXPECT_FALSE(base.SetNormaleTexte(base.CreerLigne({0, 0, 0}, {1, 0, 0}), {0, 0, 1})) << "not a text";
    EXPECT_FALSE(base.SetNormaleTexte(base.CreerTexte({0, 0, 0}, "a", 1), {0, 0, 0})) << "null normal";
}

// The points of a sphere mesh are kept for the last size asked: meshes of other sizes, asked in
// turn, must still get their own points, to the last bit of the sines and cosines they stand for.
TEST(CadBase, PointsDeSpheresDeTaillesAlternees) {
    // The first and third have the same 8 x 4 size but another centre and radius, so kept points
    // must not include either. The fourth shares only the 8, so both counts must be compared
    // before points are used again.
    const CadMaillageSphere spheres[] = {
        {{1, 2, 3}, 0.5, 8, 4}, {{-4, 0, 7}, 2, 5, 3}, {{10, 10, 0}, 0.25, 8, 4}, {{0, 0, 0}, 1, 8, 5}};
    const double pi = std::acos(-1.0);
    // The second pass asks for 8 x 4 right after 8 x 5, a change the first pass doesn't make.
    for (int passe = 0; passe < 2; ++passe)
        for (const CadMaillageSphere& s : spheres)
            for (int i = 0; i < s.NbU; ++i)
                for (int j = 0; j <= s.NbV; ++j) {
                    // The angle phi stops one step short of the full turn, as i = NbU would repeat
                    // i = 0. The angle theta goes from pole to pole, both included: with NbV = 4,
                    // j = 0 gives -pi/2, j = 2 the equator and j = 4 pi/2.
                    const double phi = 2 * pi * i / s.NbU, theta = pi * j / s.NbV - pi / 2;
                    const CadPoint3D attendu =
                        s.Centre + s.Rayon * CadPoint3D{std::cos(theta) * std::cos(phi),
                                                        std::cos(theta) * std::sin(phi), std::sin(theta)};
                    const CadPoint3D p = PointMaillageSphere(s, i, j);
                    // Exact equality is wanted, without a tolerance. Rewriting the formulas above,
                    // even in an equivalent form such as another order of products and divisions,
                    // can change the last bit and fail the test.
                    EXPECT_TRUE(p.x == attendu.x && p.y == attendu.y && p.z == attendu.z)
                        << s.NbU << " x " << s.NbV << ", point " << i << ", " << j;
                }
}
