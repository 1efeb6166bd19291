/*
 * Holds the behaviour shared by the three kinds of calculation case: ownership and copying of the
 * receiver cells, the text record, drawing, selection and geometry. The derived classes supply the
 * calculation type and the star or chain choice, and the common code asks for them through virtual
 * calls. Cells are passed to the inherited source-and-cells helpers as a single line, so drawing,
 * erasing and the bounding box work from the same list. Reading builds a complete new state before
 * it replaces the old one.
 */
#include "model/acoustique/CTypeCalculAcoustique.h"

#include <algorithm>
#include <cmath>

#include "core/DessinCAO.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/ValeursFinies.h"
#include "model/projet/Enregistrement.h"

namespace {

// The answer of GetDistanceMin without cells.
constexpr double kDistanceMinSansCellules = 2147483647.0;

}  // namespace

// --- Construction

CTypeCalculAcoustique::CTypeCalculAcoustique() = default;

// The list holds unique pointers, so each cell is copied into a new object. The order is kept
// because results and the chain drawing follow it.
CTypeCalculAcoustique::CTypeCalculAcoustique(const CTypeCalculAcoustique& autre) : CMontageAcoustique(autre) {
    m_Cellules.reserve(autre.m_Cellules.size());
    for (const auto& cellule : autre.m_Cellules) m_Cellules.push_back(std::make_unique<CCelluleAcoustique>(*cellule));
}

// The cells and the source erase their own drawings (members of the case's block), then the
// base erases the block, the insert and the labels.
CTypeCalculAcoustique::~CTypeCalculAcoustique() = default;

CTypeCalculAcoustiqueTr::CTypeCalculAcoustiqueTr() {
    // Without a current project the spectrum gets the 7 octave bands. The clamp to 0 matters
    // because a negative count cast to size_t would ask for a huge vector.
    const int n = ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave;
    GetTypeSource()->SetNiveaux(std::vector<double>(static_cast<size_t>(std::max(n, 0)), kNiveauEmission));
}

// Building the concrete class keeps the calculation type and drawing mode in a copy made through a
// base pointer.
std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueTr::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueTr>(*this);
}

std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueD2S::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueD2S>(*this);
}

std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueDN::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueDN>(*this);
}

// --- Cells

CCelluleAcoustique* CTypeCalculAcoustique::GetCellule(int indice) const {
    if (indice < 0 || indice >= GetNbCellules()) return nullptr;
    return m_Cellules[static_cast<size_t>(indice)].get();
}

int CTypeCalculAcoustique::SetCellules(CCellulesAcoustiques cellules) {
    // The move destroys the previous cells, so pointers obtained earlier from GetCellule dangle
    // afterwards.
    m_Cellules = std::move(cellules);
    return 1;
}

double CTypeCalculAcoustique::GetDistanceMin() const {
    double d = kDistanceMinSansCellules;
    for (const auto& cellule : m_Cellules) d = std::min(d, GetPosition().Distance(cellule->GetCentre()));
    return d;
}

double CTypeCalculAcoustique::GetDistanceMax() const {
    double d = 0.0;
    for (const auto& cellule : m_Cellules) d = std::max(d, GetPosition().Distance(cellule->GetCentre()));
    return d;
}

// --- Spectra

bool SpectreOctavesComplet(const CBruit* bruit) {
    // Callers rely on this test to read bands 0 to 6 without further checks; a longer spectrum
    // passes too.
    return bruit && bruit->GetNiveaux().size() >= static_cast<size_t>(kNbBandesOctave);
}

// --- Record

int CTypeCalculAcoustique::Ecrire(FILE* fichier) {
    return EcrireCas(fichier, CCelluleAcoustique::GetDiametre(GetTypeCalcul()));
}

int CTypeCalculAcoustique::Lire(FILE* fichier) {
    double diametre = 0;
    const int resultat = LireCas(fichier, diametre);
    // The size is shared by every case of the type, so it changes only once the whole record has
    // been accepted.
    if (resultat == 1) CCelluleAcoustique::SetDiametre(GetTypeCalcul(), diametre);
    return resultat;
}

int CTypeCalculAcoustique::EcrireCas(FILE* fichier, double diametre) {
    EcrireEnteteSource(fichier);
    // LireCas reads the same order: source header, size, cell count, then three coordinates per
    // cell. Two cells thus give a count of 2 followed by six reals.
    fprintf(fichier, "%lf\t%d\t", diametre, GetNbCellules());
    for (const auto& cellule : m_Cellules) cellule->GetCentre().Ecrire(fichier);
    fputs("\n", fichier);
    // The stream's error flag is sticky, so an earlier failed write on the same file also gives
    // -1.
    return ferror(fichier) ? -1 : 1;
}

int CTypeCalculAcoustique::LireCas(FILE* fichier, double& diametre) {
    SEnteteSource entete;
    double d = 0;
    int nbCellules = 0;
    if (!LireEnteteSource(fichier, entete) || !LireReelEnregistrement(fichier, d) ||
        !LireEntierEnregistrement(fichier, nbCellules))
        return -1;
    if (!CCelluleAcoustique::DiametreValide(d)) return -1;
    // The count is checked before it sizes the reservation: 100000 is accepted, 100001 or -1 is
    // refused.
    if (nbCellules < 0 || nbCellules > kNbCellulesMax) return -1;

    // Cells gather in a local list, so a failure at any later cell frees them and leaves the case
    // untouched.
    CCellulesAcoustiques cellules;
    cellules.reserve(static_cast<size_t>(nbCellules));
    for (int i = 0; i < nbCellules; ++i) {
        double cx = 0, cy = 0, cz = 0;
        if (!LireReelEnregistrement(fichier, cx) || !LireReelEnregistrement(fichier, cy) ||
            !LireReelEnregistrement(fichier, cz))
            return -1;
        if (!Fini(cx) || !Fini(cy) || !Fini(cz)) return -1;
        auto cellule = std::make_unique<CCelluleAcoustique>();
        cellule->SetCentre(cx, cy, cz);
        cellules.push_back(std::move(cellule));
    }
    if (!FinEnregistrement(fichier)) return -1;

    // No step from here on returns a failure, so header, cells and size change together.
    AppliquerEnteteSource(entete);
    SetCellules(std::move(cellules));
    diametre = d;
    return 1;
}

bool CTypeCalculAcoustique::EstCalculable() const {
    return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE &&
           ProjetCourant->GetTypeCalculAcoustique() == GetTypeCalcul();
}

// --- Drawing

int CTypeCalculAcoustique::Dessiner() { return DessinerCas(EnEtoile()); }
int CTypeCalculAcoustique::Dessiner3D() const { return DessinerCas3D(EnEtoile()); }
int CTypeCalculAcoustique::Dessiner3DSelection() const { return DessinerCas3DSelection(EnEtoile()); }

int CTypeCalculAcoustique::DessinerCas(bool etoile) { return DessinerSourceEtCellules(Lignes(), etoile); }

int CTypeCalculAcoustique::DessinerCas3D(bool etoile) const {
    DessinerSourceEtCellules3D(Lignes(), etoile, false);
    return 1;
}

int CTypeCalculAcoustique::DessinerCas3DSelection(bool etoile) const {
    DessinerSourceEtCellules3D(Lignes(), etoile, true);
    return 1;
}

int CTypeCalculAcoustique::Redessiner() {
    // Erasing comes first, while the handles of the old drawing are still held.
    EffacerDessinSourceEtCellules(Lignes());
    Dessiner();
    return 1;
}

void CTypeCalculAcoustique::OublierDessin() { OublierDessinSourceEtCellules(Lignes()); }

int CTypeCalculAcoustique::Selectionner(int /*face*/) { return SelectionnerSourceEtCellules(Lignes(), true); }

int CTypeCalculAcoustique::Deselectionner(int /*face*/) { return SelectionnerSourceEtCellules(Lignes(), false); }

// --- Geometry

bool CTypeCalculAcoustique::EstDansBatiment() const {
    if (!GetSource()->EstDansBatiment()) return false;
    // With no cells all_of is true, so the source alone decides.
    return std::all_of(m_Cellules.begin(), m_Cellules.end(), [](const auto& c) { return c->EstDansBatiment(); });
}

void CTypeCalculAcoustique::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    GetSource()->Transformer(M, T, pivot);
    for (auto& cellule : m_Cellules) cellule->Transformer(M, T, pivot);
}

int CTypeCalculAcoustique::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    BoiteSourceEtCellules(Lignes(), min, max);
    return 1;
}
