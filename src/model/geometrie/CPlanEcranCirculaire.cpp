/*
 * Turns three defining points into a flat polygon close to a circle, and tells the lighting
 * calculation which cells it covers and which rectangle carries its grid. The points are the only
 * stored shape: construction from points, copying, reading and transformation each call
 * ConstruireSommets, so the vertices follow them. The base's point setters do not, so a caller
 * that uses them must rebuild the vertices itself.
 */
#include "model/geometrie/CPlanEcranCirculaire.h"

#include <cmath>
#include <numbers>

#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

// p + a u + b w
CPoint3D Combiner(const CPoint3D& p, double a, const CPoint3D& u, double b, const CPoint3D& w) {
    return {p.x + a * u.x + b * w.x, p.y + a * u.y + b * w.y, p.z + a * u.z + b * w.z};
}

double Carre(const CPoint3D& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

CPlanEcranCirculaire::CPlanEcranCirculaire() = default;

CPlanEcranCirculaire::CPlanEcranCirculaire(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    : CPlanEcran(a, b, c) {
    ConstruireSommets();
}

CPlanEcranCirculaire::CPlanEcranCirculaire(const CPlanEcranCirculaire& autre) : CPlanEcran(autre) {
    // Rebuilding gives 20 vertices even when the source was default-constructed and still had the
    // base's 3.
    ConstruireSommets();
}

// --- Record

int CPlanEcranCirculaire::Ecrire(FILE* fichier) {
    EcrireDebutEcran(fichier);
    std::fputs("\n", fichier);
    // The stream's error flag stays set once raised, so this one test covers the writes above too.
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanEcranCirculaire::Lire(FILE* fichier) {
    if (LireDebutEcran(fichier) != 1 || !FinEnregistrement(fichier)) return -1;
    ConstruireSommets();
    return 1;
}

bool CPlanEcranCirculaire::EstCalculable() const { return !ProjetCourantAcoustique(); }

// --- Geometry

int CPlanEcranCirculaire::ConstruireSommets() {
    // p1 + cos(a) U + sin(a) W: the radius |U| times the unit directions U / |U| and W / |U|,
    // without dividing by a radius that may be 0.
    const double pas = 2.0 * std::numbers::pi / kNbSommetsCercle;
    const CPoint3D u = Moins(p2, p1);
    const CPoint3D w = Moins(p3, p1);
    CPoint3D sommets[kNbSommetsCercle];
    for (int i = 0; i < kNbSommetsCercle; ++i)
        sommets[i] = Combiner(p1, std::cos(i * pas), u, std::sin(i * pas), w);
    SetSommets(sommets);
    return 1;
}

bool CPlanEcranCirculaire::ContientCellule(const CCoinsPlan& coins) const {
    const CPoint3D milieu((coins[0].x + coins[2].x) / 2, (coins[0].y + coins[2].y) / 2,
                          (coins[0].z + coins[2].z) / 2);
    // Squared distances compare like distances and need no root. With p1 at the origin and p2 at
    // (2, 0, 0), a middle at (1, 1, 0) gives 2 < 4 and counts; one at (0, 2, 0) gives 4 < 4 and
    // does not.
    return Carre(Moins(milieu, p1)) < Carre(Moins(p2, p1));
}

int CPlanEcranCirculaire::GetRectangleRepere(CCoinsPlan& coins) const {
    const CPoint3D u = Moins(p2, p1);
    const CPoint3D w = Moins(p3, p1);
    coins = {Combiner(p1, -1, u, -1, w), Combiner(p1, 1, u, -1, w), Combiner(p1, 1, u, 1, w),
             Combiner(p1, -1, u, 1, w)};
    return 1;
}

void CPlanEcranCirculaire::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    TransformerPoints(M, T, pivot);
    ConstruireSommets();
    TransformerSurfacesEtProfiles(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CPlanEcranCirculaire::Cloner() const {
    auto copie = std::make_unique<CPlanEcranCirculaire>(*this);
    ClonerSurfacesEtProfiles(*copie);
    return copie;
}
