/*
 * Paints the traces a CadVue computes, one QPainter call per trace. PeindreTout fills the
 * background and passes each handle to PeindreEntite, which asks the view for the entity's traces;
 * PeindreTrace then draws texts from their origin and axes, the rest as polylines or polygons.
 * Traces hold view coordinates, turned into pixels by VersPixel.
 */
#include "cad/CadPeintre.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <cmath>

#include "cad/CadCouleurs.h"
#include "cad/CadVue.h"
#include "platform/TexteQt.h"

namespace CadPeintre {
namespace {

QPointF VersPixel(const CadVue& vue, const CadPoint2D& uv) {
    const CadPoint2D p = vue.VueVersPixel(uv);
    return {p.x, p.y};
}

// Texts are drawn with one font, scaled so that a capital letter is the text's height.
const QFont& PoliceTexte() {
    static const QFont police = [] {
        QFont f = QGuiApplication::font();
        f.setPixelSize(64);
        return f;
    }();
    return police;
}

void PeindreTexte(QPainter& peintre, const CadVue& vue, const CadTrace& t, const QColor& couleur) {
    const QPointF o = VersPixel(vue, t.Origine);
    // Subtracting o leaves a pure direction: at 2 pixels per unit, a horizontal text has ex = (2,
    // 0) and ey = (0, -2).
    const QPointF ex = VersPixel(vue, t.Origine + t.AxeX) - o;   // pixels per model unit along the text
    const QPointF ey = VersPixel(vue, t.Origine + t.AxeY) - o;   // and upwards
    // A text seen edge-on, or smaller than a pixel, shows nothing.
    const double surface = std::abs(ex.x() * ey.y() - ex.y() * ey.x()) * t.Hauteur * t.Hauteur * t.FacteurLargeur;
    // With those axes, height 0.5 and width factor 1, surface is 4 * 0.25 = 1, just enough to
    // draw. The negated test also refuses NaN.
    if (!(surface >= 1) || !std::isfinite(surface)) return;

    const double capitale = QFontMetricsF(PoliceTexte()).capHeight();
    if (!(capitale > 0)) return;
    const double k = t.Hauteur / capitale;
    const double kx = k * t.FacteurLargeur;
    // Glyph coordinates run down the page; the text's Y axis runs up.
    const QTransform repere(kx * ex.x(), kx * ex.y(), -k * ey.x(), -k * ey.y(), o.x(), o.y());
    // Combined with the painter's present transform, not replacing it, so a caller's own scaling
    // still applies.
    peintre.save();
    peintre.setTransform(repere, true);
    peintre.setFont(PoliceTexte());
    peintre.setPen(couleur);
    peintre.drawText(QPointF(0, 0), VersQ(t.Texte));
    peintre.restore();
}

void PeindreTrace(QPainter& peintre, const CadVue& vue, const CadTrace& t, const QColor& fond) {
    const QColor couleur = CouleurCad(t.Couleur, fond);
    if (t.EstTexte) {
        PeindreTexte(peintre, vue, t, couleur);
        return;
    }
    QPen stylo(couleur);
    stylo.setCosmetic(true);
    stylo.setWidth(1);
    // Qt counts dashes in pen widths, so this one-pixel cosmetic pen keeps them the same size at
    // every zoom. An unknown linetype stays solid.
    if (const CadTypeLigne* type = vue.Base().TypeLigne(t.TypeLigne); type && type->Motif.size() >= 2)
        stylo.setDashPattern(QList<qreal>(type->Motif.begin(), type->Motif.end()));
    peintre.setPen(stylo);

    QPolygonF ligne;
    ligne.reserve(static_cast<qsizetype>(t.Points.size()));
    for (const CadPoint2D& p : t.Points) ligne << VersPixel(vue, p);
    if (t.Fermee) {
        // Set for each closed trace because the painter keeps its brush; drawPolyline never fills,
        // so open traces need none.
        peintre.setBrush(vue.Remplissage() ? QBrush(couleur) : QBrush(Qt::NoBrush));
        peintre.drawPolygon(ligne);
    } else {
        peintre.drawPolyline(ligne);
    }
}

}  // namespace

void PeindreTout(QPainter& peintre, const CadVue& vue, const QColor& fond) {
    peintre.fillRect(QRectF(0, 0, vue.Largeur(), vue.Hauteur()), fond);
    for (CadHandle h : vue.Base().EntitesDessinees()) PeindreEntite(peintre, vue, h, fond);
}

void PeindreEntite(QPainter& peintre, const CadVue& vue, CadHandle handle, const QColor& fond) {
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing, false);
    peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const CadTrace& t : vue.Traces(handle)) PeindreTrace(peintre, vue, t, fond);
    peintre.restore();
}

// The image starts with undefined pixels; PeindreTout's fill covers them before any entity is
// drawn.
QImage Rendre(const CadVue& vue, const QColor& fond) {
    QImage image(vue.Largeur(), vue.Hauteur(), QImage::Format_RGB32);
    QPainter peintre(&image);
    PeindreTout(peintre, vue, fond);
    return image;
}

}  // namespace CadPeintre
