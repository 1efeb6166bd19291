// Decay zones: cell placement and order, the record, moves, copies and drawing.
#include "model/CZoneDeDecroissance.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/CCelluleAcoustique.h"
#include "model/CProjet.h"
#include "model/CSourceAcoustique.h"
#include "model/CTypeSourceAcoustique.h"

static void PrintTo(const CPoint3D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

namespace {

std::string EnTexte(CEntite& entite) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    EXPECT_EQ(entite.Ecrire(f), 1);
    std::fclose(f);
    std::string texte(tampon, taille);
    std::free(tampon);
    return texte;
}

int DepuisTexte(const std::string& texte, CEntite& entite) {
    FILE* f = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    char nom[64] = {};
    EXPECT_EQ(std::fscanf(f, "%63s", nom), 1);
    // The project reader takes the tabs after the name as well.
    int c;
    while ((c = std::fgetc(f)) == '\t') {
    }
    std::ungetc(c, f);
    const int resultat = entite.Lire(f);
    std::fclose(f);
    return resultat;
}

std::vector<double> AbscissesX(const CZoneDeDecroissance& zone, int direction) {
    std::vector<double> x;
    for (int i = 0; i < zone.GetNbCellules(direction); ++i) x.push_back(zone.GetCellule(direction, i)->GetX());
    return x;
}

// An acoustic project of the DL2 type in octave analysis, current while the test runs.
class ZoneDeDecroissance : public ::testing::Test {
protected:
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);
        m_Projet->SetTypeAnalyse(ANALYSE_OCTAVE);
        m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
        ProjetCourant = m_Projet.get();
    }
    void TearDown() override {
        DetruireBaseDessin();
        EchelleVue = 0;
        ProjetCourant = nullptr;
        CCelluleAcoustique::InitialiserDiametres();
    }

    std::unique_ptr<CProjet> m_Projet;
};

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
        zone.SetDirections(true, false, false, false);
        zone.SetLongueurs(c.longueur, 24, 24, 24);
        zone.GenererCellules();
        EXPECT_EQ(AbscissesX(zone, DIRECTION_X_PLUS), c.x);
        for (int i = 0; i < zone.GetNbCellules(); ++i) {
            EXPECT_DOUBLE_EQ(zone.GetCellule(i)->GetY(), 5);
            EXPECT_DOUBLE_EQ(zone.GetCellule(i)->GetZ(), 1.2);
        }
    }

    CZoneDeDecroissance zone;
    zone.SetPosition(10, 5, 1);
    zone.SetDirections(false, true, false, false);
    zone.GenererCellules();
    EXPECT_DOUBLE_EQ(zone.GetCellule(DIRECTION_X_MOINS, 0)->GetX(), 7);
}

TEST_F(ZoneDeDecroissance, OrdreGlobalDesCellules) {
    // 2 cells in x+, none in x-, 3 in y+, 1 in y-.
    CZoneDeDecroissance zone;
    zone.SetPosition(0, 0, 1);
    zone.SetDirections(true, false, true, true);
    zone.SetLongueurs(4, 24, 6, 3);
    zone.GenererCellules();
    ASSERT_EQ(zone.GetNbCellules(), 6);
    EXPECT_EQ(zone.GetNbCellulesXMoins(), 0);

    EXPECT_EQ(zone.GetCellule(0), zone.GetCellule(DIRECTION_X_PLUS, 0));
    EXPECT_EQ(zone.GetCellule(2), zone.GetCellule(DIRECTION_Y_PLUS, 0));
    EXPECT_EQ(zone.GetCellule(2)->GetCentre(), CPoint3D(0, 3, 1.2));
    EXPECT_EQ(zone.GetCellule(5), zone.GetCellule(DIRECTION_Y_MOINS, 0));
    EXPECT_EQ(zone.GetCellule(5)->GetCentre(), CPoint3D(0, -3, 1.2));
    EXPECT_EQ(zone.GetCellule(6), nullptr);
    EXPECT_EQ(zone.GetCellule(-1), nullptr);
    EXPECT_EQ(zone.GetCellule(7, 0), nullptr);
    EXPECT_EQ(zone.GetCellule(DIRECTION_Y_MOINS, 1), nullptr);
    EXPECT_EQ(zone.GetNbCellules(7), 0);
}

TEST_F(ZoneDeDecroissance, EnregistrementReluEtReecritALIdentique) {
    const std::string texte =
        "zd2\tZone atelier\t10.000000\t5.000000\t1.000000\t5000\t90.000000\t0.750000\t"
        "1\t0\t1\t0\t10.000000\t24.000000\t6.000000\t24.000000\t\n";
    CZoneDeDecroissance zone;
    ASSERT_EQ(DepuisTexte(texte, zone), 1);
    EXPECT_EQ(zone.GetLibelle(), "Zone atelier");
    EXPECT_EQ(zone.GetNbRayons(), 5000);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 0.75);
    EXPECT_EQ(zone.GetNbCellulesXPlus(), 4);   // placed on reading
    EXPECT_EQ(zone.GetNbCellulesYPlus(), 3);
    zone.SetNumeroEntite(2);
    EXPECT_EQ(EnTexte(zone), texte);

    // Older records stop before the lengths: 24 m each.
    CZoneDeDecroissance ancienne;
    ASSERT_EQ(DepuisTexte("zd1\t \t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\t\n", ancienne), 1);
    for (double l : {ancienne.GetLongueurXPlus(), ancienne.GetLongueurXMoins(), ancienne.GetLongueurYPlus(),
                     ancienne.GetLongueurYMoins()})
        EXPECT_DOUBLE_EQ(l, 24);
    EXPECT_EQ(ancienne.GetNbCellules(), 28);
}

TEST_F(ZoneDeDecroissance, EnregistrementMalFormeRefuse) {
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"drapeaux incomplets", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t\n"},
        {"longueurs incompletes", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\t5\t5\t\n"},
        {"puissance illisible", "zd1\tZ\t0\t0\t1\t0\tfort\t1\t1\t1\t1\t1\t\n"},
        {"taille negative", "zd1\tZ\t0\t0\t1\t0\t90\t-1\t1\t1\t1\t1\t\n"},
        {"longueur infinie", "zd1\tZ\t0\t0\t1\t0\t90\t1\t1\t1\t1\t1\tinf\t5\t5\t5\t\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CZoneDeDecroissance zone;
        EXPECT_EQ(DepuisTexte(c.texte, zone), -1);
        EXPECT_EQ(zone.GetLibelle(), "");
        EXPECT_EQ(zone.GetNbCellules(), 0);
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    }
}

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
    EXPECT_EQ(zone.GetPosition(), CPoint3D(-5, 10, 1.5));
    EXPECT_EQ(AbscissesX(zone, DIRECTION_X_PLUS), (std::vector<double>{-2, -1, 1}));
    EXPECT_DOUBLE_EQ(zone.GetCellule(0)->GetY(), 10);
    EXPECT_DOUBLE_EQ(zone.GetLongueurXPlus(), 6);
}

TEST_F(ZoneDeDecroissance, CopieProfondeSansNumeroNiResultats) {
    CZoneDeDecroissance zone;
    zone.SetNumeroEntite(3);
    zone.SetLibelle("Z");
    zone.SetPosition(10, 5, 1);
    zone.SetPuissance(95);
    zone.SetDirections(false, false, true, false);
    zone.SetLongueurs(24, 24, 8, 24);
    zone.GenererCellules();
    zone.GetCellule(0)->DimensionnerNiveaux(7);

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

    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    zone.CalculerSpectreSource();
    EXPECT_EQ(zone.GetTypeSource()->GetNiveaux(), (std::vector<double>{90, 90, 90}));
}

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
    zone.SetPosition(0, 0, 1);
    m_Projet->SetTypeCalculAcoustique(CALCUL_PROPAGATION);
    EXPECT_FALSE(zone.EstCalculable());
}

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
    EXPECT_EQ(ligneYMoins->Si<CadLigne>()->P1, (CadPoint3D{0, 0, 1}));
    EXPECT_EQ(ligneYMoins->Si<CadLigne>()->P2, (CadPoint3D{0, -3, 1.2}));
    EXPECT_EQ(BaseDessin->CalqueEntite(zone.GetLabels()[kVueDroite]), "L_LABEL_SOURCE_DROITE");

    // Rebuilding after a size change leaves one block, with spheres of the new size.
    CCelluleAcoustique::SetDiametre(CALCUL_DL2, 0.5);
    const size_t avant = BaseDessin->NombreEntites();
    ASSERT_EQ(zone.ReconstruireCellules(), 1);
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
    EXPECT_DOUBLE_EQ(BaseDessin->Entite(zone.GetCellule(0)->GetEntiteDessin())->Si<CadMaillageSphere>()->Rayon, 0.25);
}

}  // namespace
