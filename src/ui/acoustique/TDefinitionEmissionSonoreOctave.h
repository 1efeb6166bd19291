#pragma once
// The source types of a project analysed by octave bands: the sound power of each band in dB(Lin)
// with the A-weighted column and both global levels, the directive flag with its axis and the
// lobes of each band (edited in TDefinitionDirectivite). A type can take its emission from the
// source-type database, be added to it, and be linked to the sources selected in the window.
// See CEmissionSonore for the modes and what the openers set and read back.
#include <array>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "ui/acoustique/EmissionSonore.h"

class CProjet;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class CHoteEdition;

class TDefinitionEmissionSonoreOctave : public TFormHalvane, public CEmissionSonore {
    Q_OBJECT
public:
    static constexpr int kNbBandes = 7;

    // The window works on the host's project; the host repaints the views.
    explicit TDefinitionEmissionSonoreOctave(CHoteEdition& hote, QWidget* parent = nullptr);
    ~TDefinitionEmissionSonoreOctave() override;

    QGroupBox* GroupBoxPuissance;
    QGroupBox* GroupBoxLin;
    QGroupBox* GroupBoxA;
    QLineEdit* EditNiv1;                  // global dB(Lin)
    std::array<QLineEdit*, kNbBandes> EditNivLin;   // EditNiv11 to EditNiv17: the stored levels
    QLineEdit* EditNiv2;                  // global dB(A), computed
    std::array<QLineEdit*, kNbBandes> EditNivA;     // EditNiv21 to EditNiv27, computed
    QCheckBox* CheckBoxSourceDirective;
    QGroupBox* GroupBoxDirectivite;
    QLabel* LabelAxeX;
    QLineEdit* EditAxeX;
    QLabel* LabelAxeY;
    QLineEdit* EditAxeY;
    QLabel* LabelAxeZ;
    QLineEdit* EditAxeZ;
    QPushButton* ButtonDefinitionLobes;
    QLabel* LabelListeSourceSonore;
    QListWidget* ListeSourceSonore;       // the database's types, in database order
    QPushButton* ButtonAjouterBase;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Handlers.
    void FormShow() override;
    void SelectionSourceAcoustique();
    void ComboTypeChange();
    void SelectionSourceSonore();
    void ButtonAjouterBaseClick();
    void ButtonAppliquerClick();
    void ButtonOKClick();
    // A level edit got the focus (bande: -1 the global, 0 to 6 a band).
    void EditNivEnter(int bande);
    // The user typed into a level edit (bande as above).
    void EditNivChange(int bande);
    void CheckBoxSourceDirectiveClick();
    void ButtonDefinitionLobesClick();

    int VerifierNiveaux();
    int VerifierSaisie();
    int CalculerNiveauGlobalLin();
    int RepartirNiveauGlobal();
    int CalculerNiveauxDBA();

    const std::vector<std::vector<s_Lobe>>& GetLobesEdites() const { return Lobes; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void AfficherType(const CTypeSourceAcoustique& type, bool avecLibelle);
    void AfficherDirectivite(const CTypeSourceAcoustique& type);
    void NouveauType();
    void ViderChamps();
    void SetDirective(bool directive);
    // The type as the fields give it (the caller checked them).
    void LireChamps(CTypeSourceAcoustique& type) const;
    bool DifferentDe(const CTypeSourceAcoustique& type) const;
    // Rewrites the database file; says why when it could not, and lists again what the file holds.
    void EcrireBase();
    void Redessiner(const std::vector<CSourceAcoustique*>& sources);

    CHoteEdition& m_Hote;
    CProjet& m_Projet;
    std::string TexteAvantSaisie;
    std::vector<std::vector<s_Lobe>> Lobes;
};
