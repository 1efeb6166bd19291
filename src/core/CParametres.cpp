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

bool CParametres::Charger(const std::string& chemin) {
    CParametresCalcul lus = CParametresCalcul::Lire(chemin);
    if (lus.Refuse()) m_Parametres.reset();
    else m_Parametres = lus;
    if (lus.Message().empty()) return true;
    Services().Message(lus.Message());
    return false;
}

std::optional<double> CParametres::Valeur(ParametreCalcul parametre) const {
    if (!m_Parametres) return std::nullopt;
    return m_Parametres->Valeur(parametre);
}
