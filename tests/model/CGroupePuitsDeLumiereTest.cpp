// Skylights: the faces of both kinds on roofs and walls, the pieces handed to the lighting
// engine, the azimuths of their glazing, records read back or refused, and the property links and
// grids each face keeps when the skylight is rebuilt.
#include "model/groupes/CGroupePuitsDeLumiere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"

namespace {

// Index for GetPlanDuLocal, counted from 0, while the records count planes from 1: index 2 is
// written as ploc3 in the record test below.
constexpr int kMurYb = 2;   // ploc3, y = b

::testing::AssertionResult MemesSommets(const Sommets& attendus, const CPlan* face) {
    // A missing face becomes a failed assertion with a message, so a test can pass the result of
    // GetFace straight in without checking it for null first.
    if (!face) return ::testing::AssertionFailure() << "no face";
    const Sommets& s = face->GetSommets();
    if (s.size() != attendus.size()) return ::testing::AssertionFailure() << s.size() << " vertices";
    // Vertices are compared position by position, so the same outline started at another corner or
    // run the other way round fails. The order is part of what is tested, since it decides which
    // way the face's normal points.
    for (size_t k = 0; k < s.size(); ++k)
        if (std::abs(s[k].x - attendus[k].x) > 1e-9 || std::abs(s[k].y - attendus[k].y) > 1e-9 ||
            std::abs(s[k].z - attendus[k].z) > 1e-9)
            return ::testing::AssertionFailure()
                   << "vertex " << k << ": (" << s[k].x << ", " << s[k].y << ", " << s[k].z << ")";
    return ::testing::AssertionSuccess();
}

// The opening 2 x 1 at (1, 1) of a frame whose Y x X is the skylight's normal.
template <class T>
std::unique_ptr<T> Puits(CPlanDuLocal* plan, CPoint3D origine, CPoint3D dx, CPoint3D dy) {
    // Sets only the frame and the opening. The caller still has to give the heights and source
    // counts it needs and then call ConstruireGeometrie, which makes the faces the tests look at.
    auto p = std::make_unique<T>();
    p->SetPlanDuLocal(plan);
    p->SetOrigineRepere(origine);
    p->SetDirectionX(dx.x, dx.y, dx.z);
    p->SetDirectionY(dy.x, dy.y, dy.z);
    p->SetX(1);
    p->SetY(1);
    p->SetLongueur(2);
    p->SetHauteur(1);
    return p;
}

class PuitsDeLumiere : public ProjetCourantTest {
protected:
    // The height is read here, when the building is made, so a derived fixture must have set
    // m_HauteurBatiment by then. PuitsToitBas does it in its constructor.
    void Configurer(CProjet& projet) override {
        projet.SetDomaine(DOMAINE_ECLAIRAGE);
        projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, m_HauteurBatiment));
    }
    CPlanDuLocal* Plan(int i) { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    // On the ceiling with n up: V0 (1, 4, c), V1 (3, 4, c), V2 (3, 3, c), V3 (1, 3, c).
    template <class T>
    std::unique_ptr<T> SurPlafond() {
        // The frame starts on the y = 5 edge with its Y direction towards -y, so the position (1,
        // 1) gives V0 = (0 + 1, 5 - 1, c). Y x X = (0, -1, 0) x (1, 0, 0) = (0, 0, 1), the upward
        // normal.
        return Puits<T>(Plan(kPlafond), {0, 5, m_HauteurBatiment}, {1, 0, 0}, {0, -1, 0});
    }
    // Builds a chimney whose top has 4 x 2 sources and whose band sides have 2 x 1. The counts
    // differ on purpose of the checks below: a mix-up of X with Y, or of top with band, changes a
    // tested value.
    std::unique_ptr<CGroupePuitsDeLumiereCheminee> Cheminee(double hauteur, double bandeau) {
        auto p = SurPlafond<CGroupePuitsDeLumiereCheminee>();
        p->SetHauteurPuits(hauteur);
        p->SetHauteurBandeau(bandeau);
        p->SetNbSourcesX(4);
        p->SetNbSourcesY(2);
        p->SetNbSourcesXBandeau(2);
        p->SetNbSourcesYBandeau(1);
        // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest return without a value
        // and cannot be used in a function that returns the skylight.
        EXPECT_EQ(p->ConstruireGeometrie(), 1);
        return p;
    }
    // On the ceiling, the first height is that of the upright walls above the opening and the
    // second that of the ridge above those walls: 0.3 and 0.5 put the eaves at z = 4.3 and the
    // ridge at z = 4.8.
    std::unique_ptr<CGroupePuitsDeLumiereDeuxPans> DeuxPans(double hauteur, double pans) {
        auto p = SurPlafond<CGroupePuitsDeLumiereDeuxPans>();
        p->SetHauteurPuits(hauteur);
        p->SetHauteurPans(pans);
        p->SetNbSourcesX(3);
        p->SetNbSourcesY(4);
        EXPECT_EQ(p->ConstruireGeometrie(), 1);
        return p;
    }

    double m_HauteurBatiment = 4;
};

class PuitsToitBas : public PuitsDeLumiere {
protected:
    PuitsToitBas() { m_HauteurBatiment = 3; }
};

// The corners listed above for SurPlafond, with z fixed at 4. They hold for the default building
// height only, so the PuitsToitBas test writes its own coordinates.
const CPoint3D V0{1, 4, 4}, V1{3, 4, 4}, V2{3, 3, 4}, V3{1, 3, 4};

CPoint3D Z(const CPoint3D& p, double z) { return {p.x, p.y, z}; }

TEST_F(PuitsDeLumiere, ChemineeSurLeToitSansEtAvecBandeau) {
    const struct {
        double bandeau;
        int vitrees;
    } cas[] = {{0, 1}, {0.5, 5}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bandeau);
        auto p = Cheminee(2.5, c.bandeau);
        // The number of faces stays at 9 with or without a band. At height 0 the band sides still
        // exist but have no area, and the glazed count drops from 5 to 1, so face numbers mean the
        // same in both cases.
        ASSERT_EQ(p->NombreEntites(), 9);
        EXPECT_EQ(p->NombreFacesVitrees(), c.vitrees);
        EXPECT_EQ(p->NombreSurfacesVitrees(), c.vitrees);
        // The far end is the horizontal rectangle at z = hauteur under the opening.
        const CPoint3D s0 = Z(V0, 2.5), s1 = Z(V1, 2.5), s2 = Z(V2, 2.5), s3 = Z(V3, 2.5);
        // Faces 0 to 3 are the shaft walls, each joining one side of the opening at z = 4 to the
        // same side of the far end at z = 2.5.
        EXPECT_TRUE(MemesSommets({s1, s0, V0, V1}, p->GetFace(0)));
        EXPECT_TRUE(MemesSommets({s0, s3, V3, V0}, p->GetFace(1)));
        EXPECT_TRUE(MemesSommets({s2, V2, V3, s3}, p->GetFace(2)));
        EXPECT_TRUE(MemesSommets({s1, V1, V2, s2}, p->GetFace(3)));
        const double zb = 4 + c.bandeau;
        const CPoint3D b0 = Z(V0, zb), b1 = Z(V1, zb), b2 = Z(V2, zb), b3 = Z(V3, zb);
        // The top takes the corners in the order 0, 3, 2, 1. Taken as V0 to V3 the rectangle would
        // face down by the right-hand rule; reversed, it faces up and out of the building.
        EXPECT_TRUE(MemesSommets({b0, b3, b2, b1}, p->GetFaceVitree(0)));
        EXPECT_TRUE(MemesSommets({V1, V0, b0, b1}, p->GetFace(5)));
        EXPECT_TRUE(MemesSommets({V1, b1, b2, V2}, p->GetFace(8)));
        EXPECT_EQ(p->GetFace(6)->CalculerSurface() == 0.0, c.bandeau == 0);
        // Glazed face 0 is the top and answers with the main counts, here 4 along X. Glazed faces
        // 2 and 4 are band sides and answer with the band counts, 2 along X and 1 along Y.
        EXPECT_EQ(p->GetNbSourcesXFaceVitree(0), 4);
        EXPECT_EQ(p->GetNbSourcesXFaceVitree(2), 2);
        EXPECT_EQ(p->GetNbSourcesYFaceVitree(4), 1);
    }
    // Valid face numbers run from 0 to 8; one step outside at either end must give null. The
    // skylight is a temporary, so nothing taken from it may be kept past the statement.
    EXPECT_EQ(Cheminee(2.5, 0)->GetFace(-1), nullptr);
    EXPECT_EQ(Cheminee(2.5, 0)->GetFace(9), nullptr);
}

TEST_F(PuitsToitBas, FondAuNiveauDuToitRetireDUnMillimetre) {
    // On the ceiling the well height is the z of the far end, so 3 under a roof at 3 would leave
    // walls of no height. The bottom is expected at 2.999 with the opening still at 3, which gives
    // walls one millimetre high.
    auto p = Cheminee(3, 0);
    EXPECT_TRUE(MemesSommets({{3, 4, 2.999}, {1, 4, 2.999}, {1, 4, 3}, {3, 4, 3}}, p->GetFace(0)));
}

TEST_F(PuitsDeLumiere, ChemineeSurUnMurSEnfonceContreLaNormale) {
    // On the wall y = 5, n = +y (outside): the far end is 0.8 inside, at y = 4.2.
    auto p = Puits<CGroupePuitsDeLumiereCheminee>(Plan(kMurYb), {0, 5, 0}, {1, 0, 0}, {0, 0, 1});
    // On a wall the well height is a depth measured from the opening against the normal, 5 - 0.8 =
    // 4.2, whereas on the ceiling the same setting is the z of the far end.
    p->SetHauteurPuits(0.8);
    ASSERT_EQ(p->ConstruireGeometrie(), 1);
    const CPoint3D v0{1, 5, 1}, v1{3, 5, 1};
    EXPECT_TRUE(MemesSommets({{3, 4.2, 1}, {1, 4.2, 1}, v0, v1}, p->GetFace(0)));
    EXPECT_TRUE(p->EstDansBatiment());
    EXPECT_TRUE(p->EstSurPlanSupport());
    // A wall turned the other way for the engine: vertices 0, 3, 2, 1.
    CPlan piece;
    p->CopierSurfaceParoi(0, &piece);
    EXPECT_TRUE(MemesSommets({{3, 4.2, 1}, v1, v0, {1, 4.2, 1}}, &piece));
}

TEST_F(PuitsDeLumiere, DeuxPansFaitageEtPieces) {
    auto p = DeuxPans(0.3, 0.5);
    ASSERT_EQ(p->NombreEntites(), 6);
    const CPoint3D t0 = Z(V0, 4.3), t1 = Z(V1, 4.3), t2 = Z(V2, 4.3), t3 = Z(V3, 4.3);
    // The ridge runs along the opening's X direction, halfway between the sides y = 4 and y = 3,
    // and rises 0.5 above the eaves at 4.3. It makes pentagons of the end walls 0 and 2, while
    // walls 1 and 3 stay rectangles.
    const CPoint3D ra{1, 3.5, 4.8}, rb{3, 3.5, 4.8};
    EXPECT_TRUE(MemesSommets({V0, V3, t3, ra, t0}, p->GetFace(0)));
    EXPECT_TRUE(MemesSommets({V3, V2, t2, t3}, p->GetFace(1)));
    EXPECT_TRUE(MemesSommets({V1, t1, rb, t2, V2}, p->GetFace(2)));
    EXPECT_TRUE(MemesSommets({V0, t0, t1, V1}, p->GetFace(3)));
    EXPECT_TRUE(MemesSommets({t3, t2, rb, ra}, p->GetFaceVitree(0)));
    EXPECT_TRUE(MemesSommets({t0, ra, rb, t1}, p->GetFaceVitree(1)));
    EXPECT_TRUE(p->EstDansBatiment());

    CPlan piece;
    // Piece numbers are not face numbers. Pieces 1 and 8 both give the triangle that tops end wall
    // 0, and piece 7 gives the whole of glazed face 1. The same plan is filled again each time, so
    // a copy must replace the earlier vertices: leftovers would make the vertex count wrong.
    p->CopierSurfaceVitree(1, &piece);
    EXPECT_TRUE(MemesSommets({ra, t3, t0}, &piece));
    p->CopierSurfaceVitree(8, &piece);
    EXPECT_TRUE(MemesSommets({ra, t3, t0}, &piece));
    p->CopierSurfaceParoi(4, &piece);
    EXPECT_TRUE(MemesSommets({t2, rb, t1}, &piece));
    p->CopierSurfaceVitree(7, &piece);
    EXPECT_TRUE(MemesSommets({t0, ra, rb, t1}, &piece));

    // Flat slopes: the gables' triangles have no area.
    auto plat = DeuxPans(0.3, 0);
    plat->CopierSurfaceParoi(1, &piece);
    EXPECT_DOUBLE_EQ(piece.CalculerSurface(), 0.0);
}

TEST_F(PuitsDeLumiere, AzimutsDesFacesVitrees) {
    // Glazed face 0 of a chimney without band has the opening's normal n = Y x X.
    const struct {
        const char* nom;
        bool localisation;
        double orientation;
        CPoint3D dx, dy;
        double azimut;
    } cas[] = {
        {"no site, +x", false, 0, {0, 0, 1}, {0, 1, 0}, 180},
        {"+x", true, 0, {0, 0, 1}, {0, 1, 0}, 180},    {"-x", true, 0, {0, 1, 0}, {0, 0, 1}, 0},
        {"+y", true, 0, {1, 0, 0}, {0, 0, 1}, 90},     {"-y", true, 0, {0, 0, 1}, {1, 0, 0}, 270},
        {"+z", true, 0, {1, 0, 0}, {0, -1, 0}, 0},     {"300, +x", true, 300, {0, 0, 1}, {0, 1, 0}, 120},
        {"30, -y", true, 30, {0, 0, 1}, {1, 0, 0}, 300},
    };
    // Without rotation a glazing facing +x gives 180, +y 90, -x 0 and -y 270, and one facing
    // straight up gives 0. The building's orientation is added and the sum brought back below 360:
    // +x with 300 gives 480 - 360 = 120, and -y with 30 gives 300.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The first case runs before the project has a site location.
        if (c.localisation) {
            auto localisation = std::make_unique<CLocalisation>();
            localisation->SetOrientationBatiment(c.orientation);
            m_Projet->SetLocalisation(std::move(localisation));
        }
        // A location once set stays in the project for the cases that follow, so the case without
        // one has to remain first in the table. This check stops the test if the order is changed.
        ASSERT_EQ(m_Projet->GetLocalisation() != nullptr, c.localisation);
        // The room plane is the same wall in all cases although the normals differ: the expected
        // azimuth follows the two directions of the frame, not the plane the skylight is attached
        // to.
        auto p = Puits<CGroupePuitsDeLumiereCheminee>(Plan(kMurYb), {0, 0, 0}, c.dx, c.dy);
        ASSERT_EQ(p->ConstruireGeometrie(), 1);
        EXPECT_NEAR(CalculerAzimutFaceVitree(*p, 0), c.azimut, 1e-9);
    }
}

TEST_F(PuitsDeLumiere, LibellesDesFaces) {
    auto p = DeuxPans(0.3, 0.5);
    std::string libelle;
    // 6 is the first number past the faces of the two-slope kind, 0 to 5, and 9 the first past
    // those of the chimney, 0 to 8. Both give four question marks, while a side other than 0 or 1,
    // tried below, gives five.
    LibelleFacePuitsDeuxPans(6, libelle);
    EXPECT_EQ(libelle, "????");
    LibelleFacePuitsCheminee(9, libelle);
    EXPECT_EQ(libelle, "????");
    CGroupePuitsDeLumiere::LibelleFaceDeGroupe(*p, p->GetFace(1), 2, libelle);
    EXPECT_EQ(libelle, "?????");
    std::string attendu;
    p->LibelleFaceInterieure(1, attendu);
    CGroupePuitsDeLumiere::LibelleFaceDeGroupe(*p, p->GetFace(1), 0, libelle);
    EXPECT_EQ(libelle, attendu);
    // Side 0 takes the inner label and side 1 the outer one. The four walls come first, so group
    // face 5 is glazed face 5 - 4 = 1.
    p->LibelleFaceVitreeExterieure(1, attendu);
    CGroupePuitsDeLumiere::LibelleFaceDeGroupe(*p, p->GetFace(5), 1, libelle);
    EXPECT_EQ(libelle, attendu);
}

// Every rebuild makes new faces: each keeps, face by face, its links and its computed grid.
TEST_F(PuitsDeLumiere, ReconstructionGardeLiensEtGrillesFaceParFace) {
    // The project takes ownership through the unique_ptr; the raw pointer is kept to set the links
    // and to compare them after the rebuild, and stays valid as long as the project keeps the
    // property.
    auto* matiere = new CProprieteEclairage;
    matiere->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(matiere)), 1);
    auto* acoustique = new CProprieteAcoustique;
    acoustique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);

    auto p = Cheminee(2.5, 0.5);
    p->GetFace(7)->SetProprieteEclairage(matiere, 1);
    p->GetFace(2)->SetProprieteAcoustique(acoustique, 0);
    p->GetFace(7)->SetNiveauxEclairage(std::make_unique<CNiveauxEclairage>(2, 3), 1);
    // The address of the grid is kept to show that the rebuild hands the same grid object to the
    // new face, where an equal copy would fail the check.
    const CNiveauxEclairage* grille = p->GetFace(7)->GetNiveauxEclairage(1);
    // Kept for its address only: the rebuild replaces the face, so it must not be read through
    // this pointer afterwards. The first vertex is copied by value below for the same reason.
    const CPlan* ancienne = p->GetFace(7);
    const CPoint3D avant = p->GetFace(7)->GetSommets()[0];

    ASSERT_EQ(p->Translater2D(0.5, 0), 1);
    EXPECT_NE(p->GetFace(7), ancienne);
    EXPECT_TRUE(MemesSommets({{3.5, 4, 4}, {1.5, 4, 4}, {1.5, 4, 4.5}, {3.5, 4, 4.5}}, p->GetFace(5)));
    EXPECT_DOUBLE_EQ(p->GetFace(7)->GetSommets()[0].x, avant.x + 0.5);
    EXPECT_EQ(p->GetFace(7)->GetProprieteEclairage(1), matiere);
    EXPECT_EQ(p->GetFace(7)->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(p->GetFace(2)->GetProprieteAcoustique(0), acoustique);
    EXPECT_EQ(p->GetFace(7)->GetNiveauxEclairage(1), grille);

    // A copy carries the faces with their links and the opening, not the grids.
    std::unique_ptr<CEntiteGraphique> clone = p->Cloner();
    auto* copie = dynamic_cast<CGroupePuitsDeLumiereCheminee*>(clone.get());
    ASSERT_NE(copie, nullptr);
    ASSERT_EQ(copie->NombreEntites(), 9);
    EXPECT_NE(copie->GetFace(7), p->GetFace(7));
    EXPECT_EQ(copie->GetFace(7)->GetProprieteEclairage(1), matiere);
    EXPECT_EQ(copie->GetFace(7)->GetNiveauxEclairage(1), nullptr);
    // The copy has an opening of its own, so the two skylights do not share one, but the
    // properties and the room plane remain shared pointers to the same objects.
    EXPECT_NE(copie->GetOuverture(), p->GetOuverture());
    EXPECT_DOUBLE_EQ(copie->GetX(), 1.5);
    EXPECT_EQ(copie->GetPlanDuLocal(), Plan(kPlafond));
    EXPECT_EQ(copie->GetHauteurBandeau(), 0.5);
}

TEST_F(PuitsDeLumiere, PartieCommuneDEnregistrement) {
    // The X direction is given with length 2 and must be written as 1.000000: directions are
    // brought to unit length, so the opening keeps its length of 2 and is not stretched by the
    // frame.
    auto p = Puits<CGroupePuitsDeLumiereCheminee>(Plan(kMurYb), {1, 2, 3}, {2, 0, 0}, {0, 1, 0});
    p->SetX(0.5);
    p->SetY(1.5);
    ASSERT_EQ(p->ConstruireGeometrie(), 1);
    p->SetNumeroEntite(7);
    const std::string texte = TexteEcrit(*p);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The fields are the plane, the origin, the X and Y directions, the position in the
    // frame, then the length and height; what follows belongs to the chimney alone.
    EXPECT_EQ(texte.rfind("grpdlc7\tploc3\t1.000000\t2.000000\t3.000000\t1.000000\t0.000000\t0.000000\t0.000000\t"
                          "1.000000\t0.000000\t0.500000\t1.500000\t2.000000\t1.000000\t",
                          0),
              0u)
        << texte;
    EXPECT_EQ(RelireEtReecrire<CGroupePuitsDeLumiereCheminee>(texte, 7), texte);
}

// A placement scaled differently along X and Y sheared the frame of an opening turned in its
// plane: the opening became a parallelogram drawn from the wrong corner, and its record, with
// slanted directions, no longer opened. The opening stays a rectangle from the corner M gives,
// along the side M gives, with the parallelogram's area, and its record reads back.
TEST_F(PuitsDeLumiere, EchelleNonUniformeGardeUneOuvertureRectangulaire) {
    // Turned by asin(0.6) on the ceiling: V0 (3.4, 1.8), V1 (5, 3), V3 (4, 1).
    auto p = Puits<CGroupePuitsDeLumiereCheminee>(Plan(kPlafond), {2, 2, 4}, {0.8, 0.6, 0}, {0.6, -0.8, 0});
    p->SetHauteurPuits(2.5);
    ASSERT_EQ(p->ConstruireGeometrie(), 1);
    // Doubling x turns the sides (1.6, 1.2) and (0.6, -0.8) into (3.2, 1.2) and (1.2, -0.8), no
    // longer perpendicular. The new length is sqrt(11.68), about 3.418, and the area of 4 then
    // fixes the height at about 1.170.
    const double M[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1}, T[3] = {0, 0, 0};
    p->Transformer(M, T, CPoint3D(0, 0, 0));

    const Sommets& s = p->GetOuverture()->GetSommets();
    ASSERT_EQ(s.size(), 4u);
    const CPoint3D v0{6.8, 1.8, 4}, v1{10, 3, 4};
    // Vertices 2 and 3 are compared with themselves, so this line checks the first side alone. The
    // unit, perpendicular directions and the area checked below settle the rest of the rectangle.
    EXPECT_TRUE(MemesSommets({v0, v1, s[2], s[3]}, p->GetOuverture()));
    CPoint3D x, y;
    p->GetDirectionX(x.x, x.y, x.z);
    p->GetDirectionY(y.x, y.y, y.z);
    const auto scalaire = [](const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    EXPECT_NEAR(scalaire(x, x), 1, 1e-12);
    EXPECT_NEAR(scalaire(y, y), 1, 1e-12);
    EXPECT_NEAR(scalaire(x, y), 0, 1e-12);
    EXPECT_NEAR(p->GetLongueur() * p->GetHauteur(), 4, 1e-9);   // (2 x 1) scaled by 2
    // Vertex 2 of wall 0 is corner V0 of the opening. If the opening had been straightened without
    // rebuilding the walls, the two would no longer meet.
    EXPECT_EQ(p->GetFace(0)->GetSommets()[2].x, s[0].x);          // the walls follow the opening

    p->SetNumeroEntite(3);
    const std::string texte = TexteEcrit(*p);
    // Directions are written with six decimals, so the slanted pair is perpendicular only to that
    // rounding when read back. The reader must accept it and write the same text again.
    EXPECT_EQ(RelireEtReecrire<CGroupePuitsDeLumiereCheminee>(texte, 3), texte);
}

TEST_F(PuitsDeLumiere, EnregistrementsRefuses) {
    auto modele = DeuxPans(0.3, 0.5);
    modele->SetNumeroEntite(2);
    const std::string bon = TexteEcrit(*modele);
    const std::string partie = "ploc6\t0.000000\t5.000000\t4.000000\t1.000000\t0.000000\t0.000000\t0.000000\t"
                               "-1.000000\t0.000000\t1.000000\t1.000000\t2.000000\t1.000000\t";
    const std::string faces6 = "6\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\n";
    // Fixes the sound record first, so that a refusal below comes from the field that was altered.
    // The end of the line is the face count followed by two values per face: 6 and twelve zeros
    // here, 5 and ten or 7 and fourteen in the refused cases, which are consistent in themselves
    // but have the wrong count for this kind.
    ASSERT_EQ(bon, "grpdld2\t" + partie + "0.300000\t0.500000\t3\t4\t" + faces6);
    const struct {
        const char* nom;
        std::string texte;
        int resultat;
    } cas[] = {
        {"sound", bon, 1},
        {"zero sources", "grpdld2\t" + partie + "0.3\t0.5\t0\t0\t" + faces6, 1},
        {"unknown room plane", "grpdld2\tploc9\t" + partie.substr(6) + "0.3\t0.5\t3\t4\t" + faces6, -1},
        {"not a room plane", "grpdld2\tpre1\t" + partie.substr(6) + "0.3\t0.5\t3\t4\t" + faces6, -1},
        {"negative source count", "grpdld2\t" + partie + "0.3\t0.5\t-1\t4\t" + faces6, -1},
        {"five faces", "grpdld2\t" + partie + "0.3\t0.5\t3\t4\t5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\n", -1},
        {"seven faces", "grpdld2\t" + partie + "0.3\t0.5\t3\t4\t7\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\n", -1},
        {"chimney with 6 faces", "grpdlc2\t" + partie + "2.5\t0\t1\t1\t0\t0\t" + faces6, -1},
        {"chimney negative band count", "grpdlc2\t" + partie + "2.5\t0\t1\t1\t0\t-2\t9\t\n", -1},
    };
    auto* matiere = new CProprieteEclairage;
    matiere->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(matiere)), 1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new object for each case, so what a refused record may have left behind cannot affect
        // the next one. The kind is chosen from the start of the text because the record is read
        // into an object that already exists.
        std::unique_ptr<CGroupePuitsDeLumiere> p;
        if (c.texte.rfind("grpdlc", 0) == 0)
            p = std::make_unique<CGroupePuitsDeLumiereCheminee>();
        else
            p = std::make_unique<CGroupePuitsDeLumiereDeuxPans>();
        EXPECT_EQ(LireTexte(*p, c.texte), c.resultat);
    }
}

// A lighting project with both kinds, every face side of the chimney typed, is saved, reopened
// and saved again to the byte, every link back on its face.
TEST_F(PuitsDeLumiere, ProjetSauveEtRelu) {
    auto* matiere = new CProprieteEclairage;
    matiere->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(matiere)), 1);
    auto* vitre = new CProprieteEclairage;
    vitre->SetNumero(2);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(vitre)), 1);
    auto* acoustique = new CProprieteAcoustique;
    acoustique->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(acoustique)), 1);

    auto cheminee = Cheminee(2.5, 0.5);
    // Walls 0 to 3 get the first property and the glazed faces 4 to 8 the second, on both sides,
    // so a link that came back on the wrong kind of face would show.
    for (int f = 0; f < 9; ++f)
        for (int cote = 0; cote < 2; ++cote) cheminee->GetFace(f)->SetProprieteEclairage(f < 4 ? matiere : vitre, cote);
    cheminee->GetFace(3)->SetProprieteAcoustique(acoustique, 1);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::move(cheminee)), 1);
    auto deuxPans = DeuxPans(0.3, 0.5);
    deuxPans->GetFace(5)->SetProprieteEclairage(vitre, 1);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::move(deuxPans)), 1);

    QTemporaryDir dossier;
    const std::string premier = dossier.path().toStdString() + "/premier.hvn";
    const std::string second = dossier.path().toStdString() + "/second.hvn";
    ASSERT_EQ(m_Projet->Sauver(premier), 1);
    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(premier, relu, erreur, ligne), 1) << erreur << " line " << ligne;
    const CProjetCourantGarde courant(relu.get());
    ASSERT_EQ(relu->GetNbGroupes(), 2);
    auto* c = dynamic_cast<CGroupePuitsDeLumiereCheminee*>(relu->GetGroupe(0));
    auto* d = dynamic_cast<CGroupePuitsDeLumiereDeuxPans*>(relu->GetGroupe(1));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(c->GetHauteurBandeau(), 0.5);
    EXPECT_EQ(c->GetNbSourcesXBandeau(), 2);
    // The plane must be the one of the reloaded project's own building. Comparing with the
    // fixture's building would be comparing two different sets of objects.
    EXPECT_EQ(c->GetPlanDuLocal(), relu->GetBatiment()->GetPlanDuLocal(kPlafond));
    // The search takes an index from 0, whereas the properties are numbered from 1: index 1 is
    // property number 2, the glazing, and index 0 is number 1, set on the walls.
    EXPECT_EQ(c->GetFace(8)->GetProprieteEclairage(0), relu->ChercherProprieteEclairage(1));
    EXPECT_EQ(c->GetFace(0)->GetProprieteEclairage(1), relu->ChercherProprieteEclairage(0));
    EXPECT_NE(c->GetFace(3)->GetProprieteAcoustique(1), nullptr);
    EXPECT_EQ(d->GetFace(5)->GetProprieteEclairage(1), relu->ChercherProprieteEclairage(1));
    EXPECT_EQ(d->GetHauteurPans(), 0.5);
    EXPECT_TRUE(MemesSommets({{1, 4, 4}, {1, 3, 4}, {1, 3, 4.3}, {1, 3.5, 4.8}, {1, 4, 4.3}}, d->GetFace(0)));
    // Saving the reloaded project and comparing whole files also covers what the checks above do
    // not look at: a field lost or changed on reading would alter the second file.
    ASSERT_EQ(relu->Sauver(second), 1);
    EXPECT_EQ(LireFichierTest(second), LireFichierTest(premier));
}

// The CAD block holds the faces and every source grid line (borders included); an acoustic
// project sees only the chimney's walls, and the two-slope kind on its not-calculated layer.
TEST_F(PuitsDeLumiere, DessinGrillesEtSurbrillances) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 10;   // highlights 0.1 off their faces
    auto cheminee = Cheminee(2.5, 0.5);   // top 2 x 1: NbX 4, NbY 2; band sides 2 x 1
    cheminee->SetNumeroEntite(1);
    auto deuxPans = DeuxPans(0.3, 0.5);   // NbX 3, NbY 4
    deuxPans->SetNumeroEntite(2);
    const struct {
        const char* nom;
        Domaine domaine;
        CGroupePuitsDeLumiere* puits;
        size_t membres;
        const char* calque;
        bool label;
    } cas[] = {
        // 9 faces; top 3 + 5 lines; each band side (2 x 1 counts) 3 + 2 lines.
        {"chimney, lighting", DOMAINE_ECLAIRAGE, cheminee.get(), 9 + 8 + 4 * 5, "L_SOURCE_NAT", true},
        {"chimney, acoustics", DOMAINE_ACOUSTIQUE, cheminee.get(), 4, "L_SOURCE_NAT", true},
        // 6 faces; each slope 4 lines along the ridge and 5 from eaves to ridge.
        {"two-slope, lighting", DOMAINE_ECLAIRAGE, deuxPans.get(), 6 + 2 * 9, "L_SOURCE_NAT", true},
        {"two-slope, acoustics", DOMAINE_ACOUSTIQUE, deuxPans.get(), 6 + 2 * 9, "L_SOURCE_NAT_NC", false},
    };
    // A grid of NbX by NbY sources has NbX + 1 lines one way and NbY + 1 the other. The chimney
    // thus has 9 + 8 + 20 = 37 members and the two-slope kind 6 + 18 = 24.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each skylight is drawn twice under the same block name, first for lighting and then for
        // acoustics. The chimney must go from 37 members to 4, so drawing again has to replace the
        // block's content, not add to it.
        m_Projet->SetDomaine(c.domaine);
        ASSERT_EQ(c.puits->Dessiner(), 1);
        const CadEntite* bloc = BaseDessin->Bloc(c.puits->GetNom());
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(bloc->Si<CadBloc>()->Membres.size(), c.membres);
        EXPECT_EQ(BaseDessin->CalqueEntite(c.puits->GetEntiteDessin()), c.calque);
        EXPECT_EQ(c.puits->GetLabels()[kVueDessus] != kCadAucun, c.label);
    }

    // Chimney highlight 12: face 3 (x = 3, outer normal +x) moved by +m.
    EXPECT_EQ(cheminee->Selectionner(12), 1);
    EXPECT_EQ(cheminee->Selectionner(12), 0);
    const CadPolyligne* contour = BaseDessin->Entite(cheminee->GetSurbrillance(12))->Si<CadPolyligne>();
    ASSERT_NE(contour, nullptr);
    EXPECT_NEAR(contour->Points[0].x, 3.1, 1e-12);
    EXPECT_EQ(cheminee->Deselectionner(12), 1);
    EXPECT_EQ(cheminee->GetSurbrillance(12), kCadAucun);
    // Two-slope highlight 7: face 1 (y = 3, outer normal -y) moved by +m.
    EXPECT_EQ(deuxPans->Selectionner(7), 1);
    contour = BaseDessin->Entite(deuxPans->GetSurbrillance(7))->Si<CadPolyligne>();
    ASSERT_NE(contour, nullptr);
    EXPECT_NEAR(contour->Points[0].y, 2.9, 1e-12);
    // Number 12 is valid for the chimney but gives no highlight on the two-slope kind, which has
    // fewer faces.
    EXPECT_EQ(deuxPans->Selectionner(12), 0);
    // -1 removes all the highlights of this skylight. The layer is empty afterwards only because
    // the chimney's own highlight was removed earlier.
    deuxPans->Deselectionner(-1);
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_SELECTION").empty());
}

// A group file keeps a skylight: exported, then imported on the same building, it comes back with
// its faces, heights and face links.
TEST_F(PuitsDeLumiere, ExportEtImportDUnGroupe) {
    auto* vitre = new CProprieteEclairage;
    vitre->SetNumero(1);
    ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(vitre)), 1);
    auto cheminee = Cheminee(2.5, 0.5);
    cheminee->GetFaceVitree(3)->SetProprieteEclairage(vitre, 1);
    // Taken before the move, which empties the unique_ptr. The project then owns the skylight, and
    // the detachable group is given this same pointer.
    CGroupePuitsDeLumiereCheminee* p = cheminee.get();
    ASSERT_EQ(m_Projet->AjouterGroupe(std::move(cheminee)), 1);
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(p);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);

    QTemporaryDir dossier;
    const std::string chemin = dossier.path().toStdString() + "/puits.grp";
    ASSERT_EQ(m_Projet->SauverGroupe(chemin, 0), 1);
    // The leading line break makes sure that the record starts a line of the group file. The
    // skylight has become number 1 and still names the ceiling, ploc6, which lets the import find
    // its room plane again.
    EXPECT_NE(LireFichierTest(chemin).find("\ngrpdlc1\tploc6\t"), std::string::npos) << LireFichierTest(chemin);

    CGroupeLibre importe;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(m_Projet->ImporterGroupe(chemin, importe, erreur, ligne), 1) << erreur << " line " << ligne;
    ASSERT_TRUE(importe);
    ASSERT_EQ(importe->NombreEntites(), 1);
    auto* relu = dynamic_cast<CGroupePuitsDeLumiereCheminee*>(importe->Entite(0));
    ASSERT_NE(relu, nullptr);
    ASSERT_EQ(relu->NombreEntites(), 9);
    EXPECT_EQ(relu->GetPlanDuLocal(), Plan(kPlafond));
    EXPECT_EQ(relu->GetHauteurBandeau(), 0.5);
    EXPECT_EQ(relu->GetNbSourcesX(), 4);
    ASSERT_NE(relu->GetFaceVitree(3)->GetProprieteEclairage(1), nullptr);
    EXPECT_EQ(relu->GetFaceVitree(3)->GetProprieteEclairage(1)->GetNom(), "pre1");
    // The export carries the group to the origin of its room plane's frame: the well keeps its
    // size and its far end.
    EXPECT_DOUBLE_EQ(relu->GetLongueur(), 2);
    EXPECT_DOUBLE_EQ(relu->GetHauteur(), 1);
    // Vertex 0 of wall 0 lies on the far end, whose z is the well height itself on a ceiling. A
    // move within the ceiling plane changes x and y and must leave it at 2.5.
    EXPECT_DOUBLE_EQ(relu->GetFace(0)->GetSommets()[0].z, 2.5);
}

}  // namespace
