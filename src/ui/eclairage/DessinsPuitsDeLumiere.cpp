/*
 * Paints the small explanatory sketches of light shafts, roofs and windows, each on a white
 * picture 120 pixels high. Each drawing starts from Fond, lays down the room surface and the built
 * parts in grey or black and the glazing in blue, then marks the lengths to enter with the double
 * arrows of Cote. Coordinates are pixels with y growing downwards, so a larger y is lower in the
 * picture.
 */
#include "ui/eclairage/DessinsPuitsDeLumiere.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPolygonF>

namespace {

constexpr int kHauteurDessin = 120;

QPixmap Fond(int largeur) {
    QPixmap image(largeur, kHauteurDessin);
    image.fill(Qt::white);
    return image;
}

// A double arrow between two points, for a measured length.
void Cote(QPainter& p, QPointF a, QPointF b) {
    // Saved and restored so that the arrow's thin blue pen does not replace the caller's.
    p.save();
    p.setPen(QPen(Qt::darkBlue, 1));
    p.drawLine(a, b);
    // A step of 5 pixels from a towards b; the lower bound of 1 avoids dividing by zero when the
    // points coincide. With n at right angles, each barb goes 5 along and 3 across: from (102, 30)
    // to (102, 108), those at the first end reach (99, 35) and (105, 35).
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y())) * 5;
    const QPointF n(-d.y(), d.x());
    p.drawLine(a, a + d + n * 0.6);
    p.drawLine(a, a + d - n * 0.6);
    p.drawLine(b, b - d + n * 0.6);
    p.drawLine(b, b - d - n * 0.6);
    p.restore();
}

}  // namespace

// With bandeau the roof line moves down from 30 to 50 to make room for glazing that rises to 15.
// The bottom stays at 108, so the shaft is drawn 58 pixels deep instead of 78.
QPixmap DessinCheminee(bool bandeau) {
    QPixmap image = Fond(kLargeurDessinPuits);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The room plane (the roof) and the shaft under the opening.
    const double toit = bandeau ? 50 : 30, fond = 108, gauche = 40, droite = 90;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(5, toit), QPointF(gauche, toit));
    p.drawLine(QPointF(droite, toit), QPointF(kLargeurDessinPuits - 5, toit));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(gauche, toit), QPointF(gauche, fond));
    p.drawLine(QPointF(droite, toit), QPointF(droite, fond));
    p.drawLine(QPointF(gauche, fond), QPointF(droite, fond));
    // The glazing, light blue.
    p.setPen(QPen(QColor(0, 140, 220), 2));
    // The raised glazing has two sides and a top; its foot stays open onto the shaft.
    if (bandeau) p.drawPolyline(QPolygonF{{gauche, toit}, {gauche, 15}, {droite, 15}, {droite, toit}});
    else p.drawLine(QPointF(gauche, toit), QPointF(droite, toit));
    Cote(p, {droite + 12, toit}, {droite + 12, fond});
    if (bandeau) Cote(p, {gauche - 12, 15}, {gauche - 12, toit});
    return image;
}

// Two different views share the function: a section through the gable when pignon is true,
// otherwise a plan of the opening in the room surface.
QPixmap DessinDeuxPans(bool pignon) {
    QPixmap image = Fond(kLargeurDessinPuits);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (pignon) {
        const double plan = 100, murs = 65, faitage = 25, gauche = 35, droite = 95;
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(5, plan), QPointF(kLargeurDessinPuits - 5, plan));
        p.setPen(QPen(Qt::black, 1.5));
        p.drawPolyline(QPolygonF{{gauche, plan}, {gauche, murs}});
        p.drawPolyline(QPolygonF{{droite, plan}, {droite, murs}});
        p.setPen(QPen(QColor(0, 140, 220), 2));
        // The ridge stands midway, at x = (35 + 95) / 2 = 65. The arrows below mark the wall
        // height, from 100 up to 65, and the rise of the roof, from 65 up to 25.
        p.drawPolyline(QPolygonF{{gauche, murs}, {(gauche + droite) / 2, faitage}, {droite, murs}});
        Cote(p, {droite + 12, plan}, {droite + 12, murs});
        Cote(p, {gauche - 12, murs}, {gauche - 12, faitage});
        return image;
    }
    // From above: the room plane's corner at the lower left, the opening at (x, y).
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(10, 10, kLargeurDessinPuits - 20, kHauteurDessin - 20);
    p.setPen(QPen(Qt::black, 1.5));
    const QRectF ouverture(55, 25, 55, 45);
    p.drawRect(ouverture);
    p.setPen(QPen(QColor(0, 140, 220), 1.5));
    // Seen from above, the ridge is the line halfway up the opening, at y = 25 + 45 / 2 = 47.5.
    p.drawLine(QPointF(ouverture.left(), ouverture.center().y()), QPointF(ouverture.right(), ouverture.center().y()));
    // Both arrows start from the room surface's edges, x = 10 and y = 110, and end at the
    // opening's left and bottom sides, 55 and 70: they show its position, not its size.
    Cote(p, {10, ouverture.bottom() + 12}, {ouverture.left(), ouverture.bottom() + 12});
    Cote(p, {ouverture.left() - 12, kHauteurDessin - 10.0}, {ouverture.left() - 12, ouverture.bottom()});
    return image;
}

QPixmap DessinFenetre(int largeur) {
    QPixmap image = Fond(largeur);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The wall, the window and, along its top edge, the sun shade seen in perspective.
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(10, 10, largeur - 20, kHauteurDessin - 20);
    // The horizontal positions follow the picture's width while the heights are fixed: a width of
    // 200 puts the window between x = 70 and x = 150.
    const double g = largeur * 0.35, d = largeur * 0.75, haut = 45, bas = 90;
    p.setPen(QPen(QColor(0, 140, 220), 1.5));
    p.drawRect(QRectF(QPointF(g, haut), QPointF(d, bas)));
    p.setPen(QPen(Qt::black, 1.5));
    // Shifting the window's top edge 12 pixels left and 14 up gives the shade's outer edge.
    p.drawPolygon(QPolygonF{{g, haut}, {d, haut}, {d - 12, haut - 14}, {g - 12, haut - 14}});
    // As in the plan view of the roof, the arrows measure from the wall's left and bottom edges to
    // the window.
    Cote(p, {10, bas + 10}, {g, bas + 10});
    Cote(p, {g - 8, kHauteurDessin - 10.0}, {g - 8, bas});
    return image;
}
