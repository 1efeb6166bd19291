#include "core/CLangue.h"

#include "platform/CFichierCleValeur.h"
#include "platform/ErreursSysteme.h"
#include "core/Services.h"

namespace {

std::unique_ptr<CLangue>& LangueCourante() {
    static std::unique_ptr<CLangue> instance;
    return instance;
}

// A formatted text is bounded, as the buffer it was formatted into was.
constexpr size_t kTailleTexteMax = 4999;

std::optional<std::string> FormatCourant(const std::string& cle) {
    const std::unique_ptr<CLangue>& langue = LangueCourante();
    return langue ? langue->Format(cle) : std::nullopt;
}

}  // namespace

CLangue::CLangue() : m_Textes(std::make_unique<CFichierCleValeur>()) { DefinirSourceTextesErreurs(&FormatCourant); }

CLangue::~CLangue() = default;

CLangue* CLangue::Instance() {
    std::unique_ptr<CLangue>& instance = LangueCourante();
    if (!instance) instance.reset(new CLangue());
    return instance.get();
}

void CLangue::DetruireInstance() { LangueCourante().reset(); }

void CLangue::Charger(const std::string& chemin) {
    if (m_Textes->Charger(chemin)) return;
    // Said plainly, not through the table, which may hold nothing yet.
    Services().Message(chemin + " :\n" + m_Textes->DerniereErreur() + " - Ligne " +
                       std::to_string(m_Textes->NumeroLigne()));
}

std::string CLangue::TexteFormate(const std::string& cle, std::span<const CArgumentTexte> arguments) const {
    // The text is a format read from a data file: a conversion that does not fit its argument is
    // refused by the checked formatter and shows the key, like a missing text.
    // Looked up without a trace in the table: the manager's threads name errors while its window
    // reads texts.
    std::string resultat;
    if (const std::string* format = m_Textes->Chaine(cle); format && FormaterTexte(*format, arguments, resultat, kTailleTexteMax))
        return resultat;
    return "?" + cle + "?";
}

std::optional<std::string> CLangue::Format(const std::string& cle) const {
    const std::string* format = m_Textes->Chaine(cle);
    if (!format) return std::nullopt;
    return *format;
}
