#include "ui/architecture/TSelectionAreteVolume.h"

#include <QPainter>
#include <QPixmap>
#include <QPoint>

#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

// The box in perspective: O at the front bottom left, a along the front, b into the depth, c up.
// Corners in the volume's order P0 ... P7; the edges behind the box are dashed.
QPixmap DessinAretesVolume() {
    QPixmap image(245, 175);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(40, 150), a(130, 0), b(50, -40), c(0, -90);
    const QPointF coins[] = {o, o + a, o + a + c, o + c, o + b, o + a + b, o + a + b + c, o + b + c};
    const int aretes[kNbAretesVolume][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 5}, {5, 6},
                                            {6, 2}, {7, 6}, {7, 4}, {5, 4}, {3, 7}, {4, 0}};
    for (const auto& arete : aretes) {
        const bool cachee = arete[0] == 4 || arete[1] == 4;
        p.setPen(QPen(Qt::black, 1, cachee ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(coins[arete[0]], coins[arete[1]]);
    }
    p.drawText(o + QPointF(-14, 14), QStringLiteral("O"));
    return image;
}

// Where each edge's number stands: beside the middle of its edge, out of the box where it shows.
std::vector<QPoint> PositionsNumerosVolume() {
    return {{105, 161}, {179, 100}, {105, 51}, {31, 105}, {201, 138}, {230, 65},
            {203, 47},  {155, 11},  {98, 80},  {145, 102}, {57, 33},  {73, 138}};
}

}  // namespace

TSelectionAreteVolume::TSelectionAreteVolume(CHoteEdition& hote, QWidget* proprietaire)
    : TSelectionArete(hote, proprietaire, "SelectionAreteVolume", kAideSelectionAreteVolume, DessinAretesVolume(),
                      PositionsNumerosVolume()) {}

TSelectionAreteVolume::~TSelectionAreteVolume() = default;

void TSelectionAreteVolume::DessinerMarques(CProjet& projet, bool diffraction, const std::vector<bool>& aretes) {
    std::vector<CGroupe*> groupes;
    projet.GetListeGroupes(groupes);
    const int indice = GetIndiceEntite();
    if (indice < 0 || indice >= static_cast<int>(groupes.size())) return;
    auto* volume = dynamic_cast<CGroupeVolume*>(groupes[static_cast<size_t>(indice)]);
    if (!volume) return;
    CGroupeVolume::DrapeauxAretes drapeaux = {};
    for (size_t i = 0; i < drapeaux.size() && i < aretes.size(); ++i) drapeaux[i] = aretes[i];
    volume->DessinerAretes(CGroupeVolume::kCibleCAO, diffraction, drapeaux);
}
