#pragma once
// The acoustic map: the receiver cells of one plane cut through the premises, each coloured by
// its level for the chosen band, A-weighted total or case, summed over the sources the user ticks
// (each with its own attenuation) less a global attenuation. Around the cells: the level scale,
// an interpolated colour grid, the project outline, the sources, the levels entered by hand and
// labels placed by the user. The window frames the axes to the building and can add the map to
// the report. It reads the project and changes nothing in it.
//
// The methods are split by concern: the form, chart and drawing chain (this class's main file),
// levels and colouring (...Niveaux), the source list (...Sources), plane, cut and axes (...Plan),
// the interpolated map (...Interpolation) and the report (...Rapport).
#include <QPoint>
#include <QSize>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "results/AxesCarte.h"

class CCelluleAcoustique;
class CDefilementSaisies;
class CDocRtf;
class CProjet;
class CSerieBulles;
class CSerieGrilleCouleur;
class CSerieLignes;
class CSeriePoints;
class CLegendePalette;
class COutilInfoMarques;
class COutilCurseur;
class CTexteGraphe;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Where the map's plot and its texts stand in a chart: the margins in percent of the chart's
// size, the legend's left in pixels.
struct CPlacementCarte {
    int MargeDroite = 26, MargeHaute = 1, GaucheLegende = 450;
    bool operator==(const CPlacementCarte&) const = default;
};

class TResultatCartographieAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatCartographieAcoustique(QWidget* proprietaire = nullptr);
    ~TResultatCartographieAcoustique() override;

    // The window's default size, where the fonts leave its controls room enough (it grows where
    // they need more), and the chart's size in it at the usual text size; the report's pictures
    // are drawn at the latter, grown as the text is, whatever the window's size.
    static constexpr QSize kTailleFenetre{869, 745};
    static constexpr QSize kTailleGraphe{610, 480};
    static constexpr int kLignesSourcesEnVue = 3;
    // As the window opens, its chart widens for the plot to at most this many times TailleGraphe()'s
    // width: a framing far wider than high never fills the chart's height, and would otherwise
    // spread the window over the whole of a wide screen.
    static constexpr int kElargissementMax = 2;
    // The placement for a framing dh wide and dv high in a chart of that size (in pixels for the
    // usual text). The margins leave the plot about the framing's proportions; the legend keeps
    // its distance to the plot's right edge, beside it.
    static CPlacementCarte Placement(double dh, double dv, QSize taille);

    // Level of a cell or an entered level that has none.
    static constexpr double kSansNiveau = -9999.0;
    // The background level of a band or case the project's spectrum does not hold.
    static constexpr double kBruitDeFondAbsent = -999.0;

    // --- Handlers (public: the tests call them)
    void FormShow() override;
    void ComboCasOctaveChange();
    // Level classes, palette and the level edits.
    void EditMaxChange();
    void EditMinChange();
    void EditNbNivChange();
    void EditAttenuationChange();
    void EditMaxExit();
    void EditMinExit();
    void EditNbNivExit();
    void EditAttenuationExit();
    void ButtonAppliquerNivClick();
    void CheckBoxAutoClick();
    void ButtonPersonnaliserPaletteClick();
    // Plane, cut and framing.
    void RadioButtonXYClick();
    void RadioButtonYZClick();
    void RadioButtonZXClick();
    void ComboBoxZXYChange();
    void ButtonAppliquerAxesClick();
    void ButtonPleineEchAxesClick();
    void EditHorizMinChange();
    void EditHorizMaxChange();
    void EditVertMinChange();
    void EditVertMaxChange();
    void CartographieZoom();
    void CartographieUndoZoom();
    void CartographieScroll();
    // Mouse on the chart: `droit` the right button, `double` a double-click of the left one,
    // `position` in the chart's pixels.
    void CartographieMouseDown(bool droit, bool doubleClic, QPoint position);
    void CartographieMouseUp();
    // Level labels placed by the user: a double-click on a cell bubble (index in _CellulesSerie,
    // pixel position), a Ctrl+click on a label (index in _NiveauxSerie).
    void _CellulesSerieDblClick(int indice, QPoint position);
    void _NiveauxSerieClick(int indice, bool ctrl);
    // The interpolation cursor moved to the axis values (h, v).
    void _InterpolationToolChange(double h, double v);
    // Options.
    void AfficherManuelClick();
    void AfficherProjetClick();
    void InterpolerClick();
    void CheckBoxMasquerSourcesClick();
    // Source list.
    void ListViewSourcesClick();
    void ListViewSourcesKeyDown(int touche);
    void ListViewSourcesKeyUp(int touche);
    void ListViewSourcesDblClick();
    void ListViewSourcesColumnClick(int colonne);
    // < 0, 0 or > 0 as row R1 sorts before, with or after row R2.
    int ListViewSourcesCompare(const QTreeWidgetItem* r1, const QTreeWidgetItem* r2) const;
    void ButtonToutesClick();
    void ButtonAucuneClick();
    // Report.
    void ButtonAjouterDansRapportClick();

    // --- Operations of the window
    void CalculerNiveaux();
    void ChercherMinMax();
    void InitialiserNiveaux();
    // The number of level classes typed, 25 when it is not an integer.
    int NombreClasses() const;
    void DessinerCellules();
    void RedessinerCartographie();
    void RecalculerCartographie();
    void ConstruireInterpolation();
    void AfficherSeriesInterpolation();
    // A level label at the pixel position on the interpolated map, with the readout's text.
    void AjouterNiveauInterpole(QPoint position);
    void LireSourcesSelectionnees(std::vector<int>& sources, std::vector<double>& attenuations) const;
    void MettreAJourBoutonsSources();
    void EditerAttenuation();
    void RemplirListeCoupes();
    void SelectionnerCellulesCoupe();
    // Forgets the project's outlines and cells drawn in the three planes: each plane's are drawn
    // the first time they are shown (DessinerContoursProjetPlan), most maps never showing them.
    void DessinerContoursProjet();
    // Draws the project's outlines and cells in plane `plan` (0 YZ, 1 ZX, 2 XY), once.
    void DessinerContoursProjetPlan(int plan);
    void AfficherContourPlan();
    void CadrerAxes(bool pleineEchelle);
    void AjouterBulleCellule(const CCelluleAcoustique* cellule, CSerieBulles* serie, double rayon, int couleur);
    void AjouterBulleSource(int source, double rayon);
    void AjouterNiveauSaisi(const CCelluleAcoustique* cellule, double niveau);
    void PreparerVue2D();
    void RestaurerCartographie();

    // --- Queries used by the tests and the report
    // The plane code of the map: 2 XY, 0 YZ, 1 ZX.
    int PlanCarte() const;
    // The building's extents in the map's plane (horizontal, vertical).
    void DimensionsPlan(double& dimH, double& dimV) const;
    // The hint of a cell's bubble in one of the three cell series, made when asked: the level
    // shown, each selected source's contribution when there are several, the level entered.
    std::string LibelleBulle(const CSerieBulles* serie, int bulle) const;
    // The global attenuation: the edit's real, 0 when blank or not a number.
    double AttenuationGlobale() const;
    // The background level of the chosen band or case.
    double BruitDeFondCourant() const;
    // Whether the interpolated map is on (Interpoler enabled and ticked).
    bool InterpolationActive() const;
    // The chart's size at the window's default size: kTailleGraphe widened as the text is.
    QSize TailleGraphe() const { return m_TailleGraphe; }
    // The chart's margins in percent, as CadrerAxes set them, and the legend's left in pixels.
    int MargeDroite() const { return m_MargeDroite; }
    int MargeHaute() const { return m_MargeHaute; }
    int GaucheLegende() const { return m_GaucheLegende; }
    int GaucheSousTitre() const;
    // Subtitle line 0..2.
    std::string LigneSousTitre(int ligne) const;
    void DefinirLigneSousTitre(int ligne, const std::string& texte);
    // The annotation's text and whether it is shown.
    std::string TexteMessageSeuil() const;
    bool MessageSeuilActif() const;
    // The source list's row whose source number is `numero` (1-based), or null.
    QTreeWidgetItem* LigneSource(int numero) const;

    // --- State (the vectors are indexed by position in CellulesCoupe)
    std::vector<CCelluleAcoustique*> Cellules;
    std::vector<CCelluleAcoustique*> CellulesCoupe;
    std::vector<double> NiveauxAffiches;
    std::vector<double> NiveauxBruts;
    std::vector<double> NiveauxSaisis;
    std::vector<bool> CellulesGrises;
    std::vector<double> BruitDeFond;
    int IndiceBande = 0;
    double NiveauMin = 0, NiveauMax = 0;
    double OrigineH = 0, OrigineV = 0, PasH = 0, PasV = 0;
    int NbH = 0, NbV = 0;
    double CoteCoupe = 0;
    double HorizMin = 0, HorizMax = 0, VertMin = 0, VertMax = 0;
    int ColonneTri = 0;
    bool TriCroissant = true;

    // --- Controls
    QGroupBox* GroupBoxSources = nullptr;
    QTreeWidget* ListViewSources = nullptr;
    QPushButton* ButtonToutes = nullptr;
    QPushButton* ButtonAucune = nullptr;
    QLabel* LabelToutesLesSources = nullptr;
    QGroupBox* GroupBoxCellules = nullptr;
    QCustomPlot* Cartographie = nullptr;
    // The side column: analysis, plane, levels, framing and options, which scroll.
    CDefilementSaisies* DefilementColonne = nullptr;
    QGroupBox* GroupBoxTypeAnalyse = nullptr;
    QLabel* LabelTrt = nullptr;
    QComboBox* ComboCasOctave = nullptr;
    QGroupBox* GroupBoxPlanRepresentation = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QRadioButton* RadioButtonXY = nullptr;
    QRadioButton* RadioButtonYZ = nullptr;
    QRadioButton* RadioButtonZX = nullptr;
    QLabel* LabelDistance = nullptr;
    QComboBox* ComboBoxZXY = nullptr;
    QGroupBox* GroupBoxNiveaux = nullptr;
    QLineEdit* EditMax = nullptr;
    QLineEdit* EditMin = nullptr;
    QLineEdit* EditNbNiv = nullptr;
    QLineEdit* EditAttenuation = nullptr;
    QPushButton* ButtonAppliquerNiv = nullptr;
    QCheckBox* CheckBoxAuto = nullptr;
    QPushButton* ButtonPersonnaliserPalette = nullptr;
    QGroupBox* GroupBoxAxes = nullptr;
    QLineEdit* EditHorizMin = nullptr;
    QLineEdit* EditHorizMax = nullptr;
    QLineEdit* EditVertMin = nullptr;
    QLineEdit* EditVertMax = nullptr;
    QPushButton* ButtonAppliquerAxes = nullptr;
    QPushButton* ButtonPleineEchAxes = nullptr;
    QGroupBox* GroupBoxOptions = nullptr;
    QCheckBox* AfficherManuel = nullptr;
    QCheckBox* AfficherProjet = nullptr;
    QCheckBox* Interpoler = nullptr;
    QCheckBox* CheckBoxMasquerSources = nullptr;
    QLabel* NiveauInterpole = nullptr;
    QLineEdit* EditInterpolation = nullptr;
    QGroupBox* GroupBoxRapport = nullptr;
    QLabel* LabelCommentaires = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapport = nullptr;
    QCheckBox* CheckBoxVue2D = nullptr;
    QPushButton* ButtonFermer = nullptr;

    // --- Series and tools of the chart (owned by the chart)
    CSerieGrilleCouleur* _EchelleSerie = nullptr;
    CSerieBulles* _CellulesSerie = nullptr;
    CSerieBulles* _CellulesNoiresSerie = nullptr;
    CSerieBulles* _CellulesGrisesSerie = nullptr;
    CSerieGrilleCouleur* _InterpolationSerie = nullptr;
    CSerieBulles* _SourcesSerie = nullptr;
    CSeriePoints* _SaisieSerie = nullptr;
    CSerieLignes* _ProjetSerieXY = nullptr;
    CSerieLignes* _ProjetSerieYZ = nullptr;
    CSerieLignes* _ProjetSerieZX = nullptr;
    CSerieBulles* _ProjetCellulesSerieXY = nullptr;
    CSerieBulles* _ProjetCellulesSerieYZ = nullptr;
    CSerieBulles* _ProjetCellulesSerieZX = nullptr;
    CSeriePoints* _NiveauxSerie = nullptr;
    CLegendePalette* Legende = nullptr;
    CTexteGraphe* SousTitre = nullptr;
    CTexteGraphe* ChartToolMessageSeuil = nullptr;
    COutilInfoMarques* _CellulesTool = nullptr;
    COutilInfoMarques* _CellulesNoiresTool = nullptr;
    COutilCurseur* _InterpolationTool = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // As the map opens, the window widens where the screen has room until the plot of a framing
    // wider than the chart fills the chart's height, rather than leave a blank band above it; the
    // chart no wider than kElargissementMax times its default width.
    void FormAjustee() override;

private:
    void ConstruireFormulaire();
    void ConstruireGraphique();
    // Gives the window its default size with the chart at TailleGraphe() in it.
    void DimensionnerParDefaut();
    // A length on the chart given in pixels for the usual text, grown as the chart's text is.
    int Pixels(int pixels) const;
    // Puts the margins and the legend, subtitle and annotation places of the current framing in
    // a chart of that size in effect: the chart's own size, or the report picture's.
    void Placer(QSize taille);
    // The placement of the current framing in a chart of that size, weighed as the chart at the
    // usual text size: larger text keeps the look.
    CPlacementCarte PlacementSelonTexte(QSize taille) const;
    // Embeds the map in the report as a picture of kTailleGraphe, grown with the text, standing
    // hauteurCm high; false when it could not be written or embedded.
    bool InsererCarte(CDocRtf& rapport, double hauteurCm);
    // The current plane's outline series and project-cell series.
    CSerieLignes* SerieProjetPlan(int plan) const;
    CSerieBulles* SerieCellulesProjetPlan(int plan) const;

    // Fills the source list: one ticked row per source, attenuation "0".
    void RemplirListeSources();
    // The sort mark on the header of ColonneTri, none on the others.
    void MarquerColonneTri();
    // Empties the user's level labels; the entered levels.
    void ViderLabelsNiveaux();
    void ViderSaisies();
    // The chain that follows a plane change.
    void ChangerPlan();
    // Pushes the subtitle lines and the annotation to the chart's text items.
    void MettreAJourTextes();
    void AjusterHauteurSources();
    // The position of a model point on the map's plane, horizontal first.
    void Projeter(double x, double y, double z, double& h, double& v) const;

    // What the hint of a cell's bubble is made from, as the cells were drawn: a hall's thousands
    // of cells times its sources would not fit in memory as texts.
    struct SBulleCellule {
        const CCelluleAcoustique* Cellule;
        double Niveau;
        double Saisi;
    };
    std::vector<SBulleCellule>* BullesDeSerie(const CSerieBulles* serie);
    const std::vector<SBulleCellule>* BullesDeSerie(const CSerieBulles* serie) const;
    std::vector<SBulleCellule> m_BullesCellules, m_BullesNoires, m_BullesGrises;
    std::vector<int> m_SourcesBulles;
    std::vector<double> m_AttenuationsBulles;
    double m_AttenuationBulles = 0;
    int m_BandeBulles = 0;

    CProjet* m_Projet = nullptr;
    std::string m_SousTitre[3];
    std::string m_TexteSeuil;
    bool m_SeuilActif = false;
    SAxesCarte m_Axes;
    // The level bounds of the automatic mode, unrounded.
    double m_BorneMin = 0, m_BorneMax = 0;
    int m_MargeDroite = 29, m_MargeHaute = 1, m_GaucheLegende = 445;
    int m_HautSeuil = 415;             // the annotation's top, a fixed height above the chart's bottom
    QSize m_TailleGraphe = kTailleGraphe;
    bool m_EnRemplissage = false;      // the program is writing controls: no change handler runs
    bool m_ContoursDessines[3] = {false, false, false};   // by plane: the project's outlines are drawn
};

// Creates the map window over `proprietaire`, shows it modally through the services and destroys
// it. The current project's propagation results must have been read into its cells.
void OuvrirCartographieAcoustique(QWidget* proprietaire);
