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
#include "core/FileGestionCalculs.h"
#include "manager/CGestionnaireCalculs.h"
#include "platform/AppelsFichiers.h"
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

// Written in place, another user's state file is left torn by a kill: its reader refuses it, and
// only its owner may move it aside. It is copied aside instead, said as a state moved aside, and
// the next state is written over it.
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
