/*
 * Keeps a daylight window, its sun-shade plane and its drawing in step. MettreAJour turns the
 * stored position and dimensions into vertices, then ConstruireCasquette derives the shade from
 * those vertices, which is why each move runs it again. All drawing goes through SegmentsGrille,
 * whose lines end up in a CAD block, on the 3-D canvas or in a map series. Highlights are separate
 * CAD entities tracked by one handle per face, erased on deselection, on removal of the shade and
 * on destruction. The azimuth is computed on demand from the vertices and the project's
 * orientation.
 */
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"

#include <cmath>
#include <cstdio>

#include "cad/CadTypes.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"

CPlanSurfaceRectangulaireFenetre::CPlanSurfaceRectangulaireFenetre() = default;

// The highlight handles are left out of the list and start at kCadAucun: a copied handle would let
// the copy's destructor erase the original's highlight.
CPlanSurfaceRectangulaireFenetre::CPlanSurfaceRectangulaireFenetre(const CPlanSurfaceRectangulaireFenetre& autre)
    : CPlanSurfaceRectangulaire(autre),
      m_NbSourcesX(autre.m_NbSourcesX),
      m_NbSourcesY(autre.m_NbSourcesY),
      m_LongueurCasquette(autre.m_LongueurCasquette) {
    // Must precede the property transfer, because SetProprieteCasquette does nothing until the sun
    // shade exists.
    MettreAJour();
    SetProprieteCasquette(autre.GetProprieteCasquette());
}

CPlanSurfaceRectangulaireFenetre::~CPlanSurfaceRectangulaireFenetre() {
    for (int face = 0; face < static_cast<int>(m_Surbrillances.size()); ++face) SupprimerSurbrillance(face);
}

// --- Record

int CPlanSurfaceRectangulaireFenetre::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CPlanSurface::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%d\t%d\t", GetLongueur(), GetHauteur(), m_NbSourcesX, m_NbSourcesY);
    CPlan::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t", m_LongueurCasquette);
    if (m_LongueurCasquette != 0.0 && m_Casquette) m_Casquette->Ecrire(fichier);
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanSurfaceRectangulaireFenetre::Lire(FILE* fichier) {
    // Everything is parsed into a local first, so a failure returns before the window has changed.
    ChampsFenetre champs;
    if (LireChampsFenetre(fichier, champs) != 1) return -1;
    AppliquerChampsFenetre(champs);
    m_NbSourcesX = champs.NbSourcesX;
    m_NbSourcesY = champs.NbSourcesY;
    m_LongueurCasquette = champs.LongueurCasquette;
    // Runs after the depth is stored, since ConstruireCasquette decides from it whether a sun
    // shade exists.
    MettreAJour();
    // The sun shade takes its face links from the record, keeping the vertices just built.
    if (m_Casquette) {
        // A copy, not a reference: the next call writes the record's geometry into the same plane.
        const std::vector<CPoint3D> sommets = m_Casquette->GetSommets();
        m_Casquette->CopierGeometrie(champs.LiensCasquette);
        m_Casquette->SetSommets(sommets);
    }
    return 1;
}

// --- Geometry

void CPlanSurfaceRectangulaireFenetre::MettreAJour() {
    // Vertices first, as the sun shade is derived from vertices 0, 1, 2 and 3.
    CalculerSommets();
    ConstruireCasquette();
}

void CPlanSurfaceRectangulaireFenetre::ConstruireCasquette() {
    if (m_LongueurCasquette == 0.0) {
        // The highlight goes before its plane, otherwise the drawing would keep a highlight for a
        // face that no longer exists.
        SupprimerSurbrillance(kFaceCasquette);
        m_Casquette.reset();
        return;
    }
    if (GetNbSommets() < 4) return;
    // An existing plane is reused, so its optical property survives a change of depth or position.
    if (!m_Casquette) m_Casquette = std::make_unique<CPlan>();

    const std::vector<CPoint3D>& w = GetSommets();
    // Example: W0 (0,0,0), W1 (2,0,0), W2 (2,0,1), W3 (0,0,1) give (0,0,1) x (2,0,0) = (0,2,0),
    // hence n = (0,1,0). With a depth of 0.5 the shade is (2,0,1), (2,0.5,1), (0,0.5,1), (0,0,1).
    CadPoint3D n = Vectoriel(Cad(w[3]) - Cad(w[0]), Cad(w[1]) - Cad(w[0]));
    const double longueur = Norme(n);
    // A degenerate window has a null normal; skipping the division avoids NaN coordinates, and the
    // shade then collapses onto the top edge.
    if (longueur > 0.0) n = (1.0 / longueur) * n;
    const CadPoint3D profondeur = m_LongueurCasquette * n;
    // The order matters to SegmentsGrille: edges 0-1, 1-2 and 2-3 are the free ones, and 3-0 lies
    // on the window.
    const CPoint3D sommets[4] = {w[2], Point(Cad(w[2]) + profondeur), Point(Cad(w[3]) + profondeur), w[3]};
    m_Casquette->SetSommets(sommets);
}

CProprieteEclairage* CPlanSurfaceRectangulaireFenetre::GetProprieteCasquette() const {
    return m_Casquette ? m_Casquette->GetProprieteEclairage(0) : nullptr;
}

void CPlanSurfaceRectangulaireFenetre::SetProprieteCasquette(CProprieteEclairage* propriete) {
    if (m_Casquette) m_Casquette->SetProprieteEclairage(propriete, 0);
}

CPlanDuLocal* CPlanSurfaceRectangulaireFenetre::GetPlanDuLocal() const {
    // The cast gives null both for a missing support and for a support of another type.
    return dynamic_cast<CPlanDuLocal*>(GetPlanSupport());
}

int CPlanSurfaceRectangulaireFenetre::Translater2D(double dx, double dy) {
    const int resultat = CPlanSurface::Translater2D(dx, dy);
    // The shade holds its own vertices, which the base class does not move, so they are derived
    // again from the moved window.
    ConstruireCasquette();
    return resultat;
}

void CPlanSurfaceRectangulaireFenetre::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    CPlanSurfaceRectangulaire::Transformer(M, T, pivot);
    ConstruireCasquette();
}

std::unique_ptr<CEntiteGraphique> CPlanSurfaceRectangulaireFenetre::Cloner() const {
    return std::make_unique<CPlanSurfaceRectangulaireFenetre>(*this);
}

// --- Drawing

std::vector<std::array<CPoint3D, 2>> CPlanSurfaceRectangulaireFenetre::SegmentsGrille() const {
    std::vector<std::array<CPoint3D, 2>> segments;
    CCoinsPlan c;
    if (GetRectangleRepere(c) != 1) return segments;
    const Domaine domaine = ProjetCourant ? ProjetCourant->GetDomaine() : DOMAINE_AUCUN;
    // The inner lines divide by the counts: an acoustic project, or a count of 0, keeps the outline.
    const bool contourSeul = domaine == DOMAINE_ACOUSTIQUE;
    // Forcing at least 1 keeps the divisions below valid. With 3 x 2 sources the loops give 4 + 3
    // = 7 segments; with 1 x 1 they give the 4 sides.
    const int nx = contourSeul || m_NbSourcesX <= 0 ? 1 : m_NbSourcesX;
    const int ny = contourSeul || m_NbSourcesY <= 0 ? 1 : m_NbSourcesY;
    for (int i = 0; i <= nx; ++i) {
        // The cast prevents integer division. Side c3-c2 runs the same way as c0-c1, so one t
        // gives both ends: for i = 1 of 3, the points a third of the way along.
        const double t = static_cast<double>(i) / nx;
        segments.push_back({Interpoler(c[0], c[1], t), Interpoler(c[3], c[2], t)});
    }
    for (int j = 0; j <= ny; ++j) {
        const double t = static_cast<double>(j) / ny;
        segments.push_back({Interpoler(c[0], c[3], t), Interpoler(c[1], c[2], t)});
    }
    // The sun shade's closing edge is the window's top edge, drawn already.
    if (domaine == DOMAINE_ECLAIRAGE && m_Casquette && m_Casquette->GetNbSommets() == 4) {
        const std::vector<CPoint3D>& s = m_Casquette->GetSommets();
        for (int k = 0; k < 3; ++k) segments.push_back({s[k], s[k + 1]});
    }
    return segments;
}

int CPlanSurfaceRectangulaireFenetre::DessinerGrilleSources(bool canvas, bool noir) const {
    // Both outputs share the same segments; noir has an effect on the canvas only.
    const auto segments = SegmentsGrille();
    if (canvas) {
        SetStylo3D(noir ? 0 : kCouleurSources, 1, 0);
        for (const auto& s : segments) TracerLigne3D(s[0], s[1]);
    } else {
        SetCouleurSerie(kCouleurSources);
        for (const auto& s : segments) AjouterSegmentSerie(s[0], s[1]);
    }
    return 1;
}

int CPlanSurfaceRectangulaireFenetre::Dessiner3D() const { return DessinerGrilleSources(true, false); }

int CPlanSurfaceRectangulaireFenetre::DessinerSerie2D() const { return DessinerGrilleSources(false, false); }

int CPlanSurfaceRectangulaireFenetre::Dessiner() {
    if (!BaseDessin) return 1;
    // The previous drawing is erased before new handles are stored, so a redraw replaces it.
    EffacerDessin();
    std::vector<CadHandle> membres;
    for (const auto& s : SegmentsGrille()) membres.push_back(BaseDessin->CreerLigne(Cad(s[0]), Cad(s[1])));
    const std::string nom = GetNom();
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    // The block is added before the insertion, which refers to it by the same name.
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);

    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(insertion, "L_SOURCE_NAT");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);

    if (GetNbSommets() > 0) {
        const CPoint3D& v0 = GetSommets().front();
        CHandlesVues labels{};
        AjouterLabel(nom, "L_LABEL_SOURCE_NAT", 0, v0.x, v0.y, v0.z, 0.5, &labels);
        SetLabels(labels);
    }
    return 1;
}

void CPlanSurfaceRectangulaireFenetre::OublierDessin() {
    CPlanSurfaceRectangulaire::OublierDessin();
    // Handles are dropped without erasing anything. Left in place, they would make Selectionner
    // treat the faces as still highlighted.
    m_Surbrillances = {kCadAucun, kCadAucun, kCadAucun};
}

// --- Selection

CadHandle CPlanSurfaceRectangulaireFenetre::GetSurbrillance(int face) const {
    return face >= 0 && face < static_cast<int>(m_Surbrillances.size()) ? m_Surbrillances[face] : kCadAucun;
}

// Does not check the index: callers pass 0 to 2. The handle is cleared even when no drawing is
// open.
void CPlanSurfaceRectangulaireFenetre::SupprimerSurbrillance(int face) {
    CadHandle& h = m_Surbrillances[face];
    if (h != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(h);
    h = kCadAucun;
}

int CPlanSurfaceRectangulaireFenetre::Selectionner(int face) {
    if (face == -1) return CEntiteGraphique::Selectionner(-1);
    // A face that already has a highlight is left alone, since a second one would overwrite the
    // only handle to the first.
    if (face < 0 || face > kFaceCasquette || m_Surbrillances[face] != kCadAucun || !BaseDessin) return 0;
    // The sun shade is highlighted on its face 0.
    const CPlan* plan = face == kFaceCasquette ? m_Casquette.get() : this;
    if (plan) m_Surbrillances[face] = plan->AjouterSurbrillanceFace(face == kFaceCasquette ? 0 : face);
    return 0;
}

int CPlanSurfaceRectangulaireFenetre::Deselectionner(int face) {
    if (face == -1) {
        CEntiteGraphique::Deselectionner(-1);
        for (int f = 0; f <= kFaceCasquette; ++f) SupprimerSurbrillance(f);
    } else if (face >= 0 && face <= kFaceCasquette) {
        SupprimerSurbrillance(face);
    }
    return 1;
}

// --- Azimuth

double CalculerAzimutFenetre(const CPlanSurfaceRectangulaireFenetre& fenetre, const CProjet* projet) {
    const CLocalisation* localisation = projet ? projet->GetLocalisation() : nullptr;
    const double orientation = localisation ? localisation->GetOrientationBatiment() : 0.0;
    const std::vector<CPoint3D>& s = fenetre.GetSommets();
    if (s.size() < 3) return 0.0;
    // Same vector order as in ConstruireCasquette, so for four vertices the azimuth follows the
    // side on which a positive depth extends.
    const CadPoint3D n = Vectoriel(Cad(s.back()) - Cad(s[0]), Cad(s[1]) - Cad(s[0]));
    if (n.x == 0.0 && n.y == 0.0) return 0.0;
    double phi = 0.0;
    if (n.x != 0.0) phi = std::atan2(n.y, n.x) * kRadiansEnDegres;
    else phi = n.y > 0.0 ? 90.0 : 270.0;
    // Example with orientation 0: normal (1,0) has phi 0 and gives 180; normal (0,-1) has phi 270
    // and gives -90, brought to 270. As phi lies between -180 and 270, one correction is enough
    // for an orientation in [0, 360).
    double a = orientation + 180.0 - phi;
    if (a >= 360.0) a -= 360.0;
    else if (a < 0.0) a += 360.0;
    return a;
}
