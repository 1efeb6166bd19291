// One installation shared by users who may all write in its queue folder: the manager of one
// runs and stops, and the next user's manager takes over its lock, its state and its signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/FileGestionCalculs.h"
#include "manager/CGestionnaireCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/DroitsFichiers.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"
#include "support/AutreUtilisateur.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"

namespace {

class Partage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chmod(m_Racine.Texte().c_str(), 0755), 0); }
    void TearDown() override { DefinirRepertoireRacine(""); }

    // The queue folder of a new installation `nom`, with that mode, of root and of the group
    // kPersonne (the folders above it open to all); the installation is the current one.
    std::string Installation(const std::string& nom, mode_t mode) {
        const std::string installation = m_Racine / nom, chemin = installation + "/solveur/acoustique";
        for (const std::string& dossier : {installation, installation + "/solveur", chemin}) {
            EXPECT_EQ(mkdir(dossier.c_str(), 0700), 0) << dossier;
            EXPECT_EQ(chmod(dossier.c_str(), 0755), 0) << dossier;
        }
        if (geteuid() == 0) {
            EXPECT_EQ(chown(chemin.c_str(), 0, kPersonne), 0);
        }
        EXPECT_EQ(chmod(chemin.c_str(), mode), 0);
        DefinirRepertoireRacine(m_Racine / nom);
        return chemin;
    }
    static struct stat Etat(const std::string& chemin) {
        struct stat etat {};
        EXPECT_EQ(lstat(chemin.c_str(), &etat), 0) << chemin;
        return etat;
    }
    static std::string Erreur(const char* etape) { return std::string(etape) + ": " + std::strerror(errno); }

    CDossierTemporaire m_Racine{"partage"};
    const LigneCalcul m_Premiere{"/etudes/hall", "N", kDepartImmediat, kEtatEnAttente, ""};
    const LigneCalcul m_Seconde{"/etudes/atelier", "N", kDepartImmediat, kEtatEnAttente, ""};
};

// A user's manager, once stopped, left its lock and its state writable by that user alone: the
// next user's launch removed its last results and queued, and its manager refused to start
// though none ran. Its files are now made open to whoever may write in the queue folder,
// whatever the process mask, and the next user's manager writes over the state it may not
// rename over (another user's, in a folder with the sticky bit) in place.
TEST_F(Partage, LeGestionnaireDUnAutreUtilisateurPrendLaSuite) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's manager needs root, to become that user";
    struct Cas {
        const char* nom;
        mode_t dossier;
        uid_t premier, suivant;
        mode_t droits;   // of the lock and the state file
    };
    const Cas cas[] = {
        {"ouvert a tous, root puis un autre", 01777, 0, kPersonne, 0666},
        {"ouvert a tous, un autre puis root", 01777, kPersonne, 0, 0666},
        {"ouvert a son groupe, root puis un membre", 02775, 0, kPersonne, 0660},
        {"ouvert a son groupe, un membre puis root", 02775, kPersonne, 0, 0660},
    };
    int i = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string solveur = Installation("installation" + std::to_string(i++), c.dossier);
        const std::string verrou = CheminVerrouGestion(solveur), etat = CheminEtatGestion(solveur);
        const mode_t masque = umask(077);
        // The first manager keeps a queue, is signalled, and a launch queues a calculation;
        // then it stops (its process ends).
        EXPECT_EQ(CommeUtilisateur(c.premier,
                                   [&]() -> std::string {
                                       if (PrendreVerrouFichier(verrou) < 0) return Erreur("verrou");
                                       CGestionnaireCalculs gestion;
                                       gestion.Lignes() = {m_Premiere};
                                       if (gestion.Sauvegarder(etat, "2") != 1) return gestion.ErreurEtat();
                                       if (!CreerSignalAffiche()) return Erreur("signal");
                                       const std::string temporaire = solveur + "/liste.tmp";
                                       std::string file;
                                       if (CreerFichierComplet(temporaire, LigneFileAttente(m_Seconde.Chemin, false, "0")) != 0 ||
                                           NommerFileAttente(solveur, temporaire, file) != 0)
                                           return Erreur("file");
                                       return {};
                                   }),
                  "");
        // The next user's launch is let through, and its manager takes over.
        EXPECT_EQ(CommeUtilisateur(c.suivant,
                                   [&]() -> std::string {
                                       if (std::string refus = RefusDemarrageGestionnaire(solveur); !refus.empty()) return refus;
                                       if (PrendreVerrouFichier(verrou) < 0) return Erreur("verrou");
                                       CGestionnaireCalculs gestion;
                                       std::string nombre;
                                       if (gestion.Restaurer(etat, nombre) != 1) return Erreur("etat");
                                       if (gestion.ImporterFichierFile(CheminFileAttente(solveur, 0)) != 1) return Erreur("file");
                                       if (gestion.Sauvegarder(etat, "3") != 1) return gestion.ErreurEtat();
                                       // Seen once, even where only its maker may delete it.
                                       if (!gestion.TraiterSignal() || gestion.TraiterSignal()) return "signal";
                                       return {};
                                   }),
                  "");
        umask(masque);
        EXPECT_EQ(LireFichierTest(etat), TexteEtatGestion({m_Premiere, m_Seconde}, "3"));
        for (const std::string& f : {verrou, etat}) EXPECT_EQ(Etat(f).st_mode & 07777, c.droits) << f;
    }
}

// Another user's state file, which only its owner may replace, was rewritten in place: a manager
// killed meanwhile left it torn, and the next one set it aside and lost every waiting or running
// row (their queue files were deleted after the last write); a launch took it as holding nothing.
// Its double is now written whole before it: cut at any point of either write, one of them holds a
// whole state (the new one, or the old one whose queue files are still there), which the manager
// and the launch read.
TEST_F(Partage, UnEtatCoupePendantSonEcritureSurPlaceNePerdRien) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's manager needs root, to become that user";
    const std::string solveur = Installation("installation", 01777);
    const std::string verrou = CheminVerrouGestion(solveur), etat = CheminEtatGestion(solveur);
    const std::string double_ = CheminDoubleEtat(etat);
    {
        CGestionnaireCalculs premier;
        premier.Lignes() = {m_Premiere};
        ASSERT_EQ(premier.Sauvegarder(etat, "1"), 1);
    }
    // The next user's manager writes over root's state in place, its double first.
    EXPECT_EQ(CommeUtilisateur(kPersonne,
                               [&]() -> std::string {
                                   if (PrendreVerrouFichier(verrou) < 0) return Erreur("verrou");
                                   CGestionnaireCalculs suivant;
                                   suivant.Lignes() = {m_Premiere, m_Seconde};
                                   return suivant.Sauvegarder(etat, "2") == 1 ? "" : suivant.ErreurEtat();
                               }),
              "");
    const std::string ancien = TexteEtatGestion({m_Premiere}, "1"), nouveau = TexteEtatGestion({m_Premiere, m_Seconde}, "2");
    EXPECT_EQ(Etat(etat).st_uid, 0u) << "written in place";
    EXPECT_EQ(LireFichierTest(etat), nouveau);
    EXPECT_EQ(LireFichierTest(double_), nouveau);

    const size_t fin = nouveau.rfind("somme\t");
    struct Cas {
        const char* nom;
        size_t longueur;
    };
    const Cas cas[] = {
        {"vide", 0},           {"un octet", 1},
        {"au milieu", nouveau.size() / 2},   {"avant le compte", fin - 3},
        {"avant la ligne de fin", fin},      {"dans la ligne de fin", fin + 6},
        {"sans son dernier octet", nouveau.size() - 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Cut while the state was written, or while its double was, the state then the old one.
        for (const bool coupeEtat : {true, false}) {
            SCOPED_TRACE(coupeEtat ? "etat coupe" : "double coupe");
            ASSERT_TRUE(EcrireFichierTest(etat, coupeEtat ? nouveau.substr(0, c.longueur) : ancien));
            ASSERT_TRUE(EcrireFichierTest(double_, coupeEtat ? nouveau : nouveau.substr(0, c.longueur)));
            const std::vector<LigneCalcul> attendues =
                coupeEtat ? std::vector<LigneCalcul>{m_Premiere, m_Seconde} : std::vector<LigneCalcul>{m_Premiere};
            CGestionnaireCalculs repris;
            std::string nombre;
            ASSERT_EQ(repris.Restaurer(etat, nombre), 1);
            EXPECT_EQ(repris.Lignes(), attendues);
            EXPECT_EQ(nombre, coupeEtat ? "2" : "1");
            bool illisible = true;
            EXPECT_EQ(CalculRetenuParGestionnaire(solveur, m_Seconde.Chemin, nullptr, &illisible), coupeEtat);
            EXPECT_FALSE(illisible);
        }
    }

    // Neither whole (a state cut short beside a double of another state): never taken as empty.
    // Cut in its end line, its rows hold their checks and are read.
    ASSERT_TRUE(EcrireFichierTest(etat, nouveau.substr(0, fin + 6)));
    ASSERT_TRUE(EcrireFichierTest(double_, ancien.substr(0, ancien.size() - 1)));
    std::vector<LigneCalcul> lues;
    std::string nombre;
    size_t illisibles = 1;
    EXPECT_EQ(LireEtatGestion(etat, lues, nombre, &illisibles), 1);
    EXPECT_EQ(lues, (std::vector<LigneCalcul>{m_Premiere, m_Seconde}));
    EXPECT_EQ(illisibles, 0u);
    // Cut in its rows, before any check: nothing can be told.
    ASSERT_TRUE(EcrireFichierTest(etat, nouveau.substr(0, nouveau.find(m_Seconde.Chemin))));
    EXPECT_EQ(LireEtatGestion(etat, lues, nombre), -1);
    bool illisible = false;
    EXPECT_FALSE(CalculRetenuParGestionnaire(solveur, m_Seconde.Chemin, nullptr, &illisible));
    EXPECT_TRUE(illisible) << "the launch is told it cannot know";
}

// A state torn with no whole double beside it (one of an earlier version) is refused, and only its
// owner may move it aside. It is copied aside instead, said as a state moved aside, and the next
// state is written over it.
TEST_F(Partage, UnEtatDechireDUnAutreEstGardeParCopie) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's manager needs root, to become that user";
    const std::string solveur = Installation("installation", 01777);
    const std::string verrou = CheminVerrouGestion(solveur), etat = CheminEtatGestion(solveur);
    CGestionnaireCalculs gestion;
    gestion.Lignes() = {m_Premiere, m_Seconde};
    ASSERT_EQ(gestion.Sauvegarder(etat, "2"), 1);
    ASSERT_EQ(truncate(etat.c_str(), Etat(etat).st_size / 2), 0);
    const std::string dechire = LireFichierTest(etat);

    const std::string garde = CommeUtilisateur(kPersonne, [&]() -> std::string {
        if (PrendreVerrouFichier(verrou) < 0) return Erreur("!verrou");
        CGestionnaireCalculs suivant;
        std::string nombre;
        if (suivant.Restaurer(etat, nombre) == 1) return "!read as sound";
        const std::string nom = suivant.EcarterEtat(etat);
        if (nom.empty() || suivant.EtatMisDeCote() != nom) return "!" + suivant.ErreurEtat();
        suivant.Lignes() = {m_Seconde};
        if (suivant.Sauvegarder(etat, "1") != 1) return "!" + suivant.ErreurEtat();
        return nom;
    });
    ASSERT_NE(garde.rfind("GestionCalculs-refuse-"), std::string::npos) << garde;
    EXPECT_EQ(LireFichierTest(garde), dechire);
    EXPECT_EQ(Etat(etat).st_uid, 0u) << "written in place";
    EXPECT_EQ(LireFichierTest(etat), TexteEtatGestion({m_Seconde}, "1"));
}

// In a queue folder with the sticky bit, one user's manager cannot delete the queue files of
// another user's launches once read: after ten launches, the eleventh was refused as if the
// manager were closed. A launch now takes the name of its own user's file the manager has read;
// a file only another user may delete keeps its name, and a launch that finds none free is told
// which files, whose, and what to do.
TEST_F(Partage, LaOnziemeDemandeReprendUneFileLue) {
    if (geteuid() != 0) GTEST_SKIP() << "other users' launches need root, to become those users";
    constexpr uid_t kLanceur = 4242, kTiers = 4343;
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    const std::string solveur = Installation("installation", 01777);
    const std::string verrou = CheminVerrouGestion(solveur), etat = CheminEtatGestion(solveur);
    const auto calcul = [](int k) { return "/etudes/calcul" + std::to_string(k); };
    // A launch of calculation k by `uid`: its queue file's path, or "!" and why not.
    const auto lancer = [&](uid_t uid, int k) {
        return CommeUtilisateur(uid, [&]() -> std::string {
            const std::string temporaire = solveur + "/liste_calculs.tmp" + std::to_string(k);
            if (NumeroFileLibre(solveur) < 0) return "!" + TexteFilesAttentePleines(solveur);
            std::string file;
            if (CreerFichierComplet(temporaire, LigneFileAttente(calcul(k), false, "0")) != 0) return Erreur("!temporaire");
            const int erreur = NommerFileAttente(solveur, temporaire, file);
            if (erreur == EEXIST) {
                unlink(temporaire.c_str());
                return "!" + TexteFilesAttentePleines(solveur);
            }
            return erreur == 0 ? file : "!" + std::string(std::strerror(erreur));
        });
    };
    // The manager of kPersonne reads the queue files, which it cannot delete: its rows' paths.
    const auto importer = [&] {
        return CommeUtilisateur(kPersonne, [&]() -> std::string {
            if (PrendreVerrouFichier(verrou) < 0) return Erreur("!verrou");
            CGestionnaireCalculs gestion;
            std::string nombre;
            if (FichierExiste(etat) && gestion.Restaurer(etat, nombre) != 1) return "!etat";
            gestion.ConserverEtat(etat, "1");
            gestion.ImporterFilesAttente();
            std::string chemins;
            for (const LigneCalcul& l : gestion.Lignes()) chemins += l.Chemin + " ";
            return chemins;
        });
    };
    std::string tous;
    for (int k = 0; k < kNombreFilesAttente; ++k) {
        EXPECT_EQ(lancer(kLanceur, k), CheminFileAttente(solveur, k));
        tous += calcul(k) + " ";
    }
    EXPECT_EQ(importer(), tous);
    for (int k = 0; k < kNombreFilesAttente; ++k) EXPECT_EQ(Etat(CheminFileAttente(solveur, k)).st_uid, kLanceur);

    // Another user may not take those names: told whose files they are.
    const std::string refus = lancer(kTiers, 10);
    ASSERT_EQ(refus.rfind("!", 0), 0u) << refus;
    for (const std::string& attendu : {CheminFileAttente(solveur, 0), CheminFileAttente(solveur, 9), NomUtilisateur(kLanceur)})
        EXPECT_NE(refus.find(attendu), std::string::npos) << attendu << " in " << refus;

    // Their owner's eleventh launch takes the first one read, and the manager takes it in.
    EXPECT_EQ(lancer(kLanceur, 10), CheminFileAttente(solveur, 0));
    EXPECT_EQ(LireFichierTest(CheminFileAttente(solveur, 0)), LigneFileAttente(calcul(10), false, "0"));
    EXPECT_EQ(importer(), tous + calcul(10) + " ");
    EXPECT_EQ(lancer(kLanceur, 11), CheminFileAttente(solveur, 0)) << "the first one read, again";
    CLangue::DetruireInstance();
}

// A signal file the manager could not delete (another user's, in a folder with the sticky bit)
// brought its window to the front at every scan. It counts once, and again at the next request.
TEST_F(Partage, UnSignalNonSupprimeNeRevientQuAUneNouvelleDemande) {
    Installation("installation", 0700);
    ASSERT_TRUE(CreerSignalAffiche());
    // Dated in the past: a new request within the same tick of the file system's clock reads as new.
    const timespec passe[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, CheminSignalAffiche().c_str(), passe, 0), 0);
    CGestionnaireCalculs gestion;
    CInjecteurAppels panne(Panne::ToutesEnsuite, 1, "unlink", EPERM);
    EXPECT_TRUE(gestion.TraiterSignal());
    EXPECT_FALSE(gestion.TraiterSignal());
    ASSERT_TRUE(CreerSignalAffiche());
    EXPECT_TRUE(gestion.TraiterSignal());
    EXPECT_FALSE(gestion.TraiterSignal());
}

}  // namespace
