// Obstacle volumes: faces and edges under rotation, when they count in acoustics, recovering
// the box after a transformation, the gap taken off room planes and screens, copies with their
// included surfaces, records and drawing.
#include "model/groupes/CGroupeVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "support/ModeleTest.h"

namespace {

using Matrice = std::array<double, 9>;

// Row-major product. Applied to a column vector, b acts first and a second, so Produit(Rotation(2,
// 90), Echelle(2, 2, 2)) scales and then turns. The braces zero p, which the innermost loop adds
// into.
Matrice Produit(const Matrice& a, const Matrice& b) {
    Matrice p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) p[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return p;
}
// Turns around X for 0, Y for 1 and Z for anything else: Rotation(2, 90) sends (1, 0, 0) to (0, 1,
// 0). The computed cosine of a quarter turn is a tiny value rather than 0, hence the tolerances in
// the comparisons.
Matrice Rotation(int axe, double degres) {
    const double c = std::cos(degres * std::numbers::pi / 180), s = std::sin(degres * std::numbers::pi / 180);
    switch (axe) {
        case 0: return {1, 0, 0, 0, c, -s, 0, s, c};
        case 1: return {c, 0, s, 0, 1, 0, -s, 0, c};
        default: return {c, -s, 0, s, c, 0, 0, 0, 1};
    }
}
Matrice Echelle(double fx, double fy, double fz) { return {fx, 0, 0, 0, fy, 0, 0, 0, fz}; }

// Compares coordinate by coordinate, limits included, so a tolerance of 0 asks for equal values. A
// NaN coordinate makes the answer false.
bool Proches(const CPoint3D& a, const CPoint3D& b, double tolerance = 1e-9) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// A volume a x b x c at `origine`, turned by the angles, its faces built.
std::unique_ptr<CGroupeVolume> Volume(double a, double b, double c, CPoint3D origine, double rx = 0, double ry = 0,
                                      double rz = 0) {
    auto v = std::make_unique<CGroupeVolume>();
    v->SetDimensions(a, b, c);
    v->SetOrigine(origine);
    v->SetRotations(rx, ry, rz);
    EXPECT_EQ(v->ConstruireFaces(), 1);
    return v;
}

// Copies the vertices, so the list keeps the old positions while the volume is moved or rebuilt.
std::vector<Sommets> SommetsDesFaces(const CGroupeVolume& v) {
    std::vector<Sommets> faces;
    for (int f = 0; f < NombreFacesVolume(); ++f) faces.push_back(v.Face(f)->GetSommets());
    return faces;
}

// Splits the first line at its tabs. The tab that ends the line adds no empty field, while an
// empty field in the middle is kept. JoindreChamps puts a tab after each field, so the two undo
// each other on a one-line record.
std::vector<std::string> Champs(const std::string& enregistrement) {
    std::vector<std::string> champs;
    std::stringstream flux(enregistrement.substr(0, enregistrement.find('\n')));
    for (std::string champ; std::getline(flux, champ, '\t');) champs.push_back(champ);
    return champs;
}
std::string JoindreChamps(const std::vector<std::string>& champs) {
    std::string texte;
    for (const std::string& champ : champs) texte += champ + "\t";
    return texte + "\n";
}

class Volumes : public ProjetALaDemandeTest {
protected:

};

TEST_F(Volumes, FacesEtAretesSelonLaRotation) {
    struct Cas {
        const char* nom;
        double rx, rz;
        Sommets face0;   // P0 P1 P2 P3
        bool calculableAcoustique;
    };
    // Face 0 holds the origin, the end of side a, the corner across and the end of side c; the
    // volume turns around its origin. At 90 degrees around Z the side of 2 runs along Y, so (3, 1,
    // 0) becomes (1, 3, 0). At 45 degrees around X the height of 3 leans to y = 1 - 2.12 and z =
    // 2.12, and the volume no longer counts in acoustics, its faces being off the axes.
    const Cas cas[] = {
        {"sans rotation", 0, 0, {{1, 1, 0}, {3, 1, 0}, {3, 1, 3}, {1, 1, 3}}, true},
        {"quart de tour autour de Z", 0, 90, {{1, 1, 0}, {1, 3, 0}, {1, 3, 3}, {1, 1, 3}}, true},
        {"quart de tour inverse", 0, -90, {{1, 1, 0}, {1, -1, 0}, {1, -1, 3}, {1, 1, 3}}, true},
        {"45 degres autour de X", 45, 0, {{1, 1, 0}, {3, 1, 0}, {3, 1 - 3 * std::sqrt(0.5), 3 * std::sqrt(0.5)},
                                          {1, 1 - 3 * std::sqrt(0.5), 3 * std::sqrt(0.5)}}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto v = Volume(2, 1, 3, {1, 1, 0}, c.rx, 0, c.rz);
        ASSERT_EQ(v->NombreEntites(), 6);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(Proches(v->Face(0)->GetSommets()[k], c.face0[k], 1e-12)) << k;

        // Side 0 of every face looks out of the box: the centre lies behind each face.
        CPoint3D min, max;
        v->GetBoiteEnglobante(min, max);
        // A turned box is symmetrical about its centre, so the middle of the axis-aligned box is
        // that centre at any angle.
        const CPoint3D centre((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
        for (int f = 0; f < 6; ++f) {
            double a = 0, b = 0, cc = 0, d = 0;
            ASSERT_EQ(v->Face(f)->CalculerEquation(a, b, cc, d), 1);
            // The plane is ax + by + cz = d. For face 0 without rotation, at y = 1 with its normal
            // towards -Y, the centre at y = 1.5 gives -1.5 + 1 = -0.5, up to the length of the
            // normal.
            EXPECT_LT(a * centre.x + b * centre.y + cc * centre.z - d, 0) << "face " << f;
        }
        // Each edge is a side of both faces it joins, and each face lists its four sides.
        const int faces[12][2] = {{0, 4}, {0, 1}, {0, 5}, {0, 3}, {1, 4}, {1, 2},
                                  {1, 5}, {2, 5}, {2, 3}, {2, 4}, {3, 5}, {3, 4}};
        // The table pairs each edge with its two faces: edge 0 joins faces 0 and 4. Each face
        // appears four times, and the opposite pairs 0-2, 1-3 and 4-5 share no edge.
        for (int e = 0; e < 12; ++e) {
            CPoint3D p, q;
            v->ExtremitesArete(e, p, q);
            for (int f : faces[e]) {
                const Sommets& s = v->Face(f)->GetSommets();
                bool cote = false;
                for (int k = 0; k < 4; ++k) {
                    const CPoint3D &r = s[k], &t = s[(k + 1) % 4];
                    // Both directions are tried: two neighbouring faces that look outwards run
                    // along their common edge in opposite directions.
                    cote = cote || (Proches(r, p) && Proches(t, q)) || (Proches(r, q) && Proches(t, p));
                }
                EXPECT_TRUE(cote) << "edge " << e << " on face " << f;
                // Filled with -1, which is no edge number, so an entry left unset cannot pass for
                // edge 0.
                int aretes[4] = {-1, -1, -1, -1};
                AretesFaceVolume(f, aretes);
                EXPECT_NE(std::find(aretes, aretes + 4, e), aretes + 4) << "edge " << e << " listed by face " << f;
            }
        }

        // The same volume is asked under two projects: the tilted one is refused in acoustics and
        // accepted in lighting, so the answer depends on the current project's domain.
        Projet(DOMAINE_ACOUSTIQUE);
        EXPECT_EQ(v->EstCalculable(), c.calculableAcoustique);
        Projet(DOMAINE_ECLAIRAGE);
        EXPECT_TRUE(v->EstCalculable());
        OublierProjet();
    }

    // Flags, face numbers and labels.
    auto v = Volume(2, 1, 3, {1, 1, 0});
    // Edge 0 joins faces 0 and 4, edge 9 faces 2 and 4: the face below has both, the front one,
    // the top none.
    v->SetAreteDiffractante(0, true);
    v->SetAreteDiffractante(9, true);
    EXPECT_EQ(v->NombreAretesDiffractantesFace(FACE_VOLUME_DESSOUS), 2);
    EXPECT_EQ(v->NombreAretesDiffractantesFace(FACE_VOLUME_AVANT), 1);
    EXPECT_EQ(v->NombreAretesDiffractantesFace(FACE_VOLUME_DESSUS), 0);
    // A face's number is ten times the volume's plus its index plus one, so volume 5 gives 51 to
    // 56, and the plane counter follows to 56.
    v->SetNumeroEntite(5);
    v->NumeroterFaces();
    EXPECT_EQ(v->Face(1)->GetNom(), "pl52");
    EXPECT_EQ(v->Face(5)->GetNom(), "pl56");
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN), 56);
    // The highest number whose faces an int holds; above it the faces stay unnumbered.
    v->SetNumeroEntite(kNumeroVolumeMax);
    v->NumeroterFaces();
    EXPECT_EQ(v->Face(5)->GetNumeroEntite(), kNumeroVolumeMax * 10 + 6);
    // The faces go back to 0 rather than keep the numbers of the previous call.
    v->SetNumeroEntite(INT_MAX);
    v->NumeroterFaces();
    EXPECT_EQ(v->Face(0)->GetNumeroEntite(), 0);
    EXPECT_EQ(v->Face(5)->GetNumeroEntite(), 0);
    std::string libelle;
    LibelleFaceVolume(6, libelle);
    EXPECT_EQ(libelle, "????");
    EXPECT_EQ(v->Face(6), nullptr);
    CGroupeVolume plat;
    // A zero side makes the build fail without leaving a partial set of faces.
    plat.SetDimensions(2, 0, 3);
    EXPECT_EQ(plat.ConstruireFaces(), -1);
    EXPECT_EQ(plat.NombreEntites(), 0);
}

TEST_F(Volumes, TransformerRetrouveDimensionsOrigineEtAngles) {
    struct Cas {
        const char* nom;
        double rx, ry, rz;   // the volume's angles before
        Matrice M;
        std::array<double, 3> T;
        CPoint3D pivot;
    };
    // In the third case side a already lies along Y and b along X, so the factors 2, 1, 3 take 2 x
    // 1 x 3 to 2 x 2 x 9; the edges follow the scaled axes, so it stays a box. With Y at 90
    // degrees, the X and Z turns act around one line: X 30, Y 90, Z 25 equals X 55, Y 90, Z 0, and
    // the angles have no single answer. Likewise 135 degrees around Y equals X 180, Y 45, Z 180.
    const Cas cas[] = {
        {"translation, quart de tour et echelle 2", 0, 0, 0, Produit(Rotation(2, 90), Echelle(2, 2, 2)), {1, 2, 3},
         {0, 0, 0}},
        {"quart de tour inverse autour du coin P0", 0, 0, 0, Rotation(2, -90), {0, 0, 0}, {1, 1, 0}},
        {"echelle inegale d'un volume tourne", 0, 0, 90, Echelle(2, 1, 3), {0, 0, 0}, {0, 0, 0}},
        {"rotation quelconque, gamma a 45 degres", 0, 0, 0,
         Produit(Rotation(0, 30), Produit(Rotation(1, 20), Rotation(2, 45))), {0, 0, 0}, {5, 5, 5}},
        {"Y a 90 degres apres X", 0, 0, 0, Produit(Rotation(0, 30), Rotation(1, 90)), {0, 0, 0}, {0, 0, 0}},
        {"Y a 90 degres sur un volume tourne en Z", 0, 0, 25, Produit(Rotation(0, 30), Rotation(1, 90)), {0, 0, 0},
         {0, 0, 0}},
        {"Y a -90 degres apres X", 0, 0, 0, Produit(Rotation(0, 30), Rotation(1, -90)), {0, 0, 0}, {0, 0, 0}},
        {"beta au-dela de 90 degres", 0, 0, 0, Rotation(1, 135), {0, 0, 0}, {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto v = Volume(2, 1, 3, {1, 1, 0}, c.rx, c.ry, c.rz);
        std::vector<Sommets> attendus = SommetsDesFaces(*v);
        // The expected faces are moved point by point, without the angles and dimensions that the
        // volume has to find again. Comparing faces and not angles lets an equivalent set of
        // angles pass.
        for (Sommets& face : attendus)
            for (CPoint3D& p : face) p.Transformer(c.M.data(), c.T.data(), c.pivot);

        v->Transformer(c.M.data(), c.T.data(), c.pivot);
        // The faces rebuilt from the recovered values are the moved faces.
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(Proches(v->Face(f)->GetSommets()[k], attendus[f][k]))
                    << "face " << f << " vertex " << k << ": " << ::testing::PrintToString(v->Face(f)->GetSommets()[k])
                    << " instead of " << ::testing::PrintToString(attendus[f][k]);
    }

    // The values themselves, for the first two.
    auto v = Volume(2, 1, 3, {1, 1, 0});
    const Matrice M = Produit(Rotation(2, 90), Echelle(2, 2, 2));
    const double T[3] = {1, 2, 3};
    v->Transformer(M.data(), T, {0, 0, 0});
    EXPECT_NEAR(v->GetDimensionA(), 4, 1e-12);
    EXPECT_NEAR(v->GetDimensionB(), 2, 1e-12);
    EXPECT_NEAR(v->GetDimensionC(), 6, 1e-12);
    // The translation is added before the matrix acts: (1, 1, 0) plus (1, 2, 3) is (2, 3, 3),
    // doubled (4, 6, 6), and the quarter turn around Z gives (-6, 4, 6). Translating last would
    // give (-1, 4, 3).
    EXPECT_TRUE(Proches(v->GetOrigine(), {-6, 4, 6}, 1e-12));
    EXPECT_NEAR(v->GetRotationX(), 0, 1e-9);
    EXPECT_NEAR(v->GetRotationY(), 0, 1e-9);
    EXPECT_NEAR(v->GetRotationZ(), 90, 1e-9);

    auto w = Volume(2, 1, 3, {1, 1, 0});
    const Matrice inverse = Rotation(2, -90);
    const double zero[3] = {0, 0, 0};
    // The pivot is the volume's own origin, so that corner stays put. The angle comes back as -90,
    // not 270, and may carry a rounding error that the acoustic check below has to accept.
    w->Transformer(inverse.data(), zero, {1, 1, 0});
    EXPECT_NEAR(w->GetRotationZ(), -90, 1e-9);
    EXPECT_NEAR(w->GetDimensionA(), 2, 1e-12);
    Projet(DOMAINE_ACOUSTIQUE);
    EXPECT_TRUE(w->EstCalculable());
}

TEST_F(Volumes, EcartDesPlansDuLocalEtDesEcrans) {
    CProjet& projet = Projet(DOMAINE_ACOUSTIQUE);
    projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    const CBatiment& batiment = *projet.GetBatiment();
    // Planes 4, 3 and 2 of the building are the floor, the wall x = 0 and the wall y = 5, which
    // stands at the second dimension given above.
    const CPlan* sol = batiment.GetPlanDuLocal(4);
    const CPlan* murX0 = batiment.GetPlanDuLocal(3);
    const CPlan* murY5 = batiment.GetPlanDuLocal(2);
    CPlan oblique;
    const CPoint3D sommetsObliques[] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    // Three points of the vertical plane x = y, in which no face of an unturned box can lie.
    oblique.SetSommets(sommetsObliques);

    // A 2 x 1 x 3 box standing on the floor against the wall x = 0.
    struct Cas {
        const char* nom;
        const CPlan* plan;
        double ecart;
        double rz;
        CPoint3D origine;
        double surface;
        CPoint3D decalage;
    };
    // The answer is the area of the faces lying in the plane: 2 x 1 = 2 on the floor, 1 x 3 = 3
    // against the wall. The shift goes into the room by the gap, and a gap of 0 measures without
    // moving. With no face in the plane, area and shift are both zero.
    const Cas cas[] = {
        {"sol, mesure seule", sol, 0, 0, {0, 1, 0}, 2, {0, 0, 0}},
        {"sol, ecart", sol, 0.01, 0, {0, 1, 0}, 2, {0, 0, 0.01}},
        {"mur x = 0", murX0, 0.01, 0, {0, 1, 0}, 3, {0.01, 0, 0}},
        {"mur sans face dessus", murY5, 0.01, 0, {0, 1, 0}, 0, {0, 0, 0}},
        {"plan oblique", &oblique, 0.01, 0, {0, 1, 0}, 0, {0, 0, 0}},
        // Faces turned 45 degrees cross the axis at x = 0 without lying on the wall.
        {"faces obliques passant par le mur", murX0, 0.01, 45, {0, 0, 0}, 0, {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto v = Volume(2, 1, 3, c.origine, 0, 0, c.rz);
        std::vector<Sommets> avant = SommetsDesFaces(*v);
        EXPECT_NEAR(v->EcarterFacesDuPlan(c.plan, c.ecart), c.surface, 1e-9);
        // The whole box is shifted, not just the touching face, so it keeps its size.
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                const CPoint3D& p = avant[f][k];
                EXPECT_TRUE(Proches(v->Face(f)->GetSommets()[k],
                                    {p.x + c.decalage.x, p.y + c.decalage.y, p.z + c.decalage.z}, 1e-12));
            }
        // Only the faces moved: the next build puts them back.
        EXPECT_TRUE(Proches(v->GetOrigine(), c.origine, 0));
        v->ConstruireFaces();
        EXPECT_TRUE(Proches(v->Face(0)->GetSommets()[0], avant[0][0], 1e-12));
    }

    // The engine's working copy: off the floor, the wall and a calculable screen at y = 2.
    ASSERT_EQ(projet.AjouterEcran(std::make_unique<CPlanEcranRectangulaire>(CPoint3D(0, 2, 0), CPoint3D(4, 2, 0), CPoint3D(0, 2, 3))), 1);
    // The box fills x 0 to 2, y 1 to 2 and z 0 to 3, so it has a face in the floor, in the wall x
    // = 0 and in the screen y = 2. Each contact pushes the copy 0.01 away on its own axis; the
    // original stays in place.
    auto v = Volume(2, 1, 3, {0, 1, 0});
    v->SetTransmissionFace(2, true);
    v->SetDiffraction(true);
    v->SetAreteDiffractante(7, true);
    std::unique_ptr<CGroupeVolume> copie = v->CopiePourCalcul();
    for (const CPoint3D& p : copie->Face(FACE_VOLUME_DESSOUS)->GetSommets()) EXPECT_NEAR(p.z, 0.01, 1e-12);
    for (const CPoint3D& p : copie->Face(FACE_VOLUME_GAUCHE)->GetSommets()) EXPECT_NEAR(p.x, 0.01, 1e-12);
    for (const CPoint3D& p : copie->Face(FACE_VOLUME_ARRIERE)->GetSommets()) EXPECT_NEAR(p.y, 1.99, 1e-12);
    for (const CPoint3D& p : v->Face(FACE_VOLUME_DESSOUS)->GetSommets()) EXPECT_EQ(p.z, 0);
    EXPECT_TRUE(copie->GetTransmissionFace(2));
    EXPECT_TRUE(copie->GetDiffraction());
    EXPECT_TRUE(copie->GetAreteDiffractante(7));
    EXPECT_FALSE(copie->AUneSurface());

    // Through the index of the project's planes the copy moves the same, a chain included: off
    // the wall x = 0 the left face lies in the screen at x = 0.01, the second screen, and steps
    // off it to x = 0.02, where the first screen, already passed, no longer counts.
    for (double x : {0.02, 0.01})
        ASSERT_EQ(projet.AjouterEcran(std::make_unique<CPlanEcranRectangulaire>(
                      CPoint3D(x, 0, 0), CPoint3D(x, 4, 0), CPoint3D(x, 0, 3))), 1);
    // The order in which the screens were added matters: the face goes from 0 to 0.01 off the
    // wall, misses the screen at 0.02, then goes from 0.01 to 0.02. Adding the screen at 0.01
    // first would carry it on to 0.03.
    copie = v->CopiePourCalcul();
    CGroupeVolume parIndex(*v);
    parIndex.EcarterPourCalcul(CIndexPlansCalcul(projet));
    for (const CPoint3D& p : copie->Face(FACE_VOLUME_GAUCHE)->GetSommets()) EXPECT_NEAR(p.x, 0.02, 1e-12);
    // Tolerance 0: going through the index must give exactly the same coordinates as going through
    // the project.
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(Proches(parIndex.Face(f)->GetSommets()[k], copie->Face(f)->GetSommets()[k], 0)) << f << k;
}

TEST_F(Volumes, CopieEtTransformationEmportentLesSurfaces) {
    auto v = Volume(2, 1, 3, {1, 1, 0});
    CPlan* arriere = v->Face(FACE_VOLUME_ARRIERE);
    CPlanSurfaceRectangulaire surface;
    surface.SetPlanSupport(arriere);
    CCoinsPlan coins;
    ASSERT_EQ(arriere->GetRectangleRepere(coins), 1);
    RepereLocal repere;
    repere.Origine = coins[0];
    // The frame has its origin in corner 0, X towards corner 1 and Y towards corner 3. The
    // directions keep the length of the sides; they are not reduced to length 1.
    for (int i = 0; i < 3; ++i) {
        const double dx[3] = {coins[1].x - coins[0].x, coins[1].y - coins[0].y, coins[1].z - coins[0].z};
        const double dy[3] = {coins[3].x - coins[0].x, coins[3].y - coins[0].y, coins[3].z - coins[0].z};
        repere.DirectionX[i] = dx[i];
        repere.DirectionY[i] = dy[i];
    }
    surface.SetRepereLocal(repere);
    surface.SetX(0.5);
    surface.SetY(0.5);
    surface.SetLongueur(1);
    surface.SetHauteur(1);
    // Comes after the support, frame, position and size, from which the vertices are worked out.
    surface.CalculerSommets();
    v->AjouterSurface(&surface);
    v->SetTransmissionFace(3, true);

    std::unique_ptr<CEntiteGraphique> clone = v->Cloner();
    auto* copie = dynamic_cast<CGroupeVolume*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_TRUE(copie->GetTransmissionFace(3));
    ASSERT_EQ(copie->Surfaces().size(), 1u);
    CPlanSurface* surfaceCopiee = copie->Surface(0);
    EXPECT_NE(surfaceCopiee, &surface);
    EXPECT_NE(copie->Face(FACE_VOLUME_ARRIERE), arriere);
    // The copied surface must hang on the copy's own face: left on the original's, it would follow
    // the wrong volume.
    EXPECT_EQ(surfaceCopiee->GetPlanSupport(), copie->Face(FACE_VOLUME_ARRIERE));
    EXPECT_EQ(surfaceCopiee->GetSommets(), surface.GetSommets());
    // The cloned surfaces go by this explicit call on the copy. The original one is a local of the
    // test, attached to v, and is still used below.
    copie->DetruireSurfaces();
    EXPECT_FALSE(copie->AUneSurface());

    // Moving the volume carries the surface along on its face.
    const CPoint3D avant = surface.GetSommets()[0];
    const Matrice identite = Echelle(1, 1, 1);
    const double T[3] = {5, 0, 0};
    v->Transformer(identite.data(), T, {0, 0, 0});
    EXPECT_TRUE(Proches(surface.GetSommets()[0], {avant.x + 5, avant.y, avant.z}, 1e-9));
    EXPECT_TRUE(surface.EstSurPlanSupport());
}

TEST_F(Volumes, EnregistrementAllerRetourEtRefus) {
    CProjet& projet = Projet(DOMAINE_ACOUSTIQUE);
    // The bare pointer is kept for comparison once the project owns the property. The property is
    // in the project before any reading, because a face has to get back this same object and not a
    // copy.
    auto* propriete = new CProprieteAcoustique;
    propriete->SetNumero(1);
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);

    auto v = Volume(2, 1, 3, {1, 2, 0}, 0, 0, 90);
    v->SetNumeroEntite(3);
    v->SetNomGroupe("Poteau de charge");
    v->Face(2)->SetProprieteAcoustique(propriete, 0);
    v->SetExterieur(true);
    v->SetTransmissionFace(5, true);
    v->SetDiffraction(true);
    v->SetAreteDiffractante(11, true);
    const std::string texte = TexteEcrit(*v);
    // Searching with rfind from position 0 matches at the very start, so this checks the beginning
    // of the record and leaves the plane parts and flags to the round trip below.
    EXPECT_EQ(texte.rfind("grv3\tPoteau de charge\t1.000000\t2.000000\t0.000000\t0.000000\t0.000000\t90.000000\t"
                          "2.000000\t1.000000\t3.000000\t6\t", 0),
              0u)
        << texte;
    EXPECT_EQ(RelireEtReecrire<CGroupeVolume>(texte, 3), texte);

    CGroupeVolume relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    EXPECT_EQ(relu.Face(2)->GetProprieteAcoustique(0), propriete);
    EXPECT_EQ(relu.Face(0)->GetProprieteAcoustique(0), nullptr);
    EXPECT_TRUE(relu.EstExterieur());
    // The volume's exterior flag also reaches its faces.
    EXPECT_TRUE(relu.Face(4)->EstExterieur());
    EXPECT_TRUE(relu.GetTransmissionFace(5));
    EXPECT_FALSE(relu.GetTransmissionFace(4));
    EXPECT_TRUE(relu.GetDiffraction());
    EXPECT_TRUE(relu.GetAreteDiffractante(11));
    EXPECT_TRUE(Proches(relu.Face(1)->GetSommets()[0], v->Face(1)->GetSommets()[0], 1e-12));

    // Fields: 0 name, 1 group name, 2-4 origin, 5-7 angles, 8-10 a b c, 11 face count, then the
    // plane parts, the exterior flag and the 19 acoustic flags.
    const std::vector<std::string> champs = Champs(texte);
    // Works on a fresh copy of the fields, so each altered record differs from the valid one in a
    // single field.
    auto modifie = [&](size_t i, const std::string& valeur) {
        std::vector<std::string> c = champs;
        c[i] = valeur;
        return JoindreChamps(c);
    };
    // The 19 flags are 6 for transmission, one per face, 1 for diffraction and 12 for the edges.
    // Cutting them leaves the exterior flag as the last field; keeping 15 fields stops three
    // fields into the plane parts.
    const std::vector<std::string> sansDrapeaux(champs.begin(), champs.end() - 19);
    const std::vector<std::string> tronque(champs.begin(), champs.begin() + 15);
    struct Cas {
        const char* nom;
        std::string texte;
        int resultat;
    };
    const Cas cas[] = {
        {"plus de faces que le volume n'en a", modifie(11, "7"), -1},
        {"nombre de faces negatif", modifie(11, "-1"), -1},
        {"dimension nulle", modifie(9, "0.000000"), -1},
        {"dimension illisible", modifie(8, "deux"), -1},
        {"enregistrement coupe dans les faces", JoindreChamps(tronque), -1},
        {"drapeau illisible", modifie(champs.size() - 3, "oui"), -1},
        {"enregistrement ancien sans drapeaux", JoindreChamps(sansDrapeaux), 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CGroupeVolume lu;
        EXPECT_EQ(LireTexte(lu, c.texte), c.resultat);
        // The cut flags included some that were set, so false here shows the default taken when
        // they are absent, while the exterior flag is still read.
        if (c.resultat == 1) {
            EXPECT_TRUE(lu.EstExterieur());
            EXPECT_FALSE(lu.GetTransmissionFace(5));
            EXPECT_FALSE(lu.GetDiffraction());
            EXPECT_FALSE(lu.GetAreteDiffractante(11));
        }
    }
}

TEST_F(Volumes, DessinFacesAretesEtSurbrillances) {
    Projet(DOMAINE_ACOUSTIQUE);
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 7;   // edge marks 0.01 off their faces, highlights 0.14

    auto v = Volume(2, 1, 3, {1, 1, 0});
    v->SetNumeroEntite(3);
    v->SetDiffraction(true);
    v->SetAreteDiffractante(0, true);
    v->SetAreteDiffractante(9, true);
    for (int fois = 0; fois < 2; ++fois) {   // drawing again replaces what was drawn
        SCOPED_TRACE(fois);
        ASSERT_EQ(v->Dessiner(), 1);
        const CadEntite* bloc = BaseDessin->Bloc("grv3");
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(bloc->Si<CadBloc>()->Membres.size(), 6u);
        EXPECT_EQ(v->GetBloc(), bloc->Handle);
        EXPECT_EQ(BaseDessin->EntitesDuCalque("L_VOLUME"), std::vector<CadHandle>{v->GetEntiteDessin()});
        EXPECT_EQ(BaseDessin->Entite(v->GetEntiteDessin())->Si<CadInsertion>()->NomBloc, "grv3");
        EXPECT_NE(v->GetLabels()[kVueDessus], kCadAucun);
        // Two flagged edges, each marked beside both faces it joins, give four lines; there are
        // still four after the second pass, so the old marks were removed.
        EXPECT_EQ(BaseDessin->EntitesDuCalque("L_VOLUME_ARETE").size(), 4u);
    }
    // Edge 0 (P0-P1) beside face 0 (-Y), then beside face 4 (-Z).
    const CadLigne* devant = BaseDessin->Entite(v->GetMarqueArete(0, 0))->Si<CadLigne>();
    const CadLigne* dessous = BaseDessin->Entite(v->GetMarqueArete(0, 1))->Si<CadLigne>();
    ASSERT_TRUE(devant && dessous);
    // Edge 0 runs from (1, 1, 0) to (3, 1, 0). Its marks are moved 0.01 along the normal of each
    // face: y = 0.99 beside face 0, z = -0.01 beside face 4.
    EXPECT_TRUE(Proches({devant->P1.x, devant->P1.y, devant->P1.z}, {1, 0.99, 0}, 1e-12));
    EXPECT_TRUE(Proches({devant->P2.x, devant->P2.y, devant->P2.z}, {3, 0.99, 0}, 1e-12));
    EXPECT_TRUE(Proches({dessous->P1.x, dessous->P1.y, dessous->P1.z}, {1, 1, -0.01}, 1e-12));
    v->DessinerAretes(CGroupeVolume::kCibleCAO, false, v->GetAretesDiffractantes());
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_VOLUME_ARETE").empty());

    // A face highlight: once, lifted out of the box along the face's normal.
    EXPECT_EQ(v->Selectionner(FACE_VOLUME_ARRIERE), 1);
    EXPECT_EQ(v->Selectionner(FACE_VOLUME_ARRIERE), 0);
    EXPECT_EQ(v->Selectionner(FACE_VOLUME_DESSUS), 1);
    const CadPolyligne* contour = BaseDessin->Entite(v->GetSurbrillance(FACE_VOLUME_ARRIERE))->Si<CadPolyligne>();
    ASSERT_NE(contour, nullptr);
    ASSERT_EQ(contour->Points.size(), 4u);
    // The back face lies at y = 2, and 0.14 outwards gives 2.14. Two entities on the layer, for
    // back and top, show that the repeated call drew nothing.
    EXPECT_NEAR(contour->Points[0].y, 2.14, 1e-12);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_SELECTION").size(), 2u);
    // The index -1 clears the highlights of all faces, and their handles go back to kCadAucun.
    v->Deselectionner(-1);
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_SELECTION").empty());
    EXPECT_EQ(v->GetSurbrillance(FACE_VOLUME_DESSUS), kCadAucun);

    // A volume that does not count: dashed layer, no label.
    auto penche = Volume(1, 1, 1, {5, 2, 0}, 45);
    // Tilted 45 degrees around X, so it is not calculable in the acoustic project made above.
    penche->SetNumeroEntite(4);
    penche->Dessiner();
    EXPECT_EQ(BaseDessin->CalqueEntite(penche->GetEntiteDessin()), "L_VOLUME_NC");
    EXPECT_EQ(penche->GetLabels()[kVueDessus], kCadAucun);

    // Destroying a volume takes its drawing along.
    const size_t avant = BaseDessin->NombreEntites();
    penche.reset();
    EXPECT_LT(BaseDessin->NombreEntites(), avant);
    EXPECT_EQ(BaseDessin->Bloc("grv4"), nullptr);
}

TEST_F(Volumes, EmpriseDansUneCoupe) {
    // The diameter is static state that outlives this test, so it is put back at the end. The
    // checks here are EXPECT and not ASSERT, so a failed one does not skip that last call.
    CCelluleAcoustique::SetDiametreCourant(1);   // half a cell: 0.5
    auto v = Volume(2, 1, 3, {1, 1, 0});          // x 1..3, y 1..2, z 0..3
    struct Cas {
        const char* nom;
        int coupe;
        double niveau;
        CPoint2D coinMin, coinMax;
        bool couvert;
        CPoint2D min, max;
    };
    // Code 2 cuts at a fixed z with its rectangle in x, y; code 0 cuts at a fixed x with its
    // rectangle in y, z. First row: (0, 0)-(2, 5) cut to x 1..3 and y 1..2 gives (1, 1)-(2, 2).
    // Second row: level 2.7 is 0.3 from the top at 3, less than the half cell of 0.5. Fourth row:
    // y stays 1.5 to 1.8 and z is cut from 4 to 3. An unknown code answers true and gives the
    // rectangle back as it came, whatever the level.
    const Cas cas[] = {
        {"rectangle rogne a la boite", 2, 1.5, {0, 0}, {2, 5}, true, {1, 1}, {2, 2}},
        {"coupe a moins d'une demi-cellule du dessus", 2, 2.7, {0, 0}, {2, 5}, false, {}, {}},
        {"rectangle hors de la boite", 2, 1.5, {4, 0}, {5, 5}, false, {}, {}},
        {"coupe verticale x", 0, 2, {1.5, 0.5}, {1.8, 4}, true, {1.5, 0.5}, {1.8, 3}},
        {"code de coupe inconnu", 7, 99, {4, 0}, {5, 5}, true, {4, 0}, {5, 5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPoint2D min, max;
        // The results come out in the third and the last argument, with the rectangle and the
        // level between them; they are compared for a covered cut alone.
        EXPECT_EQ(EmpriseVolumeDansCoupe(*v, c.coupe, min, c.coinMin, c.coinMax, c.niveau, max), c.couvert);
        if (!c.couvert) continue;
        EXPECT_DOUBLE_EQ(min.x, c.min.x);
        EXPECT_DOUBLE_EQ(min.y, c.min.y);
        EXPECT_DOUBLE_EQ(max.x, c.max.x);
        EXPECT_DOUBLE_EQ(max.y, c.max.y);
    }
    CCelluleAcoustique::InitialiserDiametres();
}

}  // namespace
