// Halvane killed while a launch or a lighting run moved the project's files: opening the project
// again finds the last results under their names, and no working folder or queue file left.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/EtatCalcul.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "core/FormesChangements.h"
#include "platform/CRemplacementFichiers.h"
#include "support/CalculsTest.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
#include "ui/FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

class RepriseLancementTest : public FenetreAvecProjetsTest {};

// Runs `etape` in a child killed at the n-th call named `appel`.
void TuerA(const char* appel, int n, const std::function<void()>& etape) { ASSERT_TRUE(TuerAuAppel(n, etape, appel)); }

TEST_F(RepriseLancementTest, LOuvertureRemetLesDerniersResultats) {
    const std::string atelier = CopieAtelier();
    const std::string base = m_Dossier + "/atelier_propa";
    for (const char* ext : {".dat", ".res", ".err", ".cel"}) EcrireFichierTest(base + ext, std::string("ancien") + ext);
    EcrireFichierTest(base + ".log", kJournalTermine);
    EcrireFichierTest(m_Dossier + "/atelier_Vautoecl.dat", "ancien eclairement");
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

    // Killed as it named the queue file: every file had moved, the new input in place.
    TuerA("renameat2", 1, [&] {
        SRefusLancement refus;
        std::string chemin;
        LancerCalculs({{base, {base}, false}}, [](size_t, size_t, const std::string& f) {
            return EcrireFichierTest(f, "nouvelle entree") ? 1 : -1;
        }, m_Harnais.Solveur(), "0", true, refus, chemin);
    });
    // Killed as a lighting run marked its new results, all in place, as holding (the folder's
    // lock file and its plan were the first files it opened).
    TuerA("open", 3, [&] {
        CRemplacementFichiers eclairage(m_Dossier + "/atelier.eclairage", FormesCalculs());
        EcrireFichierTest(eclairage.CheminNouveau(m_Dossier + "/atelier_Vautoecl.dat"), "nouvel eclairement");
        if (eclairage.Appliquer()) eclairage.Confirmer();
    });
    ASSERT_NE(ContenusDossier(m_Dossier), avant);
    ASSERT_EQ(EtatCalcul(base), ETAT_EN_ATTENTE) << "the new input stood in the last results' place";

    Ouvrir(atelier);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(ContenusDossier(m_Dossier), avant);
    EXPECT_EQ(EtatCalcul(base), ETAT_TERMINE);
    EXPECT_EQ(ContenusDossier(m_Harnais.Solveur()).count("liste_calculs_0.txt"), 0u);
    for (const auto& [nom, contenu] : ContenusDossier(m_Harnais.Solveur()))
        EXPECT_EQ(nom.find("liste_calculs."), std::string::npos) << nom << ": a temporary queue file left";
}

}  // namespace

namespace {

// A working folder beside the project that is not this user's program's: the project opens, the
// user is told where the folder lies, and nothing in it or around it changes.
TEST_F(RepriseLancementTest, UnDossierDeTravailEtrangerEstDitEtLaisse) {
    const std::string atelier = CopieAtelier();
    const std::string reste = m_Dossier + "/atelier_propa.lancement.AbC123";
    fs::create_directory(reste);
    EcrireFichierTest(reste + "/verrou", "");
    EcrireFichierTest(reste + "/plan", "changement 2\nL\t1\nE\tatelier.hvn\nfin\n");
    fs::permissions(reste, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

    Ouvrir(atelier);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    EXPECT_NE(montres[0].find("atelier_propa.lancement.AbC123"), std::string::npos) << montres[0];
    EXPECT_EQ(ContenusDossier(m_Dossier), avant);
}

}  // namespace
