#pragma once
// Strict scripted window services for the length of a test: every message and dialog is recorded
// and answered from the script, so no test ever waits on a window. A question the script does not
// answer fails the test with its text, and so do answers still in the script at the end. The
// previous services come back after.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/CParametres.h"
#include "core/Services.h"
#include "support/FichiersTest.h"

class CServicesScriptesTest {
public:
    CServicesScriptesTest() {
        auto scriptes =
            std::make_unique<CServicesScriptes>([](const std::string& message) { ADD_FAILURE() << message; });
        m_Services = scriptes.get();
        m_Precedents = InstallerServices(std::move(scriptes));
    }
    ~CServicesScriptesTest() {
        // After a fatal failure the rest of the test did not run: its unused answers say nothing new.
        if (!testing::Test::HasFatalFailure()) m_Services->VerifierScriptEpuise();
        InstallerServices(std::move(m_Precedents));
    }
    CServicesScriptesTest(const CServicesScriptesTest&) = delete;
    CServicesScriptesTest& operator=(const CServicesScriptesTest&) = delete;

    CServicesScriptes& Script() { return *m_Services; }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Services->Messages(); }

private:
    CServicesScriptes* m_Services = nullptr;
    std::unique_ptr<CServicesFenetres> m_Precedents;
};

// The engine parameters of the process read from a file with these lines, written into `dossier`
// as Parametres.ini; false when it cannot be written or read.
inline bool ChargerParametresTest(const std::string& dossier, const std::string& contenu) {
    const std::string chemin = dossier + "/Parametres.ini";
    if (!EcrireFichierTest(chemin, contenu)) return false;
    CParametres::DetruireInstance();
    return CParametres::Instance()->Charger(chemin);
}
