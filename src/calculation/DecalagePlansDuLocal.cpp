#include "calculation/DecalagePlansDuLocal.h"

#include <cmath>
#include <optional>

#include "core/Appli.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

constexpr double kToleranceNormales = 1e-5;

// The plane's unit normal when the point lies within kDecalagePlansDuLocal of it.
std::optional<CPoint3D> NormaleSiContact(const CPlan& plan, const CPoint3D& p) {
    double a = 0, b = 0, c = 0, d = 0;
    if (plan.GetNbSommets() < 3) return {};
    plan.CalculerEquation(a, b, c, d);
    const double norme = std::sqrt(a * a + b * b + c * c);
    if (!(norme > 0)) return {};
    if (std::fabs(a * p.x + b * p.y + c * p.z - d) / norme > kDecalagePlansDuLocal) return {};
    return CPoint3D(a / norme, b / norme, c / norme);
}

bool MemeNormale(const CPoint3D& u, const CPoint3D& v) {
    return EgaliteReels(u.x, v.x, kToleranceNormales) && EgaliteReels(u.y, v.y, kToleranceNormales) &&
           EgaliteReels(u.z, v.z, kToleranceNormales);
}

}  // namespace

void LibererCopieObstacle::operator()(CEntiteGraphique* copie) const {
    if (auto* ecran = dynamic_cast<CPlanEcran*>(copie)) ecran->SupprimerSurfacesEtProfiles();
    if (auto* volume = dynamic_cast<CGroupeVolume*>(copie)) volume->DetruireSurfaces();
    delete copie;
}

std::vector<CPoint3D> NormalesDeContact(const CProjet& projet, std::span<const CPoint3D> pointsTest) {
    std::vector<CPoint3D> normales;
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment) return normales;
    for (const CPoint3D& p : pointsTest) {
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            const std::optional<CPoint3D> u = NormaleSiContact(*batiment->GetPlanDuLocal(i), p);
            if (!u) continue;
            bool dejaVue = false;
            for (const CPoint3D& v : normales) dejaVue = dejaVue || MemeNormale(*u, v);
            if (!dejaVue) normales.push_back(*u);
        }
    }
    return normales;
}

int DecalerDesPlansDuLocal(const CProjet& projet, const CEntiteGraphique& obstacle, std::span<const CPoint3D> pointsTest,
                           const DeplacerCopie& deplacer, CopieObstacle& copie) {
    copie = CopieObstacle(obstacle.Cloner().release());
    if (!copie) return -1;
    const std::vector<CPoint3D> normales = NormalesDeContact(projet, pointsTest);
    if (normales.empty()) return 1;
    CPoint3D deplacement;
    for (const CPoint3D& u : normales) {
        deplacement.x += kDecalagePlansDuLocal * u.x;
        deplacement.y += kDecalagePlansDuLocal * u.y;
        deplacement.z += kDecalagePlansDuLocal * u.z;
    }
    deplacer(*copie, deplacement);
    if (!copie->EstDansBatiment()) {
        copie.reset();
        return -1;
    }
    return 1;
}

CPoint3D DecalerPointDesPlansDuLocal(const CProjet& projet, CPoint3D point) {
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i) {
        if (const std::optional<CPoint3D> u = NormaleSiContact(*batiment->GetPlanDuLocal(i), point)) {
            point.x += kDecalagePlansDuLocal * u->x;
            point.y += kDecalagePlansDuLocal * u->y;
            point.z += kDecalagePlansDuLocal * u->z;
        }
    }
    return point;
}
