#pragma once
// A main window, not shown, with a project (a lighting one, most often) saved in the projects
// folder, opened through the menu and drawn in the views, the three flat views framed in 400 x 300
// pixels: where the main window's ways into the lighting dialogs, the lighting calculation and its
// results are tried.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"

// The lit samples: a room with its lights and work plane, and a daylit one.
inline const std::string kEclairageArtificiel = std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn";
inline const std::string kEclairageNaturel = std::string(HALVANE_SOURCES) + "/samples/eclairage_naturel.hvn";

class ProjetEclairageOuvertTest : public FenetreAvecProjetsTest {
protected:
    explicit ProjetEclairageOuvertTest(SInstallationTest installation = {}) : FenetreAvecProjetsTest(installation) {}
    ~ProjetEclairageOuvertTest() override {
        Script().VerifierScriptEpuise();
        // The views' entered point and marker are the process's.
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    // The project built so far, saved as <nom>.hvn and opened through the menu, its flat views
    // framed; no message left to look at.
    CProjet& OuvrirEssai(ProjetEssai& essai, const std::string& nom = "eclairage") {
        const std::string chemin = m_Dossier + "/" + nom + ".hvn";
        EXPECT_TRUE(EcrireFichierTest(chemin, OctetsProjet(essai.Projet())));
        return OuvrirEtCadrer(chemin);
    }
    // A copy of the sample as <nom>.hvn, opened in the same way; the copy's path without ".hvn",
    // beside which its calculation files go.
    std::string OuvrirEchantillon(const std::string& echantillon, const std::string& nom = "eclairage") {
        const std::string chemin = m_Dossier + "/" + nom + ".hvn";
        std::filesystem::copy_file(echantillon, chemin, std::filesystem::copy_options::overwrite_existing);
        OuvrirEtCadrer(chemin);
        return m_Dossier + "/" + nom;
    }
    // Each flat view 400 x 300 pixels showing that rectangle of the model (the default: (-2, -2)
    // to (18, 13), 20 pixels per metre).
    void Cadrer(const CadRect2D& fenetre = {-2, -2, 18, 13}) {
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            vue->Vue()->Redimensionner(400, 300);
            EXPECT_TRUE(vue->Vue()->MontrerFenetre(fenetre)) << SuffixeVue(vue->Type);
        }
    }

    CProjet* m_Projet = nullptr;   // the window's, once opened

private:
    CProjet& OuvrirEtCadrer(const std::string& chemin) {
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        EXPECT_NE(m_Projet, nullptr) << chemin;
        if (m_Projet && m_Projet->GetBatiment()) Cadrer();
        Fenetre().MettreAJourMenus();
        Montres();
        return *m_Projet;
    }
};
