#include "model/geometrie/Rectangle3D.h"

#include <algorithm>
#include <cmath>

#include "core/Appli.h"
#include "model/geometrie/OutilsGeometrie.h"

namespace {

// Breakpoints closer than this (relative) are one.
constexpr double kToleranceCoupure = 1e-5;
// A cell counts as inside a hole when it overhangs it by less than 1 mm.
constexpr double kMargeTrou = 0.001;
// Strip width over cell length is a ratio of differences of reals: 0.3 / 0.1 comes out as
// 3.0000000000000004, which must still give 3 cells.
constexpr double kToleranceNombreCellules = 1e-9;

std::optional<CPoint3D> DirectionUnitaire(const CPoint3D& v) {
    const double n = std::sqrt(Scalaire(v, v));
    if (!(n > 0) || !std::isfinite(n)) return {};
    return CPoint3D{v.x / n, v.y / n, v.z / n};
}

// Sorted, with every value close to the last kept one dropped (a run keeps its smallest).
std::vector<double> Coupures(std::vector<double> valeurs) {
    std::sort(valeurs.begin(), valeurs.end());
    std::vector<double> coupures;
    for (double v : valeurs)
        if (coupures.empty() || !EgaliteReels(v, coupures.back(), kToleranceCoupure)) coupures.push_back(v);
    return coupures;
}

int NombreCellules(double longueur, double pas) {
    const double n = std::ceil(longueur / pas - kToleranceNombreCellules);
    return n < 1 ? 1 : static_cast<int>(n);
}

bool RectangleFini(const Rectangle2D& r) {
    return std::isfinite(r.Inf.x) && std::isfinite(r.Inf.y) && std::isfinite(r.Sup.x) &&
           std::isfinite(r.Sup.y);
}

}  // namespace

std::optional<RepereRectangle> RepereRectangle::De(const Rectangle3D& rectangle) {
    const std::optional<CPoint3D> u = DirectionUnitaire(Moins(rectangle.Coins[1], rectangle.Coins[0]));
    const std::optional<CPoint3D> v = DirectionUnitaire(Moins(rectangle.Coins[3], rectangle.Coins[0]));
    if (!u || !v) return {};
    RepereRectangle r;
    r.Origine = rectangle.Coins[0];
    r.U = *u;
    r.V = *v;
    r.W = Vectoriel(r.U, r.V);
    // Inverse of the matrix with columns U, V, W: the adjugate over the determinant. Its rows
    // are V x W, W x U and U x V.
    const double det = Scalaire(r.U, Vectoriel(r.V, r.W));
    if (!(std::abs(det) > 1e-12)) return {};
    const CPoint3D lignes[3] = {Vectoriel(r.V, r.W), Vectoriel(r.W, r.U), Vectoriel(r.U, r.V)};
    for (int i = 0; i < 3; ++i) {
        r.Inverse[3 * i + 0] = lignes[i].x / det;
        r.Inverse[3 * i + 1] = lignes[i].y / det;
        r.Inverse[3 * i + 2] = lignes[i].z / det;
    }
    return r;
}

CPoint2D RepereRectangle::Coordonnees(const CPoint3D& p) const {
    const CPoint3D d = Moins(p, Origine);
    return {Inverse[0] * d.x + Inverse[1] * d.y + Inverse[2] * d.z,
            Inverse[3] * d.x + Inverse[4] * d.y + Inverse[5] * d.z};
}

CPoint3D RepereRectangle::Point(double u, double v) const {
    return {Origine.x + u * U.x + v * V.x, Origine.y + u * U.y + v * V.y, Origine.z + u * U.z + v * V.z};
}

bool PredicatEstDansTrou::operator()(const Rectangle2D& c) const {
    return c.Inf.x >= Trou.Inf.x - kMargeTrou && c.Sup.x <= Trou.Sup.x + kMargeTrou &&
           c.Inf.y >= Trou.Inf.y - kMargeTrou && c.Sup.y <= Trou.Sup.y + kMargeTrou;
}

void ProjeterRectangle3D(const Rectangle3D& rectangle, const RepereRectangle& repere,
                         Rectangle2D& resultat) {
    resultat.Inf = repere.Coordonnees(rectangle.Coins[0]);
    resultat.Sup = repere.Coordonnees(rectangle.Coins[2]);
}

void DecouperRectangleHorsTrous(const Rectangle3D& rectangle, const std::vector<Rectangle3D>& trous,
                                std::vector<Rectangle3D>& pieces) {
    // The rectangle in its own frame. A rectangle whose corner 2 does not lie beyond corner 0 on
    // both sides has no area to cut.
    const std::optional<RepereRectangle> repere = RepereRectangle::De(rectangle);
    Rectangle2D cadre;
    if (repere) ProjeterRectangle3D(rectangle, *repere, cadre);
    if (!repere || !RectangleFini(cadre) || !(cadre.Sup.x > cadre.Inf.x) || !(cadre.Sup.y > cadre.Inf.y)) {
        pieces.clear();
        return;
    }
    const double x0 = cadre.Inf.x, y0 = cadre.Inf.y, x1 = cadre.Sup.x, y1 = cadre.Sup.y;
    const bool avecGrille = rectangle.NbCellulesU > 0 && rectangle.NbCellulesV > 0;
    const double du = avecGrille ? (x1 - x0) / rectangle.NbCellulesU : 0;
    const double dv = avecGrille ? (y1 - y0) / rectangle.NbCellulesV : 0;

    // The holes in the frame, lower corner first. One with a coordinate that is not a number
    // cannot be placed and is left out.
    std::vector<Rectangle2D> trous2D;
    trous2D.reserve(trous.size());
    for (const Rectangle3D& trou : trous) {
        Rectangle2D t;
        ProjeterRectangle3D(trou, *repere, t);
        if (!RectangleFini(t)) continue;
        trous2D.push_back({{std::min(t.Inf.x, t.Sup.x), std::min(t.Inf.y, t.Sup.y)},
                           {std::max(t.Inf.x, t.Sup.x), std::max(t.Inf.y, t.Sup.y)}});
    }

    // Breakpoints along U and V. A hole edge beyond the rectangle is brought onto its edge, where
    // it merges with it: left as it is, an edge just below x0 would be kept in place of x0 and
    // then dropped as outside, losing the whole first column.
    std::vector<double> valeursU{x0}, valeursV{y0};
    for (const Rectangle2D& t : trous2D) {
        valeursU.push_back(std::clamp(t.Inf.x, x0, x1));
        valeursU.push_back(std::clamp(t.Sup.x, x0, x1));
        valeursV.push_back(std::clamp(t.Inf.y, y0, y1));
        valeursV.push_back(std::clamp(t.Sup.y, y0, y1));
    }
    valeursU.push_back(x1);
    valeursV.push_back(y1);
    const std::vector<double> coupuresU = Coupures(std::move(valeursU));
    const std::vector<double> coupuresV = Coupures(std::move(valeursV));

    // Cells between consecutive breakpoints, column by column, then those inside a hole removed.
    std::vector<Rectangle2D> cellules;
    for (size_t i = 0; i + 1 < coupuresU.size(); ++i)
        for (size_t j = 0; j + 1 < coupuresV.size(); ++j)
            cellules.push_back({{coupuresU[i], coupuresV[j]}, {coupuresU[i + 1], coupuresV[j + 1]}});
    for (const Rectangle2D& t : trous2D) std::erase_if(cellules, PredicatEstDansTrou{t});

    // Cells that follow each other up one column make one strip.
    std::vector<Rectangle2D> bandes;
    for (const Rectangle2D& c : cellules) {
        if (!bandes.empty()) {
            Rectangle2D& b = bandes.back();
            if (EgaliteReels(c.Inf.x, b.Inf.x, kToleranceCoupure) &&
                EgaliteReels(c.Sup.x, b.Sup.x, kToleranceCoupure) &&
                EgaliteReels(c.Inf.y, b.Sup.y, kToleranceCoupure)) {
                b.Sup = c.Sup;
                continue;
            }
        }
        bandes.push_back(c);
    }

    // Every strip becomes a piece in space with its own grid.
    pieces.clear();
    pieces.reserve(bandes.size());
    for (const Rectangle2D& b : bandes) {
        Rectangle3D piece;
        piece.Coins[0] = repere->Point(b.Inf.x, b.Inf.y);
        piece.Coins[1] = repere->Point(b.Sup.x, b.Inf.y);
        piece.Coins[2] = repere->Point(b.Sup.x, b.Sup.y);
        piece.Coins[3] = repere->Point(b.Inf.x, b.Sup.y);
        if (avecGrille) {
            const double largeur = b.Sup.x - b.Inf.x, hauteur = b.Sup.y - b.Inf.y;
            piece.NbCellulesU = NombreCellules(largeur, du);
            piece.NbCellulesV = NombreCellules(hauteur, dv);
            piece.LongueurCelluleU = largeur / piece.NbCellulesU;
            piece.LongueurCelluleV = hauteur / piece.NbCellulesV;
            piece.DecalageU = b.Inf.x;
            piece.DecalageV = b.Inf.y;
        }
        pieces.push_back(piece);
    }
}
