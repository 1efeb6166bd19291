#pragma once
// Drawing the model into the chart series of the result maps. Three small services with
// process-wide state, set by the map windows before the entities draw themselves:
// - the projection plane, which turns model points into the chart's two coordinates;
// - the outline series (one polyline per entity, broken by null points) and the bubble series;
// - the colour grid (the map's raster, nx x ny cells) and the palette series (the map's scale),
//   whose palette turns values into colours.
// Until a series is set, the operations on it do nothing. Message-loop thread only.
#include <array>
#include <concepts>
#include <span>
#include <vector>

class CSerieLignes;
class CSerieBulles;
class CSerieGrilleCouleur;

// A 3-D model point as these services take it. Any point type with x, y, z (the model's
// CPoint3D) converts to it, so the model passes its own points.
struct CPointSerie {
    double x = 0, y = 0, z = 0;
    constexpr CPointSerie() = default;
    constexpr CPointSerie(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    template <class Point>
        requires requires(const Point& p) {
            { p.x } -> std::convertible_to<double>;
            { p.y } -> std::convertible_to<double>;
            { p.z } -> std::convertible_to<double>;
        }
    constexpr CPointSerie(const Point& p) : x(p.x), y(p.y), z(p.z) {}
};

// Four corners of a rectangle or quadrilateral; corners 0 and 2 are opposite.
using CCoinsSerie = std::array<CPointSerie, 4>;

// Projection. Planes: 0 gives (y, z), 1 gives (x, z), 2 gives (x, y); for another plane u and v
// are left as they were.
void SetPlanProjection(int plan);
int GetPlanProjection();
void ProjeterPoint(const CPointSerie& point, double& u, double& v);

// Outlines and bubbles.
void SetSerieLignes(CSerieLignes* serie);
void SetSerieBulles(CSerieBulles* serie);
void SetCouleurSerie(int couleur);                   // colour of the outline points added next
// The two projected points, then a null point.
void AjouterSegmentSerie(const CPointSerie& p1, const CPointSerie& p2);
// With at least 2 points: each projected point, skipping one that equals (1e-5) the last point
// added, then the first point again to close the outline, then a null point.
void AjouterPolygoneSerie(std::span<const CPointSerie> points);
template <class Point>
void AjouterPolygoneSerie(const std::vector<Point>& points) {
    const std::vector<CPointSerie> convertis(points.begin(), points.end());
    AjouterPolygoneSerie(std::span<const CPointSerie>(convertis));
}
// A bubble of radius diametre / 2 at the projected point, in the series' colour.
void AjouterBulleSerie(const CPointSerie& point, double diametre);

// Colour grid. Cell (column j, row i) is point j + i nx of the grid series, at X = j dx and
// Z = i dz, with dx = largeur / nx and dz = hauteur / ny.
void SetSerieGrille(CSerieGrilleCouleur* serie);
// Keeps the palette series and reads the default palette file; with a graded palette, gives the
// series the key colours as its start, middle and end colours.
void InitialiserPalette(CSerieGrilleCouleur* serie);
// A grid without columns, rows, width or height has no cells: every index is -1.
void SetGrille(int nx, int ny, double largeur, double hauteur);
// The column nearest x, trunc((x + dx / 2) / dx); nx itself (the far edge) serves as an
// exclusive end; -1 below 0 or above nx. IndiceLigne: the same along Z.
int IndiceColonne(double x);
int IndiceLigne(double z);
int IndiceCellule(int colonne, int ligne);           // -1 outside the grid
int IndiceCellulePoint(double x, double z);          // -1 outside the grid
// Every cell gets the colour; an empty grid series first receives its cells, row after row.
void ColorierGrille(int couleur);
// The cells from the column and row of the lower corner (included) to those of the upper one
// (excluded) get the value and colour; the bounds come from corners 0 and 2.
void ColorierRectangle(const CCoinsSerie& coins, double valeur, int couleur);
void ColorierRectangleSansValeur(const CCoinsSerie& coins, int couleur);
// An axis-aligned quadrilateral is a rectangle; otherwise the cells whose middle lies inside it.
void ColorierQuadrilatere(const CCoinsSerie& coins, double valeur, int couleur);

// The palette series' range and classes (pas classes from the maximum down, at least one), by
// the palette kind: graded, the charts' black and white, or the custom colours.
void ConfigurerPalette(double minimum, double maximum, int pas);
// The colour the palette series gives the value; "none" without a palette series.
int CouleurValeur(double valeur);
void RemplirPaletteDegradee(double minimum, double maximum, int pas);
void RemplirPalettePersonnalisee(double minimum, double maximum, int pas);
