// Calculation cases of the Tr, D2S and DN types: the record and the shared cell size, cells,
// moves, copies and drawing.
#include "model/acoustique/CTypeCalculAcoustique.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// Builds cells that have a centre but no levels, which is all that the record, moves and drawing
// need. The caller takes ownership of them.
CCellulesAcoustiques Cellules(std::initializer_list<CPoint3D> centres) {
    CCellulesAcoustiques cellules;
    for (const CPoint3D& c : centres) {
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(c);
    }
    return cellules;
}

// An acoustic project in octave analysis, current while the test runs.
class TypeCalculAcoustique : public ProjetAcoustiqueTest {
protected:
    void Configurer(CProjet& projet) override {
        // The base configuration runs first, so that it cannot undo the analysis type chosen after
        // it.
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    }
};

// After the label and position, the record ends with the cell size, the number of cells and three
// coordinates per cell. An empty label is written as a blank, as in the D2S case. The texts are
// already in the written format, with six decimals, so reading and writing must give the same
// bytes.
TEST_F(TypeCalculAcoustique, EnregistrementReluEtReecritALIdentique) {
    const struct {
        const char* nom;
        // A factory and not an object, so that each case reads into a freshly built instance of
        // its own class.
        std::function<std::unique_ptr<CTypeCalculAcoustique>()> creer;
        const char* texte;
        int numero, nbCellules;
    } cas[] = {
        {"Tr a deux cellules", [] { return std::make_unique<CTypeCalculAcoustiqueTr>(); },
         "tr3\tCas 1\t1.000000\t2.000000\t1.200000\t20000\t0.200000\t2\t"
         "4.000000\t2.000000\t1.200000\t8.000000\t2.000000\t1.200000\t\n",
         3, 2},
        {"D2S sans cellule", [] { return std::make_unique<CTypeCalculAcoustiqueD2S>(); },
         "dss1\t \t0.000000\t0.000000\t1.200000\t0\t0.300000\t0\t\n", 1, 0},
        {"DN a une cellule", [] { return std::make_unique<CTypeCalculAcoustiqueDN>(); },
         "dn2\tPoste\t-1.000000\t-2.000000\t1.200000\t10\t0.250000\t1\t0.000000\t0.000000\t1.200000\t\n", 2, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<CTypeCalculAcoustique> calcul = c.creer();
        ASSERT_EQ(DepuisTexte(c.texte, *calcul), 1);
        EXPECT_EQ(calcul->GetNbCellules(), c.nbCellules);
        // The written prefix takes its number from here: tr followed by 3 gives tr3.
        calcul->SetNumeroEntite(c.numero);
        EXPECT_EQ(EnTexte(*calcul), c.texte);
    }
    // Each calculation type has its own cell size, held by the cell class and not by the case, so
    // the three sizes just read stand side by side.
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.2);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_D2S), 0.3);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DN), 0.25);
}

// The size belongs to the type: reading the second case changes it for the first as well, which
// was read with 0.2 and is now written with 0.5.
TEST_F(TypeCalculAcoustique, LeDernierCasLuFixeLaTailleDuType) {
    CTypeCalculAcoustiqueTr premier, second;
    ASSERT_EQ(DepuisTexte("tr1\tA\t0\t0\t1\t0\t0.2\t0\t\n", premier), 1);
    ASSERT_EQ(DepuisTexte("tr2\tB\t0\t0\t1\t0\t0.5\t0\t\n", second), 1);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.5);
    EXPECT_NE(EnTexte(premier).find("\t0.500000\t0\t"), std::string::npos);
}

// The announced number of cells has to match the coordinates present: missing, cut and surplus
// ones are all refused, as are sizes or positions that are not usable numbers. A refusal must
// leave both the case and the size shared by its type unchanged.
TEST_F(TypeCalculAcoustique, EnregistrementMalFormeRefuseSansToucherAuCas) {
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"nombre de cellules negatif", "tr1\tA\t0\t0\t1\t0\t0.2\t-1\t\n"},
        {"nombre de cellules demesure", "tr1\tA\t0\t0\t1\t0\t0.2\t2000000000\t\n"},
        {"cellules manquantes", "tr1\tA\t0\t0\t1\t0\t0.2\t2\t1\t1\t1\t\n"},
        {"cellule tronquee", "tr1\tA\t0\t0\t1\t0\t0.2\t1\t1\t1\t\n"},
        {"cellules en trop", "tr1\tA\t0\t0\t1\t0\t0.2\t1\t1\t1\t1\t2\t2\t2\t\n"},
        {"taille illisible", "tr1\tA\t0\t0\t1\t0\tpetite\t0\t\n"},
        {"taille nulle", "tr1\tA\t0\t0\t1\t0\t0\t0\t\n"},
        {"taille au-dela du kilometre", "tr1\tA\t0\t0\t1\t0\t1e200\t0\t\n"},
        {"position non finie", "tr1\tA\t0\tnan\t1\t0\t0.2\t0\t\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CTypeCalculAcoustiqueTr calcul;
        calcul.SetLibelle("avant");
        // One cell is present beforehand, so a reading that empties the list before it finds the
        // error would be noticed.
        calcul.SetCellules(Cellules({{1, 1, 1}}));
        EXPECT_EQ(DepuisTexte(c.texte, calcul), -1);
        EXPECT_EQ(calcul.GetLibelle(), "avant");
        EXPECT_EQ(calcul.GetNbCellules(), 1);
        // The size matters beyond this object: a wrong value such as 0 or 1e200 stored here would
        // reach every Tr case.
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.2);
    }
}

TEST_F(TypeCalculAcoustique, CellulesParIndiceEtDistances) {
    CTypeCalculAcoustiqueD2S calcul;
    EXPECT_EQ(calcul.GetCellule(0), nullptr);
    // Without cells the minimum keeps its starting value, the largest 32-bit integer, and the
    // maximum stays at 0. The minimum is then greater than the maximum, so callers must check for
    // cells before using them as a range.
    EXPECT_DOUBLE_EQ(calcul.GetDistanceMin(), 2147483647.0);
    EXPECT_DOUBLE_EQ(calcul.GetDistanceMax(), 0.0);

    calcul.SetPosition(0, 0, 1.2);
    // The distances from the source are 2, 4 and 8 m. The farthest cell has a negative x, so
    // taking the coordinate for the distance would fail.
    calcul.SetCellules(Cellules({{2, 0, 1.2}, {0, 4, 1.2}, {-8, 0, 1.2}}));
    // An index below zero or equal to the number of cells gives null and not an error.
    EXPECT_EQ(calcul.GetCellule(-1), nullptr);
    EXPECT_EQ(calcul.GetCellule(3), nullptr);
    EXPECT_EQ(calcul.GetCellule(2)->GetCentre(), CPoint3D(-8, 0, 1.2));
    EXPECT_DOUBLE_EQ(calcul.GetDistanceMin(), 2);
    EXPECT_DOUBLE_EQ(calcul.GetDistanceMax(), 8);
}

TEST_F(TypeCalculAcoustique, SpectreDEmissionALaConstruction) {
    // The project is set before the cases are built, because the constructor sizes the spectrum
    // from the current project: three calculation cases give three levels. The starting level
    // depends on the type, 110 dB for Tr and 0 dB for DN.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    EXPECT_EQ(CTypeCalculAcoustiqueTr().GetTypeSource()->GetNiveaux(), (std::vector<double>{110, 110, 110}));
    EXPECT_EQ(CTypeCalculAcoustiqueDN().GetTypeSource()->GetNiveaux(), (std::vector<double>{0, 0, 0}));
}

TEST_F(TypeCalculAcoustique, TransformerDeplaceSourceEtCellules) {
    CTypeCalculAcoustiqueDN calcul;
    calcul.SetPosition(1, 0, 1);
    calcul.SetCellules(Cellules({{2, 0, 1}, {3, 0, 1}}));
    // A quarter turn about the vertical axis, read row by row: x goes to y, so the cell at (2, 0)
    // ends at (0, 2). The source and cells move together and the distances between them are kept.
    const double M[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double T[3] = {0, 0, 0.2};
    calcul.Transformer(M, T, CPoint3D());
    EXPECT_EQ(calcul.GetSource()->GetPosition(), CPoint3D(0, 1, 1.2));
    EXPECT_EQ(calcul.GetCellule(0)->GetCentre(), CPoint3D(0, 2, 1.2));
    EXPECT_EQ(calcul.GetCellule(1)->GetCentre(), CPoint3D(0, 3, 1.2));

    CPoint3D min, max;
    m_Projet->SetTypeCalculAcoustique(CALCUL_DN);
    // The source counts as a bare point and gives the low corner. The cell adds half its size on
    // each side, so the high corner is at -5 + 0.1 = -4.9 and so on.
    calcul.SetPosition(-10, -10, -10);
    calcul.SetCellules(Cellules({{-5, -6, -7}}));
    ASSERT_EQ(calcul.GetBoiteEnglobante(min, max), 1);
    EXPECT_EQ(min, CPoint3D(-10, -10, -10));
    EXPECT_EQ(max, CPoint3D(-4.9, -5.9, -6.9));   // the cube of the DN cell size, 0.2 m
}

// A copy owns its source, source type and cells, so either case can be changed or deleted without
// touching the other. Its number goes back to 0, while the number of the source type, 4, is kept.
TEST_F(TypeCalculAcoustique, CopieProfondeDeChaqueEspece) {
    const std::unique_ptr<CTypeCalculAcoustique> cas[] = {
        std::make_unique<CTypeCalculAcoustiqueTr>(),
        std::make_unique<CTypeCalculAcoustiqueD2S>(),
        std::make_unique<CTypeCalculAcoustiqueDN>(),
    };
    for (const auto& calcul : cas) {
        SCOPED_TRACE(calcul->GetCodeType());
        calcul->SetNumeroEntite(6);
        calcul->SetLibelle("C");
        calcul->SetPosition(1, 2, 1.2);
        calcul->SetNbRayons(100);
        calcul->GetTypeSource()->SetNumero(4);
        calcul->SetCellules(Cellules({{3, 2, 1.2}}));
        // Gives the cell levels so that their absence from the copy means something: computed
        // results do not follow a copy, only the positions do.
        calcul->GetCellule(0)->DimensionnerNiveaux(7);

        const std::unique_ptr<CEntiteGraphique> clone = calcul->Cloner();
        const auto* copie = dynamic_cast<const CTypeCalculAcoustique*>(clone.get());
        ASSERT_NE(copie, nullptr);
        EXPECT_EQ(copie->GetTypeEntite(), calcul->GetTypeEntite());
        EXPECT_EQ(copie->GetNumeroEntite(), 0);
        EXPECT_EQ(copie->GetLibelle(), "C");
        EXPECT_EQ(copie->GetNbRayons(), 100);
        // Compares addresses, as equal positions alone would also hold for a shared source.
        EXPECT_NE(copie->GetSource(), calcul->GetSource());
        EXPECT_EQ(copie->GetSource()->GetPosition(), CPoint3D(1, 2, 1.2));
        ASSERT_NE(copie->GetTypeSource(), calcul->GetTypeSource());
        EXPECT_EQ(copie->GetTypeSource()->GetNumero(), 4);
        EXPECT_EQ(copie->GetTypeSource()->GetNiveaux(), calcul->GetTypeSource()->GetNiveaux());
        ASSERT_EQ(copie->GetNbCellules(), 1);
        EXPECT_NE(copie->GetCellule(0), calcul->GetCellule(0));
        EXPECT_EQ(copie->GetCellule(0)->GetCentre(), CPoint3D(3, 2, 1.2));
        EXPECT_TRUE(copie->GetCellule(0)->GetNiveaux().empty());
    }
}

TEST_F(TypeCalculAcoustique, CalculableDansSonTypeSeulement) {
    CTypeCalculAcoustiqueTr tr;
    CTypeCalculAcoustiqueD2S d2s;
    CTypeCalculAcoustiqueDN dn;
    // The project selects one calculation type at a time, and a case answers by comparing its own
    // type with that one.
    m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
    EXPECT_FALSE(tr.EstCalculable());
    EXPECT_TRUE(d2s.EstCalculable());
    EXPECT_FALSE(dn.EstCalculable());
}

// The ends of the lines of a drawn case, in block order.
std::vector<std::pair<CadPoint3D, CadPoint3D>> LignesDessinees(const CTypeCalculAcoustique& calcul) {
    std::vector<std::pair<CadPoint3D, CadPoint3D>> lignes;
    // The case must have been drawn: the block is looked up from its handle and used without a
    // null check.
    for (CadHandle h : BaseDessin->Entite(calcul.GetBloc())->Si<CadBloc>()->Membres) {
        const CadEntite* e = BaseDessin->Entite(h);
        // The block may hold members other than lines; the cast gives null for those and they are
        // skipped.
        if (const CadLigne* l = e->Si<CadLigne>()) {
            // The layer and colour are checked here so that every caller covers them. EXPECT is
            // used because a gtest ASSERT needs a function that returns void.
            EXPECT_EQ(e->Calque, "L_CELLULE");
            EXPECT_EQ(e->Couleur, 9007);
            lignes.emplace_back(l->P1, l->P2);
        }
    }
    return lignes;
}

// D2S links the source and cells in a chain, one after another in list order, while Tr draws a ray
// from the source to each cell. The points lie on one line at different distances, so the two
// patterns differ only in the ends of their segments.
TEST_F(TypeCalculAcoustique, DessinEnEtoileOuEnChaine) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;
    m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
    const CadPoint3D s{0, 0, 1}, c1{1, 0, 1}, c2{2, 0, 1}, c3{4, 0, 1};

    CTypeCalculAcoustiqueD2S chaine;
    chaine.SetNumeroEntite(1);
    chaine.SetPosition(0, 0, 1);
    chaine.SetCellules(Cellules({{1, 0, 1}, {2, 0, 1}, {4, 0, 1}}));
    ASSERT_EQ(chaine.Dessiner(), 1);
    using L = std::vector<std::pair<CadPoint3D, CadPoint3D>>;
    EXPECT_EQ(LignesDessinees(chaine), (L{{s, c1}, {c1, c2}, {c2, c3}}));
    EXPECT_EQ(BaseDessin->Entite(chaine.GetEntiteDessin())->Si<CadInsertion>()->NomBloc, "dss1");
    EXPECT_EQ(BaseDessin->CalqueEntite(chaine.GetSource()->GetEntiteDessin()), "L_SOURCE");
    EXPECT_EQ(BaseDessin->CalqueEntite(chaine.GetCellule(1)->GetEntiteDessin()), "L_CELLULE");
    EXPECT_EQ(BaseDessin->CalqueEntite(chaine.GetLabels()[kVueDessus]), "L_LABEL_SOURCE_DESSUS");

    // The project is still set to D2S: a case is drawn whether or not its type is the one
    // selected.
    CTypeCalculAcoustiqueTr etoile;
    etoile.SetNumeroEntite(1);
    etoile.SetPosition(0, 0, 1);
    etoile.SetCellules(Cellules({{1, 0, 1}, {2, 0, 1}, {4, 0, 1}}));
    ASSERT_EQ(etoile.Dessiner(), 1);
    EXPECT_EQ(LignesDessinees(etoile), (L{{s, c1}, {s, c2}, {s, c3}}));

    // New cells: the old ones and their drawing are gone, and a redraw leaves nothing behind.
    const CadHandle ancienne = etoile.GetCellule(0)->GetEntiteDessin();
    etoile.SetCellules(Cellules({{0, 3, 1}}));
    EXPECT_EQ(BaseDessin->Entite(ancienne), nullptr);
    // SetCellules removed the drawings of the old cells; the case's own lines are checked once it
    // has been redrawn and show the single new ray.
    ASSERT_EQ(etoile.Redessiner(), 1);
    EXPECT_EQ(LignesDessinees(etoile), (L{{s, {0, 3, 1}}}));
    // Nothing changes between the count and the next redraw, so a different total would mean that
    // part of the previous drawing had been left in the database.
    const size_t avant = BaseDessin->NombreEntites();
    etoile.Redessiner();
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
}

}  // namespace
