#include "model/geometrie/CPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cad/CadBase.h"
#include "cad/CadGeometrie.h"
#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatiment.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/ClipperPolygone.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/Enregistrement.h"

namespace {

// Bound on the coordinates the kit triangulates.
constexpr double kBorneTriangulation = 1000000.0;
// Ring test of ContientPoint: 36 directions, 10 degrees apart.
constexpr int kNbPointsAnneau = 36;
constexpr double kToleranceAnneau = 0.00001;
constexpr double kRayonAnneauContour = 0.001;
constexpr int kHorsAdmisContour = 30;
constexpr int kHorsAdmisTolerance = 5;

// The two coordinates a projection keeps, as the overlap measure takes them: 0 (y, z),
// 1 (x, z), 2 (x, y).
CadPoint2D ProjeterCommune(const CPoint3D& p, int projection) {
    switch (projection) {
        case 0: return {p.y, p.z};
        case 1: return {p.x, p.z};
        default: return {p.x, p.y};
    }
}

// The two coordinates of the containment tests: 0 (y, z), 1 (z, x), 2 (x, y).
CadPoint2D ProjeterContenance(const CPoint3D& p, int projection) {
    switch (projection) {
        case 0: return {p.y, p.z};
        case 1: return {p.z, p.x};
        default: return {p.x, p.y};
    }
}

// Cosines and sines of the ring directions, computed once.
struct Anneau {
    double Cos[kNbPointsAnneau];
    double Sin[kNbPointsAnneau];
    Anneau() {
        for (int i = 0; i < kNbPointsAnneau; ++i) {
            const double angle = i * 10.0 * std::numbers::pi / 180.0;
            Cos[i] = std::cos(angle);
            Sin[i] = std::sin(angle);
        }
    }
};
const Anneau& DirectionsAnneau() {
    static const Anneau anneau;
    return anneau;
}

// True unless more than `horsAdmis` of the ring points around p fall outside the polygon.
bool TestAnneau(const CadPoint2D& p, const std::vector<CadPoint2D>& polygone, double rayon, int horsAdmis) {
    const Anneau& anneau = DirectionsAnneau();
    int hors = 0;
    for (int i = 0; i < kNbPointsAnneau; ++i) {
        const CadPoint2D q{p.x + rayon * anneau.Cos[i], p.y + rayon * anneau.Sin[i]};
        if (!PointDansPolygone(q, polygone) && ++hors > horsAdmis) return false;
    }
    return true;
}

// The name written for a face without a link when the other face is linked. Numbers start at
// 1, so a name with number 0 resolves to nothing and reads back as "no link".
std::string NomSansLien(TypeEntite type) { return std::string(TableTypesEntites[type]) + "0"; }

// Writes count = index of the last linked face + 1, then a name per face up to it.
template <class Propriete>
void EcrireLiens(FILE* fichier, const std::array<Propriete*, CPlan::kNbFaces>& liens, TypeEntite type) {
    int nombre = 0;
    for (int face = 0; face < CPlan::kNbFaces; ++face)
        if (liens[face]) nombre = face + 1;
    std::fprintf(fichier, "%d\t", nombre);
    for (int face = 0; face < nombre; ++face)
        EcrireTexteEnregistrement(fichier, liens[face] ? liens[face]->GetNom() : NomSansLien(type));
}

// Reads a count (0 to 2) and that many names into the links of faces 0 .. count - 1. A name
// that resolves to no entity of the expected class gives a null link; false for a malformed
// field.
template <class Propriete>
bool LireLiens(FILE* fichier, std::array<Propriete*, CPlan::kNbFaces>& liens) {
    int nombre = 0;
    if (!LireEntierEnregistrement(fichier, nombre) || nombre < 0 || nombre > CPlan::kNbFaces) return false;
    for (int face = 0; face < nombre; ++face) {
        std::string nom;
        if (!LireTexteEnregistrement(fichier, nom)) return false;
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        CEntite* entite = (ProjetCourant && numero > 0) ? ProjetCourant->ChercherEntite(code, numero) : nullptr;
        liens[face] = dynamic_cast<Propriete*>(entite);
    }
    return true;
}

void MarquerProjetModifie() {
    if (ProjetCourant) ProjetCourant->SetModifie(true);
}

}  // namespace

CPlan::CPlan() = default;

CPlan::CPlan(const CPlan& autre)
    : CEntiteGraphique(autre),
      m_Sommets(autre.m_Sommets),
      m_ProprietesAcoustiques(autre.m_ProprietesAcoustiques),
      m_ProprietesEclairage(autre.m_ProprietesEclairage) {}

CPlan::~CPlan() {
    SupprimerNiveauxEclairage();
    SupprimerNiveauxEclairageNaturel();
}

// --- Record

// Format: count, then names for faces 0 .. count - 1, once for the acoustic and once for the
// optical links. Such a list cannot say "face 1 only" with a count of 1, so the count written is
// that of the last linked face, and an unlinked face before it gets a name with number 0, which
// the reader resolves to no link. Files written before read the same way: the reader is unchanged.
int CPlan::Ecrire(FILE* fichier) {
    EcrireLiens(fichier, m_ProprietesAcoustiques, TYPE_PROPRIETE_ACOUSTIQUE);
    EcrireLiens(fichier, m_ProprietesEclairage, TYPE_PROPRIETE_ECLAIRAGE);
    return 1;
}

int CPlan::Lire(FILE* fichier) {
    if (!LireLiens(fichier, m_ProprietesAcoustiques)) return -1;
    if (!LireLiens(fichier, m_ProprietesEclairage)) return -1;
    return 1;
}

void CPlan::CopierGeometrie(const CPlan& source) {
    m_Sommets = source.m_Sommets;
    m_ProprietesAcoustiques = source.m_ProprietesAcoustiques;
    m_ProprietesEclairage = source.m_ProprietesEclairage;
}

// --- Vertices

void CPlan::SetNbSommets(int n) { m_Sommets.resize(static_cast<size_t>(std::max(n, 0)), CPoint3D()); }

void CPlan::SetSommets(std::span<const CPoint3D> sommets) { m_Sommets.assign(sommets.begin(), sommets.end()); }

void CPlan::SetSommets(std::span<const CPoint3D> sommets, int n) {
    SetSommets(sommets.first(std::clamp<size_t>(static_cast<size_t>(std::max(n, 0)), 0, sommets.size())));
}

void CPlan::GetSommet(int i, CPoint3D& sommet) const { sommet = m_Sommets.at(static_cast<size_t>(i)); }

void CPlan::SetSommet(int i, const CPoint3D& sommet) { m_Sommets.at(static_cast<size_t>(i)) = sommet; }

// --- Face links

void CPlan::SetProprieteAcoustique(CProprieteAcoustique* propriete, int face) {
    if (face < 0 || face >= kNbFaces) return;
    m_ProprietesAcoustiques[face] = propriete;
    MarquerProjetModifie();
}

void CPlan::SetProprieteEclairage(CProprieteEclairage* propriete, int face) {
    if (face < 0 || face >= kNbFaces) return;
    m_ProprietesEclairage[face] = propriete;
    MarquerProjetModifie();
}

void CPlan::ReprendreLiens(CProprieteAcoustique* acoustique, CProprieteEclairage* eclairage, int face) {
    if (face < 0 || face >= kNbFaces) return;
    m_ProprietesAcoustiques[face] = acoustique;
    m_ProprietesEclairage[face] = eclairage;
}

CProprieteAcoustique* CPlan::GetProprieteAcoustique(int face) const {
    return (face >= 0 && face < kNbFaces) ? m_ProprietesAcoustiques[face] : nullptr;
}

CProprieteEclairage* CPlan::GetProprieteEclairage(int face) const {
    return (face >= 0 && face < kNbFaces) ? m_ProprietesEclairage[face] : nullptr;
}

// --- Geometry

int CPlan::CalculerEquation(double& a, double& b, double& c, double& d) const {
    const int n = GetNbSommets();
    if (n < 3) return -1;

    // The first vertex triple, in lexicographic order, through which the kit makes a plane.
    bool trouve = false;
    CadPoint3D normale;
    CadPoint3D vj;
    for (int i = 0; i <= n - 3 && !trouve; ++i)
        for (int j = i + 1; j <= n - 2 && !trouve; ++j)
            for (int k = j + 1; k <= n - 1 && !trouve; ++k) {
                const CadPoint3D pi = Cad(m_Sommets[i]), pj = Cad(m_Sommets[j]), pk = Cad(m_Sommets[k]);
                CadPlan plan;
                if (PlanTroisPoints(pi, pj, pk, plan) != kCadPlanFait) continue;
                normale = Vectoriel(pj - pi, pk - pi);
                vj = pj;
                trouve = true;
            }
    if (!trouve) return -1;

    // On a concave polygon the first usable triple can turn at a reflex corner, which reverses
    // the normal: the floor of an L-shaped room would then face out of the room. The winding of
    // the whole polygon (Newell's sum) decides the side; for a convex polygon it never differs.
    CadPoint3D enroulement;
    for (int i = 0; i < n; ++i) {
        const CadPoint3D p = Cad(m_Sommets[i]), q = Cad(m_Sommets[(i + 1) % n]);
        enroulement.x += (p.y - q.y) * (p.z + q.z);
        enroulement.y += (p.z - q.z) * (p.x + q.x);
        enroulement.z += (p.x - q.x) * (p.y + q.y);
    }
    if (Scalaire(normale, enroulement) < 0) normale = -1.0 * normale;

    a = normale.x;
    b = normale.y;
    c = normale.z;
    d = Scalaire(normale, vj);

    // Flat only when every vertex lies on that plane.
    const CadPlan plan{a, b, c, -d};
    for (const CPoint3D& sommet : m_Sommets)
        if (!EstNul(DistancePointPlan(Cad(sommet), plan))) return -1;
    return 1;
}

double CPlan::CalculerSurface() const {
    double a = 0, b = 0, c = 0, d = 0;
    CalculerEquation(a, b, c, d);
    const CadPoint3D normale{a, b, c};
    const double longueur = Norme(normale);
    if (longueur == 0.0) return 0.0;   // no three usable points: no area
    const CadPoint3D n = (1.0 / longueur) * normale;

    // First axis along the first edge; a repeated first vertex takes the next distinct one, any
    // axis of the plane giving the same area.
    const CadPoint3D origine = Cad(m_Sommets[0]);
    CadPoint3D u;
    for (size_t i = 1; i < m_Sommets.size(); ++i) {
        const CadPoint3D arete = Cad(m_Sommets[i]) - origine;
        if (Norme(arete) > 0.0) {
            u = (1.0 / Norme(arete)) * arete;
            break;
        }
    }
    const CadPoint3D w = Vectoriel(n, u);

    // Coordinates in the orthonormal frame (u, w, n), closed by repeating the first point.
    std::vector<CadPoint2D> points;
    points.reserve(m_Sommets.size() + 1);
    for (const CPoint3D& sommet : m_Sommets) points.push_back({Scalaire(Cad(sommet), u), Scalaire(Cad(sommet), w)});
    points.push_back(points.front());
    return AirePolygone(points);
}

double CPlan::CalculerSurfaceCommune(const CPlan& autre, int projection) const {
    std::vector<SPointClip> sujet;
    sujet.reserve(m_Sommets.size());
    for (size_t i = 0; i < m_Sommets.size(); ++i) {
        const CadPoint2D p = ProjeterCommune(m_Sommets[i], projection);
        sujet.push_back({static_cast<int>(i), p.x, p.y});
    }

    // The other polygon, counter-clockwise from its lowest vertex, cut into triangles.
    std::vector<CadPoint2D> decoupe;
    decoupe.reserve(autre.m_Sommets.size());
    for (const CPoint3D& sommet : autre.m_Sommets) decoupe.push_back(ProjeterCommune(sommet, projection));
    ReordonnerPolygone(decoupe, kCadModeAntiHoraire);
    std::vector<CadTriangle2D> triangles;
    if (DecomposerPolygone(decoupe, kBorneTriangulation, triangles) == 0) return 0.0;

    // The part of this polygon inside each triangle.
    double surface = 0.0;
    std::vector<SPointClip> morceau;
    for (const CadTriangle2D& triangle : triangles) {
        const SPointClip coins[3] = {{0, triangle[0].x, triangle[0].y},
                                     {1, triangle[1].x, triangle[1].y},
                                     {2, triangle[2].x, triangle[2].y}};
        if (ClipperPolygone(coins, sujet, morceau) != 1) continue;
        std::vector<CadPoint2D> contour;
        contour.reserve(morceau.size() + 1);
        for (const SPointClip& p : morceau) contour.push_back({p.x, p.y});
        contour.push_back(contour.front());
        surface += AirePolygone(contour);
    }
    return surface;
}

int CPlan::CalculerContraintes(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                               double& zmax) const {
    if (!EstCalculable() || GetNbSommets() < 3) return -1;
    const CPoint3D& v0 = m_Sommets[0];
    const CPoint3D& v2 = m_Sommets[2];
    // A flat extent gets half a metre on each side, any other one a centimetre.
    auto borner = [](double p, double q, double& min, double& max) {
        min = std::min(p, q);
        max = std::max(p, q);
        const double marge = EgaliteReels(min, max, kToleranceGeometrie) ? 0.5 : 0.01;
        min -= marge;
        max += marge;
    };
    borner(v0.x, v2.x, xmin, xmax);
    borner(v0.y, v2.y, ymin, ymax);
    borner(v0.z, v2.z, zmin, zmax);
    return 1;
}

bool CPlan::EstRectangle() const {
    if (GetNbSommets() != 4) return false;
    const CadPoint3D v0 = Cad(m_Sommets[0]), v1 = Cad(m_Sommets[1]), v2 = Cad(m_Sommets[2]), v3 = Cad(m_Sommets[3]);
    // Right angles at vertices 0, 3 and 2.
    return EstNul(Scalaire(v1 - v0, v3 - v0)) && EstNul(Scalaire(v0 - v3, v2 - v3)) && EstNul(Scalaire(v3 - v2, v1 - v2));
}

bool CPlan::EstHorizontal() const {
    return std::all_of(m_Sommets.begin(), m_Sommets.end(),
                       [this](const CPoint3D& p) { return EgaliteReels(p.z, m_Sommets[0].z, kToleranceGeometrie); });
}

bool CPlan::EstProjectionValide(int projection) const {
    const int n = GetNbSommets();
    if (n < 3) return false;
    const CadPoint2D v0 = ProjeterCommune(m_Sommets[0], projection);
    const CadPoint2D v1 = ProjeterCommune(m_Sommets[1], projection);
    for (int i = 2; i < n; ++i) {
        const CadPoint2D vi = ProjeterCommune(m_Sommets[i], projection);
        if (!EstNul(Vectoriel(v1 - v0, vi - v0))) return true;
    }
    return false;
}

bool CPlan::ContientPoint(const CPoint3D& point, int projection, double tolerance) const {
    const CadPoint2D p = ProjeterContenance(point, projection);
    std::vector<CadPoint2D> polygone;
    polygone.reserve(m_Sommets.size());
    for (const CPoint3D& sommet : m_Sommets) polygone.push_back(ProjeterContenance(sommet, projection));
    ReordonnerPolygone(polygone, kCadModeAntiHoraire);

    if (tolerance > kToleranceAnneau) return TestAnneau(p, polygone, tolerance, kHorsAdmisTolerance);
    if (PointDansPolygone(p, polygone)) return true;
    // A point just outside, on the outline as the kit rounds it, still counts when enough of a
    // 1 mm ring around it is inside.
    return TestAnneau(p, polygone, kRayonAnneauContour, kHorsAdmisContour);
}

bool CPlan::ContientPolygone(const std::vector<CPoint3D>& sommets, int projection) const {
    const size_t n = sommets.size();
    for (size_t k = 0; k < n; ++k) {
        const CPoint3D& debut = sommets[k];
        const CPoint3D& fin = sommets[(k + 1) % n];
        for (int pas = 0; pas < 20; ++pas) {
            const double t = pas * 0.05;
            const CPoint3D p(debut.x + t * (fin.x - debut.x), debut.y + t * (fin.y - debut.y),
                             debut.z + t * (fin.z - debut.z));
            if (!ContientPoint(p, projection, 0.0)) return false;
        }
    }
    return true;
}

int CPlan::GetRectangleRepere(CCoinsPlan& coins) const {
    if (m_Sommets.empty()) return -1;
    if (EstRectangle()) {
        std::copy(m_Sommets.begin(), m_Sommets.end(), coins.begin());
        return 1;
    }
    // The vertical rectangle over the diagonal of the box's footprint.
    CPoint3D min, max;
    GetBoiteEnglobante(min, max);
    const CPoint3D c0(min.x, min.y, min.z);
    CPoint3D c1(max.x, max.y, min.z);
    const CPoint3D c2(max.x, max.y, max.z);
    CPoint3D c3(min.x, min.y, max.z);

    // Turned round when it faces away from the polygon's front face.
    const CadPoint3D v0 = Cad(m_Sommets.front());
    const CadPoint3D normale =
        m_Sommets.size() >= 2 ? Vectoriel(Cad(m_Sommets[1]) - v0, Cad(m_Sommets.back()) - v0) : CadPoint3D{};
    const CadPoint3D normaleRectangle = Vectoriel(Cad(c1) - Cad(c0), Cad(c3) - Cad(c0));
    if (Scalaire(normaleRectangle, normale) < 0) {
        c1 = CPoint3D(min.x, min.y, max.z);
        c3 = CPoint3D(max.x, max.y, min.z);
    }
    coins = {c0, c1, c2, c3};
    return 1;
}

int CPlan::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    min = CPoint3D(kBorneBoite, kBorneBoite, kBorneBoite);
    max = CPoint3D(-kBorneBoite, -kBorneBoite, -kBorneBoite);
    for (const CPoint3D& p : m_Sommets) {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        min.z = std::min(min.z, p.z);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
        max.z = std::max(max.z, p.z);
    }
    return 1;
}

void CPlan::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    for (CPoint3D& sommet : m_Sommets) sommet.Transformer(M, T, pivot);
}

bool CPlan::EstDansBatiment() const {
    const CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr;
    return batiment ? batiment->ContientPolygone(m_Sommets) : CEntiteGraphique::EstDansBatiment();
}

bool CPlan::EstHorsBatiment() const {
    const CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr;
    return batiment ? batiment->ExclutPolygone(m_Sommets) : CEntiteGraphique::EstHorsBatiment();
}

std::unique_ptr<CEntiteGraphique> CPlan::Cloner() const { return std::make_unique<CPlan>(*this); }

// --- Drawing

CadHandle CPlan::AjouterSurbrillanceFace(int face) const {
    if (!BaseDessin || m_Sommets.size() < 2) return kCadAucun;
    const auto cad = [](const CPoint3D& p) { return CadPoint3D{p.x, p.y, p.z}; };
    const CadPoint3D v0 = cad(m_Sommets.front());
    CadPoint3D normale = Vectoriel(cad(m_Sommets[1]) - v0, cad(m_Sommets.back()) - v0);
    if (face == 1) normale = -1.0 * normale;
    const double longueur = Norme(normale);
    const CadPoint3D decalage =
        face != -1 && longueur > 0.0 ? (EchelleVue / 50.0 / longueur) * normale : CadPoint3D{};
    std::vector<CadPoint3D> points;
    points.reserve(m_Sommets.size());
    for (const CPoint3D& sommet : m_Sommets) points.push_back(cad(sommet) + decalage);
    return AjouterContourSelection(points);
}

int CPlan::Dessiner() {
    if (!BaseDessin) return 1;
    EffacerDessin();
    std::vector<CadPoint3D> points;
    points.reserve(m_Sommets.size());
    for (const CPoint3D& sommet : m_Sommets) points.push_back(Cad(sommet));
    SetEntiteDessin(BaseDessin->CreerPolyligne(9, points));   // closed 3-D polyline
    return 1;
}

int CPlan::Dessiner3D() const {
    TracerPolygone3D(m_Sommets);
    return 1;
}

int CPlan::Dessiner3DSelection() const {
    SetStylo3D(0, 2, 0);
    return Dessiner3D();
}

int CPlan::DessinerSerie2D() const {
    AjouterPolygoneSerie(m_Sommets);
    return 1;
}
