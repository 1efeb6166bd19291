#pragma once
// The acoustic calculation window: for each of the five calculation types, whether it is
// calculated in this launch, its reflections, transmission, diffraction, rays per item and split
// by source; the room type with its proposed default; the early-field and level diagnostics of
// the selected item; a deferred start. OK queues the engine runs for the calculation manager,
// "Sauver paramètres" stores the settings in the project only, "Annuler" drops them.
// Created by its opener for one modal show, then destroyed: the window works on its host's
// project, which stays open meanwhile, and asks the host to save it, for the calculation paths and
// to start the calculation manager.
#include <array>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "model/projet/TypesProjet.h"

class CProjet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TLabeledEdit;
class CHoteEdition;

// The settings of one calculation type being edited.
struct ParametresTypeCalcul {
    std::vector<int> NbRayons;   // one per item of the type, list order
    int NbReflexions = 0;        // 0: not chosen
    bool Transmission = false;
    bool Diffraction = false;
    bool ParallelisationSources = false;
    bool operator==(const ParametresTypeCalcul&) const = default;
};

class TCalculAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    // The host must have a project open.
    explicit TCalculAcoustique(CHoteEdition& hote, QWidget* parent = nullptr);

    QLabel* LabelTypeCalcul;
    QComboBox* ComboBoxTypeCalcul;   // item data: the TypeCalcul number
    QCheckBox* CheckBoxCalculer;
    QCheckBox* CheckBoxActivationsIdentiques;
    QLabel* LabelTypeLocal;
    QComboBox* ComboBoxTypeLocal;    // item data: TypeLocal 1 or 2
    QPushButton* ButtonDefautTypeLocal;
    TLabeledEdit* EditNbReflexions;
    QPushButton* ButtonDefautNbReflexions;
    QCheckBox* CheckBoxTransmission;
    QCheckBox* CheckBoxDiffraction;
    QCheckBox* CheckBoxParallelisationSources;
    QGroupBox* GroupBoxAffectationRayons;
    QTableWidget* ListeSourceAcoustique;   // one column, one row per item of the shown type
    TLabeledEdit* EditNbRayons;
    QPushButton* ButtonDefautNbRayons;
    QPushButton* ButtonAppliquer;
    QGroupBox* GroupBoxBilan;
    TLabeledEdit* EditTotalConseille;
    TLabeledEdit* EditTotalUtilise;
    QGroupBox* GroupBoxChampPrecoce;
    TLabeledEdit* EditNbCellulesCorrectesTotal;
    TLabeledEdit* EditRayonValidite;
    QGroupBox* GroupBoxVerificationNiveaux;
    QTableWidget* StringGridVerificationNiveaux;   // row 0 and column 0 are titles
    QLabel* LabelCalculsDemandes;
    QCheckBox* CheckBoxDiffere;
    QDateEdit* DateTimePickerDateDiffere;
    QTimeEdit* DateTimePickerHeureDiffere;   // "HH:mm"
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonSauverParametres;
    QPushButton* ButtonAide;

    // Working state, filled by FormShow.
    std::array<ParametresTypeCalcul, kNbTypesCalcul> ParametresInitiaux;
    std::array<ParametresTypeCalcul, kNbTypesCalcul> Parametres;
    std::array<bool, kNbTypesCalcul> ACalculer{};
    int TypeLocalInitial = 0;
    int TypeAffiche = 0;

    // Handlers.
    void FormShow() override;
    void ComboBoxTypeCalculChange();
    void CheckBoxCalculerClick();
    void CheckBoxTransmissionClick();
    void CheckBoxDiffractionClick();
    void CheckBoxActivationsIdentiquesClick();
    void ComboBoxTypeLocalChange();
    void ButtonDefautTypeLocalClick();
    void ListeSourceAcoustiqueClick();
    void ListeSourceAcoustiqueKeyPress();
    void ButtonDefautNbRayonsClick();
    void ButtonAppliquerClick();
    void ButtonDefautNbReflexionsClick();
    void EditNbReflexionsChange();
    // Sets the text colour and background of one cell of the level check; run on every cell
    // whenever the grid is filled, so the colours can be read back from the items.
    void StringGridVerificationNiveauxDrawCell(int colonne, int ligne);
    void CheckBoxDiffereClick();
    void ButtonSauverParametresClick();
    // Validates, checks that no calculation asked for waits or runs, asks where to save changed
    // settings, checks the model, then writes the engine inputs, the project with those settings
    // and the queue file as one launch, and starts or wakes the manager. The window stays open on
    // every failure but the queue file's; a launch that does not queue leaves the project file as
    // it was, and the project as it held (its flag and stamps included).
    void ButtonOKClick();

    // Operations.
    void MemoriserSaisiesType(int type);
    void RemplirListeSources();
    int RayonsConseilles(int ligne) const;
    int RayonsConseillesSelection() const;
    int ReflexionsParDefaut() const;
    void AfficherRayonsSelection();
    void AppliquerActivationsATousLesTypes();
    void AfficherChampPrecoce();
    void AfficherVerificationNiveaux();
    void AfficherCalculsDemandes();
    int ValiderSaisies();
    bool ParametresModifies() const;
    // Writes the settings into the project (nothing saved).
    void EnregistrerParametres();

    // The selected rows of the source list, ascending.
    std::vector<int> LignesSelectionnees() const;
    // The room type selected in ComboBoxTypeLocal (1 or 2), 0 when none is.
    int TypeLocalChoisi() const;

private:
    // Lays the controls out; `boutons` is the row of the bar.
    void Disposer(QHBoxLayout* boutons);
    // Enables the controls of the shown type by its tick.
    void ActiverSelonCoche();
    // EditNbReflexions shows the type's reflections, or the default when none were chosen.
    void AfficherReflexions(int type);
    // The selected rows of the shown type get that ray count; "Total utilisé" follows.
    void DonnerRayonsSelection(int rayons);
    void AfficherTotalUtilise();
    // The largest default reflection count over those rows of the shown type.
    int ReflexionsParDefaut(const std::vector<int>& lignes) const;
    // The number of items of a type and the label of one (sources, decay zones, Tr, D2S, DN cases).
    int NombreElements(int type) const;
    std::string LibelleElement(int type, int indice) const;
    int RayonsElement(int type, int indice) const;
    void SetRayonsElement(int type, int indice, int rayons);
    // The settings of the five types as the project holds them now.
    std::array<ParametresTypeCalcul, kNbTypesCalcul> ParametresDuProjet() const;
    // Writes what the window stores into the project: the room type, "Activer pour tous les
    // types" and the reflections, activations and ray counts of the five types.
    void EcrireDansProjet(int typeLocal, bool activationsIdentiques,
                          const std::array<ParametresTypeCalcul, kNbTypesCalcul>& parametres);

    CProjet& m_Projet;
    CHoteEdition& m_Hote;
    std::vector<double> m_AbsorptionsMoyennes;
    std::vector<double> m_AiresAbsorption;
};
