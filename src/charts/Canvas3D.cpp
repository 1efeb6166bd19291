#include "charts/Canvas3D.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/CouleurQt.h"
#include "platform/TexteQt.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPixelsParPoint = 96.0 / 72.0;   // text sizes are points at 96 dots per inch
constexpr double kMargeRelative = 0.03;           // of the smaller side, around a framed drawing
constexpr double kCoordonneeMax = 1e9;            // beyond this a pixel position is meaningless

// Sine and cosine of whole degrees, exact at the quarter turns so that the flat views put
// whole canvas coordinates on whole pixels.
void SinusCosinus(int degres, double& s, double& c) {
    switch (((degres % 360) + 360) % 360) {
        case 0: s = 0; c = 1; return;
        case 90: s = 1; c = 0; return;
        case 180: s = 0; c = -1; return;
        case 270: s = -1; c = 0; return;
        default: s = std::sin(degres * kPi / 180); c = std::cos(degres * kPi / 180);
    }
}

int PixelEntier(double v) {
    if (!(v > -kCoordonneeMax)) return static_cast<int>(-kCoordonneeMax);   // NaN too
    if (v > kCoordonneeMax) return static_cast<int>(kCoordonneeMax);
    return static_cast<int>(std::lround(v));
}

// The view's turn of points given relative to the centre of rotation, then perspective.
// Rotation and elevation follow the chart convention: at 335 and 320 the depth runs up and
// to the right and the top is seen from above.
class CProjection {
public:
    // taille: the length from which the perspective's eye distance is derived.
    CProjection(const Canvas3D::OptionsVue& vue, double taille) : m_Orthogonal(vue.Orthogonal) {
        SinusCosinus(vue.Rotation, m_SinR, m_CosR);
        SinusCosinus(vue.Elevation, m_SinE, m_CosE);
        SinusCosinus(vue.AngleOrthogonal, m_SinO, m_CosO);
        if (vue.Perspective > 0 && !vue.Orthogonal) m_Focale = taille * 100.0 / vue.Perspective;
    }

    // Screen offset from the centre; facteur receives the perspective's shrink at that depth.
    QPointF Projeter(double dx, double dy, double dz, double* facteur = nullptr) const {
        if (m_Orthogonal) {
            if (facteur) *facteur = 1;
            return {dx + dz * m_CosO, dy - dz * m_SinO};
        }
        const double x1 = dx * m_CosR - dz * m_SinR;
        const double z1 = dx * m_SinR + dz * m_CosR;
        const double y2 = dy * m_CosE + z1 * m_SinE;
        const double z2 = -dy * m_SinE + z1 * m_CosE;
        double f = 1;
        // A point at or behind the eye would flip over; it is held at a twentieth of the distance.
        if (m_Focale > 0) f = m_Focale / std::max(m_Focale + z2, 0.05 * m_Focale);
        if (facteur) *facteur = f;
        return {x1 * f, y2 * f};
    }

private:
    bool m_Orthogonal;
    double m_SinR = 0, m_CosR = 1, m_SinE = 0, m_CosE = 1, m_SinO = 0, m_CosO = 1;
    double m_Focale = 0;
};

QFont PoliceTexte(int taillePoints, double rapport) {
    QFont police = QGuiApplication::font();
    police.setPixelSize(std::max(1, PixelEntier(taillePoints * kPixelsParPoint * rapport)));
    return police;
}

// Where a text stands about its anchor, and where its baseline is, in pixels.
struct CBoiteTexte {
    double gauche = 0, droite = 0, haut = 0, bas = 0, ligneDeBase = 0;
};

CBoiteTexte BoiteTexte(const QFontMetricsF& mesures, const QString& texte, int alignement) {
    CBoiteTexte b;
    const double largeur = mesures.horizontalAdvance(texte);
    switch (alignement & Canvas3D::kAlignCentre) {
        case Canvas3D::kAlignCentre: b.gauche = -largeur / 2; break;
        case Canvas3D::kAlignDroite: b.gauche = -largeur; break;
        default: b.gauche = 0;
    }
    b.droite = b.gauche + largeur;
    switch (alignement & Canvas3D::kAlignLigneDeBase) {
        case Canvas3D::kAlignLigneDeBase: b.ligneDeBase = 0; break;
        case Canvas3D::kAlignBas: b.ligneDeBase = -mesures.descent(); break;
        default: b.ligneDeBase = mesures.ascent();
    }
    b.haut = b.ligneDeBase - mesures.ascent();
    b.bas = b.ligneDeBase + mesures.descent();
    return b;
}

// One axis of the framing: positions that scale with the drawing, each with the extent of a
// text (in pixels, not scaled) about it.
struct CElementCadre {
    double position, avant, apres;
};

double Etendue(const std::vector<CElementCadre>& elements, double k, double& minimum) {
    double maximum = -std::numeric_limits<double>::infinity();
    minimum = std::numeric_limits<double>::infinity();
    for (const CElementCadre& e : elements) {
        minimum = std::min(minimum, k * e.position + e.avant);
        maximum = std::max(maximum, k * e.position + e.apres);
    }
    return maximum - minimum;
}

// The largest scale at which both axes fit in their room. The extent of an axis is convex in
// the scale, so the scales that fit form an interval: its lowest point is found by ternary
// search, its upper end by bisection. When the texts cannot fit at any scale, the positions
// alone are fitted.
double EchelleCadre(const std::vector<CElementCadre>& ex, const std::vector<CElementCadre>& ey,
                    double placeX, double placeY) {
    double ignore;
    double kMax = std::numeric_limits<double>::infinity();
    std::vector<CElementCadre> seuls;
    for (const auto* axe : {&ex, &ey}) {
        seuls.clear();
        for (const CElementCadre& e : *axe) seuls.push_back({e.position, 0, 0});
        const double etendue = Etendue(seuls, 1, ignore);
        if (etendue > 0) kMax = std::min(kMax, (axe == &ex ? placeX : placeY) / etendue);
    }
    if (!std::isfinite(kMax)) kMax = 1;   // a single point: any scale frames it
    const auto exces = [&](double k) {
        return std::max(Etendue(ex, k, ignore) - placeX, Etendue(ey, k, ignore) - placeY);
    };
    if (exces(kMax) <= 0) return kMax;
    double a = 0, b = kMax;
    for (int i = 0; i < 60; ++i) {
        const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        if (exces(m1) <= exces(m2)) b = m2;
        else a = m1;
    }
    double bas = (a + b) / 2, haut = kMax;
    if (exces(bas) > 0) return kMax;
    for (int i = 0; i < 60; ++i) {
        const double m = (bas + haut) / 2;
        (exces(m) <= 0 ? bas : haut) = m;
    }
    return bas;
}

bool PointFini(const Canvas3D::Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

Canvas3D::Canvas3D(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas3D::SetView3DOptions(const OptionsVue& vue) {
    if (vue == m_Vue) return;
    m_Vue = vue;
    // A paint handler may set the view as it draws; that paint already uses it.
    if (!m_SurfaceEnCours.isValid()) update();
}

void Canvas3D::SetStylo(int couleur, int largeur, int style) {
    m_Stylo = {couleur, largeur, style};
}

void Canvas3D::SetBrosse(int couleur) {
    m_Brosse = couleur;
}

void Canvas3D::SetPolice(int taillePoints, int alignement) {
    m_TaillePolice = taillePoints;
    m_Alignement = alignement;
}

void Canvas3D::Ligne(Point a, Point b) {
    Primitive p;
    p.genre = Primitive::Genre::Ligne;
    p.points = {a, b};
    Ajouter(std::move(p));
}

void Canvas3D::Polyligne(const std::vector<Point>& points) {
    Primitive p;
    p.genre = Primitive::Genre::Polyligne;
    p.points = points;
    Ajouter(std::move(p));
}

void Canvas3D::Polygone(const std::vector<Point>& points) {
    Primitive p;
    p.genre = Primitive::Genre::Polygone;
    p.points = points;
    Ajouter(std::move(p));
}

void Canvas3D::Texte(Point ancre, const std::string& texte) {
    Primitive p;
    p.genre = Primitive::Genre::Texte;
    p.points = {ancre};
    p.texte = texte;
    Ajouter(std::move(p));
}

void Canvas3D::Sphere(Point centre, double rayon) {
    Primitive p;
    p.genre = Primitive::Genre::Sphere;
    p.points = {centre};
    p.rayon = std::abs(rayon);
    Ajouter(std::move(p));
}

void Canvas3D::Effacer() {
    m_Primitives.clear();
    m_TailleReference = QSize();
    if (!m_SurfaceEnCours.isValid()) update();
}

void Canvas3D::Ajouter(Primitive primitive) {
    // A point that is not a number cannot be placed; the element is left out.
    if (primitive.points.empty() || !std::all_of(primitive.points.begin(), primitive.points.end(), PointFini) ||
        !std::isfinite(primitive.rayon))
        return;
    primitive.stylo = m_Stylo;
    primitive.brosse = m_Brosse;
    primitive.taillePolice = m_TaillePolice;
    primitive.alignement = m_Alignement;
    if (m_Primitives.empty()) m_TailleReference = TailleDessin();
    m_Primitives.push_back(std::move(primitive));
    if (!m_SurfaceEnCours.isValid()) update();   // a paint handler is drawing: no new paint
}

QSize Canvas3D::TailleDessin() const {
    return m_SurfaceEnCours.isValid() ? m_SurfaceEnCours : size();
}

QPoint Canvas3D::Calculate3DPosition(Point p) const {
    const QSize taille = TailleDessin();
    const double cx = taille.width() / 2.0, cy = taille.height() / 2.0;
    const CProjection projection(m_Vue, std::max(taille.width(), taille.height()));
    const QPointF q = projection.Projeter(p.x - cx, p.y - cy, p.z);
    const double zoom = m_Vue.Zoom / 100.0;
    return {PixelEntier(cx + q.x() * zoom + m_Vue.DecalageHorizontal),
            PixelEntier(cy + q.y() * zoom + m_Vue.DecalageVertical)};
}

bool Canvas3D::CouleurQt(int couleur, QColor& qt) {
    if (couleur == kCouleurAucune) return false;
    qt = ::CouleurQt(couleur);
    return true;
}

QImage Canvas3D::RendreImage(int largeur, int hauteur) {
    if (largeur <= 0 || hauteur <= 0) return {};
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    QPainter peintre(&image);
    Peindre(peintre, QSize(largeur, hauteur));
    return image;
}

void Canvas3D::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Peindre(peintre, size());
}

void Canvas3D::Peindre(QPainter& peintre, QSize surface) {
    m_SurfaceEnCours = surface;
    struct CFinPeinture {
        QSize& s;
        ~CFinPeinture() { s = QSize(); }
    } fin{m_SurfaceEnCours};

    if (isSignalConnected(QMetaMethod::fromSignal(&Canvas3D::Paint))) {
        Effacer();
        emit Paint();
    }
    peintre.fillRect(QRect(QPoint(0, 0), surface), Qt::white);
    if (m_Primitives.empty()) return;

    // Sizes drawn for one surface follow another one.
    const QSize reference = m_TailleReference.isEmpty() ? surface : m_TailleReference;
    const double rapport = std::min(double(surface.width()) / reference.width(),
                                    double(surface.height()) / reference.height());

    // The view turns about the middle of what was drawn.
    Point bas{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
    Point haut{-bas.x, -bas.y, -bas.z};
    for (const Primitive& p : m_Primitives)
        for (const Point& q : p.points) {
            bas = {std::min(bas.x, q.x - p.rayon), std::min(bas.y, q.y - p.rayon), std::min(bas.z, q.z - p.rayon)};
            haut = {std::max(haut.x, q.x + p.rayon), std::max(haut.y, q.y + p.rayon), std::max(haut.z, q.z + p.rayon)};
        }
    const Point centre{(bas.x + haut.x) / 2, (bas.y + haut.y) / 2, (bas.z + haut.z) / 2};
    const double taille = std::max({haut.x - bas.x, haut.y - bas.y, haut.z - bas.z});
    const CProjection projection(m_Vue, taille > 0 ? taille : std::max(reference.width(), reference.height()));

    // Project every point once; spheres keep their projected radius, texts their box.
    struct CProjete {
        std::vector<QPointF> points;
        double rayon = 0;
        QFont police;
        QString texte;
        CBoiteTexte boite;
    };
    std::vector<CProjete> projetes(m_Primitives.size());
    std::vector<CElementCadre> cadreX, cadreY;
    for (size_t i = 0; i < m_Primitives.size(); ++i) {
        const Primitive& p = m_Primitives[i];
        CProjete& r = projetes[i];
        for (const Point& q : p.points) {
            double facteur = 1;
            r.points.push_back(projection.Projeter(q.x - centre.x, q.y - centre.y, q.z - centre.z, &facteur));
            r.rayon = p.rayon * facteur;
        }
        if (p.genre == Primitive::Genre::Texte) {
            r.police = PoliceTexte(p.taillePolice, rapport);
            r.texte = VersQ(p.texte);
            r.boite = BoiteTexte(QFontMetricsF(r.police, peintre.device()), r.texte, p.alignement);
        }
        for (const QPointF& q : r.points) {
            if (p.genre == Primitive::Genre::Texte) {
                cadreX.push_back({q.x(), r.boite.gauche, r.boite.droite});
                cadreY.push_back({q.y(), r.boite.haut, r.boite.bas});
            } else {
                // A sphere's disc grows with the scale like the positions do.
                cadreX.push_back({q.x() - r.rayon, 0, 0});
                cadreY.push_back({q.y() - r.rayon, 0, 0});
                if (r.rayon > 0) {
                    cadreX.push_back({q.x() + r.rayon, 0, 0});
                    cadreY.push_back({q.y() + r.rayon, 0, 0});
                }
            }
        }
    }

    // Frame the drawing, then zoom about the surface's centre and shift by the offsets.
    const double marge = kMargeRelative * std::min(surface.width(), surface.height());
    const double k = EchelleCadre(cadreX, cadreY, surface.width() - 2 * marge, surface.height() - 2 * marge);
    double minX, minY;
    const double etendueX = Etendue(cadreX, k, minX), etendueY = Etendue(cadreY, k, minY);
    const double zoom = m_Vue.Zoom / 100.0;
    const QPointF milieu(surface.width() / 2.0, surface.height() / 2.0);
    const QPointF origine = milieu - QPointF(minX + etendueX / 2, minY + etendueY / 2);
    const QPointF decalage(m_Vue.DecalageHorizontal * rapport, m_Vue.DecalageVertical * rapport);
    const auto ecran = [&](QPointF q) { return milieu + zoom * (origine + k * q - milieu) + decalage; };

    for (size_t i = 0; i < m_Primitives.size(); ++i) {
        const Primitive& p = m_Primitives[i];
        const CProjete& r = projetes[i];
        if (p.genre == Primitive::Genre::Texte) {
            if (r.texte.isEmpty()) continue;
            peintre.setFont(r.police);
            peintre.setPen(Qt::black);
            const QPointF ancre = ecran(r.points[0]);
            peintre.drawText(QPointF(ancre.x() + r.boite.gauche, ancre.y() + r.boite.ligneDeBase), r.texte);
            continue;
        }
        QColor couleur;
        if (p.stylo.Style == 5 || !CouleurQt(p.stylo.Couleur, couleur)) {
            peintre.setPen(Qt::NoPen);
        } else {
            static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                       Qt::DashDotDotLine};
            QPen stylo(couleur, std::max(1.0, p.stylo.Largeur * rapport),
                       p.stylo.Style >= 0 && p.stylo.Style < 5 ? kStyles[p.stylo.Style] : Qt::SolidLine,
                       Qt::RoundCap, Qt::RoundJoin);
            peintre.setPen(stylo);
        }
        QColor remplissage;
        peintre.setBrush(CouleurQt(p.brosse, remplissage) ? QBrush(remplissage) : QBrush(Qt::NoBrush));
        QPolygonF polygone;
        for (const QPointF& q : r.points) polygone << ecran(q);
        switch (p.genre) {
            case Primitive::Genre::Ligne:
            case Primitive::Genre::Polyligne: peintre.drawPolyline(polygone); break;
            case Primitive::Genre::Polygone: peintre.drawPolygon(polygone); break;
            case Primitive::Genre::Sphere: {
                const double rayon = r.rayon * k * zoom;
                peintre.drawEllipse(polygone[0], rayon, rayon);
                break;
            }
            case Primitive::Genre::Texte: break;
        }
    }
}
