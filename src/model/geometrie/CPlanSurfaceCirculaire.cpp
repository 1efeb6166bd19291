/*
 * Turns a centre X, Y and a radius into two point sets: three stored vertices, and an outline
 * computed afresh by Contour at each use. CalculerSommets derives the vertices from the fields and
 * the frame, and copying, reading and transforming all end with it. GetRectangleRepere and
 * ContientCellule read the stored vertices, so they need that call after any setter, while drawing
 * takes the outline straight from the fields.
 */
#include "model/geometrie/CPlanSurfaceCirculaire.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

CPlanSurfaceCirculaire::CPlanSurfaceCirculaire() { SetNbSommets(3); }

CPlanSurfaceCirculaire::CPlanSurfaceCirculaire(const CPlanSurfaceCirculaire& autre)
    : CPlanSurface(autre), m_Rayon(autre.m_Rayon) {
    SetNbSommets(3);
    CalculerSommets();
}

// --- Record

int CPlanSurfaceCirculaire::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CPlanSurface::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t", m_Rayon);
    CPlan::Ecrire(fichier);
    std::fprintf(fichier, "\n");
    return 1;
}

int CPlanSurfaceCirculaire::Lire(FILE* fichier) {
    PartieSurface partie;
    double rayon = 0;
    CPlan liens;   // the face links, taken only when the whole record has read
    // The tests run in the order of the fields in the record and stop at the first failure, with
    // this surface still unchanged.
    if (LirePartieSurface(fichier, partie) != 1 || !LireReelEnregistrement(fichier, rayon) ||
        liens.Lire(fichier) != 1 || !FinEnregistrement(fichier))
        return -1;
    CopierGeometrie(liens);
    m_Rayon = rayon;
    Appliquer(partie);
    SetNbSommets(3);
    CalculerSommets();
    return 1;
}

bool CPlanSurfaceCirculaire::EstCalculable() const {
    return !ProjetCourant || ProjetCourant->GetDomaine() != DOMAINE_ACOUSTIQUE;
}

// --- Geometry

int CPlanSurfaceCirculaire::CalculerSommets() {
    const double x = GetX(), y = GetY(), r = m_Rayon;
    // With X = 2, Y = 3, R = 1 the local vertices are (2,3), (3,3), (2,4) when direct and (2,3),
    // (2,4), (3,3) when inverse, which reverses the normal. Vertex 1 is at distance R from vertex
    // 0 either way, as Transformer requires.
    const CPoint3D surX = PointLocal(x + r, y), surY = PointLocal(x, y + r);
    const bool direct = GetRepereLocal().EstDirect();
    const CPoint3D sommets[3] = {PointLocal(x, y), direct ? surX : surY, direct ? surY : surX};
    SetSommets(sommets);
    return 1;
}

int CPlanSurfaceCirculaire::CalculerCercle(std::vector<CPoint3D>& points) const {
    const RepereLocal& r = GetRepereLocal();
    // The caller's vector size sets the number of points; an empty one skips the loop and its
    // division. With 20 points, i = 5 gives a quarter turn, (X, Y + R). The first point is not
    // repeated at the end.
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        const double u = GetX() + m_Rayon * std::cos(angle);
        const double v = GetY() + m_Rayon * std::sin(angle);
        points[i] = CPoint3D(r.Origine.x + u * r.DirectionX[0] + v * r.DirectionY[0],
                             r.Origine.y + u * r.DirectionX[1] + v * r.DirectionY[1],
                             r.Origine.z + u * r.DirectionX[2] + v * r.DirectionY[2]);
    }
    return 1;
}

std::vector<CPoint3D> CPlanSurfaceCirculaire::Contour() const {
    std::vector<CPoint3D> points(kNbPointsCercle);
    CalculerCercle(points);
    return points;
}

bool CPlanSurfaceCirculaire::EstSurPlanSupport() const {
    // The defining points alone miss the far side: with centre (1,5) and R = 2, they can all lie
    // inside a support starting at x = 0 while the outline reaches x = -1.
    return CPlanSurface::EstSurPlanSupport() && PointsDansSupport(Contour());
}

void CPlanSurfaceCirculaire::CoinMin2D(double& x, double& y) const {
    x = GetX() - m_Rayon;
    y = GetY() - m_Rayon;
}

void CPlanSurfaceCirculaire::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    CPlanSurface::Transformer(M, T, pivot);
    if (GetNbSommets() < 2) return;
    // Measuring the moved vertices carries a scale in M into the radius: a uniform scale of 2
    // turns R = 1 into 2.
    m_Rayon = GetSommets()[1].Distance(GetSommets()[0]);
    CalculerSommets();
}

std::unique_ptr<CEntiteGraphique> CPlanSurfaceCirculaire::Cloner() const {
    return std::make_unique<CPlanSurfaceCirculaire>(*this);
}

int CPlanSurfaceCirculaire::GetRectangleRepere(CCoinsPlan& coins) const {
    if (GetNbSommets() < 3) return -1;
    const std::vector<CPoint3D>& s = GetSommets();
    const CPoint3D u(s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z);
    const CPoint3D w(s[2].x - s[0].x, s[2].y - s[0].y, s[2].z - s[0].z);
    // Centre (2,3) with R = 1 gives (1,2), (3,2), (3,4), (1,4) when direct; the inverse order
    // swaps u and w, so the corners turn the other way.
    const auto coin = [&](double a, double b) {
        return CPoint3D(s[0].x + a * u.x + b * w.x, s[0].y + a * u.y + b * w.y, s[0].z + a * u.z + b * w.z);
    };
    coins = {coin(-1, -1), coin(1, -1), coin(1, 1), coin(-1, 1)};
    return 1;
}

bool CPlanSurfaceCirculaire::ContientCellule(const CCoinsPlan& coins) const {
    if (GetNbSommets() < 1) return false;
    // The middle of the reference rectangle is the centre, vertex 0.
    const CPoint3D& c = GetSommets()[0];
    const double mx = 0.5 * (coins[0].x + coins[2].x) - c.x;
    const double my = 0.5 * (coins[0].y + coins[2].y) - c.y;
    const double mz = 0.5 * (coins[0].z + coins[2].z) - c.z;
    // Squared lengths avoid a root, and the strict test means a zero radius contains no cell.
    return mx * mx + my * my + mz * mz < m_Rayon * m_Rayon;
}

// --- Drawing with the outline

int CPlanSurfaceCirculaire::Dessiner() {
    if (!BaseDessin) return 1;
    EffacerDessin();
    std::vector<CadPoint3D> points;
    for (const CPoint3D& p : Contour()) points.push_back({p.x, p.y, p.z});
    SetEntiteDessin(BaseDessin->CreerPolyligne(9, points));   // closed 3-D polyline, as a plane's
    PlacerDessin();
    return 1;
}

int CPlanSurfaceCirculaire::Dessiner3D() const {
    Dessiner3DContour(Contour());
    return 1;
}

int CPlanSurfaceCirculaire::Dessiner3DSelection() const {
    // The selection sets its own pen, whether or not the surface counts in the calculation.
    SetStylo3D(0, 2, 0);
    TracerPolygone3D(Contour());
    return 1;
}

int CPlanSurfaceCirculaire::DessinerSerie2D() const {
    DessinerSerie2DContour(Contour());
    return 1;
}
