#pragma once
// A point series whose points may show their label as a mark: a white box holding the text,
// drawn just above the point, without an arrow. Used for levels entered by hand and for level
// labels the user places on a map. The pointer (a rectangle of given pixel size) can be hidden.
#include <string>
#include <vector>

#include "charts/SerieCommun.h"

using CPointMarque = CPointLibelle;

class CSeriePoints : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // The series belongs to the axes' chart, which deletes it. Marks shown, pointer a 5 x 6
    // rectangle, square mark corners, until told otherwise.
    CSeriePoints(QCPAxis* axeX, QCPAxis* axeY);

    void AjouterXY(double x, double y, const std::string& libelle = {}, int couleur = kSerieCouleurDefaut);
    void Vider();
    int NombrePoints() const { return static_cast<int>(m_Points.size()); }
    const std::vector<CPointMarque>& Points() const { return m_Points; }

    void DefinirCouleur(int couleur) { m_Couleur = couleur; }   // colour of default-coloured points
    int Couleur() const { return m_Couleur; }
    // Pointer size in pixels; a width or height of 0 hides the pointer.
    void DefinirPointeur(int largeur, int hauteur);
    bool PointeurVisible() const { return m_LargeurPointeur > 0 && m_HauteurPointeur > 0; }
    void DefinirMarquesVisibles(bool visibles) { m_Marques = visibles; }
    bool MarquesVisibles() const { return m_Marques; }
    void DefinirMarquesArrondies(bool arrondies) { m_Arrondies = arrondies; }
    bool MarquesArrondies() const { return m_Arrondies; }

    // Pixel box of point i's mark (empty when marks are hidden or i is outside the points).
    QRectF RectangleMarque(int i) const;
    // The point whose pointer or mark lies under the pixel position, -1 for none (the last one
    // drawn wins).
    int PointSous(const QPointF& pos) const;

    double selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth,
                           const QCPRange& dansCles = QCPRange()) const override;

protected:
    void draw(QCPPainter* peintre) override;
    void drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const override;

private:
    QRectF RectanglePointeur(const CPointMarque& p) const;
    int CouleurPoint(const CPointMarque& p) const { return p.Couleur == kSerieCouleurDefaut ? m_Couleur : p.Couleur; }

    std::vector<CPointMarque> m_Points;
    int m_Couleur = 0;
    int m_LargeurPointeur = 5, m_HauteurPointeur = 6;
    bool m_Marques = true, m_Arrondies = false;
};
