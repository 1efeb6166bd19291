#include "model/projet/CEntiteGraphique.h"

namespace {

// Deletes the kit entity behind the handle, if any, and clears the handle. A handle the
// database no longer knows (deleted with a block, say) is simply refused by the kit.
void SupprimerEntiteCad(CadHandle& h) {
    if (h != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(h);
    h = kCadAucun;
}

}  // namespace

CEntiteGraphique::~CEntiteGraphique() { EffacerDessin(); }

CEntiteGraphique& CEntiteGraphique::operator=(const CEntiteGraphique& autre) {
    CEntite::operator=(autre);
    m_Exterieur = autre.m_Exterieur;
    return *this;
}

void CEntiteGraphique::OublierDessin() {
    m_Bloc = kCadAucun;
    m_EntiteDessin = kCadAucun;
    m_Labels = {};
}

int CEntiteGraphique::Selectionner(int /*face*/) {
    if (m_Selectionne) return 0;
    MemoriserCalque();
    if (m_EntiteDessin != kCadAucun && BaseDessin) BaseDessin->SetCalqueEntite(m_EntiteDessin, kCalqueSelection);
    m_Selectionne = true;
    return 1;
}

int CEntiteGraphique::Deselectionner(int /*face*/) {
    if (!m_Selectionne) return 0;
    RestaurerCalque();
    m_Selectionne = false;
    return 1;
}

bool CEntiteGraphique::DependDe(const CEntiteGraphique* /*autre*/, int* /*position*/) const { return false; }

void CEntiteGraphique::Transformer(const double /*M*/[9], const double /*T*/[3], CPoint3D /*pivot*/) {}

void CEntiteGraphique::EffacerDessin() {
    SupprimerEntiteCad(m_Bloc);
    SupprimerEntiteCad(m_EntiteDessin);
    for (CadHandle& label : m_Labels) SupprimerEntiteCad(label);
}

void CEntiteGraphique::MemoriserCalque() {
    if (m_EntiteDessin != kCadAucun && BaseDessin) m_CalqueMemorise = BaseDessin->CalqueEntite(m_EntiteDessin);
}

void CEntiteGraphique::RestaurerCalque() {
    // With nothing remembered (the object was selected before it was drawn) this asks for the
    // layer with the empty name, which the kit refuses: the entity stays on the layer its own
    // Dessiner gave it, instead of going to a layer that does not exist.
    if (m_EntiteDessin != kCadAucun && BaseDessin) BaseDessin->SetCalqueEntite(m_EntiteDessin, m_CalqueMemorise);
}
