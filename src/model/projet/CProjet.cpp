// The project document: construction, settings, modified flag and time stamps, band count and
// the small derived queries. The lists are in CProjetListes.cpp, look-up and drawing in
// CProjetRecherche.cpp.
#include "model/projet/CProjet.h"

#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <iterator>

#include "core/CLangue.h"
#include "core/CParametres.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupe.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"

// This pointer doesn't own the project. The helpers below answer null, false and propagation while
// it is null, and the destructor clears it when the project it points at is deleted.
CProjet* ProjetCourant = nullptr;

CBatiment* BatimentCourant() { return ProjetCourant ? ProjetCourant->GetBatiment() : nullptr; }

bool ProjetCourantAcoustique() { return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE; }

TypeCalcul TypeCalculCourant() {
    return ProjetCourant ? ProjetCourant->GetTypeCalculAcoustique() : CALCUL_PROPAGATION;
}

namespace {

// In a sum of energies this level adds 10^(-99.9), which is nothing next to a real level, so "no
// noise" needs no special case there.
constexpr double kNiveauBruitDeFondSans = -999.0;

// Whole seconds: two edits within the same second get the same stamp, which is why SetModifie also
// keeps a count.
uint32_t Maintenant() { return static_cast<uint32_t>(std::time(nullptr)); }

// Guards the arrays indexed by calculation type. A TypeCalcul can carry an integer cast from
// elsewhere, so the per-type getters and setters test it before touching their array.
bool TypeValide(int type) { return type >= 0 && type < kNbTypesCalcul; }

}  // namespace

void LibelleTypeCalculAcoustique(int type, std::string& libelle) {
    // Indexed by the type's value, so the keys must stay in the order of the enumeration. A type
    // added without its key would leave a null pointer here.
    static constexpr const char* kCles[kNbTypesCalcul] = {"LIB_Propagation", "LIB_DL2", "LIB_Tr", "LIB_D2S", "LIB_DN"};
    libelle = TypeValide(type) ? Texte(kCles[type]) : std::string("???");
}

std::optional<double> SeuilTypeCalcul(int type) {
    // The propagation entry only fills its place: the test below returns before it could be read.
    // The other entries must follow the order of the types.
    static constexpr ParametreCalcul kParametres[kNbTypesCalcul] = {
        kNbParametresCalcul, PARAMETRE_SEUIL_DL2, PARAMETRE_SEUIL_TR, PARAMETRE_SEUIL_D2S, PARAMETRE_SEUIL_DN};
    if (!TypeValide(type) || type == CALCUL_PROPAGATION) return 0.0;
    return CParametres::Instance()->Valeur(kParametres[type]);
}

// With a reference of 80 dB and a threshold of 60, the answer is 20. Propagation has a threshold
// of 0, so it gives the reference itself back, which is not the same as having no answer.
std::optional<double> NiveauSeuilTypeCalcul(int type, double reference) {
    const std::optional<double> seuil = SeuilTypeCalcul(type);
    if (!seuil) return std::nullopt;
    return reference - *seuil;
}

// --- Construction and destruction

CProjet::CProjet(int indexProjet) : m_IndexProjet(indexProjet) {
    // Shared by all projects and only ever raised, so an identity is not reused even when a new
    // project is allocated at the address of a deleted one. The first project gets 1, which leaves
    // 0 for "none".
    static std::atomic<uint64_t> projets{0};
    m_Identite = ++projets;
    // A fresh row of counters: the project is pj1, its background noise bdf1.
    RemettreCompteursAZero(m_IndexProjet);
    NumeroterEntite(*this, m_IndexProjet);

    // A project has a noise from the start, silent or not: SetNbCas resizes its levels without
    // testing the pointer.
    auto bruit = std::make_unique<CBruitDeFond>(kNbBandesOctave);
    bruit->SetLibelle(Texte("LIB_Sans"));
    bruit->SetNiveaux(std::vector<double>(kNbBandesOctave, kNiveauBruitDeFondSans));
    SetBruitDeFond(std::move(bruit));
    // Filling in the defaults is not an edit, so the flag is lowered again in case a setter above
    // raised it.
    m_Modifie = false;

    // The receiver sizes are not held by the project, so a temporary import project must leave
    // those of the open one alone.
    if (m_IndexProjet == 0) CCelluleAcoustique::InitialiserDiametres();
    m_AbsorptionAtmospherique.assign(kNbBandesOctave, kAbsorptionNonDonnee);
}

// The order is spelled out because members would otherwise be destroyed in reverse of their
// declaration, with the acoustic properties gone before the groups, surfaces and screens, and the
// optical ones before the windows. ProjetCourant is cleared last, so that entities can still reach
// the project while they are being deleted.
CProjet::~CProjet() {
    m_Localisation.reset();
    // A lent building stays with the open project that owns it.
    m_Batiment = nullptr;
    m_BatimentPropre.reset();
    m_Encombrement.reset();
    m_BruitDeFond.reset();
    // The planes go before the properties they link to. Nothing here reads a support while it
    // is deleted, so the screens may go before the surfaces and profiles standing on them, and
    // the surfaces go before the volumes whose faces carry them.
    m_Ecrans.clear();
    m_Surfaces.clear();
    m_Groupes.clear();
    m_ProprietesAcoustiques.clear();
    m_SourcesAcoustiques.clear();
    m_TypesSource.clear();
    m_CellulesAcoustiques.clear();
    m_ZonesDeDecroissance.clear();
    m_CalculsTr.clear();
    m_CalculsD2S.clear();
    m_CalculsDN.clear();
    m_SourcesEclairage.clear();
    m_CellulesEclairage.clear();
    m_Fenetres.clear();
    m_ProprietesEclairage.clear();
    m_VolumesPhotometriques.clear();
    // Dissociable groups never delete their members: they can go last.
    m_GroupesDissociables.clear();

    // Entities read the project through ProjetCourant: never leave it pointing at a dead one.
    if (ProjetCourant == this) ProjetCourant = nullptr;
}

// --- Settings

void CProjet::SetTitre(const std::string& titre) {
    if (titre == m_Titre) return;
    m_Titre = titre;
    // The flag is raised directly, not through SetModifie: the project has to be saved, but no
    // calculation depends on its title, so the stamps and the count stay.
    m_Modifie = true;
}

void CProjet::SetSousTitre(const std::string& sousTitre) {
    if (sousTitre == m_SousTitre) return;
    m_SousTitre = sousTitre;
    m_Modifie = true;
}

void CProjet::SetDomaine(Domaine domaine) {
    if (domaine == m_Domaine) return;
    m_Domaine = domaine;
    // SetModifie would stamp the domain just chosen, and AcoustiqueEtEclairageDefinis takes a
    // non-zero stamp as a defined model. Merely switching domain must not have that effect.
    m_Modifie = true;
}

void CProjet::SetTypeAnalyse(TypeAnalyse analyse) {
    if (analyse == m_TypeAnalyse) return;
    m_TypeAnalyse = analyse;
    SetModifie(true);
}

void CProjet::SetTypeCalculAcoustique(TypeCalcul type) {
    if (type == m_TypeCalcul) return;
    m_TypeCalcul = type;
    m_Modifie = true;
}

void CProjet::SetTypeEclairage(TypeEclairage type) {
    // Choosing the lighting kind again still counts as a change of the lighting model.
    m_TypeEclairage = type;
    SetModifie(true);
}

// Every spectrum must have the same length as m_NbCas, so all are resized together. Going from 7
// to 3 drops the last four values for good: going back to 7 fills them with 0, or with "not given"
// for the atmospheric absorption.
void CProjet::SetNbCas(int n) {
    if (n == m_NbCas || n < 1) return;
    m_AbsorptionAtmospherique.resize(n, kAbsorptionNonDonnee);
    for (const auto& propriete : m_ProprietesAcoustiques) {
        propriete->GetAbsorptions().resize(n, 0.0);
        propriete->GetTransmissions().resize(n, 0.0);
    }
    for (const auto& type : m_TypesSource) type->GetNiveaux().resize(n, 0.0);
    if (m_Encombrement) m_Encombrement->SetNbBandes(n);
    m_BruitDeFond->GetNiveaux().resize(n, 0.0);
    m_NbCas = n;
    SetModifie(true);
}

double CProjet::GetAbsorptionAtmospherique(int bande) const {
    if (bande < 0 || bande >= static_cast<int>(m_AbsorptionAtmospherique.size())) return kAbsorptionNonDonnee;
    return m_AbsorptionAtmospherique[bande];
}

void CProjet::SetAbsorptionAtmospherique(int bande, double absorption) {
    if (bande < 0 || bande >= static_cast<int>(m_AbsorptionAtmospherique.size())) return;
    if (absorption == m_AbsorptionAtmospherique[bande]) return;
    m_AbsorptionAtmospherique[bande] = absorption;
    SetModifie(true);
}

void CProjet::SetFrequenceDiffractante(int frequence) {
    if (frequence == m_FrequenceDiffractante) return;
    m_FrequenceDiffractante = frequence;
    SetModifie(true);
}

int CProjet::GetNbReflexions(TypeCalcul type) const { return TypeValide(type) ? m_NbReflexions[type] : 0; }

void CProjet::SetNbReflexions(TypeCalcul type, int nombre) {
    if (!TypeValide(type) || nombre == m_NbReflexions[type]) return;
    m_NbReflexions[type] = nombre;
    // The type is passed on because the one-argument form would stamp the current type, which may
    // be a different one.
    SetModifieTypeCalcul(type, true);
}

bool CProjet::GetTransmission(TypeCalcul type) const { return TypeValide(type) && m_Transmission[type]; }

void CProjet::SetTransmission(TypeCalcul type, bool transmission) {
    if (!TypeValide(type) || transmission == m_Transmission[type]) return;
    m_Transmission[type] = transmission;
    SetModifieTypeCalcul(type, true);
}

bool CProjet::GetDiffraction(TypeCalcul type) const { return TypeValide(type) && m_Diffraction[type]; }

void CProjet::SetDiffraction(TypeCalcul type, bool diffraction) {
    if (!TypeValide(type) || diffraction == m_Diffraction[type]) return;
    m_Diffraction[type] = diffraction;
    SetModifieTypeCalcul(type, true);
}

void CProjet::SetTypeLocal(TypeLocal type) {
    if (type == m_TypeLocal) return;
    m_TypeLocal = type;
    SetModifieTypeCalcul(true);
}

bool CProjet::GetACalculer(TypeCalcul type) const { return TypeValide(type) && m_ACalculer[type]; }

void CProjet::SetACalculer(TypeCalcul type, bool aCalculer) {
    // Selecting what to run changes no input of a calculation: neither the flag nor a stamp moves.
    if (TypeValide(type)) m_ACalculer[type] = aCalculer;
}

bool CProjet::GetParallelisationSources(TypeCalcul type) const {
    return TypeValide(type) && m_ParallelisationSources[type];
}

void CProjet::SetParallelisationSources(TypeCalcul type, bool parallele) {
    if (TypeValide(type)) m_ParallelisationSources[type] = parallele;
}

// --- Modified flag and time stamps

void CProjet::SetModifie(bool modifie) {
    m_Modifie = modifie;
    if (modifie) ++m_NombreModifications;
    // While a file is read, its entities enter through the same adders as an edit. Stamping then
    // would date an old model to the moment of its loading. The count above goes up all the same.
    if (modifie && !m_EnChargement) MarquerModele();
}

void CProjet::RestaurerEtatModifie(bool modifie, uint32_t dateModeleAcoustique, uint32_t dateModeleEclairage) {
    // Written straight to the members, since SetModifie(true) would stamp the current time over
    // the dates being restored. The type stamps and the count are not touched here.
    m_Modifie = modifie;
    m_DateModeleAcoustique = dateModeleAcoustique;
    m_DateModeleEclairage = dateModeleEclairage;
}

CProjet::SEtatModification CProjet::GetEtatModification() const {
    SEtatModification etat;
    etat.Modifie = m_Modifie;
    etat.DateModeleAcoustique = m_DateModeleAcoustique;
    etat.DateModeleEclairage = m_DateModeleEclairage;
    std::copy(std::begin(m_DatesTypeCalcul), std::end(m_DatesTypeCalcul), etat.DatesTypeCalcul);
    etat.NombreModifications = m_NombreModifications;
    return etat;
}

void CProjet::RestaurerEtatModification(const SEtatModification& etat) {
    RestaurerEtatModifie(etat.Modifie, etat.DateModeleAcoustique, etat.DateModeleEclairage);
    std::copy(std::begin(etat.DatesTypeCalcul), std::end(etat.DatesTypeCalcul), m_DatesTypeCalcul);
    // With the count back at its old value, a caller comparing it before and after sees no change.
    m_NombreModifications = etat.NombreModifications;
}

void CProjet::SetModifieTypeCalcul(bool modifie) { SetModifieTypeCalcul(m_TypeCalcul, modifie); }

void CProjet::SetModifieTypeCalcul(TypeCalcul type, bool modifie) {
    // Only the date of this type moves. The model date stays, so a setting of one type does not
    // make the others look out of date.
    m_Modifie = modifie;
    if (modifie) ++m_NombreModifications;
    if (modifie && !m_EnChargement) MarquerTypeCalcul(type);
}

void CProjet::MarquerModele() {
    if (m_Domaine == DOMAINE_ACOUSTIQUE) m_DateModeleAcoustique = Maintenant();
    else if (m_Domaine == DOMAINE_ECLAIRAGE) m_DateModeleEclairage = Maintenant();
}

void CProjet::MarquerTypeCalcul(int type) {
    if (TypeValide(type)) m_DatesTypeCalcul[type] = Maintenant();
}

// An invalid type reads 0, the same as a type never stamped.
uint32_t CProjet::GetDateTypeCalcul(TypeCalcul type) const { return TypeValide(type) ? m_DatesTypeCalcul[type] : 0; }

// --- Derived queries

void CProjet::GetLibelleTypeCalcul(std::string& libelle) const { LibelleTypeCalculAcoustique(m_TypeCalcul, libelle); }

void CProjet::GetLibelleTypeCalculSiAcoustique(std::string& libelle) const {
    if (m_Domaine == DOMAINE_ACOUSTIQUE) GetLibelleTypeCalcul(libelle);
    else libelle.clear();
}

std::optional<double> CProjet::GetNiveauSeuilCalcul(double reference) const { return NiveauSeuilTypeCalcul(m_TypeCalcul, reference); }

int CProjet::GetCouleurTypeCalcul() const {
    // Indexed by the type's value: 84 for propagation, 6 for DL2. Lighting shares 84 with
    // propagation.
    static constexpr int kCouleurs[kNbTypesCalcul] = {84, 6, 5, 1, 75};
    if (m_Domaine == DOMAINE_ACOUSTIQUE) return TypeValide(m_TypeCalcul) ? kCouleurs[m_TypeCalcul] : 0;
    if (m_Domaine == DOMAINE_ECLAIRAGE) return 84;
    return 0;
}

// The range is half-open and starts out empty, so an unknown type, or DL2 without a chosen
// analysis, gives [0, 0) and a loop over it does nothing. With 7 octave bands, propagation gets
// [0, 7), DL2 [1, 6) and Tr [0, 6).
void CProjet::GetBandesDuType(int type, int& debut, int& fin) const {
    debut = 0;
    fin = 0;
    const int n = m_NbCas;
    switch (type) {
        case CALCUL_PROPAGATION:
        case CALCUL_D2S:
        case CALCUL_DN:
            fin = n;
            break;
        case CALCUL_DL2:
            // The spatial decay leaves out the outer octaves: 250 to 4000 Hz.
            if (m_TypeAnalyse == ANALYSE_OCTAVE) {
                debut = 1;
                fin = n - 1;
            } else if (m_TypeAnalyse == ANALYSE_CAS) {
                // Treatment cases are not frequencies: there are no outer ones to leave out.
                fin = n;
            }
            break;
        case CALCUL_TR:
            // Leaves out the last entry only: with octave bands, 125 to 4000 Hz remain.
            fin = n - 1;
            break;
        default:
            break;
    }
}

void CProjet::GetBandesTypeCalcul(int& debut, int& fin) const { GetBandesDuType(m_TypeCalcul, debut, fin); }

// Either list is enough: a source without any receiver already counts as defined. Like the four
// queries below, it looks at the lists alone, whatever the current domain and type.
bool CProjet::PropagationDefinie() const { return !m_SourcesAcoustiques.empty() || !m_CellulesAcoustiques.empty(); }
bool CProjet::DL2Defini() const { return !m_ZonesDeDecroissance.empty(); }
bool CProjet::TrDefini() const { return !m_CalculsTr.empty(); }
bool CProjet::D2SDefini() const { return !m_CalculsD2S.empty(); }
bool CProjet::DNDefini() const { return !m_CalculsDN.empty(); }
