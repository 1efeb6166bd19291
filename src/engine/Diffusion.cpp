#include "engine/Diffusion.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/ModeleCalcul.h"

namespace {

bool ZoneValide(const CModeleCalcul& modele, int zone) {
    return zone >= 0 && static_cast<std::size_t>(zone) < modele.DOBST.size() &&
           static_cast<std::size_t>(zone) < modele.ZONES.size();
}

// Positions of one axis strictly below c: the axis' slice [debut, debut + n) of POSZONES, cut to
// what the table holds.
int PositionsSous(const std::vector<double>& positions, std::size_t debut, std::size_t n, double c) {
    int compte = 0;
    for (std::size_t i = debut; i < debut + n && i < positions.size(); ++i)
        if (positions[i] < c) ++compte;
    return compte;
}

std::size_t Compte(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace

void CGenerateurMoteur::Reinitialiser() {
    etat = kGraineDirectionSource;
    flux[1] = kGraineDirectionSource;
    flux[2] = kGraineDirectionDiffusion;
    flux[3] = kGraineLibreParcours;
    flux[4] = kGraineDiffraction;
}

std::uint32_t CGenerateurMoteur::TirerAleatoire() {
    std::uint32_t x = etat;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    etat = x;
    return x;
}

void TirerDirection(CGenerateurMoteur& alea, double direction[3]) {
    const double u1 = alea.TirerUnite();
    const double u2 = alea.TirerUnite();
    const double phi = 6.2831854 * u1;
    const double z = 2 * u2 - 1;
    const double r = std::sqrt(1 - z * z);
    direction[0] = std::sin(phi) * r;
    direction[1] = std::cos(phi) * r;
    direction[2] = z;
}

void TirerDirectionFlux(CGenerateurMoteur& alea, int k, double direction[3]) {
    alea.ChargerFlux(k);
    TirerDirection(alea, direction);
    alea.RangerFlux(k);
}

int ChercherZone(const CModeleCalcul& modele, const double point[3]) {
    const std::size_t nx = Compte(modele.nbpzonx), ny = Compte(modele.nbpzony), nz = Compte(modele.nbpzonz);
    const int ix = PositionsSous(modele.POSZONES, 0, nx, point[0]);
    const int iy = PositionsSous(modele.POSZONES, nx, ny, point[1]);
    const int iz = PositionsSous(modele.POSZONES, nx + ny, nz, point[2]);
    const int zone = modele.IndexZone(ix, iy, iz);
    return ZoneValide(modele, zone) ? zone : -1;
}

double TirerLibreParcours(CGenerateurMoteur& alea, double frequence) {
    if (!(frequence > 0)) return kLibreParcoursInfini;
    return -std::log(alea.TirerUnite()) / frequence;
}

int TirerLibresParcoursRayon(CModeleCalcul& modele, CGenerateurMoteur& alea, const double depart[3]) {
    const std::size_t n = modele.ZONES.size() < modele.DOBST.size() ? modele.ZONES.size() : modele.DOBST.size();
    for (std::size_t i = 0; i < n; ++i) modele.DOBST[i] = TirerLibreParcours(alea, modele.ZONES[i].freqdiffusion);
    return ChercherZone(modele, depart);
}

bool DiffusionAvantPlan(const CModeleCalcul& modele, int zone, double e) {
    // Strictly: a free path equal to the plane's distance lets the ray reach the plane.
    return ZoneValide(modele, zone) && e > modele.DOBST[zone];
}

double DebuterDiffusion(CModeleCalcul& modele, CEtatRayon& rayon, int ordre, int zone, int& planCourant) {
    // Count the event, by order for the first three.
    ++modele.IOBST[3];
    if (ordre >= 0 && ordre <= 2) ++modele.IOBST[ordre];
    // The obstacle is in mid-air: the ray leaves no plane.
    planCourant = modele.AucunPlan();
    const double X = ZoneValide(modele, zone) ? modele.DOBST[zone] : 0.0;
    for (int a = 0; a < 3; ++a) rayon.Arrivee[a] = rayon.Depart[a] + X * rayon.Direction[a];
    return X;
}

void TerminerDiffusion(CModeleCalcul& modele, CGenerateurMoteur& alea, CEtatRayon& rayon, int zone, double X) {
    // Move on to the obstacle.
    rayon.Parcours += X;
    for (int a = 0; a < 3; ++a) rayon.Depart[a] = rayon.Arrivee[a];
    if (!ZoneValide(modele, zone)) return;
    // The obstacle absorbs its share of every band.
    const CZoneCalcul& z = modele.ZONES[zone];
    const std::size_t nb = modele.energie.size() < z.reflexion.size() ? modele.energie.size() : z.reflexion.size();
    for (std::size_t j = 0; j < nb; ++j) modele.energie[j] *= z.reflexion[j];
    // New direction, then the zone's new free path, each from its own stream; the state is left
    // as stream 3 stored it, which the next ray's free paths continue.
    TirerDirectionFlux(alea, 2, rayon.Direction);
    alea.ChargerFlux(3);
    modele.DOBST[zone] = TirerLibreParcours(alea, z.freqdiffusion);
    alea.RangerFlux(3);
}

int TraverserZone(CModeleCalcul& modele, CEtatRayon& rayon, int zone, int plan, double e, double& dp, double& dc) {
    // Move on to the crossing point; the zone left keeps what remains of its free path.
    rayon.Parcours += e;
    for (int a = 0; a < 3; ++a) rayon.Depart[a] = rayon.Arrivee[a];
    ReduireLibreParcours(modele, zone, e);
    // The zone entered, looked up beyond the limit so that the point is not on it.
    double devant[3];
    for (int a = 0; a < 3; ++a) devant[a] = rayon.Depart[a] + kAvanceTraversee * rayon.Direction[a];
    const int entree = ChercherZone(modele, devant);
    // The limit just crossed is out of the next search; the planes already found stay, nearer by e.
    modele.MarquerPlan(plan);
    dp -= e;
    dc -= e;
    return entree;
}

void ReduireLibreParcours(CModeleCalcul& modele, int zone, double e) {
    if (ZoneValide(modele, zone)) modele.DOBST[zone] -= e;
}
