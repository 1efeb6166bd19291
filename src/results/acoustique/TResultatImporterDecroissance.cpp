/*
 * Loads a decay result file into the project's zones through LireResultatsDecroissance.
 * ButtonOKClick checks the file first, then asks for agreement if NiveauxSaisisPresents finds
 * entered levels, and reads last. The modal result tells the three outcomes apart: mrNone after an
 * error, mrCancel after a refusal, mrOk after a successful read.
 */
#include "results/acoustique/TResultatImporterDecroissance.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "calculation/LectureResultats.h"
#include "core/CLangue.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"

TResultatImporterDecroissance::TResultatImporterDecroissance(CProjet& projet, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Projet(projet) {
    setObjectName("ResultatImporterDecroissance");
    setWindowTitle(QString::fromUtf8("Importer zone de décroissance"));
    SetHelpContext(37);

    // No extra group is passed here: the null stands where the map import window gives its
    // operation choices.
    m_Choix = CreerFenetreImport(*this, nullptr, [this] { ButtonSelectionnerClick(); }, [this] { ButtonOKClick(); });
    GroupBoxSelectionFichier = m_Choix.GroupBoxSelectionFichier;
    LabelFichier = m_Choix.LabelFichier;
    EditFichier = m_Choix.EditFichier;
    ButtonSelectionner = m_Choix.ButtonSelectionner;
    ButtonOK = m_Choix.ButtonOK;
    ButtonAnnuler = m_Choix.ButtonAnnuler;
}

void TResultatImporterDecroissance::ButtonSelectionnerClick() { ChoisirFichierResultats(m_Choix); }

// Stops at the first zone with entered levels and skips null zones; a project without zones gives
// false, so no question is asked.
bool TResultatImporterDecroissance::NiveauxSaisisPresents() const {
    for (int z = 0; z < m_Projet.GetNbZonesDeDecroissance(); ++z) {
        const CZoneDeDecroissance* zone = m_Projet.GetZoneDeDecroissance(z);
        if (zone && zone->ANiveauxSaisis()) return true;
    }
    return false;
}

void TResultatImporterDecroissance::ButtonOKClick() {
    SetModalResult(mrNone);
    const std::string chemin = CheminDepuisQ(EditFichier->text());
    if (!FichierResultatsLisible(chemin)) {
        Message(Texte("MSG_ERR_488"));
        return;
    }
    // The user keeps the levels already entered by cancelling: the window closes, nothing read.
    if (NiveauxSaisisPresents() &&
        Message(Texte("MSG_QUES_038"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK) {
        SetModalResult(mrCancel);
        return;
    }
    // Starts as a failure value. The inner block destroys the CSablier before the error message
    // can be shown.
    int lu = -1;
    {
        CSablier sablier;
        lu = LireResultatsDecroissance(m_Projet, chemin, true);
    }
    if (lu != 1) {
        Message(Texte("MSG_ERR_487"));
        return;
    }
    SetModalResult(mrOk);
}
