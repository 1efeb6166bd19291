/*
 * Turns three points into a triangular screen, and computes the enclosing rectangle used for both
 * triangles and trapezoids. The vertices are a copy of the defining points, so reading and moving
 * the points are followed by ConstruireSommets.
 */
#include "model/geometrie/CPlanEcranTriangulaire.h"

#include <array>

#include "cad/CadTypes.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

int RectangleRepereSurCote(const CPoint3D& v0, const CPoint3D& v1, const CPoint3D& v2, const CPoint3D& a,
                           CCoinsPlan& coins) {
    const CadPoint3D u = Cad(v1) - Cad(v0);
    // Dividing the projections by the squared length gives t1 and t2 as fractions of the side
    // V0-V1, so no square root is needed.
    const double carre = Scalaire(u, u);
    if (carre == 0.0) return -1;   // no side to build on

    // Corners 0 and 3 on the side of V0, stretched back when a projects before V0.
    const double t1 = Scalaire(Cad(a) - Cad(v0), u) / carre;
    // With V0 (0, 0, 0), V1 (4, 0, 0) and a = (-2, 0, 3), t1 is -0.5: corner 0 moves back to (-2,
    // 0, 0) and corner 3 is a itself.
    const CPoint3D c0 = t1 > 0 ? v0 : Point(Cad(v0) + t1 * u);
    const CPoint3D c3 = t1 > 0 ? Point(Cad(a) - t1 * u) : a;
    // Corners 1 and 2 on the side of V1, stretched on when v2 projects past V1.
    const double t2 = Scalaire(Cad(v2) - Cad(v1), u) / carre;
    // With v2 = (6, 0, 3) on the same side, t2 is 0.5: corner 1 moves on to (6, 0, 0) and corner 2
    // is v2. When t2 is negative, subtracting it pushes corner 2 forward until it is square above
    // V1.
    const CPoint3D c1 = t2 >= 0 ? Point(Cad(v1) + t2 * u) : v1;
    const CPoint3D c2 = t2 >= 0 ? v2 : Point(Cad(v2) - t2 * u);
    coins = {c0, c1, c2, c3};
    return 1;
}

CPlanEcranTriangulaire::CPlanEcranTriangulaire() = default;

CPlanEcranTriangulaire::CPlanEcranTriangulaire(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    : CPlanEcran(a, b, c) {
    ConstruireSommets();
}

CPlanEcranTriangulaire::CPlanEcranTriangulaire(const CPlanEcranTriangulaire& autre) : CPlanEcran(autre) {
    ConstruireSommets();
}

// --- Record

int CPlanEcranTriangulaire::Ecrire(FILE* fichier) {
    EcrireDebutEcran(fichier);
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanEcranTriangulaire::Lire(FILE* fichier) {
    if (LireDebutEcran(fichier) != 1 || !FinEnregistrement(fichier)) return -1;
    ConstruireSommets();
    return 1;
}

bool CPlanEcranTriangulaire::EstCalculable() const {
    // Without a current project the screen counts as calculable.
    return !(ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE);
}

// --- Geometry

int CPlanEcranTriangulaire::ConstruireSommets() {
    const std::array<CPoint3D, 3> sommets = {p1, p2, p3};
    SetSommets(sommets);
    return 1;
}

int CPlanEcranTriangulaire::GetRectangleRepere(CCoinsPlan& coins) const {
    if (GetNbSommets() != 3) return -1;
    const std::vector<CPoint3D>& v = GetSommets();
    // V2 is the neighbour of both V0 and V1, so it is passed twice and corners 2 and 3 get the
    // same offset from the side.
    return RectangleRepereSurCote(v[0], v[1], v[2], v[2], coins);
}

void CPlanEcranTriangulaire::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The points move before the rebuild, which reads them.
    TransformerPoints(M, T, pivot);
    ConstruireSommets();
    TransformerSurfacesEtProfiles(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CPlanEcranTriangulaire::Cloner() const {
    auto copie = std::make_unique<CPlanEcranTriangulaire>(*this);
    ClonerSurfacesEtProfiles(*copie);
    return copie;
}
