/*
 * Keeps one calculation case, a source with its ordered cells, consistent through copying, saving,
 * drawing, selection and moving, largely by applying each operation to the source and then to the
 * cells. Ecrire and Lire wrap EcrireCas and LireCas and add the cell diameter shared by the cases
 * of a type. The drawing entry points ask the derived class, through EnEtoile, for star or chain
 * lines. On the CAD side, the spheres and lines become members of one block named after the case
 * and shown through one insert.
 */
#include "model/CTypeCalculAcoustique.h"

#include <algorithm>
#include <cmath>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/CCelluleAcoustique.h"
#include "model/CProjet.h"
#include "model/CSourceAcoustique.h"
#include "model/CTypeSourceAcoustique.h"
#include "model/Enregistrement.h"

namespace {

// Lines from the source to the cells: drawn in this kit colour, dotted on the 3-D canvas.
constexpr int kCouleurLignes = 9007;
constexpr int kStyle3DPointille = 2;

// Start of a box that any point widens, and the answer of GetDistanceMin without cells.
constexpr double kGrand = 2147483647.0;

bool Fini(double v) { return std::isfinite(v); }

// Here min and max are both input and output: the entity's box is merged into what they already
// hold, so the caller must set them to an inverted box before the first call.
void Elargir(const CEntiteGraphique& entite, CPoint3D& min, CPoint3D& max) {
    CPoint3D a, b;
    entite.GetBoiteEnglobante(a, b);
    min = CPoint3D(std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z));
    max = CPoint3D(std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z));
}

}  // namespace

// --- Construction

CTypeCalculAcoustique::CTypeCalculAcoustique()
    : m_Source(std::make_unique<CSourceAcoustique>()), m_TypeSource(std::make_unique<CTypeSourceAcoustique>()) {}

// The Cloner methods arrive here through the defaulted copy constructors of the derived classes.
// Each owned object is rebuilt, so the copy shares no source, source type or cell pointer with
// autre.
CTypeCalculAcoustique::CTypeCalculAcoustique(const CTypeCalculAcoustique& autre)
    : CEntiteGraphique(autre),
      m_Source(std::make_unique<CSourceAcoustique>(*autre.m_Source)),
      m_TypeSource(std::make_unique<CTypeSourceAcoustique>(*autre.m_TypeSource)) {
    m_Cellules.reserve(autre.m_Cellules.size());
    for (const auto& cellule : autre.m_Cellules) m_Cellules.push_back(std::make_unique<CCelluleAcoustique>(*cellule));
}

// The cells and the source erase their own drawings (members of the case's block), then the
// base erases the block, the insert and the labels.
CTypeCalculAcoustique::~CTypeCalculAcoustique() = default;

// The base constructor has already created the source type, so only its spectrum is replaced.
// Without a project it gets kNbBandesOctave values.
CTypeCalculAcoustiqueTr::CTypeCalculAcoustiqueTr() {
    const int n = ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave;
    GetTypeSource()->SetNiveaux(std::vector<double>(static_cast<size_t>(std::max(n, 0)), kNiveauEmission));
}

std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueTr::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueTr>(*this);
}

std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueD2S::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueD2S>(*this);
}

std::unique_ptr<CEntiteGraphique> CTypeCalculAcoustiqueDN::Cloner() const {
    return std::make_unique<CTypeCalculAcoustiqueDN>(*this);
}

// --- The source's fields

const std::string& CTypeCalculAcoustique::GetLibelle() const { return m_Source->GetLibelle(); }
void CTypeCalculAcoustique::SetLibelle(const std::string& libelle) { m_Source->SetLibelle(libelle); }
void CTypeCalculAcoustique::SetPosition(double x, double y, double z) { m_Source->SetPosition(x, y, z); }
double CTypeCalculAcoustique::GetX() const { return m_Source->GetX(); }
double CTypeCalculAcoustique::GetY() const { return m_Source->GetY(); }
double CTypeCalculAcoustique::GetZ() const { return m_Source->GetZ(); }
int CTypeCalculAcoustique::GetNbRayons() const { return m_Source->GetNbRayons(); }
void CTypeCalculAcoustique::SetNbRayons(int nbRayons) { m_Source->SetNbRayons(nbRayons); }

// --- Cells

CCelluleAcoustique* CTypeCalculAcoustique::GetCellule(int indice) const {
    if (indice < 0 || indice >= GetNbCellules()) return nullptr;
    return m_Cellules[static_cast<size_t>(indice)].get();
}

// Pointers obtained earlier from GetCellule dangle after this call, since the former cells are
// destroyed.
int CTypeCalculAcoustique::SetCellules(CCellulesAcoustiques cellules) {
    m_Cellules = std::move(cellules);
    return 1;
}

double CTypeCalculAcoustique::GetDistanceMin() const {
    double d = kGrand;
    for (const auto& cellule : m_Cellules) d = std::min(d, m_Source->GetPosition().Distance(cellule->GetCentre()));
    return d;
}

double CTypeCalculAcoustique::GetDistanceMax() const {
    double d = 0.0;
    for (const auto& cellule : m_Cellules) d = std::max(d, m_Source->GetPosition().Distance(cellule->GetCentre()));
    return d;
}

// --- Record

int CTypeCalculAcoustique::Ecrire(FILE* fichier) {
    return EcrireCas(fichier, CCelluleAcoustique::GetDiametre(GetTypeCalcul()));
}

// The shared diameter is set only once the whole record has been accepted. A successful read
// therefore changes the cell size for every case of this type, not just for this one.
int CTypeCalculAcoustique::Lire(FILE* fichier) {
    double diametre = 0;
    const int resultat = LireCas(fichier, diametre);
    if (resultat == 1) CCelluleAcoustique::SetDiametre(GetTypeCalcul(), diametre);
    return resultat;
}

// The field order is a contract with LireCas: label, position, ray count, diameter, cell count,
// then one centre per cell. The name comes first and is consumed before LireCas runs.
int CTypeCalculAcoustique::EcrireCas(FILE* fichier, double diametre) {
    fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Source->GetLibelle());
    m_Source->GetPosition().Ecrire(fichier);
    fprintf(fichier, "%d\t%lf\t%d\t", m_Source->GetNbRayons(), diametre, GetNbCellules());
    for (const auto& cellule : m_Cellules) cellule->GetCentre().Ecrire(fichier);
    fputs("\n", fichier);
    // A stream's error flag stays set until it is cleared, so -1 can also come from a write made
    // before this record.
    return ferror(fichier) ? -1 : 1;
}

int CTypeCalculAcoustique::LireCas(FILE* fichier, double& diametre) {
    std::string libelle;
    double x = 0, y = 0, z = 0, d = 0;
    int nbRayons = 0, nbCellules = 0;
    if (!LireTexteEnregistrement(fichier, libelle) || !LireReelEnregistrement(fichier, x) ||
        !LireReelEnregistrement(fichier, y) || !LireReelEnregistrement(fichier, z) ||
        !LireEntierEnregistrement(fichier, nbRayons) || !LireReelEnregistrement(fichier, d) ||
        !LireEntierEnregistrement(fichier, nbCellules))
        return -1;
    // Fini is needed beside the range test on d: every ordered comparison with a NaN is false, so
    // a NaN diameter would pass d <= 0 unnoticed.
    if (!Fini(x) || !Fini(y) || !Fini(z) || nbRayons < 0 || !Fini(d) || d <= 0) return -1;
    // Tested before the count reaches reserve, where -1 cast to size_t would become an enormous
    // size. A count of 100000 is accepted, 100001 is refused.
    if (nbCellules < 0 || nbCellules > kNbCellulesMax) return -1;

    // Cells are gathered in a local list, so an early return frees those already built and the
    // case keeps its own.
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
    // Catches a count smaller than the centres present: a count of 2 followed by three centres
    // leaves values unread on the line, and the record is refused.
    if (!FinEnregistrement(fichier)) return -1;

    // No failure return follows this point, so the source, the cells and diametre are replaced
    // together.
    m_Source->SetLibelle(libelle);
    m_Source->SetPosition(x, y, z);
    m_Source->SetNbRayons(nbRayons);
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

int CTypeCalculAcoustique::DessinerCas(bool etoile) {
    EffacerDessin();
    // Having no CAD drawing is not an error: the result is still 1, with nothing created.
    if (!BaseDessin) return 1;
    const CPoint3D source = m_Source->GetPosition();
    // Collects every handle for CreerBloc, which takes its members in one call. A case with 3
    // cells gives 7: the source sphere, then a sphere and a line per cell.
    std::vector<CadHandle> membres;

    m_Source->Dessiner();
    const CadHandle sphereSource = m_Source->GetEntiteDessin();
    membres.push_back(sphereSource);
    CHandlesVues labels = {};
    AjouterLabel(GetNom(), "L_LABEL_SOURCE", 0, source.x, source.y, source.z, 0.5, &labels);
    SetLabels(labels);

    // Star: every cell joined to the source. Chain: each cell joined to the one before it.
    CPoint3D precedent = source;
    for (const auto& cellule : m_Cellules) {
        cellule->Dessiner();
        const CadHandle sphere = cellule->GetEntiteDessin();
        BaseDessin->SetCalqueEntite(sphere, "L_CELLULE");
        membres.push_back(sphere);
        const CPoint3D c = cellule->GetCentre();
        // In a chain, debut refers to precedent itself, so precedent may advance to c only after
        // the line is created. With cells A and B, a star draws source-A and source-B, a chain
        // source-A and A-B.
        const CPoint3D& debut = etoile ? source : precedent;
        BaseDessin->SetCouleurCourante(kCouleurLignes);
        const CadHandle ligne = BaseDessin->CreerLigne({debut.x, debut.y, debut.z}, {c.x, c.y, c.z});
        // Puts the current colour back to by-layer at once, so that the line colour does not carry
        // over to the next sphere.
        BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
        BaseDessin->SetCalqueEntite(ligne, "L_CELLULE");
        membres.push_back(ligne);
        precedent = c;
    }

    const std::string nom = GetNom();
    // The insert finds its block by name, so the block is created and added first.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(sphereSource, "L_SOURCE");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);
    return 1;
}

int CTypeCalculAcoustique::DessinerCas3DCommun(bool etoile, bool selection) const {
    const CPoint3D source = m_Source->GetPosition();
    if (selection)
        m_Source->Dessiner3DSelection();
    else
        m_Source->Dessiner3D();
    CPoint3D precedent = source;
    for (const auto& cellule : m_Cellules) {
        if (selection)
            cellule->Dessiner3DSelection();
        else
            cellule->Dessiner3D();
        // The pen is set again for each line because a cell is drawn in between and could have
        // changed it.
        SetStylo3D(0, 1, kStyle3DPointille);
        TracerLigne3D(etoile ? source : precedent, cellule->GetCentre());
        precedent = cellule->GetCentre();
    }
    return 1;
}

int CTypeCalculAcoustique::DessinerCas3D(bool etoile) const { return DessinerCas3DCommun(etoile, false); }
int CTypeCalculAcoustique::DessinerCas3DSelection(bool etoile) const { return DessinerCas3DCommun(etoile, true); }

int CTypeCalculAcoustique::Redessiner() {
    // The spheres are erased before the block that holds them, the same order as in destruction.
    // Dessiner then rebuilds everything in the star or chain mode of the class.
    m_Source->EffacerDessin();
    for (auto& cellule : m_Cellules) cellule->EffacerDessin();
    EffacerDessin();
    Dessiner();
    return 1;
}

void CTypeCalculAcoustique::OublierDessin() {
    CEntiteGraphique::OublierDessin();
    m_Source->OublierDessin();
    for (auto& cellule : m_Cellules) cellule->OublierDessin();
}

// Returns 0 when the case was already selected and nothing changed. The face is ignored: the
// source and the cells are given -1 instead.
int CTypeCalculAcoustique::Selectionner(int /*face*/) {
    if (EstSelectionne()) return 0;
    m_Source->Selectionner(-1);
    for (auto& cellule : m_Cellules) cellule->Selectionner(-1);
    SetSelectionne(true);
    return 1;
}

// Mirror of Selectionner: 0 means the case was not selected, and its parts are then left
// untouched.
int CTypeCalculAcoustique::Deselectionner(int /*face*/) {
    if (!EstSelectionne()) return 0;
    m_Source->Deselectionner(-1);
    for (auto& cellule : m_Cellules) cellule->Deselectionner(-1);
    SetSelectionne(false);
    return 1;
}

// --- Geometry

bool CTypeCalculAcoustique::EstDansBatiment() const {
    if (!m_Source->EstDansBatiment()) return false;
    // With no cells all_of is true, so the source alone decides.
    return std::all_of(m_Cellules.begin(), m_Cellules.end(), [](const auto& c) { return c->EstDansBatiment(); });
}

// The shared pivot turns the case as one piece; if each part turned about its own centre, the
// cells would no longer keep their places around the source.
void CTypeCalculAcoustique::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    m_Source->Transformer(M, T, pivot);
    for (auto& cellule : m_Cellules) cellule->Transformer(M, T, pivot);
}

int CTypeCalculAcoustique::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    // The inverted box makes the source's box win outright: for x from 1 to 2, min(2147483647, 1)
    // gives 1 and max(-2147483647, 2) gives 2. The cells can then only widen it.
    min = CPoint3D(kGrand, kGrand, kGrand);
    max = CPoint3D(-kGrand, -kGrand, -kGrand);
    Elargir(*m_Source, min, max);
    for (const auto& cellule : m_Cellules) Elargir(*cellule, min, max);
    return 1;
}
