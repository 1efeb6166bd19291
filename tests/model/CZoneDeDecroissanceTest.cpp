// Decay zones: cell placement and order, the record, moves, copies and drawing.
#include "model/acoustique/CZoneDeDecroissance.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// Reads the x of a direction's cells in index order, nearest to the source first. The loop stops
// at that direction's own count, so GetCellule never returns null here; a direction without cells
// gives an empty list.
std::vector<double> AbscissesX(const CZoneDeDecroissance& zone, int direction) {
    std::vector<double> x;
    for (int i = 0; i < zone.GetNbCellules(direction); ++i) x.push_back(zone.GetCellule(direction, i)->GetX());
    return x;
}

// An acoustic project of the DL2 type in octave analysis, current while the test runs.
class ZoneDeDecroissance : public ProjetAcoustiqueTest {
protected:
    // The base configuration runs first so that the two settings below have the last word.
    // SpectreDeLaSource needs the octave analysis for its seven bands, and EstCalculable accepts
    // the zone under CALCUL_DL2 but not under CALCUL_PROPAGATION.
    void Configurer(CProjet& projet) override {
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
        projet.SetTypeCalculAcoustique(CALCUL_DL2);
    }
};

// Cells stand at 3, 4, 6, 8, 12, 16 and 24 m from the source, as far as the direction's length
// allows. From x = 10 a length of 10 m keeps 13, 14, 16 and 18, since 12 m is too far. The limit
// is inclusive: 3 m gives one cell, 2.9 m none, and lengths beyond 24 m add nothing.
TEST_F(ZoneDeDecroissance, CellulesPlaceesAuxDistancesDuTableau) {
    const struct {
        const char* nom;
        double longueur;
        std::vector<double> x;
    } cas[] = {
        {"10 m", 10, {13, 14, 16, 18}},
        {"24 m", 24, {13, 14, 16, 18, 22, 26, 34}},
        {"plus que 24 m", 100, {13, 14, 16, 18, 22, 26, 34}},
        {"2,9 m", 2.9, {}},
        {"exactement 3 m", 3, {13}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CZoneDeDecroissance zone;
        zone.SetPosition(10, 5, 1);
        // The four flags, like the four lengths below, go in the order x+, x-, y+, y-.
        zone.SetDirections(true, false, false, false);
        zone.SetLongueurs(c.longueur, 24, 24, 24);
        zone.GenererCellules();
        EXPECT_EQ(AbscissesX(zone, DIRECTION_X_PLUS), c.x);
        for (int i = 0; i < zone.GetNbCellules(); ++i) {
            EXPECT_DOUBLE_EQ(zone.GetCellule(i)->GetY(), 5);
            // The cells have a fixed height of 1.2, whatever the height of the source, here 1.
            EXPECT_DOUBLE_EQ(zone.GetCellule(i)->GetZ(), 1.2);
        }
    }

    // Towards x- the distance is subtracted: 10 - 3 = 7. No length is set, so the zone's default
    // must reach at least the first distance.
    CZoneDeDecroissance zone;
    zone.SetPosition(10, 5, 1);
    zone.SetDirections(false, true, false, false);
    zone.GenererCellules();
    EXPECT_DOUBLE_EQ(zone.GetCellule(DIRECTION_X_MOINS, 0)->GetX(), 7);
}

// The index without a direction runs through x+, x-, y+ and y- in turn, and an empty direction
// takes up no number. Here 0 and 1 are in x+, 2 to 4 in y+, and 5 in y-.
TEST_F(ZoneDeDecroissance, OrdreGlobalDesCellules) {
    // 2 cells in x+, none in x-, 3 in y+, 1 in y-.
    CZoneDeDecroissance zone;
    zone.SetPosition(0, 0, 1);
    zone.SetDirections(true, false, true, true);
    // With the distances 3, 4, 6 ... a length of 4 gives two cells, 6 gives three and 3 gives one.
    // The 24 for x- has no effect because its flag is off.
    zone.SetLongueurs(4, 24, 6, 3);
    zone.GenererCellules();
    ASSERT_EQ(zone.GetNbCellules(), 6);
    EXPECT_EQ(zone.GetNbCellulesXMoins(), 0);

    EXPECT_EQ(zone.GetCellule(0), zone.GetCellule(DIRECTION_X_PLUS, 0));
    EXPECT_EQ(zone.GetCellule(2), zone.GetCellule(DIRECTION_Y_PLUS, 0));
    EXPECT_EQ(zone.GetCellule(2)->GetCentre(), CPoint3D(0, 3, 1.2));
    EXPECT_EQ(zone.GetCellule(5), zone.GetCellule(DIRECTION_Y_MOINS, 0));
    EXPECT_EQ(zone.GetCellule(5)->GetCentre(), CPoint3D(0, -3, 1.2));
    // One past the end, a negative index, an unknown direction and an index past a direction's own
    // count each give null, and an unknown direction counts 0 cells. Callers can therefore probe
    // without checking the range first.
    EXPECT_EQ(zone.GetCellule(6), nullptr);
    EXPECT_EQ(zone.GetCellule(-1), nullptr);
    EXPECT_EQ(zone.GetCellule(7, 0), nullptr);
    EXPECT_EQ(zone.GetCellule(DIRECTION_Y_MOINS, 1), nullptr);
    EXPECT_EQ(zone.GetNbCellules(7), 0);
}

TEST_F(ZoneDeDecroissance, EnregistrementReluEtReecritALIdentique) {
    // After the label come the position, the number of rays, the power, the cell diameter, the
    // four direction flags and the four lengths, both groups in the order x+, x-, y+, y-.
    const std::string texte =
        "zd2\tZone atelier\t10.000000\t5.000000\t1.000000\t5000\t90.000000\t0.750000\t"
        "1\t0\t1\t0\t10.000000\t24.000000\t6.000000\t24.000000\t\n";
    CZoneDeDecroissance zone;
    ASSERT_EQ(DepuisTexte(texte, zone), 1);
    EXPECT_EQ(zone.GetLibelle(), "Zone atelier");
    EXPECT_EQ(zone.GetNbRayons(), 5000);
    // The diameter belongs to the calculation type, not to the zone: reading a record changes it
    // for every DL2 cell, and writing takes it from there.
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 0.75);
    EXPECT_EQ(zone.GetNbCellulesXPlus(), 4);   // placed on reading
    EXPECT_EQ(zone.GetNbCellulesYPlus(), 3);
    // The entity number forms the "zd2" prefix, so it is set before the text is compared.
    zone.SetNumeroEntite(2);
    EXPECT_EQ(EnTexte(zone), texte);

    // Older records stop before the lengths: 24 m each.
    CZoneDeDecroissance ancienne;
    ASSERT_EQ(DepuisTexte("zd1\t \t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\t\n", ancienne), 1);
    for (double l : {ancienne.GetLongueurXPlus(), ancienne.GetLongueurXMoins(), ancienne.GetLongueurYPlus(),
                     ancienne.GetLongueurYMoins()})
        EXPECT_DOUBLE_EQ(l, 24);
    // Seven distances fit in 24 m, times four directions: 28 cells.
    EXPECT_EQ(ancienne.GetNbCellules(), 28);
}

// A refused record must leave no trace, even when the fault comes after fields that were readable,
// such as the label "Z". The lengths go together: none at all is an older record, but two out of
// four is an error.
TEST_F(ZoneDeDecroissance, EnregistrementMalFormeRefuse) {
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"drapeaux incomplets", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t\n"},
        {"longueurs incompletes", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\t5\t5\t\n"},
        {"puissance illisible", "zd1\tZ\t0\t0\t1\t0\tfort\t1\t1\t1\t1\t1\t\n"},
        {"taille negative", "zd1\tZ\t0\t0\t1\t0\t90\t-1\t1\t1\t1\t1\t\n"},
        {"taille sous le millimetre", "zd1\tZ\t0\t0\t1\t0\t90\t0.000999\t1\t1\t1\t1\t\n"},
        {"longueur infinie", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\tinf\t5\t5\t5\t\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CZoneDeDecroissance zone;
        EXPECT_EQ(DepuisTexte(c.texte, zone), -1);
        EXPECT_EQ(zone.GetLibelle(), "");
        EXPECT_EQ(zone.GetNbCellules(), 0);
        // The diameter is shared by the cells of this type, so a refused size of -1 or 0.000999
        // must not have reached it.
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    }
}

// The source follows the transformation, while directions and lengths stay as they are and the
// cells are placed afresh from the new position.
TEST_F(ZoneDeDecroissance, TransformerDeplaceLaSourceEtReplaceLesCellules) {
    CZoneDeDecroissance zone;
    zone.SetPosition(10, 5, 1);
    zone.SetDirections(true, false, false, false);
    zone.SetLongueurs(6, 24, 24, 24);
    zone.GenererCellules();

    // A quarter turn about Z through the origin: the line of cells stays along +x.
    const double M[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double T[3] = {0, 0, 0.5};
    zone.Transformer(M, T, CPoint3D());
    // M is stored row by row: x' = -y = -5 and y' = x = 10, then T adds 0.5 to z. The cells follow
    // at -5 + 3, -5 + 4 and -5 + 6.
    EXPECT_EQ(zone.GetPosition(), CPoint3D(-5, 10, 1.5));
    EXPECT_EQ(AbscissesX(zone, DIRECTION_X_PLUS), (std::vector<double>{-2, -1, 1}));
    EXPECT_DOUBLE_EQ(zone.GetCellule(0)->GetY(), 10);
    EXPECT_DOUBLE_EQ(zone.GetLongueurXPlus(), 6);
}

// A clone has its own source, source type and cells with equal content, but its entity number goes
// back to 0 and the calculated levels stay behind.
TEST_F(ZoneDeDecroissance, CopieProfondeSansNumeroNiResultats) {
    CZoneDeDecroissance zone;
    zone.SetNumeroEntite(3);
    zone.SetLibelle("Z");
    zone.SetPosition(10, 5, 1);
    zone.SetPuissance(95);
    zone.SetDirections(false, false, true, false);
    zone.SetLongueurs(24, 24, 8, 24);
    zone.GenererCellules();
    // Gives the original cell seven levels, without which the final check for an empty list in the
    // copy would prove nothing.
    zone.GetCellule(0)->DimensionnerNiveaux(7);

    // The clone is owned through the base class pointer; copie is a view of it and lives no longer
    // than clone.
    const std::unique_ptr<CEntiteGraphique> clone = zone.Cloner();
    const auto* copie = dynamic_cast<const CZoneDeDecroissance*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetLibelle(), "Z");
    EXPECT_DOUBLE_EQ(copie->GetPuissance(), 95);
    EXPECT_TRUE(copie->GetDirectionYPlus());
    EXPECT_DOUBLE_EQ(copie->GetLongueurYPlus(), 8);
    EXPECT_NE(copie->GetSource(), zone.GetSource());
    EXPECT_NE(copie->GetTypeSource(), zone.GetTypeSource());
    EXPECT_EQ(copie->GetTypeSource()->GetNiveaux(), zone.GetTypeSource()->GetNiveaux());
    // A length of 8 m holds the distances 3, 4, 6 and 8.
    ASSERT_EQ(copie->GetNbCellules(), 4);
    EXPECT_NE(copie->GetCellule(0), zone.GetCellule(0));
    EXPECT_EQ(copie->GetCellule(3)->GetCentre(), zone.GetCellule(3)->GetCentre());
    EXPECT_TRUE(copie->GetCellule(0)->GetNiveaux().empty());
}

TEST_F(ZoneDeDecroissance, SpectreDeLaSource) {
    CZoneDeDecroissance zone;
    zone.SetPuissance(90);
    zone.CalculerSpectreSource();
    const std::vector<double>& octaves = zone.GetTypeSource()->GetNiveaux();
    ASSERT_EQ(octaves.size(), 7u);
    EXPECT_NEAR(octaves[0], -15.9897, 1e-4);
    for (int b = 1; b <= 5; ++b) EXPECT_NEAR(octaves[b], 83.0103, 1e-4);
    EXPECT_NEAR(octaves[6], -15.9897, 1e-4);

    // In case analysis there is one level per case, and each holds the full power instead of a
    // share. The zone takes no argument for this: it follows the current project.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    zone.CalculerSpectreSource();
    EXPECT_EQ(zone.GetTypeSource()->GetNiveaux(), (std::vector<double>{90, 90, 90}));
}

// The source height must lie between 0.01 and 1.5, both ends included, and the project must be of
// the DL2 type.
TEST_F(ZoneDeDecroissance, CalculableSelonHauteurEtType) {
    const struct {
        double z;
        bool calculable;
    } cas[] = {{1.5, true}, {1.51, false}, {0.01, true}, {0.009, false}};
    CZoneDeDecroissance zone;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.z);
        zone.SetPosition(0, 0, c.z);
        EXPECT_EQ(zone.EstCalculable(), c.calculable);
    }
    // Back to an accepted height, so that the refusal below can come from the calculation type
    // alone.
    zone.SetPosition(0, 0, 1);
    m_Projet->SetTypeCalculAcoustique(CALCUL_PROPAGATION);
    EXPECT_FALSE(zone.EstCalculable());
}

// Two cells in x+ and one in y- give 1 + 3 x 2 = 7 block members: the source at 0, spheres at 1, 3
// and 5, lines at 2, 4 and 6.
TEST_F(ZoneDeDecroissance, DessinDUnBlocSourceCellulesEtLignes) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;
    CZoneDeDecroissance zone;
    zone.SetNumeroEntite(1);
    zone.SetPosition(0, 0, 1);
    zone.SetDirections(true, false, false, true);
    zone.SetLongueurs(4, 24, 24, 3);
    zone.GenererCellules();
    ASSERT_EQ(zone.Dessiner(), 1);

    const CadEntite* insertion = BaseDessin->Entite(zone.GetEntiteDessin());
    ASSERT_NE(insertion, nullptr);
    EXPECT_EQ(insertion->Si<CadInsertion>()->NomBloc, "zd1");
    const CadBloc* bloc = BaseDessin->Bloc("zd1")->Si<CadBloc>();
    // The source, then per cell its sphere and the line that reaches it.
    ASSERT_EQ(bloc->Membres.size(), 7u);
    EXPECT_EQ(BaseDessin->CalqueEntite(bloc->Membres[0]), "L_SOURCE");
    EXPECT_EQ(bloc->Membres[0], zone.GetSource()->GetEntiteDessin());
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(BaseDessin->CalqueEntite(bloc->Membres[i]), "L_CELLULE");
    EXPECT_EQ(bloc->Membres[1], zone.GetCellule(0)->GetEntiteDessin());
    // Each direction starts again from the source.
    const CadEntite* ligneYMoins = BaseDessin->Entite(bloc->Membres[6]);
    EXPECT_EQ(ligneYMoins->Couleur, 9007);
    // The last line starts at the source (0, 0, 1), not at the last x+ cell, and climbs to the
    // cell height of 1.2.
    EXPECT_EQ(ligneYMoins->Si<CadLigne>()->P1, (CadPoint3D{0, 0, 1}));
    EXPECT_EQ(ligneYMoins->Si<CadLigne>()->P2, (CadPoint3D{0, -3, 1.2}));
    EXPECT_EQ(BaseDessin->CalqueEntite(zone.GetLabels()[kVueDroite]), "L_LABEL_SOURCE_DROITE");

    // Rebuilding after a size change leaves one block, with spheres of the new size.
    CCelluleAcoustique::SetDiametre(CALCUL_DL2, 0.5);
    // An equal count before and after shows that the rebuild removes the old entities as well as
    // drawing new ones. The cell is fetched again afterwards, and its radius is half the new
    // diameter: 0.25.
    const size_t avant = BaseDessin->NombreEntites();
    ASSERT_EQ(zone.ReconstruireCellules(), 1);
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
    EXPECT_DOUBLE_EQ(BaseDessin->Entite(zone.GetCellule(0)->GetEntiteDessin())->Si<CadMaillageSphere>()->Rayon, 0.25);
}

// Each direction moves one coordinate by 3, 4 and 6 m and leaves the other at the source's value;
// y- may go below zero, 5 - 6 = -1.
TEST_F(ZoneDeDecroissance, CellulesDeChaqueDirection) {
    const struct {
        const char* nom;
        int direction;
        std::vector<CPoint3D> centres;
    } cas[] = {
        {"x+", DIRECTION_X_PLUS, {{13, 5, 1.2}, {14, 5, 1.2}, {16, 5, 1.2}}},
        {"x-", DIRECTION_X_MOINS, {{7, 5, 1.2}, {6, 5, 1.2}, {4, 5, 1.2}}},
        {"y+", DIRECTION_Y_PLUS, {{10, 8, 1.2}, {10, 9, 1.2}, {10, 11, 1.2}}},
        {"y-", DIRECTION_Y_MOINS, {{10, 2, 1.2}, {10, 1, 1.2}, {10, -1, 1.2}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CZoneDeDecroissance zone;
        zone.SetPosition(10, 5, 0.5);
        // Relies on the direction constants being 0 to 3 in the same order as the flags.
        zone.SetDirections(c.direction == 0, c.direction == 1, c.direction == 2, c.direction == 3);
        zone.SetLongueurs(6, 6, 6, 6);
        zone.GenererCellules();
        ASSERT_EQ(zone.GetNbCellules(), 3);
        std::vector<CPoint3D> centres;
        for (int i = 0; i < zone.GetNbCellules(c.direction); ++i) centres.push_back(zone.GetCellule(c.direction, i)->GetCentre());
        EXPECT_EQ(centres, c.centres);
    }
}

TEST_F(ZoneDeDecroissance, UneDirectionSArreteAuPremierPointHorsDuBatiment) {
    // A U-shaped plan: a notch from x = 17 to 19 cuts the line y = 5; beyond it, at x = 22, the
    // building goes on. The cell at 16 is placed (16 + 0.5 <= 17), 18 fails and ends the walk.
    m_Projet->SetBatiment(std::make_unique<CBatimentContour>(
        5, std::vector<CPoint2D>{{0, 0}, {17, 0}, {17, 20}, {19, 20}, {19, 0}, {40, 0}, {40, 25}, {0, 25}}));
    CZoneDeDecroissance zone;
    zone.SetPosition(10, 5, 1);
    zone.SetDirections(true, true, false, false);
    zone.GenererCellules();
    EXPECT_EQ(AbscissesX(zone, DIRECTION_X_PLUS), (std::vector<double>{13, 14, 16}));
    // Towards -x the wall at x = 0 lets the cells down to x = 2 in; -2 is outside.
    EXPECT_EQ(AbscissesX(zone, DIRECTION_X_MOINS), (std::vector<double>{7, 6, 4, 2}));
    // Still true although walls cut both lines of cells short.
    EXPECT_TRUE(zone.EstDansBatiment());
}

// An entered level in a single cell is enough for the whole zone. Giving a cell room for levels
// does not count as entering them, and the three other cells, which have no room at all, must not
// disturb the search.
TEST_F(ZoneDeDecroissance, NiveauxSaisisDansLesCellules) {
    CZoneDeDecroissance zone;
    zone.SetPosition(0, 0, 1);
    zone.SetDirections(true, false, true, false);
    zone.SetLongueurs(4, 24, 4, 24);
    zone.GenererCellules();
    EXPECT_FALSE(zone.ANiveauxSaisis());
    zone.GetCellule(DIRECTION_Y_PLUS, 1)->DimensionnerNiveauxSaisis(3);   // all still "not entered"
    EXPECT_FALSE(zone.ANiveauxSaisis());

    zone.GetCellule(DIRECTION_Y_PLUS, 1)->SetNiveauSaisi(1, 62);
    EXPECT_TRUE(zone.ANiveauxSaisis());
    EXPECT_TRUE(zone.ANiveauSaisi(1));
    EXPECT_FALSE(zone.ANiveauSaisi(0));
    // Indices outside the three reserved levels answer false instead of failing.
    EXPECT_FALSE(zone.ANiveauSaisi(5));
    EXPECT_FALSE(zone.ANiveauSaisi(-1));

    // Placing the cells again drops what they held.
    zone.GenererCellules();
    EXPECT_FALSE(zone.ANiveauxSaisis());
}

// The levels are fitted by least squares against log2 of the horizontal distance, so the slope is
// in dB per doubling and the intercept is the level at 1 m. With 80 at 3 m and 78 at 4 m: -2 /
// log2(4/3) = -4.8188, and 80 + 4.8188 x log2(3) = 87.6377. Sigma is the residual deviation with n
// - 2 as divisor, hence the special value 0 for two cells. Equal levels give a correlation of 0.
TEST_F(ZoneDeDecroissance, RegressionDL2ParDirection) {
    constexpr int kColonneDBA = 7;
    // On failure the four outputs must keep this value, which none of the successful cases
    // produces.
    constexpr double kInchange = 123;
    const struct {
        const char* nom;
        int direction;
        double longueur;
        std::vector<float> niveaux;   // the cells' levels at kColonneDBA; empty: no results read
        int indice;
        int resultat;
        double pente, ordonnee, correlation, sigma;
    } cas[] = {
        {"3, 4, 6, 8 m vers x+", DIRECTION_X_PLUS, 8, {80, 78, 75, 73}, kColonneDBA, 1, -4.97338, 87.90138, -0.999917, 0.049104},
        {"les memes vers y-", DIRECTION_Y_MOINS, 8, {80, 78, 75, 73}, kColonneDBA, 1, -4.97338, 87.90138, -0.999917, 0.049104},
        {"deux cellules : sigma 0", DIRECTION_X_MOINS, 4, {80, 78}, kColonneDBA, 1, -4.818842, 87.637683, -1, 0},
        {"niveaux egaux", DIRECTION_Y_PLUS, 8, {75, 75, 75, 75}, kColonneDBA, 1, 0, 75, 0, 0},
        {"une cellule", DIRECTION_X_PLUS, 3, {80}, kColonneDBA, -1, kInchange, kInchange, kInchange, kInchange},
        {"aucune cellule", DIRECTION_X_PLUS, 2.9, {}, kColonneDBA, -1, kInchange, kInchange, kInchange, kInchange},
        {"direction 7", 7, 8, {}, kColonneDBA, -1, kInchange, kInchange, kInchange, kInchange},
        {"aucun resultat lu", DIRECTION_X_PLUS, 8, {}, kColonneDBA, -1, kInchange, kInchange, kInchange, kInchange},
        {"colonne hors du tableau", DIRECTION_X_PLUS, 8, {80, 78, 75, 73}, 8, -1, kInchange, kInchange, kInchange, kInchange},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CZoneDeDecroissance zone;
        zone.SetPosition(20, 20, 1);
        zone.SetDirections(true, true, true, true);
        zone.SetLongueurs(c.longueur, c.longueur, c.longueur, c.longueur);
        // The four directions get cells but just the tested one receives levels, so cells without
        // results elsewhere must not affect the fit.
        zone.GenererCellules();
        for (int i = 0; i < static_cast<int>(c.niveaux.size()); ++i) {
            CCelluleAcoustique* cellule = zone.GetCellule(c.direction, i);
            ASSERT_NE(cellule, nullptr);
            // Eight levels, indices 0 to 7: column 7 is the last valid one, and the case asking
            // for column 8 falls just outside.
            cellule->DimensionnerNiveaux(kColonneDBA + 1);
            cellule->SetNiveau(kColonneDBA, c.niveaux[static_cast<size_t>(i)]);
        }
        double pente = kInchange, ordonnee = kInchange, correlation = kInchange, sigma = kInchange;
        EXPECT_EQ(zone.CalculerRegressionDirection(c.direction, c.indice, pente, ordonnee, correlation, sigma), c.resultat);
        EXPECT_NEAR(pente, c.pente, 1e-5);
        EXPECT_NEAR(ordonnee, c.ordonnee, 1e-5);
        EXPECT_NEAR(correlation, c.correlation, 1e-6);
        EXPECT_NEAR(sigma, c.sigma, 1e-5);
    }
}

// Between the limits the first value is 1.5 log10(S) - 1.5, for example 1.5 x 2.69897 - 1.5 =
// 2.548455 at 500, and it stays within 2 and 4. The second is one more, capped at 4, which it
// reaches at 1000. A surface of 0, where the logarithm has no value, gives the lower limits and
// still returns 1.
TEST(DL2Reglementaires, ValeursSelonLaSurfaceAuSol) {
    const struct {
        double surface, vide, encombre;
    } cas[] = {
        {0, 2.0, 3.0},         {100, 2.0, 3.0},           {210, 2.0, 3.0},      {500, 2.548455, 3.548455},
        {1000, 3.0, 4.0},      {2000, 3.451545, 4.0},     {4600, 3.994137, 4.0}, {5000, 4.0, 4.0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.surface);
        double vide = 0, encombre = 0;
        EXPECT_EQ(CalculerDL2Reglementaires(vide, encombre, c.surface), 1);
        EXPECT_NEAR(vide, c.vide, 1e-6);
        EXPECT_NEAR(encombre, c.encombre, 1e-6);
    }
}

}  // namespace
