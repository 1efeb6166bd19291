/*
 * Keeps bubbles in the order they were added, paints them as ellipses and answers hit tests and
 * axis range queries. That order is both the painting order and the index a selection reports.
 * draw and selectTest share CouleurBulle and RectangleBulle, so both pass over the same bubbles
 * and work on the same pixel boxes. The range queries look only at centre and radius, so a bubble
 * of colour "none" still counts there.
 */
#include "charts/CSerieBulles.h"

#include <algorithm>
#include <cmath>
#include <limits>

CSerieBulles::CSerieBulles(QCPAxis* axeX, QCPAxis* axeY) : QCPAbstractPlottable(axeX, axeY) {
    setPen(Qt::NoPen);
    setBrush(QBrush(Qt::black, Qt::SolidPattern));
}

void CSerieBulles::AjouterBulle(double x, double y, double rayon, const std::string& libelle, int couleur) {
    m_Bulles.push_back({x, y, rayon, couleur, libelle});
}

void CSerieBulles::Vider() { m_Bulles.clear(); }

// Converts two opposite corners; pixel rows usually grow downwards while values grow upwards, so
// the raw height can be negative until normalized() swaps the edges.
QRectF CSerieBulles::RectangleBulle(const CBulle& b) const {
    return QRectF(coordsToPixels(b.X - b.Rayon, b.Y - b.Rayon), coordsToPixels(b.X + b.Rayon, b.Y + b.Rayon))
        .normalized();
}

void CSerieBulles::draw(QCPPainter* peintre) {
    if (!keyAxis() || !valueAxis()) return;
    applyDefaultAntialiasingHint(peintre);
    peintre->setPen(pen());
    // The brush changes only where the colour does: neighbouring cells often share one.
    QBrush pinceau = brush();
    // "None" never reaches the comparison below, so the first bubble drawn is sure to set the
    // brush.
    int couleurPinceau = kSerieCouleurAucune;
    for (const CBulle& b : m_Bulles) {
        const int couleur = CouleurBulle(b);
        if (couleur == kSerieCouleurAucune) continue;
        if (couleur != couleurPinceau) {
            pinceau.setColor(CouleurSerieQt(couleur));
            peintre->setBrush(pinceau);
            couleurPinceau = couleur;
        }
        peintre->drawEllipse(RectangleBulle(b));
    }
}

void CSerieBulles::drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const {
    applyDefaultAntialiasingHint(peintre);
    QBrush pinceau = brush();
    pinceau.setColor(CouleurSerieQt(m_Couleur));
    peintre->setPen(pen());
    peintre->setBrush(pinceau);
    const double d = std::min(rect.width(), rect.height());
    peintre->drawEllipse(QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d));
}

double CSerieBulles::selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details) const {
    if ((seulementSelectionnable && mSelectable == QCP::stNone) || !keyAxis() || !valueAxis()) return -1;
    if (!mKeyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;

    // Inside a bubble counts as distance 0; the last bubble drawn is the one on top.
    double meilleure = std::numeric_limits<double>::max();
    int indice = -1;
    for (size_t i = 0; i < m_Bulles.size(); ++i) {
        if (CouleurBulle(m_Bulles[i]) == kSerieCouleurAucune) continue;
        const QRectF r = RectangleBulle(m_Bulles[i]);
        const double rx = r.width() / 2, ry = r.height() / 2;
        const double dx = pos.x() - r.center().x(), dy = pos.y() - r.center().y();
        double d;
        // Ellipse equation: with rx 10 and ry 5, an offset of (6, 3) gives 0.36 + 0.36 = 0.72,
        // inside. The tests on rx and ry keep a zero radius out of the divisions.
        if (rx > 0 && ry > 0 && (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1) d = 0;
        else d = std::max(0.0, std::hypot(dx, dy) - std::min(rx, ry));
        // With <= a later bubble replaces an earlier one at the same distance, which settles
        // overlaps in favour of the top one.
        if (d <= meilleure) {
            meilleure = d;
            indice = static_cast<int>(i);
        }
    }
    if (indice < 0) return -1;
    if (details) details->setValue(QCPDataSelection(QCPDataRange(indice, indice + 1)));
    return meilleure;
}

QCPRange CSerieBulles::getKeyRange(bool& trouve, QCP::SignDomain domaine) const {
    CEtendueSerie etendue(domaine);
    for (const CBulle& b : m_Bulles) {
        etendue.Ajouter(b.X - b.Rayon);
        etendue.Ajouter(b.X + b.Rayon);
    }
    return etendue.Etendue(trouve);
}

QCPRange CSerieBulles::getValueRange(bool& trouve, QCP::SignDomain domaine, const QCPRange& dansCles) const {
    const bool restreint = dansCles != QCPRange();
    CEtendueSerie etendue(domaine);
    for (const CBulle& b : m_Bulles) {
        // The centre decides: for keys 0 to 10, a bubble at X = 11 with radius 2 is left out.
        if (restreint && !dansCles.contains(b.X)) continue;
        etendue.Ajouter(b.Y - b.Rayon);
        etendue.Ajouter(b.Y + b.Rayon);
    }
    return etendue.Etendue(trouve);
}
