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

// Writes the bytes as they are (code page 1252, line ends untouched); false when it fails.
inline bool EcrireFichierTest(const std::string& chemin, const std::string& contenu) {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return false;
    const bool ecrit = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
    return std::fclose(f) == 0 && ecrit;
}

// The engine parameters of the process read from a file with these lines, written into `dossier`
// as Parametres.ini; false when it cannot be written or read.
inline bool ChargerParametresTest(const std::string& dossier, const std::string& contenu) {
    const std::string chemin = dossier + "/Parametres.ini";
    if (!EcrireFichierTest(chemin, contenu)) return false;
    CParametres::DetruireInstance();
    return CParametres::Instance()->Charger(chemin);
}
