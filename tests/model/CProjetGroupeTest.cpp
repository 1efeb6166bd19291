// Groups in the project: obstacle volumes and their faces, profiles on screens, dissociable groups
// that lose their members as these leave, and what volume faces take off the planes they lie on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {


// A unit cube with a corner at `origine`, its faces built.
CGroupeVolume* Cube(CPoint3D origine) { return VolumeBoite(origine); }

// The open project, acoustic and current, with a 10 x 5 x 4 box; a unit cube on the floor at
// (2, 2, 0) (grv1) with a surface on its face 1, x = 3 (plsr1); a screen x = 5, y 1..3, z 0..2
// (pler1) carrying a circle profile (grpc1); a source (soa1); and grd1 holding the source and
// the cube.
class ProjetGroupe : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();

        m_Volume = Cube({2, 2, 0});
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Volume)), 1);
        m_SurFace = SurfaceRectangulaireSur(m_Volume->Face(FACE_VOLUME_DROITE), 0.25, 0.25, 0.5, 0.5);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurFace)), 1);

        m_Ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(m_Ecran)), 1);
        m_Profile = new CGroupeProfileCercle;
        m_Profile->SetPlanSupport(m_Ecran);
        m_Profile->SetDirectionX({0, 1, 0});
        m_Profile->SetDirectionY({0, 0, 1});
        m_Profile->SetOrigine({5, 1, 0});
        m_Profile->SetCentre(1, 1);
        m_Profile->SetRayon(0.5);
        m_Profile->SetNombreFacettes(4);
        m_Profile->SetHauteur(0.3);
        m_Profile->SetOrientationRepere(1);
        m_Profile->ConstruireFacettes();
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Profile)), 1);

        m_Source = new CSourceAcoustique;
        ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(m_Source)), 1);
        m_Groupe = new CGroupeDissociable;
        m_Groupe->AjouterEntite(m_Source);
        m_Groupe->AjouterEntite(m_Volume);
        ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(m_Groupe)), 1);
    }

    CPlanDuLocal* Sol() const { return m_Projet->GetBatiment()->GetPlanDuLocal(kPlanSol); }

    CGroupeVolume* m_Volume = nullptr;
    CPlanSurfaceRectangulaire* m_SurFace = nullptr;
    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CGroupeProfileCercle* m_Profile = nullptr;
    CSourceAcoustique* m_Source = nullptr;
    CGroupeDissociable* m_Groupe = nullptr;
};

TEST_F(ProjetGroupe, TrouvesParLeurNomEtLeurCodeDeFace) {
    const struct {
        const char* code;
        int numero;
        const CEntite* attendu;
        int indice;   // -1: left as it was
    } cas[] = {
        {"grv", 1, m_Volume, 0},
        {"grpc", 1, m_Profile, 1},
        {"grpa", 1, nullptr, -1},      // same number, another kind
        {"grd", 1, m_Groupe, 0},
        {"grd", 2, nullptr, -1},
        {"pl", 12, m_Volume->Face(1), -1},
        {"pl", 16, m_Volume->Face(5), -1},
        {"pl", 10, nullptr, -1},       // face codes run 1..6
        {"pl", 22, nullptr, -1},       // no volume 2
        {"gr", 1, nullptr, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.code) + std::to_string(c.numero));
        int indice = -1;
        EXPECT_EQ(m_Projet->ChercherEntite(c.code, c.numero, &indice), c.attendu);
        EXPECT_EQ(indice, c.indice);
    }
    // The faces are numbered after the volume, the surface names its support so.
    EXPECT_EQ(m_Volume->Face(1)->GetNom(), "pl12");
    EXPECT_EQ(m_Projet->GetVolumeContenant(m_Volume->Face(3)), m_Volume);
    EXPECT_EQ(m_Projet->GetVolumeContenant(Sol()), nullptr);
    EXPECT_EQ(m_Projet->GetGroupe(2), nullptr);
    // The supports list what stands on them, once.
    EXPECT_EQ(m_Volume->Surfaces(), std::vector<CPlanSurface*>{m_SurFace});
    EXPECT_EQ(m_Ecran->GetProfiles(), std::vector<CGroupeProfile*>{m_Profile});
    EXPECT_TRUE(m_SurFace->EstSurFaceDeVolume(m_Volume));
}

TEST_F(ProjetGroupe, UneSurfaceLueSurUneFaceDeVolumeRejointSaListe) {
    const std::string texte = TexteEcrit(*m_SurFace);
    ASSERT_EQ(texte.rfind("plsr1\tpl12\t", 0), 0u) << texte;
    auto* relue = new CPlanSurfaceRectangulaire;
    ASSERT_EQ(LireTexte(*relue, texte), 1);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(relue)), 1);
    EXPECT_EQ(relue->GetPlanSupport(), m_Volume->Face(1));
    EXPECT_EQ(m_Volume->Surfaces(), (std::vector<CPlanSurface*>{m_SurFace, relue}));

    // A face code with no volume behind it is refused.
    std::string orphelin = texte;
    orphelin.replace(orphelin.find("pl12"), 4, "pl92");
    CPlanSurfaceRectangulaire refusee;
    EXPECT_EQ(LireTexte(refusee, orphelin), -1);
}

TEST_F(ProjetGroupe, LesGroupesDissociablesPerdentCeQuiQuitteLeProjet) {
    // The surface alone in a group of its own; grd1 inside an outer group.
    auto* surSurface = new CGroupeDissociable;
    surSurface->AjouterEntite(m_SurFace);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(surSurface)), 1);
    auto* exterieur = new CGroupeDissociable;
    exterieur->AjouterEntite(m_Groupe);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(exterieur)), 1);

    // The source leaves grd1, which keeps the volume.
    ASSERT_EQ(m_Projet->SupprimerEntite(m_Source), 1);
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 3);
    EXPECT_EQ(m_Groupe->Entites(), CGroupe::ListeEntites{m_Volume});

    // The volume takes its surface along; grd1, then the outer group, and the surface's group
    // are left empty and go too.
    ASSERT_EQ(m_Projet->SupprimerEntite(m_Volume), 1);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);   // the profile
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
    EXPECT_EQ(m_Projet->ChercherEntite("pl", 12), nullptr);

    // The counters are not lowered: the next volume is grv2.
    CGroupeVolume* suivant = Cube({6, 3, 0});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(suivant)), 1);
    EXPECT_EQ(suivant->GetNom(), "grv2");
}

TEST_F(ProjetGroupe, DissocierUnGroupeLeRetireDeCeluiQuiLeContient) {
    auto* exterieur = new CGroupeDissociable;
    exterieur->AjouterEntite(m_Groupe);
    exterieur->AjouterEntite(m_Ecran);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(exterieur)), 1);

    ASSERT_EQ(m_Projet->SupprimerGroupeDissociable(0), 1);
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    EXPECT_EQ(m_Projet->GetGroupeDissociable(0), exterieur);
    EXPECT_EQ(exterieur->Entites(), CGroupe::ListeEntites{m_Ecran});
    // The members themselves stay in the project.
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 2);
}

TEST_F(ProjetGroupe, UnEcranEmporteSesProfilesEtUnRemplacantPrendSaPlace) {
    // A replaced volume keeps its place in the group and the surface on its unchanged face.
    CGroupeVolume* remplacant = Cube({2, 2, 0});
    ASSERT_EQ(m_Projet->RemplacerGroupe(0, std::unique_ptr<CGroupe>(remplacant)), 1);
    EXPECT_EQ(remplacant->GetNom(), "grv1");
    EXPECT_EQ(m_Groupe->Entite(1), remplacant);
    EXPECT_EQ(m_SurFace->GetPlanSupport(), remplacant->Face(1));
    EXPECT_EQ(remplacant->Surfaces(), std::vector<CPlanSurface*>{m_SurFace});
    EXPECT_EQ(m_Projet->ChercherEntite("pl", 12), remplacant->Face(1));

    // A screen in a group takes its profile along and leaves the group.
    m_Groupe->AjouterEntite(m_Ecran);
    ASSERT_EQ(m_Projet->SupprimerEcran(0), 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetGroupe(0), remplacant);
    EXPECT_EQ(m_Projet->ChercherEntite("grpc", 1), nullptr);
    EXPECT_EQ(m_Groupe->Entites(), (CGroupe::ListeEntites{m_Source, remplacant}));

    // A volume moved by its edit leaves behind no surface on a face that is gone.
    CGroupeVolume* deplace = Cube({7, 2, 0});
    ASSERT_EQ(m_Projet->RemplacerGroupe(0, std::unique_ptr<CGroupe>(deplace)), 1);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
    EXPECT_TRUE(deplace->Surfaces().empty());
}

TEST_F(ProjetGroupe, UnEcranEnglobeEtCopieSonProfile) {
    // The profile stands 0.3 off the screen's plane x = 5.
    CPoint3D min, max;
    ASSERT_EQ(m_Ecran->GetBoiteEnglobante(min, max), 1);
    EXPECT_NEAR(max.x - min.x, 0.3, 1e-9);

    // A copy carries a copy of the profile, standing on the copy and in no project.
    std::unique_ptr<CEntiteGraphique> clone = m_Ecran->Cloner();
    auto* copie = dynamic_cast<CPlanEcran*>(clone.get());
    ASSERT_NE(copie, nullptr);
    ASSERT_EQ(copie->GetProfiles().size(), 1u);
    EXPECT_NE(copie->GetProfile(0), m_Profile);
    EXPECT_EQ(copie->GetProfile(0)->GetPlanSupport(), copie);
    copie->SupprimerSurfacesEtProfiles();
    EXPECT_FALSE(copie->ASurfacesOuProfiles());
    EXPECT_EQ(m_Projet->GetNbGroupes(), 2);
}

TEST_F(ProjetGroupe, UneProprieteSurLaFaceArriereDUneFaceNePeutEtreSupprimee) {
    auto* propriete = new CProprieteAcoustique;
    propriete->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);
    m_Volume->Face(2)->SetProprieteAcoustique(propriete, 1);
    EXPECT_TRUE(m_Projet->ProprieteAcoustiqueUtilisee(0, false));
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), -1);

    // Nor on a profile facet; once unlinked everywhere it goes.
    m_Volume->Face(2)->SetProprieteAcoustique(nullptr, 1);
    m_Profile->Facette(3)->SetProprieteAcoustique(propriete, 0);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), -1);
    m_Profile->Facette(3)->SetProprieteAcoustique(nullptr, 0);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), 1);
}

TEST_F(ProjetGroupe, SurfaceNetteMoinsSurfacesEtFacesDeVolume) {
    // Floor 10 x 5, less a 1 x 0.5 surface on it and the cube's bottom face.
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(SurfaceRectangulaireSur(Sol(), 6, 1, 1, 0.5))), 1);
    EXPECT_NEAR(Sol()->CalculerSurfaceNette(), 50 - 0.5 - 1, 1e-9);

    // Screen 2 x 2, less a cube face lying in it; the surface on the cube is not on the screen.
    EXPECT_NEAR(m_Ecran->CalculerSurfaceNette(), 4, 1e-9);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(Cube({5, 1.5, 0}))), 1);
    EXPECT_NEAR(m_Ecran->CalculerSurfaceNette(), 3, 1e-9);

    // The index of the project's planes finds the same, to the last bit.
    const CIndexPlansCalcul index(*m_Projet);
    EXPECT_EQ(Sol()->CalculerSurfaceNette(&index), Sol()->CalculerSurfaceNette());
    EXPECT_EQ(m_Ecran->CalculerSurfaceNette(&index), m_Ecran->CalculerSurfaceNette());
}

TEST_F(ProjetGroupe, ChoisiDansLesVuesLeGroupeEntier) {
    CreerBaseDessin();
    ASSERT_EQ(m_Projet->Dessiner(), 1);
    const CadHandle dessin = m_Volume->GetEntiteDessin();
    ASSERT_NE(dessin, kCadAucun);
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(dessin, false, false), m_Volume);
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(dessin, false, true), m_Groupe);
    // A volume inside a dissociable group is not picked as a volume.
    EXPECT_EQ(m_Projet->ChercherVolumeDessine(dessin), nullptr);
    m_Groupe->RetirerEntite(m_Volume);
    EXPECT_EQ(m_Projet->ChercherVolumeDessine(dessin), m_Volume);
}

}  // namespace
