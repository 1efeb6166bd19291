/*
 * Paints a small rectangle of fixed pixel size at each point, then the label boxes over them.
 * RectanglePointeur and RectangleMarque work out the pixel boxes for both draw and PointSous, so
 * hit testing follows the same geometry as painting, and selectTest only wraps PointSous. Indices
 * are the order in which points were added. The range queries see the points' coordinates alone,
 * not the room their pixel boxes take.
 */
#include "charts/CSeriePoints.h"

#include <QFontMetricsF>

#include "platform/TexteQt.h"

namespace {
constexpr double kMargeTexte = 3;        // pixels between the text and the box
constexpr double kEcartMarque = 4;       // pixels between the point and the box
}

CSeriePoints::CSeriePoints(QCPAxis* axeX, QCPAxis* axeY) : QCPAbstractPlottable(axeX, axeY) {
    setPen(QPen(Qt::black));
    setBrush(QBrush(Qt::black));
}

void CSeriePoints::AjouterXY(double x, double y, const std::string& libelle, int couleur) {
    m_Points.push_back({x, y, couleur, libelle});
}

void CSeriePoints::Vider() { m_Points.clear(); }

// Negative sizes become 0, which PointeurVisible reads as hidden.
void CSeriePoints::DefinirPointeur(int largeur, int hauteur) {
    m_LargeurPointeur = std::max(0, largeur);
    m_HauteurPointeur = std::max(0, hauteur);
}

QRectF CSeriePoints::RectanglePointeur(const CPointMarque& p) const {
    const QPointF c = coordsToPixels(p.X, p.Y);
    return QRectF(c.x() - m_LargeurPointeur / 2.0, c.y() - m_HauteurPointeur / 2.0, m_LargeurPointeur,
                  m_HauteurPointeur);
}

// Stacks the box upwards from the point. With the point at pixel row 100, a pointer 6 high and
// text 14 high, h is 20 and the box runs from 73 to 93, leaving 3 for half the pointer and 4 for
// the gap.
QRectF CSeriePoints::RectangleMarque(int i) const {
    if (!m_Marques || i < 0 || i >= NombrePoints() || !keyAxis() || !valueAxis()) return {};
    const CPointMarque& p = m_Points[static_cast<size_t>(i)];
    // Must be the font draw sets before writing the labels, or the text would not fit its box.
    const QFontMetricsF mesures(parentPlot() ? parentPlot()->font() : QFont());
    const QString texte = VersQ(p.Libelle);
    const double l = mesures.horizontalAdvance(texte) + 2 * kMargeTexte;
    const double h = mesures.height() + 2 * kMargeTexte;
    const QPointF c = coordsToPixels(p.X, p.Y);
    const double dessous = PointeurVisible() ? m_HauteurPointeur / 2.0 : 0;
    return QRectF(c.x() - l / 2, c.y() - dessous - kEcartMarque - h, l, h);
}

void CSeriePoints::draw(QCPPainter* peintre) {
    if (!keyAxis() || !valueAxis()) return;
    applyDefaultAntialiasingHint(peintre);
    for (const CPointMarque& p : m_Points) {
        const int couleur = CouleurPoint(p);
        // Colour "none" drops only the pointer; the point's mark is still drawn by the second
        // loop.
        if (couleur == kSerieCouleurAucune || !PointeurVisible()) continue;
        peintre->setPen(QPen(CouleurSerieQt(couleur)));
        peintre->setBrush(QBrush(CouleurSerieQt(couleur)));
        peintre->drawRect(RectanglePointeur(p));
    }
    if (!m_Marques) return;
    // Marks go over every pointer, the way labels sit on top of a chart.
    peintre->setFont(parentPlot()->font());
    for (int i = 0; i < NombrePoints(); ++i) {
        const QRectF r = RectangleMarque(i);
        // Set again for each mark, because the text below leaves a black pen behind.
        peintre->setPen(QPen(Qt::gray));
        peintre->setBrush(QBrush(Qt::white));
        if (m_Arrondies) peintre->drawRoundedRect(r, 4, 4);
        else peintre->drawRect(r);
        peintre->setPen(QPen(Qt::black));
        peintre->drawText(r, Qt::AlignCenter, VersQ(m_Points[static_cast<size_t>(i)].Libelle));
    }
}

void CSeriePoints::drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const {
    peintre->setPen(QPen(CouleurSerieQt(m_Couleur)));
    peintre->setBrush(QBrush(CouleurSerieQt(m_Couleur)));
    // The icon keeps this size whatever DefinirPointeur was given.
    peintre->drawRect(QRectF(rect.center().x() - 2.5, rect.center().y() - 3, 5, 6));
}

int CSeriePoints::PointSous(const QPointF& pos) const {
    if (!keyAxis() || !valueAxis()) return -1;
    for (int i = NombrePoints() - 1; i >= 0; --i) {
        if (m_Marques && RectangleMarque(i).contains(pos)) return i;
        const CPointMarque& p = m_Points[static_cast<size_t>(i)];
        // One extra pixel on each side makes small pointers easier to hit: a 5 x 6 pointer answers
        // over 7 x 8. A pointer that is not drawn cannot be hit, though its mark can.
        if (PointeurVisible() && CouleurPoint(p) != kSerieCouleurAucune &&
            RectanglePointeur(p).adjusted(-1, -1, 1, 1).contains(pos))
            return i;
    }
    return -1;
}

double CSeriePoints::selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details) const {
    if ((seulementSelectionnable && mSelectable == QCP::stNone) || !keyAxis() || !valueAxis()) return -1;
    const int i = PointSous(pos);
    if (i < 0) return -1;
    // The end of a data range is exclusive, so i to i + 1 selects the one point.
    if (details) details->setValue(QCPDataSelection(QCPDataRange(i, i + 1)));
    return 0;
}

QCPRange CSeriePoints::getKeyRange(bool& trouve, QCP::SignDomain domaine) const {
    CEtendueSerie etendue(domaine);
    // Points of colour "none" count as well, since their marks can still show.
    for (const CPointMarque& p : m_Points) etendue.Ajouter(p.X);
    return etendue.Etendue(trouve);
}

QCPRange CSeriePoints::getValueRange(bool& trouve, QCP::SignDomain domaine, const QCPRange& dansCles) const {
    // The default argument, an empty range, stands for no restriction on X.
    const bool restreint = dansCles != QCPRange();
    CEtendueSerie etendue(domaine);
    for (const CPointMarque& p : m_Points)
        if (!restreint || dansCles.contains(p.X)) etendue.Ajouter(p.Y);
    return etendue.Etendue(trouve);
}
