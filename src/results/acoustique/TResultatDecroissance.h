#pragma once
// The spatial decay result window: the levels computed in the cells of one direction of a decay
// zone against the distance from its source (logarithmic axis), for the bands, the A-weighted
// level or the cases chosen in the list. One curve alone adds the calculation threshold, the
// least-squares line of level against log2 distance with its decay per doubling, correlation and
// deviation, and (A-weighted level or a case) the empty-room and fitted-room reference lines from
// the building's floor area. Levels entered by hand are drawn beside the computed ones.
//
// The chart always reflects the controls: every change rebuilds it from the zone, the direction,
// the lines chosen, the floor area and the axis mode. The floor area typed here is stored in the
// building and marks the project modified, without stamping the acoustic model.
#include <string>

#include "core/TFormHalvane.h"

class CProjet;
class CZoneDeDecroissance;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QMouseEvent;

class TResultatDecroissance : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatDecroissance(QWidget* proprietaire = nullptr);
    ~TResultatDecroissance() override;

    // --- Handlers
    void FormShow() override;
    void ComboSourceChange();
    void ComboDirectionChange();
    void ListeCasClick();
    void EditSurfaceChange();
    void ButtonDefautClick();
    void ButtonTableauClick();
    void ButtonAppliquerAxesClick();
    void EditAxeChange();          // any of the four bound edits
    void CheckBoxAutoClick();
    void ChartDecroissanceAfterDraw();
    void ChartDecroissanceZoom();
    void ChartDecroissanceUndoZoom();
    void ButtonAjouterDansRapportClick();
    // Rebuilds the chart from the controls.
    void RedessinerGraphe();

    // --- What the report view reads
    // The zone chosen, or null.
    CZoneDeDecroissance* ZoneChoisie() const;
    // The direction chosen, -1 when the zone has none.
    int DirectionChoisie() const;

    // The colour of a result index's curves (a cycle of 15).
    static QColor CouleurSerie(int indice);
    // The result index of a line of ListeCas.
    static int IndiceResultat(const CProjet& projet, int ligne);

    QLabel* LabelNoSource = nullptr;
    QComboBox* ComboSource = nullptr;
    QLabel* LabelLibelle = nullptr;
    QLineEdit* EditLabel = nullptr;
    QLabel* LabelDirection = nullptr;
    QComboBox* ComboDirection = nullptr;
    QLabel* LabelTraitement = nullptr;
    QListWidget* ListeCas = nullptr;
    QLabel* LabelSurfaceBatiment = nullptr;
    QLineEdit* EditSurface = nullptr;
    QPushButton* ButtonDefaut = nullptr;
    QPushButton* ButtonTableau = nullptr;
    QGroupBox* GroupBoxAxes = nullptr;
    QLabel* LabelDistances = nullptr;
    QLabel* LabelNiveaux = nullptr;
    QLabel* LabelMini = nullptr;
    QLabel* LabelMaxi = nullptr;
    QLineEdit* EditHorizMin = nullptr;
    QLineEdit* EditHorizMax = nullptr;
    QLineEdit* EditVertMin = nullptr;
    QLineEdit* EditVertMax = nullptr;
    QPushButton* ButtonAppliquerAxes = nullptr;
    QCheckBox* CheckBoxAuto = nullptr;
    QCustomPlot* ChartDecroissance = nullptr;
    QGroupBox* GroupBoxRapport = nullptr;
    QLabel* LabelCommentaires = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapport = nullptr;
    QPushButton* ButtonFermer = nullptr;

protected:
    void FormClose() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void RemplirDirections();
    void AjouterSerieSaisie(int indice, const QColor& couleur);
    // The two bounds of an edit pair, or false when one does not read as a number.
    static bool LireBornes(const QLineEdit* min, const QLineEdit* max, double& bas, double& haut);
    // Pans the chart while the right button is held.
    bool SourisGraphique(QMouseEvent* souris);

    bool EnRemplissage = false;
    bool m_EcritureSurface = false;   // the window itself writes into EditSurface
    bool m_Panoramique = false;
    QPointF m_DepartPanoramique;
};
