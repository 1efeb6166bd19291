// The calculation manager's start or wake-up, and the items of the Résultats menu.
#include "ui/principal/TMainFenetre.h"

#include <QAction>
#include <QStatusBar>
#include <cstdio>
#include <filesystem>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/projet/CProjet.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"

namespace {

constexpr const char* kNomGestionnaire = "HalvaneCalcul";

}  // namespace

void TMainFenetre::MenuGestionCalculAcoustiqueClick(QObject*) {
    // A running manager only needs to be told: it imports the queue and comes to the front.
    if (NombreProcessus(kNomGestionnaire) > 0) {
        if (FILE* signal = std::fopen(CheminSignalAffiche().c_str(), "w")) std::fclose(signal);
        return;
    }
    const std::string programme =
        (std::filesystem::path(CheminExecutable()).parent_path() / kNomGestionnaire).string();
    if (!LancerProgramme({programme}, false)) Services().Message(Texte("MSG_ERR_426"));
}

// --- Résultats

bool TMainFenetre::PreparerResultatsAcoustiques(bool modeNormal) {
    if (modeNormal) SetModeVues(MODE_NORMAL);
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) return false;
    return PreparerResultats() == 1;
}

void TMainFenetre::MenuResultatTableauxNiveauxClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauxImpactsPlansClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauxImpactsCelluleClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauxAbsorptionSansEncombrementClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauxAbsorptionAvecEncombrementClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauxResidusClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauTypeCalculClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatTableauSTIClick(QObject*) { PreparerResultatsAcoustiques(true); }
void TMainFenetre::MenuResultatVisualiserSTIClick(QObject*) { PreparerResultatsAcoustiques(false); }
void TMainFenetre::MenuResultatImporterClick(QObject*) { PreparerResultatsAcoustiques(true); }

void TMainFenetre::MenuResultatVisualiserClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        PreparerResultats();
    } else if (m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        // Lighting maps show the computed illuminances.
        CartesCalculees = true;
        MenuResultatVisualiser->setChecked(true);
        MenuResultatSaisie->setChecked(false);
        StatusLine->showMessage(VersQ(Texte("MSG_INFO_001")));
    }
}

void TMainFenetre::MenuResultatSaisieClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        if (PreparerResultats() == 1 && m_Projet->GetTypeCalculAcoustique() == CALCUL_PROPAGATION) {
            MenuResultatVisualiser->setChecked(false);
            MenuResultatSaisie->setChecked(false);
        }
    } else if (m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        // Lighting maps show the maps entered by hand.
        CartesCalculees = false;
        MenuResultatVisualiser->setChecked(false);
        MenuResultatSaisie->setChecked(true);
        StatusLine->showMessage(VersQ(Texte("MSG_INFO_002")));
    }
}
