// The lighting engine's surface file: the records of every kind of surface at their place and
// lifted off the room planes they touch, and a header that counts exactly the records written.
#include "calculation/SurfacesEclairage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EclairageTest.h"
#include "calculation/DecalagePlansDuLocal.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

// Each test builds its scene through the helpers below, has one section writer of the lighting
// file write it as text, and compares that text or its parsed records with expected values. The
// helpers hand their object to m_Projet and return a bare pointer, which is good only until the
// object is removed from the project.
class SurfacesEclairage : public ProjetEclairageTest {
protected:
    CPlanEcranRectangulaire* AjouterEcran(CPoint3D p1, CPoint3D p2, CPoint3D p3) {
        auto* ecran = new CPlanEcranRectangulaire(p1, p2, p3);
        Habiller(ecran, m_Tissu);
        EXPECT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        return ecran;
    }
    // All the faces get m_Acier, which the records show as 0.500000 1 0.000000. Expected texts in
    // the tests rely on that line, so another material here means changing them too.
    CGroupeVolume* AjouterBoite(CPoint3D origine, double a, double b, double c) {
        CGroupeVolume* volume = VolumeBoite(origine, a, b, c);
        for (int f = 0; f < volume->NombreEntites(); ++f) Habiller(volume->Face(f), m_Acier);
        EXPECT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        return volume;
    }
    // An included surface of that class on the support with these vertices as they stand.
    template <class T>
    T* AjouterSurface(CPlan* support, std::vector<CPoint3D> sommets) {
        // The support is set by pointer, so it must already exist. The vertices are not checked
        // against the support's plane here, and a test has to pass points that fit it.
        auto* surface = new T;
        surface->SetPlanSupport(support);
        surface->SetSommets(sommets);
        Habiller(surface, m_Acier);
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }
    // A skylight of that kind through the ceiling, its 2 x 1 m opening from (x, y) with +x and -y.
    template <class T>
    T* PuitsAuPlafond(double x, double y) {
        // The skylight is not in the project yet. The caller sets its heights, calls
        // ConstruireGeometrie, dresses the faces and only then gives it to AjouterGroupe, which
        // takes ownership.
        return PuitsSousPlafond<T>(Plan(kPlafondEclairage), x, y);
    }
    std::string Obstacles(int* resultat = nullptr) {
        return TexteEcrit([&](FILE* f) { return EcrireObstaclesEclairage(*m_Projet, f); }, resultat);
    }
    std::string Surfaces() {
        return TexteEcrit([&](FILE* f) { return EcrireSurfacesInclusesEclairage(*m_Projet, f); });
    }
    // The point lines of every record of a section.
    static std::string Points(const std::string& section) {
        // The section comes without a header, so an artificial one, 0 0 0 and a blank line, goes
        // in front to let the file reader parse it. The counts it fills in n and r are of no use
        // here.
        int n = 0, r = 0;
        std::string points;
        for (const EnregistrementSurface& e : LireEnregistrementsSurface("0 0 0\n\n" + section, n, r))
            for (const std::string& p : e.Points) points += p + "\n";
        return points;
    }
};

}  // namespace

TEST(SurfacesEclairageVide, UnProjetSansRienDonneLEnteteSeul) {
    CProjet projet(0);
    // Declared after the project, the guard is destroyed before it, so it never outlives the
    // object it refers to.
    const CProjetCourantGarde courant(&projet);
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireEnteteSurfacesEclairage(projet, f); }), "0 0 0\n\n");
}

// A work plane's record is shorter than a room plane's: its role and shape line, three corners and
// its 4 x 3 grid, without optics. The floor's record adds the optics of its material and a closing
// number.
TEST_F(SurfacesEclairage, PlanDeTravailPuisRectangleDuSol) {
    auto* cellule = new CCelluleEclairage;
    cellule->SetPoint1(0, 0, 0.85);
    cellule->SetPoint2(4, 0, 0.85);
    cellule->SetPoint3(0, 3, 0.85);
    cellule->SetNbX(4);
    cellule->SetNbY(3);
    // Not calculable in an acoustic project, written all the same.
    m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);
    ASSERT_EQ(m_Projet->AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(cellule)), 1);
    // The domain goes back to lighting before anything is written, so the only trace of the
    // acoustic domain is that the work plane was added under it.
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireSurfacesDeCalculEclairage(*m_Projet, f); }),
              "0 1\n0.000000 0.000000 0.850000\n4.000000 0.000000 0.850000\n0.000000 3.000000 0.850000\n4 3\n\n");

    // The section holds the six room planes, so the floor's record is searched for inside it
    // rather than compared with the whole text.
    const std::string plans = TexteEcrit([&](FILE* f) { return EcrirePlansDuLocalEclairage(*m_Projet, f); });
    EXPECT_NE(plans.find("1 1\n0.000000 0.000000 0.000000\n10.000000 0.000000 0.000000\n0.000000 8.000000 0.000000\n"
                         "0\n10 8\n0.300000 2 0.000000\n2\n\n"),
              std::string::npos)
        << plans;
}

// The screen stands in y = 2 with its foot on the floor, so it first rises by 0.004 in z. Each
// side is then set 0.002 off the plane, at y = 1.998 and y = 2.002. The second record starts from
// the other end of the base, which turns (B - A) x (C - A) from -y to +y, so each side faces away
// from the screen.
TEST_F(SurfacesEclairage, EcranPoseSurLeSolLeveEtEcritDesDeuxCotes) {
    CPlanEcranRectangulaire* ecran = AjouterEcran({1, 2, 0}, {3, 2, 0}, {1, 2, 1});
    EXPECT_EQ(Obstacles(), "1 1\n1.000000 1.998000 0.004000\n3.000000 1.998000 0.004000\n1.000000 1.998000 1.004000\n"
                           "0\n4 2\n0.400000 2 0.100000\n1\n\n"
                           "1 1\n3.000000 2.002000 0.004000\n1.000000 2.002000 0.004000\n3.000000 2.002000 1.004000\n"
                           "0\n4 2\n0.400000 2 0.100000\n1\n\n");
    CPoint3D p1;
    EXPECT_EQ(ecran->GetPoint1(p1), CPoint3D(1, 2, 0)) << "the project's screen stays where it is";
}

TEST_F(SurfacesEclairage, LesVolumesQuiTouchentSontLeves) {
    // The expected shift is the sum of 0.004 along the inward normal of each plane touched. The
    // box in the corner touches the floor and the walls x = 0 and y = 0, hence 0.004 on all three
    // axes. The floating one spans z = 1 to 2 under a ceiling at 3 and does not move.
    struct Cas {
        const char* nom;
        CPoint3D origine;
        CPoint3D deplacement;
    } cas[] = {
        {"sur le sol", {3, 2, 0}, {0, 0, 0.004}},
        {"dans un coin, contre deux murs", {0, 0, 0}, {0.004, 0.004, 0.004}},
        {"flottant", {3, 2, 1}, {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CGroupeVolume* volume = AjouterBoite(c.origine, 2, 1, 1);
        std::string attendu;
        // Every face takes the same shift, including those that touch nothing, so the box keeps
        // its shape. A volume face gives one record, where a flat screen gives two.
        for (int f = 0; f < volume->NombreEntites(); ++f) {
            attendu += "1 1\n";
            // Vertex 0 and its two neighbours fix the rectangle. Vertex 2, the opposite corner, is
            // not written.
            for (int k : {0, 1, 3}) {
                const CPoint3D s = volume->Face(f)->GetSommets()[k];
                char ligne[128];
                std::snprintf(ligne, sizeof ligne, "%lf %lf %lf\n", s.x + c.deplacement.x, s.y + c.deplacement.y,
                              s.z + c.deplacement.z);
                attendu += ligne;
            }
            attendu += "0\n2 2\n0.500000 1 0.000000\n1\n\n";
        }
        EXPECT_EQ(Obstacles(), attendu);
        // The box leaves before the next case, otherwise the obstacle section would hold the faces
        // of both. The pointer volume is dead from here on.
        ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    }
}

TEST_F(SurfacesEclairage, UneCopieLeveeHorsDuBatimentArreteLeFichier) {
    AjouterBoite({9.5, 2, 0}, 1, 1, 1);   // through the wall x = 10, on the floor
    // Zero is neither the success value 1 nor the refusal -1, so a result that was never filled in
    // cannot pass for a refusal.
    int resultat = 0;
    Obstacles(&resultat);
    EXPECT_EQ(resultat, -1);
    CDossierTemporaire dossier;
    // The refusal must also come out of the writer of the whole file, not only of the obstacle
    // section. The box spans x = 9.5 to 10.5, so half of it is beyond the wall.
    EXPECT_EQ(EcrireSurfacesEclairage(*m_Projet, dossier.Texte() + "/Surface.dat"), -1);
}

TEST(DecalagePlansDuLocal, DeuxPlansCoplanairesNeComptentQuUneFois) {
    CProjet projet(0);
    const CProjetCourantGarde courant(&projet);
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    // Walls 0 and 1 both lie in y = 0.
    projet.SetBatiment(std::make_unique<CBatimentContour>(3, std::vector<CPoint2D>{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}));
    // The point lies on the edge shared by the two walls and above the floor. Counting both walls
    // would add the same normal twice and lift an object by 0.008 instead of 0.004.
    const CPoint3D coin[] = {{5, 0, 1}};
    const std::vector<CPoint3D> normales = NormalesDeContact(projet, coin);
    ASSERT_EQ(normales.size(), 1u);
    // The absolute value leaves the direction open: the test is about the number of normals, not
    // their sign.
    EXPECT_NEAR(std::abs(normales[0].y), 1, 1e-12);
}

TEST_F(SurfacesEclairage, ParoisDUnPuitsDeChaqueCoteEtVitrageRetourne) {
    auto* puits = PuitsAuPlafond<CGroupePuitsDeLumiereCheminee>(4, 3);
    // The height is set before ConstruireGeometrie, which builds the faces from it. Dressing comes
    // after, since the loop needs the faces to exist. Here 2.4 is also the z of the lower edge of
    // wall 0.
    puits->SetHauteurPuits(2.4);
    ASSERT_EQ(puits->ConstruireGeometrie(), 1);
    for (int k = 0; k < puits->NombreEntites(); ++k) Habiller(puits->GetFace(k), k < 4 ? m_Platre : m_Acier);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(puits)), 1);

    int n = 0, r = 0;
    const auto enregistrements = LireEnregistrementsSurface("0 0 0\n\n" + Obstacles(), n, r);
    // Each of the four shaft walls gives a record per side, the glazing a single one that comes
    // last, at index 8.
    ASSERT_EQ(enregistrements.size(), 4u * 2 + 1);
    // Wall 0 runs from (6, 5, 2.4) to (4, 5, 2.4) and up to the ceiling; its normal is +y.
    const std::vector<std::string> cote0 = {"4.000000 4.998000 2.400000", "6.000000 4.998000 2.400000",
                                            "4.000000 4.998000 3.000000"};
    const std::vector<std::string> cote1 = {"6.000000 5.002000 2.400000", "4.000000 5.002000 2.400000",
                                            "6.000000 5.002000 3.000000"};
    // Side 0 lies 0.002 on the -y side of the wall and runs from x = 4 to 6; side 1 lies on the +y
    // side and runs back from 6 to 4. As with screens, the reversed order makes each side face
    // away from the wall.
    EXPECT_EQ(enregistrements[0].Points, cote0);
    EXPECT_EQ(enregistrements[1].Points, cote1);
    EXPECT_EQ(enregistrements[0].Fermeture, 0);
    // Both grid numbers in one check: NX = 6 and NY = 3 give 63.
    EXPECT_EQ(enregistrements[0].NX * 10 + enregistrements[0].NY, 63);
    // The glazing, vertices 0, 3, 1, not moved.
    const std::vector<CPoint3D>& v = puits->GetFaceVitree(0)->GetSommets();
    char attendu[256];
    std::snprintf(attendu, sizeof attendu, "%lf %lf %lf", v[3].x, v[3].y, v[3].z);
    // Only the second point is compared. It must be vertex 3, where an unturned face would have
    // vertex 1; taking 0, 3, 1 instead of 0, 1, 3 reverses the normal.
    EXPECT_EQ(enregistrements[8].Points[1], attendu);

    // A natural project's obstacle section leaves the skylights to its own writer.
    m_Projet->SetTypeEclairage(ECLAIRAGE_NATUREL);
    // The skylight is the only obstacle in this project, so leaving it out empties the section.
    EXPECT_EQ(Obstacles(), "");
}

TEST_F(SurfacesEclairage, SurfacesInclusesSurUnEcranEtSurLeSol) {
    // The written faces of a screen are already 0.002 off its plane, so a surface on it goes to
    // 0.004 to stay in front of them. The screen also touches the walls x = 0 and y = 0, yet the
    // surface's x and y stay as given.
    CPlanEcranRectangulaire* ecran = AjouterEcran({0, 0, 1}, {2, 0, 1}, {0, 2, 1});   // horizontal, at z = 1
    const std::vector<CPoint3D> carre = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    AjouterSurface<CPlanSurfaceRectangulaire>(ecran, carre);
    EXPECT_EQ(Surfaces(), "1 1\n0.000000 0.000000 1.004000 \n1.000000 0.000000 1.004000 \n0.000000 1.000000 1.004000 \n"
                          "0\n2 2\n0.500000 1 0.000000\n1\n\n");
    ASSERT_EQ(m_Projet->SupprimerSurface(0), 1);

    // The floor's own record is not offset, so 0.002 is enough to keep a surface clear of it.
    CPlan* sol = Plan(kSolEclairage);
    AjouterSurface<CPlanSurfaceRectangulaire>(sol, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The disc is written as three corners of the square around it: centre (2, 3) and radius 0.5
    // give (1.5, 2.5), (2.5, 2.5) and (1.5, 3.5).
    AjouterSurface<CPlanSurfaceCirculaire>(sol, {{2, 3, 0}, {2.5, 3, 0}, {2, 3.5, 0}});
    // A trapezoid needs all four vertices. They come out in the order 0, 1, 3, 2, so (5, 2)
    // precedes (6, 2).
    AjouterSurface<CPlanSurfaceTrapezoidale>(sol, {{4, 1, 0}, {7, 1, 0}, {6, 2, 0}, {5, 2, 0}});
    EXPECT_EQ(Points(Surfaces()), "0.000000 0.000000 0.002000 \n1.000000 0.000000 0.002000 \n0.000000 1.000000 0.002000 \n"
                                  "1.500000 2.500000 0.002000 \n2.500000 2.500000 0.002000 \n1.500000 3.500000 0.002000 \n"
                                  "4.000000 1.000000 0.002000 \n7.000000 1.000000 0.002000 \n"
                                  "5.000000 2.000000 0.002000 \n6.000000 2.000000 0.002000 \n");
}

TEST_F(SurfacesEclairage, FormesDEcran) {
    // The constructor takes the base centre, a rim point and the top centre, while the record puts
    // both ends of the axis first and the rim point last. A cylinder has a single record and no
    // offset.
    auto* cylindre = new CPlanEcranCylindrique({5, 4, 1}, {5.5, 4, 1}, {5, 4, 2});
    Habiller(cylindre, m_Acier);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(cylindre)), 1);
    EXPECT_EQ(Obstacles(), "1 5\n5.000000 4.000000 1.000000\n5.000000 4.000000 2.000000\n5.500000 4.000000 1.000000\n"
                           "0\n2 2\n0.500000 1 0.000000\n0\n\n");
    ASSERT_EQ(m_Projet->SupprimerEcran(0), 1);

    auto* disque = new CPlanEcranCirculaire({5, 4, 1}, {5.5, 4, 1}, {5, 4, 1.5});
    Habiller(disque, m_Acier);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);
    int n = 0, r = 0;
    auto enregistrements = LireEnregistrementsSurface("0 0 0\n\n" + Obstacles(), n, r);
    ASSERT_EQ(enregistrements.size(), 2u);
    EXPECT_EQ(enregistrements[0].Forme, 2);
    EXPECT_EQ(enregistrements[0].Fermeture, 4);
    ASSERT_EQ(m_Projet->SupprimerEcran(0), 1);

    // A corner on the floor against the wall y = 0 moves along both normals; the others stay.
    auto* triangle = new CPlanEcranTriangulaire({1, 0, 0}, {3, 1, 0}, {2, 1, 2});
    Habiller(triangle, m_Acier);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(triangle)), 1);
    enregistrements = LireEnregistrementsSurface("0 0 0\n\n" + Obstacles(), n, r);
    ASSERT_EQ(enregistrements.size(), 2u);
    EXPECT_EQ(enregistrements[0].Forme, 3);
    ASSERT_EQ(m_Projet->SupprimerEcran(0), 1);

    // The two bases have different lengths, 3 and 1, so three points would not fix the shape and
    // the record carries four.
    auto* trapeze = new CPlanEcranTrapezoidal({1, 3, 0.5}, {4, 3, 0.5}, {2, 3, 1.5}, {3, 3, 1.5});
    Habiller(trapeze, m_Acier);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(trapeze)), 1);
    const std::string texte = Obstacles();
    enregistrements = LireEnregistrementsSurface("0 0 0\n\n" + texte, n, r);
    ASSERT_EQ(enregistrements.size(), 2u);
    EXPECT_EQ(enregistrements[0].Points.size(), 4u);
    EXPECT_EQ(enregistrements[0].Points[0].back(), ' ') << "trapezoid points end with a blank";
    EXPECT_EQ(enregistrements[0].Fermeture, 0);
}

TEST_F(SurfacesEclairage, LEnteteCompteLesEnregistrementsQuiSuivent) {
    // One of every kind: screens of five shapes, a surface on a screen, on the floor, on a
    // volume face (no record) and on an exterior screen (no record), a volume, a profile, both
    // skylights, a window and a work plane.
    CPlanEcranRectangulaire* ecran = AjouterEcran({1, 2, 0}, {3, 2, 0}, {1, 2, 1});
    // The list names its element type because the new expressions yield pointers to four different
    // classes, from which no common type would be deduced.
    for (CPlanEcran* e : std::initializer_list<CPlanEcran*>{
             new CPlanEcranTrapezoidal({1, 3, 0.5}, {4, 3, 0.5}, {2, 3, 1.5}, {3, 3, 1.5}),
             new CPlanEcranTriangulaire({1, 4, 0.5}, {3, 4, 0.5}, {2, 4, 2}),
             new CPlanEcranCirculaire({5, 4, 1}, {5.5, 4, 1}, {5, 4, 1.5}),
             new CPlanEcranCylindrique({8, 6, 1}, {8.5, 6, 1}, {8, 6, 2})}) {
        Habiller(e, m_Acier);
        ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(e)), 1);
    }
    // The flag is changed once the screen is in the project. From then on neither this screen nor
    // the surface laid on it counts in the interior file.
    CPlanEcranRectangulaire* exterieur = AjouterEcran({6, 1, 0.5}, {7, 1, 0.5}, {6, 1, 1.5});
    exterieur->SetExterieur(true);
    AjouterSurface<CPlanSurfaceRectangulaire>(ecran, {{1.5, 2, 0.2}, {2, 2, 0.2}, {2, 2, 0.6}, {1.5, 2, 0.6}});
    AjouterSurface<CPlanSurfaceRectangulaire>(exterieur, {{6.2, 1, 0.7}, {6.5, 1, 0.7}, {6.5, 1, 1}, {6.2, 1, 1}});
    AjouterSurface<CPlanSurfaceRectangulaire>(Plan(kSolEclairage), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CGroupeVolume* volume = AjouterBoite({7, 5, 0}, 1, 1, 1);
    AjouterSurface<CPlanSurfaceRectangulaire>(volume->Face(0), {{7.2, 5, 0.2}, {7.5, 5, 0.2}, {7.5, 5, 0.5}, {7.2, 5, 0.5}});
    CGroupeProfileCercle* profile = CercleSur(Plan(kSolEclairage), {2, 6, 0}, {1, 0, 0}, {0, 1, 0});
    for (int f = 0; f < profile->NombreEntites(); ++f) Habiller(profile->Facette(f), m_Acier);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);
    // This kind of skylight gives one record per shaft wall, four in all, and one per slope, where
    // the chimney's walls are written on both sides.
    auto* deuxPans = PuitsAuPlafond<CGroupePuitsDeLumiereDeuxPans>(6, 5);
    deuxPans->SetHauteurPuits(0.3);
    deuxPans->SetHauteurPans(0.4);
    ASSERT_EQ(deuxPans->ConstruireGeometrie(), 1);
    for (int k = 0; k < deuxPans->NombreEntites(); ++k) Habiller(deuxPans->GetFace(k), m_Acier);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(deuxPans)), 1);

    CDossierTemporaire dossier;
    const std::string chemin = dossier.Texte() + "/Surface.dat";
    ASSERT_EQ(EcrireSurfacesEclairage(*m_Projet, chemin), 1);
    int n = 0, r = 0;
    const auto enregistrements = LireEnregistrementsSurface(LireFichierTest(chemin), n, r);
    // The header is computed apart from the records, so the number it announces is compared with
    // the number actually parsed.
    EXPECT_EQ(n, static_cast<int>(enregistrements.size()));
    // Five room planes whole, the ceiling in four strips around the skylight's opening.
    EXPECT_EQ(r, 5 + 4);
    // Then 2 + 2 + 2 + 2 + 1 screen faces, 6 volume faces, 4 facets, 4 + 2 skylight records and
    // the surfaces on the screen and on the floor.
    EXPECT_EQ(n, r + 9 + 6 + 4 + 6 + 2);
}

class SurfacesEclairageEchantillon : public EtatPropreTest {};

TEST_F(SurfacesEclairageEchantillon, LEnteteCompteLesEnregistrementsEtLesEcrituresEchouentSurUnDisquePlein) {
    auto projet = OuvrirEchantillonEclairage();
    ASSERT_TRUE(projet);
    const CProjetCourantGarde courant(projet.get());
    CDossierTemporaire dossier;
    const std::string chemin = dossier.Texte() + "/Surface.dat";
    ASSERT_EQ(EcrireSurfacesEclairage(*projet, chemin), 1);
    int n = 0, r = 0;
    const auto enregistrements = LireEnregistrementsSurface(LireFichierTest(chemin), n, r);
    EXPECT_EQ(n, static_cast<int>(enregistrements.size()));
    // The south wall around its window and the ceiling around the skylight give several pieces.
    EXPECT_GT(r, 6);
    // On Linux /dev/full opens normally and fails every write for lack of space. Output is
    // buffered, so the error may appear only on flushing or closing, and the writer has to report
    // it all the same.
    EXPECT_EQ(EcrireSurfacesEclairage(*projet, "/dev/full"), -1);
}
