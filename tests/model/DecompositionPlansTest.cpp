// Room planes and screens cut into rectangles around the windows and skylight openings that
// pierce them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "GeometrieTestOutils.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/DecompositionPlans.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

double AireRectangle(const Rectangle3D& r) { return r.Coins[0].Distance(r.Coins[1]) * r.Coins[0].Distance(r.Coins[3]); }

double AireTotale(const std::vector<Rectangle3D>& pieces) {
    double aire = 0;
    for (const Rectangle3D& r : pieces) aire += AireRectangle(r);
    return aire;
}

// The pieces leave out the horizontal rectangle [x0, x1] x [y0, y1]: none covers its middle.
::testing::AssertionResult TrouHorizontalLaisse(const std::vector<Rectangle3D>& pieces, double x0, double x1,
                                                double y0, double y1) {
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    for (const Rectangle3D& r : pieces) {
        const double xmin = std::min(r.Coins[0].x, r.Coins[2].x), xmax = std::max(r.Coins[0].x, r.Coins[2].x);
        const double ymin = std::min(r.Coins[0].y, r.Coins[2].y), ymax = std::max(r.Coins[0].y, r.Coins[2].y);
        if (xm > xmin && xm < xmax && ym > ymin && ym < ymax)
            return ::testing::AssertionFailure() << "a piece covers (" << xm << ", " << ym << ")";
    }
    return ::testing::AssertionSuccess();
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
    EXPECT_NEAR(AireRectangle(pieces[0]), 40, 1e-9);
    DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlanSol), pieces, true, true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].NbCellulesU, 0);   // the floor has no optical property
    EXPECT_NEAR(AireRectangle(pieces[0]), 50, 1e-9);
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
        EXPECT_NEAR(AireRectangle(pieces[0]), 40, 1e-9);
    }
}

// Skylights on the ceiling (z = 4) of a lighting project, whose ceiling carries 10 x 5 cells.
class DecompositionPuits : public Decomposition {
protected:
    void SetUp() override {
        Decomposition::SetUp();
        m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
        auto plafond = std::make_unique<CProprieteEclairage>();
        plafond->SetNumero(2);
        plafond->SetNX(10);
        plafond->SetNY(5);
        Plan(kPlafond)->SetProprieteEclairage(plafond.get(), 0);
        ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::move(plafond)), 1);
    }
    // Opening 2 x 1 over x in [x, x + 2], y in [3, 4], its frame direct with n up.
    template <class T>
    T* AjouterPuits(double x, std::function<void(T&)> regler) {
        auto p = std::make_unique<T>();
        p->SetPlanDuLocal(Plan(kPlafond));
        p->SetOrigineRepere({0, 5, 4});
        p->SetDirectionX(1, 0, 0);
        p->SetDirectionY(0, -1, 0);
        p->SetX(x);
        p->SetY(1);
        p->SetLongueur(2);
        p->SetHauteur(1);
        regler(*p);
        EXPECT_EQ(p->ConstruireGeometrie(), 1);
        T* puits = p.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(p)), 1);
        return puits;
    }
    CGroupePuitsDeLumiereCheminee* Cheminee(double x, double hauteur) {
        return AjouterPuits<CGroupePuitsDeLumiereCheminee>(
            x, [hauteur](CGroupePuitsDeLumiereCheminee& c) { c.SetHauteurPuits(hauteur); });
    }
    CGroupePuitsDeLumiereDeuxPans* DeuxPans(double x) {
        return AjouterPuits<CGroupePuitsDeLumiereDeuxPans>(x, [](CGroupePuitsDeLumiereDeuxPans& d) {
            d.SetHauteurPuits(0.3);
            d.SetHauteurPans(0.5);
        });
    }
    // A horizontal screen over the whole plan at height z, with face 0's cells.
    CPlanEcranRectangulaire* EcranHorizontal(double z) {
        auto* ecran = new CPlanEcranRectangulaire({0, 0, z}, {10, 0, z}, {0, 5, z});
        ecran->SetProprieteEclairage(m_Optique, 0);
        EXPECT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        return ecran;
    }
};

// Both kinds of skylight cut their opening out of the room plane they stand on, with the skylight
// flag only; the window flag alone leaves the plane whole. A skylight that does not count (a
// two-slope one in an acoustic project) cuts nothing.
TEST_F(DecompositionPuits, OuverturesDesPuitsDecoupeesDuPlan) {
    Cheminee(1, 2.5);
    DeuxPans(6);
    AjouterFenetre(kPlanMurY0, 1);
    struct Cas {
        const char* nom;
        Domaine domaine;
        bool puits, fenetres;
        double aire;
    };
    const Cas cas[] = {
        {"both flags", DOMAINE_ECLAIRAGE, true, true, 50 - 2 - 2},
        {"skylights only", DOMAINE_ECLAIRAGE, true, false, 50 - 2 - 2},
        {"windows only", DOMAINE_ECLAIRAGE, false, true, 50},
        {"no flag", DOMAINE_ECLAIRAGE, false, false, 50},
        {"two-slope not calculable", DOMAINE_ACOUSTIQUE, true, true, 50 - 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetDomaine(c.domaine);
        std::vector<Rectangle3D> pieces;
        DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlafond), pieces, c.puits, c.fenetres);
        EXPECT_NEAR(AireTotale(pieces), c.aire, 1e-9);
        EXPECT_EQ(pieces.size() == 1, c.aire == 50);
        if (c.aire < 50) {
            EXPECT_TRUE(TrouHorizontalLaisse(pieces, 1, 3, 3, 4));
        }
        if (c.aire < 48) {
            EXPECT_TRUE(TrouHorizontalLaisse(pieces, 6, 8, 3, 4));
        }
        for (const Rectangle3D& r : pieces)
            for (const CPoint3D& coin : r.Coins) EXPECT_DOUBLE_EQ(coin.z, 4);
    }
    // The cells keep the size of the whole grid: 1 x 1 m.
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    std::vector<Rectangle3D> pieces;
    DecomposerPlanDuLocalRectangles(*m_Projet, *Plan(kPlafond), pieces, true, true);
    int cellules = 0;
    for (const Rectangle3D& r : pieces) cellules += r.NbCellulesU * r.NbCellulesV;
    EXPECT_EQ(cellules, 50 - 2 - 2);
}

// A horizontal rectangular screen is pierced by the chimney skylights whose shaft reaches down to
// it or below, the holes taken at the screen's height; a chimney that ends above the screen, a
// two-slope skylight, or the flag cleared cut nothing.
TEST_F(DecompositionPuits, EcranHorizontalPerceParLesCheminees) {
    struct Cas {
        const char* nom;
        double hauteurCheminee;   // far end of the shaft; 0: a two-slope skylight instead
        bool ouvertures;
        bool perce;
    };
    const Cas cas[] = {
        {"shaft ends under the screen", 2.5, true, true},
        {"shaft ends at the screen", 3, true, true},
        {"shaft ends above the screen", 3.5, true, false},
        {"two-slope skylight", 0, true, false},
        {"openings flag cleared", 2.5, false, false},
    };
    const CPlanEcranRectangulaire* ecran = EcranHorizontal(3);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.hauteurCheminee > 0)
            Cheminee(1, c.hauteurCheminee);
        else
            DeuxPans(1);
        ASSERT_TRUE(m_Projet->EstEcranRectangulaireHorizontal(ecran));
        std::vector<Rectangle3D> pieces;
        DecomposerPlanRectangles(*m_Projet, *ecran, 0, c.ouvertures, pieces);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.size() > 1, c.perce);
        EXPECT_NEAR(AireTotale(pieces), c.perce ? 48 : 50, 1e-9);
        if (c.perce) {
            EXPECT_TRUE(TrouHorizontalLaisse(pieces, 1, 3, 3, 4));
        }
        for (const Rectangle3D& r : pieces)
            for (const CPoint3D& coin : r.Coins) EXPECT_DOUBLE_EQ(coin.z, 3);
        ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    }
}

// A screen that is not horizontal is never cut, even where a chimney shaft passes through it.
TEST_F(DecompositionPuits, EcranVerticalJamaisPerce) {
    Cheminee(1, 1);
    // x = 2, across the shaft (x in [1, 3], y in [3, 4], z from 1 to 4).
    auto* ecran = new CPlanEcranRectangulaire({2, 0, 0}, {2, 5, 0}, {2, 0, 4});
    ecran->SetProprieteEclairage(m_Optique, 0);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
    ASSERT_FALSE(m_Projet->EstEcranRectangulaireHorizontal(ecran));
    std::vector<Rectangle3D> pieces;
    DecomposerPlanRectangles(*m_Projet, *ecran, 0, true, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(AireRectangle(pieces[0]), 20, 1e-9);
    EXPECT_EQ(pieces[0].NbCellulesU * pieces[0].NbCellulesV, 40);
}

}  // namespace
