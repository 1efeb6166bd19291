#include "model/geometrie/CPlanEcranCylindrique.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "cad/CadBase.h"
#include "cad/CadTypes.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatiment.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/NiveauxCartographie.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

// The vector at unit length, or null when it has none.
CadPoint3D Unitaire(const CadPoint3D& v) {
    // A null vector comes back null instead of being divided by 0, so a degenerate tube collapses
    // onto its axis or a segment and its coordinates remain numbers.
    const double longueur = Norme(v);
    return longueur > 0.0 ? (1.0 / longueur) * v : CadPoint3D{};
}

// Facet i as a polygon: top i, top i+1, bottom i+1, bottom i.
std::vector<CPoint3D> Facette(const std::vector<CPoint3D>& bas, const std::vector<CPoint3D>& haut, size_t i) {
    // The modulo closes the tube: with 20 points, facet 19 joins points 19 and 0. The rings must
    // not be empty and must have equal lengths.
    const size_t suivant = (i + 1) % bas.size();
    return {haut[i], haut[suivant], bas[suivant], bas[i]};
}

}  // namespace

CPlanEcranCylindrique::CPlanEcranCylindrique() = default;

CPlanEcranCylindrique::CPlanEcranCylindrique(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    : CPlanEcran(a, b, c) {
    ConstruireSommets();
}

CPlanEcranCylindrique::CPlanEcranCylindrique(const CPlanEcranCylindrique& autre) : CPlanEcran(autre) {
    ConstruireSommets();
}

// --- Record

int CPlanEcranCylindrique::Ecrire(FILE* fichier) {
    EcrireDebutEcran(fichier);
    std::fputs("\n", fichier);
    return std::ferror(fichier) ? -1 : 1;
}

int CPlanEcranCylindrique::Lire(FILE* fichier) {
    if (LireDebutEcran(fichier) != 1 || !FinEnregistrement(fichier)) return -1;
    ConstruireSommets();
    return 1;
}

bool CPlanEcranCylindrique::EstCalculable() const {
    // Without a current project the screen counts.
    return !(ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE);
}

// --- Geometry

int CPlanEcranCylindrique::ConstruireSommets() {
    // These three vertices are the defining points, not an outline of the tube. Whatever needs the
    // real surface has to go through CalculerFacettes, which is why the box, the drawing and the
    // building tests are overridden here.
    const std::array<CPoint3D, 3> points = {p1, p2, p3};
    SetSommets(points);
    return 1;
}

// Fills both rings with k points, haut[i] being bas[i] moved by the axis. With p1 at the origin,
// p2 = (2, 0, 0), p3 = (0, 0, 3) and k = 4, u is (1, 0, 0) and w is (0, 1, 0); bas is (2, 0, 0),
// (0, 2, 0), (-2, 0, 0), (0, -2, 0), and haut the same at z = 3. Returns k, or 0 with both rings
// empty when k is not positive.
int CPlanEcranCylindrique::CalculerFacettes(std::vector<CPoint3D>& bas, std::vector<CPoint3D>& haut, int k) const {
    bas.clear();
    haut.clear();
    if (k <= 0) return 0;
    const CadPoint3D centre = Cad(p1);
    const CadPoint3D rayon = Cad(p2) - centre;
    const CadPoint3D axe = Cad(p3) - centre;
    const double r = Norme(rayon);
    const CadPoint3D u = Unitaire(rayon);
    // The order axis x u fixes the direction in which facets are numbered; GetRectangleRepere
    // unrolls the tube in the same direction, so the two must change together.
    const CadPoint3D w = Unitaire(Vectoriel(axe, u));

    bas.reserve(static_cast<size_t>(k));
    haut.reserve(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / k;
        const CadPoint3D p = centre + (r * std::cos(angle)) * u + (r * std::sin(angle)) * w;
        bas.push_back(Point(p));
        haut.push_back(Point(p + axe));
    }
    return k;
}

bool CPlanEcranCylindrique::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    if (!batiment) return CEntiteGraphique::EstDansBatiment();
    std::vector<CPoint3D> bas, haut;
    CalculerFacettes(bas, haut, kNbFacettes);
    // The vertex list would test only a triangle through the tube, so both end discs and then each
    // side facet are tested; the first one that fails settles the answer.
    if (!batiment->ContientPolygone(haut) || !batiment->ContientPolygone(bas)) return false;
    for (size_t i = 0; i < bas.size(); ++i)
        if (!batiment->ContientPolygone(Facette(bas, haut, i))) return false;
    return true;
}

// Not the negation of EstDansBatiment: here every face must pass the exclusion test, so a single
// face that fails it gives false.
bool CPlanEcranCylindrique::EstHorsBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    if (!batiment) return CEntiteGraphique::EstHorsBatiment();
    std::vector<CPoint3D> bas, haut;
    CalculerFacettes(bas, haut, kNbFacettes);
    if (!batiment->ExclutPolygone(haut) || !batiment->ExclutPolygone(bas)) return false;
    for (size_t i = 0; i < bas.size(); ++i)
        if (!batiment->ExclutPolygone(Facette(bas, haut, i))) return false;
    return true;
}

// The vertex list holds the defining points, so it is rebuilt with them; and what stands on
// the tube moves with it, as on every other screen, instead of being left behind.
void CPlanEcranCylindrique::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    TransformerPoints(M, T, pivot);
    ConstruireSommets();
    TransformerSurfacesEtProfiles(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CPlanEcranCylindrique::Cloner() const {
    auto copie = std::make_unique<CPlanEcranCylindrique>(*this);
    ClonerSurfacesEtProfiles(*copie);
    return copie;
}

// Encloses the square circumscribed about each end ring, eight corners in all. The box always
// contains the tube but can exceed it: with a radius of 1 and p2 on the diagonal between x and y
// of a vertical tube, the corners reach 1.41 from the axis.
int CPlanEcranCylindrique::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    const CadPoint3D centre = Cad(p1);
    const CadPoint3D u = Cad(p2) - centre;
    const CadPoint3D h = Cad(p3) - centre;
    const CadPoint3D w = Norme(u) * Unitaire(Vectoriel(h, u));

    // The limits start inverted so that the first corner replaces both.
    min = CPoint3D(kBorneBoite, kBorneBoite, kBorneBoite);
    max = CPoint3D(-kBorneBoite, -kBorneBoite, -kBorneBoite);
    for (const CadPoint3D& base : {centre, centre + h})
        for (double su : {-1.0, 1.0})
            for (double sw : {-1.0, 1.0}) {
                const CadPoint3D c = base + su * u + sw * w;
                min = CPoint3D(std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z));
                max = CPoint3D(std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z));
            }
    return 1;
}

// Unrolls the tube into a flat rectangle that starts at the generator line through p2; its width
// is the circumference and its height the axis. With p1 at the origin, p2 = (2, 0, 0) and p3 = (0,
// 0, 3), n is (0, 1, 0) and the corners are (2, 0, 0), (2, 12.57, 0), (2, 12.57, 3) and (2, 0, 3).
// A null radius, or an axis that is null or parallel to it, returns -1 and leaves coins as it was.
int CPlanEcranCylindrique::GetRectangleRepere(CCoinsPlan& coins) const {
    const CadPoint3D u = Cad(p2) - Cad(p1);
    const CadPoint3D v = Cad(p3) - Cad(p1);
    const CadPoint3D normale = Vectoriel(u, v);
    if (Norme(normale) == 0.0) return -1;   // no tube to unroll
    const CadPoint3D n = (-1.0 / Norme(normale)) * normale;
    const CadPoint3D debut = Cad(p2);
    const CadPoint3D fin = debut + (2.0 * std::numbers::pi * Norme(u)) * n;
    coins = {p2, Point(fin), Point(fin + v), Point(debut + v)};
    return 1;
}

// --- Drawing

int CPlanEcranCylindrique::Dessiner() {
    if (!BaseDessin) return 1;
    EffacerDessin();

    // Both rings and the generator lines, gathered into the entity's block.
    std::vector<CPoint3D> bas, haut;
    CalculerFacettes(bas, haut, kNbFacettes);
    std::vector<CadPoint3D> anneauBas, anneauHaut;
    for (const CPoint3D& p : bas) anneauBas.push_back(Cad(p));
    for (const CPoint3D& p : haut) anneauHaut.push_back(Cad(p));
    std::vector<CadHandle> membres = {BaseDessin->CreerPolyligne(9, anneauBas), BaseDessin->CreerPolyligne(9, anneauHaut)};
    for (size_t i = 0; i < bas.size(); ++i) membres.push_back(BaseDessin->CreerLigne(anneauBas[i], anneauHaut[i]));

    const std::string nom = GetNom();
    // The members carry drawing coordinates, so the block's base point and the insertion are both
    // at the origin with scale 1; any other value would displace the tube.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    SetEntiteDessin(insertion);

    if (EstCalculable()) {
        BaseDessin->SetCalqueEntite(insertion, kCalqueEcran);
        CHandlesVues labels = {};
        AjouterLabel(nom, kBaseLabelEcran, 0, (p1.x + p3.x) / 2, (p1.y + p3.y) / 2, (p1.z + p3.z) / 2,
                     kFacteurHauteurLabel, &labels);
        SetLabels(labels);
    } else {
        BaseDessin->SetCalqueEntite(insertion, kCalqueEcranNonCalcule);
    }
    BaseDessin->AjouterEntite(insertion);
    return 1;
}

namespace {

// Uses the same facet count as Dessiner, so the 3D outline has the same generator lines as the CAD
// drawing.
void TracerTube3D(const CPlanEcranCylindrique& ecran) {
    std::vector<CPoint3D> bas, haut;
    ecran.CalculerFacettes(bas, haut, CPlanEcranCylindrique::kNbFacettes);
    TracerPolygone3D(bas);
    TracerPolygone3D(haut);
    for (size_t i = 0; i < bas.size(); ++i) TracerLigne3D(bas[i], haut[i]);
}

}  // namespace

int CPlanEcranCylindrique::Dessiner3D() const {
    SetStylo3D(EstCalculable() ? kCouleurNoir : kCouleurRouge, 1, 0);
    TracerTube3D(*this);
    return 1;
}

int CPlanEcranCylindrique::Dessiner3DSelection() const {
    SetStylo3D(kCouleurNoir, 2, 0);
    TracerTube3D(*this);
    return 1;
}

int CPlanEcranCylindrique::DessinerSerie2D() const {
    SetCouleurSerie(EstCalculable() ? kCouleurNoir : kCouleurRouge);
    std::vector<CPoint3D> bas, haut;
    CalculerFacettes(bas, haut, kNbFacettes);
    AjouterPolygoneSerie(bas);
    AjouterPolygoneSerie(haut);
    for (size_t i = 0; i < bas.size(); ++i) AjouterSegmentSerie(bas[i], haut[i]);
    return 1;
}

// The face is ignored and the whole screen selected. The base's face highlight moves the outline
// along its normal, and here the vertex list is no outline.
int CPlanEcranCylindrique::Selectionner(int /*face*/) { return CPlan::Selectionner(-1); }

int CPlanEcranCylindrique::Deselectionner(int /*face*/) { return CPlan::Deselectionner(-1); }

// --- Lighting

int CPlanEcranCylindrique::DessinerGrilleEclairement(int /*face*/) const {
    // The one face of the tube carries its grid on face 0's property.
    const CProprieteEclairage* propriete = GetProprieteEclairage(0);
    if (!propriete) return -1;
    const int nx = propriete->GetNX();
    const int ny = propriete->GetNY();
    std::vector<CPoint3D> bas, haut;
    // One generator line per column of the grid: ny counts around the tube and nx up it. With ny
    // at 0 or below the rings are empty and the loop does not run.
    CalculerFacettes(bas, haut, ny);
    SetCouleurSerie(kCouleurGrilleEclairage);
    // Generator line i, then its rungs to line i + 1; the last line and the top edge stay
    // undrawn, as the grid's columns end there.
    for (int i = 0; i + 1 < ny; ++i) {
        AjouterSegmentSerie(bas[i], haut[i]);
        for (int j = 0; j < nx; ++j) {
            // The cast prevents an integer division, which would put every rung at the bottom.
            // With nx = 4 the rungs stand at 0, 1/4, 1/2 and 3/4 of the height.
            const double t = static_cast<double>(j) / nx;
            const CadPoint3D debut = Cad(bas[i]) + t * (Cad(haut[i]) - Cad(bas[i]));
            const CadPoint3D fin = Cad(bas[i + 1]) + t * (Cad(haut[i + 1]) - Cad(bas[i + 1]));
            AjouterSegmentSerie(Point(debut), Point(fin));
        }
    }
    return 1;
}

int CPlanEcranCylindrique::DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                                                TypeAffichageEclairage affichage) {
    // The grids the map needs, and those to smooth.
    std::vector<CNiveauxEclairage*> lissees;
    // Stays null for a daylight factor display, or when the face has no grid; the method then
    // returns -1 before any smoothing, so no smoothed layer is left behind.
    CNiveauxEclairage* reference = nullptr;
    if (type == ECLAIRAGE_ARTIFICIEL) {
        reference = GetNiveauxEclairage(face);
        if (reference) lissees.push_back(reference);
    } else if (type == ECLAIRAGE_NATUREL && affichage != AFFICHAGE_FACTEUR_LUMIERE_JOUR) {
        reference = GetNiveauxEclairageNaturel(0, face);
        for (int k = 0; k < kNbComposantesTotal; ++k)
            if (CNiveauxEclairage* grille = GetNiveauxEclairageNaturel(k, face)) lissees.push_back(grille);
    }
    if (!reference) return -1;

    // Rows up the tube and facets around it: those of the grid, or of its smoothed layer.
    int lignes = 0, nbFacettes = 0;
    // When neither branch applies, because smoothing is off and face 0 has no property, both
    // counts stay 0: nothing is coloured and the result is still 1.
    if (lisse) {
        lignes = reference->GetNbXLisse();
        nbFacettes = reference->GetNbYLisse();
        for (CNiveauxEclairage* grille : lissees) grille->Lisser(saisi);
    } else if (const CProprieteEclairage* propriete = GetProprieteEclairage(0)) {
        lignes = propriete->GetNX();
        nbFacettes = propriete->GetNY();
    }

    std::vector<CPoint3D> bas, haut;
    const int k = CalculerFacettes(bas, haut, nbFacettes);
    if (k > 0) {
        // Facets are counted from the one with the largest positive x, so that each half of the
        // tube shown in a side projection is the half seen from that side.
        int s = 0;
        double plusGrandX = 0.0;
        for (int i = 0; i < k; ++i)
            if (bas[i].x > plusGrandX) {
                plusGrandX = bas[i].x;
                s = i;
            }
        // Colours facets debut to fin - 1 counted from s, wrapping past the end: with k = 20 and s
        // = 18, the range 0 to 5 covers facets 18, 19, 0, 1 and 2.
        auto dessiner = [&](int debut, int fin) {
            for (int m = debut; m < fin; ++m)
                DessinerCartographieFacette((m + s) % k, bas, haut, lignes, face, lisse, saisi, type, affichage);
        };
        switch (GetPlanProjection()) {
            case 2: dessiner(0, k); break;
            case 0:
                // The two faces share the facets without gap or overlap, even when k is not a
                // multiple of 4. With k = 10 the bounds are 2 and 7: face 0 takes 0, 1 and 7 to 9,
                // face 1 takes 2 to 6.
                if (face == 0) {
                    dessiner(0, k / 4);
                    dessiner(3 * k / 4, k);
                } else {
                    dessiner(k / 4, 3 * k / 4);
                }
                break;
            case 1:
                if (face == 0)
                    dessiner(k / 2, k);
                else
                    dessiner(0, k / 2);
                break;
            default: break;
        }
    }

    // Empties the same grids that were smoothed above, once the last facet has been drawn.
    if (lisse)
        for (CNiveauxEclairage* grille : lissees) grille->ViderLissage();
    return 1;
}

// Colours one facet as a column of cells from the bottom ring upwards. A facet outside the rings,
// rings of unequal length or no rows colour nothing and still return 1; the test on lignes also
// protects the division below.
int CPlanEcranCylindrique::DessinerCartographieFacette(int facette, const std::vector<CPoint3D>& bas,
                                                       const std::vector<CPoint3D>& haut, int lignes, int face,
                                                       bool lisse, bool saisi, TypeEclairage type,
                                                       TypeAffichageEclairage affichage) const {
    const int k = static_cast<int>(bas.size());
    if (facette < 0 || facette >= k || static_cast<int>(haut.size()) != k || lignes <= 0) return 1;
    const CadPoint3D base = Cad(bas[facette]);
    const CadPoint3D arete = Cad(bas[(facette + 1) % k]) - base;
    // Both sides of a facet are parallel to the axis, so this one step serves both and each cell
    // is exactly a parallelogram built from pas and arete.
    const CadPoint3D pas = (1.0 / lignes) * (Cad(haut[facette]) - base);
    CadPoint3D p = base;
    // The point advances in the loop header, so a cell skipped by continue still moves it up one
    // row and the next cell stays in place.
    for (int i = 0; i < lignes; ++i, p = p + pas) {
        const double valeur = GetValeurCellule(i, facette, face, lisse, saisi, type, affichage);
        if (!EstEclairementValide(valeur)) continue;
        const CCoinsSerie cellule = {Point(p), Point(p + pas), Point(p + pas + arete), Point(p + arete)};
        ColorierQuadrilatere(cellule, valeur, CouleurValeur(valeur));
    }
    return 1;
}
