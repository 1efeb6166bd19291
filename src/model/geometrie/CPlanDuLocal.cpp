#include "model/geometrie/CPlanDuLocal.h"

#include <vector>

#include "cad/CadBase.h"
#include "core/Appli.h"
#include "core/DessinCAO.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"

CPlanDuLocal::CPlanDuLocal(const CPlanDuLocal& autre) : CPlan(autre), PlanContraint(autre.PlanContraint) {}

CPlanDuLocal::~CPlanDuLocal() {
    for (CadHandle& surbrillance : m_Surbrillances) SupprimerHandle(surbrillance);
    SupprimerHandle(m_Repere);
}

void CPlanDuLocal::SupprimerHandle(CadHandle& handle) {
    if (handle != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(handle);
    handle = kCadAucun;
}

std::unique_ptr<CEntiteGraphique> CPlanDuLocal::Cloner() const { return std::make_unique<CPlanDuLocal>(*this); }

void CPlanDuLocal::OublierDessin() {
    CPlan::OublierDessin();
    m_Surbrillances = {kCadAucun, kCadAucun};
    m_Repere = kCadAucun;
}

CadHandle CPlanDuLocal::GetSurbrillance(int face) const {
    return (face >= 0 && face < kNbFaces) ? m_Surbrillances[face] : kCadAucun;
}

int CPlanDuLocal::Selectionner(int face) {
    if (face < -1 || face >= kNbFaces) return 0;
    // The whole plane shares face 0's slot.
    CadHandle& surbrillance = m_Surbrillances[face == -1 ? 0 : face];
    if (surbrillance != kCadAucun || !BaseDessin) return 0;
    surbrillance = AjouterSurbrillanceFace(face);
    return surbrillance != kCadAucun ? 1 : 0;
}

int CPlanDuLocal::Deselectionner(int face) {
    if (face == -1) {
        for (CadHandle& surbrillance : m_Surbrillances) SupprimerHandle(surbrillance);
    } else if (face >= 0 && face < kNbFaces) {
        SupprimerHandle(m_Surbrillances[face]);
    }
    return 1;
}

int CPlanDuLocal::GetRectangleRepere(CCoinsPlan& coins) const {
    if (EstRectangle()) return CPlan::GetRectangleRepere(coins);

    const CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr;
    if (!batiment) return -1;
    double a = 0, b = 0, c = 0, d = 0;
    CalculerEquation(a, b, c, d);
    // No usable vertex triple: the plane faces nowhere.
    if (a == 0.0 && b == 0.0 && c == 0.0) return -1;

    const double X = batiment->GetDimensionX();
    const double Y = batiment->GetDimensionY();
    const double Z = batiment->GetDimensionZ();
    const std::vector<CPoint3D>& sommets = GetSommets();
    const CPoint3D& v0 = sommets.front();
    if (EstNul(a) && EstNul(c)) {
        // Facing along Y: the gable walls of a shed, the one at y = 0 framed from x = 0.
        const CPoint3D c1(v0.y != 0.0 ? X : 0.0, v0.y, v0.z);
        coins = {v0, c1, CPoint3D(c1.x, c1.y, Z), CPoint3D(v0.x, v0.y, Z)};
    } else if (EstNul(a) && EstNul(b)) {
        if (v0.z == 0.0) {
            // A floor, from its first point.
            const CPoint3D c1(X, v0.y, v0.z);
            coins = {v0, c1, CPoint3D(X, Y, v0.z), CPoint3D(v0.x, Y, v0.z)};
        } else {
            // A ceiling, framed from (0, Y) so that its front side looks down into the room.
            const CPoint3D p(0.0, Y, sommets.back().z);
            coins = {p, CPoint3D(X, Y, p.z), CPoint3D(X, 0.0, p.z), CPoint3D(0.0, 0.0, p.z)};
        }
    } else {
        return -1;
    }
    return 1;
}

void CPlanDuLocal::AfficherRepere() {
    if (m_Repere != kCadAucun) return;
    CCoinsPlan c;
    if (GetRectangleRepere(c) != 1) return;
    // The reference rectangle shrunk to a fifteenth around its origin corner.
    const CadPoint3D origine = Cad(c[0]);
    const std::vector<CadPoint3D> points = {origine, origine + (1.0 / 15.0) * (Cad(c[1]) - origine),
                                            origine + (1.0 / 15.0) * (Cad(c[2]) - origine),
                                            origine + (1.0 / 15.0) * (Cad(c[3]) - origine)};
    m_Repere = AjouterContourSelection(points);
}

void CPlanDuLocal::EffacerRepere() { SupprimerHandle(m_Repere); }

double CPlanDuLocal::CalculerSurfaceNette(const CIndexPlansCalcul* index) const {
    double surface = CalculerSurface();
    if (!ProjetCourant) return surface;
    // What counts in the calculation and covers the plane: included surfaces standing on it and
    // volume faces lying in it (gap 0 moves nothing), skylight openings and windows. The index
    // names a superset of what stands on the plane, in list order, so the sum is the same.
    const auto parcourir = [](const std::vector<int>* liste, int nb, auto&& faire) {
        if (liste)
            for (int i : *liste) faire(i);
        else
            for (int i = 0; i < nb; ++i) faire(i);
    };
    parcourir(index ? &index->SurfacesSur(this) : nullptr, ProjetCourant->GetNbSurfaces(), [&](int i) {
        const CPlanSurface* incluse = ProjetCourant->GetSurface(i);
        if (incluse->GetPlanSupport() == this && incluse->EstCalculable()) surface -= incluse->CalculerSurface();
    });
    parcourir(index ? &index->FenetresSur(this) : nullptr, ProjetCourant->GetNbFenetres(), [&](int i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = ProjetCourant->GetFenetre(i);
        if (fenetre->GetPlanSupport() == this && fenetre->EstCalculable()) surface -= fenetre->CalculerSurface();
    });
    const std::vector<int> groupes = index ? index->GroupesDuPlan(*this) : std::vector<int>();
    parcourir(index ? &groupes : nullptr, ProjetCourant->GetNbGroupes(), [&](int i) {
        CGroupe* groupe = ProjetCourant->GetGroupe(i);
        if (!groupe->EstCalculable()) return;
        if (auto* volume = dynamic_cast<CGroupeVolume*>(groupe)) surface -= volume->EcarterFacesDuPlan(this, 0.0);
        // A skylight's opening is cut out of its room plane.
        if (auto* puits = dynamic_cast<CGroupePuitsDeLumiere*>(groupe); puits && puits->GetPlanDuLocal() == this)
            surface -= puits->GetOuverture()->CalculerSurface();
    });
    return surface;
}
