/*
 * Places a rectangular opening in a room plane and keeps the walls and glazing of a skylight built
 * from it. The opening is the source of the geometry: reading, setters and transformations act on
 * it, and ConstruireGeometrie then asks the derived kind for new faces and replaces the members.
 * Lire and the setters stop at the opening, so a rebuild must follow them before the faces match
 * it. Highlights are separate CAD entities whose handles are kept here by index, two per face.
 * Drawing goes to the CAD database, to the 3-D canvas or to the 2-D series.
 */
#include "model/groupes/CGroupePuitsDeLumiere.h"

#include <algorithm>
#include <cmath>

#include "cad/CadBase.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// Colours (0xBBGGRR): a skylight that counts is magenta, one that does not red.
constexpr int kCouleurMagenta = 0xFF00FF;
// Highlights float this fraction of the view scale off their faces.
constexpr double kFractionSurbrillancePuits = 1.0 / 100;

// How far a direction read from a record may be from unit length, and two directions from
// perpendicular: the writer gives unit, perpendicular vectors to six decimals, whose rounding
// stays far below this.
constexpr double kToleranceRepere = 1e-5;
// Below this, X and Y are perpendicular but for rounding.
constexpr double kToleranceEquerre = 1e-12;

// The opening's frame as the writer gives it. Non-finite or huge components fail too: every
// comparison with a NaN or an infinite length is false.
bool RepereOrthonorme(const CPoint3D& x, const CPoint3D& y) {
    // A diagonal direction written as (0.707107, 0.707107, 0) has length 1.0000003, well inside
    // the 0.00001 allowed.
    return std::abs(Norme(x) - 1.0) <= kToleranceRepere && std::abs(Norme(y) - 1.0) <= kToleranceRepere &&
           std::abs(Scalaire(x, y)) <= kToleranceRepere;
}

// (P1 - P0) x (Pk-1 - P0) over the face's vertices; zero with fewer than 3.
CPoint3D NormaleSommets(const CPlan& face) {
    // The last vertex stands in for the neighbour of P0, so triangles and quadrilaterals both
    // work. The result is not of unit length: it grows with the two sides, and callers that need a
    // distance divide by its norm.
    const std::vector<CPoint3D>& p = face.GetSommets();
    if (p.size() < 3) return {};
    return Vectoriel(Moins(p[1], p[0]), Moins(p.back(), p[0]));
}

}  // namespace

// Two highlight slots per face: the first nbFaces are for the inner sides, the next nbFaces for
// the outer ones.
CGroupePuitsDeLumiere::CGroupePuitsDeLumiere(int nbFaces)
    : m_NbFaces(nbFaces),
      m_Surbrillances(2 * static_cast<std::size_t>(nbFaces), kCadAucun),
      m_Ouverture(std::make_unique<CPlanSurfaceRectangulaire>()) {}

// The copy starts with empty highlight slots. Handles shared with the source would be erased from
// the database by whichever of the two is destroyed first.
CGroupePuitsDeLumiere::CGroupePuitsDeLumiere(const CGroupePuitsDeLumiere& autre)
    : CGroupe(autre),
      m_NbFaces(autre.m_NbFaces),
      m_Surbrillances(2 * static_cast<std::size_t>(autre.m_NbFaces), kCadAucun),
      m_Faces(ClonerMembres(autre)) {
    std::unique_ptr<CEntiteGraphique> clone = autre.m_Ouverture->Cloner();
    if (auto* ouverture = dynamic_cast<CPlanSurfaceRectangulaire*>(clone.get())) {
        // Ownership passes only once the cast has succeeded; in the other branch the clone is
        // still held and is destroyed with its pointer.
        clone.release();
        m_Ouverture.reset(ouverture);
    } else {
        m_Ouverture = std::make_unique<CPlanSurfaceRectangulaire>();
    }
}

// The faces and the opening go with their owners, but the highlights live in the CAD database and
// have to be erased by hand.
CGroupePuitsDeLumiere::~CGroupePuitsDeLumiere() { SupprimerSurbrillances(); }

// --- Record

int CGroupePuitsDeLumiere::Ecrire(FILE* fichier) {
    const CPlan* support = m_Ouverture->GetPlanSupport();
    // The support is stored by name, which Lire looks up again in the open project.
    std::fprintf(fichier, "%s\t", support ? support->GetNom().c_str() : "");
    CPoint3D origine;
    m_Ouverture->GetOrigineRepere(origine);
    origine.Ecrire(fichier);
    double d[3];
    m_Ouverture->GetDirectionX(d[0], d[1], d[2]);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", d[0], d[1], d[2]);
    m_Ouverture->GetDirectionY(d[0], d[1], d[2]);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", d[0], d[1], d[2]);
    std::fprintf(fichier, "%lf\t%lf\t", m_Ouverture->GetX(), m_Ouverture->GetY());
    std::fprintf(fichier, "%lf\t%lf\t", m_Ouverture->GetLongueur(), m_Ouverture->GetHauteur());
    return 1;
}

int CGroupePuitsDeLumiere::Lire(FILE* fichier) {
    // Everything is read into locals and checked first, so a refused record leaves the opening as
    // it was.
    std::string nom;
    CPoint3D origine, dx, dy;
    double x = 0, y = 0, l = 0, h = 0;
    if (!LireTexteEnregistrement(fichier, nom) || !LirePointEnregistrement(fichier, origine) ||
        !LirePointEnregistrement(fichier, dx) || !LirePointEnregistrement(fichier, dy))
        return -1;
    if (!LireReelEnregistrement(fichier, x) || !LireReelEnregistrement(fichier, y) ||
        !LireReelEnregistrement(fichier, l) || !LireReelEnregistrement(fichier, h))
        return -1;
    // A zero, slanted or overflowing frame is damage: normalised, it would be another skylight
    // than the one written. A frame unit and square to the file's decimals is kept as read.
    if (!RepereOrthonorme(dx, dy)) return -1;
    // Without its room plane the opening has no vertices and the skylight no faces: refused.
    std::string code;
    int numero = 0;
    // The plane is searched for in the current project, so it must have been added there before
    // this record is read.
    DecomposerNom(nom, code, numero);
    CEntite* entite = ProjetCourant ? ProjetCourant->ChercherEntite(code, numero) : nullptr;
    auto* plan = dynamic_cast<CPlanDuLocal*>(entite);
    // The cast alone would let through a class derived from the room plane; the type must match
    // exactly.
    if (!plan || entite->GetTypeEntite() != TYPE_PLAN_DU_LOCAL) return -1;
    m_Ouverture->SetPlanSupport(plan);
    m_Ouverture->SetOrigineRepere(origine);
    m_Ouverture->SetDirectionsLues(DirectionLue(dx), DirectionLue(dy));
    m_Ouverture->SetX(x);
    m_Ouverture->SetY(y);
    m_Ouverture->SetLongueur(l);
    m_Ouverture->SetHauteur(h);
    return 1;
}

// --- Labels

void CGroupePuitsDeLumiere::LibelleFaceExterieure(int face, std::string& libelle) const {
    LibelleFace(face, libelle);
    AjouterCoteLibelle(libelle, true);
}

void CGroupePuitsDeLumiere::LibelleFaceInterieure(int face, std::string& libelle) const {
    LibelleFace(face, libelle);
    AjouterCoteLibelle(libelle, false);
}

void CGroupePuitsDeLumiere::LibelleFaceDeGroupe(const CGroupePuitsDeLumiere& puits, const CEntite* face, int cote,
                                                std::string& libelle) {
    // The search is by address, not by geometry. A matching face with a side other than 0 or 1
    // falls through to the unknown label.
    for (int i = 0; i < puits.NombreEntites(); ++i) {
        if (puits.GetFace(i) != face) continue;
        if (cote == 0) return puits.LibelleFaceInterieure(i, libelle);
        if (cote == 1) return puits.LibelleFaceExterieure(i, libelle);
    }
    libelle = "?????";
}

// --- Faces and placement

CPlan* CGroupePuitsDeLumiere::GetFace(int i) const {
    // The range is tested before the access, so callers may pass a computed index such as j + 4
    // and need only test for null.
    if (i < 0 || i >= NombreEntites()) return nullptr;
    return dynamic_cast<CPlan*>(Entite(i));
}

bool CGroupePuitsDeLumiere::SommetsOuverture(CPoint3D v[4], CPoint3D& n) const {
    if (!m_Ouverture->GetPlanSupport()) return false;
    // Setters may have changed the opening since its vertices were last computed, so they are
    // computed again before use.
    m_Ouverture->CalculerSommets();
    const std::vector<CPoint3D>& s = m_Ouverture->GetSommets();
    if (s.size() != 4) return false;
    for (int k = 0; k < 4; ++k) v[k] = s[k];
    // The order of the product matters. With X = (1, 0, 0), Y = (0, 1, 0), L = 2 and H = 3 it is
    // (0, 3, 0) x (2, 0, 0) = (0, 0, -6), so n is (0, 0, -1), opposite to X x Y.
    n = Vectoriel(Moins(v[3], v[0]), Moins(v[1], v[0]));
    const double norme = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // An opening without area gives a zero n and still returns true; the derived kind has to
    // expect that.
    n = norme > 0.0 ? Fois(1.0 / norme, n) : CPoint3D();
    return true;
}

std::unique_ptr<CPlan> CGroupePuitsDeLumiere::NouvelleFace(const std::vector<CPoint3D>& sommets) {
    auto face = std::make_unique<CPlan>();
    face->SetSommets(sommets);
    return face;
}

int CGroupePuitsDeLumiere::ConstruireGeometrie() {
    if (!m_Ouverture->GetPlanSupport()) return -1;
    // The new faces are complete before an old one is touched, so a failure here leaves the
    // skylight as it was.
    std::vector<std::unique_ptr<CPlan>> nouvelles = CreerFaces();
    if (nouvelles.empty()) return -1;
    // Face by face, the new face takes the old one's links and artificial grid.
    for (int j = 0; j < NombreEntites() && j < static_cast<int>(nouvelles.size()); ++j) {
        CPlan* ancienne = GetFace(j);
        if (!ancienne) continue;
        for (int cote = 0; cote < 2; ++cote) {
            nouvelles[j]->ReprendreLiens(ancienne->GetProprieteAcoustique(cote), ancienne->GetProprieteEclairage(cote), cote);
            // The grid is taken out of the old face, which is about to be dropped, whereas the
            // links are only read from it.
            nouvelles[j]->SetNiveauxEclairage(ancienne->PrendreNiveauxEclairage(cote), cote);
        }
    }
    // From here on, face pointers obtained before the call no longer name members and must be
    // fetched again.
    m_Faces.Vider();
    for (std::unique_ptr<CPlan>& face : nouvelles) m_Faces.Ajouter(std::move(face));
    return 1;
}

int CGroupePuitsDeLumiere::Translater2D(double dx, double dy) {
    // The opening has already moved when the rebuild reports -1; the move is not undone.
    m_Ouverture->Translater2D(dx, dy);
    return ConstruireGeometrie();
}

bool CGroupePuitsDeLumiere::EstSurPlanSupport() const { return m_Ouverture->EstSurPlanSupport(); }

bool CGroupePuitsDeLumiere::RepereDansPlanDuLocal() const {
    const CPlan* plan = m_Ouverture->GetPlanSupport();
    double a = 0, b = 0, c = 0, d = 0;
    if (!plan) return false;
    // A plane that is not quite flat still gives the plane through its first corners.
    plan->CalculerEquation(a, b, c, d);
    // The equation need not be normalised, so d is divided by the same length below. For (0, 0, 2)
    // and d = 6 the plane is z = 3, and an origin at z = 3 is at distance 0. The negated test also
    // refuses a NaN.
    const double norme = Norme(CPoint3D(a, b, c));
    if (!(norme > 0.0)) return false;
    const CPoint3D n(a / norme, b / norme, c / norme);
    CPoint3D origine, x, y;
    m_Ouverture->GetOrigineRepere(origine);
    m_Ouverture->GetDirectionX(x.x, x.y, x.z);
    m_Ouverture->GetDirectionY(y.x, y.y, y.z);
    // The origin's distance to the plane, against a tolerance that grows with the coordinates
    // (each one written to six decimals).
    const double distance = std::abs(Scalaire(n, origine) - d / norme);
    // With a largest coordinate of 99 the scale is 100 and the origin may lie 0.001 off the plane.
    // The directions have unit length, so their tolerance stays fixed.
    const double echelle = 1.0 + std::max({std::abs(origine.x), std::abs(origine.y), std::abs(origine.z)});
    return distance <= kToleranceRepere * echelle && std::abs(Scalaire(n, x)) <= kToleranceRepere &&
           std::abs(Scalaire(n, y)) <= kToleranceRepere;
}

bool CGroupePuitsDeLumiere::DependDe(const CEntiteGraphique* autre, int* /*position*/) const {
    return autre && autre == m_Ouverture->GetPlanSupport();
}

void CGroupePuitsDeLumiere::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The corners where M takes them: a parallelogram when a scale that differs along the axes
    // shears a frame not aligned with them.
    std::vector<CPoint3D> coins = m_Ouverture->GetSommets();
    for (CPoint3D& coin : coins) coin.Transformer(M, T, pivot);
    // The corners were copied first because this call changes the opening; they are the only
    // record of the sheared shape.
    m_Ouverture->Transformer(M, T, pivot);
    if (coins.size() == 4) EquerrerOuverture(coins);
    ConstruireGeometrie();
}

void CGroupePuitsDeLumiere::EquerrerOuverture(const std::vector<CPoint3D>& coins) {
    CPoint3D x, y, origine;
    m_Ouverture->GetDirectionX(x.x, x.y, x.z);
    m_Ouverture->GetDirectionY(y.x, y.y, y.z);
    m_Ouverture->GetOrigineRepere(origine);
    // Rotations and uniform scales keep the frame square, to rounding.
    if (std::abs(Scalaire(x, y)) <= kToleranceEquerre) return;
    // Y loses its part along X; vertex 0 and the X side stay, the height becomes the
    // parallelogram's, so the area stays too.
    const CPoint3D perpendiculaire = Moins(y, Fois(Scalaire(x, y), x));
    // X is taken to be of unit length. For X = (1, 0, 0) and Y = (0.6, 0.8, 0) the part left is
    // (0, 0.8, 0), and Y becomes (0, 1, 0). A zero rest means Y ran along X, and the frame is left
    // alone.
    const double norme = Norme(perpendiculaire);
    if (!(norme > 0.0)) return;
    y = Fois(1.0 / norme, perpendiculaire);
    const CPoint3D v0 = Moins(coins[0], origine);
    m_Ouverture->SetDirectionY(y.x, y.y, y.z);
    // The position is measured again from the frame origin along the new axes; the old X and Y
    // would put vertex 0 elsewhere.
    m_Ouverture->SetX(Scalaire(v0, x));
    m_Ouverture->SetY(Scalaire(v0, y));
    m_Ouverture->SetLongueur(Norme(Moins(coins[1], coins[0])));
    // Only the part of the slanted side along the new Y counts. A side (3, 4, 0) on a base of 10
    // gives a height of 4, and the area stays 40.
    m_Ouverture->SetHauteur(Scalaire(Moins(coins[3], coins[0]), y));
    m_Ouverture->CalculerSommets();
}

// --- The opening

double CGroupePuitsDeLumiere::GetLongueur() const { return m_Ouverture->GetLongueur(); }
void CGroupePuitsDeLumiere::SetLongueur(double longueur) { m_Ouverture->SetLongueur(longueur); }
double CGroupePuitsDeLumiere::GetHauteur() const { return m_Ouverture->GetHauteur(); }
void CGroupePuitsDeLumiere::SetHauteur(double hauteur) { m_Ouverture->SetHauteur(hauteur); }
double CGroupePuitsDeLumiere::GetX() const { return m_Ouverture->GetX(); }
void CGroupePuitsDeLumiere::SetX(double x) { m_Ouverture->SetX(x); }
double CGroupePuitsDeLumiere::GetY() const { return m_Ouverture->GetY(); }
void CGroupePuitsDeLumiere::SetY(double y) { m_Ouverture->SetY(y); }
void CGroupePuitsDeLumiere::GetPositionXY(double& x, double& y) const {
    x = m_Ouverture->GetX();
    y = m_Ouverture->GetY();
}
void CGroupePuitsDeLumiere::GetDirectionX(double& x, double& y, double& z) const { m_Ouverture->GetDirectionX(x, y, z); }
void CGroupePuitsDeLumiere::GetDirectionY(double& x, double& y, double& z) const { m_Ouverture->GetDirectionY(x, y, z); }
void CGroupePuitsDeLumiere::SetDirectionX(double x, double y, double z) { m_Ouverture->SetDirectionX(x, y, z); }
void CGroupePuitsDeLumiere::SetDirectionY(double x, double y, double z) { m_Ouverture->SetDirectionY(x, y, z); }
void CGroupePuitsDeLumiere::GetOrigineRepere(CPoint3D& origine) const { m_Ouverture->GetOrigineRepere(origine); }
void CGroupePuitsDeLumiere::SetOrigineRepere(CPoint3D origine) { m_Ouverture->SetOrigineRepere(origine); }
void CGroupePuitsDeLumiere::SetPlanDuLocal(CPlanDuLocal* plan) { m_Ouverture->SetPlanSupport(plan); }
CPlanDuLocal* CGroupePuitsDeLumiere::GetPlanDuLocal() const {
    return dynamic_cast<CPlanDuLocal*>(m_Ouverture->GetPlanSupport());
}

// --- Drawing

void CGroupePuitsDeLumiere::SegmentsGrille(const CPlan& face, int a, int b, bool bords,
                                           std::vector<std::pair<CPoint3D, CPoint3D>>& segments) {
    CCoinsPlan r;
    // A face that yields no rectangle simply adds no lines.
    if (face.GetRectangleRepere(r) != 1) return;
    auto famille = [&](int nombre, const CPoint3D& d0, const CPoint3D& d1, const CPoint3D& f0, const CPoint3D& f1) {
        if (nombre <= 0) return;
        // For 4 divisions the lines with borders are i = 0 to 4, five of them; without borders i =
        // 1 to 3, at 0.25, 0.5 and 0.75. A single division without borders gives none.
        const int debut = bords ? 0 : 1, fin = bords ? nombre : nombre - 1;
        for (int i = debut; i <= fin; ++i) {
            const double t = static_cast<double>(i) / nombre;
            segments.emplace_back(Plus(d0, Fois(t, Moins(d1, d0))), Plus(f0, Fois(t, Moins(f1, f0))));
        }
    };
    // Both ends of a line use the same fraction, so the far side must run the same way as the near
    // one: R3 to R2 against R0 to R1.
    famille(a, r[0], r[1], r[3], r[2]);
    famille(b, r[0], r[3], r[1], r[2]);
}

int CGroupePuitsDeLumiere::DessinerBloc(int nbFaces, bool grille) {
    // Having no drawing database is not an error: there is nothing to draw and the result is still
    // 1.
    if (!BaseDessin) return 1;
    // The previous drawing goes first, otherwise a redraw would leave the old block beside the new
    // one.
    EffacerDessin();
    std::vector<CadHandle> contenu;
    for (int f = 0; f < nbFaces && f < NombreEntites(); ++f) {
        CEntiteGraphique* face = Entite(f);
        face->Dessiner();
        // A face may end up without an entity; an empty handle must not enter the block.
        if (face->GetEntiteDessin() != kCadAucun) contenu.push_back(face->GetEntiteDessin());
    }
    if (grille) {
        std::vector<std::pair<CPoint3D, CPoint3D>> segments;
        SegmentsGrilles(true, segments);
        for (const auto& [p1, p2] : segments) {
            const CadHandle ligne = BaseDessin->CreerLigne(Cad(p1), Cad(p2));
            if (ligne != kCadAucun) contenu.push_back(ligne);
        }
    }
    const CPlan* face0 = GetFace(0);
    // The label is anchored on the first vertex of face 0, hence the test that it has one.
    const bool label = EstCalculable() && face0 && face0->GetNbSommets() > 0;
    InsererEnBloc(contenu, EstCalculable() ? kCalque : kCalqueNonCalcule, label ? &face0->GetSommets()[0] : nullptr,
                  kBaseLabel);
    return 1;
}

int CGroupePuitsDeLumiere::DessinerGrilleSources(bool canvas, bool noir) const {
    std::vector<std::pair<CPoint3D, CPoint3D>> segments;
    // Borders are left out here. The black pen applies to the canvas only; the series uses magenta
    // in both cases.
    SegmentsGrilles(false, segments);
    if (canvas)
        SetStylo3D(noir ? kCouleurNoir : kCouleurMagenta, 1, 0);
    else
        SetCouleurSerie(kCouleurMagenta);
    for (const auto& [p1, p2] : segments) {
        if (canvas)
            TracerLigne3D(p1, p2);
        else
            AjouterSegmentSerie(p1, p2);
    }
    return 1;
}

int CGroupePuitsDeLumiere::DessinerContours(bool canvas, int nbFaces, bool grille) const {
    const int couleur = EstCalculable() ? kCouleurMagenta : kCouleurRouge;
    if (canvas)
        SetStylo3D(couleur, 1, 0);
    else
        SetCouleurSerie(couleur);
    for (int f = 0; f < nbFaces && f < NombreEntites(); ++f) {
        if (canvas)
            Entite(f)->Dessiner3D();
        else
            Entite(f)->DessinerSerie2D();
    }
    // The grid sets its own magenta, even over red outlines, so it is drawn last to leave the
    // outline colour alone.
    if (grille) DessinerGrilleSources(canvas, false);
    return 1;
}

void CGroupePuitsDeLumiere::OublierDessin() {
    CGroupe::OublierDessin();
    for (CEntiteGraphique* face : Entites()) face->OublierDessin();
    // The handles are forgotten without a delete call, unlike in SupprimerSurbrillances, because
    // the entities they named are gone with the old database.
    std::fill(m_Surbrillances.begin(), m_Surbrillances.end(), kCadAucun);
}

int CGroupePuitsDeLumiere::Selectionner(int i) {
    if (i == -1) return CGroupe::Selectionner(i);
    // A slot already filled is refused: overwriting its handle would leave an outline that can no
    // longer be erased.
    if (i < 0 || i >= static_cast<int>(m_Surbrillances.size()) || !BaseDessin || m_Surbrillances[i] != kCadAucun)
        return 0;
    // With 8 faces, i = 3 is the inner side of face 3 and i = 11 its outer side.
    const CPlan* face = GetFace(i < m_NbFaces ? i : i - m_NbFaces);
    if (!face) return 0;
    CPoint3D m = NormaleSommets(*face);
    const double norme = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    const double sens = i < m_NbFaces ? -1.0 : 1.0;
    // The normal points outwards, so -1 shifts the outline to the inner side. At a view scale of
    // 500 the shift is 5. A face without a normal gets its outline in place.
    m = norme > 0.0 ? Fois(sens * EchelleVue * kFractionSurbrillancePuits / norme, m) : CPoint3D();
    std::vector<CadPoint3D> points;
    for (const CPoint3D& s : face->GetSommets()) points.push_back(Cad(Plus(s, m)));
    const CadHandle contour = AjouterContourSelection(points);
    if (contour == kCadAucun) return 0;
    m_Surbrillances[i] = contour;
    return 1;
}

int CGroupePuitsDeLumiere::Deselectionner(int i) {
    if (i == -1) {
        const int resultat = CGroupe::Deselectionner(i);
        // The highlights go whatever the base class answered; only its result is returned.
        SupprimerSurbrillances();
        return resultat;
    }
    if (i < 0 || i >= static_cast<int>(m_Surbrillances.size()) || m_Surbrillances[i] == kCadAucun) return 0;
    if (BaseDessin) BaseDessin->SupprimerEntite(m_Surbrillances[i]);
    // The slot is cleared even without a database, so that the side can be highlighted again
    // later.
    m_Surbrillances[i] = kCadAucun;
    return 1;
}

CadHandle CGroupePuitsDeLumiere::GetSurbrillance(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Surbrillances.size())) ? m_Surbrillances[i] : kCadAucun;
}

void CGroupePuitsDeLumiere::SupprimerSurbrillances() {
    // The slots are emptied but not removed, so the indices stay valid and a second call does
    // nothing.
    for (CadHandle& h : m_Surbrillances) {
        if (h != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(h);
        h = kCadAucun;
    }
}

// The label must already hold the face's text, since this only appends to it.
void AjouterCoteLibelle(std::string& libelle, bool exterieur) {
    libelle += '-';
    libelle += Texte(exterieur ? "LIB_Exterieur" : "LIB_Interieur");
}

void LibelleFaceSelonCles(const char* const* cles, int nombre, int face, std::string& libelle) {
    // The index is checked before the table is read; the previous content of the label is replaced
    // in both cases.
    libelle = (face >= 0 && face < nombre) ? Texte(cles[face]) : std::string("????");
}

// --- Azimuth

double CalculerAzimutFaceVitree(const CGroupePuitsDeLumiere& puits, int j) {
    const CPlan* face = puits.GetFaceVitree(j);
    if (!face) return 0.0;
    const CLocalisation* localisation = ProjetCourant ? ProjetCourant->GetLocalisation() : nullptr;
    const double orientation = localisation ? localisation->GetOrientationBatiment() : 0.0;
    const CPoint3D m = NormaleSommets(*face);
    // A normal with no horizontal part has no azimuth. This also catches a face with fewer than 3
    // vertices, whose normal is zero.
    if (m.x == 0.0 && m.y == 0.0) return 0.0;
    double a = 0;
    if (m.x != 0.0)
        a = std::atan2(m.y, m.x) * kRadiansEnDegres;
    else
        a = m.y >= 0 ? 90.0 : 270.0;
    // With orientation 0, a normal along +X gives 180, along +Y 90, along -X 0, and along -Y 180 -
    // 270 = -90, brought back to 270 below.
    double r = orientation + 180.0 - a;
    // One turn either way is enough for an orientation from 0 up to but excluding 360: 350 with a
    // normal at -90 gives 620, then 260. An orientation outside that range may leave the result
    // outside it too.
    if (r >= 360.0)
        r -= 360.0;
    else if (r < 0.0)
        r += 360.0;
    return r;
}
