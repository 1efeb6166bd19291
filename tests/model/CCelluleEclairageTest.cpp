/*
 * Checks a lighting surface, defined by three corners and two division counts, and the result
 * grids attached to it. Small builders make a work plane and fill grids with levels that depend on
 * the cell, so that a swapped index or a wrong layer shows in the value read. The first tests
 * follow the surface through its record, moves, copies and CAD mesh. The later ones attach grids,
 * which the cell then owns, and read them back as values, ranges, resets and colour maps. A grid
 * has a computed, an entered and a smoothed layer, and the smoothed one has to be produced before
 * it can be read.
 */
#include "model/eclairage/CCelluleEclairage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "charts/CSerieGrilleCouleur.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "support/ModeleTest.h"
#include "support/SeriesTest.h"

namespace {

// 4 x 3 cells over a 4 m x 3 m work plane at 0.85 m.
std::unique_ptr<CCelluleEclairage> PlanDeTravail() {
    auto c = std::make_unique<CCelluleEclairage>();
    c->SetNumeroEntite(1);
    // Point 1 is the common corner; points 2 and 3 are the far ends of the two edges that leave
    // it. The X count divides the edge to point 2 and the Y count the edge to point 3, so the
    // cells here measure 1 m by 1 m.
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
    // The exact text above fixes the format, and this second pass shows that reading loses nothing
    // of it.
    EXPECT_EQ(RelireEtReecrire<CCelluleEclairage>(texte, 1), texte);
}

TEST(CCelluleEclairage, EnregistrementMalFormeRefuse) {
    // The nine coordinates are valid, so cases that add bad counts to them fail on the counts
    // alone.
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
        // A count other than the default shows whether a refused record has altered the cell.
        cellule.SetNbX(7);
        EXPECT_EQ(LireTexte(cellule, c.texte), -1);
        EXPECT_EQ(cellule.GetNbX(), 7u);
        // Where just a count is wrong, the points had already been readable. Finding point 2 still
        // at zero shows that they are stored after the whole record has been checked.
        EXPECT_EQ(cellule.GetPoint2(), CPoint3D());
    }
}

TEST(CCelluleEclairage, GeometrieEtHorizontalite) {
    auto c = PlanDeTravail();
    CPoint3D min, max;
    // A flat box, with equal lowest and highest z, is a valid result.
    ASSERT_EQ(c->GetBoiteEnglobante(min, max), 1);
    EXPECT_EQ(min, CPoint3D(0, 0, 0.85));
    EXPECT_EQ(max, CPoint3D(4, 3, 0.85));
    EXPECT_TRUE(c->EstHorizontal());
    // The gap of 0.000008 is under the relative limit of 0.85 x 1e-5 = 0.0000085. The gap of 0.01
    // tried next is far above it.
    c->SetPoint3(0, 3, 0.850008);   // within 1e-5, relative
    EXPECT_TRUE(c->EstHorizontal());
    c->SetPoint3(0, 3, 0.86);
    EXPECT_FALSE(c->EstHorizontal());
}

TEST(CCelluleEclairage, TransformerDeplaceLesTroisPoints) {
    auto c = PlanDeTravail();
    // Read row by row, the matrix gives x' = -y and y' = x: point 2 goes from (4, 0) to (0, 4) and
    // point 3 from (0, 3) to (-3, 0). The translation then raises z from 0.85 to 1.85.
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
    // One artificial and one natural grid are attached, so the copy is checked for both kinds.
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
    // The source keeps its grids: cloning leaves them out of the copy and does not move them.
    EXPECT_NE(c->GetNiveauxEclairageNaturel(RESULTAT_CIEL), nullptr);
    // An index one past the last natural result gives a null pointer.
    EXPECT_EQ(c->GetNiveauxEclairageNaturel(kNbResultatsNaturels), nullptr);
}

TEST(CCelluleEclairage, DessinCAODuMaillage) {
    CEtatProcessusTest etat;   // the database and the scale go with it, whatever fails
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;
    // A mesh of 4 x 3 cells has 5 lines one way and 4 the other, hence 9. With counts of 0 the
    // surface is drawn as a single cell, hence 2 + 2 = 4.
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
        // This must stop the test on failure, since the first member is read further down.
        ASSERT_EQ(bloc->Membres.size(), c.lignes);
        for (CadHandle h : bloc->Membres) EXPECT_NE(BaseDessin->Entite(h)->Si<CadLigne>(), nullptr);
        // The first line runs along the second edge at the origin corner.
        const CadLigne* premiere = BaseDessin->Entite(bloc->Membres[0])->Si<CadLigne>();
        EXPECT_EQ(premiere->P1, (CadPoint3D{0, 0, 0.85}));
        EXPECT_EQ(premiere->P2, (CadPoint3D{0, 3, 0.85}));
    }
}

// --- Values, ranges, resets and maps of the result grids

// A 4 x 3 grid with the computed level niveau + 10 i + j and the entered level niveau + 1 in
// cell (i, j).
std::unique_ptr<CNiveauxEclairage> Grille(double niveau, int nx = 4, int ny = 3) {
    // The numbers of rows and columns can differ from those of the surface, which the reset test
    // uses to get a row outside it.
    auto g = std::make_unique<CNiveauxEclairage>(nx, ny);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // With niveau at 100, cell (1, 2) holds 112 and cell (2, 1) holds 121, so swapping row
            // and column cannot go unnoticed.
            g->SetEclairement(i, j, niveau + 10 * i + j);
            // The entered level is the same everywhere, which tells this layer from the computed
            // one at a glance.
            g->SetEclairementSaisi(i, j, niveau + 1);
        }
    return g;
}

// Sky 300, direct sun 150, indirect sun 50 and a daylight factor of 4 in every cell.
std::unique_ptr<CCelluleEclairage> PlanNaturel() {
    auto c = PlanDeTravail();
    // The order must follow the indices of the natural results, because the loop uses k both to
    // pick a level and to place the grid.
    const double niveaux[kNbResultatsNaturels] = {300, 150, 50, 4};
    for (int k = 0; k < kNbResultatsNaturels; ++k) {
        auto g = std::make_unique<CNiveauxEclairage>(4, 3);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                g->SetEclairement(i, j, niveaux[k]);
                // A tenth of the computed level, so that reading the wrong layer gives a clearly
                // wrong number.
                g->SetEclairementSaisi(i, j, niveaux[k] / 10);
            }
        c->SetNiveauxEclairageNaturel(k, std::move(g));
    }
    return c;
}

TEST(CCelluleEclairage, ValeursNaturellesParAffichage) {
    const auto c = PlanNaturel();
    auto sansSoleil = PlanNaturel();   // only the sky read: the sun grids are absent
    sansSoleil->SetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT, nullptr);
    sansSoleil->SetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT, nullptr);
    sansSoleil->SetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR, nullptr);
    // A display value outside those the cell knows, to check that it gives 0 and not another
    // grid's level.
    const auto autre = static_cast<TypeAffichageEclairage>(3);

    struct Cas {
        const char* nom;
        // The cases refer to the two surfaces without copying them, so both must outlive the
        // table.
        const CCelluleEclairage& cellule;
        TypeAffichageEclairage affichage;
        int ligne, colonne;
        // The total adds the three light grids: 300 + 150 + 50 = 500, and 50 for the entered
        // layer. An absent sun grid counts as 0, which leaves 300. The daylight factor is not a
        // light level and stays out of the sum.
        double calcule, saisi;
    };
    const Cas cas[] = {
        {"total", *c, AFFICHAGE_ECLAIREMENT_TOTAL, 1, 2, 500, 50},
        {"ciel", *c, AFFICHAGE_ECLAIREMENT_CIEL, 1, 2, 300, 30},
        {"facteur de lumiere du jour", *c, AFFICHAGE_FACTEUR_LUMIERE_JOUR, 3, 0, 4, 0.4},
        {"autre affichage", *c, autre, 1, 2, 0, 0},
        {"hors de la grille", *c, AFFICHAGE_ECLAIREMENT_TOTAL, 4, 0, 0, 0},
        {"grilles du soleil absentes", *sansSoleil, AFFICHAGE_ECLAIREMENT_TOTAL, 1, 2, 300, 30},
        {"grille du facteur absente", *sansSoleil, AFFICHAGE_FACTEUR_LUMIERE_JOUR, 1, 2, 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        EXPECT_NEAR(k.cellule.GetEclairementNaturel(k.affichage, k.ligne, k.colonne), k.calcule, 1e-5);
        EXPECT_NEAR(k.cellule.GetEclairementNaturelSaisi(k.affichage, k.ligne, k.colonne), k.saisi, 1e-5);
        // GetValeurCellule must agree with the direct getters. Its last two arguments choose the
        // entered layer and the smoothed one.
        EXPECT_NEAR(k.cellule.GetValeurCellule(k.ligne, k.colonne, k.affichage, ECLAIRAGE_NATUREL, false, false),
                    k.calcule, 1e-5);
        EXPECT_NEAR(k.cellule.GetValeurCellule(k.ligne, k.colonne, k.affichage, ECLAIRAGE_NATUREL, true, false),
                    k.saisi, 1e-5);
        EXPECT_EQ(k.cellule.GetEclairementNaturelLisse(k.affichage, k.ligne, k.colonne), 0);   // not smoothed
    }
}

TEST(CCelluleEclairage, ValeursArtificielles) {
    auto c = PlanDeTravail();
    // Without a grid the value is 0, so callers need not test for one first.
    EXPECT_EQ(c->GetValeurCellule(1, 2, AFFICHAGE_ECLAIREMENT_TOTAL, ECLAIRAGE_ARTIFICIEL, false, false), 0);
    c->SetNiveauxEclairage(Grille(100));
    EXPECT_EQ(c->GetValeurCellule(1, 2, AFFICHAGE_ECLAIREMENT_TOTAL, ECLAIRAGE_ARTIFICIEL, false, false), 112);
    EXPECT_EQ(c->GetValeurCellule(1, 2, AFFICHAGE_ECLAIREMENT_TOTAL, ECLAIRAGE_ARTIFICIEL, true, false), 101);
    EXPECT_EQ(c->GetValeurCellule(1, 2, AFFICHAGE_ECLAIREMENT_TOTAL, ECLAIRAGE_AUCUN, false, false), 0);
    // The smoothed layer is empty until this call, and the smoothed reading below depends on it.
    c->GetNiveauxEclairage()->Lisser(false);
    // Smoothed indices count sub-cells, five to a side: (7, 12) falls in cell (1, 2), as 7 / 5 = 1
    // and 12 / 5 = 2. The neighbours influence the level, so the check is just that it exceeds the
    // lowest one.
    EXPECT_GT(c->GetValeurCellule(7, 12, AFFICHAGE_ECLAIREMENT_TOTAL, ECLAIRAGE_ARTIFICIEL, false, true), 100);
}

TEST(CCelluleEclairage, MinMaxDesCellulesValides) {
    struct Cas {
        const char* nom;
        // Each case attaches its own grids to a fresh surface, so no case depends on the one
        // before.
        std::function<void(CCelluleEclairage&)> preparer;
        TypeEclairage type;
        TypeAffichageEclairage affichage;
        bool saisi;
        int resultat;
        double min, max;
    };
    // With (0, 0) undefined and (3, 2) at zero, the extremes 100 and 132 drop out and the range
    // becomes 101 to 131. A grid full of zeros still succeeds, with 0 and 0. In natural light the
    // sky grid is required: a sun grid alone gives -1.
    const Cas cas[] = {
        {"niveaux calcules tous nuls", [](CCelluleEclairage& c) { c.SetNiveauxEclairage(std::make_unique<CNiveauxEclairage>(4, 3)); },
         ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL, false, 1, 0, 0},
        {"sans grille artificielle", [](CCelluleEclairage&) {}, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL,
         false, -1, 0, 0},
        {"cellules non definies ecartees",
         [](CCelluleEclairage& c) {
             c.SetNiveauxEclairage(Grille(100));
             c.GetNiveauxEclairage()->SetEclairement(0, 0, ECLAIREMENT_NON_DEFINI);
             c.GetNiveauxEclairage()->SetEclairement(3, 2, 0);
         },
         ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL, false, 1, 101, 131},
        {"couche saisie", [](CCelluleEclairage& c) { c.SetNiveauxEclairage(Grille(100)); }, ECLAIRAGE_ARTIFICIEL,
         AFFICHAGE_ECLAIREMENT_TOTAL, true, 1, 101, 101},
        {"naturel total", [](CCelluleEclairage& c) { c.SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille(100)); },
         ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL, false, 1, 100, 132},
        {"naturel sans ciel",
         [](CCelluleEclairage& c) { c.SetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT, Grille(100)); },
         ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL, false, -1, 0, 0},
        {"autre eclairage", [](CCelluleEclairage& c) { c.SetNiveauxEclairage(Grille(100)); }, ECLAIRAGE_AUCUN,
         AFFICHAGE_ECLAIREMENT_TOTAL, false, -1, 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        auto c = PlanDeTravail();
        k.preparer(*c);
        // Starting at 5 shows that both results are written in all cases, and set to 0 when the
        // search fails.
        double min = 5, max = 5;
        EXPECT_EQ(c->ChercherMinMax(min, max, k.affichage, k.type, k.saisi), k.resultat);
        EXPECT_EQ(min, k.min);
        EXPECT_EQ(max, k.max);
    }
}

// Four resets, artificial or natural and computed or entered, must leave alone the other layer,
// the other kind of grid and the rows beyond the surface.
TEST(CCelluleEclairage, ChaqueReinitialisationNeToucheQueSaCouche) {
    struct Cas {
        const char* nom;
        void (CCelluleEclairage::*reinitialiser)(bool);
        bool saisi;
        bool artificielle;   // which grids it touches
    };
    const Cas cas[] = {
        {"artificiel calcule", &CCelluleEclairage::ReinitialiserEclairementArtificiel, false, true},
        {"artificiel saisi", &CCelluleEclairage::ReinitialiserEclairementArtificiel, true, true},
        {"naturel calcule", &CCelluleEclairage::ReinitialiserEclairementNaturel, false, false},
        {"naturel saisi", &CCelluleEclairage::ReinitialiserEclairementNaturel, true, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        auto c = PlanDeTravail();
        // The fifth row lies beyond the surface's 4 divisions. It shows that the reset goes by the
        // surface's own counts and not by the size of the grid.
        c->SetNiveauxEclairage(Grille(100, 5, 3));   // one row more than the surface's cells
        for (int n = 0; n < kNbResultatsNaturels; ++n)
            if (n != RESULTAT_SOLEIL_DIRECT) c->SetNiveauxEclairageNaturel(n, Grille(100, 5, 3));
        (c.get()->*k.reinitialiser)(k.saisi);

        EXPECT_EQ(c->GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT), nullptr);   // none created
        // Position 0 is the artificial grid and positions 1 to 3 are natural ones; the condition
        // on g below relies on this order.
        std::vector<const CNiveauxEclairage*> grilles = {c->GetNiveauxEclairage()};
        for (int n : {0, 2, 3}) grilles.push_back(c->GetNiveauxEclairageNaturel(n));
        for (std::size_t g = 0; g < grilles.size(); ++g) {
            ASSERT_NE(grilles[g], nullptr);
            // True when the grid's kind matches the reset: for an artificial reset that is g = 0
            // alone, for a natural one the three others.
            const bool touchee = (g == 0) == k.artificielle;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 3; ++j) {
                    const bool reinitialisee = touchee && i < 4;
                    const double calcule = reinitialisee && !k.saisi ? 0 : 100 + 10 * i + j;
                    // The two layers have different empty values: a computed level goes back to 0,
                    // an entered one to the undefined marker. Untouched entered levels keep 101,
                    // that is 100 + 1.
                    const double saisi = reinitialisee && k.saisi ? ECLAIREMENT_NON_DEFINI : 101;
                    EXPECT_EQ(grilles[g]->GetEclairement(i, j), calcule) << g << ": " << i << ", " << j;
                    EXPECT_EQ(grilles[g]->GetEclairementSaisi(i, j), saisi) << g << ": " << i << ", " << j;
                }
        }
    }
}

// The 4 x 3 m work plane drawn in projection 2 (x, y) on a colour grid whose cells match its
// cells, or with smoothing its sub-cells. No project: a level counts when it is above 0.
class CCelluleEclairageCarte : public SeriesCarteTest {
protected:
    void SetUp() override {
        // The base class prepares the series first; the projection is chosen and the surface built
        // on top of that.
        SeriesCarteTest::SetUp();
        SetPlanProjection(2);
        m_Cellule = PlanDeTravail();
    }

    // The map always spans 4 m by 3 m. A 4 x 3 grid has one map cell per surface cell, and a 20 x
    // 15 grid has one per smoothed sub-cell of 0.2 m.
    void GrilleCarte(int nx, int ny) { CarteVide(nx, ny, 4, 3); }
    // An absent grid counts as empty, so this can be called whatever grids the test has attached.
    bool AucuneGrilleLissee() const {
        bool vides = !m_Cellule->GetNiveauxEclairage() || m_Cellule->GetNiveauxEclairage()->GetCoucheLissee().empty();
        for (int n = 0; n < kNbResultatsNaturels; ++n)
            if (const CNiveauxEclairage* g = m_Cellule->GetNiveauxEclairageNaturel(n))
                vides = vides && g->GetCoucheLissee().empty();
        return vides;
    }

    std::unique_ptr<CCelluleEclairage> m_Cellule;
};

TEST_F(CCelluleEclairageCarte, ColorieExactementLesCellulesValides) {
    m_Cellule->SetNiveauxEclairage(Grille(100));
    // A zero level and an undefined one are the two ways for a cell to be left uncoloured.
    m_Cellule->GetNiveauxEclairage()->SetEclairement(1, 2, 0);
    m_Cellule->GetNiveauxEclairage()->SetEclairement(3, 0, ECLAIREMENT_NON_DEFINI);
    GrilleCarte(4, 3);
    ASSERT_EQ(m_Cellule->DessinerCartographie(0, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
    // Row i runs along point 1 -> point 2 (x), column j along point 1 -> point 3 (y).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            const bool valide = !(i == 1 && j == 2) && !(i == 3 && j == 0);
            // A map cell that was not coloured reads as 0.
            EXPECT_EQ(ValeurCarte(i, j), valide ? 100 + 10 * i + j : 0) << i << ", " << j;
        }
    // 12 cells less the 2 invalid ones. The count would also catch colouring that spilled twice or
    // went missing.
    EXPECT_EQ(CellulesColoriees(), 10);
    EXPECT_TRUE(AucuneGrilleLissee());
}

TEST_F(CCelluleEclairageCarte, CarteLisseePuisGrillesVidees) {
    // Every natural grid is smoothed for the map and emptied after: the daylight factor reads
    // its own grid's smoothed levels.
    m_Cellule = PlanNaturel();
    m_Cellule->SetNiveauxEclairage(Grille(100));
    struct Cas { const char* nom; TypeEclairage type; TypeAffichageEclairage affichage; double valeur; };
    const Cas cas[] = {
        {"naturel total", ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL, 500},
        {"facteur de lumiere du jour", ECLAIRAGE_NATUREL, AFFICHAGE_FACTEUR_LUMIERE_JOUR, 4},
        {"artificiel", ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // A new empty map for each case, so the count of coloured cells cannot include those of
        // the previous drawing.
        GrilleCarte(20, 15);
        ASSERT_EQ(m_Cellule->DessinerCartographie(0, true, false, k.type, k.affichage), 1);
        // 20 x 15 sub-cells, all of them coloured because no level in these grids is zero or
        // undefined.
        EXPECT_EQ(CellulesColoriees(), 300);
        // A 0 in the table means that no value is checked: the artificial grid varies from cell to
        // cell, so its smoothed level is not a simple number.
        if (k.valeur != 0) {
            EXPECT_NEAR(ValeurCarte(7, 11), k.valeur, 1e-3);   // uniform grids stay uniform
        }
        EXPECT_TRUE(AucuneGrilleLissee());
    }
}

TEST_F(CCelluleEclairageCarte, RefuseeSansLaGrilleDemandee) {
    // A direct sun grid alone satisfies neither request: the first needs the artificial grid and
    // the second the sky.
    m_Cellule->SetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT, Grille(100));
    GrilleCarte(4, 3);
    EXPECT_EQ(m_Cellule->DessinerCartographie(0, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(m_Cellule->DessinerCartographie(0, true, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(CellulesColoriees(), 0);
    // The second call asked for smoothing, and a grid was there to smooth. Even when refused, it
    // must leave no smoothed levels behind.
    EXPECT_TRUE(AucuneGrilleLissee());
}

}  // namespace
