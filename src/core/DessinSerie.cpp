/*
 * Model points are projected onto the current plane, then added to an outline or bubble series, or
 * used to pick the raster cells to colour. One process-wide state holds the plane, the target
 * series and the grid dimensions, so setters must run before the drawing calls that depend on
 * them. Rectangle and quadrilateral colouring address cells by index and add no points:
 * ColorierGrille fills the empty raster first. The palette takes a separate path:
 * InitialiserPalette, then ConfigurerPalette, after which CouleurValeur can answer.
 */
#include "core/DessinSerie.h"

#include <algorithm>
#include <cmath>

#include <QPointer>

#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "core/Appli.h"
#include "core/Palette.h"

// Colours pass from the palette functions to the series without translation, so both sides must
// agree on this value.
static_assert(kCouleurPaletteAucune == kSerieCouleurAucune, "one value means \"no colour\" everywhere");

namespace {

// Absolute, in projected chart units. It decides both which outline points are duplicates and
// which quadrilaterals count as axis-aligned.
constexpr double kTolerancePoint = 1e-5;

// The series belong to their charts: a chart that goes away leaves null pointers here.
struct CEtatDessinSerie {
    int Plan = 0;
    QPointer<CSerieLignes> Lignes;
    QPointer<CSerieBulles> Bulles;
    int Couleur = 0;
    QPointer<CSerieGrilleCouleur> Grille;
    QPointer<CSerieGrilleCouleur> Palette;
    int Nx = 0, Ny = 0;
    // Dx and Dz are derived in SetGrille and must change together with Nx and Ny, since the index
    // functions combine them.
    double Largeur = 0, Hauteur = 0, Dx = 0, Dz = 0;
};

CEtatDessinSerie& EtatDessin() {
    static CEtatDessinSerie etat;
    return etat;
}

// Guards the divisions by the cell size: a zero, negative or NaN size makes the grid undefined.
bool GrilleDefinie() {
    const CEtatDessinSerie& e = EtatDessin();
    return e.Nx > 0 && e.Ny > 0 && e.Dx > 0 && e.Dz > 0;
}

// Ends a polyline: without this colourless point the next entity's outline would be joined to the
// previous one.
void AjouterPointNul(CSerieLignes& serie) { serie.AjouterXY(0, 0, {}, kSerieCouleurAucune); }

// Rounds to the nearest cell boundary. With a step of 2 and 5 cells, x = 2.9 gives 1, x = 3 gives
// 2, and x = 10 gives 5, which is an exclusive end and not a cell.
int Indice(double x, double pas, int nombre) {
    if (!GrilleDefinie()) return -1;
    const double c = std::trunc((x + pas / 2) / pas);
    if (!(c >= 0 && c <= nombre)) return -1;             // NaN too
    return static_cast<int>(c);
}

struct CPoint2 {
    double u = 0, v = 0;
};

// The result starts at (0, 0), so for an unknown plane, where ProjeterPoint writes nothing, every
// point lands at the origin.
CPoint2 Projete(const CPointSerie& p) {
    CPoint2 q;
    ProjeterPoint(p, q.u, q.v);
    return q;
}

// Crossing test; the order of the corners (clockwise or not) does not matter to it.
bool DansPolygone(const CPoint2* sommets, int n, double u, double v) {
    bool dedans = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const CPoint2& a = sommets[i];
        const CPoint2& b = sommets[j];
        // The first test holds only when the ends lie on different sides of v, so b.v - a.v is
        // never zero in the division. Counting a vertex at exactly v as below keeps a shared
        // corner from being counted twice.
        if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) dedans = !dedans;
    }
    return dedans;
}

struct CPlageCellules {
    int colonneDebut, colonneFin, ligneDebut, ligneFin;   // ends excluded
};

// On an undefined grid all four bounds are -1, so loops over the range do nothing.
CPlageCellules Plage(double umin, double umax, double vmin, double vmax) {
    return {IndiceColonne(umin), IndiceColonne(umax), IndiceLigne(vmin), IndiceLigne(vmax)};
}

// Gives the colour (and the value, when there is one) to every valid cell of the range.
void ColorierPlage(const CPlageCellules& plage, const double* valeur, int couleur) {
    CSerieGrilleCouleur* grille = EtatDessin().Grille;
    if (!grille) return;
    for (int ligne = plage.ligneDebut; ligne < plage.ligneFin; ++ligne)
        for (int colonne = plage.colonneDebut; colonne < plage.colonneFin; ++colonne) {
            const int k = IndiceCellule(colonne, ligne);
            // A range may start at -1, when the lower bound is outside the grid; those positions
            // are passed over.
            if (k < 0) continue;
            grille->DefinirCouleurCellule(k, couleur);
            if (valeur) grille->DefinirValeur(k, *valeur);
        }
}

// Taking the minimum and maximum of the opposite corners makes the result independent of which one
// comes first.
void ColorierEntreCoins(const CCoinsSerie& coins, const double* valeur, int couleur) {
    const CPoint2 a = Projete(coins[0]), b = Projete(coins[2]);
    ColorierPlage(Plage(std::min(a.u, b.u), std::max(a.u, b.u), std::min(a.v, b.v), std::max(a.v, b.v)), valeur,
                  couleur);
}

// The grid series draws each cell over dx x dz.
void DonnerTailleCellules() {
    const CEtatDessinSerie& e = EtatDessin();
    if (e.Grille && GrilleDefinie()) e.Grille->DefinirTailleCellule(e.Dx, e.Dz);
}

// Palette entry i of a custom palette of n classes. Up to 25 classes every k-th custom colour,
// k = 24 / (n - 1); beyond, k would be 0 and so the colours are spread over the 25 instead.
int IndicePersonnalise(int i, int n) {
    if (n < 2) return 0;
    if (n <= kNombreCouleursPalette) return i * ((kNombreCouleursPalette - 1) / (n - 1));
    return static_cast<int>(static_cast<long long>(i) * (kNombreCouleursPalette - 1) / (n - 1));
}

}  // namespace

void SetPlanProjection(int plan) { EtatDessin().Plan = plan; }
int GetPlanProjection() { return EtatDessin().Plan; }

void ProjeterPoint(const CPointSerie& point, double& u, double& v) {
    switch (EtatDessin().Plan) {
        case 0: u = point.y; v = point.z; break;
        case 1: u = point.x; v = point.z; break;
        case 2: u = point.x; v = point.y; break;
        default: break;
    }
}

void SetSerieLignes(CSerieLignes* serie) { EtatDessin().Lignes = serie; }
void SetSerieBulles(CSerieBulles* serie) { EtatDessin().Bulles = serie; }
void SetCouleurSerie(int couleur) { EtatDessin().Couleur = couleur; }

void AjouterSegmentSerie(const CPointSerie& p1, const CPointSerie& p2) {
    CSerieLignes* serie = EtatDessin().Lignes;
    if (!serie) return;
    for (const CPointSerie* p : {&p1, &p2}) {
        const CPoint2 q = Projete(*p);
        serie->AjouterXY(q.u, q.v, {}, EtatDessin().Couleur);
    }
    AjouterPointNul(*serie);
}

void AjouterPolygoneSerie(std::span<const CPointSerie> points) {
    CSerieLignes* serie = EtatDessin().Lignes;
    if (!serie || points.size() < 2) return;
    const int couleur = EtatDessin().Couleur;
    const CPoint2 premier = Projete(points[0]);
    CPoint2 dernier = premier;
    serie->AjouterXY(premier.u, premier.v, {}, couleur);
    for (size_t i = 1; i < points.size(); ++i) {
        const CPoint2 q = Projete(points[i]);
        // The comparison is with the last point kept, not the last one read, so a run of tiny
        // steps still adds a point once it has moved far enough. Vertical edges seen in plane 2
        // collapse to one point this way.
        if (EgaliteReels(q.u, dernier.u, kTolerancePoint) && EgaliteReels(q.v, dernier.v, kTolerancePoint)) continue;
        serie->AjouterXY(q.u, q.v, {}, couleur);
        dernier = q;
    }
    serie->AjouterXY(premier.u, premier.v, {}, couleur);
    AjouterPointNul(*serie);
}

void AjouterBulleSerie(const CPointSerie& point, double diametre) {
    CSerieBulles* serie = EtatDessin().Bulles;
    if (!serie) return;
    const CPoint2 q = Projete(point);
    serie->AjouterBulle(q.u, q.v, diametre / 2, {}, kSerieCouleurDefaut);
}

void SetSerieGrille(CSerieGrilleCouleur* serie) {
    EtatDessin().Grille = serie;
    DonnerTailleCellules();
}

void InitialiserPalette(CSerieGrilleCouleur* serie) {
    EtatDessin().Palette = serie;
    // A missing palette file leaves the default palette, which is what a first start wants.
    LirePalettes("");
    // Tested after the palettes are read, so that the kind and key colours are the loaded ones.
    // The reading takes place even when the series is null.
    if (serie && GetTypePalette() == kPaletteDegradee)
        serie->DefinirCouleursPlage(GetCouleurCle(0), GetCouleurCle(1), GetCouleurCle(2));
}

void SetGrille(int nx, int ny, double largeur, double hauteur) {
    CEtatDessinSerie& e = EtatDessin();
    e.Nx = nx;
    e.Ny = ny;
    e.Largeur = largeur;
    e.Hauteur = hauteur;
    // A width of 10 over 4 columns gives 2.5. Without columns the size is 0, which GrilleDefinie
    // rejects.
    e.Dx = nx > 0 ? largeur / nx : 0;
    e.Dz = ny > 0 ? hauteur / ny : 0;
    DonnerTailleCellules();
}

int IndiceColonne(double x) { return Indice(x, EtatDessin().Dx, EtatDessin().Nx); }
int IndiceLigne(double z) { return Indice(z, EtatDessin().Dz, EtatDessin().Ny); }

int IndiceCellule(int colonne, int ligne) {
    const CEtatDessinSerie& e = EtatDessin();
    // Refuses nx and ny, which IndiceColonne and IndiceLigne can return: a point on the far edge
    // has no cell.
    if (colonne < 0 || colonne >= e.Nx || ligne < 0 || ligne >= e.Ny) return -1;
    return colonne + ligne * e.Nx;
}

int IndiceCellulePoint(double x, double z) { return IndiceCellule(IndiceColonne(x), IndiceLigne(z)); }

void ColorierGrille(int couleur) {
    const CEtatDessinSerie& e = EtatDessin();
    CSerieGrilleCouleur* grille = e.Grille;
    if (!grille) return;
    // A series that already has points is only recoloured, so it must be empty for new grid
    // dimensions to produce new cells.
    if (grille->NombrePoints() > 0) {
        for (int k = 0; k < grille->NombrePoints(); ++k) grille->DefinirCouleurCellule(k, couleur);
        return;
    }
    // Rows outside, columns inside: point k must match colonne + ligne x Nx from IndiceCellule, or
    // later colouring would hit other cells.
    for (int i = 0; i < e.Ny; ++i)
        for (int j = 0; j < e.Nx; ++j) grille->AjouterXYZ(j * e.Dx, 0, i * e.Dz, {}, couleur);
}

void ColorierRectangle(const CCoinsSerie& coins, double valeur, int couleur) {
    ColorierEntreCoins(coins, &valeur, couleur);
}

void ColorierRectangleSansValeur(const CCoinsSerie& coins, int couleur) { ColorierEntreCoins(coins, nullptr, couleur); }

void ColorierQuadrilatere(const CCoinsSerie& coins, double valeur, int couleur) {
    CPoint2 q[4];
    for (int k = 0; k < 4; ++k) q[k] = Projete(coins[k]);
    auto egaux = [](double a, double b) { return EgaliteReels(a, b, kTolerancePoint); };
    // Sides 0-1 and 0-3 must follow the axes, in either order: (0,0), (0,2), (3,2), (3,0) passes
    // through the first alternative.
    if ((egaux(q[0].u, q[1].u) && egaux(q[0].v, q[3].v)) || (egaux(q[0].v, q[1].v) && egaux(q[0].u, q[3].u))) {
        ColorierRectangle(coins, valeur, couleur);
        return;
    }

    CSerieGrilleCouleur* grille = EtatDessin().Grille;
    if (!grille) return;
    double umin = q[0].u, umax = q[0].u, vmin = q[0].v, vmax = q[0].v;
    for (const CPoint2& p : q) {
        umin = std::min(umin, p.u);
        umax = std::max(umax, p.u);
        vmin = std::min(vmin, p.v);
        vmax = std::max(vmax, p.v);
    }
    // The rounded bounds lose no cell whose middle is inside, as long as they fall within the
    // grid: with dx = 2 and umax = 5.5 the end is 3, so column 2, with its middle at 5, is still
    // tested.
    const CPlageCellules plage = Plage(umin, umax, vmin, vmax);
    const double dx = EtatDessin().Dx, dz = EtatDessin().Dz;
    for (int ligne = plage.ligneDebut; ligne < plage.ligneFin; ++ligne)
        for (int colonne = plage.colonneDebut; colonne < plage.colonneFin; ++colonne) {
            const int k = IndiceCellule(colonne, ligne);
            if (k < 0 || !DansPolygone(q, 4, colonne * dx + dx / 2, ligne * dz + dz / 2)) continue;
            grille->DefinirCouleurCellule(k, couleur);
            grille->DefinirValeur(k, valeur);
        }
}

void ConfigurerPalette(double minimum, double maximum, int pas) {
    CSerieGrilleCouleur* serie = EtatDessin().Palette;
    if (!serie) return;
    // Emptied first, so that the two points added next alone set the range; otherwise the previous
    // limits would remain.
    serie->Vider();
    serie->AjouterXYZ(-1, minimum, 0, {}, kSerieCouleurDefaut);
    serie->AjouterXYZ(-1, maximum, 0, {}, kSerieCouleurDefaut);
    serie->DefinirPasPalette(std::max(1, pas));
    switch (GetTypePalette()) {
        case kPaletteNoirEtBlanc:
            serie->DefinirStylePalette(CSerieGrilleCouleur::StylePalette::GrisInverse);
            break;
        case kPalettePersonnalisee:
            serie->DefinirStylePalette(CSerieGrilleCouleur::StylePalette::Explicite);
            RemplirPalettePersonnalisee(minimum, maximum, pas);
            break;
        default:  // graded; also a kind unknown to this version, read from a palette file
            serie->DefinirStylePalette(CSerieGrilleCouleur::StylePalette::Explicite);
            RemplirPaletteDegradee(minimum, maximum, pas);
            break;
    }
}

// The answer follows the palette as last configured, so ConfigurerPalette must come before the
// cells are coloured by value.
int CouleurValeur(double valeur) {
    const CSerieGrilleCouleur* serie = EtatDessin().Palette;
    return serie ? serie->CouleurPalette(valeur) : kSerieCouleurAucune;
}

void RemplirPaletteDegradee(double minimum, double maximum, int pas) {
    CSerieGrilleCouleur* serie = EtatDessin().Palette;
    if (!serie) return;
    serie->ViderPalette();
    const int n = std::max(1, pas);
    const double d = maximum - minimum;
    const int milieu = serie->CouleurMilieu();
    for (int i = 0; i < n; ++i) {
        // From 0 to 100 in 4 classes the entries are 100, 75, 50, 25, with ratios 0, 0.25, 0.5,
        // 0.75; the minimum itself is no entry. The conversion to double matters: i / n in
        // integers would be 0 for every class.
        if (d > 0) serie->AjouterPalette(maximum - i * d / n, CouleurInterpolee(double(i) / n, milieu));
        else serie->AjouterPalette(maximum, CouleurInterpolee(1, milieu));
    }
}

void RemplirPalettePersonnalisee(double minimum, double maximum, int pas) {
    CSerieGrilleCouleur* serie = EtatDessin().Palette;
    if (!serie) return;
    serie->ViderPalette();
    const int n = std::max(1, pas);
    const double d = maximum - minimum;
    // Same thresholds as the graded palette: 4 classes take custom colours 0, 8, 16, 24 from the
    // maximum down. A flat or reversed range still yields n entries, all at the maximum with
    // colour 0.
    for (int i = 0; i < n; ++i) {
        if (d > 0) serie->AjouterPalette(maximum - i * d / n, GetCouleurPersonnalisee(IndicePersonnalise(i, n)));
        else serie->AjouterPalette(maximum, GetCouleurPersonnalisee(0));
    }
}
