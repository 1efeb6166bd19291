// A project's file a launch set apart: the project's name and the file set apart lead to each
// other, and the reason the user is told names the project's file.
#include "core/ProjetMisAPart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "support/DossierTemporaire.h"
#include "support/EtatProcessusTest.h"
#include "support/FichiersTest.h"

namespace {

TEST(ProjetMisAPart, LeNomMisAPartMeneAuProjet) {
    const struct {
        const char* Chemin;
        const char* Projet;
    } cas[] = {
        {"/d/bureau_avant_lancement.hvn", "/d/bureau.hvn"},
        {"/d/bureau_avant_lancement_2.hvn", "/d/bureau.hvn"},
        {"/d/Bureau_avant_lancement.HVN", "/d/Bureau.hvn"},
        {"/d/a_avant_lancement_avant_lancement.hvn", "/d/a_avant_lancement.hvn"},
        {"/d/bureau.hvn", ""},
        {"/d/bureau_avant_lancement_.hvn", ""},
        {"/d/bureau_avant_lancement_x2.hvn", ""},
        {"/d/_avant_lancement.hvn", ""},
        {"/d/bureau_avant_lancement.txt", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Chemin);
        EXPECT_EQ(ProjetDuProjetGarde(c.Chemin), c.Projet);
    }
}

// The offer at opening took the highest number, though a give-back takes the first number free:
// once "bureau_avant_lancement.hvn" had its project's name back, the next one set apart took it
// again, and "_2" was offered. The newest is last now, and a name past a free number is found.
TEST(ProjetMisAPart, LesFichiersMisAPartSontTrouvesDuPlusAncienAuPlusRecent) {
    CDossierTemporaire dossier{"mis-a-part"};
    const std::string d = dossier.Texte();
    EXPECT_EQ(ProjetsGardesDe(d + "/bureau.hvn"), std::vector<std::string>{});
    const auto poser = [&d](const std::string& nom, time_t date) {
        ASSERT_TRUE(EcrireFichierTest(d + "/" + nom, nom + "\n"));
        const timespec temps[2] = {{date, 0}, {date, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (d + "/" + nom).c_str(), temps, 0), 0);
    };
    poser("bureau_avant_lancement.hvn", 1'700'000'300);
    poser("bureau_avant_lancement_2.hvn", 1'700'000'100);
    poser("bureau_avant_lancement_4.hvn", 1'700'000'200);
    poser("bureau_avant_lancement_5.hvn", 1'700'000'200);
    // No launch gives these names.
    poser("bureau2_avant_lancement.hvn", 1'700'000'400);
    poser("bureau_avant_lancement_1.hvn", 1'700'000'400);
    poser("bureau_avant_lancement_04.hvn", 1'700'000'400);
    poser("bureau_avant_lancement_7.HVN", 1'700'000'400);
    ASSERT_EQ(mkdir((d + "/bureau_avant_lancement_3.hvn").c_str(), 0700), 0);
    EXPECT_EQ(ProjetsGardesDe(d + "/bureau.hvn"),
              (std::vector<std::string>{d + "/bureau_avant_lancement_2.hvn", d + "/bureau_avant_lancement_4.hvn",
                                        d + "/bureau_avant_lancement_5.hvn", d + "/bureau_avant_lancement.hvn"}));
}

// The red line said "saved since, or used by a calculation of this launch" whatever happened.
TEST(ProjetMisAPart, LaRaisonNommeLeFichierDuProjet) {
    CEtatProcessusTest::TextesDuProgramme();
    const std::string garde = "/d/bureau_avant_lancement.hvn";
    EXPECT_EQ(TexteRaisonProjetGarde(RaisonProjetGarde::ProjetSupprime, "/d/bureau_tr", garde),
              Texte("RAISON_GARDE_SUPPRIME", "bureau.hvn"));
    EXPECT_EQ(TexteRaisonProjetGarde(RaisonProjetGarde::ProjetUtilise, "/d/bureau_tr", garde),
              Texte("RAISON_GARDE_UTILISE", "bureau.hvn"));
    EXPECT_NE(Texte("RAISON_GARDE_SUPPRIME", "bureau.hvn").find("supprim\xE9"), std::string::npos);
}

}  // namespace
