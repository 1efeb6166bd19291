/*
 * Models a rectangular building with one corner at the origin and its sides along the axes. Its
 * three sizes are mirrored into the base class extents, and ConstruirePlansDuLocal turns them into
 * four walls, a floor and a ceiling, in that order. Changing a size does not move planes already
 * built; they must be constructed again. Containment and zone volumes are worked out from the
 * sizes alone, so they do not need the planes.
 */
#include "model/geometrie/CBatimentCubique.h"

#include <algorithm>
#include <cmath>

#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "photometry/CTableau3dim.h"
#include "model/projet/Enregistrement.h"

// Gives a unit box whose six entries are still empty; the planes appear only once
// ConstruirePlansDuLocal is called.
CBatimentCubique::CBatimentCubique() {
    RedimensionnerPlansDuLocal(kNbPlans);
    SetLongueur(1.0);
    SetLargeur(1.0);
    SetHauteur(1.0);
}

CBatimentCubique::CBatimentCubique(double longueur, double largeur, double hauteur) {
    RedimensionnerPlansDuLocal(kNbPlans);
    SetLongueur(longueur);
    SetLargeur(largeur);
    SetHauteur(hauteur);
    // The result is not kept here: a size that is not positive leaves six empty entries, which a
    // caller can detect with GetPlanDuLocal(0).
    ConstruirePlansDuLocal();
}

CBatimentCubique::CBatimentCubique(const CBatimentCubique& autre) : CBatiment(autre) {
    // The base copy starts with a single empty entry, so the list is sized again before new planes
    // are built from the copied sizes.
    RedimensionnerPlansDuLocal(kNbPlans);
    SetLongueur(autre.m_Longueur);
    SetLargeur(autre.m_Largeur);
    SetHauteur(autre.m_Hauteur);
    ConstruirePlansDuLocal();
}

void CBatimentCubique::SetLongueur(double a) {
    m_Longueur = a;
    SetDimensionX(a);
}

void CBatimentCubique::SetLargeur(double b) {
    m_Largeur = b;
    SetDimensionY(b);
}

void CBatimentCubique::SetHauteur(double c) {
    m_Hauteur = c;
    SetDimensionZ(c);
}

std::unique_ptr<CEntiteGraphique> CBatimentCubique::Cloner() const { return std::make_unique<CBatimentCubique>(*this); }

// ---------------------------------------------------------------------------------------------
// Records

int CBatimentCubique::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_Longueur, m_Largeur, m_Hauteur);
    if (EcrirePlansDuLocal(fichier) != 1) return -1;
    CBatiment::Ecrire(fichier);
    std::fprintf(fichier, "\n");
    return 1;
}

int CBatimentCubique::Lire(FILE* fichier) {
    // Reading starts at the length, so the caller must already have consumed the name. Locals hold
    // the sizes until all three are accepted, so a refused size leaves the box unchanged.
    double a = 0, b = 0, c = 0;
    if (!LireReelEnregistrement(fichier, a) || !LireReelEnregistrement(fichier, b) ||
        !LireReelEnregistrement(fichier, c))
        return -1;
    // A size the file would keep as 0 would be refused when the saved project is opened again.
    if (!ReelEcritNonNul(a) || !ReelEcritNonNul(b) || !ReelEcritNonNul(c)) return -1;
    SetLongueur(a);
    SetLargeur(b);
    SetHauteur(c);
    // The planes must exist before their records are read into them, and the sizes must be set
    // before the area, which may be computed from them.
    if (ConstruirePlansDuLocal() != 1) return -1;
    if (LirePlansDuLocal(fichier) != 1) return -1;
    if (CBatiment::Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CBatimentCubique::ConstruirePlansDuLocal() {
    PreparerConstruction();
    // Written as a negated test so that a size that is not a number is refused too, since every
    // comparison with it is false.
    if (!(m_Longueur > 0 && m_Largeur > 0 && m_Hauteur > 0)) return -1;
    RedimensionnerPlansDuLocal(kNbPlans);

    // Corner names give X, Y and Z in turn, 0 or the far side. For the first wall, V1 - V0 = (-a,
    // 0, 0) and V3 - V0 = (0, 0, c), whose cross product (0, ac, 0) points along +Y, into the
    // room.
    const double a = m_Longueur, b = m_Largeur, c = m_Hauteur;
    const CPoint3D p000(0, 0, 0), pA00(a, 0, 0), pA0C(a, 0, c), p00C(0, 0, c);
    const CPoint3D p0B0(0, b, 0), pAB0(a, b, 0), pABC(a, b, c), p0BC(0, b, c);
    // Each plane's vertices turn so that (V1 - V0) x (V3 - V0) points into the box.
    const std::vector<CPoint3D> plans[kNbPlans] = {
        {pA00, p000, p00C, pA0C},   // wall y = 0, +Y
        {pAB0, pA00, pA0C, pABC},   // wall x = a, -X
        {p0B0, pAB0, pABC, p0BC},   // wall y = b, -Y
        {p000, p0B0, p0BC, p00C},   // wall x = 0, +X
        {p000, pA00, pAB0, p0B0},   // floor, +Z
        {p0BC, pABC, pA0C, p00C},   // ceiling, -Z
    };
    for (int i = 0; i < kNbPlans; ++i) CreerPlanDuLocal(i, plans[i], false);
    return 1;
}

int CBatimentCubique::Dessiner() {
    // Must be set before the base draws, as the frame is sized from it: a 20 x 10 x 3 box gives
    // 20.
    EchelleVue = std::max({m_Longueur, m_Largeur, m_Hauteur});
    return CBatiment::Dessiner();
}

int CBatimentCubique::CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const {
    if (!encombrement || !volumes) return -1;
    const std::vector<double>& x = encombrement->GetLimitesX();
    const std::vector<double>& y = encombrement->GetLimitesY();
    const std::vector<double>& z = encombrement->GetLimitesZ();
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Each limit is the upper end of a zone, and the first zone starts at 0. Only the part
        // within the building counts: for a length of 10, limits 4, 8 and 12 give 4, 4 and 2.
        const double dx = LongueurDans(i == 0 ? 0.0 : x[i - 1], x[i], m_Longueur);
        for (std::size_t j = 0; j < y.size(); ++j) {
            const double dy = LongueurDans(j == 0 ? 0.0 : y[j - 1], y[j], m_Largeur);
            for (std::size_t k = 0; k < z.size(); ++k) {
                const double dz = LongueurDans(k == 0 ? 0.0 : z[k - 1], z[k], m_Hauteur);
                volumes->SetValeur(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                                   static_cast<std::uint32_t>(k), dx * dy * dz);
            }
        }
    }
    return 1;
}

bool CBatimentCubique::ContientPoint(const CPoint3D& p, double marge) const {
    // The sign of the margin is ignored. With height 3 and margin 0.5, z must lie from 0.5 to 2.5;
    // a margin above half of any size leaves no point inside.
    const double m = std::fabs(marge);
    return m <= p.x && p.x <= m_Longueur - m && m <= p.y && p.y <= m_Largeur - m && m <= p.z &&
           p.z <= m_Hauteur - m;
}

bool CBatimentCubique::DansBoite(const CPoint3D& p) const { return ContientPoint(p, 0.0); }

bool CBatimentCubique::ContientPolygone(const std::vector<CPoint3D>& sommets) const {
    // Testing the vertices is enough, because a box is convex. An empty list gives true, here and
    // in ExclutPolygone.
    return std::all_of(sommets.begin(), sommets.end(), [this](const CPoint3D& p) { return DansBoite(p); });
}

bool CBatimentCubique::ExclutPolygone(const std::vector<CPoint3D>& sommets) const {
    // A vertex on the boundary counts as inside, so a polygon with a vertex on a wall is not
    // excluded.
    return std::none_of(sommets.begin(), sommets.end(), [this](const CPoint3D& p) { return DansBoite(p); });
}

bool CBatimentCubique::EstPlanDeToiture(const CPlanDuLocal* plan) const {
    // The ceiling is built last, hence the last entry. The null test matters while the planes are
    // not built: that entry is then null and would equal a null argument.
    return plan != nullptr && plan == GetPlanDuLocal(GetNbPlansDuLocal() - 1);
}
