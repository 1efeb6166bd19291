#pragma once
// The photometric volumes of a lighting project: the user creates or edits a volume (name,
// ranges of C planes and gamma angles, the intensity of each plane at each angle, the
// interpolation kinds of its lower and upper halves), sees the polar sketch of the plane shown,
// the flux of both halves under the six interpolation kinds, rescales the intensities to typed
// fluxes, and loads or saves the volume as a curve file of the library.
//
// The window edits a working table; the project's volume changes only on OK. Openers set the
// mode (SetIndiceEdition) before the show: -2 the volume is chosen in ComboNumero, -1 a new
// one, else the index of the volume edited. Created by its opener for one modal show.
#include <QPoint>
#include <QRect>
#include <memory>
#include <string>

#include "core/TFormHalvane.h"

class CHoteEdition;
struct CSolidePhotometrique;
class CTableau3dim;
class CVolumePhotometrique;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Help page of the window.
inline constexpr int kAideDefinitionVolumePhotometrique = 327;

class TDefinitionVolumePhotometrique : public TFormHalvane {
    Q_OBJECT
public:
    // Modes of IndiceEdition; a value >= 0 is the index of the volume edited.
    static constexpr int kNouveau = -1;
    static constexpr int kChoix = -2;
    // The mark of an intensity that was not entered.
    static constexpr double kNonSaisi = -9999.0;

    explicit TDefinitionVolumePhotometrique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionVolumePhotometrique() override;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }
    // The working table (C plane, gamma row, 0), and the plane the grid shows and is stored into.
    const CTableau3dim& TableauTravail() const { return *m_TableauTravail; }
    int GetIndicePlanC() const { return IndicePlanC; }

    // --- Controls
    QGroupBox* GroupBoxSelectionVolume;
    QLabel* LabelNumeroVolume;
    QComboBox* ComboNumero;
    QLabel* LabelNom;
    QLineEdit* EditNom;          // upper case
    QLabel* LabelFluxReference;
    QLineEdit* FluxReference;    // shown only
    QGroupBox* GroupBoxPlanC;
    QLabel* LabelDebutC;
    QLineEdit* EditDebutC;
    QLabel* LabelFinC;
    QLineEdit* EditFinC;
    QLabel* LabelPasC;
    QLineEdit* EditPasC;
    QGroupBox* GroupBoxAngleGamma;
    QLabel* LabelDebutGamma;
    QLineEdit* EditDebutGamma;
    QLabel* LabelFinGamma;
    QLineEdit* EditFinGamma;
    QLabel* LabelPasGamma;
    QLineEdit* EditPasGamma;
    QPushButton* ButtonAppliquer;
    QGroupBox* GroupBoxCourbesPhotometriques;
    QLabel* LabelPlanC;
    QComboBox* ComboC;
    QTableWidget* TableauGamma;   // column 0 the gamma angles, fixed; column 1 the intensities
    QLabel* ZoneDessin;           // the polar sketch
    QComboBox* ComboCopier;
    QPushButton* ButtonCopierVers;
    QGroupBox* GroupBoxInterpolation;
    QGroupBox* GroupBoxPartieDirecte;
    QRadioButton* RadioLineaireDirecte;
    QRadioButton* RadioCosinusDirecte;
    QRadioButton* RadioAxialeDirecte;
    QLineEdit* EditLineaireD;
    QLineEdit* EditCosinusD;
    QLineEdit* EditAxialeD;
    QGroupBox* GroupBoxPartieIndirecte;
    QRadioButton* RadioLineaireIndirecte;
    QRadioButton* RadioCosinusIndirecte;
    QRadioButton* RadioAxialeIndirecte;
    QLineEdit* EditLineaireI;
    QLineEdit* EditCosinusI;
    QLineEdit* EditAxialeI;
    QPushButton* ButtonCalculFlux;
    QPushButton* ButtonCalculInverse;
    QGroupBox* GroupBoxListeVolumes;
    QListWidget* ListeVolumePhotometrique;   // the curve files, sorted
    QPushButton* ButtonNouveau;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonAide;

    // --- Handlers
    void FormShow() override;
    // The volume of the mode, or of ComboNumero in mode -2, into the controls.
    void ComboNumeroChange();
    // Stores the grid into the plane shown before and shows the plane chosen.
    void ComboCChange();
    // Rebuilds the working table and the grid from the six range edits.
    void ButtonAppliquerClick();
    // The grid's intensities into the plane chosen in ComboCopier.
    void ButtonCopierVersClick();
    // The flux of each half under each interpolation kind, into the six flux edits.
    void ButtonCalculFluxClick();
    // Scales the intensities so that the halves reach the fluxes typed for the kinds chosen.
    void ButtonCalculInverseClick();
    // Saves the window's volume as a curve file named after it.
    void ButtonNouveauClick();
    // A click or a key in the curve list: loads the curve selected.
    void ListeVolumePhotometriqueClick() { ChargerCourbe(); }
    // Any cell edit redraws the sketch.
    void TableauGammaSetEditText() { DessinerCourbe(); }
    void ButtonOKClick();

    // 1 when the name, ranges and working table can make a volume; -1 after the message of the
    // first fault.
    int VerifierSaisie();
    // Lists the curve files of the library; MSG_ERR_372 when its folder cannot be read.
    void ListerCourbes();
    // After a question, loads the curve selected in the list into the window.
    void ChargerCourbe();
    // Paints the sketch of the grid's intensities into ZoneDessin.
    void DessinerCourbe();
    // The point of the sketch for the gamma angle (degrees) and the intensity, in the rectangle;
    // deuxM and M are twice the largest intensity and that intensity.
    static QPoint PointDeCourbe(double gamma, double intensite, double deuxM, double M, const QRect& rectangle);
    // The folder of the curve library, <root>/data/eclairage/courbes/.
    static std::string DossierCourbes();
    static std::string CheminCourbe(const std::string& nom);
    // A name that can name a curve file of the library: not empty, neither "." nor "..", without
    // "/", "\", "!" or a control character.
    static bool NomCourbeAccepte(const std::string& nom);

private:
    QHBoxLayout* CreerControles();
    void Disposer(QHBoxLayout* boutons);
    // Fills the sketch's picture with its background; the picture is kept.
    void EffacerDessin();

    // The volume index worked on: -1 a new one, else the index in the project's list.
    int IndiceVolume() const;
    // Shows a volume's ranges, table, planes and curve, as when it is chosen or loaded.
    void MontrerSolide(const CSolidePhotometrique& solide);
    // One row per gamma angle of the table, column 0 its angle from debut by pas.
    void RemplirAnglesGamma(double debut, double pas);
    // Column 1 from the working table's plane; empty where nothing was entered.
    void RemplirIntensites(int plan);
    // The C planes' angles from debut by pas into ComboC, plane 0 chosen.
    void RemplirComboC(double debut, double pas);
    // Every plane but the one shown into ComboCopier, its first item chosen.
    void RemplirComboCopier();
    // The grid's column 1 into the plane of the working table: the value kept behind a cell
    // still showing it, else the cell read, kNonSaisi for an empty or bad cell.
    void StockerColonne(int plan);
    double LireIntensite(int ligne) const;
    void EcrireIntensite(int ligne, double valeur);

    // The six range edits, read as reals; false when one is not a number.
    bool LirePlages(double plages[6]) const;
    // A solid of the six ranges typed and the working table, for the flux; false after
    // MSG_ERR_332 when a range edit is not a number.
    bool SolideDeTravail(CSolidePhotometrique& solide);
    // The six fluxes of the solid into their edits; a failing kind k shows the key cleErreur + k.
    void AfficherFlux(const CSolidePhotometrique& solide, int cleErreur);
    void EffacerFlux();
    // The radio button of each kind (0 to 5) and its flux edit.
    QRadioButton* Radio(int type) const;
    QLineEdit* EditFlux(int type) const;
    // The kinds chosen (-1 for none) and their display.
    int TypeDirect() const;
    int TypeIndirect() const;
    void ChoisirTypes(int direct, int indirect);
    // The window's volume into v (name, ranges, kinds, working table).
    void LireVolume(CVolumePhotometrique& v) const;
    // The window's volume differs from the project's.
    bool VolumeModifie(const CVolumePhotometrique& v) const;

    CHoteEdition& m_Hote;
    QButtonGroup* m_Directes;
    QButtonGroup* m_Indirectes;
    int IndiceEdition = kChoix;
    std::unique_ptr<CTableau3dim> m_TableauTravail;
    int IndicePlanC = 0;
};

// Opens the window in the mode `indice` (kChoix, kNouveau, or the index of a volume); its modal
// result.
int OuvrirDefinitionVolumePhotometrique(CHoteEdition& hote, QWidget* proprietaire, int indice);
