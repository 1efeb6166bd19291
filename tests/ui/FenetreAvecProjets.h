#pragma once
// A main window, not shown, over a temporary installation with scripted services; the projects
// of a test live in <root>/projets.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "support/HarnaisFenetre.h"
#include "ui/principal/TMainFenetre.h"

// The sample workshop project, opened or copied by the window tests.
inline const std::string kAtelier = std::string(HALVANE_SOURCES) + "/samples/atelier.hvn";

class FenetreAvecProjetsTest : public ::testing::Test {
protected:
    explicit FenetreAvecProjetsTest(SInstallationTest installation = {}) : m_Harnais(installation) {
        m_Dossier = m_Harnais.Racine() + "/projets";
        std::filesystem::create_directories(m_Dossier);
        m_Fenetre.emplace();
        // The temporary installation has no help: the window said so while it was made.
        m_Depart = Messages().size();
    }
    ~FenetreAvecProjetsTest() override { m_Fenetre.reset(); }

    TMainFenetre& Fenetre() { return *m_Fenetre; }
    CServicesScriptes& Script() { return m_Harnais.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Harnais.Messages(); }
    // The texts shown since the window was made, and forgets them for the next look.
    std::vector<std::string> Montres() {
        std::vector<std::string> textes;
        for (size_t i = m_Depart; i < Messages().size(); ++i) textes.push_back(Messages()[i].Texte);
        m_Depart = Messages().size();
        return textes;
    }
    // Opens the file through the menu, as the user would.
    void Ouvrir(std::optional<std::string> chemin) {
        Script().AjouterFichier(std::move(chemin));
        Fenetre().FileOpen(Fenetre().MenuFichierOuvrir);
    }

    CHarnaisFenetre m_Harnais;
    std::optional<TMainFenetre> m_Fenetre;
    std::string m_Dossier;
    size_t m_Depart = 0;
};
