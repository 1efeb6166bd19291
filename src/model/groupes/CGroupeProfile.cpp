/*
 * Raises a strip of four-cornered facets on a support plane: an outline in the plane's own
 * coordinates is placed by the origin and two directions, then extruded along the support's
 * normal. The support gives the normal, the inside/outside answers and part of the validity test,
 * so little works without it. Facet 0 speaks for the others: its links are saved, carried across a
 * rebuild, and its edge gives the height after a transformation. Reading goes in stages, Lire for
 * the fields, LireFin for the property names, then TerminerLecture, which builds the facets before
 * it applies the names and registers with the support. Drawing gathers the facets in one block,
 * while the selection highlight of a single facet is a separate entity with its own handle.
 */
#include "model/groupes/CGroupeProfile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/CadBase.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// Windows colour values of the profile outlines.
constexpr int kCouleurValide = 0xFFFF00;   // cyan
// Red is the low byte of a Windows colour value, so 255 is pure red, and 0xFFFF00 fills the blue
// and green bytes.
constexpr int kCouleurNonValide = 255;     // red
// A facet highlight floats this fraction of the view scale off its facet; the whole-profile one,
// drawn with the profile to show its side 0, half as far.
constexpr double kFractionSurlignageFacette = 1.0 / 50;
constexpr double kFractionSurlignageProfile = 1.0 / 100;

// M v, M 3 x 3 in row order.
CPoint3D Produit(const double M[9], const CPoint3D& v) {
    return {M[0] * v.x + M[1] * v.y + M[2] * v.z, M[3] * v.x + M[4] * v.y + M[5] * v.z,
            M[6] * v.x + M[7] * v.y + M[8] * v.z};
}

// The support's unit normal; false when it has no equation.
bool NormaleSupport(const CPlan* support, CPoint3D& normale) {
    if (!support) return false;
    double a = 0, b = 0, c = 0, d = 0;
    support->CalculerEquation(a, b, c, d);
    const double norme = std::sqrt(a * a + b * b + c * c);
    // Written as a negated test so that a NaN norm is refused too. An equation with normal (0, 0,
    // 2) passes and gives (0, 0, 1).
    if (!(norme > 0.0) || !std::isfinite(norme)) return false;
    normale = {a / norme, b / norme, c / norme};
    return true;
}

// The entity of the current project that a record names; null for none, "0" included.
CEntite* EntiteNommee(const std::string& nom) {
    if (!ProjetCourant || nom.empty() || nom[0] == '0') return nullptr;
    std::string code;
    int numero = 0;
    DecomposerNom(nom, code, numero);
    // numero starts at 0, so a name from which no number was taken ends as null here and no search
    // is made.
    return numero > 0 ? ProjetCourant->ChercherEntite(code, numero) : nullptr;
}

}  // namespace

// A face other than 0 or 1 gets a visible placeholder, so the caller's text is set in every case.
void LibelleFaceProfile(int face, std::string& libelle) {
    switch (face) {
        case 0: libelle = Texte("LIB_FaceProfileAvant"); break;
        case 1: libelle = Texte("LIB_FaceProfileArriere"); break;
        default: libelle = "????"; break;
    }
}

// --- Construction

CGroupeProfile::CGroupeProfile(const CGroupeProfile& autre)
    : CGroupe(autre),
      m_Facettes(ClonerMembres(autre)),
      m_DirectionX(autre.m_DirectionX),
      m_DirectionY(autre.m_DirectionY),
      m_PlanSupport(autre.m_PlanSupport),
      m_NombreFacettes(autre.m_NombreFacettes),
      m_Hauteur(autre.m_Hauteur),
      m_Orientation(autre.m_Orientation),
      m_OrientationSurface(autre.m_OrientationSurface),
      m_OrdreA(autre.m_OrdreA) {}

CGroupeProfile::~CGroupeProfile() {
    SupprimerFacettes();
    // The highlight is an entity of the drawing and not of the block, so nothing else here would
    // erase it with the profile. The base may already be gone, hence the second test.
    if (m_Surlignage != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(m_Surlignage);
    m_Surlignage = kCadAucun;
}

void CGroupeProfile::SupprimerFacettes() { m_Facettes.Vider(); }

// --- Fields

void CGroupeProfile::SetDirectionX(CPoint3D direction) { m_DirectionX = VecteurUnitaire(direction); }

void CGroupeProfile::SetDirectionY(CPoint3D direction) { m_DirectionY = VecteurUnitaire(direction); }

// Null for an index out of range as well as for a member that is not a plane. Callers rely on this
// to ask for Facette(0) on a profile that has no facets.
CPlan* CGroupeProfile::Facette(int i) const {
    if (i < 0 || i >= NombreEntites()) return nullptr;
    return dynamic_cast<CPlan*>(Entite(i));
}

// --- Facets

int CGroupeProfile::ConstruireFacettesDepuis(const std::vector<CPoint2D>& points, bool ferme, bool ordreA) {
    // The old facets go before the support is checked, so a return of -1 leaves the profile with
    // none.
    SupprimerFacettes();
    m_OrdreA = ordreA;
    CPoint3D normale;
    if (!NormaleSupport(m_PlanSupport, normale)) return -1;

    // The extrusion runs along the support's normal, or against it for the inverse orientation.
    const double e = (m_Orientation == kDirect ? 1.0 : -1.0) * m_Hauteur;
    const CPoint3D& o = GetOrigine();
    // bas holds the outline on the support and haut the same points raised by e, index for index,
    // so facet j can pick its four corners from positions j and j + 1 of both.
    std::vector<CPoint3D> bas, haut;
    bas.reserve(points.size());
    haut.reserve(points.size());
    for (const CPoint2D& p : points) {
        // Origin plus x along the first direction and y along the second. With origin (10, 0, 0)
        // and directions (1, 0, 0) and (0, 1, 0), the point (2, 3) becomes (12, 3, 0).
        const CPoint3D b(o.x + p.x * m_DirectionX.x + p.y * m_DirectionY.x,
                         o.y + p.x * m_DirectionX.y + p.y * m_DirectionY.y,
                         o.z + p.x * m_DirectionX.z + p.y * m_DirectionY.z);
        bas.push_back(b);
        // With a height of 4 and a normal (0, 0, 1), the base (12, 3, 0) rises to (12, 3, 4) in
        // the direct orientation and goes to (12, 3, -4) in the inverse one.
        haut.emplace_back(b.x + e * normale.x, b.y + e * normale.y, b.z + e * normale.z);
    }

    const size_t n = points.size();
    // Four points give 4 facets when closed and 3 when open. The test on n keeps the unsigned
    // subtraction from wrapping round when there are no points.
    const size_t nbFacettes = ferme ? n : (n > 0 ? n - 1 : 0);
    for (size_t j = 0; j < nbFacettes; ++j) {
        // The modulo matters for the last facet of a closed outline, which returns to point 0; an
        // open outline stops before it.
        const size_t k = (j + 1) % n;
        // Order A runs along the base edge first, order B up the side first. Both start at bas[j]
        // but turn in opposite senses, which swaps the side the facet's normal points to.
        std::array<CPoint3D, 4> sommets = ordreA ? std::array<CPoint3D, 4>{bas[j], bas[k], haut[k], haut[j]}
                                                 : std::array<CPoint3D, 4>{bas[j], haut[j], haut[k], bas[k]};
        // Reversing moves bas[j] from vertex 0 to vertex 3 in both orders. EstSurPlanSupport
        // depends on this position to find the base.
        if (m_OrientationSurface) std::reverse(sommets.begin(), sommets.end());
        auto facette = std::make_unique<CPlan>();
        facette->SetSommets(sommets);
        AjouterFacette(std::move(facette));
    }
    return 1;
}

// Rebuilds after a change of shape without losing the properties. Those of facet 0 are given to
// all the new facets, so links that differed from one facet to another become the same. Returns
// the number of facets present afterwards.
int CGroupeProfile::RebatirFacettes() {
    CProprieteAcoustique* acoustiques[CPlan::kNbFaces] = {};
    CProprieteEclairage* optiques[CPlan::kNbFaces] = {};
    // Read before the rebuild, which drops the old facets. Without a first facet the links stay
    // null.
    if (const CPlan* premiere = Facette(0)) {
        for (int f = 0; f < CPlan::kNbFaces; ++f) {
            acoustiques[f] = premiere->GetProprieteAcoustique(f);
            optiques[f] = premiere->GetProprieteEclairage(f);
        }
    }
    ConstruireFacettes();
    for (int i = 0; i < NombreEntites(); ++i) {
        CPlan* facette = Facette(i);
        if (!facette) continue;
        for (int f = 0; f < CPlan::kNbFaces; ++f) facette->ReprendreLiens(acoustiques[f], optiques[f], f);
    }
    return NombreEntites();
}

// --- Validity and support

bool CGroupeProfile::EstCalculable() const {
    // The conditions below count only in the acoustic domain; in another domain, or without a
    // project, the profile is calculable whatever its support.
    if (!ProjetCourant || ProjetCourant->GetDomaine() != DOMAINE_ACOUSTIQUE) return true;
    if (!m_PlanSupport || !m_PlanSupport->EstCalculable()) return false;
    for (int i = 0; i < NombreEntites(); ++i)
        if (!Entite(i)->EstCalculable()) return false;
    return true;
}

// Two conditions: the base vertices lie in the support's plane within kToleranceSupport, then the
// facets' first vertices fall within its outline. The second loop relies on what the first has
// checked.
bool CGroupeProfile::EstSurPlanSupport() const {
    if (!m_PlanSupport) return false;
    double a = 0, b = 0, c = 0, d = 0;
    m_PlanSupport->CalculerEquation(a, b, c, d);
    // Measured as a distance in metres, whatever the length of the equation's normal.
    const double norme = std::sqrt(a * a + b * b + c * c);
    if (!(norme > 0.0)) return false;

    // The base vertex of every facet lies on the support's plane: vertex 0, or vertex 3 once
    // the surface orientation has reversed the facet.
    const int base = m_OrientationSurface ? 3 : 0;
    for (int i = 0; i < NombreEntites(); ++i) {
        const CPlan* facette = Facette(i);
        // Four vertices are required because base can be 3.
        if (!facette || facette->GetNbSommets() < 4) return false;
        const CPoint3D& p = facette->GetSommets()[static_cast<size_t>(base)];
        // The plane is a x + b y + c z = d. With normal (0, 0, 2) and d = 6, a vertex at z = 3.5
        // gives (7 - 6) / 2 = 0.5 m; undivided, the gap would read 1 and depend on the length of
        // the normal.
        if (!EgaliteReels((a * p.x + b * p.y + c * p.z - d) / norme, 0.0, kToleranceSupport)) return false;
    }
    // Vertex 0 of every facet inside the support's outline, in each projection where it has an area.
    for (int projection = 0; projection < 3; ++projection) {
        if (!m_PlanSupport->EstProjectionValide(projection)) continue;
        // Facette(i) needs no null test here, since the loop above has already returned for a
        // member that is not a plane.
        for (int i = 0; i < NombreEntites(); ++i)
            if (!m_PlanSupport->ContientPoint(Facette(i)->GetSommets()[0], projection, 0.0)) return false;
    }
    // A profile without facets also ends here, provided its support has an equation.
    return true;
}

// A profile is outside or inside as its support is; the group's own answer serves only when there
// is no support.
bool CGroupeProfile::EstExterieur() const {
    return m_PlanSupport ? m_PlanSupport->EstExterieur() : CGroupe::EstExterieur();
}

bool CGroupeProfile::EstInterieur() const {
    return m_PlanSupport ? m_PlanSupport->EstInterieur() : CGroupe::EstInterieur();
}

// Asked of the facets and not of the support, unlike the two tests above. True when there are no
// facets.
bool CGroupeProfile::EstDansBatiment() const {
    for (int i = 0; i < NombreEntites(); ++i)
        if (!Entite(i)->EstDansBatiment()) return false;
    return true;
}

// The dependency meant here is on the support, not on the facets the profile holds; the position
// is left unwritten.
bool CGroupeProfile::DependDe(const CEntiteGraphique* autre, int* /*position*/) const {
    return autre && dynamic_cast<const CPlan*>(autre) == m_PlanSupport;
}

// --- Transformation

void CGroupeProfile::FacteursEchelle(const double M[9], double& sx, double& sy) const {
    // The lengths M gives to the two directions: for M = diag(2, 3, 1) and directions along x and
    // y, sx = 2 and sy = 3. Call it before Transformer, which replaces the directions these
    // factors are measured on.
    sx = Norme(Produit(M, m_DirectionX));
    sy = Norme(Produit(M, m_DirectionY));
}

void CGroupeProfile::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The facets move first because the height is measured on facet 0 at the end. The origin and
    // directions follow with the same M, so that a later rebuild starts from the moved frame.
    for (int i = 0; i < NombreEntites(); ++i) Entite(i)->Transformer(M, T, pivot);
    CPoint3D origine = GetOrigine();
    origine.Transformer(M, T, pivot);
    SetOrigine(origine);
    // Directions take M alone, as a translation does not change a vector.
    SetDirectionX(Produit(M, m_DirectionX));
    SetDirectionY(Produit(M, m_DirectionY));
    // The height is the raised edge of facet 0: 0-3 in order A, 0-1 in order B, reversed or not.
    if (const CPlan* premiere = Facette(0); premiere && premiere->GetNbSommets() >= 4) {
        const std::vector<CPoint3D>& s = premiere->GetSommets();
        // A height of 2 under a uniform scale of 3 is read back as 6. Without facets the stored
        // height stays as it was.
        m_Hauteur = s[0].Distance(m_OrdreA ? s[3] : s[1]);
    }
}

// --- Record

int CGroupeProfile::Ecrire(FILE* fichier) {
    // The fields go out in the order Lire takes them, and the line is left open: EcrireFin adds
    // the property names and the line end.
    CGroupe::Ecrire(fichier);
    EcrireTexteEnregistrement(fichier, m_PlanSupport ? m_PlanSupport->GetNom() : std::string());
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_DirectionX.x, m_DirectionX.y, m_DirectionX.z);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_DirectionY.x, m_DirectionY.y, m_DirectionY.z);
    std::fprintf(fichier, "%d\t%d\t%lf\t%d\t", static_cast<int>(m_Orientation), m_NombreFacettes, m_Hauteur,
                 m_OrientationSurface ? 1 : 0);
    return 1;
}

int CGroupeProfile::Lire(FILE* fichier) {
    // The group's fields are read straight into the profile, whereas its own go through locals and
    // are stored only once all of them have passed the checks.
    if (CGroupe::Lire(fichier) != 1) return -1;
    std::string nom;
    CPoint3D directionX, directionY;
    int orientation = 0, nombreFacettes = 0, drapeau = 0;
    double hauteur = 0;
    if (!LireTexteEnregistrement(fichier, nom) || !LireDirectionEnregistrement(fichier, directionX) ||
        !LireDirectionEnregistrement(fichier, directionY) || !LireEntierEnregistrement(fichier, orientation) ||
        !LireEntierEnregistrement(fichier, nombreFacettes) || !LireReelEnregistrement(fichier, hauteur) ||
        !LireEntierEnregistrement(fichier, drapeau))
        return -1;
    // The range of the std::uint8_t the value is stored in; a larger one would be cut by the cast.
    if (orientation < 0 || orientation > 255) return -1;
    // Every shape divides by its facet count or reads that many points: a count of 0 or less,
    // or an absurd one, is a damaged record.
    if (nombreFacettes < 1 || nombreFacettes > kNbFacettesMax) return -1;
    // Without its support's equation a profile cannot be built.
    CPlan* support = dynamic_cast<CPlan*>(EntiteNommee(nom));
    // The name is looked up in the current project, so the support has to be there before the
    // profiles that stand on it are read.
    if (!support) return -1;

    m_PlanSupport = support;
    m_DirectionX = directionX;
    m_DirectionY = directionY;
    m_Orientation = static_cast<std::uint8_t>(orientation);
    m_NombreFacettes = nombreFacettes;
    m_Hauteur = hauteur;
    m_OrientationSurface = drapeau != 0;
    // No facet exists yet at this point; TerminerLecture builds them from these fields.
    return 1;
}

void CGroupeProfile::AttacherAuSupport() {
    // Only a screen keeps a list of its profiles. On another kind of support the profile knows its
    // plane, but nothing is registered.
    if (auto* ecran = dynamic_cast<CPlanEcran*>(m_PlanSupport)) ecran->AjouterProfile(this);
}

// Side 0 of facet 0 stands for the whole profile. "0" is written for a missing link, a name that
// EntiteNommee turns back into null.
int CGroupeProfile::EcrireProprietes(FILE* fichier) const {
    const CPlan* premiere = Facette(0);
    const CProprieteAcoustique* acoustique = premiere ? premiere->GetProprieteAcoustique(0) : nullptr;
    const CProprieteEclairage* optique = premiere ? premiere->GetProprieteEclairage(0) : nullptr;
    EcrireTexteEnregistrement(fichier, acoustique ? acoustique->GetNom() : std::string("0"));
    EcrireTexteEnregistrement(fichier, optique ? optique->GetNom() : std::string("0"));
    return 1;
}

// Applies the names at once, so the facets must already be built. A name that resolves to nothing
// is not an error.
int CGroupeProfile::LireProprietes(FILE* fichier) {
    NomsProprietes noms;
    if (!LireTexteEnregistrement(fichier, noms.Acoustique) || !LireTexteEnregistrement(fichier, noms.Eclairage))
        return -1;
    AppliquerProprietes(noms);
    return 1;
}

void CGroupeProfile::AppliquerProprietes(const NomsProprietes& noms) {
    CEntite* acoustique = EntiteNommee(noms.Acoustique);
    CEntite* optique = EntiteNommee(noms.Eclairage);
    // A name can resolve to an entity of another kind, so the type is checked before the
    // static_cast.
    auto* proprieteAcoustique = acoustique && acoustique->GetTypeEntite() == TYPE_PROPRIETE_ACOUSTIQUE
                                    ? static_cast<CProprieteAcoustique*>(acoustique)
                                    : nullptr;
    auto* proprieteEclairage = optique && optique->GetTypeEntite() == TYPE_PROPRIETE_ECLAIRAGE
                                   ? static_cast<CProprieteEclairage*>(optique)
                                   : nullptr;
    for (int i = 0; i < NombreEntites(); ++i) {
        CPlan* facette = Facette(i);
        if (!facette) continue;
        // A name that gave no property leaves the facet's present link in place instead of
        // clearing it. Only side 0 is set.
        facette->ReprendreLiens(proprieteAcoustique ? proprieteAcoustique : facette->GetProprieteAcoustique(0),
                                proprieteEclairage ? proprieteEclairage : facette->GetProprieteEclairage(0), 0);
    }
}

int CGroupeProfile::EcrireFin(FILE* fichier) const {
    EcrireProprietes(fichier);
    std::fputc('\n', fichier);
    return 1;
}

// Hands the names back without applying them, because the facets they are meant for are built
// later, in TerminerLecture.
bool CGroupeProfile::LireFin(FILE* fichier, NomsProprietes& noms) {
    return LireTexteEnregistrement(fichier, noms.Acoustique) && LireTexteEnregistrement(fichier, noms.Eclairage) &&
           FinEnregistrement(fichier);
}

// The order matters: the names are applied to facets, so these come first, and the screen learns
// of the profile last. A failed build therefore returns before a screen can list it.
int CGroupeProfile::TerminerLecture(const NomsProprietes& noms) {
    const int resultat = ConstruireFacettes();
    if (resultat != 1) return resultat;
    AppliquerProprietes(noms);
    AttacherAuSupport();
    return 1;
}

// --- Drawing

CadHandle CGroupeProfile::CreerSurlignage(int facette) const {
    if (!BaseDessin || facette < -1) return kCadAucun;
    const CPlan* plan = Facette(facette == -1 ? 0 : facette);
    if (!plan || plan->GetNbSommets() < 3) return kCadAucun;
    const std::vector<CPoint3D>& s = plan->GetSommets();
    // The normal comes from the two edges that meet at vertex 0, so the order of the vertices
    // decides on which side the highlight floats.
    CPoint3D n = Vectoriel(Moins(s[1], s[0]), Moins(s.back(), s[0]));
    const double norme = Norme(n);
    // A flat facet (no height) has no side: its highlight lies on it.
    const double k = norme > 0.0 ? EchelleVue *
                                       (facette == -1 ? kFractionSurlignageProfile : kFractionSurlignageFacette) /
                                       norme
                                 : 0.0;
    std::vector<CadPoint3D> points;
    points.reserve(s.size());
    for (const CPoint3D& p : s) points.push_back({p.x + k * n.x, p.y + k * n.y, p.z + k * n.z});
    // The polyline is created but not yet placed: Dessiner puts it in the block, Selectionner adds
    // it to the drawing.
    return BaseDessin->CreerPolyligne(9, points);   // closed 3-D polyline
}

int CGroupeProfile::Dessiner() {
    if (!BaseDessin) return 1;
    EffacerDessin();

    // The facets and the whole-profile highlight, which shows where side 0 lies, in one block.
    std::vector<CadHandle> membres;
    for (int i = 0; i < NombreEntites(); ++i) {
        CEntiteGraphique* facette = Entite(i);
        facette->Dessiner();
        if (facette->GetEntiteDessin() != kCadAucun) membres.push_back(facette->GetEntiteDessin());
    }
    if (const CadHandle surlignage = CreerSurlignage(-1); surlignage != kCadAucun) membres.push_back(surlignage);

    const std::string nom = GetNom();
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    if (bloc == kCadAucun) {
        // With no block to hold them, the facets' entities and the highlight would be left over,
        // so they are erased one by one.
        for (CadHandle h : membres) BaseDessin->SupprimerEntite(h);
    } else if (BaseDessin->AjouterEntite(bloc)) {
        SetBloc(bloc);
    } else {
        BaseDessin->SupprimerEntite(bloc);   // takes its members with it
    }

    // The block is inserted by name, at the origin with scale 1, since its members already have
    // project coordinates.
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    if (insertion == kCadAucun) return 1;
    // Only a calculable profile gets a label, set at vertex 0 of facet 0; the other kind is told
    // apart by its layer.
    if (EstCalculable()) {
        BaseDessin->SetCalqueEntite(insertion, kCalqueProfile);
        if (const CPlan* premiere = Facette(0); premiere && premiere->GetNbSommets() > 0) {
            const CPoint3D& v0 = premiere->GetSommets()[0];
            CHandlesVues labels{kCadAucun, kCadAucun, kCadAucun, kCadAucun};
            AjouterLabel(nom, kBaseLabelProfile, 0, v0.x, v0.y, v0.z, kFacteurHauteurLabel, &labels);
            SetLabels(labels);
        }
    } else {
        BaseDessin->SetCalqueEntite(insertion, kCalqueProfileNonCalcule);
    }
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);
    return 1;
}

int CGroupeProfile::Dessiner3D() const {
    SetStylo3D(EstCalculable() ? kCouleurValide : kCouleurNonValide, 1, 0);
    for (int i = 0; i < NombreEntites(); ++i) Entite(i)->Dessiner3D();
    return 1;
}

int CGroupeProfile::Dessiner3DSelection() const {
    SetStylo3D(kCouleurNoir, 2, 0);
    for (int i = 0; i < NombreEntites(); ++i) Entite(i)->Dessiner3D();
    return 1;
}

int CGroupeProfile::DessinerSerie2D() const {
    SetCouleurSerie(EstCalculable() ? kCouleurValide : kCouleurNonValide);
    for (int i = 0; i < NombreEntites(); ++i) Entite(i)->DessinerSerie2D();
    return 1;
}

// The valid colour is used here without asking EstCalculable, and only side 0 of the facets is
// drawn.
int CGroupeProfile::DessinerGrilleEclairement() const {
    SetCouleurSerie(kCouleurValide);
    for (int i = 0; i < NombreEntites(); ++i)
        if (const CPlan* facette = Facette(i)) facette->DessinerGrilleEclairement(0);
    return 1;
}

// The face asked for is ignored: the map is drawn on side 0 of the facets.
int CGroupeProfile::DessinerCartographie(int /*face*/, bool lisse, bool saisi, TypeEclairage type,
                                         TypeAffichageEclairage affichage) {
    for (int i = 0; i < NombreEntites(); ++i)
        if (CPlan* facette = Facette(i)) facette->DessinerCartographie(0, lisse, saisi, type, affichage);
    return 1;
}

int CGroupeProfile::ChercherMinMax(int face, double& min, double& max, bool saisi, TypeEclairage type,
                                   TypeAffichageEclairage affichage) const {
    min = max = 0;
    bool premier = true;
    for (int i = 0; i < NombreEntites(); ++i) {
        const CPlan* facette = Facette(i);
        if (!facette) continue;
        double fMin = 0, fMax = 0;
        facette->ChercherMinMax(face, fMin, fMax, saisi, type, affichage);
        // The first facet sets the range; starting from 0 would keep 0 as the minimum. Facets at
        // 200 to 300 and 150 to 400 give 150 to 400. With no facet both stay 0.
        if (premier) {
            min = fMin;
            max = fMax;
            premier = false;
        } else {
            min = std::min(min, fMin);
            max = std::max(max, fMax);
        }
    }
    return 1;
}

// Drops the handles without erasing the highlight from the drawing, which is what Deselectionner
// does.
void CGroupeProfile::OublierDessin() {
    CGroupe::OublierDessin();
    for (int i = 0; i < NombreEntites(); ++i) Entite(i)->OublierDessin();
    m_Surlignage = kCadAucun;
}

// -1 selects the whole profile through CGroupe; another value is the index of the facet to
// highlight. One highlight is held at a time, so 0 comes back while one is present, as it does for
// an index without a facet.
int CGroupeProfile::Selectionner(int face) {
    if (face == -1) return CGroupe::Selectionner(face);
    if (m_Surlignage != kCadAucun || !BaseDessin) return 0;
    const CadHandle surlignage = CreerSurlignage(face);
    if (surlignage == kCadAucun) return 0;
    BaseDessin->SetCalqueEntite(surlignage, kCalqueSelection);
    BaseDessin->AjouterEntite(surlignage);
    m_Surlignage = surlignage;
    return 1;
}

// Whatever the face, the highlight held is removed, even if it was made for another facet. For -1
// the result is that of CGroupe; otherwise it is 1 only if there was a highlight.
int CGroupeProfile::Deselectionner(int face) {
    int resultat = 0;
    if (face == -1) resultat = CGroupe::Deselectionner(face);
    if (m_Surlignage != kCadAucun) {
        // Without a drawing base there is nothing to erase, but the handle is still cleared so
        // that Selectionner can work again.
        if (BaseDessin) BaseDessin->SupprimerEntite(m_Surlignage);
        m_Surlignage = kCadAucun;
        if (face != -1) resultat = 1;
    }
    return resultat;
}
