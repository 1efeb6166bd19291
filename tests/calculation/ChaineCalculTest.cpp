// A saved project all the way through an acoustic calculation, without a window: checked, its
// engine input written, computed by the built engine, and the results read back into the model.
//
// The engine inputs of the sample projects are made here too: samples/moteur/ holds the input of
// every calculation type each sample can run (<name>_<type>.dat). They stay out of the projects'
// folder, where an input without its log would read as a calculation still waiting. Run the test
// once with HALVANE_ECRIRE_ECHANTILLONS set to the samples folder of the source tree and it writes
// them into its moteur/ folder; without the variable it writes them again and compares them with
// the committed files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/MoteurEssai.h"
#include "calculation/EstimationsCalcul.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "calculation/VerificationsCalcul.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

namespace {

namespace fs = std::filesystem;

const std::string kDossierEchantillons = HALVANE_SOURCES "/samples";
const std::string kDossierEntreesEchantillons = kDossierEchantillons + "/moteur";

double Distance(const CPoint3D& a, const CPoint3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class ChaineCalcul : public EtatPropreTest {
protected:
    void SetUp() override {
        // The D2S and DN talkers are the reference speech noise of the database.
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    }
    void TearDown() override {
        EtatPropreTest::TearDown();
        m_Courant.reset();
        m_Projet.reset();
    }

    // The sample project, current, as the program opens it.
    CProjet& Charger(const std::string& nom) {
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(kDossierEchantillons + "/" + nom, m_Projet, erreur, ligne), 1)
            << erreur << " line " << ligne;
        m_Courant.emplace(m_Projet.get());
        return *m_Projet;
    }

    // Checks the project for the type, writes its input beside a copy of the project and has the
    // engine compute it; the calculation's base path.
    std::string Calculer(CProjet& projet, TypeCalcul type) {
        EXPECT_EQ(VerifierDonneesCalculAcoustique(projet, type), 1);
        EXPECT_EQ(VerifierProprietesFacesEcrans(projet), 1);
        EXPECT_EQ(VerifierCoefficientsValides(projet), 1);
        const std::string base = GetBaseCalcul(m_Dossier / "etude.hvn", type);
        EXPECT_EQ(EcrireFichierDonneesAcoustique(projet, type, base + ".dat", -1), 1);
        EXPECT_EQ(ExecuterMoteurEssai(InstallerMoteurEssai(m_Dossier.Texte()), base), 0) << LireFichierTest(base + ".err");
        EXPECT_EQ(LireFichierTest(base + ".err"), "");
        return base;
    }

    CDossierTemporaire m_Dossier{"chaine"};
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
    CServicesScriptesTest& m_Services = m_Etat->Services();
};

// Every calculation type a sample can run has its engine input in samples/moteur/, as this code
// writes it.
TEST_F(ChaineCalcul, EntreesDesEchantillons) {
    const char* ecrire = std::getenv("HALVANE_ECRIRE_ECHANTILLONS");
    int entrees = 0;
    for (const char* nom : {"atelier", "bureau"}) {
        CProjet& projet = Charger(std::string(nom) + ".hvn");
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            const auto type = static_cast<TypeCalcul>(t);
            if (VerifierDonneesCalculAcoustique(projet, type) != 1) continue;
            const std::string fichier = fs::path(GetBaseCalcul(std::string(nom) + ".hvn", type)).filename().string() + ".dat";
            const std::string chemin = (ecrire ? std::string(ecrire) + "/moteur" : m_Dossier.Texte()) + "/" + fichier;
            ASSERT_EQ(EcrireFichierDonneesAcoustique(projet, type, chemin, -1), 1) << fichier;
            EXPECT_EQ(LireFichierTest(chemin), LireFichierTest(kDossierEntreesEchantillons + "/" + fichier))
                << fichier << " differs from the sample";
            ++entrees;
        }
    }
    // The workshop: propagation, DL2 and Tr; the office (no map cells): D2S.
    EXPECT_EQ(entrees, 4);
}

// The workshop's map: levels read back into the cells fall off away from the sources.
TEST_F(ChaineCalcul, CartographieDeLAtelier) {
    CProjet& projet = Charger("atelier.hvn");
    for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) projet.GetSourceAcoustique(i)->SetNbRayons(1500);
    // A short run: the levels' fall is checked, not how far the rays were followed.
    projet.SetNbReflexions(CALCUL_PROPAGATION, 40);
    const std::string base = Calculer(projet, CALCUL_PROPAGATION);

    ASSERT_EQ(LireResultatsPropagation(projet, base + ".sou"), 1);
    EXPECT_TRUE(m_Services.Messages().empty());
    // The cell nearest to the compressor and the one farthest from every source.
    const CPoint3D compresseur = projet.GetSourceAcoustique(2)->GetPosition();
    const CCelluleAcoustique* proche = nullptr;
    const CCelluleAcoustique* loin = nullptr;
    double dProche = 1e9, dLoin = -1;
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c) {
        const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        const CPoint3D centre = cellule->GetCentre();
        double dMin = 1e9;
        for (int s = 0; s < projet.GetNbSourcesAcoustiques(); ++s)
            dMin = std::min(dMin, Distance(centre, projet.GetSourceAcoustique(s)->GetPosition()));
        if (Distance(centre, compresseur) < dProche) dProche = Distance(centre, compresseur), proche = cellule;
        if (dMin > dLoin) dLoin = dMin, loin = cellule;
    }
    ASSERT_TRUE(proche && loin);
    const int dBA = projet.GetNbCas();  // the A-weighted column after the bands
    EXPECT_GT(proche->GetNiveauTotal(dBA), loin->GetNiveauTotal(dBA) + 3);
    EXPECT_GT(loin->GetNiveauTotal(dBA), 40);
    for (int s = 0; s < projet.GetNbSourcesAcoustiques(); ++s)
        EXPECT_EQ(projet.GetSourceAcoustique(s)->GetResidus().size(), static_cast<std::size_t>(projet.GetNbCas()));
}

// The workshop's reverberation case: the decay times the engine measures at the microphones lie
// near the Sabine estimate of the calculation dialog.
TEST_F(ChaineCalcul, ReverberationDeLAtelier) {
    CProjet& projet = Charger("atelier.hvn");
    projet.SetTypeCalculAcoustique(CALCUL_TR);
    const std::string base = Calculer(projet, CALCUL_TR);

    ASSERT_EQ(LireResultatsCasDeCalcul(projet, base + ".sou", false), 1);
    EXPECT_TRUE(m_Services.Messages().empty());
    std::vector<double> moyennes, ecarts;
    ASSERT_EQ(MoyenneEcartTypeTr(projet, moyennes, ecarts), 1);

    std::vector<double> alpha, aires, sabine;
    CalculerAbsorptionsLocal(projet, alpha, aires);
    CalculerTrSabine(projet, aires, sabine);
    ASSERT_EQ(moyennes.size(), sabine.size());
    // 250 to 4000 Hz. The roof's absorbent strips hold much of the absorption, so the traced decay
    // runs somewhat faster than the diffuse-field estimate: within 40 % in each band, within 30 %
    // on average, and never longer.
    double trace = 0, estime = 0;
    for (int b = 1; b <= 5; ++b) {
        EXPECT_GT(sabine[b], 0.5) << "band " << b;
        EXPECT_NEAR(moyennes[b], sabine[b], 0.4 * sabine[b]) << "band " << b;
        EXPECT_LT(moyennes[b], 1.1 * sabine[b]) << "band " << b;
        trace += moyennes[b];
        estime += sabine[b];
    }
    EXPECT_NEAR(trace, estime, 0.3 * estime);
    // The low band, least absorbed, rings longest.
    EXPECT_GT(moyennes[0], moyennes[3]);
}

}  // namespace
