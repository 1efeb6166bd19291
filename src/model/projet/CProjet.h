#pragma once
// The project document: one acoustic (or lighting) prediction for one building, with its settings,
// its time stamps and every entity of its model, which it owns.
//
// The main window owns the open project (project index 0); a temporary project (index 1) lives
// for the reading of one group file. ProjetCourant points at whichever of the two the entities
// must see: they read the domain, analysis, calculation type and band count through it, and
// their record readers resolve entity names with ChercherEntite on it.
//
// Entities enter and leave the project only through its adders, replacers and removers, which
// number them in their kind, draw them in the open project, and mark the project modified with
// the right time stamp. Adders and replacers take the entity as a std::unique_ptr and move from
// it only when they return 1: a refused entity stays in the caller's pointer, whose scope frees
// it. (A pointer to a derived kind converts to a temporary of the list's kind for the call, which
// then frees a refused entity at the end of the call's statement.) Single-threaded: the
// message-loop thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/projet/TypesProjet.h"

class CBatiment;
class CBruitDeFond;
class CCelluleAcoustique;
class CCelluleEclairage;
class CEncombrementAcoustique;
class CGroupe;
class CGroupeDissociable;
class CGroupeLibre;
class CGroupeProfile;
class CGroupeVolume;
class CLocalisation;
class CPlan;
class CPlanEcran;
class CPlanSurface;
class CPlanSurfaceRectangulaireFenetre;
class CProprieteAcoustique;
class CProprieteEclairage;
class CSourceAcoustique;
class CSourceEclairage;
class CTypeCalculAcoustique;
class CTypeCalculAcoustiqueD2S;
class CTypeCalculAcoustiqueDN;
class CTypeCalculAcoustiqueTr;
class CTypeSourceAcoustique;
class CVolumePhotometrique;
class CZoneDeDecroissance;
struct Rectangle3D;

class CProjet;
// The open project, or the temporary one while a group file is read; may be null.
extern CProjet* ProjetCourant;
// Keeps ProjetCourant for a scope: the constructor saves it (and makes `projet` current, when
// given), the destructor puts the saved one back on every way out.
class CProjetCourantGarde {
public:
    CProjetCourantGarde() : m_Precedent(ProjetCourant) {}
    explicit CProjetCourantGarde(CProjet* projet) : m_Precedent(ProjetCourant) { ProjetCourant = projet; }
    ~CProjetCourantGarde() { ProjetCourant = m_Precedent; }
    CProjetCourantGarde(const CProjetCourantGarde&) = delete;
    CProjetCourantGarde& operator=(const CProjetCourantGarde&) = delete;

private:
    CProjet* m_Precedent;
};
// The atmospheric absorption of a band or case not given.
inline constexpr double kAbsorptionNonDonnee = -9999.0;

// The building of the current project; null without a current project or without a building.
CBatiment* BatimentCourant();
// Whether there is a current project and its domain is acoustics.
bool ProjetCourantAcoustique();
// The calculation type of the current project; propagation without a current project.
TypeCalcul TypeCalculCourant();

// The UI text of a calculation type's name ("LIB_Propagation" ... "LIB_DN"); "???" for a value
// that is no type.
void LibelleTypeCalculAcoustique(int type, std::string& libelle);
// The calculation threshold of a type, from the calculation parameters (SEUIL_CALCUL_DL2 ... _DN):
// how many dB below its reference level a calculation of the type stops at. 0 for propagation and
// for a value that is no type; nothing when the parameters are not available (a refused file).
std::optional<double> SeuilTypeCalcul(int type);
// The level a calculation of the type stops at: the threshold under a reference level; nothing
// when the threshold is not available, so that no floor is drawn or checked.
std::optional<double> NiveauSeuilTypeCalcul(int type, double reference);

class CProjet : public CEntiteGraphique {
public:
    // A new, unmodified project of domain 0 and analysis 0: 7 bands, absorption -9999 in each, a
    // background noise of seven -999 dB levels. Clears the project's row of entity counters, so
    // that the project is pj1 and its noise bdf1. The open project (index 0) also resets the
    // receiver-cell sizes of every calculation type.
    explicit CProjet(int indexProjet);
    // Deletes every entity the project holds; each erases its own drawing. A building lent to the
    // temporary project is left alone.
    ~CProjet() override;
    CProjet(const CProjet&) = delete;
    CProjet& operator=(const CProjet&) = delete;

    // --- Entity operations
    // The project file reader and writer.
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PROJET; }
    // Draw what the current domain and calculation type show; 1.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    // The summary page: everything drawable on the 3-D canvas, whatever the domain and type; 1.
    int DessinerTout3D() const;
    // Every entity forgets its drawing handles (the database is being replaced).
    void OublierDessin() override;
    // A project is never copied: null.
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }
    // 1; the points are left as they are.
    int GetBoiteEnglobante(CPoint3D&, CPoint3D&) const override { return 1; }

    // --- Identity and loading
    // 0 the open project, 1 the temporary project of a group import (both names answer).
    int GetIndexProjet() const { return m_IndexProjet; }
    int GetIndiceProjet() const { return m_IndexProjet; }
    // True while a project file is read: adders draw nothing and no time is stamped. Set and
    // cleared by the project file reader (both names answer).
    bool EstEnChargement() const { return m_EnChargement; }
    bool EnChargement() const { return m_EnChargement; }
    void SetEnChargement(bool chargement) { m_EnChargement = chargement; }

    // --- Settings. A setter that marks the project does nothing when the value is unchanged
    // (except SetTypeEclairage); "modified" sets the flag only, "model time" calls SetModifie(true),
    // "type time" SetModifieTypeCalcul for the type concerned.
    const std::string& GetTitre() const { return m_Titre; }
    void SetTitre(const std::string& titre);                    // modified
    const std::string& GetSousTitre() const { return m_SousTitre; }
    void SetSousTitre(const std::string& sousTitre);            // modified
    Domaine GetDomaine() const { return m_Domaine; }
    void SetDomaine(Domaine domaine);                           // modified
    TypeAnalyse GetTypeAnalyse() const { return m_TypeAnalyse; }
    void SetTypeAnalyse(TypeAnalyse analyse);                   // model time
    TypeCalcul GetTypeCalculAcoustique() const { return m_TypeCalcul; }
    void SetTypeCalculAcoustique(TypeCalcul type);              // modified
    TypeEclairage GetTypeEclairage() const { return m_TypeEclairage; }
    void SetTypeEclairage(TypeEclairage type);                  // model time, even when equal
    // Values per spectrum: 7 octave bands, or the number of treatment cases.
    int GetNbCas() const { return m_NbCas; }
    // Resizes the absorption, every acoustic property, source-type spectrum, the fitting zones
    // and the background noise to n, keeping the first values; model time. n < 1 is refused.
    void SetNbCas(int n);
    // Per band or case; -9999 means not given (also the answer for a band outside the spectrum).
    double GetAbsorptionAtmospherique(int bande) const;
    void SetAbsorptionAtmospherique(int bande, double absorption);   // model time
    int GetFrequenceDiffractante() const { return m_FrequenceDiffractante; }
    void SetFrequenceDiffractante(int frequence);               // model time
    // Per-type settings. A value outside the calculation types reads 0 / false and sets nothing.
    int GetNbReflexions(TypeCalcul type) const;
    void SetNbReflexions(TypeCalcul type, int nombre);          // type time of that type
    bool GetTransmission(TypeCalcul type) const;
    void SetTransmission(TypeCalcul type, bool transmission);   // type time of that type
    bool GetDiffraction(TypeCalcul type) const;
    void SetDiffraction(TypeCalcul type, bool diffraction);     // type time of that type
    TypeLocal GetTypeLocal() const { return m_TypeLocal; }
    void SetTypeLocal(TypeLocal type);                          // type time of the current type
    bool GetACalculer(TypeCalcul type) const;
    void SetACalculer(TypeCalcul type, bool aCalculer);
    bool GetParallelisationSources(TypeCalcul type) const;
    void SetParallelisationSources(TypeCalcul type, bool parallele);
    bool GetActivationsIdentiques() const { return m_ActivationsIdentiques; }
    void SetActivationsIdentiques(bool identiques) { m_ActivationsIdentiques = identiques; }
    int GetNbIntervallesC() const { return m_NbIntervallesC; }
    void SetNbIntervallesC(int nombre) { m_NbIntervallesC = nombre; }
    int GetNbIntervallesGamma() const { return m_NbIntervallesGamma; }
    void SetNbIntervallesGamma(int nombre) { m_NbIntervallesGamma = nombre; }
    int GetNbPassages() const { return m_NbPassages; }
    void SetNbPassages(int nombre) { m_NbPassages = nombre; }
    bool GetDessinDansRapportAcoustique() const { return m_DessinRapportAcoustique; }
    void SetDessinDansRapportAcoustique(bool dansRapport) { m_DessinRapportAcoustique = dansRapport; }
    bool GetDessinDansRapportEclairage() const { return m_DessinRapportEclairage; }
    void SetDessinDansRapportEclairage(bool dansRapport) { m_DessinRapportEclairage = dansRapport; }
    bool GetCartographieImportee() const { return m_CartographieImportee; }
    void SetCartographieImportee(bool importee) { m_CartographieImportee = importee; }
    NatureCartographie GetNatureCartographie() const { return m_NatureCartographie; }
    void SetNatureCartographie(NatureCartographie nature) { m_NatureCartographie = nature; }
    // The exterior horizontal illuminance from the sky of the last natural-lighting run, lux (not
    // saved).
    double GetEclairementExterieurCiel() const { return m_EclairementExterieurCiel; }
    void SetEclairementExterieurCiel(double eclairement) { m_EclairementExterieurCiel = eclairement; }

    // --- Modified flag and time stamps (seconds since 1970, 0 when never stamped)
    bool EstModifie() const { return m_Modifie; }
    // Stores the flag; true, when not loading, also stamps the model time of the domain
    // (acoustic in domain 1, lighting in domain 2, none otherwise).
    void SetModifie(bool modifie);
    // The flag alone, no stamp: an edit that no calculation reads keeps the results viewable.
    void SetDrapeauModifie(bool modifie) { m_Modifie = modifie; }
    // Store the flag; true, when not loading, stamps the time of the current type, or of `type`.
    void SetModifieTypeCalcul(bool modifie = true);
    void SetModifieTypeCalcul(TypeCalcul type, bool modifie = true);
    uint32_t GetDateModeleAcoustique() const { return m_DateModeleAcoustique; }
    uint32_t GetDateModeleEclairage() const { return m_DateModeleEclairage; }
    // Raised by every SetModifie(true): a dialog reads it around a nested window to learn whether
    // the model changed meanwhile (time stamps are too coarse for that).
    uint64_t GetNombreModifications() const { return m_NombreModifications; }
    // Tells this project from every other one made in the process, whatever its address.
    uint64_t GetIdentite() const { return m_Identite; }
    // Puts back the flag and both model stamps remembered before an abandoned edit, without a new stamp.
    void RestaurerEtatModifie(bool modifie, uint32_t dateModeleAcoustique, uint32_t dateModeleEclairage);
    // The flag, every stamp and the count of modifications together: remembered before settings
    // are written for a save, put back when that save does not happen and the settings went back
    // to their old values, so that the project reads as never touched.
    struct SEtatModification {
        bool Modifie = false;
        uint32_t DateModeleAcoustique = 0, DateModeleEclairage = 0;
        uint32_t DatesTypeCalcul[kNbTypesCalcul] = {};
        uint64_t NombreModifications = 0;
    };
    SEtatModification GetEtatModification() const;
    void RestaurerEtatModification(const SEtatModification& etat);
    uint32_t GetDateTypeCalcul(TypeCalcul type) const;
    bool AcoustiqueEtEclairageDefinis() const { return m_DateModeleAcoustique > 0 && m_DateModeleEclairage > 0; }

    // --- Derived queries
    void GetLibelleTypeCalcul(std::string& libelle) const;
    // The label of the current type in domain 1; empty otherwise.
    void GetLibelleTypeCalculSiAcoustique(std::string& libelle) const;
    // NiveauSeuilTypeCalcul of the current type.
    std::optional<double> GetNiveauSeuilCalcul(double reference) const;
    // The CAD colour number of the building's axes for the domain and current type.
    int GetCouleurTypeCalcul() const;
    // The bands or cases [debut, fin) a calculation type uses.
    void GetBandesDuType(int type, int& debut, int& fin) const;
    void GetBandesTypeCalcul(int& debut, int& fin) const;
    bool PropagationDefinie() const;
    bool DL2Defini() const;
    bool TrDefini() const;
    bool D2SDefini() const;
    bool DNDefini() const;

    // --- Single holders. The setters take ownership and delete what they replace; null is ignored
    // (except by SetBatiment).
    // The building. SetBatiment gives the project a building of its own: the one it replaces is
    // deleted with whatever stands on its room planes (included surfaces, profiles, skylights,
    // windows), a lent one only let go; null leaves the project without one. The temporary
    // project of a group import is lent the open project's building instead, so that the group's
    // records can name room planes (ImporterGroupe): it never deletes that one. The new building
    // is drawn unless the project is loading; the save numbers it, as every other entity.
    CBatiment* GetBatiment() const { return m_Batiment; }
    void SetBatiment(std::unique_ptr<CBatiment> batiment);
    // Lends the project a building that stays its owner's (null ends the loan): nothing is drawn,
    // stamped or deleted. A building of the project's own goes first, as SetBatiment(nullptr).
    void PreterBatiment(CBatiment* batiment);
    CLocalisation* GetLocalisation() const { return m_Localisation.get(); }
    void SetLocalisation(std::unique_ptr<CLocalisation> localisation);
    CEncombrementAcoustique* GetEncombrement() const { return m_Encombrement.get(); }
    void SetEncombrement(std::unique_ptr<CEncombrementAcoustique> encombrement);
    void SupprimerEncombrement();
    CBruitDeFond* GetBruitDeFond() const { return m_BruitDeFond.get(); }
    void SetBruitDeFond(std::unique_ptr<CBruitDeFond> bruit);

    // --- Entity lists. Getters by index give null for an index outside the list. Adders refuse
    // null; replacers refuse null or an index outside the list (-1: the list is unchanged and the
    // caller's pointer still holds the entity). A replacer that succeeds deletes the entity it
    // replaces. A remover given an index outside a list only marks the time (except the
    // reference-numbered lists, which refuse it).
    // Screens (kinds 20 to 24). Removing or replacing a screen removes the included surfaces that
    // still stand on it; the screen dialogs move those that are to survive onto the new screen
    // first.
    int AjouterEcran(std::unique_ptr<CPlanEcran>&& ecran);
    int RemplacerEcran(int indice, std::unique_ptr<CPlanEcran>&& ecran);
    int SupprimerEcran(int indice);
    CPlanEcran* GetEcran(int indice) const;
    int GetNbEcrans() const { return static_cast<int>(m_Ecrans.size()); }
    // A copy of the pointers; the screens stay the project's.
    void GetListeEcrans(std::vector<CPlanEcran*>& liste) const;

    // Included surfaces (kinds 26, 27, 29). A surface that enters joins the surface list of its
    // screen support (once); one that is replaced or removed leaves it.
    int AjouterSurface(std::unique_ptr<CPlanSurface>&& surface);
    int RemplacerSurface(int indice, std::unique_ptr<CPlanSurface>&& surface);
    int SupprimerSurface(int indice);
    CPlanSurface* GetSurface(int indice) const;
    int GetNbSurfaces() const { return static_cast<int>(m_Surfaces.size()); }
    void GetListeSurfaces(std::vector<CPlanSurface*>& liste) const;

    // Keep the lists that supports hold of what stands on them: `ancien` is replaced by `nouveau`
    // in its support's list (or just leaves it when `nouveau` is there already), or taken out.
    // 1, also when the entity is not in that list or stands on a volume face whose volume is not
    // found; -1, changing nothing, for an entity that has no support list (a window, a surface on
    // a room plane or on nothing).
    int RemplacerSurSupport(CEntite* ancien, CEntite* nouveau);
    int RetirerDuSupport(CEntite* entite);

    // Groups: profiles (kinds 10 to 12), skylights and obstacle volumes (kind 15). A volume that
    // enters numbers its six faces; a profile standing on a screen joins that screen's profile
    // list. Removing a volume removes the included surfaces and the profiles standing on its
    // faces (replacing it keeps those whose face did not move); a removed or
    // replaced group leaves (or is replaced in) the dissociable groups that hold it.
    int AjouterGroupe(std::unique_ptr<CGroupe>&& groupe);
    int RemplacerGroupe(int indice, std::unique_ptr<CGroupe>&& groupe);
    int SupprimerGroupe(int indice);
    CGroupe* GetGroupe(int indice) const;
    int GetNbGroupes() const { return static_cast<int>(m_Groupes.size()); }
    void GetListeGroupes(std::vector<CGroupe*>& liste) const;

    // Dissociable groups (kind 8). Drawn never: the members are drawn by their own lists. A group
    // removed leaves the dissociable groups that hold it; one left empty by that goes too.
    int AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>&& groupe);
    int SupprimerGroupeDissociable(int indice);
    CGroupeDissociable* GetGroupeDissociable(int indice) const;
    int GetNbGroupesDissociables() const { return static_cast<int>(m_GroupesDissociables.size()); }

    // Acoustic properties (reference-numbered: reference numbers unique, equal to position + 1).
    int AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>&& propriete);   // -1: reference number taken
    int SupprimerProprieteAcoustique(int indice);                      // -1: used, or no such index
    CProprieteAcoustique* GetProprieteAcoustique(int indice) const;
    int GetNbProprietesAcoustiques() const { return static_cast<int>(m_ProprietesAcoustiques.size()); }
    // The property whose reference number is indice + 1, or null.
    CProprieteAcoustique* ChercherProprieteAcoustique(int indice) const;
    bool ProprieteAcoustiqueUtilisee(int indice, bool calculablesSeulement) const;
    // Puts the list in the order of the reference numbers, smallest first, once they have been
    // given anew (the engine input numbers the properties it writes first). The project is not
    // marked. 1.
    int TrierProprietesAcoustiques();

    // Acoustic sources.
    int AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>&& source);
    int RemplacerSourceAcoustique(int indice, std::unique_ptr<CSourceAcoustique>&& source);
    int SupprimerSourceAcoustique(int indice);
    CSourceAcoustique* GetSourceAcoustique(int indice) const;
    int GetNbSourcesAcoustiques() const { return static_cast<int>(m_SourcesAcoustiques.size()); }

    // Source types (reference-numbered).
    int AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>&& type);                // -1: reference number taken
    int SupprimerTypeSource(int indice);                               // -1: used, or no such index
    CTypeSourceAcoustique* GetTypeSource(int indice) const;
    int GetNbTypesSource() const { return static_cast<int>(m_TypesSource.size()); }
    // The source type of that reference number, or null.
    CTypeSourceAcoustique* ChercherTypeSource(int numero) const;
    bool TypeSourceUtilise(int indice) const;

    // Acoustic receiver cells.
    int AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>&& cellule);
    int RemplacerCelluleAcoustique(int indice, std::unique_ptr<CCelluleAcoustique>&& cellule);
    int SupprimerCelluleAcoustique(int indice);
    CCelluleAcoustique* GetCelluleAcoustique(int indice) const;
    int GetNbCellulesAcoustiques() const { return static_cast<int>(m_CellulesAcoustiques.size()); }
    // Redraws the cells when the current type is propagation; type time; 1.
    int RedessinerCellulesAcoustiques();

    // Decay zones.
    int AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>&& zone);
    int RemplacerZoneDeDecroissance(int indice, std::unique_ptr<CZoneDeDecroissance>&& zone);
    int SupprimerZoneDeDecroissance(int indice);
    CZoneDeDecroissance* GetZoneDeDecroissance(int indice) const;
    int GetNbZonesDeDecroissance() const { return static_cast<int>(m_ZonesDeDecroissance.size()); }
    // Every zone rebuilds its cells and drawing; type time; 1.
    int ReconstruireZonesDeDecroissance();

    // Calculation cases of the Tr, D2S and DN types.
    int AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>&& calcul);
    int RemplacerCalculTr(int indice, std::unique_ptr<CTypeCalculAcoustiqueTr>&& calcul);
    int SupprimerCalculTr(int indice);
    CTypeCalculAcoustiqueTr* GetCalculTr(int indice) const;
    int GetNbCalculsTr() const { return static_cast<int>(m_CalculsTr.size()); }
    int RedessinerCalculsTr();
    int AjouterCalculD2S(std::unique_ptr<CTypeCalculAcoustiqueD2S>&& calcul);
    int RemplacerCalculD2S(int indice, std::unique_ptr<CTypeCalculAcoustiqueD2S>&& calcul);
    int SupprimerCalculD2S(int indice);
    CTypeCalculAcoustiqueD2S* GetCalculD2S(int indice) const;
    int GetNbCalculsD2S() const { return static_cast<int>(m_CalculsD2S.size()); }
    int RedessinerCalculsD2S();
    int AjouterCalculDN(std::unique_ptr<CTypeCalculAcoustiqueDN>&& calcul);
    int RemplacerCalculDN(int indice, std::unique_ptr<CTypeCalculAcoustiqueDN>&& calcul);
    int SupprimerCalculDN(int indice);
    CTypeCalculAcoustiqueDN* GetCalculDN(int indice) const;
    int GetNbCalculsDN() const { return static_cast<int>(m_CalculsDN.size()); }
    int RedessinerCalculsDN();
    // The case list of the current type (Tr for 2, D2S for 3, DN for 4); 0 and null otherwise.
    int GetNbCalculsDuType() const;
    CTypeCalculAcoustique* GetCalculDuType(int indice) const;

    // Lighting sources (circular and rectangular share the list).
    int AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>&& source);
    int RemplacerSourceEclairage(int indice, std::unique_ptr<CSourceEclairage>&& source);
    int SupprimerSourceEclairage(int indice);
    CSourceEclairage* GetSourceEclairage(int indice) const;
    int GetNbSourcesEclairage() const { return static_cast<int>(m_SourcesEclairage.size()); }

    // Lighting calculation surfaces.
    int AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>&& cellule);
    int RemplacerCelluleEclairage(int indice, std::unique_ptr<CCelluleEclairage>&& cellule);
    int SupprimerCelluleEclairage(int indice);
    CCelluleEclairage* GetCelluleEclairage(int indice) const;
    int GetNbCellulesEclairage() const { return static_cast<int>(m_CellulesEclairage.size()); }

    // Windows: natural-light openings on room planes.
    int AjouterFenetre(std::unique_ptr<CPlanSurfaceRectangulaireFenetre>&& fenetre);
    int RemplacerFenetre(int indice, std::unique_ptr<CPlanSurfaceRectangulaireFenetre>&& fenetre);
    int SupprimerFenetre(int indice);
    CPlanSurfaceRectangulaireFenetre* GetFenetre(int indice) const;
    int GetNbFenetres() const { return static_cast<int>(m_Fenetres.size()); }
    void GetListeFenetres(std::vector<CPlanSurfaceRectangulaireFenetre*>& liste) const;

    // Photometric volumes (reference-numbered).
    int AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>&& volume);      // -1: reference number taken
    int SupprimerVolumePhotometrique(int indice);                      // -1: used, or no such index
    CVolumePhotometrique* GetVolumePhotometrique(int indice) const;
    int GetNbVolumesPhotometriques() const { return static_cast<int>(m_VolumesPhotometriques.size()); }
    bool VolumePhotometriqueUtilise(int indice) const;

    // Optical properties (reference-numbered).
    int AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>&& propriete);     // -1: reference number taken
    int SupprimerProprieteEclairage(int indice);                       // -1: used, or no such index
    CProprieteEclairage* GetProprieteEclairage(int indice) const;
    int GetNbProprietesEclairage() const { return static_cast<int>(m_ProprietesEclairage.size()); }
    // The property whose reference number is indice + 1, or null.
    CProprieteEclairage* ChercherProprieteEclairage(int indice) const;
    bool ProprieteEclairageUtilisee(int indice) const;

    // Empties every list without deleting any entity: their owner is now whoever took them.
    void ViderListes();

    // --- Group file and group merges
    // Exports the dissociable group of that index: a numbered copy of it, unscaled, with the
    // lower corner of its box at the origin, after the properties, source types and photometric
    // volumes it uses. Written to a temporary file renamed over `chemin`, so that a failed write
    // leaves the old file. 1; -1 for no such group or a file that cannot be written.
    int SauverGroupe(const std::string& chemin, int indice);
    // Writes those records; the project and its group are left as they were. 1; -1 for no such
    // group or a record that cannot be written.
    int EcrireGroupe(FILE* fichier, int indice);
    // Reads a group file into this project, the temporary import project, which must be current.
    // 1; -1 when the file cannot be opened; else LireGroupe's result.
    int ChargerGroupe(const std::string& chemin);
    // The project reader's entity loop without a header: only the kinds a group carries, no
    // renumbering, no drawing, the modified flag cleared at the end. 1 at the end of the file, else the first failure, kept in the read
    // error (line and text); what was read stays, for the caller to drop.
    int LireGroupe(FILE* fichier);
    // The import into this (open) project, up to the placement: the file is read into a
    // temporary project of index 1 that has this project's settings and borrows its building, and
    // is current while it reads; the previous current project comes back after. On 1, `groupe`
    // holds the last dissociable group read with everything the file brought (entities, nested
    // groups, properties, source types, photometric volumes: dropping it deletes them all) and
    // nothing else is kept. -1 when the file cannot be read (or a member stands on a plane the
    // file does not carry), 0 when it was read but holds no dissociable group: `erreur` says why
    // and `ligne` where (0: no particular line), `groupe` is empty, nothing is kept and this
    // project is untouched.
    int ImporterGroupe(const std::string& chemin, CGroupeLibre& groupe, std::string& erreur, int& ligne);
    // Takes over an imported (and placed) group with everything it holds: properties, source
    // types and photometric volumes get fresh entity numbers and reference numbers after the
    // project's own; surfaces, profiles, entities, nested groups and the group itself fresh entity
    // numbers; so that deleting the group undoes the import. The project owns the group from
    // here on, whatever the result. 1; -1 when an adder refused an entity, which is then taken
    // out of the groups and deleted. -1 for an empty `groupe`.
    int IntegrerGroupeImporte(CGroupeLibre groupe);
    // Adds to this project, with fresh numbers, the surfaces, profiles, entities and nested groups
    // of a placed copy of one of its groups: they are the project's from here on, and `copie`
    // keeps only its group object, which the caller drops next. The copy's properties, types and
    // volumes are the project's own. 1; -1 when an adder refused an entity, which is then taken
    // out of the copy's groups and deleted.
    int IntegrerCopieGroupe(CGroupeLibre& copie);

    // --- Look-up, removal by entity, selection
    // The entity of that kind text and entity number, searched in the list of its kind; null when
    // none. Any building kind gives the building, whatever the number; "ploc" a room plane of the
    // building. When an element of a list, or a room plane, is found and `indice` is given, it
    // gets its position (a room plane's among the building's room planes).
    CEntite* ChercherEntite(const std::string& code, int numero, int* indice = nullptr) const;
    // The entity whose main CAD entity is `entite`, among what the domain and type show; null.
    CEntiteGraphique* ChercherEntiteDessinee(CadHandle entite, bool plansDuLocal, bool groupeEntier) const;
    // What ChercherEntiteDessinee answers for every drawn handle, built in one pass, for many
    // look-ups in a row (a band over a whole view). It is stale as soon as anything is drawn,
    // erased, added, removed or regrouped.
    std::unordered_map<CadHandle, CEntiteGraphique*> IndexerDessins(bool plansDuLocal, bool groupeEntier) const;
    // The room plane (or, with `ecransAcceptes`, the calculable screen other than a cylinder)
    // drawn by `entite`, among room planes and whole groups; null otherwise.
    CPlan* ChercherPlanDessine(CadHandle entite, bool ecransAcceptes) const;
    // The calculable obstacle volume drawn by `entite` (whole groups taken), or null.
    CGroupeVolume* ChercherVolumeDessine(CadHandle entite) const;
    // Face codes: volume number x 10 + face index 1..6. The face plane (null for no such volume
    // or face), the volume (null for no such volume), and the first volume one of whose faces is
    // `plan`.
    CPlan* GetFaceVolume(int code) const;
    CGroupeVolume* GetVolumeDeFace(int code) const;
    CGroupeVolume* GetVolumeContenant(const CPlan* plan) const;
    // Removes the entity through the remover of the list that holds it; -1 when the remover
    // refuses or no list holds it (the building and its room planes are never removed so).
    int SupprimerEntite(CEntite* entite);
    // Look the entity up and, when it is drawable, select (deselect) that face; the entity or null.
    CEntite* SelectionnerEntite(const std::string& code, int numero, int face);
    CEntite* DeselectionnerEntite(const std::string& code, int numero, int face);
    // Deselects every drawable entity of the project; 1.
    int DeselectionnerTout();
    // Whether the cells form a regular grid in the cut plane (0 YZ, 1 XZ, 2 XY), giving its start,
    // steps, counts and the fixed coordinate; on 1 the list is sorted into grid order, on -1 it
    // keeps its order.
    int AnalyserGrilleCellules(std::vector<CCelluleAcoustique*>& cellules, int plan, double& uDebut, double& vDebut,
                               double& uPas, double& vPas, int& nbU, int& nbV, double& fixe) const;
    // The openings of the skylights and windows that stand on `plan`, as rectangles whose corners
    // are those of the opening; the list is emptied first.
    void GetTrousPlan(const CPlan* plan, std::vector<Rectangle3D>& trous) const;
    // A rectangular screen whose vertices all lie at one height.
    bool EstEcranRectangulaireHorizontal(const CEntite* entite) const;
    // Every receiver of the current calculation type lies in the building at least diametre / 2
    // from its boundary (true for a type without receivers). Without a building nothing is
    // outside it: true, as the entities' own inside tests answer.
    bool RecepteursDansBatiment(double diametre) const;
    // The building's extents, m (0 without a building). Z also reaches the top of the skylights.
    double GetDimensionX() const;
    double GetDimensionY() const;
    double GetDimensionZ() const;

private:
    // Stamps used by SetModifie and SetModifieTypeCalcul.
    void MarquerModele();
    void MarquerTypeCalcul(int type);
    // Draws a newly entered entity when the project is the open one and not loading.
    bool DessinAutorise() const { return m_IndexProjet == 0 && !m_EnChargement; }
    // Calls f(entity, handle) for the screens, surfaces, groups, windows, then the sources,
    // receivers or cases of the domain and current type, in the order a pick tries them; stops
    // at the first call that returns true.
    template <class F>
    void ParcourirDessinsGroupables(F&& f) const;
    // Removes, last first, every included surface standing on `support`.
    void SupprimerSurfacesSur(const CPlan* support);
    // Removes, last first, every group standing on `support`: the profiles, and on a room plane
    // the skylights.
    void SupprimerGroupesSur(const CPlan* support);
    // The surfaces standing on the faces of `ancien` move to the same face of `nouveau` when that
    // face lies where the old one did; the others are removed (null `nouveau`: all of them).
    void ReporterSurfacesDuVolume(const CGroupeVolume& ancien, CGroupeVolume* nouveau);
    // The same for the profiles standing on the faces of `ancien`.
    void ReporterProfilesDuVolume(const CGroupeVolume& ancien, CGroupeVolume* nouveau);
    // The group's position in the group list; -1 when it is not there.
    int PositionGroupe(const CGroupe* groupe) const;
    // A surface standing on a screen or on a volume face is in that support's list, once.
    void RattacherAuSupport(CPlanSurface& surface) const;
    // A profile standing on a screen is in that screen's profile list, once.
    static void RattacherAuSupport(CGroupeProfile& profile);
    // Every dissociable group (but `exclu`) that holds the entity as a direct member loses it;
    // a group left empty is removed in turn, which climbs up the nesting.
    void RetirerDesGroupesDissociables(const CEntiteGraphique* entite, const CGroupeDissociable* exclu = nullptr);
    // Every dissociable group that holds `ancien` as a direct member holds `nouveau` there instead.
    void RemplacerDansGroupesDissociables(const CEntiteGraphique* ancien, CEntiteGraphique* nouveau);

    std::string m_Titre;
    std::string m_SousTitre;
    Domaine m_Domaine = DOMAINE_AUCUN;
    TypeAnalyse m_TypeAnalyse = ANALYSE_AUCUNE;
    TypeCalcul m_TypeCalcul = CALCUL_PROPAGATION;
    TypeEclairage m_TypeEclairage = ECLAIRAGE_AUCUN;
    bool m_Modifie = false;
    uint64_t m_NombreModifications = 0;
    uint64_t m_Identite = 0;
    int m_NbCas = kNbBandesOctave;
    uint32_t m_DateModeleAcoustique = 0;
    uint32_t m_DatesTypeCalcul[kNbTypesCalcul] = {};
    uint32_t m_DateModeleEclairage = 0;
    int m_IndexProjet = 0;
    bool m_EnChargement = false;
    bool m_DessinRapportAcoustique = false;
    bool m_DessinRapportEclairage = false;
    bool m_CartographieImportee = false;
    NatureCartographie m_NatureCartographie = CARTO_CALCULEE;
    double m_EclairementExterieurCiel = 0;

    // The project's own building, or none; m_Batiment is that one or the building lent to the
    // temporary project (see SetBatiment).
    std::unique_ptr<CBatiment> m_BatimentPropre;
    CBatiment* m_Batiment = nullptr;
    std::unique_ptr<CLocalisation> m_Localisation;
    std::unique_ptr<CEncombrementAcoustique> m_Encombrement;
    std::unique_ptr<CBruitDeFond> m_BruitDeFond;
    std::vector<double> m_AbsorptionAtmospherique;

    std::vector<std::unique_ptr<CPlanEcran>> m_Ecrans;
    std::vector<std::unique_ptr<CPlanSurface>> m_Surfaces;
    std::vector<std::unique_ptr<CGroupe>> m_Groupes;
    std::vector<std::unique_ptr<CProprieteAcoustique>> m_ProprietesAcoustiques;
    std::vector<std::unique_ptr<CSourceAcoustique>> m_SourcesAcoustiques;
    std::vector<std::unique_ptr<CTypeSourceAcoustique>> m_TypesSource;
    std::vector<std::unique_ptr<CCelluleAcoustique>> m_CellulesAcoustiques;
    std::vector<std::unique_ptr<CZoneDeDecroissance>> m_ZonesDeDecroissance;
    std::vector<std::unique_ptr<CTypeCalculAcoustiqueTr>> m_CalculsTr;
    std::vector<std::unique_ptr<CTypeCalculAcoustiqueD2S>> m_CalculsD2S;
    std::vector<std::unique_ptr<CTypeCalculAcoustiqueDN>> m_CalculsDN;
    std::vector<std::unique_ptr<CSourceEclairage>> m_SourcesEclairage;
    std::vector<std::unique_ptr<CCelluleEclairage>> m_CellulesEclairage;
    std::vector<std::unique_ptr<CPlanSurfaceRectangulaireFenetre>> m_Fenetres;
    std::vector<std::unique_ptr<CVolumePhotometrique>> m_VolumesPhotometriques;
    std::vector<std::unique_ptr<CProprieteEclairage>> m_ProprietesEclairage;
    std::vector<std::unique_ptr<CGroupeDissociable>> m_GroupesDissociables;

    int m_FrequenceDiffractante = 0;
    int m_NbReflexions[kNbTypesCalcul] = {};
    bool m_Transmission[kNbTypesCalcul] = {true, true, true, true, true};
    bool m_Diffraction[kNbTypesCalcul] = {true, true, true, true, true};
    TypeLocal m_TypeLocal = LOCAL_NON_CHOISI;
    bool m_ACalculer[kNbTypesCalcul] = {};
    bool m_ActivationsIdentiques = false;
    bool m_ParallelisationSources[kNbTypesCalcul] = {};
    int m_NbIntervallesC = 0;
    int m_NbIntervallesGamma = 0;
    int m_NbPassages = 0;

    // --- Project file (CProjetFichier.cpp)
public:
    // Writes the project file at `chemin` into a temporary file beside it, renamed over the old
    // file only when every record was written and the file closed cleanly. 1, the modified flag
    // cleared; -1, the old file and the modified flag left as they were. (Ecrire itself answers
    // -1, the flag kept, when an entity refuses its record or the stream fails.)
    int Sauver(const std::string& chemin);
    // Reads the project file at `chemin` into this project, made by CProjet(0) just before and
    // still empty; ProjetCourant points at it while the records are read and comes back after.
    // 1: loaded, renumbered, drawn into the current database, unmodified. Otherwise -1 and
    // GetLigneErreurLecture / GetErreurLecture say where and why: the caller drops this project.
    // Loading changes the open project's counters and receiver sizes: while another project is
    // open, load through ChargerNouveau.
    int Charger(const std::string& chemin);
    // The open command's load. A new open project reads `chemin`; on 1 `nouveau` holds it, drawn
    // into the current database, and the caller makes it ProjetCourant, then deletes the old one
    // (so the old project's drawing should be out of that database first: the caller gives the
    // views a fresh one and redraws the old project there after a failure). On -1 `nouveau` is
    // not touched, `erreur` and `ligne` say why and where (line 0: the file could not be opened),
    // nothing was drawn, and ProjetCourant, the entity counters of index 0 and the receiver sizes
    // are as they were: the open project is untouched.
    static int ChargerNouveau(const std::string& chemin, std::unique_ptr<CProjet>& nouveau, std::string& erreur,
                              int& ligne);
    // The stamps of the project's file at `chemin` (SEtatModification's dates), read from its
    // header alone, nothing drawn and the open project untouched: 1, or -1 when it cannot be read
    // as a project's.
    static int LireDatesFichier(const std::string& chemin, SEtatModification& dates);
    // Entity numbers become 1, 2, 3 ... per kind in list order (after a load, before a save).
    void Renumeroter();
    // Where the last load failed: the file's line (1 the header, 0 a file that could not be
    // opened) and the UI text naming it; 0 and empty after a successful load.
    int GetLigneErreurLecture() const { return m_LigneErreurLecture; }
    const std::string& GetErreurLecture() const { return m_ErreurLecture; }

private:
    // Reads the header record after its name; -1 with the error kept.
    int LireEnTete(FILE* fichier, int ligne);
    // Keeps the error text (a UI text key formatted with the line and `detail`); -1.
    int RefuserLecture(int ligne, const char* cle, const std::string& detail = std::string());

    // --- One entity record, read alike by the project and group file readers
    // The kinds a reader or a merge takes: every kind of a project file, or only those a group
    // carries (no building, fitting grid, location or noise).
    enum class Especes { Projet, Groupe };
    // Reads the next record: its name, then a new entity of its kind, numbered from the name, reads
    // the rest of the line and enters the list of its kind. `ligne` is the line the reading starts
    // on; it moves past the blank lines and the record read. 1 a record taken (or passed over), 0
    // the end of the file, -1 refused with the error and its line kept.
    int LireEnregistrement(FILE* fichier, int& ligne, Especes especes);
    // Hands the entity to the adder or holder of its kind, which takes it on 1; -1, `entite`
    // still holding it, when the adder refuses it or no list of `especes` takes its kind.
    int AjouterSelonType(std::unique_ptr<CEntite>& entite, Especes especes);

    int m_LigneErreurLecture = 0;
    std::string m_ErreurLecture;
};
