#include "model/eclairage/CCelluleEclairage.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "core/DessinCAO.h"
#include "support/ModeleTest.h"

namespace {

// 4 x 3 cells over a 4 m x 3 m work plane at 0.85 m.
std::unique_ptr<CCelluleEclairage> PlanDeTravail() {
    auto c = std::make_unique<CCelluleEclairage>();
    c->SetNumeroEntite(1);
    c->SetPoint1(0, 0, 0.85);
    c->SetPoint2(4, 0, 0.85);
    c->SetPoint3(0, 3, 0.85);
    c->SetNbX(4);
    c->SetNbY(3);
    return c;
}

TEST(CCelluleEclairage, EnregistrementReluOctetPourOctet) {
    const auto c = PlanDeTravail();
    const std::string texte = TexteEcrit(*c);
    EXPECT_EQ(texte,
              "cee1\t0.000000\t0.000000\t0.850000\t4.000000\t0.000000\t0.850000\t0.000000\t3.000000\t0.850000\t4\t3\t\n");
    EXPECT_EQ(RelireEtReecrire<CCelluleEclairage>(texte, 1), texte);
}

TEST(CCelluleEclairage, EnregistrementMalFormeRefuse) {
    const std::string points = "cee1\t0\t0\t0.85\t4\t0\t0.85\t0\t3\t0.85\t";
    struct Cas { const char* nom; std::string texte; };
    const Cas cas[] = {
        {"NbY manquant", points + "4\t\n"},
        {"NbX negatif", points + "-4\t3\t\n"},
        {"NbY demesure", points + "4\t1001\t\n"},
        {"point incomplet", "cee1\t0\t0\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CCelluleEclairage cellule;
        cellule.SetNbX(7);
        EXPECT_EQ(LireTexte(cellule, c.texte), -1);
        EXPECT_EQ(cellule.GetNbX(), 7u);
        EXPECT_EQ(cellule.GetPoint2(), CPoint3D());
    }
}

TEST(CCelluleEclairage, GeometrieEtHorizontalite) {
    auto c = PlanDeTravail();
    CPoint3D min, max;
    ASSERT_EQ(c->GetBoiteEnglobante(min, max), 1);
    EXPECT_EQ(min, CPoint3D(0, 0, 0.85));
    EXPECT_EQ(max, CPoint3D(4, 3, 0.85));
    EXPECT_TRUE(c->EstHorizontal());
    c->SetPoint3(0, 3, 0.850008);   // within 1e-5, relative
    EXPECT_TRUE(c->EstHorizontal());
    c->SetPoint3(0, 3, 0.86);
    EXPECT_FALSE(c->EstHorizontal());
}

TEST(CCelluleEclairage, TransformerDeplaceLesTroisPoints) {
    auto c = PlanDeTravail();
    const double quartDeTour[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double translation[3] = {0, 0, 1};
    c->Transformer(quartDeTour, translation, CPoint3D(0, 0, 0));
    EXPECT_EQ(c->GetPoint1(), CPoint3D(0, 0, 1.85));
    EXPECT_EQ(c->GetPoint2(), CPoint3D(0, 4, 1.85));
    EXPECT_EQ(c->GetPoint3(), CPoint3D(-3, 0, 1.85));
    EXPECT_EQ(c->GetNbX(), 4u);
}

TEST(CCelluleEclairage, ClonerSansGrilles) {
    auto c = PlanDeTravail();
    c->SetNiveauxEclairage(std::make_unique<CNiveauxEclairage>(4, 3));
    c->SetNiveauxEclairageNaturel(RESULTAT_CIEL, std::make_unique<CNiveauxEclairage>(4, 3));
    const std::unique_ptr<CEntiteGraphique> copie = c->Cloner();
    const auto* k = dynamic_cast<const CCelluleEclairage*>(copie.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetNumeroEntite(), 0);
    EXPECT_EQ(k->GetPoint2(), CPoint3D(4, 0, 0.85));
    EXPECT_EQ(k->GetNbY(), 3u);
    EXPECT_EQ(k->GetNiveauxEclairage(), nullptr);
    EXPECT_EQ(k->GetNiveauxEclairageNaturel(RESULTAT_CIEL), nullptr);
    EXPECT_NE(c->GetNiveauxEclairageNaturel(RESULTAT_CIEL), nullptr);
    EXPECT_EQ(c->GetNiveauxEclairageNaturel(kNbResultatsNaturels), nullptr);
}

TEST(CCelluleEclairage, DessinCAODuMaillage) {
    CEtatProcessusTest etat;   // the database and the scale go with it, whatever fails
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;
    struct Cas { const char* nom; unsigned nbX, nbY; size_t lignes; };
    const Cas cas[] = {
        {"4 x 3 cellules", 4, 3, 9},
        {"surface pas encore divisee: son contour", 0, 0, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto cellule = PlanDeTravail();
        cellule->SetNbX(c.nbX);
        cellule->SetNbY(c.nbY);
        ASSERT_EQ(cellule->Dessiner(), 1);
        EXPECT_EQ(BaseDessin->CalqueEntite(cellule->GetEntiteDessin()), "L_CELLULE");
        EXPECT_EQ(BaseDessin->CalqueEntite(cellule->GetLabels()[kVueDessus]), "L_LABEL_CELLULE_DESSUS");
        const CadBloc* bloc = BaseDessin->Entite(cellule->GetBloc())->Si<CadBloc>();
        ASSERT_NE(bloc, nullptr);
        ASSERT_EQ(bloc->Membres.size(), c.lignes);
        for (CadHandle h : bloc->Membres) EXPECT_NE(BaseDessin->Entite(h)->Si<CadLigne>(), nullptr);
        // The first line runs along the second edge at the origin corner.
        const CadLigne* premiere = BaseDessin->Entite(bloc->Membres[0])->Si<CadLigne>();
        EXPECT_EQ(premiere->P1, (CadPoint3D{0, 0, 0.85}));
        EXPECT_EQ(premiere->P2, (CadPoint3D{0, 3, 0.85}));
    }
}

}  // namespace
