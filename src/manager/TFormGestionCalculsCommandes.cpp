// The six row buttons of the manager's window. Every command that changes the queue holds the
// scan suspended, so that no scan sees a half-done change; a question holds it until answered.
#include "manager/TFormGestionCalculs.h"

#include "core/CLangue.h"
#include "core/Services.h"
#include "manager/CGestionnaireCalculs.h"
#include "platform/Cp1252.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

bool Confirmer(const std::string& question) {
    return TFormHalvane::Message(question, Texte("GC_CONFIRMATION"), TypeMessage::Question, MB_YESNO) == IDYES;
}

}  // namespace

void TFormGestionCalculs::ActualiserBoutons() {
    const CGestionnaireCalculs::SBoutonsLignes b = Gestionnaire().BoutonsActifs(LigneSelectionnee() - 1);
    ButtonStopper->setEnabled(b.Stopper);
    ButtonMonter->setEnabled(b.Monter);
    ButtonDescendre->setEnabled(b.Descendre);
    ButtonImmediat->setEnabled(b.Immediat);
    ButtonRetirer->setEnabled(b.Retirer);
    ButtonNettoyer->setEnabled(b.Nettoyer);
}

void TFormGestionCalculs::ButtonStopperClick() {
    const int r = LigneSelectionnee();
    CGestionnaireCalculs& g = Gestionnaire();
    if (!g.PeutStopper(r - 1)) return;
    SuspendreScrutation();
    if (Confirmer(Texte("GC_INTERROMPRE", TexteDeChemin(g.Lignes()[r - 1].Chemin)))) {
        g.Stopper(r - 1);
        AfficherGrille();
        SelectionnerLigne(r);
    }
    ReprendreScrutation();
    ActualiserBoutons();
}

void TFormGestionCalculs::ButtonMonterClick() {
    const int r = LigneSelectionnee();
    if (!Gestionnaire().BoutonsActifs(r - 1).Monter) return;
    SuspendreScrutation();
    Gestionnaire().Monter(r - 1);
    AfficherGrille();
    SelectionnerLigne(r - 1);
    ReprendreScrutation();
    ActualiserBoutons();
}

void TFormGestionCalculs::ButtonDescendreClick() {
    const int r = LigneSelectionnee();
    if (!Gestionnaire().BoutonsActifs(r - 1).Descendre) return;
    SuspendreScrutation();
    Gestionnaire().Descendre(r - 1);
    AfficherGrille();
    SelectionnerLigne(r + 1);
    ReprendreScrutation();
    ActualiserBoutons();
}

void TFormGestionCalculs::ButtonImmediatClick() {
    const int r = LigneSelectionnee();
    SuspendreScrutation();
    if (Gestionnaire().Immediat(r - 1) == 1) {
        AfficherGrille();
        SelectionnerLigne(r);
    }
    ReprendreScrutation();
    ActualiserBoutons();
}

void TFormGestionCalculs::ButtonRetirerClick() {
    const int r = LigneSelectionnee();
    CGestionnaireCalculs& g = Gestionnaire();
    if (g.PeutAbandonnerRetrait(r - 1)) {
        // The files stay where they are; the row says where, and is cleaned like a finished one.
        SuspendreScrutation();
        const std::string question = Texte("GC_ABANDONNER_RETRAIT", TexteDeChemin(g.Lignes()[r - 1].Chemin));
        if (Confirmer(question) && g.AbandonnerRetrait(r - 1) == 1) {
            AfficherGrille();
            SelectionnerLigne(r);
        }
        ReprendreScrutation();
        ActualiserBoutons();
        return;
    }
    const int possible = g.PeutRetirer(r - 1);
    if (possible == 0) return;
    SuspendreScrutation();
    if (possible < 0) {
        ReprendreScrutation();
        Message(Texte("GC_RETRAIT_INTERDIT"));
        return;
    }
    const bool partie = g.Lignes()[r - 1].Parallele == "O";
    if (Confirmer(Texte("GC_RETIRER", TexteDeChemin(g.Lignes()[r - 1].Chemin)))) {
        // Refused when the state file cannot be written: the red line says why. The rows stay,
        // saying the withdrawal is under way, until its operation has given back the kept
        // results or deleted the files.
        if (g.Retirer(r - 1) == 1) {
            AfficherGrille();
            // The place stays selected: the row's, then, once its withdrawal is done, the row's below.
            if (!partie && r < StringGridCalculs->rowCount()) SelectionnerLigne(r);
        } else if (!g.RefusRetrait().empty()) {
            Message(g.RefusRetrait());
        }
        ActualiserMessage();
    }
    ReprendreScrutation();
    ActualiserBoutons();
}

void TFormGestionCalculs::ButtonNettoyerClick() {
    if (!Gestionnaire().PeutNettoyer()) return;
    if (!Confirmer(Texte("GC_NETTOYER"))) return;
    SuspendreScrutation();
    Gestionnaire().Nettoyer();  // the files stay: their results remain available in Halvane
    AfficherGrille();
    ReprendreScrutation();
    ActualiserBoutons();
}
