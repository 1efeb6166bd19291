// The acoustic map over the workshop sample computed by the built engine with few rays: the map
// shown offscreen, its cells checked against the stored levels, and pictures to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "charts/CSerieBulles.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "support/HarnaisFenetre.h"
#include "support/MoteurEssai.h"

namespace fs = std::filesystem;

namespace {

class CartographieAtelier : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "halvane-carto-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        m_Dossier = modele;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/atelier.hvn", m_Projet, erreur, ligne), 1) << erreur;
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetTypeCalculAcoustique(CALCUL_PROPAGATION);
        for (int i = 0; i < m_Projet->GetNbSourcesAcoustiques(); ++i) m_Projet->GetSourceAcoustique(i)->SetNbRayons(1500);
        const std::string base = GetBaseCalcul(m_Dossier + "/etude.hvn", CALCUL_PROPAGATION);
        ASSERT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_PROPAGATION, base + ".dat", -1), 1);
        ASSERT_EQ(ExecuterMoteurEssai(InstallerMoteurEssai(m_Dossier), base), 0);
        ASSERT_EQ(LireResultatsPropagation(*m_Projet, base + ".sou"), 1);
        m_Projet->SetNatureCartographie(CARTO_CALCULEE);
    }
    void TearDown() override {
        m_Courant.reset();
        m_Projet.reset();
        fs::remove_all(m_Dossier);
    }

    CHarnaisFenetre m_Harnais;
    std::string m_Dossier;
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;
};

TEST_F(CartographieAtelier, NiveauxCapturesEtCoupes) {
    TResultatCartographieAcoustique f;
    m_Harnais.Piloter(f);
    f.show();
    ASSERT_FALSE(f.CellulesCoupe.empty());
    const int sources = m_Projet->GetNbSourcesAcoustiques();
    ASSERT_GT(sources, 1);
    // Each cell's energetic level is the sum of its ticked sources' stored levels.
    auto verifier = [&](const std::vector<int>& cochees) {
        for (size_t i = 0; i < f.CellulesCoupe.size(); ++i) {
            double s = 0;
            for (int k : cochees) s += std::pow(10.0, static_cast<double>(f.CellulesCoupe[i]->GetNiveau(k, f.IndiceBande)) / 10);
            const double e = 10 * std::log10(s);
            EXPECT_NEAR(f.NiveauxBruts[i], e, 1e-6) << i;
            if (!f.CellulesGrises[i]) EXPECT_NEAR(f.NiveauxAffiches[i], std::max(e, f.BruitDeFondCourant()), 1e-6) << i;
        }
    };
    std::vector<int> toutes;
    for (int k = 0; k < sources; ++k) toutes.push_back(k);
    verifier(toutes);
    const std::vector<double> avant = f.NiveauxAffiches;
    f.LigneSource(1)->setCheckState(0, Qt::Unchecked);
    f.ListViewSourcesClick();
    toutes.erase(toutes.begin());
    verifier(toutes);
    EXPECT_NE(f.NiveauxAffiches, avant);
    f.ButtonToutesClick();

    f.AfficherProjet->setChecked(true);
    f.AfficherProjetClick();
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_bulles") << "\n";
    f.RadioButtonZX->setChecked(true);
    f.RadioButtonZXClick();
    EXPECT_FALSE(f.CellulesCoupe.empty());
    std::cout << "capture: " << CHarnaisFenetre::Capturer(f, "carto_atelier_zx") << "\n";
}

}  // namespace
