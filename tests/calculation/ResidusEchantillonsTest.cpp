// The residue check on the engine's own output: the samples computed by the built engine under
// the shipped parameters (thresholds of 25 dB for DL2 and Tr, 30 dB for D2S and DN, criterion
// 20 dB), with few rays. Rays that stop too
// early leave residues too close to the receivers' levels and get the warning; the samples' own
// reflection counts follow their rays far enough for none.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "calculation/VerificationResidus.h"
#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "support/DossierTemporaire.h"
#include "support/EchantillonCalcule.h"
#include "support/ServicesTest.h"

namespace {

class ResidusEchantillons : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_Dossier.Chemin().empty());
        // Tr, D2S and DN floors lie under the reference speech spectrum.
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    }

    // The sample's calculation computed with `reflexions` (its own when negative) under those
    // engine parameters (the shipped ones when empty), read back, and checked as the opening of its
    // results checks it: the warning, empty when nothing is to be said.
    std::string Avertissement(const std::string& echantillon, TypeCalcul type, int rayons, int reflexions = -1,
                              const std::string& parametres = "") {
        EXPECT_TRUE(ChargerParametresTest(m_Dossier.Texte(),
                                          parametres.empty() ? LireFichierTest(kParametresLivres) : parametres));
        CDossierTemporaire calcul("residus");
        if (!CalculerEchantillon(echantillon, type, calcul.Texte(), rayons, reflexions, parametres))
            return "<no calculation>";
        std::unique_ptr<CProjet> projet = ChargerEchantillon(echantillon, type);
        if (!projet) return "<no project>";
        const CProjetCourantGarde courant(projet.get());
        const std::string base = GetBaseCalcul(calcul / "etude.hvn", type);
        if (!LireResultatsEchantillon(*projet, base)) return "<no results>";
        std::string message;
        std::vector<double> valeurs;
        EXPECT_EQ(VerifierResidus(*projet, base + ".res", message, valeurs), 1);
        return message;
    }

    CDossierTemporaire m_Dossier{"parametres"};
};

// Five reflections leave the speech rays far above the floor: the warning names every band of
// the one case. Rays followed 35 dB under the source (and the criterion under that) leave
// residues far enough under the workstations' levels: no warning.
TEST_F(ResidusEchantillons, LeD2SDuBureauAvertitQuandLesRayonsSArretentTropTot) {
    const std::string court = Avertissement("bureau.hvn", CALCUL_D2S, 300, 5);
    const std::string titre = Texte("MSG_QUES_069", Texte("MSG_QUES_047"));
    ASSERT_EQ(court.rfind(titre, 0), 0u) << court;
    // "1", a tab, the band, a tab, the dB missing.
    EXPECT_EQ(court.find("1\t125\t", titre.size()), titre.size()) << court;
    EXPECT_NE(court.find("1\t8000\t"), std::string::npos) << court;

    EXPECT_EQ(Avertissement("bureau.hvn", CALCUL_D2S, 300, 200,
                            "SEUIL_CALCUL_D2S=35.0\nCRITERE_ARRET_SOUS_SEUIL=20.0\nTEMPS_AFFICHAGE=100.0\n"),
              "");
}

// The workshop's decay zone: three reflections are too few, its own count is enough.
TEST_F(ResidusEchantillons, LeDL2DeLAtelierAvertitQuandLesRayonsSArretentTropTot) {
    const std::string court = Avertissement("atelier.hvn", CALCUL_DL2, 300, 3);
    EXPECT_EQ(court.rfind(Texte("MSG_QUES_069", Texte("MSG_QUES_047")), 0), 0u) << court;
    EXPECT_EQ(Avertissement("atelier.hvn", CALCUL_DL2, 300), "");
}

// The workshop's map and reverberation and the office's speech decay, as they are set and under
// the shipped parameters: no warning on opening.
TEST_F(ResidusEchantillons, LesReglagesDesEchantillonsSuffisent) {
    for (const auto& [echantillon, type, rayons] :
         {std::tuple{"atelier.hvn", CALCUL_PROPAGATION, 100}, std::tuple{"atelier.hvn", CALCUL_TR, 300},
          std::tuple{"bureau.hvn", CALCUL_D2S, 1000}}) {
        SCOPED_TRACE(echantillon + std::string(" ") + std::to_string(type));
        EXPECT_EQ(Avertissement(echantillon, type, rayons), "");
    }
}

}  // namespace
