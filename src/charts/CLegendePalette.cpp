#include "charts/CLegendePalette.h"

#include <algorithm>

#include <QFontMetricsF>

#include "charts/CSerieGrilleCouleur.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {
constexpr double kMarge = 4, kCarre = 12, kEcart = 6;
}

CLegendePalette::CLegendePalette(QCustomPlot* graphe, CSerieGrilleCouleur* echelle)
    : QCPLayerable(graphe, graphe->layer("legend") ? QString("legend") : QString()), m_Echelle(echelle) {}

std::vector<CLigneLegende> CLegendePalette::Lignes() const {
    if (!m_Echelle) return {};
    std::vector<CEntreePalette> palette = m_Echelle->Palette();
    std::stable_sort(palette.begin(), palette.end(),
                     [](const CEntreePalette& a, const CEntreePalette& b) { return a.JusquA > b.JusquA; });
    std::vector<CLigneLegende> lignes;
    lignes.reserve(palette.size());
    for (const CEntreePalette& e : palette) lignes.push_back({e.Couleur, FormatFloat(m_Format, e.JusquA)});
    return lignes;
}

QRectF CLegendePalette::Rectangle() const {
    const std::vector<CLigneLegende> lignes = Lignes();
    if (lignes.empty()) return {};
    const QFontMetricsF mesures(parentPlot()->font());
    double largeur = 0;
    for (const CLigneLegende& l : lignes) largeur = std::max(largeur, mesures.horizontalAdvance(VersQ(l.Texte)));
    const double pas = std::max(kCarre, mesures.height());
    return QRectF(m_Gauche, m_Haut, 2 * kMarge + kCarre + kEcart + largeur, 2 * kMarge + pas * lignes.size());
}

void CLegendePalette::applyDefaultAntialiasingHint(QCPPainter* peintre) const {
    applyAntialiasingHint(peintre, false, QCP::aeLegend);
}

void CLegendePalette::draw(QCPPainter* peintre) {
    const std::vector<CLigneLegende> lignes = Lignes();
    if (lignes.empty()) return;
    const QRectF cadre = Rectangle();
    peintre->setFont(parentPlot()->font());
    peintre->setPen(QPen(Qt::black));
    peintre->setBrush(QBrush(Qt::white));
    peintre->drawRect(cadre);
    const QFontMetricsF mesures(parentPlot()->font());
    const double pas = std::max(kCarre, mesures.height());
    for (size_t i = 0; i < lignes.size(); ++i) {
        const double y = cadre.top() + kMarge + pas * i;
        peintre->setPen(QPen(Qt::black));
        peintre->setBrush(QBrush(CouleurQt(lignes[i].Couleur)));
        peintre->drawRect(QRectF(cadre.left() + kMarge, y + (pas - kCarre) / 2, kCarre, kCarre));
        peintre->drawText(QRectF(cadre.left() + kMarge + kCarre + kEcart, y, cadre.width(), pas),
                          Qt::AlignLeft | Qt::AlignVCenter, VersQ(lignes[i].Texte));
    }
}
