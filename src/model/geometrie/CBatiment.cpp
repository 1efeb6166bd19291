/*
 * Keeps a building's list of room planes and the labels drawn for them, and handles their saving,
 * lookup and drawing. A subclass sets the dimensions, empties the list through
 * PreparerConstruction, then fills it with CreerPlanDuLocal; an entry stays null until then. The
 * plane list and the plane-label list share one index and must keep the same size. Drawing goes
 * plane by plane and ends with the axes frame, which is scaled by EchelleVue, so that value must
 * be set beforehand. Label handles are owned here: their entities are deleted before the handles
 * are replaced or dropped.
 */
#include "model/geometrie/CBatiment.h"

#include <cstdio>

#include "cad/CadBase.h"
#include "core/Dessin3D.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"
#include "platform/Nombres.h"

namespace {

constexpr const char* kCalqueBatiment = "L_BATIMENT";
constexpr const char* kBaseLabelBatiment = "L_LABEL_BATIMENT";
constexpr const char* kCalqueRepere = "L_REPERE";
constexpr const char* kBaseLabelRepere = "L_XYZ";
constexpr const char* kNomBlocRepere = "Repere";
constexpr double kFacteurLabelPlan = 0.5;
// 16711680 is 0xFF0000, so in this byte order blue is 255 while green and red are 0.
constexpr int kCouleurBleue = 16711680;   // 0x00BBGGRR
// The colour of calculation type 0, for a frame drawn with no project open.
constexpr int kCouleurRepereSansProjet = 84;

int IndexProjetCourant() { return ProjetCourant ? ProjetCourant->GetIndexProjet() : 0; }

// The unit axes frame, each axis a line with an arrow head made of a square base and two
// opposite triangular faces. Returns the entities made, not yet added.
std::vector<CadHandle> CreerAxesUnitaires(CadBase& base) {
    // Entities the database could not make are left out, so the list can be shorter than the
    // number of shapes below.
    std::vector<CadHandle> membres;
    auto ajouter = [&membres](CadHandle h) {
        if (h != kCadAucun) membres.push_back(h);
    };
    auto ferme = [&](std::initializer_list<CadPoint3D> points) {
        const std::vector<CadPoint3D> v(points);
        ajouter(base.CreerPolyligne(kCadPolyligne3D | kCadPolyligneFermee, v));
    };
    // Half the side of the arrow's base, and the position of its tip: the base is 0.3 wide at
    // distance 1 from the origin and the head ends at 1.3.
    constexpr double e = 0.15, p = 1.3;
    // X
    ajouter(base.CreerLigne({0, 0, 0}, {1, 0, 0}));
    ferme({{1, -e, e}, {1, e, e}, {1, e, -e}, {1, -e, -e}});
    ferme({{1, -e, e}, {1, e, e}, {p, 0, 0}});
    ferme({{1, e, -e}, {1, -e, -e}, {p, 0, 0}});
    // Y
    ajouter(base.CreerLigne({0, 0, 0}, {0, 1, 0}));
    ferme({{-e, 1, e}, {e, 1, e}, {e, 1, -e}, {-e, 1, -e}});
    ferme({{-e, 1, e}, {e, 1, e}, {0, p, 0}});
    ferme({{e, 1, -e}, {-e, 1, -e}, {0, p, 0}});
    // Z
    ajouter(base.CreerLigne({0, 0, 0}, {0, 0, 1}));
    ferme({{-e, e, 1}, {e, e, 1}, {e, -e, 1}, {-e, -e, 1}});
    ferme({{-e, e, 1}, {e, e, 1}, {0, 0, p}});
    ferme({{e, -e, 1}, {-e, -e, 1}, {0, 0, p}});
    return membres;
}

// A dimension as every field shows it: one decimal, the program's separator.
std::string FormatDimension(double valeur) { return FormatFloat("0.0", valeur); }

}  // namespace

// Both lists start with one entry, because code that walks the planes uses the same index in the
// labels.
CBatiment::CBatiment() : m_PlansDuLocal(1), m_LabelsPlans(1, CHandlesVues{}) {}

// Planes and label handles are not taken from the source. With shared handles, deleting one
// building would remove the labels of the other from the drawing.
CBatiment::CBatiment(const CBatiment& autre)
    : CEntiteGraphique(autre),
      m_PlansDuLocal(1),
      m_LabelsPlans(1, CHandlesVues{}),
      m_DimensionX(autre.m_DimensionX),
      m_DimensionY(autre.m_DimensionY),
      m_DimensionZ(autre.m_DimensionZ),
      m_SurfaceAuSol(autre.m_SurfaceAuSol) {}

CBatiment::~CBatiment() {
    ViderPlansDuLocal();
    for (CHandlesVues& labels : m_LabelsRepere) SupprimerLabels(labels);
}

// The handle is cleared even when no database is open, so calling this twice on the same labels
// deletes nothing twice.
void CBatiment::SupprimerLabels(CHandlesVues& labels) {
    for (CadHandle& h : labels) {
        if (h != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(h);
        h = kCadAucun;
    }
}

// ---------------------------------------------------------------------------------------------
// Records

int CBatiment::Ecrire(FILE* fichier) {
    // A floor area not computed yet is written computed: the reader would replace the 0 by the
    // same value, and the record then reads and writes back unchanged.
    std::fprintf(fichier, "%lf\t", GetSurfaceAuSol());
    return 1;
}

// The subclass must have set its dimensions before this call, because a stored 0 is computed from
// them. On failure the current area is left unchanged.
int CBatiment::Lire(FILE* fichier) {
    double surface = 0;
    if (!LireReelEnregistrement(fichier, surface)) return -1;
    // 0 stands for an area not computed yet. Another area that the file would write as 0 would
    // come back computed from the second save on: refused.
    if (surface != 0 && !ReelEcritNonNul(surface)) return -1;
    m_SurfaceAuSol = surface;
    if (m_SurfaceAuSol == 0) m_SurfaceAuSol = CalculerSurfaceAuSol();
    return 1;
}

int CBatiment::EcrirePlansDuLocal(FILE* fichier) {
    // Every entry is checked before the count is written, so a missing plane cannot leave a count
    // without its planes in the file.
    for (const auto& plan : m_PlansDuLocal)
        if (!plan) return -1;
    std::fprintf(fichier, "%d\t", GetNbPlansDuLocal());
    for (const auto& plan : m_PlansDuLocal)
        if (plan->Ecrire(fichier) != 1) return -1;
    return 1;
}

int CBatiment::LirePlansDuLocal(FILE* fichier) {
    int nombre = 0;
    if (!LireEntierEnregistrement(fichier, nombre)) return -1;
    // The count comes from the file: it may name only planes that were built.
    if (nombre < 0 || nombre > GetNbPlansDuLocal()) return -1;
    // Planes are filled in place, so they must already be built. A count below the list size
    // leaves the later planes as they were built.
    for (int i = 0; i < nombre; ++i) {
        CPlanDuLocal* plan = m_PlansDuLocal[i].get();
        if (!plan || plan->Lire(fichier) != 1) return -1;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Room planes

CPlanDuLocal* CBatiment::GetPlanDuLocal(int i) const {
    if (i < 0 || i >= GetNbPlansDuLocal()) return nullptr;
    return m_PlansDuLocal[i].get();
}

CPlanDuLocal* CBatiment::ChercherPlanDuLocal(int numero) const {
    for (const auto& plan : m_PlansDuLocal)
        if (plan && plan->GetNumeroEntite() == numero) return plan.get();
    return nullptr;
}

CPlanDuLocal* CBatiment::ChercherPlanDuLocalParEntiteCAO(CadHandle entite) const {
    // Without this test, kCadAucun would match the first plane that has no polygon or no marker.
    if (entite == kCadAucun) return nullptr;
    for (const auto& plan : m_PlansDuLocal)
        if (plan && (plan->GetEntiteDessin() == entite || plan->GetEntiteRepere() == entite)) return plan.get();
    return nullptr;
}

int CBatiment::IndicePlanDuLocal(const CPlanDuLocal* plan) const {
    if (!plan) return -1;
    for (int i = 0; i < GetNbPlansDuLocal(); ++i)
        if (m_PlansDuLocal[i].get() == plan) return i;
    return -1;
}

CHandlesVues CBatiment::GetLabelsPlanDuLocal(int i) const {
    if (i < 0 || i >= static_cast<int>(m_LabelsPlans.size())) return {};
    return m_LabelsPlans[i];
}

void CBatiment::PreparerConstruction() {
    // Only a building numbered 0 takes a number, so rebuilding the planes keeps the one it has.
    if (GetNumeroEntite() == 0) NumeroterEntite(*this, IndexProjetCourant());
    ViderPlansDuLocal();
}

void CBatiment::RedimensionnerPlansDuLocal(int n) {
    if (n < 0) n = 0;
    // Labels of the surplus entries are deleted while their handles are still known; after the
    // resize nothing could remove them from the drawing.
    for (int i = n; i < GetNbPlansDuLocal(); ++i) SupprimerLabels(m_LabelsPlans[i]);
    m_PlansDuLocal.resize(n);
    m_LabelsPlans.resize(n, CHandlesVues{});
}

void CBatiment::ViderPlansDuLocal() {
    for (CHandlesVues& labels : m_LabelsPlans) SupprimerLabels(labels);
    for (auto& plan : m_PlansDuLocal) plan.reset();
}

// The list owns the returned plane. A plane already at this index is destroyed, so earlier
// pointers to it become invalid, and its name label is removed with it.
CPlanDuLocal* CBatiment::CreerPlanDuLocal(int i, const std::vector<CPoint3D>& sommets, bool planContraint) {
    if (i < 0 || i >= GetNbPlansDuLocal()) return nullptr;
    auto plan = std::make_unique<CPlanDuLocal>();
    plan->SetSommets(sommets);
    plan->PlanContraint = planContraint;
    // Numbers start at 1 while indices start at 0: the plane at index 4 is number 5.
    AdopterNumero(*plan, i + 1, IndexProjetCourant());
    SupprimerLabels(m_LabelsPlans[i]);
    m_PlansDuLocal[i] = std::move(plan);
    return m_PlansDuLocal[i].get();
}

double CBatiment::GetSurfaceAuSol() {
    // 0 means not computed yet. Any other value is returned as it stands, so an area given to
    // SetSurfaceAuSol takes precedence over the computed one.
    if (m_SurfaceAuSol == 0) m_SurfaceAuSol = CalculerSurfaceAuSol();
    return m_SurfaceAuSol;
}

void CBatiment::AfficherReperesLocaux() {
    for (auto& plan : m_PlansDuLocal)
        if (plan) plan->AfficherRepere();
}

void CBatiment::EffacerReperesLocaux() {
    for (auto& plan : m_PlansDuLocal)
        if (plan) plan->EffacerRepere();
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CBatiment::Dessiner() {
    for (int i = 0; i < GetNbPlansDuLocal(); ++i) DessinerPlanDuLocal(i);
    DessinerRepere();
    return 1;
}

int CBatiment::DessinerPlanDuLocal(int i) {
    CPlanDuLocal* plan = GetPlanDuLocal(i);
    if (!plan || !BaseDessin) return 1;

    // Its polygon on the building's layer (the plane drops what it showed before).
    SupprimerLabels(m_LabelsPlans[i]);
    plan->Dessiner();
    // Read only after Dessiner, which may replace the polygon and with it the handle.
    const CadHandle polygone = plan->GetEntiteDessin();
    if (polygone != kCadAucun) {
        BaseDessin->SetCalqueEntite(polygone, kCalqueBatiment);
        BaseDessin->AjouterEntite(polygone);
    }

    // Its name at vertex 0.
    if (plan->GetNbSommets() > 0) {
        const CPoint3D& v0 = plan->GetSommets()[0];
        AjouterLabel(plan->GetNom(), kBaseLabelBatiment, 0, v0.x, v0.y, v0.z, kFacteurLabelPlan, &m_LabelsPlans[i]);
    }
    return 1;
}

int CBatiment::DessinerRepere() {
    if (!BaseDessin) return 1;
    EffacerDessin();
    for (CHandlesVues& labels : m_LabelsRepere) SupprimerLabels(labels);

    const double S = EchelleVue;
    const int couleur = ProjetCourant ? ProjetCourant->GetCouleurTypeCalcul() : kCouleurRepereSansProjet;
    // The current colour is shared state of the database, so it is set back to
    // kCadCouleurParCalque once the labels are done.
    BaseDessin->SetCouleurCourante(couleur);

    // The unit frame as a block, inserted at the scale of the scene just off the origin.
    const std::vector<CadHandle> membres = CreerAxesUnitaires(*BaseDessin);
    const CadHandle bloc = BaseDessin->CreerBloc(kNomBlocRepere, {0, 0, 0}, membres);
    // Three outcomes: if no block was made, the loose members are deleted one by one; if the block
    // was added, its handle is kept; if it was refused, the new block is deleted and the insertion
    // below uses the one already registered under that name.
    if (bloc == kCadAucun) {
        for (CadHandle h : membres) BaseDessin->SupprimerEntite(h);
    } else if (BaseDessin->AjouterEntite(bloc)) {
        SetBloc(bloc);
    } else {
        BaseDessin->SupprimerEntite(bloc);   // another "Repere" is there already
    }
    // The insertion finds the block by name, so it works with a new or an existing one. With S =
    // 17 the axes are 1 long and start at -0.85, which puts the arrow tips at 1.3 - 0.85 = 0.45.
    const CadHandle insertion = BaseDessin->CreerInsertion(kNomBlocRepere, {-0.05 * S, -0.05 * S, -0.05 * S},
                                                           {S / 17, S / 17, S / 17}, 0, 1, 1);
    if (insertion != kCadAucun) {
        BaseDessin->SetCalqueEntite(insertion, kCalqueRepere);
        BaseDessin->AjouterEntite(insertion);
        SetEntiteDessin(insertion);
    }

    // The axis names and the extents.
    struct Label {
        std::string texte;
        double x, y, z, facteur;
    };
    const double X = GetDimensionX(), Y = GetDimensionY(), Z = GetDimensionZ();
    // Names sit near the origin and extents near the far end of their axis. With S = 20 and X =
    // 20, "X" is placed at x = 1 and its extent at x = 19, both moved off the axis by a share of
    // S. GetLabelsRepere exposes the labels in this order.
    const Label labels[6] = {
        {"X", 0.05 * S, -0.04 * S, -0.04 * S, 1},
        {FormatDimension(X), 0.95 * X, -0.08 * S, -0.08 * S, 0.8},
        {"Y", -0.04 * S, 0.05 * S, -0.04 * S, 1},
        {FormatDimension(Y), -0.08 * S, 0.95 * Y, -0.08 * S, 0.8},
        {"Z", -0.04 * S, -0.04 * S, 0.05 * S, 1},
        {FormatDimension(Z), -0.08 * S, -0.08 * S, 0.95 * Z, 0.8},
    };
    for (int k = 0; k < 6; ++k) {
        const Label& l = labels[k];
        AjouterLabelEcran(l.texte, kBaseLabelRepere, couleur, l.x, l.y, l.z, l.facteur, &m_LabelsRepere[k]);
    }
    BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
    return 1;
}

int CBatiment::Dessiner3D() const {
    SetStylo3D(kCouleurBleue, 1, 0);
    for (const auto& plan : m_PlansDuLocal)
        if (plan) plan->Dessiner3D();
    // The pen is global to the canvas, so it is changed from blue to black before the axes are
    // traced.
    SetStylo3D(kCouleurNoir, 1, 0);
    SetTexte3D(2, 14);
    TracerAxes3D(GetDimensionX(), GetDimensionY(), GetDimensionZ());
    return 1;
}

int CBatiment::DessinerSerie2D() const {
    SetCouleurSerie(kCouleurBleue);
    for (const auto& plan : m_PlansDuLocal)
        if (plan) plan->DessinerSerie2D();
    return 1;
}

void CBatiment::OublierDessin() {
    CEntiteGraphique::OublierDessin();
    for (auto& plan : m_PlansDuLocal)
        if (plan) plan->OublierDessin();
    // Handles are dropped without deleting any entity, unlike SupprimerLabels, so later calls will
    // not act on entities of the forgotten drawing.
    for (CHandlesVues& labels : m_LabelsPlans) labels = {};
    for (CHandlesVues& labels : m_LabelsRepere) labels = {};
}

int CBatiment::Deselectionner(int /*face*/) {
    // The argument is ignored: -1 is passed to each plane so that both faces are deselected.
    for (auto& plan : m_PlansDuLocal)
        if (plan) plan->Deselectionner(-1);
    return 1;
}

int CBatiment::GetBoiteEnglobante(CPoint3D& /*min*/, CPoint3D& /*max*/) const { return 1; }
