#pragma once
// A bubble series: circles whose radius is given in axis units, so that a bubble keeps the size
// of what it stands for (a receiver cell, a source) when the chart is zoomed. With different
// scales on the two axes a bubble is an ellipse. Each bubble has its own colour (or the series'
// colour) and a label; a bubble of colour "none" is not drawn.
#include <cstddef>
#include <string>
#include <vector>

#include "charts/SerieCommun.h"

struct CBulle {
    double X = 0, Y = 0, Rayon = 0;
    int Couleur = kSerieCouleurDefaut;
    std::string Libelle;                    // code page 1252
    bool operator==(const CBulle&) const = default;
};

class CSerieBulles : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // The series belongs to the axes' chart, which deletes it. Filled, without outline, until
    // setBrush and setPen say otherwise (the brush's pattern is kept, its colour is the bubble's).
    CSerieBulles(QCPAxis* axeX, QCPAxis* axeY);

    void AjouterBulle(double x, double y, double rayon, const std::string& libelle = {},
                      int couleur = kSerieCouleurDefaut);
    void Vider();
    // Room for `nombre` bubbles, when the caller knows how many come.
    void Reserver(size_t nombre) { m_Bulles.reserve(nombre); }
    int NombreBulles() const { return static_cast<int>(m_Bulles.size()); }
    const std::vector<CBulle>& Bulles() const { return m_Bulles; }

    // The colour of bubbles added with kSerieCouleurDefaut.
    void DefinirCouleur(int couleur) { m_Couleur = couleur; }
    int Couleur() const { return m_Couleur; }

    double selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth,
                           const QCPRange& dansCles = QCPRange()) const override;

protected:
    void draw(QCPPainter* peintre) override;
    void drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const override;

private:
    int CouleurBulle(const CBulle& b) const { return b.Couleur == kSerieCouleurDefaut ? m_Couleur : b.Couleur; }
    QRectF RectangleBulle(const CBulle& b) const;      // in pixels

    std::vector<CBulle> m_Bulles;
    int m_Couleur = 0;
};
