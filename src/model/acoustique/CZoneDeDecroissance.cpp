/*
 * Places lines of receiver cells around a source and fits how the level falls along each line. The
 * power, direction flags, lengths and source position feed GenererCellules, which sets the
 * emission spectrum, drops the old cells and walks outwards along each enabled axis. Reading a
 * record, moving the zone and rebuilding it all end in that method, so the cells follow the
 * fields, whereas the plain setters leave the cells as they were. The walk keeps its step number
 * in m_Pas, shared by its three helper methods, and must begin with PremiereAbscisse. Once the
 * cells hold levels, CalculerRegressionDirection reads them back.
 */
#include "model/acoustique/CZoneDeDecroissance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Appli.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/ValeursFinies.h"
#include "model/projet/Enregistrement.h"

namespace {

// The bands outside 250 - 4000 Hz of the pink-noise spectrum are this much lower.
constexpr double kAttenuationBandesExtremes = 99.0;

// The heights at which a zone can be calculated, metres, bounds included.
constexpr double kHauteurSourceMin = 0.01;
constexpr double kHauteurSourceMax = 1.5;

}  // namespace

// --- Construction

CZoneDeDecroissance::CZoneDeDecroissance() {
    // The lengths have no initial value in the class, so they would be indeterminate without this.
    m_Longueurs.fill(DistanceMaximale());
}

CZoneDeDecroissance::CZoneDeDecroissance(const CZoneDeDecroissance& autre)
    : CMontageAcoustique(autre),
      m_Puissance(autre.m_Puissance),
      m_Directions(autre.m_Directions),
      m_Longueurs(autre.m_Longueurs) {
    // Cells are held by unique_ptr, so each one is cloned rather than shared. They are not placed
    // again, so the copy keeps the same positions whatever the current building is. The step
    // counter is left out, as it only has meaning during a walk.
    for (int d = 0; d < kNbDirectionsDecroissance; ++d)
        for (const auto& cellule : autre.m_Cellules[d]) m_Cellules[d].push_back(std::make_unique<CCelluleAcoustique>(*cellule));
}

// The cells and the source erase their own drawings (members of the zone's block), then the
// base erases the block, the insert and the labels.
CZoneDeDecroissance::~CZoneDeDecroissance() = default;

std::unique_ptr<CEntiteGraphique> CZoneDeDecroissance::Cloner() const {
    return std::make_unique<CZoneDeDecroissance>(*this);
}

// --- The zone's fields

void CZoneDeDecroissance::SetDirections(bool xPlus, bool xMoins, bool yPlus, bool yMoins) {
    // The order must follow the DirectionDecroissance values 0 to 3, since the array is indexed by
    // them.
    m_Directions = {xPlus, xMoins, yPlus, yMoins};
}

void CZoneDeDecroissance::SetLongueurs(double xPlus, double xMoins, double yPlus, double yMoins) {
    m_Longueurs = {xPlus, xMoins, yPlus, yMoins};
}

// --- Record

int CZoneDeDecroissance::Ecrire(FILE* fichier) {
    EcrireEnteteSource(fichier);
    // The cell diameter is not a field of the zone but a setting shared by the DL2 cells; it
    // travels in the zone's record.
    fprintf(fichier, "%lf\t%lf\t", m_Puissance, CCelluleAcoustique::GetDiametre(CALCUL_DL2));
    for (bool d : m_Directions) fprintf(fichier, "%d\t", d ? 1 : 0);
    for (double l : m_Longueurs) fprintf(fichier, "%lf\t", l);
    fputs("\n", fichier);
    // The stream's error flag stays set once raised, so this one test covers all the writes above.
    return ferror(fichier) ? -1 : 1;
}

int CZoneDeDecroissance::Lire(FILE* fichier) {
    // Everything is read into locals and checked first, so a refused record leaves the power,
    // directions, lengths and cells as they were.
    SEnteteSource entete;
    double puissance = 0, diametre = 0;
    int drapeaux[kNbDirectionsDecroissance] = {};
    std::array<double, kNbDirectionsDecroissance> longueurs;
    longueurs.fill(DistanceMaximale());

    if (!LireEnteteSource(fichier, entete) || !LireReelEnregistrement(fichier, puissance) ||
        !LireReelEnregistrement(fichier, diametre))
        return -1;
    for (int& d : drapeaux)
        if (!LireEntierEnregistrement(fichier, d)) return -1;
    // Records of older files stop before the lengths: those take the default.
    if (ChampSuivantEnregistrement(fichier)) {
        for (double& l : longueurs)
            if (!LireReelEnregistrement(fichier, l)) return -1;
    }
    if (!FinEnregistrement(fichier)) return -1;
    if (!Fini(puissance)) return -1;
    if (!CCelluleAcoustique::DiametreValide(diametre)) return -1;
    // A NaN length has to stop here: no comparison with it is true, so CelluleSuivanteAdmise would
    // admit all seven steps.
    if (!std::all_of(longueurs.begin(), longueurs.end(), Fini)) return -1;

    // The source position, the cell diameter, the flags and the lengths must all be in place
    // before GenererCellules, which works from them.
    AppliquerEnteteSource(entete);
    m_Puissance = puissance;
    CCelluleAcoustique::SetDiametre(CALCUL_DL2, diametre);
    // Any non-zero flag enables its direction; the value is not limited to 1.
    for (int d = 0; d < kNbDirectionsDecroissance; ++d) m_Directions[d] = drapeaux[d] != 0;
    m_Longueurs = longueurs;
    GenererCellules();
    return 1;
}

bool CZoneDeDecroissance::EstCalculable() const {
    const double z = GetSource()->GetZ();
    return z >= kHauteurSourceMin && z <= kHauteurSourceMax && ProjetCourant &&
           ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE && ProjetCourant->GetTypeCalculAcoustique() == CALCUL_DL2;
}

// --- Cells

void CZoneDeDecroissance::CalculerSpectreSource() {
    const int n = ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave;
    const TypeAnalyse analyse = ProjetCourant ? ProjetCourant->GetTypeAnalyse() : ANALYSE_AUCUNE;
    // Also protects front() and back() below, which need at least one element.
    if (n < 1) return;
    std::vector<double> niveaux(static_cast<size_t>(n), m_Puissance);
    if (analyse == ANALYSE_OCTAVE) {
        // The five inner octaves share the power equally; the outer two are all but silent.
        const double parBande = m_Puissance - 10 * std::log10(5.0);
        // The five inner bands add up to the whole power. With 100 dB, each gets 100 - 6.99 =
        // 93.01 dB, and the two outer ones get 93.01 - 99 = -5.99 dB.
        std::fill(niveaux.begin(), niveaux.end(), parBande);
        niveaux.front() = parBande - kAttenuationBandesExtremes;
        niveaux.back() = parBande - kAttenuationBandesExtremes;
    } else if (analyse != ANALYSE_CAS) {
        // Without a chosen analysis, which includes having no project, the source type keeps the
        // spectrum it had.
        return;
    }
    GetTypeSource()->SetNiveaux(niveaux);
}

void CZoneDeDecroissance::SupprimerCellules() {
    // Destroys the cells, so pointers obtained earlier from GetCellule must not be used after
    // this.
    for (auto& cellules : m_Cellules) cellules.clear();
}

// Starts a walk: resets the step counter and gives the coordinate of the first cell. With the
// source at x = 10, x+ starts at 13 and x- at 7.
void CZoneDeDecroissance::PremiereAbscisse(int direction, double& coordonnee) {
    m_Pas = 0;
    const bool selonX = direction == DIRECTION_X_PLUS || direction == DIRECTION_X_MOINS;
    const bool croissant = direction == DIRECTION_X_PLUS || direction == DIRECTION_Y_PLUS;
    coordonnee = (selonX ? GetSource()->GetX() : GetSource()->GetY()) + (croissant ? 1 : -1) * PremiereDistance();
}

void CZoneDeDecroissance::AbscisseSuivante(int direction, double& coordonnee) {
    ++m_Pas;
    // The counter has just gone past the last step, so the table must not be read;
    // CelluleSuivanteAdmise then ends the walk.
    if (m_Pas >= kNbCellulesMaxDirection) return;
    const bool croissant = direction == DIRECTION_X_PLUS || direction == DIRECTION_Y_PLUS;
    // The step at index m_Pas leads from the previous cell to this one. From 13 the x+ walk goes
    // on to 14, 16, 18, 22, 26 and 34.
    coordonnee += (croissant ? 1 : -1) * kPasDistance[static_cast<size_t>(m_Pas)];
}

// Compares the table distance, not the coordinate, with the length, so the result does not depend
// on where the source stands. A length of 12 admits the cells at 3, 4, 6, 8 and 12 m and refuses
// the one at 16 m.
bool CZoneDeDecroissance::CelluleSuivanteAdmise(double longueur) const {
    // A cell exactly at the length is placed.
    return m_Pas < kNbCellulesMaxDirection && !(DistanceCellule(m_Pas) > longueur);
}

void CZoneDeDecroissance::GenererCellules() {
    CalculerSpectreSource();
    SupprimerCellules();
    const CPoint3D source = GetSource()->GetPosition();
    const CBatiment* batiment = BatimentCourant();
    // Half a cell diameter is the margin given to the building test, so changing the cell size can
    // change how many cells fit.
    const double marge = CCelluleAcoustique::GetDiametreCourant() / 2;
    for (int d = 0; d < kNbDirectionsDecroissance; ++d) {
        if (!m_Directions[d]) continue;
        const bool selonX = d == DIRECTION_X_PLUS || d == DIRECTION_X_MOINS;
        double coordonnee = 0;
        PremiereAbscisse(d, coordonnee);
        // Leaving this loop ends the current direction only. Positions further out are not tried,
        // even if the line would enter the building again.
        while (CelluleSuivanteAdmise(m_Longueurs[d])) {
            const CPoint3D centre =
                selonX ? CPoint3D(coordonnee, source.y, kHauteurCellules) : CPoint3D(source.x, coordonnee, kHauteurCellules);
            // A direction stops at its first position outside the building. Without a building
            // every position is admitted.
            if (batiment && !batiment->ContientPoint(centre, marge)) break;
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(centre);
            m_Cellules[d].push_back(std::move(cellule));
            // Moves the counter on; without it the loop condition would not change.
            AbscisseSuivante(d, coordonnee);
        }
    }
}

int CZoneDeDecroissance::GetNbCellules() const {
    int n = 0;
    for (const auto& cellules : m_Cellules) n += static_cast<int>(cellules.size());
    return n;
}

int CZoneDeDecroissance::GetNbCellules(int direction) const {
    // The 0 also serves GetCellule and the regression, which rely on it to reject a wrong
    // direction before indexing m_Cellules.
    if (direction < 0 || direction >= kNbDirectionsDecroissance) return 0;
    return static_cast<int>(m_Cellules[direction].size());
}

CCelluleAcoustique* CZoneDeDecroissance::GetCellule(int direction, int indice) const {
    if (indice < 0 || indice >= GetNbCellules(direction)) return nullptr;
    return m_Cellules[direction][static_cast<size_t>(indice)].get();
}

CCelluleAcoustique* CZoneDeDecroissance::GetCellule(int indice) const {
    if (indice < 0) return nullptr;
    for (const auto& cellules : m_Cellules) {
        if (static_cast<size_t>(indice) < cellules.size()) return cellules[static_cast<size_t>(indice)].get();
        // Turns the global index into one relative to the next direction. With 7 cells on x+ and 5
        // on x-, index 9 becomes 2, the third x- cell.
        indice -= static_cast<int>(cellules.size());
    }
    return nullptr;
}

int CZoneDeDecroissance::ReconstruireCellules() {
    // The drawing is erased while its cells still exist, because GenererCellules destroys them.
    EffacerDessinSourceEtCellules(m_Cellules);
    GenererCellules();
    Dessiner();
    return 1;
}

void CZoneDeDecroissance::ViderResultats() {
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->ViderResultats();
}

bool CZoneDeDecroissance::ANiveauxSaisis() const {
    // One entered level in one cell is enough. Entered levels are recognised by an exact
    // comparison with the reserved value, so an entered 0 dB counts as long as that value is not
    // 0.
    for (const auto& cellules : m_Cellules)
        for (const auto& cellule : cellules)
            for (int i = 0; i < cellule->GetNbNiveauxSaisis(); ++i)
                if (cellule->GetNiveauSaisi(i) != CCelluleAcoustique::kNiveauNonSaisi) return true;
    return false;
}

bool CZoneDeDecroissance::ANiveauSaisi(int indice) const {
    for (const auto& cellules : m_Cellules)
        for (const auto& cellule : cellules)
            if (cellule->GetNiveauSaisi(indice) != CCelluleAcoustique::kNiveauNonSaisi) return true;
    return false;
}

// --- Results

int CZoneDeDecroissance::CalculerRegressionDirection(int direction, int indice, double& pente, double& ordonnee,
                                                     double& correlation, double& sigma) const {
    const int m = GetNbCellules(direction);
    // A slope needs two points. A direction outside 0 to 3 has a count of 0, so it also leaves
    // here.
    if (m <= 1 || indice < 0) return -1;
    const bool selonX = direction == DIRECTION_X_PLUS || direction == DIRECTION_X_MOINS;
    const CPoint3D source = GetSource()->GetPosition();
    std::vector<double> x, y;
    x.reserve(static_cast<size_t>(m));
    y.reserve(static_cast<size_t>(m));
    for (const auto& cellule : m_Cellules[direction]) {
        // A cell without a level there (no results read, or an index past the table) would
        // enter the fit as 0 dB and give a decay that means nothing.
        if (static_cast<size_t>(indice) >= cellule->GetNiveaux().size()) return -1;
        // The sign differs between the two axes but has no effect, as only the absolute value is
        // used.
        const double distance = selonX ? cellule->GetX() - source.x : source.y - cellule->GetY();
        // On this scale a doubling of distance is one unit: 3 m gives 1.58 and 6 m gives 2.58. A
        // level going from 80 to 76 dB between them is therefore a change of -4 per unit.
        x.push_back(std::log2(std::fabs(distance)));
        y.push_back(cellule->GetNiveau(indice));
    }
    return RegressionLineaire(x, y, pente, ordonnee, correlation, sigma);
}

int CalculerDL2Reglementaires(double& vide, double& encombre, double surface) {
    // Small areas take constants, which also keeps zero and negative areas away from the
    // logarithm.
    if (surface <= 210) {
        vide = 2.0;
        encombre = 3.0;
    } else if (surface <= 1000) {
        // For 500 m2, 1.5 * log10(500) is 4.05, giving 2.55 for the empty room and 3.55 for the
        // fitted one.
        vide = 1.5 * std::log10(surface) - 1.5;
        encombre = 1.5 * std::log10(surface) - 0.5;
    } else if (surface <= 4600) {
        // At 1000 m2 the fitted value has reached 4.0 and stays there, while the empty one goes on
        // from 3.0 to about 4.0 at 4600 m2.
        vide = 1.5 * std::log10(surface) - 1.5;
        encombre = 4.0;
    } else {
        vide = 4.0;
        encombre = 4.0;
    }
    return 1;
}

// --- The distance table

double CZoneDeDecroissance::DistanceMaximale() {
    // The start value sets the type of the sum, so it is written 0.0 to add in double.
    return std::accumulate(kPasDistance.begin(), kPasDistance.end(), 0.0);
}

double CZoneDeDecroissance::DistanceCellule(int i) {
    // Index 4 adds five steps, 3 + 1 + 2 + 2 + 4 = 12 m. The clamp makes a negative index give 0
    // and one past the table give 24 m.
    const int n = std::clamp(i + 1, 0, kNbCellulesMaxDirection);
    return std::accumulate(kPasDistance.begin(), kPasDistance.begin() + n, 0.0);
}

const char* CZoneDeDecroissance::NomDirection(int direction) {
    static constexpr const char* kNoms[kNbDirectionsDecroissance] = {"x+", "x-", "y+", "y-"};
    return direction >= 0 && direction < kNbDirectionsDecroissance ? kNoms[direction] : kNoms[0];
}

int CZoneDeDecroissance::IndiceDirection(const std::string& nom) {
    for (int d = 0; d < kNbDirectionsDecroissance; ++d)
        if (nom == NomDirection(d)) return d;
    return 0;
}

// --- Drawing

// Each direction is a line of cells joined from the source outwards.
int CZoneDeDecroissance::Dessiner() { return DessinerSourceEtCellules(m_Cellules, false); }

int CZoneDeDecroissance::Dessiner3D() const {
    DessinerSourceEtCellules3D(m_Cellules, false, false);
    return 1;
}

int CZoneDeDecroissance::Dessiner3DSelection(int direction) const {
    const bool valide = direction >= 0 && direction < kNbDirectionsDecroissance;
    // Passes a view of one line of cells; for a wrong direction the view is empty, so the array is
    // not indexed.
    DessinerSourceEtCellules3D(valide ? LignesCellules(&m_Cellules[direction], 1) : LignesCellules(), false, true);
    return 1;
}

void CZoneDeDecroissance::OublierDessin() { OublierDessinSourceEtCellules(m_Cellules); }

int CZoneDeDecroissance::Selectionner(int /*face*/) { return SelectionnerSourceEtCellules(m_Cellules, true); }

int CZoneDeDecroissance::Deselectionner(int /*face*/) { return SelectionnerSourceEtCellules(m_Cellules, false); }

// --- Geometry

bool CZoneDeDecroissance::EstDansBatiment() const { return GetSource()->EstDansBatiment(); }

void CZoneDeDecroissance::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    GetSource()->Transformer(M, T, pivot);
    // Only the source goes through the matrix. After a quarter turn the x+ line still runs along
    // x, now from the new source position, and its cells are new ones.
    GenererCellules();
}

int CZoneDeDecroissance::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    BoiteSourceEtCellules(m_Cellules, min, max);
    return 1;
}
