#pragma once
// The one way out to the user for message boxes. The program shows real windows; a test installs
// CServicesScriptes, which records what was asked and answers from a script, so that no test
// ever waits on a window. Texts are code page 1252.
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

class CServicesFenetres {
public:
    virtual ~CServicesFenetres() = default;

    // Shows the text and returns the answer (IDOK, IDCANCEL, IDYES, IDNO). An empty title gives
    // the program's name.
    virtual int Message(const std::string& texte, const std::string& titre = {},
                        TypeMessage type = TypeMessage::Simple, int boutons = MB_OK) = 0;
};

// The first button of a set: what a box answers when nobody can be asked.
int ReponseParDefaut(int boutons);

// Records every message and answers from a queue; with the queue empty it answers the first
// button of the set.
class CServicesScriptes : public CServicesFenetres {
public:
    struct SMessage {
        std::string Texte;
        std::string Titre;
        TypeMessage Type = TypeMessage::Simple;
        int Boutons = MB_OK;
    };

    void AjouterReponse(int reponse) { m_Reponses.push_back(reponse); }
    const std::vector<SMessage>& Messages() const { return m_Messages; }

    int Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons) override;

private:
    std::vector<SMessage> m_Messages;
    std::deque<int> m_Reponses;
};

// The services in use: those installed last, or else the windows of the program.
CServicesFenetres& Services();
// Puts services in place and gives back the ones they replace (null when none were in use yet);
// null puts the windows of the program back.
std::unique_ptr<CServicesFenetres> InstallerServices(std::unique_ptr<CServicesFenetres> services);
