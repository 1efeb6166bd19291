#include "model/geometrie/CPlanSurface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

constexpr const char* kCalqueSurface = "L_SURFACE";
constexpr const char* kCalqueSurfaceNonCalculee = "L_SURFACE_NC";
constexpr const char* kBaseLabelSurface = "L_LABEL_SURFACE";
constexpr double kFacteurLabelSurface = 0.5;
constexpr int kCouleurCalculee = 128;      // dark red
constexpr int kCouleurNonCalculee = 255;   // red

// The direction into the frame's array.
void Ranger(const CPoint3D& direction, double (&v)[3]) {
    v[0] = direction.x;
    v[1] = direction.y;
    v[2] = direction.z;
}

// The two coordinates a projection keeps: 0 YZ, 1 XZ, 2 XY.
void Projeter(const CPoint3D& p, int projection, double& u, double& v) {
    switch (projection) {
        case 0: u = p.y; v = p.z; break;
        case 1: u = p.x; v = p.z; break;
        default: u = p.x; v = p.y; break;
    }
}

// Some support vertex from the third on is off the line of vertices 0 and 1 in that projection.
bool ProjectionCompte(const CPlan& support, int projection) {
    const std::vector<CPoint3D>& s = support.GetSommets();
    if (s.size() < 3) return false;
    double u0, v0, u1, v1;
    Projeter(s[0], projection, u0, v0);
    Projeter(s[1], projection, u1, v1);
    for (size_t j = 2; j < s.size(); ++j) {
        double uj, vj;
        Projeter(s[j], projection, uj, vj);
        const double vectoriel = (uj - u0) * (v1 - v0) - (vj - v0) * (u1 - u0);
        if (!EgaliteReels(vectoriel, 0.0, kToleranceSupport)) return true;
    }
    return false;
}

// The equation divided by the length of its normal: the unit normal and the plane's distance
// from the origin in metres. False for a plane without a normal.
bool EquationUnitaire(const CPlan& plan, double (&e)[4]) {
    e[0] = e[1] = e[2] = e[3] = 0;
    plan.CalculerEquation(e[0], e[1], e[2], e[3]);
    const double norme = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    if (!(norme > 0.0) || !std::isfinite(norme)) return false;
    for (double& c : e) c /= norme;
    return true;
}

}  // namespace

bool EstPasPlanDuLocal(const CEntite* entite) {
    return !entite || entite->GetTypeEntite() != TYPE_PLAN_DU_LOCAL;
}

// --- Fields

void CPlanSurface::GetDirectionX(double& x, double& y, double& z) const {
    x = m_Repere.DirectionX[0];
    y = m_Repere.DirectionX[1];
    z = m_Repere.DirectionX[2];
}

void CPlanSurface::GetDirectionY(double& x, double& y, double& z) const {
    x = m_Repere.DirectionY[0];
    y = m_Repere.DirectionY[1];
    z = m_Repere.DirectionY[2];
}

void CPlanSurface::SetDirectionX(double x, double y, double z) {
    Ranger(VecteurUnitaire(CPoint3D(x, y, z)), m_Repere.DirectionX);
}

void CPlanSurface::SetDirectionY(double x, double y, double z) {
    Ranger(VecteurUnitaire(CPoint3D(x, y, z)), m_Repere.DirectionY);
}

void CPlanSurface::SetDirectionsLues(const CPoint3D& x, const CPoint3D& y) {
    Ranger(x, m_Repere.DirectionX);
    Ranger(y, m_Repere.DirectionY);
}

void CPlanSurface::SetRepereLocal(const RepereLocal& repere) {
    m_Repere.Orientation = repere.Orientation;
    m_Repere.Origine = repere.Origine;
    SetDirectionX(repere.DirectionX[0], repere.DirectionX[1], repere.DirectionX[2]);
    SetDirectionY(repere.DirectionY[0], repere.DirectionY[1], repere.DirectionY[2]);
}

// --- Placement

CPoint3D CPlanSurface::PointLocal(double u, double v) const {
    const RepereLocal& r = m_Repere;
    CPoint3D p(r.Origine.x + u * r.DirectionX[0] + v * r.DirectionY[0],
               r.Origine.y + u * r.DirectionX[1] + v * r.DirectionY[1],
               r.Origine.z + u * r.DirectionX[2] + v * r.DirectionY[2]);
    // The offset along the support's normal, turned to the chosen side.
    double a = 0, b = 0, c = 0, d = 0;
    if (kDecalageSurface != 0.0 && m_PlanSupport) {
        m_PlanSupport->CalculerEquation(a, b, c, d);
        const double norme = std::sqrt(a * a + b * b + c * c);
        if (norme > 0.0) {
            const double e = (r.EstDirect() ? kDecalageSurface : -kDecalageSurface) / norme;
            p.x += e * a;
            p.y += e * b;
            p.z += e * c;
        }
    }
    return p;
}

int CPlanSurface::Translater2D(double dx, double dy) {
    m_X += dx;
    m_Y += dy;
    return CalculerSommets();
}

void CPlanSurface::CoinMin2D(double& x, double& y) const {
    x = m_X;
    y = m_Y;
}

// --- On the support

bool CPlanSurface::EquationSurPlanSupport() const {
    // A support or a surface without a plane cannot carry or be carried.
    double surface[4], support[4];
    if (!m_PlanSupport || !EquationUnitaire(*this, surface) || !EquationUnitaire(*m_PlanSupport, support)) return false;
    // Compared as unit normals and distances: a coefficient that is zero on one plane is only a
    // rounding residue on the other once they turned together, and either face of the surface
    // may look the support's way (a half turn about an axis of the plane reverses it).
    const double signe = surface[0] * support[0] + surface[1] * support[1] + surface[2] * support[2] < 0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(surface[k] - signe * support[k]) <= kToleranceSupport)) return false;
    // The distance within the tolerance, in metres near the origin and relative beyond a metre.
    return std::fabs(surface[3] - signe * support[3]) <= kToleranceSupport * std::max(1.0, std::fabs(support[3]));
}

bool CPlanSurface::PointsDansSupport(const std::vector<CPoint3D>& points) const {
    if (!m_PlanSupport) return false;
    for (int projection = 0; projection < 3; ++projection) {
        if (!ProjectionCompte(*m_PlanSupport, projection)) continue;
        for (const CPoint3D& p : points)
            if (!m_PlanSupport->ContientPoint(p, projection, 0.0)) return false;
    }
    return true;
}

bool CPlanSurface::EstSurFaceDeVolume(const CGroupeVolume* volume) const {
    if (!volume || !m_PlanSupport) return false;
    const auto& faces = volume->Entites();
    return std::find(faces.begin(), faces.end(), m_PlanSupport) != faces.end();
}

bool CPlanSurface::EstSurPlanSupport() const { return EquationSurPlanSupport() && PointsDansSupport(GetSommets()); }

// --- Record

int CPlanSurface::Ecrire(FILE* fichier) {
    EcrireTexteEnregistrement(fichier, m_PlanSupport ? m_PlanSupport->GetNom() : std::string());
    m_Repere.Origine.Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_Repere.DirectionX[0], m_Repere.DirectionX[1], m_Repere.DirectionX[2]);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_Repere.DirectionY[0], m_Repere.DirectionY[1], m_Repere.DirectionY[2]);
    std::fprintf(fichier, "%d\t", static_cast<int>(m_Repere.Orientation));
    std::fprintf(fichier, "%lf\t%lf\t", m_X, m_Y);
    return 1;
}

int CPlanSurface::LirePartieSurface(FILE* fichier, PartieSurface& partie) {
    std::string nom;
    if (!LireTexteEnregistrement(fichier, nom)) return -1;

    // The support: a volume face is named by its face code ("pl" + volume number x 10 + face
    // 1..6), anything else by kind and number.
    partie.PlanSupport = nullptr;
    if (nom != " ") {
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        if (ProjetCourant && numero > 0) {
            if (TypeDepuisCode(code) == TYPE_PLAN) partie.PlanSupport = ProjetCourant->GetFaceVolume(numero);
            else partie.PlanSupport = dynamic_cast<CPlan*>(ProjetCourant->ChercherEntite(code, numero));
        }
        // A surface placed on nothing known would be drawn and computed nowhere sensible.
        if (!partie.PlanSupport) return -1;
    }

    RepereLocal& r = partie.Repere;
    int orientation = 0;
    if (!LirePointEnregistrement(fichier, r.Origine)) return -1;
    CPoint3D directionX, directionY;
    if (!LireDirectionEnregistrement(fichier, directionX) || !LireDirectionEnregistrement(fichier, directionY))
        return -1;
    Ranger(directionX, r.DirectionX);
    Ranger(directionY, r.DirectionY);
    if (!LireEntierEnregistrement(fichier, orientation) || orientation < 0 || orientation > 255) return -1;
    r.Orientation = static_cast<std::uint8_t>(orientation);
    if (!LireReelEnregistrement(fichier, partie.X) || !LireReelEnregistrement(fichier, partie.Y)) return -1;
    return 1;
}

void CPlanSurface::Appliquer(const PartieSurface& partie) {
    m_PlanSupport = partie.PlanSupport;
    m_X = partie.X;
    m_Y = partie.Y;
    m_Repere = partie.Repere;
    if (auto* ecran = dynamic_cast<CPlanEcran*>(m_PlanSupport)) {
        ecran->AjouterSurface(this);
    } else if (m_PlanSupport && m_PlanSupport->GetTypeEntite() == TYPE_PLAN && ProjetCourant) {
        if (CGroupeVolume* volume = ProjetCourant->GetVolumeContenant(m_PlanSupport)) volume->AjouterSurface(this);
    }
}

int CPlanSurface::Lire(FILE* fichier) {
    PartieSurface partie;
    if (LirePartieSurface(fichier, partie) != 1) return -1;
    Appliquer(partie);
    return 1;
}

// --- Drawing

void CPlanSurface::PlacerDessin() {
    const CadHandle entite = GetEntiteDessin();
    if (!BaseDessin || entite == kCadAucun) return;
    if (EstCalculable()) {
        BaseDessin->SetCalqueEntite(entite, kCalqueSurface);
        if (GetNbSommets() > 0) {
            const CPoint3D& v0 = GetSommets()[0];
            CHandlesVues labels{kCadAucun, kCadAucun, kCadAucun, kCadAucun};
            AjouterLabel(GetNom(), kBaseLabelSurface, 0, v0.x, v0.y, v0.z, kFacteurLabelSurface, &labels);
            SetLabels(labels);
        }
    } else {
        BaseDessin->SetCalqueEntite(entite, kCalqueSurfaceNonCalculee);
    }
    BaseDessin->AjouterEntite(entite);
}

int CPlanSurface::Dessiner() {
    if (!BaseDessin) return 1;
    CPlan::Dessiner();
    PlacerDessin();
    return 1;
}

void CPlanSurface::Dessiner3DContour(const std::vector<CPoint3D>& contour) const {
    SetStylo3D(EstCalculable() ? kCouleurCalculee : kCouleurNonCalculee, 1, 0);
    TracerPolygone3D(contour);
}

void CPlanSurface::DessinerSerie2DContour(const std::vector<CPoint3D>& contour) const {
    SetCouleurSerie(EstCalculable() ? kCouleurCalculee : kCouleurNonCalculee);
    AjouterPolygoneSerie(contour);
}

int CPlanSurface::Dessiner3D() const {
    Dessiner3DContour(GetSommets());
    return 1;
}

int CPlanSurface::DessinerSerie2D() const {
    DessinerSerie2DContour(GetSommets());
    return 1;
}

// --- Support answers

bool CPlanSurface::EstExterieur() const {
    return m_PlanSupport ? m_PlanSupport->EstExterieur() : CEntiteGraphique::EstExterieur();
}

bool CPlanSurface::EstInterieur() const {
    return m_PlanSupport ? m_PlanSupport->EstInterieur() : CEntiteGraphique::EstInterieur();
}

bool CPlanSurface::DependDe(const CEntiteGraphique* autre, int* /*position*/) const {
    return autre && m_PlanSupport && autre == m_PlanSupport;
}

// --- Transformation

void CPlanSurface::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    CPlan::Transformer(M, T, pivot);
    m_Repere.Origine.Transformer(M, T, pivot);

    // Directions turn with M alone.
    const double zero[3] = {0, 0, 0};
    CPoint3D dx(m_Repere.DirectionX[0], m_Repere.DirectionX[1], m_Repere.DirectionX[2]);
    CPoint3D dy(m_Repere.DirectionY[0], m_Repere.DirectionY[1], m_Repere.DirectionY[2]);
    dx.Transformer(M, zero, CPoint3D());
    dy.Transformer(M, zero, CPoint3D());
    SetDirectionX(dx.x, dx.y, dx.z);
    SetDirectionY(dy.x, dy.y, dy.z);

    // The position from the moved vertex 0, which stands at (X, Y) in every shape.
    if (GetNbSommets() == 0) return;
    const CPoint3D& v0 = GetSommets()[0];
    const CPoint3D& o = m_Repere.Origine;
    const double w[3] = {v0.x - o.x, v0.y - o.y, v0.z - o.z};
    const double* ux = m_Repere.DirectionX;
    const double* uy = m_Repere.DirectionY;
    m_X = w[0] * ux[0] + w[1] * ux[1] + w[2] * ux[2];
    m_Y = w[0] * uy[0] + w[1] * uy[1] + w[2] * uy[2];
}
