#include "lighting/Luminaires.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lighting/Traceur.h"

namespace lumex {

namespace {

constexpr double kDegres = 180 / std::numbers::pi;
// A part is a point source once the point lies at five times its largest side.
constexpr double kRapportDistance = 5;
// Depth of the split at most: 4^6 parts, for a point almost on the luminaire.
constexpr int kDecoupageMax = 6;

// One part of the emitting surface: its centre and largest side; its share of the flux.
struct SPartie {
    SVecteur centre;
    double cote = 0;
    double poids = 1;
};

double ContributionPartie(const SLuminaireCalcul& l, const CTraceur& traceur, const SPartie& partie, SVecteur point,
                          SVecteur normale, int exclu) {
    const SVecteur vers = point - partie.centre;
    const double d2 = Scalaire(vers, vers);
    if (d2 == 0) return 0;
    const double d = std::sqrt(d2);
    const SVecteur direction = (1 / d) * vers;
    const double cosRecu = -Scalaire(direction, normale);
    if (cosRecu <= 0) return 0;
    const double intensite = Intensite(l, direction);
    if (intensite <= 0) return 0;
    return partie.poids * intensite * cosRecu / d2 * traceur.Transmission(partie.centre, point, exclu);
}

// Rectangle part of half-sides a (along C 0) and b (along C 90).
double Rectangle(const SLuminaireCalcul& l, const CTraceur& traceur, SVecteur centre, double a, double b, double poids,
                 int profondeur, SVecteur point, SVecteur normale, int exclu) {
    const SPartie partie{centre, 2 * std::max(a, b), poids};
    if (profondeur >= kDecoupageMax || Norme(point - centre) >= kRapportDistance * partie.cote)
        return ContributionPartie(l, traceur, partie, point, normale, exclu);
    double somme = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const SVecteur c = centre + ((i - 0.5) * a) * l.c0 + ((j - 0.5) * b) * l.c90;
            somme += Rectangle(l, traceur, c, a / 2, b / 2, poids / 4, profondeur + 1, point, normale, exclu);
        }
    return somme;
}

// Ring sector of the disc between the radii r0, r1 and the angles p0, p1 (from C 0 towards C 90);
// its centre is its centroid, its share its exact area over the disc's.
double Secteur(const SLuminaireCalcul& l, const CTraceur& traceur, double r0, double r1, double p0, double p1,
               int profondeur, SVecteur point, SVecteur normale, int exclu) {
    const double ouverture = p1 - p0;
    const double rc = 2.0 / 3.0 * (r1 * r1 * r1 - r0 * r0 * r0) / (r1 * r1 - r0 * r0) * std::sin(ouverture / 2) /
                      (ouverture / 2);
    const double milieu = (p0 + p1) / 2;
    SPartie partie;
    partie.centre = l.position + (rc * std::cos(milieu)) * l.c0 + (rc * std::sin(milieu)) * l.c90;
    partie.cote = std::max(r1 - r0, r1 * std::min(ouverture, 2.0));
    partie.poids = ouverture * (r1 * r1 - r0 * r0) / (2 * std::numbers::pi * l.rayon * l.rayon);
    if (profondeur >= kDecoupageMax || Norme(point - partie.centre) >= kRapportDistance * partie.cote)
        return ContributionPartie(l, traceur, partie, point, normale, exclu);
    const double rm = (r0 + r1) / 2, pm = (p0 + p1) / 2;
    return Secteur(l, traceur, r0, rm, p0, pm, profondeur + 1, point, normale, exclu) +
           Secteur(l, traceur, r0, rm, pm, p1, profondeur + 1, point, normale, exclu) +
           Secteur(l, traceur, rm, r1, p0, pm, profondeur + 1, point, normale, exclu) +
           Secteur(l, traceur, rm, r1, pm, p1, profondeur + 1, point, normale, exclu);
}

}  // namespace

std::vector<SLuminaireCalcul> PreparerLuminaires(const std::vector<SLuminaire>& luminaires,
                                                  const std::vector<CSolidePhotometrique>& courbes) {
    std::vector<SLuminaireCalcul> liste;
    for (const SLuminaire& s : luminaires) {
        SLuminaireCalcul l;
        l.position = s.position;
        l.gamma0 = Unitaire(s.visee - s.position);
        const SVecteur vers = s.troisieme - s.position;
        l.c90 = Unitaire(vers - Scalaire(vers, l.gamma0) * l.gamma0);
        l.c0 = Vectoriel(l.gamma0, l.c90);
        l.circulaire = s.circulaire;
        l.rayon = s.rayon;
        l.longueur = s.longueur;
        l.largeur = s.largeur;
        l.solide = s.volume > 0 ? &courbes.at(static_cast<size_t>(s.volume - 1)) : nullptr;
        l.codeDirect = s.codeDirect;
        l.codeIndirect = s.codeIndirect;
        l.flux = s.flux;
        liste.push_back(l);
    }
    return liste;
}

double Intensite(const SLuminaireCalcul& l, SVecteur direction) {
    const double cosGamma = std::clamp(Scalaire(direction, l.gamma0), -1.0, 1.0);
    if (!l.solide) return cosGamma > 0 ? l.flux / std::numbers::pi * cosGamma : 0;
    const double gamma = std::acos(cosGamma) * kDegres;
    int code = gamma <= 90 ? l.codeDirect : l.codeIndirect;
    double c = 0;
    if (l.solide->NbC() == 1) {
        // A table of one C plane is the same in every C plane: its curve answers along gamma
        // whatever the azimuth, the axial rule included (it is the curve on a principal plane).
        c = l.solide->DebutC;
        if (code == 0) code = 1;
    } else {
        c = std::atan2(Scalaire(direction, l.c90), Scalaire(direction, l.c0)) * kDegres;
        if (c < 0) c += 360;
    }
    double valeur = 0;
    const int resultat = code == 1   ? l.solide->InterpolerLineaire(valeur, c, gamma)
                         : code == 2 ? l.solide->InterpolerCosinus(valeur, c, gamma)
                                     : l.solide->InterpolerAxiale(valeur, c, gamma);
    if (resultat != 1 || !std::isfinite(valeur)) return 0;
    return valeur * l.flux / 1000;
}

double EclairementLuminaire(const SLuminaireCalcul& l, const CTraceur& traceur, SVecteur point, SVecteur normale,
                            int exclu) {
    if (l.circulaire) {
        const SPartie entier{l.position, 2 * l.rayon, 1};
        if (Norme(point - l.position) >= kRapportDistance * entier.cote)
            return ContributionPartie(l, traceur, entier, point, normale, exclu);
        const double quart = std::numbers::pi / 2;
        double somme = 0;
        for (int k = 0; k < 4; ++k) somme += Secteur(l, traceur, 0, l.rayon, k * quart, (k + 1) * quart, 1, point, normale, exclu);
        return somme;
    }
    return Rectangle(l, traceur, l.position, l.longueur / 2, l.largeur / 2, 1, 0, point, normale, exclu);
}

}  // namespace lumex
