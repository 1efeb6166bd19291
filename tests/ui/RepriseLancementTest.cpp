// Halvane killed while a launch or a lighting run moved the project's files: opening the project
// again finds the last results under their names, and no working folder or queue file left.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "core/FormesChangements.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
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

// Working folders beside the project that are not this user's program's: the project opens, and
// one message tells every one of the project's and where it lies (the opening told the first
// alone); another project's, whose name begins alike, is not told. Nothing in them or around them
// changes.
TEST_F(RepriseLancementTest, LesDossiersDeTravailEtrangersSontDitsEnsembleEtLaisses) {
    const std::string atelier = CopieAtelier();
    const auto laisser = [&](const std::string& nom) {
        const std::string reste = m_Dossier + "/" + nom;
        fs::create_directory(reste);
        EcrireFichierTest(reste + "/verrou", "");
        EcrireFichierTest(reste + "/plan", "changement 2\nL\t1\nE\tatelier.hvn\nfin\n");
        fs::permissions(reste, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        return TexteDeChemin(reste);
    };
    const std::string propa = laisser("atelier_propa.lancement.AbC123"), eclairage = laisser("atelier.eclairage.AbC456");
    laisser("atelier2_propa.lancement.AbC789");
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

    Ouvrir(atelier);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    const std::string texte = Texte("MSG_ERR_REPRISE_PLUSIEURS", 2, TexteDeChemin(m_Dossier)) + "\n- " +
                              Texte("MSG_ERR_REPRISE_LIGNE_NON_CONFORME", NomDuChemin(eclairage)) + "\n- " +
                              Texte("MSG_ERR_REPRISE_LIGNE_NON_CONFORME", NomDuChemin(propa)) + "\n\n" +
                              Texte("MSG_ERR_REPRISE_COMMUN");
    EXPECT_EQ(Montres(), std::vector<std::string>{texte});
    EXPECT_EQ(ContenusDossier(m_Dossier), avant);
}

}  // namespace
