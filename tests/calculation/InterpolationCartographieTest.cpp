// The interpolated grid of the continuous acoustic map: point counts, shared sides generated
// once, corner and centre values, single rows, columns and cells.
#include "calculation/InterpolationCartographie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

struct SPoints {
    int resultat = 0;
    double sousPasX = 0, sousPasY = 0;
    std::vector<double> ordonnees, abscisses, valeurs;

    // The value at the point of those coordinates; NaN when there is none.
    double ValeurEn(double y, double x) const {
        for (size_t i = 0; i < valeurs.size(); ++i)
            if (std::abs(ordonnees[i] - y) < 1e-9 && std::abs(abscisses[i] - x) < 1e-9) return valeurs[i];
        return std::nan("");
    }
    size_t NbPointsDistincts() const {
        std::set<std::pair<long long, long long>> points;
        for (size_t i = 0; i < valeurs.size(); ++i)
            points.insert({std::llround(ordonnees[i] * 1e6), std::llround(abscisses[i] * 1e6)});
        return points.size();
    }
};

class InterpolationCartographie : public ProjetAcoustiqueTest {
protected:
    SPoints Interpoler(int lignes, int colonnes, double pasY, double pasX, const std::vector<double>& niveaux) {
        SPoints p;
        p.resultat = InterpolerCartographieAcoustique(*m_Projet, lignes, colonnes, 10, 20, pasY, pasX, niveaux, p.sousPasX,
                                                      p.sousPasY, p.ordonnees, p.abscisses, p.valeurs);
        return p;
    }
};

TEST_F(InterpolationCartographie, GrilleDeDeuxSurDeux) {
    // Adjacent cells of the propagation size (1 m): 9 points per quad side.
    const SPoints p = Interpoler(2, 2, 1, 1, {40, 50, 60, 80});
    ASSERT_EQ(p.resultat, 1);
    ASSERT_EQ(p.valeurs.size(), 81u);
    ASSERT_EQ(p.ordonnees.size(), 81u);
    ASSERT_EQ(p.abscisses.size(), 81u);
    EXPECT_EQ(p.NbPointsDistincts(), 81u);
    EXPECT_DOUBLE_EQ(p.sousPasX, 1.0 / 8);
    EXPECT_DOUBLE_EQ(p.sousPasY, 1.0 / 8);
    EXPECT_DOUBLE_EQ(p.ValeurEn(10, 20), 40);
    EXPECT_DOUBLE_EQ(p.ValeurEn(10, 21), 50);
    EXPECT_DOUBLE_EQ(p.ValeurEn(11, 20), 60);
    EXPECT_DOUBLE_EQ(p.ValeurEn(11, 21), 80);
    EXPECT_DOUBLE_EQ(p.ValeurEn(10.5, 20.5), 57.5);
    // Column by column, each from the first row down.
    EXPECT_DOUBLE_EQ(p.ordonnees[1], 10.125);
    EXPECT_DOUBLE_EQ(p.abscisses[9], 20.125);
}

TEST_F(InterpolationCartographie, ComptesDesGrilles) {
    const struct {
        const char* nom;
        int lignes, colonnes;
        double pasY, pasX;
        size_t points;
    } cas[] = {
        {"3 x 3, cotes partages une seule fois", 3, 3, 1, 1, 17 * 17},
        {"pas double en x : 12 points par cote", 2, 2, 1, 2, 12 * 9},
        {"une seule ligne de 3", 1, 3, 1, 1, 17 * 8},
        {"une seule colonne de 3", 3, 1, 1, 1, 8 * 17},
        {"une seule cellule", 1, 1, 1, 1, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const SPoints p = Interpoler(c.lignes, c.colonnes, c.pasY, c.pasX, std::vector<double>(c.lignes * c.colonnes, 50));
        EXPECT_EQ(p.resultat, 1);
        EXPECT_EQ(p.valeurs.size(), c.points);
        EXPECT_EQ(p.NbPointsDistincts(), c.points);
    }
}

TEST_F(InterpolationCartographie, LigneEtColonneSeules) {
    // A single row: the levels along the row, repeated on sub-rows one cell diameter apart.
    const SPoints ligne = Interpoler(1, 2, 1, 1, {40, 48});
    EXPECT_DOUBLE_EQ(ligne.sousPasY, 1);
    EXPECT_DOUBLE_EQ(ligne.ValeurEn(10, 20.5), 44);
    EXPECT_DOUBLE_EQ(ligne.ValeurEn(17, 20.5), 44);
    EXPECT_DOUBLE_EQ(ligne.ValeurEn(17, 20), 40);
    EXPECT_TRUE(std::isnan(ligne.ValeurEn(18, 20)));   // the last sub-row is never made

    // A single column: the same across the columns.
    const SPoints colonne = Interpoler(2, 1, 1, 1, {40, 48});
    EXPECT_DOUBLE_EQ(colonne.sousPasX, 1);
    EXPECT_DOUBLE_EQ(colonne.ValeurEn(10.5, 20), 44);
    EXPECT_DOUBLE_EQ(colonne.ValeurEn(10.5, 27), 44);
    EXPECT_DOUBLE_EQ(colonne.ValeurEn(11, 27), 48);
}

TEST_F(InterpolationCartographie, DiametreDuTypeCourantEtListesCompletees) {
    // Tr cells are 0.2 m: a 0.2 m pitch is adjacent cells again.
    m_Projet->SetTypeCalculAcoustique(CALCUL_TR);
    SPoints p;
    p.valeurs = {1};
    p.ordonnees = {2};
    p.abscisses = {3};
    ASSERT_EQ(InterpolerCartographieAcoustique(*m_Projet, 2, 2, 0, 0, 0.2, 0.2, {1, 2, 3, 4}, p.sousPasX, p.sousPasY,
                                               p.ordonnees, p.abscisses, p.valeurs),
              1);
    EXPECT_EQ(p.valeurs.size(), 82u);
    EXPECT_EQ(p.valeurs[0], 1);   // appended to, not emptied
    EXPECT_DOUBLE_EQ(p.sousPasX, 0.025);

    // Fewer levels than cells: nothing is made.
    const SPoints court = Interpoler(2, 2, 1, 1, {1, 2, 3});
    EXPECT_EQ(court.resultat, -1);
    EXPECT_TRUE(court.valeurs.empty());
}

}  // namespace
