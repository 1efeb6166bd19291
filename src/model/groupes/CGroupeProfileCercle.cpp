/*
 * Builds a closed ring of facets from a centre and a radius, and draws its lighting map by halves
 * according to the projection. Moving, transforming and reading change the centre or radius first
 * and then have the facets built again, since these hold their own vertices. The map drawing works
 * on the facets as last built, and relies on their following one another around the ring.
 */
#include "model/groupes/CGroupeProfileCercle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DessinSerie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

std::unique_ptr<CEntiteGraphique> CGroupeProfileCercle::Cloner() const {
    return std::make_unique<CGroupeProfileCercle>(*this);
}

bool CGroupeProfileCercle::EstCalculable() const { return m_Rayon >= kRayonMin && CGroupeProfile::EstCalculable(); }

// --- Geometry

int CGroupeProfileCercle::ConstruireFacettes() {
    const int n = GetNombreFacettes();
    std::vector<CPoint2D> points;
    // A count outside the range leaves the list empty, so no facet is made and nothing large is
    // reserved.
    if (n >= 1 && n <= kNbFacettesMax) {
        points.reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            // For n = 4 the angles are 0, pi/2, pi and 3 pi/2. The angle 2 pi is left out because
            // the closed flag joins the last facet back to point 0.
            const double angle = k * 2 * std::numbers::pi / n;
            points.emplace_back(m_Centre.x + m_Rayon * std::cos(angle), m_Centre.y + m_Rayon * std::sin(angle));
        }
    }
    // The ring always turns positively, so the orientation alone chooses the order.
    return ConstruireFacettesDepuis(points, true, GetOrientationRepere() == kDirect);
}

int CGroupeProfileCercle::Translater2D(double dx, double dy) {
    m_Centre.x += dx;
    m_Centre.y += dy;
    return RebatirFacettes();
}

void CGroupeProfileCercle::CoinMin2D(double& x, double& y) const {
    // Taken from the full circle, not from the base points: with 3 facets the points reach only cx
    // - r/2, while this gives cx - r.
    x = m_Centre.x - m_Rayon;
    y = m_Centre.y - m_Rayon;
}

void CGroupeProfileCercle::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    double sx = 1, sy = 1;
    // Must come before the base call, which turns the directions these factors are measured on.
    FacteursEchelle(M, sx, sy);
    m_Centre.x *= sx;
    m_Centre.y *= sy;
    m_Rayon *= std::min(sx, sy);   // a ring stays round
    CGroupeProfile::Transformer(M, T, pivot);
    RebatirFacettes();
}

int CGroupeProfileCercle::DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                                               TypeAffichageEclairage affichage) {
    const int n = NombreEntites();
    if (n == 0) return 1;
    // The ring is cut where its facets' first vertices reach furthest along x.
    int debut = 0;
    double xMax = 0;
    for (int j = 0; j < n; ++j) {
        const CPlan* facette = Facette(j);
        if (facette && facette->GetNbSommets() > 0 && facette->GetSommets()[0].x > xMax) {
            xMax = facette->GetSommets()[0].x;
            debut = j;
        }
    }
    // Ranks count from the cut and wrap around: with 8 facets and debut = 6, rank 3 is facet 1.
    auto dessiner = [&](int kDebut, int kFin) {
        for (int k = kDebut; k < kFin; ++k)
            if (CPlan* facette = Facette((debut + k) % n)) facette->DessinerCartographie(0, lisse, saisi, type, affichage);
    };
    // The half of the ring on the requested side of the projection plane.
    switch (GetPlanProjection()) {
        case 0:
            if (face != 0) {
                // With 8 facets, a nonzero face draws ranks 2 to 5, and face 0 draws 0, 1, 6 and
                // 7. Both cases use the same integer bounds, so whatever n is, each facet belongs
                // to exactly one half.
                dessiner(n / 4, 3 * n / 4);
            } else {
                dessiner(0, n / 4);
                dessiner(3 * n / 4, n);
            }
            break;
        case 1:
            // An odd count splits unevenly: 5 facets give ranks 0 and 1 to a nonzero face, and 2
            // to 4 to face 0.
            if (face != 0) dessiner(0, n / 2);
            else dessiner(n / 2, n);
            break;
        default: dessiner(0, n); break;
    }
    return 1;
}

// --- Record

int CGroupeProfileCercle::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupeProfile::Ecrire(fichier);
    m_Centre.Ecrire(fichier);
    std::fprintf(fichier, "%lf\t", m_Rayon);
    return EcrireFin(fichier);
}

int CGroupeProfileCercle::Lire(FILE* fichier) {
    // Ecrire puts the name ahead of this part, but it is not read here: the caller must already
    // have consumed it.
    if (CGroupeProfile::Lire(fichier) != 1) return -1;
    double cx = 0, cy = 0, rayon = 0;
    NomsProprietes noms;
    if (!LireReelEnregistrement(fichier, cx) || !LireReelEnregistrement(fichier, cy) ||
        !LireReelEnregistrement(fichier, rayon) || !LireFin(fichier, noms))
        return -1;
    // Set only after the whole line has proved readable, and before TerminerLecture, which needs
    // both values to build the ring.
    m_Centre = {cx, cy};
    m_Rayon = rayon;
    return TerminerLecture(noms);
}
