// Room planes and screens cut into rectangles around the windows standing on them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/DecompositionPlans.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

constexpr int kPlanMurY0 = 0;   // (10,0,0) (0,0,0) (0,0,4) (10,0,4)
constexpr int kPlanSol = 4;

double Aire(const Rectangle3D& r) { return r.Coins[0].Distance(r.Coins[1]) * r.Coins[0].Distance(r.Coins[3]); }

double AireTotale(const std::vector<Rectangle3D>& pieces) {
    double aire = 0;
    for (const Rectangle3D& r : pieces) aire += Aire(r);
    return aire;
}

class Decomposition : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();
        m_Optique = new CProprieteEclairage;
        m_Optique->SetNumero(1);
        m_Optique->SetNX(10);
        m_Optique->SetNY(4);
        ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(m_Optique)), 1);
        Plan(kPlanMurY0)->SetProprieteEclairage(m_Optique, 0);
    }
    CPlanDuLocal* Plan(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    // A window of the wall y = 0 over x in [x, x + 2], z in [1, 2.5].
    void AjouterFenetre(int plan, double x) {
        auto f = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
        f->SetPlanSupport(Plan(plan));
        f->SetDirectionX(1, 0, 0);
        f->SetDirectionY(0, 0, 1);
        f->SetX(x);
        f->SetY(1);
        f->SetLongueur(2);
        f->SetHauteur(1.5);
        f->MettreAJour();
        ASSERT_EQ(m_Projet->AjouterFenetre(std::move(f)), 1);
    }
    CProprieteEclairage* m_Optique = nullptr;
};

TEST_F(Decomposition, SansOuvertureUnSeulRectangle) {
    AjouterFenetre(kPlanMurY0, 1);
    std::vector<Rectangle3D> pieces;
    // The window flag off, or another plane: the whole reference rectangle with face 0's cells.
    DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlanMurY0), pieces, true, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].NbCellulesU, 10);
    EXPECT_EQ(pieces[0].NbCellulesV, 4);
    EXPECT_NEAR(Aire(pieces[0]), 40, 1e-9);
    DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlanSol), pieces, true, true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].NbCellulesU, 0);   // the floor has no optical property
    EXPECT_NEAR(Aire(pieces[0]), 50, 1e-9);
}

TEST_F(Decomposition, FenetresDecoupees) {
    AjouterFenetre(kPlanMurY0, 1);
    AjouterFenetre(kPlanMurY0, 6);
    std::vector<Rectangle3D> trous;
    m_Projet->GetTrousPlan(Plan(kPlanMurY0), trous);
    ASSERT_EQ(trous.size(), 2u);
    EXPECT_EQ(trous[0].Coins[0], CPoint3D(1, 0, 1));
    EXPECT_EQ(trous[1].Coins[2], CPoint3D(8, 0, 2.5));
    m_Projet->GetTrousPlan(Plan(kPlanSol), trous);
    EXPECT_TRUE(trous.empty());

    std::vector<Rectangle3D> pieces;
    DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlanMurY0), pieces, true, true);
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_NEAR(AireTotale(pieces), 40 - 2 * 3, 1e-9);
    // No piece covers the middle of a window.
    for (const Rectangle3D& r : pieces)
        for (double xm : {2.0, 7.0}) {
            const double xmin = std::min(r.Coins[0].x, r.Coins[2].x), xmax = std::max(r.Coins[0].x, r.Coins[2].x);
            const double zmin = std::min(r.Coins[0].z, r.Coins[2].z), zmax = std::max(r.Coins[0].z, r.Coins[2].z);
            EXPECT_FALSE(xm > xmin && xm < xmax && 1.75 > zmin && 1.75 < zmax);
        }
}

TEST_F(Decomposition, PlanQuiNEstPasUnEcranHorizontalJamaisDecoupe) {
    AjouterFenetre(kPlanMurY0, 1);
    struct Cas {
        const char* nom;
        int face;
        int nx;
    };
    const Cas cas[] = {{"face 0", 0, 10}, {"face negative", -1, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<Rectangle3D> pieces;
        DecomposerPlanRectangles(*m_Projet, *Plan(kPlanMurY0), c.face, true, pieces);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].NbCellulesU, c.nx);
        EXPECT_NEAR(Aire(pieces[0]), 40, 1e-9);
    }
}

}  // namespace
