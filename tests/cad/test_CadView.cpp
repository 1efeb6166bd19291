// Painting: the drawing through CadView and CadPeintre into images, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPolygonF>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseDessinTest.h"
#include "CadTestOutils.h"
#include "cad/CadCouleurs.h"
#include "cad/CadPeintre.h"
#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "support/ApplicationTest.h"

namespace {

const QColor kBleu(0, 0, 255), kRouge(255, 0, 0), kMagenta(255, 0, 255), kVert(0, 255, 0);
const QColor kFond = CadPeintre::kFondVue;

// The colour within one pixel of (x, y): rasterising may land a line on the next pixel.
testing::AssertionResult CouleurPres(const QImage& image, int x, int y, const QColor& couleur) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && QColor(image.pixel(x + dx, y + dy)) == couleur)
                return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no " << couleur.name().toStdString() << " near (" << x << ", " << y
                                       << "): " << QColor(image.pixel(x, y)).name().toStdString();
}

testing::AssertionResult Fond(const QImage& image, int x, int y) {
    if (QColor(image.pixel(x, y)) == kFond) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                       << QColor(image.pixel(x, y)).name().toStdString();
}

// Some clearly red pixel of a text inside the pixel rectangle.
testing::AssertionResult TexteRougeDans(const QImage& image, const QRect& zone) {
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            if (!image.valid(x, y)) continue;
            const QColor c(image.pixel(x, y));
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return testing::AssertionSuccess() << "red text at (" << x << ", " << y << ")";
        }
    return testing::AssertionFailure() << "no red text in the zone";
}

// The kit's four views of one small drawing: a 10 x 10 square of blue lines on the ground and a
// label "HV" of height 2 at (2, 3, 6), written in each view's own plane on its own layer, as the
// drawing adapter writes labels.
class Dessin : public testing::Test {
protected:
    void SetUp() override {
        AssurerApplication();
        CreerCalquesEtVues(base);
        const CadPoint3D c[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        for (int i = 0; i < 4; ++i) Dessiner(base, base.CreerLigne(c[i], c[(i + 1) % 4]), "L_BATIMENT");

        base.SetCouleurCourante(1);
        const struct {
            const char* suffixe;
            CadPoint3D normale, point;
        } labels[] = {
            {"_3D", {0, -1, 0}, {2, 6, -3}},
            {"_DESSUS", {0, 0, 1}, {2, 3, 6}},
            {"_FACE", {0, -1, 0}, {2, 6, -3}},
            {"_DROITE", {1, 0, 0}, {3, 6, 2}},
        };
        for (const auto& l : labels) {
            const CadHandle t = base.CreerTexte(l.point, "HV", 2);
            base.SetNormaleTexte(t, l.normale);
            Dessiner(base, t, std::string("L_LABEL") + l.suffixe);
            label[l.suffixe] = t;
        }
        base.SetCouleurCourante(kCadCouleurParCalque);
    }

    // A view of 240 x 240 pixels on (-1, -1)-(11, 11): 20 pixels per unit, view point (u, v)
    // at pixel (20 u + 20, 220 - 20 v). Only its own label layer is kept.
    std::unique_ptr<CadVue> Vue(const char* fenetre, const std::string& suffixe) {
        auto vue = std::make_unique<CadVue>(base, 240, 240, CadRect2D{-1, -1, 11, 11});
        vue->AjouterTousCalques();
        for (const char* s : {"_3D", "_DESSUS", "_FACE", "_DROITE"})
            if (suffixe != s) vue->RetirerCalque(std::string("L_LABEL") + s);
        vue->ActiverFenetreVue(fenetre, {-1, -1, 11, 11});
        vue->SetRemplissage(false);
        return vue;
    }

    CadBase base;
    std::map<std::string, CadHandle> label;
};

}  // namespace

TEST_F(Dessin, QuatreProjectionsPeintesParLeWidget) {
    struct Cas {
        const char* fenetre;
        const char* suffixe;
        std::vector<QPoint> traits;   // on a blue line
        std::vector<QPoint> vides;    // background
        QRect texte;                  // where the label's letters are, whatever the family
    };
    // A label 40 px high is about 80 px wide: the letters' widths differ by a few pixels from one
    // interface family to another (on the top view, Liberation Sans's end at 139, DejaVu Sans's and
    // Noto Sans's within 138).
    const Cas cas[] = {
        // Top: the square itself, the label lying flat at (2, 3).
        {"V_DESSUS", "_DESSUS", {{120, 220}, {20, 120}, {220, 120}, {120, 20}}, {{160, 160}, {230, 230}},
         QRect(QPoint(58, 118), QPoint(142, 162))},
        // Front: the square seen edge-on along z = 0, the label standing at (x, z) = (2, 6).
        {"V_FACE", "_FACE", {{40, 220}, {200, 220}}, {{120, 120}, {160, 60}, {120, 200}},
         QRect(QPoint(58, 58), QPoint(142, 102))},
        // Right side: the square edge-on along y, the label at (y, z) = (3, 6).
        {"V_DROITE", "_DROITE", {{40, 220}, {200, 220}}, {{120, 140}, {180, 60}, {120, 200}},
         QRect(QPoint(78, 58), QPoint(162, 102))},
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre);
        CadView widget;
        widget.resize(240, 240);
        widget.AttacherVue(Vue(c.fenetre, c.suffixe));
        const QImage image = widget.grab().toImage();
        ASSERT_EQ(image.size(), QSize(240, 240));
        const QString fichier = dossier.filePath(QString("vue%1.png").arg(c.suffixe));
        ASSERT_TRUE(image.save(fichier));
        ASSERT_FALSE(QImage(fichier).isNull());

        for (const QPoint& p : c.traits) EXPECT_TRUE(CouleurPres(image, p.x(), p.y(), kBleu));
        for (const QPoint& p : c.vides) EXPECT_TRUE(Fond(image, p.x(), p.y()));
        EXPECT_TRUE(TexteRougeDans(image, c.texte));
        // Nothing of the text outside its place (the lines are blue, not red).
        QImage sansTexte = image.copy();
        for (int y = c.texte.top(); y <= c.texte.bottom(); ++y)
            for (int x = c.texte.left(); x <= c.texte.right(); ++x) sansTexte.setPixel(x, y, kFond.rgb());
        EXPECT_FALSE(TexteRougeDans(sansTexte, sansTexte.rect()));
    }
}

TEST_F(Dessin, VueAxonometriqueDansUneImage) {
    std::unique_ptr<CadVue> vue = Vue("V_3D", "_3D");
    ASSERT_TRUE(vue->ZoomEtendue());
    const QImage image = CadPeintre::Rendre(*vue);
    QTemporaryDir dossier;
    ASSERT_TRUE(image.save(dossier.filePath("vue_3D.png")));

    // Each side of the square where the view maths put it, its inside empty.
    for (const CadPoint3D& milieu : {CadPoint3D{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}}) {
        const CadPoint2D p = vue->ModeleVersPixel(milieu);
        EXPECT_TRUE(CouleurPres(image, static_cast<int>(p.x), static_cast<int>(p.y), kBleu));
    }
    const CadPoint2D centre = vue->ModeleVersPixel({5, 5, 0});
    EXPECT_TRUE(Fond(image, static_cast<int>(centre.x), static_cast<int>(centre.y)));

    // Z points up: the label, 6 above the ground, shows above its foot (2, 3, 0).
    const std::vector<CadTrace> t = vue->Traces(label["_3D"]);
    ASSERT_EQ(t.size(), 1u);
    QPolygonF boite;
    for (const CadPoint2D& q : t[0].Points) {
        const CadPoint2D p = vue->VueVersPixel(q);
        boite << QPointF(p.x, p.y);
    }
    const double hauteurProjetee = 6 * 0.7071068 * vue->Echelle();
    EXPECT_NEAR(vue->ModeleVersPixel({2, 3, 0}).y - boite[0].y(), hauteurProjetee, 1e-4);
    EXPECT_NEAR(vue->ModeleVersPixel({2, 3, 0}).x, boite[0].x(), 1e-9);
    EXPECT_TRUE(TexteRougeDans(image, boite.boundingRect().toAlignedRect()));
}

TEST_F(Dessin, CalqueEteintEtEntiteDessineeSeule) {
    CadView widget;
    widget.resize(240, 240);
    widget.AttacherVue(Vue("V_DESSUS", "_DESSUS"));
    ASSERT_TRUE(CouleurPres(widget.Image(), 120, 220, kBleu));

    // A line added and moved to the selection layer: drawn at once over the picture.
    const CadHandle h = Dessiner(base, base.CreerLigne({5, 1, 0}, {5, 9, 0}), "L_SELECTION");
    EXPECT_TRUE(Fond(widget.Image(), 120, 120)) << "not shown before it is drawn";
    widget.DessinerEntite(h);
    EXPECT_TRUE(CouleurPres(widget.Image(), 120, 120, kRouge));

    widget.Vue()->AfficherCalque("L_BATIMENT", false);
    widget.Rafraichir();
    const QImage image = widget.Image();
    EXPECT_TRUE(Fond(image, 120, 220)) << "layer switched off in this view";
    EXPECT_TRUE(CouleurPres(image, 120, 120, kRouge));
}

TEST_F(Dessin, CouleursDesMembresDUneInsertion) {
    // Members: on layer "0" by layer (takes the insert's layer), by block (takes the insert's
    // colour), and green of its own.
    const CadHandle parCalque = base.CreerLigne({1, 1, 0}, {1, 9, 0});
    base.SetCouleurCourante(kCadCouleurParBloc);
    const CadHandle parBloc = base.CreerLigne({3, 1, 0}, {3, 9, 0});
    base.SetCouleurCourante(3);
    const CadHandle vert = base.CreerLigne({5, 1, 0}, {5, 9, 0});
    base.SetCouleurCourante(kCadCouleurParCalque);
    const CadHandle membres[] = {parCalque, parBloc, vert};
    base.AjouterEntite(base.CreerBloc("soec4", {0, 0, 0}, membres));
    const CadHandle insert = Dessiner(base, base.CreerInsertion("soec4", {0, 0, 0}, {1, 1, 1}, 0, 1, 1), "L_SOURCE");

    std::unique_ptr<CadVue> vue = Vue("V_DESSUS", "_DESSUS");
    struct Cas {
        const char* calque;
        QColor parCalque, parBloc, vert;
    };
    const Cas cas[] = {{"L_SOURCE", kMagenta, kMagenta, kVert}, {"L_SELECTION", kRouge, kRouge, kVert}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.calque);
        base.SetCalqueEntite(insert, c.calque);
        const QImage image = CadPeintre::Rendre(*vue);
        EXPECT_TRUE(CouleurPres(image, 40, 190, c.parCalque));
        EXPECT_TRUE(CouleurPres(image, 80, 190, c.parBloc));
        EXPECT_TRUE(CouleurPres(image, 120, 190, c.vert));
    }
    // The insert is picked whole, wherever its members are.
    EXPECT_EQ(vue->Designer(81, 190), insert);
}

TEST_F(Dessin, TiretsEtRemplissage) {
    const std::vector<CadPoint3D> carre = {{2, 6, 0}, {8, 6, 0}, {8, 9, 0}, {2, 9, 0}};
    Dessiner(base, base.CreerPolyligne(9, carre), "L_SOURCE");
    Dessiner(base, base.CreerLigne({1, 2, 0}, {9, 2, 0}), "L_ECRAN_NC");   // dashed, row 180
    std::unique_ptr<CadVue> vue = Vue("V_DESSUS", "_DESSUS");

    QImage image = CadPeintre::Rendre(*vue);
    int rouges = 0, vides = 0;
    for (int x = 40; x <= 200; ++x) (QColor(image.pixel(x, 180)) == kRouge ? rouges : vides) += 1;
    EXPECT_GT(rouges, 40);
    EXPECT_GT(vides, 20) << "a dashed line has gaps";
    EXPECT_TRUE(Fond(image, 100, 70)) << "outlines only";

    vue->SetRemplissage(true);
    image = CadPeintre::Rendre(*vue);
    EXPECT_EQ(QColor(image.pixel(100, 70)), kMagenta) << "filled";
}

TEST(CouleursCad, TableEtNumerosHorsTable) {
    AssurerApplication();
    const QColor clair(0xF5, 0xF5, 0xF5), sombre(0, 0, 0);
    struct Cas {
        int numero;
        QColor couleur;
    };
    const Cas cas[] = {
        {1, {255, 0, 0}},     {2, {255, 255, 0}},   {3, {0, 255, 0}},     {4, {0, 255, 255}}, {5, {0, 0, 255}},
        {6, {255, 0, 255}},   {7, {0, 0, 0}},       {8, {128, 128, 128}}, {9, {192, 192, 192}},
        {0, {0, 0, 0}},       {256, {0, 0, 0}},     {255, {255, 255, 255}},
    };
    for (const Cas& c : cas) EXPECT_EQ(CouleurCad(c.numero, clair), c.couleur) << c.numero;
    EXPECT_EQ(CouleurCad(7, sombre), QColor(255, 255, 255));
    // The colours beyond the table keep a stable colour of it and differ from each other.
    EXPECT_EQ(CouleurCad(9002, clair), CouleurCad(1 + 9001 % 255, clair));
    EXPECT_NE(CouleurCad(9002, clair), CouleurCad(9007, clair));
    EXPECT_NE(CouleurCad(84, clair), CouleurCad(75, clair));
}
