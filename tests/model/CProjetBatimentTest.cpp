// The project and its building: ownership, look-up of room planes by name and by drawing, the
// used-tests of properties through the room planes, the inside tests of the entities, and the
// drawing of the building with the rest of the project.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

// A box that tells when it is deleted.
class BatimentTemoin : public CBatimentCubique {
public:
    explicit BatimentTemoin(bool& detruit) : CBatimentCubique(10, 5, 4), m_Detruit(detruit) {}
    ~BatimentTemoin() override { m_Detruit = true; }

private:
    bool& m_Detruit;
};

// The open project, current and acoustic, with a 10 x 5 x 4 box; no drawing database unless a
// test makes one.
class ProjetBatiment : public EtatPropreTest {
protected:
    void SetUp() override {
        m_Projet = ProjetEssai().Octaves().Boite().Construire();
        m_Courant.emplace(m_Projet.get());
    }
    void TearDown() override {
        m_Courant.reset();
        m_Projet.reset();
        EtatPropreTest::TearDown();
    }

    CBatiment* Batiment() const { return m_Projet->GetBatiment(); }
    CPlanDuLocal* Plan(int i) const { return Batiment()->GetPlanDuLocal(i); }
    static bool Existe(CadHandle h) { return h != kCadAucun && BaseDessin->Entite(h) != nullptr; }
    static std::string Calque(CadHandle h) { return BaseDessin->CalqueEntite(h); }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};

TEST_F(ProjetBatiment, ChercherEntiteTrouveLeBatimentEtSesPlansDuLocal) {
    ASSERT_EQ(Batiment()->GetNbPlansDuLocal(), 6);
    const struct {
        const char* code;
        int numero;
        const CEntite* attendu;
        int indice;   // -1: the position is left as it was
    } cas[] = {
        {"ploc", 1, Plan(0), 0},
        {"ploc", 6, Plan(5), 5},
        {"ploc", 7, nullptr, -1},
        {"ploc", 0, nullptr, -1},
        {"bac", 99, Batiment(), -1},
        {"bas", 1, Batiment(), -1},   // whatever its own kind
        {"bar", 1, Batiment(), -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.code) + std::to_string(c.numero));
        int indice = -1;
        EXPECT_EQ(m_Projet->ChercherEntite(c.code, c.numero, &indice), c.attendu);
        EXPECT_EQ(indice, c.indice);
    }
    EXPECT_EQ(Plan(2)->GetNom(), "ploc3");

    // A project without a building has no room plane to give.
    CProjet temporaire(1);
    EXPECT_EQ(temporaire.ChercherEntite("ploc", 1), nullptr);
    EXPECT_EQ(temporaire.ChercherEntite("bac", 1), nullptr);
}

TEST_F(ProjetBatiment, UnPlanDuLocalSeRetrouveParSonDessinEtSeSelectionne) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));   // drawn as it enters
    auto* source = new CSourceAcoustique;
    source->SetPosition(2, 2, 1);
    m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));

    CPlanDuLocal* sol = Plan(4);
    const CadHandle h = sol->GetEntiteDessin();
    ASSERT_TRUE(Existe(h));
    EXPECT_EQ(Calque(h), "L_BATIMENT");
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(h, true, false), sol);
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(h, false, false), nullptr);   // room planes not asked for
    EXPECT_EQ(m_Projet->ChercherPlanDessine(h, false), sol);
    // A source is found by its drawing, but it is no plane.
    EXPECT_EQ(m_Projet->ChercherEntiteDessinee(source->GetEntiteDessin(), true, false), source);
    EXPECT_EQ(m_Projet->ChercherPlanDessine(source->GetEntiteDessin(), true), nullptr);

    // Selecting a face by name highlights it; deselecting everything takes the highlight away.
    EXPECT_EQ(m_Projet->SelectionnerEntite("ploc", 5, 1), sol);
    EXPECT_TRUE(Existe(sol->GetSurbrillance(1)));
    EXPECT_EQ(m_Projet->DeselectionnerTout(), 1);
    EXPECT_EQ(sol->GetSurbrillance(1), kCadAucun);
}

TEST_F(ProjetBatiment, UneProprieteLieeAuDosDUnPlanDuLocalNeSeSupprimePas) {
    // Linked on face 1 only: deleting the property would leave the plane pointing at nothing.
    auto* acoustique = new CProprieteAcoustique(kNbBandesOctave);
    acoustique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);
    auto* optique = new CProprieteEclairage;
    optique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(optique)), 1);
    Plan(3)->SetProprieteAcoustique(acoustique, 1);
    Plan(5)->SetProprieteEclairage(optique, 1);

    EXPECT_TRUE(m_Projet->ProprieteAcoustiqueUtilisee(0, true));
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), -1);
    EXPECT_EQ(m_Projet->SupprimerEntite(acoustique), -1);
    EXPECT_EQ(m_Projet->SupprimerProprieteEclairage(0), -1);
    EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), 1);
    EXPECT_EQ(m_Projet->GetNbProprietesEclairage(), 1);

    Plan(3)->SetProprieteAcoustique(nullptr, 1);
    Plan(5)->SetProprieteEclairage(nullptr, 1);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(0), 1);
    EXPECT_EQ(m_Projet->SupprimerProprieteEclairage(0), 1);
}

TEST_F(ProjetBatiment, SeulLeProjetOuvertDetruitLeBatimentQuIlRemplace) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    bool premierDetruit = false, secondDetruit = false;
    auto* premier = new BatimentTemoin(premierDetruit);
    m_Projet->SetBatiment(std::unique_ptr<CBatiment>(premier));
    const CadHandle dessinPremier = premier->GetPlanDuLocal(0)->GetEntiteDessin();
    EXPECT_TRUE(Existe(dessinPremier));

    auto* second = new BatimentTemoin(secondDetruit);
    m_Projet->SetBatiment(std::unique_ptr<CBatiment>(second));
    EXPECT_TRUE(premierDetruit);
    EXPECT_FALSE(Existe(dessinPremier));   // its drawing went with it
    EXPECT_FALSE(secondDetruit);

    // The group import lends the building to the temporary project, which never deletes it:
    // neither when the loan ends nor when destroyed still holding it.
    {
        CProjet temporaire(1);
        temporaire.PreterBatiment(second);
        EXPECT_EQ(temporaire.ChercherEntite("ploc", 2), second->GetPlanDuLocal(1));
        temporaire.PreterBatiment(nullptr);
        EXPECT_EQ(temporaire.GetBatiment(), nullptr);
        EXPECT_FALSE(secondDetruit);
        temporaire.PreterBatiment(second);
    }
    EXPECT_FALSE(secondDetruit);
    EXPECT_EQ(m_Projet->GetBatiment(), second);

    // While loading the building is stored, not drawn.
    m_Projet->SetEnChargement(true);
    auto* lu = new CBatimentCubique(8, 6, 3);
    m_Projet->SetBatiment(std::unique_ptr<CBatiment>(lu));
    EXPECT_TRUE(secondDetruit);
    EXPECT_EQ(lu->GetPlanDuLocal(0)->GetEntiteDessin(), kCadAucun);
    m_Projet->SetEnChargement(false);

    // Null leaves the open project without a building.
    m_Projet->SetBatiment(nullptr);
    EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
}

TEST_F(ProjetBatiment, LesEntitesSeTestentDansLeBatiment) {
    auto dansBatiment = [](CEntiteGraphique* e) {
        std::unique_ptr<CEntiteGraphique> possede(e);
        return e->EstDansBatiment();
    };
    auto source = [](double x, double y, double z) {
        auto* s = new CSourceAcoustique;
        s->SetPosition(x, y, z);
        return s;
    };
    auto cellule = [](double x, double y, double z) {
        auto* c = new CCelluleAcoustique;
        c->SetCentre(x, y, z);
        return c;
    };
    auto lampe = [](double x, double rayon) {
        auto* l = new CSourceEclairageCirculaire;
        l->SetPosition(x, 2, 3);
        l->SetRayon(rayon);
        return l;
    };
    auto surface = [](double x) {
        auto* s = new CCelluleEclairage;
        s->SetPoint1(x, 1, 0.8);
        s->SetPoint2(x + 2, 1, 0.8);
        s->SetPoint3(x, 3, 0.8);
        return s;
    };
    // Propagation cells are 1 m: their centre must keep 0.5 m from every wall.
    const struct {
        const char* nom;
        CEntiteGraphique* entite;
        bool dedans;
    } cas[] = {
        {"source dans la boite", source(2, 3, 1.5), true},
        {"source sur un mur", source(0, 3, 1.5), true},
        {"source dehors", source(12, 3, 1.5), false},
        {"cellule au milieu", cellule(5, 2.5, 1.2), true},
        {"cellule a 0,3 m du mur", cellule(0.3, 2.5, 1.2), false},
        {"lampe ronde dedans", lampe(5, 0.5), true},
        {"lampe ronde qui deborde", lampe(9.8, 0.5), false},
        {"surface dedans", surface(1), true},
        {"surface qui traverse un mur", surface(9), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(dansBatiment(c.entite), c.dedans);
    }

    // The project's receivers keep half the size asked from the walls.
    m_Projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule(9.2, 2.5, 1.2)));
    EXPECT_TRUE(m_Projet->RecepteursDansBatiment(1.0));
    EXPECT_FALSE(m_Projet->RecepteursDansBatiment(2.0));

    // A decay zone stops a direction at its first cell outside: 8 and 9, not 11 (DL2 cells are
    // 1 m, so x may reach 9.5).
    m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
    CZoneDeDecroissance zone;
    zone.SetPosition(5, 2.5, 1);
    zone.SetDirections(true, false, false, false);
    zone.SetLongueurs(24, 24, 24, 24);
    zone.GenererCellules();
    ASSERT_EQ(zone.GetNbCellules(), 2);
    EXPECT_DOUBLE_EQ(zone.GetCellule(1)->GetX(), 9);
    EXPECT_TRUE(zone.EstDansBatiment());

    // Without a building nothing is outside, except a lighting surface, which needs one.
    m_Projet->SetBatiment(nullptr);
    EXPECT_TRUE(dansBatiment(source(12, 3, 1.5)));
    EXPECT_FALSE(dansBatiment(surface(1)));
}

TEST_F(ProjetBatiment, OublierLeDessinPuisRedessinerDansUneNouvelleBase) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    auto* source = new CSourceAcoustique;
    source->SetPosition(2, 2, 1);
    m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    ASSERT_TRUE(Existe(Plan(0)->GetEntiteDessin()));
    ASSERT_TRUE(Existe(Batiment()->GetEntiteDessin()));

    m_Projet->OublierDessin();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Plan(i)->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(Batiment()->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(source->GetEntiteDessin(), kCadAucun);

    ReinitialiserBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    ASSERT_EQ(m_Projet->Dessiner(), 1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Existe(Plan(i)->GetEntiteDessin()));
        EXPECT_EQ(Calque(Plan(i)->GetEntiteDessin()), "L_BATIMENT");
    }
    EXPECT_EQ(Calque(Batiment()->GetEntiteDessin()), "L_REPERE");
    EXPECT_EQ(Calque(source->GetEntiteDessin()), "L_SOURCE");
    EXPECT_EQ(m_Projet->ChercherPlanDessine(Plan(2)->GetEntiteDessin(), false), Plan(2));

    // With a building, a new site location draws its north arrow at once.
    const size_t avant = BaseDessin->EntitesDuCalque("L_REPERE").size();
    m_Projet->SetLocalisation(std::make_unique<CLocalisation>());
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_REPERE").size(), avant + 1);
}

}  // namespace
