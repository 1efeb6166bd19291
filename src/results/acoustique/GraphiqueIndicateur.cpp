#include "results/acoustique/GraphiqueIndicateur.h"

#include <cmath>

#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

constexpr double kTailleMarqueur = 7;
// The chart's background, which the legend lets through.
const QColor kFond = Qt::white;

}  // namespace

QVector<double> CTickerDistances::createTickVector(double, const QCPRange& range) {
    m_Plage = range;
    QVector<double> ticks;
    if (!(m_Increment > 0) || !(range.upper > range.lower)) return ticks;
    // A zoom may leave thousands of steps in view: fall back to the powers of ten.
    if ((range.upper - range.lower) / m_Increment > 200) return QCPAxisTickerLog::createTickVector(0, range);
    for (double v = std::ceil(range.lower / m_Increment) * m_Increment; v <= range.upper + 1e-9 * m_Increment;
         v += m_Increment)
        if (v > 0) ticks.push_back(v);
    return ticks;
}

QVector<QString> CTickerDistances::createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                                    QChar formatChar, int precision) {
    QVector<QString> textes = QCPAxisTickerLog::createLabelVector(ticks, locale, formatChar, precision);
    if (!(m_Plage.lower > 0) || !(m_Plage.upper > m_Plage.lower)) return textes;
    // About a sixteenth of the axis between two labels.
    const double ecartMin = std::log10(m_Plage.upper / m_Plage.lower) / 16;
    double dernier = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        if (ticks[i] <= 0) continue;
        if (dernier > 0 && std::log10(ticks[i] / dernier) < ecartMin) {
            textes[i].clear();
            continue;
        }
        dernier = ticks[i];
    }
    return textes;
}

void ConfigurerGraphiqueDistance(QCustomPlot& graphique) {
    graphique.setBackground(kFond);
    graphique.axisRect()->setBackground(kFond);
    graphique.xAxis2->setVisible(false);
    graphique.yAxis2->setVisible(false);
    graphique.xAxis->setScaleType(QCPAxis::stLogarithmic);
    auto ticker = QSharedPointer<CTickerDistances>::create();
    ticker->setSubTickCount(0);
    graphique.xAxis->setTicker(ticker);
    graphique.xAxis->setSubTicks(false);
    graphique.xAxis->setNumberFormat("g");
    graphique.xAxis->setNumberPrecision(6);
    graphique.yAxis->setSubTicks(false);
    graphique.legend->setVisible(true);
    graphique.legend->setBrush(Qt::NoBrush);
    graphique.legend->setBorderPen(Qt::NoPen);
    // The legend stands beside the plot, as a list of the series' titles.
    auto* disposition = new QCPLayoutGrid;
    graphique.plotLayout()->addElement(0, 1, disposition);
    graphique.plotLayout()->setColumnStretchFactor(1, 0.001);
    disposition->addElement(0, 0, graphique.legend);
    // An empty legend is only its margins high, and the chart's row is held to the lowest height
    // its elements allow: a blank element under the legend lets the row, the plot with it, take
    // the chart's whole height while no series is drawn. It takes next to nothing of the height
    // a legend of series would fill.
    disposition->addElement(1, 0, new QCPLayoutElement(&graphique));
    disposition->setRowStretchFactor(1, 0.001);
    disposition->setMargins(QMargins(0, 0, 0, 0));
    graphique.legend->setRowSpacing(0);
}

double IncrementDistances(double etendue) {
    if (etendue <= 1) return 0.1;
    if (etendue <= 16) return 1;
    if (etendue <= 50) return 5;
    if (etendue <= 100) return 10;
    return 20;
}

void AjusterIncrementDistances(QCustomPlot& graphique, double etendue) {
    if (auto ticker = graphique.xAxis->ticker().dynamicCast<CTickerDistances>())
        ticker->SetIncrement(IncrementDistances(etendue));
}

double IncrementDistancesGraphique(const QCustomPlot& graphique) {
    auto ticker = graphique.xAxis->ticker().dynamicCast<CTickerDistances>();
    return ticker ? ticker->Increment() : 0;
}

QCPGraph* AjouterSerieLigne(QCustomPlot& graphique, const std::string& titre, const QColor& couleur) {
    QCPGraph* serie = graphique.addGraph();
    serie->setName(VersQ(titre));
    serie->setPen(QPen(couleur, 1));
    serie->setLineStyle(QCPGraph::lsLine);
    return serie;
}

QCPGraph* AjouterSeriePoints(QCustomPlot& graphique, const std::string& titre, const QColor& couleur,
                             MarqueurSerie marqueur) {
    QCPGraph* serie = graphique.addGraph();
    serie->setName(VersQ(titre));
    serie->setPen(QPen(couleur, 1));
    serie->setLineStyle(QCPGraph::lsNone);
    switch (marqueur) {
    case MarqueurSerie::CercleCreux:
        serie->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(couleur, 1), Qt::NoBrush, kTailleMarqueur));
        break;
    case MarqueurSerie::Croix:
        serie->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, QPen(couleur, 1), couleur, kTailleMarqueur));
        break;
    case MarqueurSerie::CarreCreux:
        serie->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(couleur, 1), Qt::NoBrush, kTailleMarqueur));
        break;
    }
    return serie;
}

void AjouterLigneLegende(QCustomPlot& graphique, const std::string& texte) {
    QCPGraph* ligne = graphique.addGraph();
    ligne->setName(VersQ(texte));
    // The legend has no background of its own: the chart's colour shows through it.
    ligne->setPen(QPen(kFond));
}

std::string UneDecimale(double valeur) { return FormatFloat("0.0", valeur); }

void ViderGraphique(QCustomPlot& graphique) { graphique.clearGraphs(); }
