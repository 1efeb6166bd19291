#include "model/groupes/Degenerescence.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/eclairage/CCelluleEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/GenresEntites.h"

namespace {

// Two unit directions closer than this (sine of their angle) no longer span a plane.
constexpr double kSinusParallele = 1e-5;

bool TropPetit(double taille) { return !ReelEcritNonNul(taille); }

// A frame is degenerate when a direction is zero (the setters leave a zero vector as it is) or
// both run along the same line.
bool RepereDegenere(const CPoint3D& x, const CPoint3D& y) {
    const double nx = Norme(x), ny = Norme(y);
    if (TropPetit(nx) || TropPetit(ny)) return true;
    return !(Norme(Vectoriel(x, y)) / (nx * ny) >= kSinusParallele);
}

// A polygon whose area, or one of whose sides, the written vertices would lose.
bool PolygoneDegenere(const CPlan& plan) {
    const std::vector<CPoint3D>& s = plan.GetSommets();
    if (s.size() < 3 || TropPetit(plan.CalculerSurface())) return true;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (TropPetit(s[i].Distance(s[(i + 1) % s.size()]))) return true;
    return false;
}

bool SurfaceDegeneree(const CPlanSurface& surface) {
    const RepereLocal& r = surface.GetRepereLocal();
    if (RepereDegenere(CPoint3D(r.DirectionX[0], r.DirectionX[1], r.DirectionX[2]),
                       CPoint3D(r.DirectionY[0], r.DirectionY[1], r.DirectionY[2])))
        return true;
    if (const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(&surface))
        return TropPetit(rectangle->GetLongueur()) || TropPetit(rectangle->GetHauteur());
    if (const auto* cercle = dynamic_cast<const CPlanSurfaceCirculaire*>(&surface)) return TropPetit(cercle->GetRayon());
    if (const auto* trapeze = dynamic_cast<const CPlanSurfaceTrapezoidale*>(&surface))
        return TropPetit(trapeze->GetGrandeLargeur()) || TropPetit(trapeze->GetHauteur());
    return TropPetit(surface.CalculerSurface());
}

bool ProfileDegenere(const CGroupeProfile& profile) {
    if (TropPetit(profile.GetHauteur()) || RepereDegenere(profile.GetDirectionX(), profile.GetDirectionY())) return true;
    if (const auto* cercle = dynamic_cast<const CGroupeProfileCercle*>(&profile); cercle && TropPetit(cercle->GetRayon()))
        return true;
    // The facets stand along the trace: together they keep an area unless the trace is gone.
    double aire = 0;
    for (int i = 0; i < profile.NombreEntites(); ++i)
        if (const CPlan* facette = profile.Facette(i)) aire += facette->CalculerSurface();
    return TropPetit(aire);
}

bool PuitsDegenere(const CGroupePuitsDeLumiere& puits) {
    CPoint3D x, y;
    puits.GetDirectionX(x.x, x.y, x.z);
    puits.GetDirectionY(y.x, y.y, y.z);
    return TropPetit(puits.GetLongueur()) || TropPetit(puits.GetHauteur()) || RepereDegenere(x, y);
}

bool CelluleDegeneree(const CCelluleEclairage& cellule) {
    const CPoint3D u = Moins(cellule.GetPoint2(), cellule.GetPoint1());
    const CPoint3D v = Moins(cellule.GetPoint3(), cellule.GetPoint1());
    return TropPetit(Norme(u)) || TropPetit(Norme(v)) || TropPetit(Norme(Vectoriel(u, v)));
}

// The group's members, and the included surfaces and profiles standing on its screens and volumes.
struct SContenuGroupe {
    std::vector<CEntiteGraphique*> Entites;
    std::vector<CPlanSurface*> Surfaces;
    std::vector<CGroupeProfile*> Profiles;
};

SContenuGroupe ContenuGroupe(const CGroupeDissociable& groupe) {
    SContenuGroupe contenu;
    groupe.ListerEntites(contenu.Entites);
    groupe.ListerSurfaces(contenu.Surfaces);
    groupe.ListerProfiles(contenu.Profiles);
    return contenu;
}

// Some included surface or profile of the group, a member or standing on its screens and
// volumes, has left its support plane: a turn took it off, or a move out of the support's outline.
bool HorsDeSonSupport(const CGroupeDissociable& groupe) {
    SContenuGroupe contenu = ContenuGroupe(groupe);
    std::vector<CPlanSurface*>& surfaces = contenu.Surfaces;
    std::vector<CGroupeProfile*>& profiles = contenu.Profiles;
    for (CEntiteGraphique* entite : contenu.Entites) {
        if (auto* surface = dynamic_cast<CPlanSurface*>(entite)) surfaces.push_back(surface);
        else if (auto* profile = dynamic_cast<CGroupeProfile*>(entite)) profiles.push_back(profile);
    }
    const auto hors = [](const auto* entite) { return !entite->EstSurPlanSupport(); };
    return std::any_of(surfaces.begin(), surfaces.end(), hors) || std::any_of(profiles.begin(), profiles.end(), hors);
}

}  // namespace

bool EstDegeneree(const CEntiteGraphique& entite) {
    const TypeEntite type = entite.GetTypeEntite();
    if (type == TYPE_GROUPE_VOLUME) {
        const auto& volume = static_cast<const CGroupeVolume&>(entite);
        return TropPetit(volume.GetDimensionA()) || TropPetit(volume.GetDimensionB()) ||
               TropPetit(volume.GetDimensionC());
    }
    if (const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(&entite)) return PuitsDegenere(*puits);
    if (const auto* profile = dynamic_cast<const CGroupeProfile*>(&entite)) return ProfileDegenere(*profile);
    if (const auto* surface = dynamic_cast<const CPlanSurface*>(&entite)) return SurfaceDegeneree(*surface);
    if (EstEcran(type)) return PolygoneDegenere(static_cast<const CPlan&>(entite));
    if (const auto* cellule = dynamic_cast<const CCelluleEclairage*>(&entite)) return CelluleDegeneree(*cellule);
    return false;
}

bool ContientEntiteDegeneree(const CGroupeDissociable& groupe) {
    const SContenuGroupe c = ContenuGroupe(groupe);
    const auto degeneree = [](const CEntiteGraphique* e) { return e && EstDegeneree(*e); };
    return std::any_of(c.Entites.begin(), c.Entites.end(), degeneree) ||
           std::any_of(c.Surfaces.begin(), c.Surfaces.end(), degeneree) ||
           std::any_of(c.Profiles.begin(), c.Profiles.end(), degeneree);
}

const char* RefusEchelleNonUniforme(const CGroupeDissociable& groupe) {
    std::vector<CPlanSurface*> surfaces;
    groupe.ListerSurfaces(surfaces);
    if (!surfaces.empty()) return "MSG_ERR_431";
    std::vector<CGroupeProfile*> profiles;
    groupe.ListerProfiles(profiles);
    if (!profiles.empty()) return "MSG_ERR_432";
    std::vector<CEntiteGraphique*> entites;
    groupe.ListerEntites(entites);
    if (std::any_of(entites.begin(), entites.end(),
                    [](const CEntiteGraphique* e) { return e->GetTypeEntite() == TYPE_PLAN_ECRAN_CIRCULAIRE; }))
        return "MSG_ERR_433";
    return "";
}

const char* RefusPlacement(const CGroupeDissociable& essai) {
    // An entity squashed below what the file keeps would be saved, then refused at the next
    // opening: it cannot be calculated either.
    if (ContientEntiteDegeneree(essai)) return "MSG_ERR_435";
    if (essai.EstInterieur() && !essai.EstDansBatiment()) return "MSG_ERR_434";
    if (essai.EstExterieur() && !essai.EstHorsBatiment()) return "MSG_ERR_578";
    if (HorsDeSonSupport(essai) || !essai.EstCalculable()) return "MSG_ERR_435";
    return "";
}
