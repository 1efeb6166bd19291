#pragma once
// The source types of a project analysed by treatment cases: a label and one sound power level per
// case. A database type's band can be taken into the selected case rows through the element
// picker; the applied type is linked to the sources selected in the window, or handed back to the
// source window. See CEmissionSonore for the modes and what the openers set and read back.
#include "core/TFormHalvane.h"
#include "ui/acoustique/EmissionSonore.h"

class CProjet;
class CTypeSourceAcoustique;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class CHoteEdition;

class TDefinitionEmissionSonoreCas : public TFormHalvane, public CEmissionSonore {
    Q_OBJECT
public:
    enum { COL_CAS = 0, COL_NIVEAU = 1 };

    // The window works on the host's project.
    explicit TDefinitionEmissionSonoreCas(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionEmissionSonoreCas() override;

    QLabel* LabelPuissanceSource;
    QLabel* LabelCas;
    QLabel* LabelNiveau;
    QTableWidget* TableauNiv;   // one row per case: its name (fixed), its level
    QLabel* LabelEmissionSonore;
    QListWidget* ListeSourceSonore;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    void FormShow() override;
    void SelectionSourceAcoustique();
    void ComboTypeChange();
    // Takes a band of the selected database type into the selected case rows (element picker).
    void SelectionSourceSonore();
    void ButtonAppliquerClick();
    void ButtonOKClick() { ButtonAppliquerClick(); }
    // Every level a real (MSG_ERR_127, that row made current): 1; else -1.
    int VerifierNiveaux();

private:
    std::string Niveau(int ligne) const;
    void EcrireNiveau(int ligne, const std::string& texte);
    void AfficherType(const CTypeSourceAcoustique& type);
    void Vider();

    CProjet& m_Projet;
};
