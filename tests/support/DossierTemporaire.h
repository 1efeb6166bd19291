#pragma once
// A temporary folder made for a test and removed, with all it holds, when the object goes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class CDossierTemporaire {
public:
    // A new folder under the system's temporary folder, named "halvane-<prefixe>-XXXXXX".
    explicit CDossierTemporaire(const std::string& prefixe = "test") {
        std::string modele = (std::filesystem::temp_directory_path() / ("halvane-" + prefixe + "-XXXXXX")).string();
        if (mkdtemp(modele.data()))
            m_Chemin = modele;
        else
            ADD_FAILURE() << "no temporary folder";
    }
    ~CDossierTemporaire() {
        std::error_code erreur;
        if (!m_Chemin.empty()) std::filesystem::remove_all(m_Chemin, erreur);
    }
    CDossierTemporaire(const CDossierTemporaire&) = delete;
    CDossierTemporaire& operator=(const CDossierTemporaire&) = delete;

    // The folder; empty when it could not be made.
    const std::filesystem::path& Chemin() const { return m_Chemin; }
    std::string Texte() const { return m_Chemin.string(); }
    // A path inside the folder.
    std::string operator/(const std::string& nom) const { return (m_Chemin / nom).string(); }

private:
    std::filesystem::path m_Chemin;
};
