/*
 * Checks the CAD drawing of a building through the database that BaseDessin points to: the drawing
 * functions are called, then the tests read back the layers, views and entities they left there.
 * These functions share global state, so a size such as EchelleVue has to be set before the call
 * that uses it. The local frame, the north arrow and the paste box remember their entities between
 * calls, which is how drawing one again replaces it and erasing one leaves the others, even on a
 * layer they share. The last test renders the top view and counts pixels.
 */
#include "core/DessinCAO.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "../cad/CadTestOutils.h"
#include "cad/CadCouleurs.h"
#include "cad/CadGeometrie.h"
#include "cad/CadPeintre.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/Services.h"
#include "support/ApplicationTest.h"
#include "support/EtatProcessusTest.h"

namespace {

// Index order of the four views: the handles in a CHandlesVues and the counts from NombresLabels
// follow it, and so do the tables of the label tests. It differs from the order in which the label
// layers are created.
const char* const kSuffixes[kNombreVues] = {"_DROITE", "_DESSUS", "_FACE", "_3D"};

// Each test starts from a new database, a scene of 35 (labels of factor 1 are 1 high), scripted
// message boxes and a text table holding the arrow's label; it leaves no database behind.
class DessinCAO : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Etat.TextesDeTest("LIB_LabelNord=\"Nord\"\n"));
        ReinitialiserBaseDessin();
        // A failed ASSERT here makes GoogleTest skip the test body, so the tests can dereference
        // BaseDessin without checking it again.
        ASSERT_NE(BaseDessin, nullptr);
        EchelleVue = 35;
    }

    // Reads the global at the time of the call, so it follows the database when a test remakes it.
    // It may not be called between DetruireBaseDessin and CreerBaseDessin, when the pointer is
    // null.
    static CadBase& Base() { return *BaseDessin; }
    static size_t Nombre(const std::string& calque) { return Base().EntitesDuCalque(calque).size(); }
    static const CadTexte& Texte(CadHandle h) { return *Base().Entite(h)->Si<CadTexte>(); }
    static const CadPolyligne& Polyligne(CadHandle h) { return *Base().Entite(h)->Si<CadPolyligne>(); }
    // Number of entities on each of the four label layers of a base, in view order.
    static std::vector<size_t> NombresLabels(const std::string& base) {
        std::vector<size_t> n;
        for (const char* s : kSuffixes) n.push_back(Nombre(base + s));
        return n;
    }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Etat.Messages(); }

private:
    CEtatProcessusTest m_Etat;
};

TEST_F(DessinCAO, CalquesDesFamillesDansLOrdre) {
    const std::vector<std::string> attendus = {
        "0",
        "L_SELECTION",
        "L_BATIMENT", "L_LABEL_BATIMENT_3D", "L_LABEL_BATIMENT_FACE", "L_LABEL_BATIMENT_DROITE", "L_LABEL_BATIMENT_DESSUS",
        "L_REPERE", "L_XYZ_3D", "L_XYZ_FACE", "L_XYZ_DROITE", "L_XYZ_DESSUS",
        "L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC",
        "L_LABEL_ECRAN_3D", "L_LABEL_ECRAN_FACE", "L_LABEL_ECRAN_DROITE", "L_LABEL_ECRAN_DESSUS",
        "L_SURFACE", "L_SURFACE_NC",
        "L_LABEL_SURFACE_3D", "L_LABEL_SURFACE_FACE", "L_LABEL_SURFACE_DROITE", "L_LABEL_SURFACE_DESSUS",
        "L_VOLUME", "L_VOLUME_ARETE", "L_VOLUME_NC",
        "L_LABEL_VOLUME_3D", "L_LABEL_VOLUME_FACE", "L_LABEL_VOLUME_DROITE", "L_LABEL_VOLUME_DESSUS",
        "L_PROFILE", "L_PROFILE_NC",
        "L_LABEL_PROFILE_3D", "L_LABEL_PROFILE_FACE", "L_LABEL_PROFILE_DROITE", "L_LABEL_PROFILE_DESSUS",
        "L_SOURCE", "L_LABEL_SOURCE_3D", "L_LABEL_SOURCE_FACE", "L_LABEL_SOURCE_DROITE", "L_LABEL_SOURCE_DESSUS",
        "L_SOURCE_NAT", "L_SOURCE_NAT_NC",
        "L_LABEL_SOURCE_NAT_3D", "L_LABEL_SOURCE_NAT_FACE", "L_LABEL_SOURCE_NAT_DROITE", "L_LABEL_SOURCE_NAT_DESSUS",
        "L_CELLULE", "L_LABEL_CELLULE_3D", "L_LABEL_CELLULE_FACE", "L_LABEL_CELLULE_DROITE", "L_LABEL_CELLULE_DESSUS",
        "L_ENCOMBREMENT", "L_LABEL_ENCOMBREMENT_3D", "L_LABEL_ENCOMBREMENT_FACE", "L_LABEL_ENCOMBREMENT_DROITE",
        "L_LABEL_ENCOMBREMENT_DESSUS",
    };
    // Layer 0, the selection layer and ten families with four view layers apiece: 1 + 1 + 5 + 5 +
    // 7 + 6 + 7 + 6 + 5 + 6 + 5 + 5 = 59. Checking the table's own length first tells a slip in it
    // from a failure of the code.
    ASSERT_EQ(attendus.size(), 1u + 58u);
    std::vector<std::string> noms;
    for (const CadCalque& c : Base().Calques()) noms.push_back(c.Nom);
    EXPECT_EQ(noms, attendus);
    for (size_t i = 1; i < Base().Calques().size(); ++i)
        EXPECT_EQ(Base().Calques()[i].Drapeaux, 128) << Base().Calques()[i].Nom;

    struct Cas { const char* nom; int couleur; const char* typeLigne; };
    const Cas cas[] = {
        {"L_SELECTION", 1, "CONTINUOUS"},        {"L_BATIMENT", 5, "CONTINUOUS"},
        {"L_XYZ_DESSUS", 84, "CONTINUOUS"},      {"L_ECRAN", 0, "CONTINUOUS"},
        {"L_ECRAN_NC", 1, "DASHED"},             {"L_SURFACE_NC", 1, "DASHED"},
        {"L_SOURCE_NAT_NC", 1, "CONTINUOUS"},    {"L_VOLUME", 9002, "CONTINUOUS"},
        {"L_ENCOMBREMENT", 9007, "CONTINUOUS"},  {"L_LABEL_CELLULE_3D", 0, "CONTINUOUS"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CadCalque* calque = Base().Calque(c.nom);
        ASSERT_NE(calque, nullptr);
        EXPECT_EQ(calque->Couleur, c.couleur);
        EXPECT_EQ(calque->TypeLigne, c.typeLigne);
    }
    // The linetypes the layers name, and the paste box's.
    for (const char* type : {"CONTINUOUS", "DASHED", "DOT2"}) EXPECT_NE(Base().TypeLigne(type), nullptr) << type;
}

TEST_F(DessinCAO, QuatreFenetresDeVue) {
    struct Cas { const char* nom; CadPoint3D direction; };
    // A direction runs from the target toward the eye. The 3-D one has length 1 (its squares are
    // 0.125 + 0.375 + 0.5) and looks from 45 degrees above the ground, turned 60 degrees from +X
    // toward -Y.
    const Cas cas[] = {
        {"V_DESSUS", {0, 0, 1}},
        {"V_FACE", {0, -1, 0}},
        {"V_DROITE", {1, 0, 0}},
        {"V_3D", {0.3535534, -0.6123724, 0.7071068}},
    };
    const std::vector<CadFenetreVue>& vues = Base().FenetresVue();
    ASSERT_EQ(vues.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cas[i].nom);
        EXPECT_EQ(vues[i].Nom, cas[i].nom);
        EXPECT_TRUE(PointsProches(vues[i].Direction, cas[i].direction, 1e-7));
        EXPECT_EQ(vues[i].Fenetre, (CadRect2D{0, 0, 1, 1}));
        EXPECT_EQ(vues[i].Cible, (CadPoint3D{0, 0, 0}));
        EXPECT_EQ(vues[i].ValeurVue, 100000);
    }
}

TEST_F(DessinCAO, LabelDansChaqueVueSurSonCalque) {
    EchelleVue = 70;
    // A colour set beforehand shows what the call leaves: by layer, not the 3 it found. A caller
    // that wants its own current colour has to set it again after adding a label.
    Base().SetCouleurCourante(3);
    CHandlesVues h = {};
    AjouterLabel("e12", "L_LABEL_ECRAN", 84, 1, 2, 3, 0.5, &h);

    // Written 3-D, top, front, right; the current colour is by layer again.
    EXPECT_EQ(Base().EntitesDessinees(), (std::vector<CadHandle>{h[3], h[1], h[2], h[0]}));
    EXPECT_EQ(Base().CouleurCourante(), kCadCouleurParCalque);

    // The 3-D label shares the front label's normal instead of facing its own view direction, so
    // it stands upright in a plane parallel to X and Z.
    const CadPoint3D normales[kNombreVues] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}};
    const char* fenetres[kNombreVues] = {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"};
    for (int v = 0; v < kNombreVues; ++v) {
        SCOPED_TRACE(kSuffixes[v]);
        const CadEntite* e = Base().Entite(h[static_cast<size_t>(v)]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Calque, std::string("L_LABEL_ECRAN") + kSuffixes[v]);
        EXPECT_EQ(e->Couleur, 84);
        const CadTexte& t = *e->Si<CadTexte>();
        EXPECT_EQ(t.Texte, "e12");
        // A factor of 1 is 1 unit high in a scene of 35, so 0.5 in a scene of 70 gives 1.
        EXPECT_DOUBLE_EQ(t.Hauteur, 0.5 * 70 / 35);
        EXPECT_FALSE(t.HauteurEcran);
        EXPECT_EQ(t.FacteurLargeur, 1);
        EXPECT_EQ(t.Normale, normales[v]);
        EXPECT_TRUE(PointsProches(PointMonde(t), {1, 2, 3}));

        // Its own view sees it face on, reading left to right and upright.
        CadVue vue(Base(), 100, 100, {0, 0, 10, 10});
        vue.AjouterTousCalques();
        ASSERT_TRUE(vue.ActiverFenetreVue(fenetres[v], {0, 0, 10, 10}));
        const std::vector<CadTrace> traces = vue.Traces(e->Handle);
        ASSERT_EQ(traces.size(), 1u);
        // The limit is 0.5 and not nearly 1 because V_3D sees its label aslant: from that
        // direction a unit along X shortens to about 0.87 across the picture and a unit along Z to
        // about 0.71 upward. A mirrored or upside-down label would give a negative value.
        EXPECT_GT(traces[0].AxeX.x, 0.5);
        EXPECT_GT(traces[0].AxeY.y, 0.5);
    }

    // Without a handle list the label still goes into the four views.
    AjouterLabel("s1", "L_LABEL_SOURCE", 0, 0, 0, 0, 1);
    EXPECT_EQ(NombresLabels("L_LABEL_SOURCE"), (std::vector<size_t>{1, 1, 1, 1}));
}

// Labels that annotate the views are sized in pixels whatever the scene: one text per view, on
// its own layer, at the world point; the north's label is one of them.
TEST_F(DessinCAO, LabelEcranEnPixelsDansChaqueVue) {
    // Twice the scene in which a factor of 1 is 1 high: a label that still followed the scene
    // would come out at 0.8 x 2 = 1.6 here.
    EchelleVue = 70;
    CHandlesVues h = {};
    AjouterLabelEcran("40.0", "L_XYZ", 84, 1, 2, 3, 0.8, &h);
    for (int v = 0; v < kNombreVues; ++v) {
        SCOPED_TRACE(kSuffixes[v]);
        const CadEntite* e = Base().Entite(h[static_cast<size_t>(v)]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Calque, std::string("L_XYZ") + kSuffixes[v]);
        const CadTexte& t = *e->Si<CadTexte>();
        EXPECT_TRUE(t.HauteurEcran);
        EXPECT_DOUBLE_EQ(t.Hauteur, 0.8 * kHauteurLabelEcran);
        EXPECT_TRUE(PointsProches(PointMonde(t), {1, 2, 3}));
    }
    DessinerNord(0);
    const CadTexte& nord = Texte(Base().EntitesDuCalque("L_XYZ_DESSUS").back());
    EXPECT_EQ(nord.Texte, "Nord");
    EXPECT_TRUE(nord.HauteurEcran);
    EXPECT_DOUBLE_EQ(nord.Hauteur, kHauteurLabelEcran);
}

TEST_F(DessinCAO, MarqueursFaitsSansEtreDessines) {
    // The last argument is the full size: a diameter of 4 becomes a radius of 2, and a cube given
    // by its low corner (1, 2, 3) and a side of 2 is stored by its centre (2, 3, 4). The flag
    // changes the mesh alone, 16 x 10 or 6 x 4.
    const CadHandle fine = CreerSphere(true, 1, 2, 3, 4);
    const CadHandle grossiere = CreerSphere(false, 1, 2, 3, 4);
    const CadHandle cube = CreerCube(1, 2, 3, 2);
    const CadHandle carre = CreerCarre(1, 2, 3, 2);

    EXPECT_EQ(*Base().Entite(fine)->Si<CadMaillageSphere>(), (CadMaillageSphere{{1, 2, 3}, 2, 16, 10}));
    EXPECT_EQ(*Base().Entite(grossiere)->Si<CadMaillageSphere>(), (CadMaillageSphere{{1, 2, 3}, 2, 6, 4}));
    EXPECT_EQ(*Base().Entite(cube)->Si<CadMaillageBoite>(), (CadMaillageBoite{{2, 3, 4}, {2, 2, 2}}));
    // The square stands upright over the diagonal from (1, 2) to (3, 4), which makes it 2 wide
    // seen from the front as well as from the right.
    EXPECT_EQ(Polyligne(carre), (CadPolyligne{9, {{1, 2, 3}, {3, 4, 3}, {3, 4, 5}, {1, 2, 5}}}));
    // Creating gives a handle without showing anything; such an entity has to go through
    // AjouterEntite before it counts as drawn.
    for (CadHandle h : {fine, grossiere, cube, carre}) EXPECT_EQ(Base().Entite(h)->Etat, CadEtatEntite::Creee);
    EXPECT_TRUE(Base().EntitesDessinees().empty());
}

TEST_F(DessinCAO, RepereLocalRemplaceLePrecedent) {
    EchelleVue = 50;   // lifted by 1
    // A wall in the plane y = 0, corners in order.
    const std::array<CadPoint3D, 4> coins = {{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}};
    struct Cas {
        const char* nom;
        CadPoint3D origine, directionX;
        bool direct, decale;
        std::vector<CadPoint3D> axes;   // X, O, Y
        double lx, ly;
    };
    // The corner that matches the origin is found first, then its neighbour lying along X gives
    // the X end and the other one the Y end. From corner 1 with X along +Z, these are corner 2, 3
    // away, and corner 0, 4 away. With X along (-1, 0, 0), corner 2 lies across, so the two swap
    // roles. The lift follows the product of the axes, here (1, 0, 0) x (0, 0, 1) = (0, -1, 0),
    // and goes the opposite way when the frame is inverse.
    const Cas cas[] = {
        {"corner 0, X to the next corner", {0, 0, 0}, {1, 0, 0}, true, false, {{4, 0, 0}, {0, 0, 0}, {0, 0, 3}}, 4, 3},
        {"corner 1, X up to the next corner", {4, 0, 0}, {0, 0, 1}, true, false, {{4, 0, 3}, {4, 0, 0}, {0, 0, 0}}, 3, 4},
        {"next edge across X: neighbours swapped", {4, 0, 0}, {-1, 0, 0}, true, false,
         {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, 4, 3},
        {"origin within tolerance", {1e-7, 0, 3.00001}, {0, 0, -1}, true, false, {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}}, 3, 4},
        {"lifted, direct", {0, 0, 0}, {1, 0, 0}, true, true, {{4, -1, 0}, {0, -1, 0}, {0, -1, 3}}, 4, 3},
        {"lifted, inverse", {0, 0, 0}, {1, 0, 0}, false, true, {{4, 1, 0}, {0, 1, 0}, {0, 1, 3}}, 4, 3},
    };
    // Drawn one after the other: each replaces the one before.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        double lx = -1, ly = -1;
        DessinerRepereLocal(coins, c.origine, c.directionX, {0, 0, 1}, c.direct, c.decale, lx, ly);
        EXPECT_DOUBLE_EQ(lx, c.lx);
        EXPECT_DOUBLE_EQ(ly, c.ly);
        const std::vector<CadHandle> axes = Base().EntitesDuCalque("L_REPERE");
        ASSERT_EQ(axes.size(), 1u);
        const CadPolyligne& p = Polyligne(axes[0]);
        EXPECT_EQ(p.Drapeaux, 8);
        ASSERT_EQ(p.Points.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(PointsProches(p.Points[i], c.axes[i], 1e-4)) << i;
        EXPECT_EQ(NombresLabels("L_XYZ"), (std::vector<size_t>{3, 3, 3, 3}));

        // "o", "x", "y" in the top view, just beyond the origin, X and Y ends.
        const std::vector<CadHandle> labels = Base().EntitesDuCalque("L_XYZ_DESSUS");
        const char* textes[] = {"o", "x", "y"};
        // The axes are stored as X end, origin, Y end while the labels are written o, x, y, hence
        // the indices 1, 0, 2.
        const CadPoint3D points[] = {c.axes[1], c.axes[0], c.axes[2]};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Texte(labels[i]).Texte, textes[i]);
            EXPECT_EQ(Base().Entite(labels[i])->Couleur, 84);
            // The shift is a scaling from the world origin: the label of (4, 0, 0) sits at (4.04,
            // 0, 0), while one at (0, 0, 0) does not move.
            EXPECT_TRUE(PointsProches(PointMonde(Texte(labels[i])), 1.01 * points[i], 1e-4)) << textes[i];
        }
    }

    // An origin that is none of the corners: the frame drawn last stays, the lengths are not set.
    const std::vector<CadHandle> avant = Base().EntitesDessinees();
    double lx = -1, ly = -1;
    DessinerRepereLocal(coins, {2, 0, 0}, {1, 0, 0}, {0, 0, 1}, true, false, lx, ly);
    EXPECT_EQ(Base().EntitesDessinees(), avant);
    EXPECT_EQ(lx, -1);
    EXPECT_EQ(ly, -1);

    EffacerRepereLocal();
    EXPECT_EQ(Base().NombreEntites(), 0u);
    EffacerRepereLocal();   // nothing left to erase
}

TEST_F(DessinCAO, NordRemplaceLePrecedent) {
    EchelleVue = 20;
    double lx = 0, ly = 0;
    const std::array<CadPoint3D, 4> coins = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}};
    // The frame is drawn because it shares L_REPERE and the L_XYZ layers with the arrow: replacing
    // or erasing the arrow by layer would take the frame away too.
    DessinerRepereLocal(coins, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, false, lx, ly);
    const CadHandle repere = Base().EntitesDuCalque("L_REPERE")[0];

    DessinerNord(90);
    DessinerNord(0);
    // The frame's axes, and one arrow from (-5, 10, -1), a tenth of the scene long, along +X.
    const std::vector<CadHandle> lignes = Base().EntitesDuCalque("L_REPERE");
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], repere);
    const CadLigne& ligne = *Base().Entite(lignes[1])->Si<CadLigne>();
    // The start stays at x = -5 and lies half the scene up in y, here 20 / 2 = 10; the render test
    // below, with a scene of 10, has it at y = 5. Angle 0 points along +X and 90 along +Y.
    EXPECT_TRUE(PointsProches(ligne.P1, {-5, 10, -1}));
    EXPECT_TRUE(PointsProches(ligne.P2, {-3, 10, -1}));
    EXPECT_EQ(NombresLabels("L_XYZ"), (std::vector<size_t>{4, 4, 4, 4}));
    const CadHandle label = Base().EntitesDuCalque("L_XYZ_DESSUS").back();
    EXPECT_EQ(Texte(label).Texte, "Nord");
    EXPECT_TRUE(PointsProches(PointMonde(Texte(label)), 1.03 * CadPoint3D{-3, 10, -1}));
    EXPECT_EQ(Base().Entite(label)->Couleur, 84);

    // Erasing the arrow leaves the frame.
    EffacerNord();
    EXPECT_EQ(Base().EntitesDuCalque("L_REPERE"), (std::vector<CadHandle>{repere}));
    EXPECT_EQ(NombresLabels("L_XYZ"), (std::vector<size_t>{3, 3, 3, 3}));
}

TEST_F(DessinCAO, BoiteCollageDeplaceeGardeSaTaille) {
    DessinerBoiteCollage({1, 2, 3}, {4, 6, 8});
    DessinerBoiteCollage({1, 2, 3}, {4, 6, 8});
    std::vector<CadHandle> boite = Base().EntitesDessinees();
    ASSERT_EQ(boite.size(), 4u);
    // Bottom, top, then the sides at y = 2 and y = 6. The sides at x = 1 and x = 4 need no
    // rectangle of their own, since their edges are already in these four.
    const std::vector<CadPoint3D> rectangles[] = {
        {{1, 2, 3}, {4, 2, 3}, {4, 6, 3}, {1, 6, 3}},
        {{1, 2, 8}, {4, 2, 8}, {4, 6, 8}, {1, 6, 8}},
        {{1, 2, 3}, {4, 2, 3}, {4, 2, 8}, {1, 2, 8}},
        {{1, 6, 3}, {4, 6, 3}, {4, 6, 8}, {1, 6, 8}},
    };
    for (size_t i = 0; i < 4; ++i) {
        const CadEntite& e = *Base().Entite(boite[i]);
        EXPECT_EQ(*e.Si<CadPolyligne>(), (CadPolyligne{9, rectangles[i]})) << i;
        EXPECT_EQ(e.Couleur, 0);
        EXPECT_EQ(e.TypeLigne, "DOT2");
    }
    // Both current settings have to be by layer again, or whatever is created next would come out
    // dotted as well.
    EXPECT_EQ(Base().CouleurCourante(), kCadCouleurParCalque);
    EXPECT_EQ(Base().TypeLigneCourant(), "BYLAYER");

    // Moves the low corner and keeps the size of 3 x 4 x 5, so the far corner becomes (10 + 3, 10
    // + 4, 10 + 5) = (13, 14, 15).
    DeplacerBoiteCollage({10, 10, 10});
    boite = Base().EntitesDessinees();
    ASSERT_EQ(boite.size(), 4u);
    EXPECT_EQ(Polyligne(boite[1]).Points[2], (CadPoint3D{13, 14, 15}));
    EXPECT_EQ(Polyligne(boite[0]).Points[0], (CadPoint3D{10, 10, 10}));
    EXPECT_EQ(CoinBoiteCollage(), (CadPoint3D{10, 10, 10}));

    EffacerBoiteCollage();
    EXPECT_EQ(Base().NombreEntites(), 0u);
    EXPECT_EQ(CoinBoiteCollage(), (CadPoint3D{10, 10, 10})) << "still proposed as the paste origin";

    // The box's dotted linetype does not stick: an entity made next on a "_NC" layer is dashed.
    const CadHandle ecran = CreerCarre(0, 0, 0, 1);
    Base().AjouterEntite(ecran);
    // The entity carries no linetype of its own, so the trace takes the one of the layer it is put
    // on.
    Base().SetCalqueEntite(ecran, "L_ECRAN_NC");
    CadVue vue(Base(), 100, 100, {0, 0, 1, 1});
    vue.AjouterTousCalques();
    const std::vector<CadTrace> traces = vue.Traces(ecran);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].TypeLigne, "DASHED");
}

TEST_F(DessinCAO, ReinitialiserRendUneBaseVide) {
    double lx = 0, ly = 0;
    const std::array<CadPoint3D, 4> coins = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}};
    DessinerRepereLocal(coins, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, false, lx, ly);
    DessinerNord(30);
    DessinerBoiteCollage({0, 0, 0}, {1, 1, 1});
    AjouterLabel("b", "L_LABEL_BATIMENT", 0, 0, 0, 0, 1);
    ASSERT_GT(Base().NombreEntites(), 0u);

    ReinitialiserBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EXPECT_EQ(Base().NombreEntites(), 0u);
    EXPECT_EQ(Base().Calques().size(), 59u);
    EXPECT_EQ(Base().FenetresVue().size(), 4u);

    // The handles kept for the old database name other entities in the new one: erasing must
    // not delete them.
    AjouterLabel("s", "L_LABEL_SOURCE", 0, 0, 0, 0, 1);
    const CadHandle ligne = Base().CreerLigne({0, 0, 0}, {1, 1, 1});
    // Enough entities to take up the old handles: the frame kept 1 + 12, the arrow 1 + 4 and the
    // box 4, or 22 in all, and 4 label texts with 21 lines make 25.
    for (int i = 0; i < 20; ++i) Base().CreerLigne({0, 0, 0}, {1, 1, 1});
    Base().AjouterEntite(ligne);
    const size_t n = Base().NombreEntites();
    EffacerRepereLocal();
    EffacerNord();
    EffacerBoiteCollage();
    EXPECT_EQ(Base().NombreEntites(), n);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DessinCAO, SansBaseRienNEstAjoute) {
    DetruireBaseDessin();
    EXPECT_EQ(BaseDessin, nullptr);

    // Filled with 7 to show that the list is cleared, so a caller is not left with handles that
    // name nothing.
    CHandlesVues h = {7, 7, 7, 7};
    AjouterLabel("a", "L_LABEL_SOURCE", 0, 0, 0, 0, 1, &h);
    EXPECT_EQ(h, (CHandlesVues{}));
    EXPECT_EQ(CreerSphere(true, 0, 0, 0, 1), kCadAucun);
    EXPECT_EQ(CreerCube(0, 0, 0, 1), kCadAucun);
    EXPECT_EQ(CreerCarre(0, 0, 0, 1), kCadAucun);
    DessinerNord(0);
    DessinerBoiteCollage({0, 0, 0}, {1, 1, 1});
    DeplacerBoiteCollage({2, 2, 2});
    // The lengths of the frame do not need the drawing.
    double lx = 0, ly = 0;
    const std::array<CadPoint3D, 4> coins = {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}};
    DessinerRepereLocal(coins, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, true, lx, ly);
    EXPECT_DOUBLE_EQ(lx, 4);
    EXPECT_DOUBLE_EQ(ly, 3);
    EffacerRepereLocal();
    EffacerNord();
    EffacerBoiteCollage();
    EXPECT_TRUE(Messages().empty());

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EXPECT_EQ(Base().NombreEntites(), 0u);
}

TEST_F(DessinCAO, RenduDeLaVueDeDessus) {
    AssurerApplication();
    EchelleVue = 10;
    DessinerNord(90);                                              // (-5, 5) to (-5, 6), "Nord" at (-5.15, 6.18)
    AjouterLabel("BATIMENT", "L_LABEL_BATIMENT", 0, 0, 0, 0, 3);   // 0.86 high at the origin

    // 240 px for 12 units in both directions make 20 px per unit: the arrow, 1 long, covers about
    // 20 px, and the building label, 3 x 10 / 35 = 0.86 high, about 17.
    CadVue vue(Base(), 240, 240, {-8, -2, 4, 10});
    vue.AjouterTousCalques();
    ASSERT_TRUE(vue.ActiverFenetreVue("V_DESSUS", {-8, -2, 4, 10}));

    // Pixels of a colour inside the model rectangle of the top view.
    auto compter = [&](const QImage& image, CadPoint2D bas, CadPoint2D haut, auto&& garder) {
        const CadPoint2D a = vue.ModeleVersPixel({bas.x, bas.y, 0}), b = vue.ModeleVersPixel({haut.x, haut.y, 0});
        int n = 0;
        for (int y = static_cast<int>(b.y); y <= static_cast<int>(a.y); ++y)
            for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x)
                if (image.valid(x, y) && garder(QColor(image.pixel(x, y)))) ++n;
        return n;
    };
    const QColor repere = CouleurCad(84, CadPeintre::kFondVue);
    auto couleurRepere = [&](const QColor& c) { return c.rgb() == repere.rgb(); };
    auto sombre = [](const QColor& c) { return c.lightness() < 100; };
    auto dessine = [](const QColor& c) { return c != CadPeintre::kFondVue; };   // texts may be smoothed

    QImage image = CadPeintre::Rendre(vue);
    EXPECT_GT(compter(image, {-5.1, 5.1}, {-4.9, 5.9}, couleurRepere), 5) << "arrow";
    EXPECT_GT(compter(image, {-5.15, 6.18}, {-4.0, 6.6}, dessine), 5) << "arrow label";
    EXPECT_GT(compter(image, {0, 0}, {4, 0.9}, sombre), 20) << "building label";

    EffacerNord();
    image = CadPeintre::Rendre(vue);
    // This area takes in both arrow areas above, and any colour other than the background counts,
    // so a leftover of the arrow or of its smoothed label would show.
    EXPECT_EQ(compter(image, {-5.2, 5}, {-4.0, 6.6}, dessine), 0) << "arrow and its label erased";
}

}  // namespace
