// The project's definition from the Définition menu.
#include "ui/principal/TMainFenetre.h"

#include "model/projet/CProjet.h"
#include "ui/acoustique/EmissionSonore.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/eclairage/TDefinitionLocalisation.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TDefinitionDuProjet.h"

void TMainFenetre::MenuDefinitionProjetClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    TDefinitionDuProjet dialogue(*this, this);
    if (Services().MontrerModal(dialogue) != mrOk) return;
    ProjetDefini = true;
    MettreAJourTitre();
    MettreAJourMenus();
}

// No change of view mode: the location is no entity placed in the views.
void TMainFenetre::MenuDefinitionLocalisationClick(QObject*) {
    if (!m_DefinitionLocalisation) m_DefinitionLocalisation = std::make_unique<TDefinitionLocalisation>(*this);
    Services().MontrerModal(*m_DefinitionLocalisation);
}

void TMainFenetre::MenuDefinitionProprietesClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        // Every face of the project, listed by the window itself, which links the materials.
        OuvrirDefinitionProprietesOptique(*this, this, TDefinitionProprietesOptique::kChoix);
    } else if (m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) {
        return;
    } else if (m_Projet->GetTypeAnalyse() == ANALYSE_OCTAVE) {
        // Every face of the project, listed by the window itself, which writes the assignments.
        TDefinitionProprietesOctave dialogue(*this, this);
        dialogue.DepuisGeometrie = false;
        dialogue.SetTypeDePlanEdite(kChoixPropriete);
        Services().MontrerModal(dialogue);
    } else if (m_Projet->GetTypeAnalyse() == ANALYSE_CAS) {
        TDefinitionProprietesCas dialogue(*this, this);
        dialogue.DepuisGeometrie = false;
        dialogue.SetTypeDePlanEdite(kChoixPropriete);
        Services().MontrerModal(dialogue);
    }
    MettreAJourMenus();
}

void TMainFenetre::MenuDefinitionVolumePhotometriqueClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    // The volume is chosen in the window.
    OuvrirDefinitionVolumePhotometrique(*this, this, TDefinitionVolumePhotometrique::kChoix);
}

void TMainFenetre::MenuDefinitionEmissionSonoreClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) return;
    // The type is chosen in the window, which links it to the sources selected there.
    SOuvertureEmission ouverture;
    ouverture.IndiceEdition = kChoixTypeSource;
    ouverture.DepuisSource = false;
    OuvrirEmissionSonore(*this, this, ouverture);
}

void TMainFenetre::MenuDefinitionTypeCalculClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (OuvrirDefinitionTypeCalcul(this, -2) == mrOk) RafraichirVues(false);
    MettreAJourMenus();
}

// The fitting grid: the dialog edits a copy of the project's grid, which takes the new one on OK.
void TMainFenetre::MenuDefinitionEncombrementClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    OuvrirDefinitionZoneEncombrement(*this, this, true);
}
