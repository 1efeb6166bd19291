// The queue files and the manager's state file, as written and read by the programs of an
// installation.
#include "core/FileGestionCalculs.h"

#include <gtest/gtest.h>

#include <QTextBoundaryFinder>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "platform/AppelsFichiers.h"
#include "platform/VerrouJournal.h"
#include "support/AutreUtilisateur.h"
#include "support/EmpreinteTexte.h"
#include "support/DossierTemporaire.h"
#include "support/EtatProcessusTest.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

class FileAttente : public ::testing::Test {
protected:
    std::vector<std::string> Fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : fs::directory_iterator(m_Dossier.Chemin())) noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    void Occuper(int numero, const std::string& contenu = "/ancien\tN\t0\n") {
        ASSERT_TRUE(EcrireFichierTest(CheminFileAttente(m_Dossier.Texte(), numero), contenu));
    }
    // A whole queue file under a temporary name, as the launch writes it before naming it.
    std::string Temporaire(const std::string& contenu) {
        const std::string chemin = m_Dossier / "liste_calculs.tmp";
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }

    CDossierTemporaire m_Dossier{"file"};
};

TEST(LigneFileAttente, CheminDrapeauEtDepart) {
    EXPECT_EQ(LigneFileAttente("/etudes/atelier_propa", false, "0"), "/etudes/atelier_propa\tN\t0\n");
    EXPECT_EQ(LigneFileAttente("/etudes/atelier_propa_12", true, "10/05/2030 14:05"),
              "/etudes/atelier_propa_12\tO\t10/05/2030 14:05\n");
    const std::string empreinte = EmpreinteTexte("entree\n");
    EXPECT_EQ(LigneFileAttente("/etudes/atelier_propa_12", true, "0", empreinte),
              "/etudes/atelier_propa_12\tO\t0\t" + empreinte + "\n");
}

TEST_F(FileAttente, LePremierNumeroLibreEstPrisSansToucherAuxAutres) {
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), 0);
    Occuper(0);
    Occuper(1);
    Occuper(3);
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), 2);

    std::string chemin;
    ASSERT_EQ(NommerFileAttente(m_Dossier.Texte(), Temporaire("/etudes/b\tN\t0\n"), chemin), 0);
    EXPECT_EQ(chemin, m_Dossier / "liste_calculs_2.txt");
    EXPECT_EQ(LireFichierTest(chemin), "/etudes/b\tN\t0\n");
    EXPECT_EQ(LireFichierTest(CheminFileAttente(m_Dossier.Texte(), 0)), "/ancien\tN\t0\n");
    // The temporary name is gone with the naming.
    EXPECT_EQ(Fichiers(), (std::vector<std::string>{"liste_calculs_0.txt", "liste_calculs_1.txt",
                                                    "liste_calculs_2.txt", "liste_calculs_3.txt"}));
}

// File 9 used to be written over when all ten numbers were taken, losing the requests the
// manager had not read yet. The request stays whole under its temporary name.
TEST_F(FileAttente, DixFilesEnAttenteRefusentUneOnzieme) {
    for (int numero = 0; numero < kNombreFilesAttente; ++numero)
        Occuper(numero, "/ancien_" + std::to_string(numero) + "\tN\t0\n");
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), -1);
    const std::string temporaire = Temporaire("/etudes/b\tN\t0\n");
    const std::vector<std::string> avant = Fichiers();

    std::string chemin = "ancien";
    EXPECT_EQ(NommerFileAttente(m_Dossier.Texte(), temporaire, chemin), EEXIST);
    EXPECT_EQ(chemin, "");
    EXPECT_EQ(LireFichierTest(CheminFileAttente(m_Dossier.Texte(), 9)), "/ancien_9\tN\t0\n");
    EXPECT_EQ(LireFichierTest(temporaire), "/etudes/b\tN\t0\n");
    EXPECT_EQ(Fichiers(), avant);
}

// All ten names taken, number 3 by a file the manager read and could not delete: a launch takes
// its name. The name was checked, then renamed over: the file's owner deleting it in between let
// an ordinary launch name its own queue file there, which the rename replaced while that launch
// believed it queued. What leaves the name is now what the launch checks, on a file system that
// exchanges two names in one step and on one that cannot.
TEST_F(FileAttente, UneFileLueEstRemplaceeJamaisUneNouvelle) {
    const std::string dossier = m_Dossier.Texte(), lue = CheminFileAttente(dossier, 3);
    const std::string nouvelle = "/etudes/nouvelle\tN\t0\n", demande = "/etudes/b\tN\t0\n";
    struct Cas {
        const char* nom;
        bool echange, course;
    };
    const Cas cas[] = {
        {"echange", true, false},
        {"echange, une nouvelle file entre-temps", true, true},
        {"sans echange", false, false},
        {"sans echange, une nouvelle file entre-temps", false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(m_Dossier.Chemin());
        fs::create_directory(m_Dossier.Chemin());
        for (int numero = 0; numero < kNombreFilesAttente; ++numero)
            Occuper(numero, "/ancien_" + std::to_string(numero) + "\tN\t0\n");
        const std::map<int, SFileLue> lues = {{3, {EmpreinteFichierSansLien(lue), EPERM}}};
        ASSERT_TRUE(EcrireFichierTest(CheminFilesLues(dossier), TexteFilesLues(lues)));
        const std::string temporaire = Temporaire(demande);
        // Once the launch has checked the name: its owner deletes the read file, and another
        // launch names its own there.
        bool course = c.course;
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            if (std::strcmp(appel, "renameat2") != 0) return 0;
            if (course && chemin == lue) {
                course = false;
                fs::remove(lue);
                EXPECT_TRUE(EcrireFichierTest(lue, nouvelle));
            }
            return c.echange ? 0 : EINVAL;
        });
        std::string chemin;
        const int erreur = NommerFileAttente(dossier, temporaire, chemin);
        DefinirPanneAppelsFichiers({});
        if (c.course) {
            EXPECT_EQ(erreur, EEXIST);
            EXPECT_EQ(LireFichierTest(lue), nouvelle);
            EXPECT_EQ(LireFichierTest(temporaire), demande);
        } else {
            EXPECT_EQ(erreur, 0);
            EXPECT_EQ(chemin, lue);
            EXPECT_EQ(LireFichierTest(lue), demande);
            EXPECT_FALSE(fs::exists(temporaire));
        }
        // Nothing else is left: neither the read file nor the new one aside.
        std::vector<std::string> attendus = {"GestionCalculs-files.txt", "GestionCalculs-noms.verrou"};
        for (int numero = 0; numero < kNombreFilesAttente; ++numero) attendus.push_back("liste_calculs_" + std::to_string(numero) + ".txt");
        if (c.course) attendus.push_back("liste_calculs.tmp");
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(Fichiers(), attendus);
    }
}

// A names' lock file this user may not open (another user's, made for themselves alone) was
// taken as held by another launch: a second of waiting, then a message that blamed a full queue.
// The launch is refused at once, told which file and its rights.
TEST_F(FileAttente, UnVerrouDesNomsRefuseEstNommeAvecSesDroits) {
    CEtatProcessusTest::TextesDuProgramme();
    const std::string dossier = m_Dossier.Texte(), verrou = CheminVerrouNomsFiles(dossier);
    for (int numero = 0; numero < kNombreFilesAttente; ++numero) Occuper(numero);
    const std::map<int, SFileLue> lues = {{0, {EmpreinteFichierSansLien(CheminFileAttente(dossier, 0)), EPERM}}};
    ASSERT_TRUE(EcrireFichierTest(CheminFilesLues(dossier), TexteFilesLues(lues)));
    ASSERT_TRUE(EcrireFichierTest(verrou, ""));
    ASSERT_EQ(chmod(verrou.c_str(), 0600), 0);
    const std::string temporaire = Temporaire("/etudes/b\tN\t0\n");
    // Root opens any file: the refusal it would meet is made.
    int essais = 0;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        const bool refuse = std::strcmp(appel, "open") == 0 && chemin == NomDuChemin(verrou);
        essais += refuse;
        return refuse ? EACCES : 0;
    });
    std::string chemin;
    const int erreur = NommerFileAttente(dossier, temporaire, chemin);
    DefinirPanneAppelsFichiers({});
    EXPECT_EQ(erreur, EACCES);
    EXPECT_EQ(essais, 1) << "not tried again as a lock held";
    EXPECT_EQ(chemin, "");
    EXPECT_EQ(LireFichierTest(CheminFileAttente(dossier, 0)), "/ancien\tN\t0\n");
    EXPECT_EQ(LireFichierTest(temporaire), "/etudes/b\tN\t0\n");
    EXPECT_EQ(TexteFileAttenteRefusee(dossier, erreur), Texte("MSG_ERR_VERROU_NOMS_PROTEGE", verrou, TexteDroits(verrou)));
}

// Any failure but a name taken ends the search as it is, never read as "all ten taken".
TEST_F(FileAttente, UnDossierAbsentNeRecoitRien) {
    std::string chemin;
    EXPECT_EQ(NommerFileAttente(m_Dossier / "absent", m_Dossier / "absent/liste_calculs.tmp", chemin), ENOENT);
    EXPECT_EQ(chemin, "");
    EXPECT_TRUE(Fichiers().empty());
}

// A message box wrapped a lock file's rights after their first dash, "(droits -" ending a line and
// "rw-------, propri\xE9taire ..." starting the next: lines may break after any dash followed by a
// letter. The rights now read in octal, as chmod takes them, which holds no such place.
TEST_F(FileAttente, LesDroitsSeLisentDUnBloc) {
    CEtatProcessusTest::TextesDuProgramme();
    const std::string chemin = m_Dossier.Texte() + "/.halvane-verrou";
    ASSERT_TRUE(EcrireFichierTest(chemin, ""));
    for (const unsigned mode : {0600u, 0640u, 0664u, 0444u, 0755u, 01777u, 02770u, 04750u}) {
        ASSERT_EQ(chmod(chemin.c_str(), mode), 0);
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", mode);
        const QString droits = VersQ(TexteDroits(chemin));
        SCOPED_TRACE(DepuisQ(droits));
        EXPECT_TRUE(droits.startsWith(QString::fromLatin1(octal) + QStringLiteral(", propri")));
        // The first place a line may end is after the rights and their comma.
        QTextBoundaryFinder coupures(QTextBoundaryFinder::Line, droits);
        EXPECT_EQ(coupures.toNextBoundary(), 6);
    }
}

// The program's message for a queue folder it could not write gave no reason, where the
// manager's names the folder's permissions: a folder the user may not write is named with them,
// any other reason is said in French.
TEST_F(FileAttente, UneFileRefuseeDitPourquoi) {
    CEtatProcessusTest::TextesDuProgramme();
    const std::string dossier = m_Dossier.Texte();
    struct Cas { const char* nom; int erreur; std::string attendu; };
    const Cas cas[] = {
        {"permission refusee", EACCES, Texte("MSG_ERR_FILE_ATTENTE_PROTEGE", dossier, TexteDroits(dossier))},
        {"operation non permise", EPERM, Texte("MSG_ERR_FILE_ATTENTE_PROTEGE", dossier, TexteDroits(dossier))},
        {"disque plein", ENOSPC, Texte("MSG_ERR_FILE_ATTENTE", dossier, "plus de place sur le disque")},
        {"dossier absent", ENOENT, Texte("MSG_ERR_FILE_ATTENTE", dossier, "fichier ou dossier introuvable")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TexteFileAttenteRefusee(dossier, c.erreur), c.attendu);
    }
    EXPECT_EQ(TexteDroits(dossier).rfind("07", 0), 0u) << TexteDroits(dossier);

    // A folder the user may not write to, as the launch meets it (root writes anyway).
    if (geteuid() == 0) return;
    const std::string temporaire = Temporaire("/etudes/b\tN\t0\n");
    ASSERT_EQ(chmod(dossier.c_str(), 0555), 0);
    std::string chemin;
    const int erreur = NommerFileAttente(dossier, temporaire, chemin);
    chmod(dossier.c_str(), 0755);
    EXPECT_EQ(erreur, EACCES);
    EXPECT_EQ(TexteFileAttenteRefusee(dossier, erreur), Texte("MSG_ERR_FILE_ATTENTE_PROTEGE", dossier, TexteDroits(dossier)));
}

// What the launch queues is what the calculation manager imports, line for line, with the
// fingerprint of each input when the line has one.
TEST_F(FileAttente, LaFileEcriteEstRelue) {
    const std::string empreinte = EmpreinteTexte("entree\n");
    const std::string contenu = LigneFileAttente("/etudes/mon atelier_propa", false, "0") +
                                LigneFileAttente("/etudes/mon atelier_dl2_1", true, "10/05/2030 14:05", empreinte) +
                                LigneFileAttente("/etudes/mon atelier_dl2_2", true, "9 Mar 2030 14:05", empreinte) +
                                LigneFileAttente("/etudes/mon atelier_tr", false, "0", empreinte);
    std::string chemin;
    ASSERT_EQ(NommerFileAttente(m_Dossier.Texte(), Temporaire(contenu), chemin), 0);

    std::vector<LigneCalcul> lues;
    ASSERT_EQ(LireFichierFile(chemin, lues), 4);
    const std::vector<LigneCalcul> attendues = {
        {"/etudes/mon atelier_propa", "N", kDepartImmediat, kEtatEnAttente, ""},
        {"/etudes/mon atelier_dl2_1", "O", "10/05/2030 14:05", kEtatEnAttente, "", RetraitCalcul::Aucun, empreinte},
        // A short date format with blanks of its own.
        {"/etudes/mon atelier_dl2_2", "O", "9 Mar 2030 14:05", kEtatEnAttente, "", RetraitCalcul::Aucun, empreinte},
        {"/etudes/mon atelier_tr", "N", kDepartImmediat, kEtatEnAttente, "", RetraitCalcul::Aucun, empreinte},
    };
    EXPECT_EQ(lues, attendues);
}

// A last field that is no fingerprint (another length, capitals) is read as the lines without
// one were: a long word ends the file, a short one is part of the start.
TEST_F(FileAttente, UneEmpreinteMalFormeeSeLitCommeAvant) {
    const std::string empreinte = EmpreinteTexte("entree\n");
    std::string majuscules = empreinte;
    for (char& c : majuscules) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Cas {
        const char* nom;
        std::string ligne;
        int lues;
        std::string depart;
    };
    const Cas cas[] = {
        {"en capitales", "/etudes/a\tN\t0\t" + majuscules + "\n", 0, ""},
        {"un chiffre de moins", "/etudes/a\tN\t0\t" + empreinte.substr(1) + "\n", 0, ""},
        {"un mot court", "/etudes/a\tN\t10/05/2030 14:05\tabc\n", 1, "10/05/2030 14:05 abc"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = CheminFileAttente(m_Dossier.Texte(), 0);
        ASSERT_TRUE(EcrireFichierTest(chemin, c.ligne));
        std::vector<LigneCalcul> lues;
        ASSERT_EQ(LireFichierFile(chemin, lues), c.lues);
        if (c.lues == 0) continue;
        EXPECT_EQ(lues[0].Depart, c.depart);
        EXPECT_EQ(lues[0].Entree, "");
    }
}

// A state the manager wrote with 100,000 rows was refused by its own reader, and the queue it
// held was lost; the largest state the manager writes is read back whole. A line end in a
// message is written as a blank, so that the cells after it stay in their places.
TEST_F(FileAttente, LePlusGrandEtatEcritEstRelu) {
    std::vector<LigneCalcul> lignes;
    lignes.reserve(kNombreLignesEtatMax);
    for (size_t i = 0; i < kNombreLignesEtatMax; ++i)
        lignes.push_back({"/etudes/calcul_" + std::to_string(i), "N", kDepartImmediat, kEtatOK, "Temps"});
    lignes.front().Message = "Erreur :\r\nsuite";
    const std::string etat = CheminEtatGestion(m_Dossier.Texte());
    ASSERT_TRUE(EcrireFichierTest(etat, TexteEtatGestion(lignes, "4")));

    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
    lignes.front().Message = "Erreur :  suite";
    ASSERT_EQ(lues.size(), lignes.size());
    EXPECT_TRUE(lues == lignes);
    EXPECT_EQ(nombre, "4");
}

// Whether the launch of a calculation must wait for the manager that holds it: the calculation
// itself, or a part of it when it was split by source.
TEST_F(FileAttente, UnCalculEstRetenuEntierOuParSesParties) {
    const std::string base = "/etudes/atelier_propa";
    struct Cas {
        const char* nom;
        LigneCalcul ligne;
        bool retenu;
    };
    const Cas cas[] = {
        {"le calcul en attente", {base, "N", kDepartImmediat, kEtatEnAttente, ""}, true},
        {"le calcul en cours", {base, "N", kDepartImmediat, kEtatEnCours, ""}, true},
        {"le calcul termine", {base, "N", kDepartImmediat, kEtatOK, ""}, false},
        {"une partie en attente", {base + "_2", "O", kDepartImmediat, kEtatEnAttente, ""}, true},
        {"une partie a plusieurs chiffres en cours", {base + "_12", "O", kDepartImmediat, kEtatEnCours, ""}, true},
        {"une partie terminee", {base + "_2", "O", kDepartImmediat, kEtatOK, ""}, false},
        {"un calcul entier dont le nom finit par _2", {base + "_2", "N", kDepartImmediat, kEtatEnAttente, ""}, false},
        {"un nom sans numero", {base + "_", "O", kDepartImmediat, kEtatEnAttente, ""}, false},
        {"un nom qui ne finit pas par des chiffres", {base + "_2b", "O", kDepartImmediat, kEtatEnAttente, ""}, false},
        {"un autre calcul qui commence pareil", {base + "x_2", "O", kDepartImmediat, kEtatEnAttente, ""}, false},
        {"la partie d'un calcul plus court", {"/etudes/atelier_2", "O", kDepartImmediat, kEtatEnAttente, ""}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(m_Dossier.Texte()), TexteEtatGestion({c.ligne}, "1")));
        EXPECT_EQ(CalculRetenuParGestionnaire(m_Dossier.Texte(), base), c.retenu);
    }
}

// A queue file that could not be opened was read as asking for nothing: a launch took the
// calculation it held as free. An open that fails may hide a file that asks for it: held, and
// named, unless another file holds it all the same; what the manager never reads (a folder at its
// name) or nothing at all asks for nothing.
TEST_F(FileAttente, UneFileIllisiblePeutRetenirLeCalcul) {
    const std::string base = "/etudes/atelier_propa", dossier = m_Dossier.Texte();
    const std::string file0 = CheminFileAttente(dossier, 0), file1 = CheminFileAttente(dossier, 1);
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        bool panne;           // opening file 0 fails with EIO
        bool retenu;
        std::string nommee;   // the queue file said unreadable
    };
    const std::string autre = LigneFileAttente("/etudes/autre", false, "0");
    const Cas cas[] = {
        {"aucune file", [] {}, false, false, ""},
        {"aucune file, son ouverture echoue", [] {}, true, true, file0},
        {"une file illisible", [&] { EcrireFichierTest(file0, autre); }, true, true, file0},
        {"un dossier a son nom", [&] { std::filesystem::create_directory(file0); }, false, false, ""},
        {"une autre file le demande",
         [&] {
             EcrireFichierTest(file0, autre);
             EcrireFichierTest(file1, LigneFileAttente(base + "_2", true, "0"));
         },
         true, true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(m_Dossier.Chemin());
        std::filesystem::create_directory(m_Dossier.Chemin());
        c.preparer();
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            return c.panne && std::strcmp(appel, "open") == 0 && chemin == file0 ? EIO : 0;
        });
        SFileIllisible illisible{"?", 0};
        const bool retenu = CalculRetenuParGestionnaire(dossier, base, nullptr, nullptr, nullptr, &illisible);
        const bool dansFile = CalculDansFilesAttente(dossier, base);
        DefinirPanneAppelsFichiers({});
        EXPECT_EQ(retenu, c.retenu);
        EXPECT_EQ(dansFile, c.retenu);
        EXPECT_EQ(illisible.Chemin, c.nommee);
        EXPECT_EQ(illisible.Erreur, c.nommee.empty() ? 0 : EIO);
    }
}

// A user's manager that ran and stopped left its lock and its state writable by that user alone
// (files made before they were opened to whoever may write in the queue folder). The next user's
// launch removed its last results and queued, and waited for ever: its manager refused to start.
// The launch now says which file stops it, whose it is and what to do, and changes nothing.
TEST(DemarrageGestionnaire, UnFichierAncienDUnAutreEstNommeAvantToutChangement) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's files need root, to become that user";
    CEtatProcessusTest::TextesDuProgramme();
    CDossierTemporaire racine{"demarrage"};
    ASSERT_EQ(chmod(racine.Texte().c_str(), 0755), 0);
    // What the launch is told for the queue folder `dossier`.
    using Attendu = std::function<std::string(const std::string& dossier)>;
    const auto autre = [](std::string (*fichier)(const std::string&)) -> Attendu {
        return [fichier](const std::string& dossier) {
            const std::string f = fichier(dossier);
            return Texte("MSG_FICHIER_GESTIONNAIRE_AUTRE", f, "root", TexteDroits(f), "root") + "\n" +
                   Texte("MSG_LANCEMENT_SANS_GESTIONNAIRE");
        };
    };
    const Attendu rien = [](const std::string&) { return std::string(); };
    struct Cas {
        const char* nom;
        mode_t dossier, verrou, etat;   // 0: no such file
        bool tenu;                      // root's manager runs
        Attendu attendu;
    };
    const Cas cas[] = {
        {"aucun fichier encore", 01777, 0, 0, false, rien},
        {"verrou ancien", 01777, 0644, 0, false, autre(CheminVerrouGestion)},
        {"etat ancien", 01777, 0666, 0644, false, autre(CheminEtatGestion)},
        {"fichiers ouverts a tous", 01777, 0666, 0666, false, rien},
        {"fichiers anciens d'un gestionnaire qui tourne", 01777, 0644, 0644, true, rien},
        // Left to the launch, which cannot write its queue file there and says so.
        {"dossier ou l'on ne peut pas ecrire", 0755, 0644, 0644, false, rien},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = racine / ("solveur" + std::to_string(i++));
        const std::string verrou = CheminVerrouGestion(dossier), etat = CheminEtatGestion(dossier);
        ASSERT_EQ(mkdir(dossier.c_str(), 0700), 0);
        ASSERT_EQ(chmod(dossier.c_str(), c.dossier), 0);
        for (const auto& [fichier, mode] : {std::pair{verrou, c.verrou}, std::pair{etat, c.etat}}) {
            if (mode == 0) continue;
            ASSERT_TRUE(EcrireFichierTest(fichier, fichier == etat ? TexteEtatGestion({}, "1") : ""));
            ASSERT_EQ(chmod(fichier.c_str(), mode), 0);
        }
        const int gestionnaire = c.tenu ? PrendreVerrouFichier(verrou) : -1;
        const std::string attendu = c.attendu(dossier);
        const std::map<std::string, std::string> avant = ContenusDossier(dossier);
        EXPECT_EQ(CommeUtilisateur(kPersonne, [&] { return RefusDemarrageGestionnaire(dossier); }), attendu);
        EXPECT_EQ(ContenusDossier(dossier), avant);
        if (gestionnaire >= 0) close(gestionnaire);
    }
}

}  // namespace
