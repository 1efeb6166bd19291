#pragma once
// The calculation manager's window: the queue grid, the parallel count, the advice label, the
// row buttons, the once-a-second scan and the state file carried from one execution to the next.
// The queue rows themselves live in CGestionnaireCalculs; the grid shows them.
#include <QHash>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/FileGestionCalculs.h"
#include "core/TFormHalvane.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class CGestionnaireCalculs;

// Paths below the installation root.
std::string CheminEtatGestion();        // ".../solveur/acoustique/GestionCalculs.ini"

// Single-instance rule, for a manager that could not take its installation's lock: when another
// process holds it (GestionnaireEnCours), that manager already shows this installation's queue;
// the signal file is created (empty) so that it comes to the front, and true is returned: the
// caller then ends at once with exit code 0. False when no manager of this installation runs.
bool SignalerCopieEnCours();

// The installation's manager lock for a manager starting: 1 taken (verrou holds its descriptor);
// 0 another manager of this installation holds it and was told to come to the front; -1 it
// cannot be taken and no manager holds it (a link, a folder or a file the user may not open at
// its name), or it was taken but the state file cannot be kept (TexteEtatGestionRefuse; the lock
// is let go): the user is told which file and what to do (TexteVerrouRefuse). On 0 and -1 no
// queue may be run.
int PrendreInstanceGestionnaire(int& verrou);

// Advice lines of the label, from the count, the up-down's maximum and the rows' states.
std::string TexteConseil(int nombre, int maximum, bool unCalculEnCours, bool unCalculTermine);

// Initial parallel count: half the processors rounded down, at least 1.
int NombreParalleleInitial(int nombreProcesseurs);

class TFormGestionCalculs : public TFormHalvane {
    Q_OBJECT
public:
    // verifierInstance takes the installation's manager lock, kept while the window lives, and
    // applies the single-instance rule (the program does; tests that show the window pass false).
    explicit TFormGestionCalculs(QWidget* parent = nullptr, bool verifierInstance = true);
    ~TFormGestionCalculs() override;

    // Components, in declaration order.
    QGroupBox* GroupBoxListeCalculs = nullptr;
    QTableWidget* StringGridCalculs = nullptr;
    QWidget* PanelListeCalculs = nullptr;
    QPushButton* ButtonStopper = nullptr;
    QPushButton* ButtonMonter = nullptr;
    QPushButton* ButtonDescendre = nullptr;
    QTimer* TimerScrutation = nullptr;
    QLabel* LabelNbCalculParallele = nullptr;
    QLineEdit* EditNbCalculParallele = nullptr;
    QSpinBox* UpDownNbCalculParallele = nullptr;
    QLabel* LabelMsg = nullptr;
    // Shown while the state file cannot be written: why, and that the queue files wait; from
    // the moment it is moved aside (at start or later), where a state file that could not be
    // read was kept; and while a queue file imported cannot be deleted, which one and why.
    QLabel* LabelErreurEtat = nullptr;
    QPushButton* ButtonNettoyer = nullptr;
    QPushButton* ButtonRetirer = nullptr;
    QPushButton* ButtonImmediat = nullptr;
    QPushButton* ButtonFermer = nullptr;
    QPushButton* ButtonAide = nullptr;

    bool ScrutationEnCours = false;   // true while a scan runs

    // The queue rows, their scan and their commands (row r of the grid is Lignes()[r - 1]).
    CGestionnaireCalculs& Gestionnaire() { return *m_Gestionnaire; }

    // Handlers.
    void FormCreate();
    void FormShow() override;
    bool FormCloseQuery() override;   // true when the window may close
    void FormClose() override;
    void FormDestroy() {}
    void EditNbCalculParalleleChange();
    void ButtonFermerClick();
    // SIGTERM or SIGHUP: the window's close sequence without its question (nobody is there to
    // answer it), then the program ends, a message box that waits for an answer included.
    void ArretDemande();
    void TimerScrutationTimer();
    // An operation of the queue has ended (posted from its thread): its result is taken in at
    // once, unless a scan or a command holds the queue, which leave it to the next scan.
    void OperationTerminee();
    // An engine ended: a scan now fills its slot (posted from the manager's watching thread).
    void MoteurTermine();

    // Row commands (bodies in TFormGestionCalculsCommandes.cpp).
    void ButtonStopperClick();
    void ButtonMonterClick();
    void ButtonDescendreClick();
    void ButtonImmediatClick();
    // A waiting row is withdrawn; a withdrawal that waits for a person is given up.
    void ButtonRetirerClick();
    void ButtonNettoyerClick();
    void ActualiserBoutons();         // enables the six row buttons from the selected row

    void ActualiserMessage();         // the advice label and the state file's failure
    void Sauvegarder(const std::string& chemin);
    void Restaurer(const std::string& chemin);
    void SuspendreScrutation();
    void ReprendreScrutation();

    // The parallel count shown in the edit (1 when its text is not a number).
    int NombreParallele() const;
    // Rewrites the grid from the queue rows (row 0 the header; at least one data row).
    void AfficherGrille();
    // The selected queue row, 1-based as in the grid (0 when none).
    int LigneSelectionnee() const;
    // Selects a grid row (commands that move a row keep it selected).
    void SelectionnerLigne(int ligne);
    // Shows a queue row's path, state and message whole (a double click on the row): a row shows a
    // few lines of them at most.
    void MontrerDetailLigne(int ligne);

    // Drawing of a state text in column 3 of a row that is not selected: bold, and a colour
    // 0x00BBGGRR (-1 keeps the grid's own text colour).
    static void StyleEtat(const std::string& etat, bool& gras, int& couleur);

    // True once the program is ending on a signal: long work stops where it is.
    bool Interrompu() const;

    // The cells measured for the columns' widths since the window opened.
    long MesuresCellules() const { return m_MesuresCellules; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Disposer();
    // The columns' widths from their texts and the grid's width.
    void AjusterLargeursColonnes();
    // Measures the width each cell of row r wants, in the columns whose widths are set.
    void MesurerLigne(int r);
    // Writes one cell when its text differs, styled before it enters the grid.
    void EcrireCellule(int r, int c, const QString& texte);
    void StylerCellule(QTableWidgetItem& cellule, int r, int c) const;
    // Row r one line high, or as high as its wrapped text when a cell's text is wider than it.
    void AjusterHauteurLigne(int r);
    // Every row's height is to be set again (a column changed width, many rows were written).
    void HauteursPerimees();
    // Sets the rows' heights a slice at a time, the rows in view first, until all are set.
    void AjusterHauteurs();

    std::unique_ptr<CGestionnaireCalculs> m_Gestionnaire;
    int m_Verrou = -1;      // the installation's manager lock, when this window holds it
    bool m_Arret = false;   // ending on a signal
    // The rows as the grid shows them, and whether it shows them whole.
    std::vector<LigneCalcul> m_Affichees;
    bool m_GrilleAJour = false;
    int m_HauteurLigne = 0;            // a one-line row's height, measured once
    QHash<QString, int> m_LargeursTextes[5];   // widths of the texts of columns 1 to 3
    // The widths columns 0 to 3 want: each row's, measured when it is written (columns 1 to 3
    // by text, they hold few), and the widest, so that a scan measures only the rows it wrote.
    std::vector<int> m_LargeursVoulues[4];
    int m_PlusLarges[4] = {};
    QHash<QString, int> m_VouluesTextes[4];
    long m_MesuresCellules = 0;
    bool m_HauteursPerimees = true;    // some rows' heights are still to be set again
    int m_LigneAMesurer = 0;           // the next row whose height is set
};

// The program's window.
extern TFormGestionCalculs* FormGestionCalculs;
