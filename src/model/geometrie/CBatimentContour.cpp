#include "model/geometrie/CBatimentContour.h"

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

// Projection code of the XY plane.
constexpr int kProjectionXY = 2;

// Twice the signed area of the closed contour: positive when it turns counter-clockwise seen
// from above.
double DoubleAireSignee(const std::vector<CPoint2D>& contour) {
    double somme = 0;
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint2D& p = contour[i];
        const CPoint2D& q = contour[(i + 1) % n];
        somme += p.x * q.y - q.x * p.y;
    }
    return somme;
}

}  // namespace

CBatimentContour::CBatimentContour() = default;

CBatimentContour::CBatimentContour(double hauteur, const std::vector<CPoint2D>& contour) {
    SetHauteur(hauteur);
    SetContour(contour);
    ConstruirePlansDuLocal();
}

CBatimentContour::CBatimentContour(const CBatimentContour& autre) : CBatiment(autre) {
    SetHauteur(autre.m_Hauteur);
    SetContour(autre.m_Contour);
    ConstruirePlansDuLocal();
}

std::unique_ptr<CEntiteGraphique> CBatimentContour::Cloner() const { return std::make_unique<CBatimentContour>(*this); }

void CBatimentContour::SetHauteur(double hauteur) {
    m_Hauteur = hauteur;
    SetDimensionZ(hauteur);
}

void CBatimentContour::SetContour(const std::vector<CPoint2D>& points) {
    if (points.size() != m_Contour.size()) RedimensionnerPlansDuLocal(static_cast<int>(points.size()) + 2);
    m_Contour = points;
    double x = 0, y = 0;
    for (const CPoint2D& p : m_Contour) {
        x = std::max(x, p.x);
        y = std::max(y, p.y);
    }
    SetDimensionX(x);
    SetDimensionY(y);
}

// ---------------------------------------------------------------------------------------------
// Records

int CBatimentContour::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    std::fprintf(fichier, "%lf\t%d\t", m_Hauteur, static_cast<int>(m_Contour.size()));
    for (const CPoint2D& p : m_Contour) p.Ecrire(fichier);
    if (EcrirePlansDuLocal(fichier) != 1) return -1;
    CBatiment::Ecrire(fichier);
    std::fprintf(fichier, "\n");
    return 1;
}

int CBatimentContour::Lire(FILE* fichier) {
    double hauteur = 0;
    int n = 0;
    if (!LireReelEnregistrement(fichier, hauteur) || !LireEntierEnregistrement(fichier, n)) return -1;
    // The count comes from the file: bound it before making room for the points.
    if (n < 0 || n > kNbPointsMax) return -1;
    std::vector<CPoint2D> contour(static_cast<std::size_t>(n));
    for (CPoint2D& p : contour)
        if (!LireReelEnregistrement(fichier, p.x) || !LireReelEnregistrement(fichier, p.y)) return -1;

    SetHauteur(hauteur);
    SetContour(contour);
    if (ConstruirePlansDuLocal() != 1) return -1;
    if (LirePlansDuLocal(fichier) != 1) return -1;
    if (CBatiment::Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Geometry

double CBatimentContour::CalculerSurfaceAuSol() const {
    if (m_Contour.size() < 3) return 0;
    return std::fabs(DoubleAireSignee(m_Contour)) / 2;
}

double CBatimentContour::CalculerVolume() const { return CalculerSurfaceAuSol() * m_Hauteur; }

int CBatimentContour::ConstruirePlansDuLocal() {
    PreparerConstruction();
    const int n = static_cast<int>(m_Contour.size());
    if (!(m_Hauteur >= 0) || n < 3 || n > kNbPointsMax) return -1;
    RedimensionnerPlansDuLocal(n + 2);

    const double h = m_Hauteur;
    auto bas = [this](int i) { return CPoint3D(m_Contour[i].x, m_Contour[i].y, 0); };
    auto haut = [this, h](int i) { return CPoint3D(m_Contour[i].x, m_Contour[i].y, h); };

    // A clockwise contour is walked the other way round, so that face 0 still looks inside:
    // otherwise every property would be applied to the outer side of the premises.
    const bool direct = DoubleAireSignee(m_Contour) >= 0;

    // Walls: wall i stands on the edge Pi -> Pi+1, the last one closing the contour. Counter-
    // clockwise, (V1 - V0) x (V3 - V0) points to the left of the edge, into the building.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const std::vector<CPoint3D> mur = direct ? std::vector<CPoint3D>{bas(j), bas(i), haut(i), haut(j)}
                                                 : std::vector<CPoint3D>{bas(i), bas(j), haut(j), haut(i)};
        CreerPlanDuLocal(i, mur, true);
    }

    // Floor counter-clockwise from P0 (looking up), ceiling clockwise (looking down): the
    // contour and the contour reversed, whichever turns counter-clockwise being the floor.
    std::vector<CPoint3D> plancher, plafond;
    plancher.reserve(n);
    plafond.reserve(n);
    for (int k = 0; k < n; ++k) {
        plancher.push_back(bas(direct ? k : (n - k) % n));
        plafond.push_back(haut(direct ? n - 1 - k : k));
    }
    CreerPlanDuLocal(n, plancher, false);
    CreerPlanDuLocal(n + 1, plafond, false);
    return 1;
}

const CPlanDuLocal* CBatimentContour::Plancher() const { return GetPlanDuLocal(static_cast<int>(m_Contour.size())); }

int CBatimentContour::CalculerVolumesZones(const CEncombrementAcoustique* encombrement, CTableau3dim* volumes) const {
    if (!encombrement || !volumes) return -1;
    const CPlanDuLocal* plancher = Plancher();
    const std::vector<double>& x = encombrement->GetLimitesX();
    const std::vector<double>& y = encombrement->GetLimitesY();
    const std::vector<double>& z = encombrement->GetLimitesZ();
    CPlan empreinte;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double x0 = i == 0 ? 0.0 : x[i - 1];
        for (std::size_t j = 0; j < y.size(); ++j) {
            const double y0 = j == 0 ? 0.0 : y[j - 1];
            // The zone's footprint over the floor: the part of the zone inside the walls.
            const CPoint3D coins[4] = {{x0, y0, 0}, {x[i], y0, 0}, {x[i], y[j], 0}, {x0, y[j], 0}};
            empreinte.SetSommets(coins);
            const double surface = plancher ? empreinte.CalculerSurfaceCommune(*plancher, kProjectionXY) : 0.0;
            for (std::size_t k = 0; k < z.size(); ++k) {
                // Only the height between the floor and the ceiling is inside.
                const double dz = LongueurDans(k == 0 ? 0.0 : z[k - 1], z[k], m_Hauteur);
                volumes->SetValeur(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                                   static_cast<std::uint32_t>(k), surface * dz);
            }
        }
    }
    return 1;
}

bool CBatimentContour::ContientPoint(const CPoint3D& point, double marge) const {
    const double m = std::fabs(marge);
    if (point.z < m || point.z > m_Hauteur - m) return false;
    const CPlanDuLocal* plancher = Plancher();
    return plancher && plancher->ContientPoint(point, kProjectionXY, marge);
}

bool CBatimentContour::ContientPolygone(const std::vector<CPoint3D>& sommets) const {
    for (const CPoint3D& p : sommets)
        if (p.z < 0 || p.z > m_Hauteur) return false;
    const CPlanDuLocal* plancher = Plancher();
    return plancher && plancher->ContientPolygone(sommets, kProjectionXY);
}

bool CBatimentContour::ExclutPolygone(const std::vector<CPoint3D>& sommets) const {
    return std::none_of(sommets.begin(), sommets.end(), [this](const CPoint3D& p) { return ContientPoint(p, 0.0); });
}

bool CBatimentContour::EstPlanDeToiture(const CPlanDuLocal* plan) const {
    const int indice = IndicePlanDuLocal(plan);
    return indice >= 0 && indice == GetNbPlansDuLocal() - 1;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CBatimentContour::Dessiner() {
    // The plan alone sets the scale; the height does not count.
    double echelle = 0;
    for (const CPoint2D& p : m_Contour) echelle = std::max({echelle, p.x, p.y});
    EchelleVue = echelle;
    return CBatiment::Dessiner();
}
