/*
 * Builds, saves, reads back and draws a skylight with a four-walled shaft on one side of an
 * opening and glazing on the other. CreerFaces derives nine faces from the opening, the two
 * heights and the room plane; labels, wall and glazing copies, grids and the building test rely on
 * the order of those faces and of their vertices. The setters change only the stored number, so
 * the faces keep their shape until they are built again. Lire therefore stores the numbers, builds
 * the faces, and only then reads each face's own part.
 */
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"

#include <cmath>

#include "core/CLangue.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

// A far end on the roof plane itself is lowered this much so that the shaft keeps a depth.
constexpr double kRetraitFond = 0.001;

// Indexed by face number, so the order must follow CreerFaces: walls 0 to 3, top 4, band sides 5
// to 8.
constexpr const char* kClesFacesCheminee[kNbFacesPuitsCheminee] = {
    "LIB_FacePuitsDeLumiereAvant",          "LIB_FacePuitsDeLumiereDroite",
    "LIB_FacePuitsDeLumiereArriere",        "LIB_FacePuitsDeLumiereGauche",
    "LIB_FacePuitsDeLumiereBandeauDessus",  "LIB_FacePuitsDeLumiereBandeauAvant",
    "LIB_FacePuitsDeLumiereBandeauDroit",   "LIB_FacePuitsDeLumiereBandeauArriere",
    "LIB_FacePuitsDeLumiereBandeauGauche",
};

}  // namespace

int NombreFacesPuitsCheminee() { return kNbFacesPuitsCheminee; }
int NombreParoisPuitsCheminee() { return CGroupePuitsDeLumiere::kNbParois; }

void LibelleFacePuitsCheminee(int face, std::string& libelle) { LibelleFaceSelonCles(kClesFacesCheminee, kNbFacesPuitsCheminee, face, libelle); }
void LibelleFaceInterieurePuitsCheminee(int face, std::string& libelle) {
    LibelleFacePuitsCheminee(face, libelle);
    AjouterCoteLibelle(libelle, false);
}
void LibelleFaceExterieurePuitsCheminee(int face, std::string& libelle) {
    LibelleFacePuitsCheminee(face, libelle);
    AjouterCoteLibelle(libelle, true);
}

CGroupePuitsDeLumiereCheminee::CGroupePuitsDeLumiereCheminee() : CGroupePuitsDeLumiere(kNbFacesPuitsCheminee) {}

// A member left out of this list would silently take its default of 0 in the copy, and Cloner
// would hand that on.
CGroupePuitsDeLumiereCheminee::CGroupePuitsDeLumiereCheminee(const CGroupePuitsDeLumiereCheminee& autre)
    : CGroupePuitsDeLumiere(autre),
      m_HauteurPuits(autre.m_HauteurPuits),
      m_HauteurBandeau(autre.m_HauteurBandeau),
      m_NbX(autre.m_NbX),
      m_NbY(autre.m_NbY),
      m_NbXBandeau(autre.m_NbXBandeau),
      m_NbYBandeau(autre.m_NbYBandeau) {}

std::unique_ptr<CEntiteGraphique> CGroupePuitsDeLumiereCheminee::Cloner() const {
    return std::make_unique<CGroupePuitsDeLumiereCheminee>(*this);
}

// --- Record

int CGroupePuitsDeLumiereCheminee::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CGroupePuitsDeLumiere::Ecrire(fichier);
    // Lire takes the fields in this same order, so a new field must be added at the same place in
    // both methods.
    std::fprintf(fichier, "%lf\t%lf\t", m_HauteurPuits, m_HauteurBandeau);
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", m_NbX, m_NbY, m_NbXBandeau, m_NbYBandeau);
    std::fprintf(fichier, "%d\t", NombreEntites());
    for (CEntiteGraphique* face : Entites()) face->Ecrire(fichier);
    std::fputs("\n", fichier);
    // The stream's error flag stays set once raised, so one test here covers the writes above.
    return std::ferror(fichier) ? -1 : 1;
}

int CGroupePuitsDeLumiereCheminee::Lire(FILE* fichier) {
    if (CGroupePuitsDeLumiere::Lire(fichier) != 1) return -1;
    double hauteur = 0, bandeau = 0;
    int n[4] = {0, 0, 0, 0};
    if (!LireReelEnregistrement(fichier, hauteur) || !LireReelEnregistrement(fichier, bandeau)) return -1;
    // The numbers go into locals first: a malformed field or a negative count leaves the old
    // heights and counts untouched.
    for (int& v : n)
        if (!LireEntierEnregistrement(fichier, v) || v < 0) return -1;
    m_HauteurPuits = hauteur;
    m_HauteurBandeau = bandeau;
    m_NbX = n[0];
    m_NbY = n[1];
    m_NbXBandeau = n[2];
    m_NbYBandeau = n[3];
    // The faces must exist before their own parts are read into them, and their shape depends on
    // the heights just stored.
    if (ConstruireGeometrie() != 1) return -1;
    int nombre = 0;
    // The exact count keeps GetFace(i) within the nine faces just built.
    if (!LireEntierEnregistrement(fichier, nombre) || nombre != kNbFacesPuitsCheminee) return -1;
    for (int i = 0; i < nombre; ++i)
        if (GetFace(i)->Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

// --- Geometry

std::vector<std::unique_ptr<CPlan>> CGroupePuitsDeLumiereCheminee::CreerFaces() {
    CPoint3D v[4], n;
    if (!SommetsOuverture(v, n)) return {};
    const CBatiment* batiment = ProjetCourant ? ProjetCourant->GetBatiment() : nullptr;
    const CPlanDuLocal* plan = GetPlanDuLocal();
    // Without a project, a building or a room plane this is false, and the shaft is shifted along
    // n instead.
    const bool toiture = batiment && plan && batiment->EstPlanDeToiture(plan);
    CPoint3D s[4], b[4];
    for (int k = 0; k < 4; ++k) {
        if (toiture) {
            // On a roof m_HauteurPuits is a z coordinate, not a length: opening corners at z 3 and
            // z 4 with a value of 2.5 both get a far end at z 2.5, so the far end is horizontal
            // even under a slope.
            s[k] = CPoint3D(v[k].x, v[k].y, m_HauteurPuits);
            // Tested corner by corner: only a corner that coincides with its opening point goes
            // down, the others stay at m_HauteurPuits.
            if (s[k] == v[k]) s[k].z = m_HauteurPuits - kRetraitFond;
        } else {
            s[k] = CPoint3D(v[k].x - m_HauteurPuits * n.x, v[k].y - m_HauteurPuits * n.y, v[k].z - m_HauteurPuits * n.z);
        }
        // The band goes along n and the shaft off a roof against it. With n = (0, 0, 1), a corner
        // at z 3, a shaft of 2.5 and a band of 0.5, s is at z 0.5 and b at z 3.5.
        b[k] = CPoint3D(v[k].x + m_HauteurBandeau * n.x, v[k].y + m_HauteurBandeau * n.y,
                        v[k].z + m_HauteurBandeau * n.z);
    }
    std::vector<std::unique_ptr<CPlan>> faces;
    faces.push_back(NouvelleFace({s[1], s[0], v[0], v[1]}));
    faces.push_back(NouvelleFace({s[0], s[3], v[3], v[0]}));
    faces.push_back(NouvelleFace({s[2], v[2], v[3], s[3]}));
    faces.push_back(NouvelleFace({s[1], v[1], v[2], s[2]}));
    faces.push_back(NouvelleFace({b[0], b[3], b[2], b[1]}));
    faces.push_back(NouvelleFace({v[1], v[0], b[0], b[1]}));
    faces.push_back(NouvelleFace({v[0], v[3], b[3], b[0]}));
    faces.push_back(NouvelleFace({v[2], b[2], b[3], v[3]}));
    faces.push_back(NouvelleFace({v[1], b[1], b[2], v[2]}));
    return faces;
}

bool CGroupePuitsDeLumiereCheminee::EstDansBatiment() const {
    // A placement on a roof never moves the far end, which stays at its height under the
    // opening: the opening itself must still stand on its plane.
    if (!RepereDansPlanDuLocal()) return false;
    const CPlan* f0 = GetFace(0);
    const CPlan* f1 = GetFace(1);
    const CPlan* f2 = GetFace(2);
    if (!f0 || !f1 || !f2) return false;
    // Rebuilds the far end as S1 S2 S3 S0 from the walls' vertices, so changing the vertex order
    // of faces 0 to 2 in CreerFaces means changing the indices here.
    CPlan fond;
    const std::vector<CPoint3D> s = {f0->GetSommets()[0], f2->GetSommets()[0], f1->GetSommets()[1],
                                     f1->GetSommets()[0]};
    fond.SetSommets(s);
    return fond.EstDansBatiment();
}

void CGroupePuitsDeLumiereCheminee::CopierSurfaceParoi(int i, CPlan* cible) const {
    const CPlan* face = GetFace(i);
    if (!cible || !face || i >= kNbParois || face->GetNbSommets() != 4) return;
    cible->CopierGeometrie(*face);
    const std::vector<CPoint3D>& p = face->GetSommets();
    // Keeping vertex 0 and reversing the rest flips the winding: wall 0, S1 S0 V0 V1, becomes S1
    // V1 V0 S0. It comes after CopierGeometrie so that the new order is the one that stays.
    const std::vector<CPoint3D> s = {p[0], p[3], p[2], p[1]};
    cible->SetSommets(s);
}

void CGroupePuitsDeLumiereCheminee::CopierSurfaceVitree(int i, CPlan* cible) const {
    // Without a band the limit is 1, so asking for a band side leaves the target as it was.
    if (!cible || i < 0 || i >= NombreSurfacesVitrees()) return;
    if (const CPlan* face = GetFaceVitree(i)) cible->CopierGeometrie(*face);
}

// --- Drawing

void CGroupePuitsDeLumiereCheminee::SegmentsGrilles(bool bords,
                                                    std::vector<std::pair<CPoint3D, CPoint3D>>& segments) const {
    // Spacings along R0-R1 and R0-R3 of each glazed face.
    const int comptes[5][2] = {
        {m_NbY, m_NbX}, {m_NbXBandeau, m_NbYBandeau}, {m_NbXBandeau, m_NbYBandeau},
        {m_NbYBandeau, m_NbXBandeau}, {m_NbYBandeau, m_NbXBandeau},
    };
    // The pairs are swapped where a face's first edge changes direction: face 5 starts along the
    // opening (V1 to V0), face 7 starts up the band (V2 to B2).
    for (int j = 0; j < 5; ++j)
        if (const CPlan* face = GetFaceVitree(j)) SegmentsGrille(*face, comptes[j][0], comptes[j][1], bords, segments);
}

int CGroupePuitsDeLumiereCheminee::Dessiner() {
    // The walls come first in the face order, so a count of 4 is enough to stop before the
    // glazing.
    if (ProjetCourantAcoustique()) return DessinerBloc(kNbParois, false);
    return DessinerBloc(kNbFacesPuitsCheminee, true);
}

int CGroupePuitsDeLumiereCheminee::Dessiner3D() const {
    return ProjetCourantAcoustique() ? DessinerContours(true, kNbParois, false)
                                     : DessinerContours(true, kNbFacesPuitsCheminee, true);
}

int CGroupePuitsDeLumiereCheminee::DessinerSerie2D() const {
    return ProjetCourantAcoustique() ? DessinerContours(false, kNbParois, false)
                                     : DessinerContours(false, kNbFacesPuitsCheminee, true);
}
