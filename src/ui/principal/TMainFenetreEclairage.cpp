// The main window's lighting calculation, the submission of the lighting batch and the averaging
// of lighting maps.
#include "ui/principal/TMainFenetre.h"

#include <QAction>
#include <QStatusBar>

#include "calculation/ExecutionEclairage.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"
#include "ui/eclairage/TCalculEclairage.h"
#include "ui/eclairage/TResultatTraiterCartographiesEclairage.h"

void TMainFenetre::MenuCalculEclairageClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet || SuivreFichierProjet() == SuiviFichier::Annule) return;
    // The result files are named after the project file: it must be saved first.
    if (m_Projet->EstModifie() && FileSaveAs() != 1) return;

    TCalculEclairage fenetre(*this, this);
    fenetre.PauseMs = PauseEclairageMs;
    if (Services().MontrerModal(fenetre) != mrOk) {
        MettreAJourMenus();
        return;
    }
    m_Projet->DeselectionnerTout();
    PrendreCartesEclairage();
}

void TMainFenetre::MenuCalculSoumettreBatchEclairClick(QObject*) {
    const std::string racine = RepertoireRacine();
    const std::string journal = CheminJournalBatchEclairage(racine);
    std::vector<SEchecBatchEclairage> echecs;
    {
        CSablier sablier;
        ExecuterBatch(CheminFileBatchEclairage(racine), PauseEclairageMs, &echecs);
    }
    if (FichierExiste(journal)) {
        SupprimerFichier(journal);
        Services().Message(Texte("MSG_INFO_010"));
        BatchEclairageEnAttente = false;
        MettreAJourMenus();
    } else {
        // Why the entries failed, where a message can say it.
        std::string message = Texte("MSG_INFO_011");
        for (const SEchecBatchEclairage& e : echecs)
            message += "\n\n" + Texte("MSG_BATCH_ECLAIRAGE_ECHEC", TexteDeChemin(e.Base), e.Message);
        Services().Message(message);
    }
}

void TMainFenetre::MenuResultatTraiterCartographiesClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    TResultatTraiterCartographiesEclairage fenetre(*this, this);
    // The averaged maps replace what the model held: they are shown as computed ones.
    if (Services().MontrerModal(fenetre) == mrOk) PrendreCartesEclairage();
}
