#include "model/groupes/CGroupe.h"

#include <algorithm>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/projet/Enregistrement.h"

namespace {

// Included surfaces and profiles stand on a screen or volume and come back with its clone.
bool EstPoseSurSupport(const CEntiteGraphique& entite) {
    const TypeEntite type = entite.GetTypeEntite();
    const bool surface = type >= TYPE_PLAN_SURFACE && type <= TYPE_PLAN_SURFACE_TRAPEZOIDALE;
    const bool profile = type >= TYPE_GROUPE_PROFILE && type <= TYPE_GROUPE_PROFILE_COURBE;
    return surface || profile;
}

}  // namespace

CEntitesPossedees::CEntitesPossedees(std::vector<std::unique_ptr<CEntiteGraphique>> membres)
    : m_Possedees(std::move(membres)) {
    for (const std::unique_ptr<CEntiteGraphique>& membre : m_Possedees) m_Liste.push_back(membre.get());
}

void CEntitesPossedees::Ajouter(std::unique_ptr<CEntiteGraphique> entite) {
    m_Liste.push_back(entite.get());
    m_Possedees.push_back(std::move(entite));
}

void CEntitesPossedees::Vider() {
    m_Liste.clear();   // first, so that nothing finds the list half-freed on the way
    m_Possedees.clear();
}

CGroupe::CGroupe(const CGroupe& autre)
    : CEntiteGraphique(autre),
      m_RotationX(autre.m_RotationX),
      m_RotationY(autre.m_RotationY),
      m_RotationZ(autre.m_RotationZ),
      m_Origine(autre.m_Origine),
      m_NomGroupe(autre.m_NomGroupe) {}

std::vector<std::unique_ptr<CEntiteGraphique>> CGroupe::ClonerMembres(const CGroupe& groupe) {
    // Only the abstract bases and the project answer no clone; none of them is a member, but a
    // null member would break every walk of the list.
    std::vector<std::unique_ptr<CEntiteGraphique>> clones;
    const auto cloner = [&clones](const CEntiteGraphique& membre) {
        if (std::unique_ptr<CEntiteGraphique> clone = membre.Cloner()) clones.push_back(std::move(clone));
    };
    // Members that stand on a support are left out when anything else is cloned: they come back
    // attached to the clone of their screen or volume. A group made only of them clones them all.
    for (const CEntiteGraphique* membre : groupe.Entites())
        if (!EstPoseSurSupport(*membre)) cloner(*membre);
    if (clones.empty())
        for (const CEntiteGraphique* membre : groupe.Entites()) cloner(*membre);
    return clones;
}

int CGroupe::Ecrire(FILE* fichier) {
    EcrireTexteEnregistrement(fichier, m_NomGroupe);
    m_Origine.Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_RotationX, m_RotationY, m_RotationZ);
    return 1;
}

int CGroupe::Lire(FILE* fichier) {
    std::string nom;
    if (!LireTexteEnregistrement(fichier, nom)) return -1;
    m_NomGroupe = nom;
    if (!LirePointEnregistrement(fichier, m_Origine)) return -1;
    double rx = 0, ry = 0, rz = 0;
    if (!LireReelEnregistrement(fichier, rx) || !LireReelEnregistrement(fichier, ry) ||
        !LireReelEnregistrement(fichier, rz))
        return -1;
    SetRotations(rx, ry, rz);
    return 1;
}

bool CGroupe::EstExterieur() const {
    return std::none_of(Entites().begin(), Entites().end(),
                        [](const CEntiteGraphique* membre) { return membre->EstInterieur(); });
}

bool CGroupe::EstInterieur() const {
    return std::none_of(Entites().begin(), Entites().end(),
                        [](const CEntiteGraphique* membre) { return membre->EstExterieur(); });
}

int CGroupe::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    constexpr double kGrand = 2147483647.0;
    CPoint3D bas(kGrand, kGrand, kGrand), haut(-kGrand, -kGrand, -kGrand);
    for (const CEntiteGraphique* membre : Entites()) {
        CPoint3D mMin, mMax;
        membre->GetBoiteEnglobante(mMin, mMax);
        bas.x = std::min(bas.x, mMin.x);
        bas.y = std::min(bas.y, mMin.y);
        bas.z = std::min(bas.z, mMin.z);
        haut.x = std::max(haut.x, mMax.x);
        haut.y = std::max(haut.y, mMax.y);
        haut.z = std::max(haut.z, mMax.z);
    }
    min = bas;
    max = haut;
    return 1;
}

void CGroupe::SetRotations(double rx, double ry, double rz) {
    m_RotationX = rx;
    m_RotationY = ry;
    m_RotationZ = rz;
}

bool CGroupe::InsererEnBloc(const std::vector<CadHandle>& contenu, const char* calque, const CPoint3D* pointLabel,
                            const char* baseLabel) {
    if (!BaseDessin) return false;
    const std::string nom = GetNom();
    const CadHandle bloc = BaseDessin->CreerBloc(nom, CadPoint3D{0, 0, 0}, contenu);
    if (bloc == kCadAucun) return false;
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, CadPoint3D{0, 0, 0}, CadPoint3D{1, 1, 1}, 0, 1, 1);
    if (insertion == kCadAucun) return false;
    BaseDessin->SetCalqueEntite(insertion, calque);
    if (pointLabel) {
        CHandlesVues labels = {};
        AjouterLabel(nom, baseLabel, 0, pointLabel->x, pointLabel->y, pointLabel->z, 0.5, &labels);
        SetLabels(labels);
    }
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);
    return true;
}
