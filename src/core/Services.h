#pragma once
// The one way out to the user for message boxes, file, colour and print dialogs and the modal
// show of a nested dialog. The program shows real windows; a test installs CServicesScriptes,
// which records what was asked and answers from a script, so that no test ever waits on a
// window. Texts and paths are code page 1252; colours are Windows values 0x00BBGGRR.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QFileDialog;
class QMessageBox;
class QPrinter;

// Answers, as the message boxes of the system return them.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Button sets.
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_YESNOCANCEL = 3;
constexpr int MB_YESNO = 4;

// The icon of a message box; Simple has none.
enum class TypeMessage { Simple, Information, Avertissement, Question, Erreur };

// What an open or save dialog starts from.
struct SOptionsFichier {   // members initialised so that a caller may name only those it sets
    std::string Filtre{};     // "Label|*.ext|Label|*.a;*.b" as the system writes it, or Qt's "Label (*.ext);;..."
    std::string Titre{};      // empty: the dialog's own title
    std::string Dossier{};    // the folder shown first, a path (the system's bytes); empty: the current one
    std::string Nom{};        // the file name proposed, a path too
    std::string Extension{};  // without the dot: added to a name typed without one
    bool DemanderEcrasement = true;   // a save dialog asks before writing over a file; false when the caller asks itself
    bool operator==(const SOptionsFichier&) const = default;
};

// Proposes a path in a dialog: it opens in the path's folder with its file name selected, so a
// name typed there lands beside it. A path without a folder is proposed as a name only.
void ProposerChemin(SOptionsFichier& options, const std::string& chemin);

// The progress of a long task as the user sees it. Avancer gives the work done so far, out of
// the maximum the progress was opened with; false once the user cancelled.
class CProgression {
public:
    virtual ~CProgression() = default;
    virtual bool Avancer(int /*valeur*/) { return true; }
};

class CServicesFenetres {
public:
    virtual ~CServicesFenetres() = default;

    // Shows the text and returns the answer (IDOK, IDCANCEL, IDYES, IDNO). An empty title gives
    // the program's name. libelles: the buttons named by what they do, in the set's order (Yes,
    // No, Cancel; OK, Cancel), as the user reads them; an empty or missing one keeps its usual
    // name. The answers stay those of the set.
    virtual int Message(const std::string& texte, const std::string& titre = {},
                        TypeMessage type = TypeMessage::Simple, int boutons = MB_OK,
                        const std::vector<std::string>& libelles = {}) = 0;

    // The file chosen, as the system's bytes, or nothing when the dialog was cancelled. Opening asks for an existing
    // file; saving asks before writing over one, unless the options leave that to the caller.
    virtual std::optional<std::string> OuvrirFichier(const SOptionsFichier& options) = 0;
    virtual std::optional<std::string> EnregistrerFichier(const SOptionsFichier& options) = 0;
    // Several existing files chosen at once, in the dialog's order; nothing when cancelled. By
    // default the one file of OuvrirFichier.
    virtual std::optional<std::vector<std::string>> OuvrirFichiers(const SOptionsFichier& options);

    // The colour chosen from `initiale`, or nothing when the dialog was cancelled.
    virtual std::optional<int> ChoisirCouleur(int initiale) = 0;

    // Sets the printer up for a print; false when the user cancelled. With no printer on the
    // machine the printer writes a PDF file whose path the user gives.
    virtual bool ConfigurerImpression(QPrinter& imprimante) = 0;

    // Shows the dialog modally and returns its result (QDialog::Accepted, QDialog::Rejected or
    // the value given to done()).
    virtual int MontrerModal(QDialog& dialogue) = 0;

    // Shows the progress of a long task, with a way to cancel it, for the life of the object. By
    // default nothing is shown and nothing cancels.
    virtual std::unique_ptr<CProgression> Progression(const std::string& texte, int maximum);
};

// The hourglass cursor for the life of the object. Arreter puts the cursor back at once; the program's
// services, and TFormHalvane::Message, put back the hourglasses still up before they ask, so that
// the user never answers a question under a busy cursor.
class CSablier {
public:
    CSablier();
    ~CSablier();
    CSablier(const CSablier&) = delete;
    CSablier& operator=(const CSablier&) = delete;

    void Arreter();
    static void ArreterTous();
    static int NombreActifs();

private:
    bool m_Actif = false;
};

// The first button of a set: what a box answers when nobody can be asked.
int ReponseParDefaut(int boutons);

// The answer of a box closed without a button: Cancel when there is one, else the answer that
// commits nothing.
int ReponseFermeture(int boutons);

// Sets the box up as the program shows it: title (the program's name when empty), plain text, icon
// and buttons, named as Message names them, the first one the default. A text holding tabs is
// laid out in aligned columns, in a fixed-pitch font.
void PreparerBoiteMessage(QMessageBox& boite, const std::string& texte, const std::string& titre, TypeMessage type,
                          int boutons, const std::vector<std::string>& libelles = {});

// Loads Qt's French texts (standard buttons, file dialogs) into the application, whatever the
// user's locale; false when they are not installed.
bool ChargerTraductionsQt();

// Qt's own file dialog, never the desktop's, whose texts and dates would follow the system's
// language and locale; its list shows dates and sizes in the program's locale, where Qt's file
// system model would write them in the system's. Called on every file dialog before it is shown.
void PreparerDialogueFichier(QFileDialog& dialogue);

// Qt's form of a file filter: "Label|*.a;*.b" becomes "Label (*.a *.b)", pairs joined by ";;"; a
// label that already ends with its patterns in brackets keeps them once.
// A filter with no "|" is taken as already in Qt's form.
std::string FiltreQt(const std::string& filtre);

// Records what was asked and answers from the test's script. A plain MB_OK message needs no
// answer (IDOK); every question (a box with a choice, a file, colour or print dialog, a modal
// show) takes the next answer of its kind, and one that has none is a failure naming the question,
// answered as if cancelled. A modal show runs the test's step on the dialog and never calls exec.
class CServicesScriptes : public CServicesFenetres {
public:
    // Receives each failure (UTF-8 text); without one, a failure throws std::logic_error.
    using FonctionEchec = std::function<void(const std::string& message)>;
    // A step run on the dialog in place of its modal loop; it returns the dialog's result.
    using EtapeModale = std::function<int(QDialog& dialogue)>;

    struct SMessage {
        std::string Texte;
        std::string Titre;
        TypeMessage Type = TypeMessage::Simple;
        int Boutons = MB_OK;
        std::vector<std::string> Libelles;   // the buttons' names, when the question gave them
    };
    struct SDemandeFichier {
        bool Enregistrer = false;   // a save dialog; else an open one
        SOptionsFichier Options;
    };
    struct SProgression {
        std::string Texte;
        int Maximum = 0;
        std::vector<int> Etapes;   // every value given to Avancer, in order
    };

    explicit CServicesScriptes(FonctionEchec echec = {});

    void AjouterReponse(int reponse) { AjouterReponse(reponse, {}); }
    // An answer given once `pendant` has run, as if it happened while the question was open.
    void AjouterReponse(int reponse, std::function<void()> pendant) {
        m_Reponses.push_back(reponse);
        m_Pendants.push_back(std::move(pendant));
    }
    void AjouterFichier(std::optional<std::string> chemin) { m_Fichiers.push_back(std::move(chemin)); }
    void AjouterCouleur(std::optional<int> couleur) { m_Couleurs.push_back(couleur); }
    // The PDF file the print goes to; nothing: the print set-up is cancelled.
    void AjouterImpression(std::optional<std::string> cheminPdf) { m_Impressions.push_back(std::move(cheminPdf)); }
    void AjouterModal(EtapeModale etape) { m_Etapes.push_back(std::move(etape)); }
    // The next progress shown is cancelled once it reaches `valeur`.
    void AjouterAnnulation(int valeur) { m_Annulations.push_back(valeur); }

    const std::vector<SMessage>& Messages() const { return m_Messages; }
    const std::vector<SDemandeFichier>& DemandesFichier() const { return m_DemandesFichier; }
    const std::vector<SProgression>& Progressions() const { return m_Progressions; }

    // Reports every answer the script still holds (the test expected a question that never came)
    // and empties the script.
    void VerifierScriptEpuise();

    int Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons,
                const std::vector<std::string>& libelles = {}) override;
    std::optional<std::string> OuvrirFichier(const SOptionsFichier& options) override;
    std::optional<std::string> EnregistrerFichier(const SOptionsFichier& options) override;
    std::optional<int> ChoisirCouleur(int initiale) override;
    bool ConfigurerImpression(QPrinter& imprimante) override;
    int MontrerModal(QDialog& dialogue) override;
    std::unique_ptr<CProgression> Progression(const std::string& texte, int maximum) override;

private:
    std::optional<std::string> Fichier(bool enregistrer, const SOptionsFichier& options);
    void Echouer(const std::string& message);

    FonctionEchec m_Echec;
    std::vector<SMessage> m_Messages;
    std::vector<SDemandeFichier> m_DemandesFichier;
    std::deque<int> m_Reponses;
    std::deque<std::function<void()>> m_Pendants;   // one for each answer, maybe empty
    std::deque<std::optional<std::string>> m_Fichiers;
    std::deque<std::optional<int>> m_Couleurs;
    std::deque<std::optional<std::string>> m_Impressions;
    std::deque<EtapeModale> m_Etapes;
    std::deque<int> m_Annulations;
    std::vector<SProgression> m_Progressions;
};

// The services in use: those installed last, or else the windows of the program.
CServicesFenetres& Services();
// Puts services in place and gives back the ones they replace (null when none were in use yet);
// null puts the windows of the program back.
std::unique_ptr<CServicesFenetres> InstallerServices(std::unique_ptr<CServicesFenetres> services);
