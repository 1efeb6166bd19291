#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "lighting/Lumex32.h"
#include "lighting/Traceur.h"

namespace {

using namespace lumex;

// A work plane of nx x ny cells from o along the edges u and v.
SEnregistrement PlanDeTravailLd(SVecteur o, SVecteur u, SVecteur v, int nx, int ny) {
    SEnregistrement e;
    e.role = kRoleCalcul;
    e.points[0] = o;
    e.points[1] = o + u;
    e.points[2] = o + v;
    e.nx = nx;
    e.ny = ny;
    return e;
}

// A blocking record of one shape with its points.
SEnregistrement ObstacleLd(EForme forme, std::vector<SVecteur> points, double tau) {
    SEnregistrement e;
    e.role = kRoleSurface;
    e.forme = forme;
    for (size_t k = 0; k < points.size(); ++k) e.points[k] = points[k];
    e.nx = e.ny = 1;
    e.tau = tau;
    e.fermeture = 1;
    return e;
}

// A luminaire aiming straight down at (x, y, z), C 90 along +y (so C 0 along +x).
SLuminaire LuminaireLd(double x, double y, double z, double flux, int volume, int code = 1) {
    SLuminaire l;
    l.position = {x, y, z};
    l.visee = {x, y, z - 1};
    l.troisieme = {x, y + 1, z};
    l.circulaire = true;
    l.rayon = 0.01;
    l.volume = volume;
    l.codeDirect = l.codeIndirect = code;
    l.flux = flux;
    return l;
}

// A solid over C 0 to 360 step 90 and gamma 0 to 180 step 90; parC gives each C plane's value
// for the lower half (gamma 0 and 90), the upper half is dark.
CSolidePhotometrique SolideLd(const double parC[5]) {
    CSolidePhotometrique s;
    s.DebutC = 0, s.FinC = 360, s.PasC = 90;
    s.DebutGamma = 0, s.FinGamma = 180, s.PasGamma = 90;
    s.Tableau.Redimensionner(5, 3, 1);
    for (std::uint32_t i = 0; i < 5; ++i) {
        s.Tableau.SetValeur(i, 0, 0, parC[i]);
        s.Tableau.SetValeur(i, 1, 0, parC[i]);
    }
    return s;
}

// The 81 cells of a 9 x 9 m plane of 1 m cells lit from h above its centre, each within the
// relative tolerance of attendu(d^2), d the distance from the luminaire to the cell's centre.
template <class Attendu>
void ComparerPlanNeuf(const std::vector<double>& e, double h, double tolerance, const Attendu& attendu) {
    ASSERT_EQ(e.size(), 81u);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const double dx = r + 0.5 - 4.5, dy = c + 0.5 - 4.5;
            const double a = attendu(dx * dx + dy * dy + h * h);
            EXPECT_NEAR(e[r * 9 + c], a, tolerance * a) << "cell " << r << " " << c;
        }
}

// An Io.cos disc of radius 0.01 m and 1000 lm, 2 m above a one-cell work plane of 1 m2:
// (1000 / pi) / 2^2 = 79.577 lx. An obstacle of tau 0.5 between them halves it when the light
// reaches its front side, from either file, and passes whole through its back side.
TEST(LumiereDirecte, LoiDuCarreEtObstacles) {
    SEntrees entrees;
    entrees.surfaces.enregistrements = {PlanDeTravailLd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1)};
    entrees.luminaires = {LuminaireLd(0.5, 0.5, 2, 1000, 0)};
    EXPECT_NEAR(CalculerArtificiel(entrees, 1)[0], 79.577, 0.001);

    const SEnregistrement face = ObstacleLd(EForme::Parallelogramme, {{-1, -1, 1}, {2, -1, 1}, {-1, 2, 1}}, 0.5);
    const SEnregistrement dos = ObstacleLd(EForme::Parallelogramme, {{-1, -1, 1}, {-1, 2, 1}, {2, -1, 1}}, 0.5);
    struct Cas {
        const char* nom;
        std::vector<SEnregistrement> interieurs, exterieurs;
        double attendu;
    };
    const Cas cas[] = {
        {"front side", {face}, {}, 79.577 / 2},
        {"back side", {dos}, {}, 79.577},
        {"exterior file", {}, {face}, 79.577 / 2},
        {"two fronts", {face}, {ObstacleLd(EForme::Disque, {{0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}}, 0.5)}, 79.577 / 4},
        {"opaque cylinder across", {ObstacleLd(EForme::Cylindre, {{0, 0.5, 1}, {1, 0.5, 1}, {0, 0.7, 1}}, 0)}, {}, 0},
        // Along the axis of a tube the ray never meets its side.
        {"inside a tube", {ObstacleLd(EForme::Cylindre, {{0.5, 0.5, 0.5}, {0.5, 0.5, 1.5}, {0.7, 0.5, 0.5}}, 0)}, {}, 79.577},
    };
    for (const Cas& c : cas) {
        SEntrees e = entrees;
        e.surfaces.enregistrements.insert(e.surfaces.enregistrements.end(), c.interieurs.begin(), c.interieurs.end());
        e.exterieurs = c.exterieurs;
        EXPECT_NEAR(CalculerArtificiel(e, 1)[0], c.attendu, 0.001) << c.nom;
    }
}

// A solid of constant intensity I gives I cos^3(theta) / h^2 at every cell of a 9 x 9 m plane,
// whatever its interpolation code (1 linear, 2 cosine, 0 axial); the curve is in cd per 1000 lm.
TEST(LumiereDirecte, SolideConstantSurUnPlan) {
    const double valeurs[5] = {200, 200, 200, 200, 200};
    const double h = 2, flux = 3000, intensite = 200 * flux / 1000;
    for (const int code : {1, 2, 0}) {
        SEntrees entrees;
        entrees.courbes = {SolideLd(valeurs)};
        entrees.surfaces.enregistrements = {PlanDeTravailLd({0, 0, 0}, {9, 0, 0}, {0, 9, 0}, 9, 9)};
        entrees.luminaires = {LuminaireLd(4.5, 4.5, h, flux, 1, code)};
        SCOPED_TRACE("code " + std::to_string(code));
        ComparerPlanNeuf(CalculerArtificiel(entrees, 2), h, 0.005, [&](double d2) {
            const double cosinus = h / std::sqrt(d2);
            return intensite * cosinus * cosinus * cosinus / (h * h);
        });
    }
}

// A table of a single C plane is the same in every C plane. One plane holding the Io.cos curve
// (1000 / pi cos gamma cd per 1000 lm, gamma by 1 degree) lights a 9 x 9 m plane 2 m below as the
// Io.cos law does, (F / pi) h^2 / d^4, in every cell and not only along its own azimuth, whatever
// that plane's angle and the interpolation code (1 linear, 2 cosine, 0 axial).
TEST(LumiereDirecte, SolideAUnPlanCSymetriqueAutourDeLAxe) {
    const double h = 2, flux = 1500, pi = std::numbers::pi;
    CSolidePhotometrique solide;
    solide.DebutGamma = 0, solide.FinGamma = 180, solide.PasGamma = 1;
    solide.Tableau.Redimensionner(1, 181, 1);
    for (std::uint32_t j = 0; j <= 90; ++j) solide.Tableau.SetValeur(0, j, 0, 1000 / pi * std::cos(j * pi / 180));
    for (const double planC : {0.0, 45.0})
        for (const int code : {1, 2, 0}) {
            SCOPED_TRACE("plane C " + std::to_string(planC) + ", code " + std::to_string(code));
            SEntrees entrees;
            entrees.courbes = {solide};
            entrees.courbes[0].DebutC = entrees.courbes[0].FinC = planC;
            entrees.surfaces.enregistrements = {PlanDeTravailLd({0, 0, 0}, {9, 0, 0}, {0, 9, 0}, 9, 9)};
            entrees.luminaires = {LuminaireLd(4.5, 4.5, h, flux, 1, code)};
            ComparerPlanNeuf(CalculerArtificiel(entrees, 2), h, 1e-3,
                             [&](double d2) { return flux / pi * h * h / (d2 * d2); });
        }
}

// A curve of 400 cd/klm in the plane C 0 and 100 in C 90 lights the cell along C 0 (+x here) with
// the C 0 value and the cell along C 90 (+y) with the C 90 one.
TEST(LumiereDirecte, PlansC0EtC90) {
    const double valeurs[5] = {400, 100, 400, 100, 400};
    SEntrees entrees;
    entrees.courbes = {SolideLd(valeurs)};
    // Two one-cell planes of 0.1 m, centred 2 m along +x and along +y from below the luminaire.
    entrees.surfaces.enregistrements = {PlanDeTravailLd({1.95, -0.05, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 1, 1),
                                        PlanDeTravailLd({-0.05, 1.95, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 1, 1)};
    entrees.luminaires = {LuminaireLd(0, 0, 2, 1000, 1)};
    const std::vector<double> e = CalculerArtificiel(entrees, 1);
    const double geometrie = std::cos(std::numbers::pi / 4) / 8;  // cos 45 / d^2
    EXPECT_NEAR(e[0], 400 * geometrie, 1e-9);
    EXPECT_NEAR(e[1], 100 * geometrie, 1e-9);
}

// Near a luminaire the split into parts gives what the whole emitting surface gives: an Io.cos
// disc of radius 0.5 m at 0.2 m over a one-cell plane of 1 cm2 gives the disc formula
// E = L pi R^2 / (R^2 + h^2) with L = flux / (pi^2 R^2), far from the point-source value; a
// square luminaire the rectangle formula.
TEST(LumiereDirecte, LuminaireProcheDecoupe) {
    const double rayon = 0.5, h = 0.2, flux = 1000;
    SEntrees entrees;
    entrees.surfaces.enregistrements = {PlanDeTravailLd({-0.005, -0.005, 0}, {0.01, 0, 0}, {0, 0.01, 0}, 1, 1)};
    SLuminaire l = LuminaireLd(0, 0, h, flux, 0);
    l.rayon = rayon;
    entrees.luminaires = {l};
    const double luminance = flux / (std::numbers::pi * std::numbers::pi * rayon * rayon);
    const double disque = luminance * std::numbers::pi * rayon * rayon / (rayon * rayon + h * h);
    EXPECT_NEAR(CalculerArtificiel(entrees, 1)[0], disque, 0.02 * disque);
    // A square of the same flux and side s: four corners of the rectangle formula
    // E = (L / 2) (a / sqrt(a^2 + h^2) atan(b / sqrt(a^2 + h^2)) + the same with a and b swapped).
    const double cote = 0.8, demi = cote / 2;
    l.circulaire = false;
    l.longueur = l.largeur = cote;
    entrees.luminaires = {l};
    const double luminanceCarre = flux / (std::numbers::pi * cote * cote);
    const double racine = std::sqrt(demi * demi + h * h);
    const double carre = 4 * luminanceCarre * demi / racine * std::atan(demi / racine);
    EXPECT_NEAR(CalculerArtificiel(entrees, 1)[0], carre, 0.02 * carre);
}

// The tree answers as the plain search over every record, for every shape and role.
TEST(LumiereDirecte, ArbreCommeLaRechercheLineaire) {
    std::mt19937 alea(58);
    std::uniform_real_distribution<double> position(0, 10), taille(0.2, 2), tau(0, 1);
    auto point = [&] { return SVecteur{position(alea), position(alea), position(alea)}; };
    std::vector<SEnregistrement> interieurs, exterieurs;
    for (int k = 0; k < 300; ++k) {
        const SVecteur o = point();
        const SVecteur u{taille(alea) - 1.1, taille(alea) - 1.1, taille(alea)};
        const SVecteur v{taille(alea), taille(alea) - 1.1, taille(alea) - 1.1};
        const EForme forme = static_cast<EForme>(1 + k % 5);
        auto& liste = k % 3 == 0 ? exterieurs : interieurs;
        const double t = k % 4 == 0 ? 0 : tau(alea);
        if (forme == EForme::Quadrilatere)
            liste.push_back(ObstacleLd(forme, {o, o + u, o + v, o + 1.2 * u + 0.9 * v}, t));
        else
            liste.push_back(ObstacleLd(forme, {o, o + u, o + v}, t));
        if (k % 7 == 0) liste.back().role = kRoleCalcul;  // receives only: never blocks
        if (k % 11 == 1 && forme == EForme::Parallelogramme) liste.back().role = kRoleOuverture;
    }
    const CTraceur traceur(interieurs, exterieurs);
    int bloques = 0, partiels = 0;
    for (int k = 0; k < 3000; ++k) {
        const SVecteur a = point(), b = point();
        const int exclu = k % 50;
        const double t = traceur.Transmission(a, b, exclu);
        EXPECT_NEAR(t, traceur.TransmissionLineaire(a, b, exclu), 1e-12);
        EXPECT_NEAR(traceur.Visibilite(a, b, exclu, k % 30), traceur.VisibiliteLineaire(a, b, exclu, k % 30), 1e-12);
        const SVecteur d = Unitaire(b - a);
        EXPECT_EQ(traceur.Libre(a, d, exclu), traceur.LibreLineaire(a, d, exclu));
        bloques += t == 0;
        partiels += t > 0 && t < 1;
    }
    EXPECT_GT(bloques, 100);
    EXPECT_GT(partiels, 100);
}

// A group of points told at once from the corners of their hull, and a point's rays tried over
// the primitives in front of it, answer as each point's own ray through the tree.
TEST(LumiereDirecte, GroupeEtPrimitivesDevantCommeChaqueRayon) {
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> position(0, 4), taille(0.5, 2), unite(0, 1), signe(-1, 1);
    auto point = [&] { return SVecteur{position(alea), position(alea), position(alea)}; };
    std::vector<SEnregistrement> interieurs;
    for (int k = 0; k < 12; ++k) {
        const SVecteur o = point();
        const SVecteur u{taille(alea) - 1.1, taille(alea) - 1.1, taille(alea)};
        const SVecteur v{taille(alea), taille(alea) - 1.1, taille(alea) - 1.1};
        const EForme forme = static_cast<EForme>(1 + k % 5);
        if (forme == EForme::Quadrilatere)
            interieurs.push_back(ObstacleLd(forme, {o, o + u, o + v, o + 1.2 * u + 0.9 * v}, 0));
        else
            interieurs.push_back(ObstacleLd(forme, {o, o + u, o + v}, 0));
    }
    const CTraceur traceur(interieurs, {});
    int libres = 0, bloques = 0;
    std::vector<int> groupe, devant;
    for (int k = 0; k < 400; ++k) {
        const int exclu = k % 12;
        const SVecteur n = Unitaire({signe(alea), signe(alea), signe(alea)});
        const SVecteur a = Unitaire(Vectoriel(n, SVecteur{0.3, 0.5, 0.7})), b = Vectoriel(n, a);
        const SVecteur o = point();
        const double cote = 0.05 + 0.4 * unite(alea);
        const SVecteur coins[4] = {o, o + cote * a, o + cote * (a + b), o + cote * b};
        ASSERT_TRUE(traceur.PrimitivesDevant(o, n, exclu, groupe));
        for (int r = 0; r < 20; ++r) {
            SVecteur d = Unitaire({signe(alea), signe(alea), signe(alea)});
            if (Scalaire(d, n) < 0) d = -d;
            const int commun = traceur.LibreGroupe(groupe, coins, 4, d);
            libres += commun == 1;
            bloques += commun == 0;
            for (int j = 0; j < 6; ++j) {
                const SVecteur q = o + (cote * unite(alea)) * a + (cote * unite(alea)) * b;
                const bool libre = traceur.Libre(q, d, exclu);
                if (commun >= 0) {
                    EXPECT_EQ(libre, commun == 1);
                }
                ASSERT_TRUE(traceur.PrimitivesDevant(q, n, exclu, devant));
                int bloquant = -1;
                EXPECT_EQ(traceur.LibreParmi(devant, q, d, bloquant), libre);
            }
        }
    }
    EXPECT_GT(libres, 100);
    EXPECT_GT(bloques, 500);
}

}  // namespace
