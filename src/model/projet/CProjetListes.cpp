// The project's single holders and entity lists: what enters, what is replaced, what leaves, and
// the rules that keep numbers, drawings, reference numbers and time stamps right.
#include <algorithm>
#include <type_traits>

#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/projet/CProjet.h"
#include "model/projet/GenresEntites.h"
#include "model/projet/ListesProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"

namespace {

// Which time a list's changes stamp: the model of the domain, or the current calculation type.
enum class Marque { Modele, TypeCalcul };

template <class T>
T* Element(const Liste<T>& liste, int indice) {
    return indice >= 0 && indice < static_cast<int>(liste.size()) ? liste[indice].get() : nullptr;
}

void Marquer(CProjet& projet, Marque marque) {
    if (marque == Marque::Modele) projet.SetModifie(true);
    else projet.SetModifieTypeCalcul(true);
}

// Which entities of a list are drawn as they enter: all of them (screens and surfaces that do
// not count are still shown, on their own layers), or those that take part in the calculation.
enum class Dessin { Toujours, SiCalculable };

// A drawable entity that enters the open project is drawn; the temporary project and a project
// being loaded draw nothing.
template <class T>
void DessinerEntrant(const CProjet& projet, T& entite, Dessin dessin) {
    if constexpr (std::is_base_of_v<CEntiteGraphique, T>) {
        if (projet.GetIndexProjet() != 0 || projet.EstEnChargement()) return;
        if (dessin == Dessin::Toujours || entite.EstCalculable()) entite.Dessiner();
    }
}

// The list takes the entity: `entite` is moved from only here, on success.
template <class T>
int Ajouter(CProjet& projet, Liste<T>& liste, std::unique_ptr<T>& entite, Marque marque,
            Dessin dessin = Dessin::SiCalculable) {
    if (!entite) return -1;
    T& entree = *liste.emplace_back(std::move(entite));
    NumeroterEntite(entree, projet.GetIndexProjet());
    DessinerEntrant(projet, entree, dessin);
    Marquer(projet, marque);
    return 1;
}

// Reference-numbered lists refuse a second element with the same reference number.
template <class T>
int AjouterNumerote(CProjet& projet, Liste<T>& liste, std::unique_ptr<T>& entite, Marque marque) {
    if (!entite) return -1;
    const int numero = entite->GetNumero();
    if (std::any_of(liste.begin(), liste.end(), [numero](const auto& e) { return e->GetNumero() == numero; }))
        return -1;
    return Ajouter(projet, liste, entite, marque);
}

// The new entity takes the old one's place and number; the old one is deleted, which erases its
// drawing. `adopterNumero` false gives the new entity a fresh number instead. `entite` is moved
// from only on success.
template <class T>
int Remplacer(CProjet& projet, Liste<T>& liste, int indice, std::unique_ptr<T>& entite, Marque marque,
              bool adopterNumero = true, Dessin dessin = Dessin::SiCalculable) {
    T* ancien = Element(liste, indice);
    if (!entite || !ancien) return -1;
    if (adopterNumero) AdopterNumero(*entite, ancien->GetNumeroEntite(), projet.GetIndexProjet());
    else NumeroterEntite(*entite, projet.GetIndexProjet());
    liste[indice] = std::move(entite);
    DessinerEntrant(projet, *liste[indice], dessin);
    Marquer(projet, marque);
    return 1;
}

template <class T>
int Supprimer(CProjet& projet, Liste<T>& liste, int indice, Marque marque) {
    if (Element(liste, indice)) {
        std::unique_ptr<T> entite = std::move(liste[indice]);
        liste.erase(liste.begin() + indice);
        entite.reset();
    }
    Marquer(projet, marque);
    return 1;
}

// Reference-numbered lists refuse to lose an element still in use; the elements that follow the
// removed one take their new position + 1 as reference number.
template <class T>
int SupprimerNumerote(CProjet& projet, Liste<T>& liste, int indice, bool utilise, Marque marque) {
    if (!Element(liste, indice) || utilise) return -1;
    std::unique_ptr<T> entite = std::move(liste[indice]);
    liste.erase(liste.begin() + indice);
    for (int i = indice; i < static_cast<int>(liste.size()); ++i) liste[i]->SetNumero(i + 1);
    entite.reset();
    Marquer(projet, marque);
    return 1;
}

template <class T>
int PositionListe(const Liste<T>& liste, const CEntite* entite) {
    for (int i = 0; i < static_cast<int>(liste.size()); ++i)
        if (liste[i].get() == entite) return i;
    return -1;
}

template <class T>
T* ChercherNumero(const Liste<T>& liste, int numero) {
    for (const auto& e : liste)
        if (e->GetNumero() == numero) return e.get();
    return nullptr;
}

// Either face of the plane links to the property. Both faces count: a property linked on the
// back face only must not be deleted from under the plane.
bool FaceLiee(const CPlan& plan, const CProprieteAcoustique* propriete) {
    return plan.GetProprieteAcoustique(0) == propriete || plan.GetProprieteAcoustique(1) == propriete;
}
bool FaceLiee(const CPlan& plan, const CProprieteEclairage* propriete) {
    return plan.GetProprieteEclairage(0) == propriete || plan.GetProprieteEclairage(1) == propriete;
}

// Acoustics sees a skylight's walls on both sides and its first glazed face from inside only;
// an optical material counts on any side of any face.
bool UtiliseeParPuits(const CGroupePuitsDeLumiere& puits, const CProprieteAcoustique* propriete) {
    for (int i = 0; i < puits.NombreParois(); ++i)
        if (const CPlan* paroi = puits.GetFace(i); paroi && FaceLiee(*paroi, propriete)) return true;
    const CPlan* vitre = puits.GetFaceVitree(0);
    return vitre && vitre->GetProprieteAcoustique(0) == propriete;
}
bool UtiliseeParPuits(const CGroupePuitsDeLumiere& puits, const CProprieteEclairage* propriete) {
    for (const CEntiteGraphique* membre : puits.Entites())
        if (const auto* face = dynamic_cast<const CPlan*>(membre); face && FaceLiee(*face, propriete)) return true;
    return false;
}

// Some room plane of the building links to the property.
template <class P>
bool UtiliseeParLeBatiment(const CBatiment* batiment, const P* propriete) {
    if (!batiment) return false;
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
        const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
        if (plan && FaceLiee(*plan, propriete)) return true;
    }
    return false;
}

// Some element of the list that passes the filter links to the property on either face.
template <class T, class P>
bool UtiliseeParListe(const Liste<T>& liste, const P* propriete, bool calculablesSeulement) {
    return std::any_of(liste.begin(), liste.end(), [&](const auto& plan) {
        return (!calculablesSeulement || plan->EstCalculable()) && FaceLiee(*plan, propriete);
    });
}

// Some volume face or profile facet of a group that passes the filter links to the property on
// either face. Every facet counts, not only the first: the links may differ after an edit.
template <class P>
bool UtiliseeParGroupes(const Liste<CGroupe>& groupes, const P* propriete, bool calculablesSeulement) {
    for (const auto& groupe : groupes) {
        if (calculablesSeulement && !groupe->EstCalculable()) continue;
        if (const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(groupe.get())) {
            if (UtiliseeParPuits(*puits, propriete)) return true;
            continue;
        }
        if (!dynamic_cast<const CGroupeVolume*>(groupe.get()) && !dynamic_cast<const CGroupeProfile*>(groupe.get()))
            continue;
        for (const CEntiteGraphique* membre : groupe->Entites()) {
            const auto* plan = dynamic_cast<const CPlan*>(membre);
            if (plan && FaceLiee(*plan, propriete)) return true;
        }
    }
    return false;
}

// The screen a surface of kind 26, 27 or 29 stands on; null for anything else.
CPlanEcran* EcranSupport(const CEntite* entite) {
    if (!entite || !EstSurfaceIncluse(entite->GetTypeEntite())) return nullptr;
    const auto* surface = dynamic_cast<const CPlanSurface*>(entite);
    return surface ? dynamic_cast<CPlanEcran*>(surface->GetPlanSupport()) : nullptr;
}

// A surface of kind 26, 27 or 29 that stands on a plain plane: a face of an obstacle volume.
bool SurFaceDeVolume(const CEntite* entite) {
    if (!entite || !EstSurfaceIncluse(entite->GetTypeEntite())) return false;
    const auto* surface = dynamic_cast<const CPlanSurface*>(entite);
    return surface && surface->GetPlanSupport() && surface->GetPlanSupport()->GetTypeEntite() == TYPE_PLAN;
}

// The screen a profile (kinds 10 to 12) stands on; null for anything else.
CPlanEcran* EcranDuProfile(const CEntite* entite) {
    if (!entite || !EstProfile(entite->GetTypeEntite())) return nullptr;
    const auto* profile = dynamic_cast<const CGroupeProfile*>(entite);
    return profile ? dynamic_cast<CPlanEcran*>(profile->GetPlanSupport()) : nullptr;
}

template <class E>
int PositionDans(const std::vector<E*>& liste, const CEntite* element) {
    const auto it = std::find(liste.begin(), liste.end(), element);
    return it == liste.end() ? -1 : static_cast<int>(it - liste.begin());
}

// The face of the volume that `plan` is; -1 when it is none of them.
int IndiceFace(const CGroupeVolume& volume, const CPlan* plan) {
    for (int f = 0; f < volume.NombreEntites(); ++f)
        if (plan && volume.Face(f) == plan) return f;
    return -1;
}

// Same vertices, in the same order.
bool MemesSommets(const CPlan& a, const CPlan& b) {
    return a.GetSommets() == b.GetSommets();
}

}  // namespace

// --- Single holders

void CProjet::SetBatiment(std::unique_ptr<CBatiment> batiment) {
    // Only a building of the project's own is deleted; a lent one is just let go.
    if (m_BatimentPropre) {
        // Whatever stands on the old room planes (surfaces, profiles, skylights, windows) would
        // point at deleted planes: it goes too.
        for (int i = 0; i < m_BatimentPropre->GetNbPlansDuLocal(); ++i) {
            const CPlan* plan = m_BatimentPropre->GetPlanDuLocal(i);
            SupprimerSurfacesSur(plan);
            SupprimerGroupesSur(plan);
            for (int f = GetNbFenetres() - 1; f >= 0; --f)
                if (m_Fenetres[f]->DependDe(plan, nullptr)) SupprimerFenetre(f);
        }
    }
    m_BatimentPropre = std::move(batiment);
    m_Batiment = m_BatimentPropre.get();
    if (m_Batiment && !m_EnChargement) m_Batiment->Dessiner();
    SetModifie(true);
}

void CProjet::PreterBatiment(CBatiment* batiment) {
    if (m_BatimentPropre) SetBatiment(nullptr);
    m_Batiment = batiment;
}

void CProjet::SetLocalisation(std::unique_ptr<CLocalisation> localisation) {
    if (!localisation) return;
    m_Localisation = std::move(localisation);
    if (m_Batiment && !m_EnChargement) m_Localisation->DessinerNord();
    SetModifie(true);
}

void CProjet::SetEncombrement(std::unique_ptr<CEncombrementAcoustique> encombrement) {
    if (!encombrement) return;
    m_Encombrement = std::move(encombrement);
    NumeroterEntite(*m_Encombrement, m_IndexProjet);
    if (!m_EnChargement) m_Encombrement->Dessiner();
    SetModifie(true);
}

void CProjet::SupprimerEncombrement() {
    m_Encombrement.reset();
    SetModifie(true);
}

void CProjet::SetBruitDeFond(std::unique_ptr<CBruitDeFond> bruit) {
    if (!bruit) return;
    m_BruitDeFond = std::move(bruit);
    NumeroterEntite(*m_BruitDeFond, m_IndexProjet);
    SetModifie(true);
}

// --- Screens

int CProjet::AjouterEcran(std::unique_ptr<CPlanEcran>&& ecran) {
    return Ajouter(*this, m_Ecrans, ecran, Marque::Modele, Dessin::Toujours);
}

int CProjet::RemplacerEcran(int indice, std::unique_ptr<CPlanEcran>&& ecran) {
    CPlanEcran* ancien = Element(m_Ecrans, indice);
    if (!ecran || !ancien) return -1;
    // What still stands on the old screen goes with it; the dialog has moved what survives.
    SupprimerSurfacesSur(ancien);
    SupprimerGroupesSur(ancien);
    RemplacerDansGroupesDissociables(ancien, ecran.get());
    return Remplacer(*this, m_Ecrans, indice, ecran, Marque::Modele, true, Dessin::Toujours);
}

int CProjet::SupprimerEcran(int indice) {
    if (CPlanEcran* ecran = Element(m_Ecrans, indice)) {
        SupprimerSurfacesSur(ecran);
        SupprimerGroupesSur(ecran);
        RetirerDesGroupesDissociables(ecran);
        // The cascades touch other lists only: the screen is still at `indice`.
        std::unique_ptr<CPlanEcran> supprime = std::move(m_Ecrans[indice]);
        m_Ecrans.erase(m_Ecrans.begin() + indice);
    }
    SetModifie(true);
    return 1;
}

CPlanEcran* CProjet::GetEcran(int indice) const { return Element(m_Ecrans, indice); }

void CProjet::GetListeEcrans(std::vector<CPlanEcran*>& liste) const {
    liste.clear();
    for (const auto& ecran : m_Ecrans) liste.push_back(ecran.get());
}

// --- Included surfaces

void CProjet::RattacherAuSupport(CPlanSurface& surface) const {
    // Readers and dialogs may have attached it already: one entry only.
    if (CPlanEcran* ecran = EcranSupport(&surface)) {
        if (PositionDans(ecran->GetSurfaces(), &surface) < 0) ecran->AjouterSurface(&surface);
    } else if (SurFaceDeVolume(&surface)) {
        CGroupeVolume* volume = GetVolumeContenant(surface.GetPlanSupport());
        if (volume && PositionDans(volume->Surfaces(), &surface) < 0) volume->AjouterSurface(&surface);
    }
}

void CProjet::RattacherAuSupport(CGroupeProfile& profile) {
    if (CPlanEcran* ecran = EcranDuProfile(&profile))
        if (PositionDans(ecran->GetProfiles(), &profile) < 0) ecran->AjouterProfile(&profile);
}

void CProjet::SupprimerGroupesSur(const CPlan* support) {
    if (!support) return;
    for (int i = GetNbGroupes() - 1; i >= 0; --i)
        if (m_Groupes[i]->DependDe(support, nullptr)) SupprimerGroupe(i);
}

void CProjet::ReporterSurfacesDuVolume(const CGroupeVolume& ancien, CGroupeVolume* nouveau) {
    for (int i = GetNbSurfaces() - 1; i >= 0; --i) {
        CPlanSurface* surface = m_Surfaces[i].get();
        if (!surface->EstSurFaceDeVolume(&ancien)) continue;
        const CPlan* face = surface->GetPlanSupport();
        CPlan* cible = nouveau ? nouveau->Face(IndiceFace(ancien, face)) : nullptr;
        if (cible && MemesSommets(*face, *cible)) {
            // The face did not move: the surface stays where it is, on the new volume.
            surface->SetPlanSupport(cible);
            if (PositionDans(nouveau->Surfaces(), surface) < 0) nouveau->AjouterSurface(surface);
        } else {
            SupprimerSurface(i);
        }
    }
}

void CProjet::ReporterProfilesDuVolume(const CGroupeVolume& ancien, CGroupeVolume* nouveau) {
    for (int i = GetNbGroupes() - 1; i >= 0; --i) {
        auto* profile = EstProfile(m_Groupes[i]->GetTypeEntite()) ? dynamic_cast<CGroupeProfile*>(m_Groupes[i].get())
                                                                   : nullptr;
        const int f = profile ? IndiceFace(ancien, profile->GetPlanSupport()) : -1;
        if (f < 0) continue;
        CPlan* cible = nouveau ? nouveau->Face(f) : nullptr;
        // As the surfaces: a profile stays only on a face that did not move.
        if (cible && MemesSommets(*profile->GetPlanSupport(), *cible)) profile->SetPlanSupport(cible);
        else SupprimerGroupe(i);
    }
}

void CProjet::SupprimerSurfacesSur(const CPlan* support) {
    if (!support) return;
    for (int i = GetNbSurfaces() - 1; i >= 0; --i)
        if (m_Surfaces[i]->DependDe(support, nullptr)) SupprimerSurface(i);
}

int CProjet::AjouterSurface(std::unique_ptr<CPlanSurface>&& surface) {
    if (Ajouter(*this, m_Surfaces, surface, Marque::Modele, Dessin::Toujours) != 1) return -1;
    RattacherAuSupport(*m_Surfaces.back());
    return 1;
}

int CProjet::RemplacerSurface(int indice, std::unique_ptr<CPlanSurface>&& surface) {
    CPlanSurface* ancienne = Element(m_Surfaces, indice);
    if (!surface || !ancienne) return -1;
    // The old surface leaves its support's list before it is deleted; the new one takes its
    // place there, or joins the list of its own support when the dialog moved it.
    if (surface->GetPlanSupport() == ancienne->GetPlanSupport()) RemplacerSurSupport(ancienne, surface.get());
    else RetirerDuSupport(ancienne);
    RattacherAuSupport(*surface);
    // A surface can be a direct member of a dissociable group: the group follows the edit.
    RemplacerDansGroupesDissociables(ancienne, surface.get());
    return Remplacer(*this, m_Surfaces, indice, surface, Marque::Modele, true, Dessin::Toujours);
}

int CProjet::SupprimerSurface(int indice) {
    if (CPlanSurface* incluse = Element(m_Surfaces, indice)) {
        // A surface can be a direct member of a dissociable group: no group keeps it dangling.
        RetirerDesGroupesDissociables(incluse);
        std::unique_ptr<CPlanSurface> surface = std::move(m_Surfaces[indice]);
        m_Surfaces.erase(m_Surfaces.begin() + indice);
        RetirerDuSupport(surface.get());
    }
    SetModifie(true);
    return 1;
}

CPlanSurface* CProjet::GetSurface(int indice) const { return Element(m_Surfaces, indice); }

void CProjet::GetListeSurfaces(std::vector<CPlanSurface*>& liste) const {
    liste.clear();
    for (const auto& surface : m_Surfaces) liste.push_back(surface.get());
}

// --- Groups: profiles, skylights, obstacle volumes

int CProjet::AjouterGroupe(std::unique_ptr<CGroupe>&& entrant) {
    if (!entrant) return -1;
    CGroupe* groupe = m_Groupes.emplace_back(std::move(entrant)).get();
    NumeroterEntite(*groupe, m_IndexProjet);
    if (auto* volume = dynamic_cast<CGroupeVolume*>(groupe)) volume->NumeroterFaces();
    if (auto* profile = dynamic_cast<CGroupeProfile*>(groupe)) RattacherAuSupport(*profile);
    DessinerEntrant(*this, *groupe, Dessin::Toujours);
    SetModifie(true);
    return 1;
}

int CProjet::RemplacerGroupe(int indice, std::unique_ptr<CGroupe>&& entrant) {
    CGroupe* ancien = Element(m_Groupes, indice);
    CGroupe* groupe = entrant.get();
    if (!groupe || !ancien) return -1;
    RemplacerDansGroupesDissociables(ancien, groupe);
    AdopterNumero(*groupe, ancien->GetNumeroEntite(), m_IndexProjet);
    if (auto* profile = dynamic_cast<CGroupeProfile*>(groupe)) {
        auto* ancienProfile = dynamic_cast<CGroupeProfile*>(ancien);
        if (ancienProfile && ancienProfile->GetPlanSupport() == profile->GetPlanSupport())
            RemplacerSurSupport(ancien, groupe);
        else RetirerDuSupport(ancien);
        RattacherAuSupport(*profile);
    } else {
        RetirerDuSupport(ancien);   // a profile replaced by another kind of group
    }
    // Surfaces and profiles on the old volume's faces must not outlive the faces they stand on.
    if (const auto* ancienVolume = dynamic_cast<const CGroupeVolume*>(ancien)) {
        ReporterSurfacesDuVolume(*ancienVolume, dynamic_cast<CGroupeVolume*>(groupe));
        ReporterProfilesDuVolume(*ancienVolume, dynamic_cast<CGroupeVolume*>(groupe));
        indice = PositionGroupe(ancien);   // profiles removed before it moved it up
    }
    m_Groupes[indice] = std::move(entrant);
    if (auto* volume = dynamic_cast<CGroupeVolume*>(groupe)) volume->NumeroterFaces();
    DessinerEntrant(*this, *groupe, Dessin::Toujours);
    SetModifie(true);
    return 1;
}

int CProjet::SupprimerGroupe(int indice) {
    if (CGroupe* groupe = Element(m_Groupes, indice)) {
        RetirerDesGroupesDissociables(groupe);
        if (const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe)) {
            ReporterSurfacesDuVolume(*volume, nullptr);
            ReporterProfilesDuVolume(*volume, nullptr);
            indice = PositionGroupe(groupe);   // profiles removed before it moved it up
        }
        // The cascades touch other lists only: the group is still at `indice`.
        std::unique_ptr<CGroupe> supprime = std::move(m_Groupes[indice]);
        m_Groupes.erase(m_Groupes.begin() + indice);
        RetirerDuSupport(supprime.get());
    }
    SetModifie(true);
    return 1;
}

CGroupe* CProjet::GetGroupe(int indice) const { return Element(m_Groupes, indice); }

int CProjet::PositionGroupe(const CGroupe* groupe) const {
    for (int i = 0; i < GetNbGroupes(); ++i)
        if (m_Groupes[i].get() == groupe) return i;
    return -1;
}

void CProjet::GetListeGroupes(std::vector<CGroupe*>& liste) const {
    liste.clear();
    for (const auto& groupe : m_Groupes) liste.push_back(groupe.get());
}

// --- Dissociable groups

int CProjet::AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>&& groupe) {
    if (!groupe) return -1;
    // Never drawn: its members are drawn by their own lists.
    NumeroterEntite(*m_GroupesDissociables.emplace_back(std::move(groupe)), m_IndexProjet);
    SetModifie(true);
    return 1;
}

int CProjet::SupprimerGroupeDissociable(int indice) {
    if (CGroupeDissociable* groupe = Element(m_GroupesDissociables, indice)) {
        // Removing the groups that held it (and were left empty) may move it in the list.
        RetirerDesGroupesDissociables(groupe, groupe);
        const int position = PositionListe(m_GroupesDissociables, groupe);
        if (position >= 0) {
            std::unique_ptr<CGroupeDissociable> supprime = std::move(m_GroupesDissociables[position]);
            m_GroupesDissociables.erase(m_GroupesDissociables.begin() + position);
        }
    }
    SetModifie(true);
    return 1;
}

CGroupeDissociable* CProjet::GetGroupeDissociable(int indice) const { return Element(m_GroupesDissociables, indice); }

void CProjet::RetirerDesGroupesDissociables(const CEntiteGraphique* entite, const CGroupeDissociable* exclu) {
    if (!entite) return;
    // The holders first, last of the list first: removing an emptied group changes the list.
    std::vector<CGroupeDissociable*> detenteurs;
    for (auto it = m_GroupesDissociables.rbegin(); it != m_GroupesDissociables.rend(); ++it)
        if (it->get() != exclu && (*it)->DependDe(entite, nullptr)) detenteurs.push_back(it->get());
    for (CGroupeDissociable* groupe : detenteurs) {
        // A holder already removed by the climb up the nesting of an earlier one is gone.
        const int position = PositionListe(m_GroupesDissociables, groupe);
        if (position < 0) continue;
        // Every occurrence: a group never keeps a pointer to a deleted entity.
        while (groupe->DependDe(entite, nullptr)) groupe->RetirerEntite(entite);
        if (groupe->NombreEntites() == 0) SupprimerGroupeDissociable(position);
    }
}

void CProjet::RemplacerDansGroupesDissociables(const CEntiteGraphique* ancien, CEntiteGraphique* nouveau) {
    if (!ancien || !nouveau || ancien == nouveau) return;
    for (const auto& groupe : m_GroupesDissociables) {
        int position = -1;
        while (groupe->DependDe(ancien, &position) && position >= 0) groupe->SetEntite(position, nouveau);
    }
}

// --- Supports

int CProjet::RemplacerSurSupport(CEntite* ancien, CEntite* nouveau) {
    if (!ancien || !nouveau) return -1;
    if (EstProfile(ancien->GetTypeEntite())) {
        CPlanEcran* ecran = EcranDuProfile(ancien);
        auto* profile = dynamic_cast<CGroupeProfile*>(nouveau);
        if (!ecran || !profile) return -1;
        const int position = PositionDans(ecran->GetProfiles(), ancien);
        if (position < 0) return 1;
        // Already attached by its dialog: the old entry just goes, so it is never listed twice.
        if (PositionDans(ecran->GetProfiles(), nouveau) >= 0) ecran->RetirerProfile(position);
        else ecran->RemplacerProfile(position, profile);
        return 1;
    }
    if (!EstSurfaceIncluse(nouveau->GetTypeEntite())) return -1;
    if (SurFaceDeVolume(ancien)) {
        CGroupeVolume* volume = GetVolumeContenant(static_cast<const CPlanSurface*>(ancien)->GetPlanSupport());
        if (!volume) return 1;
        const int position = PositionDans(volume->Surfaces(), ancien);
        if (position < 0) return 1;
        if (PositionDans(volume->Surfaces(), nouveau) >= 0) volume->RetirerSurface(position);
        else volume->SetSurface(position, static_cast<CPlanSurface*>(nouveau));
        return 1;
    }
    CPlanEcran* ecran = EcranSupport(ancien);
    if (!ecran) return -1;
    const int position = PositionDans(ecran->GetSurfaces(), ancien);
    if (position < 0) return 1;
    // Already attached to the screen by its dialog: the old entry just goes, so the surface is
    // never listed twice.
    if (PositionDans(ecran->GetSurfaces(), nouveau) >= 0) ecran->RetirerSurface(position);
    else ecran->RemplacerSurface(position, static_cast<CPlanSurface*>(nouveau));
    return 1;
}

int CProjet::RetirerDuSupport(CEntite* entite) {
    // Every entry, should the entity have been attached more than once.
    int i;
    if (entite && EstProfile(entite->GetTypeEntite())) {
        CPlanEcran* ecran = EcranDuProfile(entite);
        if (!ecran) return -1;
        while ((i = PositionDans(ecran->GetProfiles(), entite)) >= 0) ecran->RetirerProfile(i);
        return 1;
    }
    if (SurFaceDeVolume(entite)) {
        CGroupeVolume* volume = GetVolumeContenant(static_cast<const CPlanSurface*>(entite)->GetPlanSupport());
        if (!volume) return 1;
        while ((i = PositionDans(volume->Surfaces(), entite)) >= 0) volume->RetirerSurface(i);
        return 1;
    }
    CPlanEcran* ecran = EcranSupport(entite);
    if (!ecran) return -1;
    while ((i = PositionDans(ecran->GetSurfaces(), entite)) >= 0) ecran->RetirerSurface(i);
    return 1;
}

// --- Acoustic properties

int CProjet::AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>&& propriete) {
    return AjouterNumerote(*this, m_ProprietesAcoustiques, propriete, Marque::Modele);
}

int CProjet::SupprimerProprieteAcoustique(int indice) {
    const bool utilisee = ProprieteAcoustiqueUtilisee(indice, false);
    return SupprimerNumerote(*this, m_ProprietesAcoustiques, indice, utilisee, Marque::Modele);
}

CProprieteAcoustique* CProjet::GetProprieteAcoustique(int indice) const {
    return Element(m_ProprietesAcoustiques, indice);
}

CProprieteAcoustique* CProjet::ChercherProprieteAcoustique(int indice) const {
    return ChercherNumero(m_ProprietesAcoustiques, indice + 1);
}

bool CProjet::ProprieteAcoustiqueUtilisee(int indice, bool calculablesSeulement) const {
    const CProprieteAcoustique* propriete = Element(m_ProprietesAcoustiques, indice);
    if (!propriete) return false;
    // Room planes always count, calculable or not.
    if (UtiliseeParLeBatiment(m_Batiment, propriete)) return true;
    // Both faces of a screen or of a surface standing on one are exposed: either link holds it.
    if (UtiliseeParListe(m_Ecrans, propriete, calculablesSeulement)) return true;
    if (UtiliseeParListe(m_Surfaces, propriete, calculablesSeulement)) return true;
    if (UtiliseeParListe(m_Fenetres, propriete, calculablesSeulement)) return true;
    // Volume faces, profile facets and skylight faces, either face.
    return UtiliseeParGroupes(m_Groupes, propriete, calculablesSeulement);
}

int CProjet::TrierProprietesAcoustiques() {
    std::stable_sort(m_ProprietesAcoustiques.begin(), m_ProprietesAcoustiques.end(),
                     [](const auto& a, const auto& b) { return a->GetNumero() < b->GetNumero(); });
    return 1;
}

// --- Acoustic sources

int CProjet::AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>&& source) {
    return Ajouter(*this, m_SourcesAcoustiques, source, Marque::TypeCalcul);
}

int CProjet::RemplacerSourceAcoustique(int indice, std::unique_ptr<CSourceAcoustique>&& source) {
    RemplacerDansGroupesDissociables(Element(m_SourcesAcoustiques, indice), source.get());
    return Remplacer(*this, m_SourcesAcoustiques, indice, source, Marque::TypeCalcul);
}

int CProjet::SupprimerSourceAcoustique(int indice) {
    RetirerDesGroupesDissociables(Element(m_SourcesAcoustiques, indice));
    return Supprimer(*this, m_SourcesAcoustiques, indice, Marque::TypeCalcul);
}

CSourceAcoustique* CProjet::GetSourceAcoustique(int indice) const { return Element(m_SourcesAcoustiques, indice); }

// --- Source types

int CProjet::AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>&& type) {
    return AjouterNumerote(*this, m_TypesSource, type, Marque::TypeCalcul);
}

int CProjet::SupprimerTypeSource(int indice) {
    return SupprimerNumerote(*this, m_TypesSource, indice, TypeSourceUtilise(indice), Marque::TypeCalcul);
}

CTypeSourceAcoustique* CProjet::GetTypeSource(int indice) const { return Element(m_TypesSource, indice); }

CTypeSourceAcoustique* CProjet::ChercherTypeSource(int numero) const { return ChercherNumero(m_TypesSource, numero); }

bool CProjet::TypeSourceUtilise(int indice) const {
    const CTypeSourceAcoustique* type = Element(m_TypesSource, indice);
    if (!type) return false;
    return std::any_of(m_SourcesAcoustiques.begin(), m_SourcesAcoustiques.end(),
                       [type](const auto& source) { return source->GetTypeSource() == type; });
}

// --- Acoustic cells

int CProjet::AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>&& cellule) {
    return Ajouter(*this, m_CellulesAcoustiques, cellule, Marque::TypeCalcul);
}

int CProjet::RemplacerCelluleAcoustique(int indice, std::unique_ptr<CCelluleAcoustique>&& cellule) {
    RemplacerDansGroupesDissociables(Element(m_CellulesAcoustiques, indice), cellule.get());
    return Remplacer(*this, m_CellulesAcoustiques, indice, cellule, Marque::TypeCalcul);
}

int CProjet::SupprimerCelluleAcoustique(int indice) {
    RetirerDesGroupesDissociables(Element(m_CellulesAcoustiques, indice));
    return Supprimer(*this, m_CellulesAcoustiques, indice, Marque::TypeCalcul);
}

CCelluleAcoustique* CProjet::GetCelluleAcoustique(int indice) const { return Element(m_CellulesAcoustiques, indice); }

int CProjet::RedessinerCellulesAcoustiques() {
    if (m_TypeCalcul == CALCUL_PROPAGATION)
        for (const auto& cellule : m_CellulesAcoustiques) cellule->Redessiner();
    SetModifieTypeCalcul(true);
    return 1;
}

// --- Decay zones

int CProjet::AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>&& zone) {
    return Ajouter(*this, m_ZonesDeDecroissance, zone, Marque::TypeCalcul);
}

int CProjet::RemplacerZoneDeDecroissance(int indice, std::unique_ptr<CZoneDeDecroissance>&& zone) {
    RemplacerDansGroupesDissociables(Element(m_ZonesDeDecroissance, indice), zone.get());
    return Remplacer(*this, m_ZonesDeDecroissance, indice, zone, Marque::TypeCalcul);
}

int CProjet::SupprimerZoneDeDecroissance(int indice) {
    RetirerDesGroupesDissociables(Element(m_ZonesDeDecroissance, indice));
    return Supprimer(*this, m_ZonesDeDecroissance, indice, Marque::TypeCalcul);
}

CZoneDeDecroissance* CProjet::GetZoneDeDecroissance(int indice) const { return Element(m_ZonesDeDecroissance, indice); }

int CProjet::ReconstruireZonesDeDecroissance() {
    for (const auto& zone : m_ZonesDeDecroissance) zone->ReconstruireCellules();
    SetModifieTypeCalcul(true);
    return 1;
}

// --- Calculation cases

int CProjet::AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>&& calcul) {
    return Ajouter(*this, m_CalculsTr, calcul, Marque::TypeCalcul);
}

int CProjet::RemplacerCalculTr(int indice, std::unique_ptr<CTypeCalculAcoustiqueTr>&& calcul) {
    RemplacerDansGroupesDissociables(Element(m_CalculsTr, indice), calcul.get());
    return Remplacer(*this, m_CalculsTr, indice, calcul, Marque::TypeCalcul);
}

int CProjet::SupprimerCalculTr(int indice) {
    RetirerDesGroupesDissociables(Element(m_CalculsTr, indice));
    return Supprimer(*this, m_CalculsTr, indice, Marque::TypeCalcul);
}

CTypeCalculAcoustiqueTr* CProjet::GetCalculTr(int indice) const { return Element(m_CalculsTr, indice); }

int CProjet::RedessinerCalculsTr() {
    for (const auto& calcul : m_CalculsTr) calcul->Redessiner();
    SetModifieTypeCalcul(true);
    return 1;
}

int CProjet::AjouterCalculD2S(std::unique_ptr<CTypeCalculAcoustiqueD2S>&& calcul) {
    return Ajouter(*this, m_CalculsD2S, calcul, Marque::TypeCalcul);
}

int CProjet::RemplacerCalculD2S(int indice, std::unique_ptr<CTypeCalculAcoustiqueD2S>&& calcul) {
    RemplacerDansGroupesDissociables(Element(m_CalculsD2S, indice), calcul.get());
    return Remplacer(*this, m_CalculsD2S, indice, calcul, Marque::TypeCalcul);
}

int CProjet::SupprimerCalculD2S(int indice) {
    RetirerDesGroupesDissociables(Element(m_CalculsD2S, indice));
    return Supprimer(*this, m_CalculsD2S, indice, Marque::TypeCalcul);
}

CTypeCalculAcoustiqueD2S* CProjet::GetCalculD2S(int indice) const { return Element(m_CalculsD2S, indice); }

int CProjet::RedessinerCalculsD2S() {
    for (const auto& calcul : m_CalculsD2S) calcul->Redessiner();
    SetModifieTypeCalcul(true);
    return 1;
}

int CProjet::AjouterCalculDN(std::unique_ptr<CTypeCalculAcoustiqueDN>&& calcul) {
    return Ajouter(*this, m_CalculsDN, calcul, Marque::TypeCalcul);
}

int CProjet::RemplacerCalculDN(int indice, std::unique_ptr<CTypeCalculAcoustiqueDN>&& calcul) {
    RemplacerDansGroupesDissociables(Element(m_CalculsDN, indice), calcul.get());
    return Remplacer(*this, m_CalculsDN, indice, calcul, Marque::TypeCalcul);
}

int CProjet::SupprimerCalculDN(int indice) {
    RetirerDesGroupesDissociables(Element(m_CalculsDN, indice));
    return Supprimer(*this, m_CalculsDN, indice, Marque::TypeCalcul);
}

CTypeCalculAcoustiqueDN* CProjet::GetCalculDN(int indice) const { return Element(m_CalculsDN, indice); }

int CProjet::RedessinerCalculsDN() {
    for (const auto& calcul : m_CalculsDN) calcul->Redessiner();
    SetModifieTypeCalcul(true);
    return 1;
}

int CProjet::GetNbCalculsDuType() const {
    switch (m_TypeCalcul) {
        case CALCUL_TR: return GetNbCalculsTr();
        case CALCUL_D2S: return GetNbCalculsD2S();
        case CALCUL_DN: return GetNbCalculsDN();
        default: return 0;
    }
}

CTypeCalculAcoustique* CProjet::GetCalculDuType(int indice) const {
    switch (m_TypeCalcul) {
        case CALCUL_TR: return GetCalculTr(indice);
        case CALCUL_D2S: return GetCalculD2S(indice);
        case CALCUL_DN: return GetCalculDN(indice);
        default: return nullptr;
    }
}

// --- Lighting sources

int CProjet::AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>&& source) {
    return Ajouter(*this, m_SourcesEclairage, source, Marque::Modele);
}

int CProjet::RemplacerSourceEclairage(int indice, std::unique_ptr<CSourceEclairage>&& source) {
    RemplacerDansGroupesDissociables(Element(m_SourcesEclairage, indice), source.get());
    // A circular source replaced by a rectangular one (or the reverse) changes kind: it cannot
    // keep a number drawn from the other kind's counter.
    const CSourceEclairage* ancienne = Element(m_SourcesEclairage, indice);
    const bool memeType = ancienne && source && ancienne->GetTypeEntite() == source->GetTypeEntite();
    return Remplacer(*this, m_SourcesEclairage, indice, source, Marque::Modele, memeType);
}

int CProjet::SupprimerSourceEclairage(int indice) {
    RetirerDesGroupesDissociables(Element(m_SourcesEclairage, indice));
    return Supprimer(*this, m_SourcesEclairage, indice, Marque::Modele);
}

CSourceEclairage* CProjet::GetSourceEclairage(int indice) const { return Element(m_SourcesEclairage, indice); }

// --- Lighting cells

int CProjet::AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>&& cellule) {
    return Ajouter(*this, m_CellulesEclairage, cellule, Marque::Modele);
}

int CProjet::RemplacerCelluleEclairage(int indice, std::unique_ptr<CCelluleEclairage>&& cellule) {
    RemplacerDansGroupesDissociables(Element(m_CellulesEclairage, indice), cellule.get());
    return Remplacer(*this, m_CellulesEclairage, indice, cellule, Marque::Modele);
}

int CProjet::SupprimerCelluleEclairage(int indice) {
    RetirerDesGroupesDissociables(Element(m_CellulesEclairage, indice));
    return Supprimer(*this, m_CellulesEclairage, indice, Marque::Modele);
}

CCelluleEclairage* CProjet::GetCelluleEclairage(int indice) const { return Element(m_CellulesEclairage, indice); }

// --- Windows

int CProjet::AjouterFenetre(std::unique_ptr<CPlanSurfaceRectangulaireFenetre>&& fenetre) {
    return Ajouter(*this, m_Fenetres, fenetre, Marque::Modele);
}

int CProjet::RemplacerFenetre(int indice, std::unique_ptr<CPlanSurfaceRectangulaireFenetre>&& fenetre) {
    RemplacerDansGroupesDissociables(Element(m_Fenetres, indice), fenetre.get());
    return Remplacer(*this, m_Fenetres, indice, fenetre, Marque::Modele);
}

int CProjet::SupprimerFenetre(int indice) {
    RetirerDesGroupesDissociables(Element(m_Fenetres, indice));
    return Supprimer(*this, m_Fenetres, indice, Marque::Modele);
}

CPlanSurfaceRectangulaireFenetre* CProjet::GetFenetre(int indice) const { return Element(m_Fenetres, indice); }

void CProjet::GetListeFenetres(std::vector<CPlanSurfaceRectangulaireFenetre*>& liste) const {
    liste.clear();
    for (const auto& fenetre : m_Fenetres) liste.push_back(fenetre.get());
}

// --- Photometric volumes

int CProjet::AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>&& volume) {
    return AjouterNumerote(*this, m_VolumesPhotometriques, volume, Marque::Modele);
}

int CProjet::SupprimerVolumePhotometrique(int indice) {
    const bool utilise = VolumePhotometriqueUtilise(indice);
    return SupprimerNumerote(*this, m_VolumesPhotometriques, indice, utilise, Marque::Modele);
}

CVolumePhotometrique* CProjet::GetVolumePhotometrique(int indice) const {
    return Element(m_VolumesPhotometriques, indice);
}

bool CProjet::VolumePhotometriqueUtilise(int indice) const {
    const CVolumePhotometrique* volume = Element(m_VolumesPhotometriques, indice);
    if (!volume) return false;
    return std::any_of(m_SourcesEclairage.begin(), m_SourcesEclairage.end(),
                       [volume](const auto& source) { return source->GetVolumePhotometrique() == volume; });
}

// --- Optical properties

int CProjet::AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>&& propriete) {
    return AjouterNumerote(*this, m_ProprietesEclairage, propriete, Marque::Modele);
}

int CProjet::SupprimerProprieteEclairage(int indice) {
    const bool utilisee = ProprieteEclairageUtilisee(indice);
    return SupprimerNumerote(*this, m_ProprietesEclairage, indice, utilisee, Marque::Modele);
}

CProprieteEclairage* CProjet::GetProprieteEclairage(int indice) const { return Element(m_ProprietesEclairage, indice); }

CProprieteEclairage* CProjet::ChercherProprieteEclairage(int indice) const {
    return ChercherNumero(m_ProprietesEclairage, indice + 1);
}

bool CProjet::ProprieteEclairageUtilisee(int indice) const {
    const CProprieteEclairage* propriete = Element(m_ProprietesEclairage, indice);
    if (!propriete) return false;
    if (UtiliseeParLeBatiment(m_Batiment, propriete)) return true;
    if (UtiliseeParListe(m_Ecrans, propriete, false)) return true;
    if (UtiliseeParListe(m_Surfaces, propriete, false)) return true;
    if (UtiliseeParListe(m_Fenetres, propriete, false)) return true;
    for (const auto& fenetre : m_Fenetres)
        if (fenetre->GetProprieteCasquette() == propriete) return true;
    // Skylight faces count with the groups.
    return UtiliseeParGroupes(m_Groupes, propriete, false);
}

// --- Emptying without deleting

void CProjet::ViderListes() {
    // The entities now belong to whoever took them: let go of them without deleting any.
    auto lacher = [](auto& liste) {
        for (auto& e : liste) static_cast<void>(e.release());
        liste.clear();
    };
    lacher(m_Ecrans);
    lacher(m_Surfaces);
    lacher(m_Groupes);
    lacher(m_ProprietesAcoustiques);
    lacher(m_SourcesAcoustiques);
    lacher(m_TypesSource);
    lacher(m_CellulesAcoustiques);
    lacher(m_ZonesDeDecroissance);
    lacher(m_CalculsTr);
    lacher(m_CalculsD2S);
    lacher(m_CalculsDN);
    lacher(m_SourcesEclairage);
    lacher(m_CellulesEclairage);
    lacher(m_Fenetres);
    lacher(m_VolumesPhotometriques);
    lacher(m_ProprietesEclairage);
    lacher(m_GroupesDissociables);
}
