// User groups: a group made of the selection, and the import of a group exported from another
// project with its placement.
#include "ui/principal/TMainFenetre.h"

#include <string>

#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TPositionGroupe.h"

void TMainFenetre::MenuEditionGroupesClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    // Interior and exterior entities are never grouped together.
    if (!m_Selection->EstInterieur() && !m_Selection->EstExterieur()) {
        m_Selection->Deselectionner(-1);
        AnnulerSelection();
        Services().Message(Texte("MSG_ERR_577"));
        RafraichirVues(false);
        return;
    }
    TEditionGroupe dialogue(*this, this);
    dialogue.SetIndiceEdition(-1);
    Services().MontrerModal(dialogue);
    MettreAJourMenus();
}

void TMainFenetre::MenuFichierImporterClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    OpenDialog.Options = {.Filtre = Texte("LIB_FichierGroupe"), .Titre = Texte("LIB_ChargerFichier"), .Nom = {},
                          .Extension = "grd"};
    if (!OpenDialog.Execute(false) || !m_Projet) return;

    // The file is read aside: the open project changes only when the placed group is merged.
    CGroupeLibre groupe;
    std::string erreur;
    int ligne = 0;
    int lu;
    {
        CSablier sablier;
        lu = m_Projet->ImporterGroupe(OpenDialog.FileName, groupe, erreur, ligne);
    }
    if (lu == 0) {
        Services().Message(Texte("MSG_ERR_509"));
        return;
    }
    if (lu != 1) {
        Services().Message(Texte("MSG_ERR_511", erreur));
        return;
    }
    AbandonnerGroupeImporte();
    SetGroupeImporte(groupe.Lacher().release());
    if (!GroupeImporte->EstCalculable()) {
        AbandonnerGroupeImporte();
        Services().Message(Texte("MSG_ERR_510"));
        return;
    }

    TPositionGroupe dialogue(*this, this);
    dialogue.SetGroupe(GroupeImporte);
    const int resultat = Services().MontrerModal(dialogue);
    SetGroupeImporte(dialogue.GetGroupe());
    // Only a placement the window accepted is merged; any other end drops what the file brought.
    if (resultat != mrOk) {
        AbandonnerGroupeImporte();
        return;
    }
    IntegrerGroupeImporte();
    RafraichirVues(false);
    MettreAJourMenus();
}
