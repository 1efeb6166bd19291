// What the messages about a file or folder the user may not change advise. They told a user on a
// read-only mount, or in another user's folder, to give themselves the right to write there, and
// told a user to delete a lock file that a folder with the sticky bit keeps them from deleting.
#include "core/ConseilsDroits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "support/AutreUtilisateur.h"
#include "support/DossierTemporaire.h"
#include "support/EtatProcessusTest.h"
#include "support/FichiersTest.h"

namespace {

constexpr uid_t kMoi = 1000, kAutre = 1001;

TEST(ConseilsDroits, CeQueLUtilisateurPeutFaireSuitLesFaits) {
    struct Cas {
        const char* Nom;
        SFaitsDroits Faits;   // errno, read-only mount, owner, me, may write the folder, sticky, folder's owner
        RemedeEcriture Remede;
        bool Supprimable;
    };
    using enum RemedeEcriture;
    const Cas cas[] = {
        {"le sien, en lecture seule pour lui", {EACCES, false, kMoi, kMoi, true, false, kMoi}, SeDonnerLeDroit, true},
        {"celui d'un autre", {EACCES, false, kAutre, kMoi, true, false, kAutre}, DemanderAuProprietaire, true},
        {"root", {EACCES, false, kAutre, 0, true, true, kAutre}, SeDonnerLeDroit, true},
        {"disque en lecture seule", {EROFS, false, kMoi, kMoi, false, false, kMoi}, AucunSurCeDisque, false},
        {"montage en lecture seule refuse par ses droits", {EACCES, true, kAutre, kMoi, true, false, kAutre},
         AucunSurCeDisque, false},
        {"dossier collant, fichier et dossier d'un autre", {kVerrouInaccessible, false, kAutre, kMoi, true, true, kAutre},
         DemanderAuProprietaire, false},
        {"dossier collant a lui", {kVerrouInaccessible, false, kAutre, kMoi, true, true, kMoi}, DemanderAuProprietaire,
         true},
        {"dossier collant, fichier a lui", {EACCES, false, kMoi, kMoi, true, true, kAutre}, SeDonnerLeDroit, true},
        {"dossier ou il ne peut pas ecrire", {kVerrouInaccessible, false, kAutre, kMoi, false, false, kAutre},
         DemanderAuProprietaire, false},
        // A file that could not be looked at is nobody's known: not root's to ask, not his to remove.
        {"proprietaire inconnu, dossier collant", {EACCES, false, 0, kMoi, true, true, kAutre, false}, SeDonnerLeDroit,
         false},
        {"proprietaire inconnu, dossier collant a lui", {EACCES, false, 0, kMoi, true, true, kMoi, false},
         SeDonnerLeDroit, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(ChoisirRemedeEcriture(c.Faits), c.Remede);
        EXPECT_EQ(Supprimable(c.Faits), c.Supprimable);
    }
}

// Each form of each message advises that and nothing else.
TEST(ConseilsDroits, ChaqueFormeNeConseilleQueCeQuiEstPossible) {
    CEtatProcessusTest::TextesDuProgramme();
    for (const char* cle : {"MSG_DOSSIER_GESTIONNAIRE_PROTEGE", "MSG_VERROU_GESTIONNAIRE_PROTEGE",
                            "MSG_ERR_FILE_ATTENTE_PROTEGE", "MSG_ERR_DOSSIER_CALCULS_PROTEGE"}) {
        SCOPED_TRACE(cle);
        const bool raison = std::string(cle) == "MSG_ERR_DOSSIER_CALCULS_PROTEGE";
        const auto texte = [raison](const std::string& forme, auto... suite) {
            return raison ? Texte(forme, "/d", "0555", "raison", suite...) : Texte(forme, "/d", "0555", suite...);
        };
        EXPECT_NE(texte(cle).find("Donnez-vous le droit"), std::string::npos) << texte(cle);
        const std::string proprietaire = texte(std::string(cle) + "_PROPRIETAIRE", "bernard");
        EXPECT_NE(proprietaire.find("Demandez \xE0 bernard"), std::string::npos) << proprietaire;
        EXPECT_EQ(proprietaire.find("Donnez-vous"), std::string::npos) << proprietaire;
        const std::string lectureSeule = texte(std::string(cle) + "_LECTURE_SEULE");
        EXPECT_NE(lectureSeule.find("lecture seule"), std::string::npos) << lectureSeule;
        EXPECT_EQ(lectureSeule.find("Donnez-vous"), std::string::npos) << lectureSeule;
        EXPECT_EQ(lectureSeule.find("Demandez"), std::string::npos) << lectureSeule;
    }
    for (const char* cle : {"MSG_ERR_VERROU_INACCESSIBLE", "MSG_ERR_ENREGISTREMENT_VERROU",
                            "MSG_RESTITUTION_VERROU_INACCESSIBLE"}) {
        SCOPED_TRACE(cle);
        EXPECT_NE(Texte(cle, "/d/.halvane-verrou", "0600", "bernard").find("supprimez-le"), std::string::npos);
        const std::string texte = Texte(std::string(cle) + "_NON_SUPPRIMABLE", "/d/.halvane-verrou", "0600", "bernard");
        EXPECT_NE(texte.find("emandez \xE0 bernard"), std::string::npos) << texte;   // "Demandez" or "demandez"
        EXPECT_EQ(texte.find("supprimez"), std::string::npos) << texte;
    }
}

// The facts as the disk gives them, to another user than the owners, in a folder with the sticky
// bit as a shared project folder has: the folder and the file are not theirs.
TEST(ConseilsDroits, LesFaitsSontLusSurLeDisque) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root, to become another user";
    CEtatProcessusTest::TextesDuProgramme();
    CDossierTemporaire dossier{"conseils"};
    const std::string verrou = dossier.Texte() + "/.halvane-verrou";
    ASSERT_TRUE(EcrireFichierTest(verrou, ""));
    ASSERT_EQ(chmod(verrou.c_str(), 0600), 0);
    ASSERT_EQ(chmod(dossier.Texte().c_str(), 01777), 0);
    const auto faits = [&verrou] {
        const SFaitsDroits f = FaitsDroits(verrou, EACCES);
        return std::to_string(f.Proprietaire) + " " + std::to_string(f.Moi) + " " + std::to_string(f.EcritureDossier) +
               std::to_string(f.DossierCollant) + std::to_string(f.MontageLectureSeule) + " " +
               std::to_string(Supprimable(f)) + " " + std::to_string(static_cast<int>(ChoisirRemedeEcriture(f)));
    };
    EXPECT_EQ(CommeUtilisateur(kPersonne, faits), "0 65534 110 0 1");
    ASSERT_EQ(chmod(dossier.Texte().c_str(), 0777), 0);
    EXPECT_EQ(CommeUtilisateur(kPersonne, faits), "0 65534 100 1 1");
    ASSERT_EQ(chmod(dossier.Texte().c_str(), 0755), 0);
    EXPECT_EQ(CommeUtilisateur(kPersonne, faits), "0 65534 000 0 1");
    EXPECT_EQ(CommeUtilisateur(kPersonne, [&dossier] {
                  return TexteEcritureRefusee("MSG_ERR_FILE_ATTENTE_PROTEGE", dossier.Texte(), EACCES, "/d", "0755");
              }),
              Texte("MSG_ERR_FILE_ATTENTE_PROTEGE_PROPRIETAIRE", "/d", "0755", "root"));
}

// A shared folder with the sticky bit and a project another member saved there, which this user
// may write (0666 stands for a group they belong to): a save said only that the file could not be
// written, a launch that moving a calculation's file was "not permitted". Both now say that the
// folder lets only the file's owner replace it, whose it is, and the way out.
TEST(ConseilsDroits, UnDossierCollantNeLaisseRemplacerQueSonProprietaire) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root, to become another user";
    CEtatProcessusTest::TextesDuProgramme();
    CDossierTemporaire dossier{"collant"};
    const std::string projet = dossier.Texte() + "/bureau.hvn", entree = dossier.Texte() + "/bureau_d2s.dat";
    for (const std::string& f : {projet, entree}) {
        ASSERT_TRUE(EcrireFichierTest(f, "x\n"));
        ASSERT_EQ(chmod(f.c_str(), 0666), 0);
    }
    ASSERT_EQ(chmod(dossier.Texte().c_str(), 01777), 0);
    const std::string droits = TexteDroits(dossier.Texte());
    const auto messages = [&] {
        SRefusLancement etape;
        etape.Raison = SRefusLancement::Etape;
        etape.Chemin = entree;
        etape.Numero = EPERM;
        return TexteEnregistrementRefuse(projet, 0) + "|" + TexteRefusLancement(etape);
    };
    EXPECT_EQ(CommeUtilisateur(kPersonne, messages),
              Texte("MSG_ERR_630_COLLANT", projet, "root", dossier.Texte(), droits, "root") + "|" +
                  Texte("MSG_ERR_LANCEMENT_COLLANT", entree, "root", dossier.Texte(), droits, "root"));
    // Without the sticky bit, or to the file's owner, the folder is not what refused.
    EXPECT_EQ(messages(), Texte("MSG_ERR_630", projet) + "|" +
                              Texte("MSG_ERR_LANCEMENT_ETAPE", entree, RaisonErreurSysteme(EPERM)));
    ASSERT_EQ(chmod(dossier.Texte().c_str(), 0777), 0);
    EXPECT_EQ(CommeUtilisateur(kPersonne, [&] { return std::to_string(ProprietaireSeulRemplace(projet).has_value()); }), "0");
    // A file that cannot be looked at (gone) has no owner to name.
    const SFaitsDroits faits = FaitsDroits(dossier.Texte() + "/absent.hvn", ENOENT);
    EXPECT_FALSE(faits.ProprietaireConnu);
}

}  // namespace
