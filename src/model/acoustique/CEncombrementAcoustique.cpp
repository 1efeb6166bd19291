/*
 * Holds a grid of fitting zones as three lists of limits plus a matrix of zone properties, and
 * saves, reads, compares and draws it. The lists give the grid its counts, and the matrix has to
 * be brought to the same counts separately before the grid can be written. Reading builds a
 * complete new set of lists and matrix and installs it only once the whole record has been
 * accepted. The CAD drawing, the 3-D canvas and the 2-D map all take their outlines from one
 * routine that turns interior limits into rectangles, so they show the same planes.
 */
#include "model/acoustique/CEncombrementAcoustique.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"
#include "model/projet/TypesProjet.h"

namespace {

constexpr const char* kCalqueEncombrement = "L_ENCOMBREMENT";
constexpr const char* kBaseLabelEncombrement = "L_LABEL_ENCOMBREMENT";
constexpr int kCouleurLabel = 0;
// Dotted black lines on the 3-D pictures, silver outlines on the maps.
constexpr int kCouleur3DEncombrement = 0x000000;
constexpr int kLargeur3D = 1;
constexpr int kStylePointille = 2;
constexpr int kCouleurSerie = 0xC0C0C0;
// Closed 3-D polyline of the CAD kit.
constexpr int kPolyligneFermee = 9;

// At least one zone along each axis, at most kNbZonesMax in all. Each count is bounded before
// the product, which could otherwise overflow.
bool NombreDeZonesAdmis(int nx, int ny, int nz) {
    // Shared by Ecrire and Lire, so that a grid accepted for writing also has counts that reading
    // accepts.
    constexpr int kMax = CEncombrementAcoustique::kNbZonesMax;
    for (int n : {nx, ny, nz})
        if (n < 1 || n > kMax) return false;
    // With each count at most 125 the product is at most 1,953,125, which an int holds. 5 x 5 x 5
    // gives 125 and passes; 6 x 5 x 5 gives 150 and is refused.
    return nx * ny * nz <= kMax;
}

int RedimensionnerLimites(std::vector<double>& limites, int n) {
    // The clamp comes before the conversion to size_t, where a negative count would turn into a
    // huge size. With n = -2 the list becomes empty, yet -2 is what the caller gets back.
    limites.resize(static_cast<size_t>(std::max(n, 0)), 0.0);
    return n;
}

}  // namespace

// One entry per list matches the 1 x 1 x 1 matrix, so lists and matrix agree from the start.
CEncombrementAcoustique::CEncombrementAcoustique(int n)
    : m_LimitesX(1, 0.0), m_LimitesY(1, 0.0), m_LimitesZ(1, 0.0), m_Matrice(1, 1, 1, n) {}

// After a change of count, Ecrire returns -1 until the matrix has been given the same counts.
int CEncombrementAcoustique::SetNbZonesX(int n) { return RedimensionnerLimites(m_LimitesX, n); }
int CEncombrementAcoustique::SetNbZonesY(int n) { return RedimensionnerLimites(m_LimitesY, n); }
int CEncombrementAcoustique::SetNbZonesZ(int n) { return RedimensionnerLimites(m_LimitesZ, n); }

int CEncombrementAcoustique::Ecrire(FILE* fichier) {
    const int nx = GetNbZonesX(), ny = GetNbZonesY(), nz = GetNbZonesZ();
    // Zones of a matrix of other counts would be written out of place, or not at all; a grid
    // without zones or with too many would make a file that does not load again.
    if (m_Matrice.GetNbZonesX() != nx || m_Matrice.GetNbZonesY() != ny || m_Matrice.GetNbZonesZ() != nz) return -1;
    if (!NombreDeZonesAdmis(nx, ny, nz)) return -1;

    std::fprintf(fichier, "%s\t", GetNom().c_str());
    // The counts go before the limits because Lire sizes its lists from them before it reads any
    // real.
    std::fprintf(fichier, "%d\t%d\t%d\t", nx, ny, nz);
    EcrireReelsEnregistrement(fichier, m_LimitesX);
    EcrireReelsEnregistrement(fichier, m_LimitesY);
    EcrireReelsEnregistrement(fichier, m_LimitesZ);
    // No zone index is written, so position alone identifies a zone and these loops must nest
    // exactly as in Lire. In a 2 x 1 x 3 grid, zone (1, 0, 2) is the sixth written.
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                const CProprietesZone& zone = m_Matrice.GetZone(i, j, k);
                std::fprintf(fichier, "%lf\t%lf\t", zone.GetFrequenceDiffusion(), zone.GetReserve());
                // The number of values is not written either: Lire takes it from the open project,
                // so a zone must hold that many for the following fields to line up.
                EcrireReelsEnregistrement(fichier, zone.GetAbsorptions());
            }
        }
    }
    std::fputs("\n", fichier);
    return 1;
}

int CEncombrementAcoustique::Lire(FILE* fichier) {
    int nx = 0, ny = 0, nz = 0;
    if (!LireEntierEnregistrement(fichier, nx) || !LireEntierEnregistrement(fichier, ny) ||
        !LireEntierEnregistrement(fichier, nz))
        return -1;
    // Tested before anything is allocated, so a damaged count cannot size the lists or the matrix.
    if (!NombreDeZonesAdmis(nx, ny, nz)) return -1;

    // Everything is read into locals: a return of -1 further down leaves the grid's present limits
    // and zones untouched.
    std::vector<double> limitesX(static_cast<size_t>(nx)), limitesY(static_cast<size_t>(ny)),
        limitesZ(static_cast<size_t>(nz));
    if (!LireReelsEnregistrement(fichier, limitesX) || !LireReelsEnregistrement(fichier, limitesY) ||
        !LireReelsEnregistrement(fichier, limitesZ))
        return -1;

    const int n = ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave;
    CMatrice3DProprietesZones matrice(nx, ny, nz, n);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                // The matrix was made with n values per zone, and the size of this zone's value
                // list sets how many reals are read into it.
                CProprietesZone& zone = matrice.GetZone(i, j, k);
                double frequence = 0, reserve = 0;
                if (!LireReelEnregistrement(fichier, frequence) || !LireReelEnregistrement(fichier, reserve) ||
                    !LireReelsEnregistrement(fichier, zone.GetAbsorptions()))
                    return -1;
                zone.SetFrequenceDiffusion(frequence);
                zone.SetReserve(reserve);
                zone.SetDefinie(true);
            }
        }
    }
    // Extra fields mean that the counts or the number of values do not fit this record, so it is
    // refused as a whole.
    if (!FinEnregistrement(fichier)) return -1;

    // From here on nothing can be refused; lists and matrix are replaced together, so their counts
    // stay equal.
    m_LimitesX = std::move(limitesX);
    m_LimitesY = std::move(limitesY);
    m_LimitesZ = std::move(limitesZ);
    m_Matrice = std::move(matrice);
    return 1;
}

bool CEncombrementAcoustique::EstEgal(const CEncombrementAcoustique& autre) const {
    // The counts must be compared first: the lambda below walks the first list and indexes the
    // second with the same i, which would run past the end of a shorter one.
    if (GetNbZonesX() != autre.GetNbZonesX() || GetNbZonesY() != autre.GetNbZonesY() ||
        GetNbZonesZ() != autre.GetNbZonesZ())
        return false;
    const auto memesLimites = [](const std::vector<double>& a, const std::vector<double>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!EgaliteReels(a[i], b[i], CProprietesZone::kTolerance)) return false;
        return true;
    };
    if (!memesLimites(m_LimitesX, autre.m_LimitesX) || !memesLimites(m_LimitesY, autre.m_LimitesY) ||
        !memesLimites(m_LimitesZ, autre.m_LimitesZ))
        return false;
    // The name takes no part in the comparison: two grids that differ only by name are equal.
    return !m_Matrice.EstDifferente(autre.m_Matrice);
}

std::vector<std::vector<CPoint3D>> CEncombrementAcoustique::RectanglesLimites() const {
    std::vector<std::vector<CPoint3D>> rectangles;
    if (m_LimitesX.empty() || m_LimitesY.empty() || m_LimitesZ.empty()) return rectangles;
    // The closing limits bound every plane.
    const double X = m_LimitesX.back(), Y = m_LimitesY.back(), Z = m_LimitesZ.back();
    // Stopping one short leaves out the closing limit. With x limits 2, 5, 10, one y limit 4 and
    // one z limit 3, the result is two rectangles, at x = 2 and x = 5, each spanning y 0 to 4 and
    // z 0 to 3.
    for (size_t i = 0; i + 1 < m_LimitesX.size(); ++i) {
        const double a = m_LimitesX[i];
        // The corners follow the outline in turn; in another order the closed polygon would cross
        // itself.
        rectangles.push_back({{a, 0, 0}, {a, Y, 0}, {a, Y, Z}, {a, 0, Z}});
    }
    for (size_t j = 0; j + 1 < m_LimitesY.size(); ++j) {
        const double b = m_LimitesY[j];
        rectangles.push_back({{0, b, 0}, {X, b, 0}, {X, b, Z}, {0, b, Z}});
    }
    for (size_t k = 0; k + 1 < m_LimitesZ.size(); ++k) {
        const double c = m_LimitesZ[k];
        rectangles.push_back({{0, 0, c}, {X, 0, c}, {X, Y, c}, {0, Y, c}});
    }
    return rectangles;
}

int CEncombrementAcoustique::Dessiner() {
    if (!BaseDessin) return 1;
    // Removes the previous drawing first, so that a second call replaces it instead of adding to
    // it.
    EffacerDessin();

    std::vector<CadHandle> membres;
    for (const std::vector<CPoint3D>& rectangle : RectanglesLimites()) {
        CadPoint3D coins[4];
        for (int c = 0; c < 4; ++c) coins[c] = {rectangle[c].x, rectangle[c].y, rectangle[c].z};
        const CadHandle polyligne = BaseDessin->CreerPolyligne(kPolyligneFermee, coins);
        // Only polylines that were really made go on to the block and to the clean-up below.
        if (polyligne != kCadAucun) membres.push_back(polyligne);
    }
    // The name stands at the first interior z plane; a grid of one z zone has no label.
    if (GetNbZonesZ() > 1) {
        CHandlesVues labels{};
        // The index 0 is valid because there are at least two z limits here. The label stands on
        // the z axis, at x = 0 and y = 0.
        AjouterLabel(GetNom(), kBaseLabelEncombrement, kCouleurLabel, 0, 0, m_LimitesZ[0], kFacteurHauteurLabel,
                     &labels);
        SetLabels(labels);
    }

    const std::string nom = GetNom();
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    if (bloc == kCadAucun) {
        // Without a block nothing owns the polylines, so each one has to be deleted here.
        for (CadHandle h : membres) BaseDessin->SupprimerEntite(h);
    } else if (BaseDessin->AjouterEntite(bloc)) {
        SetBloc(bloc);
    } else {
        BaseDessin->SupprimerEntite(bloc);   // takes its members with it
    }
    // The insert finds its block by name, so it has to be made after the block and with the same
    // name.
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    if (insertion != kCadAucun) {
        BaseDessin->AjouterEntite(insertion);
        BaseDessin->SetCalqueEntite(insertion, kCalqueEncombrement);
        SetEntiteDessin(insertion);
    }
    return 1;
}

int CEncombrementAcoustique::Dessiner3D() const {
    // The pen is set once and serves for every polygon that follows.
    SetStylo3D(kCouleur3DEncombrement, kLargeur3D, kStylePointille);
    for (const std::vector<CPoint3D>& rectangle : RectanglesLimites()) TracerPolygone3D(rectangle);
    return 1;
}

int CEncombrementAcoustique::DessinerSerie2D() const {
    SetCouleurSerie(kCouleurSerie);
    for (const std::vector<CPoint3D>& rectangle : RectanglesLimites()) AjouterPolygoneSerie(rectangle);
    return 1;
}

std::unique_ptr<CEntiteGraphique> CEncombrementAcoustique::Cloner() const {
    return std::make_unique<CEncombrementAcoustique>(*this);
}

// The return value does not tell that no box was given, so a caller must set both points to
// something meaningful beforehand.
int CEncombrementAcoustique::GetBoiteEnglobante(CPoint3D& /*min*/, CPoint3D& /*max*/) const { return 1; }
