#pragma once
// Result windows on a sample computed by the built engine under the shipped parameters, with few
// rays: the calculation is made once per test program (or once for the runs CTest starts) and kept
// in a folder; each test opens the sample again, current, its results read, behind a result host
// and under the program's decimal comma.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "model/projet/CProjet.h"
#include "support/DossierTemporaire.h"
#include "support/EchantillonCalcule.h"
#include "support/HoteResultatsTest.h"
#include "support/FichiersTest.h"
#include "support/ServicesTest.h"

// The folder holding the sample's calculation of that type (etude_<suffix>.*), computed once per
// test program with 1000 rays and the sample's own reflections. The runs of one program that CTest
// starts (cmake/Halvane.cmake) share them instead: HALVANE_ECHANTILLONS names a folder, emptied as
// each CTest run starts, where the first process that needs a sample computes it while the others
// wait on its lock, then read it; the screen runs would otherwise compute each sample again.
inline std::string DossierEchantillonCalcule(const std::string& echantillon, TypeCalcul type) {
    namespace fs = std::filesystem;
    const std::string cle = echantillon + std::to_string(type);
    if (const std::string partage = qEnvironmentVariable("HALVANE_ECHANTILLONS").toStdString(); !partage.empty()) {
        const fs::path dossier = fs::path(partage) / cle;
        const fs::path fait = fs::path(partage) / (cle + ".fait");
        std::error_code erreur;
        fs::create_directories(partage, erreur);
        const int verrou = open((fs::path(partage) / (cle + ".verrou")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (verrou < 0 || flock(verrou, LOCK_EX) != 0) {
            ADD_FAILURE() << "no lock on the shared samples in " << partage;
            if (verrou >= 0) close(verrou);
            return {};
        }
        if (!fs::exists(fait)) {
            fs::remove_all(dossier, erreur);
            fs::create_directories(dossier, erreur);
            const bool calcule = CalculerEchantillon(echantillon, type, dossier.string(), 1000);
            EXPECT_TRUE(calcule);
            if (calcule) std::ofstream(fait).put('\n');
        }
        close(verrou);  // which releases the lock
        return dossier.string();
    }
    static std::map<std::string, CDossierTemporaire> dossiers;
    if (auto trouve = dossiers.find(cle); trouve != dossiers.end()) return trouve->second.Texte();
    const std::string dossier = dossiers.try_emplace(cle, "echantillon").first->second.Texte();
    if (!dossier.empty()) {
        EXPECT_TRUE(CalculerEchantillon(echantillon, type, dossier, 1000));
    }
    return dossier;
}

class CResultatsEchantillonTest : public CHoteResultatsTest {
protected:
    // The engine parameters the samples were computed under, loaded as the program does at start.
    void SetUp() override {
        CHoteResultatsTest::SetUp();
        ASSERT_TRUE(ChargerParametresTest(m_Harnais.Solveur(), LireFichierTest(kParametresLivres)));
    }

    // The computed sample, current, its calculation's files beside the host's base and, unless
    // `lire` is false, its results read.
    CProjet& Ouvrir(const std::string& echantillon, TypeCalcul type, bool lire = true) {
        namespace fs = std::filesystem;
        const std::string source = DossierEchantillonCalcule(echantillon, type);
        for (const auto& entree : fs::directory_iterator(source))
            if (entree.is_regular_file())
                fs::copy_file(entree.path(), m_Harnais.Racine() + "/" + entree.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        m_Courant.reset();
        m_Projet = ChargerEchantillon(echantillon, type);
        m_Courant.emplace(m_Projet.get());
        if (lire) {
            EXPECT_TRUE(LireResultatsEchantillon(*m_Projet, GetBaseCalcul(m_Hote.Base + ".hvn", type)));
        }
        return *m_Projet;
    }
};
