#pragma once
// What a dialog test stands on instead of the main window: a temporary installation with the
// scripted services (CHarnaisFenetre), a project that is the host's and the model's current one,
// drawn in a fresh drawing database (as it is built or read), and the test host (CHoteEssai) that the dialog receives.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"
#include "support/HarnaisFenetre.h"
#include "support/HoteEssai.h"
#include "support/ProjetEssai.h"

// The sample workshop project.
inline const std::string kAtelierEssai = std::string(HALVANE_SOURCES) + "/samples/atelier.hvn";

class DialogueSurHoteTest : public ::testing::Test {
protected:
    explicit DialogueSurHoteTest(SInstallationTest installation = {}) : m_Harnais(installation) {}
    ~DialogueSurHoteTest() override { FermerProjet(); }

    // Makes the project the open one (the previous one gone first) and gives it back.
    CProjet& Ouvrir(std::unique_ptr<CProjet> projet) {
        FermerProjet();
        ReinitialiserBaseDessin();
        m_Projet = std::move(projet);
        m_Courant.emplace(m_Projet.get());
        m_Hote.Projet_ = m_Projet.get();
        return *m_Projet;
    }
    CProjet& Ouvrir(ProjetEssai& constructeur) { return Ouvrir(constructeur.Construire()); }
    CProjet& Ouvrir(ProjetEssai&& constructeur) { return Ouvrir(constructeur.Construire()); }
    // Opens a project file (a sample), as the open command reads it; fails the test if it cannot.
    CProjet& OuvrirFichier(const std::string& chemin) {
        FermerProjet();
        ReinitialiserBaseDessin();
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(chemin, projet, erreur, ligne), 1) << erreur << " line " << ligne;
        if (!projet) projet = std::make_unique<CProjet>(0);
        m_Projet = std::move(projet);
        m_Courant.emplace(m_Projet.get());
        m_Hote.Projet_ = m_Projet.get();
        return *m_Projet;
    }
    void FermerProjet() {
        m_Hote.Projet_ = nullptr;
        m_Courant.reset();
        m_Projet.reset();
    }

    CServicesScriptes& Script() { return m_Harnais.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Harnais.Messages(); }
    // The texts shown since the last look, and forgets them for the next.
    std::vector<std::string> Montres() { return m_Harnais.Montres(); }

    CHarnaisFenetre m_Harnais;
    CHoteEssai m_Hote;
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};
