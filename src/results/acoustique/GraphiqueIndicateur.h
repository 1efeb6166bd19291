#pragma once
// What the indicator charts share (decay, D2S and STI against distance): a white two-axis chart
// whose bottom axis is the distance on a logarithmic scale, point and line series, and legend
// lines that carry only a text. The legend lists the series in the order they were added.
#include <QColor>
#include <string>

#include <qcustomplot.h>

// Ticks of a logarithmic distance axis: every multiple of the increment inside the range (the
// increment follows the span shown, so a short span is not left with a single power of ten).
class CTickerDistances : public QCPAxisTickerLog {
public:
    void SetIncrement(double increment) { m_Increment = increment; }
    double Increment() const { return m_Increment; }

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    // Labels that would crowd the previous one on the log scale stay blank, as a chart with a
    // minimum label separation shows them; every tick keeps its mark.
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                       int precision) override;

private:
    double m_Increment = 10;
    QCPRange m_Plage;
};

// Marker of a point series.
enum class MarqueurSerie { CercleCreux, Croix, CarreCreux };

// Sets the chart up: no title, white, right and top axes hidden, logarithmic bottom axis with a
// CTickerDistances of increment 10, legend of the series' titles on a transparent background.
void ConfigurerGraphiqueDistance(QCustomPlot& graphique);

// The distance axis step for a span in metres: 0.1 up to 1 m, 1 up to 16, 5 up to 50, 10 up to
// 100, 20 beyond.
double IncrementDistances(double etendue);
// Sets that step as the bottom axis' increment.
void AjusterIncrementDistances(QCustomPlot& graphique, double etendue);
// The bottom axis' increment as set last.
double IncrementDistancesGraphique(const QCustomPlot& graphique);

// A line series of that colour and title (code page 1252), added to the chart at once.
QCPGraph* AjouterSerieLigne(QCustomPlot& graphique, const std::string& titre, const QColor& couleur);
// A point series, added at once: no line, the marker outlined in that colour (the cross filled
// with it too).
QCPGraph* AjouterSeriePoints(QCustomPlot& graphique, const std::string& titre, const QColor& couleur,
                             MarqueurSerie marqueur);
// A text line of the legend: an empty series whose pen has the legend's background colour, so
// that only its title shows.
void AjouterLigneLegende(QCustomPlot& graphique, const std::string& texte);
// A value shown in a legend line: one decimal, a decimal comma.
std::string UneDecimale(double valeur);

// Removes every series.
void ViderGraphique(QCustomPlot& graphique);
