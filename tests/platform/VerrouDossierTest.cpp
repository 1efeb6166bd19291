// The lock of a project's folder: one change at a time between descriptors and processes, taken
// only by users who may write in the folder, never through a link or a pipe, and a file system
// without locks said, never run without one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/AppelsFichiers.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"

namespace {

constexpr uid_t kPersonne = 65534;

class VerrouDossier : public ::testing::Test {
protected:
    // A folder of the test's with that mode, whatever the process mask.
    std::string Dossier(const std::string& nom, mode_t mode) {
        const std::string chemin = m_Racine / nom;
        EXPECT_EQ(mkdir(chemin.c_str(), 0700), 0) << chemin;
        EXPECT_EQ(chmod(chemin.c_str(), mode), 0) << chemin;
        return chemin;
    }
    // Opens the folder and takes its lock: VerrouillerDossier's answer.
    static int Verrouiller(const std::string& dossier, int attenteMs, int& verrou) {
        int d = -1;
        if (const int erreur = OuvrirDossier(AT_FDCWD, dossier, false, d)) return erreur;
        const int erreur = VerrouillerDossier(d, attenteMs, verrou);
        FermerDescripteur(d);
        return erreur;
    }
    static std::string Verrou(const std::string& dossier) { return dossier + "/" + kNomVerrouDossier; }
    static mode_t Droits(const std::string& chemin) {
        struct stat etat {};
        return lstat(chemin.c_str(), &etat) == 0 ? etat.st_mode & 07777 : 0;
    }

    CDossierTemporaire m_Racine{"verrou-dossier"};
};

// Runs `etape` in a child and gives its answer (0 to 255).
int DansUnEnfant(const std::function<int()>& etape) {
    const pid_t pid = fork();
    if (pid == 0) _exit(etape() & 0xff);
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

TEST_F(VerrouDossier, UnSeulChangementALaFois) {
    const std::string dossier = Dossier("projet", 0700);

    // Two descriptors of one process: the second waits, then gives up, until the first lets go.
    int premier = -1, second = -1;
    ASSERT_EQ(Verrouiller(dossier, 0, premier), 0);
    EXPECT_EQ(Verrouiller(dossier, 0, second), EWOULDBLOCK);
    EXPECT_EQ(Verrouiller(dossier, 50, second), EWOULDBLOCK);
    EXPECT_EQ(second, -1);
    // A child that inherits the holder's descriptor is refused all the same.
    EXPECT_EQ(DansUnEnfant([&] {
                  int verrou = -1;
                  return Verrouiller(dossier, 0, verrou);
              }),
              EWOULDBLOCK);
    FermerDescripteur(premier);
    ASSERT_EQ(Verrouiller(dossier, 0, second), 0);
    FermerDescripteur(second);

    // Held by another process: refused here until it lets go, then taken while waiting.
    int tenu[2], lache[2];
    ASSERT_EQ(pipe(tenu), 0);
    ASSERT_EQ(pipe(lache), 0);
    const pid_t enfant = fork();
    if (enfant == 0) {
        int verrou = -1;
        const char etat = Verrouiller(dossier, 0, verrou) == 0 ? 'o' : 'n';
        char c = 0;
        if (write(tenu[1], &etat, 1) != 1 || read(lache[0], &c, 1) != 1) _exit(1);
        usleep(50 * 1000);
        _exit(0);
    }
    char etat = 0;
    ASSERT_EQ(read(tenu[0], &etat, 1), 1);
    ASSERT_EQ(etat, 'o');
    int verrou = -1;
    EXPECT_EQ(Verrouiller(dossier, 0, verrou), EWOULDBLOCK);
    ASSERT_EQ(write(lache[1], "l", 1), 1);
    EXPECT_EQ(Verrouiller(dossier, 10000, verrou), 0);
    FermerDescripteur(verrou);
    int statut = 0;
    waitpid(enfant, &statut, 0);
    for (int d : {tenu[0], tenu[1], lache[0], lache[1]}) close(d);
}

TEST_F(VerrouDossier, LesDroitsSuiventLesEcrivainsDuDossier) {
    struct Cas {
        const char* nom;
        mode_t dossier;
        mode_t masque;
        mode_t existant;   // 0: the lock file is created
        mode_t attendu;
    };
    const Cas cas[] = {
        {"pour son proprietaire seul", 0700, 022, 0, 0600},
        {"lisible par tous, ecrit par son proprietaire", 0755, 0, 0, 0600},
        {"ecrit par son groupe", 02775, 022, 0, 0660},
        {"ecrit par son groupe, masque fermant", 02775, 077, 0, 0660},
        {"partage par tous", 01777, 022, 0, 0666},
        {"partage par tous, masque fermant", 01777, 0277, 0, 0666},
        {"le notre, plus ouvert que le dossier: resserre", 0755, 022, 0644, 0600},
        {"le notre, plus ouvert pour le groupe", 0775, 022, 0666, 0660},
        {"le notre, plus ferme que le dossier: laisse", 0777, 022, 0600, 0600},
    };
    const mode_t masqueAvant = umask(022);
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), c.dossier);
        if (c.existant) {
            ASSERT_TRUE(EcrireFichierTest(Verrou(dossier), ""));
            ASSERT_EQ(chmod(Verrou(dossier).c_str(), c.existant), 0);
        }
        umask(c.masque);
        int verrou = -1;
        EXPECT_EQ(Verrouiller(dossier, 0, verrou), 0);
        umask(022);
        FermerDescripteur(verrou);
        EXPECT_EQ(Droits(Verrou(dossier)), c.attendu);
    }
    umask(masqueAvant);
}

TEST_F(VerrouDossier, QuiNePeutPasEcrireDansLeDossierNeLePrendPas) {
    if (geteuid() != 0) {
        // A folder of ours that we may not write in: the lock file cannot be made.
        const std::string dossier = Dossier("lecture", 0555);
        int verrou = -1;
        EXPECT_EQ(Verrouiller(dossier, 0, verrou), EACCES);
        GTEST_SKIP() << "another user's attempt needs root, to become that user";
    }
    // Root makes the folders and, when told, the lock file; a user who is neither their owner
    // nor, unless told, in their group, then tries.
    ASSERT_EQ(chmod(m_Racine.Texte().c_str(), 0755), 0);
    struct Cas {
        const char* nom;
        mode_t dossier;
        bool groupePersonne;   // the folder's group is the user's
        bool verrouExistant;
        int attendu;
    };
    const Cas cas[] = {
        {"dossier en lecture seule, sans fichier de verrou", 0755, false, false, EACCES},
        {"dossier en lecture seule, fichier de verrou fait par son proprietaire", 0755, false, true, EACCES},
        {"dossier du groupe, utilisateur hors du groupe", 0775, false, true, EACCES},
        {"dossier du groupe de l'utilisateur", 0775, true, true, 0},
        {"dossier ecrit par tous", 0777, false, true, 0},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), c.dossier);
        if (c.groupePersonne) {
            ASSERT_EQ(chown(dossier.c_str(), 0, kPersonne), 0);
        }
        if (c.verrouExistant) {
            int verrou = -1;
            ASSERT_EQ(Verrouiller(dossier, 0, verrou), 0);
            FermerDescripteur(verrou);
        }
        EXPECT_EQ(DansUnEnfant([&] {
                      const gid_t groupes[] = {static_cast<gid_t>(kPersonne)};
                      if (setgroups(1, groupes) != 0 || setgid(kPersonne) != 0 || setuid(kPersonne) != 0) return 255;
                      int verrou = -1;
                      return Verrouiller(dossier, 0, verrou);
                  }),
                  c.attendu);
    }
}

TEST_F(VerrouDossier, UnLienOuUnTubeASaPlaceEstRefuseSansAttendre) {
    const std::string dehors = m_Racine / "dehors";
    ASSERT_TRUE(EcrireFichierTest(dehors, "hors du projet"));
    struct Cas {
        const char* nom;
        std::function<int(const std::string&)> poser;
        int attendu;
    };
    const Cas cas[] = {
        {"lien vers un fichier du dehors", [&](const std::string& v) { return symlink(dehors.c_str(), v.c_str()); }, EINVAL},
        {"lien vers un nom libre du dehors",
         [&](const std::string& v) { return symlink((m_Racine / "cree").c_str(), v.c_str()); }, EINVAL},
        {"tube sans lecteur", [](const std::string& v) { return mkfifo(v.c_str(), 0600); }, EINVAL},
        {"dossier", [](const std::string& v) { return mkdir(v.c_str(), 0700); }, EISDIR},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), 0700);
        ASSERT_EQ(c.poser(Verrou(dossier)), 0);
        int verrou = -1;
        EXPECT_EQ(Verrouiller(dossier, 10000, verrou), c.attendu);
        EXPECT_EQ(verrou, -1);
    }
    EXPECT_EQ(LireFichierTest(dehors), "hors du projet");
    EXPECT_EQ(access((m_Racine / "cree").c_str(), F_OK), -1);
}

TEST_F(VerrouDossier, UnEchecEstDitEtNeGardeRien) {
    struct Cas {
        const char* nom;
        const char* appel;
        int erreur;
        int attendu;
    };
    const Cas cas[] = {
        {"systeme de fichiers sans verrous", "flock", ENOLCK, ENOLCK},
        {"verrous non pris en charge", "flock", EOPNOTSUPP, ENOLCK},
        {"descripteur invalide", "flock", EBADF, EBADF},
        {"argument invalide", "flock", EINVAL, EINVAL},
        {"tenu ailleurs", "flock", EWOULDBLOCK, EWOULDBLOCK},
        {"ouverture", "open", EIO, EIO},
        {"droits du fichier cree", "fchmod", EPERM, EPERM},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), 0700);
        int verrou = -1;
        {
            CInjecteurAppels panne(Panne::ToutesEnsuite, 1, c.appel, c.erreur);
            EXPECT_EQ(Verrouiller(dossier, 0, verrou), c.attendu);
        }
        EXPECT_EQ(verrou, -1);
        // Nothing is held after a failure.
        EXPECT_EQ(Verrouiller(dossier, 0, verrou), 0);
        FermerDescripteur(verrou);
    }
    // A descriptor that is not a folder's is said as it is.
    int verrou = -1;
    EXPECT_EQ(VerrouillerDossier(-1, 0, verrou), EBADF);
}

}  // namespace
