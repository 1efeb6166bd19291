// The lock of a project's folder: one change at a time between descriptors and processes, whatever
// is done to its lock file meanwhile, taken by every user who may write in the folder and by no
// one else, never through a link or a pipe, and a file system without locks said, never run
// without one.
#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "platform/AppelsFichiers.h"
#include "support/AutreUtilisateur.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/NomVerrouTenuEssai.h"
#include "support/PanneAppels.h"

namespace {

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
    static int Verrouiller(const std::string& dossier, int attenteMs, CVerrouDossier& verrou) {
        int d = -1;
        if (const int erreur = OuvrirDossier(AT_FDCWD, dossier, false, d)) return erreur;
        const int erreur = VerrouillerDossier(d, attenteMs, verrou);
        FermerDescripteur(d);
        return erreur;
    }
    static std::string Verrou(const std::string& dossier) { return dossier + "/" + kNomVerrouDossier; }
    static mode_t Droits(const std::string& chemin) { return Etat(chemin).st_mode & 07777; }
    static struct stat Etat(const std::string& chemin) {
        struct stat etat {};
        EXPECT_EQ(lstat(chemin.c_str(), &etat), 0) << chemin;
        return etat;
    }
    // Whether another open description of the file at `chemin` would be refused its lock.
    static bool FichierVerrouille(const std::string& chemin) {
        const int d = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
        const bool tenu = d >= 0 && flock(d, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (d >= 0) close(d);
        return tenu;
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
    CVerrouDossier premier, second;
    ASSERT_EQ(Verrouiller(dossier, 0, premier), 0);
    EXPECT_EQ(Verrouiller(dossier, 0, second), EWOULDBLOCK);
    EXPECT_EQ(Verrouiller(dossier, 50, second), EWOULDBLOCK);
    EXPECT_FALSE(second.Tenu());
    // A child that inherits the holder's descriptors is refused all the same.
    EXPECT_EQ(DansUnEnfant([&] {
                  CVerrouDossier verrou;
                  return Verrouiller(dossier, 0, verrou);
              }),
              EWOULDBLOCK);
    premier.Lacher();
    ASSERT_EQ(Verrouiller(dossier, 0, second), 0);
    second.Lacher();

    // Held by another process: refused here until it lets go, then taken while waiting.
    int tenu[2], lache[2];
    ASSERT_EQ(pipe(tenu), 0);
    ASSERT_EQ(pipe(lache), 0);
    const pid_t enfant = fork();
    if (enfant == 0) {
        CVerrouDossier verrou;
        const char etat = Verrouiller(dossier, 0, verrou) == 0 ? 'o' : 'n';
        char c = 0;
        if (write(tenu[1], &etat, 1) != 1 || read(lache[0], &c, 1) != 1) _exit(1);
        usleep(50 * 1000);
        _exit(0);
    }
    char etat = 0;
    ASSERT_EQ(read(tenu[0], &etat, 1), 1);
    ASSERT_EQ(etat, 'o');
    CVerrouDossier verrou;
    EXPECT_EQ(Verrouiller(dossier, 0, verrou), EWOULDBLOCK);
    ASSERT_EQ(write(lache[1], "l", 1), 1);
    EXPECT_EQ(Verrouiller(dossier, 10000, verrou), 0);
    verrou.Lacher();
    int statut = 0;
    waitpid(enfant, &statut, 0);
    for (int d : {tenu[0], tenu[1], lache[0], lache[1]}) close(d);
}

// On a network folder whose locks refuse a folder opened for reading (NFS makes a flock a lock
// of the server, which wants a descriptor open for writing: EBADF), the file's lock alone keeps
// the changes apart.
TEST_F(VerrouDossier, EnReseauLeVerrouDuFichierSuffitQuandLeDossierNeSeVerrouillePas) {
    const std::string dossier = Dossier("projet", 0700);
    DefinirPanneAppelsFichiers([](const char* appel, const std::string& chemin) {
        if (std::strcmp(appel, "statfs") == 0) return EIO;
        return std::strcmp(appel, "flock") == 0 && chemin == "." ? EBADF : 0;
    });
    CVerrouDossier premier, second;
    EXPECT_EQ(Verrouiller(dossier, 0, premier), 0);
    EXPECT_EQ(Verrouiller(dossier, 0, second), EWOULDBLOCK);
    premier.Lacher();
    EXPECT_EQ(Verrouiller(dossier, 0, second), 0);
    second.Lacher();
    DefinirPanneAppelsFichiers({});
}

// Off a local disk, this computer's lock of a folder is a name any local process may take. Held by
// a change of ours, the answer is the usual one; by another program, kNomVerrouTenu, and its
// holder is told; by a process this user may not look into, the usual answer, its holder untold.
TEST_F(VerrouDossier, EnReseauLeNomTenuParUnAutreProgrammeEstDit) {
    const std::string dossier = Dossier("projet", 0777);
    ASSERT_EQ(chmod(m_Racine.Texte().c_str(), 0755), 0);
    DefinirPanneAppelsFichiers([](const char* appel, const std::string&) { return std::strcmp(appel, "statfs") == 0 ? EIO : 0; });
    CVerrouDossier premier, second;
    ASSERT_EQ(Verrouiller(dossier, 0, premier), 0);
    EXPECT_EQ(Verrouiller(dossier, 0, second), EWOULDBLOCK);
    std::optional<STenantNom> tenant = TenantVerrouDeMachine(dossier);
    ASSERT_TRUE(tenant);
    EXPECT_EQ(tenant->Pid, getpid());
    EXPECT_TRUE(tenant->DeLaSuite);
    premier.Lacher();
    EXPECT_FALSE(TenantVerrouDeMachine(dossier));

    CNomVerrouTenuEssai sommeil(dossier);
    EXPECT_EQ(Verrouiller(dossier, 20, second), kNomVerrouTenu);
    EXPECT_FALSE(second.Tenu());
    tenant = TenantVerrouDeMachine(dossier);
    ASSERT_TRUE(tenant);
    EXPECT_EQ(tenant->Pid, sommeil.Pid());
    EXPECT_EQ(tenant->Programme, "sleep");
    EXPECT_FALSE(tenant->DeLaSuite);
    EXPECT_EQ(CommeUtilisateur(kPersonne,
                               [&] {
                                   CVerrouDossier verrou;
                                   const auto vu = TenantVerrouDeMachine(dossier);
                                   return std::to_string(Verrouiller(dossier, 0, verrou)) + " " +
                                          (vu ? std::to_string(vu->Pid) : "aucun");
                               }),
              std::to_string(EWOULDBLOCK) + " 0");
    sommeil.Terminer();
    EXPECT_EQ(Verrouiller(dossier, 0, second), 0);
    second.Lacher();
    DefinirPanneAppelsFichiers({});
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
        {"le notre, plus ferme que le dossier: ouvert", 0777, 022, 0600, 0666},
        {"le notre, ferme a son groupe: ouvert", 02770, 022, 0600, 0660},
        {"le notre, sans droits", 0700, 022, 0000, 0600},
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
        CVerrouDossier verrou;
        EXPECT_EQ(Verrouiller(dossier, 0, verrou), 0);
        umask(022);
        verrou.Lacher();
        EXPECT_EQ(Droits(Verrou(dossier)), c.attendu);
    }
    umask(masqueAvant);
}

TEST_F(VerrouDossier, QuiNePeutPasEcrireDansLeDossierNeLePrendPas) {
    if (geteuid() != 0) {
        // A folder of ours that we may not write in: the lock file cannot be made.
        const std::string dossier = Dossier("lecture", 0555);
        CVerrouDossier verrou;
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
            CVerrouDossier verrou;
            ASSERT_EQ(Verrouiller(dossier, 0, verrou), 0);
        }
        EXPECT_EQ(DansUnEnfant([&] {
                      const gid_t groupes[] = {static_cast<gid_t>(kPersonne)};
                      if (setgroups(1, groupes) != 0 || setgid(kPersonne) != 0 || setuid(kPersonne) != 0) return 255;
                      CVerrouDossier verrou;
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
        CVerrouDossier verrou;
        EXPECT_EQ(Verrouiller(dossier, 10000, verrou), c.attendu);
        EXPECT_FALSE(verrou.Tenu());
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
        CVerrouDossier verrou;
        {
            CInjecteurAppels panne(Panne::ToutesEnsuite, 1, c.appel, c.erreur);
            EXPECT_EQ(Verrouiller(dossier, 0, verrou), c.attendu);
        }
        EXPECT_FALSE(verrou.Tenu());
        // Nothing is held after a failure.
        EXPECT_EQ(Verrouiller(dossier, 0, verrou), 0);
    }
    // A descriptor that is not a folder's is said as it is.
    CVerrouDossier verrou;
    EXPECT_EQ(VerrouillerDossier(-1, 0, verrou), EBADF);
}

// A synchronising tool, an archive unpacked over the folder, or a user tidying hidden files
// deleted the lock file, or renamed another over it, while a change held the lock: the next
// change locked the new file at once, and both ran. The folder's own lock keeps it waiting
// whatever becomes of the file, and the lock taken once the first lets go is on the file the
// name leads to. On a network folder that refuses the folder's own lock, two changes of this
// computer got in so all the same: its lock of the folder keeps them apart there.
TEST_F(VerrouDossier, UnFichierDeVerrouSupprimeOuRemplaceNeLaissePasserPersonne) {
    const auto supprimer = [](const std::string& v, const std::string&) { return unlink(v.c_str()); };
    const auto remplacer = [](const std::string& v, const std::string& autre) {
        return EcrireFichierTest(autre, "") ? rename(autre.c_str(), v.c_str()) : -1;
    };
    struct Cas {
        const char* nom;
        std::function<int(const std::string& verrou, const std::string& autre)> changer;
        bool reseau;
    };
    const Cas cas[] = {
        {"supprime", supprimer, false},
        {"remplace par un renommage", remplacer, false},
        {"supprime, en reseau sans verrou du dossier", supprimer, true},
        {"remplace, en reseau sans verrou du dossier", remplacer, true},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Inherited by the children, which run on the same file system.
        DefinirPanneAppelsFichiers([reseau = c.reseau](const char* appel, const std::string& chemin) {
            if (!reseau) return 0;
            if (std::strcmp(appel, "statfs") == 0) return EIO;
            return std::strcmp(appel, "flock") == 0 && chemin == "." ? EBADF : 0;
        });
        const std::string dossier = Dossier("projet" + std::to_string(i++), 0700);
        CVerrouDossier premier, second;
        ASSERT_EQ(Verrouiller(dossier, 0, premier), 0);
        ASSERT_EQ(c.changer(Verrou(dossier), dossier + "/autre"), 0);
        const auto autreProcessus = [&] {
            return DansUnEnfant([&] {
                CVerrouDossier verrou;
                return Verrouiller(dossier, 0, verrou);
            });
        };
        EXPECT_EQ(autreProcessus(), EWOULDBLOCK);
        EXPECT_EQ(Verrouiller(dossier, 50, second), EWOULDBLOCK);
        premier.Lacher();
        ASSERT_EQ(Verrouiller(dossier, 0, second), 0);
        EXPECT_TRUE(FichierVerrouille(Verrou(dossier)));
        EXPECT_EQ(autreProcessus(), EWOULDBLOCK);
        second.Lacher();
        DefinirPanneAppelsFichiers({});
    }
}

// The lock file deleted or replaced between its opening and its lock, as another computer may do
// on a network folder, which the folder's own lock does not reach: the lock of the old file is let
// go and the file the name leads to is locked instead, within the same wait.
TEST_F(VerrouDossier, UnFichierRemplaceAvantSonVerrouEstReprisDeSonNom) {
    struct Cas {
        const char* nom;
        bool remplace;       // else deleted
        bool tenuAilleurs;   // the new file's lock held by another description
        int attenteMs;
        int attendu;
    };
    const Cas cas[] = {
        {"supprime: un nouveau est fait et pris", false, false, 0, 0},
        {"remplace par un fichier libre", true, false, 0, 0},
        {"remplace par un fichier tenu, sans attente", true, true, 0, EWOULDBLOCK},
        {"remplace par un fichier tenu, lache pendant l'attente", true, true, 10000, 0},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), 0700);
        const std::string verrou = Verrou(dossier), nouveau = dossier + "/nouveau";
        {
            CVerrouDossier fait;
            ASSERT_EQ(Verrouiller(dossier, 0, fait), 0);
        }
        int ailleurs = -1;
        bool change = false;
        int essais = 0;   // of the new file's lock
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& nom) {
            if (std::string(appel) != "flock" || nom != kNomVerrouDossier) return 0;
            if (change) {
                // Let go while the lock is awaited: once it has been refused once.
                if (++essais == 2 && c.attenteMs > 0 && ailleurs >= 0) {
                    close(ailleurs);
                    ailleurs = -1;
                }
                return 0;
            }
            change = true;
            if (!c.remplace) {
                EXPECT_EQ(unlink(verrou.c_str()), 0);
                return 0;
            }
            EXPECT_TRUE(EcrireFichierTest(nouveau, ""));
            if (c.tenuAilleurs) {
                ailleurs = open(nouveau.c_str(), O_RDWR | O_CLOEXEC);
                EXPECT_EQ(flock(ailleurs, LOCK_EX | LOCK_NB), 0);
            }
            EXPECT_EQ(rename(nouveau.c_str(), verrou.c_str()), 0);
            return 0;
        });
        CVerrouDossier pris;
        EXPECT_EQ(Verrouiller(dossier, c.attenteMs, pris), c.attendu);
        if (ailleurs >= 0) close(ailleurs);
        DefinirPanneAppelsFichiers({});
        EXPECT_TRUE(change);
        EXPECT_EQ(pris.Tenu(), c.attendu == 0);
        if (c.attendu == 0) {
            EXPECT_TRUE(FichierVerrouille(verrou));
        }
    }
}

// A lock file made while fewer users could write in the folder (its owner's alone, then the folder
// shared with a group; another user's, in a folder open to all) kept the others from saving and
// launching there for good. Whoever may write in the folder takes its lock now: the file's owner
// opens it again, anyone else makes it anew where the folder lets them replace it and no other
// computer may hold it; elsewhere they are refused with kVerrouInaccessible, until its owner's
// next lock opens it to them.
TEST_F(VerrouDossier, ToutEcrivainDuDossierPrendSonVerrou) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's lock file needs root, to become that user";
    ASSERT_EQ(chmod(m_Racine.Texte().c_str(), 0755), 0);
    struct Cas {
        const char* nom;
        mode_t dossier;
        uid_t proprietaireDossier;
        gid_t groupeDossier;
        uid_t proprietaireVerrou;
        mode_t droitsVerrou;
        bool reseau;   // a file system that may be another computer's too
        int attendu;
        uid_t proprietaireApres;
        mode_t droitsApres;
    };
    const uid_t moi = kPersonne;
    const Cas cas[] = {
        {"dossier partage avec un groupe apres coup", 02775, 0, kPersonne, 0, 0600, false, 0, moi, 0660},
        {"dossier ouvert a tous", 0777, 0, 0, 0, 0600, false, 0, moi, 0666},
        {"dossier de l'utilisateur, colle, ouvert a tous", 01777, moi, 0, 0, 0600, false, 0, moi, 0666},
        {"son propre fichier ferme, dossier colle", 01777, 0, 0, moi, 0400, false, 0, moi, 0666},
        {"son propre fichier ferme, en reseau", 02775, 0, kPersonne, moi, 0400, true, 0, moi, 0660},
        {"fichier d'un autre, dossier colle", 01777, 0, 0, 0, 0600, false, kVerrouInaccessible, 0, 0600},
        {"fichier d'un autre, en reseau", 02775, 0, kPersonne, 0, 0600, true, kVerrouInaccessible, 0, 0600},
        {"dossier ou il ne peut pas ecrire", 0755, 0, 0, 0, 0666, false, EACCES, 0, 0666},
    };
    const auto verrouillerCommeMoi = [](const std::string& dossier, bool reseau) {
        return CommeUtilisateur(kPersonne, [&] {
            std::optional<CInjecteurAppels> distant;
            if (reseau) distant.emplace(Panne::ToutesEnsuite, 1, "statfs", EIO);
            CVerrouDossier verrou;
            return std::to_string(Verrouiller(dossier, 0, verrou));
        });
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = Dossier("projet" + std::to_string(i++), 0700);
        ASSERT_EQ(chown(dossier.c_str(), c.proprietaireDossier, c.groupeDossier), 0);
        ASSERT_EQ(chmod(dossier.c_str(), c.dossier), 0);
        ASSERT_TRUE(EcrireFichierTest(Verrou(dossier), ""));
        ASSERT_EQ(chown(Verrou(dossier).c_str(), c.proprietaireVerrou, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(Verrou(dossier).c_str(), c.droitsVerrou), 0);

        EXPECT_EQ(verrouillerCommeMoi(dossier, c.reseau), std::to_string(c.attendu));
        const struct stat apres = Etat(Verrou(dossier));
        EXPECT_EQ(apres.st_uid, c.proprietaireApres);
        EXPECT_EQ(apres.st_mode & 07777, c.droitsApres);
        if ((c.dossier & S_IWGRP) && !(c.dossier & S_IWOTH)) {
            EXPECT_EQ(apres.st_gid, c.groupeDossier);
        }
        if (c.attendu != kVerrouInaccessible) continue;
        // Its owner's next lock opens it to the folder's writers, who take it then.
        CVerrouDossier proprietaire;
        EXPECT_EQ(Verrouiller(dossier, 0, proprietaire), 0);
        proprietaire.Lacher();
        EXPECT_EQ(Droits(Verrou(dossier)), static_cast<mode_t>(c.dossier & S_IWOTH ? 0666 : 0660));
        EXPECT_EQ(verrouillerCommeMoi(dossier, c.reseau), "0");
    }
}

}  // namespace
