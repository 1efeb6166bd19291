/*
 * Paints a raster of coloured cells and turns values into colours through a palette. Cells keep
 * the order they were added in, which numbers them for the setters and for selections. Palette()
 * returns either the stored entries or a grey scale worked out from the cells as they are now, so
 * draw and selectTest fetch it once and pass it to CouleurCellule for each cell. Both also use
 * RectangleCellule, so a click is judged by the same colour and the same edges as the painting.
 * The setters only store: no repaint is requested here.
 */
#include "charts/CSerieGrilleCouleur.h"

#include <algorithm>
#include <cmath>

CSerieGrilleCouleur::CSerieGrilleCouleur(QCPAxis* axeX, QCPAxis* axeZ) : QCPAbstractPlottable(axeX, axeZ) {
    setPen(Qt::NoPen);
    setBrush(QBrush(Qt::gray));
    // Neighbouring cells must meet without a blended seam.
    setAntialiasedFill(false);
}

void CSerieGrilleCouleur::AjouterXYZ(double x, double valeur, double z, const std::string& libelle, int couleur) {
    m_Cellules.push_back({x, valeur, z, couleur, libelle});
}

void CSerieGrilleCouleur::Vider() { m_Cellules.clear(); }

void CSerieGrilleCouleur::DefinirCouleurCellule(int indice, int couleur) {
    if (indice >= 0 && indice < NombrePoints()) m_Cellules[indice].Couleur = couleur;
}

void CSerieGrilleCouleur::DefinirValeur(int indice, double valeur) {
    if (indice >= 0 && indice < NombrePoints()) m_Cellules[indice].Valeur = valeur;
}

void CSerieGrilleCouleur::DefinirTailleCellule(double largeur, double hauteur) {
    m_LargeurCellule = largeur;
    m_HauteurCellule = hauteur;
}

void CSerieGrilleCouleur::DefinirCouleursPlage(int debut, int milieu, int fin) {
    m_CouleurDebut = debut;
    m_CouleurMilieu = milieu;
    m_CouleurFin = fin;
}

std::vector<CEntreePalette> CSerieGrilleCouleur::Palette() const {
    if (m_Style == StylePalette::Explicite) return m_Palette;
    // Without cells there is no value range, and front() below needs at least one cell.
    // ChercherCouleur answers "none" for the empty palette.
    if (m_Cellules.empty()) return {};

    // Inverted grey scale over the cells' values: black for the highest class, and the lowest
    // class still a grey, so that it shows on a white chart.
    double minimum = m_Cellules.front().Valeur, maximum = minimum;
    for (const CCelluleGrille& c : m_Cellules) {
        minimum = std::min(minimum, c.Valeur);
        maximum = std::max(maximum, c.Valeur);
    }
    // pas is a divisor below, so zero must not get through.
    const int pas = std::max(1, m_PasPalette);
    const double d = maximum - minimum;
    std::vector<CEntreePalette> palette;
    palette.reserve(pas);
    for (int i = 0; i < pas; ++i) {
        // Values 0 to 100 in 4 steps give limits 100, 75, 50, 25 with greys 0, 63, 127, 191; the
        // last class takes everything from 25 down. Since i stays below pas, the grey never
        // reaches 255.
        const int gris = 255 * i / pas;
        palette.push_back({maximum - i * d / pas, gris | (gris << 8) | (gris << 16)});
    }
    return palette;
}

// One pass that does not rely on the order of the entries. With limits 30, 20 and 10, the value 15
// takes the colour of 20, and 35, above them all, takes that of 30. NaN is turned away first
// because its comparisons are all false, which would land it in the highest class.
int CSerieGrilleCouleur::ChercherCouleur(const std::vector<CEntreePalette>& palette, double valeur) {
    if (palette.empty() || std::isnan(valeur)) return kSerieCouleurAucune;
    const CEntreePalette* classe = nullptr;
    const CEntreePalette* plusHaute = &palette.front();
    for (const CEntreePalette& e : palette) {
        // The strict < keeps the first of several equal limits. When all cells hold one value,
        // every grey limit is the same and the cells come out black.
        if (e.JusquA >= valeur && (!classe || e.JusquA < classe->JusquA)) classe = &e;
        if (e.JusquA > plusHaute->JusquA) plusHaute = &e;
    }
    return classe ? classe->Couleur : plusHaute->Couleur;
}

int CSerieGrilleCouleur::CouleurPalette(double valeur) const {
    if (m_Style == StylePalette::Explicite) return ChercherCouleur(m_Palette, valeur);
    // The grey scale is rebuilt from all the cells on each call; a loop over many values does
    // better to fetch Palette() once.
    return ChercherCouleur(Palette(), valeur);
}

// The cell's own colour goes before the palette, "none" included, so a cell can be hidden whatever
// its value.
int CSerieGrilleCouleur::CouleurCellule(const CCelluleGrille& c, const std::vector<CEntreePalette>& palette) {
    return c.Couleur == kSerieCouleurDefaut ? ChercherCouleur(palette, c.Valeur) : c.Couleur;
}

// If a shared edge falls at pixel 40.6, both neighbours round it to 41, leaving neither a gap nor
// an overlap.
QRectF CSerieGrilleCouleur::RectangleCellule(const CCelluleGrille& c) const {
    const QPointF a = coordsToPixels(c.X, c.Z);
    const QPointF b = coordsToPixels(c.X + m_LargeurCellule, c.Z + m_HauteurCellule);
    // Rounding each edge alone gives two neighbours the same shared edge.
    return QRectF(QPointF(std::round(a.x()), std::round(a.y())), QPointF(std::round(b.x()), std::round(b.y())))
        .normalized();
}

void CSerieGrilleCouleur::draw(QCPPainter* peintre) {
    // Written as a negated "> 0" so that a NaN size is refused as well, which "<= 0" would let
    // through.
    if (!keyAxis() || !valueAxis() || !(m_LargeurCellule > 0 && m_HauteurCellule > 0)) return;
    applyFillAntialiasingHint(peintre);
    const std::vector<CEntreePalette> palette = Palette();
    const QRect zone = clipRect();
    for (const CCelluleGrille& c : m_Cellules) {
        const int couleur = CouleurCellule(c, palette);
        if (couleur == kSerieCouleurAucune) continue;
        const QRectF r = RectangleCellule(c);
        // The colour goes straight to fillRect, so the series' pen and brush have no effect on the
        // cells; the brush serves the legend icon.
        if (r.intersects(zone)) peintre->fillRect(r, CouleurSerieQt(couleur));
    }
}

void CSerieGrilleCouleur::drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const {
    applyFillAntialiasingHint(peintre);
    peintre->fillRect(rect, brush());
}

double CSerieGrilleCouleur::selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details) const {
    if ((seulementSelectionnable && mSelectable == QCP::stNone) || !keyAxis() || !valueAxis()) return -1;
    if (!(m_LargeurCellule > 0 && m_HauteurCellule > 0)) return -1;
    if (!mKeyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;

    // Only a painted cell answers; the last one painted lies on top.
    const std::vector<CEntreePalette> palette = Palette();
    for (int i = NombrePoints() - 1; i >= 0; --i) {
        const CCelluleGrille& c = m_Cellules[i];
        if (CouleurCellule(c, palette) == kSerieCouleurAucune || !RectangleCellule(c).contains(pos)) continue;
        if (details) details->setValue(QCPDataSelection(QCPDataRange(i, i + 1)));
        // A cell is hit or not: unlike a bubble, it reports no distance for a near miss.
        return 0;
    }
    return -1;
}

QCPRange CSerieGrilleCouleur::getKeyRange(bool& trouve, QCP::SignDomain domaine) const {
    CEtendueSerie etendue(domaine);
    for (const CCelluleGrille& c : m_Cellules) {
        etendue.Ajouter(c.X);
        // X is only one side of the cell; the far side must count too, or the last column would be
        // cut off.
        etendue.Ajouter(c.X + m_LargeurCellule);
    }
    return etendue.Etendue(trouve);
}

QCPRange CSerieGrilleCouleur::getValueRange(bool& trouve, QCP::SignDomain domaine, const QCPRange& dansCles) const {
    const bool restreint = dansCles != QCPRange();
    CEtendueSerie etendue(domaine);
    for (const CCelluleGrille& c : m_Cellules) {
        if (restreint && !dansCles.contains(c.X)) continue;
        etendue.Ajouter(c.Z);
        etendue.Ajouter(c.Z + m_HauteurCellule);
    }
    return etendue.Etendue(trouve);
}
