// Calculations that no manager will take up any more: told from their files and from what the
// manager's queue files and list hold, and their kept results given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/CalculsDelaisses.h"
#include "core/FileGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "support/CalculsTest.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/VerrouTenuEssai.h"

namespace fs = std::filesystem;

namespace {

class CalculsDelaissesTest : public ::testing::Test {
protected:
    CalculsDelaissesTest() {
        fs::create_directories(m_File);
        fs::create_directories(m_Projet);
    }
    // The last results kept aside by a deferred launch: a finished run's log and its sources.
    void Garder() {
        fs::create_directories(m_Base + ".precedent");
        ASSERT_TRUE(EcrireFichierTest(m_Base + ".precedent/p_propa.log", kJournalTermine));
        ASSERT_TRUE(EcrireFichierTest(m_Base + ".precedent/p_propa.sou", "anciens\n"));
    }
    void Ligne(const char* etat, RetraitCalcul retrait = RetraitCalcul::Aucun) {
        ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(m_File),
                                      TexteEtatGestion({{m_Base, "N", "0", etat, "", retrait}}, "1")));
    }

    CDossierTemporaire m_Racine{"delaisses"};
    std::string m_File = m_Racine.Texte() + "/solveur";
    std::string m_Projet = m_Racine.Texte() + "/projet";
    std::string m_Base = m_Projet + "/p_propa";
};

// What holds the calculation, or keeps it from being given back, and what is left otherwise.
TEST_F(CalculsDelaissesTest, CeQuiRetientUnCalcul) {
    enum Tenue { Rien, LigneAFaire, LigneFinie, LigneFinieGestionnaireOuvert, RetraitEnCours, File, EtatAbime };
    struct Cas {
        const char* nom;
        const char* journal;   // the new calculation's log, or none
        bool gardes;
        Tenue tenue;
        Delaissement attendu;
    };
    const Cas cas[] = {
        {"entree seule, aucune liste", nullptr, false, Rien, Delaissement::Entree},
        {"entree et resultats gardes", nullptr, true, Rien, Delaissement::Gardes},
        {"moteur arrete avant de calculer", "", true, Rien, Delaissement::Gardes},
        {"moteur qui a commence a calculer", "4242\n", true, Rien, Delaissement::Aucun},
        {"calcul termine, rien de garde", kJournalTermine.c_str(), false, Rien, Delaissement::Aucun},
        {"ligne a faire", nullptr, true, LigneAFaire, Delaissement::Aucun},
        {"file d'attente", nullptr, true, File, Delaissement::Aucun},
        // The open manager may still be giving back a row it ended; a manager started since never will.
        {"ligne finie, gestionnaire ouvert", nullptr, true, LigneFinieGestionnaireOuvert, Delaissement::Aucun},
        {"ligne finie, gestionnaire ferme", nullptr, true, LigneFinie, Delaissement::Gardes},
        // A withdrawal under way is finished by whichever manager runs next.
        {"retrait en cours, gestionnaire ferme", nullptr, true, RetraitEnCours, Delaissement::Aucun},
        {"liste illisible", nullptr, true, EtatAbime, Delaissement::Indetermine},
        {"liste illisible, entree seule", nullptr, false, EtatAbime, Delaissement::Indetermine},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(m_Base + ".dat", "donnees\n"));
        if (c.journal) {
            ASSERT_TRUE(EcrireFichierTest(m_Base + ".log", c.journal));
        }
        if (c.gardes) Garder();
        std::optional<CVerrouTenuEssai> gestionnaire;
        switch (c.tenue) {
        case Rien: break;
        case LigneAFaire: Ligne(kEtatEnAttente); break;
        case LigneFinieGestionnaireOuvert: gestionnaire.emplace(CheminVerrouGestion(m_File)); [[fallthrough]];
        case LigneFinie: Ligne(kEtatNOK); break;
        case RetraitEnCours: Ligne(kEtatInterrompu, RetraitCalcul::Rendre); break;
        case File: ASSERT_TRUE(EcrireFichierTest(CheminFileAttente(m_File, 3), LigneFileAttente(m_Base, false, "0"))); break;
        case EtatAbime: ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(m_File), "2\r\n5\r\nabime")); break;
        }
        EXPECT_EQ(CalculDelaisse(m_Base, m_File), c.attendu);

        // Only kept results that nothing holds go back.
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
        std::string raison, projetGarde;
        const Restitution rendu = RendreCalculDelaisse(m_Base, m_File, raison, projetGarde);
        if (c.attendu == Delaissement::Gardes) {
            EXPECT_EQ(rendu, Restitution::Rendus) << raison;
            EXPECT_EQ(LireFichierTest(m_Base + ".sou"), "anciens\n");
            EXPECT_FALSE(fs::exists(m_Base + ".dat"));
            EXPECT_FALSE(fs::exists(m_Base + ".precedent"));
        } else {
            EXPECT_EQ(rendu, Restitution::RienAGarder);
            EXPECT_EQ(ContenusDossier(m_Projet), avant);
        }
        gestionnaire.reset();
        fs::remove_all(m_Projet);
        fs::remove_all(m_File);
        fs::create_directories(m_Projet);
        fs::create_directories(m_File);
    }
}

// A launch that queues the calculation while the give-back waits for the folder's lock owns the
// kept results: they stay, and so do its files.
TEST_F(CalculsDelaissesTest, UnLancementPendantLaRemiseLaGarde) {
    ASSERT_TRUE(EcrireFichierTest(m_Base + ".dat", "donnees\n"));
    Garder();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
    bool misEnFile = false;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& nom) {
        if (!misEnFile && std::string(appel) == "flock" && nom == kNomVerrouDossier) {
            misEnFile = true;
            EXPECT_TRUE(EcrireFichierTest(CheminFileAttente(m_File, 0), LigneFileAttente(m_Base, false, "0")));
        }
        return 0;
    });
    std::string raison, projetGarde;
    const Restitution rendu = RendreCalculDelaisse(m_Base, m_File, raison, projetGarde);
    DefinirPanneAppelsFichiers({});
    EXPECT_TRUE(misEnFile);
    EXPECT_EQ(rendu, Restitution::Relance);
    EXPECT_EQ(ContenusDossier(m_Projet), avant);
}

}  // namespace
