// The check that a refusal left the project unchanged: the project file's bytes before and after.
#include <gtest/gtest.h>

#include "support/ModeleTest.h"

namespace {

class ProjetInchange : public ProjetAcoustiqueTest {};

TEST_F(ProjetInchange, MemesOctetsOuLaLigneQuiChange) {
    const CProjetInchange avant(*m_Projet);
    EXPECT_TRUE(avant.Inchange());

    m_Projet->SetTitre("Atelier modifi\xE9");
    const ::testing::AssertionResult resultat = avant.Inchange();
    EXPECT_FALSE(resultat);
    EXPECT_NE(std::string(resultat.message()).find("changed at line "), std::string::npos) << resultat.message();
}

}  // namespace
