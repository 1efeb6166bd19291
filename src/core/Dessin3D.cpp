/*
 * Turns model points in metres into panel pixels and draws a building picture out of line segments
 * and texts. InitialiserCanvas3D must run first for each picture: it fills the shared state
 * g_Etat, then searches for a scale at which the test corners fit. Polygons, circles, spheres and
 * axes all come down to TracerLigne3D, which projects its two ends, truncates them and hands them
 * to the panel; texts take the same path through EcrireTexte3D. The pen and text settings stay in
 * g_Etat until they are set again, so the order of the calls decides how each line looks.
 */
#include "core/Dessin3D.h"

#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>

#include "charts/Canvas3D.h"
#include "platform/Nombres.h"

namespace {

CEtatDessin3D g_Etat;

constexpr double kMarge = 0.1;                 // metres around the building when fitting
// Below 2 147 483 647, the largest 32-bit int, so a clamped value can be cast to int.
constexpr double kCoordonneeMax = 1e9;         // panel coordinates are whole pixels within this
constexpr int kGraduationsMax = 10000;         // per axis; only an absurd extent reaches it

// Toward zero, as the panel takes whole pixels; held within kCoordonneeMax (NaN gives 0) so that
// a wild point cannot overflow the integer.
double Tronquer(double v) {
    // Tested first because std::clamp would let a NaN through.
    if (std::isnan(v)) return 0;
    return std::trunc(std::clamp(v, -kCoordonneeMax, kCoordonneeMax));
}

Canvas3D::Point Tronquer(const Canvas3D::Point& p) {
    return {Tronquer(p.x), Tronquer(p.y), Tronquer(p.z)};
}

// Cosines and sines of i x 30 degrees, i = 0 to 11, built on first use.
struct CTableAngles {
    std::array<double, 12> cosinus, sinus;
    CTableAngles() {
        for (int i = 0; i < 12; ++i) {
            cosinus[i] = std::cos(i * 30 * 3.14159265358979323846 / 180);
            sinus[i] = std::sin(i * 30 * 3.14159265358979323846 / 180);
        }
    }
};
const CTableAngles& TableAngles() {
    static const CTableAngles table;
    return table;
}

// A circle of 12 points: the centre plus ca x cosine + sa x sine along each axis.
void TracerCercle(const CPointModele3D& c, const CPointModele3D& ca, const CPointModele3D& sa) {
    const CTableAngles& t = TableAngles();
    std::vector<CPointModele3D> points;
    points.reserve(12);
    // With ca = (r, 0, 0) and sa = (0, r, 0), i = 0 gives the point at +r along x and i = 3 the
    // one at +r along y.
    for (int i = 0; i < 12; ++i)
        points.emplace_back(c.x + ca.x * t.cosinus[i] + sa.x * t.sinus[i], c.y + ca.y * t.cosinus[i] + sa.y * t.sinus[i],
                            c.z + ca.z * t.cosinus[i] + sa.z * t.sinus[i]);
    TracerPolygone3D(points);
}

// Graduation values of an axis: every step below the extent that stays at least half a step
// short of it, then the extent itself.
std::vector<double> Graduations(double etendue) {
    // An extent of 17 takes the step 10 and gives 10 and 17; an extent of 12 gives 12 alone, since
    // 10 would stand only 2 short of it, less than half a step.
    const double pas = etendue <= 10 ? 5 : etendue <= 100 ? 10 : 20;
    std::vector<double> valeurs;
    for (int k = 1; k <= kGraduationsMax; ++k) {
        const double v = k * pas;
        // Written as a negation so that a NaN extent leaves the loop at once.
        if (!(v < etendue && etendue - v >= pas / 2)) break;
        valeurs.push_back(v);
    }
    valeurs.push_back(etendue);
    return valeurs;
}

CPointModele3D Plus(const CPointModele3D& p, double dx, double dy, double dz) {
    return {p.x + dx, p.y + dy, p.z + dz};
}

}  // namespace

const CEtatDessin3D& EtatDessin3D() {
    return g_Etat;
}

void InitialiserCanvas3D(Canvas3D* canvas, int hauteur, int largeur, double l1, double l2, double l3) {
    g_Etat.Canvas = canvas;
    g_Etat.Hauteur = hauteur;
    g_Etat.Largeur = largeur;
    g_Etat.L1 = l1;
    g_Etat.L2 = l2;
    g_Etat.L3 = l3;
    if (canvas) {
        const Canvas3D::OptionsVue& vue = canvas->View3DOptions();
        if (vue.Rotation == 270 && vue.Elevation == 0) g_Etat.Vue = kVue3DCote;
        else if (vue.Rotation == 0 && vue.Elevation == 0) g_Etat.Vue = kVue3DFace;
        else if (vue.Rotation == 0 && vue.Elevation == 270) g_Etat.Vue = kVue3DDessus;
    }
    // Must follow the view and the extents set above: the fit projects its test corners with them.
    AjusterEchelle3D();
    g_Etat.UniteTexte = std::max(largeur, hauteur) * 0.001;
    // Puts text and pen back to their defaults, so that nothing set for the previous picture
    // carries over.
    SetTexte3D(0, 10);
    SetStylo3D(0xFF0000, 2, 0);
}

void AjusterEchelle3D() {
    CEtatDessin3D& e = g_Etat;
    const double m = std::max({e.L1, e.L2, e.L3});
    if (!(m > 0) || !std::isfinite(m) || e.Largeur <= 0 || e.Hauteur <= 0) {
        e.Echelle = 0;   // nothing to fit: every point falls on one spot instead of overflowing
        return;
    }
    // The scale at which the largest extent would span the shorter side: 800 x 600 pixels and 20 m
    // give 30 pixels per metre.
    const double base = std::min(e.Largeur, e.Hauteur) / m;

    // The corners that reach furthest out in the panel's view, with a margin.
    std::array<CPointModele3D, 4> essais;
    if (e.L3 > 0)
        essais = {CPointModele3D(0, e.L2 + kMarge, e.L3 + kMarge), CPointModele3D(e.L1 + kMarge, 0, 0),
                  CPointModele3D(-kMarge, 0, 0), CPointModele3D(e.L1 + kMarge, e.L2 + kMarge, 0)};
    else
        essais = {CPointModele3D(e.L1 + kMarge, e.L2 + kMarge, 0), CPointModele3D(e.L1 + kMarge, e.L2 + kMarge, 0),
                  CPointModele3D(-kMarge, -kMarge, 0), CPointModele3D(-kMarge, -kMarge, 0)};

    for (int n = 100; n >= 1 && e.Canvas; --n) {
        // Stored before the test because ProjeterPoint3D reads the scale from the state; the first
        // one that fits is also the largest, and simply stays there.
        e.Echelle = n * base * 0.01;
        const bool dedans = std::all_of(essais.begin(), essais.end(), [&](const CPointModele3D& p) {
            // Truncated just as the drawing operations do, so the test sees the positions that
            // will be drawn.
            const QPoint ecran = e.Canvas->Calculate3DPosition(Tronquer(ProjeterPoint3D(p)));
            return ecran.x() >= 0 && ecran.x() <= e.Largeur && ecran.y() >= 0 && ecran.y() <= e.Hauteur;
        });
        if (dedans) return;
    }
    // Reached when no scale fits, and also when there is no panel to test against.
    e.Echelle = 0.01 * base;
}

void SetTexte3D(int alignement, int taille) {
    g_Etat.AlignementTexte = alignement;
    g_Etat.TailleTexte = taille;
}

void SetStylo3D(int couleur, int largeur, int style) {
    g_Etat.CouleurStylo = couleur;
    g_Etat.LargeurStylo = largeur;
    g_Etat.StyleStylo = style;
}

Canvas3D::Point ProjeterPoint3D(const CPointModele3D& p) {
    const CEtatDessin3D& e = g_Etat;
    const double s = e.Echelle;
    const int h = e.Hauteur / 2, w = e.Largeur / 2;
    // Centres x on the picture: with L1 = 20, a scale of 20 and a width of 800, x = 0 gives 200
    // and x = 20 gives 600. Height is negated into the panel's y, and the model's y becomes its
    // depth.
    if (e.L3 > 0) return {s * (p.x - e.L1 / 2) + w, s * (e.L3 / 4 - p.z) + h, s * (p.y - e.L2 / 2)};
    switch (e.Vue) {
        // In a flat picture L1 and L2 are the two extents in view, so here and in the front view
        // L2 is the height, and z is centred on it.
        case kVue3DCote: return {s * p.x, -s * (p.z - e.L2 / 2) + h, s * (p.y - e.L1) + w};
        case kVue3DFace: return {s * (p.x - e.L1 / 2) + w, -s * (p.z - e.L2 / 2) + h, s * p.y};
        case kVue3DDessus: return {s * (p.x - e.L1 / 2) + w, -s * p.z, s * (p.y - e.L2 / 2)};
        default: return {0, 0, 0};
    }
}

void TracerLigne3D(const CPointModele3D& p1, const CPointModele3D& p2) {
    Canvas3D* canvas = g_Etat.Canvas;
    if (!canvas) return;
    // Sent with every segment, so a SetStylo3D call takes effect from the next line drawn.
    canvas->SetStylo(g_Etat.CouleurStylo, g_Etat.LargeurStylo, g_Etat.StyleStylo);
    canvas->Ligne(Tronquer(ProjeterPoint3D(p1)), Tronquer(ProjeterPoint3D(p2)));
}

void TracerPolygone3D(const std::vector<CPointModele3D>& points) {
    // Also keeps back() and front() below from being called on an empty list.
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) TracerLigne3D(points[i], points[i + 1]);
    TracerLigne3D(points.back(), points.front());
}

void TracerSphere3D(const CPointModele3D& c, double diametre, bool plein) {
    const double r = diametre / 2;
    // Radius of the sphere's section at r / 2 from its centre, the root of r² - (r / 2)²: about
    // 0.866 for r = 1.
    const double q = std::sqrt(3.0) / 2 * r;
    TracerCercle(c, {r, 0, 0}, {0, r, 0});
    if (!plein) return;
    TracerCercle(c, {r, 0, 0}, {0, 0, r});
    TracerCercle(c, {0, 0, r}, {0, r, 0});
    TracerCercle(Plus(c, 0, 0, r / 2), {q, 0, 0}, {0, q, 0});
    TracerCercle(Plus(c, 0, r / 2, 0), {q, 0, 0}, {0, 0, q});
    TracerCercle(Plus(c, r / 2, 0, 0), {0, 0, q}, {0, q, 0});
    TracerCercle(Plus(c, 0, 0, -r / 2), {q, 0, 0}, {0, q, 0});
    TracerCercle(Plus(c, 0, -r / 2, 0), {q, 0, 0}, {0, 0, q});
    TracerCercle(Plus(c, -r / 2, 0, 0), {0, 0, q}, {0, q, 0});
}

void EcrireTexte3D(const CPointModele3D& point, const std::string& texte) {
    Canvas3D* canvas = g_Etat.Canvas;
    if (!canvas) return;
    // The size is cut to a whole number: 10 in a picture 850 pixels wide and less high gives 8.5,
    // hence 8.
    canvas->SetPolice(static_cast<int>(Tronquer(g_Etat.TailleTexte * g_Etat.UniteTexte)), g_Etat.AlignementTexte);
    canvas->Texte(Tronquer(ProjeterPoint3D(point)), texte);
}

void TracerAxes3D(double lx, double ly, double lz) {
    const double m = std::max({g_Etat.L1, g_Etat.L2, g_Etat.L3});
    // Taken from the whole picture, not from lx, ly and lz, so all three axes get marks of the
    // same size: for 90 m, e = 3, t = 1 and a = 1.8.
    const double e = m / 30, t = m / 90, a = m / 50;

    // The three axes, each with its arrow head and its name.
    const CPointModele3D p(lx + e, 0, 0);
    TracerLigne3D({0, 0, 0}, p);
    // The arrow head is a triangle: a base of 2t across the axis and a tip at a beyond its end.
    TracerPolygone3D({Plus(p, 0, 0, t), Plus(p, 0, 0, -t), Plus(p, a, 0, 0)});
    EcrireTexte3D(Plus(p, e, 0, 0), "X");

    // The Y axis is drawn at height lz, starting from the top of the Z extent; its graduations
    // below must use the same height.
    const CPointModele3D q(0, ly + e, lz);
    TracerLigne3D({0, 0, lz}, q);
    TracerPolygone3D({Plus(q, 0, 0, t), Plus(q, 0, 0, -t), Plus(q, 0, a, 0)});
    EcrireTexte3D(Plus(q, -e, 2 * e, 0), "Y");

    const CPointModele3D r(0, 0, lz + e);
    TracerLigne3D({0, 0, 0}, r);
    TracerPolygone3D({Plus(r, t, 0, 0), Plus(r, -t, 0, 0), Plus(r, 0, 0, a)});
    EcrireTexte3D(Plus(r, -e / 2, 0, 2 * e), "Z");

    EcrireTexte3D({0, -e, 0}, "0");

    // Graduations with their values.
    for (double v : Graduations(lx)) {
        // Ticks point to the negative side, away from the building, and are as long as the axes'
        // overshoot e.
        TracerLigne3D({v, 0, 0}, {v, -e, 0});
        EcrireTexte3D({v, -e, 0}, FloatToStr(v));
    }
    for (double v : Graduations(ly)) {
        TracerLigne3D({0, v, lz}, {-e, v, lz});
        EcrireTexte3D({-1.1 * e, v, lz + e}, FloatToStr(v));
    }
    for (double v : Graduations(lz)) {
        TracerLigne3D({0, 0, v}, {-e, 0, v});
        // Set slightly past the tick's end and raised by e, as for the Y values.
        EcrireTexte3D({-1.1 * e, 0, v + e}, FloatToStr(v));
    }
}
