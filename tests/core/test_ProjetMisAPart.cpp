// A project's file a launch set apart: the project's name and the file set apart lead to each
// other, and the reason the user is told names the project's file.
#include "core/ProjetMisAPart.h"

#include <gtest/gtest.h>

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

TEST(ProjetMisAPart, LesFichiersMisAPartSontTrouvesDansLOrdre) {
    CDossierTemporaire dossier{"mis-a-part"};
    const std::string d = dossier.Texte();
    EXPECT_EQ(ProjetsGardesDe(d + "/bureau.hvn"), std::vector<std::string>{});
    ASSERT_TRUE(EcrireFichierTest(d + "/bureau_avant_lancement_2.hvn", "deux\n"));
    ASSERT_TRUE(EcrireFichierTest(d + "/bureau_avant_lancement.hvn", "un\n"));
    ASSERT_TRUE(EcrireFichierTest(d + "/bureau2_avant_lancement.hvn", "autre projet\n"));
    EXPECT_EQ(ProjetsGardesDe(d + "/bureau.hvn"),
              (std::vector<std::string>{d + "/bureau_avant_lancement.hvn", d + "/bureau_avant_lancement_2.hvn"}));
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
