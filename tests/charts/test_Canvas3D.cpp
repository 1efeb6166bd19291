#include "charts/Canvas3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include "RenduGraphe.h"
#include "support/ApplicationTest.h"

namespace {

using Point = Canvas3D::Point;

// Number of pixels of exactly that colour in the zone.
int Compter(const QImage& image, QRect zone, QColor couleur) {
    int n = 0;
    zone = zone.intersected(image.rect());
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (image.pixelColor(x, y) == couleur) ++n;
    return n;
}

// Number of dark grey or black pixels (the texts) in the zone.
int CompterSombres(const QImage& image, QRect zone) {
    int n = 0;
    zone = zone.intersected(image.rect());
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() < 160 && c.green() < 160 && c.blue() < 160) ++n;
    return n;
}

Canvas3D::OptionsVue Vue(int rotation, int elevation) {
    Canvas3D::OptionsVue v;
    v.Rotation = rotation;
    v.Elevation = elevation;
    return v;
}

// A filled square lying flat (canvas Y = 100, the floor), a red mast standing at its corner
// (X 50, Z -50), a yellow ball over one quarter and a text at its middle, drawn on a
// 200 x 200 panel.
void DessinerScene(Canvas3D& canvas) {
    canvas.SetStylo(kBleu, 1, 0);
    canvas.SetBrosse(kVert);
    canvas.Polygone({{50, 100, -50}, {150, 100, -50}, {150, 100, 50}, {50, 100, 50}});
    canvas.SetStylo(kRouge, 3, 0);
    canvas.Ligne({50, 100, -50}, {50, 0, -50});
    canvas.SetStylo(kJaune, 1, 0);
    canvas.SetBrosse(kJaune);
    canvas.Sphere({75, 100, -25}, 10);
    canvas.SetPolice(10, Canvas3D::kAlignCentre | Canvas3D::kAlignLigneDeBase);
    canvas.Texte({100, 100, 0}, "Hall");
}

QImage RendreParPng(Canvas3D& canvas, const QTemporaryDir& dossier, const QString& nom) {
    const QString chemin = dossier.filePath(nom);
    EXPECT_TRUE(canvas.RendreImage(200, 200).save(chemin, "PNG"));
    QImage relue(chemin);
    EXPECT_EQ(relue.size(), QSize(200, 200));
    return relue.convertToFormat(QImage::Format_RGB32);
}

TEST(Canvas3D, LaMemeSceneVueDeDessusPuisDeFace) {
    AssurerApplication();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    Canvas3D canvas;
    canvas.resize(200, 200);
    DessinerScene(canvas);
    const QColor rouge(255, 0, 0), vert(0, 255, 0), bleu(0, 0, 255), jaune(255, 255, 0);

    // From above the square fills the picture within the margin; the mast is a dot at the
    // lower left corner; the ball stands in the lower left quarter; the text at the middle.
    canvas.SetView3DOptions(Vue(0, 270));
    const QImage dessus = RendreParPng(canvas, dossier, "dessus.png");
    EXPECT_EQ(dessus.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(dessus.pixelColor(197, 100), QColor(Qt::white));
    EXPECT_EQ(dessus.pixelColor(150, 50), vert);
    EXPECT_EQ(dessus.pixelColor(50, 150), jaune);
    EXPECT_GT(Compter(dessus, QRect(0, 0, 200, 200), bleu), 4 * 150);      // the outline
    EXPECT_GT(CompterSombres(dessus, QRect(80, 85, 40, 20)), 10);           // "Hall"
    EXPECT_EQ(Compter(dessus, QRect(20, 0, 180, 180), rouge), 0);           // no mast seen

    // From the front the square is a line along the floor and the mast stands at the left.
    canvas.SetView3DOptions(Vue(0, 0));
    const QImage face = RendreParPng(canvas, dossier, "face.png");
    EXPECT_EQ(face.pixelColor(150, 50), QColor(Qt::white));
    EXPECT_GT(Compter(face, QRect(0, 20, 40, 100), rouge), 100);            // the mast's height
    EXPECT_EQ(Compter(face, QRect(40, 0, 160, 150), rouge), 0);
    EXPECT_GT(Compter(face, QRect(100, 150, 100, 50), bleu), 0);            // the floor line
    EXPECT_EQ(Compter(face, QRect(0, 0, 200, 140), bleu), 0);
    EXPECT_GT(Compter(face, QRect(30, 140, 60, 60), jaune), 200);           // the ball on the floor
}

TEST(Canvas3D, UnDessinPourUnePetiteTailleSuitUneImagePlusGrande) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(100, 100);
    canvas.SetStylo(kRouge, 1, 0);
    canvas.Ligne({10, 50, 0}, {90, 50, 0});
    canvas.Ligne({10, 40, 0}, {10, 60, 0});   // gives the drawing some height

    // Four times the size: the line is framed the same and four times as thick.
    for (int cote : {100, 400}) {
        SCOPED_TRACE(cote);
        const QImage image = canvas.RendreImage(cote, cote);
        const int epaisseur = Compter(image, QRect(cote * 3 / 4, 0, 1, cote), QColor(255, 0, 0));
        EXPECT_EQ(epaisseur, cote / 100);
        EXPECT_EQ(image.pixelColor(cote / 2, cote / 4), QColor(Qt::white));
    }
}

TEST(Canvas3D, LesTextesRestentDansLImage) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(200, 100);
    canvas.SetStylo(kRouge, 1, 0);
    canvas.Ligne({0, 50, 0}, {100, 50, 0});
    // Right-aligned at the left end: without the texts in the framing it would be cut off.
    canvas.SetPolice(12, Canvas3D::kAlignDroite);
    canvas.Texte({0, 50, 0}, "Graduation 10");
    const QImage image = canvas.RendreImage(200, 100);
    EXPECT_EQ(CompterSombres(image, QRect(0, 0, 3, 100)), 0);
    EXPECT_GT(CompterSombres(image, QRect(3, 0, 100, 100)), 20);
    EXPECT_GT(Compter(image, QRect(0, 0, 200, 100), QColor(255, 0, 0)), 40);
}

// A window's paint handler redraws for the surface being painted, on a cleared list.
TEST(Canvas3D, LeGestionnaireDePeintureRedessinePourLaSurface) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(400, 400);
    canvas.Ligne({0, 0, 0}, {1, 1, 0});   // replaced by what the handler draws
    std::vector<QSize> tailles;
    QObject::connect(&canvas, &Canvas3D::Paint, [&] {
        tailles.push_back(canvas.TailleDessin());
        canvas.SetStylo(kBleu, 1, 0);
        canvas.Ligne({0, 10, 0}, {double(canvas.TailleDessin().width()), 10, 0});
    });
    canvas.RendreImage(800, 600);
    canvas.RendreImage(300, 100);
    EXPECT_EQ(tailles, (std::vector<QSize>{{800, 600}, {300, 100}}));
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    EXPECT_EQ(canvas.Primitives()[0].points[1], (Point{300, 10, 0}));
    EXPECT_EQ(canvas.TailleDessin(), QSize(400, 400));   // the panel's own size again
}

// The windows set the view in their paint handler; on screen that must not ask for another
// paint, or the panel would repaint without end.
TEST(Canvas3D, RegleLaVuePendantLaPeintureSansRepeindreSansFin) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(100, 100);
    int peintures = 0;
    QObject::connect(&canvas, &Canvas3D::Paint, [&] {
        ++peintures;
        Canvas3D::OptionsVue vue = canvas.View3DOptions();
        vue.Elevation = 320 + peintures % 2;   // a different view at every paint
        canvas.SetView3DOptions(vue);
        canvas.Ligne({0, 0, 0}, {100, 100, 0});
    });
    canvas.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_GE(peintures, 1);
    EXPECT_LE(peintures, 3);
}

// Where the view puts a panel point before framing: the conventions the drawing of flat
// pictures relies on. The panel is 200 x 100, so its centre of rotation is (100, 50, 0).
TEST(Canvas3D, PositionSelonLaVue) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(200, 100);
    const Point p{110, 30, 30};   // 10 right of the centre, 20 up, 30 deep
    struct Cas {
        const char* nom;
        Canvas3D::OptionsVue vue;
        QPoint attendu;
    };
    Canvas3D::OptionsVue zoom = Vue(0, 0), decale = Vue(0, 0), oblique = Vue(0, 0);
    zoom.Zoom = 200;
    decale.DecalageHorizontal = 5;
    decale.DecalageVertical = -5;
    oblique.Orthogonal = true;
    const Cas cas[] = {
        {"de face: la profondeur disparait", Vue(0, 0), {110, 30}},
        {"de dessus: la profondeur monte", Vue(0, 270), {110, 20}},
        {"de cote: la profondeur va a droite", Vue(270, 0), {130, 30}},
        {"zoom 200 autour du centre", zoom, {120, 10}},
        {"decalages en pixels", decale, {115, 25}},
        {"oblique a 45 degres", oblique, {131, 9}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        canvas.SetView3DOptions(c.vue);
        EXPECT_EQ(canvas.Calculate3DPosition(p), c.attendu);
    }
}

TEST(Canvas3D, CouleursWindows) {
    struct Cas {
        int windows;
        bool dessinee;
        QColor qt;
    };
    const Cas cas[] = {
        {0x0000FF, true, QColor(255, 0, 0)},
        {0xFF0000, true, QColor(0, 0, 255)},
        {0x336699, true, QColor(0x99, 0x66, 0x33)},
        {Canvas3D::kCouleurAucune, false, QColor()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.windows);
        QColor qt;
        EXPECT_EQ(Canvas3D::CouleurQt(c.windows, qt), c.dessinee);
        if (c.dessinee) {
            EXPECT_EQ(qt, c.qt);
        }
    }
}

TEST(Canvas3D, StyloEtBrosseAucuneNeDessinentRien) {
    AssurerApplication();
    Canvas3D canvas;
    canvas.resize(100, 100);
    canvas.SetStylo(Canvas3D::kCouleurAucune, 3, 0);
    canvas.SetBrosse(Canvas3D::kCouleurAucune);
    canvas.Polygone({{10, 10, 0}, {90, 10, 0}, {90, 90, 0}});
    canvas.Sphere({50, 50, 0}, 20);
    canvas.SetStylo(kRouge, 3, 5);   // style 5: no pen either
    canvas.Ligne({10, 90, 0}, {90, 10, 0});
    const QImage image = canvas.RendreImage(100, 100);
    EXPECT_EQ(Compter(image, image.rect(), QColor(Qt::white)), 100 * 100);
}

}  // namespace
