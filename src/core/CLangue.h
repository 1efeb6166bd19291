#pragma once
// The UI text table: every visible text is looked up by key and formatted with printf-style
// arguments. One instance per process; it also gives the system's reasons their texts
// (RaisonErreurSysteme).
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/FormatTexte.h"

class CFichierCleValeur;

class CLangue {
public:
    static CLangue* Instance();
    static void DetruireInstance();

    // Loads the UI text file; a failure is shown to the user (path, error, line) and the
    // texts read before the failing line stay usable.
    void Charger(const std::string& chemin);

    // The text of the key formatted with the arguments; "?" + key + "?" when the key has no
    // text, its value is not a text, or the text's conversions do not match the arguments.
    template <typename... Arguments>
    std::string Texte(const std::string& cle, const Arguments&... arguments) const {
        const std::array<CArgumentTexte, sizeof...(Arguments)> liste{CArgumentTexte(arguments)...};
        return TexteFormate(cle, liste);
    }
    std::string TexteFormate(const std::string& cle, std::span<const CArgumentTexte> arguments) const;
    // The key's text as the file writes it, unformatted; nothing when the key has no text.
    std::optional<std::string> Format(const std::string& cle) const;

    const std::string& CodeLangue() const { return m_CodeLangue; }

private:
    friend struct std::default_delete<CLangue>;
    CLangue();
    ~CLangue();
    std::string m_CodeLangue = "fr";
    std::unique_ptr<CFichierCleValeur> m_Textes;
};

// Shorthand for CLangue::Instance()->Texte(...).
template <typename... Arguments>
std::string Texte(const std::string& cle, const Arguments&... arguments) {
    return CLangue::Instance()->Texte(cle, arguments...);
}
