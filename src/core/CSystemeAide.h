#pragma once
// The help viewer: HTML pages of the installation's "help" folder, one per context number
// ("33.html"), shown in a single browser window. The help buttons and menus ask for a context
// number only.
#include <QPointer>
#include <string>

class QTextBrowser;
class QWidget;

// Shown by the main window, as a fixed text (not from the UI text table), when InitialiserAide
// answers 0.
inline constexpr const char* kMessageAideAbsente = "HTML Help not loaded !";

class CSystemeAide {
public:
    explicit CSystemeAide(std::string dossier);
    ~CSystemeAide();
    CSystemeAide(const CSystemeAide&) = delete;
    CSystemeAide& operator=(const CSystemeAide&) = delete;

    const std::string& Dossier() const { return m_Dossier; }

    // The page of a context number: "<numero>.html" when the folder holds it, else "index.html".
    std::string PageDuContexte(int numero) const;

    // Shows that page in the help window, created on the first call and reused after. Asked
    // while a modal window is open, it shows over that window and takes input beside it. The help
    // window lies wholly on the screen of the window it helps (`aidee`; by default the modal or
    // active window), shrunk when that screen is too small; it first opens centred over that window.
    void AfficherContexte(int numero, const QWidget* aidee = nullptr);
    // Closes the help window, when there is one: the program ends with its main window.
    void Fermer();

    QTextBrowser* Fenetre() const;   // null before the first page is shown

private:
    void Placer(const QWidget* aidee, bool centrer);

    std::string m_Dossier;
    QPointer<QTextBrowser> m_Fenetre;
};

// Installs the help viewer on RepertoireRacine() + "/help" when that folder holds index.html:
// 1, else 0 (and SystemeAide() is then null). A second call replaces the first.
int InitialiserAide();

// The help viewer installed by InitialiserAide, or null when help is absent.
CSystemeAide* SystemeAide();
