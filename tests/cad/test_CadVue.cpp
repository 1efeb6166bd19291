#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BaseDessinTest.h"
#include "CadTestOutils.h"
#include "cad/CadVue.h"

namespace {

class VueDessus : public testing::Test {
protected:
    // A top view of 200 x 100 pixels showing (0, 0)-(10, 10): 10 pixels per unit, centre (5, 5).
    VueDessus() : vue(base, 200, 100, {0, 0, 1, 1}) {
        CreerCalquesEtVues(base);
        vue.AjouterTousCalques();
        vue.ActiverFenetreVue("V_DESSUS", {0, 0, 10, 10});
    }

    CadBase base;
    CadVue vue;
};

}  // namespace

TEST_F(VueDessus, ProjectionsDesQuatreFenetres) {
    struct Cas {
        const char* vue;
        CadPoint3D p;
        CadPoint2D uv;
    };
    const Cas cas[] = {
        {"V_DESSUS", {1, 2, 3}, {1, 2}},
        {"V_FACE", {1, 2, 3}, {1, 3}},
        {"V_DROITE", {1, 2, 3}, {2, 3}},
        // Axonometric from azimuth 300 degrees, 45 degrees up: X runs right and down, Y right
        // and up, Z straight up.
        {"V_3D", {1, 0, 0}, {0.8660254, -0.3535534}},
        {"V_3D", {0, 1, 0}, {0.5, 0.6123724}},
        {"V_3D", {0, 0, 1}, {0, 0.7071068}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vue);
        ASSERT_TRUE(vue.ActiverFenetreVue(c.vue, {-1, -1, 11, 11}));
        EXPECT_EQ(vue.IndiceFenetreVue(), base.IndiceFenetreVue(c.vue));
        EXPECT_EQ(base.FenetresVue()[static_cast<size_t>(vue.IndiceFenetreVue())].Fenetre, (CadRect2D{-1, -1, 11, 11}));
        EXPECT_TRUE(PointsProches(vue.ModeleVersVue(c.p), c.uv, 1e-7));
    }
    EXPECT_FALSE(vue.ActiverFenetreVue("V_AUTRE", {0, 0, 1, 1}));
    EXPECT_FALSE(vue.ActiverFenetreVue("V_FACE", {0, 0, 0, 0})) << "empty window";
    EXPECT_EQ(vue.IndiceFenetreVue(), base.IndiceFenetreVue("V_3D"));
}

TEST_F(VueDessus, PixelsEtCoordonneesDeVue) {
    EXPECT_DOUBLE_EQ(vue.Echelle(), 10);
    EXPECT_TRUE(PointsProches(vue.PixelVersVue(100, 50), {5, 5}));
    EXPECT_TRUE(PointsProches(vue.PixelVersVue(0, 0), {-5, 10}));
    EXPECT_TRUE(PointsProches(vue.VueVersPixel({15, 0}), {200, 100}));
    EXPECT_TRUE(PointsProches(vue.ModeleVersPixel({2, 3, 99}), {70, 70}));
    EXPECT_TRUE(PointsProches(vue.VueVersModele({2, 3}), {2, 3, 0}));
    EXPECT_EQ(vue.FenetreAffichee(), (CadRect2D{-5, 0, 15, 10}));

    // Resizing keeps the centre and the height shown; the width follows.
    vue.Redimensionner(400, 100);
    EXPECT_EQ(vue.FenetreAffichee(), (CadRect2D{-15, 0, 25, 10}));
}

TEST_F(VueDessus, ZoomRectangleGardeLeMilieuEtLaHauteur) {
    struct Cas {
        const char* nom;
        double x1, y1, x2, y2;
        bool accepte;
        CadPoint2D centre;
        double hauteur;
    };
    const Cas cas[] = {
        {"bande quelconque", 20, 10, 60, 30, true, {-1, 8}, 2},
        {"coins dans l'autre ordre", 60, 30, 20, 10, true, {-1, 8}, 2},
        {"bande etroite de toute la hauteur: l'echelle reste", 90, 0, 110, 100, true, {5, 5}, 10},
        // (0, 0)-(0.55 w, h) keeps the scale and brings the point shown at 0.275 w to the middle.
        {"bande de toute la hauteur a gauche", 0, 0, 110, 100, true, {0.5, 5}, 10},
        {"bande sans hauteur", 10, 20, 50, 20, false, {5, 5}, 10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CadVue v = vue;
        const CadPoint2D milieuAvant = v.PixelVersVue((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
        EXPECT_EQ(v.ZoomRectangle(c.x1, c.y1, c.x2, c.y2), c.accepte);
        EXPECT_TRUE(PointsProches(v.Centre(), c.centre));
        EXPECT_DOUBLE_EQ(v.HauteurVue(), c.hauteur);
        if (c.accepte) {
            EXPECT_TRUE(PointsProches(v.VueVersPixel(milieuAvant), {100, 50}));
        }
    }
}

TEST_F(VueDessus, ZoomParFacteurAutourDUnPoint) {
    const CadPoint2D q = vue.PixelVersVue(30, 70);
    ASSERT_TRUE(vue.ZoomFacteur(std::sqrt(2.0), 30, 70));
    EXPECT_NEAR(vue.Echelle(), 10 * std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(PointsProches(vue.PixelVersVue(30, 70), q, 1e-12));
    ASSERT_TRUE(vue.ZoomFacteur(1 / std::sqrt(2.0), 100, 50));
    EXPECT_NEAR(vue.Echelle(), 10, 1e-12);

    const CadVue avant = vue;
    EXPECT_FALSE(vue.ZoomFacteur(0, 10, 10));
    EXPECT_FALSE(vue.ZoomFacteur(-2, 10, 10));
    EXPECT_EQ(vue.Centre(), avant.Centre());
    EXPECT_EQ(vue.HauteurVue(), avant.HauteurVue());
}

TEST_F(VueDessus, ZoomEtendueSurCeQueLaVueDessine) {
    EXPECT_FALSE(vue.ZoomEtendue()) << "nothing drawn";
    const std::vector<CadPoint3D> carre = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    Dessiner(base, base.CreerPolyligne(9, carre), "L_BATIMENT");
    // Far away, but on a layer this view does not show: it must not count.
    Dessiner(base, base.CreerLigne({500, 500, 0}, {600, 600, 0}), "L_SOURCE");
    vue.AfficherCalque("L_SOURCE", false);

    ASSERT_TRUE(vue.ZoomEtendue());
    EXPECT_TRUE(PointsProches(vue.Centre(), {5, 5}));
    // The square fills the height but for 5 % at the top and the bottom.
    EXPECT_TRUE(PointsProches(vue.ModeleVersPixel({0, 0, 0}), {55, 95}, 1e-9));
    EXPECT_TRUE(PointsProches(vue.ModeleVersPixel({10, 10, 0}), {145, 5}, 1e-9));
}

// A text of screen height keeps its pixels at any zoom and in any view, upright and face on,
// where a model text shrinks with the zoom and lies in its plane, sheared in the 3-D view.
TEST_F(VueDessus, TexteALaHauteurEcran) {
    const CadHandle h = Dessiner(base, base.CreerTexte({2, 3, 0}, "X", 20), "L_LABEL_FACE");
    base.SetNormaleTexte(h, {0, -1, 0});
    ASSERT_TRUE(base.SetHauteurEcranTexte(h, true));
    EXPECT_FALSE(base.SetHauteurEcranTexte(base.CreerLigne({0, 0, 0}, {1, 0, 0}), true)) << "not a text";
    auto pixelsDeHaut = [](const CadVue& v, const CadTrace& t) {
        return t.Hauteur * std::hypot(t.AxeY.x, t.AxeY.y) * v.Echelle();
    };
    for (const char* fenetre : {"V_FACE", "V_3D"})
        for (double zoom : {1.0, 4.0}) {
            SCOPED_TRACE(std::string(fenetre) + " zoom " + std::to_string(zoom));
            CadVue v = vue;
            ASSERT_TRUE(v.ActiverFenetreVue(fenetre, {0, 0, 10, 10}));
            ASSERT_TRUE(v.ZoomFacteur(zoom, 0, 0));
            const std::vector<CadTrace> traces = v.Traces(h);
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_TRUE(traces[0].HauteurEcran);
            EXPECT_NEAR(pixelsDeHaut(v, traces[0]), 20, 1e-9);
            EXPECT_TRUE(PointsProches(traces[0].AxeX, {1, 0}));
            EXPECT_TRUE(PointsProches(traces[0].AxeY, {0, 1}));
            EXPECT_TRUE(PointsProches(traces[0].Origine, v.ModeleVersVue({2, 0, 3}), 1e-9));
        }

    // The same text in model units, in the 3-D view.
    base.SetHauteurEcranTexte(h, false);
    ASSERT_TRUE(vue.ActiverFenetreVue("V_3D", {0, 0, 10, 10}));
    const CadTrace modele = vue.Traces(h)[0];
    EXPECT_FALSE(modele.HauteurEcran);
    EXPECT_DOUBLE_EQ(modele.Hauteur, 20);
    EXPECT_LT(std::hypot(modele.AxeY.x, modele.AxeY.y), 0.99) << "seen at a slant";
}

// Zoom Extents makes room for texts of screen height at the scale it picks, whatever the zoom
// it starts from: a label 10 pixels high at the top right corner of a square limits the scale to
// 7 pixels a unit (5 units and 10 pixels above the middle fill the 45 pixels the margin leaves).
// A text taller than the window is left to stick out.
TEST_F(VueDessus, ZoomEtendueFaitPlaceAuxTextesEcran) {
    const std::vector<CadPoint3D> carre = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    Dessiner(base, base.CreerPolyligne(9, carre), "L_BATIMENT");
    const CadHandle label = Dessiner(base, base.CreerTexte({10, 10, 0}, "abcd", 10), "L_LABEL_DESSUS");
    base.SetHauteurEcranTexte(label, true);
    auto hautDuLabel = [this, label] { return vue.VueVersPixel(vue.Traces(label)[0].Points[3]).y; };
    struct Cas {
        const char* nom;
        double zoomAvant;
        std::optional<CadPoint2D> centre;
        CadPoint2D milieu;   // what shows at the window's middle
    };
    const Cas cas[] = {
        {"au milieu du dessin", 1, {}, {5, 5}},
        {"partant de loin", 0.01, {}, {5, 5}},
        {"partant de pres", 100, {}, {5, 5}},
        {"autour d'un centre donne", 1, CadPoint2D{4, 5}, {4, 5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(vue.ZoomFacteur(c.zoomAvant, 30, 20));
        ASSERT_TRUE(vue.ZoomEtendue(c.centre));
        EXPECT_NEAR(vue.Echelle(), 7, 1e-9);
        EXPECT_TRUE(PointsProches(vue.Centre(), c.milieu));
        EXPECT_NEAR(hautDuLabel(), 5, 1e-9);
    }

    const CadHandle geant = Dessiner(base, base.CreerTexte({0, 0, 0}, "G", 500), "L_LABEL_DESSUS");
    base.SetHauteurEcranTexte(geant, true);
    ASSERT_TRUE(vue.ZoomEtendue(CadPoint2D{5, 5}));
    EXPECT_NEAR(vue.Echelle(), 7, 1e-9);
}

TEST_F(VueDessus, CalquesDeLaVue) {
    const CadHandle h = Dessiner(base, base.CreerLigne({0, 0, 0}, {1, 1, 0}), "L_LABEL_FACE");
    EXPECT_TRUE(vue.ContientCalque("0"));
    EXPECT_TRUE(vue.EstVisible(h));
    EXPECT_TRUE(vue.AfficherCalque("L_LABEL_FACE", false));
    EXPECT_FALSE(vue.EstVisible(h));
    EXPECT_TRUE(vue.AfficherCalque("L_LABEL_FACE", true));
    EXPECT_TRUE(vue.RetirerCalque("L_LABEL_FACE"));
    EXPECT_FALSE(vue.EstVisible(h));
    EXPECT_FALSE(vue.AfficherCalque("L_LABEL_FACE", true)) << "no longer in this view's list";
    EXPECT_FALSE(vue.RetirerCalque("L_LABEL_FACE"));
    EXPECT_TRUE(vue.SetAttributCalque("0", 128));

    // Another view of the same database keeps its own list.
    CadVue autre(base, 100, 100, {0, 0, 10, 10});
    autre.AjouterTousCalques();
    EXPECT_TRUE(autre.EstVisible(h));

    // A layer made after the list was filled is not in it until the list is filled again.
    base.AjouterCalque(CadBase::CreerCalque("L_NOUVEAU"));
    base.SetCalqueEntite(h, "L_NOUVEAU");
    EXPECT_FALSE(autre.EstVisible(h));
    autre.AjouterTousCalques();
    EXPECT_TRUE(autre.EstVisible(h));
}

namespace {

// A top view of 200 x 200 pixels, 20 pixels per unit: model (x, y) shows at (20 x, 200 - 20 y).
class DesignationVueDessus : public testing::Test {
protected:
    DesignationVueDessus() : vue(base, 200, 200, {0, 0, 10, 10}) {
        CreerCalquesEtVues(base);
        vue.AjouterTousCalques();
        vue.ActiverFenetreVue("V_DESSUS", {0, 0, 10, 10});
        a = Dessiner(base, base.CreerLigne({1, 1, 0}, {1, 9, 0}), "L_BATIMENT");        // x = 20 px
        b = Dessiner(base, base.CreerLigne({3, 1, 0}, {3, 9, 0}), "L_BATIMENT");        // x = 60 px
        // A block drawn at (6, 6): its square spans pixels 120-160 across, 40-80 down.
        const std::vector<CadPoint3D> carre = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        const CadHandle membres[] = {base.CreerPolyligne(9, carre)};
        base.AjouterEntite(base.CreerBloc("bloc", {0, 0, 0}, membres));
        insert = Dessiner(base, base.CreerInsertion("bloc", {6, 6, 0}, {1, 1, 1}, 0, 1, 1), "L_SOURCE");
        // A text whose box spans about pixels 120-156 across, 160-180 down.
        texte = Dessiner(base, base.CreerTexte({6, 1, 0}, "abc", 1), "L_BATIMENT");
    }

    CadBase base;
    CadVue vue;
    CadHandle a = 0, b = 0, insert = 0, texte = 0;
};

}  // namespace

TEST_F(DesignationVueDessus, DesignerLePlusProche) {
    struct Cas {
        const char* nom;
        double x, y, ouverture;
        CadHandle attendu;
    };
    const Cas cas[] = {
        {"a 5 pixels de a", 25, 100, 8, a},
        {"a 5 pixels de b", 55, 100, 8, b},
        {"entre les deux, trop loin", 40, 100, 8, kCadAucun},
        {"a egale distance: le premier dessine", 40, 100, 25, a},
        {"au bord du carre de l'insertion", 121, 60, 8, insert},
        {"au milieu du carre: loin de son contour", 140, 60, 8, kCadAucun},
        {"dans la boite du texte", 130, 170, 8, texte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(vue.Designer(c.x, c.y, c.ouverture), c.attendu);
    }
    vue.AfficherCalque("L_BATIMENT", false);
    EXPECT_EQ(vue.Designer(25, 100), kCadAucun) << "a layer switched off cannot be picked";
}

TEST_F(DesignationVueDessus, SelectionParRectangle) {
    struct Cas {
        const char* nom;
        double x1, y1, x2, y2;
        std::vector<CadHandle> attendu;
    };
    const Cas cas[] = {
        {"les deux lignes entieres", 10, 10, 70, 190, {a, b}},
        {"les lignes a moitie dedans", 10, 10, 70, 100, {}},
        {"l'insertion, coins inverses", 170, 30, 110, 90, {insert}},
        {"tout", 0, 0, 200, 200, {a, b, insert, texte}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(vue.SelectionnerRectangle(c.x1, c.y1, c.x2, c.y2), c.attendu);
    }
}

namespace {

// Zoom Extents as it was first written, over every point of every entity drawn: the reference
// the layer boxes must agree with. Gives the centre and the height the view ends with.
std::optional<std::pair<CadPoint2D, double>> EtendueDeReference(const CadVue& vue) {
    struct Element {
        CadPoint2D Point;
        CadRect2D Pixels;
    };
    std::vector<Element> elements;
    const double echelle = vue.Echelle();
    for (CadHandle h : vue.Base().EntitesDessinees())
        for (const CadTrace& t : vue.Traces(h)) {
            if (!t.HauteurEcran) {
                for (const CadPoint2D& p : t.Points) elements.push_back({p, {}});
                continue;
            }
            Element e{t.Origine, {}};
            for (const CadPoint2D& p : t.Points) {
                const CadPoint2D d = echelle * (p - t.Origine);
                e.Pixels = {std::min(e.Pixels.xmin, d.x), std::min(e.Pixels.ymin, d.y), std::max(e.Pixels.xmax, d.x),
                            std::max(e.Pixels.ymax, d.y)};
            }
            elements.push_back(e);
        }
    if (elements.empty()) return {};
    CadRect2D r{elements[0].Point.x, elements[0].Point.y, elements[0].Point.x, elements[0].Point.y};
    for (const Element& e : elements)
        r = {std::min(r.xmin, e.Point.x), std::min(r.ymin, e.Point.y), std::max(r.xmax, e.Point.x),
             std::max(r.ymax, e.Point.y)};
    const CadPoint2D centre{(r.xmin + r.xmax) / 2, (r.ymin + r.ymax) / 2};
    const double limiteX = 0.45 * vue.Largeur(), limiteY = 0.45 * vue.Hauteur();
    double s = std::numeric_limits<double>::infinity();
    auto borner = [&s](double u, double a, double b, double limite) {
        if (u > 0 && b < limite) s = std::min(s, (limite - b) / u);
        if (u < 0 && a > -limite) s = std::min(s, (limite + a) / -u);
    };
    for (const Element& e : elements) {
        borner(e.Point.x - centre.x, e.Pixels.xmin, e.Pixels.xmax, limiteX);
        borner(e.Point.y - centre.y, e.Pixels.ymin, e.Pixels.ymax, limiteY);
    }
    return std::pair{centre, s > 0 && std::isfinite(s) ? vue.Hauteur() / s : vue.HauteurVue()};
}

// The box of what the view draws (on one layer, the entity's own), over every point of every
// entity drawn: the reference for what the view keeps.
std::optional<CadRect2D> BoiteDeReference(const CadVue& vue, std::string_view calque) {
    std::optional<CadRect2D> r;
    for (CadHandle h : vue.Base().EntitesDessinees()) {
        if (!calque.empty() && vue.Base().CalqueEntite(h) != calque) continue;
        for (const CadTrace& t : vue.Traces(h))
            for (const CadPoint2D& p : t.Points) {
                if (!r) r = CadRect2D{p.x, p.y, p.x, p.y};
                r = CadRect2D{std::min(r->xmin, p.x), std::min(r->ymin, p.y), std::max(r->xmax, p.x),
                              std::max(r->ymax, p.y)};
            }
    }
    return r;
}

}  // namespace

// What a view keeps of the drawing for Zoom Extents (its layers' boxes, its texts and inserts)
// must give the very zoom and extents the full walk gives, in the plan, front, side and 3-D views, as the
// drawing changes under views that stay open: entities added after a fit, deleted, moved to
// another layer or taken into a block, a layer hidden, a block added after its insert, a member
// deleted, a text changed, the window resized between two fits and the 3-D view turned.
TEST_F(VueDessus, ZoomEtendueParLesBoitesDesCalques) {
    const std::vector<CadPoint3D> carre = {{0, 0, 0}, {10, 0, 0}, {10, 10, 3}, {0, 10, 0}};
    Dessiner(base, base.CreerPolyligne(9, carre), "L_BATIMENT");
    Dessiner(base, base.CreerMaillageSphere({3, 4, 1}, 0.7, 16, 10), "L_SOURCE");
    const CadHandle loin = Dessiner(base, base.CreerLigne({-40.3, 2, 1}, {-3, 17.2, 9}), "L_SOURCE");
    const CadHandle boite = Dessiner(base, base.CreerMaillageBoite({12, -6, 2}, {3, 4, 5.5}), "L_ECRAN_NC");
    Dessiner(base, base.CreerTexte({1, 1, 0}, "Atelier", 0.8), "L_BATIMENT");
    const CadHandle label = Dessiner(base, base.CreerTexte({10, 10, 0}, "abcd", 10), "L_LABEL_DESSUS");
    base.SetHauteurEcranTexte(label, true);
    const CadHandle membre = base.CreerLigne({0, 0, 0}, {2, 1, 4});
    const CadHandle bloc = base.CreerBloc("B_MACHINE", {0, 0, 0}, std::vector<CadHandle>{membre});
    base.AjouterEntite(bloc);
    Dessiner(base, base.CreerInsertion("B_MACHINE", {20, 20, 0}, {1, 1, 1}, 0.5, 1, 1), "L_SOURCE");
    CadFenetreVue tournee = CadBase::CreerFenetreVue("V_3D_TOURNEE");
    tournee.Direction = SpherVersRect(1, 2.1, 1.1);
    ASSERT_TRUE(base.AjouterFenetreVue(tournee));

    // The views stay open from step to step, as the windows do; each step fits them, resizes them
    // and fits them again.
    std::vector<CadVue> vues;
    for (const char* fenetre : {"V_DESSUS", "V_FACE", "V_DROITE", "V_3D"}) {
        vues.push_back(vue);
        ASSERT_TRUE(vues.back().ActiverFenetreVue(fenetre, {0, 0, 3, 3}));
    }
    auto verifier = [&vues](const char* etape) {
        for (CadVue& v : vues)
            for (const auto& [largeur, hauteur] : {std::pair{200, 100}, std::pair{160, 130}}) {
                SCOPED_TRACE(std::string(etape) + ", vue " + std::to_string(v.IndiceFenetreVue()) + ", " +
                             std::to_string(largeur) + " x " + std::to_string(hauteur));
                v.Redimensionner(largeur, hauteur);
                for (const char* calque : {"", "L_BATIMENT", "L_SOURCE", "L_LABEL_3D", "L_LABEL_DESSUS"})
                    EXPECT_EQ(v.Etendue(calque), BoiteDeReference(v, calque)) << "layer " << calque;
                const auto attendu = EtendueDeReference(v);
                ASSERT_EQ(v.ZoomEtendue(), attendu.has_value());
                if (!attendu) continue;
                EXPECT_EQ(v.Centre(), attendu->first);
                EXPECT_EQ(v.HauteurVue(), attendu->second);
            }
    };
    auto afficher = [&vues](const char* calque, bool allume) {
        for (CadVue& v : vues) v.AfficherCalque(calque, allume);
    };
    verifier("tout dessine");
    Dessiner(base, base.CreerLigne({5, -30, -2}, {6, 31, 12}), "L_SOURCE");
    const CadHandle nord = Dessiner(base, base.CreerTexte({-20, 40, 0}, "Nord", 2), "L_LABEL_3D");
    const CadHandle x = Dessiner(base, base.CreerTexte({30, -5, 0}, "X", 8), "L_LABEL_3D");
    base.SetHauteurEcranTexte(x, true);
    verifier("des ajouts apres un ajustement");
    afficher("L_SOURCE", false);
    verifier("un calque eteint");
    afficher("L_SOURCE", true);
    ASSERT_TRUE(base.SupprimerEntite(loin));
    verifier("la ligne lointaine supprimee");
    ASSERT_TRUE(base.SetCalqueEntite(boite, "L_SELECTION"));
    afficher("L_SELECTION", false);
    verifier("la boite passee sur un calque eteint");
    EXPECT_FALSE(base.BoiteCalque("L_ECRAN_NC")) << "nothing left on the layer";
    EXPECT_EQ(base.BoiteCalque("L_SELECTION"), (CadBoite3D{{10.5, -8, -0.75}, {13.5, -4, 4.75}}));
    const CadHandle polyligne = base.EntitesDuCalque("L_BATIMENT").front();
    base.AjouterEntite(base.CreerBloc("B_BATIMENT", {0, 0, 0}, std::vector<CadHandle>{polyligne}));
    verifier("le batiment pris dans un bloc");

    // A block added after its insert, whose members lie on layer "0" (the insert's) or their own.
    Dessiner(base, base.CreerInsertion("B_TARDIF", {-30, -30, 5}, {2, 2, 2}, 1.2, 1, 1), "L_SOURCE");
    verifier("une insertion d'un bloc absent");
    const CadHandle pied = base.CreerLigne({0, 0, 0}, {0, 0, 6});
    const CadHandle repere = base.CreerTexte({1, 1, 0}, "M", 12);
    base.SetHauteurEcranTexte(repere, true);
    const CadHandle bras = base.CreerLigne({0, 0, 0}, {-9, 2, 1});
    base.SetCalqueEntite(bras, "L_LABEL_FACE");
    base.AjouterEntite(base.CreerBloc("B_TARDIF", {0, 0, 0}, std::vector<CadHandle>{pied, repere, bras}));
    verifier("le bloc ajoute apres son insertion");
    afficher("L_LABEL_FACE", false);
    verifier("le calque propre d'un membre eteint");
    afficher("L_LABEL_FACE", true);
    ASSERT_TRUE(base.SupprimerEntite(pied));
    verifier("un membre supprime");
    ASSERT_TRUE(base.SetCalqueEntite(bras, "L_SELECTION"));
    verifier("un membre passe sur un calque eteint");
    ASSERT_TRUE(base.SetHauteurEcranTexte(x, false));
    verifier("un texte a la hauteur du modele");
    ASSERT_TRUE(base.SetNormaleTexte(label, {0, -1, 0}));
    verifier("un texte dans un autre plan");
    ASSERT_TRUE(base.SupprimerEntite(nord));
    verifier("un texte supprime");
    ASSERT_TRUE(base.SupprimerEntite(bloc));
    verifier("un bloc supprime");

    // The 3-D view turned, then turned back.
    ASSERT_TRUE(vues[3].ActiverFenetreVue("V_3D_TOURNEE", {0, 0, 3, 3}));
    verifier("la vue 3D tournee");
    ASSERT_TRUE(vues[3].ActiverFenetreVue("V_3D", {0, 0, 3, 3}));
    verifier("la vue 3D revenue");
}
