// The cylindrical screen: its facets, box and unrolled reference rectangle, its move and copy
// with what stands on it, its record, its drawing, its containment in the building and its
// lighting grid and map.
#include "model/geometrie/CPlanEcranCylindrique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "cad/CadBase.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "support/ApplicationTest.h"
#include "support/ModeleTest.h"
#include "support/SeriesTest.h"

namespace {

// The circumference of a tube of radius 1, which is the width of its reference rectangle once
// unrolled.
constexpr double kDeuxPi = 2 * std::numbers::pi;

// Adds nothing to its base. A test calls Projet(domain) at the point where it needs a project, and
// the purely geometric tests run without one.
class Cylindre : public ProjetALaDemandeTest {
protected:

};

TEST_F(Cylindre, FacettesBoiteEtRectangleDeReference) {
    struct Cas {
        const char* nom;
        // p1 and p3 are the two ends of the axis and p2 is a rim point at the p1 end, so the
        // distance from p1 to p2 is the radius and the distance from p1 to p3 the height.
        CPoint3D p1, p2, p3;
        CPoint3D bas0, bas5, haut0;
        CPoint3D min, max;
        // The tube unrolled flat from the rim point: the first side is the circumference, laid
        // along the direction in which the ring starts to turn, and the second is the axis. Lying
        // along X with its rim point at +Z, the ring starts towards -Y, which is why the second
        // corner is at y = -2 pi.
        CCoinsPlan rectangle;
    };
    const Cas cas[] = {
        {"debout, rayon 1, hauteur 2", {0, 0, 0}, {1, 0, 0}, {0, 0, 2},
         {1, 0, 0}, {0, 1, 0}, {1, 0, 2},
         {-1, -1, 0}, {1, 1, 2},
         {CPoint3D{1, 0, 0}, {1, kDeuxPi, 0}, {1, kDeuxPi, 2}, {1, 0, 2}}},
        {"couche le long de X", {0, 0, 0}, {0, 0, 1}, {3, 0, 0},
         {0, 0, 1}, {0, -1, 0}, {3, 0, 1},
         {0, -1, -1}, {3, 1, 1},
         {CPoint3D{0, 0, 1}, {0, -kDeuxPi, 1}, {3, -kDeuxPi, 1}, {3, 0, 1}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CPlanEcranCylindrique ecran(c.p1, c.p2, c.p3);
        EXPECT_EQ(ecran.GetSommets(), (std::vector<CPoint3D>{c.p1, c.p2, c.p3}));
        EXPECT_EQ(ecran.GetNbFaces(), 1);

        std::vector<CPoint3D> bas, haut;
        // Twenty facets give twenty points per ring, 18 degrees apart, and the first point is not
        // repeated at the end. Point 5 is thus a quarter turn from point 0, counted right-handed
        // about the axis from p1 to p3: from +X to +Y for the upright tube.
        ASSERT_EQ(ecran.CalculerFacettes(bas, haut, CPlanEcranCylindrique::kNbFacettes), 20);
        ASSERT_EQ(haut.size(), 20u);
        EXPECT_EQ(bas[0], c.bas0);
        EXPECT_EQ(bas[5], c.bas5);
        EXPECT_EQ(haut[0], c.haut0);

        CPoint3D min, max;
        // With twenty facets and a rim point on a coordinate axis, ring points fall on each
        // quarter turn, so the box reaches the full radius: -1 to 1 across the upright tube.
        ASSERT_EQ(ecran.GetBoiteEnglobante(min, max), 1);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);

        CCoinsPlan coins;
        ASSERT_EQ(ecran.GetRectangleRepere(coins), 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(coins[i], c.rectangle[i]) << "coin " << i;
    }
}

TEST_F(Cylindre, RimSurLAxeNeDonneNiNaNNiRectangle) {
    // A rim point on the axis leaves no tube: the rings stay finite and nothing can be unrolled.
    const CPlanEcranCylindrique ecran({0, 0, 0}, {0, 0, 1}, {0, 0, 2});
    std::vector<CPoint3D> bas, haut;
    ASSERT_EQ(ecran.CalculerFacettes(bas, haut, 20), 20);
    for (const CPoint3D& p : bas) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Zeroed first, so that the check after the refusal shows that the corners were not written.
    CCoinsPlan coins = {};
    EXPECT_EQ(ecran.GetRectangleRepere(coins), -1);
    EXPECT_EQ(coins[0], CPoint3D());
    // Asking for no facets returns 0 and also empties the lists, which still held the twenty
    // points of the previous call.
    EXPECT_EQ(ecran.CalculerFacettes(bas, haut, 0), 0);
    EXPECT_TRUE(bas.empty());
}

// Moving the tube used to move its three points only: its vertex list kept the old copies and
// the surfaces standing on it stayed where they were.
TEST_F(Cylindre, TransformerDeplacePointsSommetsEtSurfaces) {
    CPlanEcranCylindrique ecran({0, 0, 0}, {1, 0, 0}, {0, 0, 2});
    CPlanSurfaceRectangulaire surface;
    surface.SetPlanSupport(&ecran);
    // The surface's own frame: origin at the rim point (1, 0, 0), length along +Y and height along
    // +Z. With both sizes at 1, the corner opposite the origin is (1, 1, 1).
    RepereLocal repere;
    repere.Origine = CPoint3D(1, 0, 0);
    repere.DirectionX[1] = 1;
    repere.DirectionY[2] = 1;
    surface.SetRepereLocal(repere);
    surface.SetLongueur(1);
    surface.SetHauteur(1);
    // The vertices are derived from the frame and the two sizes, so this comes after those
    // setters.
    surface.CalculerSommets();
    // The link goes both ways: the surface knows its support, and the tube lists the surface so
    // that a move can carry it along.
    ecran.AjouterSurface(&surface);
    ASSERT_EQ(surface.GetSommets()[2], CPoint3D(1, 1, 1));

    // Up 1, then a quarter turn about Z.
    const double quartDeTour[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double montee[3] = {0, 0, 1};
    // The matrix is read row by row, so (x, y) becomes (-y, x), and the shift is applied before
    // the turn. The rim point (1, 0, 0) rises to (1, 0, 1) and turns to (0, 1, 1); the surface
    // corner (1, 1, 1) goes through (1, 1, 2) to (-1, 1, 2).
    ecran.Transformer(quartDeTour, montee, CPoint3D(0, 0, 0));

    CPoint3D p;
    EXPECT_EQ(ecran.GetPoint1(p), CPoint3D(0, 0, 1));
    EXPECT_EQ(ecran.GetPoint2(p), CPoint3D(0, 1, 1));
    EXPECT_EQ(ecran.GetPoint3(p), CPoint3D(0, 0, 3));
    // The vertex list is checked besides the three points, because the tube holds both and they
    // must stay equal.
    EXPECT_EQ(ecran.GetSommets(), (std::vector<CPoint3D>{{0, 0, 1}, {0, 1, 1}, {0, 0, 3}}));
    EXPECT_EQ(surface.GetSommets()[0], CPoint3D(0, 1, 1));
    EXPECT_EQ(surface.GetSommets()[2], CPoint3D(-1, 1, 2));
}

TEST_F(Cylindre, ClonerCopieLesPointsLesLiensEtCeQuiEstDessus) {
    CProjet& projet = Projet(DOMAINE_ECLAIRAGE);
    // The project takes ownership below; the raw pointer is kept so that the test can attach the
    // property and compare it later.
    auto* propriete = new CProprieteEclairage();
    ASSERT_EQ(projet.AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(propriete)), 1);
    CPlanEcranCylindrique ecran({0, 0, 0}, {1, 0, 0}, {0, 0, 2});
    ecran.SetNumeroEntite(4);
    ecran.SetExterieur(true);
    ecran.SetProprieteEclairage(propriete, 0);
    CPlanSurfaceRectangulaire surface;
    surface.SetPlanSupport(&ecran);
    ecran.AjouterSurface(&surface);

    const std::unique_ptr<CEntiteGraphique> clone = ecran.Cloner();
    auto* copie = dynamic_cast<CPlanEcranCylindrique*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_TRUE(copie->EstExterieur());
    EXPECT_EQ(copie->GetSommets(), ecran.GetSommets());
    // The property is shared: the copy points to the same object, which the project still owns.
    EXPECT_EQ(copie->GetProprieteEclairage(0), propriete);
    ASSERT_EQ(copie->GetSurfaces().size(), 1u);
    // What stands on the tube is duplicated instead. The new surface has the copy as its support,
    // and the original keeps its own single surface.
    EXPECT_NE(copie->GetSurface(0), &surface);
    EXPECT_EQ(copie->GetSurface(0)->GetPlanSupport(), copie);
    EXPECT_EQ(ecran.GetSurfaces(), std::vector<CPlanSurface*>{&surface});
    copie->SupprimerSurfacesEtProfiles();   // the clone belongs to no project
}

TEST_F(Cylindre, EnregistrementReluOctetPourOctet) {
    CProjet& projet = Projet(DOMAINE_ECLAIRAGE);
    auto* acoustique = new CProprieteAcoustique();
    auto* eclairage = new CProprieteEclairage();
    // The properties enter the project before the record is written and read, because the record
    // names them only as pra1 and pre1 and the reading has to find the objects from those names.
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);
    ASSERT_EQ(projet.AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(eclairage)), 1);
    CPlanEcranCylindrique ecran({0, 0, 0}, {1, 0, 0}, {0, 0, 2.5});
    ecran.SetNumeroEntite(1);
    ecran.SetExterieur(true);
    ecran.SetProprieteAcoustique(acoustique, 0);
    ecran.SetProprieteEclairage(eclairage, 0);

    // The fields are the nine coordinates of the three points, the count of acoustic properties
    // and their names, the same for lighting, and last the exterior flag.
    const std::string texte = TexteEcrit(ecran);
    EXPECT_EQ(texte, "pley1\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t0.000000\t"
                     "2.500000\t1\tpra1\t1\tpre1\t1\t\n");
    EXPECT_EQ(RelireEtReecrire<CPlanEcranCylindrique>(texte, 1), texte);

    CPlanEcranCylindrique relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    EXPECT_EQ(relu.GetSommets(), ecran.GetSommets());
    // Compares addresses: pre1 must lead back to the very object in the project, not to an equal
    // one.
    EXPECT_EQ(relu.GetProprieteEclairage(0), eclairage);
    EXPECT_TRUE(relu.EstExterieur());
}

TEST_F(Cylindre, EnregistrementMalFormeRefuse) {
    // Nine valid coordinates, so the rows built on it can fail only in the property counts, the
    // flag or what follows. The count of 3 comes with its three names, so that record is refused
    // although no field is lacking.
    const std::string points = "pley1\t0\t0\t0\t1\t0\t0\t0\t0\t2\t";
    struct Cas { const char* nom; std::string texte; };
    const Cas cas[] = {
        {"coordonnee manquante", "pley1\t0\t0\t0\t1\t0\t0\t0\t0\t\n"},
        {"coordonnee non numerique", "pley1\t0\t0\t0\tun\t0\t0\t0\t0\t2\t0\t0\t0\t\n"},
        {"compte de proprietes demesure", points + "3\tpra1\tpra1\tpra1\t0\t0\t\n"},
        {"compte de proprietes negatif", points + "-1\t0\t0\t\n"},
        {"drapeau exterieur non numerique", points + "0\t0\toui\t\n"},
        {"champ en trop", points + "0\t0\t0\t7\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanEcranCylindrique ecran;
        EXPECT_EQ(LireTexte(ecran, c.texte), -1);
    }
}

TEST_F(Cylindre, DessinDansLaBaseSelonLeDomaine) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 10;
    CPlanEcranCylindrique ecran({0, 0, 0}, {1, 0, 0}, {0, 0, 2});
    ecran.SetNumeroEntite(3);

    // The project's domain decides the layer and the labels, so a project is opened before
    // drawing.
    Projet(DOMAINE_ECLAIRAGE);
    ASSERT_EQ(ecran.Dessiner(), 1);
    // The tube is drawn as a block named after its record name, pley3 for number 3, plus one
    // insertion of that block. GetEntiteDessin gives the insertion, and GetBloc the block's
    // definition.
    const CadHandle insertion = ecran.GetEntiteDessin();
    EXPECT_EQ(BaseDessin->CalqueEntite(insertion), "L_ECRAN");
    ASSERT_NE(BaseDessin->Entite(insertion)->Si<CadInsertion>(), nullptr);
    EXPECT_EQ(BaseDessin->Entite(insertion)->Si<CadInsertion>()->NomBloc, "pley3");
    const CadEntite* bloc = BaseDessin->Bloc("pley3");
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(ecran.GetBloc(), bloc->Handle);
    EXPECT_EQ(bloc->Si<CadBloc>()->Membres.size(), 22u);   // two rings, twenty generator lines
    for (CadHandle label : ecran.GetLabels()) EXPECT_NE(label, kCadAucun);

    // Any face selects the whole tube; there is no face highlight.
    EXPECT_EQ(ecran.Selectionner(0), 1);
    // Selection moves the existing insertion to another layer instead of adding an outline, so the
    // handle stays valid. Deselecting through face 1 undoes a selection made through face 0.
    EXPECT_EQ(BaseDessin->CalqueEntite(insertion), "L_SELECTION");
    EXPECT_EQ(ecran.GetSurbrillance(0), kCadAucun);
    EXPECT_EQ(ecran.Deselectionner(1), 1);
    EXPECT_EQ(BaseDessin->CalqueEntite(insertion), "L_ECRAN");

    // Redrawn in an acoustic project: not counted, no label, the old drawing gone.
    Projet(DOMAINE_ACOUSTIQUE);
    EXPECT_FALSE(ecran.EstCalculable());
    ASSERT_EQ(ecran.Dessiner(), 1);
    EXPECT_EQ(BaseDessin->CalqueEntite(ecran.GetEntiteDessin()), "L_ECRAN_NC");
    // The handle saved from the first drawing no longer finds anything, which shows that drawing
    // again replaces the entity rather than adding a second one.
    EXPECT_EQ(BaseDessin->Entite(insertion), nullptr);
    for (CadHandle label : ecran.GetLabels()) EXPECT_EQ(label, kCadAucun);
}

TEST_F(Cylindre, DansHorsOuACheval) {
    // The building spans x 0 to 10, y 0 to 5 and z 0 to 4, and each tube has radius 1 and height
    // 2.
    Projet(DOMAINE_ECLAIRAGE).SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    struct Cas { const char* nom; CPoint3D centre; bool dedans, dehors; };
    const Cas cas[] = {
        {"au milieu", {5, 2.5, 1}, true, false},
        {"a travers le mur y = 0", {5, 0.5, 1}, false, false},
        {"dehors", {20, 2.5, 1}, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CPoint3D& o = c.centre;
        // The centre at y = 0.5 puts the tube between y = -0.5 and 1.5, across the wall, so it is
        // neither inside nor outside. The one at x = 20 starts at x = 19, clear of the building.
        const CPlanEcranCylindrique ecran(o, {o.x + 1, o.y, o.z}, {o.x, o.y, o.z + 2});
        EXPECT_EQ(ecran.EstDansBatiment(), c.dedans);
        EXPECT_EQ(ecran.EstHorsBatiment(), c.dehors);
    }
}

// Lighting displays on the map series, with no project: a level counts when above 0.
class CylindreEclairage : public SeriesCarteTest {
protected:
    void SetUp() override {
        SeriesCarteTest::SetUp();
        m_Ecran.SetProprieteEclairage(&m_Propriete, 0);
    }

    // Declared before the tube, which keeps a pointer to it, so that it is destroyed after the
    // tube.
    CProprieteEclairage m_Propriete;
    // Radius 1 about x = 1, 2 high, facet 0 towards +y: ring points (1, 1), (0, 0), (1, -1), (2, 0),
    // so the largest x is at point 3.
    CPlanEcranCylindrique m_Ecran{{1, 0, 0}, {1, 1, 0}, {1, 0, 2}};
};

TEST_F(CylindreEclairage, GrilleNeufGeneratricesDeQuatreBarreaux) {
    m_Propriete.SetNX(4);
    m_Propriete.SetNY(10);
    SetPlanProjection(1);
    ASSERT_EQ(m_Ecran.DessinerGrilleEclairement(0), 1);
    // 9 generator lines and 9 x 4 rungs, each segment two points and a break.
    EXPECT_EQ(m_Lignes->NombrePoints(), 45 * 3);

    // A tube without a lighting property has no NX and NY to divide it by, so the drawing is
    // refused.
    CPlanEcranCylindrique sansPropriete({0, 0, 0}, {1, 0, 0}, {0, 0, 2});
    EXPECT_EQ(sansPropriete.DessinerGrilleEclairement(0), -1);
}

TEST_F(CylindreEclairage, CarteColorieLaMoitieVueDeChaqueFace) {
    // 2 rows up the tube, 4 facets around it; facet c holds 10 (c + 1) + row.
    m_Propriete.SetNX(2);
    m_Propriete.SetNY(4);
    // Both faces get the same values, so a difference between the two maps can come only from
    // which half of the tube each face shows.
    for (int face = 0; face < 2; ++face) {
        auto grille = std::make_unique<CNiveauxEclairage>(2, 4);
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 4; ++c) grille->SetEclairement(i, c, 10 * (c + 1) + i);
        // Each face takes over a grid of its own, hence a new one for each pass.
        m_Ecran.SetNiveauxEclairage(std::move(grille), face);
    }
    // The map seen from the front (x, z): 2 x 2 cells of 1 m over x 0..2, z 0..2.
    SetPlanProjection(1);
    // Rebuilds the colour grid for one face, draws the map and returns its four values, lower row
    // first and x increasing within a row.
    auto carte = [&](int face) {
        SetGrille(2, 2, 2, 2);
        ColorierGrille(0);
        // Cleared to 0, which no facet holds, so a cell that the map leaves uncoloured would show
        // in the result.
        for (int k = 0; k < m_Grille->NombrePoints(); ++k) m_Grille->DefinirValeur(k, 0);
        EXPECT_EQ(m_Ecran.DessinerCartographie(face, false, false, ECLAIRAGE_ARTIFICIEL, AFFICHAGE_ECLAIREMENT_TOTAL), 1);
        std::vector<double> valeurs;
        for (int ligne = 0; ligne < 2; ++ligne)
            for (int colonne = 0; colonne < 2; ++colonne)
                valeurs.push_back(m_Grille->Cellules()[IndiceCellule(colonne, ligne)].Valeur);
        return valeurs;
    };
    // Counted from the largest x, face 0 shows the half towards -y: facets 1 (x 0..1) and 2
    // (x 1..2); face 1 the other half: facets 0 (x 0..1) and 3 (x 1..2).
    EXPECT_EQ(carte(0), (std::vector<double>{20, 30, 21, 31}));
    EXPECT_EQ(carte(1), (std::vector<double>{10, 40, 11, 41}));

    // No grid for natural light, and never the daylight factor.
    EXPECT_EQ(m_Ecran.DessinerCartographie(0, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_ECLAIREMENT_TOTAL), -1);
    EXPECT_EQ(m_Ecran.DessinerCartographie(0, false, false, ECLAIRAGE_NATUREL, AFFICHAGE_FACTEUR_LUMIERE_JOUR), -1);
}

}  // namespace
