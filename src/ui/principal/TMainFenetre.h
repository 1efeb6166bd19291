#pragma once
// The main window of Halvane: an MDI frame that owns the open project, the report writer, the
// four view windows and three dissociable groups (the selection, the internal clipboard and a
// group read from a file that waits to be placed). It carries the menu tree, the tool bar, the
// panel of the building's volume and the cursor coordinates, the type label and the status line.
//
// Sources: TMainFenetre.cpp (form, start-up, closing, help), TMainFenetreFichier.cpp (new, open,
// save, calculation file names), TMainFenetreVues.cpp (the four views, the Vue and Options
// menus), TMainFenetreSelection.cpp (selection rules, copy, cut and paste, the resets of the
// selection, the clipboard and the imported group), TMainFenetreResultats.cpp (freshness and loading of results, type switch, status
// timer), TMainFenetreMenus.cpp (the menu state), TMainFenetreRapport.cpp (report, print, clipboard),
// TMainFenetreEdition.cpp (Edition menu, placing entries, entity edit, lighting-map faces).
#include <QMainWindow>
#include <array>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "calculation/EntreesCalculees.h"
#include "core/Services.h"
#include "core/VersionFichier.h"
#include "model/geometrie/CPoint.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"
#include "ui/eclairage/BatchEclairage.h"

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class CDocRtf;
class CEntite;
class CGroupeDissociable;
class CProjet;
class TDefinitionLocalisation;
class TGraphique;
class TResultatCartographieEclairage;
class TResultatDecroissance;
class TResultatTr;

// An open or save dialog as the windows keep one: its settings and the file it gave last.
struct SDialogueFichier {
    SOptionsFichier Options;
    std::string FileName;   // the path chosen by the last Execute that was not cancelled
    // Runs the dialog through the services; false when cancelled.
    bool Execute(bool enregistrer);
};

// Help context of the main window and of its views.
inline constexpr int kAideFenetrePrincipale = 33;

// The dialogs it opens receive it as their editing host; the result windows reach it through
// CHoteResultats, installed at its creation.
class TMainFenetre : public QMainWindow, public CHoteEdition {
    Q_OBJECT
public:
    // `arguments`: the command line after the program's name, each argument as it came.
    explicit TMainFenetre(std::vector<std::string> arguments = {}, QWidget* parent = nullptr);
    ~TMainFenetre() override;

    // A reference database that failed to load: its message was shown and the program must end
    // (the constructor cannot end it itself). 0 when start-up went well, else the exit code.
    int CodeSortieDemarrage() const { return m_CodeSortieDemarrage; }

    // --- Controls
    QMdiArea* ZoneMdi = nullptr;
    QWidget* SpeedBar = nullptr;
    QToolButton* SpeedButtonNouveau = nullptr;
    QToolButton* SpeedButtonOuvrir = nullptr;
    QToolButton* SpeedButtonEnregistrer = nullptr;
    QToolButton* SpeedButtonImprimer = nullptr;
    QToolButton* SpeedButtonMosaique = nullptr;
    QToolButton* SpeedButtonCascade = nullptr;
    QToolButton* SpeedButtonAide = nullptr;
    QToolButton* SpeedButtonAPropos = nullptr;
    QWidget* PanelTypeCalcul = nullptr;
    QLabel* LabelTypeCalcul = nullptr;
    QStatusBar* StatusLine = nullptr;
    QWidget* PanelVolumeCoord = nullptr;
    QLabel* LabelVolumeBatiment = nullptr;
    QLineEdit* VolumeDuBatiment = nullptr;
    QLabel* LabelCoordX = nullptr;
    QLineEdit* X = nullptr;
    QLabel* LabelCoordY = nullptr;
    QLineEdit* Y = nullptr;
    QLabel* LabelCoordZ = nullptr;
    QLineEdit* Z = nullptr;
    QLabel* LabelSelection = nullptr;
    QLineEdit* EditSelection = nullptr;
    QTimer* TimerMenuResultatsAcoustique = nullptr;
    SDialogueFichier OpenDialog;
    SDialogueFichier SaveDialog;

    // --- Menu tree
    QMenu* MenuFichier = nullptr;
    QAction* MenuFichierNouveau = nullptr;
    QAction* MenuFichierOuvrir = nullptr;
    QAction* MenuFichierEnregistrerSous = nullptr;
    QAction* MenuFichierImporter = nullptr;
    QAction* MenuFichierExporter = nullptr;
    QAction* MenuFichierNouveauRapport = nullptr;
    QAction* MenuFichierFermerRapport = nullptr;
    QAction* MenuFichierPressePapier = nullptr;
    QMenu* MenuFichierImprimer = nullptr;
    QAction* MenuImprimeVueCote = nullptr;
    QAction* MenuImprimeVueFace = nullptr;
    QAction* MenuImprimeVue3D = nullptr;
    QAction* MenuImprimeVueDessus = nullptr;
    QAction* MenuImprimeSoumettre = nullptr;
    QAction* MenuFichierQuitter = nullptr;

    QMenu* MenuEdition = nullptr;
    QAction* MenuEditionCouper = nullptr;
    QAction* MenuEditionCopier = nullptr;
    QAction* MenuEditionColler = nullptr;
    QAction* MenuEditionSupprimer = nullptr;
    QAction* MenuEditionGroupes = nullptr;
    QAction* MenuEditionRedessinerTout = nullptr;
    QAction* MenuEditionResume = nullptr;

    QMenu* MenuDefinition = nullptr;
    QAction* MenuDefinitionProjet = nullptr;
    QAction* MenuDefinitionLocalisation = nullptr;
    QMenu* MenuDefinitionArchitecture = nullptr;
    QAction* MenuDefinitionArchitectureBatiment = nullptr;
    QAction* MenuDefinitionArchitectureEcrans = nullptr;
    QAction* MenuDefinitionArchitectureSurfaces = nullptr;
    QAction* MenuDefinitionArchitectureVolumes = nullptr;
    QAction* MenuDefinitionArchitectureProfiles = nullptr;
    QAction* MenuDefinitionArchitectureFenetres = nullptr;
    QAction* MenuDefinitionArchitecturePuitsDeLumiere = nullptr;
    QMenu* MenuDefinitionArchitectureExterieure = nullptr;
    QAction* MenuDefinitionArchitectureExterieureVolumes = nullptr;
    QAction* MenuDefinitionArchitectureExterieureEcrans = nullptr;
    QAction* MenuDefinitionArchitectureExterieureSurfacesIncluses = nullptr;
    QAction* MenuDefinitionAbsorptionAtmospherique = nullptr;
    QAction* MenuDefinitionBruitDeFond = nullptr;
    QAction* MenuDefinitionEncombrement = nullptr;
    QAction* MenuDefinitionTypeCalcul = nullptr;
    QAction* MenuDefinitionEmissionSonore = nullptr;
    QAction* MenuDefinitionVolumePhotometrique = nullptr;
    QAction* MenuDefinitionProprietes = nullptr;
    QAction* MenuDefinitionSources = nullptr;
    QAction* MenuDefinitionRecepteurs = nullptr;

    QMenu* MenuCalcul = nullptr;
    QAction* MenuCalculAcoustique = nullptr;
    QAction* MenuGestionCalculAcoustique = nullptr;
    QAction* MenuCalculEclairage = nullptr;
    QAction* MenuCalculSoumettreBatchEclair = nullptr;

    QMenu* MenuResultat = nullptr;
    QMenu* MenuResultatTableaux = nullptr;
    QAction* MenuResultatTableauTypeCalcul = nullptr;
    QAction* MenuResultatTableauSTI = nullptr;
    QAction* MenuResultatTableauxNiveaux = nullptr;
    QAction* MenuResultatTableauxImpactsPlans = nullptr;
    QAction* MenuResultatTableauxImpactsCellule = nullptr;
    QAction* MenuResultatTableauxAbsorptionSansEncombrement = nullptr;
    QAction* MenuResultatTableauxAbsorptionAvecEncombrement = nullptr;
    QAction* MenuResultatTableauxResidus = nullptr;
    QAction* MenuResultatVisualiser = nullptr;
    QAction* MenuResultatVisualiserSTI = nullptr;
    QAction* MenuResultatImporter = nullptr;
    QAction* MenuResultatSaisie = nullptr;
    QAction* MenuResultatTraiterCartographies = nullptr;
    QMenu* MenuResultatBasculer = nullptr;
    QAction* MenuResultatBasculerPropagation = nullptr;
    QAction* MenuResultatBasculerDL2 = nullptr;
    QAction* MenuResultatBasculerTr = nullptr;
    QAction* MenuResultatBasculerD2S = nullptr;
    QAction* MenuResultatBasculerDN = nullptr;

    QMenu* MenuVue = nullptr;
    QAction* MenuVueMosaique = nullptr;
    QAction* MenuVueCascade = nullptr;
    QAction* MenuVueZoomIn = nullptr;
    QAction* MenuVueZoomOut = nullptr;
    QAction* MenuVuePleinEcran = nullptr;
    QAction* MenuVueFace = nullptr;
    QAction* MenuVueCote = nullptr;
    QAction* MenuVueDessus = nullptr;
    QAction* MenuVue3D = nullptr;

    QMenu* MenuOption = nullptr;
    QAction* MenuOptionLabel = nullptr;
    QAction* MenuOptionRecepteur = nullptr;
    QAction* MenuOptionSource = nullptr;
    QAction* MenuOptionZoneEncombrement = nullptr;
    QAction* MenuOptionTypeCalcul = nullptr;
    QAction* MenuOptionEcran = nullptr;
    QAction* MenuOptionSurface = nullptr;
    QAction* MenuOptionVolume = nullptr;
    QAction* MenuOptionProfile = nullptr;
    QAction* MenuOptionSourceEclairageNaturel = nullptr;

    QMenu* MenuAide = nullptr;
    QAction* MenuHelp = nullptr;
    QAction* MenuAPropos = nullptr;
    QAction* MenuAvertissement = nullptr;

    // --- Members
    CProjet* Projet() const override { return m_Projet.get(); }
    bool ResultatsCharges = false;      // the results of the current calculation are in the model
    // The decay result window, kept once opened; the Tr window lives for one showing.
    TResultatDecroissance* ResultatDecroissance = nullptr;
    TResultatTr* ResultatTr = nullptr;
    CDocRtf* Rapport() const override { return m_Rapport.get(); }
    TGraphique* VueDessus = nullptr;    // MDI children, made by the first CreerVues
    TGraphique* VueFace = nullptr;
    TGraphique* VueCote = nullptr;
    TGraphique* Vue3D = nullptr;
    std::string NomFichier;             // the project's path, or the untitled text of a new project
    // NomFichier as this window last read or wrote it; a check that finds the same bytes under a new
    // fingerprint takes that one.
    mutable SVersionFichier m_FichierLu;
    // The replaced file the user agreed, during the current save or launch, to write over.
    SVersionFichier m_FichierEcrasable;
    bool ProjetDefini = false;          // the project is defined: its menus may be enabled
    bool CartesCalculees = false;       // lighting maps show computed results (else entered maps)
    std::vector<s_SelCartoEclairage> SelectionsCartesEclairage;
    // The lighting map last shown; it lives until the next one or the end of the main window.
    TResultatCartographieEclairage* CarteEclairage = nullptr;

    // --- Start-up and closing (TMainFenetre.cpp)
    void FormShow();
    // True when the window may close.
    bool FormCloseQuery();
    void FileExit(QObject* sender = nullptr);
    void MettreAJourTitre();

    // --- Menu state (TMainFenetreMenus.cpp): every item by the project's domain, building,
    // calculation type, selection, clipboard, report and results.
    void MettreAJourMenus();
    // The Résultats menu of an acoustic project from the freshness of each type's results.
    void MettreAJourMenusResultats();

    // --- File commands (TMainFenetreFichier.cpp). Save answers: 1 done, 2 cancelled or refused
    // with a message, -1 failed.
    void FileNew(QObject* sender = nullptr);
    void FileOpen(QObject* sender = nullptr);
    int EnregistrerSiModifie(QObject* sender = nullptr);
    int FileSave(QObject* sender = nullptr);
    // The path chosen and confirmed (ChoisirEnregistrement), then, under the lock of its folder,
    // no calculation of that name waiting or running checked again and the project written
    // (EcrireProjet): a launch cannot queue one between the check and the write.
    int FileSaveAs(QObject* sender = nullptr);
    std::string ChoisirEnregistrement() override;
    int EcrireProjet(const std::string& chemin, const std::string& fichier) override;
    void ProjetEnregistre(const std::string& chemin) override;
    // The version the user agreed to write over is kept in m_FichierEcrasable, for the current save
    // or launch.
    bool RemplaceSansAccord(const std::string& chemin) override;
    bool EcrasementAccepte(const std::string& chemin) override;
    bool FichierProjetInchange() const override;
    // What a command learns of the project's file before it shows results, saves or launches.
    enum class SuiviFichier {
        Inchange,   // the file is the one this window last read or wrote, or there is none to take up
        Repris,     // it was replaced since, and the window opened it again in place of its project
        Garde,      // it was replaced since, and the window keeps its own project (the user's edits)
        Annule,     // the user cancelled the command
    };
    // A project file replaced since this window last read or wrote it (by results given back with
    // their project, or by another program) is opened again as the open command does, the user
    // told once, when the project holds no edit of its own since; with edits, the user chooses to
    // keep them (the next save writes over that file without asking again), to open the file again
    // and drop them, or to cancel. Only while no dialog holds the project: it may be replaced.
    SuiviFichier SuivreFichierProjet();
    void SpeedButtonEnregistrerClick(QObject* sender = nullptr);
    void MenuFichierEnregistrerSousClick(QObject* sender = nullptr);
    // Writes a valid dissociable group of the project to a group file (TMainFenetreExport.cpp).
    void MenuFichierExporterClick(QObject* sender = nullptr);

    // --- Calculation file names and loaded results
    // The project's path; with `doubler` every "\" written twice.
    std::string GetNomProjet(bool doubler) const;
    std::string GetBaseProjet() const override;
    std::string ComposerBaseCalcul(const std::string& chemin, int type) const;
    std::string GetBaseCalcul(int type) const;
    std::string GetBaseCalculCourant() const;
    int OublierResultats();

    // --- Freshness and loading of results (TMainFenetreResultats.cpp)
    // The results of the type are complete and newer than the model.
    bool ResultatsAJour(int type) const override;
    void MontrerDessinProjet(QWidget* proprietaire) override;
    void MontrerDessinProjetCompact(QWidget* proprietaire) override;
    const std::vector<s_SelCartoEclairage>& GetSelectionsCartesEclairage() const override {
        return SelectionsCartesEclairage;
    }
    bool ResultatsCourantsAJour() const;
    // The file set apart beside the open project (ProjetsGardesDe) whose project the results of
    // the type belong to, when they are complete and not the open project's: a give-back put them
    // back with it since they ended, and they are newer than its model. The newest such file, or empty.
    std::string ProjetMisAPartDesResultats(int type) const;
    // Asks the question `texte` about the file set apart `garde` and, on Oui, opens it in place
    // of the open project (the project's own edits first saved or dropped, as an open asks).
    void ProposerProjetMisAPart(const std::string& texte, const std::string& garde);
    // After an open: the results of one of the project's calculations belong to a file set apart
    // beside it (ProjetMisAPartDesResultats, the current type first): said, and that file offered.
    void ProposerProjetDesResultats();
    int BasculerTypeCalcul(int type) override;
    // 1 when the result window of the current type may open, -1 when it must not.
    int PreparerResultats();
    int ChargerResultats(bool demander);
    int LireResultatsCalcul(const std::string& base, bool demander);
    void MenuResultatBasculerClick(QObject* sender = nullptr);
    void TimerMenuResultatsAcoustiqueTimer();

    // --- Calculation manager and result items (TMainFenetreCalcul.cpp). An acoustic result item
    // prepares the results of the current type, then opens its window.
    void MenuGestionCalculAcoustiqueClick(QObject* sender = nullptr);
    // The calculation types of the open project, in type order, that wait in the manager's list
    // while no manager runs: their input waits there (AttendSansGestionnaire), or a run of theirs
    // stopped with the manager is to be calculated again (RepriseSansGestionnaire).
    std::vector<int> CalculsSansGestionnaire() const;
    // After an open: those calculations named in one question, which offers to start the manager.
    // Asked while the window first shows, it waits until the window is up.
    void SignalerCalculsSansGestionnaire();
    // Where such a calculation (base path) stands, as those questions say it after naming it:
    // nothing calculates it, an engine a closed manager started still runs some of its parts, or
    // a run stopped with the manager is to be calculated again.
    static std::string TexteSansGestionnaire(const std::string& base);
    // Asks `texte` with the buttons "Démarrer le gestionnaire" and "Plus tard"; the first starts
    // the manager (or brings it up). True when it was asked to.
    bool ProposerDemarrerGestionnaire(const std::string& texte);
    // Completes the atmospheric absorption and offers the background noise, saves a modified
    // project, then opens the acoustic calculation window.
    void MenuCalculAcoustiqueClick(QObject* sender = nullptr);
    // The background-noise window of the project's analysis (octave bands or cases), after the
    // views leave their placing mode; the menus follow what it stored.
    void MenuDefinitionBruitDeFondClick(QObject* sender = nullptr);
    // The atmospheric absorption window, after the views leave their placing mode.
    void MenuDefinitionAbsorptionAtmospheriqueClick(QObject* sender = nullptr);
    void MenuResultatTableauxNiveauxClick(QObject* sender = nullptr);
    void MenuResultatTableauxImpactsPlansClick(QObject* sender = nullptr);
    void MenuResultatTableauxImpactsCelluleClick(QObject* sender = nullptr);
    void MenuResultatTableauxAbsorptionSansEncombrementClick(QObject* sender = nullptr);
    void MenuResultatTableauxAbsorptionAvecEncombrementClick(QObject* sender = nullptr);
    void MenuResultatTableauxResidusClick(QObject* sender = nullptr);
    void MenuResultatTableauTypeCalculClick(QObject* sender = nullptr);
    void MenuResultatTableauSTIClick(QObject* sender = nullptr);
    void MenuResultatVisualiserClick(QObject* sender = nullptr);
    void MenuResultatVisualiserSTIClick(QObject* sender = nullptr);
    void MenuResultatImporterClick(QObject* sender = nullptr);
    void MenuResultatSaisieClick(QObject* sender = nullptr);

    // --- Lighting calculation, batch and averaging (TMainFenetreEclairage.cpp)
    // The pause after each run of the lighting engine (a test sets 0).
    int PauseEclairageMs = 4000;
    // Saves a modified project, then opens the lighting calculation window; its OK means that
    // the maps of the run are in the model.
    void MenuCalculEclairageClick(QObject* sender = nullptr);
    // Runs the queued lighting calculations; a batch that ended clears BatchEclairageEnAttente.
    void MenuCalculSoumettreBatchEclairClick(QObject* sender = nullptr);
    // The window that averages the lighting maps of several projects.
    void MenuResultatTraiterCartographiesClick(QObject* sender = nullptr);
    // The lighting results beside the project, read after the user agreed: 1 when read or when
    // there was nothing to read, else the failing reader's answer.
    int ChargerResultatsEclairage();

    // --- Selection, clipboard and imported group
    CGroupeDissociable* GetSelection() const override { return m_Selection.get(); }
    CGroupeDissociable* GetPressePapier() const override { return PressePapier; }
    void SetPressePapier(CGroupeDissociable* groupe) { PressePapier = groupe; }
    CGroupeDissociable* GetGroupeImporte() const { return GroupeImporte; }
    void SetGroupeImporte(CGroupeDissociable* groupe) { GroupeImporte = groupe; }
    // Empties the selection (its members stay selected) and hides its display.
    void AnnulerSelection() override;
    // Deletes the clipboard and what it holds.
    void ViderPressePapier() override;
    // Deletes the imported group with everything it brought.
    void AbandonnerGroupeImporte();
    // Placed elements stay selected only alone and all on one plane and frame: with other
    // entities they leave the selection, scattered they drop it all. Then shows the members'
    // names. 1.
    int VerifierSelection();
    // The clipboard becomes a copy of the selection; cutting then deletes the selected entities
    // from the project and empties the selection. A selection that mixes interior and exterior
    // entities is refused with a message and dropped, the clipboard and the project unchanged.
    void CopierSelection();
    void CouperSelection();
    // Adds one more renumbered copy of the clipboard to the project, carried to `origine`.
    void CollerPressePapier(CPoint3D origine) override;
    // The project takes over the imported group with everything it brought.
    void IntegrerGroupeImporte();

    // --- Lighting-map faces picked in the views (TMainFenetreEdition.cpp)
    // Completes the record, whose entity is set, with the face and side that carry the map,
    // asking which one when the entity has several: 1 when the caller appends it, 2 when the
    // operation ended here (cancelled, or another window took over).
    int ChoisirFaceCarteEclairage(s_SelCartoEclairage& selection);
    void AjouterSelectionCarteEclairage(const s_SelCartoEclairage& selection);
    void ViderSelectionsCartesEclairage();
    // Shows the lighting map of the picked faces, then empties them and deselects; nothing
    // without a picked face.
    void OuvrirCarteEclairage();

    // --- Edition menu, placing entries and the edit of an entity picked in a view
    // (TMainFenetreEdition.cpp). Opens the entity's dialog by its kind.
    void EditerEntite(CEntite* entite);
    void MenuEditionCouperClick(QObject* sender = nullptr);
    void MenuEditionCopierClick(QObject* sender = nullptr);
    // Puts the clipboard in the paste box: placed elements go to their plane-pick mode, other
    // groups to the paste mode with their origin at their box's lowest corner.
    void MenuEditionCollerClick(QObject* sender = nullptr);
    void MenuEditionSupprimerClick(QObject* sender = nullptr);
    void MenuEditionRedessinerToutClick(QObject* sender = nullptr);
    // The placing entries: the views wait for a point or a plane of the new entity.
    void MenuDefinitionArchitectureBatimentClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureEcransClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureSurfacesClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureVolumesClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureProfilesClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureFenetresClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureExterieureVolumesClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureExterieureEcransClick(QObject* sender = nullptr);
    void MenuDefinitionArchitectureExterieureSurfacesInclusesClick(QObject* sender = nullptr);
    void MenuDefinitionSourcesClick(QObject* sender = nullptr);
    void MenuDefinitionRecepteursClick(QObject* sender = nullptr);
    // The views to the placing mode, with the room planes' frames when a plane is to be picked
    // on them.
    void EntrerModePlacement(ModeVue mode, bool reperes);

    // --- Project definition (TMainFenetreProjet.cpp), summary editor (TMainFenetreResume.cpp),
    // user groups (TMainFenetreGroupes.cpp)
    void MenuDefinitionProjetClick(QObject* sender = nullptr);
    // The site location dialog, made on first use and kept for the run (the city list is read
    // once); shown modally at every use.
    void MenuDefinitionLocalisationClick(QObject* sender = nullptr);
    TDefinitionLocalisation* DefinitionLocalisation() const { return m_DefinitionLocalisation.get(); }
    // The plane-property window of the project's domain and analysis, over every face of the
    // project.
    void MenuDefinitionProprietesClick(QObject* sender = nullptr);
    void MenuDefinitionVolumePhotometriqueClick(QObject* sender = nullptr);
    void MenuDefinitionEmissionSonoreClick(QObject* sender = nullptr);
    // DL2: the decay zones; Tr, D2S, DN: the calculation cases of the type; Propagation: nothing.
    void MenuDefinitionTypeCalculClick(QObject* sender = nullptr);
    void MenuDefinitionEncombrementClick(QObject* sender = nullptr);
    void MenuEditionResumeClick(QObject* sender = nullptr);
    void MenuEditionGroupesClick(QObject* sender = nullptr);
    void MenuFichierImporterClick(QObject* sender = nullptr);

    // --- The four views (TMainFenetreVues.cpp)
    void CreerVues();
    void InitialiserVues() override;
    void RafraichirVues(bool zoomTout);
    void RafraichirVues() override { RafraichirVues(false); }
    void RafraichirVuesZoomTout() override { RafraichirVues(true); }
    CPoint3D PointSaisi() const override;
    bool ResultatsEnMemoire() const override { return ResultatsCharges; }
    std::string BaseCalcul(int type) const override { return GetBaseCalcul(type); }
    void OublierResultatsCharges() override {
        if (ResultatsCharges) OublierResultats();
    }
    void MontrerGestionnaireCalculs() override { MenuGestionCalculAcoustiqueClick(nullptr); }
    std::string CheminProjet() const override { return GetNomProjet(false); }
    int EnregistrerProjet() override { return FileSave(); }
    void SoumettreBatchEclairage() override { MenuCalculSoumettreBatchEclairClick(nullptr); }
    void MontrerLocalisation() override { MenuDefinitionLocalisationClick(nullptr); }
    void SetModeVues(ModeVue mode) override;
    void AfficherEntite(CEntite* entite) override;
    void AfficherCalque(const std::string& calque, bool affiche);
    void AppliquerCalquesLabels();

    // --- Vue and Options menus (TMainFenetreVues.cpp)
    void WindowTile(QObject* sender = nullptr);
    void WindowCascade(QObject* sender = nullptr);
    void MenuVueZoomInClick(QObject* sender = nullptr);
    void MenuVueZoomOutClick(QObject* sender = nullptr);
    void MenuVuePleinEcranClick(QObject* sender = nullptr);
    void MenuVueFaceClick(QObject* sender = nullptr);
    void MenuVueCoteClick(QObject* sender = nullptr);
    void MenuVueDessusClick(QObject* sender = nullptr);
    void MenuVue3DClick(QObject* sender = nullptr);
    void MenuVueClick(QObject* sender = nullptr);
    void MenuOptionLabelClick(QObject* sender = nullptr);
    void MenuOptionSourceClick(QObject* sender = nullptr);
    void MenuOptionRecepteurClick(QObject* sender = nullptr);
    void MenuOptionZoneEncombrementClick(QObject* sender = nullptr);
    void MenuOptionTypeCalculClick(QObject* sender = nullptr);
    void MenuOptionEcranClick(QObject* sender = nullptr);
    void MenuOptionSurfaceClick(QObject* sender = nullptr);
    void MenuOptionVolumeClick(QObject* sender = nullptr);
    void MenuOptionProfileClick(QObject* sender = nullptr);
    void MenuOptionSourceEclairageNaturelClick(QObject* sender = nullptr);

    // --- Report, print and clipboard (TMainFenetreRapport.cpp)
    void MenuFichierNouveauRapportClick(QObject* sender = nullptr);
    void MenuFichierFermerRapportClick(QObject* sender = nullptr);
    void MenuFichierPressePapierClick(QObject* sender = nullptr);
    void MenuImprimeSoumettreClick(QObject* sender = nullptr);
    void MenuImprimeVueCoteClick(QObject* sender = nullptr);
    void MenuImprimeVueFaceClick(QObject* sender = nullptr);
    void MenuImprimeVue3DClick(QObject* sender = nullptr);
    void MenuImprimeVueDessusClick(QObject* sender = nullptr);
    // The project summary window, which starts the report at SaveDialog's path on OK. 1.
    int OuvrirResumeRapport();
    // Closes the open report; one that cannot be put in place is reported with its path.
    void FermerRapport();

    // --- Help (TMainFenetre.cpp)
    void HelpContents(QObject* sender = nullptr);
    void MenuHelpClick(QObject* sender = nullptr);
    void HelpAbout(QObject* sender = nullptr);
    void MenuAProposClick(QObject* sender = nullptr);
    void MenuAvertissementClick(QObject* sender = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    // The window made active again, once no modal window is up: SuivreFichierProjet, once for each
    // file found replaced, so that a question cancelled there is not asked again at every return.
    void changeEvent(QEvent* evenement) override;

private:
    void FormCreate();
    void CreerControles();
    void CreerMenus();
    // Connects a check-marked item to a handler that decides the mark itself: the mark Qt
    // toggles on a click is put back before the handler runs.
    void ConnecterCoche(QAction* action, void (TMainFenetre::*gestionnaire)(QObject*));
    // The common reset of new and open: nothing selected, copied or imported, no loaded
    // results, and no project (the caller puts the next one in place).
    void ReinitialiserFenetre();
    // The common start of the acoustic result items: the views to MODE_NORMAL when asked, then
    // the results of the current type checked and loaded. True when a window may open.
    bool PreparerResultatsAcoustiques(bool modeNormal);
    // The lighting result items' start: true when the project holds maps to show, those found
    // beside it read first when the user agrees; with none beside it, the user is told so.
    bool PreparerCartesEclairage();
    // Lighting results of the current model lie beside the project, ready to be read.
    bool ResultatsEclairagePresents() const;
    // The lighting maps now in the model (computed, read, imported or averaged) become the
    // loaded results, shown as computed ones: a pick in a view then shows a face's map.
    void PrendreCartesEclairage();
    // Opens the project file at `chemin` in place of the open project. A file that cannot be
    // read is reported and leaves the open project and its views as they were, except at
    // `demarrage`, which leaves the window without a project. True when the file was opened.
    bool ChargerProjet(const std::string& chemin, bool demarrage);
    // Gives back the kept results of the project's calculations that no manager will give back any
    // more (CalculsDelaisses.h), with the project's file their launch kept. Answers what the user is
    // to be told: where a project's file kept with them went when it could not take the project's
    // place. raisons, when given: why a give-back could not be done, by calculation.
    // A calculation the list lost is undone only with the user's word: they are asked, naming it,
    // to launch it again as it was launched (RelancerCalculDelaisse) or take back the last results;
    // those they leave for later stay in m_CalculsEnSuspens until the next call. What a change of
    // the project's calculations' files left half-done is taken up first (reprendre), and said
    // when it cannot be; an opening, which took it up just before, passes false.
    std::vector<std::string> RendreCalculsDelaisses(const std::string& baseProjet,
                                                    std::map<std::string, std::string>* raisons = nullptr,
                                                    bool reprendre = true);
    std::set<std::string> m_CalculsEnSuspens;
    // The end of an open, whether it opened the file or not: the project open now shown whole,
    // the menus following it.
    void MontrerProjetOuvert();
    // The project's file, read or written by this window, was replaced since by other bytes.
    bool FichierRemplace() const;
    // Makes `projet` the open project and the current one; the previous project is deleted.
    void SetProjet(std::unique_ptr<CProjet> projet);
    // The Options handlers' common steps once the item's own layers are known.
    void BasculerOption(QAction* option, std::initializer_list<const char*> calques);
    // The print items' common step: the views to MODE_NORMAL and the item's mark inverted.
    void BasculerImpression(QAction* element);
    // CopierSelection's work: false when the selection was refused.
    bool CopierDansPressePapier();
    // Shows the local frames of the building's room planes and repaints the views.
    void AfficherReperesLocaux();
    // The building's volume in its read-only field, empty without a project or a building.
    void AfficherVolumeBatiment();
    // The line the user chose in the entity picker filled with `lignes`; -1 when cancelled.
    int ChoisirLigne(const std::vector<std::string>& lignes);

    std::vector<std::string> m_Arguments;
    int m_CodeSortieDemarrage = 0;
    bool m_Montree = false;
    // Set while the window first shows: a question then waits until it is up.
    bool m_PremierAffichage = false;
    bool m_SuiviEnCours = false;          // SuivreFichierProjet runs: an activation meanwhile waits
    SEmpreinteFichier m_FichierSignale;   // the replaced file the user was last told or asked about
    std::unique_ptr<CProjet> m_Projet;
    // What each calculation's results were calculated from, against what the project holds.
    mutable CEntreesCalculees m_EntreesCalculees;
    std::unique_ptr<TDefinitionLocalisation> m_DefinitionLocalisation;
    std::unique_ptr<CDocRtf> m_Rapport;
    std::unique_ptr<CGroupeDissociable> m_Selection;
    CGroupeDissociable* GroupeImporte = nullptr;   // owned when not null
    CGroupeDissociable* PressePapier = nullptr;    // owned when not null

    friend class FenetreAvecProjetsTest;
};

// The main window while it exists (its views reach it here), else null.
extern TMainFenetre* MainFenetre;
// The untitled text of a new project, taken when the main window is first shown.
extern std::string NomSansTitre;
