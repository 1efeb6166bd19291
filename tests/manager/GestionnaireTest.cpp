#include "manager/CGestionnaireCalculs.h"

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/VerrouJournal.h"
#include "support/CalculsTest.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
#include "support/VerrouTenuEssai.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <memory>
#include <set>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Ecrire(const std::string& chemin, const std::string& texte) {
    std::ofstream f(chemin, std::ios::binary);
    f << texte;
}

std::vector<std::string> Lignes(const std::string& chemin) {
    std::vector<std::string> lignes;
    std::ifstream f(chemin);
    for (std::string l; std::getline(f, l);) lignes.push_back(l);
    return lignes;
}

std::string Joindre(const std::vector<std::string>& lignes) {
    std::string t;
    for (const std::string& l : lignes) t += l + "\n";
    return t;
}

// A table of UI texts for the length of a test; none after it, as before it.
struct STextes {
    STextes() = default;
    explicit STextes(const std::string& chemin) { Charger(chemin); }
    ~STextes() { CLangue::DetruireInstance(); }
    STextes(const STextes&) = delete;
    STextes& operator=(const STextes&) = delete;
    void Charger(const std::string& chemin) {
        CLangue::DetruireInstance();
        CLangue::Instance()->Charger(chemin);
    }
};

// A temporary installation: the engine, Joinwell and the engine parameters in solveur/acoustique,
// calculations in a folder of their own. The manager's clock is fake.
class Gestionnaire : public ::testing::Test {
protected:
    void SetUp() override {
        m_Solveur = m_Racine / "solveur/acoustique";
        m_Calculs = m_Racine / "calculs";
        fs::create_directories(m_Solveur);
        fs::create_directories(m_Calculs);
        fs::copy_file(HALVANE_QUAVIX2, m_Solveur + "/Quavix2");
        fs::copy_file(HALVANE_JOINWELL, m_Solveur + "/Joinwell");
        Ecrire(m_Solveur + "/Parametres.ini", "SEUIL_CALCUL_DL2=25.0\nTEMPS_AFFICHAGE=2.0\n");
        DefinirRepertoireRacine(m_Racine.Texte());
        m_Maintenant = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
        m_Gestion.DefinirHorloge([this] { return m_Maintenant; });
        m_Boite = LireFichierTest(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat");
    }
    void TearDown() override {
        DefinirPanneAppelsFichiers({});
        // Leave no engine behind on a failed test.
        for (int i = 0; i < 1000 && m_Gestion.NombreCalculsEnCours() > 0; ++i) Scruter();
        DefinirRepertoireRacine("");
    }

    // One scan and the operations it started, then a short pause so that engines move on
    // between scans.
    void Scruter(int limite = 8) {
        m_Gestion.Scruter(limite);
        m_Gestion.AttendreOperations();
        usleep(20000);
    }
    // Scans until no row is live any more (bounded).
    void ScruterJusquaFin(int limite = 8) {
        Scruter(limite);
        for (int i = 0; i < 3000; ++i) {
            bool vivante = false;
            for (const LigneCalcul& l : m_Gestion.Lignes()) vivante |= !EtatFinal(l.Etat);
            if (!vivante) return;
            Scruter(limite);
        }
        FAIL() << "rows still live";
    }

    // The box fixture split by source into two parts "<base>_1" and "<base>_2".
    std::string EcrireCalculDecoupe(const std::string& nom) {
        const std::vector<std::string> boite = Lignes(std::string(HALVANE_FIXTURES) + "/moteur/boite.dat");
        const auto tranche = [&](size_t debut, size_t fin) {
            return std::vector<std::string>(boite.begin() + debut - 1, boite.begin() + fin);
        };
        std::vector<std::string> partie1 = tranche(1, 19), partie2 = tranche(1, 19);
        partie1.push_back("1");
        partie1.push_back(boite[20]);
        partie2.push_back("1");
        for (const std::string& l : tranche(22, 30)) partie2.push_back(l);
        for (const std::string& l : tranche(31, 38)) {
            partie1.push_back(l);
            partie2.push_back(l);
        }
        const std::string base = m_Calculs + "/" + nom;
        Ecrire(base + "_1.dat", Joindre(partie1));
        Ecrire(base + "_2.dat", Joindre(partie2));
        return base;
    }

    // The parts "<base>_1" and "<base>_2" as their engines leave them once finished, and their
    // rows.
    std::string EcrireCalculDecoupeTermine(const std::string& nom) {
        const std::string base = m_Calculs + "/" + nom;
        m_Gestion.Lignes().clear();
        for (const std::string& p : {base + "_1", base + "_2"}) {
            Ecrire(p + ".dat", "entree\n");
            Ecrire(p + ".log", "4242\n" + kFinPartie + "\n");
            Ecrire(p + ".err", "");
            m_Gestion.Lignes().push_back({p, "O", kDepartImmediat, kEtatOK, kFinPartie});
        }
        return base;
    }
    // Puts a shell script in Joinwell's place; it notes each of its runs in the file returned.
    std::string RemplacerJoinwell(const std::string& corps) {
        const std::string joinwell = m_Solveur + "/Joinwell", compte = m_Racine / "executions";
        fs::remove(joinwell);
        Ecrire(joinwell, "#!/bin/sh\necho x >> '" + compte + "'\n" + corps + "\n");
        fs::permissions(joinwell, fs::perms::owner_all);
        return compte;
    }
    static inline const std::string kFinPartie = "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 0.7 seconde(s)";

    // Every unlink of `chemin` refused as a folder with the sticky bit refuses another user's
    // file; `essais` counts them.
    void RefuserSuppression(const std::string& chemin, int& essais) {
        DefinirPanneAppelsFichiers([chemin, &essais](const char* appel, const std::string& vise) {
            if (std::strcmp(appel, "unlink") != 0 || vise != chemin) return 0;
            ++essais;
            return EPERM;
        });
    }

    // A folder of calculations afresh: "hall" (whole or in two parts) as a deferred launch leaves
    // it, with the last results kept or none, and another calculation "autre" waiting. The inputs
    // of "hall", paths without extension.
    std::vector<std::string> PreparerHall(bool partie, bool gardes) {
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        const std::string base = m_Calculs + "/hall";
        const std::vector<std::string> entrees = partie ? std::vector<std::string>{base + "_1", base + "_2"}
                                                        : std::vector<std::string>{base};
        if (gardes) GarderResultats(base, entrees);
        else
            for (const std::string& e : entrees) Ecrire(e + ".dat", "nouvelle entree\n");
        Ecrire(m_Calculs + "/autre.dat", "entree\n");
        return entrees;
    }

    // A deferred launch of the calculation `base` as it leaves it: its new inputs (`entrees`,
    // paths without extension) at their names, the last run's files kept in "<base>.precedent".
    void GarderResultats(const std::string& base, const std::vector<std::string>& entrees) {
        for (const std::string& e : entrees) Ecrire(e + ".dat", "nouvelle entree\n");
        fs::create_directory(DossierResultatsPrecedents(base));
        for (const auto& [nom, texte] : ResultatsGardes(base)) Ecrire(DossierResultatsPrecedents(base) + "/" + nom, texte);
    }
    // The kept results by name: what the calculations' folder holds once they are given back.
    static std::map<std::string, std::string> ResultatsGardes(const std::string& base) {
        const std::string nom = fs::path(base).filename().string();
        return {{nom + ".dat", "ancienne entree\n"},
                {nom + ".log", "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 0.7 seconde(s)\n"},
                {nom + ".res", "ancien\n"}};
    }
    // The calculations' folder: file name -> text, a folder as "<name>/"; its lock file apart.
    std::map<std::string, std::string> Contenus() const {
        std::map<std::string, std::string> contenus;
        for (const auto& entree : fs::directory_iterator(m_Calculs)) {
            const std::string nom = entree.path().filename().string();
            if (nom == kNomVerrouDossier) continue;
            if (entree.is_directory()) contenus[nom + "/"] = "";
            else contenus[nom] = LireFichierTest(entree.path().string());
        }
        return contenus;
    }
    // The rows the state file holds.
    // The calculations' folder emptied, the manager's rows forgotten and its clock at its start,
    // then the project as the launch finds it.
    void Recommencer(const std::string& projet) {
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        m_Gestion.Lignes().clear();
        m_Maintenant = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
        Ecrire(projet, "projet d'avant\n");
    }
    // The calculations' folder emptied and the manager's list gone, then the last run of the split
    // calculation `base` as its consolidation left it, from `nbParties` parts, beside the project it
    // was calculated with: the rows of those parts, finished.
    std::vector<LigneCalcul> DernierCalculDecoupe(const std::string& projet, const std::string& base, int nbParties) {
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        const std::string etat = CheminEtatGestion(m_Solveur);
        for (const std::string& fichier : {etat, CheminDoubleEtat(etat)}) fs::remove(fichier);
        m_Maintenant = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
        Ecrire(projet, "projet d'avant\n");
        Ecrire(base + ".log", "4242\n" + kFinPartie + "\n");
        Ecrire(base + ".res", "ancien consolide\n");
        std::vector<LigneCalcul> finies;
        for (int p = 1; p <= nbParties; ++p) {
            const std::string partie = base + "_" + std::to_string(p);
            Ecrire(partie + ".dat", "ancienne entree\n");
            Ecrire(partie + ".log", "4242\n" + kFinPartie + "\n");
            Ecrire(partie + ".err", "");
            Ecrire(partie + ".res", "ancien\n");
            finies.push_back({partie, "O", kDepartImmediat, kEtatOK, kFinPartie});
        }
        return finies;
    }
    std::vector<LigneCalcul> LignesEcrites() const {
        std::vector<LigneCalcul> lues;
        std::string nombre;
        EXPECT_EQ(LireEtatGestion(CheminEtatGestion(m_Solveur), lues, nombre), 1);
        return lues;
    }

    // A manager started anew over the state file, as the window starts one.
    void Reprendre(CGestionnaireCalculs& g) {
        std::string nombre;
        ASSERT_EQ(g.Restaurer(CheminEtatGestion(m_Solveur), nombre), 1);
        g.ConserverEtat(CheminEtatGestion(m_Solveur), nombre);
        g.DefinirHorloge([this] { return m_Maintenant; });
    }

    CDossierTemporaire m_Racine{"gestion"};
    std::string m_Solveur, m_Calculs, m_Boite;
    QDateTime m_Maintenant;
    CGestionnaireCalculs m_Gestion;
};

TEST_F(Gestionnaire, FilesImporteesDansLOrdreEtSupprimees) {
    const std::string a = m_Calculs + "/a", b = m_Calculs + "/b_2";
    Ecrire(m_Solveur + "/liste_calculs_3.txt", b + "\tO\t0\n");
    Ecrire(m_Solveur + "/liste_calculs_0.txt", a + "\tN\t10/05/2030 14:30\r\n");
    // A line without its start ends the file: the lines before it are kept, the rest is lost.
    Ecrire(m_Solveur + "/liste_calculs_5.txt", a + "_x\tN\t0\n" + a + "_y\tN\n" + a + "_z\tN\t0\n");

    m_Gestion.ImporterFilesAttente();

    const std::vector<LigneCalcul> attendu = {
        {a, "N", "10/05/2030 14:30", kEtatEnAttente, ""},
        {b, "O", kDepartImmediat, kEtatEnAttente, ""},
        {a + "_x", "N", kDepartImmediat, kEtatEnAttente, ""},
    };
    EXPECT_EQ(m_Gestion.Lignes(), attendu);
    for (int k : {0, 3, 5}) EXPECT_FALSE(fs::exists(m_Gestion.CheminFileAttente(k))) << k;
}

// Paths from a queue file are checked before anything is started or deleted: a path in a folder
// that does not exist, a relative one, a part path without its number.
TEST_F(Gestionnaire, CheminsDouteuxNiLancesNiSupprimes) {
    struct Cas { const char* nom; std::string chemin; bool partie; bool valide; };
    const Cas cas[] = {
        {"calcul entier", m_Calculs + "/essai", false, true},
        {"partie", m_Calculs + "/essai_12", true, true},
        {"dossier absent", m_Calculs + "/absent/essai", false, false},
        {"relatif", "calculs/essai", false, false},
        {"sans nom", m_Calculs + "/", false, false},
        {"fin de ligne", m_Calculs + "/es\rsai", false, false},
        {"partie sans numero", m_Calculs + "/essai_a", true, false},
        {"partie sans souligne", m_Calculs + "/essai", true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CGestionnaireCalculs::CheminCalculValide(c.chemin, c.partie), c.valide);
    }
    EXPECT_EQ(CGestionnaireCalculs::BaseCalcul(m_Calculs + "/essai_12"), m_Calculs + "/essai");
    EXPECT_EQ(CGestionnaireCalculs::BaseCalcul("/a_b/essai"), "/a_b/essai");

    // A waiting row whose path is refused fails without touching anything.
    Ecrire(m_Calculs + "/x_1.dat", m_Boite);
    m_Gestion.Lignes() = {{m_Calculs + "/x_1/../x", "O", kDepartImmediat, kEtatEnAttente, ""}};
    m_Gestion.LancerCalculsDus(2);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, kMessageErreurLancement);
    EXPECT_TRUE(fs::exists(m_Calculs + "/x_1.dat"));
    EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 0);
}

// States come from the files: a held log is a running engine with its last line shown, the end
// line gives "OK", an error file "NOK", a log neither held nor ended "Interrompu !".
TEST_F(Gestionnaire, EtatsLusDansLesFichiers) {
    const std::string p = m_Calculs + "/essai";
    Ecrire(p + ".dat", m_Boite);
    m_Gestion.Lignes() = {{p, "N", "01/01/2099 00:00", kEtatEnAttente, "vieux"}};
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(m_Gestion.Lignes()[0], (LigneCalcul{p, "N", "01/01/2099 00:00", kEtatEnAttente, ""}));

    FILE* log = OuvrirJournalVerrouille(p + ".log");
    ASSERT_NE(log, nullptr);
    const std::string progression = "Temps restant estim\xE9 : 0 heure(s) 1 minute(s) 5 sec(s)";
    std::fputs(("1234\n" + progression + "\n").c_str(), log);
    std::fflush(log);
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatEnCours);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, progression);
    std::fclose(log);

    // An interrupted run has no time left: its progress line goes.
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatInterrompu);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, "");
    m_Gestion.ActualiserEtats();  // final: never refreshed again
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatInterrompu);

    struct Cas { const char* nom; std::string log, err; const char* etat; std::string message; };
    const Cas cas[] = {
        {"termine", "1\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 1.5 seconde(s)\n", "", kEtatOK,
         "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 1.5 seconde(s)"},
        {"erreur", "1\n", "Erreur : fichier illisible\nsuite\n", kEtatNOK, "Erreur : fichier illisible"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(p + ".log", c.log);
        Ecrire(p + ".err", c.err);
        m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnCours, ""}};
        m_Gestion.ActualiserEtats();
        EXPECT_EQ(m_Gestion.Lignes()[0].Etat, c.etat);
        EXPECT_EQ(m_Gestion.Lignes()[0].Message, c.message);
    }

    fs::remove(p + ".dat");
    fs::remove(p + ".log");
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};
    m_Gestion.Scruter(2);
    EXPECT_EQ(m_Gestion.Lignes()[0], (LigneCalcul{p, "N", kDepartImmediat, kEtatInconnu, kMessageEtatInconnu}));
}

// A running row shows its log's last line, an ended one its error file's first: read from the
// files themselves, never through a link, which would show another run's lines as this one's.
TEST_F(Gestionnaire, LienAuLieuDuJournalOuDesErreursNeSeLitPas) {
    const std::string p = m_Calculs + "/essai", autre = m_Calculs + "/autre";
    Ecrire(p + ".dat", m_Boite);
    Ecrire(autre + ".err", "Erreur de l'autre\n");
    FILE* log = OuvrirJournalVerrouille(autre + ".log");
    ASSERT_NE(log, nullptr);
    std::fputs("1234\nTemps restant de l'autre\n", log);
    std::fflush(log);

    fs::create_symlink(autre + ".log", p + ".log");
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnCours, ""}};
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(m_Gestion.Lignes()[0].Message.find("autre"), std::string::npos) << m_Gestion.Lignes()[0].Message;

    fs::remove(p + ".log");
    Ecrire(p + ".log", "1234\n");
    fs::create_symlink(autre + ".err", p + ".err");
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnCours, ""}};
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message.find("autre"), std::string::npos) << m_Gestion.Lignes()[0].Message;
    std::fclose(log);
}

// One look at a part's files that failed (an I/O error, no descriptor left) read as its state:
// a waiting part as "Inconnu", which never runs, while the others ran, or a finished one as
// stopped. Each call of a scan failing once: every row shows its state or what it showed before,
// never "Inconnu" nor an end of its own, whether its parts wait for their start or are due (the
// engine a stand-in that counts its starts); the next scan tells each row's state.
TEST_F(Gestionnaire, UnRegardQuiEchoueLaisseLaRangeeCommeElleEtait) {
    const std::string base = m_Calculs + "/essai", compte = m_Racine / "departs";
    fs::remove(m_Solveur + "/Quavix2");
    Ecrire(m_Solveur + "/Quavix2", "#!/bin/sh\necho \"$1\" >> '" + compte + "'\n");
    fs::permissions(m_Solveur + "/Quavix2", fs::perms::owner_all);
    struct Cas {
        const char* nom;
        bool premiereFinie;   // the first part ran under a manager ended since
        const char* depart;
    };
    const Cas cas[] = {
        {"en attente de leur heure", false, "01/01/2099 00:00"},
        {"la premiere finie, en attente de leur heure", true, "01/01/2099 00:00"},
        {"dues", false, kDepartImmediat},
    };
    for (const Cas& c : cas) {
        const auto preparer = [&] {
            fs::remove(compte);
            for (const std::string& p : {base + "_1", base + "_2"}) {
                for (const char* ext : {".dat", ".log", ".err"}) fs::remove(p + ext);
                Ecrire(p + ".dat", "entree\n");
            }
            if (c.premiereFinie) {
                Ecrire(base + "_1.log", "4242\n" + kFinPartie + "\n");
                Ecrire(base + "_1.err", "");
            }
            return std::vector<LigneCalcul>{{base + "_1", "O", c.depart, kEtatEnAttente, ""},
                                            {base + "_2", "O", c.depart, kEtatEnAttente, ""}};
        };
        const std::vector<LigneCalcul> avant = preparer();
        std::vector<const char*> etats = {c.premiereFinie ? kEtatOK : kEtatEnAttente, kEtatEnAttente};
        int appels = 0;
        {
            CGestionnaireCalculs g;
            g.DefinirHorloge([this] { return m_Maintenant; });
            g.Lignes() = avant;
            CInjecteurAppels compteur(Panne::UneFois, 1 << 30);
            g.Scruter(8);
            appels = compteur.Appels();
            for (size_t i = 0; i < 2; ++i) EXPECT_EQ(g.Lignes()[i].Etat, etats[i]) << c.nom;
            while (g.NombreCalculsEnCours() > 0) g.Scruter(0);
            // No change of the manager's own threads asks the injector once it has gone.
            g.AttendreOperations();
        }
        for (const int erreur : {EIO, EMFILE}) {
            for (int k = 1; k <= appels; ++k) {
                SCOPED_TRACE(std::string(c.nom) + ", errno " + std::to_string(erreur) + ", appel " + std::to_string(k));
                CGestionnaireCalculs g;
                g.DefinirHorloge([this] { return m_Maintenant; });
                g.Lignes() = preparer();
                {
                    CInjecteurAppels injecteur(Panne::UneFois, k, nullptr, erreur);
                    g.Scruter(8);
                    g.AttendreOperations();
                }
                for (size_t i = 0; i < 2; ++i) {
                    const LigneCalcul& l = g.Lignes()[i];
                    EXPECT_TRUE(l.Etat == etats[i] || (l.Etat == avant[i].Etat && l.Message == avant[i].Message))
                        << l.Chemin << " " << l.Etat << " " << l.Message;
                }
                // Started only on files read waiting: a part at most once.
                std::vector<std::string> departs;
                while (g.NombreCalculsEnCours() > 0) g.Scruter(0);
                if (fs::exists(compte)) departs = Lignes(compte);
                std::sort(departs.begin(), departs.end());
                EXPECT_TRUE(std::adjacent_find(departs.begin(), departs.end()) == departs.end());
                if (std::string(c.depart) != kDepartImmediat) {
                    EXPECT_TRUE(departs.empty());
                }
                if (HasFailure()) return;
            }
        }
    }
}

// The looks at a calculation's state alone (its files' presence and rights, its log, its lock):
// the k-th of them fails with `erreur`, once; `regards` counts them.
void FaireEchouerUnRegard(int k, int erreur, int& regards) {
    regards = 0;
    DefinirPanneAppelsFichiers([k, erreur, &regards](const char* appel, const std::string&) {
        for (const char* regard : {"stat", "access", "fopen", "fgets", "fcntl"})
            if (std::strcmp(appel, regard) == 0) return ++regards == k ? erreur : 0;
        return 0;
    });
}

// A look at a finished part's files that failed read as a calculation not finished, remembered
// so: it was not consolidated until its rows or its folder changed. Each look failing once, it is
// consolidated once, at that scan or at the next.
TEST_F(Gestionnaire, ConsolidationRevueApresUnRegardQuiEchoue) {
    const std::string compte = RemplacerJoinwell("rm -f \"$1\"_*");
    const auto scruter = [&](int k, int erreur, int& regards) {
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        fs::remove(compte);
        const std::string base = EcrireCalculDecoupeTermine("essai");
        CGestionnaireCalculs g;
        g.DefinirHorloge([this] { return m_Maintenant; });
        g.Lignes() = m_Gestion.Lignes();
        FaireEchouerUnRegard(k, erreur, regards);
        g.Scruter(8);
        DefinirPanneAppelsFichiers({});
        g.Scruter(8);
        EXPECT_EQ(LireFichierTest(compte), "x\n");
        EXPECT_NE(LireFichierTest(base + ".log").find("Temps"), std::string::npos);
        for (const LigneCalcul& l : g.Lignes()) EXPECT_EQ(l.Etat, kEtatOK) << l.Message;
    };
    int appels = 0;
    scruter(1 << 30, 0, appels);
    ASSERT_GT(appels, 0);
    for (const int erreur : {EIO, EMFILE}) {
        for (int k = 1; k <= appels; ++k) {
            SCOPED_TRACE("errno " + std::to_string(erreur) + ", regard " + std::to_string(k));
            int regards = 0;
            scruter(k, erreur, regards);
            if (HasFailure()) return;
        }
    }
}

// A request read again from a queue file, whose calculation's files could not be looked at, was
// taken as a new one: started again, it would delete the results of the run it asked for. The
// queue file waits, said with the file and why, and is taken once they can be read.
TEST_F(Gestionnaire, DemandeDontLesFichiersNeSeLisentPasAttend) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string p = m_Calculs + "/fini", file = m_Gestion.CheminFileAttente(0);
    Ecrire(p + ".dat", "entree\n");
    Ecrire(p + ".log", "1\n" + kFinPartie + "\n");
    Ecrire(p + ".err", "");
    for (const char* regard : {"stat", "fopen"}) {
        SCOPED_TRACE(regard);
        m_Gestion.Lignes().clear();
        Ecrire(file, p + "\tN\t0\n");
        {
            CInjecteurAppels panne(Panne::UneFois, 1, regard, EIO);
            m_Gestion.ImporterFilesAttente();
        }
        EXPECT_TRUE(m_Gestion.Lignes().empty());
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(m_Gestion.ErreurFilesAttente(),
                  Texte("GC_FILE_CALCUL_ILLISIBLE", TexteDeChemin(file), TexteDeChemin(p + ".log"), RaisonErreurSysteme(EIO)));
        m_Gestion.ImporterFilesAttente();
        EXPECT_EQ(m_Gestion.ErreurFilesAttente(), "");
        EXPECT_EQ(m_Gestion.Lignes(), (std::vector<LigneCalcul>{{p, "N", kDepartImmediat, kEtatOK, kFinPartie}}));
        EXPECT_FALSE(fs::exists(file));
    }
}

// A withdrawal that could not tell whether kept results were to be given back deleted the
// calculation's files, which a give-back left half-done may have held. It is refused, nothing
// changed, saying which folder and why; asked again once it can be read, it is done.
TEST_F(Gestionnaire, RetraitQuiNeLitPasSesFichiersEstRefuse) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string p = m_Calculs + "/hall";
    Ecrire(p + ".dat", "nouvelle entree\n");
    const std::vector<LigneCalcul> file = {{p, "N", "31/12/2099 23:00", kEtatEnAttente, ""}};
    m_Gestion.Lignes() = file;
    const std::map<std::string, std::string> avant = Contenus();
    {
        CInjecteurAppels panne(Panne::UneFois, 1, "opendir", EIO);
        EXPECT_EQ(m_Gestion.Retirer(0), -1);
    }
    EXPECT_EQ(m_Gestion.RefusRetrait(), Texte("GC_RETRAIT_ILLISIBLE", TexteDeChemin(m_Calculs), RaisonErreurSysteme(EIO)));
    EXPECT_EQ(m_Gestion.Lignes(), file);
    EXPECT_EQ(Contenus(), avant);
    EXPECT_EQ(m_Gestion.Retirer(0), 1);
    m_Gestion.AttendreOperations();
    EXPECT_EQ(m_Gestion.RefusRetrait(), "");
    EXPECT_FALSE(fs::exists(p + ".dat"));
}

// The row of a run the engine stopped on its parameter file showed only the file's path: it
// shows why the file was refused.
TEST_F(Gestionnaire, RangeeDUnFichierDeParametresRefuseDitPourquoi) {
    Ecrire(m_Solveur + "/Parametres.ini", "SEUIL_CALCUL_TR=abc\n");
    const std::string p = m_Calculs + "/refuse";
    Ecrire(p + ".dat", m_Boite);
    Ecrire(m_Solveur + "/liste_calculs_0.txt", p + "\tN\t0\n");
    ScruterJusquaFin();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message,
              "La valeur abc de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : un nombre de 1 \xe0 120 est attendu, \xe9"
              "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR");
}

// With a limit of 2, four due runs: two start at the first scan, and never more than two run or
// wait for their log at once, though the engine may take longer than a scan to create it.
TEST_F(Gestionnaire, LimiteDeCalculsEnParallele) {
    std::string file;
    for (int i = 1; i <= 4; ++i) {
        const std::string p = m_Calculs + "/c" + std::to_string(i);
        Ecrire(p + ".dat", m_Boite);
        file += p + "\tN\t0\n";
    }
    Ecrire(m_Solveur + "/liste_calculs_0.txt", file);

    m_Gestion.Scruter(2);
    ASSERT_EQ(m_Gestion.Lignes().size(), 4u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, kMessageCalculLance);
    EXPECT_EQ(m_Gestion.Lignes()[1].Message, kMessageCalculLance);
    EXPECT_EQ(m_Gestion.Lignes()[2].Message, "");
    EXPECT_EQ(m_Gestion.Lignes()[3].Message, "");
    EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 2);

    bool vivante = true;
    for (int i = 0; i < 3000 && vivante; ++i) {
        Scruter(2);
        int verrouilles = 0;
        for (int k = 1; k <= 4; ++k) verrouilles += EstVerrouilleEnEcriture(m_Calculs + "/c" + std::to_string(k) + ".log");
        EXPECT_LE(verrouilles, 2);
        EXPECT_LE(m_Gestion.NombreCalculsEnCours(), 2);
        vivante = false;
        for (const LigneCalcul& l : m_Gestion.Lignes()) vivante |= !EtatFinal(l.Etat);
    }
    for (const LigneCalcul& l : m_Gestion.Lignes()) {
        EXPECT_EQ(l.Etat, kEtatOK) << l.Chemin << " " << l.Message;
        EXPECT_EQ(l.Message.rfind("Temps \xE9" "coul\xE9", 0), 0u) << l.Message;
    }
}

// A deferred run waits for its time on the manager's clock; its start is read in the program's
// French short date format, whatever the system's locale.
TEST_F(Gestionnaire, DepartDiffereAttendSonHeure) {
    const CConventionsFrancaisesEssai francais;
    const std::string p = m_Calculs + "/differe";
    Ecrire(p + ".dat", m_Boite);
    const QDateTime depart = m_Maintenant.addSecs(3600);
    const std::string texte = depart.toString("dd/MM/yyyy HH:mm").toStdString();
    m_Gestion.Lignes() = {{p, "N", texte, kEtatEnAttente, ""},
                          {m_Calculs + "/jamais", "N", "demain matin", kEtatEnAttente, ""}};
    Ecrire(m_Calculs + "/jamais.dat", m_Boite);

    Scruter();
    EXPECT_FALSE(m_Gestion.EstDue(m_Gestion.Lignes()[0]));
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, "");
    m_Maintenant = depart.addSecs(59);
    for (int i = 0; i < 3000 && !EtatFinal(m_Gestion.Lignes()[0].Etat); ++i) Scruter();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatOK);
    // Not a date: never due, left waiting for the immediate-start command.
    EXPECT_EQ(m_Gestion.Lignes()[1], (LigneCalcul{m_Calculs + "/jamais", "N", "demain matin", kEtatEnAttente, ""}));
}

// A long queue of due rows has their files read a few a scan, in turn: a row must still be read
// right before its engine starts. Just before the hundredth starts, the inputs of every row
// from it on go (as a withdrawal from elsewhere would leave them): none of those starts, each shows its files
// gone, and the rows start in queue order as places free. A stand-in engine notes each start.
TEST_F(Gestionnaire, LongueFileDueDemarreDansLOrdreSurDesFichiersRelus) {
    const std::string moteur = m_Solveur + "/Quavix2", lances = m_Racine / "lances", fin = m_Racine / "fin";
    Ecrire(fin, "1\n" + kFinPartie + "\n");
    fs::remove(moteur);
    Ecrire(moteur, "#!/bin/sh\necho \"$1\" >> '" + lances + "'\n[ -f \"$1.dat\" ] || exit 1\ncp '" + fin + "' \"$1.log\"\n");
    fs::permissions(moteur, fs::perms::owner_all);
    // Long enough that the rows next to start are seldom among those a scan reads in turn.
    constexpr int kRangees = 1000, kRetiresDes = 100;
    std::vector<std::string> chemins;
    for (int i = 0; i < kRangees; ++i) {
        chemins.push_back(m_Calculs + "/c" + std::to_string(i));
        Ecrire(chemins.back() + ".dat", "entree\n");
        m_Gestion.Lignes().push_back({chemins.back(), "N", kDepartImmediat, kEtatEnAttente, ""});
    }
    // Started: launched, running or ended; a row whose files have gone (unknown) never started.
    const auto partie = [](const LigneCalcul& l) {
        return l.Etat == kEtatEnAttente ? l.Message == kMessageCalculLance : l.Etat != kEtatInconnu;
    };
    bool retires = false;
    for (int n = 0; n < 3000; ++n) {
        Scruter(8);
        const std::vector<LigneCalcul>& lignes = m_Gestion.Lignes();
        // The rows started or ended are the queue's first ones.
        const auto premiereEnAttente = std::find_if_not(lignes.begin(), lignes.end(), partie);
        ASSERT_TRUE(std::none_of(premiereEnAttente, lignes.end(), partie)) << "scan " << n;
        if (!retires && premiereEnAttente - lignes.begin() >= kRetiresDes - 8) {
            ASSERT_LT(premiereEnAttente - lignes.begin(), kRetiresDes);
            for (int i = kRetiresDes; i < kRangees; ++i) fs::remove(chemins[i] + ".dat");
            retires = true;
        }
        if (std::all_of(lignes.begin(), lignes.end(), [](const LigneCalcul& l) { return EtatFinal(l.Etat); })) break;
    }
    ASSERT_TRUE(retires);
    const std::vector<std::string> commences = Lignes(lances);
    EXPECT_EQ(std::set<std::string>(commences.begin(), commences.end()),
              std::set<std::string>(chemins.begin(), chemins.begin() + kRetiresDes));
    // A row whose input went after this manager saw it waiting leaves the list, counted on the
    // red line: no engine ran for it. One never read before reads as its files say.
    const std::vector<LigneCalcul>& lignes = m_Gestion.Lignes();
    ASSERT_GE(lignes.size(), static_cast<size_t>(kRetiresDes));
    for (size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(lignes[i].Chemin);
        if (i < static_cast<size_t>(kRetiresDes)) {
            EXPECT_EQ(lignes[i].Chemin, chemins[i]);
        }
        EXPECT_EQ(lignes[i].Etat, i < kRetiresDes ? kEtatOK : kEtatInconnu);
    }
    EXPECT_EQ(m_Gestion.CalculsRemplaces().size() + lignes.size(), static_cast<size_t>(kRangees));
    EXPECT_GT(m_Gestion.CalculsRemplaces().size(), 0u);
}

// After both parts of a split calculation finish, Joinwell runs once: the base holds the merged
// files, a log of the single finished line and an empty error file; the part files are gone.
TEST_F(Gestionnaire, CalculDecoupeConsolideQuandToutesLesPartiesFinissent) {
    const std::string base = EcrireCalculDecoupe("essai");
    Ecrire(m_Solveur + "/liste_calculs_0.txt", base + "_1\tO\t0\n" + base + "_2\tO\t0\n");
    ScruterJusquaFin(1);

    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK) << l.Message;
    EXPECT_EQ(LireFichierTest(base + ".log"), "Temps \xE9" "coul\xE9 : X heure(s) X minute(s) XX.X seconde(s)\n");
    EXPECT_EQ(LireFichierTest(base + ".err"), "");
    for (const char* extension : {".sou", ".res", ".dat", ".pln", ".cel"}) EXPECT_TRUE(fs::exists(base + extension));
    EXPECT_FALSE(fs::exists(base + "_1.dat"));
    EXPECT_FALSE(fs::exists(base + "_2.log"));
}

// A merge that fails (exit code 1, its message in the base's log; a stand-in Joinwell counts its
// runs): both part rows show the failure once, the message stays, and Joinwell is not run again.
TEST_F(Gestionnaire, EchecDeConsolidationSignaleUneFois) {
    const std::string base = EcrireCalculDecoupe("essai");
    const std::string compte = RemplacerJoinwell("printf 'Erreur : fusion impossible\\n' > \"$1.log\"\nexit 1");
    Ecrire(m_Solveur + "/liste_calculs_0.txt", base + "_1\tO\t0\n" + base + "_2\tO\t0\n");

    ScruterJusquaFin(2);
    for (int i = 0; i < 3; ++i) Scruter(2);

    for (const LigneCalcul& l : m_Gestion.Lignes()) {
        EXPECT_EQ(l.Etat, kEtatNOK);
        EXPECT_EQ(l.Message, kMessageErreurConsolidation);
    }
    EXPECT_EQ(LireFichierTest(compte), "x\n");
    EXPECT_EQ(LireFichierTest(base + ".log"), "Erreur : fusion impossible\n");
    EXPECT_FALSE(fs::exists(base + ".err"));
    EXPECT_TRUE(fs::exists(base + "_1.dat"));
}

// The manager is told when an engine it started has ended, and the scan that follows fills the
// slot it freed: with one slot, the second part starts in the scan that sees the first one ended.
TEST_F(Gestionnaire, FinDUnMoteurSignaleeEtPlaceRemplieAussitot) {
    struct SFins {
        std::mutex Mutex;
        std::condition_variable Condition;
        int Nombre = 0;
    };
    const auto fins = std::make_shared<SFins>();
    m_Gestion.DefinirSignalFinMoteur([fins] {
        std::lock_guard<std::mutex> verrou(fins->Mutex);
        ++fins->Nombre;
        fins->Condition.notify_all();
    });
    const auto attendre = [&](int nombre) {
        std::unique_lock<std::mutex> verrou(fins->Mutex);
        return fins->Condition.wait_for(verrou, std::chrono::seconds(60), [&] { return fins->Nombre >= nombre; });
    };
    const std::string base = EcrireCalculDecoupe("essai");
    Ecrire(m_Solveur + "/liste_calculs_0.txt", base + "_1\tO\t0\n" + base + "_2\tO\t0\n");

    m_Gestion.Scruter(1);
    ASSERT_TRUE(attendre(1));
    m_Gestion.Scruter(1);
    ASSERT_EQ(m_Gestion.Lignes().size(), 2u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatOK);
    EXPECT_EQ(m_Gestion.Lignes()[1].Etat, kEtatEnAttente);
    EXPECT_EQ(m_Gestion.Lignes()[1].Message, kMessageCalculLance);

    ASSERT_TRUE(attendre(2));
    ScruterJusquaFin(1);
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK) << l.Message;
    EXPECT_TRUE(fs::exists(base + ".res"));
}

// A scan reads a split calculation's files again only when its part rows or its folder changed.
// A part the queue does not hold (here the third, waiting) keeps it from merging; once that part's
// engine has ended, its new files change the folder and the next scan merges, once.
TEST_F(Gestionnaire, ConsolidationRevueQuandLeDossierChange) {
    const std::string base = EcrireCalculDecoupeTermine("essai");
    const std::string compte = RemplacerJoinwell("rm -f \"$1\"_*");
    Ecrire(base + "_3.dat", "entree\n");
    for (int i = 0; i < 3; ++i) Scruter();
    EXPECT_FALSE(fs::exists(compte));

    Ecrire(base + "_3.log", "4242\n" + kFinPartie + "\n");
    Ecrire(base + "_3.err", "");
    Scruter();
    Scruter();
    EXPECT_EQ(LireFichierTest(compte), "x\n");
    EXPECT_FALSE(fs::exists(base + "_3.dat"));
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK);
}

// Joinwell's merge and the end the manager writes after it change the calculation's files: while
// another change of the folder is under way, a finished split calculation waits as it is, its rows
// saying why, and the first scan after that change has ended consolidates it.
TEST_F(Gestionnaire, ConsolidationAttendLaFinDUnChangementDuDossier) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string base = EcrireCalculDecoupeTermine("essai");
    const std::string compte = RemplacerJoinwell("rm -f \"$1\"_*");
    {
        CRemplacementFichiers changement(m_Calculs + "/autre.restitution", FormesCalculs(), 0);
        ASSERT_TRUE(changement.Preparer());
        const std::map<std::string, std::string> avant = Contenus();
        Scruter();
        Scruter();
        EXPECT_EQ(Contenus(), avant);
        EXPECT_FALSE(fs::exists(compte));
        for (const LigneCalcul& l : m_Gestion.Lignes())
            EXPECT_EQ(l, (LigneCalcul{l.Chemin, "O", kDepartImmediat, kEtatOK,
                                      Texte("GC_CONSOLIDATION_ATTENTE", Texte("MSG_RESTITUTION_OCCUPEE"))}));
    }
    Scruter();
    EXPECT_EQ(LireFichierTest(compte), "x\n");
    EXPECT_EQ(Contenus(), (std::map<std::string, std::string>{
                              {"essai.err", ""},
                              {"essai.log", "Temps \xE9" "coul\xE9 : X heure(s) X minute(s) XX.X seconde(s)\n"}}));
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK);
}

// A consolidation that a leftover of the folder blocked (a working folder not as this program makes
// it) was tried again at every scan, for good, its rows saying nothing. Its rows say why and what
// to do; it is tried again once the folder changes, or after a while, not at every scan; once the
// leftover is gone it is consolidated and its rows tell their ends again.
TEST_F(Gestionnaire, ConsolidationBloqueeParUnResteLeDitSurSesLignes) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string base = EcrireCalculDecoupeTermine("essai"), reste = m_Calculs + "/essai.lancement.AbC123";
    const std::string compte = RemplacerJoinwell("rm -f \"$1\"_*");
    fs::create_directory(reste);
    fs::permissions(reste, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const auto messages = [this] {
        std::vector<std::string> m;
        for (const LigneCalcul& l : m_Gestion.Lignes()) m.push_back(l.Message);
        return m;
    };
    // A try says why again on rows whose message was changed since: tells when it is made.
    const auto effacer = [this] {
        for (LigneCalcul& l : m_Gestion.Lignes()) l.Message = "vu";
    };
    const std::vector<std::string> bloquees(
        2, Texte("GC_CONSOLIDATION_BLOQUEE", Texte("MSG_RESTITUTION_NON_CONFORME", TexteDeChemin(reste), TexteDeChemin(reste))));
    Scruter();
    EXPECT_EQ(messages(), bloquees);
    effacer();
    for (int i = 0; i < 3; ++i) Scruter();
    EXPECT_EQ(messages(), std::vector<std::string>(2, "vu")) << "not tried at every scan";
    m_Maintenant = m_Maintenant.addSecs(CGestionnaireCalculs::kDelaiRetraitMax);
    Scruter();
    EXPECT_EQ(messages(), bloquees) << "tried again after a while";
    EXPECT_FALSE(fs::exists(compte));

    fs::remove(reste);
    Scruter();
    EXPECT_EQ(LireFichierTest(compte), "x\n");
    EXPECT_EQ(messages(), std::vector<std::string>(2, kFinPartie));
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK);
}

// A launch of the calculation may replace its files while the manager waits for the folder's lock:
// once the lock is taken, its parts read as waiting again and nothing is merged.
TEST_F(Gestionnaire, ConsolidationRevoitLEtatSousLeVerrou) {
    const std::string base = EcrireCalculDecoupeTermine("essai");
    const std::string compte = RemplacerJoinwell("exit 0");
    int dossier = -1;
    CVerrouDossier verrou;
    ASSERT_EQ(OuvrirDossier(AT_FDCWD, m_Calculs, false, dossier), 0);
    ASSERT_EQ(VerrouillerDossier(dossier, 0, verrou), 0);
    // At the manager's first try for the lock, the launch writes the parts' new inputs and ends.
    bool relance = false;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string&) {
        if (std::strcmp(appel, "flock") != 0 || relance) return 0;
        relance = true;
        for (const std::string& p : {base + "_1", base + "_2"}) {
            fs::remove(p + ".log");
            Ecrire(p + ".dat", "relance\n");
        }
        verrou.Lacher();
        return 0;
    });
    Scruter();
    DefinirPanneAppelsFichiers({});
    FermerDescripteur(dossier);
    EXPECT_TRUE(relance);
    EXPECT_FALSE(fs::exists(compte));
    EXPECT_FALSE(fs::exists(base + ".log"));
    EXPECT_EQ(LireFichierTest(base + "_1.dat"), "relance\n");
}

// The base's log and error file are written as regular files only: a link at either name is not
// written through (its target stays as it was), nor is a folder there written into; the
// consolidation fails.
TEST_F(Gestionnaire, FinDeConsolidationJamaisEcriteAuTraversDUnLien) {
    struct Cas {
        const char* nom;
        const char* extension;
        bool lien;   // else a folder
    };
    const Cas cas[] = {
        {"lien au journal", ".log", true},
        {"lien au fichier d'erreurs", ".err", true},
        {"dossier au journal", ".log", false},
    };
    RemplacerJoinwell("exit 0");
    const std::string cible = m_Racine / "cible";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        const std::string base = EcrireCalculDecoupeTermine("essai");
        Ecrire(cible, "a garder\n");
        if (c.lien) fs::create_symlink(cible, base + c.extension);
        else fs::create_directory(base + c.extension);

        Scruter();
        for (const LigneCalcul& l : m_Gestion.Lignes()) {
            EXPECT_EQ(l.Etat, kEtatNOK);
            EXPECT_EQ(l.Message, kMessageErreurConsolidation);
        }
        EXPECT_EQ(LireFichierTest(cible), "a garder\n");
        EXPECT_TRUE(c.lien ? fs::is_symlink(base + c.extension) : fs::is_directory(base + c.extension));
    }
}

// An engine creates its log before it locks it. A scan in between took the run for an interrupted
// one: the row stayed so, and a split calculation was never consolidated.
TEST_F(Gestionnaire, JournalPasEncoreVerrouilleResteLance) {
    const std::string p = m_Calculs + "/essai", suite = m_Racine / "suite";
    Ecrire(p + ".dat", m_Boite);
    // This engine creates its log and waits for the test (10 s at most) before it ends, its log
    // never locked nor finished.
    const std::string moteur = m_Solveur + "/Quavix2";
    fs::remove(moteur);
    Ecrire(moteur, "#!/bin/sh\n: > \"$1.log\"\ni=0\nwhile [ ! -e '" + suite +
                       "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n");
    fs::permissions(moteur, fs::perms::owner_all);
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};

    m_Gestion.Scruter(2);
    for (int i = 0; i < 1000 && !fs::exists(p + ".log"); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(p + ".log"));
    m_Gestion.Scruter(2);
    EXPECT_EQ(m_Gestion.Lignes()[0], (LigneCalcul{p, "N", kDepartImmediat, kEtatEnAttente, kMessageCalculLance}));

    // Once the engine has ended, the same files read as an interrupted run.
    Ecrire(suite, "");
    ScruterJusquaFin();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatInterrompu);
}

// An engine that ends without ever writing its log is shown in error once and not started again.
TEST_F(Gestionnaire, MoteurSansJournalEnErreurUneFois) {
    const std::string p = m_Calculs + "/essai";
    Ecrire(p + ".dat", m_Boite);
    fs::remove(m_Solveur + "/Quavix2");
    fs::create_symlink("/bin/true", m_Solveur + "/Quavix2");
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};

    m_Gestion.Scruter(2);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, kMessageCalculLance);
    ScruterJusquaFin();
    EXPECT_EQ(m_Gestion.Lignes()[0], (LigneCalcul{p, "N", kDepartImmediat, kEtatNOK, kMessageErreurLancement}));
    EXPECT_TRUE(fs::exists(p + ".dat"));

    // An engine that cannot be started at all: the row fails and its files are deleted.
    fs::remove(m_Solveur + "/Quavix2");
    const std::string base = EcrireCalculDecoupe("decoupe");
    m_Gestion.Lignes() = {{base + "_1", "O", kDepartImmediat, kEtatEnAttente, ""}};
    Scruter(2);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, kMessageErreurLancement);
    EXPECT_FALSE(fs::exists(base + "_1.dat"));
    EXPECT_FALSE(fs::exists(base + "_2.dat"));
}

TEST_F(Gestionnaire, FichierEtatEcritEtRelu) {
    const std::string fichier = m_Solveur + "/GestionCalculs.ini";
    const std::vector<LigneCalcul> lignes = {
        {m_Calculs + "/a", "N", kDepartImmediat, kEtatOK, "Temps \xE9" "coul\xE9 : 1"},
        {m_Calculs + "/b_1", "O", "10/05/2030 14:30", kEtatEnAttente, ""},
    };
    m_Gestion.Lignes() = lignes;
    ASSERT_EQ(m_Gestion.Sauvegarder(fichier, "3"), 1);
    const std::string ecrit = LireFichierTest(fichier);
    EXPECT_EQ(ecrit.substr(0, 29), "3\r\n5\r\nFichier de calcul\r\n//\r\n");

    CGestionnaireCalculs relu;
    std::string nombre;
    ASSERT_EQ(relu.Restaurer(fichier, nombre), 1);
    EXPECT_EQ(relu.Lignes(), lignes);
    EXPECT_EQ(nombre, "3");
    ASSERT_EQ(relu.Sauvegarder(fichier, nombre), 1);
    EXPECT_EQ(LireFichierTest(fichier), ecrit);

    // An empty queue is two grid rows, the second empty, with its check; the end line gives the
    // length of what precedes it and its check.
    CGestionnaireCalculs vide;
    ASSERT_EQ(vide.Sauvegarder(fichier, "1"), 1);
    EXPECT_EQ(LireFichierTest(fichier), "2\r\n5\r\nFichier de calcul\r\n//\r\nDate/heure d\xE9" "but\r\nEtat\r\n"
                                        "Progression/Message\r\n\r\n\r\n\r\n\r\n\r\n1\r\n"
                                        "ligne\t1\t37b54218b560281f\r\nsomme\t113\tc2627d3bf3ce62b6\r\n");

    // Refused: 4 columns, a file cut in its rows before any check, a count that is not a number
    // in a file without checks. Nothing changes.
    struct Cas { const char* nom; std::string texte; };
    const std::string ancien = ecrit.substr(0, ecrit.find("ligne\t"));
    const Cas cas[] = {
        {"4 colonnes", "2\r\n4\r\n"},
        {"coupe", ecrit.substr(0, ecrit.find("/b_1"))},
        {"compte non entier", "x\r\n5\r\n" + ancien.substr(6)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(fichier, c.texte);
        std::string n = "2";
        EXPECT_EQ(relu.Restaurer(fichier, n), -1);
        EXPECT_EQ(relu.Lignes(), lignes);
        EXPECT_EQ(n, "2");
    }
}

// A lone CR inside a cell was kept by the reader and written as a blank by the writer, so that a
// state restored and saved read back otherwise. Both now take a line end inside a cell for a
// blank: what is restored saves and restores the same, whether the CR came from the file or
// from a row in memory.
TEST_F(Gestionnaire, RetourChariotDansUneCelluleRelu) {
    const std::string fichier = m_Solveur + "/GestionCalculs.ini";
    const std::string entete = "5\r\nFichier de calcul\r\n//\r\nDate/heure d\xE9" "but\r\nEtat\r\nProgression/Message\r\n";
    struct Cas {
        const char* nom;
        std::string texte;   // the file as found
        LigneCalcul ligne;   // the row it restores to
        std::string nombre;
    };
    const Cas cas[] = {
        {"CR seul dans le message", "2\r\n" + entete + "/c/a\r\nN\r\n0\r\nNOK\r\nErreur\rligne 2\r\n1\r\n",
         {"/c/a", "N", "0", "NOK", "Erreur ligne 2"}, "1"},
        {"CR seul dans le chemin", "2\r\n" + entete + "/c/a\rb\r\nN\r\n0\r\nOK\r\n\r\n1\r\n",
         {"/c/a b", "N", "0", "OK", ""}, "1"},
        {"CR avant la fin de ligne", "2\r\n" + entete + "/c/a\r\nN\r\n0\r\nOK\r\nfin\r\r\n1\r\n",
         {"/c/a", "N", "0", "OK", "fin "}, "1"},
        {"CR dans le nombre", "2\r\n" + entete + "/c/a\r\nN\r\n0\r\nOK\r\n\r\n1\r2\r\n",
         {"/c/a", "N", "0", "OK", ""}, "1 2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(fichier, c.texte);
        CGestionnaireCalculs restaure;
        std::string nombre;
        ASSERT_EQ(restaure.Restaurer(fichier, nombre), 1);
        ASSERT_EQ(restaure.Lignes().size(), 1u);
        EXPECT_EQ(restaure.Lignes()[0], c.ligne);
        EXPECT_EQ(nombre, c.nombre);
        ASSERT_EQ(restaure.Sauvegarder(fichier, nombre), 1);
        CGestionnaireCalculs relu;
        std::string nombreRelu;
        ASSERT_EQ(relu.Restaurer(fichier, nombreRelu), 1);
        EXPECT_EQ(relu.Lignes(), restaure.Lignes());
        EXPECT_EQ(nombreRelu, nombre);
    }

    // From memory: a CR or a LF anywhere in a cell is written as a blank, and read back so.
    m_Gestion.Lignes() = {{"/c/a\rb", "N", "0", "NOK", "un\rdeux\ntrois\r\nquatre\r"}};
    ASSERT_EQ(m_Gestion.Sauvegarder(fichier, "2\r"), 1);
    CGestionnaireCalculs relu;
    std::string nombre;
    ASSERT_EQ(relu.Restaurer(fichier, nombre), 1);
    const std::vector<LigneCalcul> attendues = {{"/c/a b", "N", "0", "NOK", "un deux trois  quatre "}};
    EXPECT_EQ(relu.Lignes(), attendues);
    EXPECT_EQ(nombre, "2 ");
}

}  // namespace

// A row its dead manager had running, whose engine died too (a power cut): its log has no end
// and no engine holds it. The next manager ran nothing and showed it interrupted for good; it is
// now run again from its input, its stale log deleted under the folder's lock: while another
// change of the folder is under way, the log stays and the row waits as restored. A row already
// seen interrupted stays so.
TEST_F(Gestionnaire, RangeeRepriseDontLeMoteurEstMortEstRelancee) {
    const std::string repris = m_Calculs + "/repris", vu = m_Calculs + "/vu";
    for (const std::string& p : {repris, vu}) {
        Ecrire(p + ".dat", m_Boite);
        Ecrire(p + ".log", "4242\nRayons\n");
    }
    const std::string etat = m_Solveur + "/GestionCalculs.ini";
    m_Gestion.Lignes() = {{repris, "N", kDepartImmediat, kEtatEnCours, "Rayons"},
                          {vu, "N", kDepartImmediat, kEtatInterrompu, ""}};
    ASSERT_EQ(m_Gestion.Sauvegarder(etat, "2"), 1);
    CGestionnaireCalculs suivant;
    std::string nombre;
    ASSERT_EQ(suivant.Restaurer(etat, nombre), 1);
    {
        CRemplacementFichiers changement(m_Calculs + "/autre.restitution", FormesCalculs(), 0);
        ASSERT_TRUE(changement.Preparer());
        suivant.Scruter(2);
        suivant.Scruter(2);
        EXPECT_EQ(suivant.Lignes()[0], m_Gestion.Lignes()[0]);
        EXPECT_EQ(LireFichierTest(repris + ".log"), "4242\nRayons\n");
    }
    suivant.Scruter(2);
    for (int i = 0; i < 3000 && !EtatFinal(suivant.Lignes()[0].Etat); ++i) {
        usleep(20000);
        suivant.Scruter(2);
    }
    EXPECT_EQ(suivant.Lignes()[0].Etat, kEtatOK);
    EXPECT_EQ(suivant.Lignes()[1].Etat, kEtatInterrompu);
}

// A queue file goes only once its rows are in the state file: while that cannot be written the
// file stays for a later scan, and its rows are not taken twice.
TEST_F(Gestionnaire, FileGardeeTantQueLEtatNEstPasEcrit) {
    const std::string etat = m_Solveur + "/GestionCalculs.ini", file = m_Solveur + "/liste_calculs_0.txt";
    fs::create_directory(etat);
    m_Gestion.ConserverEtat(etat, "1");
    Ecrire(file, m_Calculs + "/a\tN\t31/12/2099 23:00\n");
    m_Gestion.ImporterFilesAttente();
    EXPECT_TRUE(m_Gestion.Lignes().empty());
    EXPECT_TRUE(fs::exists(file));

    fs::remove(etat);
    m_Gestion.ImporterFilesAttente();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_FALSE(fs::exists(file));
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
    EXPECT_EQ(lues, m_Gestion.Lignes());
    EXPECT_EQ(nombre, "1");
}

// The manager keeps its state within what its reader reads: past the limit its oldest finished
// rows go, and when only live rows are left the queue file waits and the manager says why.
TEST_F(Gestionnaire, EtatGardeDansLaLimiteDuLecteur) {
    const std::string etat = m_Solveur + "/GestionCalculs.ini", file = m_Solveur + "/liste_calculs_0.txt";
    const std::string differe = "31/12/2099 23:00";
    std::vector<LigneCalcul> lignes(kNombreLignesEtatMax, LigneCalcul{"", "N", differe, kEtatEnAttente, ""});
    for (size_t i = 0; i < lignes.size(); ++i) lignes[i].Chemin = m_Calculs + "/c" + std::to_string(i);
    lignes[3].Etat = kEtatOK;
    lignes[7].Etat = kEtatNOK;
    m_Gestion.Lignes() = lignes;
    m_Gestion.ConserverEtat(etat, "1");
    const auto importer = [&](const std::string& nom) {
        Ecrire(file, m_Calculs + "/" + nom + "\tN\t" + differe + "\n");
        m_Gestion.ImporterFilesAttente();
    };

    importer("n1");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_Gestion.ErreurEtat(), "");
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
    ASSERT_EQ(lues.size(), kNombreLignesEtatMax);
    EXPECT_EQ(lues[3].Chemin, m_Calculs + "/c4") << "the oldest finished row goes";
    EXPECT_EQ(lues[6].Chemin, m_Calculs + "/c7");
    EXPECT_EQ(lues.back().Chemin, m_Calculs + "/n1");

    importer("n2");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_Gestion.Lignes()[6].Chemin, m_Calculs + "/c8");

    // Every row is live: the request waits in its file, and the queue is as it was.
    const std::vector<LigneCalcul> pleine = m_Gestion.Lignes();
    importer("n3");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(m_Gestion.Lignes() == pleine);
    EXPECT_NE(m_Gestion.ErreurEtat().find(etat), std::string::npos);
    EXPECT_NE(m_Gestion.ErreurEtat().find(std::to_string(kNombreLignesEtatMax)), std::string::npos);
}

// One row per calculation: a request for a calculation that a live row holds is that row, with
// the request's start; one for a finished calculation (its files deleted by the new launch)
// replaces the finished row at the end of the queue.
TEST_F(Gestionnaire, UneDemandeDUnCalculTenuEstSaRangee) {
    const std::string a = m_Calculs + "/a", b = m_Calculs + "/b", c = m_Calculs + "/c";
    const std::string differe = "31/12/2099 23:00";
    m_Gestion.Lignes() = {{a, "N", differe, kEtatEnAttente, ""},
                          {b, "N", kDepartImmediat, kEtatOK, "Temps"},
                          {c, "N", differe, kEtatEnAttente, ""}};
    const std::string file = m_Solveur + "/liste_calculs_0.txt";
    Ecrire(file, b + "\tN\t0\n" + a + "\tN\t0\n");
    ASSERT_EQ(m_Gestion.ImporterFichierFile(file), 2);
    const std::vector<LigneCalcul> attendues = {{a, "N", kDepartImmediat, kEtatEnAttente, ""},
                                                {c, "N", differe, kEtatEnAttente, ""},
                                                {b, "N", kDepartImmediat, kEtatEnAttente, ""}};
    EXPECT_EQ(m_Gestion.Lignes(), attendues);

    // A hand-made state holding a path twice: each request takes the first row of its path left,
    // as a search from the top would (each finished b leaves for a new row, the last b request
    // is the first new row); a path asked twice in one file is one row.
    const std::string d = m_Calculs + "/d";
    m_Gestion.Lignes() = {{b, "N", kDepartImmediat, kEtatOK, ""},
                          {a, "N", differe, kEtatEnAttente, ""},
                          {b, "N", kDepartImmediat, kEtatNOK, ""}};
    Ecrire(file, b + "\tN\t0\n" + d + "\tN\t0\n" + b + "\tO\t0\n" + d + "\tO\t0\n" + b + "\tN\t0\n");
    ASSERT_EQ(m_Gestion.ImporterFichierFile(file), 5);
    const std::vector<LigneCalcul> doubles = {{a, "N", differe, kEtatEnAttente, ""},
                                              {b, "N", kDepartImmediat, kEtatEnAttente, ""},
                                              {d, "O", kDepartImmediat, kEtatEnAttente, ""},
                                              {b, "O", kDepartImmediat, kEtatEnAttente, ""}};
    EXPECT_EQ(m_Gestion.Lignes(), doubles);
}

// A waiting row took whatever input was put at its name as its own. Now a row whose launch named
// its input runs only that content: another one put there while it waits makes it leave, as a
// deleted input does, with no engine run; a request for a live row, from a launch that wrote a new
// input, gives the row that input's fingerprint, and it runs.
TEST_F(Gestionnaire, UneRangeeNeCalculeQueLEntreeDeSonLancement) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string a = m_Calculs + "/a", b = m_Calculs + "/b", differe = "31/12/2099 23:00";
    Ecrire(a + ".dat", m_Boite);
    Ecrire(b + ".dat", m_Boite);
    const std::string empreinte = EmpreinteTexte(m_Boite);
    m_Gestion.Lignes() = {{a, "N", differe, kEtatEnAttente, "", RetraitCalcul::Aucun, empreinte},
                          {b, "N", differe, kEtatEnAttente, "", RetraitCalcul::Aucun, EmpreinteTexte("entree d'avant\n")}};
    Scruter();
    ASSERT_EQ(m_Gestion.Lignes().size(), 2u);

    Ecrire(a + ".dat", m_Boite + "\n");
    Ecrire(m_Gestion.CheminFileAttente(0), LigneFileAttente(b, false, "0", empreinte));
    ScruterJusquaFin();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Chemin, b);
    EXPECT_EQ(m_Gestion.Lignes()[0].Entree, empreinte);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatOK) << m_Gestion.Lignes()[0].Message;
    EXPECT_FALSE(fs::exists(a + ".log")) << "no engine ran the other input";
    EXPECT_EQ(m_Gestion.TexteCalculsRemplaces(), Texte("GC_CALCUL_REMPLACE", TexteDeChemin(a)));
}

// A queue file the manager could not delete (another user's, in a shared folder with the sticky
// bit) was imported again at every scan: its calculation started every second, each run deleting
// the last one's results. It is now taken once and named in ErreurFilesAttente; a manager started
// anew over the same state, its finished row kept or cleaned, starts nothing, even when the file
// that remembers it was written by an older manager (without the change times); a new file at
// its name, a relaunch of the same calculation, is taken.
TEST_F(Gestionnaire, FileNonSupprimeePriseUneFois) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string p = m_Calculs + "/essai", file = m_Gestion.CheminFileAttente(0);
    const std::string etat = CheminEtatGestion(m_Solveur);
    int essais = 0;   // deletions tried: one per import
    const auto demander = [&] {
        Ecrire(p + ".dat", m_Boite);
        Ecrire(file, p + "\tN\t0\n");
    };
    demander();
    m_Gestion.ConserverEtat(etat, "1");
    RefuserSuppression(file, essais);
    ScruterJusquaFin();
    for (int i = 0; i < 5; ++i) Scruter();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatOK);
    EXPECT_EQ(essais, 1);
    const std::string journal = LireFichierTest(p + ".log");   // the engine's pid first
    EXPECT_TRUE(fs::exists(file));
    const std::string erreur = m_Gestion.ErreurFilesAttente();
    for (const std::string& attendu : {file, RaisonErreurSysteme(EPERM), TexteDroits(file)})
        EXPECT_NE(erreur.find(attendu), std::string::npos) << attendu << " in " << erreur;

    // Remembered beside the state file: a manager started anew does not read it again.
    const std::string retenues = m_Gestion.CheminFilesRetenues();
    const std::string ecrites = LireFichierTest(retenues);
    ASSERT_FALSE(ecrites.empty());
    std::string anciennes;   // each line without its last two fields
    std::istringstream lignes(ecrites);
    for (std::string ligne; std::getline(lignes, ligne);)
        anciennes += ligne.substr(0, ligne.rfind('\t', ligne.rfind('\t') - 1)) + "\n";
    const struct {
        const char* nom;
        bool nettoyee;
        const std::string& retenues;
    } cas[] = {
        {"finished row kept", false, ecrites},
        {"written by an older manager", false, anciennes},
        {"finished row cleaned", true, ecrites},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(retenues, c.retenues));
        CGestionnaireCalculs suivant;
        Reprendre(suivant);
        if (c.nettoyee) suivant.Nettoyer();
        essais = 0;
        for (int i = 0; i < 3; ++i) {
            suivant.Scruter(8);
            usleep(20000);
        }
        EXPECT_EQ(suivant.Lignes(), c.nettoyee ? std::vector<LigneCalcul>{} : m_Gestion.Lignes());
        EXPECT_EQ(suivant.NombreCalculsEnCours(), 0);
        EXPECT_EQ(essais, 0);
        EXPECT_EQ(LireFichierTest(p + ".log"), journal);
        EXPECT_EQ(suivant.ErreurFilesAttente(), erreur);
    }

    // Deleted by its owner, then the calculation launched again (its files replaced by its input)
    // and queued under the same name before the next scan: the same text, maybe the same inode.
    fs::remove(file);
    EffacerCalculTest(p);
    demander();
    essais = 0;
    ScruterJusquaFin();
    for (int i = 0; i < 3; ++i) Scruter();
    EXPECT_EQ(essais, 1);
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatOK);
    EXPECT_NE(LireFichierTest(p + ".log"), journal);

    fs::remove(file);
    Scruter();
    EXPECT_EQ(m_Gestion.ErreurFilesAttente(), "");
    EXPECT_FALSE(fs::exists(m_Gestion.CheminFilesRetenues()));
}

// A request beside its calculation's log was served (a launch takes the log away before it
// queues): read again, it is not run again. Its finished row stays as it is; without one (the
// row cleaned), it is shown as its files tell. One whose calculation holds its input alone, or
// nothing, is taken as before.
TEST_F(Gestionnaire, DemandeDejaServieNEstPasReprise) {
    const std::string tempsEcoule = "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 1.5 seconde(s)";
    const std::string fin = "1\n" + tempsEcoule + "\n";
    struct Cas {
        const char* nom;
        std::string calcul;
        bool partie, rangee;   // rangee: a finished row {OK, "Temps"} of the path is there
        std::vector<std::pair<std::string, std::string>> fichiers;   // extension, text; "-base.log": the base's log
        const char* etat;      // of the path's one row afterwards
        std::string message;
    };
    const Cas cas[] = {
        {"fini, rangee gardee", "a", false, true, {{".dat", "e"}, {".log", fin}}, kEtatOK, "Temps"},
        {"fini, rangee nettoyee", "b", false, false, {{".dat", "e"}, {".log", fin}}, kEtatOK, tempsEcoule},
        {"en erreur, rangee nettoyee", "c", false, false, {{".log", "1\n"}, {".err", "Erreur\n"}}, kEtatNOK, "Erreur"},
        {"interrompu, rangee gardee", "d", false, true, {{".log", "1\n"}}, kEtatOK, "Temps"},
        {"partie consolidee, rangee gardee", "e_1", true, true, {{"-base.log", fin}}, kEtatOK, "Temps"},
        {"relance", "f", false, true, {{".dat", "e"}}, kEtatEnAttente, ""},
        {"partie relancee", "g_1", true, true, {{".dat", "e"}, {"-base.log", fin}}, kEtatEnAttente, ""},
        {"sans fichier", "h", false, true, {}, kEtatEnAttente, ""},
        {"nouveau, sans fichier", "i", false, false, {}, kEtatEnAttente, ""},
    };
    const std::string file = m_Gestion.CheminFileAttente(0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string p = m_Calculs + "/" + c.calcul;
        for (const auto& [extension, texte] : c.fichiers) {
            if (extension == "-base.log") Ecrire(CGestionnaireCalculs::BaseCalcul(p) + ".log", texte);
            else Ecrire(p + extension, texte);
        }
        const std::string drapeau = c.partie ? "O" : "N";
        m_Gestion.Lignes().clear();
        if (c.rangee) m_Gestion.Lignes().push_back({p, drapeau, kDepartImmediat, kEtatOK, "Temps"});
        Ecrire(file, p + "\t" + drapeau + "\t0\n");
        ASSERT_EQ(m_Gestion.ImporterFichierFile(file), 1);
        EXPECT_EQ(m_Gestion.Lignes(), (std::vector<LigneCalcul>{{p, drapeau, kDepartImmediat, c.etat, c.message}}));
    }
}

// Withdrawing a waiting calculation: the results a deferred launch kept take their names again
// and the new input goes; without kept results the calculation's files go. A part takes every
// part row of its calculation with it; the other rows stay.
TEST_F(Gestionnaire, RetraitRendLesResultatsGardesOuSupprimeLeCalcul) {
    struct Cas {
        const char* nom;
        bool partie, gardes;
    };
    const Cas cas[] = {
        {"entier, resultats gardes", false, true},
        {"entier, rien de garde", false, false},
        {"partie, resultats gardes", true, true},
        {"partie, rien de garde", true, false},
    };
    const std::string etat = CheminEtatGestion(m_Solveur);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string base = m_Calculs + "/hall", autre = m_Calculs + "/autre";
        const std::vector<std::string> entrees = PreparerHall(c.partie, c.gardes);
        const LigneCalcul ligneAutre{autre, "N", "31/12/2099 23:00", kEtatEnAttente, ""};
        m_Gestion.Lignes().clear();
        for (const std::string& e : entrees) m_Gestion.Lignes().push_back({e, c.partie ? "O" : "N", kDepartImmediat, kEtatEnAttente, ""});
        m_Gestion.Lignes().insert(m_Gestion.Lignes().begin() + 1, ligneAutre);
        m_Gestion.ConserverEtat(etat, "1");

        ASSERT_EQ(m_Gestion.Retirer(0), 1);
        m_Gestion.AttendreOperations();
        EXPECT_EQ(m_Gestion.Lignes(), std::vector<LigneCalcul>{ligneAutre});
        EXPECT_EQ(LignesEcrites(), m_Gestion.Lignes());
        std::map<std::string, std::string> attendus = c.gardes ? ResultatsGardes(base) : std::map<std::string, std::string>{};
        attendus["autre.dat"] = "entree\n";
        EXPECT_EQ(Contenus(), attendus);
    }
}

// The project's file a deferred launch replaced, when the project was saved or deleted since: the
// withdrawal gives the last results back and sets that file apart beside the project, never
// removing it, and the manager says why and where it is (it said "saved since, or used by a
// calculation" for a project deleted).
TEST_F(Gestionnaire, RetraitDitOuEstLeProjetMisAPart) {
    const std::string base = m_Calculs + "/hall_tr";
    const auto sha = [](const std::string& texte) {
        return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha256).toHex().toStdString();
    };
    for (const bool supprime : {false, true}) {
        SCOPED_TRACE(supprime ? "projet supprime depuis" : "projet enregistre depuis");
        for (const auto& e : fs::directory_iterator(m_Calculs)) fs::remove_all(e.path());
        GarderResultats(base, {base});
        if (!supprime) Ecrire(m_Calculs + "/hall.hvn", "projet enregistre depuis\n");
        fs::create_directory(m_Calculs + "/hall.precedent");
        Ecrire(m_Calculs + "/hall.precedent/hall.hvn", "projet d'avant le lancement\n");
        Ecrire(m_Calculs + "/hall.precedent/hall.hvn.lance",
               sha("projet lance\n") + "\nC\thall_tr\t" + sha("nouvelle entree\n") + "\n");
        m_Gestion.Lignes() = {{base, "N", kDepartImmediat, kEtatEnAttente, ""}};
        m_Gestion.ConserverEtat(CheminEtatGestion(m_Solveur), "1");

        ASSERT_EQ(m_Gestion.Retirer(0), 1);
        m_Gestion.AttendreOperations();
        EXPECT_TRUE(m_Gestion.Lignes().empty());
        std::map<std::string, std::string> attendus = ResultatsGardes(base);
        if (!supprime) attendus["hall.hvn"] = "projet enregistre depuis\n";
        attendus["hall_avant_lancement.hvn"] = "projet d'avant le lancement\n";
        EXPECT_EQ(Contenus(), attendus);
        ASSERT_FALSE(m_Gestion.ProjetsMisAPart().empty());
        EXPECT_EQ(m_Gestion.ProjetsMisAPart().back(),
                  Texte("GC_PROJET_MIS_A_PART", std::string("hall_tr"),
                        Texte(supprime ? "RAISON_GARDE_SUPPRIME" : "RAISON_GARDE_ENREGISTRE", std::string("hall.hvn")),
                        m_Calculs + "/hall_avant_lancement.hvn"));
    }
}

// A give-back that could not finish (a root-owned "<base>.precedent" for another user) deleted
// the new input all the same, leaving the kept results out of reach, and said nothing. Now the
// row stays withdrawn, saying why, nothing is deleted, and the give-back is tried at each scan,
// by a manager started anew too, until it finishes. A withdrawal that cannot be written to the
// state file changes nothing.
TEST_F(Gestionnaire, RetraitDontLaRestitutionNAboutitPasNeSupprimeRien) {
    const std::string p = m_Calculs + "/hall", etat = CheminEtatGestion(m_Solveur);
    GarderResultats(p, {p});
    const std::map<std::string, std::string> avant = Contenus();
    const std::vector<LigneCalcul> file = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};

    fs::create_directory(etat);   // the state file cannot be written
    m_Gestion.ConserverEtat(etat, "1");
    m_Gestion.Lignes() = file;
    EXPECT_EQ(m_Gestion.Retirer(0), -1);
    EXPECT_EQ(m_Gestion.Lignes(), file);
    EXPECT_NE(m_Gestion.ErreurEtat(), "");
    EXPECT_EQ(Contenus(), avant);
    fs::remove(etat);

    const std::string retrait = Texte("GC_RETRAIT_RENDRE");
    const auto enRetrait = [&](const CGestionnaireCalculs& g) {
        ASSERT_EQ(g.Lignes().size(), 1u);
        EXPECT_EQ(g.Lignes()[0].Etat, kEtatInterrompu);
        EXPECT_EQ(g.Lignes()[0].Message.rfind(retrait, 0), 0u) << g.Lignes()[0].Message;
        EXPECT_GT(g.Lignes()[0].Message.size(), retrait.size()) << "the reason follows";
        EXPECT_EQ(Contenus(), avant);
    };
    {
        CInjecteurAppels panne(Panne::ToutesEnsuite, 1, "rename", EACCES);
        ASSERT_EQ(m_Gestion.Retirer(0), 1);
        m_Gestion.AttendreOperations();
        enRetrait(m_Gestion);
        EXPECT_EQ(LignesEcrites(), m_Gestion.Lignes());
        // Never started, never cleaned away while its kept results wait.
        EXPECT_FALSE(m_Gestion.PeutNettoyer());
        EXPECT_EQ(m_Gestion.Nettoyer(), 0);
        Scruter();
        Scruter();
        enRetrait(m_Gestion);
        EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 0);

        CGestionnaireCalculs suivant;
        Reprendre(suivant);
        suivant.Scruter(8);
        suivant.AttendreOperations();
        enRetrait(suivant);
    }
    CGestionnaireCalculs suivant;
    Reprendre(suivant);
    suivant.Scruter(8);
    suivant.AttendreOperations();
    EXPECT_TRUE(suivant.Lignes().empty());
    EXPECT_EQ(LignesEcrites(), suivant.Lignes());
    EXPECT_EQ(Contenus(), ResultatsGardes(p));
}

// A manager killed during a withdrawal, then started anew over its state file, brought the
// withdrawn calculation back as "Inconnu", as waiting, or as a run showing the old run's time.
// Killed before each file call of the give-back in turn, it leaves the withdrawal under way,
// saying so, and the next manager finishes it: the row gone, the kept results at their names.
TEST_F(Gestionnaire, RetraitTueAChaqueAppelFinitApresReprise) {
    const std::string p = m_Calculs + "/hall", etat = CheminEtatGestion(m_Solveur);
    const std::vector<LigneCalcul> file = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};
    m_Gestion.ConserverEtat(etat, "1");
    const std::string retrait = Texte("GC_RETRAIT_RENDRE");
    bool fini = false;
    for (int k = 1; k < 200 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        GarderResultats(p, {p});
        m_Gestion.Lignes() = file;
        ASSERT_EQ(m_Gestion.Sauvegarder(etat, "1"), 1);

        fini = !TuerAuAppel(k, [&] {
            m_Gestion.Retirer(0);
            m_Gestion.AttendreOperations();
        });
        CGestionnaireCalculs suivant;
        Reprendre(suivant);
        if (!suivant.Lignes().empty()) {
            ASSERT_EQ(suivant.Lignes().size(), 1u);
            EXPECT_EQ(suivant.Lignes()[0].Etat, kEtatInterrompu);
            EXPECT_EQ(suivant.Lignes()[0].Message.rfind(retrait, 0), 0u) << suivant.Lignes()[0].Message;
        }
        suivant.Scruter(8);
        suivant.AttendreOperations();
        EXPECT_TRUE(suivant.Lignes().empty());
        EXPECT_EQ(Contenus(), ResultatsGardes(p));
        if (HasFailure()) return;
    }
    EXPECT_TRUE(fini);
}

// A queue file the manager could not delete was remembered in memory alone: a manager started
// anew read it again, and a calculation withdrawn since came back from it as a finished run
// showing the old run's time. Remembered beside the state file, it is not read again.
TEST_F(Gestionnaire, RetraitDUneFileNonSupprimeeNeRevientPas) {
    const std::string p = m_Calculs + "/hall", file = m_Gestion.CheminFileAttente(3);
    GarderResultats(p, {p});
    Ecrire(file, p + "\tN\t31/12/2099 23:00\n");
    int essais = 0;
    RefuserSuppression(file, essais);
    m_Gestion.ConserverEtat(CheminEtatGestion(m_Solveur), "1");
    Scruter();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    EXPECT_EQ(essais, 1);
    ASSERT_EQ(m_Gestion.Retirer(0), 1);
    m_Gestion.AttendreOperations();
    EXPECT_TRUE(m_Gestion.Lignes().empty());
    EXPECT_EQ(Contenus(), ResultatsGardes(p));

    CGestionnaireCalculs suivant;
    Reprendre(suivant);
    suivant.Scruter(8);
    suivant.Scruter(8);
    suivant.AttendreOperations();
    EXPECT_TRUE(suivant.Lignes().empty());
    EXPECT_EQ(essais, 1);
    EXPECT_NE(suivant.ErreurFilesAttente(), "");
}

// A withdrawal under way was told from its row's message, compared with the texts of the language
// in use: a state file read under another language's texts, or a text edited since, lost it, and
// the calculation was left neither given back nor deleted. The row's state carries it, written in
// a line of its own after the count. A state file of the earlier form, without that line, is still
// read by the message once, then written with the line.
TEST_F(Gestionnaire, RetraitReprisQuelsQueSoientLesTextes) {
    STextes textes;
    const std::string p = m_Calculs + "/hall", etat = CheminEtatGestion(m_Solveur), autres = m_Racine / "autres.txt";
    Ecrire(autres, "GC_RETRAIT_RENDRE=\"Withdrawn: the previous results will be given back\"\n");
    GarderResultats(p, {p});
    textes.Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    // As the earlier form wrote it: the withdrawal in the message alone.
    const LigneCalcul ancienne{p, "N", kDepartImmediat, kEtatInterrompu, Texte("GC_RETRAIT_RENDRE")};
    // The foreign lines within the whole part, its end line written again over them: after it,
    // any byte not in a sound block is damage.
    const std::string sain = TexteEtatGestion({ancienne}, "1");
    std::string ecrit = sain;
    ecrit.insert(sain.find("ligne\t"), "retrait\t7\trendre\r\nautre chose\r\n");
    ecrit.erase(ecrit.find("somme\t"));
    ecrit += "somme\t" + std::to_string(ecrit.size()) + "\t" +
             QCryptographicHash::hash(QByteArray::fromStdString(ecrit), QCryptographicHash::Sha1).left(8).toHex().toStdString() +
             "\r\n";
    Ecrire(etat, ecrit);
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
    EXPECT_EQ(lues, std::vector<LigneCalcul>{ancienne}) << "a line naming no row is passed over";
    {
        CGestionnaireCalculs relu;
        Reprendre(relu);
        ASSERT_EQ(relu.Lignes().size(), 1u);
        EXPECT_EQ(relu.Lignes()[0].Retrait, RetraitCalcul::Rendre);
        EXPECT_EQ(relu.EnregistrerEtat(), 1);
    }
    const std::string cellules = TexteEtatGestion({ancienne}, "1");
    EXPECT_EQ(LireFichierTest(etat).find(cellules.substr(0, cellules.find("ligne\t"))), 0u) << "the cells as they were";
    EXPECT_NE(LireFichierTest(etat).find("\r\n1\r\nretrait\t1\trendre\r\n"), std::string::npos) << LireFichierTest(etat);

    // Read under other texts, the row is still withdrawn, and the withdrawal ends.
    textes.Charger(autres);
    CGestionnaireCalculs suivant;
    Reprendre(suivant);
    ASSERT_EQ(suivant.Lignes().size(), 1u);
    EXPECT_TRUE(CGestionnaireCalculs::RetraitEnCours(suivant.Lignes()[0]));
    EXPECT_FALSE(suivant.PeutNettoyer());
    suivant.Scruter(8);
    suivant.AttendreOperations();
    EXPECT_TRUE(suivant.Lignes().empty());
    EXPECT_EQ(Contenus(), ResultatsGardes(p));
    EXPECT_TRUE(LignesEcrites().empty());
}

// A withdrawal stopped by a leftover that only a person can settle (a working folder not as this
// program makes it for this user, as another user's is) was tried again at every scan, for good,
// and its row had no button. It is tried again once the calculations' folder changes or after a
// delay that grows, its row says why and what to do, and the user can give it up: nothing moves,
// the row says where the files are, and it is cleaned like any finished row. Each try takes the
// folder's lock and takes up its leftovers once.
TEST_F(Gestionnaire, RetraitBloqueParUnResteEtrangerAttendUnePersonne) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string p = m_Calculs + "/hall", reste = m_Calculs + "/hall.restitution.AbC123";
    GarderResultats(p, {p});
    fs::create_directory(reste);
    fs::permissions(reste, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::map<std::string, std::string> avant = Contenus();
    std::atomic<int> essais = 0;
    DefinirPanneAppelsFichiers([&essais](const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "flock") == 0 && chemin == kNomVerrouDossier) ++essais;
        return 0;
    });
    m_Gestion.ConserverEtat(CheminEtatGestion(m_Solveur), "1");
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnAttente, ""}};

    ASSERT_EQ(m_Gestion.Retirer(0), 1);
    m_Gestion.AttendreOperations();
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    // Why (whose leftover, where) and what to do.
    const std::string raison = Texte("MSG_RESTITUTION_NON_CONFORME", TexteDeChemin(reste), TexteDeChemin(reste));
    EXPECT_EQ(m_Gestion.Lignes()[0].Message, Texte("GC_RETRAIT_RENDRE") + Texte("GC_RETRAIT_BLOQUE", raison));
    EXPECT_EQ(essais, 1);
    EXPECT_TRUE(m_Gestion.BoutonsActifs(0).Retirer);
    EXPECT_FALSE(m_Gestion.PeutNettoyer());

    // Not at every scan: once the delay has passed, then after a delay twice as long, up to the
    // longest, or once the folder has changed.
    struct Cas {
        const char* nom;
        int secondes;
        bool changerDossier;
        int essais;
    };
    const Cas cas[] = {
        {"le delai pas encore passe", CGestionnaireCalculs::kDelaiRetraitMin - 1, false, 1},
        {"le delai passe", 1, false, 2},
        {"le meme delai ne suffit plus", CGestionnaireCalculs::kDelaiRetraitMin, false, 2},
        {"le dossier a change", 0, true, 3},
        {"une heure plus tard", 3600, false, 4},
        {"deux heures plus tard", 3600, false, 5},
        {"trois heures plus tard", 3600, false, 6},
        {"pas avant le delai le plus long", CGestionnaireCalculs::kDelaiRetraitMax - 1, false, 6},
        {"le delai le plus long passe", 1, false, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Maintenant = m_Maintenant.addSecs(c.secondes);
        if (c.changerDossier) Ecrire(m_Calculs + "/notes.txt", "notes\n");
        Scruter();
        EXPECT_EQ(essais, c.essais);
        ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
        EXPECT_TRUE(CGestionnaireCalculs::RetraitEnCours(m_Gestion.Lignes()[0]));
    }
    fs::remove(m_Calculs + "/notes.txt");
    EXPECT_EQ(Contenus(), avant);

    // Given up: the files stay as they are, and the row says where.
    ASSERT_EQ(m_Gestion.AbandonnerRetrait(0), 1);
    ASSERT_EQ(m_Gestion.Lignes().size(), 1u);
    const LigneCalcul& abandonnee = m_Gestion.Lignes()[0];
    EXPECT_FALSE(CGestionnaireCalculs::RetraitEnCours(abandonnee));
    EXPECT_EQ(abandonnee.Etat, kEtatInterrompu);
    EXPECT_NE(abandonnee.Message.find(DossierResultatsPrecedents(p)), std::string::npos) << abandonnee.Message;
    EXPECT_NE(abandonnee.Message.find(reste), std::string::npos) << abandonnee.Message;
    EXPECT_EQ(LignesEcrites(), m_Gestion.Lignes()) << "read back without its withdrawal";
    EXPECT_EQ(m_Gestion.AbandonnerRetrait(0), -1);
    EXPECT_TRUE(m_Gestion.PeutNettoyer());
    m_Maintenant = m_Maintenant.addSecs(3600);
    Scruter();
    EXPECT_EQ(essais, 7);
    EXPECT_EQ(Contenus(), avant);
}

// A queue file the manager cannot read was passed over in silence while Halvane showed its
// calculation waiting. It is named with what keeps it from being read until it can be, then
// imported, or until it goes: the system's reason and its rights when they refuse it; a link,
// which the manager does not follow (read rights were advised for it, its target's shown); a
// file that is not a regular one.
TEST_F(Gestionnaire, FileIllisibleDiteJusquaCeQuElleSoitLue) {
    const std::string p = m_Calculs + "/hall", file = m_Gestion.CheminFileAttente(0);
    const std::string demande = p + "\tN\t31/12/2099 23:00\n";
    Ecrire(p + ".dat", "entree\n");
    struct Cas {
        const char* nom;
        int erreur;
        std::function<void()> bloquer, debloquer;
        bool importee;
    };
    const auto texte = [&](int erreur) {
        if (erreur == ELOOP) return Texte("GC_FILE_LIEN", TexteDeChemin(file));
        if (erreur == EINVAL) return Texte("GC_FILE_NON_REGULIERE", TexteDeChemin(file));
        return Texte("GC_FILE_ILLISIBLE", TexteDeChemin(file), RaisonErreurSysteme(erreur), TexteDroits(file));
    };
    const std::string cible = m_Calculs + "/demande.txt";
    const auto lien = [&] {
        Ecrire(cible, demande);
        fs::create_symlink(cible, file);
    };
    const Cas cas[] = {
        {"un lien, remplace par la file", ELOOP, lien, [&] { fs::remove(file); Ecrire(file, demande); }, true},
        {"un lien, supprime", ELOOP, lien, [&] { fs::remove(file); }, false},
        {"sans droit de lecture, puis lisible", EACCES, [&] { Ecrire(file, demande); fs::permissions(file, fs::perms::none); },
         [&] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }, true},
        {"un tube, remplace par la file", EINVAL, [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         [&] { fs::remove(file); Ecrire(file, demande); }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.erreur == EACCES && geteuid() == 0) continue;   // root reads any file
        m_Gestion.Lignes().clear();
        c.bloquer();
        Scruter();
        Scruter();
        EXPECT_TRUE(m_Gestion.Lignes().empty());
        EXPECT_EQ(m_Gestion.ErreurFilesAttente(), texte(c.erreur));
        c.debloquer();
        Scruter();
        EXPECT_EQ(m_Gestion.ErreurFilesAttente(), "");
        EXPECT_EQ(m_Gestion.Lignes().size(), c.importee ? 1u : 0u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    }
}

// A run interrupted before it calculated gives back the results its deferred launch kept. The
// manager took up the folder's leftovers once before the give-back and again under its lock: one
// take-up, under the lock, is enough, and the give-back reads there what it decides on.
TEST_F(Gestionnaire, ResultatsGardesRendusEnUneSeuleReprise) {
    const std::string p = m_Calculs + "/hall";
    GarderResultats(p, {p});
    Ecrire(p + ".log", "");   // interrupted before its engine wrote its pid
    std::atomic<int> verrous = 0;
    DefinirPanneAppelsFichiers([&verrous](const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "flock") == 0 && chemin == kNomVerrouDossier) ++verrous;
        return 0;
    });
    m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnCours, ""}};
    Scruter();
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatInterrompu);
    EXPECT_EQ(Contenus(), ResultatsGardes(p));
    EXPECT_EQ(verrous, 1);
    Scruter();
    EXPECT_EQ(verrous, 1) << "nothing left to do";
}

// A give-back that cannot be done yet said nothing on its row and was tried again at every scan.
// A link at the project's name no longer stops it (it is not the project a launch wrote); a
// failure that only a person can undo (rights refused) is said on the finished row and tried
// again as a blocked withdrawal is; done, the row says what it said before.
TEST_F(Gestionnaire, ResultatsGardesNonRendusLeDisentSurLaRangee) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string p = m_Calculs + "/hall_propa", projet = m_Calculs + "/hall.hvn";
    const auto interrompre = [&] {
        GarderResultats(p, {p});
        Ecrire(DossierResultatsPrecedents(p) + "/hall.hvn", "projet garde\n");
        Ecrire(DossierResultatsPrecedents(p) + "/hall.hvn.lance", "0123\n");
        Ecrire(p + ".log", "");   // interrupted before its engine wrote its pid
        m_Gestion.Lignes() = {{p, "N", kDepartImmediat, kEtatEnCours, ""}};
    };
    // Counts the tries (each takes the folder's lock), and refuses the moves while asked to.
    std::atomic<int> essais = 0;
    std::atomic<bool> refuser = false;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "flock") == 0 && chemin == kNomVerrouDossier) ++essais;
        return refuser && std::strcmp(appel, "rename") == 0 ? EACCES : 0;
    });
    const auto message = [&] { return m_Gestion.Lignes().at(0).Message; };
    // An interrupted run's row has no message of its own: the note stands alone, a sentence.
    const auto seule = [](std::string note) {
        EXPECT_EQ(note.rfind(" ; s", 0), 0u) << note;
        note.erase(0, 3);
        note[0] = 'S';
        return note;
    };
    // A link at the project's name is not the project a launch wrote: the kept results come back,
    // the kept project is set apart and the manager says where, the link stays.
    interrompre();
    Ecrire(m_Calculs + "/ailleurs.hvn", "autre\n");
    fs::create_symlink(m_Calculs + "/ailleurs.hvn", projet);
    Scruter();
    ASSERT_EQ(m_Gestion.Lignes().at(0).Etat, kEtatInterrompu);
    EXPECT_EQ(message(), "");
    std::map<std::string, std::string> attendus = ResultatsGardes(p);
    attendus["ailleurs.hvn"] = "autre\n";
    attendus["hall.hvn"] = "autre\n";
    attendus["hall_avant_lancement.hvn"] = "projet garde\n";
    EXPECT_EQ(Contenus(), attendus);
    EXPECT_TRUE(fs::is_symlink(projet));
    EXPECT_EQ(m_Gestion.ProjetsMisAPart().size(), 1u);

    // Rights refused: said as blocked, tried again once the delay has passed.
    fs::remove_all(m_Calculs);
    fs::create_directories(m_Calculs);
    interrompre();
    refuser = true;
    essais = 0;
    Scruter();
    // Why (the step refused), and that it goes on by itself.
    const std::string bloque = seule(Texte("GC_PRECEDENTS_BLOQUES", "\x01"));
    const std::string debut = bloque.substr(0, bloque.find('\x01')), fin = bloque.substr(bloque.find('\x01') + 1);
    EXPECT_TRUE(message().starts_with(debut) && message().ends_with(fin) && message().size() > debut.size() + fin.size())
        << message();
    EXPECT_EQ(essais, 1);
    Scruter();
    EXPECT_EQ(essais, 1) << "not before the delay";
    refuser = false;
    m_Maintenant = m_Maintenant.addSecs(CGestionnaireCalculs::kDelaiRetraitMin);
    Scruter();
    EXPECT_EQ(essais, 2);
    EXPECT_EQ(message(), "");
    attendus = ResultatsGardes(p);
    attendus["hall_avant_lancement.hvn"] = "projet garde\n";
    EXPECT_EQ(Contenus(), attendus);
}

// Each row that ended listed the calculations' folder again, looking for a change left half-done
// there: a long queue's refresh cost its rows times its folder. The folder is listed once a refresh
// now, and a working folder made after a listing that found none is still found at the next one.
TEST_F(Gestionnaire, DossierListeUneFoisParActualisationEtRevuQuandIlChange) {
    // Counted on the refreshing thread only: the take-up it starts lists the folder on its own.
    std::atomic<int> listes = 0;
    DefinirPanneAppelsFichiers([&listes, dossier = m_Calculs, fil = std::this_thread::get_id()](
                                   const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "opendir") == 0 && chemin == dossier && std::this_thread::get_id() == fil) ++listes;
        return 0;
    });
    const auto finie = [this](const std::string& nom) {
        const std::string p = m_Calculs + "/" + nom;
        Ecrire(p + ".dat", "entree\n");
        Ecrire(p + ".log", "4242\n" + kFinPartie + "\n");
        Ecrire(p + ".err", "");
        return LigneCalcul{p, "N", kDepartImmediat, kEtatEnCours, ""};
    };
    const LigneCalcul a = finie("a"), b = finie("b"), c = finie("c");
    m_Gestion.Lignes() = {a, b};
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(listes, 1);
    EXPECT_FALSE(m_Gestion.OperationsEnCours());

    // Made at once, within the tick of the file times of the listing, may be.
    fs::create_directory(m_Calculs + "/c.oubli.Ab12Cd");
    m_Gestion.Lignes().push_back(c);
    m_Gestion.ActualiserEtats();
    EXPECT_EQ(listes, 2);
    EXPECT_TRUE(m_Gestion.OperationEnCours(c.Chemin)) << "the working folder is taken up";
    m_Gestion.AttendreOperations();
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK);
}

// Once an engine of a split calculation has started calculating, the kept results are the
// calculation's no more: a part interrupted before it calculated must not give them back over
// the results of a part that calculated, even when forgetting them fails for a while.
TEST_F(Gestionnaire, ResultatsGardesJamaisRendusSurUnePartieCalculee) {
    const std::string base = m_Calculs + "/hall";
    GarderResultats(base, {base + "_1", base + "_2"});
    const std::string fin = "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 1.5 seconde(s)\n";
    Ecrire(base + "_1.log", fin);
    Ecrire(base + "_1.res", "nouveau\n");
    Ecrire(base + "_2.log", "");   // interrupted before its engine calculated
    // The part that did not calculate first, so that it is followed first.
    m_Gestion.Lignes() = {{base + "_2", "O", kDepartImmediat, kEtatEnCours, ""},
                          {base + "_1", "O", kDepartImmediat, kEtatEnCours, ""}};
    {
        CInjecteurAppels panne(Panne::ToutesEnsuite, 1);
        Scruter();
        Scruter();
    }
    const auto partie1 = [&] {
        EXPECT_EQ(LireFichierTest(base + "_1.log"), fin);
        EXPECT_EQ(LireFichierTest(base + "_1.res"), "nouveau\n");
        EXPECT_FALSE(fs::exists(base + ".res"));
    };
    partie1();
    Scruter();
    partie1();
    EXPECT_FALSE(fs::exists(DossierResultatsPrecedents(base)));
    EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatInterrompu);
    EXPECT_EQ(m_Gestion.Lignes()[1].Etat, kEtatOK);
}

// An engine that could not be started had its calculation's files deleted by path, outside the
// lock of the calculations' folder (a launch may be replacing them then) and but for a split
// calculation's running parts, before the results its deferred launch kept were given back. Now
// the files leave all together, or the kept results take their names again, as one change under
// the lock: while another change of the folder is under way, or an engine holds a part's log,
// nothing moves, no other part starts, and the row says why it waits; the first scan once that
// has ended does it.
TEST_F(Gestionnaire, MoteurQuiNeDemarrePasRendOuSupprimeSousLeVerrou) {
    CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    // The engine of the installation cannot be run.
    fs::permissions(m_Solveur + "/Quavix2", fs::perms::owner_read | fs::perms::owner_write);
    enum class Bloqueur { Changement, Moteur };
    struct Cas {
        const char* nom;
        bool partie, gardes;
        Bloqueur bloqueur;
    };
    const Cas cas[] = {
        {"entier, resultats gardes, un changement du dossier en cours", false, true, Bloqueur::Changement},
        {"entier, rien de garde, un changement du dossier en cours", false, false, Bloqueur::Changement},
        {"partie, rien de garde, un changement du dossier en cours", true, false, Bloqueur::Changement},
        {"partie, resultats gardes, le moteur d'une autre partie", true, true, Bloqueur::Moteur},
    };
    const std::string base = m_Calculs + "/hall", autre = m_Calculs + "/autre";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<std::string> entrees = PreparerHall(c.partie, c.gardes);
        m_Gestion.Lignes().clear();
        for (const std::string& e : entrees) m_Gestion.Lignes().push_back({e, c.partie ? "O" : "N", kDepartImmediat, kEtatEnAttente, ""});

        // What holds the files: a change of another calculation of the folder, prepared and kept
        // alive; or an engine on part 2, its log locked before it wrote its pid.
        std::optional<CRemplacementFichiers> changement;
        FILE* journal = nullptr;
        std::string raison;
        if (c.bloqueur == Bloqueur::Changement) {
            changement.emplace(autre + ".restitution", FormesCalculs(), 0);
            ASSERT_TRUE(changement->Preparer());
            raison = Texte("MSG_RESTITUTION_OCCUPEE");
        } else {
            Ecrire(base + "_2.log", "");
            journal = OuvrirJournalVerrouille(base + "_2.log");
            ASSERT_NE(journal, nullptr);
            raison = Texte("MSG_RESTITUTION_MOTEUR", TexteDeChemin(base + "_2.log"));
        }
        const std::map<std::string, std::string> avant = Contenus();
        const std::string attente = kMessageErreurLancement + Texte("GC_LANCEMENT_REPORTE", raison);
        EXPECT_NE(attente.find(raison), std::string::npos) << attente;
        for (int scrutation = 0; scrutation < 2; ++scrutation) {
            Scruter();
            EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
            EXPECT_EQ(m_Gestion.Lignes()[0].Message, attente);
            // The other part is never started: it waits with the first, or its engine runs on.
            if (c.bloqueur == Bloqueur::Changement && c.partie) {
                EXPECT_EQ(m_Gestion.Lignes()[1].Etat, kEtatNOK);
                EXPECT_EQ(m_Gestion.Lignes()[1].Message, attente);
            }
            EXPECT_EQ(Contenus(), avant);
        }

        changement.reset();
        if (journal) std::fclose(journal);
        Scruter();
        EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
        EXPECT_EQ(m_Gestion.Lignes()[0].Message, kMessageErreurLancement);
        std::map<std::string, std::string> attendus = c.gardes ? ResultatsGardes(base) : std::map<std::string, std::string>{};
        attendus["autre.dat"] = "entree\n";
        EXPECT_EQ(Contenus(), attendus);
        Scruter();
        EXPECT_EQ(Contenus(), attendus);
        EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 0);
        if (HasFailure()) return;
    }

    // A launch of the calculation queued while its files waited owns them: they stay once the
    // change of the folder has ended.
    fs::remove_all(m_Calculs);
    fs::create_directories(m_Calculs);
    GarderResultats(base, {base});
    m_Gestion.Lignes() = {{base, "N", kDepartImmediat, kEtatEnAttente, ""}};
    {
        CRemplacementFichiers changement(autre + ".restitution", FormesCalculs(), 0);
        ASSERT_TRUE(changement.Preparer());
        Scruter();
        EXPECT_EQ(m_Gestion.Lignes()[0].Etat, kEtatNOK);
        // The new input and its queue file, as a launch leaves them.
        Ecrire(base + ".dat", "relance\n");
        Ecrire(m_Gestion.CheminFileAttente(0), base + "\tN\t31/12/2099 23:00\n");
        Scruter();
    }
    const std::map<std::string, std::string> relance = Contenus();
    Scruter();
    Scruter();
    EXPECT_EQ(m_Gestion.Lignes(), (std::vector<LigneCalcul>{{base, "N", "31/12/2099 23:00", kEtatEnAttente, ""}}));
    EXPECT_EQ(Contenus(), relance);
    EXPECT_EQ(LireFichierTest(base + ".dat"), "relance\n");
}

// A deferred launch with changed settings kept the project it replaced beside the project; every
// calculation of that launch ran to its end, and the kept project stayed, so that a later
// withdrawal gave back a project older than the one its own launch replaced. Launched for real,
// a split calculation and a whole one, started one at a time: once the last has started, nothing
// the launch kept remains and the project is the one launched, whichever starts last, and also
// when that one had no results of its own to keep.
TEST_F(Gestionnaire, LancementDiffereCouruNeGardeRien) {
    const CConventionsFrancaisesEssai francais;
    // The engine inputs of the split calculation's parts, and of the whole one.
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string partie1 = LireFichierTest(modele + "_1.dat"), partie2 = LireFichierTest(modele + "_2.dat");
    const std::string projet = m_Calculs + "/hall.hvn", propa = m_Calculs + "/hall_propa", tr = m_Calculs + "/hall_tr";
    const SCalculALancer decoupe{propa, {propa + "_1", propa + "_2"}, true}, entier{tr, {tr}, false};
    struct Cas {
        const char* nom;
        bool decoupeDAbord;        // the split calculation queued first, so started first
        bool dernierAvaitCouru;    // the last to start has results of an earlier run to keep
    };
    const Cas cas[] = {
        {"entier en dernier, resultats gardes", true, true},
        {"entier en dernier, rien a garder", true, false},
        {"decoupe en dernier, rien a garder", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(m_Calculs);
        fs::create_directories(m_Calculs);
        m_Gestion.Lignes().clear();
        Ecrire(projet, "projet d'avant\n");
        const SCalculALancer premier = c.decoupeDAbord ? decoupe : entier, dernier = c.decoupeDAbord ? entier : decoupe;
        // An earlier run's files: the first calculation's always, the last's as the case says.
        const auto couru = [&](const SCalculALancer& calcul) {
            for (const std::string& chemin : calcul.Chemins) {
                Ecrire(chemin + ".dat", "ancienne entree\n");
                Ecrire(chemin + ".log", "4242\n" + kFinPartie + "\n");
                Ecrire(chemin + ".err", "");
                Ecrire(chemin + ".res", "ancien\n");
            }
        };
        couru(premier);
        if (c.dernierAvaitCouru) couru(dernier);

        const EcrivainEntree ecrire = [&](size_t calcul, size_t partie, const std::string& fichier) {
            const bool parties = (calcul == 0 ? premier : dernier).Parties;
            return EcrireFichierTest(fichier, !parties ? m_Boite : partie == 0 ? partie1 : partie2) ? 1 : -1;
        };
        const SProjetLance lance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
        const std::string depart = m_Maintenant.addSecs(60).toString("dd/MM/yyyy HH:mm").toStdString();
        SRefusLancement refus;
        std::string file;
        ASSERT_EQ(LancerCalculs({premier, dernier}, ecrire, m_Solveur, depart, true, refus, file, lance), 1)
            << TexteRefusLancement(refus);
        ASSERT_TRUE(fs::exists(m_Calculs + "/hall.precedent")) << "the launch keeps the project it replaces";

        Scruter(1);
        ASSERT_EQ(m_Gestion.Lignes().size(), 3u);
        for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatEnAttente);
        m_Maintenant = m_Maintenant.addSecs(120);
        ScruterJusquaFin(1);
        for (int i = 0; i < 3; ++i) Scruter(1);   // the last forgetting, an operation of its own

        for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Etat, kEtatOK) << l.Chemin << ": " << l.Message;
        EXPECT_EQ(LireFichierTest(projet), "projet lance\n");
        for (const auto& [nom, texte] : Contenus()) {
            EXPECT_EQ(nom.find(".precedent"), std::string::npos) << nom;
            EXPECT_EQ(nom.find("avant_lancement"), std::string::npos) << nom;
            EXPECT_NE(texte, "ancien\n") << nom;
        }
        EXPECT_TRUE(fs::exists(propa + ".res"));
        EXPECT_TRUE(fs::exists(tr + ".res"));
        m_Maintenant = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
        if (HasFailure()) return;
    }
}

// A split calculation launched deferred over earlier results, with changed settings (the launch
// keeps the last results and the project), whose first part ran while the others waited: the
// refusal of a relaunch told the user to withdraw it, and the manager then refused it because its
// parts were not all waiting; its first part's start had forgotten what the launch kept; and a part
// in error let the others run, though they could never be consolidated. Now, with the real engine,
// one part at a time: a part in error or interrupted holds the others back, the red line saying
// so; a part finished, in error or interrupted leaves the calculation to withdraw, and a running
// one is refused until it is stopped ("Stopper"), which leaves it to withdraw. The withdrawal takes
// every row away and gives the last results and the project back byte for byte.
TEST_F(Gestionnaire, RetraitDUnCalculEnPartiesDontUnePartieACouru) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string partie1 = LireFichierTest(modele + "_1.dat"), partie2 = LireFichierTest(modele + "_2.dat");
    // An input the engine takes long over, to be caught running.
    std::string longue = partie1;
    for (const char* rayons : {" 1000 0\n", " 500 1\n"})
        if (const size_t p = longue.find(rayons); p != std::string::npos)
            longue.replace(p, std::string(rayons).find(' ', 1), " 50000000");
    ASSERT_NE(longue, partie1);
    enum class Fin { Finie, Erreur, Interrompue, Stoppee };
    struct Cas {
        const char* nom;
        Fin fin;
    };
    const Cas cas[] = {
        {"partie 1 finie", Fin::Finie},
        {"partie 1 en erreur", Fin::Erreur},
        {"partie 1 interrompue", Fin::Interrompue},
        {"partie 1 en cours, stoppee puis retiree", Fin::Stoppee},
    };
    const std::string projet = m_Calculs + "/hall.hvn", base = m_Calculs + "/hall_propa";
    const SCalculALancer calcul{base, {base + "_1", base + "_2", base + "_3"}, true};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The project and the earlier run's results, as the withdrawal must give them back.
        Recommencer(projet);
        for (const auto& [nom, texte] : ResultatsGardes(base)) Ecrire(m_Calculs + "/" + nom, texte);
        const std::map<std::string, std::string> avant = Contenus();

        const std::string premiere = c.fin == Fin::Finie ? partie1 : c.fin == Fin::Erreur ? "pas une entree\n" : longue;
        const EcrivainEntree ecrire = [&](size_t, size_t p, const std::string& fichier) {
            return EcrireFichierTest(fichier, p == 0 ? premiere : partie2) ? 1 : -1;
        };
        const SProjetLance lance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
        const std::string depart = m_Maintenant.addSecs(60).toString("dd/MM/yyyy HH:mm").toStdString();
        SRefusLancement refus;
        std::string file;
        ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, depart, true, refus, file, lance), 1) << TexteRefusLancement(refus);
        ASSERT_TRUE(fs::exists(DossierResultatsPrecedents(base)));

        // Part 1 alone starts; the scans without a free place then follow it.
        Scruter(1);
        ASSERT_EQ(m_Gestion.Lignes().size(), 3u);
        m_Maintenant = m_Maintenant.addSecs(120);
        for (int i = 0; i < 3000 && m_Gestion.NombreCalculsEnCours() == 0; ++i) Scruter(1);
        ASSERT_EQ(m_Gestion.NombreCalculsEnCours(), 1);
        const auto partie1Finie = [&] { return EtatFinal(m_Gestion.Lignes()[0].Etat); };
        if (c.fin == Fin::Interrompue || c.fin == Fin::Stoppee) {
            for (int i = 0; i < 3000 && CGestionnaireCalculs::LirePidCalcul(base + "_1.log") <= 0; ++i) Scruter(0);
            const int pid = CGestionnaireCalculs::LirePidCalcul(base + "_1.log");
            ASSERT_GT(pid, 0);
            for (int i = 0; i < 3000 && m_Gestion.Lignes()[0].Etat != kEtatEnCours; ++i) Scruter(0);
            if (c.fin == Fin::Interrompue) {
                kill(pid, SIGKILL);
            } else {
                // Running: refused, the user told to stop it first; stopped, it may be withdrawn.
                EXPECT_EQ(m_Gestion.PeutRetirer(1), -1);
                EXPECT_EQ(m_Gestion.Retirer(1), -1);
                EXPECT_TRUE(m_Gestion.BoutonsActifs(1).Retirer);
                ASSERT_EQ(m_Gestion.Stopper(0), 1);
                EXPECT_EQ(m_Gestion.Lignes()[1].Etat, kEtatInterrompu);
                EXPECT_EQ(m_Gestion.Lignes()[2].Etat, kEtatInterrompu);
            }
        }
        for (int i = 0; i < 3000 && !partie1Finie(); ++i) Scruter(0);
        ASSERT_TRUE(partie1Finie());
        const char* etats[] = {kEtatOK, kEtatNOK, kEtatInterrompu, kEtatInterrompu};
        EXPECT_EQ(m_Gestion.Lignes()[0].Etat, std::string(etats[static_cast<int>(c.fin)])) << m_Gestion.Lignes()[0].Message;

        // A part that ended without its results holds the others back, and the red line says so.
        if (c.fin == Fin::Erreur || c.fin == Fin::Interrompue) {
            for (int i = 0; i < 5; ++i) Scruter(1);
            EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 0);
            EXPECT_FALSE(fs::exists(base + "_2.log"));
            EXPECT_EQ(m_Gestion.Lignes()[1].Etat, kEtatEnAttente);
            EXPECT_EQ(m_Gestion.TexteDecoupesArretees(),
                      Texte(c.fin == Fin::Erreur ? "GC_PARTIE_EN_ERREUR" : "GC_PARTIE_INTERROMPUE", "1", TexteDeChemin(base)) +
                          Texte("GC_PARTIES_NON_LANCEES"));
        } else {
            Scruter(0);
            EXPECT_EQ(m_Gestion.TexteDecoupesArretees(), "");
        }
        EXPECT_TRUE(fs::exists(DossierResultatsPrecedents(base))) << "kept while a part waits";
        EXPECT_EQ(LireFichierTest(projet), "projet lance\n");

        // Withdrawn from its second row: every row goes, what the launch kept comes back.
        EXPECT_EQ(m_Gestion.PeutRetirer(1), 1);
        ASSERT_EQ(m_Gestion.Retirer(1), 1) << m_Gestion.RefusRetrait();
        for (int i = 0; i < 100 && !m_Gestion.Lignes().empty(); ++i) Scruter(1);
        EXPECT_TRUE(m_Gestion.Lignes().empty());
        EXPECT_EQ(Contenus(), avant);
        EXPECT_TRUE(m_Gestion.ProjetsMisAPart().empty());
        EXPECT_EQ(m_Gestion.TexteDecoupesArretees(), "");
        if (HasFailure()) return;
    }
}

// A split calculation launched deferred, the files of one of its parts deleted or replaced behind
// the open manager while it waited: the manager dropped that part's row alone and ran the others,
// which could never be consolidated, and their start forgot the last results and the project
// their launch kept. Now none of its parts starts, whether the change is seen while it waits or
// right before its first part's start: with kept results, its rows are withdrawn and the last
// results and the project go back byte for byte; without, its rows leave and its files stay as
// they are. The red line names the calculation once. Once a part has started, only the replaced
// part's row leaves, as before.
TEST_F(Gestionnaire, PartieRemplaceeAvantLeDepartNeLanceAucunePartie) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string entrees[2] = {LireFichierTest(modele + "_1.dat"), LireFichierTest(modele + "_2.dat")};
    const std::string projet = m_Calculs + "/hall.hvn", base = m_Calculs + "/hall_propa";
    const SCalculALancer calcul{base, {base + "_1", base + "_2"}, true};
    struct Cas {
        const char* nom;
        size_t partie;       // the part whose files change
        bool remplacee;      // by an older finished run's, else deleted
        bool avaitCouru;     // an earlier run's results for the launch to keep
        bool vueAuDepart;    // seen first by the scan that would start it, else while it waits
    };
    const Cas cas[] = {
        {"partie 2 supprimee en attente, resultats gardes", 1, false, true, false},
        {"partie 1 remplacee au depart, resultats gardes", 0, true, true, true},
        {"partie 2 remplacee au depart, resultats gardes", 1, true, true, true},
        {"partie 2 supprimee au depart, rien de garde", 1, false, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Recommencer(projet);
        if (c.avaitCouru) {
            Ecrire(base + ".log", "4242\n" + kFinPartie + "\n");
            Ecrire(base + ".res", "ancien consolide\n");
            for (const std::string& chemin : calcul.Chemins) {
                Ecrire(chemin + ".dat", "ancienne entree\n");
                Ecrire(chemin + ".log", "4242\n" + kFinPartie + "\n");
                Ecrire(chemin + ".err", "");
                Ecrire(chemin + ".res", "ancien\n");
            }
        }
        const std::map<std::string, std::string> avant = Contenus();

        const EcrivainEntree ecrire = [&](size_t, size_t partie, const std::string& fichier) {
            return EcrireFichierTest(fichier, entrees[partie]) ? 1 : -1;
        };
        const SProjetLance lance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
        const std::string depart = m_Maintenant.addSecs(120).toString("dd/MM/yyyy HH:mm").toStdString();
        SRefusLancement refus;
        std::string file;
        ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, depart, true, refus, file, lance), 1) << TexteRefusLancement(refus);
        ASSERT_EQ(fs::exists(m_Calculs + "/hall.precedent"), c.avaitCouru) << "the launch keeps the project with the results";
        Scruter(1);   // the queue taken
        Scruter(1);   // its rows read waiting
        ASSERT_EQ(m_Gestion.Lignes().size(), 2u);
        for (const LigneCalcul& l : m_Gestion.Lignes()) ASSERT_EQ(l.Etat, kEtatEnAttente);

        const std::string cible = calcul.Chemins[c.partie];
        fs::remove(cible + ".dat");
        if (c.remplacee) {
            Ecrire(cible + ".dat", "ancienne entree\n");
            Ecrire(cible + ".log", "4242\n" + kFinPartie + "\n");
        }
        const std::map<std::string, std::string> change = Contenus();
        if (!c.vueAuDepart) Scruter(1);
        m_Maintenant = m_Maintenant.addSecs(180);
        for (int i = 0; i < 4; ++i) Scruter(1);

        EXPECT_TRUE(m_Gestion.Lignes().empty());
        EXPECT_EQ(m_Gestion.NombreCalculsEnCours(), 0);
        for (int k = 0; k < 10; ++k) EXPECT_FALSE(fs::exists(m_Gestion.CheminFileAttente(k))) << k;
        if (c.avaitCouru) {
            EXPECT_EQ(Contenus(), avant) << "the last results and the project go back as they were";
        } else {
            EXPECT_EQ(Contenus(), change) << "no engine ran, nothing moved";
            EXPECT_EQ(LireFichierTest(projet), "projet lance\n");
        }
        EXPECT_EQ(m_Gestion.CalculsRemplaces(), std::vector<std::string>{base});
        EXPECT_EQ(m_Gestion.TexteCalculsRemplaces(),
                  Texte(c.avaitCouru ? "GC_PARTIE_REMPLACEE_RENDUS" : "GC_PARTIE_REMPLACEE", std::to_string(c.partie + 1),
                        TexteDeChemin(base)));
        if (HasFailure()) return;
    }

    // A part already started: the others go their own way, only the replaced part's row leaves.
    fs::remove_all(m_Calculs);
    fs::create_directories(m_Calculs);
    Ecrire(base + "_1.dat", "entree\n");
    Ecrire(base + "_1.log", "4242\n" + kFinPartie + "\n");
    Ecrire(base + "_1.err", "");
    Ecrire(base + "_2.dat", "entree\n");
    CGestionnaireCalculs gestion;
    gestion.DefinirHorloge([this] { return m_Maintenant; });
    const LigneCalcul finie{base + "_1", "O", kDepartImmediat, kEtatOK, kFinPartie};
    gestion.Lignes() = {finie, {base + "_2", "O", "31/12/2099 23:00", kEtatEnAttente, ""}};
    gestion.Scruter(8);
    fs::remove(base + "_2.dat");
    gestion.Scruter(8);
    EXPECT_EQ(gestion.Lignes(), std::vector<LigneCalcul>{finie});
    EXPECT_EQ(gestion.TexteCalculsRemplaces(), Texte("GC_CALCUL_REMPLACE", TexteDeChemin(base)));
}

// A split calculation launched deferred in four parts, part 3's input changed where the open
// manager's rows could not tell it: deleted or replaced before any manager read the queue, replaced
// by another input while its row read waiting, deleted or replaced across a restart (the rows read
// back from the list), or deleted while finished rows of an earlier launch of the calculation
// stayed in the list. The manager ran the other parts and lost the last results: a part never
// read waiting read "Inconnu", a new input was taken as the part's own, a row read back counted
// as a part that may have started, and so did any row no longer waiting, an earlier launch's
// too. Or an older run's files (input, log, results) were put in the part's place before the
// first scan: the queue line beside a log was taken as served whatever input that log ran, and
// those files were merged with the new parts. Each part's input must now be the one its launch
// wrote: no engine runs, the rows are withdrawn, and the last results and the project go back
// byte for byte.
TEST_F(Gestionnaire, PartieChangeeHorsDeVueNeLanceAucunePartie) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string entrees[2] = {LireFichierTest(modele + "_1.dat"), LireFichierTest(modele + "_2.dat")};
    const std::string projet = m_Calculs + "/hall.hvn", base = m_Calculs + "/hall_propa", etat = CheminEtatGestion(m_Solveur);
    const auto partie = [&](int numero) { return base + "_" + std::to_string(numero); };
    const SCalculALancer calcul{base, {partie(1), partie(2), partie(3), partie(4)}, true};
    enum class Quand { AvantLeGestionnaire, EnAttente, AuRedemarrage };
    struct Cas {
        const char* nom;
        Quand quand;
        bool remplacee;             // by another input, else deleted
        bool lancementPrecedent;    // finished rows of an earlier launch in five parts in the list
        bool ancienCalcul = false;  // by the files of an older finished run of it
    };
    const Cas cas[] = {
        {"ancien calcul a sa place avant le gestionnaire", Quand::AvantLeGestionnaire, true, false, true},
        {"supprimee avant le gestionnaire", Quand::AvantLeGestionnaire, false, false},
        {"remplacee avant le gestionnaire", Quand::AvantLeGestionnaire, true, false},
        {"remplacee en attente", Quand::EnAttente, true, false},
        {"supprimee au redemarrage", Quand::AuRedemarrage, false, false},
        {"remplacee au redemarrage", Quand::AuRedemarrage, true, false},
        {"supprimee en attente, lignes finies d'un lancement precedent", Quand::EnAttente, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The last run, in as many parts as the earlier launch had.
        const std::vector<LigneCalcul> finies = DernierCalculDecoupe(projet, base, c.lancementPrecedent ? 5 : 4);
        const std::map<std::string, std::string> avant = Contenus();

        auto gestion = std::make_unique<CGestionnaireCalculs>();
        gestion->DefinirHorloge([this] { return m_Maintenant; });
        gestion->ConserverEtat(etat, "1");
        if (c.lancementPrecedent) gestion->Lignes() = finies;
        const auto scruter = [&](int fois) {
            for (int i = 0; i < fois; ++i) {
                gestion->Scruter(1);
                gestion->AttendreOperations();
                usleep(20000);
            }
        };
        const auto changer = [&] {
            fs::remove(partie(3) + ".dat");
            if (c.ancienCalcul) {
                for (const auto& [extension, texte] : std::map<std::string, std::string>{
                         {".dat", "ancienne entree\n"}, {".log", "4242\n" + kFinPartie + "\n"}, {".err", ""}, {".res", "ancien\n"}})
                    Ecrire(partie(3) + extension, texte);
            } else if (c.remplacee) {
                Ecrire(partie(3) + ".dat", entrees[1]);   // part 2's: an input that runs
            }
        };

        const EcrivainEntree ecrire = [&](size_t, size_t p, const std::string& fichier) {
            return EcrireFichierTest(fichier, entrees[p % 2]) ? 1 : -1;
        };
        const SProjetLance lance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
        const std::string depart = m_Maintenant.addSecs(120).toString("dd/MM/yyyy HH:mm").toStdString();
        SRefusLancement refus;
        std::string file;
        ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, depart, true, refus, file, lance), 1) << TexteRefusLancement(refus);
        if (c.quand == Quand::AvantLeGestionnaire) changer();
        scruter(2);   // the queue taken, its rows read
        ASSERT_EQ(gestion->Lignes().size(), c.lancementPrecedent ? 5u : 4u);
        if (c.quand == Quand::EnAttente) {
            for (const LigneCalcul& l : gestion->Lignes()) {
                if (l.Chemin != partie(5)) {
                    ASSERT_EQ(l.Etat, kEtatEnAttente) << l.Chemin;
                }
            }
            changer();
        }
        if (c.quand == Quand::AuRedemarrage) {
            gestion.reset();
            changer();
            gestion = std::make_unique<CGestionnaireCalculs>();
            Reprendre(*gestion);
            ASSERT_EQ(gestion->Lignes().size(), 4u);
        }
        m_Maintenant = m_Maintenant.addSecs(180);
        scruter(4);

        EXPECT_TRUE(gestion->Lignes().empty());
        EXPECT_EQ(gestion->NombreCalculsEnCours(), 0);
        EXPECT_EQ(Contenus(), avant) << "no engine ran; the last results and the project go back as they were";
        EXPECT_TRUE(LignesEcrites().empty());
        EXPECT_EQ(gestion->CalculsRemplaces(), std::vector<std::string>{base});
        EXPECT_EQ(gestion->TexteCalculsRemplaces(), Texte("GC_PARTIE_REMPLACEE_RENDUS", "3", TexteDeChemin(base)));
        if (HasFailure()) {
            // No engine left behind.
            for (int i = 0; i < 1000 && gestion->NombreCalculsEnCours() > 0; ++i) scruter(1);
            return;
        }
    }
}

// One damaged byte in the fingerprint line of a part's row in the manager's state file cost that
// row alone: the manager started anew ran the other parts, which could never be consolidated, and
// the last results its launch kept were lost. A split calculation one of whose rows is lost now
// runs none of its parts: while none has started, its rows are withdrawn and the last results and
// the project go back byte for byte; once one has (part 1 calculated under the manager stopped
// since), the waiting parts stop. Either way a line says which calculation and why.
TEST_F(Gestionnaire, LigneDePartiePerdueNeLanceAucunePartie) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string entrees[2] = {LireFichierTest(modele + "_1.dat"), LireFichierTest(modele + "_2.dat")};
    const std::string projet = m_Calculs + "/hall.hvn", base = m_Calculs + "/hall_propa", etat = CheminEtatGestion(m_Solveur);
    const auto partie = [&](int numero) { return base + "_" + std::to_string(numero); };
    const SCalculALancer calcul{base, {partie(1), partie(2), partie(3), partie(4)}, true};
    struct Cas {
        const char* nom;
        bool partieCalculee;   // part 1 calculated before the manager stopped
        const char* cle;
    };
    const Cas cas[] = {
        {"aucune partie commencee", false, "GC_PARTIE_PERDUE_RENDUS"},
        {"partie 1 calculee", true, "GC_PARTIE_PERDUE_ARRETEE"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DernierCalculDecoupe(projet, base, 4);
        const std::map<std::string, std::string> avant = Contenus();

        const EcrivainEntree ecrire = [&](size_t, size_t p, const std::string& fichier) {
            return EcrireFichierTest(fichier, entrees[p % 2]) ? 1 : -1;
        };
        const SProjetLance lance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
        const std::string depart = m_Maintenant.addSecs(120).toString("dd/MM/yyyy HH:mm").toStdString();
        SRefusLancement refus;
        std::string file;
        ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, depart, true, refus, file, lance), 1) << TexteRefusLancement(refus);
        std::vector<LigneCalcul> lignes;
        {
            CGestionnaireCalculs gestion;
            gestion.DefinirHorloge([this] { return m_Maintenant; });
            gestion.ConserverEtat(etat, "1");
            for (int i = 0; i < 2; ++i) gestion.Scruter(1);   // the queue taken, its rows read
            lignes = gestion.Lignes();
        }
        ASSERT_EQ(lignes.size(), 4u);
        if (c.partieCalculee) {
            Ecrire(partie(1) + ".log", "4242\n" + kFinPartie + "\n");
            Ecrire(partie(1) + ".err", "");
            lignes[0].Etat = kEtatOK;
            lignes[0].Message = kFinPartie;
        }
        // The list as the stopped manager left it, one byte of part 3's fingerprint damaged.
        std::string texte = TexteEtatGestion(lignes, "1");
        const size_t entree = texte.find("entree\t3\t");
        ASSERT_NE(entree, std::string::npos);
        char& octet = texte[entree + std::string("entree\t3\t").size()];
        octet = octet == 'a' ? 'b' : 'a';
        Ecrire(etat, texte);

        CGestionnaireCalculs gestion;
        Reprendre(gestion);
        ASSERT_EQ(gestion.Lignes().size(), 3u) << "part 3's row lost";
        m_Maintenant = m_Maintenant.addSecs(180);
        for (int i = 0; i < 4; ++i) {
            gestion.Scruter(1);
            gestion.AttendreOperations();
            usleep(20000);
        }
        EXPECT_EQ(gestion.NombreCalculsEnCours(), 0);
        EXPECT_EQ(gestion.TexteCalculsRemplaces(), Texte(c.cle, "3", TexteDeChemin(base)));
        if (c.partieCalculee) {
            std::vector<std::string> etats;
            for (const LigneCalcul& l : gestion.Lignes()) etats.push_back(l.Etat);
            EXPECT_EQ(etats, (std::vector<std::string>{kEtatOK, kEtatInterrompu, kEtatInterrompu}));
            for (int p = 2; p <= 4; ++p) EXPECT_FALSE(fs::exists(partie(p) + ".log")) << "no engine ran part " << p;
        } else {
            EXPECT_TRUE(gestion.Lignes().empty());
            EXPECT_TRUE(LignesEcrites().empty());
            EXPECT_EQ(Contenus(), avant) << "the last results and the project go back as they were";
        }
        if (HasFailure()) {
            for (int i = 0; i < 1000 && gestion.NombreCalculsEnCours() > 0; ++i) gestion.Scruter(1);
            return;
        }
    }
}

// The other side: a part that its own engine calculated, under a manager stopped since, counts
// as started when the manager started anew reads its files (its log, beside the input its launch
// wrote). A part deleted then leaves alone; the others run on, and nothing is given back.
TEST_F(Gestionnaire, PartieChangeeApresUnePartieCalculeeNeRetireQueSaLigne) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string modele = EcrireCalculDecoupe("modele");
    const std::string entrees[2] = {LireFichierTest(modele + "_1.dat"), LireFichierTest(modele + "_2.dat")};
    fs::remove_all(m_Calculs);
    fs::create_directories(m_Calculs);
    const std::string base = m_Calculs + "/hall_propa";
    const SCalculALancer calcul{base, {base + "_1", base + "_2", base + "_3"}, true};
    for (const std::string& chemin : calcul.Chemins) {
        Ecrire(chemin + ".dat", "ancienne entree\n");
        Ecrire(chemin + ".log", "4242\n" + kFinPartie + "\n");
        Ecrire(chemin + ".res", "ancien\n");
    }
    const EcrivainEntree ecrire = [&](size_t, size_t p, const std::string& fichier) {
        return EcrireFichierTest(fichier, entrees[p % 2]) ? 1 : -1;
    };
    const std::string depart = m_Maintenant.addSecs(120).toString("dd/MM/yyyy HH:mm").toStdString();
    SRefusLancement refus;
    std::string file;
    ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, depart, true, refus, file), 1) << TexteRefusLancement(refus);
    ASSERT_TRUE(fs::exists(DossierResultatsPrecedents(base)));

    // The first part alone runs to its end (the scans after its start start nothing more, however
    // soon the forgetting of the kept results ends), then the manager stops.
    auto gestion = std::make_unique<CGestionnaireCalculs>();
    gestion->DefinirHorloge([this] { return m_Maintenant; });
    gestion->ConserverEtat(CheminEtatGestion(m_Solveur), "1");
    gestion->Scruter(1);
    m_Maintenant = m_Maintenant.addSecs(180);
    for (int i = 0; i < 3000 && gestion->NombreCalculsEnCours() == 0; ++i) gestion->Scruter(1);
    ASSERT_EQ(gestion->NombreCalculsEnCours(), 1);
    for (int i = 0; i < 3000 && (gestion->Lignes()[0].Etat != kEtatOK || gestion->OperationsEnCours()); ++i) {
        gestion->Scruter(0);
        usleep(20000);
    }
    ASSERT_EQ(gestion->Lignes().size(), 3u);
    ASSERT_EQ(gestion->Lignes()[0].Etat, kEtatOK) << gestion->Lignes()[0].Message;
    ASSERT_EQ(gestion->NombreCalculsEnCours(), 0);
    gestion.reset();

    fs::remove(base + "_3.dat");
    gestion = std::make_unique<CGestionnaireCalculs>();
    Reprendre(*gestion);
    gestion->Scruter(1);
    ASSERT_EQ(gestion->Lignes().size(), 2u);
    EXPECT_EQ(gestion->Lignes()[1].Chemin, base + "_2");
    for (const LigneCalcul& l : gestion->Lignes()) EXPECT_EQ(l.Retrait, RetraitCalcul::Aucun) << l.Chemin;
    EXPECT_EQ(gestion->TexteCalculsRemplaces(), Texte("GC_CALCUL_REMPLACE", TexteDeChemin(base)));
    // The kept results go once no part waits any more: the forgetting is an operation of its own.
    for (int i = 0; i < 3000 && (gestion->NombreCalculsEnCours() > 0 || gestion->OperationsEnCours()); ++i) {
        usleep(20000);
        gestion->Scruter(1);
    }
    ASSERT_EQ(gestion->Lignes().size(), 2u);
    EXPECT_EQ(gestion->Lignes()[1].Etat, kEtatOK) << "the other part ran";
    EXPECT_FALSE(fs::exists(DossierResultatsPrecedents(base))) << "nothing given back";
    EXPECT_NE(LireFichierTest(base + "_1.res"), "ancien\n");
}

// A look at a part of a split calculation that failed (an I/O error, no descriptor left) decides
// nothing. The calculation launched deferred, its last results kept, all its parts intact and
// due: its rows read waiting, or read back at a restart with part 1 calculated meanwhile by an
// engine of a manager stopped since. Each call of the scan failing once, or its file unreadable
// from then on to the scan's end: nothing is withdrawn nor given back, no part is said replaced,
// no part starts on a part's file that could not be read (the engine a stand-in that notes its
// starts), and the scans after it start the parts, each once.
TEST_F(Gestionnaire, UnRegardQuiEchoueSurUnePartieNeDecideRien) {
    const STextes textes(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const CConventionsFrancaisesEssai francais;
    const std::string base = m_Calculs + "/hall_propa", etat = CheminEtatGestion(m_Solveur), compte = m_Racine / "departs";
    const auto partie = [&](int numero) { return base + "_" + std::to_string(numero); };
    fs::remove(m_Solveur + "/Quavix2");
    Ecrire(m_Solveur + "/Quavix2", "#!/bin/sh\necho \"$1\" >> '" + compte + "'\n");
    fs::permissions(m_Solveur + "/Quavix2", fs::perms::owner_all);
    const std::thread::id principal = std::this_thread::get_id();
    const auto departs = [&] { return fs::exists(compte) ? Lignes(compte) : std::vector<std::string>{}; };
    struct Cas {
        const char* nom;
        bool redemarrage;   // the rows read back from the state file, part 1 calculated meanwhile
    };
    const Cas cas[] = {{"en attente", false}, {"au redemarrage, la premiere calculee", true}};
    for (const Cas& c : cas) {
        // The last run, the launch, and a manager that read its rows waiting before they were due.
        const auto preparer = [&] {
            fs::remove_all(m_Calculs);
            fs::create_directories(m_Calculs);
            for (const std::string& fichier : {etat, CheminDoubleEtat(etat), compte}) fs::remove(fichier);
            m_Maintenant = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
            Ecrire(base + ".log", "4242\n" + kFinPartie + "\n");
            Ecrire(base + ".res", "ancien consolide\n");
            for (int p = 1; p <= 2; ++p) {
                Ecrire(partie(p) + ".dat", "ancienne entree\n");
                Ecrire(partie(p) + ".log", "4242\n" + kFinPartie + "\n");
                Ecrire(partie(p) + ".err", "");
                Ecrire(partie(p) + ".res", "ancien\n");
            }
            const EcrivainEntree ecrire = [](size_t, size_t p, const std::string& fichier) {
                return EcrireFichierTest(fichier, "entree " + std::to_string(p) + "\n") ? 1 : -1;
            };
            const std::string depart = m_Maintenant.addSecs(120).toString("dd/MM/yyyy HH:mm").toStdString();
            SRefusLancement refus;
            std::string file;
            EXPECT_EQ(LancerCalculs({{base, {partie(1), partie(2)}, true}}, ecrire, m_Solveur, depart, true, refus, file), 1)
                << TexteRefusLancement(refus);
            auto g = std::make_unique<CGestionnaireCalculs>();
            g->DefinirHorloge([this] { return m_Maintenant; });
            g->ConserverEtat(etat, "1");
            for (int i = 0; i < 2; ++i) g->Scruter(8);   // the queue taken, its rows read
            if (c.redemarrage) {
                g.reset();
                Ecrire(partie(1) + ".log", "4242\n" + kFinPartie + "\n");
                Ecrire(partie(1) + ".err", "");
                Ecrire(partie(1) + ".res", "nouveau\n");
                g = std::make_unique<CGestionnaireCalculs>();
                Reprendre(*g);
            }
            m_Maintenant = m_Maintenant.addSecs(180);
            return g;
        };
        // Scans that start nothing until the engines started are collected.
        const auto recueillir = [](CGestionnaireCalculs& g) {
            for (int i = 0; i < 1000 && g.NombreCalculsEnCours() > 0; ++i) {
                usleep(500);
                g.Scruter(0);
                g.AttendreOperations();
            }
        };
        // The files of the scan's calls, in their order.
        std::vector<std::string> vises;
        {
            const std::unique_ptr<CGestionnaireCalculs> g = preparer();
            ASSERT_EQ(g->Lignes().size(), 2u) << c.nom;
            std::mutex garde;
            DefinirPanneAppelsFichiers([&](const char*, const std::string& vise) {
                const std::lock_guard<std::mutex> verrou(garde);
                vises.push_back(vise);
                return 0;
            });
            g->Scruter(8);
            g->AttendreOperations();
            DefinirPanneAppelsFichiers({});
            recueillir(*g);
        }
        const int appels = static_cast<int>(vises.size());
        ASSERT_GT(appels, 0);
        for (const auto& [erreur, jusquaLaFin] : {std::pair{EIO, false}, {EMFILE, false}, {EIO, true}}) {
            for (int k = 1; k <= appels; ++k) {
                if (jusquaLaFin && vises[k - 1].rfind(base + "_", 0) != 0) continue;   // a part's file only
                SCOPED_TRACE(std::string(c.nom) + ", errno " + std::to_string(erreur) + (jusquaLaFin ? " jusqu'a la fin" : "") +
                             ", appel " + std::to_string(k));
                const std::unique_ptr<CGestionnaireCalculs> g = preparer();
                const std::map<std::string, std::string> avant = ContenusDossier(m_Calculs);
                // The file that failed, and the parts already started then when the scan's own
                // thread made that call.
                std::string illisible;
                std::optional<std::set<std::string>> lancees;
                int appel = 0;
                std::mutex garde;
                DefinirPanneAppelsFichiers([&, erreur = erreur, jusquaLaFin = jusquaLaFin](const char*, const std::string& vise) {
                    const std::lock_guard<std::mutex> verrou(garde);
                    if (++appel == k) {
                        illisible = vise;
                        if (std::this_thread::get_id() == principal) {
                            lancees.emplace();
                            for (const LigneCalcul& l : g->Lignes())
                                if (l.Message == kMessageCalculLance) lancees->insert(l.Chemin);
                        }
                    }
                    return appel == k || (jusquaLaFin && appel > k && vise == illisible) ? erreur : 0;
                });
                g->Scruter(8);
                g->AttendreOperations();
                DefinirPanneAppelsFichiers({});

                // Nothing withdrawn, given back or said replaced, no row read as an end of its own.
                // Once part 1 reads calculated, the kept results may be being forgotten: the
                // calculation's own files stay as they were.
                EXPECT_EQ(g->Lignes().size(), 2u);
                for (int p = 1; p <= static_cast<int>(g->Lignes().size()); ++p) {
                    const LigneCalcul& l = g->Lignes()[p - 1];
                    EXPECT_EQ(l.Chemin, partie(p));
                    EXPECT_EQ(l.Retrait, RetraitCalcul::Aucun) << l.Chemin;
                    EXPECT_TRUE(l.Etat == kEtatEnAttente || (c.redemarrage && p == 1 && l.Etat == kEtatOK))
                        << l.Chemin << " " << l.Etat;
                }
                for (const LigneCalcul& l : LignesEcrites()) EXPECT_EQ(l.Retrait, RetraitCalcul::Aucun) << l.Chemin;
                EXPECT_TRUE(g->CalculsRemplaces().empty());
                EXPECT_EQ(g->TexteCalculsRemplaces(), "");
                std::map<std::string, std::string> apres = ContenusDossier(m_Calculs), sansOubli = avant;
                if (c.redemarrage) {
                    const std::string gardes = fs::path(DossierResultatsPrecedents(base)).filename().string();
                    for (const auto& [nom, texte] : apres) {
                        if (nom.rfind(gardes, 0) == 0) {
                            const auto avantLui = avant.find(nom);
                            EXPECT_TRUE(avantLui != avant.end() && avantLui->second == texte) << nom;
                        }
                    }
                    const auto horsCalcul = [](const auto& e) {
                        return e.second == "<dossier>" || e.first.find('/') != std::string::npos;
                    };
                    std::erase_if(apres, horsCalcul);
                    std::erase_if(sansOubli, horsCalcul);
                }
                EXPECT_EQ(apres, sansOubli);

                // A part's file that could not be read started neither that part nor, before any
                // part started, another.
                recueillir(*g);
                if (jusquaLaFin && lancees && illisible.rfind(base + "_", 0) == 0) {
                    const std::string sienne = illisible.substr(0, illisible.rfind('.'));
                    for (const std::string& lancee : departs())
                        EXPECT_TRUE(lancees->count(lancee) || (!lancees->empty() && lancee != sienne))
                            << illisible << " " << lancee;
                }

                // Then, without fault, the parts start: part 1 once unless it was calculated.
                std::vector<std::string> attendus = {partie(2)};
                if (!c.redemarrage) attendus.insert(attendus.begin(), partie(1));
                for (int i = 0; i < 50 && departs().size() < attendus.size(); ++i) {
                    g->Scruter(8);
                    g->AttendreOperations();
                    recueillir(*g);
                }
                std::vector<std::string> lances = departs();
                std::sort(lances.begin(), lances.end());
                EXPECT_EQ(lances, attendus);
                if (HasFailure()) return;
            }
        }
    }
}

// The rows of a split calculation withdrawn by the manager itself, one of its parts gone, are
// written to the state file before anything moves: while it cannot be written, the kept results
// stay; once it can, they are given back.
TEST_F(Gestionnaire, PartieRemplaceeNeRendRienAvantQueLaListeLeDise) {
    const std::string base = m_Calculs + "/hall", etat = CheminEtatGestion(m_Solveur);
    GarderResultats(base, {base + "_1", base + "_2"});
    m_Gestion.ConserverEtat(etat, "1");
    m_Gestion.Lignes() = {{base + "_1", "O", "31/12/2099 23:00", kEtatEnAttente, ""},
                          {base + "_2", "O", "31/12/2099 23:00", kEtatEnAttente, ""}};
    Scruter();
    ASSERT_TRUE(fs::exists(etat));
    const std::map<std::string, std::string> avant = Contenus();
    // A folder at the state file's name: no state can be written.
    fs::remove(etat);
    fs::create_directory(etat);
    fs::remove(base + "_2.dat");
    for (int i = 0; i < 3; ++i) Scruter();
    EXPECT_NE(m_Gestion.ErreurEtat(), "");
    ASSERT_EQ(m_Gestion.Lignes().size(), 2u);
    for (const LigneCalcul& l : m_Gestion.Lignes()) EXPECT_EQ(l.Retrait, RetraitCalcul::Rendre) << l.Chemin;
    std::map<std::string, std::string> attendus = avant;
    attendus.erase("hall_2.dat");
    EXPECT_EQ(Contenus(), attendus);

    fs::remove(etat);
    for (int i = 0; i < 3; ++i) Scruter();
    EXPECT_EQ(m_Gestion.ErreurEtat(), "");
    EXPECT_TRUE(m_Gestion.Lignes().empty());
    EXPECT_EQ(Contenus(), ResultatsGardes(base));
    EXPECT_TRUE(LignesEcrites().empty());
}

// The give-back Halvane makes itself, of a deferred launch with changed settings that the
// manager's list lost, killed before each of its file calls in turn, whole and split. A manager
// held running meanwhile, its list gone: Halvane gives nothing back and moves nothing. A manager
// started next (its list written, the calculation not in it) leaves it as it is. Halvane started
// again opens the project: its take-up leaves the calculation given back whole (the kept results
// and the project its launch replaced, byte for byte) or as its launch left it, never a mixture,
// and its give-back then ends it given back whole, no file lost.
TEST_F(Gestionnaire, RemiseDeHalvaneTueeAChaqueAppel) {
    const std::string projet = m_Calculs + "/hall.hvn", etat = CheminEtatGestion(m_Solveur);
    for (const bool partie : {false, true}) {
        const std::string base = m_Calculs + (partie ? "/hall_propa" : "/hall_tr");
        const SCalculALancer calcul =
            partie ? SCalculALancer{base, {base + "_1", base + "_2"}, true} : SCalculALancer{base, {base}, false};
        // The last run's files, then the launch: the project and the inputs written anew, the
        // queue file lost with the list.
        const auto preparer = [&](std::map<std::string, std::string>& origine, std::map<std::string, std::string>& lance) {
            fs::remove_all(m_Calculs);
            fs::create_directories(m_Calculs);
            for (const auto& e : fs::directory_iterator(m_Solveur))
                if (e.path().filename().string().rfind("liste_calculs", 0) == 0) fs::remove(e.path());
            Ecrire(projet, "projet d'avant\n");
            for (const char* extension : {".dat", ".res", ".sou", ".err"}) Ecrire(base + extension, std::string("ancien") + extension + "\n");
            Ecrire(base + ".log", "4242\n" + kFinPartie + "\n");
            origine = ContenusDossier(m_Calculs);
            const EcrivainEntree ecrire = [](size_t, size_t partie, const std::string& fichier) {
                return EcrireFichierTest(fichier, "nouvelle entree " + std::to_string(partie) + "\n") ? 1 : -1;
            };
            const SProjetLance projetLance{projet, [](const std::string& f) { return EcrireFichierTest(f, "projet lance\n") ? 1 : -1; }, {}};
            SRefusLancement refus;
            std::string file;
            ASSERT_EQ(LancerCalculs({calcul}, ecrire, m_Solveur, "31/12/2099 23:00", true, refus, file, projetLance), 1)
                << TexteRefusLancement(refus);
            fs::remove(file);
            lance = ContenusDossier(m_Calculs);
            ASSERT_EQ(CalculDelaisse(base, m_Solveur), Delaissement::Gardes);
        };
        const auto rendre = [&] {
            std::string raison, projetGarde;
            const Restitution restitution = RendreCalculDelaisse(base, m_Solveur, raison, projetGarde);
            EXPECT_EQ(projetGarde, "");
            return restitution;
        };
        int rendues = 0;
        bool fini = false;
        for (int k = 1; k < 400 && !fini; ++k) {
            SCOPED_TRACE(std::string(partie ? "en parties" : "entier") + ", tue avant l'appel " + std::to_string(k));
            std::map<std::string, std::string> origine, lance;
            preparer(origine, lance);
            if (HasFailure()) return;
            fini = !TuerAuAppel(k, [&] { rendre(); });
            const std::map<std::string, std::string> tue = ContenusDossier(m_Calculs);
            {
                // A manager runs, its list gone: it may hold the calculation.
                const CVerrouTenuEssai gestionnaire(CheminVerrouGestion(m_Solveur));
                EXPECT_EQ(rendre(), Restitution::RienAGarder);
                EXPECT_EQ(ContenusDossier(m_Calculs), tue);
            }
            // Halvane started again opens the project: what was left half-done is finished or
            // undone, then the calculation, if still to give back, is given back.
            const auto ouvrir = [&] {
                std::vector<SRefusLancement> restes;
                EXPECT_TRUE(ReprendreLancements(m_Calculs + "/hall", m_Solveur, restes)) << TexteRepriseImpossible(restes);
                const std::map<std::string, std::string> repris = ContenusDossier(m_Calculs);
                if (repris != origine) {
                    EXPECT_EQ(repris, lance) << "neither given back whole nor as launched";
                    EXPECT_EQ(rendre(), Restitution::Rendus);
                }
                rendues += repris == origine;
                EXPECT_EQ(ContenusDossier(m_Calculs), origine);
            };
            if (k % 2 == 0) {
                // A manager started: its list holds nothing of the calculation, which it leaves
                // as it is; Halvane's opening takes it up while it runs.
                const CVerrouTenuEssai tenu(CheminVerrouGestion(m_Solveur));
                CGestionnaireCalculs suivant;
                ASSERT_EQ(suivant.Sauvegarder(etat, "1"), 1);
                suivant.ConserverEtat(etat, "1");
                suivant.DefinirHorloge([this] { return m_Maintenant; });
                for (int i = 0; i < 3; ++i) {
                    suivant.Scruter(8);
                    suivant.AttendreOperations();
                }
                EXPECT_TRUE(suivant.Lignes().empty());
                EXPECT_EQ(ContenusDossier(m_Calculs), tue);
                ouvrir();
                fs::remove(etat);
            } else {
                ouvrir();
            }
            if (HasFailure()) return;
        }
        EXPECT_TRUE(fini);
        EXPECT_GT(rendues, 0);
    }
}
