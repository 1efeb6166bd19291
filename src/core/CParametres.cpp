#include "core/CParametres.h"

#include "core/Services.h"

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

void CParametres::Prendre(const CParametresCalcul& lus) {
    if (lus.Refuse()) m_Parametres.reset();
    else m_Parametres = lus;
    m_Refus = lus.Refuse() ? lus.Message() : std::string();
}

bool CParametres::Charger(const std::string& chemin) {
    m_Chemin = chemin;
    const CParametresCalcul lus = CParametresCalcul::Lire(chemin);
    Prendre(lus);
    if (lus.Message().empty()) return true;
    Services().Message(lus.Message());
    return false;
}

std::string CParametres::RefusPourCalcul() {
    if (!m_Refus.empty()) Prendre(CParametresCalcul::Lire(m_Chemin));
    return m_Refus;
}

std::optional<double> CParametres::Valeur(ParametreCalcul parametre) const {
    if (!m_Parametres) return std::nullopt;
    return m_Parametres->Valeur(parametre);
}
