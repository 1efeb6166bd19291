#include "platform/FichierTexte.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

class FichierTexte : public ::testing::Test {
protected:
    std::string Ecrire(const std::string& nom, const std::string& contenu) {
        const std::string chemin = m_Dossier / nom;
        std::ofstream(chemin, std::ios::binary) << contenu;
        return chemin;
    }

    using Lecteur = bool (*)(FILE*, std::string&, size_t);
    std::vector<std::string> Lignes(const std::string& contenu, size_t tailleMax = 1u << 20,
                                    Lecteur lire = LireLigneTexte) {
        FILE* f = std::fopen(Ecrire("lignes.txt", contenu).c_str(), "r");
        EXPECT_NE(f, nullptr);
        std::vector<std::string> lignes;
        std::string ligne;
        while (f && lire(f, ligne, tailleMax)) lignes.push_back(ligne);
        if (f) std::fclose(f);
        return lignes;
    }

    CDossierTemporaire m_Dossier{"texte"};
};

}  // namespace

TEST_F(FichierTexte, FinsDeLigneWindowsEtUnix) {
    using V = std::vector<std::string>;
    struct Cas { const char* nom; std::string contenu; size_t tailleMax; V lignes; };
    const Cas cas[] = {
        {"lignes Windows", "un\r\ndeux\r\n", 100, {"un", "deux"}},
        {"lignes Unix", "un\ndeux\n", 100, {"un", "deux"}},
        {"melange, derniere ligne sans fin", "un\r\ndeux\ntrois", 100, {"un", "deux", "trois"}},
        {"lignes vides", "\n\r\n\n", 100, {"", "", ""}},
        {"retour chariot seul garde", "a\rb\nc\r", 100, {"a\rb", "c\r"}},
        {"fichier vide", "", 100, {}},
        {"ligne coupee puis sautee", "abcdef\r\nxy\n", 3, {"abc", "xy"}},
        {"limite juste avant le retour chariot", "abc\r\nd", 3, {"abc", "d"}},
        {"limite sur le retour chariot d'une ligne coupee", "ab\rx\nz", 3, {"ab\r", "z"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Lignes(c.contenu, c.tailleMax), c.lignes);
    }
}

// A file written by hand in an old Mac editor ends its lines with "\r" alone: its lines are
// the ones its user sees, whichever of the three line ends each has.
TEST_F(FichierTexte, FinsDeLigneMacLuesCommeLesAutres) {
    using V = std::vector<std::string>;
    struct Cas { const char* nom; std::string contenu; size_t tailleMax; V lignes; };
    const Cas cas[] = {
        {"lignes Mac", "un\rdeux\r", 100, {"un", "deux"}},
        {"Mac, derniere ligne sans fin", "un\rdeux", 100, {"un", "deux"}},
        {"Windows: une seule fin", "un\r\ndeux\r\n", 100, {"un", "deux"}},
        {"Unix", "un\ndeux\n", 100, {"un", "deux"}},
        {"Mac puis Windows: deux fins", "a\r\r\nb", 100, {"a", "", "b"}},
        {"Unix puis Mac: deux fins", "a\n\rb", 100, {"a", "", "b"}},
        {"lignes vides", "\r\r", 100, {"", ""}},
        {"ligne coupee puis sautee jusqu'au retour", "abcdef\rxy", 3, {"abc", "xy"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Lignes(c.contenu, c.tailleMax, LireLigneTexteToutesFins), c.lignes);
    }
}

TEST_F(FichierTexte, ExistenceTailleEtSuppression) {
    const std::string fichier = Ecrire("a.txt", "0123456789");
    const std::string absent = m_Dossier / "absent.txt";
    EXPECT_TRUE(FichierExiste(fichier));
    EXPECT_TRUE(FichierLisible(fichier));
    EXPECT_FALSE(DossierExiste(fichier));
    EXPECT_EQ(TailleFichier(fichier), 10);

    EXPECT_FALSE(FichierExiste(m_Dossier.Texte()));  // a folder is no file
    EXPECT_TRUE(DossierExiste(m_Dossier.Texte()));

    EXPECT_FALSE(FichierExiste(absent));
    EXPECT_FALSE(FichierLisible(absent));
    EXPECT_FALSE(DossierExiste(absent));
    EXPECT_EQ(TailleFichier(absent), -1);

    EXPECT_TRUE(SupprimerFichier(fichier));
    EXPECT_FALSE(FichierExiste(fichier));
    EXPECT_FALSE(SupprimerFichier(fichier));
}

// A file written again in place with its old size, its time of last write then set back (cp -p,
// touch -r), passed for the one read before: a project saved so by another program was taken as
// unchanged. Its change time, which nobody can set back, tells them apart. A link is a file of its
// own when not followed; a folder is no file.
TEST_F(FichierTexte, EmpreinteVoitUnFichierRecritAvecSaDateRemise) {
    const std::string fichier = Ecrire("projet.hvn", "version 1\n");
    const SEmpreinteFichier lue = EmpreinteFichier(fichier);
    ASSERT_TRUE(lue.Existe);
    EXPECT_EQ(EmpreinteFichier(fichier), lue);
    ASSERT_TRUE(RecrireEnRemettantSaDate(fichier, "version 2\n"));
    const SEmpreinteFichier recrite = EmpreinteFichier(fichier);
    EXPECT_EQ(recrite.Inode, lue.Inode);
    EXPECT_EQ(recrite.Taille, lue.Taille);
    EXPECT_EQ(std::make_pair(recrite.Secondes, recrite.Nanosecondes), std::make_pair(lue.Secondes, lue.Nanosecondes));
    EXPECT_NE(recrite, lue);

    const std::string lien = m_Dossier / "lien.hvn";
    ASSERT_EQ(symlink(fichier.c_str(), lien.c_str()), 0);
    EXPECT_EQ(EmpreinteFichier(lien), recrite);
    EXPECT_EQ(EmpreinteFichierSansLien(fichier), recrite);
    EXPECT_TRUE(EmpreinteFichierSansLien(lien).Existe);
    EXPECT_NE(EmpreinteFichierSansLien(lien), recrite);
    EXPECT_FALSE(EmpreinteFichier(m_Dossier.Texte()).Existe);
    EXPECT_EQ(EmpreinteFichier(m_Dossier / "absent"), SEmpreinteFichier{});
}

TEST_F(FichierTexte, FichierSansDroitDeLecture) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string fichier = Ecrire("secret.txt", "x");
    ASSERT_EQ(chmod(fichier.c_str(), 0), 0);
    EXPECT_TRUE(FichierExiste(fichier));
    EXPECT_FALSE(FichierLisible(fichier));
}

// A look that failed read as "no file" to callers that decide on it: absence is now ENOENT or
// ENOTDIR alone, and any other failure is answered as such.
TEST_F(FichierTexte, UnRegardQuiEchoueNEstPasUneAbsence) {
    const std::string fichier = Ecrire("fichier.txt", "x");
    struct Cas {
        const char* nom;
        std::string chemin;
        const char* appel;   // the call made to fail, or none
        int erreur;          // answered by both readers
        bool existe, lisible;
    };
    const Cas cas[] = {
        {"fichier", fichier, nullptr, 0, true, true},
        {"absent", m_Dossier / "absent.txt", nullptr, 0, false, false},
        {"sous un fichier", fichier + "/x", nullptr, 0, false, false},
        {"dossier", m_Dossier.Texte(), nullptr, 0, false, false},
        {"nom trop long", m_Dossier / std::string(300, 'x'), nullptr, ENAMETOOLONG, false, false},
        {"stat en echec", fichier, "stat", EIO, false, false},
        {"access en echec", fichier, "access", EMFILE, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DefinirPanneAppelsFichiers([&c](const char* appel, const std::string&) {
            return c.appel && std::strcmp(appel, c.appel) == 0 ? c.erreur : 0;
        });
        bool existe = !c.existe, lisible = !c.lisible;
        const int erreurExiste = LireFichierExiste(c.chemin, existe);
        const int erreurLisible = LireFichierLisible(c.chemin, lisible);
        DefinirPanneAppelsFichiers({});
        // "access" is asked of the readable test alone.
        EXPECT_EQ(erreurExiste, c.appel && std::strcmp(c.appel, "access") == 0 ? 0 : c.erreur);
        EXPECT_EQ(erreurLisible, c.erreur);
        EXPECT_EQ(existe, c.existe);
        EXPECT_EQ(lisible, c.lisible);
    }
}

// `x/..` with x a link to autre/sous named the file beside the link once the ".." was removed
// by hand, while the system opens autre/bureau.hvn for that path: another project was opened
// and calculated.
TEST_F(FichierTexte, CheminAbsoluCommeLeSystemeLeResout) {
    namespace fs = std::filesystem;
    const std::string racine = fs::canonical(m_Dossier.Chemin()).string();  // /tmp may be a link
    fs::create_directories(racine + "/travail/dossier");
    fs::create_directories(racine + "/autre/sous");
    Ecrire("travail/bureau.hvn", "ici");
    Ecrire("autre/bureau.hvn", "la-bas");
    fs::create_directory_symlink(racine + "/autre/sous", racine + "/travail/x");
    fs::create_symlink(racine + "/autre/bureau.hvn", racine + "/travail/lien.hvn");

    const fs::path avant = fs::current_path();
    fs::current_path(racine + "/travail");
    // refuse: the system opens no file at the path given, and creates none there.
    struct Cas { const char* nom; std::string chemin, attendu; bool refuse = false; };
    const Cas cas[] = {
        {"lien suivi de ..", "./x/../bureau.hvn", racine + "/autre/bureau.hvn"},
        {"lien suivi de .. d'un chemin absolu", racine + "/travail/x/../bureau.hvn", racine + "/autre/bureau.hvn"},
        {"relatif simple", "bureau.hvn", racine + "/travail/bureau.hvn"},
        {"points", "./././bureau.hvn", racine + "/travail/bureau.hvn"},
        {"dossier courant", ".", racine + "/travail"},
        {"absolu simple", racine + "/autre/bureau.hvn", racine + "/autre/bureau.hvn"},
        {"fichier qui est un lien", "lien.hvn", racine + "/autre/bureau.hvn"},
        {"nom pas encore cree", "copie.hvn", racine + "/travail/copie.hvn"},
        {"nom pas encore cree derriere le lien", "x/../copie.hvn", racine + "/autre/copie.hvn"},
        // The system refuses a path through a missing folder: it is not shortened into one it accepts.
        {"dossier absent suivi de ..", "absent/../bureau.hvn", racine + "/travail/absent/../bureau.hvn"},
        {"vide", "", ""},
        // A "/" after a name asks for a folder: the file named was opened, or a file created, in
        // place of the refusal the system gives.
        {"fichier suivi de /", "bureau.hvn/", racine + "/travail/bureau.hvn/", true},
        {"fichier suivi de //", "bureau.hvn//", racine + "/travail/bureau.hvn//", true},
        {"fichier suivi de /.", "bureau.hvn/.", racine + "/travail/bureau.hvn/.", true},
        {"fichier derriere le lien suivi de /", "x/../bureau.hvn/", racine + "/autre/bureau.hvn/", true},
        {"lien vers un fichier suivi de /", "lien.hvn/", racine + "/travail/lien.hvn/", true},
        {"nom nouveau suivi de /", "nouveau/", racine + "/travail/nouveau/", true},
        {"nom nouveau suivi de //", racine + "/travail/nouveau//", racine + "/travail/nouveau//", true},
        {"dossier suivi de /", "dossier/", racine + "/travail/dossier"},
        {"lien vers un dossier suivi de /", "x/", racine + "/autre/sous"},
        {"double barre dans un chemin qui existe", "dossier//..//bureau.hvn", racine + "/travail/bureau.hvn"},
        {"double barre avant un nom nouveau", "dossier//copie.hvn", racine + "/travail/dossier/copie.hvn"},
        {"racine en double", "//", "/"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CheminAbsolu(c.chemin), c.attendu);
        if (!c.refuse) continue;
        // As the system reads it: the path given and the one resolved both name no file.
        for (const std::string& chemin : {c.chemin, c.attendu}) {
            const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT, 0644);
            EXPECT_LT(fd, 0) << chemin;
            if (fd >= 0) close(fd);
        }
    }
    EXPECT_FALSE(fs::exists(racine + "/travail/nouveau")) << "no file was created";
    fs::current_path(avant);
}

TEST(DossierEtNomDuChemin, CoupesALaDerniereBarre) {
    struct Cas { const char* nom; std::string chemin, dossier, fichier; };
    const Cas cas[] = {
        {"chemin absolu", "/a/b/c.hvn", "/a/b", "c.hvn"},
        {"fichier a la racine", "/c.hvn", "/", "c.hvn"},
        {"nom seul", "c.hvn", ".", "c.hvn"},
        {"relatif", "a/c.hvn", "a", "c.hvn"},
        {"barre finale", "/a/b/", "/a/b", ""},
        {"vide", "", ".", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(DossierDuChemin(c.chemin), c.dossier);
        EXPECT_EQ(NomDuChemin(c.chemin), c.fichier);
    }
}
