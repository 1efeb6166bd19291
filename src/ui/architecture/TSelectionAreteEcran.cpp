/*
 * Supplies the shared picker with a screen's picture and number positions, and hands the flags to
 * the screen for drawing. The picture, the positions and the arrow's caption use the same pixel
 * coordinates, so moving a corner means moving all three.
 */
#include "ui/architecture/TSelectionAreteEcran.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPoint>

#include "core/KitControles.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/projet/CProjet.h"

namespace {

// The rectangle in perspective with its defining points, Pt 1 the corner between the two others,
// and an arrow out of its front side.
QPixmap DessinAretesEcran() {
    QPixmap image(220, 160);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fourth corner closes the parallelogram: (170 + 40 - 40, 110 + 40 - 130) gives (170, 20).
    const QPointF pt1(40, 130), pt2(170, 110), pt3(40, 40), quatrieme = pt2 + pt3 - pt1;
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(QPolygonF({pt1, pt2, quatrieme, pt3}));
    p.setBrush(Qt::black);
    for (const QPointF& point : {pt1, pt2, pt3}) p.drawEllipse(point, 2.5, 2.5);
    p.drawText(pt1 + QPointF(-30, 16), QStringLiteral("Pt 1"));
    p.drawText(pt2 + QPointF(4, 18), QStringLiteral("Pt 2"));
    p.drawText(pt3 + QPointF(-32, -4), QStringLiteral("Pt 3"));
    // The arrow runs from the middle of the diagonal, (105, 75), to (137, 97), just left of the
    // caption placed at (142, 92).
    const QPointF centre = (pt1 + quatrieme) / 2, pointe = centre + QPointF(32, 22);
    p.setPen(QPen(Qt::darkRed, 2));
    p.drawLine(centre, pointe);
    p.setBrush(Qt::darkRed);
    p.drawPolygon(QPolygonF({pointe, pointe + QPointF(-11, -1), pointe + QPointF(-5, -10)}));
    return image;
}

// Centres of the numbers, each set off outwards from the middle of its edge: edge 1 has its middle
// at (105, 120) and its number 13 pixels below.
std::vector<QPoint> PositionsNumerosEcran() { return {{105, 133}, {181, 65}, {105, 17}, {29, 85}}; }

}  // namespace

TSelectionAreteEcran::TSelectionAreteEcran(CHoteEdition& hote, QWidget* proprietaire)
    : TSelectionArete(hote, proprietaire, "SelectionAreteEcran", kAideSelectionAreteEcran, DessinAretesEcran(),
                      PositionsNumerosEcran()) {
    // The base constructor has already made ImageAretes, which can therefore be the parent here.
    LabelAvant = CreerLabel(ImageAretes, "LabelAvant", "Avant");
    LabelAvant->setStyleSheet(QStringLiteral("color: darkred;"));
    LabelAvant->adjustSize();
    LabelAvant->move(142, 92);
}

TSelectionAreteEcran::~TSelectionAreteEcran() = default;

void TSelectionAreteEcran::DessinerMarques(CProjet& projet, bool diffraction, const std::vector<bool>& aretes) {
    auto* ecran = dynamic_cast<CPlanEcranRectangulaire*>(projet.GetEcran(GetIndiceEntite()));
    // Covers both an empty position and a screen of another kind, as the cast gives null for each.
    if (!ecran) return;
    std::array<bool, CPlanEcranRectangulaire::kNbAretes> drapeaux = {};
    // Stops at the shorter of the two; a flag without a counterpart stays false.
    for (size_t i = 0; i < drapeaux.size() && i < aretes.size(); ++i) drapeaux[i] = aretes[i];
    ecran->DessinerAretesDiffractantes(CPlanEcranRectangulaire::kCibleCAO, diffraction, drapeaux);
}
