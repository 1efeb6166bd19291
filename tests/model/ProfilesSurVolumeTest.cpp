// Profiles standing on a face of an obstacle volume follow the volume: removed with it, kept on
// the new volume when a replacement leaves their face where it was, removed when it moves it.
#include <gtest/gtest.h>

#include <memory>

#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

// A unit cube (grv1) at (2, 2, 0), another (grv2) at (6, 3, 0), and a circle profile (grpc1)
// on the top face of grv1; in the group list in that order.
class ProfilesSurVolume : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();
        m_Volume = VolumeBoite({2, 2, 0});
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Volume)), 1);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(VolumeBoite({6, 3, 0}))), 1);
        m_Profile = CercleSur(m_Volume->Face(FACE_VOLUME_DESSUS), {2, 2, 1}, {1, 0, 0}, {0, 1, 0});
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Profile)), 1);
    }

    CGroupeVolume* m_Volume = nullptr;
    CGroupeProfileCercle* m_Profile = nullptr;
};

TEST_F(ProfilesSurVolume, SupprimerLeVolumeSupprimeSesProfiles) {
    ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetGroupe(0)->GetNom(), "grv2");
    EXPECT_EQ(m_Projet->ChercherEntite("grpc", 1), nullptr);
}

TEST_F(ProfilesSurVolume, UnRemplacantGardeLesProfilesDesFacesRestees) {
    // Taller: the top face moves and its profile goes; the replacement takes the volume's place.
    CGroupeVolume* plusHaut = VolumeBoite({2, 2, 0}, 1, 1, 2);
    CGroupeVolume* meme = VolumeBoite({2, 2, 0});
    ASSERT_EQ(m_Projet->RemplacerGroupe(0, std::unique_ptr<CGroupe>(meme)), 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 3);
    EXPECT_EQ(m_Profile->GetPlanSupport(), meme->Face(FACE_VOLUME_DESSUS));

    ASSERT_EQ(m_Projet->RemplacerGroupe(0, std::unique_ptr<CGroupe>(plusHaut)), 1);
    ASSERT_EQ(m_Projet->GetNbGroupes(), 2);
    EXPECT_EQ(m_Projet->GetGroupe(0), plusHaut);
    EXPECT_EQ(plusHaut->GetNom(), "grv1");
    EXPECT_EQ(m_Projet->ChercherEntite("grpc", 1), nullptr);
}

}  // namespace
