#pragma once
// A main window, not shown, over a temporary installation with scripted services; the projects
// of a test live in <root>/projets.
#include <QPoint>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "core/Services.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "ui/principal/TGraphique.h"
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
        m_Harnais.OublierMontres();
    }
    ~FenetreAvecProjetsTest() override { m_Fenetre.reset(); }

    TMainFenetre& Fenetre() { return *m_Fenetre; }
    const TMainFenetre& Fenetre() const { return *m_Fenetre; }
    CServicesScriptes& Script() { return m_Harnais.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Harnais.Messages(); }
    // The texts shown since the last look, and forgets them for the next.
    std::vector<std::string> Montres() { return m_Harnais.Montres(); }
    // Opens the file through the menu, as the user would.
    void Ouvrir(std::optional<std::string> chemin) {
        Script().AjouterFichier(std::move(chemin));
        Fenetre().FileOpen(Fenetre().MenuFichierOuvrir);
    }
    // A copy of the workshop sample under that name in the projects folder, over any earlier one.
    std::string CopieAtelier(const std::string& nom = "atelier.hvn") const {
        const std::string chemin = m_Dossier + "/" + nom;
        std::filesystem::copy_file(kAtelier, chemin, std::filesystem::copy_options::overwrite_existing);
        return chemin;
    }
    // The project file's text with another title (the second field of its first line): other
    // bytes, which the window opens as the same project otherwise.
    static std::string AvecTitre(const std::string& texte, const std::string& titre) {
        const size_t debut = texte.find('\t') + 1;
        return texte.substr(0, debut) + titre + texte.substr(texte.find('\t', debut));
    }
    // Puts the bytes in the file's place by a rename, as results given back with their project
    // put it back: another file at that name.
    static void RemplacerParRenommage(const std::string& chemin, const std::string& contenu) {
        ASSERT_TRUE(EcrireFichierTest(chemin + ".rendu", contenu));
        std::filesystem::rename(chemin + ".rendu", chemin);
    }
    // Makes the project the window's open and current one, as an open does before it draws it;
    // the caller draws it and sets the window's state as the test needs.
    CProjet& PlacerProjet(std::unique_ptr<CProjet> projet) {
        CProjet& place = *projet;
        Fenetre().SetProjet(std::move(projet));
        return place;
    }
    // Where a model point shows in the view, to the nearest pixel: top view (x, y), front view
    // (x, z), side view (y, z).
    static QPoint Pixel(const TGraphique* vue, CPoint3D p) {
        const CadPoint2D px = vue->Vue()->ModeleVersPixel({p.x, p.y, p.z});
        return {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    }

    CHarnaisFenetre m_Harnais;
    std::optional<TMainFenetre> m_Fenetre;
    std::string m_Dossier;
};
