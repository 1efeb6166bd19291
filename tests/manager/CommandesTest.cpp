// The queue's row commands: stop, move up and down, start at once, withdraw, clean; and the
// window's buttons that ask before they act. A temporary installation holds the built engine.
#include <gtest/gtest.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "manager/CGestionnaireCalculs.h"
#include "manager/TFormGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/PanneAppels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kFinJournal[] = "1234\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 1.0 seconde(s)\n";

// Polls a condition for up to a minute: on a loaded two-core machine an engine run takes a while.
bool Attendre(const std::function<bool()>& condition) {
    for (int i = 0; i < 6000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class Commandes : public ::testing::Test {
protected:
    void SetUp() override {
        m_Racine = m_Harnais.Racine();
        fs::create_directories(fs::path(m_Racine) / "etudes");
    }
    void TearDown() override {
        // An engine a failed test left running must not outlive its folder.
        for (const std::string& c : m_Moteurs)
            if (const int pid = CGestionnaireCalculs::LirePidCalcul(c + ".log"); pid > 0)
                TerminerProcessusDuProgramme(pid, m_Racine + "/solveur/acoustique/Quavix2");
    }

    std::string Calcul(const std::string& nom) const { return m_Racine + "/etudes/" + nom; }

    // A waiting calculation: its input alone.
    void EnAttente(const std::string& chemin) { ASSERT_TRUE(EcrireFichierTest(chemin + ".dat", "entree\n")); }
    void Termine(const std::string& chemin) {
        EnAttente(chemin);
        ASSERT_TRUE(EcrireFichierTest(chemin + ".log", kFinJournal));
    }

    // Starts the built engine on an input long enough to be caught running, and waits until it
    // holds its log.
    void LancerMoteurLong(CGestionnaireCalculs& g, const std::string& chemin) {
        std::string entree = LireFichierTest(HALVANE_FIXTURES "/moteur/boite.dat");
        for (const char* rayons : {" 1000 0\n", " 500 1\n"}) {
            const size_t p = entree.find(rayons);
            ASSERT_NE(p, std::string::npos);
            entree.replace(p, std::string(rayons).find(' ', 1), " 50000000");
        }
        ASSERT_TRUE(EcrireFichierTest(chemin + ".dat", entree));
        m_Moteurs.push_back(chemin);
        ASSERT_TRUE(g.LancerCalcul(chemin));
        ASSERT_TRUE(Attendre([&] { return EtatFichiersCalcul(chemin) == ETAT_EN_COURS; }));
        // The engine locks its log first and writes its pid once it has read its input: a stop
        // before that finds no process to signal.
        ASSERT_TRUE(Attendre([&] { return CGestionnaireCalculs::LirePidCalcul(chemin + ".log") > 0; }));
    }

    CHarnaisFenetre m_Harnais{SInstallationTest{.Moteurs = true}};
    std::string m_Racine;
    std::vector<std::string> m_Moteurs;
};

LigneCalcul Ligne(const std::string& chemin, const char* parallele, const char* etat,
                  const char* depart = kDepartImmediat) {
    return {chemin, parallele, depart, etat, ""};
}

// A withdrawal and the operation it starts, to its end.
int Retirer(CGestionnaireCalculs& g, int i) {
    const int retire = g.Retirer(i);
    g.AttendreOperations();
    return retire;
}

// The window once the operations its command started have ended and their results are shown.
void Finir(TFormGestionCalculs& fenetre) {
    fenetre.Gestionnaire().AttendreOperations();
    fenetre.AfficherGrille();
    fenetre.ActualiserBoutons();
}

}  // namespace

TEST_F(Commandes, StopperUnePartieEnCoursInterromptTouteLaCalculation) {
    // Part 2 of three runs; part 1 has finished and part 3 waits.
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    const std::string base = Calcul("salle");
    Termine(base + "_1");
    EnAttente(base + "_3");
    g.Lignes() = {Ligne(base + "_1", "O", kEtatOK), Ligne(base + "_2", "O", kEtatEnAttente),
                  Ligne(base + "_3", "O", kEtatEnAttente, "01/01/2099 10:00")};
    LancerMoteurLong(g, base + "_2");
    g.ActualiserEtats();
    ASSERT_EQ(g.Lignes()[1].Etat, kEtatEnCours);
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(2);
    fenetre.ActualiserBoutons();
    EXPECT_TRUE(fenetre.ButtonStopper->isEnabled());

    // "No" leaves the engine running.
    const size_t avant = services.Messages().size();
    services.Script().AjouterReponse(IDNO);
    fenetre.ButtonStopperClick();
    ASSERT_EQ(services.Messages().size(), avant + 1);
    const auto& question = services.Messages().back();
    EXPECT_EQ(question.Texte, "Etes-vous s\xFBr de vouloir interrompre le calcul " + base + "_2 ?");
    EXPECT_EQ(question.Titre, "Confirmation");
    EXPECT_EQ(question.Type, TypeMessage::Question);
    EXPECT_EQ(question.Boutons, MB_YESNO);
    EXPECT_EQ(EtatFichiersCalcul(base + "_2"), ETAT_EN_COURS);

    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonStopperClick();
    EXPECT_EQ(g.Lignes()[0].Etat, kEtatInterrompu);
    EXPECT_EQ(g.Lignes()[2].Etat, kEtatInterrompu);
    ASSERT_TRUE(Attendre([&] { return EtatFichiersCalcul(base + "_2") != ETAT_EN_COURS; }));
    fenetre.TimerScrutationTimer();
    EXPECT_EQ(g.Lignes()[1].Etat, kEtatInterrompu);
    EXPECT_EQ(fenetre.StringGridCalculs->item(2, 3)->text().toStdString(), "Interrompu !");
    // Part 3 is never started, and nothing is consolidated.
    EXPECT_FALSE(fs::exists(base + "_3.log"));
    EXPECT_FALSE(fs::exists(base + ".log"));
}

TEST_F(Commandes, StopperRefuseUnPidQuiNestPasLeMoteur) {
    // A log whose first line names another program's process: that process must survive.
    CGestionnaireCalculs g;
    const std::string calcul = Calcul("etranger");
    EnAttente(calcul);
    const std::optional<pid_t> autre = DemarrerProcessus({"sleep", "30"});
    ASSERT_TRUE(autre);
    FILE* journal = OuvrirJournalVerrouille(calcul + ".log");
    ASSERT_NE(journal, nullptr);
    std::fprintf(journal, "%d\nSource # 1 \n", static_cast<int>(*autre));
    std::fflush(journal);
    g.Lignes() = {Ligne(calcul, "N", kEtatEnCours)};

    EXPECT_EQ(CGestionnaireCalculs::LirePidCalcul(calcul + ".log"), *autre);
    EXPECT_EQ(g.Stopper(0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(kill(*autre, 0), 0) << "a process that is not the engine was signalled";
    g.ActualiserEtats();
    EXPECT_EQ(g.Lignes()[0].Etat, kEtatEnCours);

    std::fclose(journal);
    kill(*autre, SIGKILL);
    AttendreProcessus(*autre);
}

// Every first line a launch reads as its engine's pid is one here too, ten digits included; one
// no process can have is told apart from none. A link is never followed, whatever it leads to.
TEST_F(Commandes, LirePidCalcul) {
    const std::string log = Calcul("pid.log"), autre = Calcul("autre.log");
    struct Cas {
        const char* nom;
        const char* contenu;  // null: no file
        int pid;
        bool lien = false;    // the log is a link to a file with that content
    };
    const Cas cas[] = {
        {"pid puis journal", "4321\nTemps 1 0.0\n", 4321},
        {"fin de ligne Windows", "4321\r\n", 4321},
        {"dix chiffres", "1234567890\n", 1234567890},
        {"dix chiffres, plus qu'un pid", "9999999999\n", -1},
        {"zero", "0\n", -1},
        {"fichier absent", nullptr, 0},
        {"fichier vide", "", 0},
        {"pas un nombre", "abc\n", 0},
        {"negatif", "-1\n", 0},
        {"trop long pour un pid", "99999999999\n", 0},
        {"lien vers un journal", "4321\n", 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove(log);
        if (c.contenu) {
            ASSERT_TRUE(EcrireFichierTest(c.lien ? autre : log, c.contenu));
        }
        if (c.lien) fs::create_symlink(autre, log);
        EXPECT_EQ(CGestionnaireCalculs::LirePidCalcul(log), c.pid);
    }
}

TEST_F(Commandes, MonterDescendreImmediatRetirerNettoyer) {
    const char* kDiffere = "01/01/2099 10:00";
    auto file = [&] {
        std::vector<LigneCalcul> l = {Ligne(Calcul("a"), "N", kEtatEnAttente), Ligne(Calcul("c"), "N", kEtatOK),
                                      Ligne(Calcul("d"), "N", kEtatEnCours), Ligne(Calcul("e"), "N", kEtatInconnu),
                                      Ligne(Calcul("b"), "N", kEtatEnAttente, kDiffere)};
        return l;
    };
    auto noms = [](const CGestionnaireCalculs& g) {
        std::string s;
        for (const LigneCalcul& l : g.Lignes()) s += l.Chemin.substr(l.Chemin.rfind('/') + 1);
        return s;
    };
    using Commande = std::function<int(CGestionnaireCalculs&)>;
    struct Cas {
        const char* nom;
        Commande commande;
        int resultat;
        const char* ordre;
    };
    const Cas cas[] = {
        {"monter la premiere ligne", [](auto& g) { return g.Monter(0); }, -1, "acdeb"},
        {"monter la derniere", [](auto& g) { return g.Monter(4); }, 1, "acdbe"},
        {"monter une ligne terminee", [](auto& g) { return g.Monter(1); }, -1, "acdeb"},
        {"descendre la premiere", [](auto& g) { return g.Descendre(0); }, 1, "cadeb"},
        {"descendre la derniere", [](auto& g) { return g.Descendre(4); }, -1, "acdeb"},
        {"descendre une ligne en cours", [](auto& g) { return g.Descendre(2); }, -1, "acdeb"},
        {"immediat d'un depart differe", [](auto& g) { return g.Immediat(4); }, 1, "acdeb"},
        {"immediat deja immediat", [](auto& g) { return g.Immediat(0); }, -1, "acdeb"},
        {"immediat d'une ligne terminee", [](auto& g) { return g.Immediat(1); }, -1, "acdeb"},
        {"retirer une ligne en attente", [](auto& g) { return Retirer(g, 0); }, 1, "cdeb"},
        {"retirer une ligne en cours", [](auto& g) { return g.Retirer(2); }, -1, "acdeb"},
        {"retirer hors de la file", [](auto& g) { return g.Retirer(5); }, -1, "acdeb"},
        {"nettoyer: OK et Inconnu partent", [](auto& g) { return g.Nettoyer(); }, 2, "adb"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EnAttente(Calcul("a"));
        EnAttente(Calcul("b"));
        CGestionnaireCalculs g;
        g.Lignes() = file();
        EXPECT_EQ(c.commande(g), c.resultat);
        EXPECT_EQ(noms(g), c.ordre);
    }

    // What each command left behind beyond the order.
    CGestionnaireCalculs g;
    g.Lignes() = file();
    ASSERT_EQ(g.Immediat(4), 1);
    EXPECT_EQ(g.Lignes()[4].Depart, kDepartImmediat);
    ASSERT_EQ(Retirer(g, 0), 1);
    EXPECT_FALSE(fs::exists(Calcul("a.dat")));
    EXPECT_TRUE(fs::exists(Calcul("b.dat")));
    // A whole calculation whose files no longer read as waiting is left alone.
    g.Lignes() = file();
    EXPECT_EQ(g.Retirer(0), -1);
    EXPECT_EQ(noms(g), "acdeb");
    ASSERT_EQ(g.Nettoyer(), 2);
    EXPECT_TRUE(fs::exists(Calcul("b.dat"))) << "cleaning deletes no file";

    // Buttons follow the selected row.
    using B = CGestionnaireCalculs::SBoutonsLignes;
    g.Lignes() = file();
    EXPECT_EQ(g.BoutonsActifs(0), (B{false, false, true, false, true, true}));
    EXPECT_EQ(g.BoutonsActifs(2), (B{true, false, false, false, false, true}));
    EXPECT_EQ(g.BoutonsActifs(4), (B{false, true, false, true, true, true}));
    g.Lignes() = {Ligne(Calcul("a"), "N", kEtatEnAttente)};
    EXPECT_EQ(g.BoutonsActifs(0), (B{false, false, false, false, true, false}));
}

TEST_F(Commandes, RetirerUnCalculParalleleParLaFenetre) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    const std::string base = Calcul("hall");
    EnAttente(base + "_1");
    Termine(base + "_2");
    g.Lignes() = {Ligne(base + "_1", "O", kEtatEnAttente), Ligne(base + "_2", "O", kEtatEnCours)};
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(1);

    // Another part runs: refused, the message saying how to withdraw it; nothing changes.
    size_t avant = services.Messages().size();
    fenetre.ButtonRetirerClick();
    ASSERT_EQ(services.Messages().size(), avant + 1);
    EXPECT_EQ(services.Messages().back().Texte,
              "Action interdite car une partie de ce calcul est en cours : arr\xEAtez-la d'abord (bouton Stopper), puis "
              "retirez le calcul (bouton Retirer).");
    EXPECT_EQ(g.Lignes().size(), 2u);
    EXPECT_TRUE(fs::exists(base + "_2.log"));

    // Every part waiting: "No" keeps everything, "Yes" removes every part row and every file.
    fs::remove(base + "_2.log");
    g.Lignes()[1].Etat = kEtatEnAttente;
    g.Lignes().push_back(Ligne(Calcul("autre"), "N", kEtatEnAttente));
    g.Lignes().insert(g.Lignes().begin(), Ligne(Calcul("autre_1"), "O", kEtatEnAttente));
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(2);
    services.Script().AjouterReponse(IDNO);
    fenetre.ButtonRetirerClick();
    EXPECT_EQ(g.Lignes().size(), 4u);
    EXPECT_EQ(services.Messages().back().Texte, "Etes-vous s\xFBr de vouloir retirer le calcul " + base + "_1 ?");
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    Finir(fenetre);
    ASSERT_EQ(g.Lignes().size(), 2u);
    EXPECT_EQ(g.Lignes()[0].Chemin, Calcul("autre_1"));
    EXPECT_EQ(g.Lignes()[1].Chemin, Calcul("autre"));
    EXPECT_FALSE(fs::exists(base + "_1.dat"));
    EXPECT_FALSE(fs::exists(base + "_2.dat"));

    // Withdrawing the only row leaves an empty queue of two grid rows.
    EnAttente(Calcul("seul"));
    g.Lignes() = {Ligne(Calcul("seul"), "N", kEtatEnAttente)};
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(1);
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    Finir(fenetre);
    EXPECT_TRUE(g.Lignes().empty());
    EXPECT_EQ(fenetre.StringGridCalculs->rowCount(), 2);
    EXPECT_FALSE(fs::exists(Calcul("seul.dat")));
}

// A part of a split calculation ended in error: the manager went on starting the others, which
// could never be consolidated, and refused to withdraw it. Now, with the real engine, the other
// parts wait, the red line says why and how to withdraw it, whole; "Retirer" on a waiting part
// takes every row away with the calculation's files.
TEST_F(Commandes, PartieEnErreurDiteSurLaLigneRougeEtCalculRetire_Lisible) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    fenetre.show();
    fenetre.EditNbCalculParallele->setText("1");
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    const std::string base = Calcul("hall_propa");
    ASSERT_TRUE(EcrireFichierTest(base + "_1.dat", "pas une entree\n"));
    EnAttente(base + "_2");
    EnAttente(base + "_3");
    g.Lignes() = {Ligne(base + "_1", "O", kEtatEnAttente), Ligne(base + "_2", "O", kEtatEnAttente),
                  Ligne(base + "_3", "O", kEtatEnAttente)};
    ASSERT_TRUE(Attendre([&] {
        fenetre.TimerScrutationTimer();
        return g.Lignes()[0].Etat == kEtatNOK;
    }));
    for (int i = 0; i < 3; ++i) fenetre.TimerScrutationTimer();
    EXPECT_EQ(g.NombreCalculsEnCours(), 0);
    EXPECT_FALSE(fs::exists(base + "_2.log"));
    EXPECT_FALSE(fs::exists(base + "_3.log"));
    EXPECT_TRUE(fenetre.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(fenetre.LabelErreurEtat->text()),
              Texte("GC_PARTIE_EN_ERREUR", std::string("1"), TexteDeChemin(base)) + Texte("GC_PARTIES_NON_LANCEES"));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});

    fenetre.SelectionnerLigne(2);
    fenetre.ActualiserBoutons();
    EXPECT_TRUE(fenetre.ButtonRetirer->isEnabled());
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    Finir(fenetre);
    fenetre.TimerScrutationTimer();
    EXPECT_TRUE(g.Lignes().empty());
    for (const char* partie : {"_1", "_2", "_3"}) EXPECT_FALSE(fs::exists(base + partie + ".dat")) << partie;
    EXPECT_FALSE(fenetre.LabelErreurEtat->isVisible());
    fenetre.close();
}

// The "Fermer" question says the waiting calculations will not be started, yet the scans went on
// behind it and started one. Now nothing starts while it waits; on "No" the scans go on.
TEST_F(Commandes, RienNeDemarrePendantLaQuestionDeFermer) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    fenetre.show();
    const std::string calcul = Calcul("a");
    EnAttente(calcul);
    fenetre.Gestionnaire().Lignes() = {Ligne(calcul, "N", kEtatEnAttente)};
    fenetre.AfficherGrille();
    const auto boucler = [](const std::function<bool()>& fin, int millisecondes) {
        QElapsedTimer duree;
        duree.start();
        while (!fin() && duree.elapsed() < millisecondes) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fin();
    };
    const auto demarre = [&] { return fs::exists(calcul + ".log") || fenetre.Gestionnaire().NombreCalculsEnCours() > 0; };
    bool demarrePendant = true;
    // While the question waits, the events of more than two scan periods are handled.
    services.Script().AjouterReponse(IDNO, [&] { demarrePendant = boucler(demarre, 2500); });
    fenetre.ButtonFermerClick();
    EXPECT_FALSE(demarrePendant);
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(fenetre.TimerScrutation->isActive());
    EXPECT_TRUE(boucler(demarre, 60000)) << "the scans go on after No";
    fenetre.Gestionnaire().Lignes().clear();
    fenetre.close();
}

// The window after a withdrawal that did not go through: refused while the state file cannot be
// written, the red line saying why. A withdrawal that only a person can unblock (here the rights
// to rename refused) had no button on its row and was tried at every scan: its row says why and
// what to do, and "Retirer" gives it up once asked, the files left as they are and the row saying
// where; the row is then cleaned like any finished one.
TEST_F(Commandes, RetraitRefuseOuBloqueParLaFenetre) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    const std::string p = Calcul("hall"), etat = m_Racine + "/solveur/acoustique/GestionCalculs.ini";
    EnAttente(p);
    fs::create_directory(DossierResultatsPrecedents(p));
    ASSERT_TRUE(EcrireFichierTest(DossierResultatsPrecedents(p) + "/hall.res", "ancien\n"));
    g.Lignes() = {Ligne(p, "N", kEtatEnAttente)};
    fs::create_directory(etat);
    g.ConserverEtat(etat, "1");
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(1);
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    EXPECT_EQ(g.Lignes()[0].Etat, kEtatEnAttente);
    EXPECT_FALSE(fenetre.LabelErreurEtat->isHidden());
    EXPECT_NE(fenetre.LabelErreurEtat->text().toStdString().find(etat), std::string::npos);

    fs::remove(etat);
    {
        CInjecteurAppels panne(Panne::ToutesEnsuite, 1, "rename", EACCES);
        services.Script().AjouterReponse(IDYES);
        fenetre.ButtonRetirerClick();
        Finir(fenetre);
    }
    ASSERT_EQ(g.Lignes().size(), 1u);
    EXPECT_EQ(fenetre.StringGridCalculs->item(1, 3)->text().toStdString(), kEtatInterrompu);
    const std::string bloque = g.Lignes()[0].Message;
    EXPECT_EQ(bloque.rfind(Texte("GC_RETRAIT_RENDRE"), 0), 0u) << bloque;
    EXPECT_NE(bloque.find(RaisonErreurSysteme(EACCES)), std::string::npos) << bloque;
    EXPECT_NE(bloque.find("Retirer"), std::string::npos) << bloque;
    EXPECT_EQ(fenetre.LigneSelectionnee(), 1);
    EXPECT_TRUE(fenetre.ButtonRetirer->isEnabled());
    EXPECT_FALSE(fenetre.ButtonNettoyer->isEnabled());

    const std::map<std::string, std::string> avant = ContenusDossier(m_Racine + "/etudes");
    services.Script().AjouterReponse(IDNO);
    fenetre.ButtonRetirerClick();
    EXPECT_EQ(services.Messages().back().Texte, Texte("GC_ABANDONNER_RETRAIT", p));
    EXPECT_TRUE(CGestionnaireCalculs::RetraitEnCours(g.Lignes()[0]));
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    ASSERT_EQ(g.Lignes().size(), 1u);
    EXPECT_FALSE(CGestionnaireCalculs::RetraitEnCours(g.Lignes()[0]));
    EXPECT_EQ(g.Lignes()[0].Etat, kEtatInterrompu);
    const std::string abandon = g.Lignes()[0].Message;
    EXPECT_NE(abandon.find(m_Racine + "/etudes"), std::string::npos) << abandon;
    EXPECT_NE(abandon.find(DossierResultatsPrecedents(p)), std::string::npos) << abandon;
    EXPECT_EQ(ContenusDossier(m_Racine + "/etudes"), avant);
    EXPECT_FALSE(fenetre.ButtonRetirer->isEnabled());
    EXPECT_TRUE(fenetre.ButtonNettoyer->isEnabled());
    fenetre.TimerScrutationTimer();
    g.AttendreOperations();
    EXPECT_EQ(ContenusDossier(m_Racine + "/etudes"), avant) << "given up, it is not tried again";
    // Shown, the window reads its state file again.
    fenetre.show();
    CHarnaisFenetre::LaisserAgir();
    EXPECT_EQ(DepuisQ(fenetre.StringGridCalculs->item(1, 4)->text()), abandon);
    CHarnaisFenetre::Capturer(fenetre, "gestion-retrait-abandonne");
}

// A give-back ran on the window's thread, after a second take-up of the folder's leftovers: a slow
// folder froze the window until it ended. It runs on a thread of its own, with one take-up: the
// window answers meanwhile (a timer fires while the give-back is held), its row says it is under
// way, a scan starts no second change of the calculation, and closing the window waits for it
// to end before the state is written.
TEST_F(Commandes, LaFenetreRepondPendantUnRetraitLent) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    const std::string p = Calcul("hall");
    EnAttente(p);
    fs::create_directory(DossierResultatsPrecedents(p));
    ASSERT_TRUE(EcrireFichierTest(DossierResultatsPrecedents(p) + "/hall.res", "ancien\n"));
    g.Lignes() = {Ligne(p, "N", kEtatEnAttente)};
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(1);

    // The give-back's first move waits for the window's timer, its second for the window's close.
    std::atomic<bool> minuterie = false, fermeture = false;
    std::atomic<int> verrous = 0, deplacements = 0;
    std::atomic<bool> minuterieVue = false, fermetureVue = false;
    const auto attendre = [](const std::atomic<bool>& signal) {
        for (int i = 0; i < 500 && !signal; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return signal.load();
    };
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "flock") == 0 && chemin == kNomVerrouDossier) ++verrous;
        if (std::strcmp(appel, "rename") != 0) return 0;
        const int n = ++deplacements;
        if (n == 1) minuterieVue = attendre(minuterie);
        if (n == 2) fermetureVue = attendre(fermeture);
        return 0;
    });
    QTimer::singleShot(0, &fenetre, [&] { minuterie = true; });
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonRetirerClick();
    EXPECT_EQ(g.Lignes()[0].Message, Texte("GC_RETRAIT_RENDRE") + Texte("GC_RETRAIT_EN_COURS"));
    EXPECT_EQ(DepuisQ(fenetre.StringGridCalculs->item(1, 4)->text()), g.Lignes()[0].Message);
    EXPECT_TRUE(Attendre([&] {
        QCoreApplication::processEvents();
        return deplacements >= 2;
    }));
    EXPECT_TRUE(minuterieVue);
    fenetre.TimerScrutationTimer();
    EXPECT_TRUE(g.OperationsEnCours());
    EXPECT_EQ(verrous, 1);

    QTimer::singleShot(50, &fenetre, [&] { fermeture = true; });
    fenetre.FormClose();
    EXPECT_TRUE(fermetureVue) << "the close waited for the give-back, the window's events going on";
    EXPECT_FALSE(g.OperationsEnCours());
    DefinirPanneAppelsFichiers({});
    EXPECT_TRUE(g.Lignes().empty());
    EXPECT_EQ(ContenusDossier(m_Racine + "/etudes"), (std::map<std::string, std::string>{{"hall.res", "ancien\n"}}));
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
    EXPECT_TRUE(lues.empty());
}

TEST_F(Commandes, NettoyerParLaFenetreGardeLesCalculsVivants) {
    CServicesScriptesTest services;
    TFormGestionCalculs fenetre(nullptr, false);
    CGestionnaireCalculs& g = fenetre.Gestionnaire();
    g.Lignes() = {Ligne(Calcul("ok"), "N", kEtatOK), Ligne(Calcul("marche"), "N", kEtatEnCours),
                  Ligne(Calcul("perdu"), "N", kEtatInconnu)};
    fenetre.AfficherGrille();
    services.Script().AjouterReponse(IDNO);
    fenetre.ButtonNettoyerClick();
    EXPECT_EQ(services.Messages().back().Texte, "Etes-vous s\xFBr de vouloir nettoyer les calculs termin\xE9s ?");
    EXPECT_EQ(g.Lignes().size(), 3u);
    services.Script().AjouterReponse(IDYES);
    fenetre.ButtonNettoyerClick();
    ASSERT_EQ(g.Lignes().size(), 1u);
    EXPECT_EQ(g.Lignes()[0].Chemin, Calcul("marche"));
    EXPECT_EQ(fenetre.StringGridCalculs->item(1, 0)->text().toStdString(), Calcul("marche"));

    // Monter and Descendre keep the moved row selected.
    g.Lignes() = {Ligne(Calcul("x"), "N", kEtatEnCours), Ligne(Calcul("y"), "N", kEtatEnAttente)};
    fenetre.AfficherGrille();
    fenetre.SelectionnerLigne(2);
    fenetre.ButtonMonterClick();
    EXPECT_EQ(g.Lignes()[0].Chemin, Calcul("y"));
    EXPECT_EQ(fenetre.LigneSelectionnee(), 1);
    EXPECT_FALSE(fenetre.ButtonMonter->isEnabled());
    fenetre.ButtonDescendreClick();
    EXPECT_EQ(g.Lignes()[1].Chemin, Calcul("y"));
    EXPECT_EQ(fenetre.LigneSelectionnee(), 2);
}
