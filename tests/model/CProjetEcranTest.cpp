// Screens and included surfaces in the project: numbering per kind, look-up by name and by
// drawing, the surfaces that go with their screen, the surface lists the screens keep, and the
// properties their faces hold on to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GeometrieTestOutils.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "support/ModeleTest.h"

namespace {

// A 1 x 0.5 rectangle at (0.5, 0.5) in the frame of `support`.
CPlanSurfaceRectangulaire* Rectangle(CPlan* support) {
    auto* surface = new CPlanSurfaceRectangulaire;
    surface->SetPlanSupport(support);
    surface->SetRepereLocal(RepereDuPlan(*support));
    surface->SetX(0.5);
    surface->SetY(0.5);
    surface->SetLongueur(1);
    surface->SetHauteur(0.5);
    surface->CalculerSommets();
    return surface;
}

// The open project, acoustic and current, with a 10 x 5 x 4 box, a rectangular screen across the
// room (pler1, which counts in the calculation), a rectangular surface on the wall y = 0 (plsr1)
// and one on the screen (plsr2). No drawing database unless a test makes one.
class ProjetEcran : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();
        m_Ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(m_Ecran)), 1);
        m_SurMur = Rectangle(Mur());
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurMur)), 1);
        m_SurEcran = Rectangle(m_Ecran);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurEcran)), 1);
    }

    CPlanDuLocal* Mur() const { return m_Projet->GetBatiment()->GetPlanDuLocal(kPlanMurY0); }
    std::vector<CPlanSurface*> Surfaces() const {
        std::vector<CPlanSurface*> liste;
        m_Projet->GetListeSurfaces(liste);
        return liste;
    }

    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CPlanSurfaceRectangulaire* m_SurMur = nullptr;
    CPlanSurfaceRectangulaire* m_SurEcran = nullptr;
};

TEST_F(ProjetEcran, NumerotesParTypeEtTrouvesParLeurNom) {
    auto* disque = new CPlanEcranCirculaire({8, 2, 2}, {8, 3, 2}, {8, 2, 3});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);
    auto* rond = new CPlanSurfaceCirculaire;
    rond->SetPlanSupport(Mur());
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(rond)), 1);

    EXPECT_EQ(m_Ecran->GetNom(), "pler1");
    EXPECT_EQ(disque->GetNom(), "plec1");
    EXPECT_EQ(m_SurMur->GetNom(), "plsr1");
    EXPECT_EQ(m_SurEcran->GetNom(), "plsr2");
    EXPECT_EQ(rond->GetNom(), "plsc1");
    EXPECT_EQ(m_Projet->GetNbEcrans(), 2);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 3);
    EXPECT_EQ(m_Projet->GetEcran(2), nullptr);
    EXPECT_EQ(m_Projet->GetSurface(-1), nullptr);

    const struct {
        const char* code;
        int numero;
        const CEntite* attendu;
        int indice;   // -1: left as it was
    } cas[] = {
        {"pler", 1, m_Ecran, 0},
        {"plec", 1, disque, 1},         // same number, the other kind
        {"pler", 2, nullptr, -1},
        {"plez", 1, nullptr, -1},
        {"plsr", 1, m_SurMur, 0},
        {"plsr", 2, m_SurEcran, 1},
        {"plsc", 1, rond, 2},
        {"plsz", 1, nullptr, -1},
        {"pls", 1, nullptr, -1},        // the base kind is never an answer
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.code) + std::to_string(c.numero));
        int indice = -1;
        EXPECT_EQ(m_Projet->ChercherEntite(c.code, c.numero, &indice), c.attendu);
        EXPECT_EQ(indice, c.indice);
    }
}

TEST_F(ProjetEcran, UneSurfaceRejointUneFoisLaListeDeSonEcran) {
    ASSERT_EQ(m_Ecran->GetSurfaces(), std::vector<CPlanSurface*>{m_SurEcran});

    // Attached already, as a reader or a dialog does: still listed once.
    CPlanSurfaceRectangulaire* attachee = Rectangle(m_Ecran);
    m_Ecran->AjouterSurface(attachee);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(attachee)), 1);
    EXPECT_EQ(m_Ecran->GetSurfaces(), (std::vector<CPlanSurface*>{m_SurEcran, attachee}));
}

TEST_F(ProjetEcran, TrouvesParLeurDessin) {
    auto* disque = new CPlanEcranCirculaire({8, 2, 2}, {8, 3, 2}, {8, 2, 3});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);
    auto* exterieur = new CPlanEcranRectangulaire({12, 1, 0}, {12, 3, 0}, {12, 1, 2});
    exterieur->SetExterieur(true);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(exterieur)), 1);
    ASSERT_EQ(m_Ecran->GetEntiteDessin(), kCadAucun);   // nothing drawn without a database

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    m_Projet->Dessiner();

    // An acoustic project leaves the exterior architecture out; a screen that does not count is
    // still drawn, on its own layer.
    EXPECT_EQ(exterieur->GetEntiteDessin(), kCadAucun);
    ASSERT_NE(disque->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(BaseDessin->CalqueEntite(disque->GetEntiteDessin()), "L_ECRAN_NC");
    for (const CEntiteGraphique* e : std::vector<const CEntiteGraphique*>{m_Ecran, m_SurMur, m_SurEcran, disque}) {
        SCOPED_TRACE(e->GetNom());
        ASSERT_NE(e->GetEntiteDessin(), kCadAucun);
        EXPECT_EQ(m_Projet->ChercherEntiteDessinee(e->GetEntiteDessin(), false, false), e);
    }

    // Planes to place things on: the room plane, and with screens accepted a screen that counts.
    const CadHandle ecran = m_Ecran->GetEntiteDessin();
    EXPECT_EQ(m_Projet->ChercherPlanDessine(ecran, true), m_Ecran);
    EXPECT_EQ(m_Projet->ChercherPlanDessine(ecran, false), nullptr);
    EXPECT_EQ(m_Projet->ChercherPlanDessine(disque->GetEntiteDessin(), true), nullptr);
    EXPECT_EQ(m_Projet->ChercherPlanDessine(m_SurEcran->GetEntiteDessin(), true), nullptr);
    EXPECT_EQ(m_Projet->ChercherPlanDessine(Mur()->GetEntiteDessin(), false), Mur());

    // A new database: every handle is forgotten, and a screen entering is drawn at once.
    m_Projet->OublierDessin();
    EXPECT_EQ(m_Ecran->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(m_SurEcran->GetEntiteDessin(), kCadAucun);
    auto* nouveau = new CPlanEcranRectangulaire({6, 1, 0}, {6, 3, 0}, {6, 1, 2});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(nouveau)), 1);
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(nouveau->GetEntiteDessin(), false, false), nouveau);
}

TEST_F(ProjetEcran, RienNEstDessineEnChargementNiDansLeProjetTemporaire) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    m_Projet->SetEnChargement(true);
    auto* charge = new CPlanEcranRectangulaire({6, 1, 0}, {6, 3, 0}, {6, 1, 2});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(charge)), 1);
    EXPECT_EQ(charge->GetEntiteDessin(), kCadAucun);
    m_Projet->SetEnChargement(false);

    CProjet temporaire(1);
    auto* importe = new CPlanEcranRectangulaire({6, 1, 0}, {6, 3, 0}, {6, 1, 2});
    ASSERT_EQ(temporaire.AjouterEcran(std::unique_ptr<CPlanEcran>(importe)), 1);
    EXPECT_EQ(importe->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(importe->GetNom(), "pler1");   // the temporary project's own counters
}

TEST_F(ProjetEcran, SupprimerLEcranEmporteSesSurfaces) {
    m_Projet->SetModifie(false);
    ASSERT_EQ(m_Projet->SupprimerEntite(m_Ecran), 1);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    EXPECT_EQ(Surfaces(), std::vector<CPlanSurface*>{m_SurMur});
    EXPECT_EQ(m_Projet->ChercherEntite("plsr", 2), nullptr);
    EXPECT_TRUE(m_Projet->EstModifie());

    // Counters are not lowered: the next screen gets the next number.
    auto* suivant = new CPlanEcranRectangulaire({6, 1, 0}, {6, 3, 0}, {6, 1, 2});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(suivant)), 1);
    EXPECT_EQ(suivant->GetNom(), "pler2");
}

TEST_F(ProjetEcran, SupprimerUneSurfaceLaRetireDeLaListeDeSonSupport) {
    ASSERT_EQ(m_Projet->SupprimerSurface(1), 1);
    EXPECT_TRUE(m_Ecran->GetSurfaces().empty());
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    EXPECT_EQ(Surfaces(), std::vector<CPlanSurface*>{m_SurMur});

    // A surface on a room plane has no list to leave; an index outside the list changes nothing.
    EXPECT_EQ(m_Projet->SupprimerEntite(m_SurMur), 1);
    EXPECT_EQ(m_Projet->SupprimerSurface(5), 1);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
}

TEST_F(ProjetEcran, UneProprieteLieeSurUneSeuleFaceResteUtilisee) {
    // A property linked on the back face only, or on the face of a surface standing on the screen,
    // must not be deleted from under the plane.
    auto* acoustique = new CProprieteAcoustique;
    acoustique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);
    auto* optique = new CProprieteEclairage;
    optique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(optique)), 1);
    auto* disque = new CPlanEcranCirculaire({8, 2, 2}, {8, 3, 2}, {8, 2, 3});   // does not count
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);

    const struct {
        const char* nom;
        CPlan* plan;
        int face;
        bool calculable;
    } cas[] = {
        {"face arriere de l'ecran", m_Ecran, 1, true},
        {"face avant de l'ecran", m_Ecran, 0, true},
        {"face arriere de la surface sur l'ecran", m_SurEcran, 1, true},
        {"face arriere d'un ecran qui ne compte pas", disque, 1, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.plan->SetProprieteAcoustique(acoustique, c.face);
        c.plan->SetProprieteEclairage(optique, c.face);
        EXPECT_TRUE(m_Projet->ProprieteAcoustiqueUtilisee(0, false));
        EXPECT_EQ(m_Projet->ProprieteAcoustiqueUtilisee(0, true), c.calculable);
        EXPECT_TRUE(m_Projet->ProprieteEclairageUtilisee(0));
        EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), -1);
        EXPECT_EQ(m_Projet->SupprimerProprieteEclairage(0), -1);
        c.plan->SetProprieteAcoustique(nullptr, c.face);
        c.plan->SetProprieteEclairage(nullptr, c.face);
    }
    EXPECT_FALSE(m_Projet->ProprieteAcoustiqueUtilisee(0, false));
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), 1);
    EXPECT_EQ(m_Projet->SupprimerProprieteEclairage(0), 1);
}

TEST_F(ProjetEcran, RemplacerUneSurfaceGardeSonNumeroEtLaListeDeSonSupport) {
    // Replaced in place on the screen.
    CPlanSurfaceRectangulaire* remplacante = Rectangle(m_Ecran);
    ASSERT_EQ(m_Projet->RemplacerSurface(1, std::unique_ptr<CPlanSurface>(remplacante)), 1);
    EXPECT_EQ(remplacante->GetNom(), "plsr2");
    EXPECT_EQ(m_Projet->GetSurface(1), remplacante);
    EXPECT_EQ(m_Ecran->GetSurfaces(), std::vector<CPlanSurface*>{remplacante});

    // Attached by its dialog beforehand: the old entry goes, the new one stays once.
    CPlanSurfaceRectangulaire* attachee = Rectangle(m_Ecran);
    m_Ecran->AjouterSurface(attachee);
    ASSERT_EQ(m_Projet->RemplacerSurface(1, std::unique_ptr<CPlanSurface>(attachee)), 1);
    EXPECT_EQ(m_Ecran->GetSurfaces(), std::vector<CPlanSurface*>{attachee});

    // Moved from the wall onto the screen: it joins the screen's list.
    CPlanSurfaceRectangulaire* deplacee = Rectangle(m_Ecran);
    ASSERT_EQ(m_Projet->RemplacerSurface(0, std::unique_ptr<CPlanSurface>(deplacee)), 1);
    EXPECT_EQ(deplacee->GetNom(), "plsr1");
    EXPECT_EQ(m_Ecran->GetSurfaces(), (std::vector<CPlanSurface*>{attachee, deplacee}));

    // An index outside the list is refused and the caller keeps the surface.
    std::unique_ptr<CPlanSurface> refusee(Rectangle(Mur()));
    EXPECT_EQ(m_Projet->RemplacerSurface(2, std::move(refusee)), -1);
    EXPECT_NE(refusee, nullptr);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 2);
}

TEST_F(ProjetEcran, RemplacerLEcranGardeSonNumeroEtLesSurfacesDeplacees) {
    CPlanSurfaceRectangulaire* restee = Rectangle(m_Ecran);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(restee)), 1);
    auto* nouveau = new CPlanEcranRectangulaire({5, 1, 0}, {5, 4, 0}, {5, 1, 2});
    // The dialog moves the surface that is to survive onto the new screen.
    m_SurEcran->SetPlanSupport(nouveau);
    nouveau->AjouterSurface(m_SurEcran);

    ASSERT_EQ(m_Projet->RemplacerEcran(0, std::unique_ptr<CPlanEcran>(nouveau)), 1);
    EXPECT_EQ(nouveau->GetNom(), "pler1");
    EXPECT_EQ(m_Projet->ChercherEntite("pler", 1), nouveau);
    EXPECT_EQ(Surfaces(), (std::vector<CPlanSurface*>{m_SurMur, m_SurEcran}));
    EXPECT_EQ(nouveau->GetSurfaces(), std::vector<CPlanSurface*>{m_SurEcran});
}

TEST_F(ProjetEcran, SupportsSansListe) {
    // A surface on a room plane, or on nothing, has no support list; a screen is no surface.
    auto* sansSupport = new CPlanSurfaceRectangulaire;
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(sansSupport)), 1);
    EXPECT_EQ(m_Projet->RetirerDuSupport(m_SurMur), -1);
    EXPECT_EQ(m_Projet->RetirerDuSupport(sansSupport), -1);
    EXPECT_EQ(m_Projet->RetirerDuSupport(m_Ecran), -1);
    EXPECT_EQ(m_Projet->RemplacerSurSupport(m_SurMur, sansSupport), -1);
    EXPECT_EQ(m_Ecran->GetSurfaces(), std::vector<CPlanSurface*>{m_SurEcran});
}

TEST_F(ProjetEcran, RemplacerLeBatimentEmporteLesSurfacesDeSesPlans) {
    // The old room planes are deleted with their building: nothing may keep pointing at them.
    m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(12, 6, 4));
    EXPECT_EQ(Surfaces(), std::vector<CPlanSurface*>{m_SurEcran});
    m_Projet->SetBatiment(nullptr);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 1);
}

TEST_F(ProjetEcran, EcranRectangulaireHorizontal) {
    auto* plafond = new CPlanEcranRectangulaire({1, 1, 3}, {3, 1, 3}, {1, 2, 3});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(plafond)), 1);
    auto* disque = new CPlanEcranCirculaire({8, 2, 2}, {9, 2, 2}, {8, 3, 2});
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);
    EXPECT_TRUE(m_Projet->EstEcranRectangulaireHorizontal(plafond));
    EXPECT_FALSE(m_Projet->EstEcranRectangulaireHorizontal(m_Ecran));
    EXPECT_FALSE(m_Projet->EstEcranRectangulaireHorizontal(disque));
    EXPECT_FALSE(m_Projet->EstEcranRectangulaireHorizontal(nullptr));
}

}  // namespace
