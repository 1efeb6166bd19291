#pragma once
// A temporary folder made for a test and removed, with all it holds, when the object goes.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

class CDossierTemporaire {
public:
    // A new folder under the system's temporary folder, named "halvane-<prefixe>-<chiffres>", only
    // its owner let in.
    explicit CDossierTemporaire(const std::string& prefixe = "test") {
        const std::string debut = (std::filesystem::temp_directory_path() / ("halvane-" + prefixe + "-")).string();
        for (int essai = 0; essai < 100 && m_Chemin.empty(); ++essai) {
            const std::string chemin = debut + Chiffres();
            if (mkdir(chemin.c_str(), 0700) == 0) m_Chemin = chemin;
            else if (errno != EEXIST) break;
        }
        if (m_Chemin.empty()) ADD_FAILURE() << "no temporary folder under " << debut;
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
    // The ten digits in a random order. Windows show paths in these folders, and the tests measure
    // them: a name drawn from random letters would change the width of what they show from one run
    // to the next, and with it their outcome. Each digit once makes every name as wide as any
    // other in an interface font, whose figures share one width and pair no two different ones
    // closer (Liberation Sans kerns "11").
    static std::string Chiffres() {
        static std::mt19937 alea{std::random_device{}()};
        std::string chiffres = "0123456789";
        std::shuffle(chiffres.begin(), chiffres.end(), alea);
        return chiffres;
    }

    std::filesystem::path m_Chemin;
};
