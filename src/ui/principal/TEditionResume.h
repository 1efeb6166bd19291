#pragma once
// The summary editor: every editable entity of the open project, by kind under a filter, listed
// by its entity name. The rows selected are highlighted in the four views; "Créer" starts the
// placement of a new entity of the filter's kind, "Editer" opens the dialog of the one selected
// entity and "Effacer" deletes the selected ones with the project's cascade rules.
//
// It keeps no model data: every operation reads the host's project afresh, finds each entity
// again from its row's name, and decides on the filter by comparing the combo's text with the UI
// text of a filter key. Created by the main window for one modal show.
#include <string>

#include "core/TFormHalvane.h"

class CEntite;
class CHoteEdition;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TEditionResume : public TFormHalvane {
    Q_OBJECT
public:
    explicit TEditionResume(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TEditionResume() override;

    QLabel* LabelApplication;
    QLineEdit* EditApplication;
    QGroupBox* GroupBoxEditeurGraphique;
    QLabel* LabelFiltresEntites;
    QComboBox* ComboFiltre;
    QGroupBox* GroupBoxListeEntites;
    QListWidget* ListeEntite;
    QPushButton* ButtonCreer;
    QPushButton* ButtonEditer;
    QPushButton* ButtonEffacer;
    QPushButton* ButtonFermer;

    // Empties the selection and the clipboard, writes the project's header and offers the
    // filters of its domain, type and lighting kind, the first one chosen.
    void FormShow() override;
    // Nothing stays highlighted once the editor is gone.
    void FormClose() override;
    void ComboFiltreChange();
    // The views show selected exactly the entities of the selected rows.
    void ListeEntiteClick();
    void ButtonCreerClick();
    void ButtonEditerClick();
    void ButtonEffacerClick();

    // The rows of the chosen filter, in the project's order, none selected.
    void RemplirListe();
    void MettreAJourBoutons();

private:
    // The filter chosen is the one of that UI text key.
    bool FiltreEst(const char* cle) const;
    // The entity named by the row (its first word), and its position in its kind's list.
    CEntite* EntiteDeLigne(int ligne, int* indice = nullptr) const;
    void Disposer();

    CHoteEdition& m_Hote;
};
