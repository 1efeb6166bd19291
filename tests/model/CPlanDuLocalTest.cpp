/*
 * Exercises a room plane inside a box building: its highlights and local marker in the drawing
 * database, the reference rectangle that frames it, its copy and its inside or outside test.
 * BatimentBoite stands in for a real building, and the fixture opens a project around it, so the
 * planes find their building through the current project. Drawing results are checked by reading
 * back the entities on layer L_SELECTION. The last test runs with neither project nor database and
 * shows what is refused then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

// A box from the origin to (X, Y, Z) that answers the questions the planes ask of a building,
// and nothing more.
class BatimentBoite : public CBatiment {
public:
    // The sizes go through the base class setters because ContientPoint reads them back through
    // the matching getters.
    BatimentBoite(double x, double y, double z) {
        SetDimensionX(x);
        SetDimensionY(y);
        SetDimensionZ(z);
    }
    TypeEntite GetTypeEntite() const override { return TYPE_BATIMENT_CUBIQUE; }
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    int Dessiner() override { return 1; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }
    double CalculerVolume() const override { return 0; }
    double CalculerSurfaceAuSol() const override { return 0; }
    int ConstruirePlansDuLocal() override { return 1; }
    int CalculerVolumesZones(const CEncombrementAcoustique*, CTableau3dim*) const override { return 1; }
    // The bounds are inclusive, so a point on a wall, floor or ceiling counts as inside: y = 0 and
    // y = 6 both pass for the 10 x 6 x 4 box. The tolerance argument is ignored.
    bool ContientPoint(const CPoint3D& p, double) const override {
        return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x <= GetDimensionX() && p.y <= GetDimensionY() &&
               p.z <= GetDimensionZ();
    }
    // Only the vertices are tested, which is enough for a convex box: if all of them are inside,
    // so is the polygon. An empty list gives true.
    bool ContientPolygone(const std::vector<CPoint3D>& sommets) const override {
        for (const CPoint3D& p : sommets)
            if (!ContientPoint(p, 0)) return false;
        return true;
    }
    // True when no vertex is in the box or on its boundary. This is not the negation of
    // ContientPolygone: a polygon with vertices on both sides fails both tests.
    bool ExclutPolygone(const std::vector<CPoint3D>& sommets) const override {
        for (const CPoint3D& p : sommets)
            if (ContientPoint(p, 0)) return false;
        return true;
    }
    bool EstPlanDeToiture(const CPlanDuLocal*) const override { return false; }
};

CPlanDuLocal PlanDuLocal(const Sommets& sommets) {
    CPlanDuLocal plan;
    plan.SetSommets(sommets);
    return plan;
}

// Compares within 1e-9 because the drawn coordinates come out of offsets and divisions, such as 4
// / 15.
void ExpectPointCad(const CadPoint3D& obtenu, const CPoint3D& attendu) {
    EXPECT_NEAR(obtenu.x, attendu.x, 1e-9);
    EXPECT_NEAR(obtenu.y, attendu.y, 1e-9);
    EXPECT_NEAR(obtenu.z, attendu.z, 1e-9);
}

// The wall at y = 0 of a 10 x 6 x 4 box, face 0 looking into the room (+Y).
const Sommets kMurSud = {{0, 0, 0}, {0, 0, 4}, {10, 0, 4}, {10, 0, 0}};

// A 10 x 6 x 4 box building in an open project, a drawing database, and a view scale of 50
// (highlights float 1 m off their plane).
class CPlanDuLocalBatiment : public EtatPropreTest {
protected:
    void SetUp() override {
        CreerBaseDessin();
        ASSERT_NE(BaseDessin, nullptr);
        EchelleVue = 50;
        m_Projet = std::make_unique<CProjet>(0);
        // The guard is given the raw pointer, so the project must exist first. The building is
        // then handed over to the project, which owns it for the rest of the test.
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetBatiment(std::make_unique<BatimentBoite>(10, 6, 4));
    }
    void TearDown() override {
        // The guard goes while the project it refers to is still alive; the base class clean-up
        // runs last.
        m_Courant.reset();
        m_Projet.reset();
        EtatPropreTest::TearDown();
    }

    static std::vector<CadHandle> Selection() { return BaseDessin->EntitesDuCalque("L_SELECTION"); }
    // Gives an empty list for an erased entity, another shape or an open polyline, so a check for
    // 4 points also proves that the outline exists and is closed.
    static std::vector<CadPoint3D> Points(CadHandle h) {
        const CadEntite* entite = BaseDessin->Entite(h);
        if (!entite) return {};
        const auto* polyligne = std::get_if<CadPolyligne>(&entite->Forme);
        return polyligne && polyligne->Fermee() ? polyligne->Points : std::vector<CadPoint3D>{};
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};

TEST_F(CPlanDuLocalBatiment, SurbrillanceDUneFaceDuCoteOuElleRegarde) {
    CPlanDuLocal mur = PlanDuLocal(kMurSud);
    ASSERT_EQ(mur.Selectionner(0), 1);
    const CadHandle face0 = mur.GetSurbrillance(0);
    EXPECT_EQ(Selection(), std::vector<CadHandle>{face0});
    std::vector<CadPoint3D> points = Points(face0);
    ASSERT_EQ(points.size(), 4u);
    // Face 0 looks towards +Y, so its outline keeps x and z and moves from y = 0 to y = 1.
    for (size_t k = 0; k < 4; ++k) ExpectPointCad(points[k], {kMurSud[k].x, 1, kMurSud[k].z});

    // Face 0 again, or the whole plane, which shares its slot: nothing more.
    EXPECT_EQ(mur.Selectionner(0), 0);
    EXPECT_EQ(mur.Selectionner(-1), 0);
    EXPECT_EQ(Selection().size(), 1u);

    ASSERT_EQ(mur.Selectionner(1), 1);
    points = Points(mur.GetSurbrillance(1));
    ASSERT_EQ(points.size(), 4u);
    // Face 1 looks the other way, so the same 1 m offset puts it at y = -1.
    EXPECT_NEAR(points[0].y, -1, 1e-9);

    // Removes the highlight of face 0 alone; the one of face 1 must stay on the layer.
    mur.Deselectionner(0);
    EXPECT_EQ(mur.GetSurbrillance(0), kCadAucun);
    EXPECT_EQ(Selection(), std::vector<CadHandle>{mur.GetSurbrillance(1)});
    // With -1, deselection clears face 1 as well, although selecting with -1 fills only the slot
    // of face 0.
    mur.Deselectionner(-1);
    EXPECT_TRUE(Selection().empty());

    // The whole plane: its own outline, not moved.
    ASSERT_EQ(mur.Selectionner(-1), 1);
    points = Points(mur.GetSurbrillance(0));
    ASSERT_EQ(points.size(), 4u);
    // The third vertex is expected at (10, 0, 4), with y still 0, where the highlight of a single
    // face would be 1 m away.
    ExpectPointCad(points[2], kMurSud[2]);
}

TEST_F(CPlanDuLocalBatiment, LeDestructeurEffaceCeQuiResteOublierDessinNon) {
    CadHandle surbrillance = kCadAucun, repere = kCadAucun;
    {
        // The inner block ends the plane's life before the checks; only the handles copied out
        // remain to look its entities up.
        CPlanDuLocal mur = PlanDuLocal(kMurSud);
        mur.Selectionner(1);
        mur.AfficherRepere();
        surbrillance = mur.GetSurbrillance(1);
        repere = mur.GetEntiteRepere();
        ASSERT_NE(repere, kCadAucun);
        // The highlight and the marker both lie on L_SELECTION, hence two entities.
        EXPECT_EQ(Selection().size(), 2u);
    }
    EXPECT_EQ(BaseDessin->Entite(surbrillance), nullptr);
    EXPECT_EQ(BaseDessin->Entite(repere), nullptr);

    // After OublierDessin the plane no longer owns them: they stay.
    {
        CPlanDuLocal mur = PlanDuLocal(kMurSud);
        mur.Selectionner(0);
        mur.AfficherRepere();
        mur.OublierDessin();
        EXPECT_EQ(mur.GetSurbrillance(0), kCadAucun);
        EXPECT_EQ(mur.GetEntiteRepere(), kCadAucun);
    }
    // The two entities of the first plane were erased with it, so the two counted here are those
    // the second plane let go.
    EXPECT_EQ(Selection().size(), 2u);
}

TEST_F(CPlanDuLocalBatiment, RectangleDeReferenceDesPlansDuBatiment) {
    struct Cas {
        const char* nom;
        Sommets sommets;
        // Expected corners in order: the loop compares them index by index, so the starting corner
        // and the direction of travel matter, not just the extent. Both gables have a ridge at z =
        // 4, and their frames rise to that height rather than stopping at the eaves at z = 3.
        Sommets coins;
    };
    const Cas cas[] = {
        {"mur rectangulaire: ses sommets", kMurSud, kMurSud},
        {"sol dont le premier point n'est pas l'origine",
         {{2, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 2, 0}, {2, 2, 0}},
         {{2, 0, 0}, {10, 0, 0}, {10, 6, 0}, {2, 6, 0}}},
        {"plafond", {{2, 0, 4}, {2, 2, 4}, {0, 2, 4}, {0, 6, 4}, {10, 6, 4}, {10, 0, 4}},
         {{0, 6, 4}, {10, 6, 4}, {10, 0, 4}, {0, 0, 4}}},
        {"pignon en y = 0", {{10, 0, 0}, {10, 0, 3}, {5, 0, 4}, {0, 0, 3}, {0, 0, 0}},
         {{10, 0, 0}, {0, 0, 0}, {0, 0, 4}, {10, 0, 4}}},
        {"pignon en y = 6", {{0, 6, 0}, {0, 6, 3}, {5, 6, 4}, {10, 6, 3}, {10, 6, 0}},
         {{0, 6, 0}, {10, 6, 0}, {10, 6, 4}, {0, 6, 4}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CCoinsPlan coins;
        ASSERT_EQ(PlanDuLocal(c.sommets).GetRectangleRepere(coins), 1);
        for (int k = 0; k < 4; ++k) ExpectPointCad({coins[k].x, coins[k].y, coins[k].z}, c.coins[k]);
    }

    // No shell makes a non-rectangular plane facing along X: it cannot be framed.
    CCoinsPlan coins;
    // Marks the output so that the last check can show that a refused call leaves it unchanged.
    coins[0] = CPoint3D(7, 7, 7);
    EXPECT_EQ(PlanDuLocal({{0, 0, 0}, {0, 6, 0}, {0, 6, 3}, {0, 3, 4}, {0, 0, 3}}).GetRectangleRepere(coins), -1);
    EXPECT_EQ(coins[0].x, 7);
}

TEST_F(CPlanDuLocalBatiment, RepereLocalAuQuinziemeDuRectangle) {
    CPlanDuLocal mur = PlanDuLocal(kMurSud);
    mur.AfficherRepere();
    const CadHandle repere = mur.GetEntiteRepere();
    EXPECT_EQ(Selection(), std::vector<CadHandle>{repere});
    const std::vector<CadPoint3D> points = Points(repere);
    // The marker is a small rectangle at the plane's first corner with sides one fifteenth of the
    // reference rectangle's: 4 / 15, about 0.27 m, up the wall and 10 / 15, about 0.67 m, along
    // it. Its points go round in the same order as the wall's.
    ASSERT_EQ(points.size(), 4u);
    ExpectPointCad(points[0], {0, 0, 0});
    ExpectPointCad(points[1], {0, 0, 4.0 / 15});
    ExpectPointCad(points[2], {10.0 / 15, 0, 4.0 / 15});
    ExpectPointCad(points[3], {10.0 / 15, 0, 0});

    mur.AfficherRepere();   // already shown: kept as it is
    EXPECT_EQ(mur.GetEntiteRepere(), repere);
    EXPECT_EQ(Selection().size(), 1u);
    mur.EffacerRepere();
    EXPECT_EQ(mur.GetEntiteRepere(), kCadAucun);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(CPlanDuLocalBatiment, CopieDansEtHorsDuBatiment) {
    CPlanDuLocal mur = PlanDuLocal(kMurSud);
    mur.PlanContraint = true;
    mur.SetNumeroEntite(3);
    // The plane is highlighted and numbered before it is cloned, so the 0 and kCadAucun found
    // below show that neither passes to the copy, while PlanContraint and the vertices do.
    mur.Selectionner(0);
    const std::unique_ptr<CEntiteGraphique> clone = mur.Cloner();
    const auto* copie = dynamic_cast<const CPlanDuLocal*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetTypeEntite(), TYPE_PLAN_DU_LOCAL);
    EXPECT_TRUE(copie->PlanContraint);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetSurbrillance(0), kCadAucun);
    EXPECT_EQ(copie->GetSommets().size(), 4u);

    // The wall lies in the boundary y = 0 of the box, which the inclusive bounds take as inside.
    EXPECT_TRUE(mur.EstDansBatiment());
    EXPECT_FALSE(mur.EstHorsBatiment());
    // A plane from x = 20 to 30, well beyond the box, which ends at x = 10.
    const CPlan dehors = [] {
        CPlan p;
        p.SetSommets(Sommets{{20, 0, 0}, {30, 0, 0}, {30, 5, 0}});
        return p;
    }();
    EXPECT_FALSE(dehors.EstDansBatiment());
    EXPECT_TRUE(dehors.EstHorsBatiment());

    // Nothing stands on the wall: its net area is its area.
    EXPECT_NEAR(mur.CalculerSurfaceNette(), 40, 1e-9);
}

TEST(CPlanDuLocalSansBatiment, SeulUnRectangleSeCadre) {
    CCoinsPlan coins;
    EXPECT_EQ(PlanDuLocal(kMurSud).GetRectangleRepere(coins), 1);
    // A floor with one corner cut off, from (0, 2) to (2, 0). With no building to supply the
    // frame, only a plane that is itself a rectangle can give one.
    EXPECT_EQ(PlanDuLocal({{2, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 2, 0}}).GetRectangleRepere(coins), -1);
    // Without a drawing database nothing is highlighted.
    CPlanDuLocal mur = PlanDuLocal(kMurSud);
    // The answer is 0, as for a face already highlighted, and not an error code.
    EXPECT_EQ(mur.Selectionner(0), 0);
    EXPECT_EQ(mur.GetSurbrillance(0), kCadAucun);
}

}  // namespace
