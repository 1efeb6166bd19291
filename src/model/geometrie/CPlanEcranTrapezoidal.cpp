/*
 * Adds a fourth defining point to the three of the screen base and derives a four-vertex outline
 * from them. Since p4 belongs to this class, copying, the record and the transformation each
 * handle it beside the base's points, then rebuild the vertices. The reference rectangle is
 * computed from those vertices by the function shared with the triangular screen.
 */
#include "model/geometrie/CPlanEcranTrapezoidal.h"

#include <array>
#include <span>

#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

constexpr int kNbSommetsTrapeze = 4;

}  // namespace

CPlanEcranTrapezoidal::CPlanEcranTrapezoidal() { SetNbSommets(kNbSommetsTrapeze); }

CPlanEcranTrapezoidal::CPlanEcranTrapezoidal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c,
                                             const CPoint3D& d)
    : CPlanEcran(a, b, c), p4(d) {
    ConstruireSommets();
}

CPlanEcranTrapezoidal::CPlanEcranTrapezoidal(const CPlanEcranTrapezoidal& autre) : CPlanEcran(autre), p4(autre.p4) {
    ConstruireSommets();
}

// --- Record

int CPlanEcranTrapezoidal::Ecrire(FILE* fichier) {
    EcrireDebutEcran(fichier, std::span<const CPoint3D>(&p4, 1));
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanEcranTrapezoidal::Lire(FILE* fichier) {
    // A local receives the point, so p4 changes only once the whole record is accepted.
    CPoint3D quatrieme = p4;
    if (LireDebutEcran(fichier, std::span<CPoint3D>(&quatrieme, 1)) != 1 || !FinEnregistrement(fichier)) return -1;
    p4 = quatrieme;
    ConstruireSommets();
    return 1;
}

bool CPlanEcranTrapezoidal::EstCalculable() const {
    return !(ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE);
}

// --- Geometry

int CPlanEcranTrapezoidal::ConstruireSommets() {
    // p4 comes before p3 so that the outline doesn't cross itself.
    const std::array<CPoint3D, kNbSommetsTrapeze> sommets = {p1, p2, p4, p3};
    SetSommets(sommets);
    return 1;
}

int CPlanEcranTrapezoidal::GetRectangleRepere(CCoinsPlan& coins) const {
    if (GetNbSommets() != kNbSommetsTrapeze) return -1;
    const std::vector<CPoint3D>& v = GetSommets();
    // For vertices (0, 0, 0), (6, 0, 0), (4, 0, 2), (1, 0, 2), corners 0 and 1 stay on V0 and V1,
    // and the upper ones become (6, 0, 2) and (0, 0, 2).
    return RectangleRepereSurCote(v[0], v[1], v[2], v[3], coins);
}

void CPlanEcranTrapezoidal::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    TransformerPoints(M, T, pivot);
    // TransformerPoints can't reach this private point; left behind, it would distort the rebuilt
    // outline.
    p4.Transformer(M, T, pivot);
    ConstruireSommets();
    TransformerSurfacesEtProfiles(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CPlanEcranTrapezoidal::Cloner() const {
    auto copie = std::make_unique<CPlanEcranTrapezoidal>(*this);
    ClonerSurfacesEtProfiles(*copie);
    return copie;
}
