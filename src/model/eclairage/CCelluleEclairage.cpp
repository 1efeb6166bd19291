/*
 * Models a parallelogram of lighting cells given by three corners and two division counts, with
 * its record, CAD drawing, mesh and coloured maps. The fourth corner is derived in GetSommets,
 * which the drawing, box and building tests share. Results live in separate grids, one artificial
 * and several natural, which may be missing or smaller than the current division. The reading
 * methods choose a layer (computed, smoothed or entered) and then look up the grid. The maps and
 * the min-max search first ask GrilleRequise for the grid that must exist, and use its size to
 * tell which cells hold a result.
 */
#include "model/eclairage/CCelluleEclairage.h"

#include <algorithm>
#include <vector>

#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/eclairage/NiveauxCartographie.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

// 0x00BBGGRR: red 185, green 152, blue 130.
constexpr int kCouleurMaillage = 8558777;

// One mesh line by its two ends, so that the CAD drawing and the 3D mesh can share the same
// computation.
struct CSegment {
    CPoint3D debut, fin;
};

// The cell lines: NbX + 1 across the first direction, then NbY + 1 across the second. A count of
// 0 (a surface not yet divided) is drawn as one cell, its outline, rather than dividing by 0.
std::vector<CSegment> Maillage(const std::array<CPoint3D, 4>& q, std::uint32_t nbX, std::uint32_t nbY) {
    const std::uint32_t nx = std::max<std::uint32_t>(nbX, 1), ny = std::max<std::uint32_t>(nbY, 1);
    std::vector<CSegment> segments;
    // The bound is included so that both outer edges are drawn: a count of 4 gives five lines, at
    // 0, 0.25, 0.5, 0.75 and 1.
    for (std::uint32_t i = 0; i <= nx; ++i) {
        // The cast is needed because dividing two integers would give 0 for every line but the
        // last.
        const double f = static_cast<double>(i) / nx;
        // Both edges are followed in the same sense, q[0] to q[1] and q[3] to q[2]. Reversing one
        // would make the lines cross.
        segments.push_back({Interpoler(q[0], q[1], f), Interpoler(q[3], q[2], f)});
    }
    for (std::uint32_t j = 0; j <= ny; ++j) {
        const double f = static_cast<double>(j) / ny;
        segments.push_back({Interpoler(q[0], q[3], f), Interpoler(q[1], q[2], f)});
    }
    return segments;
}

}  // namespace

// Copies the shape and the division but not the result grids, so a copy or clone starts without
// levels.
CCelluleEclairage::CCelluleEclairage(const CCelluleEclairage& autre)
    : CEntiteGraphique(autre), m_Points(autre.m_Points), m_NbX(autre.m_NbX), m_NbY(autre.m_NbY) {}

// --- Record

int CCelluleEclairage::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    // Three corners are enough for the record, since the fourth follows from them.
    for (const CPoint3D& p : m_Points) p.Ecrire(fichier);
    std::fprintf(fichier, "%d\t%d\t\n", static_cast<int>(m_NbX), static_cast<int>(m_NbY));
    return std::ferror(fichier) ? -1 : 1;
}

int CCelluleEclairage::Lire(FILE* fichier) {
    // Values go to locals first, so the cell stays unchanged when a field is missing or a count is
    // refused.
    std::array<CPoint3D, 3> points;
    int nbX = 0, nbY = 0;
    for (CPoint3D& p : points)
        if (!LirePointEnregistrement(fichier, p)) return -1;
    if (!LireEntierEnregistrement(fichier, nbX) || !LireEntierEnregistrement(fichier, nbY) ||
        !FinEnregistrement(fichier))
        return -1;
    // The counts size the surface's result grids.
    if (nbX < 0 || nbY < 0 || nbX > kNbCellulesEclairageMax || nbY > kNbCellulesEclairageMax) return -1;
    m_Points = points;
    m_NbX = static_cast<std::uint32_t>(nbX);
    m_NbY = static_cast<std::uint32_t>(nbY);
    return 1;
}

bool CCelluleEclairage::EstCalculable() const {
    return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ECLAIRAGE;
}

// --- Geometry

int CCelluleEclairage::GetSommets(std::array<CPoint3D, 4>& sommets) const {
    const CPoint3D& p1 = m_Points[0];
    const CPoint3D& p2 = m_Points[1];
    const CPoint3D& p3 = m_Points[2];
    // The corner opposite p1 is p2 + p3 - p1: (0, 0), (4, 0) and (0, 3) give (4, 3). The corners
    // are listed going round the outline, an order that Maillage and the polygon test depend on.
    sommets = {p1, p2, CPoint3D(p2.x + p3.x - p1.x, p2.y + p3.y - p1.y, p2.z + p3.z - p1.z), p3};
    return 1;
}

bool CCelluleEclairage::EstHorizontal() const {
    // Two comparisons with the first corner are enough, because the height of the fourth is
    // derived from the other three. Differences of about 1e-5 count as level.
    return EgaliteReels(m_Points[0].z, m_Points[1].z, 1e-5) && EgaliteReels(m_Points[0].z, m_Points[2].z, 1e-5);
}

bool CCelluleEclairage::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    // Without a building the answer is no, rather than everything being accepted.
    if (!batiment) return false;
    std::array<CPoint3D, 4> sommets;
    GetSommets(sommets);
    return batiment->ContientPolygone(std::vector<CPoint3D>(sommets.begin(), sommets.end()));
}

void CCelluleEclairage::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // Moving the three stored corners carries the derived one along.
    for (CPoint3D& p : m_Points) p.Transformer(M, T, pivot);
}

std::unique_ptr<CEntiteGraphique> CCelluleEclairage::Cloner() const { return std::make_unique<CCelluleEclairage>(*this); }

int CCelluleEclairage::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    std::array<CPoint3D, 4> sommets;
    GetSommets(sommets);
    // Starts from a real corner; starting from zero would stretch the box to the origin.
    min = max = sommets[0];
    for (const CPoint3D& p : sommets) {
        min = CPoint3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = CPoint3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    return 1;
}

// --- Grids

CNiveauxEclairage* CCelluleEclairage::GetNiveauxEclairageNaturel(int indice) const {
    // Null stands both for an index out of range and for a result that has not been set, so
    // callers test a single case.
    return indice >= 0 && indice < kNbResultatsNaturels ? m_NiveauxNaturels[indice].get() : nullptr;
}

void CCelluleEclairage::SetNiveauxEclairageNaturel(int indice, std::unique_ptr<CNiveauxEclairage> niveaux) {
    // The cell takes ownership and the grid it held is destroyed. With an index out of range, the
    // grid passed in is destroyed when the method returns.
    if (indice >= 0 && indice < kNbResultatsNaturels) m_NiveauxNaturels[indice] = std::move(niveaux);
}

void CCelluleEclairage::SupprimerNiveauxEclairageNaturel() {
    for (auto& niveaux : m_NiveauxNaturels) niveaux.reset();
}

void CCelluleEclairage::ReinitialiserEclairementArtificiel(bool saisi) {
    // The cell's current counts are passed, not the size the grid has. Without a grid nothing
    // happens.
    if (m_Niveaux) ReinitialiserCouche(*m_Niveaux, saisi, static_cast<int>(m_NbX), static_cast<int>(m_NbY));
}

void CCelluleEclairage::ReinitialiserEclairementNaturel(bool saisi) {
    for (const auto& grille : m_NiveauxNaturels)
        if (grille) ReinitialiserCouche(*grille, saisi, static_cast<int>(m_NbX), static_cast<int>(m_NbY));
}

// --- Cell values

namespace {

// The natural level of a cell; the daylight factor has a grid of its own.
double NiveauNaturelCellule(const CCelluleEclairage& cellule, CoucheEclairage couche, TypeAffichageEclairage affichage,
                            int ligne, int colonne) {
    // The daylight factor is read from its own grid and not combined from the sky and sun
    // components; without that grid it is 0.
    if (affichage == AFFICHAGE_FACTEUR_LUMIERE_JOUR) {
        const CNiveauxEclairage* facteur = cellule.GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
        return facteur ? LireCouche(*facteur, couche, ligne, colonne) : 0.0;
    }
    // The order is positional: sky, direct sun, indirect sun. Each pointer may be null when that
    // result is missing.
    const CComposantesNaturelles composantes = {cellule.GetNiveauxEclairageNaturel(RESULTAT_CIEL),
                                                cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT),
                                                cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT)};
    return NiveauNaturel(composantes, couche, affichage, ligne, colonne);
}

}  // namespace

double CCelluleEclairage::GetEclairementNaturel(TypeAffichageEclairage affichage, int ligne, int colonne) const {
    return NiveauNaturelCellule(*this, CoucheEclairage::Calculee, affichage, ligne, colonne);
}

double CCelluleEclairage::GetEclairementNaturelLisse(TypeAffichageEclairage affichage, int ligne, int colonne) const {
    return NiveauNaturelCellule(*this, CoucheEclairage::Lissee, affichage, ligne, colonne);
}

double CCelluleEclairage::GetEclairementNaturelSaisi(TypeAffichageEclairage affichage, int ligne, int colonne) const {
    return NiveauNaturelCellule(*this, CoucheEclairage::Saisie, affichage, ligne, colonne);
}

double CCelluleEclairage::GetValeurCellule(int ligne, int colonne, TypeAffichageEclairage affichage, TypeEclairage type,
                                           bool saisi, bool lisse) const {
    // The two flags are reduced to one layer here, so the artificial and natural branches read the
    // same kind of value.
    const CoucheEclairage couche = CoucheAffichee(lisse, saisi);
    // The display kind plays no part for artificial light, which has a single grid.
    if (type == ECLAIRAGE_ARTIFICIEL) return m_Niveaux ? LireCouche(*m_Niveaux, couche, ligne, colonne) : 0.0;
    if (type == ECLAIRAGE_NATUREL) return NiveauNaturelCellule(*this, couche, affichage, ligne, colonne);
    return 0.0;
}

// --- Maps

CNiveauxEclairage* CCelluleEclairage::GrilleRequise(TypeEclairage type) const {
    if (type == ECLAIRAGE_ARTIFICIEL) return m_Niveaux.get();
    // The sky grid stands for the whole natural set: without it there is no natural map, even if a
    // sun or daylight factor grid exists.
    if (type == ECLAIRAGE_NATUREL) return m_NiveauxNaturels[RESULTAT_CIEL].get();
    return nullptr;
}

int CCelluleEclairage::ChercherMinMax(double& min, double& max, TypeAffichageEclairage affichage, TypeEclairage type,
                                      bool saisi) const {
    // Set before the early return, so the caller reads 0 and 0 when there is no grid.
    min = max = 0.0;
    const CNiveauxEclairage* requise = GrilleRequise(type);
    if (!requise) return -1;
    // Cells beyond the grid (counts raised after the results were read) hold no result.
    ChercherMinMaxValides(
        static_cast<int>(m_NbX), static_cast<int>(m_NbY),
        [&](int i, int j) {
            // With a count of 6 and a grid of 4 rows, rows 4 and 5 are marked undefined instead of
            // entering the search as 0 and pulling the minimum down. The search uses the
            // unsmoothed values.
            return i < requise->GetNbX() && j < requise->GetNbY() ? GetValeurCellule(i, j, affichage, type, saisi, false)
                                                                  : ECLAIREMENT_NON_DEFINI;
        },
        min, max);
    return 1;
}

int CCelluleEclairage::DessinerCartographie(int /*face*/, bool lisse, bool saisi, TypeEclairage type,
                                            TypeAffichageEclairage affichage) {
    CNiveauxEclairage* requise = GrilleRequise(type);
    if (!requise) return -1;

    // The grids to smooth: the artificial one, or every natural one that is there. The sizes of
    // the smoothed map are those of the needed grid.
    std::vector<CNiveauxEclairage*> lissees;
    // A plain map has one coloured cell for each cell of the surface; a smoothed one takes its
    // size from the smoothed layer instead.
    int lignes = static_cast<int>(m_NbX), colonnes = static_cast<int>(m_NbY);
    if (lisse) {
        if (type == ECLAIRAGE_ARTIFICIEL)
            lissees.push_back(requise);
        else
            for (const auto& grille : m_NiveauxNaturels)
                if (grille) lissees.push_back(grille.get());
        // Smoothing comes before the sizes are read, as they describe the layer it produces. All
        // the natural grids are smoothed because a displayed value may combine several of them.
        for (CNiveauxEclairage* grille : lissees) grille->Lisser(saisi);
        lignes = requise->GetNbXLisse();
        colonnes = requise->GetNbYLisse();
    }

    // Guards the divisions below against a surface not yet divided.
    if (lignes > 0 && colonnes > 0) {
        const CPoint3D& p1 = m_Points[0];
        // Step of one row along the first edge, in each coordinate: a 6 m edge in 12 rows gives
        // 0.5 m. The next vector does the same for the columns along the second edge.
        const CPoint3D d((m_Points[1].x - p1.x) / lignes, (m_Points[1].y - p1.y) / lignes, (m_Points[1].z - p1.z) / lignes);
        const CPoint3D e((m_Points[2].x - p1.x) / colonnes, (m_Points[2].y - p1.y) / colonnes,
                         (m_Points[2].z - p1.z) / colonnes);
        ColorierCellules(
            p1, d, e, lignes, colonnes,
            [&](int i, int j) {
                // A smoothed map was sized from the needed grid, so its indices fit. A plain map
                // follows the cell's counts and may go beyond the grid; those cells are passed as
                // undefined.
                const bool tenue = lisse || (i < requise->GetNbX() && j < requise->GetNbY());
                return tenue ? GetValeurCellule(i, j, affichage, type, saisi, lisse) : ECLAIREMENT_NON_DEFINI;
            },
            [](const CCoinsPlan&) { return true; });
    }

    // The smoothed layers only serve this map. They are emptied after the colouring, whose
    // callback reads them.
    for (CNiveauxEclairage* grille : lissees) grille->ViderLissage();
    return 1;
}

// --- Drawing

int CCelluleEclairage::DessinerMaillage(bool canvas, bool noir) const {
    std::array<CPoint3D, 4> q;
    GetSommets(q);
    // The same lines go to one of two outputs, the 3D canvas or the current series. The black
    // option only affects the canvas.
    if (canvas)
        SetStylo3D(noir ? 0 : kCouleurMaillage, 1, 0);
    else
        SetCouleurSerie(kCouleurMaillage);
    for (const CSegment& s : Maillage(q, m_NbX, m_NbY)) {
        if (canvas)
            TracerLigne3D(s.debut, s.fin);
        else
            AjouterSegmentSerie(s.debut, s.fin);
    }
    return 1;
}

int CCelluleEclairage::Dessiner() {
    // Having no CAD drawing open is not an error: there is nothing to draw.
    if (!BaseDessin) return 1;
    // The previous drawing goes first, since the new block is created under the same entity name.
    EffacerDessin();

    std::array<CPoint3D, 4> q;
    GetSommets(q);
    std::vector<CadHandle> lignes;
    for (const CSegment& s : Maillage(q, m_NbX, m_NbY))
        lignes.push_back(BaseDessin->CreerLigne(Cad(s.debut), Cad(s.fin)));
    const std::string nom = GetNom();
    // The lines already hold their final coordinates, so the block's base point and its insertion
    // are both at the origin, with scale 1 and no rotation.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, lignes);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);

    // The insertion refers to the block by name, so the block is created and added before it.
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(insertion, "L_CELLULE");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);

    CHandlesVues labels{};
    const CPoint3D& p1 = m_Points[0];
    // The label is placed at the first corner, not at the centre of the surface.
    AjouterLabel(nom, "L_LABEL_CELLULE", 0, p1.x, p1.y, p1.z, 0.5, &labels);
    SetLabels(labels);
    return 1;
}
