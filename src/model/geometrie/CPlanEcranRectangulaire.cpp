/*
 * Builds a four-sided screen from three defining points, stores its acoustic flags and draws the
 * marks of its diffracting edges. The vertices are derived data: construction from points,
 * copying, reading and moving all end in ConstruireSommets, and the calculation test, the edge
 * marks and the reference rectangle read the result. The CAD, 3D and series drawings share
 * TracerAretes, but the CAD path alone keeps handles, in m_Marques. Those handles have to be
 * deleted or forgotten before new ones replace them.
 */
#include "model/geometrie/CPlanEcranRectangulaire.h"

#include <algorithm>
#include <cmath>

#include "cad/CadBase.h"
#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// Diffracting edges are drawn this fraction of the view scale off each side.
constexpr double kFractionDecalageAretes = 1.0 / 700;
// In an acoustic project, the components of the two sides that must be zero for the
// engine to take the screen.
constexpr int kNbComposantesNullesMin = 3;

}  // namespace

CPlanEcranRectangulaire::CPlanEcranRectangulaire() { SetNbSommets(kNbAretes); }

CPlanEcranRectangulaire::CPlanEcranRectangulaire(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    : CPlanEcran(a, b, c) {
    ConstruireSommets();
}

// m_Marques is left out of the copy on purpose: two screens holding the same handles would both
// delete the same CAD lines.
CPlanEcranRectangulaire::CPlanEcranRectangulaire(const CPlanEcranRectangulaire& autre)
    : CPlanEcran(autre),
      m_TransmissionFace(autre.m_TransmissionFace),
      m_Diffraction(autre.m_Diffraction),
      m_AretesDiffractantes(autre.m_AretesDiffractantes) {
    ConstruireSommets();
}

CPlanEcranRectangulaire::~CPlanEcranRectangulaire() { SupprimerMarques(); }

// --- Record

int CPlanEcranRectangulaire::Ecrire(FILE* fichier) {
    EcrireDebutEcran(fichier);
    std::fprintf(fichier, "%d\t%d\t%d\t", m_TransmissionFace[0] ? 1 : 0, m_TransmissionFace[1] ? 1 : 0,
                 m_Diffraction ? 1 : 0);
    // Lire takes the flags back by position, so the order here and there must change together.
    for (bool arete : m_AretesDiffractantes) std::fprintf(fichier, "%d\t", arete ? 1 : 0);
    std::fputs("\n", fichier);
    // The stream's error indicator stays set once raised, so this single test also covers the
    // writes made by EcrireDebutEcran.
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanEcranRectangulaire::Lire(FILE* fichier) {
    if (LireDebutEcran(fichier) != 1) return -1;
    // The flags are read into locals and stored once the end of the record has been accepted, so a
    // malformed record leaves the seven members as they were.
    std::array<bool, 2> transmission = {};
    bool diffraction = false;
    std::array<bool, kNbAretes> aretes = {};
    for (bool& t : transmission)
        if (!LireDrapeauEcran(fichier, t)) return -1;
    if (!LireDrapeauEcran(fichier, diffraction)) return -1;
    for (bool& a : aretes)
        if (!LireDrapeauEcran(fichier, a)) return -1;
    if (!FinEnregistrement(fichier)) return -1;

    m_TransmissionFace = transmission;
    m_Diffraction = diffraction;
    m_AretesDiffractantes = aretes;
    ConstruireSommets();
    return 1;
}

bool CPlanEcranRectangulaire::EstCalculable() const {
    if (!ProjetCourantAcoustique()) return true;
    if (GetNbSommets() != kNbAretes) return false;
    // The engine takes a rectangle whose sides leave at least three coordinates unchanged: any
    // axis-aligned one, or a vertical one whose base runs obliquely in plan.
    const std::vector<CPoint3D>& v = GetSommets();
    // Both sides start from V0, so six components describe the shape. Sides (4, 3, 0) and (0, 0,
    // 2.5) have three zeros and pass; (4, 3, 0) and (1, 0, 2) have two and are refused.
    const CPoint3D d1 = Moins(v[1], v[0]);
    const CPoint3D d3 = Moins(v[3], v[0]);
    int nulles = 0;
    for (double composante : {d1.x, d1.y, d1.z, d3.x, d3.y, d3.z})
        if (EgaliteReels(composante, 0.0, kToleranceGeometrie)) ++nulles;
    return nulles >= kNbComposantesNullesMin;
}

// --- Acoustic flags

void CPlanEcranRectangulaire::SetTransmissionFace(int face, bool transmission) {
    if (face >= 0 && face < kNbFaces) m_TransmissionFace[face] = transmission;
}

bool CPlanEcranRectangulaire::GetTransmissionFace(int face) const {
    return face >= 0 && face < kNbFaces && m_TransmissionFace[face];
}

void CPlanEcranRectangulaire::SetAreteDiffractante(int arete, bool diffractante) {
    if (arete >= 0 && arete < kNbAretes) m_AretesDiffractantes[arete] = diffractante;
}

bool CPlanEcranRectangulaire::GetAreteDiffractante(int arete) const {
    return arete >= 0 && arete < kNbAretes && m_AretesDiffractantes[arete];
}

int CPlanEcranRectangulaire::GetNbAretesDiffractantes() const {
    // Counts the edge flags whatever m_Diffraction says, so the result can be positive while no
    // mark is drawn.
    return static_cast<int>(std::count(m_AretesDiffractantes.begin(), m_AretesDiffractantes.end(), true));
}

void CPlanEcranRectangulaire::GetArete(int arete, CPoint3D& debut, CPoint3D& fin) const {
    if (arete < 0 || arete >= kNbAretes || GetNbSommets() != kNbAretes) return;
    debut = GetSommets()[arete];
    fin = GetSommets()[(arete + 1) % kNbAretes];
}

int CPlanEcranRectangulaire::ConstruireSommets() {
    // The fourth corner is p2 moved by the side p1-p3: p1 (1, 0, 0), p2 (5, 0, 0) and p3 (1, 0, 3)
    // give (5, 0, 3). The list goes round the outline, with p3 last, because edge e is taken
    // between neighbours in it.
    const CPoint3D sommets[kNbAretes] = {p1, p2, Plus(Moins(p3, p1), p2), p3};
    SetSommets(sommets);
    return 1;
}

// --- Drawing

int CPlanEcranRectangulaire::Dessiner() {
    const int resultat = CPlanEcran::Dessiner();
    // Goes through DessinerAretesDiffractantes rather than straight to TracerAretes, because CAD
    // marks have to be replaced and their handles kept; the 3D and series drawings keep nothing
    // and pass a null pointer.
    if (ProjetCourantAcoustique()) DessinerAretesDiffractantes(kCibleCAO, m_Diffraction, m_AretesDiffractantes);
    return resultat;
}

int CPlanEcranRectangulaire::Dessiner3D() const {
    const int resultat = CPlanEcran::Dessiner3D();
    if (ProjetCourantAcoustique()) TracerAretes(kCible3D, m_Diffraction, m_AretesDiffractantes, nullptr);
    return resultat;
}

int CPlanEcranRectangulaire::DessinerSerie2D() const {
    const int resultat = CPlanEcran::DessinerSerie2D();
    if (ProjetCourantAcoustique()) TracerAretes(kCibleSerie, m_Diffraction, m_AretesDiffractantes, nullptr);
    return resultat;
}

void CPlanEcranRectangulaire::OublierDessin() {
    CPlanEcran::OublierDessin();
    // The handles are dropped without deleting any entity, unlike in SupprimerMarques, so a later
    // redraw or the destructor won't act on them.
    m_Marques = {};
}

int CPlanEcranRectangulaire::DessinerAretesDiffractantes(int cible, bool diffraction,
                                                         const std::array<bool, kNbAretes>& aretes) {
    // Must come before the tracing, which overwrites the handles: the old lines would otherwise
    // stay in the drawing with nothing left to delete them by. It also runs when diffraction is
    // off, which is how switching it off removes the marks.
    if (cible == kCibleCAO) SupprimerMarques();
    TracerAretes(cible, diffraction, aretes, &m_Marques);
    return 1;
}

void CPlanEcranRectangulaire::TracerAretes(int cible, bool diffraction, const std::array<bool, kNbAretes>& aretes,
                                           MarquesAretes* marques) const {
    if (!diffraction || std::none_of(aretes.begin(), aretes.end(), [](bool a) { return a; })) return;
    if (GetNbSommets() != kNbAretes) return;
    // A CAD line needs a database to be created in and a table to receive its handle.
    if (cible == kCibleCAO && (!BaseDessin || !marques)) return;

    // Face 0's normal scaled to EchelleVue / 700; a degenerate outline gets no offset.
    const std::vector<CPoint3D>& v = GetSommets();
    const CPoint3D d1 = Moins(v[1], v[0]), dl = Moins(v.back(), v[0]);
    CPoint3D n(d1.y * dl.z - d1.z * dl.y, d1.z * dl.x - d1.x * dl.z, d1.x * dl.y - d1.y * dl.x);
    const double longueur = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Dividing by the normal's length makes the offset independent of the screen's size. Sides (4,
    // 0, 0) and (0, 0, 3) give the normal (0, -12, 0); at EchelleVue 70 it becomes (0, -0.1, 0). A
    // zero length would divide by zero, so the factor is then 0 and both passes draw on the edge
    // itself.
    const double echelle = longueur > 0.0 ? EchelleVue * kFractionDecalageAretes / longueur : 0.0;
    n = CPoint3D(n.x * echelle, n.y * echelle, n.z * echelle);

    if (cible == kCible3D) SetStylo3D(kCouleurAretes, 1, 0);
    if (cible == kCibleSerie) SetCouleurSerie(kCouleurAretes);
    // One line per flagged edge in front of face 0, then one behind it.
    for (int cote = 0; cote < 2; ++cote) {
        const CPoint3D decalage = cote == 0 ? n : CPoint3D(-n.x, -n.y, -n.z);
        for (int e = 0; e < kNbAretes; ++e) {
            if (!aretes[e]) continue;
            const CPoint3D debut = Plus(v[e], decalage);
            // The modulo closes the outline: edge 3 runs from V3 back to V0.
            const CPoint3D fin = Plus(v[(e + 1) % kNbAretes], decalage);
            switch (cible) {
                case kCibleCAO: {
                    const CadHandle ligne = BaseDessin->CreerLigne(Cad(debut), Cad(fin));
                    // Leaves the switch only, so the remaining edges are still drawn and this slot
                    // keeps its value.
                    if (ligne == kCadAucun) break;
                    BaseDessin->SetCalqueEntite(ligne, kCalqueAretes);
                    BaseDessin->AjouterEntite(ligne);
                    (*marques)[e][cote] = ligne;
                    break;
                }
                case kCible3D: TracerLigne3D(debut, fin); break;
                case kCibleSerie: AjouterSegmentSerie(debut, fin); break;
                default: break;
            }
        }
    }
}

CadHandle CPlanEcranRectangulaire::GetMarqueArete(int arete, int cote) const {
    if (arete < 0 || arete >= kNbAretes || cote < 0 || cote > 1) return kCadAucun;
    return m_Marques[arete][cote];
}

void CPlanEcranRectangulaire::SupprimerMarques() {
    for (auto& marques : m_Marques)
        for (CadHandle& marque : marques) {
            if (marque != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(marque);
            // Reset even when there is no database any more, so a second call finds nothing to
            // delete.
            marque = kCadAucun;
        }
}

// --- Geometry

void CPlanEcranRectangulaire::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The defining points move first because the vertices are recomputed from them; moving the
    // vertices alone would be undone by the next ConstruireSommets.
    TransformerPoints(M, T, pivot);
    ConstruireSommets();
    TransformerSurfacesEtProfiles(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CPlanEcranRectangulaire::Cloner() const {
    auto copie = std::make_unique<CPlanEcranRectangulaire>(*this);
    // The copy constructor attaches nothing, so what stands on the screen is cloned in this
    // separate step.
    ClonerSurfacesEtProfiles(*copie);
    return copie;
}

int CPlanEcranRectangulaire::GetRectangleRepere(CCoinsPlan& coins) const {
    // The copy below writes as many corners as there are vertices, so the count is checked before
    // coins is touched.
    if (GetNbSommets() != kNbAretes) return -1;
    std::copy(GetSommets().begin(), GetSommets().end(), coins.begin());
    return 1;
}
