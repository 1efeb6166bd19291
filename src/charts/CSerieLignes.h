#pragma once
// A line series drawn in the order its points were added: the outlines of a map (one polyline
// per entity). Each segment takes the colour of the point that ends it, and a point of colour
// "none" (kSerieCouleurAucune) is a break: no segment leads to it or from it, and it counts
// neither in the axis extent nor in clicks.
#include <string>
#include <vector>

#include "charts/SerieCommun.h"

using CPointLigne = CPointLibelle;

class CSerieLignes : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // The series belongs to the axes' chart, which deletes it.
    CSerieLignes(QCPAxis* axeX, QCPAxis* axeY);

    void AjouterXY(double x, double y, const std::string& libelle = {}, int couleur = kSerieCouleurDefaut);
    void Vider();
    int NombrePoints() const { return static_cast<int>(m_Points.size()); }
    const std::vector<CPointLigne>& Points() const { return m_Points; }

    // The colour of points added with kSerieCouleurDefaut; the pen gives width and style.
    void DefinirCouleur(int couleur);
    int Couleur() const { return m_Couleur; }

    double selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth,
                           const QCPRange& dansCles = QCPRange()) const override;

protected:
    void draw(QCPPainter* peintre) override;
    void drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const override;

private:
    bool EstCoupure(const CPointLigne& p) const { return p.Couleur == kSerieCouleurAucune; }
    QColor CouleurPoint(const CPointLigne& p) const;

    std::vector<CPointLigne> m_Points;
    int m_Couleur = 0;
};
