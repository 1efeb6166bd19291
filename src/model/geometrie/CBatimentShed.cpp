/*
 * Turns six numbers into the planes of a saw-tooth hall and answers volume and containment
 * questions from them. The setters store the values, and ConstruirePlansDuLocal checks them and
 * derives the outlines, so a changed value reaches the planes only when it runs again; the
 * constructors and Lire end their setup with that call. The hall is the same section all along Y,
 * which lets the queries split in two: plain comparisons or lengths for the floor, and the gable
 * plane at index 0, projected on XZ, for the roof profile. That index and the place of the roof
 * panes at the end of the list are relied on throughout.
 */
#include "model/geometrie/CBatimentShed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "photometry/CTableau3dim.h"
#include "model/projet/Enregistrement.h"

namespace {

// Projection code of the XZ plane.
constexpr int kProjectionXZ = 1;

CPoint3D AvecY(const CPoint3D& p, double y) { return {p.x, y, p.z}; }

}  // namespace

CBatimentShed::CBatimentShed() = default;

CBatimentShed::CBatimentShed(double longueur, double largeur, double hauteur, double hauteurShed, double facteurL,
                             int nbSheds) {
    SetLongueur(longueur);
    SetLargeur(largeur);
    SetHauteurShed(hauteurShed);
    SetHauteur(hauteur);
    SetFacteurL(facteurL);
    SetNbSheds(nbSheds);
    ConstruirePlansDuLocal();
}

CBatimentShed::CBatimentShed(const CBatimentShed& autre) : CBatiment(autre) {
    SetLongueur(autre.m_Longueur);
    SetLargeur(autre.m_Largeur);
    SetHauteurShed(autre.m_HauteurShed);
    SetHauteur(autre.m_Hauteur);
    SetFacteurL(autre.m_FacteurL);
    SetNbSheds(autre.m_NbSheds);
    ConstruirePlansDuLocal();
}

std::unique_ptr<CEntiteGraphique> CBatimentShed::Cloner() const { return std::make_unique<CBatimentShed>(*this); }

void CBatimentShed::SetLongueur(double a) {
    m_Longueur = a;
    SetDimensionX(a);
}

void CBatimentShed::SetLargeur(double b) {
    m_Largeur = b;
    SetDimensionY(b);
}

// The Z extent is the sum of two members, so this setter and SetHauteurShed both recompute it and
// may be called in either order: c = 6 and h = 2 give 8 both ways.
void CBatimentShed::SetHauteur(double c) {
    m_Hauteur = c;
    SetDimensionZ(m_Hauteur + m_HauteurShed);
}

void CBatimentShed::SetHauteurShed(double h) {
    m_HauteurShed = h;
    SetDimensionZ(m_Hauteur + m_HauteurShed);
}

void CBatimentShed::SetNbSheds(int n) {
    // Only the list size is clamped; the member keeps n as given, so that ConstruirePlansDuLocal
    // can refuse it. With n = 1001 the list gets 2005 entries and the build then returns -1.
    if (n != m_NbSheds) RedimensionnerPlansDuLocal(2 * std::clamp(n, 0, kNbShedsMax) + 5);
    m_NbSheds = n;
}

// ---------------------------------------------------------------------------------------------
// Records

int CBatimentShed::Ecrire(FILE* fichier) {
    // Lire starts at the length, so the name must already have been consumed when it is called.
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_Longueur, m_Largeur, m_Hauteur);
    std::fprintf(fichier, "%lf\t%lf\t%d\t", m_HauteurShed, m_FacteurL, m_NbSheds);
    if (EcrirePlansDuLocal(fichier) != 1) return -1;
    CBatiment::Ecrire(fichier);
    std::fprintf(fichier, "\n");
    return 1;
}

int CBatimentShed::Lire(FILE* fichier) {
    double a = 0, b = 0, c = 0, h = 0, l = 0;
    int n = 0;
    // Reading into locals leaves the building untouched if a field is missing or refused by the
    // checks below; a failure after the setters leaves the new values in place.
    if (!LireReelEnregistrement(fichier, a) || !LireReelEnregistrement(fichier, b) ||
        !LireReelEnregistrement(fichier, c) || !LireReelEnregistrement(fichier, h) ||
        !LireReelEnregistrement(fichier, l) || !LireEntierEnregistrement(fichier, n))
        return -1;
    // The count comes from the file: bound it before any list is sized from it.
    if (n < 0 || n > kNbShedsMax) return -1;
    // A size the file would keep as 0 would be refused when the saved project is opened again.
    if (!ReelEcritNonNul(a) || !ReelEcritNonNul(b) || !ReelEcritNonNul(c)) return -1;
    SetLongueur(a);
    SetLargeur(b);
    SetHauteur(c);
    m_HauteurShed = h;
    m_FacteurL = l;
    m_NbSheds = n;
    // The outlines come from the six values, so the planes must exist before their parts are read.
    // This call also refuses what the bounds above let through: n = 0, a negative h, or l outside
    // 0 to 1.
    if (ConstruirePlansDuLocal() != 1) return -1;
    if (LirePlansDuLocal(fichier) != 1) return -1;
    if (CBatiment::Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CBatimentShed::ConstruirePlansDuLocal() {
    PreparerConstruction();
    const double a = m_Longueur, b = m_Largeur, c = m_Hauteur, h = m_HauteurShed, l = m_FacteurL;
    const int n = m_NbSheds;
    // Written as a negated conjunction so that a NaN, which fails any comparison, is refused too.
    if (!(a > 0 && b > 0 && c > 0 && h >= 0 && l >= 0 && l <= 1 && n >= 1 && n <= kNbShedsMax)) return -1;
    RedimensionnerPlansDuLocal(2 * n + 5);

    // With a = 30, n = 3 and l = 0.5, w is 10, the ridges stand at x = 5, 15 and 25 and the inner
    // valleys at 10 and 20. With l = 0 the rising panes are vertical, with l = 1 the falling ones.
    const double w = a / n;
    auto faitage = [=](int k, double y) { return CPoint3D((k + l) * w, y, c + h); };   // ridge Rk
    auto noue = [=](int k, double y) { return CPoint3D(k * w, y, c); };              // valley Vk
    const CPoint3D p000(0, 0, 0), pA00(a, 0, 0), pA0C(a, 0, c), p00C(0, 0, c);
    const CPoint3D p0B0(0, b, 0), pAB0(a, b, 0), pABC(a, b, c), p0BC(0, b, c);

    // Gable wall y = 0: along the floor from x = a back to the origin, up, then over the teeth,
    // the last valley being the top of the wall x = a. Face 0 along +Y.
    std::vector<CPoint3D> pignon0 = {pA00, p000, p00C};
    // Ends on pA0C rather than noue(n, 0), because n * (a / n) may differ from a by rounding and
    // the roof must meet the wall exactly. The outline has 2n + 3 points.
    for (int k = 0; k < n; ++k) {
        pignon0.push_back(faitage(k, 0));
        pignon0.push_back(k + 1 < n ? noue(k + 1, 0) : pA0C);
    }
    CreerPlanDuLocal(0, pignon0, false);

    // Gable wall y = b: the same outline walked the other way, face 0 along -Y.
    std::vector<CPoint3D> pignonB = {p0B0, pAB0};
    // Indices 0 and 1 are the floor corners, already placed above in reverse order. For n = 2 this
    // copies points 6 down to 2, from the top of the wall x = a to that of x = 0.
    for (int i = 2 * n + 2; i >= 2; --i) pignonB.push_back(AvecY(pignon0[i], b));
    CreerPlanDuLocal(2, pignonB, false);

    CreerPlanDuLocal(1, {pAB0, pA00, pA0C, pABC}, false);   // wall x = a, -X
    CreerPlanDuLocal(3, {p000, p0B0, p0BC, p00C}, false);   // wall x = 0, +X
    CreerPlanDuLocal(4, {p000, pA00, pAB0, p0B0}, false);   // floor, +Z

    // Roof panes from x = 0 to x = a, each looking down into the hall. The panes between two
    // teeth are constrained; the first and the last meet the walls.
    CreerPlanDuLocal(kPremierPan, {p00C, p0BC, faitage(0, b), faitage(0, 0)}, false);
    // Each pass makes the two panes that meet at valley k + 1. For n = 3 they take indices 6 to 9,
    // between the first pane at 5 and the last at 10; for n = 1 the loop is skipped and the panes
    // are 5 and 6.
    for (int k = 0; k + 1 < n; ++k) {
        CreerPlanDuLocal(6 + 2 * k, {faitage(k, 0), faitage(k, b), noue(k + 1, b), noue(k + 1, 0)}, true);
        CreerPlanDuLocal(7 + 2 * k, {noue(k + 1, 0), noue(k + 1, b), faitage(k + 1, b), faitage(k + 1, 0)}, true);
    }
    CreerPlanDuLocal(2 * n + 4, {faitage(n - 1, 0), faitage(n - 1, b), pABC, pA0C}, false);
    return 1;
}

const CPlanDuLocal* CBatimentShed::Pignon() const { return GetPlanDuLocal(0); }

int CBatimentShed::CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const {
    if (!encombrement || !volumes) return -1;
    const CPlanDuLocal* pignon = Pignon();
    const std::vector<double>& x = encombrement->GetLimitesX();
    const std::vector<double>& y = encombrement->GetLimitesY();
    const std::vector<double>& z = encombrement->GetLimitesZ();
    CPlan section;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double x0 = i == 0 ? 0.0 : x[i - 1];
        const double dx = LongueurDans(x0, x[i], m_Longueur);
        for (std::size_t j = 0; j < y.size(); ++j) {
            // Only the depth over the floor is inside.
            const double dy = LongueurDans(j == 0 ? 0.0 : y[j - 1], y[j], m_Largeur);
            for (std::size_t k = 0; k < z.size(); ++k) {
                const double z0 = k == 0 ? 0.0 : z[k - 1];
                double volume = 0;
                if (z[k] > m_Hauteur) {
                    // Reaching above the walls: the zone's section under the saw-tooth outline.
                    const CPoint3D coins[4] = {{x0, 0, z0}, {x[i], 0, z0}, {x[i], 0, z[k]}, {x0, 0, z[k]}};
                    section.SetSommets(coins);
                    // The gable is the argument because CalculerSurfaceCommune cuts that polygon
                    // into triangles, which its concave outline needs. The clipping also limits
                    // the zone in X, so dx is not used. For a = 10, b = 20, c = 6, h = 2 and n =
                    // 1, a zone covering the whole hall has a section of 60 + 10 = 70 and a volume
                    // of 1400, as CalculerVolume gives.
                    if (pignon) volume = section.CalculerSurfaceCommune(*pignon, kProjectionXZ) * dy;
                } else {
                    volume = dx * dy * LongueurDans(z0, z[k], m_Hauteur);
                }
                volumes->SetValeur(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                                   static_cast<std::uint32_t>(k), volume);
            }
        }
    }
    return 1;
}

bool CBatimentShed::ContientPoint(const CPoint3D& point, double marge) const {
    const double m = std::fabs(marge);
    // Y has to be settled here, since the XZ projection below drops it.
    if (!(m <= point.x && point.x <= m_Longueur - m && m <= point.y && point.y <= m_Largeur - m)) return false;
    const CPlanDuLocal* pignon = Pignon();
    return pignon && pignon->ContientPoint(point, kProjectionXZ, marge);
}

bool CBatimentShed::ContientPolygone(const std::vector<CPoint3D>& sommets) const {
    for (const CPoint3D& p : sommets)
        if (p.x < 0 || p.x > m_Longueur || p.y < 0 || p.y > m_Largeur) return false;
    // Vertices suffice for the convex floor but not for the teeth: with c = 6, h = 2, w = 10 and l
    // = 0.5, points at x = 5 and x = 15 with z = 7.5 are both inside, yet the edge between them
    // passes above the valley at x = 10.
    const CPlanDuLocal* pignon = Pignon();
    return pignon && pignon->ContientPolygone(sommets, kProjectionXZ);
}

bool CBatimentShed::ExclutPolygone(const std::vector<CPoint3D>& sommets) const {
    // Not the negation of ContientPolygone: a polygon with one vertex inside and another outside
    // gets false from both.
    return std::none_of(sommets.begin(), sommets.end(), [this](const CPoint3D& p) { return ContientPoint(p, 0.0); });
}

// Holds only while the panes stay last in the list; a plane of another kind added after them would
// count as roof.
bool CBatimentShed::EstPlanDeToiture(const CPlanDuLocal* plan) const { return IndicePlanDuLocal(plan) >= kPremierPan; }

// ---------------------------------------------------------------------------------------------
// Drawing

int CBatimentShed::Dessiner() {
    // CPlan::AjouterSurbrillanceFace offsets its outline by a fiftieth of this shared scale: 0.6
    // for a largest size of 30.
    EchelleVue = std::max({m_Longueur, m_Largeur, m_Hauteur + m_HauteurShed});
    return CBatiment::Dessiner();
}
