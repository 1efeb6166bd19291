#pragma once
// The project's fitting grid: the user lays out the planes that cut the building's box along x,
// y and z, and defines, views, copies and pastes the fitting parameters of the zones, level by
// level, with the selected zones outlined in the views. The dialog edits a working matrix and its
// plane grids; OK builds a new grid into `Encombrement`, which the opener hands to the project.
// It owns its two parameter windows, made at each show.
#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "cad/CadTypes.h"
#include "core/TFormHalvane.h"
#include "model/acoustique/CProprietesZone.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;
class CEncombrementAcoustique;
class CHoteEdition;
class CProjet;
class TDefinitionParametresEncombrementCas;
class TDefinitionParametresEncombrementOctave;

// Help page of the dialog.
inline constexpr int kAideZoneEncombrement = 18;

// Opens the fitting zone dialog for the host's project, with a copy of the project's grid when
// `edition` is set and the project has one; on OK the project takes the dialog's grid and the
// host repaints the views. Without a project or a building nothing opens and the result is Cancel.
int OuvrirDefinitionZoneEncombrement(CHoteEdition& hote, QWidget* proprietaire, bool edition);

class TDefinitionZoneEncombrement : public TFormHalvane {
    Q_OBJECT
public:
    // Axis codes.
    static constexpr int kAxeX = 1, kAxeY = 2, kAxeZ = 3;

    // The rectangle last copied in PlanXY (cell coordinates) and its z level.
    struct SSelectionCopiee {
        int Gauche = 0, Droite = 0, Haut = 0, Bas = 0, Niveau = 0;
    };
    // A zone outlined in the views: its PlanXY cell, its level counted from 1, its four polygons.
    struct SurlignageZone {
        int Colonne = 0, Ligne = 0, Niveau = 0;
        std::array<CadHandle, 4> Contours{};
    };
    // A rectangle of zone cells of PlanXY; empty when nothing is selected.
    struct SRectangle {
        int Gauche = 0, Droite = -1, Haut = 0, Bas = -1;
        bool Vide() const { return Droite < Gauche || Bas < Haut; }
        int Largeur() const { return Droite - Gauche + 1; }
        int Hauteur() const { return Bas - Haut + 1; }
    };

    // The host gives the project whose building the grid cuts, and repaints the views.
    explicit TDefinitionZoneEncombrement(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionZoneEncombrement() override;

    // The grid edited: a copy given by the opener, or null for a new grid; after OK, the grid built.
    std::unique_ptr<CEncombrementAcoustique> Encombrement;
    CMatrice3DProprietesZones Zones;
    int Analyse = 0;
    double DimensionX = 0, DimensionY = 0, DimensionZ = 0;
    SSelectionCopiee SelectionCopiee;
    std::vector<SurlignageZone> Surlignages;
    std::unique_ptr<TDefinitionParametresEncombrementOctave> FenetreOctave;
    std::unique_ptr<TDefinitionParametresEncombrementCas> FenetreCas;

    // --- Controls
    QGroupBox* GroupBoxDefinitionPlans;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel *LabelPlanX, *LabelPlanY, *LabelPlanZ;
    QTableWidget *GridX, *GridY, *GridZ;
    QMenu *PopupGridX, *PopupGridY, *PopupGridZ;
    QAction *PopupInsererX, *PopupInsererY, *PopupInsererZ;
    QAction *PopupSupprimerX, *PopupSupprimerY, *PopupSupprimerZ;
    QTabBar* TabZ;
    QTableWidget* PlanXY;
    QMenu* PopupPlanXY;
    QAction *PlanXYProprietes, *PlanXYDefinir, *PlanXYCopier, *PlanXYColler;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    void PopupInsererXClick() { InsererPlanClick(kAxeX); }
    void PopupInsererYClick() { InsererPlanClick(kAxeY); }
    void PopupInsererZClick() { InsererPlanClick(kAxeZ); }
    void PopupSupprimerXClick() { SupprimerPlanClick(kAxeX); }
    void PopupSupprimerYClick() { SupprimerPlanClick(kAxeY); }
    void PopupSupprimerZClick() { SupprimerPlanClick(kAxeZ); }
    // A key of a plane grid: Tab, Enter, Up and Down validate the current row first; false
    // discards the key.
    bool GridKeyDown(int axe, int touche);
    // The move to another row of a plane grid; false refuses it.
    bool GridSelectCell(int axe, int ligne);
    // The plane grid loses the focus; false when its row is refused (the focus goes back).
    bool GridExit(int axe);
    void TabZChange();
    void PlanXYProprietesClick();
    void PlanXYDefinirClick();
    void PlanXYCopierClick();
    void PlanXYCollerClick();
    // The hint of the zone under the mouse, shown at once.
    void PlanXYMouseMove(const QPoint& position);
    void ButtonOKClick();

    // --- Methods
    int VerifierPlanX() { return VerifierPlan(kAxeX); }
    int VerifierPlanY() { return VerifierPlan(kAxeY); }
    int VerifierPlanZ() { return VerifierPlan(kAxeZ); }
    // Validates the current row of the axis's grid: 1, or -1 after its message.
    int VerifierPlan(int axe);
    // Inserts an empty plane before the current row; -1 when the zones would exceed the maximum.
    int InsererPlan(int axe);
    // Deletes the current plane; -1 when it is the last one.
    int SupprimerPlan(int axe);
    void AfficherZones();
    void ActualiserEntetesX();
    void ActualiserEntetesY();
    void ActualiserEntetesZ();
    void SetEnteteColonne(int colonne, const QString& bas, const QString& haut);
    void SetEnteteLigne(int ligne, const QString& bas, const QString& haut);
    void SetEnteteNiveau(int niveau, const QString& bas, const QString& haut);
    void SurlignerZone(int colonne, int ligne, int niveau);
    void EffacerSurlignages();

    // The hint of the zone of PlanXY's cell; empty over a header.
    QString TexteBulle(int colonne, int ligne) const;
    // The selected tab, 0 when none.
    int NiveauCourant() const;
    // The selected rectangle of zone cells (the current cell when no range is selected).
    SRectangle Selection() const;
    QTableWidget* Grille(int axe) const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The application-wide focus watch, cut as the window is destroyed: hiding it moves the
    // focus while its members are already gone.
    QMetaObject::Connection m_SuiviFocus;
    void CreerControles();
    void InsererPlanClick(int axe);
    void SupprimerPlanClick(int axe);
    void ActualiserEntetes(int axe);
    // Each zone column as wide as its title and its cells, never below its usual width; the row
    // titles as wide as theirs.
    void AjusterPlanXY();
    // The text of a plane row, and writing it (into an editor open on it too).
    QString TextePlan(int axe, int ligne) const;
    void EcrirePlan(int axe, int ligne, const QString& texte);
    // The text typed in the axis's open editor goes to its cell.
    void ValiderEdition(int axe);
    double Dimension(int axe) const;
    // The axis of a plane grid, its viewport or its editor; 0 for any other object.
    int AxeDe(const QObject* objet) const;
    // Checks that every plane of the axis reads as a real and rises strictly up to the extent.
    bool PlansCroissants(int axe);
    void SurlignerSelection(const SRectangle& rectangle);
    void RafraichirVues();
    void OublierCopie();
    void FocusChange(QWidget* ancien, QWidget* nouveau);

    CHoteEdition& m_Hote;
    bool m_CopieFaite = false;
    bool m_Verification = false;   // a plane check is showing its message
};
