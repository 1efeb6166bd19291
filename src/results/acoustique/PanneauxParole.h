#pragma once
// The base of the speech indicator windows (D2S, STI per cell, STI against distance): the panels
// where the user chooses the talker's speech spectrum and, for the two STI windows, the ambient
// noise, the reverberation time per band and the talker's sex; the checks of their fields; the
// button that adds a speech spectrum to the reference database; and what the three windows share
// around them (case chooser, result table button, report group, message line).
//
// Every change the user makes in a panel ends with the window's refresh (Rafraichir). While the
// window writes its own fields EnRemplissage is set: the refresh then returns at once, a typed
// level does not forget the database entry and a typed time does not uncheck the source of the
// times.
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CBruitDeFond;
class CBruitDeParole;
class CDefilementSaisies;
class CTypeCalculAcoustique;
class QButtonGroup;
class QCustomPlot;
class QHBoxLayout;
class QLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

inline constexpr int kNbBandesParole = 7;

// Which window: the D2S window holds the speech panel only, under its own control names.
enum class GenreFenetreParole { D2S, DN, STI };

class TFenetreParole : public TFormHalvane {
    Q_OBJECT
public:
    ~TFenetreParole() override;

    GenreFenetreParole Genre() const { return m_Genre; }
    bool AvecAmbiance() const { return m_Genre != GenreFenetreParole::D2S; }

    // --- What the refresh reads the panels into (Lire); the report views receive them.
    std::unique_ptr<CBruitDeParole> BruitDeParole;
    std::unique_ptr<CBruitDeFond> BruitDeFond;   // DN and STI windows
    std::vector<double> TempsReverberation;      // empty until first read, then 7 times (s)
    std::string FichierRes;                      // the current calculation's listing (Sabine, Eyring)
    std::string FichierSou;                      // the Tr calculation's receiver file (EDT)
    bool EnRemplissage = false;

    // --- Shared controls
    QLabel* LabelNoSource = nullptr;
    QComboBox* ComboSource = nullptr;   // "1" .. the number of cases of the window's type
    QLabel* LabelLibelle = nullptr;
    QLineEdit* EditLabel = nullptr;     // read-only: the label of the case's source
    QPushButton* ButtonTableau = nullptr;
    QGroupBox* GroupBoxRapport = nullptr;
    QLabel* LabelCommentaires = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapport = nullptr;
    QPushButton* ButtonFermer = nullptr;
    QLabel* StaticTextMessage = nullptr;   // bold red message line
    CDefilementSaisies* DefilementPanneaux = nullptr;   // the panels the window shows

    // --- Speech panel (D2S names: GroupBoxNiveauxLp, EditNiveau125.., EditNiveauGlobal)
    QLabel* LabelBruitDeParole = nullptr;
    QLineEdit* EditBruitDeParole = nullptr;
    QGroupBox* GroupBoxBruitDeParole = nullptr;
    std::array<QLineEdit*, kNbBandesParole> EditsNiveauParole{};
    QLineEdit* EditNiveauGlobalParole = nullptr;
    QListWidget* ListeBruitsDeParole = nullptr;
    QPushButton* ButtonAjouterBase = nullptr;
    // --- Ambient panel
    QLabel* LabelBruitAmbiant = nullptr;
    QComboBox* ComboBoxBruitAmbiant = nullptr;
    QGroupBox* GroupBoxBruitAmbiant = nullptr;
    std::array<QLineEdit*, kNbBandesParole> EditsNiveauAmbiant{};   // EditBaNiveau125 ..
    QLineEdit* EditBaNiveauGlobal = nullptr;
    // --- Reverberation times and their source
    QGroupBox* GroupBoxTempsReverberation = nullptr;
    std::array<QLineEdit*, kNbBandesParole> EditsTr{};   // EditTr125 ..
    QRadioButton* RadioButtonTrSabine = nullptr;
    QRadioButton* RadioButtonTrEDT = nullptr;
    QRadioButton* RadioButtonTrEyring = nullptr;
    QRadioButton* RadioButtonTrAucun = nullptr;
    // --- Talker's sex
    QLabel* LabelFacteurRedondance = nullptr;
    QRadioButton* RadioButtonHomme = nullptr;
    QRadioButton* RadioButtonFemme = nullptr;

    // --- Panel handlers
    void ListeBruitsDeParoleClick() { AfficherBruitDeParole(); }
    void ListeBruitsDeParoleKeyPress() { AfficherBruitDeParole(); }
    // The selected database entry into the speech panel, then the refresh.
    void AfficherBruitDeParole();
    void EditNiveauChange() { NiveauChange(false); }
    void EditBpNiveauChange() { NiveauChange(false); }
    void EditBaNiveauChange() { NiveauChange(true); }
    void ComboBoxBruitAmbiantChange();
    // Loads the times of the checked source (EDT, Sabine, Eyring, "Aucun").
    void RadioButtonTrClick();
    void EditTrChange();
    void RadioButtonHommeFemmeClick() { Rafraichir(); }
    // Another case: its label, then the refresh.
    void ComboSourceChange() {
        if (AfficherLibelleCas()) Rafraichir();
    }
    void ButtonAjouterBaseClick();

    // 1 when every field holds a number (and, in the STI window, the ambient noise reaches its
    // floor); -1 with the text of the first failure. Shows nothing.
    int VerifierSaisie(std::string& message) const;
    // The panels into BruitDeParole, BruitDeFond and TempsReverberation (after VerifierSaisie).
    void LirePanneaux();
    // Male talker.
    bool Homme() const;
    // Source of the times: 1 EDT, 2 Sabine, 3 Eyring, 0 typed.
    unsigned char SourceTr() const;
    // The selected case of the window's type, or null.
    CTypeCalculAcoustique* CasSelectionne() const;

    // The window's refresh: redraw or refill from the panels.
    virtual void Rafraichir() = 0;

protected:
    TFenetreParole(GenreFenetreParole genre, QWidget* parent);

    // The first steps of every show: captions kept, help context, report group, case chooser.
    void PreparerAffichage(int contexteAide);
    // Fills the panels from the database files and the calculation's files (EnRemplissage set).
    void RemplirPanneaux();
    // ComboSource's case label into EditLabel; false without a selected case.
    bool AfficherLibelleCas();
    // The message line; the reference speech spectrum's absence is said there too.
    void Signaler(const std::string& message);
    // 1 when the database holds its reference speech spectrum; else the message line says so.
    bool ReferenceDisponible();
    // Shows the result table of that caption with the panels as they stand; a field that does
    // not check shows its message in a box instead.
    void OuvrirTableau(const std::string& titre);
    // Before a report view: the fields checked (a failure in a box, false) and the panels read,
    // so that the view never receives the figures of a refresh that failed.
    bool VerifierEtLirePanneaux();

    // The first steps of every refresh: the message line emptied, the reference spectrum there,
    // the fields checked (a failure in the message line) and the panels read. False to stop.
    bool PreparerRafraichissement();

    // Layout pieces for the windows: the case line with the table button; the speech panel with its database list, the ambient panel,
    // the times with their source and the sex choice, the report group, the case line.
    QHBoxLayout* LigneCas();
    // A distance chart filling that group (named), axes titled until the show translates them.
    QCustomPlot* GraphiqueDistance(QGroupBox* groupe, const char* nom);
    // The speech, ambient and times panels side by side (DN and STI windows).
    QHBoxLayout* LignePanneaux();
    QWidget* PanneauParole();
    QWidget* PanneauAmbiant();
    QWidget* PanneauTr();
    QWidget* PanneauSexe();
    // The report group in one row, the close button beside it: the window's last row but the
    // message line.
    QHBoxLayout* LigneRapport();
    // The panels in DefilementPanneaux, a frame of their own that scrolls: on a screen short of
    // height they give up their room before the window's result, which stays in sight as the
    // window opens.
    CDefilementSaisies* PanneauxDefilants(QLayout* panneaux);

private:
    void NiveauChange(bool ambiant);
    // The A-weighted total of a panel's seven edits into its total edit (emptied when it fails).
    static void CalculerTotal(const std::array<QLineEdit*, kNbBandesParole>& edits, QLineEdit* total);
    void AfficherNiveaux(const std::array<QLineEdit*, kNbBandesParole>& edits, const std::vector<double>& niveaux);
    void RemplirListeParole();
    // Checks the button; its handler runs (now, when it was already checked).
    void CocherTr(QRadioButton* bouton);
    void DecocherTr();

    GenreFenetreParole m_Genre;
    QButtonGroup* m_GroupeTr = nullptr;
    QButtonGroup* m_GroupeSexe = nullptr;
};
