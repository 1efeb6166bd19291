#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/EtatCalcul.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"
#include "support/CalculsTest.h"
#include "support/DossierTemporaire.h"
#include "support/Fourche.h"
#include "support/PanneAppels.h"

namespace fs = std::filesystem;

namespace {

const char* const kFin = "Temps \xE9" "coul\xE9 : 12.5 s\r\n";

// A child process that holds a ".log" as a running engine does, until it is killed.
class MoteurEnCours {
public:
    explicit MoteurEnCours(const std::string& cheminLog) {
        int tube[2];
        if (pipe(tube) != 0) return;
        m_Pid = ForkerSansFilsDeQt();
        if (m_Pid == 0) {
            close(tube[0]);
            char pret = '0';
            if (FILE* log = OuvrirJournalVerrouille(cheminLog)) {
                std::fputs("4242\n", log);  // the pid line, no end line
                std::fflush(log);
                pret = '1';
            }
            if (write(tube[1], &pret, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(tube[1]);
        char pret = '0';
        m_Pret = m_Pid > 0 && read(tube[0], &pret, 1) == 1 && pret == '1';
        close(tube[0]);
    }
    ~MoteurEnCours() { Tuer(); }
    MoteurEnCours(const MoteurEnCours&) = delete;
    MoteurEnCours& operator=(const MoteurEnCours&) = delete;

    bool Pret() const { return m_Pret; }
    // As an engine that crashes: the kernel drops its lock.
    void Tuer() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
    bool m_Pret = false;
};

class EtatCalculTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_Temporaire.Chemin().empty());
        m_Dossier = m_Temporaire.Texte();
        m_Base = m_Dossier + "/projet_propa";
    }

    static void Ecrire(const std::string& chemin, const std::string& contenu) {
        std::ofstream(chemin, std::ios::binary) << contenu;
    }

    // The files an engine run leaves in that state.
    static void Preparer(const std::string& chemin, CodeEtatCalcul etat) {
        Ecrire(chemin + ".dat", "donnees\n");
        if (etat == ETAT_EN_ATTENTE) return;
        if (etat == ETAT_TERMINE) {
            Ecrire(chemin + ".log", std::string("4242\r\nCalcul\r\n") + kFin);
            Ecrire(chemin + ".err", "");
            for (const char* ext : {".cel", ".coh", ".pln", ".res", ".sou"}) Ecrire(chemin + ext, "1\n");
            return;
        }
        Ecrire(chemin + ".log", "4242\r\n");
        if (etat == ETAT_ERREUR) Ecrire(chemin + ".err", "Erreur 12\n");
    }

    std::string Partie(int n) const { return m_Base + "_" + std::to_string(n); }

    std::set<std::string> Fichiers() const {
        std::set<std::string> noms;
        for (const auto& entree : fs::directory_iterator(m_Dossier)) noms.insert(entree.path().filename().string());
        return noms;
    }

    // The calculation's files by name, and the log an engine holds (empty when none).
    std::pair<std::set<std::string>, std::string> FichiersEtJournalTenu() const {
        std::vector<std::string> chemins;
        std::string tenu;
        EXPECT_EQ(ListerFichiersCalcul(m_Base, chemins, tenu), 0);
        std::set<std::string> noms;
        for (const std::string& chemin : chemins) noms.insert(fs::path(chemin).filename().string());
        return {noms, tenu};
    }

    CDossierTemporaire m_Temporaire{"etat"};
    std::string m_Dossier, m_Base;
};

TEST_F(EtatCalculTest, EtatDUnCalculSelonSesFichiers) {
    struct Cas { const char* nom; std::map<std::string, std::string> fichiers; CodeEtatCalcul etat; };
    const std::string fin = std::string("4242\n") + kFin;
    const Cas cas[] = {
        {"aucun fichier", {}, ETAT_ABSENT},
        {"donnees seules", {{".dat", ""}}, ETAT_EN_ATTENTE},
        {"fin de calcul", {{".dat", ""}, {".log", fin}}, ETAT_TERMINE},
        {"fin de calcul malgre des erreurs", {{".dat", ""}, {".log", fin}, {".err", "Erreur\n"}}, ETAT_TERMINE},
        {"interrompu sans erreurs", {{".dat", ""}, {".log", "4242\n"}}, ETAT_INTERROMPU},
        {"interrompu, erreurs vides", {{".dat", ""}, {".log", "4242\n"}, {".err", ""}}, ETAT_INTERROMPU},
        {"erreur", {{".dat", ""}, {".log", "4242\n"}, {".err", "Erreur\n"}}, ETAT_ERREUR},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = m_Dossier + "/" + std::to_string(&c - cas);
        for (const auto& [extension, contenu] : c.fichiers) Ecrire(chemin + extension, contenu);
        EXPECT_EQ(EtatFichiersCalcul(chemin), c.etat);
        EXPECT_EQ(EtatCalcul(chemin), c.etat);
    }
}

TEST_F(EtatCalculTest, LigneTempsEcouleCherchePartoutDansLeJournal) {
    const std::string log = m_Dossier + "/calcul.log";
    EXPECT_EQ(LigneTempsEcoule(log), "");  // no file

    Ecrire(log, std::string(700, '-') + "\n" + "Temps ecoule sans accents\n" + kFin + "Apres\n");
    EXPECT_EQ(LigneTempsEcoule(log), kFin);  // with its line end

    // The end line as the last line, without a line end; a long line before it is read in pieces.
    Ecrire(log, std::string(1500, 'x') + "\nTemps \xE9" "coul\xE9 : 3 s");
    EXPECT_EQ(LigneTempsEcoule(log), "Temps \xE9" "coul\xE9 : 3 s");

    Ecrire(log, "4242\nCalcul en cours\n");
    EXPECT_EQ(LigneTempsEcoule(log), "");
}

// The log is read from its own file: a link to another run's finished log says nothing of this
// run, which would otherwise read as finished with the other's results.
TEST_F(EtatCalculTest, UnJournalQuiEstUnLienNeSeLitPas) {
    const std::string autre = m_Dossier + "/autre.log";
    Ecrire(autre, std::string("4242\r\n") + kFin);
    struct Cas {
        const char* nom;
        const char* journal;   // the log's content, or null for a link to the finished `autre`
        CodeEtatCalcul etat;
        std::string premiere, fin;
        std::optional<std::string> derniere;
    };
    const Cas cas[] = {
        {"journal fini", "4242\r\nCalcul\r\nTemps \xE9" "coul\xE9 : 12.5 s\r\n", ETAT_TERMINE, "4242", kFin,
         "Temps \xE9" "coul\xE9 : 12.5 s"},
        {"journal inacheve", "4242\r\nCalcul\r\n", ETAT_INTERROMPU, "4242", "", "Calcul"},
        {"lien vers un journal fini", nullptr, ETAT_INTERROMPU, "", "", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = m_Dossier + "/" + std::to_string(&c - cas);
        Ecrire(chemin + ".dat", "donnees\n");
        if (c.journal) Ecrire(chemin + ".log", c.journal);
        else fs::create_symlink(autre, chemin + ".log");
        const SJournalMoteur journal = LireJournalMoteur(chemin + ".log");
        EXPECT_EQ(journal.Premiere, c.premiere);
        EXPECT_EQ(journal.Fin, c.fin);
        EXPECT_EQ(journal.Derniere, c.derniere);
        EXPECT_EQ(LigneTempsEcoule(chemin + ".log"), c.fin);
        EXPECT_EQ(EtatFichiersCalcul(chemin), c.etat);
    }
}

// The last line, a running engine's progress, is its first 511 characters, without its end; the
// rest of a longer line is never read as a line of its own.
TEST_F(EtatCalculTest, DerniereLigneDuJournalBornee) {
    const std::string log = m_Dossier + "/calcul.log", x511(511, 'x');
    struct Cas {
        const char* nom;
        std::string journal;
        std::optional<std::string> derniere;
        std::string premiere = "4242";
    };
    const Cas cas[] = {
        {"vide", "", std::nullopt, ""},
        {"progression", "4242\nTemps restant 2 s\r\nTemps restant 1 s\r\n", "Temps restant 1 s"},
        {"sans fin de ligne", "4242\nTemps restant 1 s", "Temps restant 1 s"},
        {"ligne vide", "4242\n\n", ""},
        {"longue", "4242\n" + std::string(1500, 'x') + "\n", x511},
        {"longue sans fin de ligne", "4242\n" + std::string(1500, 'x'), x511},
        {"511 caracteres et sa fin", "4242\n" + x511 + "\r\n", x511},
        {"longue puis courte", std::string(1500, 'x') + "\n" + "fin\n", "fin", x511},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(log, c.journal);
        const SJournalMoteur journal = LireJournalMoteur(log);
        EXPECT_EQ(journal.Derniere, c.derniere);
        EXPECT_EQ(journal.Premiere, c.premiere);
    }
}

TEST_F(EtatCalculTest, JournalVerrouilleParLeMoteurEnCours) {
    Preparer(m_Base, ETAT_EN_ATTENTE);
    Ecrire(m_Base + ".res", "partiel\n");
    {
        MoteurEnCours moteur(m_Base + ".log");
        ASSERT_TRUE(moteur.Pret());
        EXPECT_EQ(EtatFichiersCalcul(m_Base), ETAT_EN_COURS);
        EXPECT_EQ(EtatCalcul(m_Base), ETAT_EN_COURS);

        // A change of the calculation's files is refused while an engine holds its log: it would
        // lose its input and log under it.
        const std::set<std::string> fichiers = {"projet_propa.dat", "projet_propa.log", "projet_propa.res"};
        EXPECT_EQ(FichiersEtJournalTenu(), std::make_pair(fichiers, m_Base + ".log"));

        moteur.Tuer();
        EXPECT_EQ(FichiersEtJournalTenu().second, "");
        EXPECT_EQ(EtatCalcul(m_Base), ETAT_INTERROMPU);
        Ecrire(m_Base + ".err", "Erreur 3\n");
        EXPECT_EQ(EtatCalcul(m_Base), ETAT_ERREUR);
    }
    EffacerCalculTest(m_Base);
    EXPECT_TRUE(Fichiers().empty());
    EXPECT_EQ(EtatCalcul(m_Base), ETAT_ABSENT);
}

TEST_F(EtatCalculTest, CalculDecoupeEtatDesParties) {
    struct Cas { const char* nom; std::map<int, CodeEtatCalcul> parties; CodeEtatCalcul etat; };
    const Cas cas[] = {
        {"aucune partie", {}, ETAT_ABSENT},
        {"toutes en attente", {{1, ETAT_EN_ATTENTE}, {2, ETAT_EN_ATTENTE}}, ETAT_EN_ATTENTE},
        {"deux finies, une en attente", {{1, ETAT_TERMINE}, {2, ETAT_TERMINE}, {3, ETAT_EN_ATTENTE}}, ETAT_MIXTE},
        {"toutes finies", {{1, ETAT_TERMINE}, {2, ETAT_TERMINE}, {3, ETAT_TERMINE}}, ETAT_TERMINE},
        {"la premiere en erreur decide", {{1, ETAT_ERREUR}, {2, ETAT_INTERROMPU}}, ETAT_ERREUR},
        {"une erreur apres des finies", {{1, ETAT_TERMINE}, {2, ETAT_TERMINE}, {3, ETAT_INTERROMPU}}, ETAT_INTERROMPU},
        {"rien apres une partie absente", {{1, ETAT_TERMINE}, {2, ETAT_TERMINE}, {4, ETAT_INTERROMPU}}, ETAT_TERMINE},
        {"pas de partie 1", {{2, ETAT_TERMINE}}, ETAT_ABSENT},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& [n, etat] : c.parties) Preparer(Partie(n), etat);
        EXPECT_EQ(EtatCalcul(m_Base), c.etat);
        EffacerCalculTest(m_Base);
        EXPECT_TRUE(Fichiers().empty());
    }
}

// Whether any input still waits, whatever the calculation as a whole reads as: a split one with
// parts finished, in error or interrupted beside a waiting one, or past a part deleted by hand.
TEST_F(EtatCalculTest, UneEntreeAttendDansUnePartieQuelconque) {
    struct Cas { const char* nom; std::map<int, CodeEtatCalcul> parties; bool attend; };
    const Cas cas[] = {
        {"aucun fichier", {}, false},
        {"entier en attente", {{0, ETAT_EN_ATTENTE}}, true},
        {"entier fini", {{0, ETAT_TERMINE}}, false},
        {"entier en erreur", {{0, ETAT_ERREUR}}, false},
        {"toutes les parties en attente", {{1, ETAT_EN_ATTENTE}, {2, ETAT_EN_ATTENTE}}, true},
        {"une finie, les autres en attente", {{1, ETAT_TERMINE}, {2, ETAT_EN_ATTENTE}, {3, ETAT_EN_ATTENTE}}, true},
        {"une en erreur, une en attente", {{1, ETAT_ERREUR}, {2, ETAT_EN_ATTENTE}}, true},
        {"une interrompue, une en attente", {{1, ETAT_TERMINE}, {2, ETAT_INTERROMPU}, {3, ETAT_EN_ATTENTE}}, true},
        {"en attente apres une partie absente", {{1, ETAT_TERMINE}, {3, ETAT_EN_ATTENTE}}, true},
        {"plus rien n'attend", {{1, ETAT_TERMINE}, {2, ETAT_ERREUR}, {3, ETAT_INTERROMPU}}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& [n, etat] : c.parties) Preparer(n == 0 ? m_Base : Partie(n), etat);
        EXPECT_EQ(EntreeEnAttente(m_Base), c.attend);
        EffacerCalculTest(m_Base);
        ASSERT_TRUE(Fichiers().empty());
    }
}

TEST_F(EtatCalculTest, DonneesDeLaBaseMasquentLesParties) {
    Preparer(m_Base, ETAT_EN_ATTENTE);
    Preparer(Partie(1), ETAT_INTERROMPU);
    EXPECT_EQ(EtatCalcul(m_Base), ETAT_EN_ATTENTE);
    Preparer(m_Base, ETAT_TERMINE);
    EXPECT_EQ(EtatCalcul(m_Base), ETAT_TERMINE);
}

TEST_F(EtatCalculTest, PartieEnCoursApresUnePartieInterrompue) {
    Preparer(Partie(1), ETAT_INTERROMPU);
    Preparer(Partie(2), ETAT_EN_ATTENTE);
    MoteurEnCours moteur(Partie(2) + ".log");
    ASSERT_TRUE(moteur.Pret());
    // A part at work makes the calculation running, whatever an earlier part became: a launch
    // must wait for its engine.
    EXPECT_EQ(EtatCalcul(m_Base), ETAT_EN_COURS);

    Preparer(Partie(1), ETAT_TERMINE);
    EXPECT_EQ(EtatCalcul(m_Base), ETAT_EN_COURS);

    // The part's engine holds its log: no change of the calculation's files may be made.
    EXPECT_EQ(FichiersEtJournalTenu().second, Partie(2) + ".log");
}

TEST_F(EtatCalculTest, FichiersDeToutesLesPartiesMalgreUnTrou) {
    // Counting up from 1 would stop at the missing part 3 and leave parts 4 and 12 out.
    Preparer(m_Base, ETAT_TERMINE);
    for (int n : {1, 2, 4}) Preparer(Partie(n), ETAT_TERMINE);
    Ecrire(Partie(12) + ".err", "");
    // Not parts of this calculation: they stay.
    const std::set<std::string> autres = {"projet_propa_01.dat", "projet_propa_x.dat", "projet_propa_1.txt",
                                          "projet_propa_dl2_1.dat", "autre_1.dat", "projet_propa_3"};
    for (const std::string& nom : autres) Ecrire(m_Dossier + "/" + nom, "");

    const std::set<std::string> tous = Fichiers();
    std::set<std::string> fichiers;
    std::set_difference(tous.begin(), tous.end(), autres.begin(), autres.end(), std::inserter(fichiers, fichiers.end()));
    EXPECT_EQ(fichiers.size(), 4u * 8u + 1u);
    EXPECT_EQ(FichiersEtJournalTenu(), std::make_pair(fichiers, std::string()));
}

// One look at a calculation's files that failed (an I/O error, no descriptor left) was read as
// an answer: a waiting input as absent, a finished or running run as one that stopped. Each look
// failing once now answers its errno and the file looked at, whatever the state, and nothing is
// told; the next reading tells the state again.
TEST_F(EtatCalculTest, UnRegardQuiEchoueNeDitAucunEtat) {
    struct Cas {
        const char* nom;
        std::map<int, CodeEtatCalcul> parties;   // 0: the base itself
        bool moteur;                             // an engine holds the base's log
        CodeEtatCalcul etat;
    };
    const Cas cas[] = {
        {"en attente", {{0, ETAT_EN_ATTENTE}}, false, ETAT_EN_ATTENTE},
        {"en cours", {{0, ETAT_EN_ATTENTE}}, true, ETAT_EN_COURS},
        {"termine", {{0, ETAT_TERMINE}}, false, ETAT_TERMINE},
        {"en erreur", {{0, ETAT_ERREUR}}, false, ETAT_ERREUR},
        {"interrompu", {{0, ETAT_INTERROMPU}}, false, ETAT_INTERROMPU},
        {"parties finie et en attente", {{1, ETAT_TERMINE}, {2, ETAT_EN_ATTENTE}}, false, ETAT_MIXTE},
        {"parties finies", {{1, ETAT_TERMINE}, {2, ETAT_TERMINE}}, false, ETAT_TERMINE},
    };
    for (const Cas& c : cas) {
        EffacerCalculTest(m_Base);
        for (const auto& [n, etat] : c.parties) Preparer(n == 0 ? m_Base : Partie(n), etat);
        std::optional<MoteurEnCours> moteur;
        if (c.moteur) {
            ASSERT_TRUE(moteur.emplace(m_Base + ".log").Pret());
        }
        CodeEtatCalcul etat;
        std::string illisible;
        int appels = 0;
        {
            CInjecteurAppels compteur(Panne::UneFois, 1 << 30);
            ASSERT_EQ(LireEtatCalcul(m_Base, etat, illisible), 0) << c.nom;
            appels = compteur.Appels();
        }
        ASSERT_EQ(etat, c.etat) << c.nom;
        for (const int erreur : {EIO, EMFILE}) {
            for (int k = 1; k <= appels; ++k) {
                SCOPED_TRACE(std::string(c.nom) + ", errno " + std::to_string(erreur) + ", appel " + std::to_string(k));
                int lu = 0;
                {
                    CInjecteurAppels injecteur(Panne::UneFois, k, nullptr, erreur);
                    lu = LireEtatCalcul(m_Base, etat, illisible);
                }
                EXPECT_EQ(lu, erreur);
                EXPECT_EQ(etat, ETAT_MIXTE);
                EXPECT_TRUE(DossierDuChemin(illisible) == m_Dossier && EstFichierDeCalcul(NomDuChemin(illisible), "projet_propa"))
                    << illisible;
                if (HasFailure()) return;
            }
        }
        EXPECT_EQ(EtatCalcul(m_Base), c.etat) << c.nom;
    }
}

// A log an engine may hold whose lock cannot be asked about stops the listing of the files a
// change would move, naming that log; one that goes between the looks of a state reads as gone.
TEST_F(EtatCalculTest, UnJournalQuOnNePeutInterrogerNeSeDeplacePas) {
    Preparer(m_Base, ETAT_INTERROMPU);
    std::vector<std::string> fichiers;
    std::string tenu;
    {
        CInjecteurAppels injecteur(Panne::UneFois, 1, "fcntl", EIO);
        EXPECT_EQ(ListerFichiersCalcul(m_Base, fichiers, tenu), EIO);
    }
    EXPECT_EQ(fichiers, std::vector<std::string>{m_Base + ".log"});
    EXPECT_EQ(tenu, "");

    // Given back or withdrawn as it was read: the input alone is left.
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        if (std::string(appel) == "fopen" && chemin == m_Base + ".log") fs::remove(chemin);
        return 0;
    });
    CodeEtatCalcul etat;
    std::string illisible;
    const int lu = LireEtatFichiersCalcul(m_Base, etat, illisible);
    DefinirPanneAppelsFichiers({});
    EXPECT_EQ(lu, 0) << illisible;
    EXPECT_EQ(etat, ETAT_EN_ATTENTE);
}

}  // namespace
