/*
 * Models a lighting source as a centre, three rotation angles and a flat disc or rectangle around
 * that centre. The base class handles the common part of the record, the rotated axes and the
 * output of the figure, while the two derived classes supply dimensions, vertices and outline.
 * Drawing runs from CalculerAxes through PointSurface to an outline, a normal and a cross, which
 * DessinerCAO or DessinerContourMagenta then outputs. Points are recomputed from the stored values
 * on each call, so nothing needs refreshing after a change. Reading a record needs the current
 * project to hold the photometric volume it names.
 */
#include "model/eclairage/CSourceEclairage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/Enregistrement.h"

namespace {

// Magenta, 0x00BBGGRR.
constexpr int kCouleurSource = 0xFF00FF;
// The disc is drawn as 16 points, one every 22.5 degrees.
constexpr int kNbPointsDisque = 16;
// 2 pi / 16 in radians.
constexpr double kPasDisque = 0.39269908169872414;

}  // namespace

// --- Record

int CSourceEclairage::Ecrire(FILE* fichier) {
    // Writes no line end: the derived class appends its dimensions and closes the record.
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Libelle);
    m_Position.Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t%lf\t%d\t%d\t", m_Rx, m_Ry, m_Rz, m_Flux, m_IoCos ? 1 : 0,
                 m_InverseOrientation ? 1 : 0);
    EcrireTexteEnregistrement(fichier, m_VolumePhotometrique ? m_VolumePhotometrique->GetNom() : std::string());
    return std::ferror(fichier) ? -1 : 1;
}

int CSourceEclairage::Lire(FILE* fichier) {
    // Values stay in locals until the volume has been resolved, so a failure leaves the source as
    // it was.
    std::string libelle, nomVolume;
    CPoint3D position;
    double rx = 0, ry = 0, rz = 0, flux = 0;
    int ioCos = 0, inverse = 0;
    if (!LireTexteEnregistrement(fichier, libelle) || !LirePointEnregistrement(fichier, position) ||
        !LireReelEnregistrement(fichier, rx) || !LireReelEnregistrement(fichier, ry) ||
        !LireReelEnregistrement(fichier, rz) || !LireReelEnregistrement(fichier, flux) ||
        !LireEntierEnregistrement(fichier, ioCos) || !LireEntierEnregistrement(fichier, inverse) ||
        !LireTexteEnregistrement(fichier, nomVolume))
        return -1;

    // One blank: no volume (an Io.cos source). Otherwise the name must be that of a photometric
    // volume read before the source: a source that silently lost its solid would be computed
    // with no emission law at all.
    CVolumePhotometrique* volume = nullptr;
    if (nomVolume != " ") {
        std::string code;
        int numero = 0;
        DecomposerNom(nomVolume, code, numero);
        // Without a current project the search yields null. The cast then rejects that case
        // together with an unknown name and an entity of another kind.
        CEntite* entite = ProjetCourant ? ProjetCourant->ChercherEntite(code, numero) : nullptr;
        volume = dynamic_cast<CVolumePhotometrique*>(entite);
        if (!volume) return -1;
    }

    m_Libelle = std::move(libelle);
    m_Position = position;
    m_Rx = rx;
    m_Ry = ry;
    m_Rz = rz;
    m_Flux = flux;
    m_IoCos = ioCos != 0;
    m_InverseOrientation = inverse != 0;
    m_VolumePhotometrique = volume;
    return 1;
}

bool CSourceEclairage::EstCalculable() const {
    return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ECLAIRAGE;
}

// --- Geometry

bool CSourceEclairage::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    // Tests the centre only; the disc and the rectangle override this to test their outline.
    // Without a building there is no limit, so the answer is true.
    return !batiment || batiment->ContientPoint(m_Position, 0.0);
}

void CSourceEclairage::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The angles and dimensions keep their values; only the centre goes through the transform.
    m_Position.Transformer(M, T, pivot);
}

int CSourceEclairage::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    std::array<CPoint3D, 4> sommets;
    // For a disc the four vertices are those of the square around it, so the box can exceed the
    // disc: with radius 1 and Rz = 45 alone, it reaches 1.414 along x and y where the disc reaches
    // 1.
    if (CalculerSommets(sommets) != 1) return -1;
    // Starting from a real vertex rather than from zero keeps the origin out of the box.
    min = max = sommets[0];
    for (const CPoint3D& p : sommets) {
        min = CPoint3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = CPoint3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    return 1;
}

void CSourceEclairage::CalculerAxes(CPoint3D& u, CPoint3D& v, CPoint3D& w) const {
    // The angles are stored in degrees. The resulting axes are perpendicular unit vectors, which
    // lets PointSurface take plain lengths. Example: Rx = 90 alone gives u = (1,0,0), v = (0,0,1),
    // w = (0,-1,0).
    const double a = m_Rx * std::numbers::pi / 180, b = m_Ry * std::numbers::pi / 180,
                 c = m_Rz * std::numbers::pi / 180;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    // The columns of M = Rx(a) Ry(b) Rz(c).
    u = CPoint3D(cb * cc, ca * sc + sa * sb * cc, sa * sc - ca * sb * cc);
    v = CPoint3D(-cb * sc, ca * cc - sa * sb * sc, sa * cc + ca * sb * sc);
    w = CPoint3D(sb, -sa * cb, ca * cb);
}

CPoint3D CSourceEclairage::PointSurface(const CPoint3D& u, const CPoint3D& v, double s, double t) const {
    // s and t are signed distances from the centre along u and v.
    return CPoint3D(m_Position.x + s * u.x + t * v.x, m_Position.y + s * u.y + t * v.y, m_Position.z + s * u.z + t * v.z);
}

CPoint3D CSourceEclairage::ExtremiteNormale(const CPoint3D& w, double longueur) const {
    // The default direction is against w, so a source with zero angles points down: from (0,0,3)
    // with length 0.5 the end is (0,0,2.5), or (0,0,3.5) when inverted.
    const double k = m_InverseOrientation ? longueur : -longueur;
    return CPoint3D(m_Position.x + k * w.x, m_Position.y + k * w.y, m_Position.z + k * w.z);
}

// --- Drawing

int CSourceEclairage::DessinerCAO(const std::vector<CPoint3D>& contour, const CPoint3D& normale,
                                  const CPoint3D (&croix)[4]) {
    if (!BaseDessin) return 1;
    // Erases the earlier figure before SetBloc and SetEntiteDessin replace its handles.
    EffacerDessin();

    std::vector<CadPoint3D> points;
    for (const CPoint3D& p : contour) points.push_back(Cad(p));
    // The closed flag joins the last point to the first, so the contour must not repeat its first
    // point.
    const CadHandle membres[] = {
        BaseDessin->CreerPolyligne(kCadPolyligne3D | kCadPolyligneFermee, points),
        BaseDessin->CreerLigne(Cad(m_Position), Cad(normale)),
        BaseDessin->CreerLigne(Cad(croix[0]), Cad(croix[1])),
        BaseDessin->CreerLigne(Cad(croix[2]), Cad(croix[3])),
    };
    const std::string nom = GetNom();
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    // The block has to be in the drawing before the insertion that names it.
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);

    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(insertion, "L_SOURCE");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);

    CHandlesVues labels{};
    AjouterLabel(nom, "L_LABEL_SOURCE", 0, m_Position.x, m_Position.y, m_Position.z, 0.5, &labels);
    SetLabels(labels);
    return 1;
}

void CSourceEclairage::DessinerContourMagenta(bool canvas, const std::vector<CPoint3D>& contour,
                                              const CPoint3D& normale, const CPoint3D (&croix)[4]) const {
    if (canvas) {
        // The pen, like the series colour in the other branch, is set once and holds for the whole
        // figure.
        SetStylo3D(kCouleurSource, 1, 0);
        TracerPolygone3D(contour);
        TracerLigne3D(m_Position, normale);
        TracerLigne3D(croix[0], croix[1]);
        TracerLigne3D(croix[2], croix[3]);
    } else {
        SetCouleurSerie(kCouleurSource);
        AjouterPolygoneSerie(contour);
        AjouterSegmentSerie(m_Position, normale);
        AjouterSegmentSerie(croix[0], croix[1]);
        AjouterSegmentSerie(croix[2], croix[3]);
    }
}

// --- Circular source

int CSourceEclairageCirculaire::Ecrire(FILE* fichier) {
    if (CSourceEclairage::Ecrire(fichier) != 1) return -1;
    std::fprintf(fichier, "%lf\t\n", m_Rayon);
    return std::ferror(fichier) ? -1 : 1;
}

int CSourceEclairageCirculaire::Lire(FILE* fichier) {
    // The base reader assigns its fields before the radius has been read. Working on a copy means
    // that a bad radius or a bad record end cannot leave this source half updated.
    CSourceEclairageCirculaire lu(*this);
    // The qualified call bypasses virtual dispatch; a plain lu.Lire would call this method again
    // without end.
    if (lu.CSourceEclairage::Lire(fichier) != 1 || !LireReelEnregistrement(fichier, lu.m_Rayon) ||
        !FinEnregistrement(fichier))
        return -1;
    *this = lu;
    return 1;
}

std::vector<CPoint3D> CSourceEclairageCirculaire::Contour(const CPoint3D& u, const CPoint3D& v) const {
    std::vector<CPoint3D> points;
    // Goes from u towards v and stops at 337.5 degrees, so the start is not repeated. Indices 0,
    // 4, 8 and 12 fall on +u, +v, -u and -v.
    for (int i = 0; i < kNbPointsDisque; ++i)
        points.push_back(PointSurface(u, v, m_Rayon * std::cos(i * kPasDisque), m_Rayon * std::sin(i * kPasDisque)));
    return points;
}

int CSourceEclairageCirculaire::CalculerSommets(std::array<CPoint3D, 4>& sommets) const {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    const double r = m_Rayon;
    // The corners of the square that encloses the disc, in perimeter order; they are not points of
    // the circle.
    sommets = {PointSurface(u, v, -r, -r), PointSurface(u, v, r, -r), PointSurface(u, v, r, r),
               PointSurface(u, v, -r, r)};
    return 1;
}

bool CSourceEclairageCirculaire::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    if (!batiment) return true;
    constexpr int kNbPointsBord = 20;
    constexpr double kPasBord = 0.3141592653589793;   // 18 degrees
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    std::vector<CPoint3D> bord;
    bord.reserve(kNbPointsBord);
    // Uses its own 20 points instead of the 16 of the drawing. The polygon is inscribed: the
    // middle of each chord lies about 1.2 % of the radius inside the true circle.
    for (int i = 0; i < kNbPointsBord; ++i)
        bord.push_back(PointSurface(u, v, m_Rayon * std::cos(i * kPasBord), m_Rayon * std::sin(i * kPasBord)));
    return batiment->ContientPolygone(bord);
}

int CSourceEclairageCirculaire::Dessiner() {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    const std::vector<CPoint3D> contour = Contour(u, v);
    // Opposite points are paired, 0 with 180 degrees and 90 with 270, so the cross shows two
    // diameters.
    const CPoint3D croix[4] = {contour[0], contour[8], contour[4], contour[12]};
    return DessinerCAO(contour, ExtremiteNormale(w, m_Rayon), croix);
}

int CSourceEclairageCirculaire::DessinerContour(bool canvas) const {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    const std::vector<CPoint3D> contour = Contour(u, v);
    // Same pairing as in Dessiner; both rely on the contour having 16 points.
    const CPoint3D croix[4] = {contour[0], contour[8], contour[4], contour[12]};
    DessinerContourMagenta(canvas, contour, ExtremiteNormale(w, m_Rayon), croix);
    return 1;
}

std::unique_ptr<CEntiteGraphique> CSourceEclairageCirculaire::Cloner() const {
    return std::make_unique<CSourceEclairageCirculaire>(*this);
}

// --- Rectangular source

int CSourceEclairageRectangulaire::Ecrire(FILE* fichier) {
    if (CSourceEclairage::Ecrire(fichier) != 1) return -1;
    std::fprintf(fichier, "%lf\t%lf\t\n", m_Largeur, m_Longueur);
    return std::ferror(fichier) ? -1 : 1;
}

int CSourceEclairageRectangulaire::Lire(FILE* fichier) {
    // Works on a copy for the same reason as the disc: the base part is assigned before the two
    // dimensions are known to be valid.
    CSourceEclairageRectangulaire lu(*this);
    if (lu.CSourceEclairage::Lire(fichier) != 1 || !LireReelEnregistrement(fichier, lu.m_Largeur) ||
        !LireReelEnregistrement(fichier, lu.m_Longueur) || !FinEnregistrement(fichier))
        return -1;
    *this = lu;
    return 1;
}

int CSourceEclairageRectangulaire::CalculerSommets(std::array<CPoint3D, 4>& sommets) const {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    // The length runs along u and the width along v. A length of 2 and a width of 1 give l = 1 and
    // h = 0.5, so the corners are at (-1,-0.5), (1,-0.5), (1,0.5) and (-1,0.5) in the source's
    // plane.
    const double l = m_Longueur / 2, h = m_Largeur / 2;
    sommets = {PointSurface(u, v, -l, -h), PointSurface(u, v, l, -h), PointSurface(u, v, l, h),
               PointSurface(u, v, -l, h)};
    return 1;
}

bool CSourceEclairageRectangulaire::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    if (!batiment) return true;
    std::array<CPoint3D, 4> sommets;
    CalculerSommets(sommets);
    // The corners follow the perimeter, so the polygon does not cross itself.
    return batiment->ContientPolygone(std::vector<CPoint3D>(sommets.begin(), sommets.end()));
}

int CSourceEclairageRectangulaire::Dessiner() {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    std::array<CPoint3D, 4> coins;
    CalculerSommets(coins);
    // Corners 0-2 and 1-3 are the diagonals.
    const CPoint3D croix[4] = {coins[0], coins[2], coins[1], coins[3]};
    // The normal is half the mean side long: sides of 1 and 2 give 0.75. For a square of side 2r
    // this is r, the length used for a disc of radius r.
    return DessinerCAO({coins.begin(), coins.end()}, ExtremiteNormale(w, (m_Largeur + m_Longueur) * 0.25), croix);
}

int CSourceEclairageRectangulaire::DessinerContour(bool canvas) const {
    CPoint3D u, v, w;
    CalculerAxes(u, v, w);
    std::array<CPoint3D, 4> coins;
    CalculerSommets(coins);
    const CPoint3D croix[4] = {coins[0], coins[2], coins[1], coins[3]};
    // The length of the normal must match the one in Dessiner if both views are to show the same
    // figure.
    DessinerContourMagenta(canvas, {coins.begin(), coins.end()}, ExtremiteNormale(w, (m_Largeur + m_Longueur) * 0.25),
                           croix);
    return 1;
}

std::unique_ptr<CEntiteGraphique> CSourceEclairageRectangulaire::Cloner() const {
    return std::make_unique<CSourceEclairageRectangulaire>(*this);
}
