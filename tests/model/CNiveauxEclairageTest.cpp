#include "model/eclairage/CNiveauxEclairage.h"

#include <vector>

#include <gtest/gtest.h>

#include "model/projet/CProjet.h"

namespace {

// The map kind is read from the current project, this one while it lives.
class ProjetAvecNature {
public:
    explicit ProjetAvecNature(NatureCartographie nature) : m_Projet(0) { m_Projet.SetNatureCartographie(nature); }

private:
    CProjet m_Projet;
    const CProjetCourantGarde m_Courant{&m_Projet};   // after the project, so that it goes first
};

// The smoothed rows of a grid one cell wide: each row must be constant across its 5 columns.
std::vector<double> LignesLissees(const CNiveauxEclairage& g) {
    std::vector<double> lignes;
    for (int i = 0; i < g.GetNbXLisse(); ++i) {
        for (int j = 1; j < g.GetNbYLisse(); ++j) EXPECT_EQ(g.GetEclairementLisse(i, j), g.GetEclairementLisse(i, 0));
        lignes.push_back(g.GetEclairementLisse(i, 0));
    }
    return lignes;
}

TEST(CNiveauxEclairage, TaillesDesCouches) {
    CNiveauxEclairage g(3, 2);
    EXPECT_EQ(g.GetNbXLisse(), 15);
    EXPECT_EQ(g.GetNbYLisse(), 10);
    EXPECT_EQ(g.GetCouche(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(g.GetCoucheSaisie(), std::vector<float>(6, -9999.0f));
    EXPECT_TRUE(g.GetCoucheLissee().empty());

    g.Lisser(false);
    EXPECT_EQ(g.GetCoucheLissee().size(), 150u);
    g.ViderLissage();
    EXPECT_TRUE(g.GetCoucheLissee().empty());
    EXPECT_EQ(g.GetNbXLisse(), 15);
    EXPECT_EQ(g.GetEclairementLisse(0, 0), 0.0);

    // Row 3 and column 2 lie outside: reads give 0, writes change nothing.
    g.SetEclairement(3, 0, 50);
    g.SetEclairement(0, 2, 50);
    g.SetEclairementSaisi(-1, 0, 50);
    EXPECT_EQ(g.GetCouche(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(g.GetCoucheSaisie(), std::vector<float>(6, -9999.0f));
    EXPECT_EQ(g.GetEclairementSaisi(3, 0), 0.0);
}

TEST(CNiveauxEclairage, LissageDePetitesGrilles) {
    CNiveauxEclairage une(1, 1);
    une.SetEclairement(0, 0, 250);
    une.Lisser(false);
    EXPECT_EQ(une.GetCoucheLissee(), std::vector<float>(25, 250.0f));

    CNiveauxEclairage deux(2, 1);
    deux.SetEclairement(0, 0, 100);
    deux.SetEclairement(1, 0, 300);
    deux.Lisser(false);
    const std::vector<double> attendu = {100, 125, 150, 175, 200, 200, 225, 250, 275, 300};
    EXPECT_EQ(LignesLissees(deux), attendu);
    const std::vector<float> premier = deux.GetCoucheLissee();
    deux.Lisser(false);   // again, without emptying
    EXPECT_EQ(deux.GetCoucheLissee(), premier);

    // A cell holding 0 pulls its neighbour's shared corners down and smooths to 0 itself.
    CNiveauxEclairage zero(2, 1);
    zero.SetEclairement(0, 0, 100);
    zero.Lisser(false);
    const std::vector<double> tire = {100, 87.5, 75, 62.5, 50, 0, 0, 0, 0, 0};
    EXPECT_EQ(LignesLissees(zero), tire);
}

TEST(CNiveauxEclairage, LissageDeLaCoucheSaisieIgnoreLesNiveauxManquants) {
    // A missing neighbour is no level: the valid cell keeps its own value up to the shared edge
    // instead of being dragged towards -9999.
    CNiveauxEclairage g(2, 1);
    g.SetEclairementSaisi(0, 0, 200);
    g.SetEclairement(0, 0, 999);   // the computed layer is not the one smoothed
    g.Lisser(true);
    const std::vector<double> attendu = {200, 200, 200, 200, 200, 0, 0, 0, 0, 0};
    EXPECT_EQ(LignesLissees(g), attendu);
}

TEST(CNiveauxEclairage, LissageDUneDifferenceNegative) {
    // A difference of maps may be negative everywhere and is still a result to interpolate.
    ProjetAvecNature difference(CARTO_DIFFERENCE);
    CNiveauxEclairage g(1, 1);
    g.SetEclairement(0, 0, -50);
    g.Lisser(false);
    EXPECT_EQ(g.GetCoucheLissee(), std::vector<float>(25, -50.0f));
}

TEST(EstEclairementValide, SelonLaNatureDesCartes) {
    struct Cas { const char* nom; bool projet; NatureCartographie nature; bool zeroValide; };
    const Cas cas[] = {
        {"sans projet", false, CARTO_CALCULEE, false},
        {"somme", true, CARTO_SOMME, false},
        {"difference", true, CARTO_DIFFERENCE, true},
        {"difference relative", true, CARTO_DIFFERENCE_RELATIVE, true},
        {"importee", true, CARTO_IMPORTEE, false},
        {"calculee", true, CARTO_CALCULEE, false},
        {"moyenne", true, CARTO_MOYENNE, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet projet(0);
        projet.SetNatureCartographie(c.nature);
        const CProjetCourantGarde courant(c.projet ? &projet : nullptr);
        EXPECT_TRUE(EstEclairementValide(0.001));
        EXPECT_EQ(EstEclairementValide(0), c.zeroValide);
        EXPECT_EQ(EstEclairementValide(-12.5), c.zeroValide);
        EXPECT_FALSE(EstEclairementValide(ECLAIREMENT_NON_DEFINI));
    }
}

}  // namespace
