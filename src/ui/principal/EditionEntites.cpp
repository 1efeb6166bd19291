#include "ui/principal/EditionEntites.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "ui/acoustique/EmissionSonore.h"
#include "ui/acoustique/OuvertureSourcesRecepteurs.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/eclairage/TDefinitionFenetre.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/eclairage/TDefinitionRecepteurOptique.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereDeuxPans.h"
#include "ui/architecture/TDefinitionEcranRectangle.h"
#include "ui/architecture/TDefinitionArchitectureVolume.h"
#include "ui/acoustique/TDefinitionTypeCalculAcoustique.h"
#include "ui/acoustique/TDefinitionZoneDeDecroissance.h"
#include "ui/architecture/TDefinitionEcransEclairage.h"
#include "ui/architecture/TDefinitionProfileCercle.h"
#include "ui/architecture/TDefinitionProfileLigneCourbe.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TDefinitionSurfaceRectangle.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// What an opener does once the dialog has closed.
enum class Suite {
    Rien,
    // Not OK: deselect the entity; then repaint the views in every case.
    DeselectionnerSiAnnuleEtRafraichir,
    // OK: repaint the views; otherwise deselect the entity and draw it again.
    RafraichirSiOkSinonDeselectionnerEtAfficher,
};

// How one opener meets a refusal and what it does after the dialog.
struct SOuvreur {
    const char* CleRefus = nullptr;   // the message of a refusal
    bool DeselectionnerSiRefus = false;   // a refused entity is deselected and the views repainted
    bool TerminerSiRefus = false;         // a refusal ends the opener's command
    bool OuvrirSiResultatsCharges = false;   // no refusal while results are loaded
    Suite Apres = Suite::Rien;
};

// One kind's row: the refusal test, the dialog (its modal result; null while the kind's dialog
// does not exist) and each opener's handling.
struct SEditionType {
    std::initializer_list<TypeEntite> Types;
    bool (*Refuser)(const CEntite&) = nullptr;
    int (*Ouvrir)(QWidget* proprietaire, int indice) = nullptr;
    SOuvreur Resume;
    SOuvreur Vue;
};

// An included surface or a profile stands on the screen: editing it would lose them.
bool EcranPorteDesElements(const CEntite& entite) {
    const auto* ecran = dynamic_cast<const CPlanEcran*>(&entite);
    return ecran && ecran->ASurfacesOuProfiles();
}

// An included surface or a profile stands on a face: a rebuilt volume would leave it on a
// deleted face.
bool VolumePorteDesElements(const CEntite& entite) {
    const auto* volume = dynamic_cast<const CGroupeVolume*>(&entite);
    if (!volume) return false;
    if (volume->AUneSurface()) return true;
    const CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet) return false;
    for (int i = 0; i < projet->GetNbGroupes(); ++i)
        if (const auto* profile = dynamic_cast<const CGroupeProfile*>(projet->GetGroupe(i)))
            if (projet->GetVolumeContenant(profile->GetPlanSupport()) == volume) return true;
    return false;
}

int OuvrirVolume(QWidget* proprietaire, int indice) { return OuvrirDefinitionVolume(*MainFenetre, proprietaire, indice); }

int OuvrirEditionGroupe(QWidget* proprietaire, int indice) {
    if (!MainFenetre) return mrNone;
    TEditionGroupe dialogue(*MainFenetre, proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

// The acoustic property window of the project's analysis, on the property at `indice` (-1 a new one).
int OuvrirProprieteAcoustique(QWidget* proprietaire, int indice) {
    CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet) return mrNone;
    if (projet->GetTypeAnalyse() == ANALYSE_CAS) {
        TDefinitionProprietesCas dialogue(*MainFenetre, proprietaire);
        dialogue.DepuisGeometrie = false;
        dialogue.SetTypeDePlanEdite(indice);
        return Services().MontrerModal(dialogue);
    }
    if (projet->GetTypeAnalyse() != ANALYSE_OCTAVE) return mrNone;
    TDefinitionProprietesOctave dialogue(*MainFenetre, proprietaire);
    dialogue.DepuisGeometrie = false;
    dialogue.SetTypeDePlanEdite(indice);
    return Services().MontrerModal(dialogue);
}

// The optical property window on the material at `indice` (-1 a new one).
int OuvrirProprieteOptique(QWidget* proprietaire, int indice) {
    if (!MainFenetre) return mrNone;
    return OuvrirDefinitionProprietesOptique(*MainFenetre, proprietaire, indice);
}

// The photometric volume window on the volume at `indice`. Volumes are not drawn: only the
// summary editor names one.
int OuvrirVolumePhotometrique(QWidget* proprietaire, int indice) {
    return MainFenetre ? OuvrirDefinitionVolumePhotometrique(*MainFenetre, proprietaire, indice) : mrNone;
}

template <class Dialogue>
int OuvrirEcran(QWidget* proprietaire, int indice) {
    Dialogue dialogue(*MainFenetre, proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

int OuvrirZoneDeDecroissance(QWidget* proprietaire, int indice) {
    if (!MainFenetre) return mrNone;
    TDefinitionZoneDeDecroissance dialogue(*MainFenetre, proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

// The dialog of a placed entity (surface or profile) of the kind T, on the entity at `indice`.
template <class T>
int OuvrirPlace(QWidget* proprietaire, int indice) {
    T dialogue(*MainFenetre, proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

// A screen carrying surfaces or profiles is refused by both openers, each with its message.
constexpr SOuvreur kRefusEcranResume = {.CleRefus = "MSG_ERR_421"};
constexpr SOuvreur kRefusEcranResumeSansResultats = {.CleRefus = "MSG_ERR_421", .OuvrirSiResultatsCharges = true};
constexpr SOuvreur kRefusEcranVue = {.CleRefus = "MSG_ERR_512", .DeselectionnerSiRefus = true, .TerminerSiRefus = true};

// The emission window of the project's analysis, on the source type at `indice` (-1 a new one).
int OuvrirTypeSource(QWidget* proprietaire, int indice) {
    CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet) return mrNone;
    SOuvertureEmission ouverture;
    ouverture.IndiceEdition = indice;
    ouverture.DepuisSource = false;
    return OuvrirEmissionSonore(*MainFenetre, proprietaire, ouverture);
}

// The source and receiver windows, for the main window.
int OuvrirSource(QWidget* proprietaire, int indice) {
    return MainFenetre ? OuvrirDefinitionSource(*MainFenetre, proprietaire, indice) : mrNone;
}
int OuvrirRecepteur(QWidget* proprietaire, int indice) {
    return MainFenetre ? OuvrirDefinitionRecepteur(*MainFenetre, proprietaire, indice) : mrNone;
}

// The case window works on the current type's list: a case of another type opens nothing.
template <TypeCalcul T>
int OuvrirCasDuType(QWidget* proprietaire, int indice) {
    CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet || projet->GetTypeCalculAcoustique() != T) return mrNone;
    TDefinitionTypeCalculAcoustique dialogue(*MainFenetre, proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}
// An included surface or a profile edited from a view or the summary editor is deselected when
// its dialog is not accepted, and the views are repainted.
constexpr SOuvreur kApresPlace = {.Apres = Suite::DeselectionnerSiAnnuleEtRafraichir};
// The fitting zone dialog on a copy of the project's grid.
int OuvrirZoneEncombrement(QWidget* proprietaire, int) {
    return MainFenetre ? OuvrirDefinitionZoneEncombrement(*MainFenetre, proprietaire, true) : mrCancel;
}

// The light source and work-plane windows: OK repaints the views, otherwise the entity is
// deselected and drawn again.
int OuvrirSourceOptique(QWidget* proprietaire, int indice) {
    return MainFenetre ? OuvrirDefinitionSourceOptique(*MainFenetre, proprietaire, indice) : mrNone;
}
int OuvrirRecepteurOptique(QWidget* proprietaire, int indice) {
    return MainFenetre ? OuvrirDefinitionRecepteurOptique(*MainFenetre, proprietaire, indice) : mrNone;
}
constexpr SOuvreur kApresEclairage = {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher};

// The definition dialogs of the other kinds join this table with their windows.
const SEditionType kEditions[] = {
    {{TYPE_PROPRIETE_ACOUSTIQUE}, nullptr, OuvrirProprieteAcoustique, {}, {}},
    {{TYPE_PROPRIETE_ECLAIRAGE}, nullptr, OuvrirProprieteOptique, {}, {}},
    {{TYPE_VOLUME_PHOTOMETRIQUE}, nullptr, OuvrirVolumePhotometrique, {}, {}},
    {{TYPE_TYPE_SOURCE_ACOUSTIQUE}, nullptr, OuvrirTypeSource, {}, {}},
    {{TYPE_SOURCE_ACOUSTIQUE}, nullptr, OuvrirSource, {}, {}},
    {{TYPE_CELLULE_ACOUSTIQUE}, nullptr, OuvrirRecepteur, {}, {}},
    {{TYPE_ENCOMBREMENT_ACOUSTIQUE}, nullptr, OuvrirZoneEncombrement,
     {},
     {.Apres = Suite::DeselectionnerSiAnnuleEtRafraichir}},
    {{TYPE_GROUPE_DISSOCIABLE}, nullptr, OuvrirEditionGroupe,
     {},
     {.Apres = Suite::DeselectionnerSiAnnuleEtRafraichir}},
    {{TYPE_GROUPE_VOLUME}, VolumePorteDesElements, OuvrirVolume,
     {.CleRefus = "MSG_ERR_582", .TerminerSiRefus = true},
     {.CleRefus = "MSG_ERR_582", .DeselectionnerSiRefus = true, .TerminerSiRefus = true}},
    {{TYPE_PLAN_ECRAN_RECTANGULAIRE}, EcranPorteDesElements, OuvrirEcran<TDefinitionEcranRectangle>, kRefusEcranResume,
     kRefusEcranVue},
    {{TYPE_PLAN_ECRAN_CIRCULAIRE}, EcranPorteDesElements, OuvrirEcran<TDefinitionEcranCercle>, kRefusEcranResume,
     kRefusEcranVue},
    {{TYPE_PLAN_ECRAN_CYLINDRIQUE}, EcranPorteDesElements, OuvrirEcran<TDefinitionEcranCylindre>, kRefusEcranResume,
     kRefusEcranVue},
    // While results are loaded these two only show the screen, so the summary editor opens them
    // even on a screen that carries surfaces or profiles.
    {{TYPE_PLAN_ECRAN_TRAPEZOIDAL}, EcranPorteDesElements, OuvrirEcran<TDefinitionEcranTrapeze>,
     kRefusEcranResumeSansResultats, kRefusEcranVue},
    {{TYPE_PLAN_ECRAN_TRIANGULAIRE}, EcranPorteDesElements, OuvrirEcran<TDefinitionEcranTriangle>,
     kRefusEcranResumeSansResultats, kRefusEcranVue},
    {{TYPE_ZONE_DE_DECROISSANCE}, nullptr, OuvrirZoneDeDecroissance,
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher},
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher}},
    {{TYPE_CALCUL_TR}, nullptr, OuvrirCasDuType<CALCUL_TR>,
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher},
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher}},
    {{TYPE_CALCUL_D2S}, nullptr, OuvrirCasDuType<CALCUL_D2S>,
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher},
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher}},
    {{TYPE_CALCUL_DN}, nullptr, OuvrirCasDuType<CALCUL_DN>,
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher},
     {.Apres = Suite::RafraichirSiOkSinonDeselectionnerEtAfficher}},
    {{TYPE_PLAN_SURFACE_RECTANGULAIRE}, nullptr, OuvrirPlace<TDefinitionSurfaceRectangle>, kApresPlace, kApresPlace},
    {{TYPE_PLAN_SURFACE_CIRCULAIRE}, nullptr, OuvrirPlace<TDefinitionSurfaceCercle>, kApresPlace, kApresPlace},
    {{TYPE_PLAN_SURFACE_TRAPEZOIDALE}, nullptr, OuvrirPlace<TDefinitionSurfaceTrapeze>, kApresPlace, kApresPlace},
    {{TYPE_GROUPE_PROFILE_COURBE}, nullptr, OuvrirPlace<TDefinitionProfileLigneCourbe>, kApresPlace, kApresPlace},
    {{TYPE_GROUPE_PROFILE_ARC}, nullptr, OuvrirPlace<TDefinitionProfileArcDeCercle>, kApresPlace, kApresPlace},
    {{TYPE_GROUPE_PROFILE_CERCLE}, nullptr, OuvrirPlace<TDefinitionProfileCercle>, kApresPlace, kApresPlace},
    {{TYPE_CELLULE_ECLAIRAGE}, nullptr, OuvrirRecepteurOptique, kApresEclairage, kApresEclairage},
    {{TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE, TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE}, nullptr, OuvrirSourceOptique,
     kApresEclairage, kApresEclairage},
    {{TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE}, nullptr, OuvrirPlace<TDefinitionPuitsDeLumiereCheminee>, {}, {}},
    {{TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS}, nullptr, OuvrirPlace<TDefinitionPuitsDeLumiereDeuxPans>, {}, {}},
    {{TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE}, nullptr, OuvrirPlace<TDefinitionFenetre>, kApresPlace, kApresPlace},
};

const SEditionType* EditionDuType(TypeEntite type) {
    for (const SEditionType& edition : kEditions)
        if (std::find(edition.Types.begin(), edition.Types.end(), type) != edition.Types.end()) return &edition;
    return nullptr;
}

void Deselectionner(CEntite& entite) {
    if (auto* graphique = dynamic_cast<CEntiteGraphique*>(&entite)) graphique->Deselectionner(-1);
}

void RafraichirVues() {
    if (MainFenetre) MainFenetre->RafraichirVues(false);
}

}  // namespace

int OuvrirCreationProprieteAcoustique(QWidget* proprietaire) { return OuvrirProprieteAcoustique(proprietaire, -1); }

int OuvrirCreationTypeSource(QWidget* proprietaire) { return OuvrirTypeSource(proprietaire, kNouveauTypeSource); }

bool EditerEntiteParType(CEntite& entite, int indice, OuvreurEdition ouvreur, QWidget* proprietaire) {
    const SEditionType* edition = EditionDuType(entite.GetTypeEntite());
    if (!edition) return true;
    const SOuvreur& regles = ouvreur == OuvreurEdition::Resume ? edition->Resume : edition->Vue;

    const bool resultats = MainFenetre && MainFenetre->ResultatsCharges;
    if (edition->Refuser && !(regles.OuvrirSiResultatsCharges && resultats) && edition->Refuser(entite)) {
        TFormHalvane::Message(Texte(regles.CleRefus));
        if (regles.DeselectionnerSiRefus) {
            Deselectionner(entite);
            RafraichirVues();
        }
        return !regles.TerminerSiRefus;
    }
    if (!edition->Ouvrir) return true;

    // The dialog may delete the entity (a dissociated group): it is found again by its name.
    const std::string code = entite.GetCodeType();
    const int numero = entite.GetNumeroEntite();
    const bool ok = edition->Ouvrir(proprietaire, indice) == mrOk;
    switch (regles.Apres) {
    case Suite::Rien:
        break;
    case Suite::DeselectionnerSiAnnuleEtRafraichir:
        if (!ok && MainFenetre && MainFenetre->Projet())
            if (CEntite* encore = MainFenetre->Projet()->ChercherEntite(code, numero)) Deselectionner(*encore);
        RafraichirVues();
        break;
    case Suite::RafraichirSiOkSinonDeselectionnerEtAfficher:
        if (ok) {
            RafraichirVues();
        } else if (MainFenetre && MainFenetre->Projet()) {
            if (CEntite* encore = MainFenetre->Projet()->ChercherEntite(code, numero)) {
                Deselectionner(*encore);
                MainFenetre->AfficherEntite(encore);
            }
        }
        break;
    }
    return true;
}

int OuvrirDefinitionTypeCalcul(QWidget* proprietaire, int indice) {
    CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet) return mrNone;
    switch (projet->GetTypeCalculAcoustique()) {
        case CALCUL_DL2: return OuvrirZoneDeDecroissance(proprietaire, indice);
        case CALCUL_TR: return OuvrirCasDuType<CALCUL_TR>(proprietaire, indice);
        case CALCUL_D2S: return OuvrirCasDuType<CALCUL_D2S>(proprietaire, indice);
        case CALCUL_DN: return OuvrirCasDuType<CALCUL_DN>(proprietaire, indice);
        default: return mrNone;
    }
}
