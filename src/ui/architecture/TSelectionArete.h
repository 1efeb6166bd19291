#pragma once
// What the two diffracting-edge pickers share (a volume's twelve edges, a rectangular screen's
// four): the diffraction switch, one ticked line per edge, a picture numbering the edges, and in
// a project analysed by treatment cases the project's diffracting frequency.
//
// The entity already stands in the project when the picker opens: its dialog built it just
// before. The opener hands in the entity's position and its dialog's flags and reads the flags
// back after OK; they reach the entity at the dialog's next build. Until OK the picker changes
// nothing in the model: the marks in the views follow the ticks, and closing puts them back to
// the flags it holds. OK stores the frequency in the project itself, since it belongs to the
// project and not to the entity.
#include <vector>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPixmap;
class QPoint;
class QPushButton;
class QRadioButton;

class TSelectionArete : public TFormHalvane {
    Q_OBJECT
public:
    ~TSelectionArete() override;

    // --- Controls
    QCheckBox* CheckBoxDiffraction;
    QLabel* LabelAretesDiffractantes;
    QListWidget* CheckListBoxAretes;
    QLabel* ImageAretes;
    // LabelArete1 ... LabelAreteN over the picture, each on its edge.
    std::vector<QLabel*> LabelsAretes;
    QGroupBox* GroupBoxFrequencesConcernees;
    QRadioButton* RadioButtonGlobale;
    QRadioButton* RadioButtonUneFrequence;
    QLineEdit* EditFrequenceDiffractante;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Set by the opener before showing, read back after OK
    void SetIndiceEntite(int indice) { m_Indice = indice; }
    int GetIndiceEntite() const { return m_Indice; }
    void SetDiffraction(bool diffraction) { m_Diffraction = diffraction; }
    bool GetDiffraction() const { return m_Diffraction; }
    // Edge numbers count from 0; another number sets nothing and reads false.
    void SetAreteDiffractante(int arete, bool diffractante);
    bool GetAreteDiffractante(int arete) const;
    int NombreAretes() const { return static_cast<int>(m_Aretes.size()); }

    // --- Handlers
    // Settles the frequency in case analysis when diffraction is on ("Toute la bande" gives 0,
    // otherwise an integer from 125 to 8000 Hz), stores it in the project, then takes the switch
    // and the ticks; a refused frequency keeps the window open with nothing stored.
    void ButtonOKClick();
    void CheckBoxDiffractionClick();
    void CheckListBoxAretesClickCheck();
    void RadioButtonGlobaleClick();
    void RadioButtonUneFrequenceClick();

protected:
    // `hote`: whoever opens the picker, whose views show the marks; `nom` is the form's name,
    // `aide` its help page; one line per edge label position, in picture coordinates.
    TSelectionArete(CHoteEdition& hote, QWidget* proprietaire, const char* nom, int aide, const QPixmap& image,
                    const std::vector<QPoint>& positionsLabels);

    CProjet* Projet() const;
    // Redraws the marks of the entity at the position with these flags (erasing those drawn
    // before); nothing when the project holds no such entity.
    virtual void DessinerMarques(CProjet& projet, bool diffraction, const std::vector<bool>& aretes) = 0;

    void FormShow() override;
    void FormClose() override;

private:
    // The marks follow the switch and the ticks as they stand, and the views are repainted.
    void AfficherAretes();
    // The frequency group shows in case analysis with diffraction ticked; the edit takes typing
    // only with "Fréquence :" chosen.
    void MettreAJourFrequence();
    void Marquer(bool diffraction, const std::vector<bool>& aretes);
    std::vector<bool> Coches() const;

    CHoteEdition& m_Hote;
    int m_Aide;
    int m_Indice = -1;
    bool m_Diffraction = false;
    std::vector<bool> m_Aretes;
};
