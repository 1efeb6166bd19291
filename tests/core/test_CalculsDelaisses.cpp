// Calculations that no manager will take up any more: told from their files and from what the
// manager's queue files and list hold, and their kept results given back.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/CalculsDelaisses.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "core/ListeGestion.h"
#include "platform/AppelsFichiers.h"
#include "support/CalculsTest.h"
#include "support/DossierTemporaire.h"
#include "support/AttenteChangementCourte.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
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
    // A calculation the list lost, its input waiting and its last results kept.
    void Perdre() {
        ASSERT_TRUE(EcrireFichierTest(m_Base + ".dat", "donnees\n"));
        Garder();
    }
    void Remettre() {
        fs::remove_all(m_Projet);
        fs::remove_all(m_File);
        fs::create_directories(m_Projet);
        fs::create_directories(m_File);
    }
    // Relaunched: its input queued in place, its kept results kept, nothing else left; or given
    // back (rendu): the kept results in their places and nothing queued. Never a mixture.
    void VerifierRelanceOuRendu(const std::map<std::string, std::string>& avant, bool& relance) {
        const std::map<std::string, std::string> file = ContenusDossier(m_File);
        relance = !file.empty();
        if (relance) {
            EXPECT_EQ(file, (std::map<std::string, std::string>{
                                {"liste_calculs_0.txt", LigneFileAttente(m_Base, false, "0", EmpreinteTexte("donnees\n"))}}));
            EXPECT_EQ(ContenusDossier(m_Projet), avant);
        } else {
            const std::map<std::string, std::string> rendu = {{"p_propa.log", kJournalTermine}, {"p_propa.sou", "anciens\n"}};
            EXPECT_EQ(ContenusDossier(m_Projet), rendu);
        }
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
    enum Tenue { Rien, LigneAFaire, LigneFinie, LigneFinieGestionnaireOuvert, RetraitEnCours, File, EtatAbime,
                 ListeAbsenteGestionnaireOuvert, RangeeAbimeeGestionnaireOuvert, RangeeAbimeeGestionnaireFerme,
                 BlocSansRangeeAbimeGestionnaireOuvert };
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
        // A running manager holds its rows whatever became of its file: one that went, or lost a
        // row, may have lost this one.
        {"liste absente, gestionnaire ouvert", nullptr, true, ListeAbsenteGestionnaireOuvert, Delaissement::Indetermine},
        {"rangee abimee, gestionnaire ouvert", nullptr, true, RangeeAbimeeGestionnaireOuvert, Delaissement::Indetermine},
        {"rangee abimee, gestionnaire ferme", nullptr, true, RangeeAbimeeGestionnaireFerme, Delaissement::Gardes},
        // A damaged block that changed no row lost no calculation: the list is whole.
        {"bloc sans rangee abime, gestionnaire ouvert", nullptr, true, BlocSansRangeeAbimeGestionnaireOuvert,
         Delaissement::Gardes},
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
        case ListeAbsenteGestionnaireOuvert: gestionnaire.emplace(CheminVerrouGestion(m_File)); break;
        case RangeeAbimeeGestionnaireOuvert: gestionnaire.emplace(CheminVerrouGestion(m_File)); [[fallthrough]];
        case RangeeAbimeeGestionnaireFerme: {
            // Another calculation's row, its path changed on disk: its own check fails; a third
            // one's row reads.
            std::string texte = TexteEtatGestion({{m_Projet + "/autre_propa", "N", "0", kEtatEnAttente, ""},
                                                  {m_Projet + "/tiers_propa", "N", "0", kEtatEnAttente, ""}},
                                                 "1");
            const size_t autre = texte.find("autre_propa");
            ASSERT_NE(autre, std::string::npos);
            texte[autre] = 'A';
            ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(m_File), texte));
            break;
        }
        case BlocSansRangeeAbimeGestionnaireOuvert: {
            // Another calculation's row, then the parallel count changed in a block whose last
            // line is damaged.
            gestionnaire.emplace(CheminVerrouGestion(m_File));
            CListeGestion liste;
            liste.DefinirChemin(CheminEtatGestion(m_File));
            const std::vector<LigneCalcul> autre = {{m_Projet + "/autre_propa", "N", "0", kEtatEnAttente, ""}};
            ASSERT_EQ(liste.Ecrire(autre, "1"), "");
            ASSERT_EQ(liste.Ecrire(autre, "2"), "");
            std::string texte = LireFichierTest(CheminEtatGestion(m_File));
            texte[texte.find("fait\t") + 1] = 'b';
            ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(m_File), texte));
            break;
        }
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

// The manager's test of an engine that started read the log through a link, and the two tests
// differed on a part's end line: one test now, a link never followed.
TEST_F(CalculsDelaissesTest, UnMoteurQuiACalculeSeLitDansLesJournauxEuxMemes) {
    const std::string autre = m_Racine.Texte() + "/autre.log";
    ASSERT_TRUE(EcrireFichierTest(autre, "4242\n"));
    struct Cas {
        const char* nom;
        std::string log;     // written at this path, or a link to `autre` when "lien"
        const char* contenu;
        int attendu;
    };
    const Cas cas[] = {
        {"aucun journal", "", nullptr, 0},
        {"journal vide", m_Base + ".log", "", 0},
        {"pid du moteur", m_Base + ".log", "4242\n", 1},
        {"ligne de fin seule", m_Base + ".log", kJournalTermine.c_str(), 1},
        {"pid d'une partie", m_Base + "_2.log", "4242\n", 1},
        {"ligne de fin d'une partie", m_Base + "_2.log", kJournalTermine.c_str(), 1},
        {"texte qui n'est pas un pid", m_Base + ".log", "Source # 1\n", 0},
        {"lien vers le journal d'un moteur", m_Base + ".log", "lien", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.contenu && std::string(c.contenu) == "lien") {
            fs::create_symlink(autre, c.log);
        } else if (c.contenu) {
            ASSERT_TRUE(EcrireFichierTest(c.log, c.contenu));
        }
        EXPECT_EQ(CalculACommence(m_Base), c.attendu);
        if (!c.log.empty()) fs::remove(c.log);
    }
    // A calculation known not to be split does not list its folder for parts.
    ASSERT_TRUE(EcrireFichierTest(m_Base + "_2.log", "4242\n"));
    EXPECT_EQ(CalculACommence(m_Base, LectureParties::Aucune), 0);
}

// A calculation the list lost, relaunched as its launch left it: its inputs queued again at
// once, its kept results and project left in place; nothing queued for one that no longer
// waits.
TEST_F(CalculsDelaissesTest, UnCalculPerduSeRelanceAvecSesEntrees) {
    struct Cas {
        const char* nom;
        std::vector<std::string> entrees;   // inputs written
        bool journal;                       // a log beside the base: an engine stopped before calculating
        std::string file;                   // the queue file's text expected, empty: nothing queued
    };
    const Cas cas[] = {
        {"calcul entier", {m_Base}, false, LigneFileAttente(m_Base, false, "0", EmpreinteTexte("donnees\n"))},
        {"calcul en parties", {m_Base + "_1", m_Base + "_2"}, false,
         LigneFileAttente(m_Base + "_1", true, "0", EmpreinteTexte("donnees\n")) +
             LigneFileAttente(m_Base + "_2", true, "0", EmpreinteTexte("donnees\n"))},
        {"moteur arrete avant de calculer", {m_Base}, true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const std::string& entree : c.entrees) ASSERT_TRUE(EcrireFichierTest(entree + ".dat", "donnees\n"));
        if (c.journal) {
            ASSERT_TRUE(EcrireFichierTest(m_Base + ".log", ""));
        }
        Garder();
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
        ASSERT_EQ(CalculDelaisse(m_Base, m_File), Delaissement::Gardes);
        std::string file, raison;
        const int relance = RelancerCalculDelaisse(m_Base, m_File, file, raison);
        EXPECT_EQ(ContenusDossier(m_Projet), avant);
        if (c.file.empty()) {
            EXPECT_EQ(relance, 0);
            EXPECT_EQ(file, "");
        } else {
            EXPECT_EQ(relance, 1) << raison;
            EXPECT_EQ(file, CheminFileAttente(m_File, 0));
            EXPECT_EQ(LireFichierTest(file), c.file);
            // Queued again, it is the manager's: nothing gives its results back behind it.
            EXPECT_EQ(CalculDelaisse(m_Base, m_File), Delaissement::Aucun);
        }
        EXPECT_EQ(ContenusDossier(m_File).size(), c.file.empty() ? 0u : 1u);
        fs::remove_all(m_Projet);
        fs::remove_all(m_File);
        fs::create_directories(m_Projet);
        fs::create_directories(m_File);
    }
}

// A relaunch and a give-back of the same lost calculation, from two windows: each one stopped
// before each of its calls while the other runs whole. They take the folder's lock one after the
// other and read again under it what they decided on: the calculation ends relaunched or given
// back, never given back with a queue file still naming it.
TEST_F(CalculsDelaissesTest, UneRelanceEtUneRemiseSeSuivent) {
    // A change that finds the folder's lock held gives up at once: the give-back waits no longer.
    SAttenteChangementCourte attente;
    const auto relancer = [&] {
        std::string file, raison;
        return RelancerCalculDelaisse(m_Base, m_File, file, raison) + 1;
    };
    const auto rendre = [&] {
        std::string raison, projetGarde;
        return static_cast<int>(RendreCalculDelaisse(m_Base, m_File, raison, projetGarde));
    };
    const struct {
        const char* nom;
        std::function<int()> tenue, pendant;
    } cas[] = {{"remise pendant la relance", relancer, rendre}, {"relance pendant la remise", rendre, relancer}};
    for (const auto& c : cas) {
        int relances = 0, rendus = 0;
        bool tenu = true;
        for (int k = 1; tenu; ++k) {
            SCOPED_TRACE(std::string(c.nom) + ", avant l'appel " + std::to_string(k));
            Perdre();
            const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
            TenirAuAppel(k, c.tenue, [&] { c.pendant(); }, tenu);
            bool relance = false;
            VerifierRelanceOuRendu(avant, relance);
            (relance ? relances : rendus) += 1;
            Remettre();
            if (HasFailure()) return;
        }
        EXPECT_GT(relances, 0);
        EXPECT_GT(rendus, 0);
    }
}

// A relaunch killed before each of its calls, then the project opened again: its queue file is
// named, or nothing of it is left, in the queue folder as in the project's.
TEST_F(CalculsDelaissesTest, UneRelanceTueeNeLaissePasSaFile) {
    int relances = 0;
    bool tue = true;
    for (int k = 1; tue; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        Perdre();
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
        tue = TuerAuAppel(k, [&] {
            std::string file, raison;
            RelancerCalculDelaisse(m_Base, m_File, file, raison);
        });
        std::vector<SRefusLancement> restes;
        EXPECT_TRUE(ReprendreLancements(m_Projet + "/p", m_File, restes)) << TexteRepriseImpossible(restes);
        const std::map<std::string, std::string> file = ContenusDossier(m_File);
        EXPECT_EQ(ContenusDossier(m_Projet), avant);
        if (!file.empty()) {
            EXPECT_EQ(file, (std::map<std::string, std::string>{
                                {"liste_calculs_0.txt", LigneFileAttente(m_Base, false, "0", EmpreinteTexte("donnees\n"))}}));
            ++relances;
        }
        Remettre();
        if (HasFailure()) return;
    }
    EXPECT_GT(relances, 0);
}

// One look at the calculation's files that failed read as an answer: a finished run's input as
// one that waits, kept results as still the last ones over a run that started calculating. Each
// call failing once: what nobody will take up is told right, or nothing is (none, or not known),
// and nothing is given back on a guess.
TEST_F(CalculsDelaissesTest, UnRegardQuiEchoueNeFaitRienReprendre) {
    struct Cas {
        const char* nom;
        std::map<std::string, std::string> fichiers;   // extension, text
        bool gardes;
        Delaissement attendu;
    };
    const Cas cas[] = {
        {"entree en attente", {{".dat", "donnees\n"}}, false, Delaissement::Entree},
        {"calcul fini", {{".dat", "donnees\n"}, {".log", kJournalTermine}, {".err", ""}}, false, Delaissement::Aucun},
        {"resultats gardes", {{".dat", "donnees\n"}}, true, Delaissement::Gardes},
        {"resultats gardes, moteur parti", {{".dat", "donnees\n"}, {".log", "4242\n"}}, true, Delaissement::Aucun},
    };
    for (const Cas& c : cas) {
        Remettre();
        for (const auto& [extension, texte] : c.fichiers) ASSERT_TRUE(EcrireFichierTest(m_Base + extension, texte));
        if (c.gardes) Garder();
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet);
        int appels = 0;
        {
            CInjecteurAppels compteur(Panne::UneFois, 1 << 30);
            ASSERT_EQ(CalculDelaisse(m_Base, m_File), c.attendu) << c.nom;
            appels = compteur.Appels();
        }
        for (const int erreur : {EIO, EMFILE}) {
            for (int k = 1; k <= appels; ++k) {
                SCOPED_TRACE(std::string(c.nom) + ", errno " + std::to_string(erreur) + ", appel " + std::to_string(k));
                Delaissement lu;
                {
                    CInjecteurAppels injecteur(Panne::UneFois, k, nullptr, erreur);
                    lu = CalculDelaisse(m_Base, m_File);
                }
                EXPECT_TRUE(lu == c.attendu || lu == Delaissement::Aucun || lu == Delaissement::Indetermine)
                    << static_cast<int>(lu);
                if (c.attendu != Delaissement::Gardes) {
                    std::string raison, projetGarde;
                    {
                        CInjecteurAppels injecteur(Panne::UneFois, k, nullptr, erreur);
                        EXPECT_EQ(RendreCalculDelaisse(m_Base, m_File, raison, projetGarde), Restitution::RienAGarder);
                    }
                    EXPECT_EQ(ContenusDossier(m_Projet), avant);
                }
                if (HasFailure()) return;
            }
        }
    }
}

}  // namespace
