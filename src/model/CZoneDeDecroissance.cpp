/*
 * Places cells on straight lines running out from one sound source, in up to four axis directions,
 * then draws them and fits the fall in level over distance. GenererCellules rebuilds the cells
 * from the source position, the direction flags, the lengths, the building and the table of
 * distance steps. Lire, Transformer and ReconstruireCellules call it, but the setters do not, so
 * cells stay where they were until one of those paths runs. PremiereAbscisse,
 * CelluleSuivanteAdmise and AbscisseSuivante share the step counter m_Pas and work only in that
 * order. The zone owns its source and cells, and its drawing groups theirs in one block.
 */
#include "model/CZoneDeDecroissance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Appli.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/CBatiment.h"
#include "model/CCelluleAcoustique.h"
#include "model/CProjet.h"
#include "model/CSourceAcoustique.h"
#include "model/CTypeSourceAcoustique.h"
#include "model/Enregistrement.h"

namespace {

// Lines from the source through the cells: drawn in this kit colour, dotted on the 3-D canvas.
constexpr int kCouleurLignes = 9007;
constexpr int kStyle3DPointille = 2;

// The bands outside 250 - 4000 Hz of the pink-noise spectrum are this much lower.
constexpr double kAttenuationBandesExtremes = 99.0;

// The heights at which a zone can be calculated, metres, bounds included.
constexpr double kHauteurSourceMin = 0.01;
constexpr double kHauteurSourceMax = 1.5;

// std::isfinite is overloaded, so its bare name cannot be handed to std::all_of; this wrapper can.
bool Fini(double v) { return std::isfinite(v); }

// Widens [min, max] to hold the box of `entite`.
void Elargir(const CEntiteGraphique& entite, CPoint3D& min, CPoint3D& max) {
    CPoint3D a, b;
    entite.GetBoiteEnglobante(a, b);
    // min and max must already hold a valid box, because they take part in the comparison.
    min = CPoint3D(std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z));
    max = CPoint3D(std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z));
}

}  // namespace

// --- Construction

CZoneDeDecroissance::CZoneDeDecroissance()
    : m_Source(std::make_unique<CSourceAcoustique>()), m_TypeSource(std::make_unique<CTypeSourceAcoustique>()) {
    // The sum of the whole step table, so by default the length cuts no direction short.
    m_Longueurs.fill(DistanceMaximale());
}

// Deep copy: the source, its type and each cell are duplicated in order, so neither zone can
// change or destroy the other's. m_Pas is left out because PremiereAbscisse resets it before each
// use.
CZoneDeDecroissance::CZoneDeDecroissance(const CZoneDeDecroissance& autre)
    : CEntiteGraphique(autre),
      m_Source(std::make_unique<CSourceAcoustique>(*autre.m_Source)),
      m_TypeSource(std::make_unique<CTypeSourceAcoustique>(*autre.m_TypeSource)),
      m_Puissance(autre.m_Puissance),
      m_Directions(autre.m_Directions),
      m_Longueurs(autre.m_Longueurs) {
    for (int d = 0; d < kNbDirectionsDecroissance; ++d)
        for (const auto& cellule : autre.m_Cellules[d]) m_Cellules[d].push_back(std::make_unique<CCelluleAcoustique>(*cellule));
}

// The cells and the source erase their own drawings (members of the zone's block), then the
// base erases the block, the insert and the labels.
CZoneDeDecroissance::~CZoneDeDecroissance() = default;

std::unique_ptr<CEntiteGraphique> CZoneDeDecroissance::Cloner() const {
    return std::make_unique<CZoneDeDecroissance>(*this);
}

// --- The source's fields

const std::string& CZoneDeDecroissance::GetLibelle() const { return m_Source->GetLibelle(); }
void CZoneDeDecroissance::SetLibelle(const std::string& libelle) { m_Source->SetLibelle(libelle); }
void CZoneDeDecroissance::SetPosition(double x, double y, double z) { m_Source->SetPosition(x, y, z); }
CPoint3D CZoneDeDecroissance::GetPosition() const { return m_Source->GetPosition(); }
double CZoneDeDecroissance::GetX() const { return m_Source->GetX(); }
double CZoneDeDecroissance::GetY() const { return m_Source->GetY(); }
double CZoneDeDecroissance::GetZ() const { return m_Source->GetZ(); }
int CZoneDeDecroissance::GetNbRayons() const { return m_Source->GetNbRayons(); }
void CZoneDeDecroissance::SetNbRayons(int nbRayons) { m_Source->SetNbRayons(nbRayons); }

void CZoneDeDecroissance::SetDirections(bool xPlus, bool xMoins, bool yPlus, bool yMoins) {
    // The order x+, x-, y+, y- is that of NomDirection, and the same index selects the flag, the
    // length and the cell list.
    m_Directions = {xPlus, xMoins, yPlus, yMoins};
}

void CZoneDeDecroissance::SetLongueurs(double xPlus, double xMoins, double yPlus, double yMoins) {
    m_Longueurs = {xPlus, xMoins, yPlus, yMoins};
}

// --- Record

int CZoneDeDecroissance::Ecrire(FILE* fichier) {
    // The name leads the record but Lire starts at the label, so the caller of Lire has to consume
    // the name first.
    fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Source->GetLibelle());
    m_Source->GetPosition().Ecrire(fichier);
    // The diameter belongs to the cell class and not to this zone, yet each zone's record carries
    // it.
    fprintf(fichier, "%d\t%lf\t%lf\t", m_Source->GetNbRayons(), m_Puissance, CCelluleAcoustique::GetDiametre(CALCUL_DL2));
    for (bool d : m_Directions) fprintf(fichier, "%d\t", d ? 1 : 0);
    for (double l : m_Longueurs) fprintf(fichier, "%lf\t", l);
    fputs("\n", fichier);
    // The stream's error flag is sticky, so this one test covers the writes above, though buffered
    // data can still fail later.
    return ferror(fichier) ? -1 : 1;
}

int CZoneDeDecroissance::Lire(FILE* fichier) {
    // Fields go into locals and are checked before any member is touched, so a refused record
    // leaves the zone as it was, with the file position moved on.
    std::string libelle;
    double x = 0, y = 0, z = 0, puissance = 0, diametre = 0;
    int nbRayons = 0;
    int drapeaux[kNbDirectionsDecroissance] = {};
    std::array<double, kNbDirectionsDecroissance> longueurs;
    longueurs.fill(DistanceMaximale());

    if (!LireTexteEnregistrement(fichier, libelle) || !LireReelEnregistrement(fichier, x) ||
        !LireReelEnregistrement(fichier, y) || !LireReelEnregistrement(fichier, z) ||
        !LireEntierEnregistrement(fichier, nbRayons) || !LireReelEnregistrement(fichier, puissance) ||
        !LireReelEnregistrement(fichier, diametre))
        return -1;
    for (int& d : drapeaux)
        if (!LireEntierEnregistrement(fichier, d)) return -1;
    // Records of older files stop before the lengths: those take the default.
    if (ChampSuivantEnregistrement(fichier)) {
        // Once one length is present, every direction needs its own; a partly filled set refuses
        // the record.
        for (double& l : longueurs)
            if (!LireReelEnregistrement(fichier, l)) return -1;
    }
    if (!FinEnregistrement(fichier)) return -1;
    if (!Fini(x) || !Fini(y) || !Fini(z) || !Fini(puissance) || nbRayons < 0) return -1;
    if (!Fini(diametre) || diametre <= 0) return -1;
    // A NaN length must not get through: "distance > NaN" is false, so CelluleSuivanteAdmise would
    // stop limiting the line.
    if (!std::all_of(longueurs.begin(), longueurs.end(), Fini)) return -1;

    m_Source->SetLibelle(libelle);
    m_Source->SetPosition(x, y, z);
    m_Source->SetNbRayons(nbRayons);
    m_Puissance = puissance;
    // This changes the setting for the whole class, so the last record read decides. It comes
    // before GenererCellules, which derives its margin from the cell diameter.
    CCelluleAcoustique::SetDiametre(CALCUL_DL2, diametre);
    for (int d = 0; d < kNbDirectionsDecroissance; ++d) m_Directions[d] = drapeaux[d] != 0;
    m_Longueurs = longueurs;
    // Cells are not stored in the record; they are rebuilt once all the values they depend on are
    // set.
    GenererCellules();
    return 1;
}

bool CZoneDeDecroissance::EstCalculable() const {
    // Both bounds are accepted. The project pointer is tested before it is used, so without a
    // project the answer is false.
    const double z = m_Source->GetZ();
    return z >= kHauteurSourceMin && z <= kHauteurSourceMax && ProjetCourant &&
           ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE && ProjetCourant->GetTypeCalculAcoustique() == CALCUL_DL2;
}

// --- Cells

void CZoneDeDecroissance::CalculerSpectreSource() {
    // Without a project the analysis is neither by octave nor by case, so the function returns
    // further down and the source type keeps its levels.
    const int n = ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave;
    const TypeAnalyse analyse = ProjetCourant ? ProjetCourant->GetTypeAnalyse() : ANALYSE_AUCUNE;
    // front() and back() below need at least one element.
    if (n < 1) return;
    std::vector<double> niveaux(static_cast<size_t>(n), m_Puissance);
    if (analyse == ANALYSE_OCTAVE) {
        // The five inner octaves share the power equally; the outer two are all but silent.
        const double parBande = m_Puissance - 10 * std::log10(5.0);
        // With a power of 100 dB, 10 log10(5) is 6.99, so each inner band gets 93.01 dB and the
        // five add up to 100 dB again. The outer bands get -5.99 dB.
        std::fill(niveaux.begin(), niveaux.end(), parBande);
        niveaux.front() = parBande - kAttenuationBandesExtremes;
        niveaux.back() = parBande - kAttenuationBandesExtremes;
    } else if (analyse != ANALYSE_CAS) {
        return;
    }
    m_TypeSource->SetNiveaux(niveaux);
}

void CZoneDeDecroissance::SupprimerCellules() {
    // Destroys the cells, so pointers obtained from GetCellule are no longer valid.
    for (auto& cellules : m_Cellules) cellules.clear();
}

void CZoneDeDecroissance::PremiereAbscisse(int direction, double& coordonnee) {
    // Restarts the shared counter, so each direction must begin here. With the source at x = 10
    // and a first distance of 2, x+ starts at 12 and x- at 8.
    m_Pas = 0;
    const bool selonX = direction == DIRECTION_X_PLUS || direction == DIRECTION_X_MOINS;
    const bool croissant = direction == DIRECTION_X_PLUS || direction == DIRECTION_Y_PLUS;
    coordonnee = (selonX ? m_Source->GetX() : m_Source->GetY()) + (croissant ? 1 : -1) * PremiereDistance();
}

void CZoneDeDecroissance::AbscisseSuivante(int direction, double& coordonnee) {
    ++m_Pas;
    // Past the table there is no step to add. The coordinate keeps its old value, and
    // CelluleSuivanteAdmise ends the loop before it is used again.
    if (m_Pas >= kNbCellulesMaxDirection) return;
    const bool croissant = direction == DIRECTION_X_PLUS || direction == DIRECTION_Y_PLUS;
    coordonnee += (croissant ? 1 : -1) * kPasDistance[static_cast<size_t>(m_Pas)];
}

// The counter test is needed beside the length test: DistanceCellule clamps its index, so past the
// table it would keep returning the full distance, which the default length admits.
bool CZoneDeDecroissance::CelluleSuivanteAdmise(double longueur) const {
    // A cell exactly at the length is placed.
    return m_Pas < kNbCellulesMaxDirection && !(DistanceCellule(m_Pas) > longueur);
}

void CZoneDeDecroissance::GenererCellules() {
    // Everything is rebuilt, so levels held by the old cells go with them. Nothing is drawn here;
    // erase the old drawing before the call and redraw after it, as ReconstruireCellules does.
    CalculerSpectreSource();
    SupprimerCellules();
    const CPoint3D source = m_Source->GetPosition();
    const CBatiment* batiment = BatimentCourant();
    // The radius of a cell, handed to the building test along with its centre.
    const double marge = CCelluleAcoustique::GetDiametreCourant() / 2;
    for (int d = 0; d < kNbDirectionsDecroissance; ++d) {
        if (!m_Directions[d]) continue;
        const bool selonX = d == DIRECTION_X_PLUS || d == DIRECTION_X_MOINS;
        double coordonnee = 0;
        PremiereAbscisse(d, coordonnee);
        while (CelluleSuivanteAdmise(m_Longueurs[d])) {
            // Cells sit at kHauteurCellules whatever the height of the source, and only one
            // horizontal coordinate varies along a direction.
            const CPoint3D centre =
                selonX ? CPoint3D(coordonnee, source.y, kHauteurCellules) : CPoint3D(source.x, coordonnee, kHauteurCellules);
            // A direction stops at its first position outside the building. Without a building
            // every position is admitted.
            if (batiment && !batiment->ContientPoint(centre, marge)) break;
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(centre);
            m_Cellules[d].push_back(std::move(cellule));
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
    // An invalid direction counts as empty; GetCellule and CalculerRegressionDirection rely on
    // this before they index m_Cellules.
    if (direction < 0 || direction >= kNbDirectionsDecroissance) return 0;
    return static_cast<int>(m_Cellules[direction].size());
}

CCelluleAcoustique* CZoneDeDecroissance::GetCellule(int direction, int indice) const {
    // The zone keeps ownership; the pointer lasts until the cells are next generated.
    if (indice < 0 || indice >= GetNbCellules(direction)) return nullptr;
    return m_Cellules[direction][static_cast<size_t>(indice)].get();
}

CCelluleAcoustique* CZoneDeDecroissance::GetCellule(int indice) const {
    // Treats the four lists as one sequence. With 3 cells in x+ and 2 in x-, index 4 passes the
    // first list, becomes 1 and gives the second cell of x-.
    if (indice < 0) return nullptr;
    for (const auto& cellules : m_Cellules) {
        if (static_cast<size_t>(indice) < cellules.size()) return cellules[static_cast<size_t>(indice)].get();
        indice -= static_cast<int>(cellules.size());
    }
    return nullptr;
}

int CZoneDeDecroissance::ReconstruireCellules() {
    // Drawings are erased while the old cells still exist and know their entities; GenererCellules
    // then replaces the cells, and Dessiner needs the new ones.
    m_Source->EffacerDessin();
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->EffacerDessin();
    EffacerDessin();
    GenererCellules();
    Dessiner();
    return 1;
}

void CZoneDeDecroissance::ViderResultats() {
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->ViderResultats();
}

bool CZoneDeDecroissance::ANiveauxSaisis() const {
    // Stops at the first entered level; a zone without cells has none.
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
    // Fits level against log2 of the distance, so the slope is the change per doubling of
    // distance. Levels of 80, 77 and 74 dB at 2, 4 and 8 m give x = 1, 2, 3 and a slope of -3.
    const int m = GetNbCellules(direction);
    // A line needs two points; an invalid direction also ends here, since its count is 0.
    if (m <= 1 || indice < 0) return -1;
    const bool selonX = direction == DIRECTION_X_PLUS || direction == DIRECTION_X_MOINS;
    const CPoint3D source = m_Source->GetPosition();
    std::vector<double> x, y;
    x.reserve(static_cast<size_t>(m));
    y.reserve(static_cast<size_t>(m));
    for (const auto& cellule : m_Cellules[direction]) {
        // A cell without a level there (no results read, or an index past the table) would
        // enter the fit as 0 dB and give a decay that means nothing.
        if (static_cast<size_t>(indice) >= cellule->GetNiveaux().size()) return -1;
        // The distance is horizontal and starts at the source's present position, so the cells
        // must have been generated from that position. The sign is dropped by fabs below.
        const double distance = selonX ? cellule->GetX() - source.x : source.y - cellule->GetY();
        x.push_back(std::log2(std::fabs(distance)));
        y.push_back(cellule->GetNiveau(indice));
    }
    return RegressionLineaire(x, y, pente, ordonnee, correlation, sigma);
}

int CalculerDL2Reglementaires(double& vide, double& encombre, double surface) {
    // Picks both values by surface range, each upper bound belonging to the lower range. For 500,
    // log10 is 2.699, giving vide = 2.55 and encombre = 3.55.
    if (surface <= 210) {
        vide = 2.0;
        encombre = 3.0;
    } else if (surface <= 1000) {
        vide = 1.5 * std::log10(surface) - 1.5;
        encombre = 1.5 * std::log10(surface) - 0.5;
    } else if (surface <= 4600) {
        vide = 1.5 * std::log10(surface) - 1.5;
        // Continues the previous range without a jump: at 1000 its formula gives 1.5 * 3 - 0.5 =
        // 4.
        encombre = 4.0;
    } else {
        vide = 4.0;
        encombre = 4.0;
    }
    return 1;
}

// --- The distance table

double CZoneDeDecroissance::DistanceMaximale() {
    return std::accumulate(kPasDistance.begin(), kPasDistance.end(), 0.0);
}

double CZoneDeDecroissance::DistanceCellule(int i) {
    // Cell i lies at the sum of steps 0 to i, so i = 2 adds three steps. A negative index gives 0
    // and one past the table gives the full distance.
    const int n = std::clamp(i + 1, 0, kNbCellulesMaxDirection);
    return std::accumulate(kPasDistance.begin(), kPasDistance.begin() + n, 0.0);
}

const char* CZoneDeDecroissance::NomDirection(int direction) {
    static constexpr const char* kNoms[kNbDirectionsDecroissance] = {"x+", "x-", "y+", "y-"};
    // An unknown direction reads as "x+", and IndiceDirection likewise turns an unknown name into
    // 0, so neither reports an error.
    return direction >= 0 && direction < kNbDirectionsDecroissance ? kNoms[direction] : kNoms[0];
}

int CZoneDeDecroissance::IndiceDirection(const std::string& nom) {
    for (int d = 0; d < kNbDirectionsDecroissance; ++d)
        if (nom == NomDirection(d)) return d;
    return 0;
}

// --- Drawing

int CZoneDeDecroissance::Dessiner() {
    // Erasing first keeps a second call from leaving two drawings of the zone. With no drawing
    // open the call still answers 1.
    EffacerDessin();
    if (!BaseDessin) return 1;
    const CPoint3D source = m_Source->GetPosition();
    std::vector<CadHandle> membres;

    m_Source->Dessiner();
    // The handle is read after the source has drawn itself, and is kept for the block and for the
    // layer change below.
    const CadHandle sphereSource = m_Source->GetEntiteDessin();
    membres.push_back(sphereSource);
    CHandlesVues labels = {};
    AjouterLabel(GetNom(), "L_LABEL_SOURCE", 0, source.x, source.y, source.z, 0.5, &labels);
    SetLabels(labels);

    // Each direction: its cells nearest first, joined from the source outwards.
    for (const auto& cellules : m_Cellules) {
        CPoint3D precedent = source;
        for (const auto& cellule : cellules) {
            cellule->Dessiner();
            const CadHandle sphere = cellule->GetEntiteDessin();
            BaseDessin->SetCalqueEntite(sphere, "L_CELLULE");
            membres.push_back(sphere);
            const CPoint3D c = cellule->GetCentre();
            BaseDessin->SetCouleurCourante(kCouleurLignes);
            const CadHandle ligne = BaseDessin->CreerLigne({precedent.x, precedent.y, precedent.z}, {c.x, c.y, c.z});
            // The current colour is a state of the whole drawing, so it is put back at once and
            // later entities take their layer's colour.
            BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
            BaseDessin->SetCalqueEntite(ligne, "L_CELLULE");
            membres.push_back(ligne);
            precedent = c;
        }
    }

    const std::string nom = GetNom();
    // The members already have absolute coordinates, hence a base point and an insertion at the
    // origin with scale 1. The insertion finds the block by name, so the block is added first.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(sphereSource, "L_SOURCE");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);
    return 1;
}

int CZoneDeDecroissance::Dessiner3D() const {
    const CPoint3D source = m_Source->GetPosition();
    m_Source->Dessiner3D();
    for (const auto& cellules : m_Cellules) {
        CPoint3D precedent = source;
        for (const auto& cellule : cellules) {
            cellule->Dessiner3D();
            // Set again for each line, after the cell is drawn, so the line does not depend on the
            // pen the cell leaves.
            SetStylo3D(0, 1, kStyle3DPointille);
            TracerLigne3D(precedent, cellule->GetCentre());
            precedent = cellule->GetCentre();
        }
    }
    return 1;
}

int CZoneDeDecroissance::Dessiner3DSelection(int direction) const {
    m_Source->Dessiner3DSelection();
    // An invalid direction highlights the source alone.
    if (direction < 0 || direction >= kNbDirectionsDecroissance) return 1;
    CPoint3D precedent = m_Source->GetPosition();
    for (const auto& cellule : m_Cellules[direction]) {
        cellule->Dessiner3DSelection();
        SetStylo3D(0, 1, kStyle3DPointille);
        TracerLigne3D(precedent, cellule->GetCentre());
        precedent = cellule->GetCentre();
    }
    return 1;
}

void CZoneDeDecroissance::OublierDessin() {
    // The source and each cell hold entity handles of their own, so all of them must forget along
    // with the zone.
    CEntiteGraphique::OublierDessin();
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->OublierDessin();
    m_Source->OublierDessin();
}

int CZoneDeDecroissance::Selectionner(int /*face*/) {
    // Answers 0 when nothing changes and 1 when the state flips; Deselectionner mirrors this. The
    // face is ignored, as the zone is selected whole.
    if (EstSelectionne()) return 0;
    m_Source->Selectionner(-1);
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->Selectionner(-1);
    SetSelectionne(true);
    return 1;
}

int CZoneDeDecroissance::Deselectionner(int /*face*/) {
    if (!EstSelectionne()) return 0;
    m_Source->Deselectionner(-1);
    for (auto& cellules : m_Cellules)
        for (auto& cellule : cellules) cellule->Deselectionner(-1);
    SetSelectionne(false);
    return 1;
}

// --- Geometry

bool CZoneDeDecroissance::EstDansBatiment() const { return m_Source->EstDansBatiment(); }

void CZoneDeDecroissance::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // Only the source is moved. The cells are laid out again from it along the same axes, so a
    // rotation does not turn the lines, and the building may now stop them elsewhere.
    m_Source->Transformer(M, T, pivot);
    GenererCellules();
}

int CZoneDeDecroissance::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    // The source's box must come first: it gives min and max the starting values that Elargir
    // widens.
    m_Source->GetBoiteEnglobante(min, max);
    for (const auto& cellules : m_Cellules)
        for (const auto& cellule : cellules) Elargir(*cellule, min, max);
    return 1;
}
