#include "core/CParametres.h"

#include "platform/CFichierCleValeur.h"
#include "core/Services.h"

namespace {

std::unique_ptr<CParametres>& ParametresCourants() {
    static std::unique_ptr<CParametres> instance;
    return instance;
}

}  // namespace

CParametres::CParametres() : m_Parametres(std::make_unique<CFichierCleValeur>()) {}

CParametres::~CParametres() = default;

CParametres* CParametres::Instance() {
    std::unique_ptr<CParametres>& instance = ParametresCourants();
    if (!instance) instance.reset(new CParametres());
    return instance.get();
}

void CParametres::DetruireInstance() { ParametresCourants().reset(); }

bool CParametres::Charger(const std::string& chemin) {
    if (m_Parametres->Charger(chemin)) return true;
    Services().Message(chemin + " :\n" + m_Parametres->DerniereErreur() + " - Ligne " +
                       std::to_string(m_Parametres->NumeroLigne()));
    return false;
}

double CParametres::LireReel(const std::string& cle) const {
    double valeur = kParametreAbsent;
    return m_Parametres->LireReel(cle, valeur) ? valeur : kParametreAbsent;
}
