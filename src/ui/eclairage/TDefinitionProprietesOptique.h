#pragma once
// The optical materials of a lighting project: the user creates or edits a material (label,
// reflection and transmission coefficients, specular or diffuse reflection, cells of the
// illuminance grid of a face along X and Y), takes values from the material library or saves
// them as a new library file, and in chooser mode gives materials to the faces listed.
//
// Openers give the editing host and set the mode (SetTypeDePlanEdite) and OuvertParDialogue
// before the show:
//   - a geometry, window or skylight dialog: chooser mode (-2), OuvertParDialogue, its own lines
//     in ListePlans and one entry per line in ProprietesPlans, read back after OK;
//   - the main menu and the project definition: chooser mode, every face of the project listed by
//     the window, which links the materials to the faces itself;
//   - the summary editor: -1 for a new material, or the index of the material edited.
// Created by its opener for one modal show.
#include <vector>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class CProprieteEclairage;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionProprietesOptique = 330;

// Cell counts a material may have along each direction (a project file with more is refused).
inline constexpr int kCellulesMax = 1000;

class TDefinitionProprietesOptique : public TFormHalvane {
    Q_OBJECT
public:
    // Modes of TypeDePlanEdite; a value >= 0 is the index of the material edited.
    static constexpr int kNouveau = -1;
    static constexpr int kChoix = -2;

    explicit TDefinitionProprietesOptique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionProprietesOptique() override;

    void SetTypeDePlanEdite(int type) { TypeDePlanEdite = type; }
    int GetTypeDePlanEdite() const { return TypeDePlanEdite; }
    // Set by a geometry, window or skylight dialog that hands in its own lines.
    bool OuvertParDialogue = false;
    // One entry per line of ListePlans, in line order: the material of that face, null for none.
    // The materials are the project's.
    std::vector<CProprieteEclairage*> ProprietesPlans;

    // --- Controls
    QLabel* LabelPlans;
    QListWidget* ListePlans;   // several lines may be selected
    QLabel* LabelType;
    QComboBox* ComboType;
    QLabel* LabelLibelle;
    QLineEdit* EditLabel;
    QLabel* LabelReflexion;
    QLineEdit* EditReflexion;
    QLabel* LabelTransmissionOptique;
    QLineEdit* EditTransmission;
    QLabel* LabelTypeReflexion;
    QComboBox* ComboTypeReflexion;   // 0 specular, 1 diffuse
    QLabel* LabelNX;
    QLineEdit* EditNX;
    QLabel* LabelNY;
    QLineEdit* EditNY;
    QLabel* LabelMateriaux;
    QListWidget* ListeMateriau;      // the library, sorted
    QPushButton* ButtonNouveauMateriauOptique;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    void FormShow() override;
    // Chooser mode: highlights the faces of the selected lines and shows the material they
    // share, or empty edits and ComboType on "new". Without a sender (at start-up) the views
    // are not repainted.
    void SelectionPlan(QObject* sender);
    void ListePlansClick();
    // The material of the mode, or of ComboType in chooser mode, into the edits.
    void ComboTypeChange();
    // 1 when the edits hold valid values; -1 after the message of the first fault.
    int VerifierSaisie();
    // Creates or updates the material and, in chooser mode, gives it to the selected lines; a
    // refusal sets the modal result to none.
    void ButtonAppliquerClick();
    // Applies, then, opened by a dialog, refuses to close while a line has no material.
    void ButtonOKClick();

    // --- The material library
    // Lists the library's files; MSG_ERR_215 when the folder cannot be read.
    void RemplirListeMateriaux();
    // The library material picked into the label, coefficient and type edits.
    void SelectionMateriau();
    // Saves the edits as a library file named after the label, after a question.
    void ButtonNouveauMateriauOptiqueClick();

protected:
    void FormClose() override;

private:
    // Gives the row of the bar's buttons, which Disposer places.
    QHBoxLayout* CreerControles();
    void Disposer(QHBoxLayout* boutons);
    // Empties the label, coefficients and cell counts.
    void EffacerValeurs();
    void AfficherMateriau(const CProprieteEclairage& materiau);
    // "Nouveau" then every material number (chooser), "Nouveau" alone (-1), or the number of the
    // material edited.
    void RemplirComboType();
    // The material index worked on: -1 a new one, else the index in the project's list.
    int IndiceTravail() const;
    bool EnModeChoix() const { return TypeDePlanEdite == kChoix; }
    // The typed values differ from the material's.
    bool ValeursModifiees(const CProprieteEclairage& materiau) const;
    // The typed values into the material (checked by VerifierSaisie).
    void LireValeurs(CProprieteEclairage& materiau) const;
    // The cell checks of a shed building for the selected lines of its first and third room
    // planes; 1 or -1 after the message.
    int VerifierSheds(int nx, int ny);
    std::vector<int> LignesSelectionnees() const;

    CHoteEdition& m_Hote;
    int TypeDePlanEdite = kChoix;
};

// Opens the window on the project's own faces, listed by the window (kChoix), or on the material
// of index `type` (kNouveau: a new one), for an opener that hands in no lines; its modal result.
int OuvrirDefinitionProprietesOptique(CHoteEdition& hote, QWidget* proprietaire, int type);
