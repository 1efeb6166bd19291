/*
 * Checks a 3-D drawing module by reading back the primitives it records on a 400 x 400 canvas, and
 * once by counting pixels of the rendered image. The fixture sets the canvas's angles, empties it
 * and hands it to InitialiserCanvas3D, which works out the view and the scale; the tracing
 * functions take no canvas argument and use that state. The state belongs to the module, not to
 * the fixture, so a test has to prepare the canvas before it traces.
 */
#include "core/Dessin3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "charts/Canvas3D.h"
#include "support/ApplicationTest.h"

namespace {

// The model's own point type stands in here: anything with x, y and z.
struct CPointTest {
    double x, y, z;
};

using Genre = Canvas3D::Primitive::Genre;

class Dessin3D : public ::testing::Test {
protected:
    Dessin3D() { canvas.resize(400, 400); }

    // The angles must be in the canvas before InitialiserCanvas3D runs, because the view and the
    // scale are derived from them. Starting from the options already there changes these two and
    // keeps the rest.
    void Preparer(int rotation, int elevation, double l1, double l2, double l3) {
        Canvas3D::OptionsVue vue = canvas.View3DOptions();
        vue.Rotation = rotation;
        vue.Elevation = elevation;
        canvas.SetView3DOptions(vue);
        canvas.Effacer();
        InitialiserCanvas3D(&canvas, 400, 400, l1, l2, l3);
    }

    size_t Nombre(Genre genre) const {
        size_t n = 0;
        for (const Canvas3D::Primitive& p : canvas.Primitives()) n += p.genre == genre;
        return n;
    }

    std::vector<std::string> Textes() const {
        std::vector<std::string> textes;
        for (const Canvas3D::Primitive& p : canvas.Primitives())
            if (p.genre == Genre::Texte) textes.push_back(p.texte);
        return textes;
    }

    // Cuts the projected point to whole numbers before turning it into a screen position, as the
    // traced lines do, so the answer is about the pixel that would be drawn. Both borders count as
    // inside: 400 passes, 401 does not.
    bool DansLePanneau(const CPointModele3D& p) const {
        const Canvas3D::Point q = ProjeterPoint3D(p);
        const QPoint ecran = canvas.Calculate3DPosition({std::trunc(q.x), std::trunc(q.y), std::trunc(q.z)});
        return ecran.x() >= 0 && ecran.x() <= 400 && ecran.y() >= 0 && ecran.y() <= 400;
    }

    struct CApplication {
        CApplication() { AssurerApplication(); }
    } application;   // before the panel
    Canvas3D canvas;
};

TEST_F(Dessin3D, LaVueSeLitDesAnglesDuPanneauEtSeGardeSinon) {
    struct Cas {
        const char* nom;
        int rotation, elevation, vue;
    };
    // The order matters: the second and the last case match no named view and expect the one left
    // by the case before them.
    const Cas cas[] = {
        {"dessus", 0, 270, kVue3DDessus},
        {"3D: la vue precedente reste", 335, 320, kVue3DDessus},
        {"cote", 270, 0, kVue3DCote},
        {"face", 0, 0, kVue3DFace},
        {"angle quelconque", 45, 10, kVue3DFace},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Preparer(c.rotation, c.elevation, 10, 5, 0);
        EXPECT_EQ(EtatDessin3D().Vue, c.vue);
    }
    // Each picture starts with the default text and pen.
    SetTexte3D(2, 14);
    SetStylo3D(0, 1, 2);
    Preparer(0, 270, 10, 5, 0);
    const CEtatDessin3D& e = EtatDessin3D();
    EXPECT_EQ(e.AlignementTexte, 0);
    EXPECT_EQ(e.TailleTexte, 10);
    EXPECT_EQ(e.CouleurStylo, 0xFF0000);
    EXPECT_EQ(e.LargeurStylo, 2);
    EXPECT_EQ(e.StyleStylo, 0);
    EXPECT_DOUBLE_EQ(e.UniteTexte, 0.4);
}

TEST_F(Dessin3D, EchelleLaPlusGrandeQuiTientVueDeDessus) {
    // 10 x 5 m in 400 x 400: base 40 px/m. At 99 % the corner (10.1, 5.1) would land on
    // x = 401; at 98 % on x = 399.
    Preparer(0, 270, 10, 5, 0);
    // Measured from the middle of the building at x = 5 and of the panel at 200, the corner lies
    // 5.1 x 39.6 = 201.96 away at 99 %, which cuts to 401, and 5.1 x 39.2 = 199.92 away at 98 %,
    // which cuts to 399.
    EXPECT_NEAR(EtatDessin3D().Echelle, 39.2, 1e-9);
    EXPECT_TRUE(DansLePanneau({10.1, 5.1, 0}));
    EXPECT_TRUE(DansLePanneau({-0.1, -0.1, 0}));
}

TEST_F(Dessin3D, EchelleEn3DGardeLeBatimentDansLePanneau) {
    Preparer(335, 320, 20, 10, 5);
    // Half of the base scale, 10 px/m here. Without this bound the corner checks below would also
    // pass for a picture shrunk to a dot.
    EXPECT_GT(EtatDessin3D().Echelle, 0.5 * 400 / 20);
    for (double x : {0.0, 20.0})
        for (double y : {0.0, 10.0})
            for (double z : {0.0, 5.0}) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                EXPECT_TRUE(DansLePanneau({x, y, z}));
            }
}

TEST_F(Dessin3D, UneImageQuiNeTientPasSeDessineA1PourCent) {
    // Side view of a building 4 m deep and 10 m high: the test corner (4.1, 10.1, 0) stays out
    // at every scale, so the picture is drawn at 1 % of base 400 / 10.
    Preparer(270, 0, 4, 10, 0);
    EXPECT_NEAR(EtatDessin3D().Echelle, 0.4, 1e-12);
    EXPECT_FALSE(DansLePanneau({4.1, 10.1, 0}));
}

TEST_F(Dessin3D, SansEtendueNiTailleLEchelleEstNulle) {
    Preparer(0, 270, 0, 0, 0);
    EXPECT_EQ(EtatDessin3D().Echelle, 0);
    // Two points give two segments, there and back. At scale 0 even 1e300 comes to 0, so the huge
    // point lands on x = 200 instead of overflowing.
    TracerPolygone3D({{1e300, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(canvas.Primitives().size(), 2u);
    EXPECT_EQ(canvas.Primitives()[0].points[0], (Canvas3D::Point{200, 0, 0}));
    InitialiserCanvas3D(&canvas, 0, 400, 10, 5, 0);
    EXPECT_EQ(EtatDessin3D().Echelle, 0);
}

TEST_F(Dessin3D, PolygoneFermeSegmentParSegment) {
    const CPointTest a{0, 0, 0}, b{10, 0, 0}, c{10, 5, 0}, d{0, 5, 0};
    struct Cas {
        const char* nom;
        std::vector<CPointTest> points;
        std::vector<std::pair<int, int>> segments;   // indices of the ends
    };
    // From two points on, n points give n segments because the last one returns to the first; a
    // single point has nothing to join.
    const Cas cas[] = {
        {"aucun point", {}, {}},
        {"un point", {a}, {}},
        {"deux points: le segment deux fois", {a, b}, {{0, 1}, {1, 0}}},
        {"quatre points", {a, b, c, d}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Preparer(0, 270, 10, 5, 0);
        TracerPolygone3D(k.points);
        const auto& lignes = canvas.Primitives();
        ASSERT_EQ(lignes.size(), k.segments.size());
        for (size_t i = 0; i < lignes.size(); ++i) {
            const CPointTest& debut = k.points[k.segments[i].first];
            const CPointTest& fin = k.points[k.segments[i].second];
            EXPECT_EQ(lignes[i].genre, Genre::Ligne);
            EXPECT_EQ(lignes[i].points[0].x, std::trunc(ProjeterPoint3D(debut).x));
            EXPECT_EQ(lignes[i].points[1].y, std::trunc(ProjeterPoint3D(fin).y));
        }
    }
}

TEST_F(Dessin3D, LigneAuStyloCourantEnPixelsEntiers) {
    Preparer(0, 0, 10, 5, 0);
    SetStylo3D(0x8000, 1, 2);
    TracerLigne3D(CPointTest{0.33, 1.7, 2.9}, CPointTest{9.99, 0, -0.01});
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    const Canvas3D::Primitive& l = canvas.Primitives()[0];
    EXPECT_EQ(l.stylo, (Canvas3D::Stylo{0x8000, 1, 2}));
    for (const Canvas3D::Point& p : l.points)
        for (double v : {p.x, p.y, p.z}) EXPECT_EQ(v, std::trunc(v));
    const Canvas3D::Point brut = ProjeterPoint3D(CPointTest{0.33, 1.7, 2.9});
    EXPECT_EQ(l.points[0], (Canvas3D::Point{std::trunc(brut.x), std::trunc(brut.y), std::trunc(brut.z)}));
    EXPECT_NE(brut.x, std::trunc(brut.x));   // the case does truncate something
}

TEST_F(Dessin3D, LesCouleursWindowsArriventEnRvb) {
    struct Cas {
        const char* nom;
        int couleur;
        QColor rvb;   // invalid: nothing drawn
    };
    // The colour integers hold blue in the high byte and red in the low one: 0x336699 is red 0x99,
    // green 0x66, blue 0x33.
    const Cas cas[] = {
        {"rouge 255", 255, QColor(255, 0, 0)},
        {"bleu 0xFF0000", 0xFF0000, QColor(0, 0, 255)},
        {"vert 0x8000", 0x8000, QColor(0, 128, 0)},
        {"0x336699", 0x336699, QColor(0x99, 0x66, 0x33)},
        {"aucune", 0x1FFFFFFF, QColor()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Preparer(0, 270, 10, 5, 0);
        SetStylo3D(c.couleur, 3, 0);
        TracerPolygone3D({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
        const QImage image = canvas.RendreImage(400, 400);
        int traces = 0, autres = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p == QColor(Qt::white)) continue;
                (c.rvb.isValid() && p == c.rvb ? traces : autres) += 1;
            }
        // A pixel that is neither white nor the exact pen colour is counted here, so smoothed
        // edges would fail the test; in the case without a colour, so would any line at all.
        EXPECT_EQ(autres, 0);
        if (c.rvb.isValid()) {
            // The outline is 10 + 5 + 10 + 5 = 30 m long, 1176 px at 39.2 px/m, so a line one
            // pixel wide would stay short of 1200: the thickness of the pen is checked too.
            EXPECT_GT(traces, 4 * 300);
        }
    }
}

TEST_F(Dessin3D, SphereAplatieOuPleine) {
    Preparer(0, 270, 10, 5, 0);
    // The 2 is a diameter, hence the radius of 1 that puts the first point at x = 5 + 1 = 6. The
    // flat form is one circle of 12 segments, the full one 9 times as many, or 108 lines.
    TracerSphere3D(CPointTest{5, 2.5, 0}, 2, false);
    EXPECT_EQ(Nombre(Genre::Ligne), 12u);
    // The first point of the circle lies one radius along x.
    EXPECT_EQ(canvas.Primitives()[0].points[0].x, std::trunc(ProjeterPoint3D(CPointTest{6, 2.5, 0}).x));
    canvas.Effacer();
    TracerSphere3D(CPointTest{5, 2.5, 0}, 2, true);
    EXPECT_EQ(Nombre(Genre::Ligne), 9u * 12u);
}

TEST_F(Dessin3D, TexteALaTailleFoisUnite) {
    Preparer(0, 270, 10, 5, 0);
    SetTexte3D(2, 14);
    EcrireTexte3D(CPointTest{1, 1, 0}, "Nord");
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    const Canvas3D::Primitive& t = canvas.Primitives()[0];
    EXPECT_EQ(t.texte, "Nord");
    EXPECT_EQ(t.taillePolice, 5);   // trunc(14 x 0.4)
    EXPECT_EQ(t.alignement, 2);
}

TEST_F(Dessin3D, GraduationsDesAxes) {
    struct Cas {
        double etendue;
        std::vector<std::string> valeurs;
    };
    // The step grows with the extent: 5 for 9, 10 for 12 and 15, 20 for 150. The end itself is
    // labelled, and a tick exactly half a step before it stays, as 10 before 15 and 140 before
    // 150.
    const Cas cas[] = {
        {12, {"12"}},   // 10 is closer than half a step to the end
        {15, {"10", "15"}},
        {9, {"5", "9"}},
        {150, {"20", "40", "60", "80", "100", "120", "140", "150"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.etendue);
        Preparer(335, 320, c.etendue, c.etendue, c.etendue);
        TracerAxes3D(c.etendue, c.etendue, c.etendue);
        std::vector<std::string> attendus = {"X", "Y", "Z", "0"};
        for (int axe = 0; axe < 3; ++axe) attendus.insert(attendus.end(), c.valeurs.begin(), c.valeurs.end());
        EXPECT_EQ(Textes(), attendus);
        // Three axes, three arrow heads of three sides, one tick per value and axis.
        EXPECT_EQ(Nombre(Genre::Ligne), 3 + 9 + 3 * c.valeurs.size());
    }
}

TEST_F(Dessin3D, SansPanneauRienNEstDessine) {
    Preparer(0, 270, 10, 5, 0);
    // Drops the canvas the module was holding; the calls that follow must draw nothing rather than
    // go on with the previous one.
    InitialiserCanvas3D(nullptr, 400, 400, 10, 5, 0);
    TracerAxes3D(10, 5, 0);
    TracerSphere3D(CPointTest{1, 1, 1}, 1, true);
    EXPECT_TRUE(canvas.Primitives().empty());
}

}  // namespace
