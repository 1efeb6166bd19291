#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "lighting/Ciel.h"
#include "lighting/Lumex32.h"
#include "lighting/Soleil.h"

namespace {

using namespace lumex;

SEnregistrement PlanHorizontalNd(double z, int nx, int ny) {
    SEnregistrement e;
    e.role = kRoleCalcul;
    e.points[0] = {0, 0, z};
    e.points[1] = {2, 0, z};
    e.points[2] = {0, 2, z};
    e.nx = nx;
    e.ny = ny;
    return e;
}

// An opening of role 3 whose record points O, A, B give m = -(A - O) x (B - O) along mx, my.
SEnregistrement OuvertureNd(double mx, double my, double azimut) {
    SEnregistrement e;
    e.role = kRoleOuverture;
    const SVecteur m{mx, my, 0}, haut{0, 0, 1};
    // (A - O) x (B - O) = -m with A - O = up and B - O = up x m.
    e.points[0] = {0, 0, 1};
    e.points[1] = e.points[0] + haut;
    e.points[2] = e.points[0] + Vectoriel(haut, m);
    e.nx = e.ny = 1;
    e.azimut = azimut;
    e.tau = 0.8;
    return e;
}

SEntrees EntreesNaturellesNd(int ciel) {
    SEntrees entrees;
    entrees.naturel = true;
    entrees.nomSurface = "Surface.dat";
    entrees.site = {21, 6, 2004, 4.84, 45.76, -15, 12.7, ciel, 0.2};
    entrees.surfaces.enregistrements = {PlanHorizontalNd(0.85, 3, 2)};
    return entrees;
}

// One unobstructed horizontal work plane and no opening: the sky gives every cell the exterior
// horizontal sky illuminance, and the sun direct normal x sin h, for each sky.
TEST(NaturelDirect, PlanLibreSansOuverture) {
    for (const int type : {1, 2, 3}) {
        const SEntrees entrees = EntreesNaturellesNd(type);
        const SResultatsNaturels r = CalculerNaturel(entrees, 2);
        const SSoleil soleil = PositionSoleil({45.76, 4.84, -15}, {21, 6, 2004, 12.7});
        const CCiel ciel(static_cast<ETypeCiel>(type), soleil);
        EXPECT_GT(r.exterieurCiel, 0);
        EXPECT_EQ(r.orientation, 0);
        ASSERT_EQ(r.ciel.size(), 6u);
        for (size_t i = 0; i < r.ciel.size(); ++i) {
            EXPECT_NEAR(r.ciel[i] / r.exterieurCiel, 1, 0.001) << "sky " << type;
            EXPECT_NEAR(r.soleil[i], ciel.EclairementDirectNormal() * std::sin(soleil.hauteur), 1e-9) << "sky " << type;
        }
        if (type == 3) EXPECT_EQ(r.soleil[0], 0);
        else EXPECT_GT(r.soleil[0], 20000);
    }
}

// A roof over the plane (a record of either file) hides the sky; the sun reaches the plane
// through the roof's back side whole and through its front side with its tau (the building's
// outer sides are the exterior file's records, facing out).
TEST(NaturelDirect, ToitEtSol) {
    SEntrees entrees = EntreesNaturellesNd(1);
    SEnregistrement toit = PlanHorizontalNd(3, 1, 1);
    toit.role = kRoleSurface;
    toit.points[0] = {-50, -50, 3};
    toit.points[1] = {-50, 50, 3};  // faces down: the plane sees its front
    toit.points[2] = {50, -50, 3};
    toit.tau = 0.9;
    SEnregistrement dessus = toit;  // faces up, towards the sun
    std::swap(dessus.points[1], dessus.points[2]);
    const double soleilLibre = CalculerNaturel(entrees, 1).soleil[0];
    struct Cas {
        SEnregistrement toit;
        bool exterieur;
        double soleil;
    };
    for (const Cas& c : {Cas{toit, false, 1}, Cas{toit, true, 1}, Cas{dessus, true, 0.9}, Cas{dessus, false, 0.9}}) {
        SEntrees e = entrees;
        if (c.exterieur) e.exterieurs = {c.toit};
        else e.surfaces.enregistrements.push_back(c.toit);
        const SResultatsNaturels r = CalculerNaturel(e, 1);
        EXPECT_LT(r.ciel[0], 1e-3 * r.exterieurCiel);
        EXPECT_NEAR(r.soleil[0], c.soleil * soleilLibre, 1e-9 * soleilLibre);
    }
    // Facing down, unobstructed: the ground lit by the sky, rho E / pi over the lower half.
    SEntrees bas = entrees;
    std::swap(bas.surfaces.enregistrements[0].points[1], bas.surfaces.enregistrements[0].points[2]);
    const SResultatsNaturels r = CalculerNaturel(bas, 1);
    EXPECT_NEAR(r.ciel[0], 0.2 * r.exterieurCiel, 0.002 * r.exterieurCiel);
    EXPECT_EQ(r.soleil[0], 0);
}

// North from the openings: orientation = azimuth + atan2(m) - 180, whatever opening comes first;
// openings that disagree by more than a degree refuse the input; with none vertical, +x and a
// warning.
TEST(NaturelDirect, NordDesOuvertures) {
    struct Cas {
        double mx, my, azimut, orientation;
    };
    // Azimuths as the windows give them for north along 90 and 30 degrees.
    const Cas cas[] = {{0, -1, 0, 90}, {1, 0, 270, 90}, {1, 0, 210, 30}, {0, -1, 300, 30}, {-1, 0, 0, 0}};
    for (const Cas& c : cas) {
        SSurfaces s;
        s.enregistrements = {PlanHorizontalNd(0, 1, 1), OuvertureNd(c.mx, c.my, c.azimut)};
        std::string avertissement;
        EXPECT_NEAR(OrientationNord(s, "Surface.dat", avertissement), c.orientation, 1e-9) << c.mx << " " << c.my;
        EXPECT_TRUE(avertissement.empty());
    }
    SSurfaces accord;
    accord.enregistrements = {OuvertureNd(0, -1, 0), OuvertureNd(1, 0, 270.5), OuvertureNd(-1, 0, 89.5)};
    std::string avertissement;
    EXPECT_NEAR(OrientationNord(accord, "Surface.dat", avertissement), 90, 1e-9);

    SSurfaces desaccord = accord;
    desaccord.enregistrements[2].azimut = 88;
    desaccord.enregistrements[2].ligne = 42;
    try {
        OrientationNord(desaccord, "Surface.dat", avertissement);
        ADD_FAILURE() << "disagreeing openings accepted";
    } catch (const EEntreeInvalide& e) {
        EXPECT_EQ(e.Fichier(), "Surface.dat");
        EXPECT_EQ(e.Ligne(), 42);
    }

    SSurfaces horizontale;
    SEnregistrement lanterneau = OuvertureNd(0, -1, 123);
    lanterneau.points[1] = {1, 0, 1};
    lanterneau.points[2] = {0, 1, 1};
    horizontale.enregistrements = {lanterneau};
    EXPECT_EQ(OrientationNord(horizontale, "Surface.dat", avertissement), 0);
    EXPECT_FALSE(avertissement.empty());
}

// With north along +y a plane facing south (-y) gets the noon sun, one facing north none.
TEST(NaturelDirect, FacadesSudEtNord) {
    SEntrees entrees = EntreesNaturellesNd(1);
    entrees.surfaces.enregistrements.push_back(OuvertureNd(0, -1, 0));  // north along +y
    SEnregistrement sud = PlanHorizontalNd(0, 1, 1), nord = PlanHorizontalNd(0, 1, 1);
    sud.points[0] = {0, -5, 0}, sud.points[1] = {1, -5, 0}, sud.points[2] = {0, -5, 1};  // normal -y
    nord.points[0] = {0, 5, 0}, nord.points[1] = {0, 5, 1}, nord.points[2] = {1, 5, 0};  // normal +y
    entrees.surfaces.enregistrements.push_back(sud);
    entrees.surfaces.enregistrements.push_back(nord);
    const SResultatsNaturels r = CalculerNaturel(entrees, 1);
    EXPECT_EQ(r.orientation, 90);
    const SSoleil soleil = PositionSoleil({45.76, 4.84, -15}, {21, 6, 2004, 12.7});
    const CCiel ciel(ETypeCiel::Serein, soleil);
    // Cells: the work plane's six, the opening's one, then the south and north faces.
    EXPECT_NEAR(r.soleil[7], ciel.EclairementDirectNormal() * std::cos(soleil.hauteur), 0.01 * r.soleil[7]);
    EXPECT_EQ(r.soleil[8], 0);
    EXPECT_GT(r.ciel[7], r.ciel[8]);  // the clear sky is brighter around the sun
}

}  // namespace
