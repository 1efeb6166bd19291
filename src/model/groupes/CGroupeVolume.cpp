#include "model/groupes/CGroupeVolume.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

#include "cad/CadBase.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// Colours (0xBBGGRR): a volume that counts is green, one that does not red, edges magenta.
constexpr int kCouleurVolume = 0x8000;
constexpr int kCouleurNonCalcule = 255;
// Highlights and edge marks float these fractions of the view scale off their faces.
constexpr double kFractionSurbrillanceVolume = 1.0 / 50;
constexpr double kFractionAretes = 1.0 / 700;
// Below this cosine of the Y angle, the X and Z turns can no longer be told apart.
constexpr double kCosinusBlocage = 1e-7;

// Corners of each face, in vertex order.
constexpr int kCoinsFace[kNbFacesVolume][4] = {
    {0, 1, 2, 3}, {1, 5, 6, 2}, {4, 7, 6, 5}, {0, 3, 7, 4}, {0, 4, 5, 1}, {3, 2, 6, 7},
};

// Each edge: the face its ends are taken from, the two vertex indices, and the two faces it joins.
struct DefinitionArete {
    int Face, Debut, Fin, Face1, Face2;
};
constexpr DefinitionArete kAretes[kNbAretesVolume] = {
    {0, 0, 1, 0, 4}, {0, 1, 2, 0, 1}, {0, 2, 3, 0, 5}, {0, 3, 0, 0, 3},
    {1, 0, 1, 1, 4}, {1, 1, 2, 1, 2}, {1, 2, 3, 1, 5}, {2, 1, 2, 2, 5},
    {3, 2, 3, 2, 3}, {2, 3, 0, 2, 4}, {3, 1, 2, 3, 5}, {3, 3, 0, 3, 4},
};

constexpr int kAretesFace[kNbFacesVolume][kNbAretesParFaceVolume] = {
    {0, 1, 2, 3}, {4, 5, 6, 1}, {9, 8, 7, 5}, {11, 3, 10, 8}, {0, 11, 9, 4}, {2, 6, 7, 10},
};

constexpr const char* kClesFacesVolume[kNbFacesVolume] = {
    "LIB_FaceVolumeAvant",  "LIB_FaceVolumeDroite",  "LIB_FaceVolumeArriere",
    "LIB_FaceVolumeGauche", "LIB_FaceVolumeDessous", "LIB_FaceVolumeDessus",
};

// The coordinate along an axis: 1 X, 2 Y, 3 Z.
double Coordonnee(const CPoint3D& p, int axe) { return axe == 1 ? p.x : axe == 2 ? p.y : p.z; }

// The axis (1 X, 2 Y, 3 Z) to which the plane a x + b y + c z = d is perpendicular, and its
// position on it; 0 when the plane is oblique (not exactly one coefficient non-zero).
int AxePlan(const double q[4], double& position) {
    int axe = 0;
    for (int i = 0; i < 3; ++i) {
        if (EstNul(q[i])) continue;
        if (axe != 0) return 0;
        axe = i + 1;
    }
    if (axe != 0) position = q[3] / q[axe - 1];
    return axe;
}

// A trailing flag: absent (an older record stops before it) reads false; a number is true when
// not 0. False for a field that is no number.
bool LireDrapeauFacultatif(FILE* fichier, bool& drapeau) {
    if (!ChampSuivantEnregistrement(fichier)) {
        drapeau = false;
        return true;
    }
    int valeur = 0;
    if (!LireEntierEnregistrement(fichier, valeur)) return false;
    drapeau = valeur != 0;
    return true;
}

}  // namespace

int NombreFacesVolume() { return kNbFacesVolume; }

void AretesFaceVolume(int face, int aretes[kNbAretesParFaceVolume]) {
    if (face < 0 || face >= kNbFacesVolume) return;
    std::copy(std::begin(kAretesFace[face]), std::end(kAretesFace[face]), aretes);
}

void LibelleFaceVolume(int face, std::string& libelle) {
    libelle = (face >= 0 && face < kNbFacesVolume) ? Texte(kClesFacesVolume[face]) : std::string("????");
}

// --- Construction

CGroupeVolume::CGroupeVolume() = default;

CGroupeVolume::CGroupeVolume(const CGroupeVolume& autre)
    : CGroupe(autre),
      m_A(autre.m_A),
      m_B(autre.m_B),
      m_C(autre.m_C),
      m_Transmission(autre.m_Transmission),
      m_Diffraction(autre.m_Diffraction),
      m_Aretes(autre.m_Aretes),
      m_Faces(ClonerMembres(autre)) {}

CGroupeVolume::~CGroupeVolume() {
    for (int face = 0; face < kNbFacesVolume; ++face) SupprimerSurbrillance(face);
    SupprimerMarquesAretes();
    // The faces go with m_Faces; the surfaces belong to the project.
}

// --- Record

int CGroupeVolume::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupe::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_A, m_B, m_C);
    std::fprintf(fichier, "%d\t", NombreEntites());
    for (CEntiteGraphique* face : Entites()) face->Ecrire(fichier);
    std::fprintf(fichier, "%d\t", EstExterieur() ? 1 : 0);
    for (bool transmission : m_Transmission) std::fprintf(fichier, "%d\t", transmission ? 1 : 0);
    std::fprintf(fichier, "%d\t", m_Diffraction ? 1 : 0);
    for (bool arete : m_Aretes) std::fprintf(fichier, "%d\t", arete ? 1 : 0);
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CGroupeVolume::Lire(FILE* fichier) {
    if (CGroupe::Lire(fichier) != 1) return -1;
    double a = 0, b = 0, c = 0;
    if (!LireReelEnregistrement(fichier, a) || !LireReelEnregistrement(fichier, b) ||
        !LireReelEnregistrement(fichier, c))
        return -1;
    // A size the file would keep as 0 would be refused when the saved project is opened again.
    if (!ReelEcritNonNul(a) || !ReelEcritNonNul(b) || !ReelEcritNonNul(c)) return -1;
    const double anciens[3] = {m_A, m_B, m_C};
    SetDimensions(a, b, c);
    if (ConstruireFaces() != 1) {
        SetDimensions(anciens[0], anciens[1], anciens[2]);
        return -1;
    }

    // A count beyond the faces would read plane parts into members that do not exist.
    int nombre = 0;
    if (!LireEntierEnregistrement(fichier, nombre) || nombre < 0 || nombre > NombreEntites()) return -1;
    for (int i = 0; i < nombre; ++i)
        if (Face(i)->Lire(fichier) != 1) return -1;

    bool exterieur = false;
    std::array<bool, kNbFacesVolume> transmission = {};
    bool diffraction = false;
    DrapeauxAretes aretes = {};
    if (!LireDrapeauFacultatif(fichier, exterieur)) return -1;
    for (bool& t : transmission)
        if (!LireDrapeauFacultatif(fichier, t)) return -1;
    if (!LireDrapeauFacultatif(fichier, diffraction)) return -1;
    for (bool& arete : aretes)
        if (!LireDrapeauFacultatif(fichier, arete)) return -1;
    if (!FinEnregistrement(fichier)) return -1;

    SetExterieur(exterieur);
    for (CEntiteGraphique* face : Entites()) face->SetExterieur(exterieur);
    m_Transmission = transmission;
    m_Diffraction = diffraction;
    m_Aretes = aretes;
    return 1;
}

bool CGroupeVolume::EstCalculable() const {
    if (!ProjetCourantAcoustique()) return true;
    // The engine takes boxes aligned with the building's axes.
    for (double angle : {GetRotationX(), GetRotationY(), GetRotationZ()}) {
        const double quarts = angle / 90.0;
        if (!EgaliteReels(quarts, std::round(quarts), kToleranceGeometrie)) return false;
    }
    return true;
}

// --- Extents and flags

void CGroupeVolume::SetDimensions(double a, double b, double c) {
    m_A = a;
    m_B = b;
    m_C = c;
}

void CGroupeVolume::SetTransmissionFace(int face, bool transmission) {
    if (face >= 0 && face < kNbFacesVolume) m_Transmission[face] = transmission;
}

bool CGroupeVolume::GetTransmissionFace(int face) const {
    return face >= 0 && face < kNbFacesVolume && m_Transmission[face];
}

void CGroupeVolume::SetAreteDiffractante(AreteVolume arete, bool diffractante) {
    if (arete >= 0 && arete < kNbAretesVolume) m_Aretes[arete] = diffractante;
}

bool CGroupeVolume::GetAreteDiffractante(AreteVolume arete) const {
    return arete >= 0 && arete < kNbAretesVolume && m_Aretes[arete];
}

int CGroupeVolume::NombreAretesDiffractantesFace(int face) const {
    if (face < 0 || face >= kNbFacesVolume) return 0;
    return static_cast<int>(std::count_if(std::begin(kAretesFace[face]), std::end(kAretesFace[face]),
                                          [this](int arete) { return m_Aretes[arete]; }));
}

// --- Geometry

std::array<CPoint3D, 8> CGroupeVolume::Coins() const {
    const double al = GetRotationX() * std::numbers::pi / 180.0;
    const double be = GetRotationY() * std::numbers::pi / 180.0;
    const double ga = GetRotationZ() * std::numbers::pi / 180.0;
    const double ca = std::cos(al), sa = std::sin(al), cb = std::cos(be), sb = std::sin(be);
    const double cg = std::cos(ga), sg = std::sin(ga);
    // R = Rx(alpha) Ry(beta) Rz(gamma), row by row.
    const double R[3][3] = {
        {cb * cg, -cb * sg, sb},
        {ca * sg + sa * sb * cg, ca * cg - sa * sb * sg, -sa * cb},
        {sa * sg - ca * sb * cg, sa * cg + ca * sb * sg, ca * cb},
    };
    const CPoint3D propres[8] = {{0, 0, 0},       {m_A, 0, 0},   {m_A, 0, m_C},   {0, 0, m_C},
                                 {0, m_B, 0},     {m_A, m_B, 0}, {m_A, m_B, m_C}, {0, m_B, m_C}};
    const CPoint3D& o = GetOrigine();
    std::array<CPoint3D, 8> coins;
    for (int i = 0; i < 8; ++i) {
        const CPoint3D& p = propres[i];
        coins[i] = CPoint3D(o.x + R[0][0] * p.x + R[0][1] * p.y + R[0][2] * p.z,
                            o.y + R[1][0] * p.x + R[1][1] * p.y + R[1][2] * p.z,
                            o.z + R[2][0] * p.x + R[2][1] * p.y + R[2][2] * p.z);
    }
    return coins;
}

int CGroupeVolume::ConstruireFaces() {
    if (m_A <= 0 || m_B <= 0 || m_C <= 0) return -1;
    const std::array<CPoint3D, 8> coins = Coins();
    // Existing faces are reused so that their numbers, links and surfaces stay.
    while (NombreEntites() < kNbFacesVolume) m_Faces.Ajouter(std::make_unique<CPlan>());
    for (int f = 0; f < kNbFacesVolume; ++f) {
        CPlan* face = Face(f);
        if (!face) continue;
        face->SetNbSommets(4);
        for (int k = 0; k < 4; ++k) face->SetSommet(k, coins[kCoinsFace[f][k]]);
        face->SetExterieur(EstExterieur());
    }
    return 1;
}

CPlan* CGroupeVolume::Face(int i) const {
    if (i < 0 || i >= NombreEntites()) return nullptr;
    return dynamic_cast<CPlan*>(Entite(i));
}

void CGroupeVolume::ExtremitesArete(AreteVolume arete, CPoint3D& debut, CPoint3D& fin) const {
    if (arete < 0 || arete >= kNbAretesVolume) return;
    const DefinitionArete& d = kAretes[arete];
    const CPlan* face = Face(d.Face);
    if (!face || face->GetNbSommets() < 4) return;
    debut = face->GetSommets()[d.Debut];
    fin = face->GetSommets()[d.Fin];
}

CPoint3D CGroupeVolume::NormaleFace(int f) const {
    const CPlan* face = Face(f);
    if (!face || face->GetNbSommets() < 4) return {};
    const std::vector<CPoint3D>& v = face->GetSommets();
    const CPoint3D n = Vectoriel(Moins(v[1], v[0]), Moins(v[3], v[0]));
    const double longueur = Norme(n);
    return longueur > 0.0 ? Fois(1.0 / longueur, n) : CPoint3D();
}

void CGroupeVolume::NumeroterFaces() {
    const long long base = GetNumeroEntite() * 10LL;
    for (int f = 0; f < NombreEntites(); ++f) {
        const long long numero = base + f + 1;
        if (CEntiteGraphique* face = Entite(f))
            AdopterNumero(*face, numero > 0 && numero <= INT_MAX ? static_cast<int>(numero) : 0, 0);
    }
}

bool CGroupeVolume::EstDansBatiment() const {
    // The side faces only: the bottom may lie on the floor and the top against the roof.
    for (int f = 0; f < NombreEntites() - 2; ++f)
        if (!Entite(f)->EstDansBatiment()) return false;
    return true;
}

bool CGroupeVolume::EstHorsBatiment() const {
    return std::all_of(Entites().begin(), Entites().end(),
                       [](const CEntiteGraphique* face) { return face->EstHorsBatiment(); });
}

void CGroupeVolume::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // Move the corners, then read the box back from three of its edges.
    std::array<CPoint3D, 8> coins = Coins();
    for (CPoint3D& coin : coins) coin.Transformer(M, T, pivot);
    const CPoint3D u = Moins(coins[1], coins[0]);
    const CPoint3D v = Moins(coins[3], coins[0]);
    const CPoint3D w = Moins(coins[4], coins[0]);
    const double a = Norme(u), b = Norme(w), c = Norme(v);
    SetDimensions(a, b, c);

    // The rotation taking the own axes to u / a, w / b and v / c, read from the inverse of the
    // matrix of columns u, v, w. A flattening transformation leaves no rotation to read: the
    // angles are kept.
    const double e = Scalaire(u, Vectoriel(v, w));
    if (e != 0.0 && std::isfinite(e)) {
        const CPoint3D vw = Vectoriel(v, w), uv = Vectoriel(u, v), wu = Vectoriel(w, u);
        const double R00 = vw.x * a / e, R01 = uv.x * b / e, R02 = wu.x * c / e;
        const double R10 = vw.y * a / e, R11 = uv.y * b / e;
        const double R12 = wu.y * c / e, R22 = wu.z * c / e;

        // R = Rx(alpha) Ry(beta) Rz(gamma): R02 = sin beta, R00 and R01 carry cos beta. Taking
        // beta from both (rather than asin R02) keeps it exact near +-90 degrees and needs no
        // division by cos gamma - sin gamma, which vanishes at gamma = 45 degrees.
        double alpha = 0, beta = 0, gamma = 0;
        const double cosBeta = std::hypot(R00, R01);
        if (cosBeta > kCosinusBlocage) {
            alpha = std::atan2(-R12, R22);
            gamma = -std::atan2(R01, R00);
            beta = std::atan2(R02, cosBeta);
        } else {
            // Beta at +-90 degrees: only alpha +- gamma shows; gamma is taken as 0.
            beta = R02 > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
            alpha = R02 > 0 ? std::atan2(R10, R11) : std::atan2(-R10, R11);
        }
        SetRotations(alpha * kRadiansEnDegres, beta * kRadiansEnDegres, gamma * kRadiansEnDegres);
    }

    CPoint3D origine = GetOrigine();
    origine.Transformer(M, T, pivot);
    SetOrigine(origine);
    ConstruireFaces();
    // The surfaces follow their faces.
    for (CPlanSurface* surface : m_Surfaces)
        if (surface) surface->Transformer(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CGroupeVolume::Cloner() const {
    auto copie = std::make_unique<CGroupeVolume>(*this);
    for (const CPlanSurface* surface : m_Surfaces) {
        if (!surface) continue;
        std::unique_ptr<CEntiteGraphique> clone = surface->Cloner();
        auto* incluse = dynamic_cast<CPlanSurface*>(clone.get());
        if (!incluse) continue;
        clone.release();
        // A surface standing on face k stands on face k of the copy.
        for (int f = 0; f < NombreEntites(); ++f)
            if (surface->GetPlanSupport() == Entite(f)) incluse->SetPlanSupport(copie->Face(f));
        copie->AjouterSurface(incluse);
    }
    return copie;
}

double CGroupeVolume::EcarterFacesDuPlan(const CPlan* plan, double ecart) {
    if (!plan) return 0.0;
    double p[4] = {0, 0, 0, 0};
    plan->CalculerEquation(p[0], p[1], p[2], p[3]);
    double position = 0;
    const int axe = AxePlan(p, position);
    if (axe == 0) return 0.0;

    // The first face lying in the plane. A face counts only when it is itself perpendicular to
    // the axis: an oblique face merely crossing the axis at the plane's position is not on it.
    int trouvee = -1;
    for (int f = 0; f < NombreEntites() && trouvee < 0; ++f) {
        const CPlan* face = Face(f);
        if (!face) continue;
        double q[4] = {0, 0, 0, 0};
        face->CalculerEquation(q[0], q[1], q[2], q[3]);
        double positionFace = 0;
        if (AxePlan(q, positionFace) == axe && EgaliteReels(positionFace, position, kToleranceGeometrie)) trouvee = f;
    }
    if (trouvee < 0) return 0.0;

    const CPlan* face = Face(trouvee);
    const double surface = plan->GetTypeEntite() == TYPE_PLAN_DU_LOCAL
                               ? face->CalculerSurface()
                               : face->CalculerSurfaceCommune(*plan, axe - 1);
    if (surface <= 0.0 || ecart <= 0.0) return surface;

    // The side the box stands on: the next face has a vertex further along the axis, or less far.
    const CPlan* suivante = Face((trouvee + 1) % NombreEntites());
    double decalage = 0.0;
    if (suivante) {
        const int n = std::min(face->GetNbSommets(), suivante->GetNbSommets());
        for (int k = 0; k < n && decalage == 0.0; ++k) {
            const double ici = Coordonnee(face->GetSommets()[k], axe);
            const double la = Coordonnee(suivante->GetSommets()[k], axe);
            if (EgaliteReels(la, ici, kToleranceGeometrie)) continue;
            decalage = la > ici ? ecart : -ecart;
        }
    }
    const CPoint3D d(axe == 1 ? decalage : 0.0, axe == 2 ? decalage : 0.0, axe == 3 ? decalage : 0.0);
    for (int f = 0; f < NombreEntites(); ++f) {
        CPlan* autre = Face(f);
        if (!autre) continue;
        for (int k = 0; k < autre->GetNbSommets(); ++k) autre->SetSommet(k, Plus(autre->GetSommets()[k], d));
    }
    return surface;
}

std::unique_ptr<CGroupeVolume> CGroupeVolume::CopiePourCalcul() const {
    // The copy constructor, not Cloner: a working copy carries no surface that would need freeing.
    auto copie = std::make_unique<CGroupeVolume>(*this);
    if (!ProjetCourant) return copie;
    if (const CBatiment* batiment = ProjetCourant->GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            copie->EcarterFacesDuPlan(batiment->GetPlanDuLocal(i), kEcartCalcul);
    for (int i = 0; i < ProjetCourant->GetNbEcrans(); ++i) {
        const CPlanEcran* ecran = ProjetCourant->GetEcran(i);
        if (ecran && ecran->EstCalculable()) copie->EcarterFacesDuPlan(ecran, kEcartCalcul);
    }
    return copie;
}

void CGroupeVolume::EcarterPourCalcul(const CIndexPlansCalcul& index) {
    // The planes are tried in their order, as CopiePourCalcul does; only one holding a face can
    // move the copy, and the faces stay where they are until it does: the next plane to try is
    // the first after the last one tried that lies at the position of a face as it is now.
    std::vector<std::pair<int, const CPlan*>> plans;
    int dernier = -1;
    for (;;) {
        std::pair<int, const CPlan*> suivant = {INT_MAX, nullptr};
        for (int f = 0; f < NombreEntites(); ++f) {
            const CPlan* face = Face(f);
            if (!face) continue;
            double q[4] = {0, 0, 0, 0};
            face->CalculerEquation(q[0], q[1], q[2], q[3]);
            double position = 0;
            const int axe = AxePlan(q, position);
            if (axe == 0) continue;
            plans.clear();
            index.PlansEcartants(axe, position, plans);
            for (const auto& plan : plans)
                if (plan.first > dernier && plan.first < suivant.first) suivant = plan;
        }
        if (!suivant.second) return;
        EcarterFacesDuPlan(suivant.second, kEcartCalcul);
        dernier = suivant.first;
    }
}

CIndexPlansCalcul::CIndexPlansCalcul(const CProjet& projet) {
    const auto ranger = [](std::array<std::vector<SPosition>, 3>& index, const CPlan& plan, int indice) {
        double q[4] = {0, 0, 0, 0};
        plan.CalculerEquation(q[0], q[1], q[2], q[3]);
        double position = 0;
        const int axe = AxePlan(q, position);
        if (axe != 0 && !std::isnan(position)) index[axe - 1].push_back({position, indice, &plan});
    };
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const CGroupe* groupe = projet.GetGroupe(i);
        if (const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe)) {
            for (int f = 0; f < volume->NombreEntites(); ++f)
                if (const CPlan* face = volume->Face(f)) ranger(m_Faces, *face, i);
        } else if (dynamic_cast<const CGroupePuitsDeLumiere*>(groupe)) {
            m_Puits.push_back(i);
        }
    }
    int ordre = 0;
    if (const CBatiment* batiment = projet.GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i, ++ordre)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i)) ranger(m_Ecartants, *plan, ordre);
    for (int i = 0; i < projet.GetNbEcrans(); ++i, ++ordre) {
        const CPlanEcran* ecran = projet.GetEcran(i);
        if (ecran && ecran->EstCalculable()) ranger(m_Ecartants, *ecran, ordre);
    }
    for (auto* index : {&m_Faces, &m_Ecartants})
        for (std::vector<SPosition>& liste : *index) std::stable_sort(liste.begin(), liste.end());
    for (int i = 0; i < projet.GetNbSurfaces(); ++i)
        if (const CPlanSurface* surface = projet.GetSurface(i)) m_Surfaces[surface->GetPlanSupport()].push_back(i);
    for (int i = 0; i < projet.GetNbFenetres(); ++i)
        if (const CPlanSurface* fenetre = projet.GetFenetre(i)) m_Fenetres[fenetre->GetPlanSupport()].push_back(i);
}

std::pair<std::vector<CIndexPlansCalcul::SPosition>::const_iterator,
          std::vector<CIndexPlansCalcul::SPosition>::const_iterator>
CIndexPlansCalcul::Autour(const std::vector<SPosition>& liste, double position) {
    // EgaliteReels(a, b, t) holds only when |a - b| <= t max(1, |b|): twice that is a safe margin.
    const double marge = 2.0 * kToleranceGeometrie * std::max(1.0, std::fabs(position));
    const auto debut = std::lower_bound(liste.begin(), liste.end(), SPosition{position - marge, 0, nullptr});
    const auto fin = std::upper_bound(debut, liste.end(), SPosition{position + marge, 0, nullptr});
    return {debut, fin};
}

std::vector<int> CIndexPlansCalcul::GroupesDuPlan(const CPlan& plan) const {
    std::vector<int> groupes = m_Puits;
    double q[4] = {0, 0, 0, 0};
    plan.CalculerEquation(q[0], q[1], q[2], q[3]);
    double position = 0;
    const int axe = AxePlan(q, position);
    if (axe != 0 && !std::isnan(position)) {
        const auto [debut, fin] = Autour(m_Faces[axe - 1], position);
        for (auto it = debut; it != fin; ++it) groupes.push_back(it->Indice);
    }
    std::sort(groupes.begin(), groupes.end());
    groupes.erase(std::unique(groupes.begin(), groupes.end()), groupes.end());
    return groupes;
}

const std::vector<int>& CIndexPlansCalcul::SurfacesSur(const CPlan* plan) const {
    static const std::vector<int> kAucune;
    const auto it = m_Surfaces.find(plan);
    return it == m_Surfaces.end() ? kAucune : it->second;
}

const std::vector<int>& CIndexPlansCalcul::FenetresSur(const CPlan* plan) const {
    static const std::vector<int> kAucune;
    const auto it = m_Fenetres.find(plan);
    return it == m_Fenetres.end() ? kAucune : it->second;
}

void CIndexPlansCalcul::PlansEcartants(int axe, double position, std::vector<std::pair<int, const CPlan*>>& plans) const {
    if (axe < 1 || axe > 3 || std::isnan(position)) return;
    const auto [debut, fin] = Autour(m_Ecartants[axe - 1], position);
    for (auto it = debut; it != fin; ++it) plans.emplace_back(it->Indice, it->Plan);
}

// --- Included surfaces

CPlanSurface* CGroupeVolume::Surface(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Surfaces.size())) ? m_Surfaces[i] : nullptr;
}

void CGroupeVolume::SetSurface(int i, CPlanSurface* surface) {
    if (i >= 0 && i < static_cast<int>(m_Surfaces.size())) m_Surfaces[i] = surface;
}

void CGroupeVolume::RetirerSurface(int i) {
    if (i >= 0 && i < static_cast<int>(m_Surfaces.size()) && m_Surfaces[i]) m_Surfaces.erase(m_Surfaces.begin() + i);
}

void CGroupeVolume::DetruireSurfaces() {
    // Emptied first, so that nothing finds the list half-deleted on the way.
    const std::vector<CPlanSurface*> surfaces = std::exchange(m_Surfaces, {});
    for (CPlanSurface* surface : surfaces) delete surface;
}

// --- Drawing

int CGroupeVolume::Dessiner() {
    if (!BaseDessin) return 1;
    EffacerDessin();

    // The faces' outlines, gathered in a block inserted once at the origin.
    std::vector<CadHandle> contours;
    for (CEntiteGraphique* face : Entites()) {
        face->Dessiner();
        if (face->GetEntiteDessin() != kCadAucun) contours.push_back(face->GetEntiteDessin());
    }
    const CPlan* avant = Face(FACE_VOLUME_AVANT);
    const bool label = EstCalculable() && avant && avant->GetNbSommets() > 0;
    if (!InsererEnBloc(contours, EstCalculable() ? kCalqueVolume : kCalqueVolumeNonCalcule,
                       label ? &avant->GetSommets()[0] : nullptr, kBaseLabelVolume))
        return 1;

    if (ProjetCourantAcoustique()) DessinerAretes(kCibleCAO, m_Diffraction, m_Aretes);
    return 1;
}

int CGroupeVolume::Dessiner3D() const {
    SetStylo3D(EstCalculable() ? kCouleurVolume : kCouleurNonCalcule, 1, 0);
    for (const CEntiteGraphique* face : Entites()) face->Dessiner3D();
    if (ProjetCourantAcoustique()) TracerAretes(kCible3D, m_Diffraction, m_Aretes, nullptr);
    return 1;
}

int CGroupeVolume::DessinerSerie2D() const {
    SetCouleurSerie(EstCalculable() ? kCouleurVolume : kCouleurNonCalcule);
    for (const CEntiteGraphique* face : Entites()) face->DessinerSerie2D();
    if (ProjetCourantAcoustique()) TracerAretes(kCibleSerie, m_Diffraction, m_Aretes, nullptr);
    return 1;
}

void CGroupeVolume::OublierDessin() {
    CGroupe::OublierDessin();
    for (CEntiteGraphique* face : Entites()) face->OublierDessin();
    m_Surbrillances = {};
    m_MarquesAretes = {};
}

int CGroupeVolume::Selectionner(int face) {
    if (face == -1) return CGroupe::Selectionner(face);
    if (face < 0 || face >= kNbFacesVolume || !BaseDessin || m_Surbrillances[face] != kCadAucun) return 0;
    const CPlan* plan = Face(face);
    if (!plan) return 0;
    const CPoint3D decalage = Fois(EchelleVue * kFractionSurbrillanceVolume, NormaleFace(face));
    std::vector<CadPoint3D> points;
    for (const CPoint3D& sommet : plan->GetSommets()) points.push_back(Cad(Plus(sommet, decalage)));
    const CadHandle contour = AjouterContourSelection(points);
    if (contour == kCadAucun) return 0;
    m_Surbrillances[face] = contour;
    return 1;
}

int CGroupeVolume::Deselectionner(int face) {
    if (face == -1) {
        const int resultat = CGroupe::Deselectionner(face);
        for (int f = 0; f < kNbFacesVolume; ++f) SupprimerSurbrillance(f);
        return resultat;
    }
    if (face < 0 || face >= kNbFacesVolume || m_Surbrillances[face] == kCadAucun) return 0;
    SupprimerSurbrillance(face);
    return 1;
}

CadHandle CGroupeVolume::GetSurbrillance(int face) const {
    return (face >= 0 && face < kNbFacesVolume) ? m_Surbrillances[face] : kCadAucun;
}

CadHandle CGroupeVolume::GetMarqueArete(int arete, int cote) const {
    if (arete < 0 || arete >= kNbAretesVolume || cote < 0 || cote > 1) return kCadAucun;
    return m_MarquesAretes[arete][cote];
}

void CGroupeVolume::SupprimerSurbrillance(int face) {
    CadHandle& handle = m_Surbrillances[face];
    if (handle != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(handle);
    handle = kCadAucun;
}

void CGroupeVolume::SupprimerMarquesAretes() {
    for (MarqueArete& marque : m_MarquesAretes)
        for (CadHandle& handle : marque) {
            if (handle != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(handle);
            handle = kCadAucun;
        }
}

void CGroupeVolume::DessinerAretes(int cible, bool diffraction, const DrapeauxAretes& aretes) {
    if (cible == kCibleCAO) SupprimerMarquesAretes();
    TracerAretes(cible, diffraction, aretes, &m_MarquesAretes);
}

void CGroupeVolume::DessinerArete(int cible, AreteVolume arete, const CPoint3D& n1, const CPoint3D& n2) {
    if (arete < 0 || arete >= kNbAretesVolume) return;
    TracerArete(cible, arete, n1, n2, &m_MarquesAretes[arete]);
}

void CGroupeVolume::TracerAretes(int cible, bool diffraction, const DrapeauxAretes& aretes,
                                 std::array<MarqueArete, kNbAretesVolume>* marques) const {
    if (!diffraction || std::none_of(aretes.begin(), aretes.end(), [](bool a) { return a; })) return;
    std::array<CPoint3D, kNbFacesVolume> normales;
    for (int f = 0; f < kNbFacesVolume; ++f) normales[f] = Fois(EchelleVue * kFractionAretes, NormaleFace(f));
    for (int e = 0; e < kNbAretesVolume; ++e)
        if (aretes[e])
            TracerArete(cible, e, normales[kAretes[e].Face1], normales[kAretes[e].Face2],
                        marques ? &(*marques)[e] : nullptr);
}

void CGroupeVolume::TracerArete(int cible, AreteVolume arete, const CPoint3D& n1, const CPoint3D& n2,
                                MarqueArete* marque) const {
    CPoint3D e1, e2;
    ExtremitesArete(arete, e1, e2);
    const CPoint3D decalages[2] = {n1, n2};
    for (int cote = 0; cote < 2; ++cote) {
        const CPoint3D debut = Plus(e1, decalages[cote]), fin = Plus(e2, decalages[cote]);
        switch (cible) {
            case kCibleCAO: {
                if (!BaseDessin || !marque) return;
                const CadHandle ligne = BaseDessin->CreerLigne(Cad(debut), Cad(fin));
                if (ligne == kCadAucun) break;
                BaseDessin->SetCalqueEntite(ligne, kCalqueAretes);
                BaseDessin->AjouterEntite(ligne);
                (*marque)[cote] = ligne;
                break;
            }
            case kCible3D:
                SetStylo3D(kCouleurAretes, 1, 0);
                TracerLigne3D(debut, fin);
                break;
            case kCibleSerie:
                SetCouleurSerie(kCouleurAretes);
                AjouterSegmentSerie(debut, fin);
                break;
            default: return;
        }
    }
}

// --- Map cover

bool EmpriseVolumeDansCoupe(const CGroupeVolume& volume, int coupe, CPoint2D& min, const CPoint2D& coinMin,
                            const CPoint2D& coinMax, double niveau, CPoint2D& max) {
    min = coinMin;
    max = coinMax;
    if (coupe < 0 || coupe > 2) return true;

    const double h = CCelluleAcoustique::GetDiametreCourant() / 2;
    CPoint3D bas, haut;
    volume.GetBoiteEnglobante(bas, haut);
    // The cut's axis, and the two map coordinates of a box corner.
    const int axe = coupe + 1;
    auto carte = [coupe](const CPoint3D& p) {
        return coupe == 0 ? CPoint2D(p.y, p.z) : coupe == 1 ? CPoint2D(p.x, p.z) : CPoint2D(p.x, p.y);
    };
    const CPoint2D m = carte(bas), M = carte(haut);

    // The cell's slab must lie wholly within the volume's extent.
    if (niveau - h < Coordonnee(bas, axe) || Coordonnee(haut, axe) < niveau + h) return false;
    if (coinMax.x < m.x || coinMax.y < m.y) return false;
    if (coinMin.x < m.x) min.x = m.x;
    if (coinMin.y < m.y) min.y = m.y;
    if (M.x < coinMin.x || M.y < coinMin.y) return false;
    if (coinMax.x > M.x) max.x = M.x;
    if (coinMax.y > M.y) max.y = M.y;
    return true;
}
