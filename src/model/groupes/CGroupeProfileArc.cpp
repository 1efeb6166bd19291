/*
 * Turns three local points into an open fan of facets: the distance from point 1 to point 2 gives
 * the radius, and point 3 gives only the direction where the sweep ends. The signed sweep feeds
 * both the base points and the choice of facet order, so the two agree on which way the arc turns.
 * Nothing derived is stored: the facets follow the points only after a rebuild, which moving,
 * transforming and reading each end with.
 */
#include "model/groupes/CGroupeProfileArc.h"

#include <algorithm>
#include <cmath>

#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

std::unique_ptr<CEntiteGraphique> CGroupeProfileArc::Cloner() const {
    return std::make_unique<CGroupeProfileArc>(*this);
}

bool CGroupeProfileArc::EstCalculable() const {
    const double rayon = std::hypot(m_Point2.x - m_Point1.x, m_Point2.y - m_Point1.y);
    return rayon >= kRayonMin && CGroupeProfile::EstCalculable();
}

// --- Geometry

double CGroupeProfileArc::Balayage() const {
    const double ux = m_Point2.x - m_Point1.x, uy = m_Point2.y - m_Point1.y;
    const double wx = m_Point3.x - m_Point1.x, wy = m_Point3.y - m_Point1.y;
    const double produit = std::hypot(ux, uy) * std::hypot(wx, wy);
    // Written as a negation so that a NaN product also gives a null sweep instead of reaching the
    // division.
    if (!(produit > 0.0)) return 0.0;
    // Rounding can bring the cosine of a flat or null sweep just past +-1.
    const double cosinus = std::clamp((ux * wx + uy * wy) / produit, -1.0, 1.0);
    // The sense of turning from u to w is the sign of their cross product.
    const double sinus = ux * wy - uy * wx;
    const double angle = std::acos(cosinus);
    // With u = (1, 0), w = (0, 1) gives +pi/2 and w = (0, -1) gives -pi/2; the exact half turn w =
    // (-1, 0) has a zero cross product and counts as +pi.
    return sinus >= 0.0 ? angle : -angle;
}

std::vector<CPoint2D> CGroupeProfileArc::PointsDeBase() const {
    const int n = GetNombreFacettes();
    std::vector<CPoint2D> points;
    if (n < 1 || n > kNbFacettesMax) return points;
    const double rayon = std::hypot(m_Point2.x - m_Point1.x, m_Point2.y - m_Point1.y);
    // The arc starts at point 2, as drawn.
    const double depart = rayon > 0.0 ? std::atan2(m_Point2.y - m_Point1.y, m_Point2.x - m_Point1.x) : 0.0;
    const double pas = Balayage() / n;
    points.reserve(static_cast<size_t>(n) + 1);
    // Both ends are included because the fan is open: 4 facets over pi/2 need 5 points, pi/8
    // apart. The last one lies towards point 3 but at point 2's radius.
    for (int k = 0; k <= n; ++k) {
        const double angle = depart + k * pas;
        points.emplace_back(m_Point1.x + rayon * std::cos(angle), m_Point1.y + rayon * std::sin(angle));
    }
    return points;
}

int CGroupeProfileArc::ConstruireFacettes() {
    // Side 0 stays on the same side of the arc whichever way it turns.
    const bool direct = GetOrientationRepere() == kDirect;
    const bool positif = Balayage() >= 0.0;
    // Order A when both tests agree, so a direct frame with a negative sweep gets order B, as does
    // an inverse frame with a positive one.
    return ConstruireFacettesDepuis(PointsDeBase(), false, direct == positif);
}

int CGroupeProfileArc::Translater2D(double dx, double dy) {
    for (CPoint2D* p : {&m_Point1, &m_Point2, &m_Point3}) {
        p->x += dx;
        p->y += dy;
    }
    return RebatirFacettes();
}

void CGroupeProfileArc::CoinMin2D(double& x, double& y) const {
    x = y = kBorneBoite;
    for (const CPoint2D& p : PointsDeBase()) {
        x = std::min(x, p.x);
        y = std::min(y, p.y);
    }
}

void CGroupeProfileArc::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    double sx = 1, sy = 1;
    // The factors depend on the directions before the move, so they are taken ahead of the base
    // call that turns those directions.
    FacteursEchelle(M, sx, sy);
    for (CPoint2D* p : {&m_Point1, &m_Point2, &m_Point3}) {
        p->x *= sx;
        p->y *= sy;
    }
    CGroupeProfile::Transformer(M, T, pivot);
    RebatirFacettes();
}

// --- Record

int CGroupeProfileArc::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupeProfile::Ecrire(fichier);
    m_Point1.Ecrire(fichier);
    m_Point2.Ecrire(fichier);
    m_Point3.Ecrire(fichier);
    return EcrireFin(fichier);
}

int CGroupeProfileArc::Lire(FILE* fichier) {
    if (CGroupeProfile::Lire(fichier) != 1) return -1;
    double c[6] = {};
    for (double& v : c)
        if (!LireReelEnregistrement(fichier, v)) return -1;
    NomsProprietes noms;
    if (!LireFin(fichier, noms)) return -1;
    // The points are replaced only once the record has been read to its end; they must be in place
    // before TerminerLecture, which builds the facets from them.
    m_Point1 = {c[0], c[1]};
    m_Point2 = {c[2], c[3]};
    m_Point3 = {c[4], c[5]};
    return TerminerLecture(noms);
}
