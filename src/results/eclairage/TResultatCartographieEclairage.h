#pragma once
// The lighting map: the illuminance of the work planes, plane faces and profiles picked in the
// views, each lighting cell painted in the colour of its level on a 200 x 200 raster framed in
// the XY, YZ or ZX plane. Around it: the scale, the project's and the surfaces' outlines, the
// openings of the room planes, the level under the mouse and labels placed by the user; the map
// can be added to the report. The window computes nothing: it draws the grids held by the model
// and reads the picked faces through its host at every operation, never changing them.
//
// The methods are split by concern: the form, the plane, the framing and the drawing (this
// class's main file), the levels and the scale (...Niveaux) and the report (...Rapport).
#include <QPoint>
#include <QSize>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "results/AxesCarte.h"
#include "results/SelectionCarteEclairage.h"

class CDefilementSaisies;
class CDocRtf;
class CHoteEdition;
class CLegendePalette;
class COutilCurseur;
class CProjet;
class CSerieGrilleCouleur;
class CSerieLignes;
class CSeriePoints;
class CTexteGraphe;
class QCheckBox;
class QCPItemRect;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TResultatCartographieEclairage : public TFormHalvane {
    Q_OBJECT
public:
    // The host gives the project, the picked faces and the report.
    explicit TResultatCartographieEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TResultatCartographieEclairage() override;

    // The chart's size at the usual text size, grown as the text is; the framing's margins and the
    // legend's place are fitted to it.
    static constexpr QSize kTailleGraphe{600, 470};
    // Raster columns and rows.
    static constexpr int kNbCellulesRaster = 200;

    // --- Handlers (public: the tests call them)
    void FormShow() override;
    void FormDestroy() {}
    void ButtonTableauEclairClick();
    void RadioButtonXYEclairClick();
    void RadioButtonYZEclairClick();
    void RadioButtonZXEclairClick();
    void AfficherProjetEclairClick();
    void ButtonAppliquerAxesEclairClick();
    void ButtonPleineEchAxesEclairClick();
    void EditHorizMinExit();
    void EditHorizMaxExit();
    void EditVertMinExit();
    void EditVertMaxExit();
    void EditHorizMinChange();
    void EditHorizMaxChange();
    void EditVertMinChange();
    void EditVertMaxChange();
    void CartographieZoom();
    void CartographieScroll();
    void CartographieUndoZoom();
    // `droit` the right button, `doubleClic` a double click of the left one, at a chart pixel.
    void CartographieMouseDown(bool droit, bool doubleClic, QPoint position);
    void CartographieMouseUp();
    // A click on level label `indice`, Ctrl held or not.
    void _NiveauxSerieClick(int indice, bool ctrl);
    // Levels and scale.
    void ButtonPleineEchelleNivEclairClick();
    void ButtonAppliquerNivEclairClick();
    void EditMaxExit();
    void EditMinExit();
    void EditNbNivExit();
    void EditMaxChange();
    void EditMinChange();
    void EditNbNivChange();
    void CheckBoxManuelEclairClick();
    void LissageEclairClick();
    void ButtonPersonnaliserPaletteEclairClick();
    void GroupBoxResultatsClick(int item);
    // The cursor is over the axis values (h, v).
    void ChartToolNiveauChange(double h, double v);
    // Report.
    void ButtonAjouterDansRapportEclairClick();

    // --- Queries used by the tests and the report
    // The plane code of the checked radio: 2 XY, 0 YZ, 1 ZX.
    int PlanCarte() const;
    // The result kind shown: the item of GroupBoxResultats, -1 for an artificial project.
    int TypeResultat() const;
    int MargeDroite() const { return m_MargeDroite; }
    int MargeHaute() const { return m_MargeHaute; }
    int GaucheLegende() const { return m_GaucheLegende; }
    std::vector<std::string> LignesSousTitre() const;
    const std::vector<QCPItemRect*>& Trous() const { return m_Trous; }

    double NiveauMax = 0, NiveauMin = 0;
    int NbNiveaux = 15;
    double HorizMin = 0, HorizMax = 0, VertMin = 0, VertMax = 0;

    // --- Controls
    QPushButton* ButtonFermer = nullptr;
    // The side column: levels, results, plane, framing and options, which scroll.
    CDefilementSaisies* DefilementColonne = nullptr;
    QGroupBox* GroupBoxNiveauxEclair = nullptr;
    QLineEdit* EditMax = nullptr;
    QLineEdit* EditMin = nullptr;
    QLineEdit* EditNbNiv = nullptr;
    QPushButton* ButtonPleineEchelleNivEclair = nullptr;
    QPushButton* ButtonAppliquerNivEclair = nullptr;
    QCheckBox* CheckBoxManuelEclair = nullptr;
    QPushButton* ButtonPersonnaliserPaletteEclair = nullptr;
    QPushButton* ButtonTableauEclair = nullptr;
    QGroupBox* GroupBoxCellulesEclair = nullptr;
    QCustomPlot* Cartographie = nullptr;
    QGroupBox* GroupBoxPlanRepresentationEclair = nullptr;
    QRadioButton* RadioButtonXYEclair = nullptr;
    QRadioButton* RadioButtonYZEclair = nullptr;
    QRadioButton* RadioButtonZXEclair = nullptr;
    QGroupBox* GroupBoxAxesEclair = nullptr;
    QLineEdit* EditHorizMin = nullptr;
    QLineEdit* EditHorizMax = nullptr;
    QLineEdit* EditVertMin = nullptr;
    QLineEdit* EditVertMax = nullptr;
    QPushButton* ButtonAppliquerAxesEclair = nullptr;
    QPushButton* ButtonPleineEchAxesEclair = nullptr;
    QGroupBox* GroupBoxRapportEclair = nullptr;
    QLabel* LabelCommentairesEclair = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapportEclair = nullptr;
    QRadioButton* RadioButton2DEclair = nullptr;
    QRadioButton* RadioButton3DEclair = nullptr;
    QRadioButton* RadioButtonAucuneEclair = nullptr;
    QGroupBox* GroupBoxOptions = nullptr;
    QCheckBox* AfficherProjetEclair = nullptr;
    QCheckBox* LissageEclair = nullptr;
    QLineEdit* EditNiveau = nullptr;
    QGroupBox* GroupBoxResultats = nullptr;
    std::vector<QRadioButton*> ItemsResultats;   // the radio group's three items

    // --- Series, texts and tools of the chart (owned by the chart)
    CSerieGrilleCouleur* _EchelleSerie = nullptr;
    CSerieGrilleCouleur* _CellulesSerie = nullptr;
    CSeriePoints* _NiveauxSerie = nullptr;
    CSerieLignes* _ProjetSerieXY = nullptr;
    CSerieLignes* _ProjetSerieYZ = nullptr;
    CSerieLignes* _ProjetSerieZX = nullptr;
    QCPItemRect* _TrouSerie = nullptr;
    CLegendePalette* Legende = nullptr;
    CTexteGraphe* SousTitre = nullptr;
    COutilCurseur* ChartToolNiveau = nullptr;

private:
    void ConstruireFormulaire();
    void ConstruireGraphique();

    // The picked faces, from the host.
    const std::vector<s_SelCartoEclairage>& Selections() const;
    // A length on the chart given in pixels for the usual text, grown as the chart's text is.
    int Pixels(int pixels) const;
    CSerieLignes* SerieProjetPlan(int plan) const;
    void DimensionsPlan(int plan, double& dimH, double& dimV) const;

    void ChoisirPlanRepresentation();
    // reinitialiser: the bounds back to the plane's full extent and the raster rebuilt.
    void CadrerAxes(bool reinitialiser);
    void DessinerContoursProjet();
    void DessinerGrillesSelection();
    void RedessinerCartographie();
    void DessinerTrous();
    void SupprimerTrous();
    void ChangerPlan();
    // Leaving an axis edit: a text that is not a number is refused and the bound put back.
    void VerifierEditAxe(QLineEdit* edit, const char* message, double borne);

    // Levels.
    void ChercherMinMax();
    void InitialiserNiveaux();
    void MettreAJourSousTitre();
    void ViderLabelsNiveaux();

    // Report: the chart as a picture hauteurCm high; false when it could not be written or embedded.
    bool InsererGraphe(CDocRtf& rapport, double hauteurCm);
    // The surfaces line's label of a picked face.
    std::string LibelleSelection(const s_SelCartoEclairage& s) const;

    CHoteEdition& m_Hote;
    CProjet* m_Projet = nullptr;
    std::vector<QCPItemRect*> m_Trous;
    std::vector<std::string> m_SousTitre;
    int m_MargeDroite = 25, m_MargeHaute = 1, m_GaucheLegende = 450;
    SAxesCarte m_Axes;
};
