#include "core/CParametres.h"

#include "core/CLangue.h"
#include "core/Services.h"
#include "platform/Cp1252.h"

namespace {

std::unique_ptr<CParametres>& ParametresCourants() {
    static std::unique_ptr<CParametres> instance;
    return instance;
}

}  // namespace

CParametres::CParametres() = default;

CParametres::~CParametres() = default;

CParametres* CParametres::Instance() {
    std::unique_ptr<CParametres>& instance = ParametresCourants();
    if (!instance) instance.reset(new CParametres());
    return instance.get();
}

void CParametres::DetruireInstance() { ParametresCourants().reset(); }

namespace {

// The lines of keys of no parameter, one by one; a key that is a parameter's in other letter
// case is given its spelling.
std::string AvertissementClesInconnues(const CParametresCalcul& lus, const std::string& chemin) {
    if (lus.NombreClesInconnues() == 0) return {};
    std::string lignes;
    for (const CParametresCalcul::SCleInconnue& inconnue : lus.ClesInconnues()) {
        std::string majuscules = inconnue.Cle;
        for (char& c : majuscules) c = Cp1252EnMajuscule(c);
        lignes += IndiceParametre(majuscules) >= 0 ? Texte("MSG_PARAMETRE_CASSE", inconnue.Ligne, inconnue.Cle, majuscules)
                        : Texte("MSG_PARAMETRE_INCONNU", inconnue.Ligne, inconnue.Cle);
        lignes += '\n';
    }
    const int autres = lus.NombreClesInconnues() - static_cast<int>(lus.ClesInconnues().size());
    if (autres > 0) lignes += Texte("MSG_PARAMETRES_INCONNUS_AUTRES", autres) + '\n';
    return Texte("MSG_PARAMETRES_INCONNUS", TexteDeChemin(chemin), lignes);
}

}  // namespace

void CParametres::Prendre(const CParametresCalcul& lus) {
    if (lus.Refuse()) m_Parametres.reset();
    else m_Parametres = lus;
    m_Refus = lus.Refuse() ? lus.Message() : std::string();
    if (!lus.FichierOuvert() && !lus.Refuse()) {
        // No file at all (a folder at its name is refused, not absent). Said once, at start or at the first launch after the file went; said again only if
        // it comes back and goes again.
        m_Avertissement = m_AbsenceDite ? std::string() : Texte("MSG_PARAMETRES_ABSENTS", TexteDeChemin(m_Chemin));
        m_AbsenceDite = true;
        return;
    }
    m_AbsenceDite = false;
    m_Avertissement = lus.Refuse() ? std::string() : AvertissementClesInconnues(lus, m_Chemin);
}

bool CParametres::Charger(const std::string& chemin) {
    m_Chemin = chemin;
    m_AbsenceDite = false;
    const CParametresCalcul lus = CParametresCalcul::Lire(chemin);
    Prendre(lus);
    if (!m_Avertissement.empty()) Services().Message(m_Avertissement);
    if (!m_Refus.empty()) Services().Message(m_Refus);
    return lus.FichierOuvert() && !lus.Refuse();
}

std::string CParametres::RefusPourCalcul() {
    // Nothing to read again before a first load.
    if (!m_Chemin.empty()) Prendre(CParametresCalcul::Lire(m_Chemin));
    return m_Refus;
}

std::optional<double> CParametres::Valeur(ParametreCalcul parametre) const {
    if (!m_Parametres) return std::nullopt;
    return m_Parametres->Valeur(parametre);
}
