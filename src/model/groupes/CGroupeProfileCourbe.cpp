/*
 * Keeps a polyline of local 2-D points and turns its segments into the facets of a folded profile.
 * The points are the source: SetPoint alone leaves the facets as they were, while translating,
 * transforming or reading the profile rebuilds them. SetNombrePoints keeps the facet count of the
 * base class in step with the list.
 */
#include "model/groupes/CGroupeProfileCourbe.h"

#include <algorithm>
#include <utility>

#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

std::unique_ptr<CEntiteGraphique> CGroupeProfileCourbe::Cloner() const {
    return std::make_unique<CGroupeProfileCourbe>(*this);
}

void CGroupeProfileCourbe::SetNombrePoints(int n) {
    m_Points.resize(static_cast<size_t>(std::max(n, 0)));
    SetNombreFacettes(n - 1);
}

// --- Geometry

int CGroupeProfileCourbe::ConstruireFacettes() {
    // Facet j joins points j and j + 1: never more facets than the list has segments.
    const int n = std::min(GetNombreFacettes(), GetNombrePoints() - 1);
    std::vector<CPoint2D> points;
    // Three facets need four points, hence n + 1. With fewer than two points n is below 1 and the
    // list passed on stays empty.
    if (n >= 1) points.assign(m_Points.begin(), m_Points.begin() + n + 1);
    return ConstruireFacettesDepuis(points, false, GetOrientationRepere() == kDirect);
}

int CGroupeProfileCourbe::Translater2D(double dx, double dy) {
    for (CPoint2D& p : m_Points) {
        p.x += dx;
        p.y += dy;
    }
    return RebatirFacettes();
}

void CGroupeProfileCourbe::CoinMin2D(double& x, double& y) const {
    x = y = kBorneBoite;
    for (const CPoint2D& p : m_Points) {
        x = std::min(x, p.x);
        y = std::min(y, p.y);
    }
}

void CGroupeProfileCourbe::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    double sx = 1, sy = 1;
    FacteursEchelle(M, sx, sy);
    for (CPoint2D& p : m_Points) {
        // The points are local, so only the scale reaches them here; the base class moves the
        // frame they are placed in.
        p.x *= sx;
        p.y *= sy;
    }
    CGroupeProfile::Transformer(M, T, pivot);
    RebatirFacettes();
}

// --- Record

int CGroupeProfileCourbe::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupeProfile::Ecrire(fichier);
    std::fprintf(fichier, "%d\t", GetNombrePoints());
    for (const CPoint2D& p : m_Points) p.Ecrire(fichier);
    return EcrireFin(fichier);
}

int CGroupeProfileCourbe::Lire(FILE* fichier) {
    if (CGroupeProfile::Lire(fichier) != 1) return -1;
    int nombre = 0;
    // Two points at least make a facet; the count bounds what is read from the file.
    if (!LireEntierEnregistrement(fichier, nombre) || nombre < 2 || nombre > kNbPointsMax) return -1;
    // Read into a separate list, so that a bad coordinate or line end leaves the current points
    // alone.
    std::vector<CPoint2D> points(static_cast<size_t>(nombre));
    for (CPoint2D& p : points)
        if (!LireReelEnregistrement(fichier, p.x) || !LireReelEnregistrement(fichier, p.y)) return -1;
    NomsProprietes noms;
    if (!LireFin(fichier, noms)) return -1;
    SetNombrePoints(nombre);   // the facet count follows the points
    // The points must be in place before TerminerLecture, which builds the facets from them.
    m_Points = std::move(points);
    return TerminerLecture(noms);
}
