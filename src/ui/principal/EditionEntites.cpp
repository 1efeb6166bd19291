#include "ui/principal/EditionEntites.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// What an opener does once the dialog has closed.
enum class Suite {
    Rien,
    // Not OK: deselect the entity; then repaint the views in every case.
    DeselectionnerSiAnnuleEtRafraichir,
};

// How one opener meets a refusal and what it does after the dialog.
struct SOuvreur {
    const char* CleRefus = nullptr;   // the message of a refusal
    bool DeselectionnerSiRefus = false;   // a refused entity is deselected and the views repainted
    bool TerminerSiRefus = false;         // a refusal ends the opener's command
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

bool VolumePorteUneSurface(const CEntite& entite) {
    const auto* volume = dynamic_cast<const CGroupeVolume*>(&entite);
    return volume && volume->AUneSurface();
}

int OuvrirEditionGroupe(QWidget* proprietaire, int indice) {
    TEditionGroupe dialogue(proprietaire);
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

// The acoustic property window of the project's analysis, on the property at `indice` (-1 a new one).
int OuvrirProprieteAcoustique(QWidget* proprietaire, int indice) {
    CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    if (!projet) return mrNone;
    if (projet->GetTypeAnalyse() == ANALYSE_CAS) {
        TDefinitionProprietesCas dialogue(*projet, MainFenetre, proprietaire);
        dialogue.DepuisGeometrie = false;
        dialogue.SetTypeDePlanEdite(indice);
        return Services().MontrerModal(dialogue);
    }
    if (projet->GetTypeAnalyse() != ANALYSE_OCTAVE) return mrNone;
    TDefinitionProprietesOctave dialogue(proprietaire);
    dialogue.DepuisGeometrie = false;
    dialogue.SetTypeDePlanEdite(indice);
    return Services().MontrerModal(dialogue);
}

// The optical property window on the material at `indice` (-1 a new one).
int OuvrirProprieteOptique(QWidget* proprietaire, int indice) {
    TDefinitionProprietesOptique dialogue(proprietaire);
    dialogue.OuvertParDialogue = false;
    dialogue.SetTypeDePlanEdite(indice);
    return Services().MontrerModal(dialogue);
}

// The fitting zone dialog on a copy of the project's grid.
int OuvrirZoneEncombrement(QWidget* proprietaire, int) { return OuvrirDefinitionZoneEncombrement(proprietaire, true); }

// The definition dialogs of the other kinds join this table with their windows.
const SEditionType kEditions[] = {
    {{TYPE_PROPRIETE_ACOUSTIQUE}, nullptr, OuvrirProprieteAcoustique, {}, {}},
    {{TYPE_PROPRIETE_ECLAIRAGE}, nullptr, OuvrirProprieteOptique, {}, {}},
    {{TYPE_ENCOMBREMENT_ACOUSTIQUE}, nullptr, OuvrirZoneEncombrement,
     {},
     {.Apres = Suite::DeselectionnerSiAnnuleEtRafraichir}},
    {{TYPE_GROUPE_DISSOCIABLE}, nullptr, OuvrirEditionGroupe,
     {},
     {.Apres = Suite::DeselectionnerSiAnnuleEtRafraichir}},
    {{TYPE_GROUPE_VOLUME}, VolumePorteUneSurface, nullptr,
     {.CleRefus = "MSG_ERR_582", .TerminerSiRefus = true},
     {.CleRefus = "MSG_ERR_582", .DeselectionnerSiRefus = true, .TerminerSiRefus = true}},
    {{TYPE_PLAN_ECRAN_CIRCULAIRE, TYPE_PLAN_ECRAN_CYLINDRIQUE, TYPE_PLAN_ECRAN_RECTANGULAIRE,
      TYPE_PLAN_ECRAN_TRAPEZOIDAL, TYPE_PLAN_ECRAN_TRIANGULAIRE},
     EcranPorteDesElements, nullptr,
     {.CleRefus = "MSG_ERR_421"},
     {.CleRefus = "MSG_ERR_512", .DeselectionnerSiRefus = true, .TerminerSiRefus = true}},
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
int OuvrirCreationProprieteOptique(QWidget* proprietaire) {
    return OuvrirProprieteOptique(proprietaire, TDefinitionProprietesOptique::kNouveau);
}

bool EditerEntiteParType(CEntite& entite, int indice, OuvreurEdition ouvreur, QWidget* proprietaire) {
    const SEditionType* edition = EditionDuType(entite.GetTypeEntite());
    if (!edition) return true;
    const SOuvreur& regles = ouvreur == OuvreurEdition::Resume ? edition->Resume : edition->Vue;

    if (edition->Refuser && edition->Refuser(entite)) {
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
    }
    return true;
}
