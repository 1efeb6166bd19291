/*
 * Builds, saves, reads back and draws a skylight of four walls under two glazed slopes that meet
 * in a ridge. CreerFaces makes six faces from the opening and two heights. The surface copies do
 * not compute the geometry again: Points recovers the corners from the two gables, and CopierPiece
 * gives the target a face's data with a chosen set of vertices. The faces' vertex order is thus
 * shared by CreerFaces, Points and SegmentsGrilles, and must be changed in all of them together.
 */
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"

#include "core/CLangue.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

// Indexed by face number. Slope 4 shares the edge T3 T2 with wall 1 and slope 5 the edge T0 T1
// with wall 3, hence the matching right and left keys.
constexpr const char* kClesFacesDeuxPans[kNbFacesPuitsDeuxPans] = {
    "LIB_FacePuitsDeLumiereAvant",        "LIB_FacePuitsDeLumiereDroite",
    "LIB_FacePuitsDeLumiereArriere",      "LIB_FacePuitsDeLumiereGauche",
    "LIB_FacePuitsDeLumiereDessusDroite", "LIB_FacePuitsDeLumiereDessusGauche",
};

// k is a distance only when n has length 1.
CPoint3D Decale(const CPoint3D& p, double k, const CPoint3D& n) { return {p.x + k * n.x, p.y + k * n.y, p.z + k * n.z}; }
CPoint3D Milieu(const CPoint3D& a, const CPoint3D& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

}  // namespace

int NombreFacesPuitsDeuxPans() { return kNbFacesPuitsDeuxPans; }

void LibelleFacePuitsDeuxPans(int face, std::string& libelle) { LibelleFaceSelonCles(kClesFacesDeuxPans, kNbFacesPuitsDeuxPans, face, libelle); }
void LibelleFaceInterieurePuitsDeuxPans(int face, std::string& libelle) {
    LibelleFacePuitsDeuxPans(face, libelle);
    AjouterCoteLibelle(libelle, false);
}
void LibelleFaceExterieurePuitsDeuxPans(int face, std::string& libelle) {
    LibelleFacePuitsDeuxPans(face, libelle);
    AjouterCoteLibelle(libelle, true);
}

CGroupePuitsDeLumiereDeuxPans::CGroupePuitsDeLumiereDeuxPans() : CGroupePuitsDeLumiere(kNbFacesPuitsDeuxPans) {}

// Each member has to be listed here, or clones would get its default of 0.
CGroupePuitsDeLumiereDeuxPans::CGroupePuitsDeLumiereDeuxPans(const CGroupePuitsDeLumiereDeuxPans& autre)
    : CGroupePuitsDeLumiere(autre),
      m_HauteurPuits(autre.m_HauteurPuits),
      m_HauteurPans(autre.m_HauteurPans),
      m_NbX(autre.m_NbX),
      m_NbY(autre.m_NbY) {}

std::unique_ptr<CEntiteGraphique> CGroupePuitsDeLumiereDeuxPans::Cloner() const {
    return std::make_unique<CGroupePuitsDeLumiereDeuxPans>(*this);
}

bool CGroupePuitsDeLumiereDeuxPans::EstCalculable() const {
    // With no current project the answer is true; only the acoustic domain excludes this skylight.
    return !(ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE);
}

// --- Record

int CGroupePuitsDeLumiereDeuxPans::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupePuitsDeLumiere::Ecrire(fichier);
    // Lire expects these four values in this order, straight after the shared part.
    std::fprintf(fichier, "%lf\t%lf\t%d\t%d\t", m_HauteurPuits, m_HauteurPans, m_NbX, m_NbY);
    std::fprintf(fichier, "%d\t", NombreEntites());
    for (CEntiteGraphique* face : Entites()) face->Ecrire(fichier);
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CGroupePuitsDeLumiereDeuxPans::Lire(FILE* fichier) {
    if (CGroupePuitsDeLumiere::Lire(fichier) != 1) return -1;
    double hauteur = 0, pans = 0;
    int nx = 0, ny = 0;
    // The conditions run left to right, which sets the reading order. The members are assigned
    // only after all four values have passed.
    if (!LireReelEnregistrement(fichier, hauteur) || !LireReelEnregistrement(fichier, pans) ||
        !LireEntierEnregistrement(fichier, nx) || !LireEntierEnregistrement(fichier, ny) || nx < 0 || ny < 0)
        return -1;
    m_HauteurPuits = hauteur;
    m_HauteurPans = pans;
    m_NbX = nx;
    m_NbY = ny;
    // Has to come before the loop below, which reads into existing faces and uses GetFace(i)
    // without a null test.
    if (ConstruireGeometrie() != 1) return -1;
    int nombre = 0;
    if (!LireEntierEnregistrement(fichier, nombre) || nombre != kNbFacesPuitsDeuxPans) return -1;
    for (int i = 0; i < nombre; ++i)
        if (GetFace(i)->Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

// --- Geometry

std::vector<std::unique_ptr<CPlan>> CGroupePuitsDeLumiereDeuxPans::CreerFaces() {
    CPoint3D v[4], n;
    // Without opening vertices the caller gets an empty list, not partly built faces.
    if (!SommetsOuverture(v, n)) return {};
    CPoint3D t[4];
    for (int k = 0; k < 4; ++k) t[k] = Decale(v[k], m_HauteurPuits, n);
    // The ridge ends lie above the middle of the sides V0 V3 and V1 V2. With n = (0, 0, 1), V0 at
    // y 0, V3 at y 2, both at z 3, a wall height of 1 and a slope height of 0.5, T0 and T3 are at
    // z 4 and Ra is at y 1, z 4.5.
    const CPoint3D ra = Decale(Milieu(v[0], v[3]), m_HauteurPuits + m_HauteurPans, n);
    const CPoint3D rb = Decale(Milieu(v[1], v[2]), m_HauteurPuits + m_HauteurPans, n);
    std::vector<std::unique_ptr<CPlan>> faces;
    faces.push_back(NouvelleFace({v[0], v[3], t[3], ra, t[0]}));
    faces.push_back(NouvelleFace({v[3], v[2], t[2], t[3]}));
    faces.push_back(NouvelleFace({v[1], t[1], rb, t[2], v[2]}));
    faces.push_back(NouvelleFace({v[0], t[0], t[1], v[1]}));
    faces.push_back(NouvelleFace({t[3], t[2], rb, ra}));
    faces.push_back(NouvelleFace({t[0], ra, rb, t[1]}));
    return faces;
}

// The two gables hold five points each and share none, which gives the ten corners. Reading them
// from the faces gives the shape as built, even if a height has been set since.
bool CGroupePuitsDeLumiereDeuxPans::Points(CPoint3D v[4], CPoint3D t[4], CPoint3D& ra, CPoint3D& rb) const {
    const CPlan* f0 = GetFace(0);
    const CPlan* f2 = GetFace(2);
    if (!f0 || !f2 || f0->GetNbSommets() != 5 || f2->GetNbSommets() != 5) return false;
    const std::vector<CPoint3D>& a = f0->GetSommets();   // V0 V3 T3 Ra T0
    const std::vector<CPoint3D>& b = f2->GetSommets();   // V1 T1 Rb T2 V2
    // These indices mirror the vertex lists of faces 0 and 2 in CreerFaces; reordering a gable
    // there would mix up the corners here without any error, since only the vertex count is
    // checked.
    v[0] = a[0], v[3] = a[1], t[3] = a[2], ra = a[3], t[0] = a[4];
    v[1] = b[0], t[1] = b[1], rb = b[2], t[2] = b[3], v[2] = b[4];
    return true;
}

void CGroupePuitsDeLumiereDeuxPans::CopierPiece(int f, const std::vector<CPoint3D>& sommets, CPlan* cible) const {
    const CPlan* face = GetFace(f);
    if (!face) return;
    // The whole face is copied first and its vertices are then replaced; in the other order the
    // copy would overwrite the piece. The target is not tested here because both callers have done
    // so.
    cible->CopierGeometrie(*face);
    cible->SetSommets(sommets);
}

void CGroupePuitsDeLumiereDeuxPans::CopierSurfaceParoi(int i, CPlan* cible) const {
    CPoint3D v[4], t[4], ra, rb;
    if (!cible || !Points(v, t, ra, rb)) return;
    // Each five-sided gable gives two pieces, so the index is not the face number: 0 and 1 come
    // from face 0, 2 from face 1, 3 and 4 from face 2, 5 from face 3. Another index leaves the
    // target unchanged.
    switch (i) {
        case 0: return CopierPiece(0, {v[0], t[0], t[3], v[3]}, cible);
        case 1: return CopierPiece(0, {ra, t[0], t[3]}, cible);
        case 2: return CopierPiece(1, {v[3], t[3], t[2], v[2]}, cible);
        case 3: return CopierPiece(2, {v[1], v[2], t[2], t[1]}, cible);
        case 4: return CopierPiece(2, {t[2], rb, t[1]}, cible);
        case 5: return CopierPiece(3, {v[0], v[1], t[1], t[0]}, cible);
        default: return;
    }
}

void CGroupePuitsDeLumiereDeuxPans::CopierSurfaceVitree(int i, CPlan* cible) const {
    CPoint3D v[4], t[4], ra, rb;
    // This also holds for the faces copied whole below: without both gables nothing is copied.
    if (!cible || !Points(v, t, ra, rb)) return;
    switch (i) {
        case 0: return CopierPiece(0, {v[0], v[3], t[3], t[0]}, cible);
        case 1: return CopierPiece(0, {ra, t[3], t[0]}, cible);
        case 3: return CopierPiece(2, {v[1], t[1], t[2], v[2]}, cible);
        case 4: return CopierPiece(2, {t[2], t[1], rb}, cible);
        case 2:
        case 5:
        case 6:
        case 7: {
            // Faces 1, 3, 4 and 5 as they are.
            const int face = i == 2 ? 1 : i == 5 ? 3 : i - 2;
            // Index 2 gives face 1, 5 gives face 3, and i - 2 turns 6 and 7 into the slopes 4 and
            // 5. These faces have four corners and need no splitting.
            if (const CPlan* f = GetFace(face)) cible->CopierGeometrie(*f);
            return;
        }
        default: return;
    }
}

// --- Drawing

void CGroupePuitsDeLumiereDeuxPans::SegmentsGrilles(bool bords,
                                                    std::vector<std::pair<CPoint3D, CPoint3D>>& segments) const {
    // Slope 4 runs R0-R1 along the ridge, slope 5 up the slope: NbX always divides eaves to ridge.
    if (const CPlan* face = GetFace(4)) SegmentsGrille(*face, m_NbY, m_NbX, bords, segments);
    // With NbX 2 and NbY 6, face 4 is passed 6 then 2 and face 5 is passed 2 then 6, so both
    // slopes get the same division.
    if (const CPlan* face = GetFace(5)) SegmentsGrille(*face, m_NbX, m_NbY, bords, segments);
}

int CGroupePuitsDeLumiereDeuxPans::Dessiner() { return DessinerBloc(kNbFacesPuitsDeuxPans, true); }

int CGroupePuitsDeLumiereDeuxPans::Dessiner3D() const { return DessinerContours(true, kNbFacesPuitsDeuxPans, true); }

int CGroupePuitsDeLumiereDeuxPans::DessinerSerie2D() const {
    return DessinerContours(false, kNbFacesPuitsDeuxPans, true);
}
