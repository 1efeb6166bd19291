#pragma once
// The legend of a map: one row per class of the scale series' palette, highest class first,
// each a colour box and the class's up-to value written in the legend's picture format, "0.0" by
// default (read with the program's decimal comma), with as many more decimals as keep adjacent classes
// from reading alike. A map of one value has a single row that says so, in the text its window
// gives.
// It stands at a pixel place of the chart, whatever the axes show.
#include <string>
#include <vector>

#include <qcustomplot.h>

class CSerieGrilleCouleur;

// The values in the plain picture `format` ("#,##0", "0.0") with the fewest more decimals, up to
// six, that write adjacent values differently; where none does (equal values), the one that
// leaves the fewest alike.
std::vector<std::string> TextesDistincts(const std::string& format, const std::vector<double>& valeurs);

struct CLigneLegende {
    int Couleur = 0;
    std::string Texte;                      // code page 1252
    bool operator==(const CLigneLegende&) const = default;
};

class CLegendePalette : public QCPLayerable {
    Q_OBJECT
public:
    // Drawn on the chart's "legend" layer; the chart deletes it. The scale series may be null
    // (no rows) and belongs to the same chart.
    CLegendePalette(QCustomPlot* graphe, CSerieGrilleCouleur* echelle);

    void DefinirEchelle(CSerieGrilleCouleur* echelle) { m_Echelle = echelle; }
    void DefinirPosition(int gauche, int haut) { m_Gauche = gauche; m_Haut = haut; }
    int Gauche() const { return m_Gauche; }
    int Haut() const { return m_Haut; }
    // The picture format of the values (FormatFloat) with the fewest decimals they show: a plain
    // picture of digits, thousands mark and decimal point ("#,##0", "0.0").
    void DefinirFormat(std::string format) { m_Format = std::move(format); }
    // The one row shown, in the colour of the palette's classes, while the map holds one value
    // (code page 1252); empty: the palette's rows.
    void DefinirTexteValeurUnique(std::string texte) { m_TexteValeurUnique = std::move(texte); }

    std::vector<CLigneLegende> Lignes() const;
    // The pixel box the legend covers (empty without rows).
    QRectF Rectangle() const;
    // The chart height that shows the legend whole where it stands, every row of it (0 without
    // rows): what a chart with this legend keeps when its window is short of room.
    int HauteurNecessaire() const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* peintre) const override;
    void draw(QCPPainter* peintre) override;

private:
    CSerieGrilleCouleur* m_Echelle;
    int m_Gauche = 0, m_Haut = 0;
    std::string m_Format = "0.0";
    std::string m_TexteValeurUnique;
};
