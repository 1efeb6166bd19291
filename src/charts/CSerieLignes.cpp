/*
 * Joins points in the order they were added and paints the result as polylines, interrupted at
 * break points. draw gathers segments into runs of one colour, while selectTest measures each pair
 * of neighbouring points by itself. Both, like the range queries, rely on EstCoupure to leave
 * breaks out. A selection carries the index of a point, and breaks use up indices too.
 */
#include "charts/CSerieLignes.h"

#include <cmath>
#include <limits>

CSerieLignes::CSerieLignes(QCPAxis* axeX, QCPAxis* axeY) : QCPAbstractPlottable(axeX, axeY) {
    setPen(QPen(CouleurSerieQt(m_Couleur), 1));
    setBrush(Qt::NoBrush);
}

void CSerieLignes::AjouterXY(double x, double y, const std::string& libelle, int couleur) {
    m_Points.push_back({x, y, couleur, libelle});
}

void CSerieLignes::Vider() { m_Points.clear(); }

// The colour is held twice: m_Couleur colours the default points, the pen colours the legend icon.
// Changing a copy of the pen keeps its width and style. A colour given through setPen alone would
// not reach the segments.
void CSerieLignes::DefinirCouleur(int couleur) {
    m_Couleur = couleur;
    QPen stylo = pen();
    stylo.setColor(CouleurSerieQt(couleur));
    setPen(stylo);
}

QColor CSerieLignes::CouleurPoint(const CPointLigne& p) const {
    return CouleurSerieQt(p.Couleur == kSerieCouleurDefaut ? m_Couleur : p.Couleur);
}

void CSerieLignes::draw(QCPPainter* peintre) {
    if (!keyAxis() || !valueAxis() || m_Points.size() < 2) return;
    applyDefaultAntialiasingHint(peintre);
    peintre->setBrush(Qt::NoBrush);

    // Consecutive segments of one colour go out as one polyline, so that their joins are drawn
    // as joins and a long outline costs one call.
    QPolygonF trace;
    QColor couleurTrace;
    auto vider = [&] {
        if (trace.size() >= 2) {
            QPen stylo = pen();
            stylo.setColor(couleurTrace);
            peintre->setPen(stylo);
            peintre->drawPolyline(trace);
        }
        trace.clear();
    };
    const CPointLigne* precedent = nullptr;
    for (const CPointLigne& p : m_Points) {
        if (EstCoupure(p)) {
            vider();
            // Forgetting the previous point keeps the next one from being joined across the break.
            precedent = nullptr;
            continue;
        }
        if (precedent) {
            const QColor couleur = CouleurPoint(p);
            // After a break the trace is empty but couleurTrace still holds the old colour, so the
            // colour test alone would miss the start of a new run.
            if (couleur != couleurTrace || trace.isEmpty()) {
                vider();
                couleurTrace = couleur;
                // A run begins at the point before, so that runs meet. For A, B, C, D with B and C
                // red and D blue, the traces are A-B-C in red and C-D in blue.
                trace << coordsToPixels(precedent->X, precedent->Y);
            }
            trace << coordsToPixels(p.X, p.Y);
        }
        precedent = &p;
    }
    // No colour change or break follows the last run, so it has to be sent here.
    vider();
}

void CSerieLignes::drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const {
    applyDefaultAntialiasingHint(peintre);
    peintre->setPen(pen());
    peintre->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

double CSerieLignes::selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details) const {
    if ((seulementSelectionnable && mSelectable == QCP::stNone) || !keyAxis() || !valueAxis()) return -1;
    if (!mKeyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;

    // The nearest segment; the click names the point that ends it.
    double meilleure = std::numeric_limits<double>::max();
    int indice = -1;
    for (size_t i = 1; i < m_Points.size(); ++i) {
        const CPointLigne& a = m_Points[i - 1];
        const CPointLigne& b = m_Points[i];
        if (EstCoupure(a) || EstCoupure(b)) continue;
        // Squared distances are enough for comparing; only the winner is rooted. A click at (5, 3)
        // against a segment from (0, 0) to (10, 0) gives 9, returned as 3.
        const double d2 = QCPVector2D(pos).distanceSquaredToLine(QCPVector2D(coordsToPixels(a.X, a.Y)),
                                                                 QCPVector2D(coordsToPixels(b.X, b.Y)));
        // The strict < keeps the earlier segment on a tie, as at a joint shared by two segments.
        if (d2 < meilleure) {
            meilleure = d2;
            indice = static_cast<int>(i);
        }
    }
    if (indice < 0) return -1;
    if (details) details->setValue(QCPDataSelection(QCPDataRange(indice, indice + 1)));
    return std::sqrt(meilleure);
}

QCPRange CSerieLignes::getKeyRange(bool& trouve, QCP::SignDomain domaine) const {
    CEtendueSerie etendue(domaine);
    for (const CPointLigne& p : m_Points)
        if (!EstCoupure(p)) etendue.Ajouter(p.X);
    return etendue.Etendue(trouve);
}

QCPRange CSerieLignes::getValueRange(bool& trouve, QCP::SignDomain domaine, const QCPRange& dansCles) const {
    const bool restreint = dansCles != QCPRange();
    CEtendueSerie etendue(domaine);
    // Only the points count: for keys 4 to 6, a segment from X = 0 to X = 10 adds nothing.
    for (const CPointLigne& p : m_Points)
        if (!EstCoupure(p) && (!restreint || dansCles.contains(p.X))) etendue.Ajouter(p.Y);
    return etendue.Etendue(trouve);
}
