#include "model/geometrie/CPlanEcran.h"

#include <algorithm>
#include <utility>

#include "cad/CadBase.h"
#include "cad/CadGeometrie.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// A face highlight floats this fraction of the view scale off its face.
constexpr double kFractionDecalageSurbrillance = 1.0 / 50;

}  // namespace

void LibelleFaceEcran(int face, std::string& libelle) {
    switch (face) {
        case 0: libelle = Texte("LIB_FaceEcranAvant"); break;
        case 1: libelle = Texte("LIB_FaceEcranArriere"); break;
        default: libelle = "????"; break;
    }
}

CPlanEcran::CPlanEcran() { SetNbSommets(3); }

CPlanEcran::CPlanEcran(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) : CPlanEcran() {
    p1 = a;
    p2 = b;
    p3 = c;
}

CPlanEcran::CPlanEcran(const CPlanEcran& autre) : CPlan(autre), p1(autre.p1), p2(autre.p2), p3(autre.p3) {}

CPlanEcran::~CPlanEcran() {
    for (int face = 0; face < kNbFaces; ++face) SupprimerSurbrillance(face);
}

// --- Record helpers

void CPlanEcran::EcrireDebutEcran(FILE* fichier, std::span<const CPoint3D> autresPoints) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    p1.Ecrire(fichier);
    p2.Ecrire(fichier);
    p3.Ecrire(fichier);
    for (const CPoint3D& p : autresPoints) p.Ecrire(fichier);
    CPlan::Ecrire(fichier);
    std::fprintf(fichier, "%d\t", EstExterieur() ? 1 : 0);
}

int CPlanEcran::LireDebutEcran(FILE* fichier, std::span<CPoint3D> autresPoints) {
    CPoint3D a, b, c;
    std::vector<CPoint3D> autres(autresPoints.size());
    if (!LirePointEnregistrement(fichier, a) || !LirePointEnregistrement(fichier, b) ||
        !LirePointEnregistrement(fichier, c))
        return -1;
    for (CPoint3D& p : autres)
        if (!LirePointEnregistrement(fichier, p)) return -1;
    if (CPlan::Lire(fichier) != 1) return -1;
    bool exterieur = false;
    if (!LireDrapeauEcran(fichier, exterieur)) return -1;

    p1 = a;
    p2 = b;
    p3 = c;
    std::copy(autres.begin(), autres.end(), autresPoints.begin());
    SetExterieur(exterieur);
    return 1;
}

bool CPlanEcran::LireDrapeauEcran(FILE* fichier, bool& drapeau) {
    // Older records stop before their last flags.
    if (!ChampSuivantEnregistrement(fichier)) {
        drapeau = false;
        return true;
    }
    int valeur = 0;
    if (!LireEntierEnregistrement(fichier, valeur)) return false;
    drapeau = valeur != 0;
    return true;
}

// --- Attached surfaces and profiles

void CPlanEcran::AjouterSurface(CPlanSurface* surface) { m_Surfaces.push_back(surface); }

void CPlanEcran::RemplacerSurface(int indice, CPlanSurface* surface) {
    if (indice >= 0 && indice < static_cast<int>(m_Surfaces.size())) m_Surfaces[indice] = surface;
}

void CPlanEcran::RetirerSurface(int indice) {
    if (indice >= 0 && indice < static_cast<int>(m_Surfaces.size()) && m_Surfaces[indice])
        m_Surfaces.erase(m_Surfaces.begin() + indice);
}

CPlanSurface* CPlanEcran::GetSurface(int indice) const {
    return (indice >= 0 && indice < static_cast<int>(m_Surfaces.size())) ? m_Surfaces[indice] : nullptr;
}

void CPlanEcran::AjouterProfile(CGroupeProfile* profile) { m_Profiles.push_back(profile); }

void CPlanEcran::RemplacerProfile(int indice, CGroupeProfile* profile) {
    if (indice >= 0 && indice < static_cast<int>(m_Profiles.size())) m_Profiles[indice] = profile;
}

void CPlanEcran::RetirerProfile(int indice) {
    if (indice >= 0 && indice < static_cast<int>(m_Profiles.size()) && m_Profiles[indice])
        m_Profiles.erase(m_Profiles.begin() + indice);
}

CGroupeProfile* CPlanEcran::GetProfile(int indice) const {
    return (indice >= 0 && indice < static_cast<int>(m_Profiles.size())) ? m_Profiles[indice] : nullptr;
}

void CPlanEcran::SupprimerSurfacesEtProfiles() {
    // The list is emptied before anything is deleted, so a surface that detaches itself from
    // its support on the way out finds nothing to change.
    const std::vector<CPlanSurface*> surfaces = std::exchange(m_Surfaces, {});
    for (CPlanSurface* surface : surfaces) delete surface;
    const std::vector<CGroupeProfile*> profiles = std::exchange(m_Profiles, {});
    for (CGroupeProfile* profile : profiles) delete profile;
}

double CPlanEcran::CalculerSurfaceNette(const CIndexPlansCalcul* index) const {
    double surface = CalculerSurface();
    // Without a project (a screen on its own) only what the screen lists can be taken off.
    if (!ProjetCourant) {
        for (const CPlanSurface* incluse : m_Surfaces)
            if (incluse && incluse->GetPlanSupport() == this) surface -= incluse->CalculerSurface();
        return surface;
    }
    // The project's surfaces are the ones the engine input writes, whatever the screen lists.
    // A volume face lying in the screen's plane hides that much of it (gap 0 moves nothing).
    // The index names a superset of both, in list order, so the sum is the same.
    if (index) {
        for (int i : index->SurfacesSur(this)) surface -= ProjetCourant->GetSurface(i)->CalculerSurface();
        for (int i : index->GroupesDuPlan(*this))
            if (auto* volume = dynamic_cast<CGroupeVolume*>(ProjetCourant->GetGroupe(i)))
                surface -= volume->EcarterFacesDuPlan(this, 0.0);
        return surface;
    }
    for (int i = 0; i < ProjetCourant->GetNbSurfaces(); ++i) {
        const CPlanSurface* incluse = ProjetCourant->GetSurface(i);
        if (incluse->GetPlanSupport() == this) surface -= incluse->CalculerSurface();
    }
    for (int i = 0; i < ProjetCourant->GetNbGroupes(); ++i)
        if (auto* volume = dynamic_cast<CGroupeVolume*>(ProjetCourant->GetGroupe(i)))
            surface -= volume->EcarterFacesDuPlan(this, 0.0);
    return surface;
}

// --- Drawing

int CPlanEcran::Dessiner() {
    if (!BaseDessin) return 1;
    CPlan::Dessiner();
    const CadHandle entite = GetEntiteDessin();
    if (entite == kCadAucun) return 1;   // too few vertices for an outline

    if (EstCalculable()) {
        BaseDessin->SetCalqueEntite(entite, kCalqueEcran);
        const CPoint3D& v0 = GetSommets().front();
        CHandlesVues labels = {};
        AjouterLabel(GetNom(), kBaseLabelEcran, 0, v0.x, v0.y, v0.z, kFacteurHauteurLabel, &labels);
        SetLabels(labels);
    } else {
        BaseDessin->SetCalqueEntite(entite, kCalqueEcranNonCalcule);
    }
    BaseDessin->AjouterEntite(entite);
    return 1;
}

int CPlanEcran::Dessiner3D() const {
    SetStylo3D(EstCalculable() ? kCouleurNoir : kCouleurRouge, 1, 0);
    return CPlan::Dessiner3D();
}

int CPlanEcran::Dessiner3DSelection() const {
    // The plane's outline itself: the shapes' Dessiner3D would set its own pen over this one.
    SetStylo3D(kCouleurNoir, 2, 0);
    return CPlan::Dessiner3D();
}

int CPlanEcran::DessinerSerie2D() const {
    SetCouleurSerie(EstCalculable() ? kCouleurNoir : kCouleurRouge);
    return CPlan::DessinerSerie2D();
}

void CPlanEcran::OublierDessin() {
    CPlan::OublierDessin();
    m_Surbrillances = {kCadAucun, kCadAucun};
}

int CPlanEcran::Selectionner(int face) {
    if (face == -1) return CPlan::Selectionner(face);
    if (face < 0 || face >= kNbFaces) return 0;
    if (m_Surbrillances[face] != kCadAucun || !BaseDessin) return 0;
    const std::vector<CPoint3D>& sommets = GetSommets();
    if (sommets.size() < 3) return 0;

    // The face's unit normal: (B - A) x (L - A) for the front, the reverse for the back.
    const CadPoint3D a = Cad(sommets.front()), b = Cad(sommets[1]), l = Cad(sommets.back());
    CadPoint3D normale;
    const int code = face == 0 ? NormaleTroisPoints(a, b, l, normale) : NormaleTroisPoints(a, l, b, normale);
    if (code != kCadPlanFait) return 0;
    // Before any building is drawn the view scale is 0 and the highlight lies on the face.
    const CadPoint3D decalage = (EchelleVue * kFractionDecalageSurbrillance) * normale;

    std::vector<CadPoint3D> points;
    points.reserve(sommets.size());
    for (const CPoint3D& sommet : sommets) points.push_back(Cad(sommet) + decalage);
    const CadHandle contour = AjouterContourSelection(points);
    if (contour == kCadAucun) return 0;
    m_Surbrillances[face] = contour;
    return 1;
}

int CPlanEcran::Deselectionner(int face) {
    if (face == -1) {
        const int resultat = CPlan::Deselectionner(face);
        for (int f = 0; f < kNbFaces; ++f) SupprimerSurbrillance(f);
        return resultat;
    }
    if (face < 0 || face >= kNbFaces || m_Surbrillances[face] == kCadAucun) return 0;
    SupprimerSurbrillance(face);
    return 1;
}

CadHandle CPlanEcran::GetSurbrillance(int face) const {
    return (face >= 0 && face < kNbFaces) ? m_Surbrillances[face] : kCadAucun;
}

void CPlanEcran::SupprimerSurbrillance(int face) {
    CadHandle& handle = m_Surbrillances[face];
    if (handle != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(handle);
    handle = kCadAucun;
}

// --- Geometry

int CPlanEcran::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    // The surfaces lie in the screen; the profiles stand out of it.
    CPlan::GetBoiteEnglobante(min, max);
    for (const CGroupeProfile* profile : m_Profiles) {
        if (!profile) continue;
        CPoint3D pmin, pmax;
        profile->GetBoiteEnglobante(pmin, pmax);
        min.x = std::min(min.x, pmin.x);
        min.y = std::min(min.y, pmin.y);
        min.z = std::min(min.z, pmin.z);
        max.x = std::max(max.x, pmax.x);
        max.y = std::max(max.y, pmax.y);
        max.z = std::max(max.z, pmax.z);
    }
    return 1;
}

void CPlanEcran::TransformerPoints(const double M[9], const double T[3], const CPoint3D& pivot) {
    p1.Transformer(M, T, pivot);
    p2.Transformer(M, T, pivot);
    p3.Transformer(M, T, pivot);
}

void CPlanEcran::TransformerSurfacesEtProfiles(const double M[9], const double T[3], const CPoint3D& pivot) {
    for (CPlanSurface* surface : m_Surfaces)
        if (surface) surface->Transformer(M, T, pivot);
    for (CGroupeProfile* profile : m_Profiles)
        if (profile) profile->Transformer(M, T, pivot);
}

void CPlanEcran::ClonerSurfacesEtProfiles(CPlanEcran& copie) const {
    for (const CPlanSurface* surface : m_Surfaces) {
        if (!surface) continue;
        std::unique_ptr<CEntiteGraphique> clone = surface->Cloner();
        if (!dynamic_cast<CPlanSurface*>(clone.get())) continue;
        // The copy's list refers to it; whoever adds the copy to a project adds it as well.
        auto* incluse = static_cast<CPlanSurface*>(clone.release());
        incluse->SetPlanSupport(&copie);
        copie.AjouterSurface(incluse);
    }
    for (const CGroupeProfile* profile : m_Profiles) {
        if (!profile) continue;
        std::unique_ptr<CEntiteGraphique> clone = profile->Cloner();
        if (!dynamic_cast<CGroupeProfile*>(clone.get())) continue;
        auto* copieProfile = static_cast<CGroupeProfile*>(clone.release());
        copieProfile->SetPlanSupport(&copie);
        copie.AjouterProfile(copieProfile);
    }
}
