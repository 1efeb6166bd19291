// The artificial-lighting sample end to end: its input files written by the exchange into a
// working folder, computed by the built engine, and its illuminances read back into the grids.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "EclairageTest.h"
#include "calculation/EntreesEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "calculation/SurfacesEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/Lumex32Essai.h"

TEST(LumiereBoutEnBout, LEchantillonArtificielSeCalculeEtSeRelit) {
#ifndef HALVANE_LUMEX32
    GTEST_SKIP() << "the lighting engine is not built";
#else
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(kEchantillonEclairage, projet, erreur, ligne), 1) << erreur;
    const CProjetCourantGarde courant(projet.get());
    const CDossierTemporaire dossier("bout_en_bout");
    const std::filesystem::path travail = dossier.Chemin();
    ASSERT_EQ(VerifierDonneesCalculEclairage(*projet), 1);
    ASSERT_EQ(EcrireSurfacesEclairage(*projet, (travail / "Surface.dat").string()), 1);
    ASSERT_EQ(EcrireSourcesEclairage(*projet, (travail / "Source.dat").string()), 1);
    ASSERT_EQ(EcrireCourbesEclairage(*projet, (travail / "Courbe.dat").string(), (travail / "tmp/").string(), ""), 1);
    ASSERT_EQ(EcrireDiversEclairage(*projet, (travail / "Divers.dat").string(), projet->GetNbIntervallesC(), false,
                                    projet->GetNbPassages(), projet->GetNbIntervallesGamma()),
              1);
    ASSERT_EQ(ExecuterLumex32Essai(travail), 0);
    ASSERT_EQ(LireEclairements(*projet, (travail / "Eclairmt.dat").string(), CARTO_CALCULEE), 1);

    // The 9 x 7 work plane at desk height, cell (r, c) centred at (r + 1, c + 1): the downlight
    // hangs over (5, 2.5), the panel over (3, 6); (9, 1) is far from both.
    const CNiveauxEclairage* plan = projet->GetCelluleEclairage(0)->GetNiveauxEclairage();
    ASSERT_NE(plan, nullptr);
    for (float v : plan->GetCouche()) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
    }
    const double loin = plan->GetEclairement(8, 0);
    EXPECT_GT(plan->GetEclairement(4, 1), 2 * loin) << "under the downlight";
    EXPECT_GT(plan->GetEclairement(2, 5), 2 * loin) << "under the panel";
    EXPECT_GT(loin, 0) << "inter-reflections reach every cell";
#endif
}
