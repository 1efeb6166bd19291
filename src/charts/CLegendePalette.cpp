/*
 * Builds the rows of a map legend from the scale series' palette and paints them in a framed box
 * at a fixed pixel place. Lignes is the one source of rows: Rectangle measures them,
 * HauteurNecessaire derives from that box, and draw paints them inside it. Nothing is cached, so a
 * change of palette, format or position shows at the next call.
 */
#include "charts/CLegendePalette.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "charts/CSerieGrilleCouleur.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {
// In pixels: the margin inside the frame, the side of the colour box, and the gap between box and
// text.
constexpr double kMarge = 4, kCarre = 12, kEcart = 6;
// Beyond this many added decimals, classes that still read alike are too close to tell apart.
constexpr int kDecimalesAjouteesMax = 6;

// The plain picture with that many more decimals: "#,##0" -> "#,##0.0", "0.0" -> "0.00".
std::string AvecDecimales(const std::string& format, int ajoutees) {
    if (ajoutees <= 0) return format;
    // The point is added only when the picture has none, and the zeros go at the end: "0.0" with 2
    // more gives "0.000".
    return format + (format.find('.') == std::string::npos ? "." : "") + std::string(ajoutees, '0');
}
}  // namespace

std::vector<std::string> TextesDistincts(const std::string& format, const std::vector<double>& valeurs) {
    std::vector<std::string> meilleurs;
    // More than any round can count, since n values have at most n - 1 repeats. The first round is
    // thus always kept.
    size_t repetitionsMin = valeurs.size();
    for (int ajoutees = 0; ajoutees <= kDecimalesAjouteesMax; ++ajoutees) {
        const std::string image = AvecDecimales(format, ajoutees);
        std::vector<std::string> textes;
        textes.reserve(valeurs.size());
        size_t repetitions = 0;
        for (double valeur : valeurs) {
            textes.push_back(FormatFloat(image, valeur));
            // Only neighbours are compared, which is enough for sorted values. With "0.0", 2.04
            // and 2.01 read alike and count one repeat; the next round, "0.00", tells them apart
            // and ends the search.
            repetitions += textes.size() > 1 && textes.back() == textes[textes.size() - 2];
        }
        // Strictly fewer, so that on a tie the shorter texts stay: two equal values keep the plain
        // picture.
        if (repetitions < repetitionsMin || meilleurs.empty()) {
            meilleurs = std::move(textes);
            repetitionsMin = repetitions;
        }
        if (repetitions == 0) break;
    }
    return meilleurs;
}

// An empty layer name makes QCustomPlot use the chart's current layer.
CLegendePalette::CLegendePalette(QCustomPlot* graphe, CSerieGrilleCouleur* echelle)
    : QCPLayerable(graphe, graphe->layer("legend") ? QString("legend") : QString()), m_Echelle(echelle) {}

std::vector<CLigneLegende> CLegendePalette::Lignes() const {
    if (!m_Echelle) return {};
    std::vector<CEntreePalette> palette = m_Echelle->Palette();
    // Sorts a local copy; the series keeps its own order. Classes with equal limits stay in
    // palette order.
    std::stable_sort(palette.begin(), palette.end(),
                     [](const CEntreePalette& a, const CEntreePalette& b) { return a.JusquA > b.JusquA; });
    // The single row takes the colour of the highest class. An empty palette gives no row even
    // when this text is set.
    if (!palette.empty() && !m_TexteValeurUnique.empty()) return {{palette.front().Couleur, m_TexteValeurUnique}};
    std::vector<double> limites;
    limites.reserve(palette.size());
    for (const CEntreePalette& e : palette) limites.push_back(e.JusquA);
    std::vector<std::string> textes = TextesDistincts(m_Format, limites);
    std::vector<CLigneLegende> lignes;
    lignes.reserve(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) lignes.push_back({palette[i].Couleur, std::move(textes[i])});
    return lignes;
}

QRectF CLegendePalette::Rectangle() const {
    const std::vector<CLigneLegende> lignes = Lignes();
    if (lignes.empty()) return {};
    const QFontMetricsF mesures(parentPlot()->font());
    double largeur = 0;
    for (const CLigneLegende& l : lignes) largeur = std::max(largeur, mesures.horizontalAdvance(VersQ(l.Texte)));
    // A row is never lower than the colour box: a font 10 pixels high gives rows of 12, one of 16
    // gives rows of 16.
    const double pas = std::max(kCarre, mesures.height());
    // A widest text of 30 pixels gives 8 + 12 + 6 + 30 = 56 across; three rows of 16 give 8 + 48 =
    // 56 down.
    return QRectF(m_Gauche, m_Haut, 2 * kMarge + kCarre + kEcart + largeur, 2 * kMarge + pas * lignes.size());
}

int CLegendePalette::HauteurNecessaire() const {
    const QRectF cadre = Rectangle();
    // Counted from the top of the chart, so m_Haut is included. The extra pixel leaves room for
    // the frame's bottom line.
    return cadre.isEmpty() ? 0 : static_cast<int>(std::ceil(cadre.bottom())) + 1;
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
    // Has to stay the same formula as in Rectangle, or the rows no longer fit the frame.
    const double pas = std::max(kCarre, mesures.height());
    for (size_t i = 0; i < lignes.size(); ++i) {
        const double y = cadre.top() + kMarge + pas * i;
        peintre->setPen(QPen(Qt::black));
        peintre->setBrush(QBrush(CouleurQt(lignes[i].Couleur)));
        // Centres the box in its row: with rows of 16 it starts 2 pixels down.
        peintre->drawRect(QRectF(cadre.left() + kMarge, y + (pas - kCarre) / 2, kCarre, kCarre));
        // The text area is as wide as the whole frame, more than the text needs, so the end of a
        // text is not clipped.
        peintre->drawText(QRectF(cadre.left() + kMarge + kCarre + kEcart, y, cadre.width(), pas),
                          Qt::AlignLeft | Qt::AlignVCenter, VersQ(lignes[i].Texte));
    }
}
