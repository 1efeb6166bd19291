// The illuminance grids of a plane's faces and the lighting maps drawn from them.
#include <array>
#include <vector>

#include "core/DessinSerie.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/NiveauxCartographie.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/StylesDessin.h"

namespace {

// Guards every access by face to the grid arrays below.
bool FaceValide(int face) { return face >= 0 && face < CPlan::kNbFaces; }

}  // namespace

// --- Layers and levels shared with the work planes

double LireCouche(const CNiveauxEclairage& grille, CoucheEclairage couche, int ligne, int colonne) {
    // A cell outside the grid, or a layer not smoothed yet, reads as 0.
    switch (couche) {
        case CoucheEclairage::Lissee: return grille.GetEclairementLisse(ligne, colonne);
        case CoucheEclairage::Saisie: return grille.GetEclairementSaisi(ligne, colonne);
        default: return grille.GetEclairement(ligne, colonne);
    }
}

// Sums the first components of the list: one for the sky, kNbComposantesTotal for the total. The
// sky must therefore stay at index 0. Any other display, the daylight factor included, sums none
// and gives 0. With sky 300, direct sun 500 and no third grid, the total is 800 and the sky alone
// 300.
double NiveauNaturel(const CComposantesNaturelles& composantes, CoucheEclairage couche,
                     TypeAffichageEclairage affichage, int ligne, int colonne) {
    int nbComposantes = 0;
    if (affichage == AFFICHAGE_ECLAIREMENT_TOTAL)
        nbComposantes = kNbComposantesTotal;
    else if (affichage == AFFICHAGE_ECLAIREMENT_CIEL)
        nbComposantes = 1;
    double niveau = 0.0;
    for (int k = 0; k < nbComposantes; ++k)
        if (const CNiveauxEclairage* grille = composantes[k]) niveau += LireCouche(*grille, couche, ligne, colonne);
    return niveau;
}

// Counts larger than the grid do no harm, since the setters ignore cells outside it. The smoothed
// layer is not touched.
void ReinitialiserCouche(CNiveauxEclairage& grille, bool saisi, int nbX, int nbY) {
    for (int i = 0; i < nbX; ++i)
        for (int j = 0; j < nbY; ++j) {
            if (saisi)
                grille.SetEclairementSaisi(i, j, ECLAIREMENT_NON_DEFINI);
            else
                grille.SetEclairement(i, j, 0.0);
        }
}

void ColorierCellule(const CCoinsPlan& cellule, double valeur) {
    ColorierQuadrilatere({cellule[0], cellule[1], cellule[2], cellule[3]}, valeur, CouleurValeur(valeur));
}

// --- Grids

void CPlan::SetNiveauxEclairage(std::unique_ptr<CNiveauxEclairage> niveaux, int face) {
    // The grid previously on that face is destroyed. For an invalid face the grid passed in is
    // destroyed instead, as the parameter owns it.
    if (FaceValide(face)) m_NiveauxEclairage[face] = std::move(niveaux);
}

CNiveauxEclairage* CPlan::GetNiveauxEclairage(int face) const {
    return FaceValide(face) ? m_NiveauxEclairage[face].get() : nullptr;
}

std::unique_ptr<CNiveauxEclairage> CPlan::PrendreNiveauxEclairage(int face) {
    // Moving out leaves the face without a grid; the caller becomes the owner.
    return FaceValide(face) ? std::move(m_NiveauxEclairage[face]) : nullptr;
}

void CPlan::SetNiveauxEclairageNaturel(int composante, std::unique_ptr<CNiveauxEclairage> niveaux, int face) {
    // The two faces of a component lie side by side: component 2, face 1 is element 5. The factor
    // 2 is the number of faces, so a third face would overlap the next component.
    if (FaceValide(face) && composante >= 0 && composante < kNbComposantesNaturelles)
        m_NiveauxEclairageNaturel[2 * composante + face] = std::move(niveaux);
}

CNiveauxEclairage* CPlan::GetNiveauxEclairageNaturel(int composante, int face) const {
    if (!FaceValide(face) || composante < 0 || composante >= kNbComposantesNaturelles) return nullptr;
    return m_NiveauxEclairageNaturel[2 * composante + face].get();
}

void CPlan::SupprimerNiveauxEclairage() {
    for (auto& grille : m_NiveauxEclairage) grille.reset();
}

void CPlan::SupprimerNiveauxEclairageNaturel() {
    for (auto& grille : m_NiveauxEclairageNaturel) grille.reset();
}

namespace {

template <size_t N>
void Reinitialiser(const std::array<std::unique_ptr<CNiveauxEclairage>, N>& grilles, bool saisi) {
    // Uses the grid's own counts, not those of the face's lighting property, so the whole layer is
    // reset even if the property has changed since.
    for (const auto& grille : grilles)
        if (grille) ReinitialiserCouche(*grille, saisi, grille->GetNbX(), grille->GetNbY());
}

}  // namespace

void CPlan::ReinitialiserEclairementArtificiel(bool saisi) { Reinitialiser(m_NiveauxEclairage, saisi); }

void CPlan::ReinitialiserEclairementNaturel(bool saisi) { Reinitialiser(m_NiveauxEclairageNaturel, saisi); }

// --- Cell values

namespace {

// The natural level of a cell of the face.
double NiveauNaturel(const CPlan& plan, CoucheEclairage couche, TypeAffichageEclairage affichage, int ligne,
                     int colonne, int face) {
    const CComposantesNaturelles composantes = {plan.GetNiveauxEclairageNaturel(0, face),
                                                plan.GetNiveauxEclairageNaturel(1, face),
                                                plan.GetNiveauxEclairageNaturel(2, face)};
    // Calls the shared function, which takes the list of grids instead of the plane.
    return NiveauNaturel(composantes, couche, affichage, ligne, colonne);
}

}  // namespace

double CPlan::GetEclairementNaturel(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const {
    return NiveauNaturel(*this, CoucheEclairage::Calculee, affichage, ligne, colonne, face);
}

double CPlan::GetEclairementNaturelLisse(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const {
    return NiveauNaturel(*this, CoucheEclairage::Lissee, affichage, ligne, colonne, face);
}

double CPlan::GetEclairementNaturelSaisi(TypeAffichageEclairage affichage, int ligne, int colonne, int face) const {
    return NiveauNaturel(*this, CoucheEclairage::Saisie, affichage, ligne, colonne, face);
}

// ligne and colonne count smoothed sub-cells when lisse is set, coarse cells otherwise. A missing
// grid and an unknown lighting kind both give 0, so callers that must tell them from a real 0
// check GrilleDisponible first.
double CPlan::GetValeurCellule(int ligne, int colonne, int face, bool lisse, bool saisi, TypeEclairage type,
                               TypeAffichageEclairage affichage) const {
    const CoucheEclairage couche = CoucheAffichee(lisse, saisi);
    if (type == ECLAIRAGE_ARTIFICIEL) {
        const CNiveauxEclairage* grille = GetNiveauxEclairage(face);
        return grille ? LireCouche(*grille, couche, ligne, colonne) : 0.0;
    }
    if (type == ECLAIRAGE_NATUREL) return NiveauNaturel(*this, couche, affichage, ligne, colonne, face);
    return 0.0;
}

// --- Maps

bool CPlan::GrilleDisponible(int face, TypeEclairage type, TypeAffichageEclairage affichage) const {
    // A natural map needs the sky grid, even for the total; the sun grids may be absent.
    // DessinerCartographie and CelluleTenue both rely on component 0 being there. Planes have no
    // daylight factor map.
    if (type == ECLAIRAGE_ARTIFICIEL) return GetNiveauxEclairage(face) != nullptr;
    if (type == ECLAIRAGE_NATUREL)
        return affichage != AFFICHAGE_FACTEUR_LUMIERE_JOUR && GetNiveauxEclairageNaturel(0, face) != nullptr;
    return false;
}

namespace {

// Whether the grid a map of that kind reads holds cell (i, j): the face's counts may have been
// raised after the results were read.
bool CelluleTenue(const CPlan& plan, int face, TypeEclairage type, int i, int j) {
    // The sky grid stands for all natural components here. If a 10 x 10 grid was read and the face
    // now asks for 12 x 10, rows 10 and 11 are not held.
    const CNiveauxEclairage* g =
        type == ECLAIRAGE_ARTIFICIEL ? plan.GetNiveauxEclairage(face) : plan.GetNiveauxEclairageNaturel(0, face);
    return g && i < g->GetNbX() && j < g->GetNbY();
}

}  // namespace

// Sets both counts to 0 when the face has no lighting property, so callers that ignore the result
// loop over nothing.
bool CPlan::TailleGrille(int face, int& nx, int& ny) const {
    const CProprieteEclairage* propriete = GetProprieteEclairage(face);
    nx = propriete ? propriete->GetNX() : 0;
    ny = propriete ? propriete->GetNY() : 0;
    return propriete != nullptr;
}

int CPlan::DessinerGrilleEclairement(int face) const {
    int nx = 0, ny = 0;
    // The counts are tested after TailleGrille has filled them, which also keeps the divisions
    // below away from zero.
    if (!TailleGrille(face, nx, ny) || nx <= 0 || ny <= 0) return -1;
    CCoinsPlan c;
    if (GetRectangleRepere(c) != 1) return -1;
    SetCouleurSerie(kCouleurGrilleEclairage);
    // One line more than there are cells, as both edges are drawn: nx = 4 gives t = 0, 0.25, 0.5,
    // 0.75 and 1. Each line joins side c[0]-c[1] to the opposite side c[3]-c[2].
    for (int i = 0; i <= nx; ++i) {
        const double t = static_cast<double>(i) / nx;
        AjouterSegmentSerie(Interpoler(c[0], c[1], t), Interpoler(c[3], c[2], t));
    }
    for (int j = 0; j <= ny; ++j) {
        const double t = static_cast<double>(j) / ny;
        AjouterSegmentSerie(Interpoler(c[0], c[3], t), Interpoler(c[1], c[2], t));
    }
    return 1;
}

int CPlan::DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                                TypeAffichageEclairage affichage) {
    // Both early returns come before any smoothing, so no grid is left with a smoothed layer.
    if (!GrilleDisponible(face, type, affichage)) return -1;
    CCoinsPlan c;
    if (GetRectangleRepere(c) != 1) return -1;
    // The back face sees the grid mirrored along the rectangle's first side.
    if (face == 1) c = {c[1], c[0], c[3], c[2]};

    // The grids to smooth: the artificial one, or the natural components that are there.
    std::vector<CNiveauxEclairage*> lissees;
    int lignes = 0, colonnes = 0;
    if (!lisse) {
        // An unsmoothed map follows the face's present counts; a smoothed one takes its size from
        // the grid, further down.
        TailleGrille(face, lignes, colonnes);
    } else if (type == ECLAIRAGE_ARTIFICIEL) {
        lissees.push_back(GetNiveauxEclairage(face));
    } else {
        for (int k = 0; k < kNbComposantesTotal; ++k)
            if (CNiveauxEclairage* grille = GetNiveauxEclairageNaturel(k, face)) lissees.push_back(grille);
    }
    if (lisse) {
        // front() exists because GrilleDisponible has guaranteed the artificial grid or component
        // 0. For natural lighting that makes the sky grid the one that sets the size.
        lignes = lissees.front()->GetNbXLisse();
        colonnes = lissees.front()->GetNbYLisse();
        // Each listed component is smoothed, since GetValeurCellule adds up their smoothed layers
        // for the total.
        for (CNiveauxEclairage* grille : lissees) grille->Lisser(saisi);
    }

    if (lignes > 0 && colonnes > 0) {
        // d and e are the steps of one cell along the two sides from c[0]. On face 1 the corners
        // are already swapped, so d runs the other way.
        const CPoint3D d = Fois(1.0 / lignes, Moins(c[1], c[0]));
        const CPoint3D e = Fois(1.0 / colonnes, Moins(c[3], c[0]));
        ColorierCellules(
            c[0], d, e, lignes, colonnes,
            [&](int i, int j) {
                // A cell not held would read 0, which counts as a result on a difference map; the
                // mark never does.
                const bool tenue = lisse || CelluleTenue(*this, face, type, i, j);
                return tenue ? GetValeurCellule(i, j, face, lisse, saisi, type, affichage) : ECLAIREMENT_NON_DEFINI;
            },
            // Fine cells of a plane that is not a rectangle stop at its outline.
            [&](const CCoinsPlan& cellule) { return !lisse || ContientCellule(cellule); });
    }

    // The smoothed layers serve this drawing only. The list is empty for an unsmoothed map.
    for (CNiveauxEclairage* grille : lissees) grille->ViderLissage();
    return 1;
}

// Judges a cell by its centre, the middle of the diagonal from coins[0] to coins[2], so a cell
// crossing the outline is kept or dropped whole. A rectangle needs no test, and without a valid
// projection plane every cell is kept.
bool CPlan::ContientCellule(const CCoinsPlan& coins) const {
    if (EstRectangle()) return true;
    const int projection = GetPlanProjection();
    if (!EstProjectionValide(projection)) return true;
    const CPoint3D milieu = Fois(0.5, Plus(coins[0], coins[2]));
    return ContientPoint(milieu, projection, 0.0);
}

int CPlan::ChercherMinMax(int face, double& min, double& max, bool saisi, TypeEclairage type,
                          TypeAffichageEclairage affichage) const {
    // Set before the first return, so the caller gets 0 and 0 along with -1.
    min = max = 0.0;
    if (!GrilleDisponible(face, type, affichage)) return -1;
    int lignes = 0, colonnes = 0;
    TailleGrille(face, lignes, colonnes);
    // Searches the coarse cells only, so the range of a smoothed map is that of the levels it was
    // smoothed from.
    ChercherMinMaxValides(
        lignes, colonnes,
        [&](int i, int j) {
            // Same rule as for the map: a cell not held is passed as the mark, so that it cannot
            // pull the minimum of a difference map to 0.
            return CelluleTenue(*this, face, type, i, j) ? GetValeurCellule(i, j, face, false, saisi, type, affichage)
                                                         : ECLAIREMENT_NON_DEFINI;
        },
        min, max);
    return 1;
}
